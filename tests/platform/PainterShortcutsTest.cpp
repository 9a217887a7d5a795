// The painter canvas on an image leaves out the far parts of wide strokes
// and fills solid rectangles row by row. Both must paint exactly what the
// plain painter paints: the same canvas on the image taken as a paint
// device, which knows no image and so takes neither shortcut, is the
// reference.
#include "platform/Canvas.h"
#include "platform/StrokeCull.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160, kHeight = 120;

// What Draw paints within Clip, on a canvas that may take the shortcuts
// and on one that cannot.
struct TPair {
    QImage Fast, Plain;
};

TPair PaintBoth(const TRegion& Clip, const std::function<void(TCanvas&)>& Draw)
{
    TPair p{QImage(kWidth, kHeight, QImage::Format_RGB32), QImage(kWidth, kHeight, QImage::Format_RGB32)};
    p.Fast.fill(0x102030);
    p.Plain.fill(0x102030);
    {
        TPainterCanvas fast(&p.Fast);
        fast.SetSystemClip(&Clip);
        Draw(fast);
    }
    {
        TPainterCanvas plain(static_cast<QPaintDevice*>(&p.Plain));
        plain.SetSystemClip(&Clip);
        Draw(plain);
    }
    return p;
}

int Differing(const QImage& A, const QImage& B)
{
    int n = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) n += A.pixel(x, y) != B.pixel(x, y);
    return n;
}

} // namespace

TEST(StrokeCull, KeepsTheSegmentsNearTheAreaAndSplitsTheFigureThere)
{
    // An open line out of the area, through it, out and back in; the
    // segments near enough (reach 5 round 0..100 x 0..100) stay.
    QPainterPath open(QPointF(-300, 50));
    for (const QPointF p : {QPointF(-200, 50), QPointF(50, 50), QPointF(300, 50), QPointF(300, 300),
                            QPointF(103, 300), QPointF(103, 90)})
        open.lineTo(p);
    QPainterPath out;
    ASSERT_TRUE(CullStrokePath(open, 5, QRectF(0, 0, 100, 100), out));
    // (-300, 50)-(-200, 50) and (300, 50)-(300, 300) go. The last segment
    // would stay alone and keeps its neighbour: the painter draws a path
    // of single segments as separate lines, with pixels of its own.
    const struct {
        QPainterPath::ElementType Type;
        QPointF At;
    } want[] = {{QPainterPath::MoveToElement, {-200, 50}}, {QPainterPath::LineToElement, {50, 50}},
                {QPainterPath::LineToElement, {300, 50}},  {QPainterPath::MoveToElement, {300, 300}},
                {QPainterPath::LineToElement, {103, 300}}, {QPainterPath::LineToElement, {103, 90}}};
    ASSERT_EQ(out.elementCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(out.elementAt(i).type, want[i].Type) << i;
        EXPECT_EQ(QPointF(out.elementAt(i)), want[i].At) << i;
    }

    // A closed figure whose near part runs over its first point stays one
    // part through it.
    QPainterPath closed(QPointF(50, 50));
    for (const QPointF p : {QPointF(500, 50), QPointF(500, 500), QPointF(50, 500)}) closed.lineTo(p);
    closed.closeSubpath();
    ASSERT_TRUE(CullStrokePath(closed, 5, QRectF(0, 0, 100, 100), out));
    ASSERT_EQ(out.elementCount(), 3);
    EXPECT_EQ(QPointF(out.elementAt(0)), QPointF(50, 500));
    EXPECT_EQ(QPointF(out.elementAt(1)), QPointF(50, 50));
    EXPECT_EQ(QPointF(out.elementAt(2)), QPointF(500, 50));

    // Nothing near: nothing left. All near, curves, or values beyond any
    // device: stroked as they are.
    QPainterPath far(QPointF(1000, 1000));
    far.lineTo(2000, 1000);
    far.lineTo(2000, 2000);
    ASSERT_TRUE(CullStrokePath(far, 5, QRectF(0, 0, 100, 100), out));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(CullStrokePath(closed, 5, QRectF(0, 0, 1000, 1000), out));
    QPainterPath curve(QPointF(-500, 0));
    curve.lineTo(-400, 0);
    curve.cubicTo(0, 0, 10, 10, 20, 20);
    EXPECT_FALSE(CullStrokePath(curve, 5, QRectF(0, 0, 100, 100), out));
    // A single segment left of a figure would be drawn as a line, not
    // stroked: such a path goes as it is.
    QPainterPath lone(QPointF(10, 10));
    lone.lineTo(20, 10);
    lone.moveTo(1000, 1000);
    lone.lineTo(2000, 1000);
    lone.lineTo(2000, 2000);
    EXPECT_FALSE(CullStrokePath(lone, 5, QRectF(0, 0, 100, 100), out));
    QPainterPath huge(QPointF(-1e30, 0));
    huge.lineTo(50, 50);
    huge.lineTo(60, 50);
    EXPECT_FALSE(CullStrokePath(huge, 5, QRectF(0, 0, 100, 100), out));
}

TEST(PainterCanvas, WideStrokesLeftOutFarAwayPaintTheSamePixels)
{
    // Long zigzags and rings in and out of a small painted area, in every
    // join and cap, with sharp turns (the miters reach far) just outside
    // it, open and closed, filled and not.
    std::mt19937 random(15);
    auto coord = [&random](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(random); };
    const TRegion areas[] = {
        CreateRectRgn(40, 30, 120, 90),
        CreateRectRgn(0, 0, kWidth, kHeight),
        CreateRectRgn(10, 10, 30, 110).Combined(CreateRectRgn(60, 50, 150, 70), RGN_OR),
    };
    const TPenJoin joins[] = {pjRound, pjBevel, pjMiter};
    const TPenEndCap caps[] = {pecRound, pecSquare, pecFlat};
    for (int figure = 0; figure < 150; ++figure) {
        std::vector<TPoint> pts;
        const int n = coord(3, 40);
        for (int i = 0; i < n; ++i) pts.emplace_back(coord(-400, 560), coord(-300, 420));
        if (figure % 4 == 0) {
            // A ring of 224 points round the area, as a large circle is drawn.
            pts.clear();
            const double cx = coord(-200, 360), cy = coord(-150, 270), r = coord(60, 400);
            for (int i = 0; i < 224; ++i)
                pts.emplace_back(static_cast<int>(std::lround(cx + r * std::cos(i * 6.283185307 / 224))),
                                 static_cast<int>(std::lround(cy + r * std::sin(i * 6.283185307 / 224))));
        }
        const int width = coord(2, 30);
        const TPenJoin join = joins[figure % 3];
        const TPenEndCap cap = caps[(figure / 3) % 3];
        const bool closed = figure % 2 == 0, filled = figure % 5 == 0;
        for (const TRegion& area : areas) {
            const TPair p = PaintBoth(area, [&](TCanvas& C) {
                C.Pen.Width = width;
                C.Pen.Join = join;
                C.Pen.EndCap = cap;
                C.Pen.Color = 0x00C0FF;
                C.Pen.Mode = figure % 7 == 3 ? pmNotXor : pmCopy;
                C.Brush.Style = filled ? bsSolid : bsClear;
                C.Brush.Color = 0x408000;
                C.BeginPath();
                if (closed) C.Polygon(pts);
                else C.Polyline(pts);
                if (figure % 3 == 1) {
                    // A line of its own in the same path.
                    C.MoveTo(50, 40);
                    C.LineTo(90, 60);
                }
                C.EndPath();
                if (filled) C.StrokeAndFillPath();
                else C.StrokePath();
                // Outside a path the canvas strokes the figure straight.
                if (!closed) C.Polyline(pts);
            });
            ASSERT_EQ(p.Fast, p.Plain) << "figure " << figure << ", area " << (&area - areas) << ": "
                                       << Differing(p.Fast, p.Plain) << " pixels differ";
        }
    }
}

TEST(PainterCanvas, SolidRectanglesFillAsOneAfterTheOther)
{
    // Overlapping rectangles (later ones win), reversed corners, an empty
    // one and one far outside, within an area of two parts.
    const std::vector<TPainterCanvas::TSolidFill> fills = {
        {TRect(-5000, -4000, 9000, 8000), 0xF0FBFF},
        {TRect(20, 0, 21, 120), 0x808080},
        {TRect(0, 33, 160, 34), 0x808080},
        {TRect(90, 100, 30, 60), 0x0000FF},
        {TRect(70, 70, 70, 90), 0x00FF00},
        {TRect(500, 500, 600, 600), 0xFF0000},
    };
    const TRegion area = CreateRectRgn(5, 5, 100, 50).Combined(CreateRectRgn(50, 50, 150, 115), RGN_OR);
    for (const bool clipped : {false, true}) {
        const TRegion all = CreateRectRgn(0, 0, kWidth, kHeight);
        const TPair p = PaintBoth(clipped ? area : all, [&](TCanvas& C) {
            if (auto* painter = dynamic_cast<TPainterCanvas*>(&C)) painter->FillSolidRects(fills);
        });
        EXPECT_EQ(p.Fast, p.Plain) << Differing(p.Fast, p.Plain) << " pixels differ";
        // And what the sequence of FillRect calls gives.
        QImage want(kWidth, kHeight, QImage::Format_RGB32);
        want.fill(0x102030);
        {
            TPainterCanvas c(&want);
            const TRegion clip = clipped ? area : all;
            c.SetSystemClip(&clip);
            c.Brush.Style = bsSolid;
            for (const auto& f : fills) {
                c.Brush.Color = f.Color;
                c.FillRect(f.Rect);
            }
        }
        EXPECT_EQ(p.Fast, want) << Differing(p.Fast, want) << " pixels differ";
    }
}

TEST(PainterCanvas, SolidRunsOfEveryStartAndLengthFillTheirPixelsOnly)
{
    // The rows are written in aligned blocks with single pixels before and
    // after: every start within a block and lengths about the block sizes
    // must paint exactly their own pixels.
    QImage got(kWidth, kHeight, QImage::Format_RGB32), want(kWidth, kHeight, QImage::Format_RGB32);
    for (int start = 0; start < 8; ++start)
        for (const int length : {2, 3, 4, 5, 7, 15, 16, 17, 19, 33, 64, 71}) {
            got.fill(0x102030);
            want.fill(0x102030);
            const TRect r(start, 3, start + length, 5);
            {
                TPainterCanvas c(&got);
                c.FillSolidRects({{r, 0x3366CC}});
            }
            {
                TPainterCanvas c(&want);
                c.Brush.Style = bsSolid;
                c.Brush.Color = 0x3366CC;
                c.FillRect(r);
            }
            ASSERT_EQ(got, want) << "start " << start << ", length " << length << ": " << Differing(got, want)
                                 << " pixels differ";
        }
}

TEST(PainterCanvas, LineChainPaintsWhatItsSegmentsPaint)
{
    // Random chains with repeated points, reversals, near-axis and steep
    // segments and points far outside, drawn through LineChain and as
    // MoveTo plus a LineTo per segment, on one-pixel and wide pens of each
    // cap, in copy and combining modes, unscaled and zoomed, clipped and not.
    std::mt19937 random(27);
    auto coord = [&random](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(random); };
    const TRegion areas[] = {
        CreateRectRgn(0, 0, kWidth, kHeight),
        CreateRectRgn(10, 10, 30, 110).Combined(CreateRectRgn(60, 50, 150, 70), RGN_OR),
    };
    const TPenMode modes[] = {pmCopy, pmCopy, pmXor, pmNot};
    for (int figure = 0; figure < 600; ++figure) {
        std::vector<TPoint> pts;
        const int n = coord(1, 12);
        const bool far = figure % 5 == 0;
        for (int i = 0; i < n; ++i) {
            if (!pts.empty() && coord(0, 4) == 0) pts.push_back(pts.back());
            else if (pts.size() >= 2 && coord(0, 5) == 0) pts.push_back(pts[pts.size() - 2]);
            else if (!pts.empty() && coord(0, 3) == 0) pts.emplace_back(pts.back().X + coord(-2, 2), coord(-20, 140));
            else pts.emplace_back(coord(far ? -3000 : -20, far ? 3000 : 180), coord(far ? -3000 : -20, far ? 3000 : 140));
        }
        const int widths[] = {0, 1, 2, 5, 11, 1, 0};
        const TPenEndCap caps[] = {pecRound, pecSquare, pecFlat};
        const int width = widths[figure % 7];
        const TPenEndCap cap = caps[(figure / 7) % 3];
        const TPenMode mode = modes[figure % 4];
        const bool zoomed = figure % 3 == 0;
        for (const TRegion& area : areas) {
            QImage chained(kWidth, kHeight, QImage::Format_RGB32), single(kWidth, kHeight, QImage::Format_RGB32);
            for (QImage* image : {&chained, &single}) {
                image->fill(0x102030);
                TPainterCanvas c(image);
                c.SetSystemClip(&area);
                if (zoomed) {
                    c.SetMapMode(MM_ANISOTROPIC);
                    c.SetWindowExtEx(100, 100);
                    c.SetViewportExtEx(37, 37);
                    c.SetViewportOrgEx(3, -2);
                }
                c.Pen.Width = width;
                c.Pen.EndCap = cap;
                c.Pen.Color = 0x00C0FF;
                c.Pen.Mode = mode;
                if (image == &chained) {
                    c.LineChain(pts.data(), static_cast<int>(pts.size()));
                } else {
                    c.MoveTo(pts[0].X, pts[0].Y);
                    for (size_t i = 1; i < pts.size(); ++i) c.LineTo(pts[i].X, pts[i].Y);
                }
                EXPECT_EQ(c.PenPos(), pts.back());
            }
            std::string list;
            for (const TPoint& q : pts) list += " " + std::to_string(q.X) + "," + std::to_string(q.Y);
            ASSERT_EQ(chained, single) << "figure " << figure << ", area " << (&area - areas) << ", zoomed " << zoomed << ", points" << list << ": "
                                       << Differing(chained, single) << " pixels differ";
        }
    }
    // A recording canvas keeps the calls of the segments.
    TRecordingCanvas rec;
    const TPoint three[] = {TPoint(1, 2), TPoint(30, 2), TPoint(30, 40)};
    rec.LineChain(three, 3);
    ASSERT_EQ(rec.Calls.size(), 3u);
    EXPECT_EQ(rec.Calls[0].Op, TDrawOp::MoveTo);
    EXPECT_EQ(rec.Calls[2].Op, TDrawOp::LineTo);
}

// Small ellipses (a board's handles and pads at a low zoom) come from a
// stamp painted once: every size, place within the clip and near the
// image's edges, pen and brush, copied or not, inside a frame or not, many
// more kinds than the stamps kept.
TEST(PainterCanvas, SmallEllipsesFromStampsPaintWhatTheirPathsPaint)
{
    const TRegion areas[] = {
        CreateRectRgn(0, 0, kWidth, kHeight),
        CreateRectRgn(23, 17, 101, 77),
        CreateRectRgn(10, 10, 30, 110).Combined(CreateRectRgn(25, 50, 150, 70), RGN_OR),
    };
    const TPenStyle styles[] = {psSolid, psInsideFrame, psClear, psDot};
    for (int round = 0; round < 40; ++round) {
        for (const TRegion& area : areas) {
            const TPair p = PaintBoth(area, [&](TCanvas& C) {
                // The same ellipses on both canvases.
                std::mt19937 same(static_cast<unsigned>(round));
                auto at = [&same](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(same); };
                for (int k = 0; k < 60; ++k) {
                    const int x = at(-20, kWidth + 10), y = at(-20, kHeight + 10);
                    const int w = at(0, 40), h = k % 3 ? w : at(0, 40);
                    // Mostly the one-pixel pens that stamps take.
                    C.Pen.Width = at(0, 2) ? at(0, 1) : at(2, 9);
                    C.Pen.Style = styles[at(0, 3)];
                    C.Pen.Mode = at(0, 9) == 0 ? pmNotXor : pmCopy;
                    C.Pen.Color = at(0, 1) ? 0xFFFFFF : 0x2080C0;
                    C.Brush.Style = at(0, 5) == 0 ? bsClear : at(0, 7) == 0 ? bsCross : bsSolid;
                    C.Brush.Color = static_cast<TColor>(at(0, 0xFFFFFF));
                    C.Ellipse(x, y, x + w, y + h);
                }
            });
            ASSERT_EQ(p.Fast, p.Plain) << "round " << round << ", area " << (&area - areas) << ": "
                                       << Differing(p.Fast, p.Plain) << " pixels differ";
        }
    }
}

// Small ellipses painted with the binary raster operations (an inverting
// drag image) come from stamps as well: every bitwise mode, filled,
// outlined or both, overlapping each other on pixels of every colour, so
// that a pixel shows each bit set, cleared, kept or flipped as often as it
// was painted.
TEST(PainterCanvas, SmallEllipsesInBitwiseModesPaintWhatTheirPathsPaint)
{
    const TPenMode modes[] = {pmNot,  pmMergePenNot, pmMaskPenNot, pmMergeNotPen, pmMaskNotPen, pmMerge,
                              pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor, pmCopy};
    const TRegion areas[] = {
        CreateRectRgn(0, 0, kWidth, kHeight),
        CreateRectRgn(10, 10, 30, 110).Combined(CreateRectRgn(25, 50, 150, 70), RGN_OR),
    };
    for (int round = 0; round < 24; ++round) {
        for (const TRegion& area : areas) {
            const TPair p = PaintBoth(area, [&](TCanvas& C) {
                std::mt19937 same(static_cast<unsigned>(round));
                auto at = [&same](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(same); };
                // Pixels of many colours under the ellipses.
                C.Pen.Style = psClear;
                C.Brush.Style = bsSolid;
                for (int k = 0; k < 12; ++k) {
                    C.Brush.Color = static_cast<TColor>(at(0, 0xFFFFFF));
                    const int x = at(0, kWidth), y = at(0, kHeight);
                    C.Rectangle(x, y, x + at(5, 60), y + at(5, 60));
                }
                for (int k = 0; k < 80; ++k) {
                    const int x = at(-10, kWidth), y = at(-10, kHeight);
                    const int w = at(0, 34), h = k % 3 ? w : at(0, 34);
                    C.Pen.Width = at(0, 4) ? at(0, 1) : 2;
                    C.Pen.Style = at(0, 5) ? (at(0, 1) ? psSolid : psInsideFrame) : psClear;
                    C.Pen.Mode = modes[static_cast<size_t>(at(0, 11))];
                    C.Pen.Color = static_cast<TColor>(at(0, 0xFFFFFF));
                    C.Brush.Style = at(0, 4) ? bsSolid : bsClear;
                    C.Brush.Color = static_cast<TColor>(at(0, 0xFFFFFF));
                    C.Ellipse(x, y, x + w, y + h);
                }
            });
            ASSERT_EQ(p.Fast, p.Plain) << "round " << round << ", area " << (&area - areas) << ": "
                                       << Differing(p.Fast, p.Plain) << " pixels differ";
        }
    }
}

// One-pixel outlines of polygons in the inverting modes: their bands end
// wherever the edges' pixels fill a batch, a row where a long edge runs
// across, many rows where only steep edges pass. Large polygons with long
// edges across, down and slanted, solid and dotted, overlapping, with and
// without a clip.
TEST(PainterCanvas, OnePixelOutlinesInBandsPaintTheirPolygonsPixels)
{
    const TRegion areas[] = {
        CreateRectRgn(0, 0, kWidth, kHeight),
        CreateRectRgn(10, 5, 70, 110).Combined(CreateRectRgn(50, 40, 150, 100), RGN_OR),
    };
    const TPenStyle styles[] = {psSolid, psSolid, psDot, psDashDot};
    for (int round = 0; round < 12; ++round) {
        for (const TRegion& area : areas) {
            const TPair p = PaintBoth(area, [&](TCanvas& C) {
                std::mt19937 same(static_cast<unsigned>(round));
                auto at = [&same](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(same); };
                C.Pen.Width = 1;
                C.Pen.Mode = round % 2 ? pmNotXor : pmXor;
                C.Pen.Color = round % 3 ? clBlack : TColor(0x3080C0);
                C.Brush.Style = bsClear;
                for (int i = 0; i < 16; ++i) {
                    C.Pen.Style = styles[static_cast<size_t>(i) % 4];
                    std::vector<TPoint> pts;
                    if (i % 4 == 0) {
                        // A staircase: long edges across, short ones down.
                        int x = at(-30, 20), y = at(-10, 30);
                        while (y < kHeight + 20) {
                            pts.emplace_back(x, y);
                            x = x < kWidth / 2 ? at(kWidth / 2, kWidth + 30) : at(-30, kWidth / 2);
                            pts.emplace_back(x, y);
                            y += at(1, 12);
                        }
                    } else {
                        for (int k = at(3, 12); k > 0; --k) pts.emplace_back(at(-40, kWidth + 40), at(-40, kHeight + 40));
                    }
                    C.Polygon(pts);
                }
            });
            ASSERT_EQ(p.Fast, p.Plain) << "round " << round << ", area " << (&area - areas) << ": "
                                       << Differing(p.Fast, p.Plain) << " pixels differ";
        }
    }
}

TEST(PainterCanvas, InvertingPrimitivesOverManyRowsPaintTheSamePixelsInBands)
{
    // Inverting pens over many rows and columns are painted in bands on an
    // image: lines of one pixel in every direction (those running left or
    // up are drawn by their own rule), solid and dotted, wide strokes and
    // wide single segments (the deeper bands of one span a row) in
    // every join and cap, wide points, polygons filled and outlined (a
    // one-pixel outline in bands as deep as its edges' pixels allow),
    // ellipses and rectangles, overlapping so that every pixel shows how
    // often it was inverted; with no clip and with a clip of several
    // rectangles.
    std::mt19937 random(54);
    auto coord = [&random](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(random); };
    const TRegion areas[] = {
        CreateRectRgn(0, 0, kWidth, kHeight),
        CreateRectRgn(10, 5, 70, 110).Combined(CreateRectRgn(50, 40, 150, 100), RGN_OR),
    };
    const TPenJoin joins[] = {pjRound, pjBevel, pjMiter};
    const TPenEndCap caps[] = {pecRound, pecSquare, pecFlat};
    const TPenStyle styles[] = {psSolid, psSolid, psDot, psDash};
    for (int round = 0; round < 12; ++round) {
        for (const TRegion& area : areas) {
            std::mt19937 same(static_cast<unsigned>(round));
            const TPair p = PaintBoth(area, [&](TCanvas& C) {
                random = same;
                C.Pen.Mode = round % 2 ? pmNotXor : pmXor;
                C.Pen.Color = round % 3 ? clBlack : TColor(0x3080C0);
                C.Brush.Color = C.Pen.Color;
                C.Brush.Style = bsSolid;
                for (int i = 0; i < 40; ++i) {
                    const TPoint a(coord(-40, kWidth + 40), coord(-40, kHeight + 40));
                    const TPoint b(coord(-40, kWidth + 40), coord(-40, kHeight + 40));
                    C.Pen.Width = i % 3 == 0 ? coord(2, 12) : 1;
                    C.Pen.Style = C.Pen.Width > 1 ? psSolid : styles[static_cast<size_t>(i) % 4];
                    C.Pen.Join = joins[static_cast<size_t>(i) % 3];
                    C.Pen.EndCap = caps[static_cast<size_t>(i / 3) % 3];
                    switch (i % 6) {
                    case 0:
                    case 1:
                        C.MoveTo(a.X, a.Y);
                        C.LineTo(b.X, b.Y);
                        if (i % 12 == 1) {
                            // Straight across and straight down, either way.
                            C.MoveTo(b.X, a.Y);
                            C.LineTo(a.X, a.Y);
                            C.MoveTo(a.X, b.Y);
                            C.LineTo(a.X, a.Y);
                        }
                        break;
                    case 2: {
                        std::vector<TPoint> pts{a, b};
                        for (int k = coord(1, 8); k > 0; --k) pts.emplace_back(coord(-20, kWidth + 20), coord(-20, kHeight + 20));
                        C.Polyline(pts);
                        // A single segment as a polyline, back over the first.
                        C.Polyline(std::vector<TPoint>{b, a});
                        if (C.Pen.Width > 1) {
                            // A wide point: its cap alone.
                            C.MoveTo(a.X, a.Y);
                            C.LineTo(a.X, a.Y);
                        }
                        break;
                    }
                    case 3: {
                        std::vector<TPoint> pts{a, b};
                        for (int k = coord(1, 8); k > 0; --k) pts.emplace_back(coord(-20, kWidth + 20), coord(-20, kHeight + 20));
                        C.Brush.Style = i % 4 ? bsSolid : bsClear;
                        C.Polygon(pts);
                        C.Brush.Style = bsSolid;
                        break;
                    }
                    case 4: C.Ellipse(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)); break;
                    default:
                        C.Rectangle(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
                        break;
                    }
                }
            });
            ASSERT_EQ(p.Fast, p.Plain) << "round " << round << ", area " << (&area - areas) << ": "
                                       << Differing(p.Fast, p.Plain) << " pixels differ";
        }
    }
}
