#pragma once
// World points and rectangles of a sheet: Singles in 0.1 mm, y down.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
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
// vertices), so a list is never copied or moved. Up to four points live in
// the list itself and further ones in blocks the list owns: a wire read
// from a file costs no allocation at all, a curve of many points one. A
// deleted point's place is taken by the next point added.
class TPointList {
public:
    TPointList() = default;
    ~TPointList();
    TPointList(const TPointList&) = delete;
    TPointList& operator=(const TPointList&) = delete;

    int Count() const { return FCount; }
    bool Empty() const { return FCount == 0; }
    TFloatPoint& operator[](int I) { return *Ptr(I); }
    const TFloatPoint& operator[](int I) const { return FItems ? *FItems[I] : FInline[I]; }
    TFloatPoint* Ptr(int I) { return FItems ? FItems[I] : &FInline[I]; }
    TFloatPoint& First() { return *Ptr(0); }
    TFloatPoint& Last() { return *Ptr(FCount - 1); }
    const TFloatPoint& First() const { return (*this)[0]; }
    const TFloatPoint& Last() const { return (*this)[FCount - 1]; }
    TFloatPoint* Add(const TFloatPoint& P)
    {
        // Points added in order while the list still fits in itself.
        if (!FItems && FCount < kInline) return new (&FInline[FCount++]) TFloatPoint(P);
        return Insert(FCount, P);
    }
    TFloatPoint* Insert(int I, const TFloatPoint& P);
    // Adds N points at the end in one step (a record's points, 8 bytes
    // each, at any alignment): the places are those N calls of Add would
    // have given.
    void Append(const void* P, int N);
    void Delete(int I);
    void Clear();
    void Reverse();
    // Room for N points in all without further allocation.
    void Reserve(int N);
    // Index of a point of this list, or -1.
    int IndexOf(const TFloatPoint* P) const
    {
        for (int i = 0; i < FCount; ++i)
            if (&(*this)[i] == P) return i;
        return -1;
    }
    std::vector<TFloatPoint> Values() const
    {
        std::vector<TFloatPoint> v;
        v.reserve(static_cast<size_t>(FCount));
        for (int i = 0; i < FCount; ++i) v.push_back((*this)[i]);
        return v;
    }
    void Assign(const std::vector<TFloatPoint>& V)
    {
        Clear();
        Reserve(static_cast<int>(V.size()));
        for (const TFloatPoint& p : V) Add(p);
    }

private:
    static constexpr int kInline = 4;
    struct TMore;
    // From here on the list keeps an array of pointers to its points.
    void UsePointers(int Capacity);
    TFloatPoint* NewPoint(const TFloatPoint& P);

    // Null while the points are FInline[0] to FInline[FCount - 1] in order.
    TFloatPoint** FItems = nullptr;
    TMore* FMore = nullptr;   // the blocks, the places of deleted points and the array's size
    int FCount = 0;
    int FInlineUsed = 0;      // places of FInline handed out once FItems is in use
    TFloatPoint FInline[kInline];
};
