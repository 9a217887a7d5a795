// The sheet's side of the parts list: the list is built from plain code
// (schematic/sheet/PartsList.h) and shown in the registered window.
#include "schematic/editor/Editor.h"
#include "schematic/editor/PartsListWindow.h"

namespace {
TPartsListWindow* GPartsListWindow = nullptr;
}

TPartsListWindow::~TPartsListWindow()
{
    if (GPartsListWindow == this) GPartsListWindow = nullptr;
}

TPartsListWindow* PartsListWindow() { return GPartsListWindow; }

void SetPartsListWindow(TPartsListWindow* Window) { GPartsListWindow = Window; }

void TEditor::BuildPartsList(const std::vector<TBauteil*>& Components, const std::vector<AnsiString>& SheetNames)
{
    TPartsListWindow* w = PartsListWindow();
    if (!w) return;
    w->SetPartsList(PartsListDocument(Components, SheetNames, w->PartsListOptions()));
}

void TEditor::RebuildPartsList() { BuildPartsList(PartsListComponents, PartsListSheetNames); }

void TEditor::ShowPartsList(const std::vector<TBauteil*>& Components, const std::vector<AnsiString>& SheetNames)
{
    TPartsListWindow* w = PartsListWindow();
    if (!w) return;
    BuildPartsList(Components, SheetNames);
    PartsListComponents = Components;
    PartsListSheetNames = SheetNames;
    w->OnRebuild = [this](QObject*) { RebuildPartsList(); };
    w->ShowPartsListModal();
    // The components may go with their sheets once the window is closed.
    w->OnRebuild = nullptr;
    PartsListComponents.clear();
    PartsListSheetNames.clear();
}
