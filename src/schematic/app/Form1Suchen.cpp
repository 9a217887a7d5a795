// The main window's side of the component search, the pin list and the
// link list.
#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "schematic/app/AutoNumDlg.h"
#include "schematic/app/Form1.h"
#include "schematic/app/KontaktListeDlg.h"
#include "schematic/app/LinkListeDlg.h"
#include "schematic/app/Suchen.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Text.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/TabSet.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTableWidget>
#include <QToolButton>

#include <cmath>

namespace tavlo {

namespace {

// The pin list's picture in the page picker: a sheet with a list of pins.
QImage KontaktlistePicture()
{
    // A new QImage has undefined pixels, so it is cleared to transparent before anything is drawn.
    QImage img(20, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.setBrush(QColor(0xFF, 0xFF, 0xF0));
    p.drawRect(3, 1, 14, 18);
    for (int i = 0; i < 4; ++i) {
        // The four rows lie at y = 5, 9, 13 and 17. Each square is 3 pixels high and starts at y -
        // 1, which centres it on its line.
        const int y = 5 + 4 * i;
        p.fillRect(5, y - 1, 3, 3, QColor(0xC0, 0x20, 0x20));
        p.drawLine(9, y, 15, y);
    }
    return img;
}

} // namespace

// The three windows are created once and reused. The callbacks of the search window are not set
// here but each time TB_SucheClick opens it.
void TForm1::CreateSearchWindows()
{
    F_Suchen = new TF_Suchen(this);
    KontaktListeDlg = new TKontaktListeDlg(this);
    LinkListeDlg = new TLinkListeDlg(this);
    connect(Bauteilesuchen1, &QAction::triggered, this, [this] { TB_SucheClick(); });
    connect(TB_Suche, &QToolButton::clicked, this, [this] { TB_SucheClick(); });
    connect(Kontaktlisteerstellen1, &QAction::triggered, this, [this] { Kontaktlisteerstellen1Click(); });
    connect(Linklisteerstellen1, &QAction::triggered, this, [this] { Linklisteerstellen1Click(); });
}

// Undoes CreateSearchWindows and may run twice, since deleting a null pointer does nothing. The
// handlers of these windows test for null and return.
void TForm1::FreeSearchWindows()
{
    // Hiding the search window leaves its value edit, which would reach
    // back into this window.
    if (F_Suchen) {
        F_Suchen->OnSearch = nullptr;
        F_Suchen->OnShowComponent = nullptr;
        F_Suchen->OnValueChange = nullptr;
    }
    delete F_Suchen;
    delete KontaktListeDlg;
    delete LinkListeDlg;
    F_Suchen = nullptr;
    KontaktListeDlg = nullptr;
    LinkListeDlg = nullptr;
}

// ---------------------------------------------------------------- search

void TForm1::TB_SucheClick()
{
    if (!F_Suchen) return;
    // Assigning replaces the earlier callback, so opening the window repeatedly does not stack up
    // calls.
    F_Suchen->OnSearch = [this](TF_Suchen*) { SearchComponents(); };
    F_Suchen->OnShowComponent = [this](TF_Suchen*) { ShowFoundComponent(); };
    F_Suchen->OnValueChange = [this](TF_Suchen*) { FoundValueChange(); };
    F_Suchen->show();
    // The window may already be open behind others, where show() alone would not bring it forward.
    F_Suchen->raise();
    F_Suchen->activateWindow();
}

void TForm1::SearchComponents()
{
    if (!F_Suchen) return;
    F_Suchen->ClearRows();
    const bool all = F_Suchen->CB_All->isChecked();
    std::vector<TSearchSheet> sheets;
    // Tab i belongs to Sheets[i], here and in the lists below. Unless the box for all sheets is
    // checked, only the current sheet gets through.
    for (size_t i = 0; i < Sheets.size(); ++i)
        if (all || Sheets[i] == CurrentSheet) sheets.push_back({Sheets[i], Blatt_Tabs->tabText(static_cast<int>(i))});
    F_Suchen->SetRows(FindComponents(sheets, QStringToAnsi(F_Suchen->E_Bez->text()),
                                     QStringToAnsi(F_Suchen->E_Wert->text())));
}

// Turns the row of the last event back into pointers. The rows hold serial numbers, so a sheet or
// component deleted since the search is simply not found. On true both results are set, on false
// both are null. Success also clears the selection of the sheet's components and hides its frame
// and handles.
bool TForm1::LocateFoundComponent(TEditor*& Sheet, TBauteil*& Component)
{
    Sheet = nullptr;
    Component = nullptr;
    if (!F_Suchen) return false;
    const int row = F_Suchen->EventRow();
    // A row out of range ends quietly; the message below is kept for components that have
    // vanished.
    if (row < 0 || row >= F_Suchen->RowCount()) return false;
    const std::uint64_t sheetSerial = F_Suchen->RowSheetSerial(row);
    const std::uint64_t componentSerial = F_Suchen->RowComponentSerial(row);
    for (TEditor* s : Sheets)
        if (s->Serial == sheetSerial) Sheet = s;
    std::vector<TBauteil*> components;
    if (Sheet) {
        components = TSheet::CollectComponents(Sheet->Elements);
        for (TBauteil* c : components)
            if (c->Serial == componentSerial) Component = c;
    }
    if (!Component) {
        // The sheet may still exist when its component is gone. It is reset so that a caller never
        // gets half a result.
        Sheet = nullptr;
        TMessageService::Show(Lang3("Das Bauteil ist nicht mehr vorhanden.", "The component does not exist.",
                                    "Le composant n´existe pas."),
                              QStringLiteral("Tavlo"), mtInformation, mbOK, mrOk);
        return false;
    }
    for (TBauteil* c : components)
        if (c->Selected) Sheet->SetElementSelected(c, false);
    if (Sheet->FrameShown) Sheet->HideSelectionFrame();
    if (Sheet->NodeHandlesShown) Sheet->HideNodeHandles();
    return true;
}

void TForm1::ShowFoundComponent()
{
    TEditor* sheet;
    TBauteil* component;
    if (!LocateFoundComponent(sheet, component)) return;
    // The zoom is read before the tab changes, so the found sheet opens at the magnification the
    // user was just working with.
    const float zoom = CurrentSheet ? CurrentSheet->Zoom : sheet->Zoom;
    if (CurrentSheet) CurrentSheet->DeselectAll();
    // LocateFoundComponent took the sheet from this list, so the search cannot fail, and the
    // position is also the tab index.
    const auto at = std::find(Sheets.begin(), Sheets.end(), sheet);
    SetTabIndex(static_cast<int>(at - Sheets.begin()));
    sheet->SetZoom(zoom);
    sheet->SetElementSelected(component, true);
    sheet->ShowSelectionFrame();
    sheet->ShowNodeHandles();
    // The bounds are measured on the sheet's active canvas, which is therefore prepared first.
    sheet->PrepareCanvas();
    TFloatRect b;
    component->GetBounds(sheet->ActiveCanvas(), b);
    // Scrolls to the middle of the component: bounds from 100 to 140 give 120.
    sheet->ScrollToPoint(TFloatPoint(b.X1 + (b.X2 - b.X1) / 2, b.Y1 + (b.Y2 - b.Y1) / 2));
    UpdateMenuState(CurrentSheet);
}

// Writes a value edited in the result list back to the component. The component is located anew
// first, as it may have been deleted while the list was open.
void TForm1::FoundValueChange()
{
    TEditor* sheet;
    TBauteil* component;
    if (!LocateFoundComponent(sheet, component)) return;
    TText& label = *component->ValueLabel;
    const AnsiString value = QStringToAnsi(F_Suchen->RowValue(F_Suchen->EventRow()));
    // The label may hold placeholders: what it shows already stays as it
    // is, placeholders and all.
    if (value == label.DisplayText) return;
    // The undo step is taken before the text changes, so that it holds the old value. Returning
    // early for an unchanged value avoids empty steps.
    sheet->PushUndo();
    // Invalidated before and after the change, because the new text may cover a different area
    // from the old one.
    sheet->InvalidateElement(component);
    // Font, height and alignment are handed back as they were; only the text is new. The height is
    // rounded to a whole number, 11.6 to 12.
    label.SetTextFont(value, label.Font, static_cast<int>(std::nearbyint(label.GetHeight())), label.RightAligned != 0);
    sheet->InvalidateElement(component);
    sheet->UpdateNow();
    if (sheet->OnChange) sheet->OnChange(sheet);
}

// ---------------------------------------------------------------- pin list

void TForm1::Kontaktlisteerstellen1Click()
{
    if (!KontaktListeDlg) return;
    TAutoNumDlg picker(this);
    picker.setWindowTitle(Lang3("Kontaktliste erstellen", "Create contact list", "Création liste contacts"));
    picker.SetPicture(KontaktlistePicture());
    for (int i = 0; i < Blatt_Tabs->count(); ++i) picker.LB_Seiten->addItem(Blatt_Tabs->tabText(i));
    // item() returns null when no tab is selected, and then no sheet is preselected.
    if (QListWidgetItem* item = picker.LB_Seiten->item(TabIndex())) item->setSelected(true);
    if (TDialogService::Execute(picker) != mrOk) return;
    const std::vector<bool> chosen = picker.Selection();
    const bool numbered = BlaetterNumerieren->isChecked();
    std::vector<AnsiString> lines;
    // The loop stops at the shorter of the two lists, so neither index can run past its end.
    for (size_t i = 0; i < Sheets.size() && i < chosen.size(); ++i) {
        if (!chosen[i]) continue;
        // Remembers where this sheet's lines begin, so that only they get its number. The second
        // sheet has i = 1, and its lines start with "2: ".
        const size_t first = lines.size();
        Sheets[i]->ListContacts(lines);
        if (numbered)
            for (size_t k = first; k < lines.size(); ++k) lines[k] = std::to_string(i + 1) + ": " + lines[k];
    }
    // The dialog gets a pointer to a local vector. It has to be cleared again after the dialog
    // closes, because the vector ends with this method.
    KontaktListeDlg->Lines = &lines;
    TDialogService::Execute(*KontaktListeDlg);
    KontaktListeDlg->Lines = nullptr;
}

// ---------------------------------------------------------------- link list

void TForm1::Linklisteerstellen1Click()
{
    if (!LinkListeDlg) return;
    LinkListeDlg->ClearGrid();
    QTableWidget& grid = *LinkListeDlg->SG1;
    // Writes into the last row of the grid, which has to exist already. The grid takes ownership
    // of the new item.
    const auto set = [&grid](int Col, const QString& Text) {
        grid.setItem(grid.rowCount() - 1, Col, new QTableWidgetItem(Text));
    };
    // Only a sheet's own texts point somewhere; the targets are looked for
    // everywhere, inside groups and components too.
    for (size_t i = 0; i < Sheets.size(); ++i) {
        for (const auto& e : Sheets[i]->Elements) {
            if (e->TypeCode != etText) continue;
            const auto* t = static_cast<const TText*>(e.get());
            if (t->LinkTarget.empty()) continue;
            set(0, Blatt_Tabs->tabText(static_cast<int>(i)));
            set(1, AnsiToQString(t->DisplayText));
            set(2, QStringLiteral("->"));
            int index = -1;
            TText* target = nullptr;
            // index and target are used only when the search succeeds. A link without a target
            // still gets its row, with question marks in the last two columns.
            const bool found = FindLinkTarget(t->LinkTarget, index, target);
            set(3, found ? Blatt_Tabs->tabText(index) : QStringLiteral("???"));
            set(4, found ? AnsiToQString(target->DisplayText) : QStringLiteral("???"));
            // Adds the empty row for the next link, which leaves one row too many at the end.
            grid.setRowCount(grid.rowCount() + 1);
        }
    }
    // Removes that spare row. With no links at all the count is not above 1, and a lone row is
    // left alone.
    if (grid.rowCount() > 1) grid.setRowCount(grid.rowCount() - 1);
    TDialogService::Execute(*LinkListeDlg);
}

} // namespace tavlo
