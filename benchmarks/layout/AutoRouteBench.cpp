// The router rows: corner to corner across a free board, the product's
// router against the plain router written step by step (kept with the
// tests), which must lay the same track; the product's router on the
// largest board at the finest pitch against a textbook breadth-first maze
// over the same cells; and on the dense board, the union of every copper
// object's region and one routed rubber band, against uniting the regions
// one after the other and the plain router.
#include "BenchHarness.h"
#include "DenseBoard.h"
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

namespace {

// The dense board with the first rubber band's pads picked.
std::unique_ptr<TLayoutDocument> DenseWithBand(int Objects)
{
    auto doc = std::make_unique<TLayoutDocument>();
    MakeDenseDocument(*doc, TDenseBoardPlan::WithObjects(Objects));
    doc->PaintSurface.Origin = [] { return TPoint(0, 0); };
    for (const auto& o : *doc->Objekte)
        if ((o->Kind == okPad || o->Kind == okSmdPad) && !o->Connections.empty()) {
            PickBand(*doc, o.get(), o->Connections.front());
            break;
        }
    return doc;
}

template <typename Router>
std::string RouteDense(int Objects, TBenchTimer* Timer = nullptr)
{
    if (Timer) Timer->Pause();
    auto doc = DenseWithBand(Objects);
    TRecordingView view;
    Router router(*doc, view, TAutoRouteSettings{0.4, 0.2, 1});
    if (Timer) Timer->Resume();
    router.Run();
    if (Timer) Timer->Pause();
    std::string result = BoardState(*doc) + (view.Statuses.empty() ? "" : view.Statuses.back().toStdString());
    doc.reset();
    if (Timer) Timer->Resume();
    return result;
}

} // namespace

TM_BENCH(AutoRouteDense)
{
    const int objects = B.Quick() ? 500 : 13010;
    auto doc = DenseWithBand(objects);
    TRecordingCanvas canvas(TSize{1, 1});
    canvas.SetMapMode(MM_ISOTROPIC);
    canvas.SetWindowExtEx(100, -100);
    canvas.SetViewportExtEx(20, 20);
    std::vector<TRegion> regions;
    for (const auto& o : *doc->Objekte)
        if (o->Layer == 1) regions.push_back(ObjektRegion(*o, &canvas));
    B.Note(std::to_string(regions.size()) + " regions of copper side 1 at the router's scale");
    B.Compare(
        "Union of the router's regions of one copper side", 0,
        [&](TBenchTimer& T) {
            T.Pause();
            std::vector<TRegion> parts = regions;
            T.Resume();
            KeepResult(UniteRegions(parts));
        },
        [&](TBenchTimer&) {
            TRegion all;
            for (const TRegion& r : regions) all = all.Combined(r, RGN_OR);
            KeepResult(all);
        });

    const std::string product = RouteDense<TMazeRouter>(objects);
    const std::string reference = RouteDense<TReferenceRouter>(objects);
    if (product != reference) throw std::runtime_error("the two routers routed the dense board differently");
    B.Note("the first rubber band of the dense board at 0.4/0.2 mm; both routers leave the same board");
    B.Compare(
        "Autoroute one rubber band of the dense board", 0,
        [&](TBenchTimer& T) { KeepResult(RouteDense<TMazeRouter>(objects, &T)); },
        [&](TBenchTimer& T) { KeepResult(RouteDense<TReferenceRouter>(objects, &T)); });
}
