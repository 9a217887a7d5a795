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

// Fixed fields of a record put together in memory and written with one
// stream call, or read with one call and taken apart: records are read and
// written by the ten thousand, and each call checks and moves the stream.
// N is the most bytes the part holds.
template <std::size_t N>
class TFieldWriter {
public:
    template <typename T>
    void Put(const T& V)
    {
        static_assert(sizeof(T) <= N);
        std::memcpy(FBytes + FAt, &V, sizeof V);
        FAt += sizeof V;
    }
    void WriteTo(TStream& S) const { S.WriteBuffer(FBytes, static_cast<std::int64_t>(FAt)); }

private:
    unsigned char FBytes[N];
    std::size_t FAt = 0;
};

template <std::size_t N>
class TFieldReader {
public:
    // Reads N bytes, or raises EReadError as reading the fields one by one
    // would.
    explicit TFieldReader(TStream& S) { S.ReadBuffer(FBytes, N); }
    template <typename T>
    T Get()
    {
        T v;
        std::memcpy(&v, FBytes + FAt, sizeof v);
        FAt += sizeof v;
        return v;
    }
    void GetBytes(void* Out, std::size_t Count)
    {
        std::memcpy(Out, FBytes + FAt, Count);
        FAt += Count;
    }

private:
    unsigned char FBytes[N];
    std::size_t FAt = 0;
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
// string[20]: a length byte and 20 characters.
AnsiString ReadNameField(TStream& S);
void WriteNameField(TStream& S, const AnsiString& Value);
