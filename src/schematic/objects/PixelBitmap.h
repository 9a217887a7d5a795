#pragma once
// Picture (type 9): a raster picture stretched onto the parallelogram of
// its four corners, so that it scales, shears, rotates and mirrors like
// the other elements. Pictures from JPEG files keep their JPEG data, which
// the record stores unchanged; all others are stored as BMP file images.
#include "schematic/objects/Element.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>

class TPixelBitmap : public TElement {
public:
    // The JPEG image: the data of a picture that came from JPEG, and the
    // quality that new data would be compressed with.
    QByteArray JpegData;
    int JpegQuality = 100;
    Byte IsJpeg = 0;
    // What is drawn. Null while nothing is loaded, and when the picture a
    // record holds cannot be decoded: its bytes are kept all the same and
    // written back unchanged.
    QImage Bitmap;
    // The BMP file image that the record stores for a picture that is not
    // JPEG (empty until one is loaded).
    QByteArray BmpData;
    // Corners 1 to 4 (top-left, top-right, bottom-right, bottom-left after
    // SetRect) at indices 0 to 3.
    std::array<TFloatPoint, 4> Corners{};

    TPixelBitmap();

    void SetRect(const TFloatRect& R);
    // Loads a BMP file (extension .BMP in any letter case) or else a JPEG
    // file, sized by its resolution and placed with its top-left corner at
    // P. On failure the user is told, the element keeps its picture and
    // corners, and the result is false.
    bool LoadFromFile(const QString& FileName, const TFloatPoint& P);
    // Dots per inch from a BMP file's pixels per metre; below 2, or
    // unreadable, 72.
    static void ReadBmpResolution(const QString& FileName, TPoint& Dpi);
    // Takes the clipboard's picture at one world unit per pixel, corner 1
    // at (0, 0). Reports a failure like LoadFromFile.
    bool PasteFromClipboard();

    TRegion GetRegion(TCanvas& Canvas, bool Wide) override;
    void Draw(TCanvas& Canvas) override;
    void GetBounds(TCanvas& Canvas, TFloatRect& R) override;
    void GetDeviceRect(TCanvas& Canvas, TRect& R) override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;
    void GetRefPoint(TFloatPoint& P) override { P = Corners[0]; }

protected:
    void ForEachPoint(const std::function<void(TFloatPoint&)>& F) override;

private:
    void DecodeStored();
    void OutlineCorners(TCanvas& Canvas);
};
