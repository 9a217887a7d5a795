#pragma once
// Fetching board objects ahead of a pass over a list. Such a pass waits on
// memory, not on arithmetic: the objects and their longer lists lie all
// over the heap, so a pass asks for the object some places on and, half as
// far on, for the lists of an object whose own lines have arrived by then.
//
// Always inlined: a function that does nothing but prefetch looks to GCC
// like one without effect, and it drops the calls.
#include "layout/board/Objekt.h"

#include <algorithm>
#include <cstddef>

// Every line of the object itself; ForWrite when it is about to be
// overwritten (the lines are then asked for as lines to be written).
[[gnu::always_inline]] inline void PrefetchObjekt(const TObjekt* O, bool ForWrite = false)
{
    const char* p = reinterpret_cast<const char*>(O);
    for (std::size_t line = 0; line < sizeof(TObjekt); line += 64) {
        if (ForWrite) __builtin_prefetch(p + line, 1);
        else __builtin_prefetch(p + line);
    }
}

// Where the fetch of an empty list goes: a list that points nowhere is
// fetched from here rather than tested first, which costs a branch per list
// on a pass that is short of instructions, not of memory.
alignas(64) inline const unsigned char kPrefetchNowhere[64] = {};

template <typename T>
[[gnu::always_inline]] inline void PrefetchData(const T* P)
{
    __builtin_prefetch(P ? static_cast<const void*>(P) : kPrefetchNowhere);
}

// The lists an object points to (its own lines must have arrived) and a
// layout text's strokes.
[[gnu::always_inline]] inline void PrefetchLists(const TObjekt& O)
{
    PrefetchData(O.Groups.data());
    PrefetchData(O.Points.data());
    PrefetchData(O.Connections.data());
    if (O.Kind == okLineText) [[unlikely]]
        for (const auto& c : O.Children) PrefetchObjekt(c.get());
}

// For a pass at index I of List: the object Ahead places on, the lists of
// the one half as far (the last object again near the end, rather than a
// test per object).
template <typename TList>
[[gnu::always_inline]] inline void PrefetchAheadOf(const TList& List, std::size_t I, std::size_t Ahead)
{
    const std::size_t last = List.size() - 1;
    PrefetchObjekt(&*List[std::min(I + Ahead, last)]);
    PrefetchLists(*List[std::min(I + Ahead / 2, last)]);
}
