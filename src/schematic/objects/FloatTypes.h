#pragma once
// World points and rectangles of a sheet: Singles in 0.1 mm, y down.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

struct TFloatPoint {
    float X = 0;
    float Y = 0;
    constexpr TFloatPoint() = default;
    constexpr TFloatPoint(float x, float y) : X(x), Y(y) {}
    friend constexpr bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

struct TFloatRect {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    constexpr TFloatRect() = default;
    constexpr TFloatRect(float x1, float y1, float x2, float y2) : X1(x1), Y1(y1), X2(x2), Y2(y2) {}
    friend constexpr bool operator==(const TFloatRect&, const TFloatRect&) = default;
};

// Pointers to points that an element owns (vertex handles, connection
// points); not owned by the list.
using TPointPtrList = std::vector<TFloatPoint*>;

// An element's own list of points. A point keeps its place in memory while
// it is in the list (the editor keeps pointers to points while it drags
// vertices); the points live in blocks the list owns, so that a list of
// many points read from a file costs a few allocations, not one per point.
// A deleted point's place is taken by the next point added.
class TPointList {
public:
    TPointList() = default;
    ~TPointList() { FreeBlocks(); }
    TPointList(const TPointList&) = delete;
    TPointList& operator=(const TPointList&) = delete;
    TPointList(TPointList&& Other) noexcept { Take(Other); }
    TPointList& operator=(TPointList&& Other) noexcept
    {
        if (this != &Other) {
            Clear();
            Take(Other);
        }
        return *this;
    }

    int Count() const { return static_cast<int>(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    TFloatPoint& operator[](int I) { return *FItems[static_cast<size_t>(I)]; }
    const TFloatPoint& operator[](int I) const { return *FItems[static_cast<size_t>(I)]; }
    TFloatPoint* Ptr(int I) { return FItems[static_cast<size_t>(I)]; }
    TFloatPoint& First() { return *FItems.front(); }
    TFloatPoint& Last() { return *FItems.back(); }
    const TFloatPoint& First() const { return *FItems.front(); }
    const TFloatPoint& Last() const { return *FItems.back(); }
    TFloatPoint* Add(const TFloatPoint& P)
    {
        FItems.reserve(FItems.size() + 1);
        TFloatPoint* p = NewPoint(P);
        FItems.push_back(p);
        return p;
    }
    TFloatPoint* Insert(int I, const TFloatPoint& P)
    {
        FItems.reserve(FItems.size() + 1);
        TFloatPoint* p = NewPoint(P);
        FItems.insert(FItems.begin() + I, p);
        return p;
    }
    void Delete(int I)
    {
        ReleasePoint(FItems[static_cast<size_t>(I)]);
        FItems.erase(FItems.begin() + I);
    }
    void Clear()
    {
        FItems.clear();
        FreeBlocks();
    }
    void Reverse() { std::reverse(FItems.begin(), FItems.end()); }
    // Room for N points in all without further allocation.
    void Reserve(int N);
    // Index of a point of this list, or -1.
    int IndexOf(const TFloatPoint* P) const
    {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i] == P) return static_cast<int>(i);
        return -1;
    }
    std::vector<TFloatPoint> Values() const
    {
        std::vector<TFloatPoint> v;
        v.reserve(FItems.size());
        for (const TFloatPoint* p : FItems) v.push_back(*p);
        return v;
    }
    void Assign(const std::vector<TFloatPoint>& V)
    {
        Clear();
        Reserve(static_cast<int>(V.size()));
        for (const TFloatPoint& p : V) Add(p);
    }

private:
    struct TBlock;
    TFloatPoint* NewPoint(const TFloatPoint& P);
    void ReleasePoint(TFloatPoint* P);
    void AddBlock(std::size_t Capacity);
    void FreeBlocks();
    void Take(TPointList& Other)
    {
        FItems = std::move(Other.FItems);
        Other.FItems.clear();
        FBlocks = Other.FBlocks;
        FFree = Other.FFree;
        FRoom = Other.FRoom;
        Other.FBlocks = nullptr;
        Other.FFree = nullptr;
        Other.FRoom = 0;
    }

    std::vector<TFloatPoint*> FItems;
    TBlock* FBlocks = nullptr;       // the newest block first
    TFloatPoint* FFree = nullptr;    // places of deleted points, chained
    std::size_t FRoom = 0;           // unused places at the end of the newest block
};
