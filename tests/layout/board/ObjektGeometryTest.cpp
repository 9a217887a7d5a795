/*
 * Checks the geometry of board objects: segment outlines, bounding rectangles, regions and hit
 * tests, vertex handles, turns, mirrors and getters. Expected values are worked out by hand or
 * computed a second way, as wide saturating sums or as a union over a text's strokes. Objects come
 * from helpers and many then have fields changed directly, so results have to follow from the
 * fields as they stand at the call. Without a canvas, outlines are in board units with y up; a
 * canvas whose view mapping was set first turns them into pixels and gives hit tests a tolerance
 * in pixels.
 */
#include "BoardTestSupport.h"

#include "layout/board/BoardEdits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace {

std::vector<TPoint> Outline(const TObjekt& O, TPoint A, TPoint B, const TCanvas* C = nullptr)
{
    const auto o = SegmentOutline(O, A, B, C);
    return std::vector<TPoint>(o.begin(), o.end());
}

} // namespace

TEST(SegmentOutline, HorizontalSegmentAndZeroLengthSegment)
{
    TObjekt t;
    InitTrack(t, 20, 1);
    // Half the width is 10, and 10 / sqrt(2) = 7.07 gives the 7. Five points go round the start
    // from its left side to its right, then five round the end; the order is part of the check.
    EXPECT_EQ(Outline(t, TPoint(0, 0), TPoint(100, 0)),
              (std::vector<TPoint>{{0, 10}, {-7, 7}, {-10, 0}, {-7, -7}, {0, -10}, {100, -10}, {107, -7}, {110, 0},
                                   {107, 7}, {100, 10}}));
    // Two equal points: the octagon of radius w around the point.
    EXPECT_EQ(Outline(t, TPoint(50, 50), TPoint(50, 50)),
              (std::vector<TPoint>{{40, 50}, {43, 43}, {50, 40}, {57, 43}, {60, 50}, {60, 50}, {57, 57}, {50, 60},
                                   {43, 57}, {40, 50}}));
    // A zero-length track segment therefore has a region.
    auto dot = MakeTrack({TPoint(50, 50), TPoint(50, 50)}, 20);
    EXPECT_TRUE(PtInRegion(ObjektRegion(*dot, nullptr), 55, 50));
    EXPECT_FALSE(PtInRegion(ObjektRegion(*dot, nullptr), 62, 50));
}

TEST(SegmentOutline, WidthZeroIsOneUnitOrOnePixel)
{
    TObjekt t;
    InitTrack(t, 0, 1);
    EXPECT_EQ(Outline(t, TPoint(0, 0), TPoint(100, 0))[0], TPoint(0, 1));
    TLayoutDocument doc;
    TRecordingCanvas c;
    doc.SetViewMapping(c);   // zoom 0.1: a pixel is 10 units
    // The 1000 units become 100 pixels, so point 5, the first at the far end, lands at x = 100. It
    // lies below the line on the board, which is +1 in device coordinates.
    const auto dev = Outline(t, TPoint(0, 0), TPoint(1000, 0), &c);
    EXPECT_EQ(dev[0], TPoint(0, -1));   // (0, 10) on the board, y up
    EXPECT_EQ(dev[5], TPoint(100, 1));
}

TEST(ObjektBounds, ByKindWithClearance)
{
    auto track = MakeTrack({TPoint(100, 200), TPoint(500, -300)}, 80);
    track->Freistanz = 40;
    // Half the width plus the clearance is 40 + 40 = 80 on each side: 100 - 80 = 20 and 200 + 80 =
    // 280.
    EXPECT_EQ(ObjektBounds(*track), TRect(20, -380, 580, 280));
    track->Width = 0;   // a zero width counts as 40 wide
    EXPECT_EQ(ObjektBounds(*track), TRect(40, -360, 560, 260));
    EXPECT_EQ(ObjektBounds(*MakeTrack({TPoint(1, 1)})), TRect());

    auto pad = MakePad(TPoint(0, 0), 100, 40, 1, pfOblongH);
    pad->Freistanz = 40;
    // The long half axis is twice the radius, and the clearance doubles with it: 2 * 100 + 2 * 40
    // = 280, against 100 + 40 = 140 across.
    EXPECT_EQ(ObjektBounds(*pad), TRect(-280, -140, 280, 140));
    pad->Form = pfOctOblongV;
    EXPECT_EQ(ObjektBounds(*pad), TRect(-140, -280, 140, 280));
    pad->Form = 12;   // unknown shape: as the round ones
    EXPECT_EQ(ObjektBounds(*pad), TRect(-140, -140, 140, 140));

    auto smd = MakeSmd(TPoint(1000, 1000), 101, 50);
    smd->Freistanz = 10;
    EXPECT_EQ(ObjektBounds(*smd), TRect(940, 965, 1060, 1035));   // round(50.5) = 50

    auto ring = MakeRing(TPoint(0, 0), 100, 60, 0, 0);
    ring->Freistanz = 40;
    EXPECT_EQ(ObjektBounds(*ring), TRect(-140, -140, 140, 140));
}

namespace {

// Bounds as plain saturating arithmetic gives them: sums in 64 bits,
// clamped to 32, then put in order.
TRect SaturatedBox(long long L, long long T, long long R, long long B)
{
    auto sat = [](long long V) { return static_cast<std::int32_t>(std::clamp<long long>(V, INT_MIN, INT_MAX)); };
    TRect r(sat(L), sat(T), sat(R), sat(B));
    // A negative clearance can turn the box inside out: x = 0, radius 1 and clearance -101 give
    // left 100 and right -100, put in order as -100 and 100. Clamping comes first, so the order is
    // decided on the 32-bit values.
    NormalizeRect(r);
    return r;
}

} // namespace

TEST(ObjektBounds, ExtremeNumbersAsSaturatingArithmetic)
{
    // The ends of the range, small numbers where halving truncates, and odd ones for the rounding.
    // Each triple of position, size and clearance is tried, 14 * 14 * 14 in all.
    const std::int32_t values[] = {INT_MIN, INT_MIN + 1, -1000001, -101, -3, -1, 0, 1, 2, 3, 101, 1 << 29, INT_MAX - 1, INT_MAX};
    for (std::int32_t x : values)
        for (std::int32_t size : values)
            for (std::int32_t c : values) {
                const std::string at = std::to_string(x) + " " + std::to_string(size) + " " + std::to_string(c);
                for (const Byte form : {pfRound, pfOblongH, pfRectV}) {
                    // ~x is -x - 1 and, unlike -x, can't overflow at INT_MIN.
                    auto pad = MakePad(TPoint(x, ~x), 10, 4, 1, form);
                    pad->X2 = size;
                    pad->Freistanz = c;
                    const long long R = size, C = c;
                    long long hx = R + C, hy = R + C;
                    if (form == pfOblongH) hx = 2 * R + 2 * C;
                    if (form == pfRectV) hy = 2 * R + 2 * C;
                    const long long y = ~x;
                    ASSERT_EQ(ObjektBounds(*pad), SaturatedBox(x - hx, y - hy, x + hx, y + hy)) << at;
                }
                auto smd = MakeSmd(TPoint(x, x), 10, 10);
                smd->X2 = size;
                smd->Y2 = size / 3;
                smd->Freistanz = c;
                // In the default rounding mode nearbyint takes halves to the even neighbour: size
                // 101 gives 50, size 3 gives 2.
                const long long hx = static_cast<long long>(std::nearbyint(size / 2.0)) + c;
                const long long hy = static_cast<long long>(std::nearbyint(smd->Y2 / 2.0)) + c;
                ASSERT_EQ(ObjektBounds(*smd), SaturatedBox(x - hx, x - hy, x + hx, x + hy)) << at;

                auto track = MakeTrack({TPoint(x, 5), TPoint(-7, x), TPoint(3, -4)}, size);
                track->Freistanz = c;
                // The halving truncates, so widths -1, 0 and 1 all give 0 and count as 40 wide,
                // while -3 gives -1 and pulls the box inwards.
                const long long m = (size / 2 != 0 ? size / 2 : 20) + static_cast<long long>(c);
                ASSERT_EQ(ObjektBounds(*track), SaturatedBox(std::min(x, -7) - m, std::min(x, -4) - m,
                                                             std::max(x, 3) + m, std::max(x, 5) + m))
                    << at;
            }
}

TEST(ObjektBounds, LayoutTextsAreTheUnionOfTheirStrokes)
{
    TLayoutDocument doc;
    auto strokeUnion = [](const TObjekt& T) {
        TBoundsUnion u;
        for (const auto& c : T.Children) u.Add(ObjektBounds(*c));
        return u.Has ? u.R : TRect();
    };
    // Moved to the ends of the number range, the strokes are clamped there.
    for (const TPoint shift : {TPoint(0, 0), TPoint(INT_MAX, INT_MIN), TPoint(INT_MIN, INT_MAX)}) {
        TObjekt text;
        TLineTextParams p;
        p.Text = "Mobrik 1.5";
        const TPoint origin(300, -3700);
        InitLineText(text, origin, p.Text, 500, 1, 1, 0, 1, false, false);
        // InitLineText leaves the text without strokes; BuildLineText fills the list, so it has to
        // run before the move.
        doc.BuildLineText(p, origin, text.Children);
        ASSERT_GT(text.Children.size(), 4u);
        ObjektMove(text, shift.X, shift.Y);
        for (auto& c : text.Children) c->Freistanz = 30;
        EXPECT_EQ(ObjektBounds(text), strokeUnion(text)) << shift.X;

        // Strokes that differ from the others, and a margin that turns a
        // stroke's box inside out.
        text.Children[2]->Width = 300;
        EXPECT_EQ(ObjektBounds(text), strokeUnion(text)) << shift.X;
        for (auto& c : text.Children) c->Freistanz = -500;
        EXPECT_EQ(ObjektBounds(text), strokeUnion(text)) << shift.X;
        text.Children[3]->Points.resize(1);   // counts as the empty rectangle at the origin
        EXPECT_EQ(ObjektBounds(text), strokeUnion(text)) << shift.X;
    }
}

// A hull holds the region it stands for, for texts of every orientation,
// stroke strength and odd size, with and without (negative) clearance, and
// for the older font texts with their corners in any order; what has no
// plain hull (a stroke of another kind, a text inside a text, no strokes,
// points at the ends of the number range) says so.
TEST(ObjektRegionHull, HoldsTheRegionOfEveryTextKind)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    // False means either that there is no hull or that the region sticks out of it. An empty
    // region fits any hull, so it passes before its bounds are read.
    auto holds = [](const TObjekt& O) {
        TRect h;
        if (!ObjektRegionHull(O, h)) return false;
        const TRegion r = ObjektRegion(O, nullptr);
        if (r.IsEmpty()) return true;
        const TRect b = r.Bounds();
        return b.Left >= h.Left && b.Top >= h.Top && b.Right <= h.Right && b.Bottom <= h.Bottom;
    };
    const double heights[] = {0.13, 0.77, 1.91, 3.33, 12.7};
    const int clearances[] = {0, 17, -25, -300};
    // Strength, style, clearance and position step along with n instead of having loops of their
    // own, which keeps this at 5 * 4 * 4 = 80 texts.
    int n = 0;
    for (const double height : heights)
        for (int turns = 0; turns < 4; ++turns)
            for (int mirror = 0; mirror < 4; ++mirror, ++n) {
                TLineTextParams p;
                p.Text = "Wg|1_%";
                p.Height = height;
                p.Strength = n % 3;
                p.Style = (n / 3) % 3;
                p.QuarterTurns = turns;
                p.MirrorH = mirror & 1;
                p.MirrorV = mirror & 2;
                doc.FreistanzOffset = clearances[n % 4];
                TObjektList l;
                CreateLineText(doc, l, TPoint(1003 + 7 * n, -997 - 3 * n), p);
                TObjekt& t = *l.front();
                // The strokes take the next clearance in the list, so theirs differs from the
                // document's offset in each case.
                for (auto& c : t.Children) c->Freistanz = clearances[(n + 1) % 4];
                SCOPED_TRACE(n);
                ASSERT_GT(t.Children.size(), 3u);
                EXPECT_TRUE(holds(t));
            }
    for (const int c : {0, 40, -60}) {
        TObjekt f;
        f.Kind = okFontText;
        f.X = 1500, f.Y = -900, f.X2 = 1100, f.Y2 = -1301;
        f.Freistanz = c;
        EXPECT_TRUE(holds(f)) << c;
        std::swap(f.X, f.X2);
        EXPECT_TRUE(holds(f)) << c;
    }

    TLineTextParams p;
    p.Text = "Ab";
    TObjektList l;
    CreateLineText(doc, l, TPoint(1000, -1000), p);
    TObjekt& t = *l.front();
    TRect h;
    // Each refusal below should have a single cause, so the kind goes back to okTrack before the
    // text is moved.
    t.Children[1]->Kind = 0;
    EXPECT_FALSE(ObjektRegionHull(t, h));
    t.Children[1]->Kind = okLineText;
    EXPECT_FALSE(ObjektRegionHull(t, h));
    t.Children[1]->Kind = okTrack;
    // Takes the origin from 1000 to INT_MAX - 200, close enough to the end of the range for the
    // hull to be refused.
    ObjektMove(t, INT_MAX - 1200, 0);
    EXPECT_FALSE(ObjektRegionHull(t, h));
    t.Children.clear();
    EXPECT_FALSE(ObjektRegionHull(t, h));
}

TEST(ObjektRegion, RingHitTests)
{
    // Equal start and end angles make a full ring. Its band runs from radius 50 to 100, so 75 is
    // the middle of it.
    const auto full = MakeRing(TPoint(0, 0), 100, 50, 90, 90);
    EXPECT_TRUE(ObjektHitTest(*full, TPoint(75, 0), nullptr, 1.0));
    EXPECT_TRUE(ObjektHitTest(*full, TPoint(0, -75), nullptr, 1.0));
    EXPECT_FALSE(ObjektHitTest(*full, TPoint(0, 0), nullptr, 1.0));     // the hole
    EXPECT_FALSE(ObjektHitTest(*full, TPoint(110, 0), nullptr, 1.0));

    // A quarter arc in the first quadrant, with round ends.
    const auto arc = MakeRing(TPoint(0, 0), 100, 50, 0, 90);
    EXPECT_TRUE(ObjektHitTest(*arc, TPoint(53, 53), nullptr, 1.0));
    EXPECT_FALSE(ObjektHitTest(*arc, TPoint(-53, -53), nullptr, 1.0));
    EXPECT_FALSE(ObjektHitTest(*arc, TPoint(-75, 0), nullptr, 1.0));
    // The end is a circle around (75, 0) with half the band's width, 25, as its radius; 20 below
    // its centre is still inside.
    EXPECT_TRUE(ObjektHitTest(*arc, TPoint(75, -20), nullptr, 1.0));    // the round end
    // A three-quarter arc: the gap is cut out.
    const auto big = MakeRing(TPoint(0, 0), 100, 50, 0, 270);
    EXPECT_TRUE(ObjektHitTest(*big, TPoint(-53, 53), nullptr, 1.0));
    EXPECT_FALSE(ObjektHitTest(*big, TPoint(53, -53), nullptr, 1.0));

    // On a canvas the tolerance is two pixels.
    TLayoutDocument doc;
    TRecordingCanvas c;
    doc.SetViewMapping(c);
    // Two pixels are 20 units at zoom 0.1: 110 is 10 outside the ring and hits, 135 is 35 outside
    // and misses.
    EXPECT_TRUE(ObjektHitTest(*full, TPoint(110, 0), &c, 0.1));
    EXPECT_FALSE(ObjektHitTest(*full, TPoint(135, 0), &c, 0.1));
}

TEST(ObjektRegion, FilledArcsExtendOnlyWithAHole)
{
    // Filled, inner radius 60: the ends reach about 19 degrees further.
    auto filled = MakeRing(TPoint(0, 0), 100, 60, 0, 90, true);
    // The point is 55 from the centre, within the inner radius, and about 10 degrees before the
    // start angle, so it takes the extension to cover it.
    EXPECT_TRUE(ObjektHitTest(*filled, TPoint(54, -10), nullptr, 1.0));
    // Unfilled, the round end has radius 20 around (80, 0), and the point is 28 away from there.
    filled->Filled = 0;
    EXPECT_FALSE(ObjektHitTest(*filled, TPoint(54, -10), nullptr, 1.0));
    // Filled with no inner radius: no extension (and no division by zero).
    const auto pie = MakeRing(TPoint(0, 0), 100, 0, 0, 90, true);
    EXPECT_FALSE(ObjektHitTest(*pie, TPoint(82, -48), nullptr, 1.0));
    EXPECT_TRUE(ObjektHitTest(*pie, TPoint(30, 30), nullptr, 1.0));
}

TEST(ObjektRegion, PadsAreasAndTexts)
{
    const auto oblong = MakePad(TPoint(0, 0), 100, 40, 1, pfOblongH);
    const TRegion r = ObjektRegion(*oblong, nullptr);
    EXPECT_EQ(r.Bounds(), TRect(-200, -100, 200, 100));
    EXPECT_TRUE(PtInRegion(r, 150, 0));
    EXPECT_FALSE(PtInRegion(r, 195, 95));   // rounded corner
    EXPECT_TRUE(ObjektRegion(*MakePad(TPoint(0, 0), 100, 40, 1, 0), nullptr).IsEmpty());

    // A closed area: its outline and its inside.
    const auto area = MakeArea({TPoint(0, 0), TPoint(1000, 0), TPoint(1000, 1000), TPoint(0, 1000)}, 20);
    EXPECT_TRUE(ObjektHitTest(*area, TPoint(500, 500), nullptr, 1.0));
    EXPECT_TRUE(ObjektHitTest(*area, TPoint(-11, 500), nullptr, 1.0));   // the closing edge is copper too
    EXPECT_FALSE(ObjektHitTest(*area, TPoint(1020, 500), nullptr, 1.0));

    TObjekt text;
    InitLineText(text, TPoint(), "", 100, 1, 1, 0, 1, false, false);
    EXPECT_TRUE(ObjektRegion(text, nullptr).IsEmpty());
    EXPECT_EQ(ObjektBounds(text), TRect());
    text.Children.push_back(MakeTrack({TPoint(0, 0), TPoint(100, 0)}, 20));
    text.Children.push_back(MakeTrack({TPoint(0, 500), TPoint(0, 600)}, 20));
    // The first stroke reaches from -10 to 110 across, the second up to 600 + 10; half the width
    // of 20 is added around each.
    EXPECT_EQ(ObjektBounds(text), TRect(-10, -10, 110, 610));
    EXPECT_TRUE(PtInRegion(ObjektRegion(text, nullptr), 0, 550));
}

TEST(ObjektHitNode, HandlesOfTracksAndRings)
{
    const auto t = MakeTrack({TPoint(0, 0), TPoint(5, 0), TPoint(100, 0)}, 20);
    // A handle reaches half the width, 10, to each side: vertex 0 covers -10 up to but not
    // including 10, vertex 1 covers -5 up to 15.
    EXPECT_EQ(ObjektHitNode(*t, TPoint(2, 0), 1.0), 1);   // both handles hold it: the later vertex
    EXPECT_EQ(ObjektHitNode(*t, TPoint(-10, 0), 1.0), 0);
    EXPECT_EQ(ObjektHitNode(*t, TPoint(10, 0), 1.0), 1);
    EXPECT_EQ(ObjektHitNode(*t, TPoint(15, 0), 1.0), -1);  // the edge at x + h is outside
    EXPECT_EQ(ObjektHitNode(*t, TPoint(120, 0), 0.1), 2);  // at least three pixels: 30 units

    const auto arc = MakeRing(TPoint(0, 0), 100, 60, 0, 90);
    // The handles sit on the middle radius, (100 + 60) / 2 = 80, with 0 at the start angle and 1
    // at the end angle. A point on the arc between them is no handle.
    EXPECT_EQ(ObjektHitNode(*arc, TPoint(80, 0), 1.0), 0);
    EXPECT_EQ(ObjektHitNode(*arc, TPoint(0, 85), 1.0), 1);
    EXPECT_EQ(ObjektHitNode(*arc, TPoint(57, 57), 1.0), -1);
    // In the mirrored photo view the scale is negative; handles keep their size.
    EXPECT_EQ(ObjektHitNode(*t, TPoint(120, 0), -0.1), 2);
}

TEST(ObjektTransforms, FourQuarterTurnsAreTheIdentity)
{
    std::vector<std::unique_ptr<TObjekt>> objs;
    auto line = std::make_unique<TObjekt>();
    line->Kind = okLine;
    line->X2 = 100;
    line->Width = 10;
    objs.push_back(std::move(line));
    objs.push_back(MakePad(TPoint(10, 20), 100, 40, 1, pfOblongH));
    objs.push_back(MakeSmd(TPoint(-50, 70), 100, 200));
    // Four turns take a full 360 degrees off both angles, so they must wrap to come back to 30 and
    // 120.
    objs.push_back(MakeRing(TPoint(5, 5), 100, 50, 30, 120));
    objs.push_back(MakeArea({TPoint(0, 0), TPoint(300, 10), TPoint(50, 400)}));
    objs.push_back(MakeTrack({TPoint(1, 2), TPoint(3, 4)}));
    auto font = std::make_unique<TObjekt>();
    font->Kind = okFontText;
    font->X2 = 400;
    font->Y2 = -100;
    font->Angle = 90;
    objs.push_back(std::move(font));
    auto text = std::make_unique<TObjekt>();
    InitLineText(*text, TPoint(7, 8), "A", 500, 1, 1, 2, 1, false, false);
    // InitLineText makes no strokes, so one is added by hand; the turns have to carry it along
    // with the origin.
    text->Children.push_back(MakeTrack({TPoint(7, 8), TPoint(100, 450)}));
    objs.push_back(std::move(text));

    for (auto& o : objs) {
        const std::string before = Snapshot(*o);
        ObjektRotate90(*o, TPoint(123, -45));
        // One turn must change the object, or a turn that did nothing would pass the check after
        // four.
        EXPECT_NE(Snapshot(*o), before) << int(o->Kind);
        for (int i = 0; i < 3; ++i) ObjektRotate90(*o, TPoint(123, -45));
        EXPECT_EQ(Snapshot(*o), before) << int(o->Kind);
    }
}

TEST(ObjektTransforms, TurnsAndMirrors)
{
    // A quarter turn is clockwise with y up.
    auto t = MakeTrack({TPoint(100, 0)});
    ObjektRotate90(*t, TPoint(0, 0));
    EXPECT_EQ(t->Points[0], TPoint(0, -100));

    auto pad = MakePad(TPoint(0, 0), 100, 40, 1, pfOblongH);
    ObjektRotate90(*pad, TPoint());
    EXPECT_EQ(pad->Form, pfOblongV);
    auto smd = MakeSmd(TPoint(0, 0), 100, 200);
    ObjektRotate90(*smd, TPoint());
    EXPECT_EQ(smd->X2, 200);
    EXPECT_EQ(smd->Y2, 100);

    auto arc = MakeRing(TPoint(10, 0), 100, 50, 0, 90);
    ObjektMirrorX(*arc, TPoint(0, 0));
    EXPECT_EQ(arc->X, -10);
    // A ring keeps its start angle in Angle and its end angle in Width. Mirroring reverses the
    // direction, so the ends change places: 180 - 90 = 90 is the new start and 180 - 0 = 180 the
    // new end.
    EXPECT_EQ(arc->Angle, 90);
    EXPECT_EQ(arc->Width, 180);
    arc = MakeRing(TPoint(0, 10), 100, 50, 0, 90);
    ObjektMirrorY(*arc, TPoint(0, 0));
    EXPECT_EQ(arc->Y, -10);
    // Here the start is 360 - 90 = 270 and the end 360 - 0 = 360, which is kept and not brought
    // back to 0.
    EXPECT_EQ(arc->Angle, 270);
    EXPECT_EQ(arc->Width, 360);

    TObjekt font;
    font.Kind = okFontText;
    font.X2 = 100;
    font.Y2 = 50;
    // Each x becomes 400 - x: 0 and 100 turn into 400 and 300, and the smaller one is stored
    // first.
    ObjektMirrorX(font, TPoint(200, 0));
    EXPECT_EQ(font.X, 300);
    EXPECT_EQ(font.X2, 400);

    TObjekt line;
    line.Kind = okLine;
    line.X2 = 100;
    ObjektMirrorX(line, TPoint(0, 0));   // the first end stays the left one
    EXPECT_EQ(line.X, -100);
    EXPECT_EQ(line.X2, 0);

    // A layout text flips its children and its flag, not its origin.
    TObjekt text;
    InitLineText(text, TPoint(50, 0), "A", 500, 1, 1, 0, 1, false, false);
    text.Children.push_back(MakeTrack({TPoint(50, 0), TPoint(150, 0)}));
    ObjektMirrorX(text, TPoint(0, 0));
    EXPECT_EQ(text.X, 50);
    EXPECT_EQ(text.MirrorH, 1);
    EXPECT_EQ(text.Children[0]->Points[1], TPoint(-150, 0));
    // The move adds to the origin as it stands, 50 + 10, and to the flipped stroke, -50 + 10, so
    // both shift by the same amount.
    ObjektMove(text, 10, 20);
    EXPECT_EQ(text.X, 60);
    EXPECT_EQ(text.Children[0]->Points[0], TPoint(-40, 20));
}

TEST(ObjektGeometry, RingPointsAndGetters)
{
    const auto ring = MakeRing(TPoint(1000, 2000), 100, 51, 0, 90);
    EXPECT_EQ(RingAnglePoint(*ring, 0), TPoint(1100, 2000));
    EXPECT_EQ(RingAnglePoint(*ring, 90), TPoint(1000, 2100));
    EXPECT_EQ(RingMidPoint(*ring, 180), TPoint(1000 - 76, 2000));   // 100 - (49 div 2)

    TObjekt partner;
    auto pad = MakePad(TPoint(3, 4), 100, 40, 3, pfSquare);
    pad->Twin = &partner;
    pad->Freistanz = 25;
    TPadData d;
    ObjektGetPadData(*pad, d);
    EXPECT_EQ(d.X, 3);
    EXPECT_EQ(d.DrillRadius, 40);
    EXPECT_EQ(d.OuterRadius, 100);
    EXPECT_EQ(d.Form, pfSquare);
    EXPECT_EQ(d.Layer, 3);
    EXPECT_EQ(d.Clearance, 25);
    EXPECT_EQ(d.Twin, &partner);
    const auto t = MakeTrack({TPoint(1, 1), TPoint(2, 2)}, 33, 4);
    TTrackData td;
    ObjektGetTrackData(*t, td);
    EXPECT_EQ(td.Width, 33);
    // Points refers to the track's own list and isn't a copy, so it must not be used once the
    // track is gone.
    EXPECT_EQ(td.Points, &t->Points);
}
