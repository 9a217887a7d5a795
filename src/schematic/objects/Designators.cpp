/*
 * Orders designators by cutting each into a key of three strings and comparing the keys part by
 * part. The sort, the plain comparison and the key comparison all end in CompareDesignatorKeys, so
 * they agree on one order.
 */
#include "schematic/objects/Designators.h"

#include "platform/Codec1252.h"

#include <algorithm>

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The digit run starting at I, without its leading zeros.
AnsiString DigitRun(const AnsiString& S, size_t& I)
{
    const size_t start = I;
    while (I < S.size() && IsDigit(S[I])) ++I;
    // "007" gives "7", while a run of zeros alone, or no digit at all, gives "".
    size_t first = start;
    while (first < I && S[first] == '0') ++first;
    return S.substr(first, I - first);
}

int Sign(int V) { return V < 0 ? -1 : (V > 0 ? 1 : 0); }

} // namespace

void SplitDesignator(const AnsiString& S, AnsiString& Text, AnsiString& Leading, AnsiString& Trailing)
{
    size_t i = 0;
    Leading = DigitRun(S, i);
    const size_t start = i;
    while (i < S.size() && !IsDigit(S[i])) ++i;
    Text = S.substr(start, i - start);
    Trailing = DigitRun(S, i);
}

int CompareDigitRuns(const AnsiString& A, const AnsiString& B)
{
    // Without leading zeros the longer run is the larger number: "12" beats "9" here, though as
    // text it would sort first. Runs that keep their zeros would break this.
    if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
    return Sign(A.compare(B));
}

TDesignatorKey DesignatorKey(const AnsiString& S)
{
    TDesignatorKey k;
    SplitDesignator(S, k.Text, k.Leading, k.Trailing);
    k.Text = AnsiUpperCase(k.Text);
    return k;
}

int CompareDesignatorKeys(const TDesignatorKey& A, const TDesignatorKey& B)
{
    // R2 and R12 tie on "R", then "2" is shorter than "12", so R2 comes first.
    if (const int t = Sign(A.Text.compare(B.Text))) return t;
    if (const int r = CompareDigitRuns(A.Trailing, B.Trailing)) return r;
    return CompareDigitRuns(A.Leading, B.Leading);
}

int CompareDesignators(const AnsiString& A, const AnsiString& B)
{
    return CompareDesignatorKeys(DesignatorKey(A), DesignatorKey(B));
}

void SortDesignators(std::vector<AnsiString>& List)
{
    std::stable_sort(List.begin(), List.end(),
                     [](const AnsiString& A, const AnsiString& B) { return CompareDesignators(A, B) < 0; });
}
