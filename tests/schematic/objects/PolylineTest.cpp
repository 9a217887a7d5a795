/*
 * Checks the line elements: polyline, polygon, Bezier curve and the older two-point line. Drawing
 * tests fill an element's points, draw it on a recording canvas at one pixel per unit and compare
 * the strokes, pens and brushes; region tests ask for hits, bounds and single segments. Record
 * tests compare saved bytes with hand-built ones and read records of several file versions. The
 * version, the snapping and bounds switches and the defaults for new lines are globals, so tests
 * that change them use the fixture, which resets them.
 */
#include "LineTestSupport.h"
#include "platform/Colors.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/LineStyles.h"
#include "schematic/objects/Linie.h"
#include "schematic/objects/Polygon.h"
#include "schematic/objects/Polyline.h"

using namespace lt;

namespace {

// The list is emptied first, so a test can give the same element new points midway.
void SetPoints(TPointList& L, std::initializer_list<TFloatPoint> Pts)
{
    L.Clear();
    for (const TFloatPoint& p : Pts) L.Add(p);
}

// The parentheses of this call keep the commas of a braced list together; bare braces inside a
// test macro would be split into several arguments.
std::vector<TPoint> Pts(std::initializer_list<TPoint> P) { return P; }

} // namespace

// ---------------------------------------------------------------- patterns

TEST_F(LineElementTest, DashedPolylineCarriesItsDashAcrossACorner)
{
    // Width 2 at scale 1: unit 3, dashes of 3 and gaps of 6 pixels. The
    // dash from 9 to 12 is cut at the corner after 1 pixel and goes on for
    // its other 2 pixels down the second segment.
    TPolyline l;
    SetPoints(l.Points, {{0, 0}, {10, 0}, {10, 10}});
    l.LineWidth = 2;
    l.LinePattern = 1;
    TRecordingCanvas c;
    l.Draw(c);
    // Down the second segment the gap runs from 2 to 8, and the dash from 8 to 11 is cut at the
    // end point, 10. Gaps are skipped, not painted, so each piece opens with its own move.
    const std::vector<std::string> expected = {
        "M 0,0", "L 0,0-3,0", "M 9,0", "L 9,0-10,0",        // first segment
        "M 10,0", "L 10,0-10,2", "M 10,8", "L 10,8-10,10",  // second segment
    };
    EXPECT_EQ(Strokes(c), expected);
    for (const TDrawCall& call : c.CallsOf(TDrawOp::LineTo)) EXPECT_EQ(call.Pen.Width, 2);
}

TEST_F(LineElementTest, TwoColourPatternsPaintTheGapsInTheSecondColour)
{
    TPolyline l;
    SetPoints(l.Points, {{0, 0}, {20, 0}});
    l.LineColor = clBlue;
    l.SecondColor = clRed;
    l.Zweifarbig = 1;
    l.LinePattern = 1;   // two colours: 2u, 2u = 6, 6
    TRecordingCanvas c;
    l.Draw(c);
    // The 20 pixels split into 6 + 6 + 6 + 2, the last piece cut short. One move is enough, since
    // the second colour fills the gaps and the stroke never breaks off.
    const std::vector<std::string> expected = {"M 0,0", "L 0,0-6,0", "L 6,0-12,0", "L 12,0-18,0", "L 18,0-20,0"};
    EXPECT_EQ(Strokes(c), expected);
    const auto lines = c.CallsOf(TDrawOp::LineTo);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Pen.Color, clBlue);
    EXPECT_EQ(lines[1].Pen.Color, clRed);
    EXPECT_EQ(lines[2].Pen.Color, clBlue);
    EXPECT_EQ(lines[3].Pen.Color, clRed);

    // Without a pattern the second colour is not used, and the last segment
    // is drawn back so that the end pixel is set.
    l.LinePattern = 0;
    c.Clear();
    l.Draw(c);
    EXPECT_EQ(Strokes(c), (std::vector<std::string>{"M 0,0", "L 0,0-20,0", "L 20,0-0,0"}));
    for (const TDrawCall& call : c.CallsOf(TDrawOp::LineTo)) EXPECT_EQ(call.Pen.Color, clBlue);
}

TEST_F(LineElementTest, PatternPiecesFollowTheLineWidth)
{
    // Every entry of both tables, with a unit that tells the factors apart.
    const int u = 7;
    // Painted pieces and gaps take turns, beginning with a painted one; in the second list the
    // gaps are the pieces in the second colour. With u = 7, the fixed single pixel of patterns 5
    // and 6 cannot be mistaken for the unit.
    const struct { int Pattern; std::vector<int> One, Two; } table[] = {
        {1, {u, 2 * u}, {2 * u, 2 * u}},
        {2, {5 * u, 2 * u}, {6 * u, 2 * u}},
        {3, {u, 2 * u, 5 * u, 2 * u}, {2 * u, 2 * u, 6 * u, 2 * u}},
        {4, {u, 2 * u, u, 2 * u, 5 * u, 2 * u}, {2 * u, 2 * u, 2 * u, 2 * u, 6 * u, 2 * u}},
        {5, {1, u}, {u, u}},
        {6, {1, 2 * u}, {u, 2 * u}},
    };
    for (const auto& t : table) {
        EXPECT_EQ(LinePatternPieces(t.Pattern, u, false), t.One) << t.Pattern;
        EXPECT_EQ(LinePatternPieces(t.Pattern, u, true), t.Two) << t.Pattern;
    }
    // An empty list means a solid line: the answer for pattern 0 and for numbers past the table.
    EXPECT_TRUE(LinePatternPieces(0, 3, false).empty());
    EXPECT_TRUE(LinePatternPieces(7, 3, false).empty());
    EXPECT_TRUE(LinePatternPieces(7, 3, true).empty());
    // A pattern byte beyond the six patterns (a damaged file) draws solid.
    TPolyline l;
    SetPoints(l.Points, {{0, 0}, {20, 0}});
    l.LinePattern = 9;
    TRecordingCanvas c;
    l.Draw(c);
    EXPECT_EQ(Strokes(c), (std::vector<std::string>{"M 0,0", "L 0,0-20,0", "L 20,0-0,0"}));
}

TEST_F(LineElementTest, PatternsOnHugeCoordinatesStayBounded)
{
    // Coordinates from a damaged file: the painter gives up dashing after a
    // bounded number of pieces instead of running for hours, and hands the
    // canvas only the pieces that show on it (2000 pixels here, dotted).
    TPolyline l;
    SetPoints(l.Points, {{0, 0}, {2.0e9f, 0}});
    l.LinePattern = 5;
    l.LineWidth = 0;
    TRecordingCanvas c;
    l.Draw(c);
    const auto lines = c.CallsOf(TDrawOp::LineTo);
    // About 1000 strokes over 2000 pixels is one dot every two pixels. The limits of 900 and 1100
    // leave some play but would catch pieces handed over from beyond the canvas.
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(lines.size(), 1100u);
    EXPECT_GT(lines.size(), 900u);
    EXPECT_EQ(lines.front().Points[0], TPoint(0, 0));
    // The last dot has to reach the right edge, so giving up early must not leave a visible part
    // undrawn.
    EXPECT_GE(lines.back().Points[1].X, 1999);
}

// ---------------------------------------------------------------- line ends

TEST_F(LineElementTest, LineEndOutlinesAndBoundsGrowWithTheSize)
{
    // Width 2: L = 6 for the medium size, half for small, double for large;
    // the outline reaches h = 1 + L to each side and 1 + 1 beyond the end.
    struct {
        int Size;
        float H;
        float ArrowBack;   // B.X of a filled arrow: 102 - 3.4 h
        float SquareBack;  // the same for a filled square: 102 - 2 h
    } cases[] = {{0, 4, 88.4f, 94}, {1, 7, 78.2f, 88}, {2, 13, 57.8f, 76}};
    // Traced for size 0: L = 3 and h = 4, so a filled arrow starts at 102 - 3.4 * 4 = 88.4 and a
    // filled square at 102 - 2 * 4 = 94.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Size);
        std::array<TFloatPoint, 4> q;
        LineEndOutline(TFloatPoint(0, 0), TFloatPoint(100, 0), 2, q, k.Size, 2);
        // The outline runs from the back at +h to the back at -h, then to the front at -h and the
        // front at +h.
        EXPECT_NEAR(q[0].X, k.ArrowBack, 1e-4);
        EXPECT_NEAR(q[0].Y, k.H, 1e-4);
        EXPECT_NEAR(q[1].X, k.ArrowBack, 1e-4);
        EXPECT_NEAR(q[1].Y, -k.H, 1e-4);
        EXPECT_NEAR(q[2].X, 102, 1e-4);
        EXPECT_NEAR(q[2].Y, -k.H, 1e-4);
        EXPECT_NEAR(q[3].X, 102, 1e-4);
        EXPECT_NEAR(q[3].Y, k.H, 1e-4);
        LineEndOutline(TFloatPoint(0, 0), TFloatPoint(100, 0), 9, q, k.Size, 2);
        EXPECT_NEAR(q[0].X, k.SquareBack, 1e-4);

        // Bounds of a line with arrows at both ends.
        TPolyline l;
        SetPoints(l.Points, {{0, 0}, {100, 0}});
        l.LineWidth = 2;
        l.StartStyle = 2;
        l.EndStyle = 2;
        l.PfeilGroesse = k.Size;
        TRecordingCanvas c;
        TFloatRect b;
        l.GetBounds(c, b);
        // Both ends add 1 + 1 along the line, giving -2 and 102, and the outline's h, not half the
        // line width, sets the height.
        EXPECT_NEAR(b.X1, -2, 1e-4);
        EXPECT_NEAR(b.X2, 102, 1e-4);
        EXPECT_NEAR(b.Y1, -k.H, 1e-4);
        EXPECT_NEAR(b.Y2, k.H, 1e-4);
    }
}

TEST_F(LineElementTest, LineEndsAreDrawnAsTheirShapes)
{
    // The end at (100, 0) of a line from (0, 0), width 2, medium size:
    // L = 6, E = (101, 0).
    struct {
        int Style;
        TDrawOp Op;
        std::vector<TPoint> Points;
        TColor Brush;
    } cases[] = {
        {1, TDrawOp::Polygon, Pts({{80, 5}, {100, 0}, {80, -5}}), clWhite},
        {2, TDrawOp::Polygon, Pts({{80, 5}, {100, 0}, {80, -5}}), clBlue},
        {3, TDrawOp::Polyline, Pts({{80, 5}, {100, 0}, {80, -5}}), clBlue},
        {4, TDrawOp::Ellipse, Pts({{89, -6}, {101, 6}}), clWhite},
        {5, TDrawOp::Ellipse, Pts({{89, -6}, {101, 6}}), clBlue},
        {6, TDrawOp::Polygon, Pts({{89, 0}, {95, 6}, {101, 0}, {95, -6}}), clWhite},
        {7, TDrawOp::Polygon, Pts({{89, 0}, {95, 6}, {101, 0}, {95, -6}}), clBlue},
        {8, TDrawOp::Polygon, Pts({{89, 6}, {89, -6}, {101, -6}, {101, 6}}), clWhite},
        {9, TDrawOp::Polygon, Pts({{89, 6}, {89, -6}, {101, -6}, {101, 6}}), clBlue},
        {10, TDrawOp::LineTo, Pts({{101, 6}, {101, -6}}), -1},
    };
    // Unfilled shapes get a white brush, so that they cover the line beneath, and filled ones the
    // line colour. Circle, diamond and square span 2 L = 12 back from E, from 89 to 101. The last
    // case has -1 for its brush, which skips the brush check.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Style);
        TPolyline l;
        // A repeated end point still gives the end its direction.
        SetPoints(l.Points, {{0, 0}, {100, 0}, {100, 0}});
        l.LineColor = clBlue;
        l.EndStyle = static_cast<Byte>(k.Style);
        l.PfeilGroesse = 1;
        TRecordingCanvas c;
        l.Draw(c);
        const auto calls = c.CallsOf(k.Op);
        ASSERT_FALSE(calls.empty());
        // The bar of style 10 is a LineTo, just like the line itself, so the last call is the one
        // compared; this needs the ends to be drawn after the line.
        const TDrawCall& end = calls.back();
        EXPECT_EQ(end.Points, k.Points);
        EXPECT_EQ(end.Pen.Width, 2);
        EXPECT_EQ(end.Pen.Color, clBlue);
        if (k.Brush >= 0) {
            EXPECT_EQ(end.Brush.Style, bsSolid);
            EXPECT_EQ(end.Brush.Color, k.Brush);
        }
    }
}

TEST_F(LineElementTest, NewLinesAndCurvesTakeTheLineDefaults)
{
    // The defaults are taken when an element is constructed, so they must be set before l and b
    // are declared. The numbers all differ, so two swapped fields would show.
    LineDefaults = TLineDefaults{clGreen, clYellow, 5, 3, 1, 4, 7, 2};
    TPolyline l;
    TBezier b;
    for (const auto& [width, color, pattern, two, second, start, end, size] :
         {std::tuple(l.LineWidth, l.LineColor, l.LinePattern, l.Zweifarbig, l.SecondColor, l.StartStyle, l.EndStyle,
                     l.PfeilGroesse),
          std::tuple(b.LineWidth, b.LineColor, b.LinePattern, b.Zweifarbig, b.SecondColor, b.StartStyle, b.EndStyle,
                     b.PfeilGroesse)}) {
        EXPECT_EQ(width, 5);
        EXPECT_EQ(color, clGreen);
        EXPECT_EQ(pattern, 3);
        EXPECT_EQ(two, 1);
        EXPECT_EQ(second, clYellow);
        EXPECT_EQ(start, 4);
        EXPECT_EQ(end, 7);
        EXPECT_EQ(size, 2);
    }
    EXPECT_EQ(l.TypeCode, etPolyline);
    EXPECT_EQ(b.TypeCode, etBezier);
    EXPECT_EQ(TPolygon().TypeCode, etPolygon);
    EXPECT_EQ(TLinie().TypeCode, etLinie);
}

// ---------------------------------------------------------------- Bezier curves

TEST_F(LineElementTest, NineControlPointsDrawTwoPiecesInOneCall)
{
    TBezier b;
    // The first piece takes four points and each further one three more, so nine points give two
    // pieces from seven points, ending at point 6, (60, 0). The last two are left over and show up
    // in the control polygon alone.
    for (int i = 0; i < 9; ++i) b.Points.Add(TFloatPoint(10.0f * i, (i % 2) * 10.0f));
    b.Selected = 1;
    TRecordingCanvas c;
    b.Draw(c);
    const auto curves = c.CallsOf(TDrawOp::PolyBezier);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].Points.size(), 7u);
    EXPECT_EQ(curves[0].Points.back(), TPoint(60, 0));
    EXPECT_EQ(curves[0].Pen.Color, SelectionColor);
    // Selected: the whole control polygon first, dotted grey.
    const auto guide = c.CallsOf(TDrawOp::Polyline);
    ASSERT_EQ(guide.size(), 1u);
    EXPECT_EQ(guide[0].Points.size(), 9u);
    EXPECT_EQ(guide[0].Pen.Style, psDot);
    EXPECT_EQ(guide[0].Pen.Color, clSilver);
}

TEST_F(LineElementTest, BezierRegionIsAsWideAsTheLineAtEveryZoom)
{
    // A straight curve along y = 50 from x = 0 to 300, width 2, in an
    // editor mapping of two device pixels per world unit: the band reaches
    // 1 + HitTolerance (2) = 3 world units, 6 pixels, from the centre line.
    TBezier b;
    SetPoints(b.Points, {{0, 50}, {100, 50}, {200, 50}, {300, 50}});
    b.LineWidth = 2;
    // The global scale and the canvas mapping below describe the same zoom, 2000 / 1000 = 2, and
    // have to be changed together.
    DrawScaleX = DrawScaleY = 2;
    TRecordingCanvas c;
    c.SetMapMode(MM_ISOTROPIC);
    c.SetWindowExtEx(1000, 1000);
    c.SetViewportExtEx(2000, 2000);
    const TRegion r = b.GetRegion(c, false);
    // y = 50 is pixel 100. The point at 105 is 5 pixels off and inside the band of 6; 108 and 92
    // are 8 off and outside.
    EXPECT_TRUE(r.Contains(300, 100));
    EXPECT_TRUE(r.Contains(300, 105));
    EXPECT_FALSE(r.Contains(300, 108));
    EXPECT_FALSE(r.Contains(300, 92));
    // The canvas keeps its mapping.
    EXPECT_EQ(c.GetMapMode(), MM_ISOTROPIC);
    EXPECT_TRUE(b.HitTest(c, 400, 102));

    TFloatRect bounds;
    ControlPointBounds = 1;
    b.GetBounds(c, bounds);
    // With this switch on, the bounds are those of the bare control points, here without height.
    // With it off they also cover the line width and reach at least 2 units past the points to
    // every side.
    EXPECT_EQ(bounds, TFloatRect(0, 50, 300, 50));
    ControlPointBounds = 0;
    b.GetBounds(c, bounds);
    EXPECT_LE(bounds.X1, -2);
    EXPECT_GE(bounds.X2, 302);
    EXPECT_LE(bounds.Y1, 48);
    EXPECT_GE(bounds.Y2, 52);
}

TEST_F(LineElementTest, BezierSnapsAndConnectsAtItsEndsOnly)
{
    TBezier b;
    SetPoints(b.Points, {{0, 0}, {100, 0}, {200, 0}, {300, 0}});
    TFloatPoint p(102, 3);
    // (102, 3) is close to the control point (100, 0), but that point only shapes the curve, so
    // there is no snap even with the switch off. A polyline does snap to such a middle point.
    EXPECT_FALSE(b.SnapToPoint(p));
    p = TFloatPoint(297, 2);
    SnapLineEndsOnly = 1;
    EXPECT_TRUE(b.SnapToPoint(p));
    EXPECT_EQ(p, TFloatPoint(300, 0));
    TPointPtrList con;
    b.GetConnectionPoints(con);
    // Compared by address: the result points at the curve's own first and last points and holds no
    // copies.
    EXPECT_EQ(con, (TPointPtrList{b.Points.Ptr(0), b.Points.Ptr(3)}));
}

// ---------------------------------------------------------------- segments and regions

TEST_F(LineElementTest, SegmentAtPicksSingleSegments)
{
    TRecordingCanvas c;   // one pixel per unit: tolerance 3, band 4 wide
    TPolyline two;
    SetPoints(two.Points, {{0, 0}, {100, 0}});
    // A line of two points reports no segment even for a point right on it; picking starts at
    // three points.
    EXPECT_EQ(two.SegmentAt(c, TPoint(50, 0)), -1);

    TPolyline three;
    SetPoints(three.Points, {{0, 0}, {100, 0}, {100, 100}});
    EXPECT_EQ(three.SegmentAt(c, TPoint(50, 2)), 0);
    EXPECT_EQ(three.SegmentAt(c, TPoint(98, 50)), 1);
    EXPECT_EQ(three.SegmentAt(c, TPoint(50, 50)), -1);

    TPolygon tri;
    SetPoints(tri.Points, {{0, 0}, {100, 0}, {0, 100}});
    EXPECT_EQ(tri.SegmentAt(c, TPoint(50, 1)), 0);
    // (50, 50) lies on the slanted side from (100, 0) to (0, 100), which is segment 1.
    EXPECT_EQ(tri.SegmentAt(c, TPoint(50, 50)), 1);
    EXPECT_EQ(tri.SegmentAt(c, TPoint(1, 50)), 2);   // the closing segment
    EXPECT_EQ(tri.SegmentAt(c, TPoint(30, 30)), -1);
    EXPECT_TRUE(tri.GetSegmentRegion(c, false, 2).Contains(-3, 50));
    EXPECT_FALSE(tri.GetSegmentRegion(c, false, 2).Contains(-5, 50));
    // The triangle has segments 0 to 2; an index past them gives an empty region instead of
    // failing.
    EXPECT_TRUE(tri.GetSegmentRegion(c, false, 5).IsEmpty());
}

TEST_F(LineElementTest, SegmentBandsAreSharedWithTheOldLine)
{
    TRecordingCanvas c;
    TLinie line;
    line.P1 = TFloatPoint(0, 0);
    line.P2 = TFloatPoint(100, 100);
    TPolyline l;
    SetPoints(l.Points, {{0, 0}, {100, 100}, {200, 100}});
    // Both kinds of line must yield the same band for the same two points, so a change to the
    // band's shape has to reach both.
    EXPECT_EQ(line.GetRegion(c, true), l.GetSegmentRegion(c, true, 0));
    // Wide bands reach 18 units further.
    EXPECT_TRUE(line.GetRegion(c, true).Contains(115, 100));
    EXPECT_FALSE(line.GetRegion(c, false).Contains(115, 100));
    // (50, 52) is about 1.4 units from the diagonal, measured squarely to it.
    EXPECT_TRUE(line.HitTest(c, 50, 52));
}

TEST_F(LineElementTest, PolylineRegionCoversItsLineEnds)
{
    TRecordingCanvas c;
    TPolyline l;
    SetPoints(l.Points, {{0, 0}, {100, 0}});
    l.LineWidth = 2;
    // Six units to the side is outside the bare line. The same point hits once the arrow is set,
    // and 9 units stays outside even then.
    EXPECT_FALSE(l.HitTest(c, 95, 6));
    l.EndStyle = 2;   // the arrow's outline reaches 7 to each side
    l.PfeilGroesse = 1;
    EXPECT_TRUE(l.HitTest(c, 95, 6));
    EXPECT_TRUE(l.HitTest(c, 101, 0));
    EXPECT_FALSE(l.HitTest(c, 95, 9));
}

TEST_F(LineElementTest, PolygonDrawsClosedAndFillsItsRegion)
{
    TPolygon p;
    SetPoints(p.Points, {{0, 0}, {100, 0}, {0, 100}});
    p.NoFill = 0;
    p.FillColor = clRed;
    TRecordingCanvas c;
    p.Draw(c);
    const auto polys = c.CallsOf(TDrawOp::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    // The first point is not repeated at the end: the polygon call closes the figure itself.
    EXPECT_EQ(polys[0].Points, Pts({{0, 0}, {100, 0}, {0, 100}}));
    EXPECT_EQ(polys[0].Brush.Color, clRed);
    EXPECT_TRUE(p.HitTest(c, 30, 30));
    p.NoFill = 1;
    // Without a fill the inside no longer belongs to the region, so a click there passes through
    // to what lies behind.
    EXPECT_FALSE(p.HitTest(c, 30, 30));
    // Two points draw as an open line.
    SetPoints(p.Points, {{0, 0}, {100, 0}});
    c.Clear();
    p.Draw(c);
    EXPECT_EQ(c.CallsOf(TDrawOp::Polyline).size(), 1u);
    EXPECT_TRUE(c.CallsOf(TDrawOp::Polygon).empty());
}

TEST_F(LineElementTest, EndsOnlySnappingIgnoresMiddleVertices)
{
    TPolyline l;
    SetPoints(l.Points, {{0, 0}, {100, 0}, {100, 100}});
    TFloatPoint p(102, 3);
    SnapLineEndsOnly = 1;
    // (102, 3) is near the corner (100, 0), which is not an end and is passed over while the
    // switch is on.
    EXPECT_FALSE(l.SnapToPoint(p));
    p = TFloatPoint(98, 97);
    EXPECT_TRUE(l.SnapToPoint(p));
    EXPECT_EQ(p, TFloatPoint(100, 100));
    SnapLineEndsOnly = 0;
    // A successful snap overwrites p with the vertex, so p is set again before the next try.
    p = TFloatPoint(102, 3);
    EXPECT_TRUE(l.SnapToPoint(p));
    EXPECT_EQ(p, TFloatPoint(100, 0));
}

TEST_F(LineElementTest, OldLineKeepsALengthAfterScaling)
{
    TLinie line;
    line.P1 = TFloatPoint(10, 10);
    line.P2 = TFloatPoint(20, 10);
    line.Scale(TFloatPoint(10, 10), 0, 0);
    EXPECT_EQ(line.P1, TFloatPoint(10, 10));
    // Factors of 0 would put P2 on top of P1 at (10, 10); it is kept one unit away in both
    // directions, at (11, 11), so the line can still be seen and picked.
    EXPECT_EQ(line.P2, TFloatPoint(11, 11));
    // Drawn in the canvas's mapping, back and forth.
    TRecordingCanvas c;
    line.Draw(c);
    EXPECT_EQ(Strokes(c), (std::vector<std::string>{"M 10,10", "L 10,10-11,11", "L 11,11-10,10"}));
}

// ---------------------------------------------------------------- records

TEST_F(LineElementTest, PolylineAndBezierRecordsByteForByte)
{
    TPolyline l;
    SetPoints(l.Points, {{1.5f, 2.25f}, {10, -3}});
    l.LineWidth = 3;
    l.LineColor = 0x123456;
    l.LinePattern = 4;
    l.SecondColor = clLime;
    l.Zweifarbig = 1;
    l.StartStyle = 2;
    l.EndStyle = 5;
    l.PfeilGroesse = 2;
    // The stored number is the index of the last point, so two points are written as 1. After the
    // points come the second colour, one byte each for two-colour use, start style and end style,
    // and the arrow size as four bytes.
    const QByteArray expected = CommonPart(0, 1, 3, 0x123456, 4) + LE32(1) + PointBytes(1.5f, 2.25f) +
                                PointBytes(10, -3) + LE32(clLime) + Bytes({1, 2, 5}) + LE32(2);
    TMemoryStream s;
    l.SaveToStream(s);
    EXPECT_EQ(Hex(s.Data()), Hex(expected));

    s.SetPosition(0);
    TPolyline r;
    r.LoadFromStream(s);
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_EQ(r.Points.Values(), l.Points.Values());
    EXPECT_EQ(std::tuple(r.LineWidth, r.LineColor, r.LinePattern, r.SecondColor, r.Zweifarbig, r.StartStyle,
                         r.EndStyle, r.PfeilGroesse),
              std::tuple(3, 0x123456, Byte(4), clLime, Byte(1), Byte(2), Byte(5), 2));

    // A Bezier curve has the same layout, in every version, never rounded.
    SchematicFileVersion = 49;
    // At version 49 a polyline would be rounded and have no tail after its points. The curve must
    // still read its tail, keep 1.5 and 2.25, and leave just the four extra bytes.
    TMemoryStream bs(expected + QByteArray("next"));
    TBezier b;
    b.LoadFromStream(bs);
    EXPECT_EQ(bs.Remaining(), 4);
    EXPECT_EQ(b.Points.Values(), l.Points.Values());
    EXPECT_EQ(b.PfeilGroesse, 2);
    SchematicFileVersion = 62;
    TMemoryStream bw;
    b.SaveToStream(bw);
    EXPECT_EQ(Hex(bw.Data()), Hex(expected));
}

TEST_F(LineElementTest, OlderPolylineLayouts)
{
    const QByteArray head = CommonPart() + LE32(1) + PointBytes(2.5f, 3.5f) + PointBytes(10.4f, -7.5f);
    struct {
        int Version;
        QByteArray Tail;
        TColor Second;
        Byte Two;
    } cases[] = {
        {49, {}, 0xFF, 0},                            // no second colour yet
        {55, LE32(clLime) + Bytes({1}), clLime, 1},   // second colour, no line ends
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Version);
        SchematicFileVersion = k.Version;
        TMemoryStream s(head + k.Tail + QByteArray("X"));
        TPolyline l;
        // Set to a value the record does not hold, to show that loading resets fields which an
        // older layout lacks instead of leaving what was there.
        l.StartStyle = 3;
        l.LoadFromStream(s);
        EXPECT_EQ(s.Remaining(), 1);
        // Halves go to the even neighbour.
        EXPECT_EQ(l.Points.Values(), (std::vector<TFloatPoint>{{2, 4}, {10, -8}}));
        EXPECT_EQ(l.SecondColor, k.Second);
        EXPECT_EQ(l.Zweifarbig, k.Two);
        EXPECT_EQ(l.StartStyle, 0);
        EXPECT_EQ(l.EndStyle, 0);
        EXPECT_EQ(l.PfeilGroesse, 1);
    }
}

TEST_F(LineElementTest, PolygonAndOldLineRecords)
{
    // Three points are stored as 2, and the record ends with them: a polygon has no second colour
    // or line ends.
    const QByteArray poly = CommonPart(1, 0, 2, 0, 0, clRed, 4) + LE32(2) + PointBytes(0.5f, 0) +
                            PointBytes(100, 1.5f) + PointBytes(0, 100);
    TMemoryStream s(poly);
    TPolygon p;
    p.LoadFromStream(s);
    EXPECT_EQ(p.Points.Values(), (std::vector<TFloatPoint>{{0.5f, 0}, {100, 1.5f}, {0, 100}}));
    EXPECT_EQ(p.FillStyle, 4);
    TMemoryStream w;
    p.SaveToStream(w);
    EXPECT_EQ(Hex(w.Data()), Hex(poly));
    SchematicFileVersion = 59;
    // The same bytes are read again as version 59, which rounds: 0.5 goes to 0 and 1.5 to 2. The
    // element is reused, so loading has to replace its points and not add to them.
    s.SetPosition(0);
    p.LoadFromStream(s);
    EXPECT_EQ(p.Points.Values(), (std::vector<TFloatPoint>{{0, 0}, {100, 2}, {0, 100}}));

    // The old line is always rounded on reading.
    SchematicFileVersion = 62;
    const QByteArray line = CommonPart(0, 1, 4, clBlue, 2, 0xFFFFFF, 0, 1) + PointBytes(1.5f, 2.5f) +
                            PointBytes(30.2f, -4.6f);
    TMemoryStream ls(line);
    TLinie l;
    l.LoadFromStream(ls);
    EXPECT_EQ(ls.Remaining(), 0);
    // 1.5 and 2.5 both go to the even 2, 30.2 to 30 and -4.6 to -5. Saving writes these rounded
    // values, so this record does not come back byte for byte.
    EXPECT_EQ(l.P1, TFloatPoint(2, 2));
    EXPECT_EQ(l.P2, TFloatPoint(30, -5));
    EXPECT_EQ(l.LinePattern, 2);
    EXPECT_EQ(l.Background, 1);
    TMemoryStream lw;
    l.SaveToStream(lw);
    EXPECT_EQ(Hex(lw.Data()), Hex(CommonPart(0, 1, 4, clBlue, 2, 0xFFFFFF, 0, 1) + PointBytes(2, 2) + PointBytes(30, -5)));
}

TEST_F(LineElementTest, DamagedPointCountsEndTheRecord)
{
    // The number of points is the stored value plus one: -2 would mean -1 points, 5 means six
    // where two follow, and 0x7FFFFFFF plus one no longer fits in 32 bits. The last value is the
    // lowest negative one.
    for (const std::int32_t stored : {-2, 5, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000u)}) {
        SCOPED_TRACE(stored);
        const QByteArray rec = CommonPart() + LE32(stored) + PointBytes(0, 0) + PointBytes(1, 1);
        // Each element reads from its own stream, since a failed read leaves the position moved.
        TMemoryStream a(rec), b(rec), c(rec);
        TPolyline l;
        EXPECT_THROW(l.LoadFromStream(a), EReadError);
        TPolygon p;
        EXPECT_THROW(p.LoadFromStream(b), EReadError);
        TBezier z;
        EXPECT_THROW(z.LoadFromStream(c), EReadError);
    }
    // A stored count of minus one is an empty list, drawn as nothing.
    TMemoryStream s(CommonPart() + LE32(-1) + LE32(0) + Bytes({0, 0, 0}) + LE32(1));
    TPolyline l;
    l.LoadFromStream(s);
    EXPECT_TRUE(l.Points.Empty());
    TRecordingCanvas c;
    l.Draw(c);
    EXPECT_TRUE(Strokes(c).empty());
    EXPECT_TRUE(l.GetRegion(c, false).IsEmpty());
}

// ---------------------------------------------------------------- records

TEST(PolylineRecord, LongPointListsReadBackAcrossPartsAndAShortOneFails)
{
    // 70 points: beyond the four held in the list itself and across the
    // parts the reader takes at a time.
    TPolyline l;
    l.Points.Clear();
    // Steps of 2.5 and 0.25 are exact as floats, so the points can be compared for equality, and
    // the fractions would reveal any rounding.
    for (int i = 0; i < 70; ++i) l.Points.Add(TFloatPoint(i * 2.5f, -i * 0.25f));
    TMemoryStream s;
    l.SaveToStream(s);
    const QByteArray bytes = s.Data();

    TMemoryStream in(bytes);
    TPolyline r;
    r.LoadFromStream(in);
    ASSERT_EQ(r.Points.Count(), 70);
    for (int i = 0; i < 70; ++i) EXPECT_EQ(r.Points[i], l.Points[i]) << i;
    TMemoryStream again;
    r.SaveToStream(again);
    EXPECT_EQ(again.Data(), bytes);

    // Cut inside the last part of the points: a damaged record.
    TMemoryStream cut(bytes.left(23 + 4 + 8 * 65));
    // The cut keeps the 23 bytes of the common part, the 4 of the count and 65 points of 8 bytes.
    // The count still promises 70, so five points are missing.
    TPolyline c;
    EXPECT_THROW(c.LoadFromStream(cut), EReadError);
}
