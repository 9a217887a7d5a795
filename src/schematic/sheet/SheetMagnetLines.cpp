// The magnet lines of a sheet.
#include "schematic/sheet/Sheet.h"

#include <algorithm>

void TSheet::DeleteMagnetLines(bool OnlyMarked)
{
    PrepareCanvas();
    TCanvas& c = ActiveCanvas();
    auto drop = [&](auto& Lines) {
        auto gone = std::stable_partition(Lines.begin(), Lines.end(),
                                          [&](const auto& L) { return OnlyMarked && !L->Marked; });
        for (auto it = gone; it != Lines.end(); ++it) {
            TRect r;
            (*it)->GetDeviceRect(c, r);
            InvalidateDeviceRect(r);
        }
        Lines.erase(gone, Lines.end());
    };
    drop(VMagnetLines);
    drop(HMagnetLines);
    UpdateNow();
}
