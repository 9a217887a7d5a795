#include "schematic/objects/PointLists.h"

#include "schematic/objects/Geometry.h"
#include "schematic/objects/RecordIO.h"

#include <algorithm>
#include <cstring>
#include <new>

// ---------------------------------------------------------------- TPointList

// A block: this header, then Capacity points.
struct TPointList::TBlock {
    TBlock* Next;
    std::size_t Capacity;
};

namespace {

// The points of a block start after its header, at the allocation's
// alignment.
constexpr std::size_t kBlockHeader = sizeof(std::max_align_t);

TFloatPoint* BlockPoints(void* Block)
{
    return reinterpret_cast<TFloatPoint*>(static_cast<char*>(Block) + kBlockHeader);
}

} // namespace

TPointList::~TPointList() { Clear(); }

void TPointList::Clear()
{
    FCount = 0;
    if (FItems != FInlineItems) delete[] FItems;
    FItems = FInlineItems;
    FCapacity = kInline;
    FInlineUsed = 0;
    while (FBlocks) {
        TBlock* next = FBlocks->Next;
        ::operator delete(static_cast<void*>(FBlocks));
        FBlocks = next;
    }
    FFree = nullptr;
    FRoom = 0;
}

void TPointList::GrowItems(int Capacity)
{
    if (Capacity <= FCapacity) return;
    auto* items = new TFloatPoint*[static_cast<size_t>(Capacity)];
    std::copy(FItems, FItems + FCount, items);
    if (FItems != FInlineItems) delete[] FItems;
    FItems = items;
    FCapacity = Capacity;
}

void TPointList::AddBlock(std::size_t Capacity)
{
    static_assert(sizeof(TBlock) <= kBlockHeader);
    static_assert(sizeof(TFloatPoint*) <= sizeof(TFloatPoint), "a free place holds the next one's address");
    void* raw = ::operator new(kBlockHeader + Capacity * sizeof(TFloatPoint));
    auto* b = static_cast<TBlock*>(raw);
    b->Next = FBlocks;
    b->Capacity = Capacity;
    FBlocks = b;
    FRoom = Capacity;
}

void TPointList::Reserve(int N)
{
    if (N <= FCount) return;
    GrowItems(N);
    const std::size_t need = static_cast<size_t>(N - FCount);
    std::size_t places = static_cast<size_t>(kInline - FInlineUsed) + FRoom;
    for (void* f = FFree; f && places < need; ++places) std::memcpy(&f, f, sizeof f);
    // A new block takes the place of the newest one for new points; what
    // room that one had left stays unused.
    if (places < need) AddBlock(need - (places - FRoom));
}

TFloatPoint* TPointList::NewPoint(const TFloatPoint& P)
{
    void* place;
    if (FFree) {
        place = FFree;
        std::memcpy(&FFree, place, sizeof FFree);
    } else if (FInlineUsed < kInline) {
        place = &FInlinePoints[FInlineUsed++];
    } else {
        if (FRoom == 0) {
            // Grows with the list: a list built point by point makes few
            // blocks.
            std::size_t total = kInline;
            for (TBlock* b = FBlocks; b; b = b->Next) total += b->Capacity;
            AddBlock(total);
        }
        place = BlockPoints(FBlocks) + (FBlocks->Capacity - FRoom);
        --FRoom;
    }
    return new (place) TFloatPoint(P);
}

TFloatPoint* TPointList::Insert(int I, const TFloatPoint& P)
{
    if (FCount == FCapacity) GrowItems(FCapacity * 2);
    TFloatPoint* p = NewPoint(P);
    std::copy_backward(FItems + I, FItems + FCount, FItems + FCount + 1);
    FItems[I] = p;
    ++FCount;
    return p;
}

void TPointList::Delete(int I)
{
    TFloatPoint* p = FItems[I];
    std::copy(FItems + I + 1, FItems + FCount, FItems + I);
    --FCount;
    std::memcpy(static_cast<void*>(p), &FFree, sizeof FFree);
    FFree = p;
}

// ---------------------------------------------------------------- records

void WritePointList(TStream& S, const TPointList& Points)
{
    S.WriteInt32(Points.Count() - 1);
    for (int i = 0; i < Points.Count(); ++i) WriteFloatPoint(S, Points[i]);
}

void ReadPointList(TStream& S, TPointList& Points, bool Rounded)
{
    const std::int64_t count = static_cast<std::int64_t>(S.ReadInt32()) + 1;
    S.CheckCount(count, 8, "point count");
    Points.Clear();
    Points.Reserve(static_cast<int>(count));
    for (std::int64_t i = 0; i < count; ++i) Points.Add(Rounded ? ReadRoundedFloatPoint(S) : ReadFloatPoint(S));
}

TFloatRect PointListBounds(const TPointList& Points)
{
    const std::vector<TFloatPoint> v = Points.Values();
    return BoundsOfPoints(v.data(), static_cast<int>(v.size()));
}

void AppendPointPtrs(TPointList& Points, std::vector<TFloatPoint*>& List)
{
    for (int i = 0; i < Points.Count(); ++i) List.push_back(Points.Ptr(i));
}

