#pragma once
// The records an undo snapshot keeps of board objects, shared between
// snapshots and referenced from the objects themselves (TObjektRecordRef).
#include "layout/board/Objekt.h"

#include <cstddef>
#include <cstdint>
#include <new>

// One object's content as a snapshot keeps it, in a private byte layout
// (never written to a file): the fields block with its run-time bytes
// zeroed, four counts (points, group ids, text bytes, children), then
// points, group ids, text and the children, each child laid out the same
// way.
struct TObjektRecord {
    std::uint32_t Refs;
    std::uint32_t Size;
    unsigned char* Data() { return reinterpret_cast<unsigned char*>(this + 1); }
    const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(this + 1); }
};
static_assert(sizeof(TObjektRecord) == 8, "records keep their bytes 8-aligned");

// The records of up to kRunLength consecutive objects. A run holds one
// reference to each of its records; snapshots share runs.
constexpr size_t kRunLength = 64;
struct TObjektRecordRun {
    std::uint32_t Refs = 1;
    std::uint32_t Count = 0;
    TObjektRecord* Records[kRunLength];
};

// Drops one reference; the last frees the record or the run.
inline void ReleaseRecord(TObjektRecord* R)
{
    if (R && --R->Refs == 0) ::operator delete(R);
}

inline void ReleaseRun(TObjektRecordRun* Run)
{
    if (!Run || --Run->Refs) return;
    for (std::uint32_t i = 0; i < Run->Count; ++i) ReleaseRecord(Run->Records[i]);
    delete Run;
}
