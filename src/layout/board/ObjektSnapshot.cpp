#include "layout/board/ObjektSnapshot.h"

#include "layout/board/ObjektPrefetch.h"
#include "layout/board/ObjektPtrMap.h"
#include "layout/board/ObjektRecord.h"
#include "shared/Workers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <climits>
#include <cstdint>

using namespace ObjektRecordBytes;

namespace {

// How many objects ahead a pass over a list fetches the object, and half
// as far ahead the record and lists that the object points to: a pass
// waits on memory, not on arithmetic, and these lie all over the heap.
constexpr size_t kAhead = 24;
// From how many objects on a snapshot compares them in parts on several
// threads: below it, waking the threads costs more than they save.
constexpr size_t kShareFrom = 4096;
// Parts per thread: a thread that finishes its own early takes over parts
// of another (some cores of a shared machine run slower than others).
constexpr size_t kPartsPerThread = 4;

void PrefetchRecordBytes(const TObjektRecord* R)
{
    const char* p = reinterpret_cast<const char*>(R);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
}

// What a fresh copy would not have and an object kept by an undo step must
// lose: its selection, its run-time marks and its links (set again from the
// snapshot). Only pads have twins and rubber bands and only tracks route
// ends; lists an object of its kind never has (points of a pad, strokes of
// a track), which no reader or command makes, are left alone. Bytes are
// written only when they differ, so that objects left as they were stay
// clean in memory.
void ClearChildren(TObjekt& O);

// Inlined: an undo step calls it for nearly every object of the board.
// Links false leaves twins, rubber bands and route ends as they are.
inline void ClearToCopy(TObjekt& O, bool Links = true)
{
    auto clear = [](auto& Field, auto Value) {
        if (Field != Value) Field = Value;
    };
    clear(O.Selected, Byte(0));
    clear(O.PrintMode, Byte(0));
    clear(O.DrawLayer, Byte(0));
    clear(O.Copied, Byte(0));
    clear(O.RunTimeSpare, Byte(0));
    clear(O.Closed, Byte(O.Kind == okArea ? 1 : 0));
    if (IsPadKind(O)) {
        clear(O.TwinIndex, 0);
        if (!Links) return;
        clear(O.Twin, static_cast<TObjekt*>(nullptr));
        // Cleared, not released: setting them again allocates nothing.
        if (!O.Connections.empty()) O.Connections.clear();
    } else if (O.Kind == okTrack) {
        if (!Links) return;
        clear(O.RouteStart, static_cast<TObjekt*>(nullptr));
        clear(O.RouteEnd, static_cast<TObjekt*>(nullptr));
    } else if (O.Kind == okLineText) {
        ClearChildren(O);
    }
}

void ClearChildren(TObjekt& O)
{
    for (auto& c : O.Children) ClearToCopy(*c);
}

// Whether ClearToCopy(O, Links) would leave O as it is, told from the
// selection and the run-time bytes in two loads. Most objects an undo step
// keeps are, and the byte by byte test costs a dozen branches each.
static_assert(offsetof(TObjektFields, Selected) == 1 && offsetof(TObjektFields, DrawLayer) == 11 &&
                  offsetof(TObjektFields, Closed) == 12 && offsetof(TObjektFields, PrintMode) == 13 &&
                  offsetof(TObjektFields, Copied) == 14 && offsetof(TObjektFields, RunTimeSpare) == 15,
              "the run-time bytes end the first 16 bytes of the fields");
inline bool ClearAsCopy(const TObjekt& O, bool Links)
{
    const unsigned char* f = FieldBytes(O);
    std::uint64_t low, high;
    std::memcpy(&low, f, 8);
    std::memcpy(&high, f + 8, 8);
    const std::uint64_t closed = static_cast<std::uint64_t>(O.Kind == okArea) << 32;
    if ((low & 0xFF00u) | ((high & 0xFFFFFFFFFF000000ull) ^ closed)) return false;
    if (IsPadKind(O)) return O.TwinIndex == 0 && (!Links || (!O.Twin && O.Connections.empty()));
    if (O.Kind == okTrack) return !Links || (!O.RouteStart && !O.RouteEnd);
    return O.Kind != okLineText || O.Children.empty();
}

// Which object of a list from some place on holds a record: open
// addressing over the record addresses, the first holder kept.
class TRecordIndex {
public:
    // Skip tells the places left out; Count how many places are not.
    template <typename TSkip>
    void Build(const TObjektList& List, size_t From, const TSkip& Skip, size_t Count)
    {
        size_t size = 16;
        while (size < 2 * Count) size <<= 1;
        FSlots.assign(size, TEntry{});
        FMask = size - 1;
        for (size_t i = From; i < List.size(); ++i) {
            if (Skip(i)) continue;
            const TObjektRecord* r = List[i] ? List[i]->UndoRecord.get() : nullptr;
            if (!r) continue;
            size_t k = Slot(r);
            while (FSlots[k].Key && FSlots[k].Key != r) k = (k + 1) & FMask;
            if (!FSlots[k].Key) FSlots[k] = {r, i};
        }
    }
    // SIZE_MAX when no object holds R.
    size_t Find(const TObjektRecord* R) const
    {
        for (size_t k = Slot(R);; k = (k + 1) & FMask) {
            if (FSlots[k].Key == R) return FSlots[k].At;
            if (!FSlots[k].Key) return SIZE_MAX;
        }
    }

private:
    struct TEntry {
        const TObjektRecord* Key = nullptr;
        size_t At = SIZE_MAX;
    };
    size_t Slot(const TObjektRecord* R) const
    {
        return static_cast<size_t>((reinterpret_cast<std::uintptr_t>(R) * 0x9E3779B97F4A7C15ull) >> 20) & FMask;
    }
    std::vector<TEntry> FSlots;
    size_t FMask = 0;
};

} // namespace

// ---------------------------------------------------------------- snapshot

// Called once per object in every pass: defined here so that the passes
// below inline it.
inline TObjektRecord* TObjektSnapshot::Record(size_t I) const
{
    return FRuns[I / kRunLength]->Records[I % kRunLength];
}

TObjektSnapshot::TObjektSnapshot(TObjektList& List, const TObjektSnapshot* Previous, bool MarkCopied)
{
    size_t unused;
    Take(List, Previous, MarkCopied, false, unused);
}

TObjektSnapshot::TObjektSnapshot() = default;

// One object's links as they were when its snapshot was taken: pointers
// only looked up, never followed.
struct TObjektSnapshot::TLinkCapture {
    std::int32_t Index;
    std::uint32_t Bands;        // how many rubber bands, copied to the band list from BandsAt on
    std::size_t BandsAt;
    const TObjekt* Self;
    const TObjekt* Twin;
    const TObjekt* RouteStart;
    const TObjekt* RouteEnd;
    bool Pad;
};

// The links of a stretch of the list, in its order; BandsAt counts in Bands.
struct TObjektSnapshot::TCaptured {
    std::vector<TLinkCapture> Linked;
    std::vector<const TObjekt*> Bands;
};

struct TObjektSnapshot::TKept {
    std::vector<unsigned char> At;        // per place of the list Take was given
    std::vector<TCaptured> Parts;         // the links, a stretch of the list each, in order
    bool Resolved = true;                 // every link captured names a pad of the list
};

void TObjektSnapshot::Take(TObjektList& List, const TObjektSnapshot* Previous, bool MarkCopied, bool Restoring,
                           size_t& FirstMismatch, TKept* Kept)
{
    FSize = List.size();
    FirstMismatch = SIZE_MAX;
    Restoring = Restoring && Previous;
    const size_t runs = (FSize + kRunLength - 1) / kRunLength;
    FRuns.reserve(runs);
    std::vector<unsigned char> padAt(FSize);   // which objects are pads, the only targets of links
    if (Kept) Kept->At.assign(Restoring ? FSize : 0, 0);
    unsigned char* const keptAt = Kept && Restoring ? Kept->At.data() : nullptr;
    const std::unique_ptr<TObjekt>* const objekte = List.data();
    // The record each object holds once it is taken; none yet where the
    // object no longer matches the record it held (the pass over the runs
    // below gives it one). Whether each run equals the previous snapshot's.
    std::vector<TObjektRecord*> held(FSize);
    std::vector<unsigned char> sameRun(runs);

    // Comparing every object with its record is most of a snapshot, and
    // objects are compared independently: a large list is compared in
    // parts at the same time. A part writes only to its own objects and
    // places; records are made and counted afterwards, on this thread,
    // because objects may share a record and its count is not atomic. A
    // first snapshot (no previous one) makes a record for every object, so
    // it is taken in one pass that makes them as it goes.
    struct alignas(64) TPart : TCaptured {   // a line of its own: each is written by its thread
        size_t FirstMismatch = SIZE_MAX;
    };
    const size_t parts = Previous && FSize >= kShareFrom ? std::min(WorkerParts() * kPartsPerThread, runs) : 1;
    const bool makeNow = parts == 1;
    std::vector<TPart> part(parts);
    auto compare = [&](size_t Part) {
        TPart& out = part[Part];
        const size_t kBegin = runs * Part / parts, kEnd = runs * (Part + 1) / parts;
        const size_t lastHere = std::min(FSize, kEnd * kRunLength) - 1;
        // Room for about this part's share of the links the previous
        // snapshot held.
        const TLinks* had = Previous ? Previous->FLinks.get() : nullptr;
        const size_t share = kEnd - kBegin;
        out.Linked.reserve(had ? (had->Twins.size() / 2 + had->RouteEnds.size() / 3) * share / runs + 16 : 0);
        out.Bands.reserve(had ? had->Connections.size() * share / runs : 0);
        // The records the previous snapshot holds for this run and the
        // next, by place (none past its end). The record an object most
        // likely holds is the one the previous snapshot has at its place:
        // fetched ahead from this compact table, its fetch waits on no
        // object.
        TObjektRecord* window[2 * kRunLength] = {};
        auto fill = [Previous](TObjektRecord** To, size_t Run) {
            const TObjektRecordRun* run = Previous && Run < Previous->FRuns.size() ? Previous->FRuns[Run] : nullptr;
            const size_t n = run ? run->Count : 0;
            if (n) std::memcpy(To, run->Records, n * sizeof(TObjektRecord*));
            std::fill(To + n, To + kRunLength, nullptr);
        };
        fill(window + kRunLength, kBegin);
        for (size_t k = kBegin; k < kEnd; ++k) {
            const size_t begin = k * kRunLength, end = std::min(FSize, begin + kRunLength);
            std::memcpy(window, window + kRunLength, kRunLength * sizeof(TObjektRecord*));
            fill(window + kRunLength, k + 1);
            const TObjektRecordRun* before = Previous && k < Previous->FRuns.size() ? Previous->FRuns[k] : nullptr;
            bool shared = before && before->Count == end - begin;
            for (size_t i = begin; i < end; ++i) {
                const size_t j = i - begin;
                // The objects and their records lie all over the heap: what
                // the comparison reads is fetched a few objects ahead (the
                // part's last object again near its end, rather than a test
                // per object).
                PrefetchObjekt(objekte[std::min(i + kAhead, lastHere)].get());
                const TObjektRecord* ahead = window[j + kAhead];
                PrefetchRecordBytes(ahead ? ahead : reinterpret_cast<const TObjektRecord*>(kPrefetchNowhere));
                PrefetchLists(*objekte[std::min(i + kAhead / 2, lastHere)]);
                TObjekt& o = *objekte[i];
                if (MarkCopied && !o.Copied) o.Copied = 1;
                TObjektRecord* record = o.UndoRecord.get();
                if (!SameAsRecord(o, record)) [[unlikely]] {
                    if (makeNow) {
                        o.UndoRecord = TObjektRecordRef(NewRecord(o));
                        record = o.UndoRecord.get();
                    } else {
                        record = nullptr;
                    }
                }
                held[i] = record;
                const bool same = record && window[j] == record;
                shared = shared && same;
                const bool pad = IsPadKind(o);
                padAt[i] = pad;
                const bool links = pad ? (o.Kind == okPad && o.Twin) || !o.Connections.empty()
                                       : o.Kind == okTrack && o.Autorouted && (o.RouteStart || o.RouteEnd);
                // The rubber bands are copied out while the pad is at hand:
                // read later, every pad would be fetched from memory a
                // second time.
                if (links) {
                    const std::uint32_t n = pad ? static_cast<std::uint32_t>(o.Connections.size()) : 0;
                    out.Linked.push_back({static_cast<std::int32_t>(i), n, out.Bands.size(), &o, o.Twin,
                                          o.RouteStart, o.RouteEnd, pad});
                    if (n) out.Bands.insert(out.Bands.end(), o.Connections.begin(), o.Connections.end());
                }
                if (!Restoring) continue;
                // An undo step keeps an object that is what the snapshot
                // being restored holds at its place, made what a fresh copy
                // is here. A kept object's links stay until the restore,
                // which rewrites only those that differ from the snapshot's.
                if (same) {
                    if (keptAt) keptAt[i] = 1;
                    const bool clearLinks = !(links && Kept);
                    if (!ClearAsCopy(o, clearLinks)) ClearToCopy(o, clearLinks);
                } else if (out.FirstMismatch == SIZE_MAX) {
                    out.FirstMismatch = i;
                }
            }
            sameRun[k] = shared;
        }
    };
    if (parts > 1) RunInParts(parts, compare);
    else if (runs) compare(0);

    // The runs, each shared with the previous snapshot where it is equal;
    // objects that changed get their new records here.
    for (size_t k = 0; k < runs; ++k) {
        if (sameRun[k]) {
            TObjektRecordRun* before = Previous->FRuns[k];
            ++before->Refs;
            FRuns.push_back(before);
            continue;
        }
        const size_t begin = k * kRunLength, end = std::min(FSize, begin + kRunLength);
        auto* run = new TObjektRecordRun;
        run->Count = static_cast<std::uint32_t>(end - begin);
        for (size_t i = begin; i < end; ++i) {
            TObjektRecord* r = held[i];
            if (!r) {
                TObjekt& o = *objekte[i];
                o.UndoRecord = TObjektRecordRef(NewRecord(o));
                r = o.UndoRecord.get();
            }
            ++r->Refs;
            run->Records[i - begin] = r;
        }
        FRuns.push_back(run);
    }
    for (const TPart& p : part) FirstMismatch = std::min(FirstMismatch, p.FirstMismatch);

    // Links by index. Most are where the previous snapshot had them: that
    // index is taken when the list still holds that pad there (addresses
    // compared, never followed); only the others are looked up.
    TObjektPtrMap pads;
    bool padsMapped = false;
    auto find = [&](const TObjekt* P, std::int32_t Hint) -> std::int32_t {
        if (!P) return -1;
        if (Hint >= 0 && static_cast<size_t>(Hint) < FSize && padAt[static_cast<size_t>(Hint)] &&
            List[static_cast<size_t>(Hint)].get() == P)
            return Hint;
        if (!padsMapped) {
            for (size_t i = 0; i < FSize; ++i)
                if (padAt[i]) pads.Insert(List[i].get(), static_cast<std::int32_t>(i));
            padsMapped = true;
        }
        const std::int32_t at = pads.Find(P);
        if (at < 0 && Kept) Kept->Resolved = false;
        return at;
    };
    static const TLinks none;
    const TLinks& before = Previous && Previous->FLinks ? *Previous->FLinks : none;
    size_t tc = 0, cc = 0, rc = 0;   // where each table of the previous snapshot has got to
    auto links = std::make_shared<TLinks>();
    links->Twins.reserve(before.Twins.size());
    links->Connections.reserve(before.Connections.size());
    links->RouteEnds.reserve(before.RouteEnds.size());
    for (const TPart& p : part) {
        for (const TLinkCapture& c : p.Linked) {
            const std::int32_t i = c.Index;
            if (!padAt[static_cast<size_t>(i)]) {
                while (rc + 2 < before.RouteEnds.size() && before.RouteEnds[rc] < i) rc += 3;
                const bool hinted = rc + 2 < before.RouteEnds.size() && before.RouteEnds[rc] == i;
                links->RouteEnds.insert(links->RouteEnds.end(),
                                        {i, find(c.RouteStart, hinted ? before.RouteEnds[rc + 1] : -1),
                                         find(c.RouteEnd, hinted ? before.RouteEnds[rc + 2] : -1)});
                continue;
            }
            if (c.Twin) {
                while (tc + 1 < before.Twins.size() && before.Twins[tc] < i) tc += 2;
                const bool hinted = tc + 1 < before.Twins.size() && before.Twins[tc] == i;
                const std::int32_t t = find(c.Twin, hinted ? before.Twins[tc + 1] : -1);
                if (t >= 0) links->Twins.insert(links->Twins.end(), {i, t});
            }
            if (!c.Bands) continue;
            const TObjekt* const* bands = p.Bands.data() + c.BandsAt;
            while (cc + 1 < before.Connections.size() && before.Connections[cc] < i)
                cc += 2 + static_cast<size_t>(before.Connections[cc + 1]);
            const bool hinted = cc + 1 < before.Connections.size() && before.Connections[cc] == i;
            const size_t hints = hinted ? static_cast<size_t>(before.Connections[cc + 1]) : 0;
            const size_t at = links->Connections.size();
            links->Connections.insert(links->Connections.end(), {i, 0});
            for (size_t j = 0; j < c.Bands; ++j) {
                const std::int32_t k = find(bands[j], j < hints ? before.Connections[cc + 2 + j] : -1);
                if (k < 0) continue;
                links->Connections.push_back(k);
                ++links->Connections[at + 1];
            }
        }
    }
    FLinks = Previous && Previous->FLinks && *Previous->FLinks == *links ? Previous->FLinks : std::move(links);
    if (Kept) {
        Kept->Parts.reserve(parts);
        for (TPart& p : part) Kept->Parts.push_back({std::move(p.Linked), std::move(p.Bands)});
    }
}

std::unique_ptr<TObjektSnapshot> TObjektSnapshot::StepInto(TObjektList& List) const
{
    // The state that is left is taken while the objects this snapshot holds
    // unchanged are made fresh copies in the same pass; what differs is
    // then put right from the first difference on.
    std::unique_ptr<TObjektSnapshot> left(new TObjektSnapshot());
    size_t first;
    TKept kept;
    left->Take(List, this, false, true, first, &kept);
    if (first == SIZE_MAX && List.size() == FSize) {
        // Every object kept in place: when the links read from them are the
        // ones this snapshot holds (the table is shared only when equal)
        // and none was dropped, each already points where it should.
        if (!kept.Resolved || left->FLinks != FLinks) RelinkKept(List, kept);
    } else {
        RestoreFrom(List, std::min(first, List.size()), &kept);
    }
    return left;
}

TObjektSnapshot::~TObjektSnapshot()
{
    for (TObjektRecordRun* run : FRuns) ReleaseRun(run);
}


void TObjektSnapshot::Relink(TObjektList& L) const
{
    const TLinks& l = *FLinks;
    for (size_t k = 0; k + 1 < l.Twins.size(); k += 2)
        L[static_cast<size_t>(l.Twins[k])]->Twin = L[static_cast<size_t>(l.Twins[k + 1])].get();
    for (size_t k = 0; k + 1 < l.Connections.size();) {
        TObjekt& o = *L[static_cast<size_t>(l.Connections[k])];
        const auto n = static_cast<size_t>(l.Connections[k + 1]);
        o.Connections.clear();
        o.Connections.reserve(n);
        for (size_t j = 0; j < n; ++j) o.Connections.push_back(L[static_cast<size_t>(l.Connections[k + 2 + j])].get());
        k += 2 + n;
    }
    auto at = [&L](std::int32_t I) { return I >= 0 ? L[static_cast<size_t>(I)].get() : nullptr; };
    for (size_t k = 0; k + 2 < l.RouteEnds.size(); k += 3) {
        TObjekt& o = *L[static_cast<size_t>(l.RouteEnds[k])];
        o.RouteStart = at(l.RouteEnds[k + 1]);
        o.RouteEnd = at(l.RouteEnds[k + 2]);
    }
}

void TObjektSnapshot::RelinkKept(TObjektList& L, const TKept& Kept) const
{
    // Most links of a board are as the snapshot has them: comparing them
    // with what Take read spares a write to every linked object, each a
    // miss in the cache. An object counts as kept in place while the list
    // still holds it where Take found it; every other object was made a
    // fresh copy and gets its links written.
    const TLinks& l = *FLinks;
    // The captured links in one table: they are needed here only when
    // some link of the board changed.
    TCaptured merged;
    const TCaptured* all = &merged;
    if (Kept.Parts.size() == 1) {
        all = &Kept.Parts[0];
    } else {
        size_t links = 0, bands = 0;
        for (const TCaptured& p : Kept.Parts) {
            links += p.Linked.size();
            bands += p.Bands.size();
        }
        merged.Linked.reserve(links);
        merged.Bands.reserve(bands);
        for (const TCaptured& p : Kept.Parts) {
            const size_t offset = merged.Bands.size();
            for (TLinkCapture c : p.Linked) {
                c.BandsAt += offset;
                merged.Linked.push_back(c);
            }
            merged.Bands.insert(merged.Bands.end(), p.Bands.begin(), p.Bands.end());
        }
    }
    const std::vector<TLinkCapture>& caps = all->Linked;
    auto inPlace = [&](const TLinkCapture& C) {
        const auto i = static_cast<size_t>(C.Index);
        return i < Kept.At.size() && Kept.At[i] && i < L.size() && L[i].get() == C.Self;
    };
    // The capture at I, passing (and handing to Drop) those before it.
    auto at = [&](size_t& C, std::int32_t I, auto&& Drop) -> const TLinkCapture* {
        for (; C < caps.size() && caps[C].Index < I; ++C)
            if (inPlace(caps[C])) Drop(caps[C]);
        if (C < caps.size() && caps[C].Index == I) {
            const TLinkCapture* x = &caps[C++];
            return inPlace(*x) ? x : nullptr;
        }
        return nullptr;
    };
    auto rest = [&](size_t C, auto&& Drop) {
        for (; C < caps.size(); ++C)
            if (inPlace(caps[C])) Drop(caps[C]);
    };

    auto dropTwin = [&L](const TLinkCapture& C) {
        if (C.Pad && C.Twin) L[static_cast<size_t>(C.Index)]->Twin = nullptr;
    };
    size_t c = 0;
    for (size_t k = 0; k + 1 < l.Twins.size(); k += 2) {
        TObjekt* want = L[static_cast<size_t>(l.Twins[k + 1])].get();
        const TLinkCapture* x = at(c, l.Twins[k], dropTwin);
        if (!x || !x->Pad || x->Twin != want) L[static_cast<size_t>(l.Twins[k])]->Twin = want;
    }
    rest(c, dropTwin);

    auto dropBands = [&L](const TLinkCapture& C) {
        if (C.Pad && C.Bands) L[static_cast<size_t>(C.Index)]->Connections.clear();
    };
    c = 0;
    for (size_t k = 0; k + 1 < l.Connections.size();) {
        const auto n = static_cast<size_t>(l.Connections[k + 1]);
        const std::int32_t* to = l.Connections.data() + k + 2;
        const TLinkCapture* x = at(c, l.Connections[k], dropBands);
        bool same = x && x->Pad && x->Bands == n;
        for (size_t j = 0; same && j < n; ++j) same = all->Bands[x->BandsAt + j] == L[static_cast<size_t>(to[j])].get();
        if (!same) {
            TObjekt& o = *L[static_cast<size_t>(l.Connections[k])];
            o.Connections.clear();
            o.Connections.reserve(n);
            for (size_t j = 0; j < n; ++j) o.Connections.push_back(L[static_cast<size_t>(to[j])].get());
        }
        k += 2 + n;
    }
    rest(c, dropBands);

    auto dropRoute = [&L](const TLinkCapture& C) {
        if (C.Pad || (!C.RouteStart && !C.RouteEnd)) return;
        TObjekt& o = *L[static_cast<size_t>(C.Index)];
        o.RouteStart = o.RouteEnd = nullptr;
    };
    auto obj = [&L](std::int32_t I) { return I >= 0 ? L[static_cast<size_t>(I)].get() : nullptr; };
    c = 0;
    for (size_t k = 0; k + 2 < l.RouteEnds.size(); k += 3) {
        TObjekt* start = obj(l.RouteEnds[k + 1]);
        TObjekt* end = obj(l.RouteEnds[k + 2]);
        const TLinkCapture* x = at(c, l.RouteEnds[k], dropRoute);
        if (x && !x->Pad && x->RouteStart == start && x->RouteEnd == end) continue;
        TObjekt& o = *L[static_cast<size_t>(l.RouteEnds[k])];
        o.RouteStart = start;
        o.RouteEnd = end;
    }
    rest(c, dropRoute);
}

void TObjektSnapshot::CopyTo(TObjektList& Dest) const
{
    TObjektList out;
    out.reserve(FSize);
    for (size_t i = 0; i < FSize; ++i) out.push_back(DecodeRecord(Record(i)));
    Relink(out);
    Dest = std::move(out);
}

void TObjektSnapshot::RestoreInto(TObjektList& List) const
{
    // Objects that stay where they are, holding the same record, are made
    // what a fresh copy would be in place; most of a board usually is.
    const size_t common = std::min(FSize, List.size());
    size_t j = 0;
    for (size_t k = 0; k < FRuns.size() && j < common; ++k) {
        const TObjektRecordRun& run = *FRuns[k];
        size_t r = 0;
        for (; r < run.Count && j < common; ++r, ++j) {
            TObjekt& o = *List[j];
            if (o.UndoRecord.get() != run.Records[r]) break;
            ClearToCopy(o);
        }
        if (r < run.Count && j < common) break;
    }
    if (j < FSize || List.size() != FSize) RestoreFrom(List, j, nullptr);
    else Relink(List);
}

void TObjektSnapshot::RestoreFrom(TObjektList& List, size_t J, const TKept* Kept) const
{
    // From the first difference on: a live object holding a record moves
    // over, whatever no live object holds is copied from it. Most hold the
    // record of their own place, or of the place shifted by the change in
    // length (an object added or deleted before them); the others are
    // looked up.
    const size_t n = List.size();
    const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(n) - static_cast<std::ptrdiff_t>(FSize);
    // Only objects from J on move; those before it stay where they are.
    // An object that Take found holding the record of its place is known
    // to hold it without a look at the object, which lies somewhere in the
    // heap: most of a board is such objects.
    auto kept = [Kept](size_t At) { return Kept && At < Kept->At.size() && Kept->At[At]; };
    auto holds = [&](size_t At, const TObjektRecord* R) {
        if (At < J || At >= n || !List[At]) return false;
        if (kept(At)) return Record(At) == R;
        return List[At]->UndoRecord.get() == R;
    };
    TRecordIndex holder;
    bool indexed = false;
    TObjektList tail;
    tail.reserve(FSize > J ? FSize - J : 0);
    for (size_t i = J; i < FSize; ++i) {
        TObjektRecord* r = Record(i);
        size_t at = SIZE_MAX;
        if (holds(i, r)) {
            at = i;
        } else if (shift && holds(i + static_cast<size_t>(shift), r)) {
            at = i + static_cast<size_t>(shift);
        } else {
            if (!indexed) {
                // Kept objects are found at their own place; a record that
                // the snapshot holds at a second place is copied there.
                // Sized by the places it may name: an undo step keeps most
                // of a board, and clearing a table for all of it would cost
                // more than the step.
                size_t count = 0;
                for (size_t k = J; k < n; ++k) count += !kept(k);
                holder.Build(List, J, kept, count);
                indexed = true;
            }
            at = holder.Find(r);
        }
        if (at != SIZE_MAX && List[at]) {
            tail.push_back(std::move(List[at]));
            // Objects an undo step keeps in their place were made fresh
            // copies while its snapshot was taken.
            if (!Kept || at != i) ClearToCopy(*tail.back());
        } else {
            tail.push_back(DecodeRecord(r));
        }
    }
    List.resize(std::min(J, List.size()));
    for (auto& o : tail) List.push_back(std::move(o));
    if (Kept) RelinkKept(List, *Kept);
    else Relink(List);
}

std::int64_t TObjektSnapshot::RecordBytes() const
{
    std::int64_t n = static_cast<std::int64_t>(sizeof(TObjektRecordRun) * FRuns.size());
    for (size_t i = 0; i < FSize; ++i) n += static_cast<std::int64_t>(sizeof(TObjektRecord) + Record(i)->Size);
    return n;
}
