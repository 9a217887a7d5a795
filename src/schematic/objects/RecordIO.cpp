#include "schematic/objects/RecordIO.h"

#include "platform/Numerics.h"

#include <algorithm>

void WriteFloatPoint(TStream& S, const TFloatPoint& P)
{
    TFieldWriter<8> w;
    w.Put(P.X);
    w.Put(P.Y);
    w.WriteTo(S);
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
    const size_t n = std::min(Value.size(), static_cast<size_t>(MaxLen));
    // The length, its byte and the characters in one write when they fit.
    unsigned char buf[5 + MaxCountedString];
    const auto len = static_cast<std::int32_t>(n);
    std::memcpy(buf, &len, 4);
    buf[4] = static_cast<std::uint8_t>(n);
    if (n <= MaxCountedString) {
        if (n) std::memcpy(buf + 5, Value.data(), n);
        S.WriteBuffer(buf, static_cast<std::int64_t>(5 + n));
        return;
    }
    S.WriteBuffer(buf, 5);
    S.WriteBuffer(Value.data(), static_cast<std::int64_t>(n));
}

AnsiString ReadCountedString(TStream& S, int MaxLen)
{
    const std::int32_t len = S.ReadInt32();
    if (len < 0 || len > MaxLen) throw EReadError("Invalid string length in element record");
    S.ReadByte();   // the length byte repeats L
    return S.ReadBytes(len);
}

AnsiString ReadNameField(TStream& S) { return S.ReadShortString(20); }

void WriteNameField(TStream& S, const AnsiString& Value) { S.WriteShortString(Value, 20); }
