#pragma once
// The window a sheet shows its parts list in. The program makes one at
// start-up and registers it here; the sheet fills it and shows it, and the
// window asks the sheet to build the list again when its options change.
#include "platform/Rtf.h"
#include "schematic/sheet/PartsList.h"

#include <functional>

class QObject;

class TPartsListWindow {
public:
    virtual ~TPartsListWindow();
    // The options the list is built with; the date, time and file name of
    // the header included.
    virtual TPartsListOptions PartsListOptions() const = 0;
    // Replaces the shown list.
    virtual void SetPartsList(const TRtfDocument& List) = 0;
    // Shows the window modally.
    virtual void ShowPartsListModal() = 0;
    // Fired by the option clicks; the sheet sets it while the window is
    // shown.
    std::function<void(QObject* Sender)> OnRebuild;
};

// The registered window; nullptr when there is none (the parts list then
// shows nothing).
TPartsListWindow* PartsListWindow();
void SetPartsListWindow(TPartsListWindow* Window);
