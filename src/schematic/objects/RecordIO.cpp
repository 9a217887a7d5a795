#include "schematic/objects/RecordIO.h"

#include "platform/Numerics.h"

void WriteFloatPoint(TStream& S, const TFloatPoint& P)
{
    S.WriteSingle(P.X);
    S.WriteSingle(P.Y);
}

TFloatPoint ReadFloatPoint(TStream& S)
{
    const float x = S.ReadSingle();
    const float y = S.ReadSingle();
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
    const AnsiString v = Value.size() > static_cast<size_t>(MaxLen) ? Value.substr(0, MaxLen) : Value;
    S.WriteInt32(static_cast<std::int32_t>(v.size()));
    S.WriteByte(static_cast<std::uint8_t>(v.size()));
    S.WriteBytes(v);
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
