#pragma once
// Which commands the selection allows: one pass over the current board's
// objects gives the conditions, and each condition enables a fixed set of
// menu items and buttons.
#include "layout/board/LayoutDocument.h"

#include <vector>

namespace mobrik {

struct TCommandState {
    bool AnySelected = false;       // A
    bool RingSelected = false;      // R
    bool WidthSelected = false;     // W: a selected line, area, ring or track
    bool PadSelected = false;       // P
    bool SmdSelected = false;       // S
    bool NonKeepOutSelected = false;// F
    bool HasConnections = false;    // N: any pad with rubber bands
    bool GroupSelected = false;     // U
    bool CanGroup = false;          // G: more than one thing selected, not one group already
    bool ClipboardFilled = false;
    bool BoardHasObjects = false;
    bool CanUndo = false;
    bool CanRedo = false;
    bool HasZoomHistory = false;
};

TCommandState CommandState(const TLayoutDocument& Doc);

// The controls each condition enables, by name.
struct TCommandGroup {
    bool TCommandState::*Condition;
    std::vector<const char*> Controls;
};
const std::vector<TCommandGroup>& CommandGroups();

} // namespace mobrik
