// What a paste does to the elements, without a window: reading the pasted
// list and taking the new elements in, numbered and selected.
#include "schematic/sheet/Sheet.h"

#include "platform/Numerics.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Kontakt.h"

#include <map>

bool TSheet::AppendPastedList(const QByteArray& Bytes)
{
    // The clipboard holds the list and nothing after it: bytes left over
    // mean a damaged count or record.
    TMemoryStream m(Bytes);
    try {
        LoadElements(m, true);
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
    // several of one prefix get consecutive numbers. The highest numbers of
    // all prefixes pasted are found in one walk over the sheet, as
    // MaxDesignatorNumber finds one.
    std::map<AnsiString, std::int32_t> next;
    for (size_t i = First; i < Elements.size(); ++i)
        if (Elements[i]->TypeCode == etBauteil && static_cast<const TBauteil&>(*Elements[i]).AutoNumber)
            next.emplace(static_cast<const TBauteil&>(*Elements[i]).Prefix, 0);
    if (!next.empty()) {
        AnsiString prefix;
        for (const auto& e : Elements) {
            if (e->TypeCode != etBauteil) continue;
            const auto& c = static_cast<const TBauteil&>(*e);
            std::int32_t number = 0;
            const AnsiString* p = &c.Prefix;
            if (c.AutoNumber) {
                number = c.Number;
            } else {
                SplitDesignator(c, prefix, number);
                p = &prefix;
            }
            if (number < 1) continue;
            const auto at = next.find(*p);
            if (at != next.end() && number > at->second) at->second = number;
        }
    }
    for (size_t i = First; i < Elements.size(); ++i) {
        TElement* e = Elements[i].get();
        e->SetBackground(EditBackground != 0);
        e->SetSelected(true);
        if (e->TypeCode == etBauteil) {
            auto* b = static_cast<TBauteil*>(e);
            if (!b->AutoNumber) continue;
            std::int32_t& n = next[b->Prefix];
            // At the largest number the next stays there instead of
            // running over into negative ones.
            n = SatAdd(n, 1);
            b->SetNumber(n);
        } else if (e->TypeCode == etKontakt && RefMarkerShown) {
            // Pins pasted in the component editor show their frame.
            static_cast<TKontakt*>(e)->Frame = 1;
        }
    }
}
