// The main window's side of the library panel: the page list and the page
// in the panel, the page and entry commands, columns and hint mode, the
// library folders, and the end of a drag out of the panel.
#include "schematic/app/Bibo.h"
#include "schematic/app/BiboDialogs.h"
#include "schematic/app/Form1.h"
#include "shared/widgets/Hourglass.h"

#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/LibraryFiles.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/DragManager.h"
#include "shared/widgets/PaintBox.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

namespace tavlo {

namespace {

// Runs the library panel from the main window: it wires menus and buttons to handlers, lists the
// pages of a library folder, loads and saves the page in the panel, and carries the settings in
// and out. Data goes from a folder through SelectLibraryDirectory and FillLibraryPageList to the
// CB_Bibo list, and from the chosen index through CB_BiboChange into LibraryPanel. The combo items
// and LibraryPanel->PageFiles are parallel lists, so any change to one must be matched in the
// other. Filling the list selects no page; the caller sets an index and then calls CB_BiboChange
// itself.
QString Pick(const char* De, const char* En, const char* Fr)
{
    // 1 gives English and 2 French; any other value, not just 0, falls back to German.
    return QString::fromUtf8(Language == 1 ? En : Language == 2 ? Fr : De);
}

const QString Tavlo = QStringLiteral("Tavlo");


} // namespace

QString MissingLibraryFolderText(const QString& Path)
{
    return Pick("Das Bibliotheks-Vezeichnis \"%1\" ist nicht vorhanden.", "The library-folder \"%1\" does not exist.",
                "Le dossier de la librairie \"%1\" n´existe pas.")
        .arg(Path);
}

QString LastLibraryPageText()
{
    return Pick("Die letzte Bibliotheksseite kann nicht gelöscht werden.",
                "You can not delete the last page of the library.",
                "Vous ne pouvez pas effacer la dernière page de la librairie.");
}

QString DeleteLibraryPageQuestion(const QString& Name)
{
    return Pick("Seite \"%1\" ganz aus der Bibliothek löschen?", "Remove page \"%1\" from the library?",
                "Enlever page \"%1\" de la librairie ?")
        .arg(Name);
}

QString NewLibraryPageName() { return Pick("Neue Seite", "New entry", "Nouvelle entrée"); }

// ---------------------------------------------------------------- wiring

void TForm1::ConnectLibraryHandlers()
{
    CB_BiboHint = new QCheckBox(Panel6);
    Register(CB_BiboHint, "CB_BiboHint");
    // Out of sight: the hint button is what the user sees.
    CB_BiboHint->setGeometry(-100, -100, 20, 20);
    CB_BiboHint->lower();
    // The clicked signal is not sent by setChecked, so UpdateHintButtonGlyph can mirror the state
    // into this box without calling the handler again.
    connect(CB_BiboHint, &QCheckBox::clicked, this, [this] { CB_BiboHintClick(); });

    const std::pair<QAction*, int> menuTags[] = {{NeuesBauteilerstellen1, 1}, {M_Bearbeiten, 2}, {M_NachOben, 3},
                                                 {M_NachUnten, 4},            {M_Loeschen, 5},   {M_EinsNachOben, 6},
                                                 {M_EinsNachUnten, 7}};
    // The tag is the command number that BiboPopupClick switches on. An action without the
    // property reads as 0 and does nothing there, so an action added to the list below needs a Tag
    // from 1 to 7.
    for (const auto& [a, t] : menuTags) a->setProperty("Tag", t);
    for (QAction* a : {Neu2, Bearbeiten2, Nachoben1, NachUnten1, Loeschen2, Einsnachoben1, Einsnachunten1,
                       NeuesBauteilerstellen1, M_Bearbeiten, M_NachOben, M_NachUnten, M_Loeschen, M_EinsNachOben,
                       M_EinsNachUnten})
        connect(a, &QAction::triggered, this, [this, a] { BiboPopupClick(a); });
    connect(BauteilBiboCopy, &QAction::triggered, this, [this] { BauteilBiboCopyClick(); });
    connect(NeueSeiteerstellen1, &QAction::triggered, this, [this] { NeueSeiteerstellen1Click(); });
    connect(Seiteumbenennen1, &QAction::triggered, this, [this] { Seiteumbenennen1Click(); });
    connect(Seitelschen1, &QAction::triggered, this, [this] { Seitelschen1Click(); });
    connect(Information1, &QAction::triggered, this, [this] { Information1Click(); });
    connect(Bibo_Popup, &QMenu::aboutToShow, this, [this] { Bibo_PopupPopup(); });
    connect(Einstellungen1, &QMenu::aboutToShow, this, [this] { Einstellungen1Click(); });
    connect(SB_BiboSeiteUp, &QToolButton::clicked, this, [this] { SB_BiboSeiteUpClick(); });
    connect(SB_BiboSeiteDown, &QToolButton::clicked, this, [this] { SB_BiboSeiteDownClick(); });
    connect(SB_BiboSpaltenPlus, &QToolButton::clicked, this, [this] { SB_BiboSpaltenPlusClick(); });
    connect(SB_BiboSpaltenMinus, &QToolButton::clicked, this, [this] { SB_BiboSpaltenMinusClick(); });
    // A checkable button flips its own state on a click before the handler runs. SB_HintClick
    // therefore toggles the panel's mode and sets the button from that, which keeps the panel's
    // mode the one that counts.
    SB_Hint->setCheckable(true);
    connect(SB_Hint, &QToolButton::clicked, this, [this] { SB_HintClick(); });
    connect(SB_BiboEintrag, &QToolButton::clicked, this, [this] { SB_BiboEintragClick(); });
    // Only the user's choice changes the page; the program sets the index
    // and calls CB_BiboChange itself.
    connect(CB_Bibo, &QComboBox::activated, this, [this] { CB_BiboChange(); });
    ScrollBox_Bibo->viewport()->installEventFilter(this);
    // The scroll area does not size the panel; ScrollBox_BiboResize sets its width by hand and
    // UpdateHeight is called for the height.
    ScrollBox_Bibo->setWidgetResizable(false);
    // Vertical bar only, always there, so that the panel's width does not
    // change with its height.
    ScrollBox_Bibo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollBox_Bibo->verticalScrollBar()->setFixedWidth(16);
}

// ---------------------------------------------------------------- pages

void TForm1::FillLibraryPageList()
{
    // The file list, the combo and the panel are emptied together, so no index can point at a file
    // of the folder listed before.
    LibraryPanel->PageFiles.clear();
    CB_Bibo->clear();
    LibraryPanel->Clear();
    LibraryPanel->Relayout();
    for (const TLibraryPageFile& p : ListLibraryPages(LibraryDir)) {
        // Qt makes the first item added to an empty combo current by itself, which is why the
        // index is put back to -1 after the loop.
        CB_Bibo->addItem(p.Name);
        LibraryPanel->PageFiles.append(p.File);
    }
    // No page is chosen yet: the caller picks one.
    CB_Bibo->setCurrentIndex(-1);
    // The enabled state also serves as the "there are pages" flag that UpdateLibraryPopup reads.
    ScrollBox_Bibo->setEnabled(CB_Bibo->count() > 0);
}

// Shows the page at the combo's current index by clearing the panel and loading the matching file.
// With index -1 the panel simply stays empty. Calling it again for the same index reads the file
// afresh, so changes to the panel must be saved before.
void TForm1::CB_BiboChange()
{
    {
        THourglass wait;
        LibraryPanel->Clear();
        // Hidden while the page loads, so the half-built panel is not painted; it must be shown
        // again on the way out, whether or not a page was loaded.
        ScrollBox_Bibo->hide();
        const int i = CB_Bibo->currentIndex();
        if (i >= 0 && i < LibraryPanel->PageFiles.size()) {
            LoadLibraryPage(LibraryPanel->PageFiles[i]);
            LibraryPanel->UpdateHeight();
            LibraryPanel->UpdateHeight();
        }
        ScrollBox_Bibo->show();
        ScrollBox_Bibo->verticalScrollBar()->setValue(0);
    }
    if (CurrentSheet) DrawScaleX = DrawScaleY = CurrentSheet->Zoom;
}

void TForm1::CB_BiboDropDown()
{
    const QScreen* screen = CB_Bibo->screen();
    const int itemHeight = std::max(1, CB_Bibo->fontMetrics().height());
    const int top = CB_Bibo->mapToGlobal(QPoint(0, 0)).y();
    const int room = screen ? screen->geometry().height() : 768;
    // Fits the list between the combo's lower edge and the screen's height, less three rows to
    // spare. With a height of 1080, the combo at 100 and 24 high, and rows of 16, that is 956 / 16
    // = 59, minus 3, so 56 rows. At least one row is left even at the very bottom.
    CB_Bibo->setMaxVisibleItems(std::max(1, (room - top - CB_Bibo->height()) / itemHeight - 3));
}

// The target file comes from the combo's current index and the argument is ignored. A caller must
// make the right page current first, or the content goes into another page's file. Without a valid
// index or file name nothing is written.
void TForm1::SaveLibraryPage(TEditor*)
{
    const int i = CB_Bibo->currentIndex();
    if (i < 0 || i >= LibraryPanel->PageFiles.size() || LibraryPanel->PageFiles[i].isEmpty()) return;
    // A failed write says so and leaves the file that was there.
    SaveDocumentFile(LibraryPanel->PageFiles[i], true, false, false);
}

// Gives the index of the first page with this name, so of two pages with the same name the earlier
// one is found, and -1 if there is none.
int TForm1::FindLibraryPage(const QString& Name) const
{
    // Exactly: Qt's exact match alone ignores letter case.
    return CB_Bibo->findText(Name, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// Hands only the drop target to the sheet of the selected tab; the coordinates are not passed on,
// and without a sheet the drop has no effect.
void TForm1::BiboEndDrag(TBibo*, QObject* Target, int, int)
{
    if (TEditor* s = TabSheet()) s->DropFromLibrary(Target);
}

void TForm1::RulerMouseDown(TPaintBox* Sender, Qt::MouseButton Button, const QPoint& Global)
{
    if (Button != Qt::LeftButton) return;
    // The horizontal ruler drags a horizontal line up and down, the
    // vertical one a vertical line sideways.
    const QCursor cursor(Sender == PB_Horz ? Qt::SplitVCursor : Qt::SplitHCursor);
    // The callback keeps the ruler's pointer by value, because it runs when the drag ends, after
    // this method has returned.
    TDragManager::Instance().BeginDrag(Sender, Global, cursor, [this, Sender](QObject* Target, int X, int Y) {
        PB_HorzEndDrag(Sender, Target, X, Y);
    });
}

void TForm1::PB_HorzEndDrag(QObject* Sender, QObject* Target, int X, int Y)
{
    // Only the current sheet hears the end, whichever sheets the drag
    // crossed.
    if (TEditor* s = TabSheet()) s->FinishRulerDrag(Sender, Target, X, Y);
}

void TForm1::BiboPopupClick(QObject* Sender)
{
    switch (Sender->property("Tag").toInt()) {
    case 1: LibraryPanel->NewEntry(); break;
    case 2: LibraryPanel->EditEntry(); break;
    case 3: LibraryPanel->MoveEntryToTop(); break;
    case 4: LibraryPanel->MoveEntryToBottom(); break;
    case 5: LibraryPanel->DeleteEntry(); break;
    case 6: LibraryPanel->MoveEntryUp(); break;
    case 7: LibraryPanel->MoveEntryDown(); break;
    default: break;
    }
}

// Copies components from the sheet to the current page by way of TransferStream: the sheet writes
// its elements there and the panel reads them back as its own. Whatever is not a component is
// dropped afterwards, and the page is then laid out and saved.
void TForm1::BauteilBiboCopyClick()
{
    // Without a page there is nowhere for the components to go.
    const int page = CB_Bibo->currentIndex();
    if (!CurrentSheet || page < 0 || page >= LibraryPanel->PageFiles.size()) return;
    TransferStream.Clear();
    CurrentSheet->SaveElements(TransferStream, true);
    // Writing leaves the position at the end; without going back to the start the panel would find
    // nothing to read.
    TransferStream.SetPosition(0);
    try {
        TLibraryCopyModeScope mode(1);
        LibraryPanel->LoadElements(TransferStream);
    } catch (const EReadError&) {
        // What the sheet wrote reads back; nothing is added otherwise.
    }
    TransferStream.Clear();
    // Must come before the save, or elements that are not components would end up in the page
    // file.
    LibraryPanel->RemoveNonComponents();
    LibraryPanel->Relayout();
    LibraryPanel->ScrollTo(30000);
    SaveLibraryPage(LibraryPanel);
}

void TForm1::NeueSeiteerstellen1Click()
{
    TBiboDlg d(this);
    d.E_Name->setText(NewLibraryPageName());
    if (TDialogService::Execute(d) != mrOk) return;
    // Checked after the dialog, just before the file name is made; if the folder is gone, the
    // command ends without adding a page.
    if (!LibraryFolderExists(LibraryDir)) return;
    // The name is cut as single-byte text and converted back, so that "shown" is the text as it is
    // stored. Searching with the raw input could miss a name that was shortened or held characters
    // the code page lacks.
    const AnsiString name = QStringToAnsi(d.E_Name->text()).substr(0, MaxLibraryPageName);
    const QString shown = AnsiToQString(name);
    LibraryPanel->PageFiles.append(NewLibraryFileName(LibraryDir));
    LibraryPanel->SheetName = name;
    CB_Bibo->addItem(shown);
    // Makes the new page current so that SaveLibraryPage picks its file. Setting the index does
    // not send activated, so no page is loaded here.
    CB_Bibo->setCurrentIndex(CB_Bibo->count() - 1);
    // Emptied before the save; otherwise the new file would receive the entries of the page shown
    // until now.
    LibraryPanel->Clear();
    SaveLibraryPage(LibraryPanel);
    // Reads the list anew from the folder, where the new page need not come last, hence the search
    // by name. If it is not found, the index stays -1 and the panel is empty.
    FillLibraryPageList();
    const int i = FindLibraryPage(shown);
    if (i >= 0) CB_Bibo->setCurrentIndex(i);
    CB_BiboChange();
}

// Renames by changing the panel's SheetName and saving the page to the same file; the file itself
// keeps its name. The list is then read again and the page looked up under its new name, since its
// position may have changed.
void TForm1::Seiteumbenennen1Click()
{
    const int page = CB_Bibo->currentIndex();
    if (page < 0) return;
    TBiboDlg d(this);
    d.E_Name->setText(AnsiToQString(LibraryPanel->SheetName));
    if (TDialogService::Execute(d) != mrOk) return;
    const AnsiString name = QStringToAnsi(d.E_Name->text()).substr(0, MaxLibraryPageName);
    const QString shown = AnsiToQString(name);
    LibraryPanel->SheetName = name;
    CB_Bibo->setItemText(page, shown);
    SaveLibraryPage(LibraryPanel);
    FillLibraryPageList();
    const int i = FindLibraryPage(shown);
    if (i >= 0) CB_Bibo->setCurrentIndex(i);
    CB_BiboChange();
}

void TForm1::Seitelschen1Click()
{
    // An empty list is refused with the same message as a single page.
    if (CB_Bibo->count() < 2) {
        TMessageService::Show(LastLibraryPageText(), Tavlo, mtInformation, mbOK);
        return;
    }
    const int page = CB_Bibo->currentIndex();
    if (page < 0 || page >= LibraryPanel->PageFiles.size()) return;
    if (TMessageService::Show(DeleteLibraryPageQuestion(CB_Bibo->itemText(page)), Tavlo, mtConfirmation, mbYesNo,
                              mrYes) != mrYes)
        return;
    QFile::remove(LibraryPanel->PageFiles[page]);
    CB_Bibo->removeItem(page);
    LibraryPanel->PageFiles.removeAt(page);
    // The page before the deleted one is shown: deleting index 2 shows index 1. Deleting index 0
    // shows index 0 again, which is now the former second page.
    CB_Bibo->setCurrentIndex(std::max(0, page - 1));
    CB_BiboChange();
}

void TForm1::SB_BiboSeiteUpClick()
{
    // On the first page the index stays, and the same page is loaded again.
    if (CB_Bibo->currentIndex() > 0) CB_Bibo->setCurrentIndex(CB_Bibo->currentIndex() - 1);
    CB_BiboChange();
}

void TForm1::SB_BiboSeiteDownClick()
{
    // With an empty list both sides are -1, so the index is left alone.
    if (CB_Bibo->currentIndex() < CB_Bibo->count() - 1) CB_Bibo->setCurrentIndex(CB_Bibo->currentIndex() + 1);
    CB_BiboChange();
}

// ---------------------------------------------------------------- columns and hints

void TForm1::SB_BiboSpaltenPlusClick()
{
    if (LibraryPanel->ColumnCount() < TBibo::MaxColumns) LibraryPanel->SetColumnCount(LibraryPanel->ColumnCount() + 1);
    LibraryPanel->Relayout();
}

void TForm1::SB_BiboSpaltenMinusClick()
{
    if (LibraryPanel->ColumnCount() > TBibo::MinColumns) LibraryPanel->SetColumnCount(LibraryPanel->ColumnCount() - 1);
    LibraryPanel->Relayout();
}

void TForm1::SB_HintClick()
{
    LibraryPanel->SetHintMode(!LibraryPanel->HintMode());
    UpdateHintButtonGlyph();
    LibraryPanel->Relayout();
}

void TForm1::CB_BiboHintClick()
{
    LibraryPanel->SetHintMode(CB_BiboHint->isChecked());
    LibraryPanel->Relayout();
}

void TForm1::UpdateHintButtonGlyph()
{
    SB_Hint->setChecked(LibraryPanel && LibraryPanel->HintMode());
    if (CB_BiboHint) CB_BiboHint->setChecked(SB_Hint->isChecked());
}

// ---------------------------------------------------------------- folders

void TForm1::SB_BiboEintragClick()
{
    const int previous = LibraryDirEntry;
    TBiboVerzeichnisDlg d(LibraryDirs, this);
    d.adjustSize();
    const QPoint at = SB_BiboEintrag->mapToGlobal(QPoint(0, 0));
    // Puts the dialog's lower edge 4 pixels above the button: with the button at 600 and a dialog
    // 200 high, its top is at 396. The size must be settled by adjustSize before this.
    d.move(at.x(), at.y() - 4 - d.frameGeometry().height());
    d.FillList();
    // The rows must exist before one can be selected, so this follows FillList.
    if (previous >= 0 && previous < static_cast<int>(LibraryDirs.size())) d.LB1->setCurrentRow(previous);
    d.UpdateControls();
    d.AppendBackslashes();
    const int result = TDialogService::Execute(d);
    // Any result other than a selection goes back to the entry active before. That too refills the
    // page list, so the panel returns to the first page even after a cancel.
    SelectLibraryDirectory(result == BiboSelectResult ? d.ItemIndex() : previous);
    if (CB_Bibo->count() > 0) CB_Bibo->setCurrentIndex(0);
    CB_BiboChange();
}

// Makes a folder entry the active one and lists its pages, leaving none selected, so callers must
// choose a page afterwards. An index outside LibraryDirs changes nothing. A missing folder still
// becomes active; the user is only told about it.
void TForm1::SelectLibraryDirectory(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(LibraryDirs.size())) return;
    const TBiboEintrag& e = LibraryDirs[static_cast<size_t>(Index)];
    SB_BiboEintrag->setText(AnsiToQString(e.Name));
    LibraryDir = WithTrailingSlash(e.Path);
    LibraryDirEntry = Index;
    // Lists the folder in LibraryDir, so that must be set before.
    FillLibraryPageList();
    if (LibraryFolderExists(LibraryDir)) return;
    const QString text = MissingLibraryFolderText(LibraryDir);
    // The start screen would hide the message: it waits until the screen
    // is gone.
    if (StartScreen) PendingLibraryMessage = text;
    else TMessageService::Show(text, Tavlo, mtInformation, mbOK);
}

void TForm1::ScrollBox_BiboResize()
{
    // A resize can arrive before the panel has been created.
    if (!LibraryPanel) return;
    const int w = ScrollBox_Bibo->viewport()->width();
    if (LibraryPanel->width() != w) LibraryPanel->resize(w, LibraryPanel->height());
    LibraryPanel->UpdateHeight();
    SB_BiboEintrag->setMinimumWidth(0);
    // The folder button reaches from its left edge to the right edge of Panel6, but is at least 20
    // wide: a panel of 180 with the button at 30 gives 150.
    SB_BiboEintrag->setFixedWidth(std::max(20, Panel6->width() - SB_BiboEintrag->x()));
}

void TForm1::Bibo_PopupPopup() { UpdateLibraryPopup(); }

void TForm1::Einstellungen1Click() { UpdateLibraryPopup(); }

// Runs each time one of the two menus is about to open, so the states follow the current
// selection. Entry commands need a selected entry, page commands need a page list that is not
// empty, and a new page needs an existing folder.
void TForm1::UpdateLibraryPopup()
{
    const bool highlighted = LibraryPanel->SelectedEntry() != nullptr;
    for (QAction* a : {Bearbeiten2, Nachoben1, NachUnten1, Einsnachoben1, Einsnachunten1, Loeschen2, M_NachOben,
                       M_NachUnten, M_EinsNachOben, M_EinsNachUnten, M_Bearbeiten, M_Loeschen})
        a->setEnabled(highlighted);
    const bool pages = ScrollBox_Bibo->isEnabled();
    for (QAction* a : {NeuesBauteilerstellen1, Seiteumbenennen1, Seitelschen1, Information1}) a->setEnabled(pages);
    NeueSeiteerstellen1->setEnabled(LibraryFolderExists(LibraryDir));
}

void TForm1::Information1Click()
{
    TBInfoDlg d(this);
    d.L_Name->setText(AnsiToQString(LibraryPanel->SheetName));
    d.L_Anzahl->setText(QString::number(LibraryPanel->EntryCount()));
    const int page = CB_Bibo->currentIndex();
    // Without a current page the file and folder fields keep what the dialog came with.
    if (page >= 0 && page < LibraryPanel->PageFiles.size()) {
        const QFileInfo f(LibraryPanel->PageFiles[page]);
        d.L_Datei->setText(f.fileName());
        d.L_Ordner->setText(WithTrailingSlash(f.path()));
    }
    TDialogService::Execute(d);
}

// ---------------------------------------------------------------- settings

TLibrarySettings TForm1::LibrarySettings() const
{
    TLibrarySettings s;
    s.Dirs = LibraryDirs;
    // Folder and page are kept as positions, not names, so ApplyLibrarySettings has to check both
    // against the lists it finds.
    s.ActiveDir = LibraryDirEntry;
    s.ActivePage = CB_Bibo->currentIndex();
    s.Columns = LibraryPanel->ColumnCount();
    s.Hint = LibraryPanel->HintMode();
    // The panel's own width without the tool-mode bar, which ApplyLibrarySettings adds again for
    // the splitter.
    s.Width = Bibo_panel->width();
    return s;
}

void TForm1::ApplyLibrarySettings(const TLibrarySettings& Settings)
{
    if (IsComponentEditor) return;
    // The splitter gives the tool-mode bar and the panel their room.
    MainSplitter->setSizes({TB_Modus->sizeHint().width() + std::max(0, Settings.Width), 100000});
    LibraryDirs.clear();
    // Each entry is taken as a copy, since the settings are const and the name is cut to the
    // permitted length.
    for (TBiboEintrag e : Settings.Dirs) {
        e.Name = e.Name.substr(0, MaxLibraryDirName);
        LibraryDirs.push_back(std::move(e));
    }
    if (LibraryDirs.empty()) LibraryDirs = DefaultLibraryDirs(LibraryDir);
    int dir = Settings.ActiveDir;
    // A stored folder position that no longer fits falls back to the first folder.
    if (dir < 0 || dir >= static_cast<int>(LibraryDirs.size())) dir = 0;
    SelectLibraryDirectory(dir);
    const int page = Settings.ActivePage;
    if (page >= 0 && page < CB_Bibo->count()) {
        // Refilling the list has left the index at -1, so a valid stored page normally differs and
        // is loaded here.
        if (page != CB_Bibo->currentIndex()) {
            CB_Bibo->setCurrentIndex(page);
            CB_BiboChange();
        }
    } else if (CB_Bibo->currentIndex() < 0 && CB_Bibo->count() > 0) {
        // A stored page that is gone: the first page shows.
        CB_Bibo->setCurrentIndex(0);
        CB_BiboChange();
    }
    LibraryPanel->SetColumnCount(Settings.Columns);
    LibraryPanel->SetHintMode(Settings.Hint);
    UpdateHintButtonGlyph();
    // Comes last, because columns and hint mode have only now been set and the height has to
    // follow them.
    LibraryPanel->UpdateHeight();
}

} // namespace tavlo
