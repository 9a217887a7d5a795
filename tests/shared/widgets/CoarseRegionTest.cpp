#include "shared/widgets/CoarseRegion.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Whether Region is exactly the cells of Cell pixels of View that the
// rectangles touch, clipped to the view: every such cell wholly in it, and
// no more pixels than those cells hold.
bool IsCellsOf(const QRegion& Region, const std::vector<QRect>& Rects, const QRect& View, int Cell)
{
    const int cols = (View.width() + Cell - 1) / Cell, rows = (View.height() + Cell - 1) / Cell;
    std::vector<char> touched(static_cast<size_t>(cols) * rows, 0);
    for (const QRect& r : Rects) {
        const QRect c = r.intersected(View);
        if (c.isEmpty()) continue;
        for (int y = (c.top() - View.top()) / Cell; y <= (c.bottom() - View.top()) / Cell; ++y)
            for (int x = (c.left() - View.left()) / Cell; x <= (c.right() - View.left()) / Cell; ++x)
                touched[static_cast<size_t>(y) * cols + x] = 1;
    }
    long long cells = 0, area = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            if (!touched[static_cast<size_t>(y) * cols + x]) continue;
            const QRect cell = QRect(View.left() + x * Cell, View.top() + y * Cell, Cell, Cell).intersected(View);
            if (!(QRegion(cell) - Region).isEmpty()) return false;
            cells += static_cast<long long>(cell.width()) * cell.height();
        }
    for (const QRect& r : Region) area += static_cast<long long>(r.width()) * r.height();
    return area == cells;
}

} // namespace

// The coarse area is exactly the cells the rectangles touch, clipped to the
// view: every rectangle's pixels are in it, nothing farther than a cell,
// rectangles outside the view add nothing.
TEST(CoarseRegion, IsTheCellsTheRectanglesTouch)
{
    const QRect view(0, 0, 300, 200);
    struct TCase {
        const char* Name;
        std::vector<QRect> Rects;
    };
    const TCase cases[] = {
        {"nothing", {}},
        {"one pixel", {QRect(17, 33, 1, 1)}},
        {"wholly outside", {QRect(-50, -50, 20, 20), QRect(400, 10, 5, 5)}},
        {"reaching over the edges", {QRect(-10, 190, 400, 40)}},
        {"the last partial cells", {QRect(290, 195, 10, 5)}},
        {"two apart in one row, a third below", {QRect(0, 0, 10, 10), QRect(100, 2, 10, 10), QRect(40, 60, 10, 10)}},
        {"a column of equal rows", {QRect(32, 0, 20, 200)}},
        {"overlapping", {QRect(10, 10, 100, 100), QRect(50, 50, 100, 100), QRect(60, 60, 5, 5)}},
        {"the whole view", {QRect(0, 0, 300, 200)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(IsCellsOf(CoarseRegion(c.Rects, view), c.Rects, view, 16));
    }
    // A view whose corner is not the origin.
    const std::vector<QRect> off = {QRect(5, 5, 3, 3), QRect(40, 41, 1, 1)};
    EXPECT_TRUE(IsCellsOf(CoarseRegion(off, QRect(4, 4, 60, 60), 8), off, QRect(4, 4, 60, 60), 8));
}

TEST(CoarseRegion, ThousandsOfRectanglesGiveTheirCells)
{
    std::mt19937 rng(7);
    const QRect view(0, 0, 1600, 1000);
    for (int round = 0; round < 5; ++round) {
        std::vector<QRect> rects;
        for (int k = 0; k < 2000; ++k) {
            std::uniform_int_distribution<int> x(-50, 1650), y(-50, 1050), s(1, round == 4 ? 300 : 30);
            rects.emplace_back(x(rng), y(rng), s(rng), s(rng));
        }
        const QRegion coarse = CoarseRegion(rects, view);
        EXPECT_TRUE(IsCellsOf(coarse, rects, view, 16));
    }
}
