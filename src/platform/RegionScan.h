#pragma once
// The scan conversion that region building and glyph filling share: the
// edges of polygons, the pixel spans of each row crossed, and rows packed
// into bands. Only the region code includes it.
#include "platform/Region.h"

#include <QRegion>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace region_scan {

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

inline void AddContour(std::vector<Edge>& edges, const TPoint* Pts, size_t N)
{
    if (N < 2) return;
    for (size_t i = 0; i < N; ++i) {
        const TPoint& a = Pts[i];
        const TPoint& b = Pts[(i + 1) % N];
        edges.push_back({static_cast<double>(a.X), static_cast<double>(a.Y), static_cast<double>(b.X),
                         static_cast<double>(b.Y), b.Y > a.Y ? 1 : -1});
    }
}

inline void AddContour(std::vector<Edge>& edges, const QPolygonF& poly, int Contour = -1)
{
    const qsizetype n = poly.size();
    if (n < 2) return;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& a = poly[i];
        const QPointF& b = poly[(i + 1) % n];
        edges.push_back({a.x(), a.y(), b.x(), b.y(), b.y() > a.y() ? 1 : -1, Contour, static_cast<int>(i)});
    }
}

} // namespace region_scan
