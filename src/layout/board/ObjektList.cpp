#include "layout/board/ObjektList.h"

#include "layout/board/ObjektPtrMap.h"

namespace {


// Where each copied source pad went: its rank among the copied objects.
// Links name pads, so only pads are looked up.
TObjektPtrMap CopiedPadRanks(const TObjektList& Source)
{
    TObjektPtrMap ranks;
    std::int32_t rank = 0;
    for (const auto& o : Source) {
        if (!o->Copied) continue;
        if (IsPadKind(*o)) ranks.Insert(o.get(), rank);
        ++rank;
    }
    return ranks;
}

TObjekt* CopyOf(const TObjektPtrMap& Ranks, const TObjekt* Entry, TObjektList& Dest, int First)
{
    const std::int32_t rank = Ranks.Find(Entry);
    if (rank < 0) return nullptr;
    const long long at = static_cast<long long>(First) + rank;
    if (at >= static_cast<long long>(Dest.size())) return nullptr;
    return Dest[static_cast<size_t>(at)].get();
}

} // namespace

void FreeObjektList(TObjektList& List) { List.clear(); }

int IndexOfObjekt(const TObjektList& List, const TObjekt* O)
{
    if (!O) return -1;
    for (size_t i = 0; i < List.size(); ++i)
        if (List[i].get() == O) return static_cast<int>(i);
    return -1;
}

namespace {

// What a copy takes of its source besides the fields, the groups, the text
// and the twin: only routed tracks have route ends, only pads rubber bands,
// only areas and tracks points; anything else there is stale.
bool CopyTakesRoute(const TObjekt& S) { return S.Kind == okTrack && S.Autorouted; }
bool CopyTakesPoints(const TObjekt& S) { return S.Kind == okArea || S.Kind == okTrack; }

} // namespace

// Each member is made a copy at once: default members overwritten by
// CopyObjekt cost a paste of thousands of objects a tenth of its time.
TObjekt::TObjekt(TCopy C)
    : TObjektFields(C.Source), Groups(C.Source.Groups), Text(C.Source.Text), Twin(C.Source.Twin)
{
    const TObjekt& s = C.Source;
    ObjektResetRunTimeBytes(*this);
    if (CopyTakesRoute(s)) {
        RouteStart = s.RouteStart;
        RouteEnd = s.RouteEnd;
    }
    if (IsPadKind(s)) Connections = s.Connections;
    if (CopyTakesPoints(s)) Points = s.Points;
}

// Whatever Dest held is overwritten; its lists keep their room, so that a
// record refilled again and again (the clipboard's) allocates nothing.
void CopyObjekt(TObjekt& Source, TObjekt& Dest)
{
    static_cast<TObjektFields&>(Dest) = static_cast<const TObjektFields&>(Source);
    ObjektResetRunTimeBytes(Dest);
    // Most copies go into fresh records, which hold no undo record to drop.
    if (Dest.UndoRecord.get()) Dest.UndoRecord.Reset();
    Dest.Twin = Source.Twin;
    const bool routed = CopyTakesRoute(Source);
    Dest.RouteStart = routed ? Source.RouteStart : nullptr;
    Dest.RouteEnd = routed ? Source.RouteEnd : nullptr;
    Dest.TwinIndex = 0;
    if (IsPadKind(Source)) Dest.Connections = Source.Connections;
    else Dest.Connections.clear();
    if (CopyTakesPoints(Source)) Dest.Points = Source.Points;
    else Dest.Points.clear();
    Dest.Groups = Source.Groups;
    Dest.Text = Source.Text;
    if (Source.Kind == okLineText) {
        const size_t m = Source.Children.size();
        Dest.Children.resize(m);
        for (size_t i = 0; i < m; ++i) {
            if (!Dest.Children[i]) Dest.Children[i] = std::make_unique<TObjekt>();
            CopyObjekt(*Source.Children[i], *Dest.Children[i]);
        }
    } else {
        Dest.Children.clear();
    }
    Source.Copied = 1;
}

std::unique_ptr<TObjekt> CopyObjekt(TObjekt& Source)
{
    std::unique_ptr<TObjekt> d(new TObjekt(TObjekt::TCopy{Source}));
    if (Source.Kind == okLineText) {
        const size_t m = Source.Children.size();
        d->Children.reserve(m);
        for (size_t i = 0; i < m; ++i) d->Children.push_back(CopyObjekt(*Source.Children[i]));
    }
    Source.Copied = 1;
    return d;
}

void CopyObjektList(TObjektList& Dest, TObjektList& Source)
{
    TObjektList copies;
    copies.reserve(Source.size());
    TObjektPtrMap pads;
    for (size_t i = 0; i < Source.size(); ++i) {
        TObjekt& s = *Source[i];
        copies.push_back(CopyObjekt(s));
        copies.back()->Selected = 0;
        if (IsPadKind(s)) pads.Insert(&s, static_cast<std::int32_t>(i));
    }
    // Twins: the copy at a pad's index gets the copy at its twin's index.
    for (size_t i = 0; i < Source.size(); ++i) {
        TObjekt& d = *copies[i];
        d.Twin = nullptr;
        const TObjekt& s = *Source[i];
        if (s.Kind != okPad || !s.Twin) continue;
        const std::int32_t t = pads.Find(s.Twin);
        if (t >= 0) d.Twin = copies[static_cast<size_t>(t)].get();
    }
    // Every source object is marked, so a pad's rank is its index.
    RelinkConnections(Source, copies, 0);
    RelinkRouteEnds(Source, copies, 0);
    Dest = std::move(copies);
}

void RelinkConnections(const TObjektList& Source, TObjektList& Dest, int First)
{
    if (First < 0) First = 0;
    const TObjektPtrMap ranks = CopiedPadRanks(Source);
    for (size_t i = static_cast<size_t>(First); i < Dest.size(); ++i) {
        TObjekt& d = *Dest[i];
        if (!IsPadKind(d) || d.Connections.empty()) continue;
        decltype(d.Connections) linked;
        linked.reserve(d.Connections.size());
        for (const TObjekt* e : d.Connections)
            if (TObjekt* c = CopyOf(ranks, e, Dest, First)) linked.push_back(c);
        d.Connections = std::move(linked);
    }
}

void RelinkRouteEnds(const TObjektList& Source, TObjektList& Dest, int First)
{
    if (First < 0) First = 0;
    const TObjektPtrMap ranks = CopiedPadRanks(Source);
    for (size_t i = static_cast<size_t>(First); i < Dest.size(); ++i) {
        TObjekt& d = *Dest[i];
        if (d.Kind != okTrack || !d.Autorouted) continue;
        d.RouteStart = d.RouteStart ? CopyOf(ranks, d.RouteStart, Dest, First) : nullptr;
        d.RouteEnd = d.RouteEnd ? CopyOf(ranks, d.RouteEnd, Dest, First) : nullptr;
    }
}
