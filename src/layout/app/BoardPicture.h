#pragma once
// A picture of the board's visible layers as the board painter draws them,
// covering the whole picture: in the screen's colours, or black on white.
// The picture exports (bitmap, GIF, EMF) write it; nothing in the document
// is left changed.
#include "layout/app/BoardPainter.h"
#include "platform/PictureWriter.h"

#include <QImage>
#include <QString>

namespace mobrik {

// Paints onto the canvas's whole device, the board's corners at its corners.
void PaintBoardPicture(TLayoutDocument& Doc, const TBoardPaintView& View, TCanvas& C, bool Colour);

// The picture as pixels; a null image when it cannot be had (too large, no memory).
QImage BoardPicture(TLayoutDocument& Doc, const TBoardPaintView& View, int Width, int Height, bool Colour);

// Renders and writes the picture; a failure is reported (title "Mobrik")
// and leaves an earlier file of that name as it was. True when written.
bool SaveBoardPicture(TLayoutDocument& Doc, const TBoardPaintView& View, const QString& FileName,
                      TPictureFormat Format, int Width, int Height, int Dpi, int Language);
// The board as an enhanced metafile of its true size, in colour.
bool SaveBoardEmf(TLayoutDocument& Doc, const TBoardPaintView& View, const QString& FileName, int Language);

// The message for a picture that was not written.
QString PictureFailureText(const QString& FileName, const QString& Reason, int Language);

} // namespace mobrik
