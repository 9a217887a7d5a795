// The magnet lines of a sheet.
#include "schematic/sheet/Sheet.h"

#include <algorithm>

// Takes no undo snapshot itself; RestoreSnapshot passes false to empty both lists before it
// appends the snapshot's lines.
void TSheet::DeleteMagnetLines(bool OnlyMarked)
{
    PrepareCanvas();
    TCanvas& c = ActiveCanvas();
    auto drop = [&](auto& Lines) {
        // Lines to keep move to the front in their old order: with OnlyMarked, marks 0 1 0 give
        // two kept and one to go. Unlike remove_if, this leaves the dropped lines intact for
        // measuring below.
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

void TSheet::AddVerticalMagnetLine(bool Redraw) { AddMagnetLine(true, Redraw); }

void TSheet::AddHorizontalMagnetLine(bool Redraw) { AddMagnetLine(false, Redraw); }

void TSheet::AddMagnetLine(bool Vertical, bool Redraw)
{
    DeselectAll();
    // Comes before the line is added, so that Undo returns to the sheet without it.
    PushUndo();
    PrepareCanvas();
    // 5 mm inside the visible top-left corner, where the user sees it.
    TFloatPoint w;
    ScreenToWorld(TPoint(HostScrollX(), HostScrollY()), w);
    TRect r;
    if (Vertical) {
        auto l = std::make_unique<THilfsl_V>();
        l->X = l->PrevX = w.X + 50;
        // Measured here because the move into the list leaves l null.
        l->GetDeviceRect(ActiveCanvas(), r);
        VMagnetLines.push_back(std::move(l));
    } else {
        auto l = std::make_unique<THilfsl_H>();
        l->Y = l->PrevY = w.Y + 50;
        l->GetDeviceRect(ActiveCanvas(), r);
        HMagnetLines.push_back(std::move(l));
    }
    if (Redraw) {
        InvalidateDeviceRect(r);
        UpdateNow();
    }
    // PushUndo has already called OnChange, but before the new line was in the list.
    if (OnChange) OnChange(this);
}
