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
    // Where the edge came from: edge Index of contour Contour runs from its
    // point Index to the next (-1: not known).
    int Contour = -1;
    int Index = 0;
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
// pixels. Before each row, Inside(y, a, b, A, B) hears of every stretch
// [a, b) of the row's centre line that lies inside between edges A and B,
// from left to right.
template <typename F, typename G>
void ScanPolygonRows(const std::vector<Edge>& AllEdges, TPolyFillMode Mode, double RowMin, double RowMax, F Row,
                     G Inside)
{
    if (AllEdges.empty()) return;
    // Scratch space kept between calls: hit tests scan a few rows each and
    // would otherwise spend their time allocating.
    thread_local std::vector<Edge> edges;
    thread_local std::vector<const Edge*> active;
    struct Crossing {
        double X;
        const Edge* E;
    };
    thread_local std::vector<Crossing> xs;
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
    // Clamped on both sides: an outline or a row range wholly beyond the
    // limit scans nothing rather than overflowing the row numbers.
    const int yFirst = static_cast<int>(std::ceil(std::clamp(std::max(minY, RowMin), -kScanLimit, kScanLimit) - 0.5));
    const int yLast =
        static_cast<int>(std::ceil(std::clamp(std::min(maxY, RowMax), -kScanLimit, kScanLimit) - 0.5)); // exclusive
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
            xs.push_back({x, e});
        }
        spans.clear();
        if (xs.size() >= 2) {
            std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.X < b.X; });
            int winding = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                winding += (Mode == WINDING) ? xs[i].E->Dir : 1;
                const bool inside = (Mode == WINDING) ? winding != 0 : (winding & 1) != 0;
                if (!inside) continue;
                const double a = std::clamp(xs[i].X, -kScanLimit, kScanLimit);
                const double b = std::clamp(xs[i + 1].X, -kScanLimit, kScanLimit);
                // Pixels whose centre px + 0.5 lies in [a, b).
                const int pa = static_cast<int>(std::ceil(a - 0.5));
                const int pb = static_cast<int>(std::ceil(b - 0.5));
                if (pb > pa) spans.emplace_back(pa, pb);
                Inside(y, a, b, *xs[i].E, *xs[i + 1].E);
            }
        }
        if (!Row(y, spans)) return;
    }
}

constexpr auto Anywhere = [](int, double, double, const Edge&, const Edge&) {};

QRegion ScanPolygons(const std::vector<Edge>& AllEdges, TPolyFillMode Mode, double RowMin, double RowMax)
{
    BandBuilder bands;
    ScanPolygonRows(
        AllEdges, Mode, RowMin, RowMax,
        [&bands](int Y, std::vector<std::pair<int, int>>& Spans) {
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

void AddContour(std::vector<Edge>& edges, const QPolygonF& poly, int Contour = -1)
{
    const qsizetype n = poly.size();
    if (n < 2) return;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& a = poly[i];
        const QPointF& b = poly[(i + 1) % n];
        edges.push_back({a.x(), a.y(), b.x(), b.y(), b.y() > a.y() ? 1 : -1, Contour, static_cast<int>(i)});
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

namespace {

// Whether the stretch between edges A and B of a row's centre line Yc
// (lying inside, with no pixel set for it) is the tip of a stroke that ends
// less than half a pixel past that line: A and B are joined along their
// contour by points that all lie that close on one side of it. Such a tip
// sets no pixel of its own (a pointed end would otherwise grow by one).
bool IsStub(const QList<QPolygonF>& Contours, double Yc, const Edge& A, const Edge& B)
{
    if (A.Contour < 0 || A.Contour != B.Contour) return false;
    const QPolygonF& c = Contours[A.Contour];
    const qsizetype n = c.size();
    auto joined = [&](qsizetype From, qsizetype To) {
        // The points From + 1 .. To (around the contour) join the edge
        // starting at From to the one starting at To.
        int side = 0;
        for (qsizetype k = 1; k <= n; ++k) {
            const qsizetype i = (From + k) % n;
            const double y = c[i].y();
            const int s = y > Yc && y < Yc + 0.5 ? 1 : y < Yc && y > Yc - 0.5 ? -1 : 0;
            if (s == 0 || (side != 0 && s != side)) return false;
            side = s;
            if (i == To) return true;
        }
        return false;
    };
    return joined(A.Index, B.Index) || joined(B.Index, A.Index);
}

} // namespace

TRegion GlyphRegionFromPolygons(const QList<QPolygonF>& Polygons, TPolyFillMode Mode, const TRect& Area)
{
    std::vector<Edge> edges;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (qsizetype k = 0; k < Polygons.size(); ++k) {
        AddContour(edges, Polygons[k], static_cast<int>(k));
        for (const QPointF& p : Polygons[k]) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
    }
    // The rows and columns that can hold a pixel: those of the outline
    // (a gap's pixel lies next to its centre line) within Area.
    // An outline with no finite point, or wholly beyond the scan limit,
    // gives an empty range.
    const auto lim = [](double V) { return std::clamp(V, -kScanLimit, kScanLimit); };
    const int top = static_cast<int>(std::max<double>(Area.Top, std::floor(lim(minY)) - 1));
    const int bottom = static_cast<int>(std::min<double>(Area.Bottom, std::ceil(lim(maxY)) + 1));
    const int left = static_cast<int>(std::max<double>(Area.Left, std::floor(lim(minX)) - 1));
    const int right = static_cast<int>(std::min<double>(Area.Right, std::ceil(lim(maxX)) + 1));
    if (edges.empty() || top >= bottom || left >= right) return TRegion();

    // The pixel a gap [A, B) of a centre line sets, holding no centre: of
    // the two whose centres enclose it, the one holding its middle, unless
    // Has says the other is set already (the stroke has its pixel there).
    auto pick = [](double A, double B, const auto& Has, int& Out) {
        const int after = static_cast<int>(std::ceil(A - 0.5));
        Out = static_cast<int>(std::floor((A + B) / 2));
        return !Has(Out == after ? after - 1 : after);
    };

    // Along the rows: the pixels whose centres lie inside, then the gaps.
    std::vector<std::vector<std::pair<int, int>>> rows(static_cast<size_t>(bottom - top));
    auto rowHas = [&](int Y, int X) {
        if (Y < top || Y >= bottom) return false;
        for (const auto& s : rows[static_cast<size_t>(Y - top)])
            if (X >= s.first && X < s.second) return true;
        return false;
    };
    struct TGap {
        double A, B;
    };
    std::vector<TGap> gaps;
    ScanPolygonRows(
        edges, Mode, top, bottom,
        [&](int Y, std::vector<std::pair<int, int>>& Spans) {
            rows[static_cast<size_t>(Y - top)] = Spans;
            for (const TGap& g : gaps) {
                int x;
                if (pick(g.A, g.B, [&](int X) { return rowHas(Y, X); }, x))
                    rows[static_cast<size_t>(Y - top)].emplace_back(x, x + 1);
            }
            gaps.clear();
            return true;
        },
        [&](int Y, double A, double B, const Edge& EA, const Edge& EB) {
            if (std::ceil(A - 0.5) >= std::ceil(B - 0.5) && !IsStub(Polygons, Y + 0.5, EA, EB)) gaps.push_back({A, B});
        });

    // Along the columns: a stroke thinner than a pixel that runs across
    // passes between the centres of a column. So does one whose centres
    // there lie on its edge, where the rows took the other side's.
    QList<QPolygonF> turned;
    turned.reserve(Polygons.size());
    for (const QPolygonF& p : Polygons) {
        QPolygonF t;
        t.reserve(p.size());
        for (const QPointF& q : p) t.append(QPointF(q.y(), q.x()));
        turned.append(t);
    }
    std::vector<Edge> across;
    for (qsizetype k = 0; k < turned.size(); ++k) AddContour(across, turned[k], static_cast<int>(k));
    ScanPolygonRows(
        across, Mode, left, right, [](int, std::vector<std::pair<int, int>>&) { return true; },
        [&](int X, double A, double B, const Edge& EA, const Edge& EB) {
            const int from = static_cast<int>(std::ceil(A - 0.5)), to = static_cast<int>(std::ceil(B - 0.5));
            for (int y = std::max(from, top); y < std::min(to, bottom); ++y)
                if (rowHas(y, X)) return;
            if (IsStub(turned, X + 0.5, EA, EB)) return;
            int y;
            if (from < to) y = std::clamp(static_cast<int>(std::floor((A + B) / 2)), from, to - 1);
            else if (!pick(A, B, [&](int Y) { return rowHas(Y, X); }, y)) return;
            if (y >= top && y < bottom) rows[static_cast<size_t>(y - top)].emplace_back(X, X + 1);
        });

    BandBuilder bands;
    for (int y = top; y < bottom; ++y) {
        std::vector<std::pair<int, int>>& row = rows[static_cast<size_t>(y - top)];
        for (auto& s : row) {
            s.first = std::max(s.first, left);
            s.second = std::min(s.second, right);
        }
        std::sort(row.begin(), row.end());
        bands.AddRow(y, row);
    }
    return TRegion(bands.Finish());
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
