/*
 * Checks RegionsOverlap against the answer read off the intersection itself, on seeded random
 * pairs of regions and then on a few hand-placed ones.
 */
#include "layout/output/RegionOverlap.h"

#include <gtest/gtest.h>

#include <random>

TEST(RegionOverlap, AgreesWithTheIntersection)
{
    // Pairs of regions made of a few random rectangles, ellipses and
    // polygons near one another; touching edges do not overlap.
    std::mt19937 rng(5);
    auto v = [&rng](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(rng); };
    auto shape = [&] {
        TRegion r;
        for (int k = v(1, 4); k > 0; --k) {
            const int x = v(0, 60), y = v(0, 60), w = v(1, 30), h = v(1, 30);
            switch (v(0, 2)) {
            case 0: r = r.Combined(CreateRectRgn(x, y, x + w, y + h), RGN_OR); break;
            case 1: r = r.Combined(CreateEllipticRgn(x, y, x + w, y + h), RGN_OR); break;
            default: {
                const std::vector<TPoint> pts = {{x, y}, {x + w, y + v(0, h)}, {x + v(0, w), y + h}};
                // XOR cuts a hole where the polygon covers earlier shapes, so regions with holes
                // and separate parts occur too.
                r = r.Combined(CreatePolygonRgn(pts, WINDING), RGN_XOR);
            }
            }
        }
        return r;
    };
    int overlapping = 0;
    for (int k = 0; k < 1500; ++k) {
        const TRegion a = shape(), b = shape();
        const bool expected = !a.Combined(b, RGN_AND).IsEmpty();
        ASSERT_EQ(RegionsOverlap(a, b), expected) << k;
        // The answer must not depend on the order of the arguments.
        ASSERT_EQ(RegionsOverlap(b, a), expected) << k;
        overlapping += expected;
    }
    // Both answers must turn up at least about 250 times in the 1500 pairs, or the loop would
    // prove little.
    EXPECT_GT(overlapping, 250);
    EXPECT_LT(overlapping, 1250);
    // A rectangle's right and bottom edges lie outside it: this one ends at x = 9, while the pair
    // below shares the pixel (9, 9).
    EXPECT_FALSE(RegionsOverlap(CreateRectRgn(0, 0, 10, 10), CreateRectRgn(10, 0, 20, 10)));
    EXPECT_FALSE(RegionsOverlap(CreateRectRgn(0, 0, 10, 10), CreateRectRgn(0, 10, 10, 20)));
    EXPECT_TRUE(RegionsOverlap(CreateRectRgn(0, 0, 10, 10), CreateRectRgn(9, 9, 20, 20)));
    EXPECT_FALSE(RegionsOverlap(TRegion(), CreateRectRgn(0, 0, 10, 10)));
}
