// The edit tool's arithmetic and vertex commands.
#include "layout/board/NodeEdits.h"

#include "BoardTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Shortcuts for the checks below. At looks an object up afresh by its list index without a range
// check, so the index must belong to an object already in the list.
struct TEditBoard : TTestBoard {
    TObjekt& At(int I) { return *(*Doc.Objekte)[static_cast<size_t>(I)]; }
    size_t UndoDepth() const { return Doc.UndoList->size(); }
};

} // namespace

TEST(NodeEdits, RingAngleAtCountsCounterClockwiseFromPlusX)
{
    // The centre lies off the origin, so an angle that forgot to subtract it would fail. The
    // offset (100, -1) is about 0.6 degrees below the axis and must wrap to 359; the centre itself
    // has no direction and counts as 0.
    auto ring = MakeRing({1000, -1000}, 300, 200, 0, 0);
    struct TCase {
        int DX, DY, Angle;
    };
    const TCase cases[] = {{100, 0, 0},     {0, 100, 90},     {-100, 0, 180}, {0, -100, 270},
                           {100, 100, 45},  {-100, 100, 135}, {-100, -100, 225}, {100, -100, 315},
                           {100, -1, 359},  {0, 0, 0}};
    for (const TCase& c : cases)
        EXPECT_EQ(RingAngleAt(*ring, {1000 + c.DX, -1000 + c.DY}), c.Angle) << c.DX << "," << c.DY;
}

TEST(NodeEdits, MoveOffsetStaysOnTheBoardAlsoAfterSnapping)
{
    // Selection 100..300 x -400..-200 on a board of 10000 x 8000.
    const TRect sel(100, -400, 300, -200);
    EXPECT_EQ(LimitMoveOffset({-500, 0}, sel, 10000, 8000), TPoint(-100, 0));   // stops at x = 0
    EXPECT_EQ(LimitMoveOffset({20000, 0}, sel, 10000, 8000), TPoint(9700, 0));
    EXPECT_EQ(LimitMoveOffset({0, 500}, sel, 10000, 8000), TPoint(0, 200));      // upper edge at y = 0
    // The board runs down from y = 0 to -8000, so the lower edge at -400 has 7600 left.
    EXPECT_EQ(LimitMoveOffset({0, -9000}, sel, 10000, 8000), TPoint(0, -7600));
    EXPECT_EQ(LimitMoveOffset({50, -60}, sel, 10000, 8000), TPoint(50, -60));
    // -100 snaps to -127 on a 1.27 mm grid: limited again it stays -100.
    EXPECT_EQ(MoveOffsetFor({-500, 0}, sel, 10000, 8000, 127, false), TPoint(-100, 0));
    // -140 is limited to -100 before it snaps, and -100 is less than half a step of 254, so it
    // snaps to 0. Snapping first would give -254, limited to -100.
    EXPECT_EQ(MoveOffsetFor({-140, 0}, sel, 10000, 8000, 254, false), TPoint(0, 0));
    // 300 and 140 both round to one step of 254. The upper edge is at -300 here, since from -200
    // the step up would be cut to 200.
    EXPECT_EQ(MoveOffsetFor({300, 140}, {100, -400, 300, -300}, 10000, 8000, 254, false), TPoint(254, 254));
    EXPECT_EQ(MoveOffsetFor({301, 0}, sel, 10000, 8000, 254, true), TPoint(301, 0));
}

TEST(NodeEdits, SelectInRectTakesTouchedObjectsOfVisibleLayersWithTheirGroups)
{
    TEditBoard b;
    b.Add(MakePad({1000, -1000}));                                   // 0 inside
    b.Add(MakeTrack({{1500, -1500}, {5000, -1500}}));                // 1 reaches in
    b.Add(MakeTrack({{1000, -3000}, {5000, -3000}}, 80, 2));         // 2 hidden layer
    TObjekt& g1 = b.Add(MakePad({8000, -1000}));                     // 3 outside, grouped with 4
    TObjekt& g2 = b.Add(MakePad({1200, -1200}));                     // 4 inside
    g1.Groups = {5};
    g2.Groups = {5};
    // A diagonal whose bounds meet the frame but whose region does not.
    b.Add(MakeTrack({{2500, -100}, {5000, -2600}}, 20));             // 5
    b.Doc.ObjekteChanged();
    // The corners may come right to left. The flags count layers from 1, so the 0 hides layer 2
    // and with it track 2, which crosses the frame. Pad 3 is taken only because it shares group 5
    // with pad 4.
    SelectInRect(b.Doc, {2000, -500}, {500, -3500}, {1, 0, 1, 1});
    std::vector<int> selected;
    for (int i = 0; i < 6; ++i)
        if (b.At(i).Selected) selected.push_back(i);
    EXPECT_EQ(selected, (std::vector<int>{0, 1, 3, 4}));
}

TEST(NodeEdits, VertexCommandsAndTheirEnabling)
{
    TEditBoard b;
    b.Doc.Raster = 254;
    TObjekt& two = b.Add(MakeTrack({{0, 0}, {1000, -1000}}));
    TObjekt& three = b.Add(MakeTrack({{0, 0}, {1000, -1000}, {2000, 0}}));
    // The vertex menu: removing needs three points, splitting an inner vertex of a track.
    EXPECT_FALSE(CanRemoveNode(two));
    EXPECT_TRUE(CanRemoveNode(three));
    EXPECT_FALSE(CanSplitTrack(two, 0));
    EXPECT_FALSE(CanSplitTrack(two, 1));
    EXPECT_FALSE(CanSplitTrack(three, 0));
    EXPECT_TRUE(CanSplitTrack(three, 1));
    EXPECT_FALSE(CanSplitTrack(three, 2));
    // A refused command must leave no undo step.
    EXPECT_FALSE(RemoveNode(b.Doc, 0, 1));
    EXPECT_EQ(b.UndoDepth(), 0u);

    // The new vertex goes in before vertex 1. 500 / 254 is 1.97, so both coordinates round to two
    // steps, 508.
    ASSERT_TRUE(InsertNode(b.Doc, 0, 1));   // midpoint (500, -500) on the grid
    EXPECT_EQ(two.Points, (std::vector<TPoint>{{0, 0}, {508, -508}, {1000, -1000}}));
    ASSERT_TRUE(InsertNode(b.Doc, 0, 0));   // one step up and to the left of vertex 0
    EXPECT_EQ(two.Points.front(), TPoint(-254, 254));
    ASSERT_TRUE(RemoveNode(b.Doc, 0, 0));
    ASSERT_TRUE(SnapNode(b.Doc, 0, 2));
    EXPECT_EQ(two.Points, (std::vector<TPoint>{{0, 0}, {508, -508}, {1016, -1016}}));
    // Two insertions, one removal and one snap, a step each.
    EXPECT_EQ(b.UndoDepth(), 4u);
}

TEST(NodeEdits, SplitLandsOnTheActiveLayerAsOneUndoStep)
{
    TEditBoard b;
    b.Doc.ActiveLayer = 3;
    b.Doc.FreistanzOffset = 55;
    b.Add(MakeTrack({{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}}, 120, 1));
    // Both parts keep vertex 1. The result is the index of the new track, whose points run from
    // the old far end back to the split; its layer and clearance come from the document, its width
    // from the source.
    const int added = SplitTrack(b.Doc, 0, 1);
    ASSERT_EQ(added, 1);
    EXPECT_EQ(b.At(0).Points, (std::vector<TPoint>{{0, 0}, {1000, 0}}));
    const TObjekt& t = b.At(1);
    EXPECT_EQ(t.Points, (std::vector<TPoint>{{3000, 0}, {2000, 0}, {1000, 0}}));
    EXPECT_EQ(t.Layer, 3);
    EXPECT_EQ(t.Width, 120);
    EXPECT_EQ(t.Freistanz, 55);
    EXPECT_TRUE(t.Groups.empty());
    EXPECT_EQ(b.UndoDepth(), 1u);
    // A single undo has to take away the new track and give the old one its points back.
    ASSERT_TRUE(b.Doc.Undo());
    ASSERT_EQ(b.Doc.Objekte->size(), 1u);
    EXPECT_EQ(b.At(0).Points.size(), 4u);
    EXPECT_EQ(SplitTrack(b.Doc, 0, 3), -1);
}
