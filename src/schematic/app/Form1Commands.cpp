// Commands of the menus, pop-up menus and the main tool bar that go to a
// sheet, and the zoom, grid, magnet-line and option commands.
#include "schematic/app/Bibo.h"
#include "schematic/app/Form1.h"

#include "schematic/editor/StrichstaerkeDlg.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/TabSet.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <initializer_list>

namespace tavlo {

namespace {

// Swallows the shortcut events of the objects it watches while the
// window's commands are locked. A disabled menu still lets its items'
// shortcuts through, and a gesture disables nothing, so the lock asks at
// each key.
class TCommandLock : public QObject {
public:
    // The form becomes the Qt parent and deletes the lock with itself, so FForm stays valid as
    // long as the lock is in use. The const_cast is needed because a parent must be non-const; the
    // lock itself only asks the form a const question.
    explicit TCommandLock(const TForm1* Form) : QObject(const_cast<TForm1*>(Form)), FForm(Form) {}
    bool eventFilter(QObject*, QEvent* Event) override
    {
        // True ends the event here and the watched object never sees it; false lets it through.
        // The event type is tested first, so the many other events of the menu bar and the actions
        // cost no look at the sheets.
        return Event->type() == QEvent::Shortcut && FForm->CommandsLocked();
    }

private:
    const TForm1* FForm;
};

} // namespace

// Gives the sheet of the selected tab, or null if the index is negative or past the end of Sheets.
// With three sheets, index 2 gives the last one and index 3 gives null. The handlers below rely on
// that null to do nothing when there is no sheet.
TEditor* TForm1::TabSheet() const
{
    const int i = Blatt_Tabs->currentIndex();
    return i >= 0 && i < static_cast<int>(Sheets.size()) ? Sheets[static_cast<size_t>(i)] : nullptr;
}

// Asks both the selected tab's sheet and CurrentSheet, since the commands below go to one or the
// other and the two pointers need not be equal. Dragging the origin locks without regard to any
// sheet; with no sheet and no drag the answer is false.
bool TForm1::CommandsLocked() const
{
    if (OriginDragging) return true;
    const TEditor* tab = TabSheet();
    return (tab && GestureRuns(tab)) || (CurrentSheet && GestureRuns(CurrentSheet));
}

// Covers the actions that are children of the form, at any depth, at the time of the call. Actions
// created later are not watched until it is called again, which is allowed: the lock is found by
// its name and reused instead of a second one being made.
void TForm1::InstallCommandLock()
{
    static const QString lockName = QStringLiteral("CommandLock");
    // The name carries this search: TCommandLock declares no Q_OBJECT, so Qt cannot tell it from
    // another QObject by class. No other direct child of the form may be called "CommandLock".
    auto* lock = findChild<TCommandLock*>(lockName, Qt::FindDirectChildrenOnly);
    if (!lock) {
        lock = new TCommandLock(this);
        lock->setObjectName(lockName);
    }
    // Installing twice keeps one filter. The menu bar takes the letters
    // that open its menus as shortcuts.
    MainMenu1->installEventFilter(lock);
    for (QAction* a : findChildren<QAction*>()) a->installEventFilter(lock);
}

// ---------------------------------------------------------------- forwarded

// Menu clicks and tool-button clicks need no lock of their own: a gesture
// holds the mouse, and while an element is drawn point by point the
// menus and bars are disabled.

void TForm1::UndoClick()
{
    // The pattern of the forwarding handlers: fetch the sheet at the moment of the click, and do
    // nothing if there is none.
    if (TEditor* s = TabSheet()) s->Undo();
}

void TForm1::TB_RedoClick()
{
    if (TEditor* s = TabSheet()) s->Redo();
}

void TForm1::Loeschen1Click()
{
    if (TEditor* s = TabSheet()) s->DeleteSelection();
}

void TForm1::Eigenschaften1Click()
{
    if (TEditor* s = TabSheet()) s->EditPropertiesAtLastClick();
}

void TForm1::Nachvornestellen1Click()
{
    if (TEditor* s = TabSheet()) s->BringSelectionToFront();
}

void TForm1::Nachhintenstellen1Click()
{
    if (TEditor* s = TabSheet()) s->SendSelectionToBack();
}

void TForm1::Gruppebilden1Click()
{
    if (TEditor* s = TabSheet()) s->GroupSelection();
}

void TForm1::Gruppeauflsen1Click()
{
    if (TEditor* s = TabSheet()) s->UngroupSelection();
}

void TForm1::Popup_AusrichtenClick(QObject* Sender)
{
    // The item's Tag goes to the sheet as the kind of alignment. An item without that property
    // would count as 0, because an invalid QVariant converts to 0.
    if (CurrentSheet && Sender) CurrentSheet->AlignSelection(Sender->property("Tag").toInt());
}

void TForm1::Bauteilerstellen1Click()
{
    if (TEditor* s = TabSheet()) s->MakeComponentFromSelection();
}

void TForm1::Bauteilauflsen1Click()
{
    if (TEditor* s = TabSheet()) s->ExplodeComponent();
}

void TForm1::Einfrben1Click()
{
    // Goes to CurrentSheet and not to the tab's sheet, as do the node, alignment, zoom and
    // line-width commands. Keep to the pointer a handler already uses when changing it.
    if (CurrentSheet) CurrentSheet->RecolourSelection();
}

void TForm1::NeuerKnoten1Click()
{
    if (CurrentSheet) CurrentSheet->InsertNode();
}

void TForm1::Knotenentfernen1Click()
{
    if (CurrentSheet) CurrentSheet->RemoveNode();
}

void TForm1::Trennen1Click()
{
    if (CurrentSheet) CurrentSheet->SplitAtNode();
}

// ---------------------------------------------------------------- grid

void TForm1::TB_RasterClick()
{
    TEditor* s = TabSheet();
    if (!s) return;
    s->GridDialog();
    // The label is refreshed whatever came of the dialog, and the tab index is read only after it
    // has closed.
    UpdateGridLabel(TabIndex());
}

void TForm1::PopupRasterClick(QObject* Sender)
{
    TEditor* s = TabSheet();
    if (!s || !Sender) return;
    // The Tag is the spacing itself, the same number that Popup_RasterPopup compares with GridSize
    // to set the tick.
    s->SetGrid(Sender->property("Tag").toInt());
    UpdateGridLabel(TabIndex());
}

void TForm1::Popup_RasterPopup()
{
    // A spacing the list does not hold (set through the grid dialog)
    // ticks nothing. The status line opens this menu too, and stays usable
    // while a line is drawn point by point: the sheet's grid waits then.
    const TEditor* s = TabSheet();
    const bool locked = CommandsLocked();
    for (QAction* a : Popup_Raster->actions()) {
        // The test for s comes first, so without a sheet every tick is cleared. Separators are
        // ruled out before their Tag is read, as a missing Tag would count as 0.
        a->setChecked(s && !a->isSeparator() && a->property("Tag").toInt() == s->GridSize);
        // Set anew at each opening, so nothing has to enable the items again when the gesture
        // ends.
        a->setEnabled(!locked);
    }
}

// ---------------------------------------------------------------- zoom

// Each zoom command leaves its picture on TB_ZoomFunction, also when there
// was nothing to zoom to: the button shows the function chosen last.

void TForm1::ZoomBlatt1Click()
{
    if (CurrentSheet) CurrentSheet->ZoomToSheet();
    TB_ZoomFunction->setIcon(IL_Tools.at(22));
}

void TForm1::ZoomElemente1Click()
{
    // An empty sheet has no extent to zoom to, so the view stays as it is. ZoomToSheet above needs
    // no such test.
    if (CurrentSheet && !CurrentSheet->Elements.empty()) CurrentSheet->ZoomToElements();
    TB_ZoomFunction->setIcon(IL_Tools.at(23));
}

void TForm1::ZoommarkierteElemente1Click()
{
    // Only a sheet without elements is caught here; a sheet with elements but none marked still
    // reaches ZoomToSelection.
    if (CurrentSheet && !CurrentSheet->Elements.empty()) CurrentSheet->ZoomToSelection();
    TB_ZoomFunction->setIcon(IL_Tools.at(24));
}

// ---------------------------------------------------------------- magnet lines

void TForm1::NeueHilfslinie1Click()
{
    if (TEditor* s = TabSheet()) s->AddVerticalMagnetLine(true);
}

void TForm1::NeueHilfslinieHorizontal1Click()
{
    if (TEditor* s = TabSheet()) s->AddHorizontalMagnetLine(true);
}

// Runs as the menu opens and derives its state from the two flags. If the lines are fixed but
// visible, both items for new lines are grey and only the fixing item is ticked.
void TForm1::Magnetlinien1Click()
{
    const bool free = !MagnetLinesFixed && !MagnetLinesHidden;
    NeueHilfslinie1->setEnabled(free);
    NeueHilfslinieHorizontal1->setEnabled(free);
    Magnetlinienausblenden1->setChecked(MagnetLinesHidden != 0);
    Magnetlinienfixieren1->setChecked(MagnetLinesFixed != 0);
}

namespace {

// A marked line that can no longer be seen or moved must not stay marked
// for the next delete.
void DeselectAndRepaint(TEditor* S)
{
    if (!S) return;
    S->DeselectAll();
    RepaintSheet(S);
}

} // namespace

void TForm1::Magnetlinienfixieren1Click()
{
    // Flips between 0 and 1; any other non-zero value goes to 0. The flag changes before the
    // repaint so that the sheet is drawn with the new state. Every mark on the current sheet is
    // dropped, not just those of magnet lines, and other sheets are not touched.
    MagnetLinesFixed = MagnetLinesFixed ? 0 : 1;
    DeselectAndRepaint(CurrentSheet);
}

void TForm1::Magnetlinienausblenden1Click()
{
    MagnetLinesHidden = MagnetLinesHidden ? 0 : 1;
    DeselectAndRepaint(CurrentSheet);
}

// ---------------------------------------------------------------- options

void TForm1::Optionen2Click()
{
    // The ticks are copied from the settings at each opening, so they are right even if a setting
    // was changed by another route than its menu item.
    Rasterfang1->setChecked(GridSnap != 0);
    Textgltten1->setChecked(AntialiasText != 0);
    PageNoBauteile->setChecked(ComponentsWithPageNumber != 0);
    Anschlussfang1->setChecked(ConnectionSnap != 0);
    Gummiband1->setChecked(MoveConnectedEnds != 0);
}

void TForm1::Textgltten1Click()
{
    AntialiasText = AntialiasText ? 0 : 1;
    if (CurrentSheet) RepaintSheet(CurrentSheet);
    // The library panel draws text too and is repainted apart from the sheet, since either may be
    // missing without the other.
    if (LibraryPanel) RepaintSheet(LibraryPanel);
}

void TForm1::Strichstaerkeveraendern1Click()
{
    TStrichstaerkeDlg& d = StrichstaerkeDlg();
    // The sheet is tested after the dialog, so the dialog opens even without one, and the pointer
    // used is the one valid after closing.
    if (TDialogService::Execute(d) != mrOk || !CurrentSheet) return;
    CurrentSheet->ApplyLineWidth(d.Settings());
}

void TForm1::Ausschneiden1Click()
{
    if (TEditor* s = TabSheet()) s->CutSelection();
}

void TForm1::Kopieren1Click()
{
    if (TEditor* s = TabSheet()) s->CopySelection();
}

void TForm1::Einfuegen1Click()
{
    if (TEditor* s = TabSheet()) s->PasteClipboard();
}

void TForm1::Duplizieren1Click()
{
    if (TEditor* s = TabSheet()) s->DuplicateSelection();
}

void TForm1::Allesmarkieren1Click()
{
    if (TEditor* s = TabSheet()) s->SelectAll();
}

void TForm1::TB_RotierenClick()
{
    if (TEditor* s = TabSheet()) s->RotateSelection(90.0);
}

void TForm1::Rotieren1Click()
{
    if (TEditor* s = TabSheet()) s->RotateByDialog();
}

void TForm1::Skalieren1Click()
{
    if (TEditor* s = TabSheet()) s->ScaleSelection();
}

void TForm1::TB_SpiegelnHClick()
{
    if (TEditor* s = TabSheet()) s->MirrorHorizontal();
}

void TForm1::TB_SpiegelnVClick()
{
    if (TEditor* s = TabSheet()) s->MirrorVertical();
}

// ---------------------------------------------------------------- wiring

void TForm1::ConnectForwardHandlers()
{
    using THandler = void (TForm1::*)();
    // Ties all triggers of one command to one handler; a null Button means there is no tool
    // button. The connections are not unique, so this wiring must run once: a second run would
    // call each handler twice, and a toggle such as Magnetlinienfixieren1Click would cancel
    // itself.
    const auto on = [this](std::initializer_list<QAction*> Items, QToolButton* Button, THandler Handler) {
        for (QAction* a : Items) connect(a, &QAction::triggered, this, Handler);
        if (Button) connect(Button, &QToolButton::clicked, this, Handler);
    };
    // An item's own tag says what it does.
    const auto byTag = [this](QMenu* Menu, void (TForm1::*Handler)(QObject*)) {
        // Connects the items present now, so the menu has to be filled beforehand. The lambda
        // keeps the item and passes it on as Sender, which is where the handler reads the Tag.
        for (QAction* a : Menu->actions())
            if (!a->isSeparator()) connect(a, &QAction::triggered, this, [this, a, Handler] { (this->*Handler)(a); });
    };
    // aboutToShow comes before the menu is drawn, so ticks and greyed items set by the handler are
    // already right when it appears.
    const auto onOpen = [this](QMenu* Menu, THandler Handler) { connect(Menu, &QMenu::aboutToShow, this, Handler); };

    on({Undo}, TB_Undo, &TForm1::UndoClick);
    on({Redo}, TB_Redo, &TForm1::TB_RedoClick);
    on({Ausschneiden1, Ausschneiden2}, TB_Cut, &TForm1::Ausschneiden1Click);
    on({Kopieren1, Kopieren2}, TB_Copy, &TForm1::Kopieren1Click);
    on({Einfuegen1, Einfgen1}, TB_Paste, &TForm1::Einfuegen1Click);
    on({Duplizieren1, Duplizieren2}, TB_Duplizieren, &TForm1::Duplizieren1Click);
    on({Allesmarkieren1}, nullptr, &TForm1::Allesmarkieren1Click);
    on({Rotieren3}, TB_Rotieren, &TForm1::TB_RotierenClick);
    // Rotieren1 and Rotieren2 ask for the angle in a dialog, whereas Rotieren3 and the button
    // above turn by a fixed 90 degrees.
    on({Rotieren1, Rotieren2}, nullptr, &TForm1::Rotieren1Click);
    on({Skalieren1, Skalieren2}, nullptr, &TForm1::Skalieren1Click);
    on({Horizontalspiegeln1, Horizontalspiegeln2}, TB_SpiegelnH, &TForm1::TB_SpiegelnHClick);
    on({Vertikalspiegeln1, Vertikalspiegeln2}, TB_SpiegelnV, &TForm1::TB_SpiegelnVClick);
    on({Loeschen1, Lschen1}, TB_Delete, &TForm1::Loeschen1Click);
    on({Eigenschaften1}, nullptr, &TForm1::Eigenschaften1Click);
    on({Nachvornestellen1, Nachvornestellen2}, TB_NachVorn, &TForm1::Nachvornestellen1Click);
    on({Nachhintenstellen1, Nachhintenstellen2}, TB_NachHinten, &TForm1::Nachhintenstellen1Click);
    on({Gruppebilden1, Gruppebilden2}, TB_GruppEin, &TForm1::Gruppebilden1Click);
    on({Gruppeauflsen1, Gruppeauflsen2}, TB_GruppAus, &TForm1::Gruppeauflsen1Click);
    byTag(Popup_Ausrichten, &TForm1::Popup_AusrichtenClick);
    on({Bauteilerstellen1}, nullptr, &TForm1::Bauteilerstellen1Click);
    on({Bauteilauflsen1}, nullptr, &TForm1::Bauteilauflsen1Click);
    on({Einfrben1, Elementeeinfrben1}, nullptr, &TForm1::Einfrben1Click);
    on({NeuerKnoten1}, nullptr, &TForm1::NeuerKnoten1Click);
    on({Knotenentfernen1}, nullptr, &TForm1::Knotenentfernen1Click);
    on({Trennen1}, nullptr, &TForm1::Trennen1Click);

    on({Rastereinstellen1}, TB_Raster, &TForm1::TB_RasterClick);
    byTag(Popup_Raster, &TForm1::PopupRasterClick);
    onOpen(Popup_Raster, &TForm1::Popup_RasterPopup);

    on({ZoomBlatt1}, nullptr, &TForm1::ZoomBlatt1Click);
    on({ZoomElemente1}, nullptr, &TForm1::ZoomElemente1Click);
    on({ZoommarkierteElemente1}, nullptr, &TForm1::ZoommarkierteElemente1Click);

    on({NeueHilfslinie1}, nullptr, &TForm1::NeueHilfslinie1Click);
    on({NeueHilfslinieHorizontal1}, nullptr, &TForm1::NeueHilfslinieHorizontal1Click);
    onOpen(Magnetlinien1, &TForm1::Magnetlinien1Click);
    on({Magnetlinienfixieren1}, nullptr, &TForm1::Magnetlinienfixieren1Click);
    on({Magnetlinienausblenden1}, nullptr, &TForm1::Magnetlinienausblenden1Click);

    onOpen(Optionen2, &TForm1::Optionen2Click);
    on({Textgltten1}, nullptr, &TForm1::Textgltten1Click);
    on({Strichstaerkeveraendern1}, nullptr, &TForm1::Strichstaerkeveraendern1Click);
}

} // namespace tavlo
