#include "shared/widgets/CoarseRegion.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

QRegion CoarseRegion(const std::vector<QRect>& Rects, const QRect& View, int Cell)
{
    if (View.isEmpty() || Cell < 1) return QRegion();
    const int cols = (View.width() + Cell - 1) / Cell, rows = (View.height() + Cell - 1) / Cell;
    // Each rectangle adds one at its first cell and takes it off past its
    // last, in both directions; the sums over the grid then count the
    // rectangles that cover each cell.
    std::vector<int> cover(static_cast<size_t>(cols + 1) * (rows + 1), 0);
    auto at = [cols](int X, int Y) { return static_cast<size_t>(Y) * (cols + 1) + X; };
    for (const QRect& r : Rects) {
        const QRect c = r.intersected(View);
        if (c.isEmpty()) continue;
        const int x0 = (c.left() - View.left()) / Cell, x1 = (c.right() - View.left()) / Cell + 1;
        const int y0 = (c.top() - View.top()) / Cell, y1 = (c.bottom() - View.top()) / Cell + 1;
        ++cover[at(x0, y0)];
        --cover[at(x1, y0)];
        --cover[at(x0, y1)];
        ++cover[at(x1, y1)];
    }
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= cols; ++x) {
            int& v = cover[at(x, y)];
            if (x > 0) v += cover[at(x - 1, y)];
            if (y > 0) v += cover[at(x, y - 1)];
            if (x > 0 && y > 0) v -= cover[at(x - 1, y - 1)];
        }
    // The marked cells row by row as bands of runs; a row whose runs are
    // those of the row above widens that band.
    std::vector<QRect> bands;
    size_t bandStart = 0;
    std::vector<std::pair<int, int>> runs, previous;
    for (int y = 0; y < rows; ++y) {
        runs.clear();
        for (int x = 0; x < cols;) {
            if (cover[at(x, y)] <= 0) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < cols && cover[at(x, y)] > 0) ++x;
            runs.emplace_back(first, x);
        }
        const int top = View.top() + y * Cell, bottom = std::min(View.bottom(), top + Cell - 1);
        if (runs.empty()) {
            previous.clear();
            continue;
        }
        if (runs == previous) {
            for (size_t k = bandStart; k < bands.size(); ++k) bands[k].setBottom(bottom);
            continue;
        }
        bandStart = bands.size();
        for (const auto& [x0, x1] : runs)
            bands.emplace_back(QPoint(View.left() + x0 * Cell, top),
                               QPoint(std::min(View.right(), View.left() + x1 * Cell - 1), bottom));
        previous = runs;
    }
    QRegion region;
    if (!bands.empty()) region.setRects(bands.data(), static_cast<int>(bands.size()));
#ifdef TM_CHECKED
    for (const QRect& r : Rects)
        if (!(QRegion(r.intersected(View)) - region).isEmpty()) {
            std::fprintf(stderr, "CoarseRegion misses an invalidated rectangle\n");
            std::abort();
        }
#endif
    return region;
}
