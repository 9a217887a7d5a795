#include "platform/Region.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Rows beyond this distance from 0 are never scanned: hostile coordinates
// must not turn a hit test into a hang. 2^20 units is 10 m in board units
// and far beyond any screen in device pixels.
constexpr double kScanLimit = 1048576.0;

struct Edge {
    double X0, Y0, X1, Y1;
    int Dir;
};

// Collects the spans of each pixel row and packs rows with equal spans into
// bands, in the order QRegion::setRects expects.
class BandBuilder {
public:
    void AddRow(int Y, std::vector<std::pair<int, int>>& Spans)
    {
        // Spans arrive sorted; join touching or overlapping ones.
        std::vector<std::pair<int, int>>& merged = FMerged;
        merged.clear();
        for (const auto& s : Spans) {
            if (s.second <= s.first) continue;
            if (!merged.empty() && s.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, s.second);
            else
                merged.push_back(s);
        }
        if (merged.empty()) {
            Flush();
            return;
        }
        if (FHas && Y == FTop + FHeight && merged == FSpans) {
            ++FHeight;
            return;
        }
        Flush();
        FHas = true;
        FTop = Y;
        FHeight = 1;
        FSpans.swap(merged);
    }

    QRegion Finish()
    {
        Flush();
        QRegion r;
        if (!FRects.isEmpty()) r.setRects(FRects.constData(), static_cast<int>(FRects.size()));
        return r;
    }

private:
    void Flush()
    {
        if (!FHas) return;
        // From the corners: a span of a damaged shape may be wider than an
        // int can say.
        for (const auto& s : FSpans) FRects.append(QRect(QPoint(s.first, FTop), QPoint(s.second - 1, FTop + FHeight - 1)));
        FHas = false;
    }

    bool FHas = false;
    int FTop = 0;
    int FHeight = 0;
    std::vector<std::pair<int, int>> FSpans;
    std::vector<std::pair<int, int>> FMerged;
    QList<QRect> FRects;
};

// Hands the pixel spans of every row RowMin <= y < RowMax that the edges
// cross to Row(y, spans), in order, until Row returns false. Region
// building and the intersection test share it, so both see the same
// pixels.
template <typename F>
void ScanPolygonRows(const std::vector<Edge>& AllEdges, TPolyFillMode Mode, double RowMin, double RowMax, F Row)
{
    if (AllEdges.empty()) return;
    // Scratch space kept between calls: hit tests scan a few rows each and
    // would otherwise spend their time allocating.
    thread_local std::vector<Edge> edges;
    thread_local std::vector<const Edge*> active;
    thread_local std::vector<std::pair<double, int>> xs;
    thread_local std::vector<std::pair<int, int>> spans;
    edges.clear();
    active.clear();
    double minY = 1e300, maxY = -1e300;
    for (Edge e : AllEdges) {
        if (!(std::isfinite(e.X0) && std::isfinite(e.Y0) && std::isfinite(e.X1) && std::isfinite(e.Y1))) continue;
        if (e.Y0 == e.Y1) continue;
        if (e.Y0 > e.Y1) {
            std::swap(e.X0, e.X1);
            std::swap(e.Y0, e.Y1);
        }
        minY = std::min(minY, e.Y0);
        maxY = std::max(maxY, e.Y1);
        edges.push_back(e);
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.Y0 < b.Y0; });

    // Pixel row y is sampled at y + 0.5.
    const int yFirst = static_cast<int>(std::ceil(std::max({minY, -kScanLimit, RowMin}) - 0.5));
    const int yLast = static_cast<int>(std::ceil(std::min({maxY, kScanLimit, RowMax}) - 0.5)); // exclusive
    size_t next = 0;
    for (int y = yFirst; y < yLast; ++y) {
        const double yc = y + 0.5;
        while (next < edges.size() && edges[next].Y0 <= yc) active.push_back(&edges[next++]);
        active.erase(std::remove_if(active.begin(), active.end(), [yc](const Edge* e) { return e->Y1 <= yc; }),
                     active.end());
        xs.clear();
        for (const Edge* e : active) {
            if (yc < e->Y0) continue;
            const double x = e->X0 + (yc - e->Y0) * (e->X1 - e->X0) / (e->Y1 - e->Y0);
            xs.emplace_back(x, e->Dir);
        }
        spans.clear();
        if (xs.size() >= 2) {
            std::sort(xs.begin(), xs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            int winding = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                winding += (Mode == WINDING) ? xs[i].second : 1;
                const bool inside = (Mode == WINDING) ? winding != 0 : (winding & 1) != 0;
                if (!inside) continue;
                const double a = std::clamp(xs[i].first, -kScanLimit, kScanLimit);
                const double b = std::clamp(xs[i + 1].first, -kScanLimit, kScanLimit);
                // Pixels whose centre px + 0.5 lies in [a, b).
                const int pa = static_cast<int>(std::ceil(a - 0.5));
                const int pb = static_cast<int>(std::ceil(b - 0.5));
                if (pb > pa) spans.emplace_back(pa, pb);
            }
        }
        if (!Row(y, spans)) return;
    }
}

QRegion ScanPolygons(const std::vector<Edge>& AllEdges, TPolyFillMode Mode, double RowMin, double RowMax)
{
    BandBuilder bands;
    ScanPolygonRows(AllEdges, Mode, RowMin, RowMax, [&bands](int Y, std::vector<std::pair<int, int>>& Spans) {
        bands.AddRow(Y, Spans);
        return true;
    });
    return bands.Finish();
}

bool ScanTouchesRect(const std::vector<Edge>& Edges, TPolyFillMode Mode, const TRect& R)
{
    bool found = false;
    ScanPolygonRows(Edges, Mode, R.Top, R.Bottom, [&found, &R](int, std::vector<std::pair<int, int>>& Spans) {
        for (const auto& s : Spans)
            if (s.first < R.Right && s.second > R.Left) {
                found = true;
                return false;
            }
        return true;
    });
    return found;
}

void AddContour(std::vector<Edge>& edges, const TPoint* Pts, size_t N)
{
    if (N < 2) return;
    for (size_t i = 0; i < N; ++i) {
        const TPoint& a = Pts[i];
        const TPoint& b = Pts[(i + 1) % N];
        edges.push_back({static_cast<double>(a.X), static_cast<double>(a.Y), static_cast<double>(b.X),
                         static_cast<double>(b.Y), b.Y > a.Y ? 1 : -1});
    }
}

void AddContour(std::vector<Edge>& edges, const QPolygonF& poly)
{
    const qsizetype n = poly.size();
    if (n < 2) return;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& a = poly[i];
        const QPointF& b = poly[(i + 1) % n];
        edges.push_back({a.x(), a.y(), b.x(), b.y(), b.y() > a.y() ? 1 : -1});
    }
}

// Rows of an ellipse-cornered shape; InsideX returns the half-open pixel
// span of row centre yc, or an empty span.
template <typename F>
QRegion ScanRows(int Top, int Bottom, F InsideX, int RowMin = INT_MIN, int RowMax = INT_MAX)
{
    BandBuilder bands;
    std::vector<std::pair<int, int>> spans;
    const int t = static_cast<int>(std::max<double>({static_cast<double>(Top), -kScanLimit, static_cast<double>(RowMin)}));
    const int b = static_cast<int>(std::min<double>({static_cast<double>(Bottom), kScanLimit, static_cast<double>(RowMax)}));
    for (int y = t; y < b; ++y) {
        spans.clear();
        const auto [xa, xb] = InsideX(y + 0.5);
        // Columns are kept within the scan limit, as polygon spans are.
        const int pa = static_cast<int>(std::ceil(std::clamp(xa, -kScanLimit, kScanLimit) - 0.5));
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
    auto past = [](int Edge) { return static_cast<int>(std::min<std::int64_t>(std::int64_t(Edge) + 1, INT32_MAX)); };
    return TRect(R.left(), R.top(), past(R.right()), past(R.bottom()));
}

} // namespace

bool TRegion::IntersectsRect(const TRect& R) const
{
    TRect n = R;
    if (n.Left > n.Right) std::swap(n.Left, n.Right);
    if (n.Top > n.Bottom) std::swap(n.Top, n.Bottom);
    if (n.IsEmpty()) return false;
    // Nothing lies beyond the region limit: clamping keeps the width in range.
    const int lim = kRegionLimit + 1;
    n = TRect(std::clamp(n.Left, -lim, lim), std::clamp(n.Top, -lim, lim), std::clamp(n.Right, -lim, lim),
              std::clamp(n.Bottom, -lim, lim));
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
    if (Right == Left || Bottom == Top) return TRegion();
    return TRegion(QRegion(QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1))));
}

TRegion CreateEllipticRgn(int Left, int Top, int Right, int Bottom, int RowMin, int RowMax)
{
    if (Left > Right) std::swap(Left, Right);
    if (Top > Bottom) std::swap(Top, Bottom);
    if (Right == Left || Bottom == Top) return TRegion();
    const double cx = (Left + static_cast<double>(Right)) / 2, cy = (Top + static_cast<double>(Bottom)) / 2;
    const double a = (Right - static_cast<double>(Left)) / 2, b = (Bottom - static_cast<double>(Top)) / 2;
    return TRegion(ScanRows(Top, Bottom, [&](double yc) {
        const double t = (yc - cy) / b;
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
    const double ry = std::clamp(std::abs(static_cast<double>(H)), 0.0, static_cast<double>(Bottom) - Top) / 2.0;
    if (rx < 0.5 || ry < 0.5)
        return CreateRectRgn(Left, std::max(Top, RowMin), Right, std::max(std::min(Bottom, RowMax), std::max(Top, RowMin)));
    const double innerTop = Top + ry, innerBottom = Bottom - ry;
    return TRegion(ScanRows(Top, Bottom, [&](double yc) {
        double dy = 0;
        if (yc < innerTop) dy = innerTop - yc;
        else if (yc > innerBottom) dy = yc - innerBottom;
        const double t = dy / ry;
        if (t > 1) return std::pair<double, double>(0, 0);
        const double h = rx * std::sqrt(1 - t * t);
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
    for (const QPolygonF& p : Polygons) AddContour(edges, p);
    return TRegion(ScanPolygons(edges, Mode, RowMin, RowMax));
}

TRegionKind CombineRgn(TRegion& Dest, const TRegion& A, const TRegion& B, TRegionCombine Mode)
{
    Dest = A.Combined(B, Mode);
    if (Dest.IsEmpty()) return NULLREGION;
    return Dest.RectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

TRegionKind GetRgnBox(const TRegion& R, TRect& Box)
{
    Box = R.Bounds();
    if (R.IsEmpty()) return NULLREGION;
    return R.RectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool PolygonIntersectsRect(const TPoint* Points, int Count, TPolyFillMode Mode, const TRect& R)
{
    if (Count < 3 || R.Right <= R.Left || R.Bottom <= R.Top) return false;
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
        Points += Counts[k];
    }
    return ScanTouchesRect(edges, Mode, R);
}

bool PolyPolygonIntersectsRect(const std::vector<std::vector<TPoint>>& Polygons, TPolyFillMode Mode, const TRect& R)
{
    if (R.Right <= R.Left || R.Bottom <= R.Top) return false;
    thread_local std::vector<Edge> edges;
    edges.clear();
    for (const auto& p : Polygons) AddContour(edges, p.data(), p.size());
    return ScanTouchesRect(edges, Mode, R);
}
