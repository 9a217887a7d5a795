#pragma once
// A small open-addressing map from object addresses to numbers (list
// indices, ranks among copied objects), for relinking copies by index. It
// compares addresses only: a link is looked up, never followed, so a link
// to an object outside the list (or one already gone) simply is not found.
#include "layout/board/Objekt.h"

#include <cstdint>
#include <vector>

class TObjektPtrMap {
public:
    // Room for about Expected entries without growing.
    explicit TObjektPtrMap(size_t Expected = 0) { Rehash(Expected); }

    void Insert(const TObjekt* Key, std::int32_t Value)
    {
        if (2 * (FCount + 1) > FSlots.size()) Rehash(2 * FCount + 16);
        size_t i = Slot(Key);
        while (FSlots[i].Key && FSlots[i].Key != Key) i = (i + 1) & FMask;
        if (!FSlots[i].Key) ++FCount;
        FSlots[i] = {Key, Value};
    }
    // The number stored for Key, or -1.
    std::int32_t Find(const TObjekt* Key) const
    {
        if (!Key) return -1;
        for (size_t i = Slot(Key);; i = (i + 1) & FMask) {
            if (FSlots[i].Key == Key) return FSlots[i].Value;
            if (!FSlots[i].Key) return -1;
        }
    }
    size_t size() const { return FCount; }

private:
    struct TEntry {
        const TObjekt* Key = nullptr;
        std::int32_t Value = -1;
    };
    size_t Slot(const TObjekt* Key) const
    {
        const auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> FShift);
    }
    void Rehash(size_t Expected)
    {
        size_t n = 16;
        int bits = 4;
        while (n < 2 * Expected) {
            n <<= 1;
            ++bits;
        }
        std::vector<TEntry> old;
        old.swap(FSlots);
        FSlots.assign(n, TEntry{});
        FMask = n - 1;
        FShift = 64 - bits;
        FCount = 0;
        for (const TEntry& e : old)
            if (e.Key) Insert(e.Key, e.Value);
    }

    std::vector<TEntry> FSlots;
    size_t FMask = 0;
    int FShift = 60;
    size_t FCount = 0;
};
