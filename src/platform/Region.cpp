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

namespace {

// Sets of contours that make one mark of an outline: a contour and those
// inside it (a letter and its counters).
class TContourSets {
public:
    explicit TContourSets(size_t N) : FParent(N)
    {
        for (size_t i = 0; i < N; ++i) FParent[i] = static_cast<int>(i);
    }
    int Find(int A)
    {
        while (FParent[static_cast<size_t>(A)] != A) {
            int& p = FParent[static_cast<size_t>(A)];
            p = FParent[static_cast<size_t>(p)];
            A = p;
        }
        return A;
    }
    void Join(int A, int B)
    {
        A = Find(A);
        B = Find(B);
        if (A != B) FParent[static_cast<size_t>(std::max(A, B))] = std::min(A, B);
    }

private:
    std::vector<int> FParent;
};

// A span of a pixel row: its pixels X0 <= x < X1, the contour that bounds
// it, and whether the gap rule added it (the centres set the others).
struct TGlyphSpan {
    int X0, X1;
    int Contour;
    bool Added;
};

// Outline boxes up to this many pixels are looked at whole; beyond that
// (glyphs far larger than a stroke thinner than a pixel) only the rows
// and columns within the area are scanned, and the gap rule's pixels are
// kept as it gives them.
constexpr std::int64_t kGlyphCells = std::int64_t(1) << 20;
// Contours beyond this many are each a mark of their own.
constexpr size_t kNestedContours = 4096;

// Winding of the outline's contours of set Set about the point (X, Y).
bool InsideSet(const std::vector<Edge>& Edges, TContourSets& Sets, int Set, TPolyFillMode Mode, double X, double Y)
{
    int winding = 0;
    for (const Edge& e : Edges) {
        if (e.Contour < 0 || Sets.Find(e.Contour) != Set) continue;
        if ((e.Y0 <= Y) == (e.Y1 <= Y)) continue;
        const double x = e.X0 + (Y - e.Y0) * (e.X1 - e.X0) / (e.Y1 - e.Y0);
        if (x > X) winding += Mode == WINDING ? e.Dir : 1;
    }
    return Mode == WINDING ? winding != 0 : (winding & 1) != 0;
}

// The gap rule mends strokes that the centres break; it must not change a
// glyph where they break none. Of the pixels it added to Rows (the rows
// Top.. of columns Left..Right), those are kept that join pieces of one
// mark which the centres leave apart, or close a ring of it, or give a
// mark its only pixels; none that touches another mark the centres keep
// apart from it, nor one that fills the last free pixel of a hole the
// centres leave or of a counter of the outline they leave open. A mark
// that still has no pixel gets the one at the middle of its box, where
// that lies inside it.
void KeepGapsThatMend(std::vector<std::vector<TGlyphSpan>>& Rows, int Top, int Left, int Right,
                      const QList<QPolygonF>& Polygons, const std::vector<char>& Nested,
                      const std::vector<Edge>& Edges, TContourSets& Sets, TPolyFillMode Mode)
{
    // A grid of the pixels with a free border all round.
    const int w = Right - Left + 2, h = static_cast<int>(Rows.size()) + 2;
    const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
    enum : std::uint8_t { kFree, kCentre, kAdded, kKept };
    std::vector<std::uint8_t> kind(cells, kFree);
    std::vector<int> mark(cells, -1);
    auto at = [w](int X, int Y) { return static_cast<size_t>(Y) * static_cast<size_t>(w) + static_cast<size_t>(X); };
    for (size_t r = 0; r < Rows.size(); ++r)
        for (const TGlyphSpan& s : Rows[r])
            for (int x = std::max(s.X0, Left); x < std::min(s.X1, Right); ++x) {
                const size_t c = at(x - Left + 1, static_cast<int>(r) + 1);
                if (!s.Added) {
                    kind[c] = kCentre;
                    mark[c] = s.Contour;
                } else if (kind[c] == kFree) {
                    kind[c] = kAdded;
                    mark[c] = s.Contour;
                }
            }
    const int steps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    auto inked = [&](size_t C) { return kind[C] == kCentre || kind[C] == kKept; };

    // Marks the centres already join are one.
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            const size_t c = at(x, y);
            if (kind[c] != kCentre) continue;
            for (const auto& d : steps) {
                const size_t n = at(x + d[0], y + d[1]);
                if (kind[n] == kCentre) Sets.Join(mark[c], mark[n]);
            }
        }

    // What a kept pixel must not fill up: the holes the centres leave
    // (cells without a centre's pixel that no way along sides leads from to
    // the border), and the counters of the outline they leave open (the
    // cells without one whose centres lie within a contour inside another).
    // A cell lies in at most one of each; their free cells are counted.
    std::vector<int> hole(cells, -1), counter(cells, -1);
    std::vector<int> free;
    std::vector<size_t> todo;
    auto flood = [&](size_t From, int Id) {
        hole[From] = Id;
        todo.assign(1, From);
        int count = 0;
        while (!todo.empty()) {
            const size_t c = todo.back();
            todo.pop_back();
            ++count;
            const int x = static_cast<int>(c % static_cast<size_t>(w)), y = static_cast<int>(c / static_cast<size_t>(w));
            const int side[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& d : side) {
                const int nx = x + d[0], ny = y + d[1];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const size_t n = at(nx, ny);
                if (hole[n] != -1 || kind[n] == kCentre) continue;
                hole[n] = Id;
                todo.push_back(n);
            }
        }
        return count;
    };
    constexpr int kOutside = -2;
    flood(0, kOutside);
    for (size_t c = 0; c < cells; ++c)
        if (hole[c] == -1 && kind[c] != kCentre) {
            const int id = static_cast<int>(free.size());
            free.push_back(flood(c, id));
        }
    for (qsizetype k = 0; k < Polygons.size(); ++k) {
        if (!Nested[static_cast<size_t>(k)]) continue;
        const int id = static_cast<int>(free.size());
        int count = 0;
        const TRegion inside = RegionFromPolygons({Polygons[k]}, Mode, Top, Top + h - 2);
        for (const QRect& r : inside.Q())
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = std::max(r.left(), Left); x <= std::min(r.right(), Right - 1); ++x) {
                    const size_t c = at(x - Left + 1, y - Top + 1);
                    if (kind[c] == kCentre || counter[c] >= 0) continue;
                    counter[c] = id;
                    ++count;
                }
        if (count > 0) free.push_back(count);
    }

    // The added pixels in pieces of one mark each, taken in turn. Those
    // of a piece that touch another mark go, and what is left of it is
    // taken in turn as pieces of its own.
    std::vector<std::vector<size_t>> pieces;
    std::vector<char> seen(cells, 0);
    auto collect = [&](size_t Start) {
        const int set = Sets.Find(mark[Start]);
        std::vector<size_t> piece{Start};
        seen[Start] = 1;
        for (size_t i = 0; i < piece.size(); ++i) {
            const int x = static_cast<int>(piece[i] % static_cast<size_t>(w));
            const int y = static_cast<int>(piece[i] / static_cast<size_t>(w));
            for (const auto& d : steps) {
                const size_t n = at(x + d[0], y + d[1]);
                if (kind[n] == kAdded && !seen[n] && Sets.Find(mark[n]) == set) {
                    seen[n] = 1;
                    piece.push_back(n);
                }
            }
        }
        pieces.push_back(std::move(piece));
    };
    for (size_t c = 0; c < cells; ++c)
        if (kind[c] == kAdded && !seen[c]) collect(c);
    std::vector<size_t> touched;
    std::vector<int> needs(free.size(), 0);
    for (size_t p = 0; p < pieces.size(); ++p) {
        const std::vector<size_t> piece = pieces[p];
        const int set = Sets.Find(mark[piece.front()]);
        // Pixels next to another mark's.
        bool apart = true;
        for (const size_t c : piece) {
            const int x = static_cast<int>(c % static_cast<size_t>(w)), y = static_cast<int>(c / static_cast<size_t>(w));
            for (const auto& d : steps) {
                const size_t n = at(x + d[0], y + d[1]);
                if (inked(n) && Sets.Find(mark[n]) != set) {
                    kind[c] = kFree;
                    apart = false;
                    break;
                }
            }
        }
        if (!apart) {
            for (const size_t c : piece) seen[c] = 0;
            for (const size_t c : piece)
                if (kind[c] == kAdded && !seen[c]) collect(c);
            continue;
        }
        // It mends where the centres' pixels it touches fall into more than
        // one cluster (it joins them, or closes a ring through them), or
        // where it reaches beyond them (a part of the stroke they lost);
        // lying all along one cluster, it would only thicken a stroke.
        // Touching none, it is a stroke of its own the centres lost.
        bool keep = true, beyond = false;
        touched.clear();
        for (const size_t c : piece) {
            const int x = static_cast<int>(c % static_cast<size_t>(w)), y = static_cast<int>(c / static_cast<size_t>(w));
            bool near = false;
            for (const auto& d : steps) {
                const size_t n = at(x + d[0], y + d[1]);
                if (kind[n] != kCentre) continue;
                touched.push_back(n);
                near = true;
            }
            beyond = beyond || !near;
        }
        if (!touched.empty() && !beyond) {
            std::sort(touched.begin(), touched.end());
            touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
            std::vector<char> reached(touched.size(), 0);
            std::vector<size_t> walk{0};
            reached[0] = 1;
            size_t cluster = 1;
            while (!walk.empty()) {
                const size_t i = walk.back();
                walk.pop_back();
                const int xi = static_cast<int>(touched[i] % static_cast<size_t>(w));
                const int yi = static_cast<int>(touched[i] / static_cast<size_t>(w));
                for (size_t j = 0; j < touched.size(); ++j) {
                    if (reached[j]) continue;
                    const int xj = static_cast<int>(touched[j] % static_cast<size_t>(w));
                    const int yj = static_cast<int>(touched[j] / static_cast<size_t>(w));
                    if (std::abs(xi - xj) <= 1 && std::abs(yi - yj) <= 1) {
                        reached[j] = 1;
                        ++cluster;
                        walk.push_back(j);
                    }
                }
            }
            keep = cluster < touched.size();
        }
        if (keep) {
            for (const size_t c : piece)
                for (const int a : {hole[c], counter[c]})
                    if (a >= 0 && ++needs[static_cast<size_t>(a)] >= free[static_cast<size_t>(a)]) keep = false;
            for (const size_t c : piece)
                for (const int a : {hole[c], counter[c]})
                    if (a >= 0) needs[static_cast<size_t>(a)] = 0;
        }
        for (const size_t c : piece) {
            kind[c] = keep ? kKept : kFree;
            if (keep)
                for (const int a : {hole[c], counter[c]})
                    if (a >= 0) --free[static_cast<size_t>(a)];
        }
    }

    // Marks left without a pixel: the one at the middle of the box.
    const size_t contours = [&] {
        int n = 0;
        for (const Edge& e : Edges) n = std::max(n, e.Contour + 1);
        return static_cast<size_t>(n);
    }();
    std::vector<char> hasInk(contours, 0);
    for (size_t c = 0; c < cells; ++c)
        if (inked(c)) hasInk[static_cast<size_t>(Sets.Find(mark[c]))] = 1;
    struct TBox {
        double X0 = 1e300, Y0 = 1e300, X1 = -1e300, Y1 = -1e300;
    };
    std::vector<TBox> boxes(contours);
    for (const Edge& e : Edges) {
        if (e.Contour < 0 || !std::isfinite(e.X0) || !std::isfinite(e.Y0)) continue;
        const int set = Sets.Find(e.Contour);
        if (hasInk[static_cast<size_t>(set)]) continue;
        TBox& b = boxes[static_cast<size_t>(set)];
        b.X0 = std::min(b.X0, e.X0);
        b.X1 = std::max(b.X1, e.X0);
        b.Y0 = std::min(b.Y0, e.Y0);
        b.Y1 = std::max(b.Y1, e.Y0);
    }
    for (size_t set = 0; set < contours; ++set) {
        const TBox& b = boxes[set];
        if (hasInk[set] || b.X0 > b.X1) continue;
        const double cx = (b.X0 + b.X1) / 2, cy = (b.Y0 + b.Y1) / 2;
        if (!InsideSet(Edges, Sets, static_cast<int>(set), Mode, cx, cy)) continue;
        const int x = static_cast<int>(std::floor(cx)) - Left + 1, y = static_cast<int>(std::floor(cy)) - Top + 1;
        if (x < 1 || y < 1 || x >= w - 1 || y >= h - 1) continue;
        const size_t c = at(x, y);
        if (kind[c] == kCentre || kind[c] == kKept) continue;
        bool room = true;
        for (const int a : {hole[c], counter[c]})
            if (a >= 0 && free[static_cast<size_t>(a)] <= 1) room = false;
        for (const auto& d : steps)
            if (inked(at(x + d[0], y + d[1]))) room = false;
        if (!room) continue;
        kind[c] = kKept;
        mark[c] = static_cast<int>(set);
        for (const int a : {hole[c], counter[c]})
            if (a >= 0) --free[static_cast<size_t>(a)];
    }

    for (size_t r = 0; r < Rows.size(); ++r) {
        std::vector<TGlyphSpan>& row = Rows[r];
        row.erase(std::remove_if(row.begin(), row.end(), [](const TGlyphSpan& S) { return S.Added; }), row.end());
        for (int x = 1; x < w - 1; ++x) {
            const size_t c = at(x, static_cast<int>(r) + 1);
            if (kind[c] == kKept) row.push_back({x - 1 + Left, x + Left, mark[c], true});
        }
    }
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
    // (a gap's pixel lies next to its centre line). An outline with no
    // finite point, or wholly beyond the scan limit, gives an empty range.
    const auto lim = [](double V) { return std::clamp(V, -kScanLimit, kScanLimit); };
    const int outTop = static_cast<int>(std::floor(lim(minY)) - 1);
    const int outBottom = static_cast<int>(std::ceil(lim(maxY)) + 1);
    const int outLeft = static_cast<int>(std::floor(lim(minX)) - 1);
    const int outRight = static_cast<int>(std::ceil(lim(maxX)) + 1);
    // Those within Area.
    const int areaTop = std::max(Area.Top, outTop), areaBottom = std::min(Area.Bottom, outBottom);
    const int areaLeft = std::max(Area.Left, outLeft), areaRight = std::min(Area.Right, outRight);
    if (edges.empty() || areaTop >= areaBottom || areaLeft >= areaRight) return TRegion();
    // Which pixels the gap rule may add depends on the whole of each mark,
    // so that a part of a text repainted alone gets the pixels it has when
    // the whole is painted.
    const bool whole = std::int64_t(outBottom - outTop) * (outRight - outLeft) <= kGlyphCells;
    const int top = whole ? outTop : areaTop, bottom = whole ? outBottom : areaBottom;
    const int left = whole ? outLeft : areaLeft, right = whole ? outRight : areaRight;

    std::vector<char> bounding(static_cast<size_t>(Polygons.size()), 0);   // contours bounding a stretch
    auto meet = [&](const Edge& A, const Edge& B) {
        if (A.Contour >= 0) bounding[static_cast<size_t>(A.Contour)] = 1;
        if (B.Contour >= 0) bounding[static_cast<size_t>(B.Contour)] = 1;
    };
    bool added = false;

    // The pixel a gap [A, B) of a centre line sets, holding no centre: of
    // the two whose centres enclose it, the one holding its middle, unless
    // Has says the other is set already (the stroke has its pixel there).
    auto pick = [](double A, double B, const auto& Has, int& Out) {
        const int after = static_cast<int>(std::ceil(A - 0.5));
        Out = static_cast<int>(std::floor((A + B) / 2));
        return !Has(Out == after ? after - 1 : after);
    };

    // Along the rows: the pixels whose centres lie inside, then the gaps.
    std::vector<std::vector<TGlyphSpan>> rows(static_cast<size_t>(bottom - top));
    auto rowHas = [&](int Y, int X) {
        if (Y < top || Y >= bottom) return false;
        for (const TGlyphSpan& s : rows[static_cast<size_t>(Y - top)])
            if (X >= s.X0 && X < s.X1) return true;
        return false;
    };
    struct TGap {
        double A, B;
        int Contour;
    };
    std::vector<TGap> gaps;
    ScanPolygonRows(
        edges, Mode, top, bottom,
        [&](int Y, std::vector<std::pair<int, int>>&) {
            std::vector<TGlyphSpan>& row = rows[static_cast<size_t>(Y - top)];
            for (const TGap& g : gaps) {
                int x;
                if (pick(g.A, g.B, [&](int X) { return rowHas(Y, X); }, x)) {
                    row.push_back({x, x + 1, g.Contour, true});
                    added = true;
                }
            }
            gaps.clear();
            return true;
        },
        [&](int Y, double A, double B, const Edge& EA, const Edge& EB) {
            meet(EA, EB);
            // The centres inside, as the scan's own spans have them.
            const int pa = static_cast<int>(std::ceil(A - 0.5)), pb = static_cast<int>(std::ceil(B - 0.5));
            if (pb > pa) rows[static_cast<size_t>(Y - top)].push_back({pa, pb, EA.Contour, false});
            else if (!IsStub(Polygons, Y + 0.5, EA, EB)) gaps.push_back({A, B, EA.Contour});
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
            meet(EA, EB);
            const int from = static_cast<int>(std::ceil(A - 0.5)), to = static_cast<int>(std::ceil(B - 0.5));
            for (int y = std::max(from, top); y < std::min(to, bottom); ++y)
                if (rowHas(y, X)) return;
            if (IsStub(turned, X + 0.5, EA, EB)) return;
            int y;
            if (from < to) y = std::clamp(static_cast<int>(std::floor((A + B) / 2)), from, to - 1);
            else if (!pick(A, B, [&](int Y) { return rowHas(Y, X); }, y)) return;
            if (y >= top && y < bottom) {
                rows[static_cast<size_t>(y - top)].push_back({X, X + 1, EA.Contour, true});
                added = true;
            }
        });

    const bool unmarked = std::find(bounding.begin(), bounding.end(), 0) != bounding.end();
    if (whole && (added || unmarked)) {
        // The marks: a contour and those inside it (the middle of their box
        // inside it, the box within its box). Two glyphs whose outlines
        // overlap are two marks all the same.
        TContourSets sets(static_cast<size_t>(Polygons.size()));
        std::vector<QRectF> boxes;
        boxes.reserve(static_cast<size_t>(Polygons.size()));
        for (const QPolygonF& p : Polygons) boxes.push_back(p.boundingRect());
        std::vector<char> nested(boxes.size(), 0);
        // (A text has a few hundred contours at most.)
        const size_t count = boxes.size() <= kNestedContours ? boxes.size() : 0;
        for (size_t a = 0; a < count; ++a)
            for (size_t b = 0; b < count; ++b) {
                const QRectF &in = boxes[b], &out = boxes[a];
                if (a != b && in.left() >= out.left() && in.right() <= out.right() && in.top() >= out.top() &&
                    in.bottom() <= out.bottom() &&
                    Polygons[static_cast<qsizetype>(a)].containsPoint(in.center(), Qt::WindingFill)) {
                    sets.Join(static_cast<int>(a), static_cast<int>(b));
                    nested[b] = 1;
                }
            }
        KeepGapsThatMend(rows, top, left, right, Polygons, nested, edges, sets, Mode);
    }

    BandBuilder bands;
    std::vector<std::pair<int, int>> row;
    for (int y = areaTop; y < areaBottom; ++y) {
        row.clear();
        for (const TGlyphSpan& s : rows[static_cast<size_t>(y - top)]) {
            const int a = std::max(s.X0, areaLeft), b = std::min(s.X1, areaRight);
            if (a < b) row.emplace_back(a, b);
        }
        std::sort(row.begin(), row.end());
        bands.AddRow(y, row);
    }
    return TRegion(bands.Finish());
}

TRegion RegionFromSpans(std::vector<TPixelSpan> Spans)
{
    std::sort(Spans.begin(), Spans.end(), [](const TPixelSpan& A, const TPixelSpan& B) {
        return A.Y != B.Y ? A.Y < B.Y : A.X0 < B.X0;
    });
    BandBuilder bands;
    std::vector<std::pair<int, int>> row;
    for (size_t i = 0; i < Spans.size();) {
        const int y = Spans[i].Y;
        row.clear();
        for (; i < Spans.size() && Spans[i].Y == y; ++i) row.emplace_back(Spans[i].X0, Spans[i].X1);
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
