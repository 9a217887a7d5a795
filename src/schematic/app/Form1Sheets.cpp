// The document's sheets: adding, selecting, deleting, copying, moving and
// setting up sheets, the tab strip, and the save question.
#include "schematic/app/Form1.h"

#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "schematic/app/BlattEinfuegenDlg.h"
#include "schematic/app/BlattEinrichtenDlg.h"
#include "schematic/app/MainWindowTexts.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/PaintBox.h"
#include "shared/widgets/ScrollBoxEx.h"
#include "shared/widgets/TabSet.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace tavlo {

namespace {

// Runs while the program itself changes the tab strip: the strip's own
// change reports are not handled then.
class TTabUpdate {
public:
    // A count rather than a flag, so that a guard inside another's scope does not end the outer
    // one early. The destructor lowers it on a return or an exception as well.
    explicit TTabUpdate(int& Count) : FCount(Count) { ++FCount; }
    ~TTabUpdate() { --FCount; }
    TTabUpdate(const TTabUpdate&) = delete;
    TTabUpdate& operator=(const TTabUpdate&) = delete;

private:
    int& FCount;
};

} // namespace

// ---------------------------------------------------------------- showing sheets

void TForm1::ShowSheet(TEditor* Sheet)
{
    // The scroll box holds the shown sheet; the others wait hidden in its
    // viewport.
    if (ScrollBox_Editor->widget() != Sheet) {
        // A scroll area deletes the widget that setWidget replaces. Taking the old sheet out first
        // keeps it alive, and the viewport as its parent keeps it inside the scroll box without
        // being the shown widget.
        if (QWidget* old = ScrollBox_Editor->takeWidget()) {
            old->hide();
            old->setParent(ScrollBox_Editor->viewport());
        }
        ScrollBox_Editor->setWidget(Sheet);
    }
    Sheet->show();
}

void TForm1::HideSheet(TEditor* Sheet) { Sheet->hide(); }

int TForm1::TabIndex() const { return Blatt_Tabs->currentIndex(); }

void TForm1::SetTabIndex(int Index)
{
    if (Index == TabIndex()) return;
    bool allow = true;
    {
        // The strip's own report is held off, so that the change is handled once, by the call
        // below, and not a second time from the strip.
        TTabUpdate u(FTabUpdate);
        Blatt_Tabs->setCurrentIndex(Index);
    }
    Blatt_TabsChange(Index, allow);
}

void TForm1::StoreScrollPosition()
{
    if (!CurrentSheet) return;
    CurrentSheet->ScrollPosX = ScrollBox_Editor->HorzPosition();
    CurrentSheet->ScrollPosY = ScrollBox_Editor->VertPosition();
}

// ---------------------------------------------------------------- adding, selecting, deleting

void TForm1::AddSheet(const AnsiString& Name)
{
    Byte mode = 0;
    if (TabIndex() >= 0 && FTabSheet) {
        HideSheet(FTabSheet);
        mode = FTabSheet->ToolMode;
    }
    auto* s = new TEditor(ScrollBox_Editor->viewport());
    s->hide();
    Sheets.push_back(s);
    // CurrentSheet names the new sheet before its tab is chosen, while FTabSheet still names the
    // one being left. Blatt_TabsChange relies on that difference.
    CurrentSheet = s;
    s->SheetName = CutSheetName(Name);
    s->OnScrolled = [this](TEditor* S, bool H, bool V) { EditorScrolled(S, H, V); };
    s->OnToolDone = [this](TEditor*) { SelectStandardTool(); };
    s->OnStatusInfo = [this](TEditor* S, const QString& KX, const QString& KY, const QString& DX, const QString& DY,
                             float Z, const TPoint& Pt) { EditorStatusInfo(S, KX, KY, DX, DY, Z, Pt); };
    // A change may take away or rename the element the hint names while
    // the mouse rests on it.
    s->OnChange = [this, s](TSheet*) {
        UpdateMenuState(s);
        if (FHintSheet == s) s->RefreshHint();
    };
    s->OnCreatingChange = [this](TEditor* S) { EnableMainControls(S); };
    s->OnHintText = [this](TEditor* S, const QString& I, const QString& V, TColor C) { SetHintLabels(S, I, V, C); };
    s->OnElementNotify = [this, s](TElement* E) { UpdateDisplayTextFrom(s, E); };
    s->OnComponentEdited = [this](TEditor* S) { RestoreAfterComponentEdit(S); };
    s->TransferStream = &TransferStream;
    s->SpecialForm = &SpecialForms;
    s->ToolMode = mode;
    // A pointer to the one file name, so that a later change of the name reaches the sheet without
    // telling it.
    s->DocumentName = &DocumentFileName;
    s->ApplyToolMode();
    s->PopupMenu = Plan_Popup;
    s->NodePopup = Knoten_Popup;
    {
        TTabUpdate u(FTabUpdate);
        Blatt_Tabs->addTab(AnsiToQString(s->SheetName));
    }
    UpdateTabCaptions();
    const int last = static_cast<int>(Sheets.size()) - 1;
    // For the first sheet, last is 0 and the strip already stands on 0, so SetTabIndex would
    // return at once and the sheet would not be shown. With a second sheet the strip still stands
    // on 0, and SetTabIndex(1) makes the change.
    if (TabIndex() == last) {
        // The strip selected its first tab by itself: the change is ours.
        bool allow = true;
        Blatt_TabsChange(last, allow);
    } else {
        SetTabIndex(last);
    }
    UpdateMenuState(CurrentSheet);
    ZoomBlatt1Click();
}

void TForm1::DeleteSheet(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(Sheets.size())) return;
    TEditor* s = Sheets[static_cast<size_t>(Index)];
    // Nothing may reach the sheet once it is freed, nor name what it held.
    if (FHintSheet == s) SetHintLabels(s, QString(), QString(), 0);
    if (CurrentSheet == s) CurrentSheet = nullptr;
    if (FTabSheet == s) FTabSheet = nullptr;
    if (ScrollBox_Editor->widget() == s) ScrollBox_Editor->takeWidget();
    Sheets.erase(Sheets.begin() + Index);
    delete s;
    {
        TTabUpdate u(FTabUpdate);
        // The sheet left the list first, so the index the strip now picks for itself fits Sheets
        // again. The strip's report is held off, hence the selection by hand below, which has to
        // set FTabSheet too.
        Blatt_Tabs->removeTab(Index);
    }
    UpdateTabCaptions();
    if (TabIndex() < 0) {
        CurrentSheet = nullptr;
        FTabSheet = nullptr;
        RepaintRulers();
    } else {
        SelectSheet(TabIndex());
        FTabSheet = CurrentSheet;
    }
}

void TForm1::SelectSheet(int Index)
{
    // Index is not checked here: Blatt_TabsChange tests the range before the call, and DeleteSheet
    // passes a tab that exists.
    CurrentSheet = Sheets[static_cast<size_t>(Index)];
    DrawScaleX = DrawScaleY = CurrentSheet->Zoom;
    ShowSheet(CurrentSheet);
    // Comes after ShowSheet, because the scroll range is that of the sheet the box holds.
    ScrollBox_Editor->SetPositions(CurrentSheet->ScrollPosX, CurrentSheet->ScrollPosY);
    RepaintRulers();
    UpdateMenuState(CurrentSheet);
    UpdateGridLabel(Index);
}

void TForm1::Blatt_TabsChange(int NewTab, bool& AllowChange)
{
    Byte mode = 0;
    // FTabSheet and not CurrentSheet, which AddSheet has already pointed at the new sheet.
    // DeleteSheet clears FTabSheet when it names the sheet to be freed, so a freed sheet is not
    // touched here.
    if (TEditor* old = FTabSheet) {
        old->ScrollPosX = ScrollBox_Editor->HorzPosition();
        old->ScrollPosY = ScrollBox_Editor->VertPosition();
        for (const auto& e : old->Elements) old->SetElementSelected(e.get(), false);
        if (old->FrameShown) old->HideSelectionFrame();
        if (old->NodeHandlesShown) old->HideNodeHandles();
        mode = old->ToolMode;
        HideSheet(old);
    }
    FTabSheet = nullptr;
    if (NewTab >= 0 && NewTab < static_cast<int>(Sheets.size())) {
        SelectSheet(NewTab);
        FTabSheet = CurrentSheet;
        // The tool stays the same across a change of sheet: the mode taken from the sheet being
        // left goes to the new one, and the tool button is pressed to match. Without a sheet to
        // leave it is 0.
        CurrentSheet->ToolMode = mode;
        CurrentSheet->ApplyToolMode();
        PressToolButton(mode);
    }
    AllowChange = true;
    Panel_Formblatt->setVisible(CurrentSheet && CurrentSheet->EditBackground);
    KeepTabOffEdges(NewTab);
}

void TForm1::KeepTabOffEdges(int NewTab)
{
    Blatt_Tabs->KeepTabInView(NewTab);
}

void TForm1::UpdateTabCaptions()
{
    // A caption depends on the sheet's position, so this has to follow a change in the order,
    // number or names of the sheets. The loop stops at the shorter of tabs and sheets.
    const bool numbered = BlaetterNumerieren->isChecked();
    for (int i = 0; i < Blatt_Tabs->count() && i < static_cast<int>(Sheets.size()); ++i)
        Blatt_Tabs->setTabText(i, TabCaption(i, Sheets[static_cast<size_t>(i)]->SheetName, numbered));
}

void TForm1::UpdateGridLabel(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(Sheets.size())) return;
    L_Raster->setText(GridLabelText(Sheets[static_cast<size_t>(Index)]->GridSize, Language));
}

void TForm1::Blatt_TabsMouseDown(Qt::MouseButton Button, int X, int Y)
{
    // Tabs scrolled out of the strip are not under the mouse.
    if (Button != Qt::RightButton || !Blatt_Tabs->rect().contains(X, Y)) return;
    const int tab = Blatt_Tabs->tabAt(QPoint(X, Y));
    // The right-clicked tab becomes the current one, since the sheet commands work on TabIndex().
    // Beside the tabs, tabAt gives -1.
    if (tab >= 0) SetTabIndex(tab);
}

void TForm1::BlaetterNumerierenClick()
{
    BlaetterNumerieren->setChecked(!BlaetterNumerieren->isChecked());
    UpdateTabCaptions();
}

// ---------------------------------------------------------------- sheet commands

void TForm1::MoveSheet(int From, int To)
{
    // To counts in the list after the removal: with A, B, C, D, moving 3 to 1 gives A, D, B, C,
    // and 0 to 3 gives B, C, D, A. Just the pointers move; the tabs stay, so the callers renew the
    // captions and select the new index.
    TEditor* s = Sheets[static_cast<size_t>(From)];
    Sheets.erase(Sheets.begin() + From);
    Sheets.insert(Sheets.begin() + To, s);
}

int TForm1::AskInsertPosition()
{
    TBlattEinfuegenDlg dlg(this);
    const int count = static_cast<int>(Sheets.size());
    dlg.SE_Blatt->setRange(1, std::max(1, count));
    dlg.SE_Blatt->setValue(TabIndex() + 1);
    if (TDialogService::Execute(dlg) != mrOk) return -1;
    // The upper limit is count and not count - 1: the new sheet is appended before it is moved, so
    // with three sheets a target of 3 leaves it at the end.
    const int target = std::clamp(dlg.TargetIndex(count), 0, count);
    StoreScrollPosition();
    return target;
}

void TForm1::InsertSheet(bool Copy)
{
    const int target = AskInsertPosition();
    if (target < 0) return;
    if (Copy) {
        if (!CurrentSheet || TabIndex() < 0) return;
        // Taken before the record is read back, because after that CurrentSheet is the copy, whose
        // name is derived from the original's.
        const AnsiString name = CurrentSheet->SheetName;
        // The copy is the sheet's record read back as a new sheet.
        TMemoryStream record;
        WriteSheetRecord(record, TabIndex(), false);
        record.SetPosition(0);
        ReadSheetRecord(record, false);
        CurrentSheet->SheetName = CopiedSheetName(name, Language);
    } else {
        AddSheet(QStringToAnsi(StartSheetName(Language)));
    }
    const int last = static_cast<int>(Sheets.size()) - 1;
    // With three sheets and target 1, the new sheet stands at 3 and is moved to 1. The strip still
    // marks 3 until SetTabIndex(1) follows, which leaves and selects the same sheet again.
    MoveSheet(last, target);
    UpdateTabCaptions();
    SetTabIndex(target);
    UpdateTabCaptions();
    // A copy that stays at the end gives SetTabIndex nothing to change, so the repaint is asked
    // for here.
    if (Copy && target == last && CurrentSheet) CurrentSheet->update();
    DocumentModified = 1;
}

void TForm1::NeuesBlatt1Click() { InsertSheet(false); }

void TForm1::Blattkopieren1Click() { InsertSheet(true); }

void TForm1::Blattlschen1Click()
{
    const int before = Blatt_Tabs->count();
    if (Sheets.size() < 2) {
        TMessageService::Show(LastSheetText(Language), QStringLiteral("Tavlo"), mtInformation, mbOK);
    } else if (TabIndex() >= 0) {
        const QString name = AnsiToQString(Sheets[static_cast<size_t>(TabIndex())]->SheetName);
        if (TMessageService::Show(DeleteSheetQuestionText(name, Language), QStringLiteral("Tavlo"), mtConfirmation,
                                  mbYesNo) == mrYes)
            DeleteSheet(TabIndex());
    }
    // The tab count tells whether a sheet really went: a refused last sheet or a "no" leaves the
    // document unmodified.
    if (Blatt_Tabs->count() < before) DocumentModified = 1;
}

void TForm1::Blatteinrichten1Click()
{
    if (TabIndex() >= 0) SheetSetupDialog(TabIndex());
}

void TForm1::SheetSetupDialog(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(Sheets.size())) return;
    TEditor* s = Sheets[static_cast<size_t>(Index)];
    TBlattEinrichten_Dlg dlg(this);
    dlg.CB_Format->setCurrentIndex(s->PaperFormat < dlg.CB_Format->count() ? s->PaperFormat : 0);
    dlg.SE_Breite->setValue(s->SheetWidth);
    dlg.SE_Hoehe->setValue(s->SheetHeight);
    dlg.SizesPortrait = s->Portrait != 0;
    if (s->Portrait) dlg.RB_Hoch->setChecked(true);
    else dlg.RB_Quer->setChecked(true);
    dlg.E_Name->setText(AnsiToQString(s->SheetName));
    if (TDialogService::Execute(dlg) != mrOk) return;
    // A combo box without a choice gives -1, which would become 255 as a byte; it is stored as 0.
    s->PaperFormat = static_cast<Byte>(std::max(0, dlg.CB_Format->currentIndex()));
    s->SheetWidth = dlg.SE_Breite->value();
    s->SheetHeight = dlg.SE_Hoehe->value();
    s->Portrait = dlg.RB_Hoch->isChecked() ? 1 : 0;
    s->SetZoom(s->Zoom);
    s->SheetName = CutSheetName(QStringToAnsi(dlg.E_Name->text()));
    UpdateTabCaptions();
    s->DeselectAll();
    s->update();
    DocumentModified = 1;
}

void TForm1::Blattnachlinks1Click()
{
    const int i = TabIndex();
    if (i <= 0) return;
    MoveSheet(i, 0);
    UpdateTabCaptions();
    // The strip still marks place i, where another sheet stands now: moving C in A, B, C gives C,
    // A, B, and place 2 holds B. Selecting the new place follows the moved sheet, as in the three
    // commands below.
    SetTabIndex(0);
    DocumentModified = 1;
}

void TForm1::Blattnachrechts1Click()
{
    const int i = TabIndex();
    const int last = static_cast<int>(Sheets.size()) - 1;
    if (i < 0 || i >= last) return;
    MoveSheet(i, last);
    UpdateTabCaptions();
    SetTabIndex(last);
    DocumentModified = 1;
}

void TForm1::Blatteinsnachlinks1Click()
{
    const int i = TabIndex();
    if (i <= 0) return;
    std::swap(Sheets[static_cast<size_t>(i)], Sheets[static_cast<size_t>(i - 1)]);
    UpdateTabCaptions();
    SetTabIndex(i - 1);
    DocumentModified = 1;
}

void TForm1::Blatteinsnachrechts1Click()
{
    const int i = TabIndex();
    if (i < 0 || i >= static_cast<int>(Sheets.size()) - 1) return;
    std::swap(Sheets[static_cast<size_t>(i)], Sheets[static_cast<size_t>(i + 1)]);
    UpdateTabCaptions();
    SetTabIndex(i + 1);
    DocumentModified = 1;
}

// ---------------------------------------------------------------- the save question

bool TForm1::WillsteNeu()
{
    if (IsComponentEditor) return true;
    bool changed = DocumentModified != 0;
    // An undo snapshot on a sheet counts as a change even while the flag is clear, so such edits
    // are asked about too.
    for (const TEditor* s : Sheets) changed = changed || !s->UndoSnapshots.empty();
    // True lets the caller go on. It stays true when nothing changed and on a "no", which gives
    // the changes up; on a "yes" the result of SaveChanges decides.
    bool goOn = true;
    if (changed) {
        const TModalResult r = TMessageService::Show(SaveQuestionText(DocumentFileName, Language),
                                                     QStringLiteral("Tavlo"), mtConfirmation, mbYesNoCancel);
        // A save that was cancelled or failed keeps the changes: nothing
        // is discarded then.
        if (r == mrCancel) goOn = false;
        else if (r == mrYes) goOn = SaveChanges();
    }
    // The modified flag stays: the caller clears it once the document is
    // really replaced, so an open that fails still leaves a document whose
    // changes are asked about.
    return goOn;
}

} // namespace tavlo
