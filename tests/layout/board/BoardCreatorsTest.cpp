#include "BoardTestSupport.h"

#include "layout/board/BoardCreators.h"

#include <gtest/gtest.h>

// Every bend mode in every quadrant: L at the origin, C at (+-300, +-100)
// (m = 100) and at (+-100, +-300).
TEST(BoardCreators, BendPointOfEveryModeAndQuadrant)
{
    struct TCase {
        int Mode;
        TPoint C;
        TPoint Bend;
    };
    const TPoint L(1000, -1000);
    const TCase cases[] = {
        {0, {1300, -900}, {1200, -1000}},  {0, {700, -900}, {800, -1000}},   {0, {1300, -1100}, {1200, -1000}},
        {0, {700, -1100}, {800, -1000}},   {0, {1100, -700}, {1000, -800}},  {1, {1300, -900}, {1100, -900}},
        {1, {700, -900}, {900, -900}},     {1, {1300, -1100}, {1100, -1100}}, {1, {700, -1100}, {900, -1100}},
        {1, {1100, -700}, {1100, -900}},   {2, {1300, -900}, {1000, -900}},  {3, {1300, -900}, {1300, -1000}},
        {4, {1300, -900}, {1300, -900}},   {0, {1000, -1000}, {1000, -1000}}, {2, {1300, -1000}, {1000, -1000}},
    };
    for (const TCase& c : cases) EXPECT_EQ(BendPoint(c.Mode, L, c.C), c.Bend) << "mode " << c.Mode << " to " << c.C.X << "," << c.C.Y;
}

TEST(BoardCreators, DraggedRingRadiiNeverGoBelowZero)
{
    struct TCase {
        int R, Width, Outer, Inner;
    };
    const TCase cases[] = {
        {6, 10, 11, 1},      // the ring is the track width wide around the drag radius
        {6, 12, 12, 0},
        {6, 80, 46, 0},      // 46 - 80 would be -34: a disc, stored as one
        {100, 81, 140, 59},  // odd widths halve toward zero
        {2000000000, 400, 2000000200, 1999999800},
    };
    for (const TCase& c : cases) {
        const TRingRadii r = DraggedRingRadii(c.R, c.Width);
        EXPECT_EQ(r.Outer, c.Outer) << c.R << " " << c.Width;
        EXPECT_EQ(r.Inner, c.Inner) << c.R << " " << c.Width;
    }
}

// The drag radius is the larger axis distance, whichever way the drag goes,
// and stays within 32 bits across the whole coordinate range.
TEST(BoardCreators, RingDragRadiusIsTheLargerAxisDistance)
{
    struct TCase {
        TPoint Centre, P;
        std::int32_t R;
    };
    const TCase cases[] = {
        {{1000, -1000}, {1006, -1002}, 6},
        {{1000, -1000}, {997, -1009}, 9},
        {{1000, -1000}, {1000, -1000}, 0},
        {{INT32_MIN, 0}, {INT32_MAX, 0}, INT32_MAX},
    };
    for (const TCase& c : cases) EXPECT_EQ(RingDragRadius(c.Centre, c.P), c.R) << c.P.X << "," << c.P.Y;
}

TEST(BoardCreators, AreasWorthKeeping)
{
    struct TCase {
        std::vector<TPoint> Points;
        bool Kept;
    };
    const TCase cases[] = {
        {{{0, 0}, {254, 0}, {254, -254}, {0, 0}}, true},
        {{{0, 0}, {254, -254}, {508, -508}, {0, 0}}, true},     // one diagonal line is kept
        {{{0, 0}, {254, 0}, {508, 0}, {0, 0}}, false},           // horizontal
        {{{0, 0}, {0, -254}, {0, -508}, {0, 0}}, false},         // vertical
        {{{0, 0}, {254, 0}, {0, 0}}, false},                     // three points
    };
    for (const TCase& c : cases) {
        const auto a = MakeArea(c.Points);
        EXPECT_EQ(AreaWorthKeeping(*a), c.Kept) << c.Points.size();
    }
}

// Each creator appends one object with the tool values and takes one undo step.
TEST(BoardCreators, CreatorsAppendOneObjectWithOneUndoStep)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    doc.ActiveLayer = 2;
    doc.TrackWidth = 50;
    doc.FreistanzOffset = 33;
    doc.PadForm = pfOctagon;

    const int area = CreateArea(doc, true);
    TObjekt& a = *(*doc.Objekte)[static_cast<size_t>(area)];
    EXPECT_EQ(a.Kind, okArea);
    EXPECT_EQ(a.Layer, 1);          // a keep-out area lies on the copper layer of its side
    EXPECT_EQ(a.Sperrflaeche, 1);
    EXPECT_EQ(a.Width, 50);
    EXPECT_EQ(a.Freistanz, 33);
    EXPECT_EQ(doc.UndoList->size(), 1u);

    const int smd = CreateSmdPad(doc, TPoint(100, -200), 150, 60);
    const TObjekt& s = *(*doc.Objekte)[static_cast<size_t>(smd)];
    EXPECT_EQ(s.Kind, okSmdPad);
    EXPECT_EQ(TPoint(s.X, s.Y), TPoint(100, -200));
    EXPECT_EQ(TPoint(s.X2, s.Y2), TPoint(150, 60));
    EXPECT_EQ(s.Freistanz, 33);

    const int ring = CreateRing(doc, TPoint(0, -500), 46, 0);
    const TObjekt& r = *(*doc.Objekte)[static_cast<size_t>(ring)];
    EXPECT_EQ(r.Kind, okRing);
    EXPECT_EQ(r.Form, pfOctagon);
    EXPECT_EQ(TPoint(r.X2, r.Y2), TPoint(46, 0));
    EXPECT_EQ(r.Angle, r.Width);    // a full ring
    EXPECT_EQ(doc.UndoList->size(), 3u);

    // A plated pad is a pair, one step: the twin on the other side, without rubber bands.
    doc.ActiveLayer = 1;
    const int pad = CreatePad(doc, TPoint(1000, -1000), 90, 30, true);
    ASSERT_EQ(doc.Objekte->size(), 5u);
    TObjekt& p = *(*doc.Objekte)[static_cast<size_t>(pad)];
    TObjekt& q = *doc.Objekte->back();
    EXPECT_EQ(p.Twin, &q);
    EXPECT_EQ(q.Twin, &p);
    EXPECT_EQ(q.Layer, 3);
    EXPECT_EQ(TPoint(q.X, q.Y), TPoint(1000, -1000));
    EXPECT_EQ(TPoint(q.X2, q.Y2), TPoint(90, 30));
    EXPECT_EQ(doc.UndoList->size(), 4u);
    // A pad with a twin is left alone.
    MakeTwinPad(doc, pad, *doc.Objekte);
    EXPECT_EQ(doc.Objekte->size(), 5u);

    DropLastUndo(doc);
    EXPECT_EQ(doc.UndoList->size(), 3u);
}

TEST(BoardCreators, RegularPolygonRepeatsItsFirstCorner)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    TRegularPolygon p;
    p.Corners = 4;
    p.Radius = 1.0;
    p.AngleOffset = 0;
    p.LineWidth = 0.3;
    const TPoint c(5000, -5000);
    const int i = CreateRegularPolygon(doc, c, p, false);
    const TObjekt& t = *(*doc.Objekte)[static_cast<size_t>(i)];
    EXPECT_EQ(t.Kind, okTrack);
    EXPECT_EQ(t.Width, 30);
    const std::vector<TPoint> square = {{5100, -5000}, {5000, -4900}, {4900, -5000}, {5000, -5100}, {5100, -5000}};
    EXPECT_EQ(t.Points, square);
    // The tool's figure draws the same outline.
    EXPECT_EQ(PolygonOutline(p, c), square);
    EXPECT_EQ(doc.UndoList->size(), 1u);

    // Filled, with an offset of 45 degrees: an area through the diagonal corners.
    p.Filled = true;
    p.AngleOffset = 45;
    const TObjekt& a = *(*doc.Objekte)[static_cast<size_t>(CreateRegularPolygon(doc, c, p, false))];
    EXPECT_EQ(a.Kind, okArea);
    EXPECT_EQ(a.Points.size(), 5u);
    EXPECT_EQ(a.Points[0], TPoint(5071, -4929));
    EXPECT_EQ(a.Points[2], TPoint(4929, -5071));
    EXPECT_EQ(doc.UndoList->size(), 2u);
}
