/*
 * Puts points, counted strings and fixed name fields into the byte layout of the records and takes
 * them out again. Each writer has a reader that consumes exactly the bytes it produced, which
 * matters because the fields follow one another without markers. Bad string lengths raise
 * EReadError.
 */
#include "schematic/objects/RecordIO.h"

#include "platform/Numerics.h"

#include <algorithm>

void WriteFloatPoint(TStream& S, const TFloatPoint& P)
{
    WriteFields(S, P.X, P.Y);
}

TFloatPoint ReadFloatPoint(TStream& S)
{
    TFieldReader<8> r(S);
    const float x = r.Get<float>();
    const float y = r.Get<float>();
    return TFloatPoint(x, y);
}

TFloatPoint RoundFloatPoint(const TFloatPoint& P)
{
    return TFloatPoint(static_cast<float>(Round(P.X)), static_cast<float>(Round(P.Y)));
}

TFloatPoint ReadRoundedFloatPoint(TStream& S)
{
    return RoundFloatPoint(ReadFloatPoint(S));
}

void WriteCountedString(TStream& S, const AnsiString& Value, int MaxLen)
{
    // A negative MaxLen counts as 0 and writes an empty string.
    const size_t n = std::min(Value.size(), static_cast<size_t>(std::max(MaxLen, 0)));
    const auto len = static_cast<std::int32_t>(n);
    const auto lenByte = static_cast<std::uint8_t>(n);
    // The length, its byte and the characters straight into the stream's
    // memory where it has room.
    if (char* room = S.WriteSpan(static_cast<std::int64_t>(5 + n))) {
        std::memcpy(room, &len, 4);
        std::memcpy(room + 4, &lenByte, 1);
        if (n) std::memcpy(room + 5, Value.data(), n);
        S.CommitSpan(static_cast<std::int64_t>(5 + n));
        return;
    }
    // The fallback must give the same 5 + n bytes as the direct way above.
    S.WriteInt32(len);
    S.WriteByte(lenByte);
    if (n) S.WriteBuffer(Value.data(), static_cast<std::int64_t>(n));
}

AnsiString ReadCountedString(TStream& S, int MaxLen)
{
    AnsiString s;
    ReadCountedStringTo(S, s, MaxLen);
    return s;
}

void ReadCountedStringTo(TStream& S, AnsiString& Out, int MaxLen)
{
    std::int32_t len;
    {
        TFieldReader<5> r(S);
        len = r.Get<std::int32_t>();   // the length byte after it repeats L
    }
    // Checked before any character is read, so a damaged length cannot ask for a huge buffer.
    if (len < 0 || len > MaxLen) throw EReadError("Invalid string length in element record");
    if (len > MaxCountedString) {
        Out = S.ReadBytes(len);
        return;
    }
    char spare[MaxCountedString];
    // ReadSpan may hand back the stream's own memory or the spare buffer; assign copies the
    // characters before either goes away.
    Out.assign(static_cast<const char*>(S.ReadSpan(spare, len)), static_cast<size_t>(len));
}

AnsiString ReadNameField(TStream& S) { return S.ReadShortString(20); }

void WriteNameField(TStream& S, const AnsiString& Value) { S.WriteShortString(Value, 20); }
