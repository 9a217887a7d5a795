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
    if (N <= 0) return;
    FItems.reserve(static_cast<size_t>(N));
    const std::size_t need = static_cast<size_t>(N) - std::min(static_cast<size_t>(N), FItems.size());
    std::size_t freed = 0;
    for (void* f = FFree; f && freed < need; ++freed) std::memcpy(&f, f, sizeof f);
    // A new block takes the place of the newest one for new points; what
    // room that one had left stays unused.
    if (freed + FRoom < need) AddBlock(need - freed);
}

TFloatPoint* TPointList::NewPoint(const TFloatPoint& P)
{
    void* place;
    if (FFree) {
        place = FFree;
        std::memcpy(&FFree, place, sizeof FFree);
    } else {
        if (FRoom == 0) {
            // Grows with the list: a list built point by point makes few
            // blocks.
            std::size_t total = 0;
            for (TBlock* b = FBlocks; b; b = b->Next) total += b->Capacity;
            AddBlock(std::max<std::size_t>(4, total));
        }
        place = BlockPoints(FBlocks) + (FBlocks->Capacity - FRoom);
        --FRoom;
    }
    return new (place) TFloatPoint(P);
}

void TPointList::ReleasePoint(TFloatPoint* P)
{
    std::memcpy(static_cast<void*>(P), &FFree, sizeof FFree);
    FFree = P;
}

void TPointList::FreeBlocks()
{
    while (FBlocks) {
        TBlock* next = FBlocks->Next;
        ::operator delete(static_cast<void*>(FBlocks));
        FBlocks = next;
    }
    FFree = nullptr;
    FRoom = 0;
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

