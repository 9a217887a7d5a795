#include "schematic/objects/CoverageFill.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using TPolygon = std::vector<QPointF>;

TDeviceOutline Outline(const std::vector<TPolygon>& Polygons)
{
    TDeviceOutline o;
    for (const TPolygon& p : Polygons) {
        o.Points.insert(o.Points.end(), p.begin(), p.end());
        o.EndPolygon();
    }
    return o;
}

// The painter's smooth fill of the same polygons (non-zero winding) into a
// transparent picture of the same size.
QImage PainterFill(const std::vector<TPolygon>& Polygons, double ShiftX, double ShiftY, int W, int H, QRgb Color)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const TPolygon& p : Polygons) {
        path.moveTo(p.front() - QPointF(ShiftX, ShiftY));
        for (size_t i = 1; i < p.size(); ++i) path.lineTo(p[i] - QPointF(ShiftX, ShiftY));
        path.closeSubpath();
    }
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, QColor::fromRgba(Color));
    return image;
}

int LargestDifference(const QImage& A, const QImage& B)
{
    int most = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
            for (int shift : {0, 8, 16, 24})
                most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
        }
    return most;
}

TPolygon Box(double X1, double Y1, double X2, double Y2, bool Reversed = false)
{
    TPolygon p{{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}};
    if (Reversed) std::reverse(p.begin(), p.end());
    return p;
}

} // namespace

// A square on half pixels: its corner pixels are a quarter covered, its
// edge pixels half, its middle whole, in the colour premultiplied by the
// share; nothing outside it.
TEST(CoverageFill, CoversEachPixelByTheShareOfItsAreaInside)
{
    const QImage img = FillCoverage(Outline({Box(0.5, 0.5, 3.5, 3.5)}), 0, 0, 5, 5, qRgb(200, 100, 0));
    ASSERT_EQ(img.format(), QImage::Format_ARGB32_Premultiplied);
    const QRgb quarter = qRgba(50, 25, 0, 64), half = qRgba(100, 50, 0, 128), whole = qRgba(200, 100, 0, 255);
    const QRgb want[5][5] = {{0, 0, 0, 0, 0},
                             {0, quarter, half, half, quarter},
                             {0, half, whole, whole, half},
                             {0, half, whole, whole, half},
                             {0, quarter, half, half, quarter}};
    // The picture lies at (-1, -1): the square's top-left quarter pixel is
    // its pixel (1, 1).
    const QImage shifted = FillCoverage(Outline({Box(0.5, 0.5, 3.5, 3.5)}), -1, -1, 5, 5, qRgb(200, 100, 0));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(shifted.pixel(x, y), want[y][x]) << x << "," << y;
    EXPECT_EQ(img.pixel(0, 0), quarter);
    EXPECT_EQ(img.pixel(3, 3), quarter);
    EXPECT_EQ(img.pixel(4, 4), 0u);
}

// The pixels the painter's path fill gives, for shapes a glyph is made of
// and for outlines reaching past the picture: within 4 of 255, as the
// painter places points to a 64th of a pixel and takes a full pixel as 256
// shades where this takes it as 255.
TEST(CoverageFill, GivesThePaintersPixels)
{
    const TPolygon triangle{{1.3, 0.2}, {9.7, 3.1}, {2.2, 7.9}};
    const TPolygon sliver{{0.1, 0.4}, {11.9, 6.6}, {11.9, 6.9}, {0.1, 0.7}};
    const TPolygon steep{{4.2, -3}, {4.9, 12}, {5.6, 12}, {4.3, -3}};
    const TPolygon star{{6, 0.5}, {8.1, 8.5}, {1.2, 3.4}, {10.8, 3.4}, {3.9, 8.5}};   // overlaps itself
    const struct {
        const char* Name;
        std::vector<TPolygon> Polygons;
        double ShiftX, ShiftY;
    } cases[] = {
        {"triangle", {triangle}, 0, 0},
        {"triangle drawn the other way", {TPolygon(triangle.rbegin(), triangle.rend())}, 0, 0},
        {"ring (a hole the other way round)", {Box(1.25, 1.5, 10.75, 8.25), Box(3.6, 3.3, 7.4, 6.1, true)}, 0, 0},
        {"two squares overlapping, same way round", {Box(1.5, 1.5, 7.25, 6.75), Box(4.1, 3.2, 10.6, 8.9)}, 0, 0},
        {"self-overlapping star", {star}, 0, 0},
        {"thin sliver across many columns", {sliver}, 0, 0},
        {"steep edge past top and bottom", {steep}, 0, 0},
        {"cut by the left and top edges", {triangle, Box(-4.5, -2.25, 3.3, 2.7)}, 2.6, 1.4},
        {"cut by the right and bottom edges", {triangle, Box(6.2, 5.5, 30, 40)}, -1.7, -0.6},
        {"wholly left of the picture", {Box(-9, 1, -3, 5)}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QRgb colour = qRgb(30, 60, 200);
        const QImage own = FillCoverage(Outline(c.Polygons), c.ShiftX, c.ShiftY, 12, 10, colour);
        const QImage painter = PainterFill(c.Polygons, c.ShiftX, c.ShiftY, 12, 10, colour);
        EXPECT_LE(LargestDifference(own, painter), 4);
    }
}

// An outline wholly within its picture (every text's) is filled without
// cuts, in single precision; one reaching past the picture takes the cuts.
// A polygon far right of the picture adds nothing but sends the same shapes
// the other way: the two agree to a shade.
TEST(CoverageFill, OutlinesWithinThePictureFillAsThoseReachingPastIt)
{
    const TPolygon triangle{{1.3, 0.2}, {9.7, 3.1}, {2.2, 7.9}};
    const TPolygon star{{6, 0.5}, {8.1, 8.5}, {1.2, 3.4}, {10.8, 3.4}, {3.9, 8.5}};
    const TPolygon sliver{{0.1, 0.4}, {11.9, 6.6}, {11.9, 6.9}, {0.1, 0.7}};
    const TPolygon edges{{0, 0}, {12, 0}, {12, 10}, {0, 10}};   // on the picture's own edges
    const std::vector<std::vector<TPolygon>> shapes{
        {triangle}, {star}, {sliver}, {edges}, {Box(1.25, 1.5, 10.75, 8.25), Box(3.6, 3.3, 7.4, 6.1, true)}};
    const TPolygon beyond = Box(40, 2, 44, 6);
    for (size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<TPolygon> past = shapes[i];
        past.push_back(beyond);
        const QImage within = FillCoverage(Outline(shapes[i]), 0, 0, 12, 10, qRgb(30, 60, 200));
        EXPECT_LE(LargestDifference(within, FillCoverage(Outline(past), 0, 0, 12, 10, qRgb(30, 60, 200))), 1);
        EXPECT_LE(LargestDifference(within, PainterFill(shapes[i], 0, 0, 12, 10, qRgb(30, 60, 200))), 4);
    }
    // The whole picture covered: every pixel whole.
    const QImage full = FillCoverage(Outline({edges}), 0, 0, 12, 10, qRgb(30, 60, 200));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) ASSERT_EQ(full.pixel(x, y), qRgb(30, 60, 200)) << x << "," << y;
}

// Nothing to fill, nowhere to fill it, or points that are not numbers: a
// clear picture or none, never a crash or a hang.
TEST(CoverageFill, OddInputsGiveAClearPictureOrNone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(FillCoverage(Outline({Box(0, 0, 2, 2)}), 0, 0, 0, 5, qRgb(0, 0, 0)).isNull());
    EXPECT_TRUE(FillCoverage(Outline({Box(0, 0, 2, 2)}), 0, 0, 5, -1, qRgb(0, 0, 0)).isNull());
    // No area, or no edge left once those at points that are not numbers
    // go: nothing filled.
    for (const TPolygon& p : {TPolygon{{1, 1}}, TPolygon{{1, 1}, {3, 3}}, TPolygon{{nan, 1}, {3, nan}, {2, 2}},
                              TPolygon{{inf, 0}, {-inf, 4}, {0, inf}}}) {
        const QImage img = FillCoverage(Outline({p}), 0, 0, 4, 4, qRgb(0, 0, 0));
        ASSERT_FALSE(img.isNull());
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(img.pixel(x, y), 0u) << x << "," << y;
    }
    // Points far beyond the picture: a fill the painter would give.
    const TPolygon far{{1e300, 1.5}, {-1e300, 2.5}, {0.5, 3.5}};
    EXPECT_LE(LargestDifference(FillCoverage(Outline({far}), 0, 0, 4, 4, qRgb(9, 9, 9)),
                                PainterFill({TPolygon{{1e6, 1.5}, {-1e6, 2.5}, {0.5, 3.5}}}, 0, 0, 4, 4, qRgb(9, 9, 9))),
              4);
    // A polygon whose point is not a number loses the two edges at it; the
    // rest of an outline still fills.
    const QImage some = FillCoverage(Outline({TPolygon{{1, 1}, {nan, nan}, {3, 3}}, Box(0, 0, 2, 2)}), 0, 0, 4, 4,
                                     qRgb(0, 0, 0));
    EXPECT_EQ(qAlpha(some.pixel(0, 0)), 255);
}
