#pragma once
// World points and rectangles of a sheet: Singles in 0.1 mm, y down.
#include <algorithm>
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

// An element's own list of separately allocated points: the editor keeps
// pointers to them while it drags vertices, so they never move in memory.
class TPointList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    TFloatPoint& operator[](int I) { return *FItems[static_cast<size_t>(I)]; }
    const TFloatPoint& operator[](int I) const { return *FItems[static_cast<size_t>(I)]; }
    TFloatPoint* Ptr(int I) { return FItems[static_cast<size_t>(I)].get(); }
    TFloatPoint& First() { return *FItems.front(); }
    TFloatPoint& Last() { return *FItems.back(); }
    const TFloatPoint& First() const { return *FItems.front(); }
    const TFloatPoint& Last() const { return *FItems.back(); }
    TFloatPoint* Add(const TFloatPoint& P)
    {
        FItems.push_back(std::make_unique<TFloatPoint>(P));
        return FItems.back().get();
    }
    TFloatPoint* Insert(int I, const TFloatPoint& P)
    {
        auto it = FItems.insert(FItems.begin() + I, std::make_unique<TFloatPoint>(P));
        return it->get();
    }
    void Delete(int I) { FItems.erase(FItems.begin() + I); }
    void Clear() { FItems.clear(); }
    void Reverse() { std::reverse(FItems.begin(), FItems.end()); }
    void Reserve(int N) { FItems.reserve(static_cast<size_t>(N)); }
    // Index of a point of this list, or -1.
    int IndexOf(const TFloatPoint* P) const
    {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i].get() == P) return static_cast<int>(i);
        return -1;
    }
    std::vector<TFloatPoint> Values() const
    {
        std::vector<TFloatPoint> v;
        v.reserve(FItems.size());
        for (const auto& p : FItems) v.push_back(*p);
        return v;
    }
    void Assign(const std::vector<TFloatPoint>& V)
    {
        FItems.clear();
        for (const TFloatPoint& p : V) Add(p);
    }

private:
    std::vector<std::unique_ptr<TFloatPoint>> FItems;
};

