// The pin-list lines of a sheet, and the sheet's serial number.
#include "schematic/sheet/Sheet.h"

#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Kontakt.h"

#include <atomic>

// Hands out process-wide serial numbers, and appends a sheet's contacts as tab-separated lines of
// sheet name, designator, pin name and display text.
std::uint64_t TSheet::NewSerial()
{
    static std::atomic<std::uint64_t> last{0};
    // fetch_add returns the old value, so the first serial is 1.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TSheet::ListContacts(std::vector<AnsiString>& Lines) const
{
    for (TBauteil* c : CollectComponents(Elements)) {
        const AnsiString head = SheetName + '\t' + c->DesignatorLabel->DisplayText + '\t';
        for (TKontakt* k : CollectKontakte(c->Symbol->Children))
            Lines.push_back(head + k->PinName + '\t' + k->DisplayText);
    }
}
