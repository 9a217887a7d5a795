#pragma once
// What the component search finds, without a window: the components of the
// parts list whose designator and value contain the given texts, sorted by
// designator.
#include "platform/Types.h"

#include <QString>

#include <cstdint>
#include <vector>

class TSheet;

namespace tavlo {

// A sheet the search looks at, with the caption of its tab.
struct TSearchSheet {
    TSheet* Sheet = nullptr;
    QString Caption;
};

// One row of the result list. The component and its sheet are named by
// their serial numbers, never by address: a row outlives what it names.
struct TFoundRow {
    AnsiString Designator;   // display texts
    AnsiString Value;
    QString Sheet;           // tab caption
    std::uint64_t ComponentSerial = 0;
    std::uint64_t SheetSerial = 0;
};

// Walks the sheets in the given order and each sheet's components (those
// inside groups too) in list order. Every designator label's display text is
// worked out anew first. A component in the parts list is a row when each
// filter is empty or occurs in its display text (letter case counts; a
// filter holds at most 255 characters). The rows come sorted by designator
// (CompareDesignators), equal designators in the order found.
std::vector<TFoundRow> FindComponents(const std::vector<TSearchSheet>& Sheets, const AnsiString& DesignatorFilter,
                                      const AnsiString& ValueFilter);

} // namespace tavlo
