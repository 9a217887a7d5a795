// Component numbering on a sheet.
#include "schematic/sheet/SheetNumbering.h"

#include "schematic/objects/Bauteil.h"
#include "schematic/sheet/Sheet.h"

#include <limits>

void SplitNumberedDesignator(const AnsiString& Designator, AnsiString& Prefix, std::int32_t& Number)
{
    size_t start = Designator.size();
    while (start > 0 && Designator[start - 1] >= '0' && Designator[start - 1] <= '9') --start;
    Prefix = Designator.substr(0, start);
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    std::int64_t n = 0;
    for (size_t i = start; i < Designator.size(); ++i) {
        n = n * 10 + (Designator[i] - '0');
        if (n >= limit) {
            n = limit;
            break;
        }
    }
    Number = static_cast<std::int32_t>(n);
}

void SplitComponentDesignator(const TBauteil& Component, AnsiString& Prefix, std::int32_t& Number)
{
    if (Component.AutoNumber) {
        Prefix = Component.Prefix;
        Number = Component.Number;
        return;
    }
    SplitNumberedDesignator(Component.DesignatorLabel->Text(), Prefix, Number);
}

std::int32_t TSheet::MaxDesignatorNumber(const AnsiString& Prefix) const
{
    // Only the top level: components inside groups keep the numbers they
    // were given and are not looked at.
    std::int32_t max = 0;
    for (const auto& e : Elements) {
        if (e->TypeCode != etBauteil) continue;
        const auto& c = static_cast<const TBauteil&>(*e);
        AnsiString prefix;
        std::int32_t number = 0;
        SplitComponentDesignator(c, prefix, number);
        if (prefix == Prefix && number >= 1 && number > max) max = number;
    }
    return max;
}
