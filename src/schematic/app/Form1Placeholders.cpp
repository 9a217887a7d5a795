// Display texts: the window hands the expansion what it reads (the sheets,
// the page count, the user variables, the sheet being read) and lets the
// sheet model do the rest.
#include "schematic/app/Form1.h"

#include "schematic/objects/Text.h"
#include "shared/widgets/TabSet.h"

#include <algorithm>

namespace tavlo {

void TForm1::UpdateDisplayText(TElement* Sender) { UpdateDisplayTextFrom(nullptr, Sender); }

void TForm1::UpdateDisplayTextFrom(const TSheet* Reporter, TElement* Sender)
{
    auto* text = dynamic_cast<TText*>(Sender);
    if (!text) return;
    TPlaceholderContext& c = Placeholders;
    // Assigning keeps the vector's storage: a repaint asks for every
    // designator of the sheet.
    c.Sheets.assign(Sheets.begin(), Sheets.end());
    c.PageCount = Loading ? LoadingLastIndex + 1 : Blatt_Tabs->count();
    const auto current = std::find(Sheets.begin(), Sheets.end(), CurrentSheet);
    c.CurrentIndex = current == Sheets.end() ? -1 : static_cast<int>(current - Sheets.begin());
    c.IsComponentEditor = IsComponentEditor != 0;
    c.Variables = Loading && LoadingVariables ? LoadingVariables : &UserVariables;
    c.LoadingSheet = Loading ? LoadingSheet : nullptr;
    c.LoadingIndex = LoadingSheetIndex;
    ::UpdateDisplayText(*text, c, Reporter);
}

} // namespace tavlo
