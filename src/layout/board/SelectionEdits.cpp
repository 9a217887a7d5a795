#include "layout/board/SelectionEdits.h"

#include "layout/board/BoardCreators.h"
#include "layout/board/BoardEdits.h"
#include "layout/board/ObjektPrefetch.h"
#include "layout/board/ObjektPtrMap.h"
#include "platform/Numerics.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace {


// The box of the area an object covers (its bounds when the region is empty).
TRect RegionBox(const TObjekt& O)
{
    const TRegion r = ObjektRegion(O, nullptr);
    TRect b = r.IsEmpty() ? ObjektBounds(O) : r.Bounds();
    NormalizeRect(b);
    return b;
}

void MoveInvalidated(TLayoutDocument& Doc, int I, int DX, int DY)
{
    TObjektList& list = *Doc.Objekte;
    Doc.InvalidateObjekt(I, list);
    ObjektMove(*list[static_cast<size_t>(I)], DX, DY);
    Doc.InvalidateObjekt(I, list);
}

TPoint Snapped(const TLayoutDocument& Doc, TPoint P) { return SnapToRaster(P, Doc.Raster); }

// The point by which an object snaps when it moves as a whole: areas and
// tracks their first point, everything else X, Y.
TPoint SnapAnchor(const TObjekt& O)
{
    if ((O.Kind == okArea || O.Kind == okTrack) && !O.Points.empty()) return O.Points.front();
    return TPoint(O.X, O.Y);
}

TPoint Offset(const TLayoutDocument& Doc, TPoint P)
{
    const TPoint s = Snapped(Doc, P);
    return TPoint(s.X - P.X, s.Y - P.Y);
}

// Hands From's connections to To: To joins every partner, and in the
// partner's list From is replaced by To.
void HandConnections(TObjekt& From, TObjekt& To)
{
    for (TObjekt* partner : From.Connections) {
        if (!partner || partner == &To || partner == &From) continue;
        if (std::find(To.Connections.begin(), To.Connections.end(), partner) == To.Connections.end())
            To.Connections.push_back(partner);
        for (TObjekt*& e : partner->Connections)
            if (e == &From) e = &To;
        auto& pc = partner->Connections;
        // A partner already joined to To keeps one entry for it.
        bool seen = false;
        pc.erase(std::remove_if(pc.begin(), pc.end(),
                                [&](TObjekt* e) {
                                    if (e != &To) return false;
                                    if (seen) return true;
                                    seen = true;
                                    return false;
                                }),
                 pc.end());
    }
    From.Connections.clear();
}

// How far ahead a pass over the clipboard fetches its records.
constexpr size_t kAhead = 16;

// Within this distance of the origin every sum below stays far inside 32
// bits, so plain arithmetic gives what the saturating one of ObjektBounds does.
constexpr std::int64_t kPlain = std::int64_t(1) << 29;
inline bool Plain(std::int64_t V) { return V > -kPlain && V < kPlain; }

// Whether a ring or arc lies inside R, judged by the box of its whole disc:
// an arc and its round ends never leave it when the inner radius lies
// between 0 and the outer one.
inline bool RingWithin(const TObjekt& O, const TRect& R)
{
    const std::int64_t outer = O.X2, inner = O.Y2, c = O.Freistanz;
    if (inner < 0 || inner > outer || c < 0 || !Plain(outer) || !Plain(c) || !Plain(O.X) || !Plain(O.Y))
        return false;
    const std::int64_t h = outer + c;
    return O.X - h >= R.Left && O.X + h <= R.Right && O.Y - h >= R.Top && O.Y + h <= R.Bottom;
}

#ifdef TM_CHECKED
[[noreturn]] void RingSkipMissed(const TObjekt& O)
{
    std::fprintf(stderr, "A ring at (%d, %d) skipped as covered widens the repaint bounds\n", O.X, O.Y);
    std::abort();
}
#endif

// What many objects covered on screen, invalidated as one rectangle: a
// command on thousands of objects maps one rectangle, not thousands. The
// rectangle is exactly the union of their ObjektBounds.
struct TDamage {
    TBoundsUnion U;
    void Add(const TObjekt& O)
    {
        // A ring inside what is already covered adds nothing; its arc is
        // dear to work out.
        if (O.Kind == okRing && U.Has && RingWithin(O, U.R)) {
#ifdef TM_CHECKED
            TBoundsUnion u = U;
            u.Add(ObjektBounds(O));
            if (u.R != U.R) RingSkipMissed(O);
#endif
            return;
        }
        U.Add(ObjektBounds(O));
    }
    void Flush(TLayoutDocument& Doc)
    {
        if (U.Has) Doc.InvalidateBoardRect(U.R);
        U = TBoundsUnion();
    }
};

} // namespace

// ---------------------------------------------------------------- deleting

void DeleteObjekte(TLayoutDocument& Doc, TObjektList& List, const std::vector<Byte>& Goes)
{
    const size_t n = std::min(List.size(), Goes.size());
    const bool current = &List == Doc.Objekte;
    // Only pads are link targets (connections, twins, route ends).
    TObjektPtrMap goingPads;
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        if (!Goes[i]) continue;
        any = true;
        if (IsPadKind(*List[i])) goingPads.Insert(List[i].get(), 1);
    }
    if (!any) return;
    if (goingPads.size() != 0) {
        auto goes = [&](const TObjekt* O) { return goingPads.Find(O) >= 0; };
        for (size_t i = 0; i < List.size(); ++i) {
            if (i < n && Goes[i]) continue;
            TObjekt& o = *List[i];
            if (!o.Connections.empty())
                o.Connections.erase(std::remove_if(o.Connections.begin(), o.Connections.end(), goes),
                                    o.Connections.end());
            if (goes(o.Twin)) o.Twin = nullptr;
            if (goes(o.RouteStart)) o.RouteStart = nullptr;
            if (goes(o.RouteEnd)) o.RouteEnd = nullptr;
        }
    }
    TDamage damage;
    size_t out = 0;
    for (size_t i = 0; i < List.size(); ++i) {
        if (i < n && Goes[i]) {
            if (current) damage.Add(*List[i]);
            ObjektFreeLists(*List[i]);
            List[i].reset();
            continue;
        }
        if (out != i) List[out] = std::move(List[i]);
        ++out;
    }
    List.resize(out);
    if (!current) return;
    damage.Flush(Doc);
    Doc.ObjekteChanged();
}

void DeleteSelected(TLayoutDocument& Doc)
{
    if (!Doc.Objekte) return;
    std::vector<Byte> goes(Doc.Objekte->size());
    for (size_t i = 0; i < goes.size(); ++i) goes[i] = (*Doc.Objekte)[i]->Selected ? 1 : 0;
    DeleteObjekte(Doc, *Doc.Objekte, goes);
}

void DeleteOutsideBoard(TLayoutDocument& Doc)
{
    if (!Doc.Objekte) return;
    TRect board(0, -Doc.BoardHeight, Doc.BoardWidth, 0);
    NormalizeRect(board);
    std::vector<Byte> goes(Doc.Objekte->size());
    for (size_t i = 0; i < goes.size(); ++i) {
        TRect b = ObjektBounds(*(*Doc.Objekte)[i]);
        NormalizeRect(b);
        // As the window system intersects: a shared edge alone is no overlap.
        const bool meets = std::max(b.Left, board.Left) < std::min(b.Right, board.Right) &&
                           std::max(b.Top, board.Top) < std::min(b.Bottom, board.Bottom);
        goes[i] = meets ? 0 : 1;
    }
    DeleteObjekte(Doc, *Doc.Objekte, goes);
}

// ---------------------------------------------------------------- clipboard

namespace {

// Whether a copy holds a link that must be made to name a copy.
bool HasLinks(const TObjekt& O)
{
    return O.Twin || (IsPadKind(O) && !O.Connections.empty()) ||
           (O.Kind == okTrack && O.Autorouted && (O.RouteStart || O.RouteEnd));
}

// Makes the links of the copies at Linked (their twins, connections and
// route ends, still naming the sources) name the copies: the copy of
// source rank k stands at Copies[First + k], and Rank maps a source pad to
// its rank. A link to anything not copied is dropped. Twins join only
// those copies for which TwinTarget holds; it is given the rank.
template <class TTwinTarget>
void RelinkCopies(const TObjektPtrMap& Rank, TObjektList& Copies, size_t First, const std::vector<size_t>& Linked,
                  TTwinTarget TwinTarget)
{
    const size_t m = Copies.size() - First;
    auto copyOf = [&](const TObjekt* Link) -> TObjekt* {
        const std::int32_t k = Rank.Find(Link);
        return k < 0 || static_cast<size_t>(k) >= m ? nullptr : Copies[First + static_cast<size_t>(k)].get();
    };
    for (size_t at : Linked) {
        TObjekt& d = *Copies[at];
        if (d.Twin) {
            const std::int32_t t = Rank.Find(d.Twin);
            d.Twin = t >= 0 && static_cast<size_t>(t) < m && TwinTarget(static_cast<size_t>(t))
                         ? Copies[First + static_cast<size_t>(t)].get()
                         : nullptr;
        }
        if (IsPadKind(d) && !d.Connections.empty()) {
            // In place: each entry maps to at most one copy.
            size_t out = 0;
            for (size_t e = 0; e < d.Connections.size(); ++e)
                if (TObjekt* c = copyOf(d.Connections[e])) d.Connections[out++] = c;
            d.Connections.resize(out);
        }
        if (d.Kind == okTrack && d.Autorouted) {
            if (d.RouteStart) d.RouteStart = copyOf(d.RouteStart);
            if (d.RouteEnd) d.RouteEnd = copyOf(d.RouteEnd);
        }
    }
}

// The copied pads and their ranks, noted during a pass over the objects
// and put into a map of the right size at its end: grown during the pass,
// the map would rehash a dozen times and ask the heap for ever larger tables.
class TPadRanks {
public:
    void Note(const TObjekt* Pad, size_t Rank) { FPads.push_back({Pad, static_cast<std::int32_t>(Rank)}); }
    TObjektPtrMap Map() const
    {
        TObjektPtrMap map(FPads.size());
        for (const auto& [pad, rank] : FPads) map.Insert(pad, rank);
        return map;
    }

private:
    std::vector<std::pair<const TObjekt*, std::int32_t>> FPads;
};

// The ids that compacting gives the groups of the board and of a paste,
// worked out in a table indexed by id while the copies are made. Ids of a
// board are small numbers; an id outside the table (none, a negative one,
// one far beyond what the objects could number) turns the table off, and
// the caller compacts the finished list instead.
class TGroupRanks {
public:
    explicit TGroupRanks(size_t Objects) : FLimit(static_cast<std::int64_t>(4 * Objects + 4096)) {}
    bool Usable() const { return FUsable; }
    void Use(std::int32_t Id)
    {
        if (!FUsable) return;
        if (Id < 1 || Id > FLimit) {
            FUsable = false;
            return;
        }
        if (static_cast<size_t>(Id) >= FRank.size()) FRank.resize(std::max<size_t>(2 * FRank.size(), Id + 1), 0);
        FRank[static_cast<size_t>(Id)] = 1;
    }
    // After every id is used: each becomes what the walk that closes the
    // gaps makes of it, the scan ending at End.
    void Walk(std::int64_t End)
    {
        TGroupIdWalk walk(End);
        for (size_t id = 1; id < FRank.size(); ++id)
            if (FRank[id]) FRank[id] = walk.Map(static_cast<std::int32_t>(id));
    }
    std::int32_t operator[](std::int32_t Id) const { return FRank[static_cast<size_t>(Id)]; }

private:
    std::int64_t FLimit;
    bool FUsable = true;
    std::vector<std::int32_t> FRank;
};

} // namespace

void CopySelection(TLayoutDocument& Doc)
{
    TObjektList& clip = Doc.ClipObjekte;
    if (!Doc.Objekte) {
        FreeObjektList(clip);
        return;
    }
    TObjektList& list = *Doc.Objekte;
    // The records the clipboard held are refilled rather than released and
    // allocated again; those left over go at the end.
    const size_t had = clip.size();
    // Where each copied pad's copy stands: links map through it.
    TPadRanks pads;
    std::vector<size_t> linked;
    size_t k = 0;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // Both lists are walked in order; the clipboard's records are about
        // to be overwritten, so they are asked for as lines to be written.
        PrefetchAheadOf(list, i, kAhead);
        if (k + kAhead < had && clip[k + kAhead]) PrefetchObjekt(clip[k + kAhead].get(), true);
        const auto& o = list[i];
        o->Copied = 0;
        if (!o->Selected) continue;
        if (IsPadKind(*o)) pads.Note(o.get(), k);
        if (k >= had) clip.push_back(CopyObjekt(*o));
        else if (clip[k]) CopyObjekt(*o, *clip[k]);
        else clip[k] = CopyObjekt(*o);
        if (HasLinks(*clip[k])) linked.push_back(k);
        ++k;
    }
    if (k < had) clip.resize(k);
    // A copy has its source's kind: twins join through-hole pads only.
    RelinkCopies(pads.Map(), clip, 0, linked, [&](size_t R) { return clip[R]->Kind == okPad; });
}

void PlaceClipboard(TLayoutDocument& Doc, TPoint Offset, int CopyLayer)
{
    if (!Doc.Objekte) return;
    TObjektList& list = *Doc.Objekte;
    TObjektList& clip = Doc.ClipObjekte;
    const size_t n = list.size(), m = clip.size();
    TDamage damage;
    TGroupRanks ranks(n + m);
    long long top = 0;
    std::int32_t highestId = 0;
    for (size_t i = 0; i < n; ++i) {
        TObjekt& o = *list[i];
        for (std::int32_t id : o.Groups) {
            ranks.Use(id);
            highestId = std::max(highestId, id);
        }
        top = std::max<long long>(top, TopGroup(o));
        if (o.Selected) {
            o.Selected = 0;
            damage.Add(o);
        }
    }
    // The next free group id, as NextGroupId gives it.
    const std::int32_t g = static_cast<std::int32_t>(std::clamp<long long>(top + 1, 1, INT32_MAX));
    auto shifted = [g](std::int32_t Id) {
        return static_cast<std::int32_t>(std::min<long long>(static_cast<long long>(Id) + g, INT32_MAX));
    };
    const bool otherSide = (IsSide1Layer(Doc.ActiveLayer) && IsSide2Layer(CopyLayer)) ||
                           (IsSide2Layer(Doc.ActiveLayer) && IsSide1Layer(CopyLayer));
    // Every id is known before the copies are made, so that each copy takes
    // its settled ids as it is made. Whether the pasted objects are one group
    // already: after compacting, every id is at least 1, and ids equal after
    // the shift stay equal.
    bool oneGroup = m != 0;
    std::int32_t pastedTop = 0, highestPastedTop = 0;
    for (size_t k = 0; k < m; ++k) {
        const TObjektGroups& ids = clip[k]->Groups;
        for (std::int32_t id : ids) ranks.Use(shifted(id));
        if (ids.empty()) {
            oneGroup = false;
            continue;
        }
        const std::int32_t t = shifted(ids.back());
        if (k == 0) pastedTop = t;
        oneGroup = oneGroup && t == pastedTop;
        highestPastedTop = std::max(highestPastedTop, t);
    }
    // With every id a small number each takes its new number at once;
    // otherwise the finished list is compacted.
    const bool settled = ranks.Usable();
    std::int32_t newGroup = 0;   // the group the paste adds, if any
    if (settled) {
        // The scan ends at the next free id of the board with the copies.
        ranks.Walk(std::clamp<long long>(std::max<long long>(top, highestPastedTop) + 1, 1, INT32_MAX));
        // New numbers never exceed the old ones, and the board's highest id
        // keeps its number only when no id below it moved.
        if (highestId > 0 && ranks[highestId] != highestId)
            for (size_t i = 0; i < n; ++i)
                for (std::int32_t& id : list[i]->Groups) id = ranks[id];
        // The walk keeps the order of ids: the highest top stays the highest.
        std::int32_t highest = top > 0 ? ranks[static_cast<std::int32_t>(top)] : 0;
        if (highestPastedTop > 0) highest = std::max(highest, ranks[highestPastedTop]);
        if (!oneGroup) newGroup = static_cast<std::int32_t>(std::min<long long>(highest + 1LL, INT32_MAX));
    }
    TPadRanks pads;
    std::vector<size_t> linked;
    list.reserve(n + m);
    for (size_t k = 0; k < m; ++k) {
        // The clipboard's records went cold while the undo snapshot walked the
        // board: each is fetched a few places ahead, its points half as far.
        PrefetchAheadOf(clip, k, kAhead);
        TObjekt& c = *clip[k];
        if (IsPadKind(c)) pads.Note(&c, k);
        ObjektMove(c, Offset.X, Offset.Y);
        std::unique_ptr<TObjekt> o = CopyObjekt(c);
        Doc.SetSelected(*o, true);
        o->OldGroup = 0;
        for (std::int32_t& id : o->Groups) id = settled ? ranks[shifted(id)] : shifted(id);
        if (newGroup) o->Groups.push_back(newGroup);
        if (otherSide && !(o->Kind == okPad && o->Twin)) {
            static constexpr Byte swap[5] = {0, lyCopper2, lyPrint2, lyCopper1, lyPrint1};
            if (o->Layer >= 1 && o->Layer <= 4) o->Layer = swap[o->Layer];
        }
        damage.Add(*o);
        if (HasLinks(*o)) linked.push_back(list.size());
        list.push_back(std::move(o));
    }
    // A twin joins only a through-hole pad that has one itself.
    RelinkCopies(pads.Map(), list, n, linked, [&](size_t R) { return clip[R]->Kind == okPad && clip[R]->Twin; });
    if (!settled) {
        CompactGroupIds(Doc);
        // The pasted objects become one group unless they already are one.
        if (!oneGroup && n < list.size()) {
            const std::int32_t id = Doc.NextGroupId();
            for (size_t i = n; i < list.size(); ++i) ObjektAddGroup(*list[i], id);
        }
    }
    damage.Flush(Doc);
    Doc.ObjekteChanged();
}

// ---------------------------------------------------------------- turning, aligning, snapping

TPoint SelectionCentre(const TLayoutDocument& Doc)
{
    const TRect b = Doc.SelectionBounds();
    const long long x = b.Left + (static_cast<long long>(b.Right) - b.Left) / 2;
    const long long y = b.Bottom - (static_cast<long long>(b.Bottom) - b.Top) / 2;
    return Snapped(Doc, TPoint(static_cast<int>(x), static_cast<int>(y)));
}

void TurnSelection(TLayoutDocument& Doc, TTurn How)
{
    if (!Doc.Objekte) return;
    const TPoint c = SelectionCentre(Doc);
    TObjektList& list = *Doc.Objekte;
    for (size_t i = 0; i < list.size(); ++i) {
        TObjekt& o = *list[i];
        if (!o.Selected) continue;
        Doc.InvalidateObjekt(static_cast<int>(i), list);
        switch (How) {
        case TTurn::Rotate90: ObjektRotate90(o, c); break;
        case TTurn::MirrorX: ObjektMirrorX(o, c); break;
        case TTurn::MirrorY: ObjektMirrorY(o, c); break;
        }
        Doc.InvalidateObjekt(static_cast<int>(i), list);
    }
}

void AlignSelection(TLayoutDocument& Doc, int Side)
{
    if (!Doc.Objekte || Side < 1 || Side > 6) return;
    TObjektList& list = *Doc.Objekte;
    std::vector<TRect> box(list.size());
    std::unordered_map<std::int32_t, TBoundsUnion> groupBox;
    TBoundsUnion all;
    for (size_t i = 0; i < list.size(); ++i) {
        TObjekt& o = *list[i];
        o.Marked = o.Selected;
        if (!o.Selected) continue;
        box[i] = RegionBox(o);
        all.Add(box[i]);
        if (const std::int32_t g = TopGroup(o)) groupBox[g].Add(box[i]);
    }
    if (!all.Has) return;
    // Normalised boxes: Top holds the smaller y, Bottom the larger.
    auto middle = [](long long A, long long B) { return A + (B - A) / 2.0; };
    for (size_t i = 0; i < list.size(); ++i) {
        TObjekt& o = *list[i];
        if (!o.Marked) continue;
        const std::int32_t g = TopGroup(o);
        const TRect b = g ? groupBox[g].R : box[i];
        int dx = 0, dy = 0;
        switch (Side) {
        case 1: dy = all.R.Bottom - b.Bottom; break;
        case 2: dy = all.R.Top - b.Top; break;
        case 3: dx = all.R.Left - b.Left; break;
        case 4: dx = all.R.Right - b.Right; break;
        case 5: dx = Round(middle(all.R.Left, all.R.Right) - middle(b.Left, b.Right)); break;
        case 6: dy = Round(middle(all.R.Top, all.R.Bottom) - middle(b.Top, b.Bottom)); break;
        }
        for (size_t j = i; j < list.size(); ++j) {
            TObjekt& m = *list[j];
            if (!m.Marked || (j != i && (g == 0 || TopGroup(m) != g))) continue;
            MoveInvalidated(Doc, static_cast<int>(j), dx, dy);
            m.Marked = 0;
            if (g == 0) break;
        }
    }
}

void SnapSelectionToGrid(TLayoutDocument& Doc)
{
    if (!Doc.Objekte) return;
    TObjektList& list = *Doc.Objekte;
    // The first marked pad of each group: the group snaps by its centre.
    std::unordered_map<std::int32_t, size_t> reference;
    for (size_t i = 0; i < list.size(); ++i) {
        TObjekt& o = *list[i];
        o.Marked = o.Selected;
        if (o.Marked && IsPadKind(o))
            if (const std::int32_t g = TopGroup(o)) reference.emplace(g, i);
    }
    for (size_t i = 0; i < list.size(); ++i) {
        TObjekt& o = *list[i];
        if (!o.Marked) continue;
        if (const std::int32_t g = TopGroup(o)) {
            const auto r = reference.find(g);
            const TObjekt& ref = r == reference.end() ? o : *list[r->second];
            const TPoint d = Offset(Doc, SnapAnchor(ref));
            for (size_t j = i; j < list.size(); ++j) {
                TObjekt& m = *list[j];
                if (!m.Marked || TopGroup(m) != g) continue;
                MoveInvalidated(Doc, static_cast<int>(j), d.X, d.Y);
                m.Marked = 0;
            }
            continue;
        }
        Doc.InvalidateObjekt(static_cast<int>(i), list);
        if (o.Kind == okLine) {
            const TPoint a = Snapped(Doc, TPoint(o.X, o.Y)), b = Snapped(Doc, TPoint(o.X2, o.Y2));
            o.X = a.X, o.Y = a.Y, o.X2 = b.X, o.Y2 = b.Y;
        } else {
            // An ungrouped layout text snaps by its X, Y as it does in a group.
            const TPoint d = Offset(Doc, SnapAnchor(o));
            ObjektMove(o, d.X, d.Y);
        }
        o.Marked = 0;
        Doc.InvalidateObjekt(static_cast<int>(i), list);
    }
}

// ---------------------------------------------------------------- groups and selection

void UngroupSelection(TLayoutDocument& Doc)
{
    if (!Doc.Objekte) return;
    TObjektList& list = *Doc.Objekte;
    for (size_t i = 0; i < list.size(); ++i) {
        TObjekt& o = *list[i];
        if (!o.Selected || o.Groups.empty()) continue;
        o.Groups.pop_back();
        Doc.InvalidateObjekt(static_cast<int>(i), list);
    }
}

void SelectAll(TLayoutDocument& Doc, const std::array<Byte, 4>& Visible)
{
    if (!Doc.Objekte) return;
    TLayoutDocument::TRepaintBatch batch(Doc);
    TObjektList& list = *Doc.Objekte;
    for (size_t i = 0; i < list.size(); ++i) {
        const int layer = list[i]->Layer;
        if (layer >= 1 && layer <= 4 && Visible[static_cast<size_t>(layer - 1)] && !list[i]->Selected)
            Doc.SelectObjekt(static_cast<int>(i), true);
    }
}

// ---------------------------------------------------------------- through-plating

bool RemoveTwinPad(TLayoutDocument& Doc, int Index, TObjektList& List, int* Removed)
{
    if (Index < 0 || Index >= static_cast<int>(List.size())) return false;
    TObjekt& p = *List[static_cast<size_t>(Index)];
    if (p.Kind != okPad || !p.Twin) return false;
    TObjekt& q = *p.Twin;
    const int qi = IndexOfObjekt(List, &q);
    if (qi < 0) {
        // A twin outside the list is no twin.
        p.Twin = nullptr;
        return false;
    }
    const bool pOtherSide = (IsSide1Layer(p.Layer) && IsSide2Layer(Doc.ActiveLayer)) ||
                            (IsSide2Layer(p.Layer) && IsSide1Layer(Doc.ActiveLayer));
    TObjekt& keep = pOtherSide ? q : p;
    TObjekt& drop = pOtherSide ? p : q;
    const int dropIndex = pOtherSide ? Index : qi;
    HandConnections(drop, keep);
    keep.Twin = nullptr;
    drop.Twin = nullptr;
    DeleteObjekt(Doc, dropIndex, List);
    if (&List == Doc.Objekte) Doc.ObjekteChanged();
    if (Removed) *Removed = dropIndex;
    return true;
}

// ---------------------------------------------------------------- tool values

void ApplyToSelection(TLayoutDocument& Doc, int Code, const TToolValues& V)
{
    if (!Doc.Objekte) return;
    TObjektList& list = *Doc.Objekte;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        TObjekt& o = *list[static_cast<size_t>(i)];
        if (!o.Selected) continue;
        switch (o.Kind) {
        case okLine:
        case okArea:
        case okTrack:
            if (Code == 1 && o.Width != V.TrackWidth) {
                Doc.InvalidateObjekt(i, list);
                o.Width = V.TrackWidth;
                Doc.InvalidateObjekt(i, list);
            }
            break;
        case okRing:
            if (Code == 1) {
                // The ring keeps its middle radius; an odd width loses its last unit.
                const std::int32_t m = o.X2 - (o.X2 - o.Y2) / 2, h = V.TrackWidth / 2;
                if (o.X2 != m + h || o.Y2 != m - h) {
                    Doc.InvalidateObjekt(i, list);
                    o.X2 = m + h;
                    o.Y2 = m - h;
                    Doc.InvalidateObjekt(i, list);
                }
            }
            break;
        case okPad: {
            if (Code < 2 || Code > 5) break;
            if (o.X2 == V.PadOuterRadius && o.Y2 == V.PadDrillRadius && o.Form == V.PadForm &&
                (o.Twin != nullptr) == V.Plated)
                break;
            Doc.InvalidateObjekt(i, list);
            if (Code == 2) o.X2 = V.PadOuterRadius;
            if (Code == 3) o.Y2 = V.PadDrillRadius;
            if (o.Y2 > o.X2) o.Y2 = o.X2;
            if (Code == 4) o.Form = V.PadForm;
            if (Code == 5) {
                int removed = -1;
                if (V.Plated) MakeTwinPad(Doc, i, list);
                else if (RemoveTwinPad(Doc, i, list, &removed) && removed <= i)
                    // What stood at i or behind it moved one place forward:
                    // visit position i again.
                    --i;
            }
            if (i >= 0) Doc.InvalidateObjekt(i, list);
            break;
        }
        case okSmdPad:
            if (Code == 7 && o.X2 != V.SmdWidth) {
                Doc.InvalidateObjekt(i, list);
                o.X2 = V.SmdWidth;
                Doc.InvalidateObjekt(i, list);
            } else if (Code == 8 && o.Y2 != V.SmdHeight) {
                Doc.InvalidateObjekt(i, list);
                o.Y2 = V.SmdHeight;
                Doc.InvalidateObjekt(i, list);
            }
            break;
        default: break;
        }
    }
}

namespace {
template <class F>
bool AnySelected(const TLayoutDocument& Doc, F Kind)
{
    if (!Doc.Objekte) return false;
    for (const auto& o : *Doc.Objekte)
        if (o->Selected && Kind(o->Kind)) return true;
    return false;
}
} // namespace

bool SelectionHasWidthObject(const TLayoutDocument& Doc)
{
    return AnySelected(Doc, [](Byte K) { return K == okLine || K == okArea || K == okRing || K == okTrack; });
}
bool SelectionHasPadOrRing(const TLayoutDocument& Doc)
{
    return AnySelected(Doc, [](Byte K) { return K == okPad || K == okRing; });
}
bool SelectionHasPad(const TLayoutDocument& Doc)
{
    return AnySelected(Doc, [](Byte K) { return K == okPad; });
}
bool SelectionHasSmd(const TLayoutDocument& Doc)
{
    return AnySelected(Doc, [](Byte K) { return K == okSmdPad; });
}
