/*
 * Renders the board into a bitmap or a metafile and writes it to disk. Both ways go through
 * PaintBoardPicture, which temporarily changes the document's view state, draws with TBoardPainter
 * and puts the state back. The save functions return true on success; on failure they show a
 * message and return false.
 */
#include "layout/app/BoardPicture.h"

#include "layout/app/AppCommon.h"
#include "platform/EmfCanvas.h"
#include "platform/Messages.h"


namespace mobrik {

void PaintBoardPicture(TLayoutDocument& Doc, const TBoardPaintView& View, TCanvas& C, bool Colour)
{
    if (!Doc.Objekte || Doc.BoardWidth <= 0 || Doc.BoardHeight <= 0) return;
    const TSize device = C.DeviceSize();
    if (device.cx <= 0 || device.cy <= 0) return;
    // The picture is of the board as it is edited, never the photo view,
    // and in black and white every layer is black on a white board. All of
    // it is put back before returning.
    const std::array<TColor, 9> colours = Doc.Farben;
    const bool photo = Doc.RealAnsicht;
    const double zoom = Doc.Zoom;
    Doc.RealAnsicht = false;
    // Pixels per board unit, taken from the width: 2000 pixels for a board 10000 wide give 0.2.
    Doc.Zoom = static_cast<double>(device.cx) / Doc.BoardWidth;
    if (!Colour) {
        Doc.Farben[0] = clWhite;
        for (int i = 2; i <= 5; ++i) Doc.Farben[static_cast<size_t>(i)] = clBlack;
        // The patterns are rebuilt whenever the colour table changes, here and again after it is
        // restored, so that they do not keep the old colours.
        Doc.MakePatterns();
    }
    // Extents take effect in this mode, so it is set before them. The negative window height turns
    // the y axis over: board y 0 is the top row and -BoardHeight the bottom.
    C.SetMapMode(MM_ANISOTROPIC);
    C.SetWindowExtEx(Doc.BoardWidth, -Doc.BoardHeight);
    C.SetViewportExtEx(device.cx, device.cy);
    C.SetWindowOrgEx(0, 0);
    C.SetViewportOrgEx(0, 0);

    TBoardPaintView v = View;
    // Set on a copy, because the caller's view is const; the background's overhang becomes one
    // unit instead of two screen pixels.
    v.OnPaintBox = false;
    TBoardPainter p(Doc, v);
    // The steps are called singly because Paint would replace the mapping set above and would stop
    // while NoRepaint is set. Template, grid and rubber bands are left out of the picture.
    p.PaintBoardBackground(C);
    p.PaintFreistanz(C);
    p.PaintLayers(C, *Doc.Objekte, false);

    Doc.Zoom = zoom;
    Doc.RealAnsicht = photo;
    if (!Colour) {
        Doc.Farben = colours;
        Doc.MakePatterns();
    }
}

QImage BoardPicture(TLayoutDocument& Doc, const TBoardPaintView& View, int Width, int Height, bool Colour)
{
    QImage image = WhitePicture(Width, Height);
    // A null picture tells the caller that no image could be made.
    if (image.isNull()) return image;
    TPainterCanvas c(&image);
    PaintBoardPicture(Doc, View, c, Colour);
    // Painting has to end before the image is handed out.
    c.End();
    return image;
}

QString PictureFailureText(const QString& FileName, const QString& Reason, int Language)
{
    // Passing both texts to one arg call fills them in a single pass, so a "%2" inside a file name
    // is not replaced by the reason.
    return Language == 0 ? QStringLiteral("Das Bild\r%1\rwurde nicht geschrieben.\r%2\rEine ältere Datei dieses "
                                          "Namens bleibt unverändert.")
                               .arg(FileName, Reason)
                         : QStringLiteral("The picture\r%1\rwas not written.\r%2\rAn earlier file of that name is "
                                          "left unchanged.")
                               .arg(FileName, Reason);
}

namespace {

// Returns false so that callers can report and fail in one statement.
bool Report(const QString& FileName, const QString& Reason, int Language)
{
    TMessageService::Show(PictureFailureText(FileName, Reason, Language), MobrikTitle(), mtError, mbOK);
    return false;
}

QString NoMemory(int Language)
{
    return Language == 0 ? QStringLiteral("Für ein Bild dieser Größe reicht der Speicher nicht.")
                         : QStringLiteral("There is not enough memory for a picture of this size.");
}

} // namespace

bool SaveBoardPicture(TLayoutDocument& Doc, const TBoardPaintView& View, const QString& FileName,
                      TPictureFormat Format, int Width, int Height, int Dpi, int Language)
{
    // The size is checked before the image is allocated and drawn.
    const TWriteStatus fits = CheckPictureSize(Format, Width, Height);
    if (fits == TWriteStatus::TooLarge)
        return Report(FileName,
                      Language == 0 ? QStringLiteral("Das Bild ist für dieses Format zu groß.")
                                    : QStringLiteral("The picture is too large for this format."),
                      Language);
    const bool colour = Format != TPictureFormat::MonochromeBmp;
    const QImage image = BoardPicture(Doc, View, Width, Height, colour);
    if (image.isNull()) return Report(FileName, NoMemory(Language), Language);
    const TWriteResult r = SavePicture(FileName, image, Format, Dpi);
    if (r.Ok()) return true;
    if (r.Status == TWriteStatus::NoMemory) return Report(FileName, NoMemory(Language), Language);
    return Report(FileName, r.Error, Language);
}

bool SaveBoardEmf(TLayoutDocument& Doc, const TBoardPaintView& View, const QString& FileName, int Language)
{
    // The frame is the board's true size; 300 dots per inch keep thin
    // tracks apart when the picture is enlarged.
    TEmfCanvas c(TSize{Doc.BoardWidth, Doc.BoardHeight}, 300);
    // A metafile is drawn in colour; black and white is a choice of the bitmap route alone.
    PaintBoardPicture(Doc, View, c, true);
    QString error;
    if (c.SaveToFile(FileName, &error)) return true;
    return Report(FileName, error, Language);
}

} // namespace mobrik
