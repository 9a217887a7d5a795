#pragma once
// Which commands of the main window are enabled for a sheet: counts taken
// from the sheet, and a table from the counts to the enabled state of each
// menu item, pop-up item and tool button (by control name).
#include "schematic/sheet/Sheet.h"

#include <vector>

namespace tavlo {

struct TMenuCounts {
    int Selected = 0;            // S: selected top-level elements
    int Groups = 0;              // G: selected groups
    int Components = 0;          // C: selected components
    int Links = 0;               // L: selected texts with a link target or a hyperlink
    int Background = 0;          // B: background elements
    int MarkedLines = 0;         // M: marked magnet lines
    int Elements = 0;            // N
    int Sheets = 0;              // P: sheets of the document
    bool ClipboardUsable = false;   // private format, a picture or text
    bool LibraryEnabled = false;    // the library panel's box is enabled
    bool CanUndo = false;
    bool CanRedo = false;
};

TMenuCounts CountMenuState(const TSheet& Sheet, int SheetCount, bool ClipboardUsable, bool LibraryEnabled);

struct TControlState {
    const char* Name;
    bool Enabled;
};

std::vector<TControlState> MenuEnabledStates(const TMenuCounts& C);

} // namespace tavlo
