#pragma once
// Component numbering on a sheet: splitting a designator into prefix and
// number the way numbering sees it, and the highest number in use with a
// prefix (TSheet::MaxDesignatorNumber, whose body lives in
// SheetNumbering.cpp).
//
// This split is not the one of objects/Designators.h: that one sorts
// designator lists and keeps digit runs of any length as text; numbering
// needs the prefix exactly as written and the trailing number as a value.
#include "platform/Types.h"

#include <cstdint>

class TBauteil;

// The trailing decimal digits of Designator form Number and the rest is
// Prefix: IC12 gives IC and 12, C1A gives C1A and 0, 12 gives "" and 12.
// A run of digits too large for an Int32 gives the Int32 limit, so that a
// hostile designator can neither overflow nor wrap to a small number.
void SplitNumberedDesignator(const AnsiString& Designator, AnsiString& Prefix, std::int32_t& Number);

// With automatic numbering the component's prefix and number; otherwise its
// fixed designator split as above.
void SplitComponentDesignator(const TBauteil& Component, AnsiString& Prefix, std::int32_t& Number);
