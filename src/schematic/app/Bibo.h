#pragma once
// The library panel: a sheet editor that shows the components of one
// library page as a grid of cells. Here is what the main window needs of
// it at start-up; the page itself, its layout and its commands are the
// library panel's own code.
#include "schematic/editor/Editor.h"

#include <functional>

namespace tavlo {

class TBibo : public TEditor {
    Q_OBJECT
public:
    using TEndDragEvent = std::function<void(TBibo* Sender, QObject* Target, int X, int Y)>;

    explicit TBibo(QWidget* Owner = nullptr);

    // A drag that started in the panel ended, anywhere.
    TEndDragEvent OnEntryEndDrag;
    // The page's contents or order changed (the main window saves it).
    TNotifyEvent OnPageChanged;

    // The panel shows no selection frame and no node handles.
    void ShowSelectionFrame() override {}
    void ShowNodeHandles() override {}
    void Paint() override;
    // The description of the entry under the mouse leaves the screen.
    void HideDescriptionHint() {}
};

} // namespace tavlo
