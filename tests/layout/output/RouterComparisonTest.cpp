// Small boards routed by the product's router and by the plain one: the
// grid after every maze run, the windows, the status texts and everything
// the run leaves on the board must agree exactly.
#include "ReferenceRouter.h"
#include "RouterTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <functional>
#include <random>

namespace {

constexpr int P80 = 80;   // the pitch of 0.4 mm width and 0.2 mm clearance

struct TScenario {
    std::string Name;
    // In millimetres, while the board's size below is in board units.
    double Width, Clearance;
    int BoardW, BoardH;
    // Builds the board; returns the band's two pads (source first).
    std::function<std::pair<TObjekt*, TObjekt*>(TLayoutDocument&)> Build;
    // What the board is there to show: the final status (none for the
    // random boards), the maze runs (windows), whether a run needs more
    // than one pass, whether the repair shifts segments.
    const char* Status = nullptr;
    // 0 leaves the number of runs unchecked. The two flags below count only when Status is set.
    int Runs = 1;
    bool MultiPass = false;
    bool Shifted = false;
};

// Test names and failures show the board's name.
void PrintTo(const TScenario& S, std::ostream* Out) { *Out << S.Name; }

// A wall of cells: a track of one cell's width through the centres of the
// cells from (X1, Y1) to (X2, Y2) and on through further corners.
TObjekt* Wall(TLayoutDocument& Doc, std::vector<TPoint> Cells, int P = P80)
{
    // The cells are corners, not a full list: at pitch 80, (15, 0) to (15, 29) becomes one
    // straight piece from (1240, -40) to (1240, -2360).
    std::vector<TPoint> pts;
    for (const TPoint& c : Cells) pts.push_back(CellCentreAt(c.X, c.Y, P));
    return AddTrack(Doc, pts, P);
}

// Two connected pads, moved off their cell centres in opposite directions by Offset. In the first
// board, source cell (3, 4) has its centre at (280, -360), and the offset (17, -9) puts the pad at
// (297, -369); the target goes from (3240, -3000) to (3223, -2991).
std::pair<TObjekt*, TObjekt*> Band(TLayoutDocument& Doc, TPoint From, TPoint To, int P = P80, TPoint Offset = {})
{
    const TPoint a = CellCentreAt(From.X, From.Y, P), b = CellCentreAt(To.X, To.Y, P);
    TObjekt* s = AddPad(Doc, TPoint(a.X + Offset.X, a.Y + Offset.Y));
    TObjekt* t = AddPad(Doc, TPoint(b.X - Offset.X, b.Y - Offset.Y));
    Connect(s, t);
    return {s, t};
}

// Each Build runs twice, once per router, on separate documents. It must therefore give the same
// board every time and keep no state between calls.
std::vector<TScenario> Scenarios()
{
    std::vector<TScenario> s;
    s.push_back({"free", 0.4, 0.2, 4000, 4000, [](TLayoutDocument& d) {
                     return Band(d, TPoint(3, 4), TPoint(40, 37), P80, TPoint(17, -9));
                 },
                 "Successful", 1, false, false});
    s.push_back({"free fine pitch", 0.1, 0.1, 2000, 2000, [](TLayoutDocument& d) {
                     return Band(d, TPoint(45, 3), TPoint(4, 44), 40, TPoint(-11, 13));
                 },
                 "Successful", 1, false, false});
    // The board is 50 cells high, so the walls leave only rows 30 to 32 open at column 15 and rows
    // 8 to 10 at column 30. From row 40 the route has to climb through both gaps and come back
    // down.
    s.push_back({"walls with gaps", 0.4, 0.2, 4000, 4000, [](TLayoutDocument& d) {
                     Wall(d, {TPoint(15, 0), TPoint(15, 29)});
                     Wall(d, {TPoint(15, 33), TPoint(15, 49)});
                     Wall(d, {TPoint(30, 0), TPoint(30, 7)});
                     Wall(d, {TPoint(30, 11), TPoint(30, 49)});
                     return Band(d, TPoint(5, 40), TPoint(44, 40));
                 },
                 "Successful", 3, true, true});
    s.push_back({"spiral", 0.4, 0.2, 4000, 4000, [](TLayoutDocument& d) {
                     // Winding into the spiral goes back towards the source
                     // again and again, so the maze needs several passes.
                     Wall(d, {TPoint(24, 20), TPoint(28, 20), TPoint(28, 28), TPoint(20, 28), TPoint(20, 16),
                              TPoint(32, 16), TPoint(32, 32), TPoint(16, 32), TPoint(16, 12), TPoint(36, 12),
                              TPoint(36, 36), TPoint(12, 36), TPoint(12, 8)});
                     return Band(d, TPoint(44, 30), TPoint(24, 24));
                 },
                 "Successful", 1, true, true});
    // The pads lie three rows either side of the wall in row 44, so a route must go round its end
    // at column 8 or column 60.
    s.push_back({"window grows", 0.4, 0.2, 10000, 10000, [](TLayoutDocument& d) {
                     Wall(d, {TPoint(8, 44), TPoint(60, 44)});
                     AddPad(d, CellCentreAt(100, 5, P80));
                     AddPad(d, CellCentreAt(5, 100, P80));
                     return Band(d, TPoint(23, 47), TPoint(27, 41));
                 },
                 "Not found", 2, true, true});
    // The side of 3000 is 37.5 pitches, so the last column and row are only half on the board. The
    // second pad's x of 2960 is 37 * 80, exactly the border between cells 36 and 37.
    s.push_back({"pads at the board edge", 0.4, 0.2, 3000, 3000, [](TLayoutDocument& d) {
                     TObjekt* a = AddPad(d, TPoint(25, -30));
                     TObjekt* b = AddSmd(d, TPoint(2960, -2950), 60, 80);
                     Connect(a, b);
                     return std::make_pair(a, b);
                 },
                 "Successful", 1, false, false});
    // The wall reaches ten rows above and ten below the pads' row 25, so the ways round it are
    // equally long and both routers must settle the tie alike.
    s.push_back({"equal-cost ties", 0.4, 0.2, 4000, 4000, [](TLayoutDocument& d) {
                     Wall(d, {TPoint(25, 15), TPoint(25, 35)});
                     return Band(d, TPoint(10, 25), TPoint(40, 25));
                 },
                 "Successful", 1, false, true});
    // The straight diagonal passes through the cell corners (1600, -1600) and (2160, -2160). The
    // tiny pads sit at (1612, -1590) and (2150, -2172), 12 units or less from those corners in x
    // and y, one on each side of the diagonal.
    s.push_back({"diagonal past a corner", 0.4, 0.2, 4000, 4000, [](TLayoutDocument& d) {
                     AddSmd(d, TPoint(20 * P80 + 12, -19 * P80 - 70), 16, 16);
                     AddSmd(d, TPoint(26 * P80 + 70, -27 * P80 - 12), 16, 16);
                     return Band(d, TPoint(10, 10), TPoint(33, 33), P80, TPoint(31, 0));
                 },
                 "Successful", 1, false, true});
    // Both walls start at a board edge and meet only at the corner between cells (20, 20) and (21,
    // 21). The one way through is the diagonal step between (20, 21) and (21, 20).
    s.push_back({"squeeze that cannot be shifted", 0.4, 0.2, 4000, 4000, [](TLayoutDocument& d) {
                     Wall(d, {TPoint(20, 0), TPoint(20, 20)});
                     Wall(d, {TPoint(21, 21), TPoint(21, 49)});
                     return Band(d, TPoint(10, 30), TPoint(30, 10));
                 },
                 "Not found", 1, false, true});
    // The wall closes on itself around the target at (35, 25), so no track ever comes about and
    // there is nothing to shift.
    s.push_back({"walled in", 0.4, 0.2, 4000, 4000, [](TLayoutDocument& d) {
                     Wall(d, {TPoint(30, 20), TPoint(40, 20), TPoint(40, 30), TPoint(30, 30), TPoint(30, 20)});
                     return Band(d, TPoint(5, 5), TPoint(35, 25));
                 },
                 "Not found", 3, true, false});
    // The area and the pad both lie across row 20, the straight line between the ends.
    s.push_back({"keep-out and the other side's drill", 0.4, 0.2, 4000, 4000, [](TLayoutDocument& d) {
                     AddArea(d, {CellCentreAt(12, 5, P80), CellCentreAt(18, 5, P80), CellCentreAt(18, 40, P80),
                                 CellCentreAt(12, 40, P80)},
                             1, true);
                     AddPad(d, CellCentreAt(25, 20, P80), 300, 100, 3);
                     return Band(d, TPoint(5, 20), TPoint(40, 20));
                 },
                 "Successful", 1, false, true});
    s.push_back({"ends on the other side", 0.4, 0.2, 4000, 4000, [](TLayoutDocument& d) {
                     // Through-hole pads of side 2 with wide drills: their
                     // own drills must not wall the route's ends in.
                     TObjekt* a = AddPad(d, CellCentreAt(6, 6, P80), 200, 150, 3);
                     TObjekt* b = AddPad(d, CellCentreAt(36, 28, P80), 200, 150, 3);
                     // This pad is connected to neither end and sits close to the straight line
                     // between them.
                     AddPad(d, CellCentreAt(20, 17, P80), 200, 150, 3);
                     Connect(a, b);
                     return std::make_pair(a, b);
                 },
                 "Successful", 1, false, false});
    s.push_back({"nets of both ends", 0.4, 0.2, 4000, 4000, [](TLayoutDocument& d) {
                     auto band = Band(d, TPoint(8, 8), TPoint(38, 30));
                     // Copper joined to each end is no obstacle to its own route.
                     AddTrack(d, {CellCentreAt(8, 8, P80), CellCentreAt(20, 20, P80), CellCentreAt(20, 35, P80)});
                     AddTrack(d, {CellCentreAt(38, 30, P80), CellCentreAt(26, 18, P80)});
                     // The wall crosses the target's own track at cell (30, 22).
                     Wall(d, {TPoint(30, 0), TPoint(30, 25)});
                     return band;
                 },
                 "Successful", 1, false, false});
    // Single blocked cells strewn at random: rings broken at their corners
    // and everywhere else.
    for (unsigned seed : {11u, 12u, 13u}) {
        s.push_back({"strewn cells " + std::to_string(seed), 0.4, 0.2, 3200, 3200, [seed](TLayoutDocument& d) {
                         std::mt19937 rng(seed);
                         std::bernoulli_distribution blocked(0.3);
                         // The outermost ring of the 40 by 40 cells stays free, and so do the
                         // source's cell and its four direct neighbours. The target gets no such
                         // clearing. The generator is asked first in the condition, so it advances
                         // once per cell whether or not the cell is exempt.
                         for (int y = 1; y < 39; ++y)
                             for (int x = 1; x < 39; ++x)
                                 if (blocked(rng) && std::abs(x - 20) + std::abs(y - 20) > 1)
                                     AddSmd(d, CellCentreAt(x, y, P80), 40, 40);
                         return Band(d, TPoint(20, 20), TPoint(36, 5));
                     },
                     nullptr, 0});
    }
    // Seeded random boards of walls and pads.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        // Seeds 1 to 8 cover all four pairings: 1 gives 0.4 and 0.2, 2 gives 0.3 and 0.2, 3 gives
        // 0.4 and 0.1, 6 gives 0.3 and 0.1.
        const double width = seed % 2 ? 0.4 : 0.3, clearance = seed % 3 ? 0.2 : 0.1;
        s.push_back({"random " + std::to_string(seed), width, clearance, 4000, 4000, [seed](TLayoutDocument& d) {
                         // The generator is made anew inside Build, so both routers get the same
                         // board. The standard distributions may draw differently in another
                         // library, so a seed does not fix the board everywhere.
                         std::mt19937 rng(seed);
                         auto coord = [&](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(rng); };
                         for (int k = 0; k < 12; ++k) {
                             const TPoint a(coord(200, 3800), -coord(200, 3800));
                             const int kind = coord(0, 2);
                             const int len = coord(300, 1500);
                             // Horizontal, vertical or diagonal. An end may leave the board: 3800
                             // + 1500 is 5300 on a side of 4000.
                             const TPoint b = kind == 0 ? TPoint(a.X + len, a.Y)
                                              : kind == 1 ? TPoint(a.X, a.Y - len)
                                                          : TPoint(a.X + len, a.Y - len);
                             AddTrack(d, {a, b}, coord(20, 120));
                         }
                         for (int k = 0; k < 8; ++k)
                             AddPad(d, TPoint(coord(200, 3800), -coord(200, 3800)), coord(40, 120), 30,
                                    coord(0, 3) == 0 ? 3 : 1, coord(1, 9));
                         // The ends keep to the left and right parts of the board, so at least
                         // 1600 units lie between their centres.
                         TObjekt* a = AddPad(d, TPoint(coord(100, 1200), -coord(100, 3900)), 50, 25);
                         TObjekt* b = AddSmd(d, TPoint(coord(2800, 3900), -coord(100, 3900)), 80, 60);
                         Connect(a, b);
                         return std::make_pair(a, b);
                     },
                     nullptr, 0});
    }
    return s;
}

// What one router left behind.
struct TOutcome {
    // One entry per maze run, in step with Windows.
    std::vector<std::vector<std::int32_t>> Grids;
    std::vector<TRect> Windows;   // in cells
    std::vector<QString> Statuses;
    std::vector<TRect> Shown;     // the window figures toggled
    std::string Board;
    size_t UndoSteps = 0;
};

struct TRun {
    TOutcome Outcome;
    int Passes = 0;   // the reference only
    int Shifts = 0;
};

// Routes the scenario's band on a fresh board with either router.
template <typename Router>
TRun Route(const TScenario& S)
{
    // The router changes its board, so each one gets a document of its own, with just the band's
    // two pads selected before the router is made.
    auto doc = MakeBoardDoc(S.BoardW, S.BoardH);
    const auto [source, target] = S.Build(*doc);
    PickBand(*doc, source, target);
    TRecordingView view;
    Router router(*doc, view, TAutoRouteSettings{S.Width, S.Clearance, 1});
    TRun run;
    TOutcome& o = run.Outcome;
    // The two hooks take different arguments and only the reference has the counters, so the
    // branch for the other router must be dropped at compile time to let the template build.
    if constexpr (std::is_same_v<Router, TMazeRouter>) {
        router.OnMazeRun = [&o](const TMazeRouter& R) {
            // A copy, since every run's grid is needed after the router is gone.
            o.Grids.push_back(R.Grid());
            o.Windows.push_back(R.Window());
        };
    } else {
        router.OnMazeRun = [&o](const std::vector<std::int32_t>& G, const TRect& W) {
            o.Grids.push_back(G);
            o.Windows.push_back(W);
        };
    }
    router.Run();
    if constexpr (std::is_same_v<Router, TReferenceRouter>) {
        run.Passes = router.MostPasses;
        run.Shifts = router.ShiftsTried;
    }
    o.Statuses = view.Statuses;
    o.Shown = view.Windows;
    // The document dies on return, so the outcome holds values only. BoardState names objects by
    // index, which makes two separate documents comparable.
    o.Board = BoardState(*doc);
    o.UndoSteps = doc->UndoList->size();
    EXPECT_FALSE(view.Busy) << "the hourglass is left on";
    return run;
}

// Turns the index back into a cell: with a side of 801, index 1605 is cell (3, 2), as 1605 = 2 *
// 801 + 3.
std::string FirstDifference(const std::vector<std::int32_t>& A, const std::vector<std::int32_t>& B)
{
    for (size_t i = 0; i < A.size() && i < B.size(); ++i)
        if (A[i] != B[i])
            return "cell (" + std::to_string(i % RouteGridSize) + ", " + std::to_string(i / RouteGridSize) +
                   "): " + std::to_string(A[i]) + " vs " + std::to_string(B[i]);
    return A.size() == B.size() ? "none" : "sizes differ";
}

} // namespace

class RouterComparison : public ::testing::TestWithParam<TScenario> {};

TEST_P(RouterComparison, BothRoutersAgree)
{
    const TScenario& s = GetParam();
    const TRun product = Route<TMazeRouter>(s);
    const TRun reference = Route<TReferenceRouter>(s);
    const TOutcome& a = product.Outcome;
    const TOutcome& b = reference.Outcome;
    // Fatal, because the loop below indexes both outcomes with the same k. The later checks go on
    // after a failure and so show every difference.
    ASSERT_EQ(a.Grids.size(), b.Grids.size());
    for (size_t k = 0; k < a.Grids.size(); ++k) {
        EXPECT_EQ(a.Windows[k], b.Windows[k]) << "run " << k;
        // Compared as a plain truth value so that a failure names one cell instead of printing
        // whole grids.
        EXPECT_TRUE(a.Grids[k] == b.Grids[k]) << "run " << k << ": " << FirstDifference(a.Grids[k], b.Grids[k]);
    }
    EXPECT_EQ(a.Statuses, b.Statuses);
    EXPECT_EQ(a.Shown, b.Shown);
    EXPECT_EQ(a.Board, b.Board);
    EXPECT_EQ(a.UndoSteps, b.UndoSteps);

    // The board goes through the path it is there for.
    if (s.Runs) {
        EXPECT_EQ(static_cast<int>(a.Grids.size()), s.Runs);
    }
    if (s.Status) {
        EXPECT_EQ(a.Statuses.back(), s.Status);
        // Passes and shifts are counted by the reference alone; they speak for the product only as
        // far as the comparisons above hold.
        EXPECT_EQ(reference.Passes > 1, s.MultiPass) << reference.Passes << " passes";
        EXPECT_EQ(reference.Shifts > 0, s.Shifted) << reference.Shifts << " shifts";
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, RouterComparison, ::testing::ValuesIn(Scenarios()),
                         [](const ::testing::TestParamInfo<TScenario>& Info) {
                             std::string name;
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // so "walled in" becomes walled_in, and two boards must differ in
                             // more than punctuation. The cast is needed because isalnum is
                             // undefined for negative values.
                             for (char c : Info.param.Name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });
