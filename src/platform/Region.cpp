/*
 * Turns rectangles, ellipses, rounded rectangles, polygons and pixel spans into regions, and tests
 * shapes against rectangles. Polygons become one list of edges that ScanPolygonRows turns into
 * spans row by row; curved shapes compute their span per row in ScanRows. Both feed a BandBuilder,
 * which makes the QRegion. The PolygonIntersectsRect family uses the same scan but builds no
 * region and stops at the first hit. Rectangles here exclude their right and bottom edges while
 * QRect includes them, hence the -1 and +1 wherever the two meet.
 */
#include "platform/Region.h"
#include "platform/RegionScan.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

using namespace region_scan;

namespace {
// Fills the last callback of ScanPolygonRows, whose reports neither caller here needs.
constexpr auto Anywhere = [](int, double, double, const Edge&, const Edge&) {};

QRegion ScanPolygons(const std::vector<Edge>& AllEdges, TPolyFillMode Mode, double RowMin, double RowMax)
{
    BandBuilder bands;
    ScanPolygonRows(
        AllEdges, Mode, RowMin, RowMax,
        [&bands](int Y, std::vector<std::pair<int, int>>& Spans) {
            // The region needs all rows, so this returns true each time; ScanTouchesRect returns
            // false to end the scan early.
            bands.AddRow(Y, Spans);
            return true;
        },
        Anywhere);
    return bands.Finish();
}

bool ScanTouchesRect(const std::vector<Edge>& Edges, TPolyFillMode Mode, const TRect& R)
{
    bool found = false;
    ScanPolygonRows(
        Edges, Mode, R.Top, R.Bottom,
        [&found, &R](int, std::vector<std::pair<int, int>>& Spans) {
            // Both ranges exclude their right end, so touching is not overlapping: with R from 10
            // to 20, a span from 5 to 10 misses and one from 19 to 25 hits.
            for (const auto& s : Spans)
                if (s.first < R.Right && s.second > R.Left) {
                    found = true;
                    return false;
                }
            return true;
        },
        Anywhere);
    return found;
}

// Rows of an ellipse-cornered shape; InsideX returns the half-open pixel
// span of row centre yc, or an empty span.
template <typename F>
QRegion ScanRows(int Top, int Bottom, F InsideX, int RowMin = INT_MIN, int RowMax = INT_MAX)
{
    BandBuilder bands;
    std::vector<std::pair<int, int>> spans;
    // Compared as doubles, then cut to the tightest limits: a shape from 0 to 100 with RowMin 40
    // and RowMax 60 scans rows 40 to 59. When the limits leave nothing, the loop does not run and
    // the region is empty.
    const int t = static_cast<int>(std::max<double>({static_cast<double>(Top), -kScanLimit, static_cast<double>(RowMin)}));
    const int b = static_cast<int>(std::min<double>({static_cast<double>(Bottom), kScanLimit, static_cast<double>(RowMax)}));
    for (int y = t; y < b; ++y) {
        spans.clear();
        const auto [xa, xb] = InsideX(y + 0.5);
        // Columns are kept within the scan limit, as polygon spans are.
        const int pa = static_cast<int>(std::ceil(std::clamp(xa, -kScanLimit, kScanLimit) - 0.5));
        // A column belongs to the span when its centre lies in it, the left end included and the
        // right end not. From 2.5 to 5.5 this gives pa 2 and pb 5, so columns 2, 3 and 4.
        const int pb = static_cast<int>(std::ceil(std::clamp(xb, -kScanLimit, kScanLimit) - 0.5));
        if (pb > pa) spans.emplace_back(pa, pb);
        bands.AddRow(y, spans);
    }
    return bands.Finish();
}

// A Qt rectangle with the right and bottom edges excluded. Taken from the
// inclusive edges: width() overflows for rectangles that span the whole
// integer range, as regions of damaged elements may.
TRect FromQRect(const QRect& R)
{
    // A right edge of 9 becomes 10. The sum is taken in 64 bits and capped, so an edge at
    // INT32_MAX stays there instead of overflowing.
    auto past = [](int Edge) { return static_cast<int>(std::min<std::int64_t>(std::int64_t(Edge) + 1, INT32_MAX)); };
    return TRect(R.left(), R.top(), past(R.right()), past(R.bottom()));
}

} // namespace

bool TRegion::IntersectsRect(const TRect& R) const
{
    TRect n = R;
    // The corners may come in any order; they are sorted before the test for emptiness, which
    // would otherwise judge a reversed rectangle.
    if (n.Left > n.Right) std::swap(n.Left, n.Right);
    if (n.Top > n.Bottom) std::swap(n.Top, n.Bottom);
    if (n.IsEmpty()) return false;
    // Nothing lies beyond the region limit: clamping keeps the width in range.
    const int lim = kRegionLimit + 1;
    n = TRect(std::clamp(n.Left, -lim, lim), std::clamp(n.Top, -lim, lim), std::clamp(n.Right, -lim, lim),
              std::clamp(n.Bottom, -lim, lim));
    // A rectangle wholly beyond the limit has both sides clamped to the same value, so it is empty
    // now although it was not before.
    if (n.IsEmpty()) return false;
    return FRgn.intersects(QRect(QPoint(n.Left, n.Top), QPoint(n.Right - 1, n.Bottom - 1)));
}

TRect TRegion::Bounds() const
{
    if (FRgn.isEmpty()) return TRect();
    const QRect b = FRgn.boundingRect();
    return FromQRect(b);
}

std::vector<TRect> TRegion::Rects() const
{
    std::vector<TRect> out;
    for (const QRect& r : FRgn) out.push_back(FromQRect(r));
    return out;
}

TRegion TRegion::Combined(const TRegion& Other, TRegionCombine Mode) const
{
    switch (Mode) {
    case RGN_AND: return TRegion(FRgn.intersected(Other.FRgn));
    case RGN_OR: return TRegion(FRgn.united(Other.FRgn));
    case RGN_XOR: return TRegion(FRgn.xored(Other.FRgn));
    case RGN_DIFF: return TRegion(FRgn.subtracted(Other.FRgn));
    case RGN_COPY: return *this;
    }
    // Reached only by a Mode outside the listed values, which acts like RGN_COPY.
    return *this;
}

TRegion CreateRectRgn(int Left, int Top, int Right, int Bottom)
{
    // Region coordinates are limited (the window system has its own limit
    // too): a damaged element's rectangle may span the whole integer range,
    // whose width no int holds, and the region code works with widths.
    Left = std::clamp(Left, -kRegionLimit, kRegionLimit);
    Top = std::clamp(Top, -kRegionLimit, kRegionLimit);
    Right = std::clamp(Right, -kRegionLimit, kRegionLimit);
    Bottom = std::clamp(Bottom, -kRegionLimit, kRegionLimit);
    if (Left > Right) std::swap(Left, Right);
    if (Top > Bottom) std::swap(Top, Bottom);
    // Also catches a rectangle wholly beyond the limit, whose sides clamping has made equal.
    if (Right == Left || Bottom == Top) return TRegion();
    // QRect takes inclusive corners: 0, 0, 10, 5 becomes (0, 0) to (9, 4), which is 10 by 5
    // pixels.
    return TRegion(QRegion(QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1))));
}

TRegion CreateEllipticRgn(int Left, int Top, int Right, int Bottom, int RowMin, int RowMax)
{
    if (Left > Right) std::swap(Left, Right);
    if (Top > Bottom) std::swap(Top, Bottom);
    if (Right == Left || Bottom == Top) return TRegion();
    // Converted before adding and subtracting, as the sum or difference of two large ints would
    // overflow.
    const double cx = (Left + static_cast<double>(Right)) / 2, cy = (Top + static_cast<double>(Bottom)) / 2;
    const double a = (Right - static_cast<double>(Left)) / 2, b = (Bottom - static_cast<double>(Top)) / 2;
    return TRegion(ScanRows(Top, Bottom, [&](double yc) {
        // The row's height on a unit circle, from -1 to 1; half the chord there, scaled by a, is
        // the half width. In a 4 by 4 box row 0 has t = -0.75 and h = 1.32, so the span 0.68 to
        // 3.32 and columns 1 and 2; row 1 gets all four.
        const double t = (yc - cy) / b;
        // Keeps a negative number out of the square root; equal ends make an empty span.
        if (t * t > 1) return std::pair<double, double>(0, 0);
        const double h = a * std::sqrt(1 - t * t);
        return std::pair<double, double>(cx - h, cx + h);
    }, RowMin, RowMax));
}

TRegion CreateRoundRectRgn(int Left, int Top, int Right, int Bottom, int W, int H, int RowMin, int RowMax)
{
    if (Left > Right) std::swap(Left, Right);
    if (Top > Bottom) std::swap(Top, Bottom);
    if (Right == Left || Bottom == Top) return TRegion();
    // In doubles: sizes of damaged shapes span the whole integer range.
    const double rx = std::clamp(std::abs(static_cast<double>(W)), 0.0, static_cast<double>(Right) - Left) / 2.0;
    // W and H are the full width and height of the corner ellipse. Their sign is ignored and they
    // are held to the box: W = 30 on a box 20 wide gives rx = 10, and the corners meet in the
    // middle.
    const double ry = std::clamp(std::abs(static_cast<double>(H)), 0.0, static_cast<double>(Bottom) - Top) / 2.0;
    // Corners this small make a plain rectangle, cut to the row limits. The outer max keeps the
    // bottom from rising above the top, which CreateRectRgn would swap into a real rectangle: a
    // shape from 0 to 10 with limits 20 to 30 gives 20 to 20, which is empty, and not rows 10 to
    // 19.
    if (rx < 0.5 || ry < 0.5)
        return CreateRectRgn(Left, std::max(Top, RowMin), Right, std::max(std::min(Bottom, RowMax), std::max(Top, RowMin)));
    const double innerTop = Top + ry, innerBottom = Bottom - ry;
    return TRegion(ScanRows(Top, Bottom, [&](double yc) {
        // How far the row centre reaches into the corner rows. Between them it stays 0, so h
        // equals rx and the row has the full width.
        double dy = 0;
        if (yc < innerTop) dy = innerTop - yc;
        else if (yc > innerBottom) dy = yc - innerBottom;
        const double t = dy / ry;
        if (t > 1) return std::pair<double, double>(0, 0);
        const double h = rx * std::sqrt(1 - t * t);
        // In a 10 by 10 box with W = H = 4, row 0 has dy = 1.5 and h = 1.32, so the span is 0.68
        // to 9.32: columns 1 to 8.
        return std::pair<double, double>(Left + rx - h, Right - rx + h);
    }, RowMin, RowMax));
}

TRegion CreateEllipticRgn(int Left, int Top, int Right, int Bottom)
{
    return CreateEllipticRgn(Left, Top, Right, Bottom, INT_MIN, INT_MAX);
}

TRegion CreateRoundRectRgn(int Left, int Top, int Right, int Bottom, int W, int H)
{
    return CreateRoundRectRgn(Left, Top, Right, Bottom, W, H, INT_MIN, INT_MAX);
}

TRegion CreatePolygonRgn(const TPoint* Points, int Count, TPolyFillMode Mode, int RowMin, int RowMax)
{
    // Fewer than three points enclose no area.
    if (Count < 3) return TRegion();
    QPolygonF p;
    p.reserve(Count);
    for (int i = 0; i < Count; ++i) p.append(QPointF(Points[i].X, Points[i].Y));
    return RegionFromPolygons({p}, Mode, RowMin, RowMax);
}

TRegion CreatePolygonRgn(const TPoint* Points, int Count, TPolyFillMode Mode)
{
    return CreatePolygonRgn(Points, Count, Mode, -static_cast<int>(kScanLimit), static_cast<int>(kScanLimit));
}

TRegion CreatePolygonRgn(const std::vector<TPoint>& Points, TPolyFillMode Mode)
{
    return CreatePolygonRgn(Points.data(), static_cast<int>(Points.size()), Mode);
}

TRegion CreatePolygonRgn(const std::vector<TPoint>& Points, TPolyFillMode Mode, int RowMin, int RowMax)
{
    return CreatePolygonRgn(Points.data(), static_cast<int>(Points.size()), Mode, RowMin, RowMax);
}

TRegion CreatePolyPolygonRgn(const std::vector<std::vector<TPoint>>& Polygons, TPolyFillMode Mode, int RowMin,
                             int RowMax)
{
    QList<QPolygonF> polys;
    for (const auto& pts : Polygons) {
        QPolygonF p;
        for (const TPoint& q : pts) p.append(QPointF(q.X, q.Y));
        polys.append(p);
    }
    // The polygons go on together, not as regions to be united, so that the fill mode sees how
    // they overlap.
    return RegionFromPolygons(polys, Mode, RowMin, RowMax);
}

TRegion CreatePolyPolygonRgn(const std::vector<std::vector<TPoint>>& Polygons, TPolyFillMode Mode)
{
    return CreatePolyPolygonRgn(Polygons, Mode, -static_cast<int>(kScanLimit), static_cast<int>(kScanLimit));
}

TRegion RegionFromPolygons(const QList<QPolygonF>& Polygons, TPolyFillMode Mode)
{
    return RegionFromPolygons(Polygons, Mode, -static_cast<int>(kScanLimit), static_cast<int>(kScanLimit));
}

TRegion RegionFromPolygons(const QList<QPolygonF>& Polygons, TPolyFillMode Mode, int RowMin, int RowMax)
{
    std::vector<Edge> edges;
    // All contours share one edge list. That is how a ring inside another can become a hole:
    // counted even-odd, a point within both is outside.
    for (const QPolygonF& p : Polygons) AddContour(edges, p);
    return TRegion(ScanPolygons(edges, Mode, RowMin, RowMax));
}

TRegion RegionFromSpans(std::vector<TPixelSpan> Spans)
{
    // Spans may come in any order. Sorting brings each row's spans together, rows from top to
    // bottom and spans from left to right, which the grouping below relies on.
    std::sort(Spans.begin(), Spans.end(), [](const TPixelSpan& A, const TPixelSpan& B) {
        return A.Y != B.Y ? A.Y < B.Y : A.X0 < B.X0;
    });
    BandBuilder bands;
    std::vector<std::pair<int, int>> row;
    for (size_t i = 0; i < Spans.size();) {
        const int y = Spans[i].Y;
        row.clear();
        // Takes the whole run of one row and moves i past it; the first span matches, so the outer
        // loop always advances. Spans on rows 5, 4 and 5 make two AddRow calls, one for row 4 and
        // then one for row 5 with two spans.
        for (; i < Spans.size() && Spans[i].Y == y; ++i) row.emplace_back(Spans[i].X0, Spans[i].X1);
        bands.AddRow(y, row);
    }
    return TRegion(bands.Finish());
}

TRegionKind CombineRgn(TRegion& Dest, const TRegion& A, const TRegion& B, TRegionCombine Mode)
{
    // The result is complete before it is assigned, so Dest may be A or B itself.
    Dest = A.Combined(B, Mode);
    if (Dest.IsEmpty()) return NULLREGION;
    return Dest.RectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

TRegionKind GetRgnBox(const TRegion& R, TRect& Box)
{
    // Box is set for an empty region too, to an empty rectangle.
    Box = R.Bounds();
    if (R.IsEmpty()) return NULLREGION;
    return R.RectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool PolygonIntersectsRect(const TPoint* Points, int Count, TPolyFillMode Mode, const TRect& R)
{
    // Unlike TRegion::IntersectsRect, this does not sort the corners: a reversed rectangle touches
    // nothing.
    if (Count < 3 || R.Right <= R.Left || R.Bottom <= R.Top) return false;
    // Kept per thread, so that repeated tests reuse the memory; it must be cleared first, or the
    // last polygon's edges would count as well.
    thread_local std::vector<Edge> edges;
    edges.clear();
    AddContour(edges, Points, static_cast<size_t>(Count));
    return ScanTouchesRect(edges, Mode, R);
}

bool PolyPolygonIntersectsRect(const TPoint* Points, const int* Counts, int Polygons, TPolyFillMode Mode, const TRect& R)
{
    if (R.Right <= R.Left || R.Bottom <= R.Top) return false;
    thread_local std::vector<Edge> edges;
    edges.clear();
    for (int k = 0; k < Polygons; ++k) {
        AddContour(edges, Points, static_cast<size_t>(Counts[k]));
        // The points of all polygons lie one after the other: with Counts of 4 and 3, the second
        // polygon starts at the fifth point. The counts must add up to no more than the points
        // given.
        Points += Counts[k];
    }
    return ScanTouchesRect(edges, Mode, R);
}

bool PolyPolygonIntersectsRect(const std::vector<std::vector<TPoint>>& Polygons, TPolyFillMode Mode, const TRect& R)
{
    if (R.Right <= R.Left || R.Bottom <= R.Top) return false;
    thread_local std::vector<Edge> edges;
    edges.clear();
    // One edge list for all polygons, as in RegionFromPolygons, so that a rectangle lying wholly
    // in a hole is not touched.
    for (const auto& p : Polygons) AddContour(edges, p.data(), p.size());
    return ScanTouchesRect(edges, Mode, R);
}
