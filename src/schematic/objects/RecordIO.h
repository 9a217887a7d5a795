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

// Fixed fields of a record put together and written as one, or read as
// one and taken apart: records are read and written by the ten thousand,
// and each stream call checks and moves the stream. Where the stream holds
// its bytes in memory the fields go straight to and come straight from
// them. N is the most bytes the part holds.
template <std::size_t N>
class TFieldWriter {
public:
    explicit TFieldWriter(TStream& S) : FStream(S) { Begin(); }
    TFieldWriter(const TFieldWriter&) = delete;
    TFieldWriter& operator=(const TFieldWriter&) = delete;
    template <typename T>
    void Put(const T& V)
    {
        static_assert(sizeof(T) <= N);
        std::memcpy(FAt, &V, sizeof V);
        FAt += sizeof V;
    }
    // Writes what was put so far (at most N bytes) and starts the next
    // part.
    void Flush()
    {
        const auto n = static_cast<std::int64_t>(FAt - FStart);
        if (FStart == FSpare) FStream.WriteBuffer(FSpare, n);
        else FStream.CommitSpan(n);
        Begin();
    }

private:
    void Begin()
    {
        char* room = FStream.WriteSpan(static_cast<std::int64_t>(N));
        FStart = FAt = room ? reinterpret_cast<unsigned char*>(room) : FSpare;
    }
    TStream& FStream;
    unsigned char* FStart;
    unsigned char* FAt;
    unsigned char FSpare[N];
};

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
// string[20]: a length byte and 20 characters.
AnsiString ReadNameField(TStream& S);
void WriteNameField(TStream& S, const AnsiString& Value);
