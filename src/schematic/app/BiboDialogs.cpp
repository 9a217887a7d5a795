/*
 * Builds the dialogs for handling symbol libraries: page name, page information, the list of
 * library folders, and a two-sided dialog that copies, moves and deletes page files. Widgets are
 * created and wired in the constructors, with captions picked for the current language at that
 * moment. The folder list edits Dirs as the user types and relies on list row i and Dirs[i] being
 * the same folder. It opens the two-sided dialog on the same folders, which needs FillCombos
 * before it is shown; after that dialog changes files, both of its lists are read from disk again.
 */
#include "schematic/app/BiboDialogs.h"

#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/DialogService.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavlo {

namespace {

// Returns the pointer it was given, with its concrete type kept by the template, so a widget can
// be created, named and stored in one expression.
template <class T>
T* Named(T* W, const char* Name)
{
    W->setObjectName(QString::fromLatin1(Name));
    return W;
}

// The text for the user's language: German, English, French.
QString Pick(const char* De, const char* En, const char* Fr)
{
    // German is the fallback: 1 gives English, 2 French and any other value German. The literals
    // are decoded as UTF-8, which the umlauts and accents need.
    return QString::fromUtf8(Language == 1 ? En : Language == 2 ? Fr : De);
}

// The button is a child of Parent, so Qt deletes it together with Parent.
QPushButton* Button(QWidget* Parent, const char* Name, const QString& Text)
{
    return Named(new QPushButton(Text, Parent), Name);
}

} // namespace

// ---------------------------------------------------------------- help

QEvent::Type THelpRequestEvent::EventType()
{
    // The static registers the number once, on the first call. Registering on each call would give
    // a new number every time, and a receiver comparing types would never find a match.
    static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
    return t;
}

// F1 is consumed here even when there is no parent to notify. The request goes to the top-level
// window that holds the parent widget and carries this dialog's HelpContext.
void THelpDialog::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_F1) {
        QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
        // postEvent takes ownership and delivers later from the event loop, so the event must be
        // on the heap and must not be deleted here.
        if (main) QCoreApplication::postEvent(main, new THelpRequestEvent(HelpContext));
        return;
    }
    // The other keys still need QDialog, which handles Escape and the default button.
    QDialog::keyPressEvent(Event);
}

// ---------------------------------------------------------------- page name

TBiboDlg::TBiboDlg(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("BiboDlg"));
    setWindowTitle(Pick("Bibliotheksseite", "Library entry", "Saisie librairie"));
    GroupBox1 = Named(new QGroupBox(Pick("Name", "Name", "Nom"), this), "GroupBox1");
    E_Name = Named(new QLineEdit(GroupBox1), "E_Name");
    E_Name->setMaxLength(MaxLibraryPageName);
    OKBtn = Button(this, "OKBtn", QStringLiteral("&OK"));
    CancelBtn = Button(this, "CancelBtn", Pick("&Abbrechen", "&Cancel", "&Annuler"));
    // Enter in the name field then triggers OK.
    OKBtn->setDefault(true);
    (new QVBoxLayout(GroupBox1))->addWidget(E_Name);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* v = new QVBoxLayout(this);
    v->addWidget(GroupBox1);
    v->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Must follow the layout code: the height comes from the size hint, which is only right once
    // the widgets are in the layout.
    resize(300, sizeHint().height());
}

void TBiboDlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Done on each showing, so a dialog that is shown again also starts in the name field.
    E_Name->setFocus();
}

// ---------------------------------------------------------------- information

TBInfoDlg::TBInfoDlg(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("BInfoDlg"));
    setWindowTitle(Pick("Bibliotheksinformation", "Library", "Librairie"));
    Label1 = Named(new QLabel(Pick("Name:", "Name:", "Nom:"), this), "Label1");
    Label2 = Named(new QLabel(Pick("Bauteile:", "Symbols:", "Symboles:"), this), "Label2");
    Label3 = Named(new QLabel(Pick("Datei:", "File:", "Fichier:"), this), "Label3");
    Label4 = Named(new QLabel(Pick("Ordner:", "Path:", "Chemin:"), this), "Label4");
    L_Name = Named(new QLabel(this), "L_Name");
    L_Anzahl = Named(new QLabel(this), "L_Anzahl");
    L_Datei = Named(new QLabel(this), "L_Datei");
    L_Ordner = Named(new QLabel(this), "L_Ordner");
    OKBtn = Button(this, "OKBtn", QStringLiteral("&OK"));
    auto* g = new QGridLayout(this);
    int row = 0;
    // The first pair spells out its type; the other braces take theirs from it.
    for (auto [caption, value] : {std::pair{Label1, L_Name}, {Label2, L_Anzahl}, {Label3, L_Datei}, {Label4, L_Ordner}}) {
        g->addWidget(caption, row, 0);
        // The row advances only after the value is placed, so caption and value share a row. After
        // four pairs row is 4, where the OK button goes.
        g->addWidget(value, row++, 1);
    }
    g->addWidget(OKBtn, row, 1, Qt::AlignRight);
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
}

// ---------------------------------------------------------------- folders

QString FolderBrowserCaption()
{
    return Pick("Wählen Sie einen Ordner mit Bibliotheks-Dateien (*.lib):", "Select a folder with libraries (*.lib):",
                "Sélectionner un répertoire avec des librariries (*.lib):");
}

TBiboVerzeichnisDlg::TBiboVerzeichnisDlg(std::vector<TBiboEintrag>& Folders, QWidget* Owner)
    : THelpDialog(Owner, HelpTopicLibraryFolders), Dirs(Folders)
{
    setObjectName(QStringLiteral("BiboVerzeichnisDlg"));
    setWindowTitle(Pick("Bibliotheks-Verzeichnisse", "Library directories", "Répertoires librairie"));
    LB1 = Named(new QListWidget(this), "LB1");
    E_Name = Named(new QLineEdit(this), "E_Name");
    E_Name->setMaxLength(MaxLibraryDirName);
    E_Verzeichnis = Named(new QLineEdit(this), "E_Verzeichnis");
    B_Browse = Button(this, "B_Browse", QStringLiteral("..."));
    B_Neu = Button(this, "B_Neu", Pick("&Neu", "&New", "&Nouveau"));
    B_Delete = Button(this, "B_Delete", Pick("&Löschen", "&Delete", "&Effacer"));
    B_Select = Button(this, "B_Select", Pick("&Auswählen", "&Select", "&Sélectionner"));
    B_Verwalten = Button(this, "B_Verwalten", Pick("&Verwalten...", "&Manage...", "&Administration..."));
    B_Close = Button(this, "B_Close", Pick("&Schliessen", "&Close", "&Fermer"));
    B_Browse->setFixedWidth(28);

    auto* g = new QGridLayout(this);
    // The list spans rows 0 to 5, so the four buttons beside it in rows 0 to 3 do not stretch it
    // apart. Close sits in row 7, level with the path field.
    g->addWidget(LB1, 0, 0, 6, 2);
    g->addWidget(E_Name, 6, 0, 1, 2);
    g->addWidget(E_Verzeichnis, 7, 0);
    g->addWidget(B_Browse, 7, 1);
    int row = 0;
    for (QPushButton* b : {B_Neu, B_Delete, B_Select, B_Verwalten}) g->addWidget(b, row++, 2);
    g->addWidget(B_Close, 7, 2);
    g->setColumnStretch(0, 1);

    // Code that fills or changes the list sets FUpdating, since such changes move the current row
    // too and would otherwise refresh the fields halfway through.
    connect(LB1, &QListWidget::currentRowChanged, this, [this] {
        if (!FUpdating) UpdateControls();
    });
    connect(LB1, &QListWidget::itemDoubleClicked, this, [this] { LB1DblClick(); });
    // textEdited fires for typing only, not for setText, so UpdateControls can fill both fields
    // without writing back into Dirs.
    connect(E_Name, &QLineEdit::textEdited, this, [this] { E_NameChange(); });
    connect(E_Verzeichnis, &QLineEdit::textEdited, this, [this] { E_VerzeichnisChange(); });
    connect(B_Neu, &QPushButton::clicked, this, [this] { B_NeuClick(); });
    connect(B_Browse, &QPushButton::clicked, this, [this] { B_BrowseClick(); });
    connect(B_Delete, &QPushButton::clicked, this, [this] { B_DeleteClick(); });
    connect(B_Verwalten, &QPushButton::clicked, this, [this] { B_VerwaltenClick(); });
    connect(B_Select, &QPushButton::clicked, this, [this] { done(BiboSelectResult); });
    connect(B_Close, &QPushButton::clicked, this, [this] { done(BiboCloseResult); });
    resize(460, 300);
}

// The index of the selected folder in Dirs, or -1 when no row is current or the row has no entry.
// The handlers test for -1 before they index Dirs.
int TBiboVerzeichnisDlg::ItemIndex() const
{
    const int i = LB1->currentRow();
    return i >= 0 && i < static_cast<int>(Dirs.size()) ? i : -1;
}

// Rows are added in the order of Dirs, which ItemIndex depends on. The edit fields are left alone,
// so UpdateControls has to follow to bring them in line.
void TBiboVerzeichnisDlg::FillList()
{
    FUpdating = true;
    LB1->clear();
    for (const TBiboEintrag& e : Dirs) LB1->addItem(AnsiToQString(e.Name));
    FUpdating = false;
}

// Carries the selected entry from Dirs to the screen, never the other way. FUpdating is a switch
// and not a count: it is false on return, so callers finish their own guarded steps before calling
// this.
void TBiboVerzeichnisDlg::UpdateControls()
{
    FUpdating = true;
    const int i = ItemIndex();
    if (i < 0) {
        E_Name->clear();
        E_Verzeichnis->clear();
    } else {
        const TBiboEintrag& e = Dirs[static_cast<size_t>(i)];
        E_Name->setText(AnsiToQString(e.Name));
        LB1->item(i)->setText(AnsiToQString(e.Name));
        E_Verzeichnis->setText(e.Path);
    }
    // Without a selected row there is no entry to receive an edit, so the fields and the browse
    // button are disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{E_Name, E_Verzeichnis, B_Browse}) w->setEnabled(i >= 0);
    FUpdating = false;
}

// A typed path is stored as it stands at each keystroke, with or without a separator at its end.
// This brings all entries to one form in a single pass; folders picked by browsing get it at once.
void TBiboVerzeichnisDlg::AppendBackslashes()
{
    for (TBiboEintrag& e : Dirs) e.Path = WithTrailingSlash(e.Path);
}

void TBiboVerzeichnisDlg::E_NameChange()
{
    const int i = ItemIndex();
    if (i < 0) return;
    TBiboEintrag& e = Dirs[static_cast<size_t>(i)];
    // Cut after the conversion, so the limit applies to the stored bytes rather than to the typed
    // text.
    e.Name = QStringToAnsi(E_Name->text()).substr(0, MaxLibraryDirName);
    // Shows the name converted back from its stored form, so the row displays what was really
    // kept.
    LB1->item(i)->setText(AnsiToQString(e.Name));
}

// The path stays Unicode, unlike the name, and the list shows names only, so no row needs an
// update.
void TBiboVerzeichnisDlg::E_VerzeichnisChange()
{
    const int i = ItemIndex();
    if (i >= 0) Dirs[static_cast<size_t>(i)].Path = E_Verzeichnis->text();
}

void TBiboVerzeichnisDlg::B_NeuClick()
{
    const QString name = Pick("Neu", "New", "Nouveau");
    // The entry goes into Dirs before its row is selected; otherwise ItemIndex would find no entry
    // for the new row and return -1.
    Dirs.push_back({QStringToAnsi(name), QString()});
    FUpdating = true;
    LB1->addItem(name);
    LB1->setCurrentRow(LB1->count() - 1);
    FUpdating = false;
    UpdateControls();
    // A new entry has an empty path, so the folder choice opens right away. Cancelling it keeps
    // the entry, and the path can still be typed.
    B_BrowseClick();
}

void TBiboVerzeichnisDlg::B_BrowseClick()
{
    const int i = ItemIndex();
    if (i < 0) return;
    QFileDialog browser(this, FolderBrowserCaption(), E_Verzeichnis->text());
    browser.setObjectName(QStringLiteral("BrowseDlg"));
    // The folder's library files show while it is chosen.
    browser.setOption(QFileDialog::DontUseNativeDialog, true);
    browser.setFileMode(QFileDialog::Directory);
    // Files are listed as well, though only a folder can be chosen.
    browser.setOption(QFileDialog::ShowDirsOnly, false);
    // Cancelling leaves the old path in place.
    if (TDialogService::Execute(browser) != mrOk) return;
    const QStringList chosen = browser.selectedFiles();
    if (chosen.isEmpty()) return;
    Dirs[static_cast<size_t>(i)].Path = WithTrailingSlash(chosen.first());
    UpdateControls();
}

void TBiboVerzeichnisDlg::B_DeleteClick()
{
    const int i = ItemIndex();
    if (i < 0) return;
    const QString name = AnsiToQString(Dirs[static_cast<size_t>(i)].Name);
    const QString q = Language == 1   ? QStringLiteral("Delete entry \"%1\" ?")
                      : Language == 2 ? QStringLiteral("Effacer saisie \"%1\" ?")
                                      : QStringLiteral("Eintrag \"%1\" wirklich entfernen?");
    if (TMessageService::Show(q.arg(name), QStringLiteral("Tavlo"), mtConfirmation, mbYesNo, mrYes) != mrYes) return;
    // The entry and its row go at the same index i, which keeps the later rows matched with Dirs.
    Dirs.erase(Dirs.begin() + i);
    FUpdating = true;
    // takeItem only detaches the item and hands over its ownership, so it is deleted here.
    delete LB1->takeItem(i);
    // The next entry moves up into the selection, or the new last one if the last was deleted:
    // with three rows, deleting row 2 gives min(2, 1) = 1. Deleting the only row gives min(0, -1)
    // = -1, and UpdateControls then clears the fields.
    LB1->setCurrentRow(std::min(i, LB1->count() - 1));
    FUpdating = false;
    UpdateControls();
}

void TBiboVerzeichnisDlg::LB1DblClick()
{
    // A double click counts as Select, but only with an entry behind the row.
    if (ItemIndex() >= 0) done(BiboSelectResult);
}

void TBiboVerzeichnisDlg::B_VerwaltenClick()
{
    TBiboVerwaltenDlg d(Dirs, this);
    // The constructor leaves the combo boxes empty, so they must be filled before the dialog is
    // shown.
    d.FillCombos();
    TDialogService::Execute(d);
}

// ---------------------------------------------------------------- management

TBiboVerwaltenDlg::TBiboVerwaltenDlg(std::vector<TBiboEintrag>& Folders, QWidget* Owner)
    : THelpDialog(Owner, HelpTopicLibraryManagement), Dirs(Folders)
{
    setObjectName(QStringLiteral("BiboVerwaltenDlg"));
    setWindowTitle(Pick("Bibliotheken verwalten", "Manage libraries", "Administration librairies"));
    GroupBox1 = Named(new QGroupBox(Pick("Bibliothek 1", "Library 1", "Librairie 1"), this), "GroupBox1");
    GroupBox2 = Named(new QGroupBox(Pick("Bibliothek 2", "Library 2", "Librairie 2"), this), "GroupBox2");
    CB_Bibo1 = Named(new QComboBox(GroupBox1), "CB_Bibo1");
    CB_Bibo2 = Named(new QComboBox(GroupBox2), "CB_Bibo2");
    L_Dir1 = Named(new QLabel(GroupBox1), "L_Dir1");
    L_Dir2 = Named(new QLabel(GroupBox2), "L_Dir2");
    LB_Bibo1 = Named(new QTreeWidget(GroupBox1), "LB_Bibo1");
    LB_Bibo2 = Named(new QTreeWidget(GroupBox2), "LB_Bibo2");
    B_Delete1 = Button(GroupBox1, "B_Delete1", Pick("Löschen", "Delete", "Effacer"));
    B_Delete2 = Button(GroupBox2, "B_Delete2", Pick("Löschen", "Delete", "Effacer"));
    B_Copy12 = Button(this, "B_Copy12", Pick("Kopieren", "Copy", "Copier"));
    B_Move12 = Button(this, "B_Move12", Pick("Verschieben", "Move", "Déplacer"));
    B_Copy21 = Button(this, "B_Copy21", Pick("Kopieren", "Copy", "Copier"));
    B_Move21 = Button(this, "B_Move21", Pick("Verschieben", "Move", "Déplacer"));
    OKBtn = Button(this, "OKBtn", Pick("&Schliessen", "&Close", "&Fermer"));

    for (auto [box, combo, label, list, del] : {std::tuple{GroupBox1, CB_Bibo1, L_Dir1, LB_Bibo1, B_Delete1},
                                                std::tuple{GroupBox2, CB_Bibo2, L_Dir2, LB_Bibo2, B_Delete2}}) {
        list->setColumnCount(3);
        // Column 2 carries the full file path for SelectedFiles. It is data for the code, so the
        // user sees only the page name and the file name.
        list->setColumnHidden(2, true);
        list->setHeaderHidden(true);
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The widget orders the rows itself, so a row number says nothing about the order in which
        // pages were listed. That is why each item carries its own path.
        list->setSortingEnabled(true);
        list->sortByColumn(0, Qt::AscendingOrder);
        label->setMinimumWidth(200);
        // Keeps a folder name that happens to look like markup from being rendered as rich text.
        label->setTextFormat(Qt::PlainText);
        auto* v = new QVBoxLayout(box);
        v->addWidget(combo);
        v->addWidget(label);
        v->addWidget(list, 1);
        v->addWidget(del);
    }
    // Side 1 to side 2 above, side 2 to side 1 below.
    B_Copy12->setToolTip(QStringLiteral("1 → 2"));
    B_Move12->setToolTip(QStringLiteral("1 → 2"));
    B_Copy21->setToolTip(QStringLiteral("2 → 1"));
    B_Move21->setToolTip(QStringLiteral("2 → 1"));
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(Named(new QLabel(QStringLiteral("→"), this), "L_12"), 0, Qt::AlignHCenter);
    middle->addWidget(B_Copy12);
    middle->addWidget(B_Move12);
    middle->addSpacing(16);
    middle->addWidget(Named(new QLabel(QStringLiteral("←"), this), "L_21"), 0, Qt::AlignHCenter);
    middle->addWidget(B_Copy21);
    middle->addWidget(B_Move21);
    middle->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(GroupBox1, 1);
    row->addLayout(middle);
    row->addWidget(GroupBox2, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(row, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OKBtn);
    v->addLayout(bottom);

    // activated fires only when the user picks an item, not for setCurrentIndex, so FillCombos has
    // to fill the sides itself.
    connect(CB_Bibo1, &QComboBox::activated, this, [this] { FillSide(1); });
    connect(CB_Bibo2, &QComboBox::activated, this, [this] { FillSide(2); });
    connect(B_Copy12, &QPushButton::clicked, this, [this] { B_Copy12Click(); });
    connect(B_Move12, &QPushButton::clicked, this, [this] { B_Move12Click(); });
    connect(B_Copy21, &QPushButton::clicked, this, [this] { B_Copy21Click(); });
    connect(B_Move21, &QPushButton::clicked, this, [this] { B_Move21Click(); });
    connect(B_Delete1, &QPushButton::clicked, this, [this] { B_Delete1Click(); });
    connect(B_Delete2, &QPushButton::clicked, this, [this] { B_Delete2Click(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    resize(640, 400);
}

// Adds the folders in the order of Dirs, since SideDir uses the combo index as an index into Dirs.
// Both sides start on the first folder; with no folders the index is -1.
void TBiboVerwaltenDlg::FillCombos()
{
    for (QComboBox* c : {CB_Bibo1, CB_Bibo2}) {
        c->clear();
        for (const TBiboEintrag& e : Dirs) c->addItem(AnsiToQString(e.Name));
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
    FillSide(1);
    FillSide(2);
}

// The folder chosen on side 1 or 2, or an empty string when none is. Dirs must keep its order
// while the combo boxes are filled.
QString TBiboVerwaltenDlg::SideDir(int Side) const
{
    const int i = (Side == 1 ? CB_Bibo1 : CB_Bibo2)->currentIndex();
    return i >= 0 && i < static_cast<int>(Dirs.size()) ? Dirs[static_cast<size_t>(i)].Path : QString();
}

// Reads the folder of one side from disk again. Clearing deletes the old items, so the selection
// on that side is lost.
void TBiboVerwaltenDlg::FillSide(int Side)
{
    QTreeWidget* list = Side == 1 ? LB_Bibo1 : LB_Bibo2;
    QLabel* label = Side == 1 ? L_Dir1 : L_Dir2;
    list->clear();
    const QString dir = SideDir(Side);
    for (const TLibraryPageFile& p : ListLibraryPages(dir))
        list->addTopLevelItem(new QTreeWidgetItem({p.Name, QFileInfo(p.File).fileName(), p.File}));
    // A long path is cut in the middle, which keeps its start and the last folder readable; the
    // tooltip has it whole. The floor of 200 pixels matches the label's minimum width and serves
    // while the label has no real width yet.
    label->setText(label->fontMetrics().elidedText(dir, Qt::ElideMiddle, std::max(200, label->width())));
    label->setToolTip(dir);
}

// Returns copies of the hidden paths, not items, so the result stays usable after FillSide has
// deleted the items.
QStringList TBiboVerwaltenDlg::SelectedFiles(int Side) const
{
    QStringList files;
    for (QTreeWidgetItem* i : (Side == 1 ? LB_Bibo1 : LB_Bibo2)->selectedItems()) files << i->text(2);
    return files;
}

// Moves or copies the files selected on side From to the folder of the other side: From 1 targets
// side 2, and 2 targets side 1.
void TBiboVerwaltenDlg::Transfer(int From, bool Move)
{
    const QString target = SideDir(From == 1 ? 2 : 1);
    for (const QString& f : SelectedFiles(From)) {
        if (Move) MoveLibraryPage(f, target);
        else CopyLibraryPage(f, target);
    }
    // Both sides are refilled, since a move changes the source as well and the two may show the
    // same folder.
    FillSide(1);
    FillSide(2);
}

void TBiboVerwaltenDlg::DeleteSelected(int Side)
{
    // QFile::remove reports failure by its return value and does not throw, so the loop goes on to
    // the next file. A file that could not be removed appears again when the sides are refilled.
    for (const QString& f : SelectedFiles(Side)) QFile::remove(f);
    FillSide(1);
    FillSide(2);
}

void TBiboVerwaltenDlg::B_Copy12Click() { Transfer(1, false); }
void TBiboVerwaltenDlg::B_Move12Click() { Transfer(1, true); }
void TBiboVerwaltenDlg::B_Copy21Click() { Transfer(2, false); }
void TBiboVerwaltenDlg::B_Move21Click() { Transfer(2, true); }
void TBiboVerwaltenDlg::B_Delete1Click() { DeleteSelected(1); }
void TBiboVerwaltenDlg::B_Delete2Click() { DeleteSelected(2); }

} // namespace tavlo
