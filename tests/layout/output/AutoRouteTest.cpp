#include "RouterTestSupport.h"

#include "platform/Messages.h"
#include "platform/Numerics.h"

#include <gtest/gtest.h>

#include <climits>

// Reaches the router's steps for the tests that set up its state by hand.
class TMazeRouterProbe {
public:
    explicit TMazeRouterProbe(TMazeRouter& R) : R(R)
    {
        R.SetRouteMapping();
        R.AllocateGrid(RouteGridSize, RouteGridSize);
        std::fill(R.FGrid.begin(), R.FGrid.end(), rcFree);
    }
    void SetCell(int X, int Y, std::int32_t V) { R.At(X, Y) = V; }
    bool BestNeighbour(int X, int Y, int& Direction, TPoint& Next) const
    {
        return R.BestNeighbour(X, Y, Direction, Next);
    }
    // The clearance repair of a track against obstacles given in the
    // routing device space.
    bool Repair(TObjekt& Track, int Width, int Clearance, const TRegion& Obstacles)
    {
        R.FWidth = Width;
        R.FClearance = Clearance;
        R.FObstacles = Obstacles;
        R.FObstacleBox = Obstacles.Bounds();
        R.FTrack = &Track;
        return R.RepairClearance();
    }

private:
    TMazeRouter& R;
};

namespace {

constexpr int P80 = 80;

std::vector<TPoint> TrackPoints(const TLayoutDocument& Doc)
{
    for (const auto& o : *Doc.Objekte)
        if (o->Kind == okTrack && o->Autorouted) return {o->Points.begin(), o->Points.end()};
    return {};
}

int Sign(int V) { return (V > 0) - (V < 0); }

} // namespace

TEST(AutoRoute, PitchAndTexts)
{
    const struct {
        int W, C, P;
    } pitches[] = {{40, 20, 80}, {10, 10, 40}, {50, 20, 90}, {25, 10, 40}, {35, 10, 60}, {45, 10, 60},
                   {55, 0, 60}, {990, 990, 2970}};
    for (const auto& p : pitches) EXPECT_EQ(AutoRoutePitch(p.W, p.C), p.P) << p.W << " " << p.C;

    const struct {
        TAutoRouteText T;
        const char *De, *En;
    } texts[] = {{TAutoRouteText::Analyzing, "Analysiere...", "Analyzing..."},
                 {TAutoRouteText::Successful, "Erfolgreich", "Successful"},
                 {TAutoRouteText::NotFound, "Kein Weg gefunden", "Not found"},
                 {TAutoRouteText::Resolved, "Autoroute aufgel\xc3\xb6st", "Autoroute resolved"}};
    for (const auto& t : texts) {
        EXPECT_EQ(AutoRouteText(t.T, 0), QString::fromUtf8(t.De));
        EXPECT_EQ(AutoRouteText(t.T, 1), QString::fromUtf8(t.En));
        EXPECT_EQ(AutoRouteText(t.T, 2), QString::fromUtf8(t.En));
    }
}

TEST(AutoRoute, HoverFindsABandWithinTheToleranceOnEverySide)
{
    // At zoom 0.1 one device pixel is 10 board units and the tolerance is
    // round(60 x 0.1) = 6 pixels. The paint box is unscrolled, so its points
    // are device points. Each band is tried with either pad first in the
    // list; the probes lie at the tolerance or one pixel beyond it, past
    // both ends and to both sides.
    struct TProbe {
        TPoint P;
        bool Hit;
    };
    struct TBand {
        const char* Name;
        TPoint A, B;
        std::vector<TProbe> Probes;
    };
    const TBand bands[] = {
        {"horizontal", {100, 100}, {300, 100},
         {{{94, 100}, true}, {{306, 100}, true}, {{200, 94}, true}, {{200, 106}, true},
          {{93, 100}, false}, {{307, 100}, false}, {{200, 93}, false}, {{200, 107}, false}}},
        {"vertical", {100, 100}, {100, 300},
         {{{100, 94}, true}, {{100, 306}, true}, {{94, 200}, true}, {{106, 200}, true},
          {{100, 93}, false}, {{100, 307}, false}, {{93, 200}, false}, {{107, 200}, false}}},
        {"falling", {100, 100}, {300, 300},
         {{{200, 194}, true}, {{200, 206}, true}, {{94, 94}, true}, {{306, 306}, true},
          {{200, 193}, false}, {{200, 207}, false}, {{93, 93}, false}, {{307, 307}, false}}},
        {"rising", {100, 300}, {300, 100},
         {{{200, 194}, true}, {{200, 206}, true}, {{94, 306}, true}, {{306, 94}, true},
          {{200, 193}, false}, {{200, 207}, false}, {{93, 307}, false}, {{307, 93}, false}}},
        // Shallow: only the vertical distance to the line can be small.
        {"shallow", {100, 100}, {300, 150},
         {{{200, 119}, true}, {{200, 131}, true}, {{94, 100}, true}, {{306, 150}, true},
          {{200, 118}, false}, {{200, 132}, false}, {{93, 100}, false}, {{307, 150}, false}}},
        // Steep: only the horizontal distance can.
        {"steep", {100, 100}, {150, 300},
         {{{119, 200}, true}, {{131, 200}, true}, {{100, 94}, true}, {{150, 306}, true},
          {{118, 200}, false}, {{132, 200}, false}, {{100, 93}, false}, {{150, 307}, false}}},
    };
    for (const TBand& b : bands) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(b.Name) + (reversed ? " reversed" : ""));
            auto doc = MakeBoardDoc();
            TRecordingView view;
            const TPoint first = reversed ? b.B : b.A, second = reversed ? b.A : b.B;
            TObjekt* a = AddPad(*doc, TPoint(first.X * 10, -first.Y * 10));
            TObjekt* c = AddPad(*doc, TPoint(second.X * 10, -second.Y * 10));
            Connect(a, c);
            for (const TProbe& p : b.Probes) {
                DeselectAllObjekte(*doc);
                EXPECT_EQ(AutoRouteHitTest(*doc, view, p.P), p.Hit ? 1 : 0) << p.P.X << "," << p.P.Y;
                EXPECT_EQ(a->Selected && c->Selected, p.Hit) << p.P.X << "," << p.P.Y;
            }
        }
    }
}

TEST(AutoRoute, HoverToleranceFollowsTheZoomWithinItsLimits)
{
    const struct {
        double Zoom;
        int T;
    } cases[] = {{0.01, 3}, {0.05, 3}, {0.1, 6}, {0.125, 8}, {0.5, 10}};
    for (const auto& c : cases) {
        auto doc = MakeBoardDoc();
        doc->Zoom = c.Zoom;
        TRecordingView view;
        Connect(AddPad(*doc, TPoint(2000, -2000)), AddPad(*doc, TPoint(6000, -2000)));
        const int y = Round(2000 * c.Zoom), x = Round(4000 * c.Zoom);
        EXPECT_EQ(AutoRouteHitTest(*doc, view, TPoint(x, y + c.T)), 1) << c.Zoom;
        EXPECT_EQ(AutoRouteHitTest(*doc, view, TPoint(x, y + c.T + 1)), 0) << c.Zoom;
    }
}

TEST(AutoRoute, HoverSelectsTheBandsPadsAloneOrARoutedTrack)
{
    auto doc = MakeBoardDoc();
    TRecordingView view;
    int paints = 0;
    struct TCountingView : TRecordingView {
        int* Paints;
        void PaintConnections() override { ++*Paints; }
    } counting;
    counting.Paints = &paints;
    TObjekt* a = AddPad(*doc, TPoint(1000, -1000));
    TObjekt* b = AddPad(*doc, TPoint(3000, -1000));
    TObjekt* groupMate = AddPad(*doc, TPoint(1000, -2000));
    ObjektAddGroup(*a, 7);
    ObjektAddGroup(*groupMate, 7);
    Connect(a, b);
    TObjekt* routed = AddTrack(*doc, {TPoint(1000, -5000), TPoint(4000, -5000)});
    routed->Autorouted = 1;
    TObjekt* plain = AddTrack(*doc, {TPoint(1000, -7000), TPoint(4000, -7000)});

    EXPECT_EQ(AutoRouteHitTest(*doc, counting, TPoint(200, 103)), 1);
    EXPECT_TRUE(a->Selected && b->Selected);
    EXPECT_FALSE(groupMate->Selected);
    EXPECT_EQ(AutoRouteHitTest(*doc, counting, TPoint(250, 500)), 2);
    EXPECT_TRUE(routed->Selected);
    EXPECT_FALSE(a->Selected || b->Selected);
    EXPECT_EQ(AutoRouteHitTest(*doc, counting, TPoint(250, 700)), 0);
    EXPECT_FALSE(plain->Selected || routed->Selected);
    EXPECT_EQ(paints, 3);
}

TEST(AutoRoute, FirstWindowsGrowAroundThePads)
{
    // Source cell (23, 47) and target cell (27, 41): the first window spans
    // (10, 30) to (30, 50). A wall across it sends the route round its end,
    // outside that window, so a second round runs on (0, 20) to (40, 60).
    auto doc = MakeBoardDoc(10000, 10000);
    std::vector<TPoint> wall = {CellCentreAt(8, 44, P80), CellCentreAt(60, 44, P80)};
    AddTrack(*doc, wall, P80);
    AddPad(*doc, CellCentreAt(100, 5, P80));   // the bounds reach past the
    AddPad(*doc, CellCentreAt(5, 100, P80));   // second window
    TObjekt* s = AddPad(*doc, CellCentreAt(23, 47, P80));
    TObjekt* t = AddPad(*doc, CellCentreAt(27, 41, P80));
    Connect(s, t);
    PickBand(*doc, s, t);
    TRecordingView view;
    TMazeRouter router(*doc, view, TAutoRouteSettings{0.4, 0.2, 0});
    std::vector<TRect> windows;
    router.OnMazeRun = [&windows](const TMazeRouter& R) { windows.push_back(R.Window()); };
    router.Run();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0], TRect(10, 30, 30, 50));
    EXPECT_EQ(windows[1], TRect(0, 20, 40, 60));
    ASSERT_GE(view.Statuses.size(), 3u);
    EXPECT_EQ(view.Statuses[0], "Analysiere...");
    EXPECT_EQ(view.Statuses[1], "8/24 24/40");
    EXPECT_EQ(view.Statuses[2], "0/16 32/48");
    // Each window is shown and then hidden again: the cells it covers, in
    // board units.
    ASSERT_EQ(view.Windows.size(), 4u);
    EXPECT_EQ(view.Windows[0], TRect(800, -2400, 2480, -4080));
    EXPECT_EQ(view.Windows[1], view.Windows[0]);
    EXPECT_EQ(view.Windows[2], TRect(0, -1600, 3280, -4880));
}

TEST(AutoRoute, KeepOutAreaIsNoObstacleAndTheOtherSidesPadBlocksOnlyItsDrill)
{
    auto doc = MakeBoardDoc(4000, 4000);
    AddArea(*doc, {CellCentreAt(12, 5, P80), CellCentreAt(18, 5, P80), CellCentreAt(18, 40, P80),
                   CellCentreAt(12, 40, P80)},
            1, true);
    // 6 mm copper with a 2 mm drill on layer 3, centred on cell (25, 20).
    AddPad(*doc, CellCentreAt(25, 20, P80), 300, 100, 3);
    TObjekt* s = AddPad(*doc, CellCentreAt(5, 20, P80));
    TObjekt* t = AddPad(*doc, CellCentreAt(40, 20, P80));
    Connect(s, t);
    PickBand(*doc, s, t);
    TRecordingView view;
    TMazeRouter router(*doc, view, TAutoRouteSettings{0.4, 0.2, 1});
    std::vector<std::int32_t> grid;
    router.OnMazeRun = [&grid](const TMazeRouter& R) { grid = R.Grid(); };
    router.Run();
    EXPECT_EQ(view.Statuses.back(), "Successful");
    auto cell = [&grid](int X, int Y) { return grid[static_cast<size_t>(Y) * RouteGridSize + X]; };
    // Inside the routing window (rows 10 to 39) no cell under the keep-out
    // area is blocked.
    for (int x = 12; x <= 18; ++x)
        for (int y = 10; y <= 39; ++y) ASSERT_GE(cell(x, y), rcFree) << x << "," << y;
    // The drill square reaches 12 of 16 device units into the neighbours
    // of its cell and no further.
    for (int x = 24; x <= 26; ++x)
        for (int y = 19; y <= 21; ++y) EXPECT_EQ(cell(x, y), rcBlocked) << x << "," << y;
    for (TPoint c : {TPoint(23, 20), TPoint(27, 20), TPoint(25, 18), TPoint(25, 22), TPoint(22, 20)})
        EXPECT_GE(cell(c.X, c.Y), rcFree) << c.X << "," << c.Y;
}

TEST(AutoRoute, CornersNeverLieBehindTheirPads)
{
    // Pads placed off their cells' centres in every direction; on a free
    // board no repair moves the corners, so the pulls alone decide.
    int pulled = 0;
    for (int dir = 0; dir < 8; ++dir) {
        const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        for (int off : {-33, 27}) {
            auto doc = MakeBoardDoc(4000, 4000);
            const TPoint sc(24 + dx[dir] * 15, 24 + dy[dir] * 15), tc(24 - dx[dir] * 9, 24 - dy[dir] * 9 + 1);
            const TPoint sp = CellCentreAt(sc.X, sc.Y, P80), tp = CellCentreAt(tc.X, tc.Y, P80);
            TObjekt* s = AddPad(*doc, TPoint(sp.X - off, sp.Y + off));
            TObjekt* t = AddPad(*doc, TPoint(tp.X + off, tp.Y - off));
            Connect(s, t);
            PickBand(*doc, s, t);
            TRecordingView view;
            AutoRoute(*doc, view, TAutoRouteSettings{0.4, 0.2, 1});
            ASSERT_EQ(view.Statuses.back(), "Successful") << dir << " " << off;
            const std::vector<TPoint> pts = TrackPoints(*doc);
            const size_t n = pts.size();
            ASSERT_GE(n, 4u);
            const TPoint g = pts[0], first = pts[1], next = pts[2];
            EXPECT_GE((first.X - g.X) * Sign(next.X - first.X), 0) << dir << " " << off;
            EXPECT_GE((first.Y - g.Y) * Sign(next.Y - first.Y), 0) << dir << " " << off;
            const TPoint before = pts[n - 3], last = pts[n - 2], h = pts[n - 1];
            EXPECT_GE((h.X - last.X) * Sign(last.X - before.X), 0) << dir << " " << off;
            EXPECT_GE((h.Y - last.Y) * Sign(last.Y - before.Y), 0) << dir << " " << off;
            pulled += first != CellCentreAt(tc.X, tc.Y, P80);
            pulled += last != CellCentreAt(sc.X, sc.Y, P80);
        }
    }
    EXPECT_GT(pulled, 8);
}

TEST(AutoRoute, RepairShiftsToTheNegativeSideWhenBothFit)
{
    // A horizontal segment B-C between two vertical ones, crossed by a small
    // obstacle at its middle (device (399, 399) to (401, 401)). Steps are
    // c div 2 = 10 board units, 2 device units; the scratch track is 80
    // wide, 8 device units to each side, so five steps clear it either way.
    const TRegion dot = CreateRectRgn(399, 399, 401, 401);
    const TRegion below = CreateRectRgn(390, 410, 410, 430);
    const TRegion above = CreateRectRgn(390, 370, 410, 390);
    const struct {
        const char* Name;
        TRegion Obstacles;
        bool Ok;
        int Y;
    } cases[] = {
        {"both sides fit", dot, true, -2050},
        {"only the positive side", dot.Combined(below, RGN_OR), true, -1950},
        {"only the negative side", dot.Combined(above, RGN_OR), true, -2050},
        {"neither", dot.Combined(above, RGN_OR).Combined(below, RGN_OR), false, -2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto doc = MakeBoardDoc();
        TRecordingView view;
        TMazeRouter router(*doc, view, TAutoRouteSettings{});
        TMazeRouterProbe probe(router);
        TObjekt track;
        InitTrack(track, 40, 1);
        track.Points = {TPoint(1000, -1000), TPoint(1000, -2000), TPoint(3000, -2000), TPoint(3000, -3000),
                        TPoint(3000, -3100)};
        EXPECT_EQ(probe.Repair(track, 40, 20, c.Obstacles), c.Ok);
        EXPECT_EQ(track.Points[1], TPoint(1000, c.Y));
        EXPECT_EQ(track.Points[2], TPoint(3000, c.Y));
        EXPECT_EQ(track.Points[0], TPoint(1000, -1000));
        EXPECT_EQ(track.Points[3], TPoint(3000, -3000));
    }
}

TEST(AutoRoute, BestNeighbourTakesTheFirstCheapestInItsOrder)
{
    // Neighbour offsets in the test order: left, up-left, up, up-right,
    // right, down-right, down, down-left, with their direction codes.
    const TPoint offsets[8] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
    const int codes[8] = {6, 7, 0, 1, 2, 3, 4, 5};
    auto doc = MakeBoardDoc();
    TRecordingView view;
    TMazeRouter router(*doc, view, TAutoRouteSettings{});
    for (std::int32_t base : {5, 150000}) {   // long routes cost far more than 99999
        for (int first = 0; first < 8; ++first) {
            TMazeRouterProbe probe(router);
            // Every neighbour from `first` on costs the same; earlier ones
            // are unreached or walls.
            for (int k = 0; k < 8; ++k)
                probe.SetCell(10 + offsets[k].X, 10 + offsets[k].Y, k >= first ? base : (k % 2 ? rcBlocked : rcFree));
            int dir = -1;
            TPoint next;
            ASSERT_TRUE(probe.BestNeighbour(10, 10, dir, next));
            EXPECT_EQ(dir, codes[first]) << base;
            EXPECT_EQ(next, TPoint(10 + offsets[first].X, 10 + offsets[first].Y));
        }
    }
    TMazeRouterProbe probe(router);
    // A later neighbour replaces an earlier one only when strictly cheaper.
    probe.SetCell(9, 10, 8);
    probe.SetCell(10, 11, 7);
    probe.SetCell(11, 10, 7);
    int dir = -1;
    TPoint next;
    ASSERT_TRUE(probe.BestNeighbour(10, 10, dir, next));
    EXPECT_EQ(dir, 2);
    // On the grid's edges the neighbours beyond it are not looked at.
    TMazeRouterProbe edge(router);
    edge.SetCell(1, 0, 3);
    ASSERT_TRUE(edge.BestNeighbour(0, 0, dir, next));
    EXPECT_EQ(next, TPoint(1, 0));
    TMazeRouterProbe none(router);
    EXPECT_FALSE(none.BestNeighbour(10, 10, dir, next));
}

TEST(AutoRoute, RoutesThenResolvesAndUndoes)
{
    auto doc = MakeBoardDoc(4000, 4000);
    TObjekt* s = AddPad(*doc, CellCentreAt(5, 5, P80));
    TObjekt* t = AddSmd(*doc, CellCentreAt(30, 20, P80), 100, 60);
    Connect(s, t);
    PickBand(*doc, s, t);
    TRecordingView view;
    AutoRoute(*doc, view, TAutoRouteSettings{0.4, 0.2, 0});
    ASSERT_EQ(view.Statuses.back(), "Erfolgreich");
    EXPECT_EQ(view.Statuses.front(), "Analysiere...");
    ASSERT_EQ(doc->Objekte->size(), 3u);
    TObjekt* track = doc->Objekte->back().get();
    EXPECT_EQ(track->Kind, okTrack);
    EXPECT_EQ(track->Width, 40);
    EXPECT_EQ(track->Autorouted, 1);
    EXPECT_EQ(track->RouteStart, s);
    EXPECT_EQ(track->RouteEnd, t);
    EXPECT_EQ(track->Points.front(), TPoint(t->X, t->Y));
    EXPECT_EQ(track->Points.back(), TPoint(s->X, s->Y));
    EXPECT_TRUE(track->Selected && s->Selected && t->Selected);
    EXPECT_TRUE(s->Connections.empty() && t->Connections.empty());
    EXPECT_EQ(doc->UndoList->size(), 1u);

    ResolveAutoRoute(*doc, view, 0);
    EXPECT_EQ(view.Statuses.back(), QString::fromUtf8("Autoroute aufgel\xc3\xb6st"));
    ASSERT_EQ(doc->Objekte->size(), 2u);
    EXPECT_EQ(s->Connections, std::vector<TObjekt*>{t});
    EXPECT_EQ(t->Connections, std::vector<TObjekt*>{s});
    EXPECT_EQ(doc->UndoList->size(), 2u);

    ASSERT_TRUE(doc->Undo());
    ASSERT_EQ(doc->Objekte->size(), 3u);
    const TObjekt& back = *doc->Objekte->back();
    EXPECT_EQ(back.Autorouted, 1);
    EXPECT_EQ(back.RouteStart, (*doc->Objekte)[0].get());
    EXPECT_EQ(back.RouteEnd, (*doc->Objekte)[1].get());
    EXPECT_TRUE((*doc->Objekte)[0]->Connections.empty());
}

TEST(AutoRoute, ResolvingKeepsTheTrackWhenAnEndIsGone)
{
    auto doc = MakeBoardDoc(4000, 4000);
    TObjekt* s = AddPad(*doc, CellCentreAt(5, 5, P80));
    TObjekt* t = AddPad(*doc, CellCentreAt(30, 20, P80));
    Connect(s, t);
    PickBand(*doc, s, t);
    TRecordingView view;
    AutoRoute(*doc, view, TAutoRouteSettings{0.4, 0.2, 1});
    ASSERT_EQ(view.Statuses.back(), "Successful");
    // The target pad leaves the board (cut to the clipboard): it still
    // exists, but the band must not come back to it.
    doc->ClipObjekte.push_back(std::move((*doc->Objekte)[1]));
    doc->Objekte->erase(doc->Objekte->begin() + 1);
    TObjekt* track = doc->Objekte->back().get();
    PickBand(*doc, track, track);
    ResolveAutoRoute(*doc, view, 1);
    EXPECT_EQ(view.Statuses.back(), "Autoroute resolved");
    ASSERT_EQ(doc->Objekte->size(), 2u);
    EXPECT_EQ(track->Autorouted, 0);
    EXPECT_TRUE(s->Connections.empty());
    // Nothing selected: nothing to resolve, no snapshot.
    const size_t undo = doc->UndoList->size();
    DeselectAllObjekte(*doc);
    ResolveAutoRoute(*doc, view, 1);
    EXPECT_EQ(doc->UndoList->size(), undo);
}

TEST(AutoRoute, FailuresLeaveNoTrack)
{
    struct TCase {
        const char* Name;
        int BoardW;
        TPoint Source, Target;   // board points
        std::vector<std::vector<TPoint>> Walls;
        std::vector<const char*> Statuses;   // empty: only the last is checked
        size_t Snapshots;
    };
    const TCase cases[] = {
        {"walled in",
         4000,
         CellCentreAt(5, 5, P80),
         CellCentreAt(35, 25, P80),
         {{CellCentreAt(30, 20, P80), CellCentreAt(40, 20, P80), CellCentreAt(40, 30, P80), CellCentreAt(30, 30, P80),
           CellCentreAt(30, 20, P80)}},
         {},
         0},
        {"pad off the grid", 4000, TPoint(-200, -400), CellCentreAt(35, 25, P80), {}, {"Kein Weg gefunden"}, 0},
        {"pad beyond the grid", 4000, CellCentreAt(5, 5, P80), CellCentreAt(30, 801, P80), {}, {"Kein Weg gefunden"}, 0},
        {"board too large for the grid", 64000, CellCentreAt(5, 5, P80), CellCentreAt(35, 25, P80), {},
         {"Kein Weg gefunden"}, 0},
        // The only way squeezes diagonally between two walls: it is traced,
        // cannot be pushed clear, and is taken back; its snapshot stays.
        {"squeeze",
         4000,
         CellCentreAt(10, 30, P80),
         CellCentreAt(30, 10, P80),
         {{CellCentreAt(20, 0, P80), CellCentreAt(20, 20, P80)}, {CellCentreAt(21, 21, P80), CellCentreAt(21, 49, P80)}},
         {},
         1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto doc = MakeBoardDoc(c.BoardW, 4000);
        for (const auto& w : c.Walls) AddTrack(*doc, w, P80);
        TObjekt* s = AddPad(*doc, c.Source);
        TObjekt* t = AddPad(*doc, c.Target);
        Connect(s, t);
        PickBand(*doc, s, t);
        const size_t objects = doc->Objekte->size();
        TRecordingView view;
        TMazeRouter router(*doc, view, TAutoRouteSettings{0.4, 0.2, 0});
        int runs = 0;
        router.OnMazeRun = [&runs](const TMazeRouter&) { ++runs; };
        router.Run();
        EXPECT_EQ(view.Statuses.back(), "Kein Weg gefunden");
        if (!c.Statuses.empty()) {
            EXPECT_EQ(view.Statuses, std::vector<QString>(c.Statuses.begin(), c.Statuses.end()));
            EXPECT_EQ(runs, 0);
        }
        EXPECT_EQ(doc->Objekte->size(), objects);
        EXPECT_EQ(doc->UndoList->size(), c.Snapshots);
        EXPECT_EQ(s->Connections, std::vector<TObjekt*>{t});
        EXPECT_TRUE(s->Selected && t->Selected);
        EXPECT_FALSE(view.Busy);
    }
}

// A track joins pads only on copper: with a component print active the
// band stays, nothing is written and a message says why; on either copper
// layer the same band is routed.
TEST(AutoRoute, RoutesOnlyOnCopper)
{
    struct TCase {
        Byte Layer;
        int Language;
        const char* Message;   // nullptr: routed
    };
    const TCase cases[] = {
        {lyPrint1, 0,
         "Der Autorouter verlegt Leiterbahnen nur auf den Kupferlayern K1 und K2.\nBitte aktivieren Sie einen "
         "Kupferlayer."},
        {lyPrint2, 1, "The autorouter lays tracks on the copper layers C1 and C2 only.\nPlease activate a copper layer."},
        {lyCopper1, 0, nullptr},
        {lyCopper2, 0, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Layer));
        auto doc = MakeBoardDoc(4000, 4000);
        doc->ActiveLayer = c.Layer;
        const int copper = c.Layer == lyCopper2 ? lyCopper2 : lyCopper1;
        TObjekt* s = AddPad(*doc, CellCentreAt(5, 5, P80), 60, 30, copper);
        TObjekt* t = AddPad(*doc, CellCentreAt(30, 20, P80), 60, 30, copper);
        Connect(s, t);
        PickBand(*doc, s, t);
        TRecordingView view;
        TScriptedMessages messages;
        AutoRoute(*doc, view, TAutoRouteSettings{0.4, 0.2, c.Language});
        if (!c.Message) {
            EXPECT_TRUE(messages.Shown().empty());
            ASSERT_EQ(doc->Objekte->size(), 3u);
            EXPECT_EQ(doc->Objekte->back()->Layer, c.Layer);
            EXPECT_EQ(view.Statuses.back(), "Erfolgreich");
            continue;
        }
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text, QString::fromUtf8(c.Message));
        EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Autorouter"));
        EXPECT_EQ(messages.Shown()[0].Type, mtWarning);
        EXPECT_EQ(doc->Objekte->size(), 2u);
        EXPECT_TRUE(doc->UndoList->empty());
        EXPECT_EQ(s->Connections, std::vector<TObjekt*>{t});
        EXPECT_TRUE(s->Selected && t->Selected);
        EXPECT_TRUE(view.Statuses.empty());
        EXPECT_FALSE(view.Busy);
    }
}

TEST(AutoRoute, NothingHappensWithoutASelectedBand)
{
    auto doc = MakeBoardDoc();
    TObjekt* s = AddPad(*doc, TPoint(500, -500));
    TObjekt* t = AddPad(*doc, TPoint(2500, -500));
    TObjekt* u = AddPad(*doc, TPoint(2500, -2500));
    Connect(s, t);
    s->Selected = 1;
    u->Selected = 1;   // selected, but not a partner
    TRecordingView view;
    AutoRoute(*doc, view, TAutoRouteSettings{});
    EXPECT_TRUE(view.Statuses.empty());
    EXPECT_EQ(doc->Objekte->size(), 3u);
    EXPECT_TRUE(doc->UndoList->empty());
}

TEST(AutoRoute, RouteWindowFigureErasesItself)
{
    auto doc = MakeBoardDoc();
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(QColor(30, 60, 90));
    const QImage before = image.copy();
    TPainterCanvas canvas(&image);
    canvas.Pen.Mode = pmNotXor;
    DrawRouteWindow(canvas, *doc, TRect(80, -80, 880, -640));
    canvas.End();
    // XOR with blue changes only the blue channel, inside the cells.
    EXPECT_EQ(image.pixelColor(40, 30), QColor(30, 60, 255 - 90));
    EXPECT_EQ(image.pixelColor(4, 4), QColor(30, 60, 90));
    EXPECT_EQ(image.pixelColor(100, 30), QColor(30, 60, 90));
    TPainterCanvas again(&image);
    DrawRouteWindow(again, *doc, TRect(80, -80, 880, -640));
    EXPECT_EQ(again.Pen.Mode, pmCopy);
    EXPECT_EQ(again.Pen.Style, psSolid);
    again.End();
    EXPECT_EQ(image, before);
}

TEST(AutoRoute, DamagedBoardsEndCleanly)
{
    // Board sizes and coordinates as only damaged files hold them: every
    // run ends with a status and leaves the hourglass off.
    const struct {
        const char* Name;
        int BoardW, BoardH;
        bool Extreme;
    } cases[] = {
        {"empty board", 0, 0, false},     {"negative size", -5000, -3000, false}, {"one cell", 100, 100, false},
        {"extreme objects", 4000, 4000, true}, {"huge board", INT_MAX, INT_MAX, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto doc = MakeBoardDoc(c.BoardW, c.BoardH);
        if (c.Extreme) {
            // Far out at the ends of the integer range (their regions are
            // off every scan), and one that covers the whole board.
            AddTrack(*doc, {TPoint(INT_MIN, INT_MIN), TPoint(INT_MIN + 100, INT_MIN)}, INT_MAX);
            AddPad(*doc, TPoint(INT_MAX, INT_MIN), 100, 50, 3, 9);
            AddPad(*doc, TPoint(INT_MAX - 10, INT_MAX), 100, 50, 1, 1);
            AddSmd(*doc, TPoint(2000, -2000), 1 << 29, 1 << 29, 1);
        }
        TObjekt* s = AddPad(*doc, CellCentreAt(0, 0, P80));
        TObjekt* t = AddPad(*doc, CellCentreAt(3, 2, P80));
        Connect(s, t);
        PickBand(*doc, s, t);
        TRecordingView view;
        AutoRoute(*doc, view, TAutoRouteSettings{0.4, 0.2, 1});
        ASSERT_FALSE(view.Statuses.empty());
        EXPECT_TRUE(view.Statuses.back() == "Not found" || view.Statuses.back() == "Successful");
        EXPECT_FALSE(view.Busy);
    }
}
