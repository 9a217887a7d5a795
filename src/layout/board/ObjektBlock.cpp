// The object blocks of projects and macros, every version: read with
// every count, link and value checked, written in version 4.
#include "layout/board/LayoutFile.h"

#include "layout/board/ObjektPrefetch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

static_assert(sizeof(TPoint) == 8, "points are read and written as two 32-bit values");

namespace {

void CheckObjektValues(const TObjekt& O)
{
    for (const std::int32_t v : {O.X, O.Y, O.X2, O.Y2, O.Width, O.Angle, O.Freistanz}) CheckFileValue(v);
}

void CheckPoints(const TObjekt& O)
{
    for (const TPoint& p : O.Points) {
        CheckFileValue(p.X);
        CheckFileValue(p.Y);
    }
}

bool IsPadKind(Byte Kind) { return Kind == okPad || Kind == okSmdPad; }

// Kind and layer of a record are what real files hold: the eight kinds on
// the four layers (old macros also 5 and 6, mapped when read). Anything
// else, a zeroed tail above all, is damage, not an object nobody can see.
void CheckKindAndLayer(const TObjekt& O, int MaxLayer)
{
    if (O.Kind < okLine || O.Kind > okSmdPad) FailLayoutRead(TLayoutFault::Damaged, "unknown object kind");
    if (O.Layer < lyCopper1 || O.Layer > MaxLayer) FailLayoutRead(TLayoutFault::Damaged, "unknown layer");
}

// The glyph strokes of a layout text are tracks on one of the four layers.
void CheckChild(const TObjekt& O)
{
    if (O.Kind != okTrack) FailLayoutRead(TLayoutFault::Damaged, "layout text stroke that is no track");
    CheckKindAndLayer(O, lyPrint2);
}

// ---- pieces of the 32-bit blocks (versions 3 and 4)

// Group count and ids; ids below 1 name no group and are dropped.
void ReadGroups32(TStream& S, TObjekt& O)
{
    const std::int32_t g = S.ReadInt32();
    S.CheckCount(g, 4, "group count");
    O.Groups.resize(static_cast<size_t>(g));
    if (g > 0) S.ReadBuffer(O.Groups.data(), static_cast<std::int64_t>(g) * 4);
    O.Groups.erase(std::remove_if(O.Groups.begin(), O.Groups.end(), [](std::int32_t id) { return id < 1; }),
                   O.Groups.end());
}

void ReadPoints32(TStream& S, TObjekt& O)
{
    const std::int32_t n = S.ReadInt32();
    if (n < 0) FailLayoutRead(TLayoutFault::Damaged, "negative point count");
    if (O.Kind == okArea && n > MaxAreaPoints) FailLayoutRead(TLayoutFault::AreaTooLarge, "area with too many points");
    S.CheckCount(n, 8, "point count");
    O.Points.resize(static_cast<size_t>(n));
    if (n > 0) S.ReadBuffer(O.Points.data(), static_cast<std::int64_t>(n) * 8);
    CheckPoints(O);
}

// The links of one block by index, resolved into pointers once the whole
// block is read. Rubber bands are kept only between two different pads,
// once each, and on both ends.
struct TBlockLinks {
    std::vector<std::vector<std::int32_t>> Partners;   // per object
    bool AnyPartners = false;

    // Reads the connection list of object I of the block.
    void ReadPartners(TStream& S, const TObjektList& Block, size_t I, std::vector<std::int32_t>& Seen)
    {
        const std::int32_t k = S.ReadInt32();
        S.CheckCount(k, 4, "connection count");
        const auto n = static_cast<std::int64_t>(Block.size());
        auto& out = Partners[I];
        for (std::int32_t e = 0; e < k; ++e) {
            const std::int32_t j = S.ReadInt32();
            if (j < 0 || j >= n) FailLayoutRead(TLayoutFault::LinkOutside, "connection outside the block");
            const auto ju = static_cast<size_t>(j);
            if (ju == I || !IsPadKind(Block[ju]->Kind) || Seen[ju] == static_cast<std::int32_t>(I)) continue;
            Seen[ju] = static_cast<std::int32_t>(I);
            out.push_back(j);
            AnyPartners = true;
        }
    }

    // Adds every missing back-link, then hands the lists to the objects.
    void Resolve(TObjektList& Block)
    {
        if (AnyPartners) {
            std::unordered_set<std::uint64_t> edges;
            auto key = [](std::uint64_t A, std::uint64_t B) { return (A << 32) | B; };
            for (size_t i = 0; i < Partners.size(); ++i)
                for (const std::int32_t j : Partners[i]) edges.insert(key(i, static_cast<std::uint64_t>(j)));
            for (size_t i = 0; i < Partners.size(); ++i)
                for (size_t e = 0; e < Partners[i].size(); ++e) {
                    const auto j = static_cast<size_t>(Partners[i][e]);
                    if (edges.insert(key(j, i)).second) Partners[j].push_back(static_cast<std::int32_t>(i));
                }
        }
        for (size_t i = 0; i < Partners.size(); ++i) {
            auto& c = Block[i]->Connections;
            c.clear();
            c.reserve(Partners[i].size());
            for (const std::int32_t j : Partners[i]) c.push_back(Block[static_cast<size_t>(j)].get());
        }
    }
};

// Twins from the stored indices: a negative index names none.
void ResolveTwins(TObjektList& Block)
{
    const auto n = static_cast<std::int64_t>(Block.size());
    for (const auto& o : Block) {
        o->Twin = nullptr;
        if (o->Kind != okPad || o->TwinIndex < 0) continue;
        if (o->TwinIndex >= n) FailLayoutRead(TLayoutFault::LinkOutside, "twin outside the block");
        o->Twin = Block[static_cast<size_t>(o->TwinIndex)].get();
    }
}

// Resolves the twins of a block and reads the connection lists that follow
// it: of every pad and SMD pad, or (older files) of the through-hole pads.
void ReadTwinsAndConnections(TStream& S, TObjektList& Block, bool SmdPadsToo)
{
    ResolveTwins(Block);
    TBlockLinks links;
    links.Partners.resize(Block.size());
    std::vector<std::int32_t> seen(Block.size(), -1);
    for (size_t i = 0; i < Block.size(); ++i) {
        const Byte kind = Block[i]->Kind;
        if (kind == okPad || (SmdPadsToo && kind == okSmdPad)) links.ReadPartners(S, Block, i, seen);
    }
    links.Resolve(Block);
}

// One route end: -1 is none, another index outside the block is damage, an
// object that is no pad gives none.
TObjekt* RouteEndAt(const TObjektList& Block, std::int32_t I)
{
    if (I == -1) return nullptr;
    if (I < 0 || I >= static_cast<std::int64_t>(Block.size())) FailLayoutRead(TLayoutFault::LinkOutside, "route end outside the block");
    TObjekt* o = Block[static_cast<size_t>(I)].get();
    return IsPadKind(o->Kind) ? o : nullptr;
}

void AppendBlock(TObjektList& List, TObjektList& Read)
{
    List.reserve(List.size() + Read.size());
    for (auto& o : Read) List.push_back(std::move(o));
}

} // namespace

void ReadObjekteV4(TStream& S, TObjektList& List, int MaxLayer)
{
    const std::int32_t n = S.ReadInt32();
    // Record, text length and group count at least.
    S.CheckCount(n, ObjektFileSize + 8, "object count");
    TObjektList block;
    block.reserve(static_cast<size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        auto o = std::make_unique<TObjekt>();
        ObjektReadFileRecord(S, *o);
        CheckKindAndLayer(*o, MaxLayer);
        CheckObjektValues(*o);
        o->PrintMode = 0;
        const std::int32_t len = S.ReadInt32();
        if (len < 0) FailLayoutRead(TLayoutFault::Damaged, "negative text length");
        if (len > MaxObjektText) FailLayoutRead(TLayoutFault::TextTooLong, "text too long");
        if (len > 0) {
            std::string t = S.ReadBytes(len);
            // The text ends at its first zero byte, as a C string does.
            const size_t zero = t.find('\0');
            if (zero != std::string::npos) t.resize(zero);
            o->Text = std::move(t);
        }
        ReadGroups32(S, *o);
        o->Selected = 0;
        o->Closed = 1;
        if (o->Kind == okArea || o->Kind == okTrack) ReadPoints32(S, *o);
        if (o->Kind == okLineText) {
            const std::int32_t c = S.ReadInt32();
            S.CheckCount(c, ObjektFileSize + 4, "child count");
            o->Children.reserve(static_cast<size_t>(c));
            for (std::int32_t k = 0; k < c; ++k) {
                auto child = std::make_unique<TObjekt>();
                ObjektReadFileRecord(S, *child);
                CheckChild(*child);
                CheckObjektValues(*child);
                ReadPoints32(S, *child);
                o->Children.push_back(std::move(child));
            }
        }
        if (o->Kind == okPad) o->TwinIndex = S.ReadInt32();
        block.push_back(std::move(o));
    }

    ReadTwinsAndConnections(S, block, true);
    for (const auto& o : block) {
        if (o->Kind != okTrack || !o->Autorouted) continue;
        const std::int32_t start = S.ReadInt32();
        const std::int32_t end = S.ReadInt32();
        o->RouteStart = RouteEndAt(block, start);
        o->RouteEnd = RouteEndAt(block, end);
    }
    AppendBlock(List, block);
}

void ReadObjekteV3(TStream& S, TObjektList& List, int MaxLayer)
{
    const std::int32_t n = S.ReadInt32();
    S.CheckCount(n, ObjektV3Size + 4, "object count");
    TObjektList block;
    block.reserve(static_cast<size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        auto o = std::make_unique<TObjekt>();
        ObjektReadV3(S, *o);
        CheckKindAndLayer(*o, MaxLayer);
        CheckObjektValues(*o);
        ReadGroups32(S, *o);
        o->Selected = 0;
        o->Closed = 1;
        if (o->Kind == okArea || o->Kind == okTrack) ReadPoints32(S, *o);
        if (o->Kind == okPad) o->TwinIndex = S.ReadInt32();
        block.push_back(std::move(o));
    }
    // Only through-hole pads had connection lists then.
    ReadTwinsAndConnections(S, block, false);
    SwapCopperLayers(block);
    AppendBlock(List, block);
}

void ReadObjekteV2(TStream& S, int Version, TObjektList& List, int MaxLayer)
{
    const std::int16_t n = S.ReadInt16();
    TObjektList block;
    if (n > 0) {
        S.CheckCount(n, ObjektV2Size, "object count");
        block.reserve(static_cast<size_t>(n));
    }
    for (std::int16_t i = 0; i < n; ++i) {
        auto o = std::make_unique<TObjekt>();
        ObjektReadV2(S, *o);
        CheckKindAndLayer(*o, MaxLayer);
        if (Version == 2) {
            const std::int16_t g = S.ReadInt16();
            S.CheckCount(g, 2, "group count");
            o->Groups.reserve(static_cast<size_t>(g));
            for (std::int16_t k = 0; k < g; ++k) {
                const std::int16_t id = S.ReadInt16();
                if (id >= 1) o->Groups.push_back(id);
            }
        }
        // Rings of these versions are whole rings.
        if (o->Kind == okRing) {
            o->Angle = 0;
            o->Width = 0;
            o->Filled = 0;
        }
        o->Selected = 0;
        o->Closed = 1;
        if (o->Kind == okArea || o->Kind == okTrack) {
            const std::int16_t p = S.ReadInt16();
            if (p < 0) FailLayoutRead(TLayoutFault::Damaged, "negative point count");
            if (o->Kind == okArea && p > MaxAreaPoints) FailLayoutRead(TLayoutFault::AreaTooLarge, "area with too many points");
            S.CheckCount(p, 4, "point count");
            o->Points.reserve(static_cast<size_t>(p));
            for (std::int16_t k = 0; k < p; ++k) {
                const std::int16_t x = S.ReadInt16();
                const std::int16_t y = S.ReadInt16();
                o->Points.emplace_back(x, y);
            }
        }
        o->Freistanz = 40;
        block.push_back(std::move(o));
    }
    SwapCopperLayers(block);
    AppendBlock(List, block);
}

namespace {

// Where each written object stands in its block, for the links: open
// addressing over the positions in the block, so that neither a heap node
// per object nor a search per link is needed.
class TBlockIndex {
public:
    explicit TBlockIndex(const std::vector<const TObjekt*>& Objs) : FObjs(Objs)
    {
        int bits = 4;
        while ((std::size_t(1) << bits) < 2 * Objs.size()) ++bits;
        FShift = 64 - bits;
        FSlots.assign(std::size_t(1) << bits, -1);
        FMask = FSlots.size() - 1;
        for (std::size_t i = 0; i < Objs.size(); ++i) {
            std::size_t s = Slot(Objs[i]);
            while (FSlots[s] >= 0) s = (s + 1) & FMask;
            FSlots[s] = static_cast<std::int32_t>(i);
        }
    }
    // The object's position among the written ones, -1 for none or another.
    std::int32_t operator()(const TObjekt* O) const
    {
        if (!O) return -1;
        for (std::size_t s = Slot(O);; s = (s + 1) & FMask) {
            const std::int32_t at = FSlots[s];
            if (at < 0 || FObjs[static_cast<std::size_t>(at)] == O) return at;
        }
    }

private:
    std::size_t Slot(const TObjekt* O) const
    {
        // Heap addresses share their low bits; the multiply spreads the rest.
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(O) >> 4) * 0x9E3779B97F4A7C15ull >> FShift);
    }
    const std::vector<const TObjekt*>& FObjs;
    std::vector<std::int32_t> FSlots;
    std::size_t FMask = 0;
    int FShift = 0;
};

char* Put32(char* P, std::int32_t V)
{
    std::memcpy(P, &V, 4);
    return P + 4;
}

char* PutBytes(char* P, const void* From, std::size_t Count)
{
    if (Count) std::memcpy(P, From, Count);
    return P + Count;
}

char* PutPoints(char* P, const TObjekt& O)
{
    P = Put32(P, static_cast<std::int32_t>(O.Points.size()));
    return PutBytes(P, O.Points.data(), O.Points.size() * sizeof(TPoint));
}

// The reader takes a text up to its first zero byte (old records may carry
// zeros after a shorter text), so that is what is written.
std::size_t StoredTextLength(const TObjekt& O)
{
    return std::min<std::size_t>(std::min(O.Text.find('\0'), O.Text.size()), MaxObjektText);
}

// The bytes one object takes in a block: record, text, groups, then by kind
// its points, its glyph tracks or its twin.
std::int64_t BlockEntrySize(const TObjekt& O, std::size_t TextLength)
{
    std::size_t n = ObjektFileSize + 4 + TextLength + 4 + 4 * O.Groups.size();
    if (O.Kind == okArea || O.Kind == okTrack) n += 4 + sizeof(TPoint) * O.Points.size();
    if (O.Kind == okLineText) {
        n += 4;
        for (const auto& child : O.Children) n += ObjektFileSize + 4 + sizeof(TPoint) * child->Points.size();
    }
    if (O.Kind == okPad) n += 4;
    return static_cast<std::int64_t>(n);
}

char* PutBlockEntry(char* P, const TObjekt& O, std::size_t TextLength, std::int32_t Twin)
{
    ObjektPutFileRecord(reinterpret_cast<Byte*>(P), O);
    P += ObjektFileSize;
    P = Put32(P, static_cast<std::int32_t>(TextLength));
    P = PutBytes(P, O.Text.data(), TextLength);
    P = Put32(P, static_cast<std::int32_t>(O.Groups.size()));
    P = PutBytes(P, O.Groups.data(), O.Groups.size() * 4);
    if (O.Kind == okArea || O.Kind == okTrack) P = PutPoints(P, O);
    if (O.Kind == okLineText) {
        P = Put32(P, static_cast<std::int32_t>(O.Children.size()));
        for (const auto& child : O.Children) {
            ObjektPutFileRecord(reinterpret_cast<Byte*>(P), *child);
            P = PutPoints(P + ObjektFileSize, *child);
        }
    }
    if (O.Kind == okPad) P = Put32(P, Twin);
    return P;
}

// Room for Count bytes: straight in the stream's memory where it has
// them, else in Spare, which Commit then writes.
class TEntryRoom {
public:
    TEntryRoom(TStream& S, std::vector<char>& Spare, std::int64_t Count) : FStream(S), FSpare(Spare)
    {
        FAt = S.WriteSpan(Count);
        if (!FAt) {
            FSpare.resize(static_cast<std::size_t>(Count));
            FAt = FSpare.data();
            FSpared = true;
        }
    }
    char* At() const { return FAt; }
    void Commit(std::int64_t Count)
    {
        if (FSpared) FStream.WriteBuffer(FSpare.data(), Count);
        else FStream.CommitSpan(Count);
    }

private:
    TStream& FStream;
    std::vector<char>& FSpare;
    char* FAt = nullptr;
    bool FSpared = false;
};

} // namespace

void WriteObjekteV4(TStream& S, const TObjektList& List, bool SelectedOnly)
{
    std::vector<const TObjekt*> objs;
    objs.reserve(List.size());
    for (const auto& o : List)
        if (!SelectedOnly || o->Selected) objs.push_back(o.get());
    const TBlockIndex indexOf(objs);
    std::vector<char> spare;

    S.WriteInt32(static_cast<std::int32_t>(objs.size()));
    // Each object is put together in place, in one piece. The objects and
    // their lists lie all over the heap: those a few steps ahead are
    // fetched early, their lists once the objects have arrived.
    constexpr std::size_t ahead = 16;
    for (std::size_t i = 0; i < objs.size(); ++i) {
        PrefetchAheadOf(objs, i, ahead);
        const TObjekt* o = objs[i];
        const std::size_t len = StoredTextLength(*o);
        const std::int64_t n = BlockEntrySize(*o, len);
        TEntryRoom room(S, spare, n);
        [[maybe_unused]] char* const end = PutBlockEntry(room.At(), *o, len, o->Kind == okPad ? indexOf(o->Twin) : -1);
#ifdef TM_CHECKED
        if (end - room.At() != n) {
            std::fprintf(stderr, "BlockEntrySize and PutBlockEntry disagree on an object of kind %d\n", o->Kind);
            std::abort();
        }
#endif
        room.Commit(n);
    }
    for (const TObjekt* o : objs) {
        if (!IsPadKind(o->Kind)) continue;
        TEntryRoom room(S, spare, 4 + 4 * static_cast<std::int64_t>(o->Connections.size()));
        char* p = room.At() + 4;
        for (const TObjekt* partner : o->Connections)
            if (const std::int32_t j = indexOf(partner); j >= 0) p = Put32(p, j);
        const std::int64_t n = p - room.At();
        Put32(room.At(), static_cast<std::int32_t>((n - 4) / 4));
        room.Commit(n);
    }
    for (const TObjekt* o : objs) {
        if (o->Kind != okTrack || !o->Autorouted) continue;
        S.WriteInt32(indexOf(o->RouteStart));
        S.WriteInt32(indexOf(o->RouteEnd));
    }
}
