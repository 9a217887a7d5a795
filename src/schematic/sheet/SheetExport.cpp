/*
 * Draws a sheet's elements into a bitmap or an enhanced metafile and writes the result to a file.
 * WriteSheetPicture measures the elements, turns down empty or oversized pictures, then calls
 * ExportMetafile or RenderBitmap. Both renderers deselect the elements, point FExportCanvas at a
 * local canvas, set the shared draw scale, origin and render flags, and draw in Elements order. A
 * scope guard resets that state before the canvas is destroyed, so screen painting finds its own
 * mapping again.
 */
#include "schematic/sheet/SheetExport.h"

#include "platform/Canvas.h"
#include "platform/EmfCanvas.h"
#include "platform/Numerics.h"
#include "platform/Streams.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/sheet/Sheet.h"

#include <QImage>

#include <climits>
#include <cmath>

namespace {

// Runs its function when the scope ends, however it ends: the process-wide
// drawing state an export changes must be back for the next screen paint
// also when drawing an element throws.
template <class F>
class TOnExit {
public:
    explicit TOnExit(F Fn) : FFn(std::move(Fn)) {}
    ~TOnExit() { FFn(); }
    TOnExit(const TOnExit&) = delete;
    TOnExit& operator=(const TOnExit&) = delete;

private:
    F FFn;
};

// The negated device position of a world coordinate, saturated.
int NegatedDevice(double World, double Scale) { return SaturateToInt(-std::nearbyint(World * Scale)); }

// The metafile's frame: ten times the elements' bounds, in 0.01 mm. False
// when it does not fit the format's 32-bit fields.
bool MetafileFrame(const TFloatRect& R, TSize& Frame)
{
    const double w = std::nearbyint((static_cast<double>(R.X2) - R.X1) * 100);
    const double h = std::nearbyint((static_cast<double>(R.Y2) - R.Y1) * 100);
    // Written as a negated test so that a NaN bound fails it too; the casts below are then in
    // range.
    if (!(w >= 0 && h >= 0 && w <= INT_MAX && h <= INT_MAX)) return false;
    Frame = TSize{static_cast<int>(w), static_cast<int>(h)};
    return true;
}

constexpr int MetafileReferenceDpi = 96;

} // namespace

// ---------------------------------------------------------------- bitmap

void TSheet::SetBitmapExportMapping()
{
    if (!FExportCanvas) return;
    TCanvas& c = *FExportCanvas;
    // At 96 dpi this is 378, so 1000 world units (100 mm) cover 378 pixels and the scale below is
    // 0.378.
    const int v = Round(FExportDpi * 100 / 25.4);   // device pixels per 100 mm
    c.SetMapMode(MM_ISOTROPIC);
    c.SetWindowExtEx(1000, 1000);
    c.SetViewportExtEx(v, v);
    c.SetWindowOrgEx(0, 0);
    // The picture's corner is carried here rather than by moving the
    // elements: moving Singles there and back would drift them.
    c.SetViewportOrgEx(FExportOffset.X, FExportOffset.Y);
    // Must stay the same ratio as the extents above, or positions computed from these fields would
    // miss what the canvas draws.
    DrawScaleX = DrawScaleY = v / 1000.0;
    DrawOriginX = FExportOffset.X;
    DrawOriginY = FExportOffset.Y;
}

QImage TSheet::RenderBitmap(const TFloatPoint& Origin, int Width, bool Monochrome, int Height, int Dpi)
{
    // Elements are drawn in their own colours.
    HideSelectionFrame();
    HideNodeHandles();
    DeselectAll();
    // Widened to 64 bits before multiplying, so a large width and height can't overflow past the
    // limit. The selection is already gone when this returns a null image.
    if (Width <= 0 || Height <= 0 || static_cast<std::int64_t>(Width) * Height > MaxExportPixels) return QImage();
    QImage image = WhitePicture(Width, Height);
    if (image.isNull()) return image;
    {
        TPainterCanvas c(&image);
        const double sx = DrawScaleX, sy = DrawScaleY;
        const int ox = DrawOriginX, oy = DrawOriginY;
        // The old values are copied into the closure, the fields are reached by reference.
        // Declared after the canvas, it runs first, so FExportCanvas is cleared before the canvas
        // dies.
        TOnExit restore([&, sx, sy, ox, oy] {
            ExportRender = 0;
            FExportCanvas = nullptr;
            DrawScaleX = sx;
            DrawScaleY = sy;
            DrawOriginX = ox;
            DrawOriginY = oy;
        });
        FExportCanvas = &c;
        FExportDpi = Dpi;
        // Rounded as in SetBitmapExportMapping, so corner and elements share one scale: at 96 dpi
        // an origin of 60 gives 22.68, hence an offset of -23.
        const double scale = Round(Dpi * 100 / 25.4) / 1000.0;
        FExportOffset = TPoint(NegatedDevice(Origin.X, scale), NegatedDevice(Origin.Y, scale));
        ExportRender = 1;
        for (const auto& e : Elements) {
            // Set again for each element, so mapping changes left by one drawing don't shift the
            // next.
            SetBitmapExportMapping();
            e->Draw(c);
        }
        c.End();
    }
    if (Monochrome) {
        for (int y = 0; y < Height; ++y) {
            // The cast needs 32 bits a pixel, so WhitePicture must supply such a format.
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < Width; ++x) line[x] = DarkerThanHalf(line[x]) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
    return image;
}

// ---------------------------------------------------------------- metafile

void TSheet::SetMetafileExportMapping()
{
    if (!FExportCanvas) return;
    FExportCanvas->SetMapMode(MM_TEXT);
    FExportCanvas->SetViewportOrgEx(0, 0);
}

QByteArray TSheet::ExportMetafile()
{
    TFloatRect r;
    TSize frame;
    if (!GetAllElementsBounds(r) || !MetafileFrame(r, frame)) return QByteArray();
    // Deselected before the metafile mark is set: repainting them in the
    // view needs the view's mapping.
    for (const auto& e : Elements) SetElementSelected(e.get(), false);
    TEmfCanvas c(frame, MetafileReferenceDpi);
    {
        const double sx = DrawScaleX, sy = DrawScaleY;
        const int ox = DrawOriginX, oy = DrawOriginY;
        const Byte antialias = AntialiasText;
        TOnExit restore([&, sx, sy, ox, oy, antialias] {
            ExportRender = 0;
            PrintRender = 0;
            MetafileMode = 0;
            FExportCanvas = nullptr;
            AntialiasText = antialias;
            DrawScaleX = sx;
            DrawScaleY = sy;
            DrawOriginX = ox;
            DrawOriginY = oy;
        });
        // One world unit of 0.1 mm is drawn as 1 mm, matching the frame.
        DrawScaleX = c.LogPixelsX() / 25.4;
        DrawScaleY = c.LogPixelsY() / 25.4;
        // At 96 pixels per inch the scale is about 3.78, so a left edge at 100 gives an origin of
        // -378 and lands on pixel 0.
        DrawOriginX = NegatedDevice(r.X1, DrawScaleX);
        DrawOriginY = NegatedDevice(r.Y1, DrawScaleY);
        FExportCanvas = &c;
        MetafileMode = 1;
        SetMetafileExportMapping();
        AntialiasText = 0;
        for (const auto& e : Elements) {
            ExportRender = 1;
            e->Draw(c);
            ExportRender = 0;
            // Not set in this function; cleared so that a value set while drawing one element
            // can't reach the next.
            PrintRender = 0;
        }
    }
    // Waits until the guard has run, since the view's scale and origin are back only then.
    if (FrameShown) HideSelectionFrame();
    if (NodeHandlesShown) HideNodeHandles();
    return c.Finish();
}

// ---------------------------------------------------------------- files

bool BitmapExportArea(TSheet& Sheet, TExportArea& Area)
{
    TFloatRect r;
    if (!Sheet.GetAllElementsBounds(r)) return false;
    // A 4 mm margin on each side: bounds from 0 to 500 give an origin of -40 and a width of 50 + 8
    // = 58 mm.
    Area.Origin = TFloatPoint(r.X1 - 40, r.Y1 - 40);
    Area.WidthMM = (static_cast<double>(r.X2) - r.X1) / 10 + 8;
    Area.HeightMM = (static_cast<double>(r.Y2) - r.Y1) / 10 + 8;
    return true;
}

TPictureFormat BitmapFormatOf(const TExportOptions& Options)
{
    switch (Options.Format) {
    case TExportFormat::Gif: return TPictureFormat::Gif;
    case TExportFormat::Jpeg: return TPictureFormat::Jpeg;
    // Monochrome counts only for BMP. Emf would land here too, but WriteSheetPicture handles it
    // earlier.
    default: return Options.Monochrome ? TPictureFormat::MonochromeBmp : TPictureFormat::Bmp;
    }
}

TWriteResult WriteSheetPicture(TSheet& Sheet, const TExportOptions& Options, const QString& FileName)
{
    if (Options.Format == TExportFormat::Emf) {
        TFloatRect r;
        TSize frame;
        if (!Sheet.GetAllElementsBounds(r)) return {TWriteStatus::Empty, QStringLiteral("No elements")};
        // ExportMetafile returns the same empty array for both failures, so they are told apart
        // here first.
        if (!MetafileFrame(r, frame))
            return {TWriteStatus::TooLarge, QStringLiteral("Picture too large for its file format")};
        QString error;
        if (!SaveBytesAtomically(FileName, Sheet.ExportMetafile(), &error))
            return {TWriteStatus::WriteFailed, error};
        return {};
    }
    TExportArea area;
    if (!BitmapExportArea(Sheet, area)) return {TWriteStatus::Empty, QStringLiteral("No elements")};
    const TPictureFormat format = BitmapFormatOf(Options);
    const TWriteStatus fits = CheckPictureSize(format, Options.PixelWidth, Options.PixelHeight);
    if (fits == TWriteStatus::Empty) return {fits, QStringLiteral("No picture")};
    if (fits == TWriteStatus::TooLarge) return {fits, QStringLiteral("Picture too large for its file format")};
    const QImage image = Sheet.RenderBitmap(area.Origin, Options.PixelWidth,
                                            format == TPictureFormat::MonochromeBmp, Options.PixelHeight,
                                            Options.Dpi);
    if (image.isNull()) return {TWriteStatus::NoMemory, QStringLiteral("Not enough memory for the picture")};
    return SavePicture(FileName, image, format, Options.Dpi, 90);
}
