#pragma once
// Component numbering on a sheet: splitting a designator into prefix and
// number the way numbering sees it (TSheet::SplitDesignator), and the
// highest number in use with a prefix (TSheet::MaxDesignatorNumber); both
// bodies live in SheetNumbering.cpp.
//
// This split is not the one of objects/Designators.h: that one sorts
// designator lists and keeps digit runs of any length as text; numbering
// needs the prefix exactly as written and the trailing number as a value.
#include "platform/Types.h"

#include <cstdint>
#include <vector>

// The trailing decimal digits of Designator form Number and the rest is
// Prefix: IC12 gives IC and 12, C1A gives C1A and 0, 12 gives "" and 12.
// A run of digits too large for an Int32 gives the Int32 limit, so that a
// hostile designator can neither overflow nor wrap to a small number.
void SplitNumberedDesignator(const AnsiString& Designator, AnsiString& Prefix, std::int32_t& Number);

// One entry of the next-number list a renumbering run shares between its
// sheets: the next number to give to components with this prefix.
struct TAutoNumRecord {
    AnsiString Prefix;
    std::int32_t Next = 1;
};
// Owned by the caller; one list per run, so that numbering continues from
// sheet to sheet per prefix.
using TAutoNumList = std::vector<TAutoNumRecord>;
