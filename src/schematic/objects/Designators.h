#pragma once
// Designators such as R12 or 12A3: splitting them into text and numbers and
// the sort order of designator lists (R2 before R12 before R100, C1 before
// R1).
#include "platform/Types.h"

#include <vector>

// Scanning S from the start: the leading run of digits gives Leading, the
// following run of non-digits gives Text, the next run of digits gives
// Trailing; the rest is ignored. The digit runs are kept as digits without
// leading zeros ("" stands for 0), so that a run of any length compares as
// the number it is instead of failing to convert.
void SplitDesignator(const AnsiString& S, AnsiString& Text, AnsiString& Leading, AnsiString& Trailing);

// Two digit runs as split above, compared as numbers: -1, 0 or 1.
int CompareDigitRuns(const AnsiString& A, const AnsiString& B);

// The texts compared without regard to letter case, then the trailing
// numbers, then the leading numbers: -1, 0 or 1.
int CompareDesignators(const AnsiString& A, const AnsiString& B);

// A designator split once, for sorting many: keys compare as their
// designators do under CompareDesignators.
struct TDesignatorKey {
    AnsiString Text;       // in upper case
    AnsiString Leading;
    AnsiString Trailing;
};
TDesignatorKey DesignatorKey(const AnsiString& S);
int CompareDesignatorKeys(const TDesignatorKey& A, const TDesignatorKey& B);

// Sorts designators (or lines that start with one) by CompareDesignators;
// equal ones keep their order.
void SortDesignators(std::vector<AnsiString>& List);
