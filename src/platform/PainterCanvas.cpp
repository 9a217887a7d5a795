#include "platform/Canvas.h"

#include "platform/StrokeCull.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

TPainterCanvas::TPainterCanvas(QImage* Target)
    : FImage(Target), FDevice(Target), FPainter(std::make_unique<QPainter>(Target)), FPaintArea(Target->rect()),
      FClipRects{Target->rect()}
{
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->setRenderHint(QPainter::TextAntialiasing, false);
}

TPainterCanvas::TPainterCanvas(QPaintDevice* Target, int DpiX, int DpiY)
    : FDevice(Target), FPainter(std::make_unique<QPainter>(Target)), FDpiX(DpiX), FDpiY(DpiY),
      FPaintArea(0, 0, Target->width(), Target->height())
{
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->setRenderHint(QPainter::TextAntialiasing, false);
}

TPainterCanvas::~TPainterCanvas() { End(); }

void TPainterCanvas::End()
{
    if (FPainter && FPainter->isActive()) FPainter->end();
}

TSize TPainterCanvas::DeviceSize() const
{
    return TSize{FDevice->width(), FDevice->height()};
}

TColor TPainterCanvas::GetPixel(int X, int Y) const
{
    if (!FImage || X < 0 || Y < 0 || X >= FImage->width() || Y >= FImage->height()) return clWhite;
    return FromQColor(QColor::fromRgb(FImage->pixel(X, Y)));
}

void TPainterCanvas::SetAntialias(bool On)
{
    TCanvas::SetAntialias(On);
    FPainter->setRenderHint(QPainter::Antialiasing, On);
    FPainter->setRenderHint(QPainter::TextAntialiasing, On);
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, On);
}

// The binary raster operations of the pen and brush. Colour is adjusted
// for the modes that paint a fixed or inverted colour.
void TPainterCanvas::SetMode(TPenMode Mode, QColor& Color)
{
    QPainter::CompositionMode m = QPainter::CompositionMode_SourceOver;
    switch (Mode) {
    case pmBlack: Color = Qt::black; break;
    case pmWhite: Color = Qt::white; break;
    case pmNotCopy: Color = QColor(255 - Color.red(), 255 - Color.green(), 255 - Color.blue()); break;
    case pmNot: m = QPainter::RasterOp_NotDestination; break;
    case pmXor: m = QPainter::RasterOp_SourceXorDestination; break;
    case pmNotXor: m = QPainter::RasterOp_NotSourceXorDestination; break;
    case pmMerge: m = QPainter::RasterOp_SourceOrDestination; break;
    case pmMask: m = QPainter::RasterOp_SourceAndDestination; break;
    case pmNotMerge: m = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case pmNotMask: m = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case pmMergePenNot: m = QPainter::RasterOp_SourceOrNotDestination; break;
    case pmMaskPenNot: m = QPainter::RasterOp_SourceAndNotDestination; break;
    case pmMergeNotPen: m = QPainter::RasterOp_NotSourceOrDestination; break;
    case pmMaskNotPen: m = QPainter::RasterOp_NotSourceAndDestination; break;
    default: break;
    }
    SetComposition(m);
}

// Painter state changes cost the raster engine work on every call, so the
// same mode, pen and brush are not set again.
void TPainterCanvas::SetComposition(QPainter::CompositionMode Mode)
{
    if (FPainter->compositionMode() != Mode) FPainter->setCompositionMode(Mode);
}

void TPainterCanvas::UsePen(const QColor& Color, int Width, Qt::PenStyle Style, const QList<qreal>& Dashes,
                            Qt::PenCapStyle Cap, Qt::PenJoinStyle Join)
{
    if (FPenSet && FPenColor == Color && FPenWidth == Width && FPenStyle == Style && FPenDashes == Dashes &&
        FPenCap == Cap && FPenJoin == Join) {
        FPainter->setPen(FPen);
        return;
    }
    QPen pen(Color);
    pen.setWidth(Width);
    pen.setCapStyle(Cap);
    pen.setJoinStyle(Join);
    if (!Dashes.isEmpty()) pen.setDashPattern(Dashes);
    else pen.setStyle(Style);
    if (Width > 1) pen.setMiterLimit(10.0);
    FPen = pen;
    FPenSet = true;
    FPenColor = Color;
    FPenWidth = Width;
    FPenStyle = Style;
    FPenDashes = Dashes;
    FPenCap = Cap;
    FPenJoin = Join;
    FPainter->setPen(FPen);
}

// The pen for a stroke: one-pixel lines leave out their last pixel, as the
// window system draws them; wide ones take the caps and joins asked for.
bool TPainterCanvas::PreparePen(const TDevicePen& P)
{
    if (P.Mode == pmNop || P.Style == psClear) return false;
    QColor color = P.Color;
    SetMode(P.Mode, color);
    if (P.Width <= 1) {
        static const QList<qreal> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3}, none;
        const QList<qreal>& d = P.Style == psDash         ? dash
                                : P.Style == psDot        ? dot
                                : P.Style == psDashDot    ? dashDot
                                : P.Style == psDashDotDot ? dashDotDot
                                                          : none;
        UsePen(color, 0, Qt::SolidLine, d, Qt::FlatCap, Qt::MiterJoin);
    } else {
        UsePen(color, P.Width, Qt::SolidLine, {},
               P.EndCap == pecRound ? Qt::RoundCap : P.EndCap == pecSquare ? Qt::SquareCap : Qt::FlatCap,
               P.Join == pjRound ? Qt::RoundJoin : P.Join == pjBevel ? Qt::BevelJoin : Qt::MiterJoin);
    }
    if (FPainter->brush().style() != Qt::NoBrush) FPainter->setBrush(Qt::NoBrush);
    return true;
}

namespace {

// Raster operations other than a copy go through the raster engine's
// general span painter, which hands any batch of about a hundred spans or
// more to its thread pool and waits for the threads. For the thousands of
// primitives of a large inverted figure those hand-offs cost many times the
// pixels. A primitive that may reach over more rows than a band is painted
// band by band, each pass clipped to its rows: a band's spans stay below
// the batch the engine shares out, and a clip only takes away whole spans
// outside it, so the pixels set are the same.
constexpr int kBandRows = 24;
// A primitive that sets at most one span in a row (in a column for bands of
// columns): a single one-pixel line, a wide line with round ends (a wide
// pen is always solid), a cap. Its bands can be as deep as the engine's
// batch allows; a wide polyline of n points is at most 2n - 3 convex
// pieces (segments and joins), so at most that many spans in a row.
constexpr int kSingleSpanRows = 90;

bool SharesOutSpans(const QPainter& P, const QImage* Image)
{
    return Image && P.compositionMode() >= QPainter::RasterOp_SourceOrDestination &&
           P.transform().type() == QTransform::TxNone;
}

// Paints by Paint() the primitive whose pixels lie within the rows
// From..To (device pixels, inclusive), in bands of rows where it needs
// them; with Columns, From..To are columns and the bands columns (a
// one-pixel line that runs more across than down sets a span of its own
// for each of its pixels).
template <class TPaint>
void InBands(QPainter& P, const QImage* Image, const QRect& Area, double From, double To, TPaint&& Paint,
             bool Columns = false, int Rows = kBandRows)
{
    if (!SharesOutSpans(P, Image) || !(From > -1e9 && To < 1e9)) {
        Paint();
        return;
    }
    const int first = std::max(Columns ? Area.left() : Area.top(), static_cast<int>(std::floor(From)) - 1);
    const int last = std::min(Columns ? Area.right() : Area.bottom(), static_cast<int>(std::ceil(To)) + 1);
    if (last - first < Rows) {
        Paint();
        return;
    }
    for (int k = first; k <= last; k += Rows) {
        P.save();
        P.setClipRect(Columns ? QRect(k, Area.top(), Rows, Area.height()) : QRect(Area.left(), k, Area.width(), Rows),
                      Qt::IntersectClip);
        Paint();
        P.restore();
    }
}

// The rows a stroke through Points with a pen of Width may set: its
// points and the reach of the pen's caps and joins round them.
std::pair<double, double> StrokeRows(const QRectF& Points, int Width, bool Miter)
{
    const double reach = (Width > 1 ? (Miter ? 11.0 : 1.0) * Width : 1.0) + 2;
    return {Points.top() - reach, Points.bottom() + reach};
}

std::pair<double, double> PointRows(const QPointF* Points, int Count)
{
    double top = Points[0].y(), bottom = top;
    for (int i = 1; i < Count; ++i) {
        top = std::min(top, Points[i].y());
        bottom = std::max(bottom, Points[i].y());
    }
    return {top, bottom};
}

} // namespace

// A wide pen drawn along a line of no length still shows its caps, as the
// window system draws them (a dot for round caps); Qt's stroker would
// leave it out.
void TPainterCanvas::DrawCap(QPointF At, const TDevicePen& P)
{
    QColor color = P.Color;
    SetMode(P.Mode, color);
    const double h = P.Width / 2.0;
    QPainterPath cap;
    if (P.EndCap == pecRound) cap.addEllipse(At, h, h);
    else cap.addRect(QRectF(At - QPointF(h, h), QSizeF(P.Width, P.Width)));
    InBands(*FPainter, FImage, FPaintArea, At.y() - h, At.y() + h, [&] { FPainter->fillPath(cap, color); }, false,
            kSingleSpanRows);
    SetComposition(QPainter::CompositionMode_SourceOver);
}

namespace {

// A one-pixel line sets its first point and leaves out its last, as the
// window system draws it (a polyline drawn back over its last segment sets
// its end point so). Qt leaves out the end at the right, or at the bottom
// of a steep line, whichever way the line runs: a line running left or up
// would lose its first point and keep its last. Such a line (Path a single
// segment between whole device points, the painter's pen one pixel wide
// and solid, unmapped, on pixels) is drawn here with Qt's pixels less the
// one at its end and plus the one at its start; true if it was. A vector
// device (a PDF, a printer) draws the line as it is.
bool StrokeBackwardLine(QPainter& Painter, const QPainterPath& Path, const QImage* Image, const QRect& Area)
{
    if (Path.elementCount() != 2 || !Path.elementAt(0).isMoveTo() || !Path.elementAt(1).isLineTo() ||
        Painter.transform().type() != QTransform::TxNone || !Painter.paintEngine() ||
        Painter.paintEngine()->type() != QPaintEngine::Raster)
        return false;
    const QPointF a = Path.elementAt(0), b = Path.elementAt(1);
    const auto whole = [](QPointF Q) {
        return Q.x() == std::floor(Q.x()) && Q.y() == std::floor(Q.y()) && std::abs(Q.x()) < 1e9 && std::abs(Q.y()) < 1e9;
    };
    if (!whole(a) || !whole(b)) return false;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    // Qt takes the longer axis, x when both are equal, and runs along it
    // from the smaller end.
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    if ((xMajor ? dx : dy) >= 0) return false;
    const double from = (xMajor ? std::min(a.x(), b.x()) : std::min(a.y(), b.y())) - 1;
    const double to = (xMajor ? std::max(a.x(), b.x()) : std::max(a.y(), b.y())) + 1;
    if (dx == 0 || dy == 0) {
        // Across or down: the same pixels one further along.
        const QPointF s(dx == 0 ? 0 : 1, dy == 0 ? 0 : 1);
        InBands(Painter, Image, Area, from, to, [&] { Painter.drawLine(QLineF(a + s, b + s)); }, xMajor,
                kSingleSpanRows);
        return true;
    }
    // Qt sets one pixel per column (per row when steep): clipping the
    // column (row) of the end point takes exactly that pixel away.
    const QPoint ia(static_cast<int>(a.x()), static_cast<int>(a.y()));
    const QPoint ib(static_cast<int>(b.x()), static_cast<int>(b.y()));
    const int top = std::min(ia.y(), ib.y()), bottom = std::max(ia.y(), ib.y());
    const int left = std::min(ia.x(), ib.x()), right = std::max(ia.x(), ib.x());
    const QRect keep = xMajor ? QRect(QPoint(ib.x() + 1, top), QPoint(ia.x(), bottom))
                              : QRect(QPoint(left, ib.y() + 1), QPoint(right, ia.y()));
    InBands(
        Painter, Image, Area, from, to,
        [&] {
            Painter.save();
            Painter.setClipRect(keep, Qt::IntersectClip);
            Painter.drawPath(Path);
            Painter.restore();
            Painter.drawPoint(ia);
        },
        xMajor, kSingleSpanRows);
    return true;
}

} // namespace

void TPainterCanvas::DeviceStroke(const QPainterPath& Path, const TDevicePen& P)
{
    if (P.Mode == pmNop || P.Style == psClear) return;
    if (P.Width > 1 && P.EndCap != pecFlat && Path.elementCount() > 0) {
        const QPointF first = Path.elementAt(0);
        bool point = true;
        for (int i = 1; i < Path.elementCount() && point; ++i) point = QPointF(Path.elementAt(i)) == first;
        if (point) {
            DrawCap(first, P);
            return;
        }
    }
    if (!PreparePen(P)) return;
    if (P.Width <= 1 && P.Style == psSolid && !Antialias() && StrokeBackwardLine(*FPainter, Path, FImage, FPaintArea)) {
        SetComposition(QPainter::CompositionMode_SourceOver);
        return;
    }
    thread_local QPainterPath near;
    const QPainterPath* path = &Path;
    if (CullWidePen(P)) {
        // Round and bevel joins and all caps stay within the pen's width
        // of their point; a miter reaches out to its limit (10 widths).
        const double reach = (P.Join == pjMiter ? 11.0 : 1.0) * P.Width + 2;
        if (CullStrokePath(Path, reach, QRectF(FPaintArea), near)) path = &near;
    }
    if (!path->isEmpty()) {
        const QRectF box = path->controlPointRect();
        const bool line = path->elementCount() == 2;
        // A one-pixel line running more across than down: in bands of columns.
        const bool across = P.Width <= 1 && line && box.width() > box.height();
        const auto [from, to] = across ? std::pair(box.left() - 3, box.right() + 3)
                                       : StrokeRows(box, P.Width, P.Join == pjMiter);
        // A wide line with square or flat ends is scan converted by a rule
        // of its own, which a clip across it may move by a pixel: it is
        // painted whole.
        if (line && P.Width > 1 && P.EndCap != pecRound) FPainter->drawPath(*path);
        else
            InBands(*FPainter, FImage, FPaintArea, from, to, [&] { FPainter->drawPath(*path); }, across,
                    line ? kSingleSpanRows : kBandRows);
    }
    SetComposition(QPainter::CompositionMode_SourceOver);
}

// Leaving out the far parts of a wide stroke keeps the pixels only where
// the scan converter adds up whole pieces: on an image, aliased, unmapped.
bool TPainterCanvas::CullWidePen(const TDevicePen& P) const
{
    return P.Width > 1 && FImage && !Antialias() && FPainter->transform().type() == QTransform::TxNone;
}

// Wide segments go as one path of separate segments, which the painter
// strokes each with its own caps, as when stroked alone. Only for a solid
// pen of an opaque colour, copied, unmapped and aliased: a pixel that two
// segments share is then the same however often it is set.
bool TPainterCanvas::DeviceLineChain(const QPointF* Points, int Count, const TDevicePen& P)
{
    // One-pixel segments in one path skip a pixel here and there that the
    // painter took for set by the segment before.
    if (P.Width <= 1 || P.Style != psSolid || P.Mode != pmCopy || P.Color.alpha() != 255 || Antialias() ||
        FPainter->transform().type() != QTransform::TxNone)
        return false;
    // A wide segment of no length is a cap of its own (DeviceStroke).
    for (int i = 1; i < Count; ++i)
        if (Points[i] == Points[i - 1]) return false;
    thread_local QPainterPath path;
    path.clear();
    for (int i = 1; i < Count; ++i) {
        path.moveTo(Points[i - 1]);
        path.lineTo(Points[i]);
    }
    DeviceStroke(path, P);
    return true;
}

void TPainterCanvas::DevicePolyline(const QPointF* Points, int Count, const TDevicePen& P)
{
    if (P.Mode == pmNop || P.Style == psClear || Count < 1) return;
    if (Count == 1) {
        if (P.Width > 1 && P.EndCap != pecFlat) DrawCap(Points[0], P);
        return;
    }
    if (!PreparePen(P)) return;
    const auto [top, bottom] = PointRows(Points, Count);
    const auto [from, to] = StrokeRows(QRectF(QPointF(0, top), QPointF(0, bottom)), P.Width, P.Join == pjMiter);
    if (Count == 2 && P.Width > 1 && P.EndCap != pecRound) FPainter->drawPolyline(Points, Count);
    else
        InBands(*FPainter, FImage, FPaintArea, from, to, [&] { FPainter->drawPolyline(Points, Count); }, false,
                P.Width > 1 ? std::max(kBandRows, kSingleSpanRows / (2 * Count - 3)) : kBandRows);
    SetComposition(QPainter::CompositionMode_SourceOver);
}

namespace {
QBrush MakeQBrush(const QColor& Color, TBrushStyle Style, const QImage& Bitmap)
{
    if (!Bitmap.isNull()) return QBrush(Bitmap);
    switch (Style) {
    case bsHorizontal: return QBrush(Color, Qt::HorPattern);
    case bsVertical: return QBrush(Color, Qt::VerPattern);
    case bsFDiagonal: return QBrush(Color, Qt::FDiagPattern);
    case bsBDiagonal: return QBrush(Color, Qt::BDiagPattern);
    case bsCross: return QBrush(Color, Qt::CrossPattern);
    case bsDiagCross: return QBrush(Color, Qt::DiagCrossPattern);
    case bsClear: return QBrush(Qt::NoBrush);
    default: return QBrush(Color);
    }
}
} // namespace

bool TPainterCanvas::PrepareBrush(const TDeviceBrush& B)
{
    if (B.Mode == pmNop) return false;
    QColor color = B.Color;
    SetMode(B.Mode, color);
    if (FPainter->pen().style() != Qt::NoPen) FPainter->setPen(Qt::NoPen);
    if (B.Bitmap.isNull() && B.Style == bsSolid) {
        // Plain fills, by far the most, keep one brush while the colour stays.
        if (FBrushColor != color || !FBrushSet) {
            FBrush = QBrush(color);
            FBrushColor = color;
            FBrushSet = true;
        }
        FPainter->setBrush(FBrush);
    } else {
        FPainter->setBrush(MakeQBrush(color, B.Style, B.Bitmap));
    }
    return true;
}

void TPainterCanvas::DeviceFill(const QPainterPath& Path, const TDeviceBrush& B)
{
    if (!PrepareBrush(B)) return;
    const QRectF box = Path.controlPointRect();
    InBands(*FPainter, FImage, FPaintArea, box.top(), box.bottom(), [&] { FPainter->drawPath(Path); });
    FPainter->setBrush(Qt::NoBrush);
    SetComposition(QPainter::CompositionMode_SourceOver);
}

// Pixel by pixel only where the engine sets the pixels given as they are:
// an image or a window, not smoothed, not transformed.
bool TPainterCanvas::SetsGlyphPixels() const
{
    const QPaintEngine* engine = FPainter->paintEngine();
    return !Antialias() && engine && engine->type() == QPaintEngine::Raster &&
           FPainter->transform().type() == QTransform::TxNone;
}

void TPainterCanvas::DeviceFillGlyphs(const QPainterPath& Path, const TDeviceBrush& B)
{
    if (!SetsGlyphPixels()) {
        DeviceFill(Path, B);
        return;
    }
    // Curves flattened to a sixteenth of a pixel: which pixel a thin
    // stroke sets depends on where within the pixels it runs.
    constexpr double kFine = 16;
    QList<QPolygonF> polys = Path.toSubpathPolygons(QTransform::fromScale(kFine, kFine));
    for (QPolygonF& p : polys)
        for (QPointF& q : p) q /= kFine;
    DeviceFillGlyphPolygons(polys, Path.fillRule(), B);
}

void TPainterCanvas::DeviceFillGlyphPolygons(const QList<QPolygonF>& Polygons, Qt::FillRule Rule, const TDeviceBrush& B)
{
    if (!SetsGlyphPixels()) {
        TCanvas::DeviceFillGlyphPolygons(Polygons, Rule, B);
        return;
    }
    const TRect area(FPaintArea.left(), FPaintArea.top(), FPaintArea.right() + 1, FPaintArea.bottom() + 1);
    DeviceFillRegion(GlyphRegionFromPolygons(Polygons, Rule == Qt::WindingFill ? WINDING : ALTERNATE, area), B);
}

void TPainterCanvas::DevicePolygonFill(const QPointF* Points, int Count, Qt::FillRule Rule, const TDeviceBrush& B)
{
    if (Count < 3 || !PrepareBrush(B)) return;
    const auto [top, bottom] = PointRows(Points, Count);
    InBands(*FPainter, FImage, FPaintArea, top, bottom, [&] { FPainter->drawPolygon(Points, Count, Rule); });
    FPainter->setBrush(Qt::NoBrush);
    SetComposition(QPainter::CompositionMode_SourceOver);
}

void TPainterCanvas::DevicePolygonStroke(const QPointF* Points, int Count, const TDevicePen& P)
{
    if (P.Mode == pmNop || P.Style == psClear || Count < 1) return;
    if (Count == 1) {
        if (P.Width > 1 && P.EndCap != pecFlat) DrawCap(Points[0], P);
        return;
    }
    if (!PreparePen(P)) return;
    const auto [top, bottom] = PointRows(Points, Count);
    const auto [from, to] = StrokeRows(QRectF(QPointF(0, top), QPointF(0, bottom)), P.Width, P.Join == pjMiter);
    if (P.Width <= 1 && SharesOutSpans(*FPainter, FImage) && from > -1e9 && to < 1e9)
        OutlineInBands(Points, Count, from, to);
    else InBands(*FPainter, FImage, FPaintArea, from, to, [&] { FPainter->drawPolygon(Points, Count); });
    SetComposition(QPainter::CompositionMode_SourceOver);
}

// A one-pixel outline sets a span of its own for each pixel of an edge
// that runs more across than down, so bands of a fixed depth still hand
// the long edges of a large area to the engine's threads. Its bands end
// where the pixels its edges may set in them would reach a batch, a single
// row at the least; bands of any depth set the same pixels.
void TPainterCanvas::OutlineInBands(const QPointF* Points, int Count, double From, double To)
{
    const int first = std::max(FPaintArea.top(), static_cast<int>(std::floor(From)) - 1);
    const int last = std::min(FPaintArea.bottom(), static_cast<int>(std::ceil(To)) + 1);
    if (first > last) return;
    thread_local std::vector<double> pixels;
    pixels.assign(static_cast<size_t>(last - first + 1), 0.0);
    const double left = FPaintArea.left() - 1, right = FPaintArea.right() + 1;
    for (int i = 0; i < Count; ++i) {
        QPointF a = Points[i], b = Points[(i + 1) % Count];
        if (a.y() > b.y()) std::swap(a, b);
        if (std::max(a.x(), b.x()) < left || std::min(a.x(), b.x()) > right) continue;
        const double across = std::min(std::abs(b.x() - a.x()), right - left);
        const double perRow = across / std::max(1.0, b.y() - a.y()) + 1;
        const int r0 = std::max(first, static_cast<int>(std::floor(a.y())) - 1);
        const int r1 = std::min(last, static_cast<int>(std::ceil(b.y())) + 1);
        for (int r = r0; r <= r1; ++r) pixels[static_cast<size_t>(r - first)] += perRow;
    }
    constexpr double kBatch = 90;
    for (int k = first; k <= last;) {
        double sum = pixels[static_cast<size_t>(k - first)];
        int end = k + 1;
        for (; end <= last && sum + pixels[static_cast<size_t>(end - first)] < kBatch; ++end)
            sum += pixels[static_cast<size_t>(end - first)];
        FPainter->save();
        FPainter->setClipRect(QRect(FPaintArea.left(), k, FPaintArea.width(), end - k), Qt::IntersectClip);
        FPainter->drawPolygon(Points, Count);
        FPainter->restore();
        k = end;
    }
}

void TPainterCanvas::DeviceFillRegion(const TRegion& Rgn, const TDeviceBrush& B)
{
    QColor color = B.Color;
    SetMode(B.Mode, color);
    const QBrush brush = MakeQBrush(color, B.Style, B.Bitmap);
    const bool bands = SharesOutSpans(*FPainter, FImage);
    for (const QRect& r : Rgn.Q()) {
        if (!bands || r.height() <= kBandRows) {
            FPainter->fillRect(r, brush);
            continue;
        }
        // A rectangle is its rows: it is filled a band of them at a time.
        for (int y = r.top(); y <= r.bottom(); y += kBandRows)
            FPainter->fillRect(QRect(r.left(), y, r.width(), std::min(kBandRows, r.bottom() + 1 - y)), brush);
    }
    SetComposition(QPainter::CompositionMode_SourceOver);
}

namespace {

// Writes Count copies of Value from Line on. The compiler's own loop for
// std::fill stores one unaligned vector per turn and ran at less than half
// the speed of Qt's fill of a whole image, which a view's paper is measured
// against: aligned stores, four to a turn, keep up with it.
void FillPixels(QRgb* Line, QRgb Value, std::ptrdiff_t Count)
{
#if defined(__SSE2__)
    while (Count > 0 && (reinterpret_cast<std::uintptr_t>(Line) & 15) != 0) {
        *Line++ = Value;
        --Count;
    }
    const __m128i v = _mm_set1_epi32(static_cast<int>(Value));
    for (; Count >= 16; Count -= 16, Line += 16) {
        _mm_store_si128(reinterpret_cast<__m128i*>(Line), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(Line + 4), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(Line + 8), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(Line + 12), v);
    }
    for (; Count >= 4; Count -= 4, Line += 4) _mm_store_si128(reinterpret_cast<__m128i*>(Line), v);
#endif
    for (; Count > 0; --Count) *Line++ = Value;
}

} // namespace

void TPainterCanvas::FillSolidRects(const std::vector<TSolidFill>& Fills)
{
    struct TRun {
        int Left, Top, Right, Bottom;
        QColor Color;
        QRgb Value;
    };
    thread_local std::vector<TRun> runs;
    runs.clear();
    const QImage::Format format = FImage ? FImage->format() : QImage::Format_Invalid;
    // Opaque colours on a 32-bit image are stored as they are; anything
    // else goes through the painter.
    bool rows = (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                 format == QImage::Format_ARGB32_Premultiplied) &&
                FPainter->transform().type() == QTransform::TxNone;
    for (const TSolidFill& f : Fills) {
        const QColor c = ToQColor(ResolveColor(f.Color));
        rows = rows && c.alpha() == 255;
        runs.push_back(TRun{std::min(f.Rect.Left, f.Rect.Right), std::min(f.Rect.Top, f.Rect.Bottom),
                            std::max(f.Rect.Left, f.Rect.Right), std::max(f.Rect.Top, f.Rect.Bottom), c, c.rgba()});
    }
    if (!rows) {
        for (const TRun& r : runs) {
            TDeviceBrush b;
            b.Color = r.Color;
            DeviceFillRegion(CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom), b);
        }
        return;
    }
    const QRect all = FImage->rect();
    const QRegion area = HasClip() ? EffectiveClip().Q().intersected(all) : QRegion(all);
    // The painter's own pixels, written in place: asking for writable bits
    // would copy an image that is shared, away from the painter.
    uchar* const bits = const_cast<uchar*>(FImage->constBits());
    const qsizetype stride = FImage->bytesPerLine();
    // The rows fall into bands between the runs' top and bottom edges;
    // within a band the same runs cover every row, so each row walks only
    // those, clipped once per band, in their order (a later run paints over
    // an earlier one). A grid line across the band is one pixel per row.
    thread_local std::vector<int> edges;
    struct TSpan {
        int X1, X2;
        QRgb Value;
    };
    thread_local std::vector<TSpan> spans;
    for (const QRect& a : area) {
        const int left = a.left(), right = a.right() + 1, top = a.top(), bottom = a.bottom() + 1;
        edges.clear();
        edges.push_back(top);
        edges.push_back(bottom);
        for (const TRun& r : runs) {
            if (r.Top > top && r.Top < bottom) edges.push_back(r.Top);
            if (r.Bottom > top && r.Bottom < bottom) edges.push_back(r.Bottom);
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        for (size_t b = 0; b + 1 < edges.size(); ++b) {
            const int y1 = edges[b], y2 = edges[b + 1];
            spans.clear();
            for (const TRun& r : runs) {
                if (y1 < r.Top || y1 >= r.Bottom) continue;
                const int x1 = std::max(r.Left, left), x2 = std::min(r.Right, right);
                if (x1 < x2) spans.push_back(TSpan{x1, x2, r.Value});
            }
            if (spans.empty()) continue;
            for (int y = y1; y < y2; ++y) {
                auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
                for (const TSpan& s : spans) {
                    if (s.X2 - s.X1 == 1) line[s.X1] = s.Value;
                    else FillPixels(line + s.X1, s.Value, s.X2 - s.X1);
                }
            }
        }
    }
}

void TPainterCanvas::DeviceInvertRegion(const TRegion& Rgn)
{
    FPainter->setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const QRect& r : Rgn.Q()) FPainter->fillRect(r, Qt::black);
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TPainterCanvas::DeviceSetPixel(int X, int Y, const QColor& C)
{
    FPainter->setCompositionMode(QPainter::CompositionMode_Source);
    FPainter->fillRect(QRect(X, Y, 1, 1), C);
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TPainterCanvas::DeviceImage(const QPointF Target[3], const QImage& Image, TPenMode Mode)
{
    const double w = Image.width(), h = Image.height();
    if (w <= 0 || h <= 0) return;
    // A picture laid unscaled at a whole pixel (a text's kept picture, a
    // back buffer's strip) needs neither a transformation nor the painter's
    // saved state.
    const QPointF o = Target[0];
    if (Mode == pmCopy && Target[1] == QPointF(o.x() + w, o.y()) && Target[2] == QPointF(o.x(), o.y() + h) &&
        o.x() == std::floor(o.x()) && o.y() == std::floor(o.y()) && std::abs(o.x()) < 1e9 &&
        std::abs(o.y()) < 1e9 && FPainter->transform().isIdentity()) {
        FPainter->drawImage(QPoint(static_cast<int>(o.x()), static_cast<int>(o.y())), Image);
        return;
    }
    const QPointF ux = (Target[1] - Target[0]) / w, uy = (Target[2] - Target[0]) / h;
    const QTransform t(ux.x(), ux.y(), uy.x(), uy.y(), Target[0].x(), Target[0].y());
    FPainter->save();
    QColor unused;
    SetMode(Mode, unused);
    FPainter->setTransform(t, false);
    FPainter->drawImage(QPointF(0, 0), Image);
    FPainter->restore();
}

void TPainterCanvas::ClipChanged()
{
    const QRect all(QPoint(0, 0), FImage ? FImage->size() : QSize(FDevice->width(), FDevice->height()));
    if (HasClip()) {
        // Clipping is switched on first: Qt keeps a clip region that equals
        // the one set before clipping was switched off as it is, switched
        // off, and would paint everywhere.
        const QRegion clip = EffectiveClip().Q();
        FPainter->setClipping(true);
        FPainter->setClipRegion(clip);
        FPaintArea = clip.boundingRect().intersected(all);
        const QRegion inside = clip.intersected(all);
        FClipRects.assign(inside.begin(), inside.end());
    } else {
        FPainter->setClipping(false);
        FPaintArea = all;
        FClipRects.assign(1, all);
    }
}

// A small ellipse is painted once into a stamp, the way DeviceFill and
// DeviceStroke paint it on any image, and from then on copied: an opaque
// colour copied is what painting it leaves, and aliased painting of an
// ellipse whose box starts on a whole pixel, filled and outlined with a
// one-pixel pen, sets the same pixels wherever it is moved by whole pixels
// (a box on half pixels, a wider pen or the edge of the image may round
// otherwise). Only for aliased and unmapped painting with solid colours, on
// an image of 32-bit pixels (the bitwise modes: RGB32).
//
// Copies of opaque colours take the stamp's pixels. The binary raster
// operations (inverting pens above all: a drag image is thousands of them)
// set, clear, keep or flip each bit of a pixel they touch, whatever the
// other bits, and so does any sequence of them: the ellipse painted once on
// pixels of all bits clear (Z) and once on pixels of all bits set (O) tells
// for each bit which, and a pixel d becomes (d & (Z ^ O)) ^ Z.
bool TPainterCanvas::DeviceSmallEllipse(const QRectF& Box, const TDeviceBrush* B, const TDevicePen* P)
{
    constexpr double kLargest = 32;   // device pixels a side
    if (!FImage || Antialias() || FPainter->transform().type() != QTransform::TxNone || !FImage->isDetached())
        return false;
    const QImage::Format f = FImage->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied) return false;
    if (!(Box.width() >= 0 && Box.height() >= 0 && Box.width() <= kLargest && Box.height() <= kLargest)) return false;
    if (Box.x() != std::floor(Box.x()) || Box.y() != std::floor(Box.y())) return false;
    if (!QRectF(FImage->rect()).adjusted(4, 4, -5, -5).contains(Box)) return false;
    auto bitwise = [](TPenMode M) { return M == pmNot || (M >= pmMergePenNot && M <= pmNotXor); };
    auto usable = [&](TPenMode M, const QColor& C) { return bitwise(M) || (M == pmCopy && C.alpha() == 255); };
    if (B && (!B->Bitmap.isNull() || B->Style != bsSolid || !usable(B->Mode, B->Color))) return false;
    if (P && (!usable(P->Mode, P->Color) || (P->Style != psSolid && P->Style != psInsideFrame) || P->Width > 1))
        return false;
    const bool copy = (!B || B->Mode == pmCopy) && (!P || P->Mode == pmCopy);
    if (!copy && f != QImage::Format_RGB32) return false;
    const double x0 = Box.x(), y0 = Box.y();
    TStampKey key{Box.width(), Box.height(), B ? B->Color.rgb() : 0u, P ? P->Color.rgb() : 0u,
                  P ? P->Width : 0, B != nullptr, P != nullptr, P ? static_cast<int>(P->EndCap) : 0,
                  P ? static_cast<int>(P->Join) : 0, B ? static_cast<int>(B->Mode) : 0,
                  P ? static_cast<int>(P->Mode) : 0};
    const TStamp* stamp = nullptr;
    for (const TStamp& s : FStamps)
        if (s.Key == key) {
            stamp = &s;
            break;
        }
    if (!stamp) {
        if (FStamps.size() >= 64) FStamps.clear();
        TStamp s;
        s.Key = key;
        s.Pad = 2;
        const QSize size(static_cast<int>(std::ceil(Box.width())) + 2 * s.Pad + 2,
                         static_cast<int>(std::ceil(Box.height())) + 2 * s.Pad + 2);
        auto paint = [&](QImage& On) {
            TPainterCanvas on(&On);
            QPainterPath path;
            path.addEllipse(QRectF(s.Pad, s.Pad, Box.width(), Box.height()));
            if (B) on.DeviceFill(path, *B);
            if (P) on.DeviceStroke(path, *P);
        };
        if (copy) {
            s.Pixels = QImage(size, QImage::Format_ARGB32_Premultiplied);
            s.Pixels.fill(0u);
            paint(s.Pixels);
        } else {
            s.Pixels = QImage(size, f);
            s.Kept = QImage(size, f);
            std::fill_n(reinterpret_cast<QRgb*>(s.Pixels.bits()), s.Pixels.sizeInBytes() / 4, 0u);
            std::fill_n(reinterpret_cast<QRgb*>(s.Kept.bits()), s.Kept.sizeInBytes() / 4, ~0u);
            paint(s.Pixels);
            paint(s.Kept);
            auto* z = reinterpret_cast<const QRgb*>(s.Pixels.constBits());
            auto* k = reinterpret_cast<QRgb*>(s.Kept.bits());
            for (qsizetype i = 0, n = s.Kept.sizeInBytes() / 4; i < n; ++i) k[i] ^= z[i];
        }
        FStamps.push_back(std::move(s));
        stamp = &FStamps.back();
    }
    if (copy) WriteStamp(stamp->Pixels, static_cast<int>(x0) - stamp->Pad, static_cast<int>(y0) - stamp->Pad);
    else WriteBitwiseStamp(*stamp, static_cast<int>(x0) - stamp->Pad, static_cast<int>(y0) - stamp->Pad);
    return true;
}

namespace {

// Run(row, y in the stamp, first x, last x) for every run of pixels of the
// rectangle Stamp that the clip lets through, left to right in each row.
// The rows by address from the first: scanLine would ask the image to
// detach on every row, which for thousands of small stamps (the handles of
// a selected board) costs more than the copying.
template <class TRun>
void ForStampRuns(QImage& Image, const QRect& PaintArea, const std::vector<QRect>& ClipRects, const QRect& Stamp,
                  TRun&& Run)
{
    const QRect area = Stamp.intersected(PaintArea);
    if (area.isEmpty()) return;
    uchar* const bits = Image.bits();
    const qsizetype stride = Image.bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* to = reinterpret_cast<QRgb*>(bits + y * stride);
        // The clip's runs in this row: the rectangles of one band share
        // their top and bottom.
        auto r = std::partition_point(ClipRects.begin(), ClipRects.end(), [y](const QRect& R) { return R.bottom() < y; });
        for (; r != ClipRects.end() && r->top() <= y; ++r) {
            const int left = std::max(r->left(), area.left()), right = std::min(r->right(), area.right());
            if (left <= right) Run(to, y - Stamp.top(), left, right);
        }
    }
}

} // namespace

// The stamp's painted pixels at X, Y, where the clip lets them through.
void TPainterCanvas::WriteStamp(const QImage& Stamp, int X, int Y)
{
    const uchar* const stampBits = Stamp.constBits();
    const qsizetype stampStride = Stamp.bytesPerLine();
    ForStampRuns(*FImage, FPaintArea, FClipRects, QRect(X, Y, Stamp.width(), Stamp.height()),
                 [&](QRgb* To, int Row, int Left, int Right) {
                     const auto* from = reinterpret_cast<const QRgb*>(stampBits + Row * stampStride);
                     for (int x = Left; x <= Right; ++x)
                         if (const QRgb c = from[x - X]; qAlpha(c)) To[x] = c;
                 });
}

// A bitwise stamp at X, Y, where the clip lets it through: each pixel keeps
// the bits of Kept and has those of Pixels flipped.
void TPainterCanvas::WriteBitwiseStamp(const TStamp& Stamp, int X, int Y)
{
    const QImage& z = Stamp.Pixels;
    ForStampRuns(*FImage, FPaintArea, FClipRects, QRect(X, Y, z.width(), z.height()),
                 [&](QRgb* To, int Row, int Left, int Right) {
                     const auto* flip = reinterpret_cast<const QRgb*>(z.constBits() + Row * z.bytesPerLine());
                     const auto* keep =
                         reinterpret_cast<const QRgb*>(Stamp.Kept.constBits() + Row * Stamp.Kept.bytesPerLine());
                     for (int x = Left; x <= Right; ++x) To[x] = (To[x] & keep[x - X]) ^ flip[x - X];
                 });
}
