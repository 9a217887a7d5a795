// Selection queries and transforms of a sheet without a window: the
// collectors, Tab and Shift+Tab, the layer order, the bounds queries, the
// handle factors and the snapping of a rotation drag and of a move.
#include "platform/Numerics.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/Text.h"
#include "schematic/sheet/Sheet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TRechteck* AddRect(TSheet& S, float X1, float Y1, float X2, float Y2, bool Background = false)
{
    auto r = std::make_unique<TRechteck>();
    r->SetRect(TFloatRect(X1, Y1, X2, Y2));
    r->Background = Background ? 1 : 0;
    S.InstallHooks(r.get());
    TRechteck* raw = r.get();
    S.Elements.push_back(std::move(r));
    return raw;
}

std::unique_ptr<TBauteil> Component()
{
    auto b = std::make_unique<TBauteil>();
    auto dot = std::make_unique<TLPunkt>();
    b->Symbol->Children.push_back(std::move(dot));
    return b;
}

// The layer pattern of the element-order cases: B background, D drawing.
struct TLayers {
    TSheet Sheet;
    std::vector<TElement*> E;
    explicit TLayers(const char* Pattern)
    {
        float x = 100;
        for (const char* p = Pattern; *p; ++p, x += 300) E.push_back(AddRect(Sheet, x, 100, x + 200, 200, *p == 'B'));
    }
    int IndexOf(const TElement* X) const
    {
        for (size_t i = 0; i < Sheet.Elements.size(); ++i)
            if (Sheet.Elements[i].get() == X) return static_cast<int>(i);
        return -1;
    }
    int Selected() const
    {
        int found = -1, count = 0;
        for (size_t i = 0; i < Sheet.Elements.size(); ++i)
            if (Sheet.Elements[i]->Selected) {
                found = static_cast<int>(i);
                ++count;
            }
        return count > 1 ? -2 : found;
    }
};

} // namespace

// A group holding a component and a group of two components gives all
// three, the outer group's first; the symbol of a component is not
// searched. CollectElements of a selected component: value label,
// designator label, then the leaves of its symbol, its groups opened.
TEST(SheetSelection, CollectorsWalkGroupsAndComponents)
{
    TSheet s;
    auto outer = std::make_unique<TGruppe>();
    auto k1 = Component();
    auto inner = std::make_unique<TGruppe>();
    auto k2 = Component(), k3 = Component();
    // A component inside a symbol is not one of the sheet's.
    k1->Symbol->Children.push_back(Component());
    TBauteil *p1 = k1.get(), *p2 = k2.get(), *p3 = k3.get();
    inner->Children.push_back(std::move(k2));
    inner->Children.push_back(std::move(k3));
    outer->Children.push_back(std::move(k1));
    outer->Children.push_back(std::move(inner));
    s.Elements.push_back(std::move(outer));
    EXPECT_EQ(TSheet::CollectComponents(s.Elements), (std::vector<TBauteil*>{p1, p2, p3}));

    TSheet t;
    auto k = Component();
    auto g = std::make_unique<TGruppe>();
    auto a = std::make_unique<TLPunkt>(), b = std::make_unique<TLPunkt>();
    TElement *pa = a.get(), *pb = b.get(), *dot = k->Symbol->Children.front().get();
    g->Children.push_back(std::move(a));
    g->Children.push_back(std::move(b));
    k->Symbol->Children.push_back(std::move(g));
    TBauteil* pk = k.get();
    t.Elements.push_back(std::move(k));
    AddRect(t, 0, 0, 10, 10);   // not selected: left out
    pk->SetSelected(true);
    EXPECT_EQ(TSheet::CollectElements(t.Elements, true),
              (std::vector<TElement*>{pk->ValueLabel.get(), pk->DesignatorLabel.get(), dot, pa, pb}));
    EXPECT_EQ(TSheet::CollectElements(t.Elements, false).size(), 6u);
}

// Tab from D3 wraps to index 0 and scans past B1 and B2 to D1; Shift+Tab
// from D1 goes to B2, scans down to B1 at index 0 and stops there: nothing
// is selected, and OnChange comes twice (deselecting, then the end).
TEST(SheetSelection, SelectNextElementScansWithoutWrapping)
{
    TLayers l("BBDDD");
    int changes = 0;
    l.Sheet.OnChange = [&](TSheet*) { ++changes; };
    l.Sheet.SetElementSelected(l.E[4], true);
    l.Sheet.SelectNextElement(true);
    EXPECT_EQ(l.Selected(), 2);
    changes = 0;
    l.Sheet.SelectNextElement(false);
    EXPECT_EQ(l.Selected(), -1);
    EXPECT_EQ(changes, 2);

    // Nothing selected: Tab takes the first of the layer, Shift+Tab the
    // last, as far as the scan reaches one.
    l.Sheet.SelectNextElement(true);
    EXPECT_EQ(l.Selected(), 2);
    l.Sheet.DeselectAll();
    l.Sheet.SelectNextElement(false);
    EXPECT_EQ(l.Selected(), 4);

    // Refused while a tool other than selecting is chosen, or while Busy.
    l.Sheet.ToolMode = 1;
    l.Sheet.SelectNextElement(true);
    EXPECT_EQ(l.Selected(), 4);
    l.Sheet.ToolMode = 0;
    l.Sheet.Busy = 1;
    l.Sheet.SelectNextElement(true);
    EXPECT_EQ(l.Selected(), 4);
}

TEST(SheetSelection, SelectAllTakesTheLayerBeingEdited)
{
    TLayers l("BDBD");
    l.Sheet.Busy = 1;
    l.Sheet.SelectAll();
    EXPECT_EQ(l.Selected(), -1);
    l.Sheet.Busy = 0;
    l.Sheet.SetElementSelected(l.E[0], true);
    l.Sheet.SelectAll();
    // The other layer's selected element stays selected.
    EXPECT_TRUE(l.E[0]->Selected && l.E[1]->Selected && l.E[3]->Selected);
    EXPECT_FALSE(l.E[2]->Selected);
    EXPECT_TRUE(l.Sheet.FrameShown);
    l.Sheet.DeselectAll();
    for (TElement* e : l.E) EXPECT_FALSE(e->Selected);
    EXPECT_FALSE(l.Sheet.FrameShown);
}

TEST(SheetSelection, BackgroundOrder)
{
    TLayers l("DBDB");
    EXPECT_EQ(l.Sheet.LastBackgroundIndex(), -1);
    l.Sheet.MoveBackgroundToFront();
    const std::vector<int> order{l.IndexOf(l.E[1]), l.IndexOf(l.E[3]), l.IndexOf(l.E[0]), l.IndexOf(l.E[2])};
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(l.Sheet.LastBackgroundIndex(), 1);
    TSheet empty;
    EXPECT_EQ(empty.LastBackgroundIndex(), -1);
}

// Both queries report whether there was anything to include, and leave
// the selection, Mark and the frame as they were.
TEST(SheetSelection, BoundsQueries)
{
    TSheet s;
    TFloatRect r(1, 2, 3, 4);
    EXPECT_FALSE(s.GetAllElementsBounds(r));
    EXPECT_FALSE(s.GetLayerElementsBounds(r));
    EXPECT_EQ(r, TFloatRect(1, 2, 3, 4));

    TElement* b = AddRect(s, 100, 100, 200, 150, true);
    TElement* d = AddRect(s, 500, 400, 700, 600);
    d->Mark = 7;
    s.SetElementSelected(b, true);
    s.ComputeSelectionFrame();
    const TFloatRect frame = s.Sizer->Frame;
    TFloatRect bb, db;
    b->GetBounds(s.ActiveCanvas(), bb);
    d->GetBounds(s.ActiveCanvas(), db);
    ASSERT_TRUE(s.GetAllElementsBounds(r));
    EXPECT_EQ(r, TFloatRect(bb.X1, bb.Y1, db.X2, db.Y2));
    ASSERT_TRUE(s.GetLayerElementsBounds(r));
    EXPECT_EQ(r, db);
    s.EditBackground = 1;
    ASSERT_TRUE(s.GetLayerElementsBounds(r));
    EXPECT_EQ(r, bb);
    EXPECT_TRUE(b->Selected);
    EXPECT_FALSE(d->Selected);
    EXPECT_EQ(d->Mark, 7);
    EXPECT_EQ(b->Mark, 0);
    EXPECT_EQ(s.Sizer->Frame, frame);

    // A layer without elements has no bounds either.
    TSheet only;
    AddRect(only, 0, 0, 10, 10, true);
    EXPECT_FALSE(only.GetLayerElementsBounds(r));
}

// The cases of a frame 100 wide and 50 high at (100, 200).
TEST(SheetTransform, ComputeHandleFactors)
{
    struct TCase {
        int Handle;
        bool Rotate;
        TFloatPoint D;
        TFloatPoint F;
    };
    const TCase cases[] = {
        // A corner scales both ways by the vertical factor.
        {4, false, {30, 10}, {1.2f, 1.2f}},
        {0, false, {0, 25}, {0.5f, 0.5f}},
        // Edges scale one way; the frame keeps at least 5 units.
        {3, false, {-200, 0}, {0.05f, 1}},
        {7, false, {200, 0}, {0.05f, 1}},
        {5, false, {0, -80}, {1, 0.1f}},
        {1, false, {7, 10}, {1, 0.8f}},
        // Shear: about the opposite edge, in proportion to the other side.
        {1, true, {20, 0}, {-0.4f, 0}},
        {5, true, {20, 0}, {0.4f, 0}},
        {3, true, {0, 50}, {0, 0.5f}},
        {7, true, {0, 50}, {0, -0.5f}},
    };
    TSheet s;
    s.Sizer->Frame = TFloatRect(100, 200, 200, 250);
    for (const TCase& c : cases) {
        s.DragHandle = c.Handle;
        s.RotateMode = c.Rotate;
        s.EdgeHandle = c.Handle % 2;
        TFloatPoint f;
        s.ComputeHandleFactors(c.D, f);
        EXPECT_FLOAT_EQ(f.X, c.F.X) << "handle " << c.Handle << " rotate " << c.Rotate;
        EXPECT_FLOAT_EQ(f.Y, c.F.Y) << "handle " << c.Handle << " rotate " << c.Rotate;
    }
    // Handle 4 scales about the top-left corner, its anchor.
    TFloatPoint a;
    s.Sizer->GetAnchorPoint(4, a);
    EXPECT_EQ(a, TFloatPoint(100, 200));
}

TEST(SheetTransform, RotationAngleSnapsToSteps)
{
    const int saved = RotateAngleSnap;
    const double deg = Pi / 180;
    RotateAngleSnap = 150;
    EXPECT_NEAR(TSheet::SnapRotationAngle(7.4 * deg, false), 0, 1e-12);
    EXPECT_NEAR(TSheet::SnapRotationAngle(7.6 * deg, false), 15 * deg, 1e-12);
    EXPECT_NEAR(TSheet::SnapRotationAngle(-38 * deg, false), -45 * deg, 1e-12);
    // Ctrl: tenths of a degree.
    EXPECT_NEAR(TSheet::SnapRotationAngle(7.44 * deg, true), 7.4 * deg, 1e-12);
    RotateAngleSnap = 0;
    EXPECT_NEAR(TSheet::SnapRotationAngle(7.46 * deg, false), 7.5 * deg, 1e-12);
    RotateAngleSnap = saved;
}

// A frame from (50, 60) to (150, 100) on a sheet of 297 x 210 mm.
TEST(SheetTransform, MoveKeepsTheFrameOnTheSheet)
{
    TSheet s;
    s.Sizer->Frame = TFloatRect(50, 60, 150, 100);
    const struct {
        TFloatPoint D, R;
    } cases[] = {
        {{-80, -10}, {-50, -10}},
        {{10, -70}, {10, -60}},
        {{3000, 0}, {2820, 0}},
        {{0, 5000}, {0, 2000}},
        {{40, 40}, {40, 40}},
    };
    for (const auto& c : cases) {
        TFloatPoint d = c.D;
        s.KeepFrameOnSheet(d);
        EXPECT_EQ(d, c.R);
    }
}

// Turning and mirroring keep the centre of the first command until the
// frame is shown anew by anything else; each takes one undo step.
TEST(SheetTransform, CommandsTurnAboutOneCentre)
{
    const Byte savedSnap = GridSnap;
    GridSnap = 0;
    TSheet s;
    TRechteck* r = AddRect(s, 100, 100, 300, 200);
    s.SetElementSelected(r, true);
    s.ShowSelectionFrame();
    s.RotateSelection(45);
    EXPECT_EQ(s.RotationCentre, TFloatPoint(200, 150));
    s.RotateSelection(45);
    EXPECT_EQ(s.RotationCentre, TFloatPoint(200, 150));
    TFloatPoint expected;
    RotatePoint(TFloatPoint(100, 100), TFloatPoint(200, 150), expected, 90);
    EXPECT_NEAR(r->Corners[0].X, expected.X, 1e-3);
    EXPECT_NEAR(r->Corners[0].Y, expected.Y, 1e-3);
    EXPECT_EQ(s.UndoSnapshots.size(), 2u);
    s.Busy = 1;
    s.MirrorHorizontal();
    s.ScaleSelectionBy(200);
    EXPECT_EQ(s.UndoSnapshots.size(), 2u);
    s.Busy = 0;
    s.ScaleSelectionBy(50);
    EXPECT_EQ(s.UndoSnapshots.size(), 3u);
    GridSnap = savedSnap;
}

// On a full sheet a moving selection finds its connections through a grid
// of the other elements' snap points; it finds what asking every element
// in list order finds (a dragged node asks that way), displacement and
// marks alike.
TEST(SheetSelection, MovingSelectionFindsTheSameConnectionsOnAFullSheet)
{
    const Byte savedSnap = ConnectionSnap, savedEnds = MoveConnectedEnds;
    ConnectionSnap = 1;
    MoveConnectedEnds = 0;
    TSheet s;
    std::uint32_t seed = 7;
    auto next = [&seed](int Range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) % static_cast<std::uint32_t>(Range));
    };
    for (int i = 0; i < 400; ++i) {
        auto p = std::make_unique<TPolyline>();
        const float x = next(2800), y = next(1900);
        p->Points.Add(TFloatPoint(x, y));
        p->Points.Add(TFloatPoint(x + next(300) - 150, y + next(300) - 150));
        s.InstallHooks(p.get());
        s.Elements.push_back(std::move(p));
    }
    auto moving = std::make_unique<TPolyline>();
    for (const TFloatPoint& q : {TFloatPoint(100, 100), TFloatPoint(180, 100), TFloatPoint(180, 160)})
        moving->Points.Add(q);
    moving->SetSelected(true);
    s.Elements.push_back(std::move(moving));
    s.CollectConnectionPoints();
    int found = 0;
    for (int k = 0; k < 3000; ++k) {
        const TFloatPoint d0(next(2700), next(1800));
        TFloatPoint grid = d0, scan = d0;
        s.MovingSelection = 1;
        s.DragVertex = -1;
        const bool a = s.SnapSelectionConnections(grid);
        std::vector<TFloatPoint> marksA;
        for (int i = 0; i < s.ConnectionMarkers->Second.Count(); ++i) marksA.push_back(s.ConnectionMarkers->Second[i]);
        s.MovingSelection = 0;
        s.DragVertex = 0;
        const bool b = s.SnapSelectionConnections(scan);
        std::vector<TFloatPoint> marksB;
        for (int i = 0; i < s.ConnectionMarkers->Second.Count(); ++i) marksB.push_back(s.ConnectionMarkers->Second[i]);
        ASSERT_EQ(a, b) << k;
        ASSERT_EQ(grid, scan) << k;
        ASSERT_EQ(marksA, marksB) << k;
        found += a;
    }
    // The case means something: many displacements met a connection.
    EXPECT_GT(found, 100);
    s.MovingSelection = 0;
    s.DragVertex = -1;
    s.EndConnectionLists();
    ConnectionSnap = savedSnap;
    MoveConnectedEnds = savedEnds;
}
