#pragma once
// The records an undo snapshot keeps of board objects, shared between
// snapshots and referenced from the objects themselves (TObjektRecordRef).
#include "layout/board/Objekt.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// ---- the record bytes
// Laying out, comparing and reading back an object's record. The comparison
// runs once per object in every snapshot, so it is inline here for the
// snapshot's pass; the rest is in ObjektRecord.cpp.
namespace ObjektRecordBytes {

inline constexpr size_t kFieldsSize = sizeof(TObjektFields);
inline constexpr size_t kHeadSize = kFieldsSize + 4 * 4;

// Which bytes of the fields block a snapshot keeps: all but the selection
// and the run-time bytes, which a fresh copy never has.
struct alignas(16) TFieldsMask {
    std::uint64_t Words[kFieldsSize / 8];
    constexpr TFieldsMask() : Words{}
    {
        unsigned char bytes[kFieldsSize] = {};
        for (size_t i = 0; i < kFieldsSize; ++i) bytes[i] = 0xFF;
        for (size_t at : {offsetof(TObjektFields, Selected), offsetof(TObjektFields, DrawLayer),
                          offsetof(TObjektFields, Closed), offsetof(TObjektFields, PrintMode),
                          offsetof(TObjektFields, Copied), offsetof(TObjektFields, RunTimeSpare)})
            bytes[at] = 0;
        for (size_t w = 0; w < kFieldsSize / 8; ++w)
            for (size_t b = 0; b < 8; ++b) Words[w] |= static_cast<std::uint64_t>(bytes[w * 8 + b]) << (8 * b);
    }
};
inline constexpr TFieldsMask kKept;
static_assert(std::endian::native == std::endian::little, "the mask is laid out little-endian");

// Which kinds keep points and children (strokes) in their records; a
// table, so that the comparison need not branch on the kind.
inline constexpr auto kKeepsPoints = [] {
    std::array<bool, 256> t{};
    t[okArea] = t[okTrack] = true;
    return t;
}();
inline constexpr auto kKeepsChildren = [] {
    std::array<bool, 256> t{};
    t[okLineText] = true;
    return t;
}();

inline const unsigned char* FieldBytes(const TObjekt& O)
{
    return reinterpret_cast<const unsigned char*>(static_cast<const TObjektFields*>(&O));
}

// Equal bytes, compared eight at a time: most parts compared here are a
// few dozen bytes, where a call to memcmp costs more than the comparison.
inline bool EqualBytes(const void* A, const void* B, size_t N)
{
    const auto* a = static_cast<const unsigned char*>(A);
    const auto* b = static_cast<const unsigned char*>(B);
    if (N > 256) return std::memcmp(a, b, N) == 0;
    std::uint64_t diff = 0;
    size_t i = 0;
    for (; i + 8 <= N; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        diff |= x ^ y;
    }
    for (; i < N; ++i) diff |= static_cast<std::uint64_t>(a[i] ^ b[i]);
    return diff == 0;
}

inline std::uint64_t Load64(const unsigned char* P)
{
    std::uint64_t v;
    std::memcpy(&v, P, 8);
    return v;
}

// The group ids, text and children of O after its head (P moves past
// them), and the whole of O from P on; both for the children of layout
// texts and other objects the inline paths below leave out.
bool SameRest(const TObjekt& O, const unsigned char*& P, const unsigned char* End, size_t Children);
bool Same(const TObjekt& O, const unsigned char*& P, const unsigned char* End);

// The fields, counts and points of O against the record bytes at P (with
// Room bytes left). Points receives how many points the record holds, Rest
// the bytes of group ids and text that follow them and Children how many
// strokes follow those. Written to branch little: objects of every kind
// follow each other in a list.
inline bool SameHead(const TObjekt& O, const unsigned char* P, std::ptrdiff_t Room, size_t& Points, size_t& Rest,
                     size_t& Children)
{
    if (Room < static_cast<std::ptrdiff_t>(kHeadSize)) return false;
    const std::uint64_t points = kKeepsPoints[O.Kind] ? O.Points.size() : 0;
    const std::uint64_t groups = O.Groups.size(), text = O.Text.size();
    const std::uint64_t children = kKeepsChildren[O.Kind] ? O.Children.size() : 0;
    // The counts compare as two words straight from registers: built in
    // memory and loaded as one vector they would stall the load.
    std::uint64_t counts;
    std::memcpy(&counts, P + kFieldsSize, 8);
    std::uint64_t more;
    std::memcpy(&more, P + kFieldsSize + 8, 8);
    const std::uint64_t countDiff = ((points | groups << 32) ^ counts) | ((text | children << 32) ^ more);
#if defined(__SSE2__)
    const unsigned char* f = FieldBytes(O);
    const auto* mask = reinterpret_cast<const __m128i*>(kKept.Words);
    __m128i diff = _mm_xor_si128(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f)), mask[0]),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(P)));
    for (int k = 1; k < 4; ++k)
        diff = _mm_or_si128(diff, _mm_xor_si128(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f + 16 * k)),
                                                              mask[k]),
                                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 16 * k))));
    if (countDiff || _mm_movemask_epi8(_mm_cmpeq_epi8(diff, _mm_setzero_si128())) != 0xFFFF) return false;
#else
    const unsigned char* f = FieldBytes(O);
    std::uint64_t d = countDiff;
    for (size_t w = 0; w < kFieldsSize / 8; ++w) d |= (Load64(f + 8 * w) & kKept.Words[w]) ^ Load64(P + 8 * w);
    if (d) return false;
#endif
    if (Room - static_cast<std::ptrdiff_t>(kHeadSize) < static_cast<std::ptrdiff_t>(sizeof(TPoint) * points + 4 * groups + text))
        return false;
    if (points == 2) {
        // A track: its two points in two words, without the general loop.
        static_assert(sizeof(TPoint) == 8, "a point is two 32-bit coordinates");
        std::uint64_t a[2], b[2];
        std::memcpy(a, O.Points.data(), 16);
        std::memcpy(b, P + kHeadSize, 16);
        if ((a[0] ^ b[0]) | (a[1] ^ b[1])) return false;
    } else if (points && !EqualBytes(O.Points.data(), P + kHeadSize, sizeof(TPoint) * points)) {
        return false;
    }
    Points = points;
    Rest = 4 * groups + text;
    Children = children;
    return true;
}

inline bool SameAsRecord(const TObjekt& O, const TObjektRecord* R)
{
    if (!R) return false;
    const unsigned char* p = R->Data();
    const unsigned char* end = p + R->Size;
    size_t points, rest, children;
    if (!SameHead(O, p, end - p, points, rest, children)) return false;
    p += kHeadSize + sizeof(TPoint) * points;
    if (children) [[unlikely]]
        return SameRest(O, p, end, children) && p == end;
    // The usual rest, compared here: no group or one (the members of a
    // footprint), no text or a short one (a pad's name). SameHead made sure
    // the record holds them.
    const size_t groups = 4 * O.Groups.size();
    if (groups == 4) {
        std::int32_t g;
        std::memcpy(&g, p, 4);
        if (g != O.Groups[0]) return false;
    } else if (groups && !EqualBytes(O.Groups.data(), p, groups)) {
        return false;
    }
    p += groups;
    const size_t text = O.Text.size();
    if (text && !EqualBytes(O.Text.data(), p, text)) return false;
    return p + text == end;
}

} // namespace ObjektRecordBytes

// A new record of O's content, holding one reference.
TObjektRecord* NewRecord(const TObjekt& O);
// A fresh object made from R's bytes, holding a reference to R.
std::unique_ptr<TObjekt> DecodeRecord(TObjektRecord* R);
