// The connectivity rows: on the dense board with a rubber band at every
// footprint pad and a ground net on both sides, one click of the test tool
// on the largest net and the removal of realised rubber bands, each on the
// board and on the same board tiled four times (near-linear: at most about
// 5x), the removal against the click (at most about 2x), and the click
// against the plain recursive flood kept with the tests. On the board as
// generated (its nets as a real board's), a click on a typical net against
// the plain flood of that net, and the same click on the board tiled four
// times: a click costs what its net holds, not what the board holds.
#include "BenchHarness.h"
#include "DenseBoard.h"
#include "ReferenceFlood.h"

#include "layout/output/Connectivity.h"

#include <algorithm>
#include <cstdio>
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

// The dense board (600 objects when Small) tiled as asked, its nets as
// generated or as a real board's, seen at zoom 0.1 from the corner.
TBenchBoard NewBoard(int TilesX, int TilesY, bool Small, bool RealNets)
{
    TBenchBoard b;
    b.Doc = std::make_unique<TLayoutDocument>();
    TDenseBoardPlan plan = Small ? TDenseBoardPlan::WithObjects(600) : TDenseBoardPlan();
    plan.TilesX = TilesX;
    plan.TilesY = TilesY;
    plan.RealNets = RealNets;
    MakeDenseDocument(*b.Doc, plan);
    b.Doc->PaintSurface.Origin = [] { return TPoint(0, 0); };
    b.Doc->Zoom = 0.1;
    return b;
}

TBenchBoard MakeBoard(int TilesX, int TilesY, bool Small)
{
    TBenchBoard b = NewBoard(TilesX, TilesY, Small, false);
    TLayoutDocument& doc = *b.Doc;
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
    doc.ObjekteChanged();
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

// The board as generated, and a pad of a typical net on it: the net of
// median size among those of 2 to 30 pads.
TBenchBoard MakeNetBoard(int TilesX, int TilesY, bool Small, int Start)
{
    TBenchBoard b = NewBoard(TilesX, TilesY, Small, true);
    TLayoutDocument& doc = *b.Doc;
    if (Start < 0) {
        const TObjektList& list = *doc.Objekte;
        TConnectionFlood flood(doc);
        // Pins: footprint pads, a through-plated pair counted once.
        std::map<int, std::pair<int, int>> nets;   // component: pins, objects
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            const TObjekt& o = *list[static_cast<size_t>(i)];
            auto& n = nets[flood.ComponentOf(i)];
            n.first += IsPadKind(o) && TopGroup(o) && (!o.Twin || o.Twin > &o);
            ++n.second;
        }
        std::map<int, int> sizes;
        for (const auto& [c, n] : nets)
            if (n.first >= 2) ++sizes[n.first];
        std::string histogram;
        for (const auto& [pins, count] : sizes) histogram += " " + std::to_string(pins) + ":" + std::to_string(count);
        std::printf("    nets by pins (pins:nets):%s\n", histogram.c_str());
        std::vector<std::pair<int, int>> typical;   // objects, component
        for (const auto& [c, n] : nets)
            if (n.first >= 2 && n.first <= 30) typical.push_back({n.second, c});
        std::sort(typical.begin(), typical.end());
        for (size_t k = typical.size() / 2; k < typical.size() && Start < 0; ++k)
            for (int i = 0; i < static_cast<int>(list.size()) && Start < 0; ++i) {
                const TObjekt& o = *list[static_cast<size_t>(i)];
                if (!IsPadKind(o) || o.Layer != lyCopper1 || flood.ComponentOf(i) != typical[k].second) continue;
                if (FindObjektAt(doc, TPoint(o.X, o.Y), true) == i) {
                    Start = i;
                    b.LargestNet = typical[k].first;
                }
            }
    }
    b.Start = Start;
    if (Start >= 0) {
        const TObjekt& o = *(*doc.Objekte)[static_cast<size_t>(Start)];
        b.ClickPoint = BoardToPaintBox(doc, TPoint(o.X, o.Y));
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

// The plain recursive flood from the clicked object, the deselection
// before it and the count after it untimed; returns what it marked.
size_t PlainClick(TBenchBoard& B, TBenchTimer& T)
{
    T.Pause();
    DeselectAllObjekte(*B.Doc);
    T.Resume();
    TReferenceFlood plain{*B.Doc};
    plain.Mark(B.Start);
    T.Pause();
    const size_t marked = Marked(*B.Doc);
    T.Resume();
    return marked;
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
        "Test-tool click against the plain recursive flood, 1 tile", 0,
        [&](TBenchTimer&) { Click(one); },
        [&](TBenchTimer& T) { plainMarked = PlainClick(one, T); });
    if (plainMarked != marked) throw std::runtime_error("the plain flood marked another set");
    size_t banded = 0;
    for (const auto& bands : one.Bands) banded += !bands.empty();
    B.Note("the plain removal would run that flood once for each of the " + std::to_string(banded) +
           " pads with a band: not run");
}

TM_BENCH(ConnectivityTypicalNet)
{
    const bool small = B.Quick();
    TBenchBoard one = MakeNetBoard(1, 1, small, -1);
    if (one.Start < 0) throw std::runtime_error("no pad of a typical net under the mouse");
    // The first tile of the tiled board is the board itself: the same
    // object there, at the same point.
    TBenchBoard four = MakeNetBoard(2, 2, small, one.Start);
    Click(one);
    const size_t marked = Marked(*one.Doc);
    Click(four);
    if (Marked(*four.Doc) != marked) throw std::runtime_error("the tiled board marked another net");
    B.Note(std::to_string(one.Doc->Objekte->size()) + " objects, a net of " + std::to_string(marked) +
           " objects clicked; tiled 2 x 2: " + std::to_string(four.Doc->Objekte->size()) + " objects");
    size_t plainMarked = 0;
    B.Compare(
        "Test-tool click on a typical net vs the plain flood of that net", 2, [&](TBenchTimer&) { Click(one); },
        [&](TBenchTimer& T) { plainMarked = PlainClick(one, T); });
    if (plainMarked != marked) throw std::runtime_error("the plain flood marked another set");
    B.Compare("Test-tool click on a typical net: 4 tiles against 1", 1.3, [&](TBenchTimer&) { Click(four); },
              [&](TBenchTimer&) { Click(one); });
}
