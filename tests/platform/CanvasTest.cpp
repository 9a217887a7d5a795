#include "platform/Canvas.h"
#include "platform/KeyState.h"
#include "platform/Messages.h"

#include <QImage>

#include <set>
#include <utility>

#include <gtest/gtest.h>

TEST(Mapping, IsotropicLikeTheSheetEditor)
{
    TRecordingCanvas c;
    c.SetMapMode(MM_ISOTROPIC);
    c.SetWindowExtEx(1000, 1000);
    c.SetViewportExtEx(200, 200);
    c.SetViewportOrgEx(10, 20);
    EXPECT_EQ(c.LPtoDP(TPoint(100, 50)), TPoint(30, 30));
    EXPECT_EQ(c.LPtoDP(TPoint(12, 13)), TPoint(12, 23));   // 2.4 -> 2, 2.6 -> 3
    // Two device pixels are ten world units at zoom 0.2.
    EXPECT_EQ(c.DPtoLP(TPoint(12, 22)).X - c.DPtoLP(TPoint(10, 20)).X, 10);
}

TEST(Mapping, IsotropicReducesTheLargerScaleAndKeepsSigns)
{
    TRecordingCanvas c;
    c.SetMapMode(MM_ISOTROPIC);
    c.SetWindowExtEx(10000, -10000);
    c.SetViewportExtEx(1000, 1000);
    EXPECT_EQ(c.GetViewportExt(), (TSize{1000, 1000}));
    EXPECT_EQ(c.LPtoDP(TPoint(100, -200)), TPoint(10, 20));   // y up
    c.SetViewportExtEx(1000, 500);
    EXPECT_EQ(c.GetViewportExt(), (TSize{500, 500}));
    TRecordingCanvas a;
    a.SetMapMode(MM_ANISOTROPIC);
    a.SetWindowExtEx(100, 100);
    a.SetViewportExtEx(300, 100);
    EXPECT_EQ(a.LPtoDP(TPoint(10, 10)), TPoint(30, 10));
}

// When the isotropic adjustment shrinks an extent below one unit it
// becomes one unit of its own sign: a mirrored axis stays mirrored.
TEST(Mapping, IsotropicExtentRoundingToZeroKeepsItsSign)
{
    const struct { int WX, WY, VX, VY; TSize Expected; } cases[] = {
        {1, 1000, -10, 10, TSize{-1, 10}},
        {1, -1000, 10, 10, TSize{1, 10}},
        {1000, 1, 10, -10, TSize{10, -1}},
        {1000, 1, -10, 10, TSize{-10, 1}},
    };
    for (const auto& k : cases) {
        TRecordingCanvas c;
        c.SetMapMode(MM_ISOTROPIC);
        c.SetWindowExtEx(k.WX, k.WY);
        c.SetViewportExtEx(k.VX, k.VY);
        EXPECT_EQ(c.GetViewportExt(), k.Expected) << k.WX << " " << k.WY << " " << k.VX << " " << k.VY;
    }
}

namespace {
// A device whose pixels are not square, as some printers have them.
class TDpiCanvas : public TRecordingCanvas {
public:
    TDpiCanvas(int DpiX, int DpiY) : FDpiX(DpiX), FDpiY(DpiY) {}
    int LogPixelsX() const override { return FDpiX; }
    int LogPixelsY() const override { return FDpiY; }

private:
    int FDpiX, FDpiY;
};
} // namespace

// The isotropic adjustment compares lengths on the device: a logical unit
// must be as many inches wide as it is high, whatever each axis's dots per
// inch.
TEST(Mapping, IsotropicWeighsEachAxisByItsResolution)
{
    const struct { int DpiX, DpiY, VX, VY; TSize Expected; } cases[] = {
        {600, 300, 2362, 1181, TSize{2362, 1181}},    // 0.1 mm per unit on both axes: kept
        {600, 300, 2362, 2362, TSize{2362, 1181}},    // y twice as long: reduced
        {300, 600, 2362, 2362, TSize{1181, 2362}},
        {600, 300, 2362, -2362, TSize{2362, -1181}},  // the sign stays
        {600, 400, 1000, 1000, TSize{1000, 667}},     // 666.67 rounds to 667
        {600, 600, 2362, 1181, TSize{1181, 1181}},    // square pixels as before
    };
    for (const auto& k : cases) {
        TDpiCanvas c(k.DpiX, k.DpiY);
        c.SetMapMode(MM_ISOTROPIC);
        c.SetWindowExtEx(1000, 1000);
        c.SetViewportExtEx(k.VX, k.VY);
        EXPECT_EQ(c.GetViewportExt(), k.Expected) << k.DpiX << "x" << k.DpiY << " " << k.VX << " " << k.VY;
    }
    // The printing mapping at 600 by 300 dots per inch: 100 mm are 2362
    // pixels across and 1181 down, both 100 mm on paper.
    TDpiCanvas p(600, 300);
    p.SetMapMode(MM_ISOTROPIC);
    p.SetWindowExtEx(1000, 1000);
    p.SetViewportExtEx(2362, 1181);
    EXPECT_EQ(p.LPtoDP(TPoint(1000, 1000)), TPoint(2362, 1181));
}

TEST(Regions, FullRangeRectangleDoesNotOverflow)
{
    const TRegion r = CreateRectRgn(INT32_MIN, -5, INT32_MAX, 5);
    EXPECT_TRUE(PtInRegion(r, 0, 0));
    EXPECT_TRUE(PtInRegion(r, -kRegionLimit, -5));
    EXPECT_TRUE(PtInRegion(r, kRegionLimit - 1, 4));
    EXPECT_FALSE(PtInRegion(r, 0, 5));
    EXPECT_EQ(r.Bounds(), TRect(-kRegionLimit, -5, kRegionLimit, 5));
    const TRegion all = CreateRectRgn(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    EXPECT_TRUE(PtInRegion(all, 123456, -654321));
    EXPECT_EQ(all.Bounds(), TRect(-kRegionLimit, -kRegionLimit, kRegionLimit, kRegionLimit));
    EXPECT_TRUE(RectInRegion(all, TRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX)));
}

TEST(Recording, HugePenWidthSaturates)
{
    TRecordingCanvas c;
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExtEx(1, 1);
    c.SetViewportExtEx(INT32_MAX, INT32_MAX);
    c.Pen.Width = INT32_MAX;
    c.MoveTo(0, 0);
    c.LineTo(1, 0);
    ASSERT_EQ(c.CallsOf(TDrawOp::LineTo).size(), 1u);
    EXPECT_EQ(c.CallsOf(TDrawOp::LineTo)[0].Pen.Width, INT32_MAX);
}

TEST(Regions, RectanglesExcludeRightAndBottom)
{
    const TRegion r = CreateRectRgn(0, 0, 10, 10);
    EXPECT_TRUE(PtInRegion(r, 0, 0));
    EXPECT_TRUE(PtInRegion(r, 9, 9));
    EXPECT_FALSE(PtInRegion(r, 10, 5));
    EXPECT_EQ(r.Bounds(), TRect(0, 0, 10, 10));
    const TRegion p = CreatePolygonRgn({TPoint(0, 0), TPoint(10, 0), TPoint(10, 10), TPoint(0, 10)}, WINDING);
    EXPECT_EQ(p, r);
    EXPECT_TRUE(RectInRegion(r, TRect(9, 9, 20, 20)));
    EXPECT_FALSE(RectInRegion(r, TRect(10, 0, 20, 20)));
}

TEST(Regions, FillModesDifferOnOverlaps)
{
    // Two overlapping squares in one polygon set, both counter-clockwise.
    const std::vector<std::vector<TPoint>> two = {
        {TPoint(0, 0), TPoint(20, 0), TPoint(20, 20), TPoint(0, 20)},
        {TPoint(10, 10), TPoint(30, 10), TPoint(30, 30), TPoint(10, 30)},
    };
    EXPECT_TRUE(PtInRegion(CreatePolyPolygonRgn(two, WINDING), 15, 15));
    EXPECT_FALSE(PtInRegion(CreatePolyPolygonRgn(two, ALTERNATE), 15, 15));
    EXPECT_TRUE(PtInRegion(CreatePolyPolygonRgn(two, ALTERNATE), 5, 5));
}

TEST(Regions, EllipseCombineAndHostileSizes)
{
    const TRegion e = CreateEllipticRgn(0, 0, 100, 50);
    EXPECT_TRUE(PtInRegion(e, 50, 25));
    EXPECT_FALSE(PtInRegion(e, 2, 2));
    EXPECT_EQ(e.Bounds(), TRect(0, 0, 100, 50));
    TRegion ring;
    CombineRgn(ring, CreateEllipticRgn(0, 0, 100, 100), CreateEllipticRgn(20, 20, 80, 80), RGN_DIFF);
    EXPECT_FALSE(PtInRegion(ring, 50, 50));
    EXPECT_TRUE(PtInRegion(ring, 10, 50));
    // Coordinates from a damaged file must not make a region take forever.
    const TRegion huge = CreatePolygonRgn({TPoint(0, -2000000000), TPoint(10, 2000000000), TPoint(-10, 2000000000)},
                                          WINDING);
    EXPECT_TRUE(PtInRegion(huge, 0, 0));
    EXPECT_LE(huge.Bounds().Bottom, 1 << 20);
    // A region reaching the integer limit reports its bounds without
    // overflowing.
    const TRegion edge(QRegion(QRect(QPoint(INT32_MIN, 0), QPoint(INT32_MAX, 9))));
    EXPECT_EQ(edge.Bounds(), TRect(INT32_MIN, 0, INT32_MAX, 10));
    EXPECT_EQ(edge.Rects(), std::vector<TRect>{TRect(INT32_MIN, 0, INT32_MAX, 10)});
}

TEST(Paths, WidenedPathRegionReachesHalfTheWidth)
{
    TRecordingCanvas c;
    c.SetPolyFillMode(WINDING);
    c.Pen.Width = 10;
    c.BeginPath();
    c.MoveTo(0, 50);
    c.LineTo(100, 50);
    c.EndPath();
    c.WidenPath();
    const TRegion r = c.PathToRegion();
    EXPECT_TRUE(PtInRegion(r, 50, 54));
    EXPECT_FALSE(PtInRegion(r, 50, 56));
    EXPECT_TRUE(PtInRegion(r, -4, 50));   // round cap
    EXPECT_FALSE(c.InPath());
}

TEST(Recording, CallsKeepDevicePointsAndPathFlag)
{
    TRecordingCanvas c;
    c.SetMapMode(MM_ISOTROPIC);
    c.SetWindowExtEx(1, 1);
    c.SetViewportExtEx(2, 2);
    c.Pen.Width = 3;
    c.BeginPath();
    const std::vector<TPoint> b = {TPoint(0, 0), TPoint(1, 1), TPoint(2, 2), TPoint(3, 3),
                                   TPoint(4, 4), TPoint(5, 5), TPoint(6, 6)};
    c.PolyBezier(b);
    c.EndPath();
    c.StrokePath();
    const auto beziers = c.CallsOf(TDrawOp::PolyBezier);
    ASSERT_EQ(beziers.size(), 1u);
    EXPECT_EQ(beziers[0].Points.size(), 7u);
    EXPECT_EQ(beziers[0].Points[6], TPoint(12, 12));
    EXPECT_TRUE(beziers[0].InPath);
    ASSERT_EQ(c.CallsOf(TDrawOp::StrokePath).size(), 1u);
    EXPECT_EQ(c.CallsOf(TDrawOp::StrokePath)[0].Pen.Width, 6);
}

namespace {
QImage Paper()
{
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(QColor(250, 240, 200));
    for (int i = 0; i < 48; ++i) img.setPixel(i, i, qRgb(10, 20, 30));
    return img;
}
} // namespace

TEST(PainterCanvas, InvertingFigureTwiceRestoresTheBufferExactly)
{
    QImage img = Paper();
    const QImage before = img.copy();
    auto drawFigures = [&img] {
        TPainterCanvas c(&img);
        c.Pen.Mode = pmNotXor;
        c.Pen.Color = RGB(240, 40, 240);
        c.Brush.Color = RGB(10, 200, 30);
        c.Pen.Width = 0;
        c.Rectangle(3, 4, 40, 30);
        c.Polyline({TPoint(1, 1), TPoint(60, 40), TPoint(5, 40), TPoint(1, 1)});
        c.Ellipse(10, 10, 50, 45);
        c.Pen.Width = 5;
        c.MoveTo(0, 20);
        c.LineTo(63, 25);
        c.BeginPath();
        c.PolyBezier({TPoint(2, 2), TPoint(60, 0), TPoint(0, 47), TPoint(62, 46)});
        c.EndPath();
        c.StrokePath();
    };
    drawFigures();
    EXPECT_NE(img, before);
    drawFigures();
    EXPECT_EQ(img, before);
}

TEST(PainterCanvas, RectangleLeavesOutRightAndBottomAndShrinksWithoutPen)
{
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TPainterCanvas c(&img);
        c.Pen.Width = 0;
        c.Pen.Color = clBlack;
        c.Brush.Color = clRed;
        c.Rectangle(2, 2, 8, 8);
        c.Pen.Style = psClear;
        c.Rectangle(10, 10, 16, 16);
    }
    EXPECT_EQ(img.pixelColor(7, 7), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(8, 8), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(14, 14), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(15, 15), QColor(Qt::white));
}

namespace {
// The box of the pixels that are not white.
QRect InkBox(const QImage& Img)
{
    QRect box;
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x)
            if (Img.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return box;
}
} // namespace

// Outlined rectangles and ellipses cover exactly the pixels from left/top
// to right - 1/bottom - 1 on both axes; filled without a pen they are one
// pixel smaller on both.
TEST(PainterCanvas, RectanglesAndEllipsesCoverExactlyTheirBox)
{
    const struct { TPenStyle Style; bool Ellipse; QRect Ink; } cases[] = {
        {psSolid, false, QRect(QPoint(10, 7), QPoint(40, 29))},
        {psSolid, true, QRect(QPoint(10, 7), QPoint(40, 29))},
        {psClear, false, QRect(QPoint(10, 7), QPoint(39, 28))},
        {psClear, true, QRect(QPoint(10, 7), QPoint(39, 28))},
    };
    for (const auto& k : cases) {
        QImage img(60, 50, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            TPainterCanvas c(&img);
            c.Pen.Style = k.Style;
            c.Pen.Width = 0;
            c.Pen.Color = clBlack;
            c.Brush.Color = clRed;
            if (k.Ellipse) c.Ellipse(10, 7, 41, 30);
            else c.Rectangle(10, 7, 41, 30);
        }
        EXPECT_EQ(InkBox(img), k.Ink) << (k.Ellipse ? "ellipse" : "rectangle") << " style " << k.Style;
    }
}

namespace {
// The pixels of Img that are not white.
std::set<std::pair<int, int>> Ink(const QImage& Img)
{
    std::set<std::pair<int, int>> ink;
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x)
            if (Img.pixel(x, y) != qRgb(255, 255, 255)) ink.insert({x, y});
    return ink;
}

std::set<std::pair<int, int>> LinePixels(TPoint A, TPoint B, const TRegion* Clip = nullptr)
{
    QImage img(60, 50, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TPainterCanvas c(&img);
        if (Clip) c.SelectClipRgn(Clip);
        c.Pen.Width = 0;
        c.Pen.Color = clBlack;
        c.MoveTo(A.X, A.Y);
        c.LineTo(B.X, B.Y);
    }
    return Ink(img);
}
} // namespace

// A one-pixel line sets its first point and leaves out its last, whichever
// way it runs (so a polyline drawn back over its last segment sets its end
// point); between them it sets the pixels of the same line drawn the other
// way. Drawn twice inverting, it leaves no trace, clipped or not.
TEST(PainterCanvas, LinesSetTheirFirstPointAndLeaveOutTheirLast)
{
    const std::pair<TPoint, TPoint> lines[] = {
        {{40, 20}, {5, 20}},  {{5, 20}, {40, 20}},  {{20, 45}, {20, 3}},  {{20, 3}, {20, 45}},
        {{50, 40}, {3, 9}},   {{3, 9}, {50, 40}},   {{30, 44}, {22, 2}},  {{22, 2}, {30, 44}},
        {{41, 31}, {11, 1}},  {{11, 31}, {41, 1}},  {{41, 1}, {11, 31}},  {{52, 7}, {6, 30}},
        {{9, 40}, {15, 4}},   {{38, 2}, {37, 47}},
    };
    for (const auto& [a, b] : lines) {
        const auto there = LinePixels(a, b), back = LinePixels(b, a);
        EXPECT_TRUE(there.count({a.X, a.Y})) << a.X << "," << a.Y << " to " << b.X << "," << b.Y;
        EXPECT_FALSE(there.count({b.X, b.Y})) << a.X << "," << a.Y << " to " << b.X << "," << b.Y;
        auto withEnd = there, backWithEnd = back;
        withEnd.insert({b.X, b.Y});
        backWithEnd.insert({a.X, a.Y});
        EXPECT_EQ(withEnd, backWithEnd) << a.X << "," << a.Y << " to " << b.X << "," << b.Y;
        // Within a clip: the pixels of the line inside it, no more.
        const TRegion clip = CreateRectRgn(0, 0, 30, 50);
        std::set<std::pair<int, int>> inside;
        for (const auto& p : there)
            if (p.first < 30) inside.insert(p);
        EXPECT_EQ(LinePixels(a, b, &clip), inside) << a.X << "," << a.Y << " to " << b.X << "," << b.Y;
    }
    QImage img = Paper();
    const QImage before = img.copy();
    const auto figure = [&img] {
        TPainterCanvas c(&img);
        const TRegion clip = CreateRectRgn(5, 5, 50, 40);
        c.SelectClipRgn(&clip);
        c.Pen.Mode = pmNotXor;
        c.Pen.Color = RGB(240, 40, 240);
        c.Pen.Width = 0;
        c.MoveTo(60, 30);
        for (const TPoint& p : {TPoint(2, 2), TPoint(2, 45), TPoint(33, 45), TPoint(33, 10), TPoint(60, 30)})
            c.LineTo(p.X, p.Y);
    };
    figure();
    EXPECT_NE(img, before);
    figure();
    EXPECT_EQ(img, before);
    // The clip selected stays the clip after the lines.
    {
        TPainterCanvas c(&img);
        const TRegion clip = CreateRectRgn(0, 0, 10, 10);
        c.SelectClipRgn(&clip);
        c.MoveTo(30, 30);
        c.LineTo(1, 20);
        c.Brush.Color = clRed;
        c.FillRect(TRect(0, 0, 60, 50));
    }
    EXPECT_EQ(img.pixelColor(20, 20), before.pixelColor(20, 20));
}

TEST(PainterCanvas, PaletteIndexAndClipping)
{
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    TPalette pal{{RGB(1, 2, 3), RGB(200, 100, 50)}};
    {
        TPainterCanvas c(&img);
        c.SelectPalette(&pal);
        const TRegion clip = CreateRectRgn(0, 0, 10, 20);
        c.SelectClipRgn(&clip);
        c.Brush.Color = PaletteIndex(1);
        c.FillRect(TRect(0, 0, 20, 20));
        EXPECT_EQ(c.GetClipBox(), TRect(0, 0, 10, 20));
    }
    EXPECT_EQ(img.pixelColor(5, 5), QColor(200, 100, 50));
    EXPECT_EQ(img.pixelColor(15, 5), QColor(Qt::white));
}

// The same clip selected again after clipping was off clips again (the
// painter would otherwise keep it switched off).
TEST(PainterCanvas, AClipSelectedAgainClips)
{
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TPainterCanvas c(&img);
        const TRegion clip = CreateRectRgn(0, 0, 10, 5).Combined(CreateRectRgn(0, 5, 4, 10), RGN_OR);
        c.SelectClipRgn(&clip);
        c.SelectClipRgn(nullptr);
        c.SetSystemClip(&clip);
        c.Brush.Color = clRed;
        c.FillRect(TRect(0, 0, 60, 40));
    }
    EXPECT_EQ(InkBox(img), QRect(0, 0, 10, 10));
    EXPECT_EQ(img.pixelColor(30, 20), QColor(Qt::white));
}

TEST(Services, ScriptedMessagesAndKeys)
{
    TScriptedMessages msgs;
    msgs.Answer(mrNo);
    EXPECT_EQ(TMessageService::Show("Line 1\rLine 2", "Tavlo", mtConfirmation, mbYesNo), mrNo);
    EXPECT_EQ(TMessageService::Show("x", "Tavlo", mtInformation, mbOK), mrOk);
    ASSERT_EQ(msgs.Shown().size(), 2u);
    EXPECT_EQ(msgs.Shown()[0].Text, "Line 1\nLine 2");
    TScriptedKeys keys{VK_SHIFT};
    EXPECT_TRUE(TKeyState::IsDown(VK_SHIFT));
    EXPECT_FALSE(TKeyState::IsDown(VK_CONTROL));
}

// Glyph outlines set the pixels of their centres, and a stroke thinner
// than a pixel that holds none sets the one nearest its middle; nothing
// else grows, and a point ending within half a pixel past a centre line
// stays as the centres have it. A mark that passes no centre line still
// gets a pixel; a thin stroke never joins another mark.
TEST(Regions, GlyphOutlinesKeepThinStrokesAndNothingMore)
{
    auto box = [](double L, double T, double R, double B) {
        return QPolygonF(QList<QPointF>{{L, T}, {R, T}, {R, B}, {L, B}});
    };
    const TRect area(0, 0, 40, 40);
    const struct {
        const char* Name;
        QList<QPolygonF> Outline;
        TRegion Expected;
        bool AsCentres = false;   // Expected: what the centres alone give
    } cases[] = {
        {"thin upright bar", {box(3.2, 1, 3.6, 9)}, CreateRectRgn(3, 1, 4, 9)},
        {"thin bar across", {box(1, 5.1, 9, 5.4)}, CreateRectRgn(1, 5, 9, 6)},
        {"thin bar between centres, nearer the right", {box(3.9, 1, 4.3, 9)}, CreateRectRgn(4, 1, 5, 9)},
        {"thin bar beside a set pixel", {box(2, 1, 3, 9), box(3.1, 1, 3.3, 9)}, CreateRectRgn(2, 1, 3, 9)},
        {"outside the area", {box(50.2, 1, 50.6, 9)}, TRegion()},
        {"far beyond every row", {box(1, 1e12, 9, 2e12)}, TRegion()},
        {"far before every row and column", {box(-2e12, -2e12, -1e12, -1e12)}, TRegion()},
        {"no finite point", {QPolygonF(QList<QPointF>{{qQNaN(), 1}, {qInf(), 2}, {1, qQNaN()}})}, TRegion()},
        {"dot between the centre lines", {box(5.6, 5.6, 6.4, 6.4)}, CreateRectRgn(6, 6, 7, 7)},
        {"thin bar just beside another mark", {box(2, 1, 4, 9), box(4.6, 1, 4.9, 9)}, {}, true},
        {"wide bar", {box(2, 1, 5, 9)}, {}, true},
        {"pointed triangle", {QPolygonF(QList<QPointF>{{2, 2}, {30, 2}, {16, 36.9}})}, {}, true},
        {"ring", {box(2, 2, 20, 20), QPolygonF(QList<QPointF>{{4, 4}, {4, 18}, {18, 18}, {18, 4}})}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRegion got = GlyphRegionFromPolygons(c.Outline, WINDING, area);
        EXPECT_EQ(got, c.AsCentres ? RegionFromPolygons(c.Outline, WINDING) : c.Expected);
    }
}
