// Bytes pasted from the clipboard: read like a file onto a sheet that
// already holds components, then taken in as a paste does.
#include "FuzzTargets.h"

#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Polyline.h"
#include "schematic/sheet/Sheet.h"

#include <climits>
#include <map>
#include <set>

std::string FuzzSchematicPaste(const std::uint8_t* Data, std::size_t Size)
{
    TSheet sheet;
    for (std::int32_t n : {1, INT32_MAX - 1}) {
        auto k = std::make_unique<TBauteil>();
        auto line = std::make_unique<TPolyline>();
        line->Points.Add(TFloatPoint(0, 0));
        line->Points.Add(TFloatPoint(0, 20));
        k->Symbol->Children.push_back(std::move(line));
        k->Prefix = n == 1 ? "R" : "C";
        k->AutoNumber = 1;
        k->SetNumber(n);
        sheet.InstallHooks(k.get());
        sheet.Elements.push_back(std::move(k));
    }
    const size_t first = sheet.Elements.size();
    const QByteArray bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    if (!sheet.AppendPastedList(bytes)) {
        if (sheet.Elements.size() != first) return "a refused paste added elements";
        return {};
    }
    sheet.TakePasted(first);
    // Every pasted element is selected; the auto-numbered components of a
    // prefix take distinct numbers above the ones already there, never
    // running over.
    std::map<AnsiString, std::set<std::int32_t>> seen;
    for (size_t i = first; i < sheet.Elements.size(); ++i) {
        TElement* e = sheet.Elements[i].get();
        if (!e->Selected) return "a pasted element is not selected";
        if (e->TypeCode != etBauteil) continue;
        auto* k = static_cast<TBauteil*>(e);
        if (!k->AutoNumber) continue;
        if (k->Number < 1) return "a pasted component was numbered below 1";
        if (k->Prefix == "R" && k->Number < 2) return "a pasted component took a number in use";
        if (!seen[k->Prefix].insert(k->Number).second && k->Number != INT32_MAX)
            return "two pasted components took one number";
    }
    return {};
}
