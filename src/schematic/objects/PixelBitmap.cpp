#include "schematic/objects/PixelBitmap.h"

#include "platform/BmpFile.h"
#include "platform/Clipboard.h"
#include "platform/Colors.h"
#include "platform/FileLoad.h"
#include "platform/JpegCodec.h"
#include "platform/Messages.h"
#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/RecordIO.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// JPEG files carry no resolution that pictures go by: they are placed at
// 100 dots per inch.
constexpr int JpegDpi = 100;

void ShowLoadFailure(const TDecodedPicture* Result)
{
    QString text = Language == 0 ? QStringLiteral("Die Bitmap kann nicht eingelesen werden.")
                                 : QStringLiteral("Error while loading the bitmap.");
    // Beyond the size limit the user learns why, since the file itself is
    // sound.
    if (Result && Result->Status == TPictureStatus::TooLarge) {
        text += QLatin1Char('\r');
        if (Result->Width > 0 && Result->Height > 0)
            text += (Language == 0 ? QStringLiteral("Das Bild ist mit %1 x %2 Punkten zu groß.")
                                   : QStringLiteral("The picture is too large (%1 x %2 pixels)."))
                        .arg(Result->Width)
                        .arg(Result->Height);
        else
            text += Language == 0 ? QStringLiteral("Die Datei ist zu groß.") : QStringLiteral("The file is too large.");
    }
    TMessageService::Show(text, QStringLiteral("Tavlo"), mtInformation, mbOK);
}

// Dots per inch from the headers at the start of a BMP file image; 72
// where they state none (the core header of old files has no resolution).
void BmpResolution(const QByteArray& h, TPoint& Dpi)
{
    TBmpLayout layout;
    if (!ParseBmpLayout(h.constData(), h.size(), layout)) layout = TBmpLayout();
    const int x = Round(layout.XPelsPerMeter * 2.54 / 100);
    const int y = Round(layout.YPelsPerMeter * 2.54 / 100);
    Dpi = TPoint(x < 2 ? 72 : x, y < 2 ? 72 : y);
}

} // namespace

TPixelBitmap::TPixelBitmap()
{
    TypeCode = etPixelBitmap;
    JpegQuality = 100;
    IsJpeg = 0;
}

void TPixelBitmap::ForEachPoint(const std::function<void(TFloatPoint&)>& F)
{
    for (TFloatPoint& c : Corners) F(c);
}

void TPixelBitmap::SetRect(const TFloatRect& R)
{
    Corners = {TFloatPoint(R.X1, R.Y1), TFloatPoint(R.X2, R.Y1), TFloatPoint(R.X2, R.Y2), TFloatPoint(R.X1, R.Y2)};
}

void TPixelBitmap::ReadBmpResolution(const QString& FileName, TPoint& Dpi)
{
    QByteArray head;
    ReadFileHead(FileName, BmpFileHeaderSize + BmpInfoHeaderSize, head);
    BmpResolution(head, Dpi);
}

bool TPixelBitmap::LoadFromFile(const QString& FileName, const TFloatPoint& P)
{
    // The file is read once: a pipe or a device gives its bytes only once,
    // and one without end is read no further than the limit.
    QByteArray bytes;
    switch (LoadWholeFile(FileName, MaxPictureFileBytes, bytes)) {
    case TFileLoad::Read: break;
    case TFileLoad::CannotOpen:
    case TFileLoad::Stalled: ShowLoadFailure(nullptr); return false;
    case TFileLoad::TooLarge: {
        TDecodedPicture big;
        big.Status = TPictureStatus::TooLarge;
        ShowLoadFailure(&big);
        return false;
    }
    }

    const bool bmp = QFileInfo(FileName).suffix().toUpper() == QLatin1String("BMP");
    TDecodedPicture r = bmp ? DecodeBmp(bytes, true) : DecodeJpeg(bytes);
    if (!r.Ok()) {
        ShowLoadFailure(&r);
        return false;
    }
    TPoint dpi(JpegDpi, JpegDpi);
    if (bmp) {
        BmpResolution(bytes, dpi);
        BmpData = StoredBmpFromFile(bytes, r.Image);
        JpegData.clear();
        IsJpeg = 0;
    } else {
        JpegData = bytes;
        BmpData.clear();
        IsJpeg = 1;
    }
    const int w = r.Image.width(), h = r.Image.height();
    Bitmap = std::move(r.Image);
    // The picture's size at its resolution, in world units (0.1 mm).
    const double dx = static_cast<double>(w) / dpi.X * 25.4 * 10;
    const double dy = static_cast<double>(h) / dpi.Y * 25.4 * 10;
    SetRect(TFloatRect(P.X, P.Y, static_cast<float>(P.X + dx), static_cast<float>(P.Y + dy)));
    return true;
}

bool TPixelBitmap::PasteFromClipboard()
{
    const QImage image = ClipboardImage();
    TDecodedPicture r;
    if (!image.isNull() && !PictureSizeAllowed(image.width(), image.height())) {
        r.Status = TPictureStatus::TooLarge;
        r.Width = image.width();
        r.Height = image.height();
    } else if (!image.isNull()) {
        // The picture is kept as the BMP it will be stored as, so that what
        // is drawn is what a saved document shows again.
        const QByteArray stored = EncodeBmp(image);
        r = DecodeBmp(stored);
        if (r.Ok()) {
            BmpData = stored;
            JpegData.clear();
            IsJpeg = 0;
            Bitmap = std::move(r.Image);
            SetRect(TFloatRect(0, 0, static_cast<float>(Bitmap.width()), static_cast<float>(Bitmap.height())));
            return true;
        }
    }
    ShowLoadFailure(&r);
    return false;
}

void TPixelBitmap::OutlineCorners(TCanvas& Canvas)
{
    std::vector<TPoint> o;
    for (int i = 0; i <= 4; ++i) {
        TPoint q;
        FloatPointToPoint(Corners[static_cast<size_t>(i % 4)], q);
        o.push_back(q);
    }
    Canvas.Polyline(o);
}

void TPixelBitmap::Draw(TCanvas& Canvas)
{
    if (!Visible) return;
    if (Canvas.Pen.Mode == pmNotXor) {
        // The rubber-band image while the picture is moved or placed.
        Canvas.Pen.Style = psDot;
        Canvas.Pen.Width = 0;
        Canvas.Pen.Color = SelectionColor;
        Canvas.Brush.Style = bsClear;
        OutlineCorners(Canvas);
        Canvas.Pen.Style = psSolid;
        Canvas.Brush.Style = bsSolid;
        return;
    }
    const TColor ink = Selected ? SelectionColor : clBlack;
    if (!Bitmap.isNull()) {
        const int a = Round(VectorAngle(Corners[0], Corners[1]) * 180 / Pi);
        const int s = Round((VectorAngle(Corners[3], Corners[0]) - VectorAngle(Corners[3], Corners[2]) - Pi / 2) *
                            180 / Pi);
        const TPoint d1 = WorldToDevicePoint(Corners[0]), d2 = WorldToDevicePoint(Corners[1]);
        const TPoint d3 = WorldToDevicePoint(Corners[2]), d4 = WorldToDevicePoint(Corners[3]);
        const int saved = Canvas.SaveDC();
        Canvas.SetMapMode(MM_TEXT);
        Canvas.SetViewportOrgEx(0, 0);
        Canvas.SetWindowOrgEx(0, 0);
        if (Mod(a, 180) == 0 && Mod(s, 180) == 0) {
            // Upright or turned by 180 degrees, possibly mirrored: a plain
            // stretch (mirrored by the corner order) is exact and fastest.
            Canvas.StretchDraw(TRect(d1.X, d1.Y, d3.X, d3.Y), Bitmap);
        } else {
            const TPoint plg[3] = {d1, d2, d4};
            Canvas.PlgDraw(plg, Bitmap);
        }
        Canvas.RestoreDC(saved);
        EndDraw();
    } else {
        // Nothing to show (a stored picture that could not be decoded): the
        // hatched placeholder marks where the picture lies.
        std::vector<TPoint> c;
        for (const TFloatPoint& p : Corners) {
            TPoint q;
            FloatPointToPoint(p, q);
            c.push_back(q);
        }
        Canvas.Pen.Style = psSolid;
        Canvas.Pen.Width = 0;
        Canvas.Pen.Color = ink;
        Canvas.Brush.Bitmap = QImage();
        Canvas.Brush.Style = bsBDiagonal;
        Canvas.Brush.Color = ink;
        Canvas.Polygon(c);
        Canvas.Brush.Style = bsSolid;
    }
    if (Selected) {
        Canvas.Pen.Style = psSolid;
        Canvas.Pen.Width = 2;
        Canvas.Pen.Color = SelectionColor;
        OutlineCorners(Canvas);
    }
}

TRegion TPixelBitmap::GetRegion(TCanvas& Canvas, bool Wide)
{
    std::vector<TPoint> d;
    for (const TFloatPoint& p : Corners) {
        TPoint q;
        FloatPointToPoint(p, q);
        d.push_back(Canvas.LPtoDP(q));
    }
    return SurfacePolygonRgn(Canvas, d);
}

void TPixelBitmap::GetBounds(TCanvas& Canvas, TFloatRect& R)
{
    // The box of the four corners: the picture fills the parallelogram they
    // span. (Scanning its region instead would cost a damaged picture far
    // off the sheet a pass over every pixel row on every repaint.)
    R = BoundsOfPoints(Corners.data(), static_cast<int>(Corners.size()));
}

void TPixelBitmap::GetDeviceRect(TCanvas& Canvas, TRect& R) { DeviceRectOfBounds(Canvas, R, true); }

void TPixelBitmap::DecodeStored()
{
    // A picture that does not decode leaves the element empty but keeps
    // its bytes: the stream is positioned by the stored size anyway, and
    // saving the document writes the picture back as it was.
    TDecodedPicture r = IsJpeg ? DecodeJpeg(JpegData) : DecodeBmp(BmpData);
    Bitmap = r.Ok() ? std::move(r.Image) : QImage();
}

void TPixelBitmap::SaveToStream(TStream& Stream)
{
    WriteCommon(Stream);
    for (const TFloatPoint& c : Corners) WriteFloatPoint(Stream, c);
    Stream.WriteByte(IsJpeg ? 1 : 0);
    if (IsJpeg) {
        if (JpegData.isEmpty() && !Bitmap.isNull()) JpegData = EncodeJpeg(Bitmap, JpegQuality);
        Stream.WriteInt32(static_cast<std::int32_t>(JpegData.size()));
        Stream.WriteBuffer(JpegData.constData(), JpegData.size());
    } else {
        if (BmpData.isEmpty()) BmpData = EncodeBmp(Bitmap);
        Stream.WriteBuffer(BmpData.constData(), BmpData.size());
    }
}

void TPixelBitmap::LoadFromStream(TStream& Stream)
{
    ReadCommon(Stream);
    bool jpeg = false;
    if (SchematicFileVersion >= 60) {
        for (TFloatPoint& c : Corners) c = ReadFloatPoint(Stream);
        jpeg = Stream.ReadByte() != 0;
    } else {
        const TFloatPoint a = ReadRoundedFloatPoint(Stream);
        const TFloatPoint b = ReadRoundedFloatPoint(Stream);
        SetRect(TFloatRect(a.X, a.Y, b.X, b.Y));
    }
    if (jpeg) {
        const std::int32_t size = Stream.ReadInt32();
        if (size < 0 || size > Stream.Remaining()) throw EReadError("Invalid picture data size in element record");
        const std::string data = Stream.ReadBytes(size);
        JpegData = QByteArray(data.data(), static_cast<qsizetype>(data.size()));
        BmpData.clear();
        IsJpeg = 1;
    } else {
        BmpData = ReadBmpImage(Stream);
        JpegData.clear();
        IsJpeg = 0;
    }
    DecodeStored();
}
