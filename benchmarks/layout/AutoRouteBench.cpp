// The router rows: corner to corner across a free board, the product's
// router against the plain router written step by step (kept with the
// tests), which must lay the same track; and the product's router on the
// largest board at the finest pitch against a textbook breadth-first maze
// over the same cells.
#include "BenchHarness.h"
#include "ReferenceRouter.h"
#include "RouterTestSupport.h"

#include <queue>
#include <stdexcept>

namespace {

// A free square board of Side board units with a band between pads 1 mm
// in from two opposite corners, its pads picked as the hover test does.
std::unique_ptr<TLayoutDocument> CornerBoard(int Side)
{
    auto doc = MakeBoardDoc(Side, Side);
    TObjekt* a = AddPad(*doc, TPoint(100, -100));
    TObjekt* b = AddPad(*doc, TPoint(Side - 100, -(Side - 100)));
    Connect(a, b);
    PickBand(*doc, a, b);
    return doc;
}

template <typename Router>
std::string RouteOnce(int Side, const TAutoRouteSettings& Settings, TBenchTimer* Timer = nullptr)
{
    if (Timer) Timer->Pause();
    auto doc = CornerBoard(Side);
    TRecordingView view;
    Router router(*doc, view, Settings);
    if (Timer) Timer->Resume();
    router.Run();
    if (Timer) Timer->Pause();
    std::string result = BoardState(*doc) + (view.Statuses.empty() ? "" : view.Statuses.back().toStdString());
    doc.reset();
    if (Timer) Timer->Resume();
    return result;
}

// Breadth-first search over a Cells x Cells grid from one corner to the
// other, eight neighbours, no obstacles.
int PlainMaze(int Cells)
{
    std::vector<int> dist(static_cast<size_t>(Cells) * Cells, -1);
    std::queue<int> q;
    dist[0] = 0;
    q.push(0);
    while (!q.empty()) {
        const int i = q.front();
        q.pop();
        const int x = i % Cells, y = i / Cells;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= Cells || ny >= Cells) continue;
                const int j = ny * Cells + nx;
                if (dist[static_cast<size_t>(j)] >= 0) continue;
                dist[static_cast<size_t>(j)] = dist[static_cast<size_t>(i)] + 1;
                q.push(j);
            }
    }
    return dist.back();
}

} // namespace

TM_BENCH(AutoRoute)
{
    const TAutoRouteSettings coarse{0.4, 0.2, 1};
    const std::string product = RouteOnce<TMazeRouter>(10000, coarse);
    const std::string reference = RouteOnce<TReferenceRouter>(10000, coarse);
    if (product != reference) throw std::runtime_error("the two routers laid different tracks");
    B.Note("free 100 x 100 mm board, pitch 0.8 mm (125 x 125 cells); both routers lay the same track");
    B.Compare(
        "Autoroute corner to corner, 100 x 100 mm at 0.4/0.2 mm", 0.1,
        [&](TBenchTimer& T) { KeepResult(RouteOnce<TMazeRouter>(10000, coarse, &T)); },
        [&](TBenchTimer& T) { KeepResult(RouteOnce<TReferenceRouter>(10000, coarse, &T)); });

    const TAutoRouteSettings fine{0.1, 0.1, 1};
    const int side = B.Quick() ? 10000 : 30000;
    B.Note("free " + std::to_string(side / 100) + " mm board, pitch 0.4 mm; baseline: a plain breadth-first maze over the same cells");
    B.Compare(
        "Autoroute corner to corner, " + std::to_string(side / 100) + " mm square at 0.1/0.1 mm", 0,
        [&](TBenchTimer& T) { KeepResult(RouteOnce<TMazeRouter>(side, fine, &T)); },
        [&](TBenchTimer&) { KeepResult(PlainMaze(side / 40)); });
}
