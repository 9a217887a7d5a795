#pragma once
// Encodings of the element records: points as two Singles, counted strings
// (a 32-bit length L, then a length byte and L characters), the 21-byte
// name field of old layouts.
#include "platform/Streams.h"
#include "platform/Types.h"
#include "schematic/objects/FloatTypes.h"

#include <cstddef>
#include <cstring>

constexpr int MaxCountedString = 255;

// Records are read and written by the ten thousand, and each stream call
// checks and moves the stream: fixed fields go as one part, and where the
// stream holds its bytes in memory straight to and from them.
//
// WriteFields writes its fields in order and without gaps. The bytes are
// put together at offsets known when compiling, so that no field waits for
// the one before it to move a position kept in memory.
template <typename... T>
void WriteFields(TStream& S, const T&... V)
{
    constexpr std::size_t N = (sizeof(T) + ...);
    unsigned char bytes[N];
    unsigned char* at = bytes;
    ((std::memcpy(at, &V, sizeof V), at += sizeof V), ...);
    if (char* room = S.WriteSpan(static_cast<std::int64_t>(N))) {
        std::memcpy(room, bytes, N);
        S.CommitSpan(static_cast<std::int64_t>(N));
    } else {
        S.WriteBuffer(bytes, static_cast<std::int64_t>(N));
    }
}

// Takes apart N bytes of fixed fields.
template <std::size_t N>
class TFieldReader {
public:
    // Reads N bytes, or raises EReadError as reading the fields one by one
    // would.
    explicit TFieldReader(TStream& S) : FAt(static_cast<const unsigned char*>(S.ReadSpan(FSpare, N))) {}
    template <typename T>
    T Get()
    {
        T v;
        std::memcpy(&v, FAt, sizeof v);
        FAt += sizeof v;
        return v;
    }
    void GetBytes(void* Out, std::size_t Count)
    {
        std::memcpy(Out, FAt, Count);
        FAt += Count;
    }

private:
    const unsigned char* FAt;
    unsigned char FSpare[N];
};

void WriteFloatPoint(TStream& S, const TFloatPoint& P);
TFloatPoint ReadFloatPoint(TStream& S);
// A point of an old layout: rounded to whole world units.
TFloatPoint ReadRoundedFloatPoint(TStream& S);
TFloatPoint RoundFloatPoint(const TFloatPoint& P);

// Longer strings are cut to MaxLen characters when written; a stored length
// outside 0..MaxLen is a damaged record.
void WriteCountedString(TStream& S, const AnsiString& Value, int MaxLen = MaxCountedString);
AnsiString ReadCountedString(TStream& S, int MaxLen = MaxCountedString);
// The same into a string the record already has: its characters are
// copied once, where a returned string is copied again into its place.
void ReadCountedStringTo(TStream& S, AnsiString& Out, int MaxLen = MaxCountedString);
// string[20]: a length byte and 20 characters.
AnsiString ReadNameField(TStream& S);
void WriteNameField(TStream& S, const AnsiString& Value);
