// What a paste does to the elements, without a window: reading the pasted
// list and taking the new elements in, numbered and selected.
#include "schematic/sheet/Sheet.h"

#include "platform/Numerics.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Kontakt.h"

#include <map>

bool TSheet::AppendPastedList(const QByteArray& Bytes)
{
    // Whatever follows a whole list is not looked at.
    TMemoryStream m(Bytes);
    try {
        LoadElements(m);
    } catch (const EReadError&) {
        return false;
    }
    return true;
}

void TSheet::TakePasted(size_t First)
{
    PrepareCanvas();
    // The highest number of each prefix among all elements, the pasted ones
    // included; each auto-numbered component pasted takes the next one, so
    // several of one prefix get consecutive numbers.
    std::map<AnsiString, std::int32_t> next;
    for (size_t i = First; i < Elements.size(); ++i) {
        TElement* e = Elements[i].get();
        e->SetBackground(EditBackground != 0);
        e->SetSelected(true);
        if (e->TypeCode == etBauteil) {
            auto* b = static_cast<TBauteil*>(e);
            if (!b->AutoNumber) continue;
            auto at = next.find(b->Prefix);
            if (at == next.end()) at = next.emplace(b->Prefix, MaxDesignatorNumber(b->Prefix)).first;
            // At the largest number the next stays there instead of
            // running over into negative ones.
            at->second = SatAdd(at->second, 1);
            b->SetNumber(at->second);
        } else if (e->TypeCode == etKontakt && RefMarkerShown) {
            // Pins pasted in the component editor show their frame.
            static_cast<TKontakt*>(e)->Frame = 1;
        }
    }
}
