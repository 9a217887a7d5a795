// The connectivity rows: on the dense board with a rubber band at every
// footprint pad and a ground net on both sides, one click of the test tool
// on the largest net and the removal of realised rubber bands, each on the
// board and on the same board tiled four times (near-linear: at most about
// 5x), the removal against the click (at most about 2x), and the click
// against the plain recursive flood kept with the tests.
#include "BenchHarness.h"
#include "DenseBoard.h"
#include "ReferenceFlood.h"

#include "layout/output/Connectivity.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

struct TBenchBoard {
    std::unique_ptr<TLayoutDocument> Doc;
    TPoint ClickPoint;                         // paint-box point on the largest net
    int Start = -1;                            // the object there
    std::vector<std::vector<TObjekt*>> Bands;  // every object's connections as made
    int LargestNet = 0;
};

TBenchBoard MakeBoard(int TilesX, int TilesY, bool Small)
{
    TBenchBoard b;
    b.Doc = std::make_unique<TLayoutDocument>();
    TDenseBoardPlan plan = Small ? TDenseBoardPlan::WithObjects(600) : TDenseBoardPlan();
    plan.TilesX = TilesX;
    plan.TilesY = TilesY;
    MakeDenseDocument(*b.Doc, plan);
    TLayoutDocument& doc = *b.Doc;
    doc.PaintSurface.Origin = [] { return TPoint(0, 0); };
    doc.Zoom = 0.1;
    TObjektList& list = *doc.Objekte;
    // A rubber band from every footprint pad to the next one in the list,
    // and every eighth pad on the ground net of its side.
    TObjekt* previous = nullptr;
    int k = 0;
    for (auto& o : list) {
        if ((o->Kind != okPad && o->Kind != okSmdPad) || !o->Groups.size()) continue;
        if (previous && std::find(previous->Connections.begin(), previous->Connections.end(), o.get()) ==
                            previous->Connections.end()) {
            previous->Connections.push_back(o.get());
            o->Connections.push_back(previous);
        }
        previous = o.get();
        if (++k % 8 == 0) o->Freistanz = 0;
    }
    doc.AutoMasse1 = doc.AutoMasse2 = 1;
    for (auto& o : list) b.Bands.emplace_back(o->Connections.begin(), o->Connections.end());

    // The largest net, and a pad of it the hit test picks.
    TConnectionFlood flood(doc);
    std::map<int, int> sizes;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) ++sizes[flood.ComponentOf(i)];
    int best = -1;
    for (const auto& [c, n] : sizes)
        if (n > b.LargestNet) b.LargestNet = n, best = c;
    for (int i = 0; i < static_cast<int>(list.size()) && b.Start < 0; ++i) {
        const TObjekt& o = *list[static_cast<size_t>(i)];
        if (o.Kind != okPad || o.Layer != lyCopper1 || flood.ComponentOf(i) != best) continue;
        const TPoint p = BoardToPaintBox(doc, TPoint(o.X, o.Y));
        if (FindObjektAt(doc, PaintBoxToBoard(doc, p), true) == i) {
            b.Start = i;
            b.ClickPoint = p;
        }
    }
    return b;
}

void Click(TBenchBoard& B)
{
    TConnectivityView view;
    TestConnections(*B.Doc, view, B.ClickPoint);
}

void Clear(TBenchBoard& B, TBenchTimer& T)
{
    KeepResult(ClearRealisedConnections(*B.Doc));
    T.Pause();
    TObjektList& list = *B.Doc->Objekte;
    for (size_t i = 0; i < list.size(); ++i) list[i]->Connections.assign(B.Bands[i].begin(), B.Bands[i].end());
    T.Resume();
}

size_t Marked(const TLayoutDocument& Doc)
{
    size_t n = 0;
    for (const auto& o : *Doc.Objekte) n += o->Selected;
    return n;
}

} // namespace

TM_BENCH(Connectivity)
{
    const bool small = B.Quick();
    TBenchBoard one = MakeBoard(1, 1, small);
    TBenchBoard four = MakeBoard(2, 2, small);
    if (one.Start < 0 || four.Start < 0) throw std::runtime_error("no pad of the largest net under the mouse");
    Click(one);
    const size_t marked = Marked(*one.Doc);
    B.Note(std::to_string(one.Doc->Objekte->size()) + " objects, largest net " + std::to_string(one.LargestNet) +
           " (" + std::to_string(marked) + " marked by the click); tiled 2 x 2: " +
           std::to_string(four.Doc->Objekte->size()) + " objects, largest net " + std::to_string(four.LargestNet));

    B.Compare("Test-tool click on the largest net: 4 tiles against 1", 5, [&](TBenchTimer&) { Click(four); },
              [&](TBenchTimer&) { Click(one); });
    B.Compare("Removing realised rubber bands: 4 tiles against 1", 5, [&](TBenchTimer& T) { Clear(four, T); },
              [&](TBenchTimer& T) { Clear(one, T); });
    B.Compare("Removing realised rubber bands against one click, 1 tile", 2, [&](TBenchTimer& T) { Clear(one, T); },
              [&](TBenchTimer&) { Click(one); });

    // The plain flood: every marked object against every other object.
    size_t plainMarked = 0;
    B.Compare(
        "Test-tool click, components against the plain recursive flood, 1 tile", 0,
        [&](TBenchTimer&) { Click(one); },
        [&](TBenchTimer& T) {
            T.Pause();
            DeselectAllObjekte(*one.Doc);
            T.Resume();
            TReferenceFlood plain{*one.Doc};
            plain.Mark(one.Start);
            T.Pause();
            plainMarked = Marked(*one.Doc);
            T.Resume();
        });
    if (plainMarked != marked) throw std::runtime_error("the plain flood marked another set");
    size_t banded = 0;
    for (const auto& bands : one.Bands) banded += !bands.empty();
    B.Note("the plain removal would run that flood once for each of the " + std::to_string(banded) +
           " pads with a band: not run");
}
