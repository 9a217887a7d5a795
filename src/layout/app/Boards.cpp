// Boards: tabs, switching, storing and restoring a board's settings,
// deleting and moving boards, the board size, and closing the document.
#include "layout/app/AppCommon.h"
#include "layout/app/L_Groesse.h"
#include "layout/app/MainForm.h"
#include "layout/app/ProjektInfoDlg.h"
#include "layout/app/VorlageDlg.h"
#include "layout/board/BoardEdits.h"
#include "layout/board/BoardOrder.h"
#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "platform/Numerics.h"
#include "shared/widgets/BufferedView.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace mobrik {

namespace {

// Board sizes, grid pitches and zoom factors of a record may hold anything
// a file held; what cannot be shown becomes the smallest usable value.
void MakeBoardSizeSafe(TLayoutDocument& Doc)
{
    // Board sizes are in hundredths of a millimetre, so a zero or negative size becomes 100, that
    // is 1 mm.
    if (Doc.BoardWidth <= 0) Doc.BoardWidth = 100;
    if (Doc.BoardHeight <= 0) Doc.BoardHeight = 100;
}

} // namespace

// Gives an empty string for an index outside the board list, so callers may pass any index, even
// -1 for no board.
QString TForm1::BoardName(int Index) const
{
    if (Index < 0 || Index >= static_cast<int>(Doc.Platinen.size())) return QString();
    return AnsiToQString(Doc.Platinen[static_cast<size_t>(Index)]->Name);
}

// Makes the tab bar match Doc.Platinen: tabs are removed or added at the end until the counts
// agree, then all are renamed, so tab i stands for board i again whatever the bar held before.
void TForm1::SyncTabs()
{
    // Raised around tab changes made by code, which are not a user's choice of board. It is a
    // count rather than a flag, so one such section may run inside another; each ++ needs its --
    // on the way out.
    ++FTabsSyncing;
    const int n = static_cast<int>(Doc.Platinen.size());
    while (TabSet->count() > n) TabSet->removeTab(TabSet->count() - 1);
    while (TabSet->count() < n) TabSet->addTab(QString());
    for (int i = 0; i < n; ++i) TabSet->setTabText(i, BoardName(i));
    if (Doc.CurrentBoard >= 0 && Doc.CurrentBoard < n) TabSet->setCurrentIndex(Doc.CurrentBoard);
    --FTabsSyncing;
    TabSet->updateGeometry();
}

// Appends a board and makes it current. The name is cut to TL_Groesse::MaxName for both the record
// and the tab. The tab is added and chosen before SwitchBoard, which therefore finds the bar
// already on the new index.
void TForm1::AddBoard(const QString& Name)
{
    auto board = NewPlatine();
    board->Name = QStringToAnsi(Name.left(TL_Groesse::MaxName));
    const int index = Doc.AddBoardEntry(std::move(board));
    ++FTabsSyncing;
    TabSet->addTab(Name.left(TL_Groesse::MaxName));
    TabSet->setCurrentIndex(index);
    --FTabsSyncing;
    TabSet->updateGeometry();
    // Nothing to switch when AddBoardEntry has already made the new board current.
    if (Doc.CurrentBoard != index) SwitchBoard(index);
}

// The counterpart of RestoreBoard: copies what the view and the template dialog hold into the
// current board's record. A setting added to one of the two must be added to the other, or it
// would leak from one board to the next.
void TForm1::StoreBoard()
{
    if (Doc.CurrentBoard < 0 || Doc.CurrentBoard >= static_cast<int>(Doc.Platinen.size())) return;
    StoreBoardSettings(Doc);
    TPlatine& p = *Doc.Platinen[static_cast<size_t>(Doc.CurrentBoard)];
    p.ScrollX = ScrollX();
    p.ScrollY = ScrollY();
    // Layers are numbered 1 to 4, their flags 0 to 3: layer 1 is kept in LayerVisible[0].
    for (int l = 1; l <= 4; ++l) p.LayerVisible[static_cast<size_t>(l - 1)] = IsLayerVisible(l) ? 1 : 0;
    // Without the dialog there is nothing to read the template settings from, so the record keeps
    // those it has.
    if (!VorlageDlg) return;
    TVorlageDlg& v = *VorlageDlg;
    p.Vorlage1Show = v.CB_Vorlage1->isChecked() ? 1 : 0;
    p.Vorlage2Show = v.CB_Vorlage2->isChecked() ? 1 : 0;
    p.Vorlage1File = QStringToAnsi(v.Datei1);
    p.Vorlage2File = QStringToAnsi(v.Datei2);
    p.Vorlage1Dpi = v.SE_DPI1->value();
    p.Vorlage2Dpi = v.SE_DPI2->value();
    p.Vorlage1OffsetX = v.SE_XOffset1->value();
    p.Vorlage2OffsetX = v.SE_XOffset2->value();
    p.Vorlage1OffsetY = v.SE_YOffset1->value();
    p.Vorlage2OffsetY = v.SE_YOffset2->value();
    p.Vorlage1Color = v.Farbe(1);
    p.Vorlage2Color = v.Farbe(2);
}

// Brings the current board's record into the document, the view and the template dialog. The
// caller must already have made the board current and stored the one before it, since the fields
// read by StoreBoard are overwritten here.
void TForm1::RestoreBoard()
{
    if (Doc.CurrentBoard < 0 || Doc.CurrentBoard >= static_cast<int>(Doc.Platinen.size())) return;
    TPlatine& p = *Doc.Platinen[static_cast<size_t>(Doc.CurrentBoard)];
    // 1. The document's share of the record; the view follows.
    RestoreBoardSettings(Doc);
    // Must come before BoardSizeChanged, which sizes the paint box from these values.
    MakeBoardSizeSafe(Doc);
    BoardSizeChanged();
    SetRaster(p.Raster);
    SetZoom(p.Zoom);
    // The scroll position comes last, as size and zoom decide how large the scrolled area is.
    SetScroll(p.ScrollX, p.ScrollY);
    // A layer outside 1 to 4 is brought to the nearest end: 0 becomes 1, 9 becomes 4.
    Doc.ActiveLayer = static_cast<Byte>(std::clamp<std::uint32_t>(p.ActiveLayer, 1, 4));

    // 2. Hidden layers (the active one is never hidden).
    for (int l = 1; l <= 4; ++l)
        if (IsLayerVisible(l) != (p.LayerVisible[static_cast<size_t>(l - 1)] != 0)) SetViewLayer(l);

    // 3. The templates.
    if (VorlageDlg) {
        TVorlageDlg& v = *VorlageDlg;
        Doc.Origin = p.Origin;
        // The pictures of the board shown before are removed first; only then are this board's
        // names entered and loaded.
        v.DateiEntfernen(1);
        v.DateiEntfernen(2);
        v.Datei1 = AnsiToQString(p.Vorlage1File);
        v.Datei2 = AnsiToQString(p.Vorlage2File);
        v.L_Dateiname1->setText(v.Datei1.isEmpty() ? QString() : QFileInfo(v.Datei1).fileName());
        v.L_Dateiname2->setText(v.Datei2.isEmpty() ? QString() : QFileInfo(v.Datei2).fileName());
        // A picture that cannot be loaded is dropped from the board.
        for (int side = 1; side <= 2; ++side)
            if (!v.Datei(side).isEmpty()) v.DateiLaden(side);
        // The names are read back because loading may have cleared them. A side left without a
        // file also loses its show flag, so its box ends up unchecked and disabled.
        p.Vorlage1File = QStringToAnsi(v.Datei1);
        p.Vorlage2File = QStringToAnsi(v.Datei2);
        if (v.Datei1.isEmpty()) p.Vorlage1Show = 0;
        if (v.Datei2.isEmpty()) p.Vorlage2Show = 0;
        v.CB_Vorlage1->setChecked(p.Vorlage1Show != 0);
        v.CB_Vorlage2->setChecked(p.Vorlage2Show != 0);
        v.CB_Vorlage1->setEnabled(!v.Datei1.isEmpty());
        v.CB_Vorlage2->setEnabled(!v.Datei2.isEmpty());
        // The resolution is kept within 20..2400 dpi by its field.
        v.SE_DPI1->setValue(p.Vorlage1Dpi);
        v.SE_DPI2->setValue(p.Vorlage2Dpi);
        v.SE_XOffset1->setValue(p.Vorlage1OffsetX);
        v.SE_XOffset2->setValue(p.Vorlage2OffsetX);
        v.SE_YOffset1->setValue(p.Vorlage1OffsetY);
        v.SE_YOffset2->setValue(p.Vorlage2OffsetY);
        v.SetFarbe(1, p.Vorlage1Color);
        v.SetFarbe(2, p.Vorlage2Color);
    }

    // 4.
    ApplyActiveLayer();
    PlaceOriginMarker(Doc.Origin);
    UpdateSelectionState();
    Doc.SaveUndo();
}

// Leaves the current board and shows board Index. The order matters: finish what floats on the old
// board, store it, make the new one current, restore that, and repaint once at the end. An index
// outside the list changes nothing.
void TForm1::SwitchBoard(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(Doc.Platinen.size())) return;
    // -1 means that no board is current; then there is nothing to finish or store.
    const bool hadBoard = Doc.CurrentBoard != -1;
    // A text floating on the cursor belongs to the board it was made on:
    // left there, it would stay on it, unplaced.
    if (hadBoard) EndFloatingText();
    Doc.SuppressUndo = 1;
    // The earlier value is kept and put back below, so a caller that has repainting switched off
    // still has it off afterwards.
    const Byte noRepaint = Doc.NoRepaint;
    Doc.NoRepaint = 1;
    // Figures belong to the board they were drawn on.
    EraseFeedback();
    // Must run before MakeBoardCurrent: StoreBoard writes to the record of Doc.CurrentBoard, and
    // afterwards it would put the old board's view into the new board's record.
    if (hadBoard) StoreBoard();
    Doc.MakeBoardCurrent(Index);
    // The bar lags behind when the switch did not start from a tab.
    if (TabSet->currentIndex() != Index && Index < TabSet->count()) {
        ++FTabsSyncing;
        TabSet->setCurrentIndex(Index);
        --FTabsSyncing;
    }
    RestoreBoard();
    SizeBoardOverview();
    // Put back before Redraw, so that the new board is painted once, with all its settings in
    // place.
    Doc.NoRepaint = noRepaint;
    Redraw();
    RepaintRuler(true);
    RepaintRuler(false);
    Doc.SuppressUndo = 0;
    if (hadBoard) UpdateSelectionState();
}

// The tab bar reports -1 when its last tab goes, and it may report the board that is already
// current; neither is a switch.
void TForm1::TabSetChange(int Index)
{
    if (Index >= 0 && Index != Doc.CurrentBoard) SwitchBoard(Index);
}

// Removes the board's record and its tab, then shows the board whose tab the bar has chosen in its
// place. It does not ask and does not keep a last board; Platinelschen1Click sees to both.
void TForm1::DeleteBoard(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(Doc.Platinen.size())) return;
    EraseFeedback();
    Doc.DeleteBoardEntry(Index);
    ++FTabsSyncing;
    if (Index < TabSet->count()) TabSet->removeTab(Index);
    --FTabsSyncing;
    // While the document is being closed the remaining boards are about to go too, so none of them
    // is restored.
    if (!ClosingDocument && TabSet->count() > 0) SwitchBoard(TabSet->currentIndex());
    Doc.Modified = 1;
}

// The number is the board count plus one: with two boards the new one is "Board 3". The board
// exists before the size dialog opens, so Cancel there keeps it with its initial size and name.
void TForm1::NeuePlatine1Click()
{
    AddBoard(Txt("Platine ", "Board ") + QString::number(Doc.Platinen.size() + 1));
    EditBoardSize();
    Doc.Modified = 1;
}

void TForm1::Platinelschen1Click()
{
    if (Doc.Platinen.size() < 2) {
        TMessageService::Show(Txt("Die letzte Platine kann nicht gelöscht werden.",
                                  "A project must at least contains one board."),
                              MobrikTitle(), mtInformation, mbOK, mrOk);
        return;
    }
    const QString name = BoardName(Doc.CurrentBoard);
    const QString text = Language == 1 ? QStringLiteral("Delete board \"") + name + QStringLiteral("\" ?")
                                       : QStringLiteral("Möchten Sie die Platine \"") + name +
                                             QStringLiteral("\" wirklich löschen?");
    if (TMessageService::Show(text, MobrikTitle(), mtConfirmation, mbOKCancel, mrCancel) == mrOk)
        DeleteBoard(Doc.CurrentBoard);
}

// Lets the user change the current board's size and name. The fields show whole millimetres, the
// document holds hundredths: an entry of 80 is stored as 8000. Cancel changes nothing.
void TForm1::EditBoardSize()
{
    if (!L_Groesse || Doc.CurrentBoard < 0) return;
    EraseFeedback();
    TL_Groesse& d = *L_Groesse;
    d.Breite->setText(QString::number(Doc.BoardWidth / 100));
    d.Hoehe->setText(QString::number(Doc.BoardHeight / 100));
    d.E_Name->setText(TabSet->tabText(Doc.CurrentBoard));
    if (ExecDialog(d) != QDialog::Accepted) return;
    // The numbers the size check read: "12.5" is 12.5 mm.
    Doc.BoardWidth = Round(d.CheckedWidth * 100);
    Doc.BoardHeight = Round(d.CheckedHeight * 100);
    BoardSizeChanged();
    const QString name = d.E_Name->text().left(TL_Groesse::MaxName);
    // The same shortened name goes to the tab and to the record, so a later SyncTabs shows no
    // other.
    TabSet->setTabText(Doc.CurrentBoard, name);
    Doc.Platinen[static_cast<size_t>(Doc.CurrentBoard)]->Name = QStringToAnsi(name);
    Doc.Modified = 1;
}

void TForm1::BoardSizeChanged()
{
    // One pixel more than the board; the widget cannot grow beyond Qt's limit.
    const auto side = [this](std::int32_t Units) {
        // A board 10000 units wide at a zoom of 0.05 gives 501 pixels. At least one pixel is left,
        // however small the zoom.
        return std::clamp(Round(static_cast<double>(Units) * Doc.Zoom + 1), 1, QWIDGETSIZE_MAX);
    };
    PaintBox1->resize(side(Doc.BoardWidth), side(Doc.BoardHeight));
    Redraw();
    RepaintRuler(true);
    RepaintRuler(false);
    ShowBoardSize();
    SizeBoardOverview();
}

// Whole millimetres only: the division drops the fraction, so 1250 units show as 12.
void TForm1::ShowBoardSize()
{
    SB_Layoutgroesse->setText(QStringLiteral("%1 x %2 mm").arg(Doc.BoardWidth / 100).arg(Doc.BoardHeight / 100));
}

// Offers to save and then empties the document. False means that it stays as it was opened or
// edited; after true no board is left, and the caller has to add or load one before board commands
// can work.
bool TForm1::CloseDocument()
{
    // A single board without objects is given up without a question, even when the document counts
    // as modified.
    const bool holdsAnything = (Doc.Objekte && !Doc.Objekte->empty()) || Doc.Platinen.size() > 1;
    if (holdsAnything && Doc.Modified) {
        const TModalResult r = TMessageService::Show(Txt("Möchten Sie das aktuelle Layout speichern ?", "Save changes?"),
                                                     MobrikTitle(), mtConfirmation, mbYesNoCancel, mrCancel);
        if (r == mrYes) {
            // Cleared first, so that a success left over from an earlier save is not taken for
            // this one.
            Doc.SaveDone = 0;
            SB_SaveClick();
            // Cancelled or failed: the document stays.
            if (!Doc.SaveDone) return false;
        } else if (r != mrNo) {
            return false;
        }
    }
    // With both flags set, DeleteBoard takes the boards away one after the other without showing
    // the next.
    Doc.NoRepaint = 1;
    ClosingDocument = 1;
    while (!Doc.Platinen.empty()) DeleteBoard(0);
    ClosingDocument = 0;
    Doc.NoRepaint = 0;
    Doc.ProjectInfo = TProjectInfo();
    if (ProjektInfoDlg) ProjektInfoDlg->Clear();
    return true;
}

// Moves the current board to position To. Record and tab move together, so that an index means the
// same board in both lists. The same board stays on show, hence no SwitchBoard. A target outside
// the list, or the present place, does nothing and leaves Modified alone.
void TForm1::MoveBoard(int To)
{
    const int from = Doc.CurrentBoard;
    if (from < 0 || To < 0 || To >= static_cast<int>(Doc.Platinen.size()) || To == from) return;
    MoveBoardEntry(Doc, from, To);
    ++FTabsSyncing;
    TabSet->moveTab(from, To);
    TabSet->setCurrentIndex(To);
    --FTabsSyncing;
    Doc.Modified = 1;
}

// With no boards this asks for position -1, which MoveBoard turns down.
void TForm1::Platinenachrechts1Click() { MoveBoard(static_cast<int>(Doc.Platinen.size()) - 1); }

void TForm1::Platineeinsnachrechts1Click()
{
    if (Doc.CurrentBoard + 1 < static_cast<int>(Doc.Platinen.size())) MoveBoard(Doc.CurrentBoard + 1);
}

void TForm1::Platinenachlinks1Click() { MoveBoard(0); }

void TForm1::Platineeinsnachlinks1Click()
{
    if (Doc.CurrentBoard > 0) MoveBoard(Doc.CurrentBoard - 1);
}

} // namespace mobrik
