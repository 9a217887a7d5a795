#pragma once
// Encodings of the element records: points as two Singles, counted strings
// (a 32-bit length L, then a length byte and L characters), the 21-byte
// name field of old layouts.
#include "platform/Streams.h"
#include "platform/Types.h"
#include "schematic/objects/FloatTypes.h"

constexpr int MaxCountedString = 255;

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
