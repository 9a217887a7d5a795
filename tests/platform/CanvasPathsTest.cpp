// Lines and polygons are drawn straight from their device points; the
// pixels must be exactly those of the path the canvas records for them.
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct TStyle {
    const char* Name;
    std::function<void(TCanvas&)> Set;
};

// Setup runs before Draw on a fresh image, so two calls with the same Setup can differ only
// through what Draw does.
QImage Paint(const std::function<void(TCanvas&)>& Setup, const std::function<void(TCanvas&)>& Draw)
{
    QImage img(120, 90, QImage::Format_RGB32);
    img.fill(0x336699);
    TPainterCanvas c(&img);
    Setup(c);
    Draw(c);
    // End() must come before the return: c is still alive while img is handed back, and is
    // destroyed only afterwards.
    c.End();
    return img;
}

} // namespace

TEST(PainterCanvas, LinesAndPolygonsDrawAsTheirPathsDo)
{
    QImage pattern(8, 8, QImage::Format_RGB32);
    // Pixel (0, 0) is green and (1, 0) and (2, 0) are red. As 8 is no multiple of 3, the diagonals
    // break at each tile edge, so a shifted tile origin shows.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pattern.setPixel(x, y, (x + y) % 3 ? 0xFF0000 : 0x00FF00);
    const TStyle styles[] = {
        {"thin", [](TCanvas& C) { C.Pen.Width = 0; }},
        {"dashed", [](TCanvas& C) { C.Pen.Style = psDash; }},
        {"dotted, not-xor", [](TCanvas& C) { C.Pen.Style = psDot; C.Pen.Mode = pmNotXor; }},
        {"wide", [](TCanvas& C) { C.Pen.Width = 7; }},
        {"wide, inside frame, flat ends", [](TCanvas& C) {
             C.Pen.Width = 6;
             C.Pen.Style = psInsideFrame;
             C.Pen.EndCap = pecFlat;
             C.Pen.Join = pjMiter;
         }},
        {"wide, xor, hatched brush", [](TCanvas& C) {
             C.Pen.Width = 4;
             C.Pen.Mode = pmXor;
             C.Brush.Style = bsDiagCross;
         }},
        {"winding, pattern brush, no pen", [&pattern](TCanvas& C) {
             // The fill mode matters for the crossing star: its centre is wound twice, so WINDING
             // fills it where ALTERNATE would leave a hole.
             C.SetPolyFillMode(WINDING);
             C.Brush.Bitmap = pattern;
             C.Pen.Style = psClear;
         }},
        {"mapped isotropically and mirrored", [](TCanvas& C) {
             // One unit becomes 0.37 pixel and y runs upwards from row 80: (10, 10) lands at (8.7,
             // 76.3), so points have to be rounded to device pixels.
             C.SetMapMode(MM_ISOTROPIC);
             C.SetWindowExtEx(1000, -1000);
             C.SetViewportExtEx(370, 370);
             C.SetViewportOrgEx(5, 80);
             C.Pen.Width = 20;
         }},
    };
    // The last shape has only two points; as a polygon it runs out and back along one segment and
    // encloses nothing.
    const std::vector<std::vector<TPoint>> shapes = {
        {{10, 10}, {100, 20}, {60, 70}},
        {{10, 10}, {10, 10}, {50, 40}, {50, 40}, {90, 10}},   // repeated points
        {{20, 70}, {60, 5}, {100, 70}, {10, 30}, {110, 30}},   // a crossing star
        {{5, 5}, {115, 85}},
    };
    for (const TStyle& style : styles)
        for (size_t k = 0; k < shapes.size(); ++k) {
            const std::vector<TPoint>& pts = shapes[k];
            const std::string what = std::string(style.Name) + ", shape " + std::to_string(k);
            // The style is applied last, so it can override these common colours.
            auto setup = [&style](TCanvas& C) {
                C.Pen.Color = 0x00FFFF;
                C.Brush.Color = 0x808080;
                style.Set(C);
            };
            const QImage line = Paint(setup, [&pts](TCanvas& C) { C.Polyline(pts); });
            const QImage linePath = Paint(setup, [&pts](TCanvas& C) {
                C.BeginPath();
                C.Polyline(pts);
                C.EndPath();
                C.StrokePath();
            });
            EXPECT_TRUE(line == linePath) << "polyline, " << what;
            const QImage polygon = Paint(setup, [&pts](TCanvas& C) { C.Polygon(pts); });
            // Polygon both fills and outlines, so its path needs StrokeAndFillPath where the
            // polyline's needs only StrokePath.
            const QImage polygonPath = Paint(setup, [&pts](TCanvas& C) {
                C.BeginPath();
                C.Polygon(pts);
                C.EndPath();
                C.StrokeAndFillPath();
            });
            EXPECT_TRUE(polygon == polygonPath) << "polygon, " << what;
        }
}

// A line of no length drawn with a wide pen shows its round cap, as the
// window system draws it; a thin one shows nothing.
TEST(PainterCanvas, LineOfNoLengthShowsTheCapOfAWidePen)
{
    // Width 9 reaches 4.5 pixels from the point: x = 33 lies inside the cap, x = 36 outside. The
    // colour's low byte is red, so 0x00FFFF reads back as yellow, qRgb(255, 255, 0).
    for (const int width : {0, 9}) {
        const QImage img = Paint([width](TCanvas& C) { C.Pen.Width = width; C.Pen.Color = 0x00FFFF; },
                                 [](TCanvas& C) { C.Polyline(std::vector<TPoint>{{30, 30}, {30, 30}}); });
        EXPECT_EQ(img.pixel(30, 30) == qRgb(255, 255, 0), width > 1) << width;
        EXPECT_EQ(img.pixel(33, 30) == qRgb(255, 255, 0), width > 1) << width;
        EXPECT_EQ(img.pixel(36, 30), qRgb(0x33, 0x66, 0x99)) << width;
    }
}
