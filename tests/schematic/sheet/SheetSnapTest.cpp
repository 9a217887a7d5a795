// Snapping on a sheet without a window: the grid, the magnet lines, the
// origin, angle steps, one element entering the sheet, connection points,
// and adding magnet lines.
#include "DenseSheet.h"
#include "platform/KeyState.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Linie.h"
#include "schematic/objects/Polyline.h"
#include "schematic/sheet/Sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

class SheetSnapTest : public ::testing::Test {
protected:
    TSheet S;
    Byte SavedGrid = GridSnap, SavedHidden = MagnetLinesHidden, SavedFixed = MagnetLinesFixed;
    Byte SavedEnds = MoveConnectedEnds, SavedConn = ConnectionSnap;
    int SavedAngle = AngleSnap;
    void SetUp() override
    {
        GridSnap = 1;
        MagnetLinesHidden = 0;
        MagnetLinesFixed = 0;
    }
    void TearDown() override
    {
        GridSnap = SavedGrid;
        MagnetLinesHidden = SavedHidden;
        MagnetLinesFixed = SavedFixed;
        MoveConnectedEnds = SavedEnds;
        ConnectionSnap = SavedConn;
        AngleSnap = SavedAngle;
    }
    TPolyline* AddLine(std::initializer_list<TFloatPoint> Points, bool Selected = false)
    {
        auto p = std::make_unique<TPolyline>();
        for (const TFloatPoint& q : Points) p->Points.Add(q);
        p->Selected = Selected ? 1 : 0;
        S.InstallHooks(p.get());
        TPolyline* raw = p.get();
        S.Elements.push_back(std::move(p));
        return raw;
    }
    void AddVLine(float X)
    {
        S.VMagnetLines.push_back(std::make_unique<THilfsl_V>());
        S.VMagnetLines.back()->X = X;
    }
    void AddHLine(float Y)
    {
        S.HMagnetLines.push_back(std::make_unique<THilfsl_H>());
        S.HMagnetLines.back()->Y = Y;
    }
    TFloatPoint Grid(float X, float Y)
    {
        TFloatPoint r;
        S.SnapToGrid(TFloatPoint(X, Y), r);
        return r;
    }
};

} // namespace

TEST_F(SheetSnapTest, GridFollowsTheOriginAndRoundsHalvesToEven)
{
    const struct {
        float Origin;
        int Grid;
        float In, Out;
    } cases[] = {
        // Origin 100.3 mm: the grid lines lie at 3 + 10k.
        {1003, 10, 57, 53},
        {1003, 10, 58.5f, 63},
        // Halves go to the even multiple.
        {0, 10, 15, 20},
        {0, 10, 25, 20},
        {0, 10, -15, -20},
        // A negative origin keeps its sign in the remainder.
        {-1003, 10, -57, -53},
    };
    for (const auto& c : cases) {
        S.OriginX = S.OriginY = c.Origin;
        S.GridSize = c.Grid;
        const TFloatPoint r = Grid(c.In, c.In);
        EXPECT_FLOAT_EQ(r.X, c.Out) << c.Origin << " " << c.In;
        EXPECT_FLOAT_EQ(r.Y, c.Out) << c.Origin << " " << c.In;
    }
}

TEST_F(SheetSnapTest, GridSnappingOffShiftOrADamagedGridReturnsTheInput)
{
    const TFloatPoint p(57.3f, 12.6f);
    TFloatPoint d;
    GridSnap = 0;
    EXPECT_EQ(Grid(p.X, p.Y), p);
    S.SnapDeltaToGrid(p, d);
    EXPECT_EQ(d, p);
    GridSnap = 1;
    {
        TScriptedKeys shift{VK_SHIFT};
        EXPECT_EQ(Grid(p.X, p.Y), p);
        S.SnapDeltaToGrid(p, d);
        EXPECT_EQ(d, p);
    }
    // A grid below 1 comes only from a damaged file: nothing is divided by it.
    for (int g : {0, -10}) {
        S.GridSize = g;
        EXPECT_EQ(Grid(p.X, p.Y), p);
        S.SnapDeltaToGrid(p, d);
        EXPECT_EQ(d, p);
    }
    S.GridSize = 10;
    S.SnapDeltaToGrid(TFloatPoint(15, -26), d);
    EXPECT_EQ(d, TFloatPoint(20, -30));
}

TEST_F(SheetSnapTest, MagnetThresholdIsTwentyPixelsOrOneGridStep)
{
    const struct {
        float Zoom;
        int Grid;
        float Pull, Miss;   // world distances just inside and at the threshold
    } cases[] = {
        // 2 pixels per step: 20 pixels are 100 units.
        {0.2f, 10, 99, 100},
        // 500 pixels per step: the step decides, 100 units.
        {5.0f, 100, 99, 100},
    };
    for (const auto& c : cases) {
        TSheet s;
        s.Zoom = c.Zoom;
        s.GridSize = c.Grid;
        s.VMagnetLines.push_back(std::make_unique<THilfsl_V>());
        s.VMagnetLines.back()->X = 1000;
        s.Sizer->Frame = TFloatRect(1000 - c.Pull, 0, 1200, 50);
        TFloatPoint r;
        s.SnapToMagnetLines(TFloatPoint(0, 0), r);
        EXPECT_FLOAT_EQ(r.X, c.Pull) << c.Zoom;
        s.Sizer->Frame = TFloatRect(1000 - c.Miss, 0, 1200, 50);
        s.SnapToMagnetLines(TFloatPoint(0, 0), r);
        EXPECT_FLOAT_EQ(r.X, 0) << c.Zoom;
    }
}

TEST_F(SheetSnapTest, MagnetLinesPullCornersAndTheLaterLineWins)
{
    S.Zoom = 1;
    S.Sizer->Frame = TFloatRect(100, 100, 300, 200);
    AddVLine(95);
    AddVLine(305);   // the right edge reaches it too: later wins
    AddHLine(210);
    TFloatPoint r;
    S.SnapToMagnetLines(TFloatPoint(0, 0), r);
    EXPECT_EQ(r, TFloatPoint(5, 10));
    // A dragged node is the only candidate.
    TFloatPoint node(200, 150);
    S.Changer->Points.push_back(&node);
    S.DragVertex = 0;
    S.SnapToMagnetLines(TFloatPoint(0, 58), r);
    EXPECT_EQ(r, TFloatPoint(0, 60));
    S.DragVertex = -1;
    S.Changer->Clear();
    // Hidden lines, or Shift, attract nothing.
    MagnetLinesHidden = 1;
    S.SnapToMagnetLines(TFloatPoint(0, 0), r);
    EXPECT_EQ(r, TFloatPoint(0, 0));
    MagnetLinesHidden = 0;
    TScriptedKeys shift{VK_SHIFT};
    S.SnapToMagnetLines(TFloatPoint(0, 0), r);
    EXPECT_EQ(r, TFloatPoint(0, 0));
}

TEST_F(SheetSnapTest, OriginSnapsToGridAndLinesAndStaysOnTheSheet)
{
    S.Zoom = 1;
    S.GridSize = 10;
    TFloatPoint r;
    S.SnapOriginPoint(TPoint(57, 61), r);
    EXPECT_EQ(r, TFloatPoint(60, 60));
    AddVLine(73);
    AddHLine(48);
    S.SnapOriginPoint(TPoint(57, 61), r);
    EXPECT_EQ(r, TFloatPoint(73, 48));
    // Hidden lines leave the origin on the grid.
    MagnetLinesHidden = 1;
    S.SnapOriginPoint(TPoint(57, 61), r);
    EXPECT_EQ(r, TFloatPoint(60, 60));
    // Dragged left of or above the sheet: 0.
    S.SnapOriginPoint(TPoint(-40, -3), r);
    EXPECT_EQ(r, TFloatPoint(0, 0));
}

TEST_F(SheetSnapTest, AngleStepsKeepTheMousesYWhenSteepAndItsXWhenFlat)
{
    AngleSnap = 450;
    const TFloatPoint v(100, 100);
    TFloatPoint r;
    // Straight above: a vertical segment at the mouse's y.
    S.SnapAngle(TFloatPoint(103, 20), v, r);
    EXPECT_EQ(r, TFloatPoint(100, 20));
    // 30 degrees (y grows downwards): the 45-degree ray at the mouse's x.
    const float dx = 100, dy = static_cast<float>(100 * std::tan(30 * 3.14159265358979 / 180));
    S.SnapAngle(TFloatPoint(100 + dx, 100 + dy), v, r);
    EXPECT_FLOAT_EQ(r.X, 200);
    EXPECT_NEAR(r.Y, 200, 1e-3);
    // Ctrl, or no step, leaves the point.
    {
        TScriptedKeys ctrl{VK_CONTROL};
        S.SnapAngle(TFloatPoint(103, 20), v, r);
        EXPECT_EQ(r, TFloatPoint(103, 20));
    }
    AngleSnap = 0;
    S.SnapAngle(TFloatPoint(103, 20), v, r);
    EXPECT_EQ(r, TFloatPoint(103, 20));
}

TEST_F(SheetSnapTest, ElementEnteringTheSheetMovesLessThanAGridStep)
{
    S.GridSize = 10;
    const struct {
        TFloatPoint Ref, Moved;
    } cases[] = {
        // Half a step off: the even multiple.
        {{15, 25}, {20, 20}},
        {{-3, 7}, {0, 10}},
    };
    for (const auto& c : cases) {
        TPolyline* p = AddLine({c.Ref, TFloatPoint(c.Ref.X + 100, c.Ref.Y)});
        const TFloatPoint d = S.SnapElementToGrid(p);
        EXPECT_EQ(p->Points[0], c.Moved);
        EXPECT_EQ(d, TFloatPoint(c.Moved.X - c.Ref.X, c.Moved.Y - c.Ref.Y));
    }
    // A damaged grid moves nothing.
    S.GridSize = 0;
    TPolyline* p = AddLine({TFloatPoint(13, 17), TFloatPoint(50, 50)});
    EXPECT_EQ(S.SnapElementToGrid(p), TFloatPoint(0, 0));
    EXPECT_EQ(p->Points[0], TFloatPoint(13, 17));
}

TEST_F(SheetSnapTest, NothingSnapsToItselfOrToAnEndGluedToTheSelection)
{
    S.PrepareCanvas();   // snapping distances follow this sheet's zoom
    // 10 device pixels at zoom 0.2 are 50 units.
    TPolyline* other = AddLine({TFloatPoint(400, 400), TFloatPoint(800, 400)});
    TPolyline* drawn = AddLine({TFloatPoint(100, 100), TFloatPoint(200, 100)});
    S.Creating = 1;
    TFloatPoint p(205, 103);
    EXPECT_FALSE(S.SnapToConnectionPoint(p));   // the line being drawn is no target
    p = TFloatPoint(405, 397);
    EXPECT_TRUE(S.SnapToConnectionPoint(p));
    EXPECT_EQ(p, TFloatPoint(400, 400));
    S.Creating = 0;
    p = TFloatPoint(205, 103);
    EXPECT_TRUE(S.SnapToConnectionPoint(p));   // a finished line is one
    (void)drawn;
    (void)other;
}

TEST_F(SheetSnapTest, AttachedEndsAreCollectedAndRefused)
{
    S.PrepareCanvas();
    MoveConnectedEnds = 1;
    ConnectionSnap = 1;
    TPolyline* moved = AddLine({TFloatPoint(100, 100), TFloatPoint(300, 100)}, true);
    TPolyline* wire = AddLine({TFloatPoint(300, 100), TFloatPoint(300, 400)});
    TPolyline* far = AddLine({TFloatPoint(302, 102), TFloatPoint(900, 900)});
    S.CollectConnectionPoints();
    ASSERT_TRUE(S.AttachedEnds);
    ASSERT_EQ(S.AttachedEnds->size(), 1u);
    EXPECT_EQ((*S.AttachedEnds)[0], wire->Points.Ptr(0));
    ASSERT_EQ(S.AttachedOwners->size(), 1u);
    EXPECT_EQ((*S.AttachedOwners)[0], wire);
    EXPECT_EQ(TSheet::FindPointIndex(TFloatPoint(300.9f, 99.1f), *S.ConnectionPoints), 1);
    EXPECT_EQ(TSheet::FindPointIndex(TFloatPoint(301.1f, 100), *S.ConnectionPoints), -1);
    // The glued end takes the point but is refused; the search goes on
    // from where it put the point and ends on the next element.
    S.MovingSelection = 1;
    TFloatPoint p(303, 98);
    EXPECT_TRUE(S.SnapToConnectionPoint(p));
    EXPECT_EQ(p, TFloatPoint(302, 102));
    // Without another element nothing is found.
    far->Points[0] = TFloatPoint(600, 600);
    p = TFloatPoint(303, 98);
    EXPECT_FALSE(S.SnapToConnectionPoint(p));
    S.MovingSelection = 0;
    S.EndConnectionLists();
    EXPECT_FALSE(S.AttachedEnds);
    (void)moved;
}

TEST_F(SheetSnapTest, GluedEndsAcrossCellsNegativeAndFarOut)
{
    MoveConnectedEnds = 1;
    AddLine({TFloatPoint(-0.5f, -0.5f), TFloatPoint(10.95f, 3), TFloatPoint(2e9f, 2e9f)}, true);
    const struct {
        TFloatPoint End;
        bool Glued;
    } cases[] = {
        {{0.3f, -1.2f}, true},    // within 1.0 either way, in another cell
        {{11.9f, 3.5f}, true},
        {{12.0f, 3}, false},      // 1.05 away
        {{-1.6f, -0.5f}, false},
        {{2e9f, 2e9f}, true},     // too far out for the cells: still found
        {{-2e9f, 2e9f}, false},
    };
    for (const auto& c : cases) AddLine({c.End, TFloatPoint(5000, 5000)});
    S.CollectConnectionPoints();
    ASSERT_TRUE(S.AttachedEnds);
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto* line = static_cast<TPolyline*>(S.Elements[i + 1].get());
        const auto& ends = *S.AttachedEnds;
        const bool glued = std::find(ends.begin(), ends.end(), line->Points.Ptr(0)) != ends.end();
        EXPECT_EQ(glued, cases[i].Glued) << i;
    }
    S.EndConnectionLists();
}

// Lines, polylines and curves follow by their ends (a polyline by any
// point); each owner is listed once, in list order, whatever the number of
// its glued ends or of selected points at one place.
TEST_F(SheetSnapTest, GluedEndsOfEveryWireKindWithTheirOwners)
{
    MoveConnectedEnds = 1;
    AddLine({TFloatPoint(0, 0), TFloatPoint(100, 0)}, true);
    AddLine({TFloatPoint(100, 0), TFloatPoint(100, 100)}, true);   // a second point at (100, 0)
    AddLine({TFloatPoint(0, 0), TFloatPoint(100, 50), TFloatPoint(100, 0)});
    auto line = std::make_unique<TLinie>();
    line->P1 = TFloatPoint(500, 500);
    line->P2 = TFloatPoint(100.5f, 100);
    TLinie* l = line.get();
    S.Elements.push_back(std::move(line));
    auto curve = std::make_unique<TBezier>();
    for (TFloatPoint p : {TFloatPoint(100, 0), TFloatPoint(0, 0), TFloatPoint(300, 300), TFloatPoint(0, 0.5f)})
        curve->Points.Add(p);
    TBezier* b = curve.get();
    S.Elements.push_back(std::move(curve));
    TPolyline* behind = AddLine({TFloatPoint(0, 0), TFloatPoint(700, 700)});
    behind->Background = 1;
    S.CollectConnectionPoints();
    ASSERT_TRUE(S.AttachedEnds && S.AttachedOwners);
    auto* wire = static_cast<TPolyline*>(S.Elements[2].get());
    // The curve's inner points (one of them on a selected end) stay.
    const std::vector<TFloatPoint*> ends{wire->Points.Ptr(0), wire->Points.Ptr(2), &l->P2, b->Points.Ptr(0),
                                         b->Points.Ptr(3)};
    EXPECT_EQ(*S.AttachedEnds, ends);
    const std::vector<TElement*> owners{wire, l, b};
    EXPECT_EQ(*S.AttachedOwners, owners);
    S.EndConnectionLists();
}

// A full sheet (components, curves, both layers, a scattered selection)
// long enough for the passes' fetching ahead, against the plain reading:
// every selected element's points in list order, then each unselected
// wire of the edited layer with its ends that lie on one of them.
TEST_F(SheetSnapTest, CollectedPointsOfAFullSheetMatchThePlainWalk)
{
    MoveConnectedEnds = 1;
    S.Elements = MakeDenseSheet(600, 5, 600, 450);
    for (int i = 0; i < 40; ++i) {
        auto l = std::make_unique<TLinie>();
        l->P1 = TFloatPoint(25.0f * (i % 9 + 1), 25.0f * (i % 7 + 1));
        l->P2 = TFloatPoint(25.0f * (i % 5 + 2), 50);
        S.Elements.insert(S.Elements.begin() + 13 * i, std::move(l));
    }
    for (size_t i = 0; i < S.Elements.size(); ++i) {
        TElement& e = *S.Elements[i];
        S.InstallHooks(&e);
        if (i % 5 == 0 || i % 11 == 3) e.SetSelected(true);
        if (i % 7 == 2) e.SetBackground(true);
    }
    for (const Byte layer : {Byte(0), Byte(1)}) {
        S.EditBackground = layer;
        TPointPtrList points, ends;
        std::vector<TElement*> owners;
        for (const auto& e : S.Elements)
            if (e->Selected) e->GetConnectionPoints(points);
        for (const auto& e : S.Elements) {
            if (e->Selected || e->Background != layer) continue;
            std::vector<TFloatPoint*> own;
            if (auto* p = dynamic_cast<TPolyline*>(e.get()))
                for (int i = 0; i < p->Points.Count(); ++i) own.push_back(p->Points.Ptr(i));
            else if (auto* l = dynamic_cast<TLinie*>(e.get())) own = {&l->P1, &l->P2};
            else if (auto* b = dynamic_cast<TBezier*>(e.get()); b && b->Points.Count() > 0) {
                own.push_back(b->Points.Ptr(0));
                if (b->Points.Count() > 1) own.push_back(b->Points.Ptr(b->Points.Count() - 1));
            }
            bool owned = false;
            for (TFloatPoint* q : own) {
                if (TSheet::FindPointIndex(*q, points) < 0) continue;
                ends.push_back(q);
                if (!owned) owners.push_back(e.get());
                owned = true;
            }
        }
        ASSERT_GT(ends.size(), 20u) << int(layer) << ": the sheet should glue a fair number of ends";
        S.CollectConnectionPoints();
        ASSERT_TRUE(S.ConnectionPoints && S.AttachedEnds && S.AttachedOwners);
        EXPECT_EQ(*S.ConnectionPoints, points) << int(layer);
        EXPECT_EQ(*S.AttachedEnds, ends) << int(layer);
        EXPECT_EQ(*S.AttachedOwners, owners) << int(layer);
        S.EndConnectionLists();
    }
}

TEST_F(SheetSnapTest, AddedMagnetLinesLieInsideTheViewAsOneUndoStep)
{
    // The lines counted at each change: the last change reports the line.
    std::vector<size_t> changes;
    S.OnChange = [&](TSheet*) { changes.push_back(S.VMagnetLines.size() + S.HMagnetLines.size()); };
    TPolyline* p = AddLine({TFloatPoint(0, 0), TFloatPoint(10, 10)}, true);
    S.AddVerticalMagnetLine(true);
    S.AddHorizontalMagnetLine(false);
    ASSERT_EQ(S.VMagnetLines.size(), 1u);
    ASSERT_EQ(S.HMagnetLines.size(), 1u);
    // A plain sheet shows from its top-left corner: 5 mm in.
    EXPECT_EQ(S.VMagnetLines[0]->X, 50);
    EXPECT_EQ(S.VMagnetLines[0]->PrevX, 50);
    EXPECT_EQ(S.HMagnetLines[0]->Y, 50);
    EXPECT_EQ(p->Selected, 0);
    EXPECT_EQ(S.UndoSnapshots.size(), 2u);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), 2u);
    S.Undo();
    EXPECT_EQ(S.VMagnetLines.size(), 1u);
    EXPECT_TRUE(S.HMagnetLines.empty());
}
