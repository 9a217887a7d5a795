#include "schematic/objects/PointLists.h"

#include "schematic/objects/Geometry.h"
#include "schematic/objects/RecordIO.h"

#include <algorithm>
#include <cstring>
#include <new>

// ---------------------------------------------------------------- TPointList

// What a list needs once its points do not fit in itself or leave their
// first order: the array of pointers, blocks of further places (each a
// header and Capacity points) and the places of deleted points.
struct TPointList::TMore {
    struct TBlock {
        TBlock* Next;
        std::size_t Capacity;
    };
    int Capacity = 0;                // of the pointer array
    TBlock* Blocks = nullptr;        // the newest first
    std::size_t Room = 0;            // unused places at the end of the newest block
    TFloatPoint* Free = nullptr;     // places of deleted points, chained through their bytes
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
    FInlineUsed = 0;
    delete[] FItems;
    FItems = nullptr;
    if (FMore) {
        while (FMore->Blocks) {
            TMore::TBlock* next = FMore->Blocks->Next;
            ::operator delete(static_cast<void*>(FMore->Blocks));
            FMore->Blocks = next;
        }
        delete FMore;
        FMore = nullptr;
    }
}

void TPointList::UsePointers(int Capacity)
{
    if (!FMore) FMore = new TMore;
    if (FItems && Capacity <= FMore->Capacity) return;
    Capacity = std::max({Capacity, FCount, kInline});
    auto* items = new TFloatPoint*[static_cast<size_t>(Capacity)];
    if (FItems) {
        std::copy(FItems, FItems + FCount, items);
        delete[] FItems;
    } else {
        for (int i = 0; i < FCount; ++i) items[i] = &FInline[i];
        FInlineUsed = FCount;
    }
    FItems = items;
    FMore->Capacity = Capacity;
}

void TPointList::Reserve(int N)
{
    if (N <= FCount || (!FItems && N <= kInline)) return;
    UsePointers(N);
    const std::size_t need = static_cast<size_t>(N - FCount);
    std::size_t places = static_cast<size_t>(kInline - FInlineUsed) + FMore->Room;
    for (void* f = FMore->Free; f && places < need; ++places) std::memcpy(&f, f, sizeof f);
    if (places >= need) return;
    // A new block takes the place of the newest one for new points; what
    // room that one had left stays unused.
    const std::size_t capacity = need - (places - FMore->Room);
    auto* b = static_cast<TMore::TBlock*>(::operator new(kBlockHeader + capacity * sizeof(TFloatPoint)));
    b->Next = FMore->Blocks;
    b->Capacity = capacity;
    FMore->Blocks = b;
    FMore->Room = capacity;
}

TFloatPoint* TPointList::NewPoint(const TFloatPoint& P)
{
    static_assert(sizeof(TMore::TBlock) <= kBlockHeader);
    static_assert(sizeof(TFloatPoint*) <= sizeof(TFloatPoint), "a free place holds the next one's address");
    void* place;
    if (FMore->Free) {
        place = FMore->Free;
        std::memcpy(&FMore->Free, place, sizeof FMore->Free);
    } else if (FInlineUsed < kInline) {
        place = &FInline[FInlineUsed++];
    } else {
        if (FMore->Room == 0) {
            // Grows with the list: a list built point by point makes few
            // blocks.
            std::size_t capacity = kInline;
            for (TMore::TBlock* b = FMore->Blocks; b; b = b->Next) capacity += b->Capacity;
            auto* b = static_cast<TMore::TBlock*>(::operator new(kBlockHeader + capacity * sizeof(TFloatPoint)));
            b->Next = FMore->Blocks;
            b->Capacity = capacity;
            FMore->Blocks = b;
            FMore->Room = capacity;
        }
        place = BlockPoints(FMore->Blocks) + (FMore->Blocks->Capacity - FMore->Room);
        --FMore->Room;
    }
    return new (place) TFloatPoint(P);
}

TFloatPoint* TPointList::Insert(int I, const TFloatPoint& P)
{
    UsePointers(FItems && FCount < FMore->Capacity ? FMore->Capacity : std::max(kInline, 2 * FCount));
    TFloatPoint* p = NewPoint(P);
    std::copy_backward(FItems + I, FItems + FCount, FItems + FCount + 1);
    FItems[I] = p;
    ++FCount;
    return p;
}

void TPointList::Append(const void* P, int N)
{
    if (N <= 0) return;
    const char* from = static_cast<const char*>(P);
    if (!FItems && N <= kInline - FCount) {
        std::memcpy(static_cast<void*>(FInline + FCount), from, static_cast<size_t>(N) * sizeof(TFloatPoint));
        FCount += N;
        return;
    }
    Reserve(FCount + N);
    int i = 0;
    auto one = [&] {
        TFloatPoint p;
        std::memcpy(static_cast<void*>(&p), from + sizeof p * static_cast<size_t>(i++), sizeof p);
        FItems[FCount++] = NewPoint(p);
    };
    // The places NewPoint would hand out, in its order, but filled a run at
    // a time: places of deleted points, the list's own, then the newest
    // block (a read circle's 32 points went point by point before).
    while (i < N && FMore->Free) one();
    while (i < N && FInlineUsed < kInline) one();
    const int rest = N - i;
    if (rest > 0 && FMore->Blocks && FMore->Room >= static_cast<std::size_t>(rest)) {
        TFloatPoint* at = BlockPoints(FMore->Blocks) + (FMore->Blocks->Capacity - FMore->Room);
        std::memcpy(static_cast<void*>(at), from + sizeof(TFloatPoint) * static_cast<size_t>(i),
                    sizeof(TFloatPoint) * static_cast<size_t>(rest));
        for (int k = 0; k < rest; ++k) FItems[FCount++] = at + k;
        FMore->Room -= static_cast<std::size_t>(rest);
        return;
    }
    while (i < N) one();
}

void TPointList::Delete(int I)
{
    UsePointers(FCount);
    TFloatPoint* p = FItems[I];
    std::copy(FItems + I + 1, FItems + FCount, FItems + I);
    --FCount;
    std::memcpy(static_cast<void*>(p), &FMore->Free, sizeof FMore->Free);
    FMore->Free = p;
}

void TPointList::Reverse()
{
    if (FCount < 2) return;
    UsePointers(FCount);
    std::reverse(FItems, FItems + FCount);
}

// ---------------------------------------------------------------- records

void WritePointList(TStream& S, const TPointList& Points)
{
    static_assert(sizeof(TFloatPoint) == 8, "a point is stored as two Singles");
    const int n = Points.Count();
    const std::int32_t stored = n - 1;
    const std::int64_t bytes = 4 + 8 * static_cast<std::int64_t>(n);
    // The count and the points straight into the stream's memory where it
    // has room, else point by point.
    if (char* room = S.WriteSpan(bytes)) {
        std::memcpy(room, &stored, 4);
        char* at = room + 4;
        for (int i = 0; i < n; ++i, at += 8) std::memcpy(at, &Points[i], 8);
        S.CommitSpan(bytes);
        return;
    }
    WriteFields(S, stored);
    for (int i = 0; i < n; ++i) WriteFloatPoint(S, Points[i]);
}

void ReadPointList(TStream& S, TPointList& Points, bool Rounded)
{
    const std::int64_t count = static_cast<std::int64_t>(S.ReadInt32()) + 1;
    S.CheckCount(count, 8, "point count");
    Points.Clear();
    Points.Reserve(static_cast<int>(count));
    // The points go over in parts of up to a circle's worth, each part
    // read with one check of the stream instead of one per point, and
    // straight from the stream's memory where it has the bytes. The spare
    // part is left uninitialised: clearing it cost more than the points.
    constexpr int kPart = 32;
    alignas(TFloatPoint) unsigned char part[kPart * sizeof(TFloatPoint)];
    for (std::int64_t at = 0; at < count; at += kPart) {
        const int n = static_cast<int>(std::min<std::int64_t>(kPart, count - at));
        const void* bytes = S.ReadSpan(part, 8 * static_cast<std::int64_t>(n));
        if (Rounded) {
            if (bytes != part) std::memcpy(part, bytes, 8 * static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                TFloatPoint p;
                std::memcpy(static_cast<void*>(&p), part + 8 * i, 8);
                p = RoundFloatPoint(p);
                std::memcpy(part + 8 * i, &p, 8);
            }
            bytes = part;
        }
        Points.Append(bytes, n);
    }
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

