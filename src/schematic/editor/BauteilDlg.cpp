/*
 * Carries a component's texts, option bytes and pin texts into a form and back. ComponentToDialog
 * fills the controls from the component and the caller's Kontakte list, and DialogToComponent
 * writes them back, apart from the value; the OK button itself only closes the dialog. The pin
 * table can be folded away, and that choice is remembered in BauteilDlgContactsShown, outside the
 * dialog. The way into the component editor differs: it stores the form first, calls the run
 * installed through SetComponentEditorRun and then closes the dialog with the editor's outcome.
 */
#include "schematic/editor/BauteilDlg.h"
#include "shared/widgets/HelpRequest.h"

#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "platform/Numerics.h"
#include "platform/Streams.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/editor/SmallDialogs.h"
#include "schematic/editor/TextDlg.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Kontakt.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QValidator>
#include <QVBoxLayout>

namespace tavlo {

namespace {

constexpr int kTypedPrefix = 20;
// Limits both columns of the pin table on storing, the name as well as the text.
constexpr int kPinName = 255;

// The run lives in a function-local static, so it is constructed at first use and can be installed
// at any point of program start. Until then it is an empty function, which B_EditorClick tests
// for.
TComponentEditorRun& EditorRun()
{
    static TComponentEditorRun run;
    return run;
}

// Converts first and cuts afterwards, so Max counts the bytes of the stored string. With Max 255,
// a converted text of 300 bytes keeps its first 255; a shorter one is returned whole.
AnsiString Cut(const QString& S, int Max)
{
    AnsiString a = QStringToAnsi(S);
    if (a.size() > static_cast<size_t>(Max)) a.resize(static_cast<size_t>(Max));
    return a;
}

// Typing stops at Max characters; a longer text put in by the extended
// text editor stays and can still be shortened (it is cut on storing).
class TTypedLengthValidator : public QValidator {
public:
    // The edit is also the validator's parent and therefore deletes it. QLineEdit::setValidator
    // does not take ownership, and FEdit cannot outlive its target this way.
    TTypedLengthValidator(QLineEdit* Edit, int Max) : QValidator(Edit), FEdit(Edit), FMax(Max) {}
    State validate(QString& Input, int&) const override
    {
        const auto limit = std::max<qsizetype>(FMax, FEdit->text().size());
        return Input.size() <= limit ? Acceptable : Invalid;
    }

private:
    QLineEdit* FEdit;
    int FMax;
};

// The pin button's two pictures: "AUFZU1" opens the pin table (arrows to
// the right), "AUFZU2" closes it (arrows to the left).
QIcon ContactsGlyph(bool Open)
{
    // Draws two chevrons, each 4 pixels wide and 8 high, starting at x 3 and x 8. With Open set,
    // the first runs from (3,4) to its tip at (7,8) and back to (3,12); otherwise the tip is at
    // (3,8).
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    for (int x : {3, 8}) {
        if (Open) {
            p.drawLine(x, 4, x + 4, 8);
            p.drawLine(x + 4, 8, x, 12);
        } else {
            p.drawLine(x + 4, 4, x, 8);
            p.drawLine(x, 8, x + 4, 12);
        }
    }
    return QIcon(pm);
}

} // namespace

// Replaces any run installed before. Installing an empty function makes the editor button do
// nothing.
void SetComponentEditorRun(TComponentEditorRun Run) { EditorRun() = std::move(Run); }
const TComponentEditorRun& ComponentEditorRun() { return EditorRun(); }

// Creates the controls mostly without text, since SetLanguageCaptions supplies the captions. The
// pin table starts with no rows and gets them from FillContactGrid.
TBauteilDlg::TBauteilDlg(QWidget* Owner) : QDialog(Owner)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("BauteilDlg"));
    GroupBox1 = Named(new QGroupBox(this), "GroupBox1");
    E_Bezeichner = Named(new QLineEdit(GroupBox1), "E_Bezeichner");
    E_Bezeichner->setValidator(new TTypedLengthValidator(E_Bezeichner, kTypedPrefix));
    B_ExTextBez = Named(new QPushButton(QStringLiteral("..."), GroupBox1), "B_ExTextBez");
    RB_BezSichtbar = Named(new QCheckBox(GroupBox1), "RB_BezSichtbar");
    RB_AutoNum = Named(new QCheckBox(GroupBox1), "RB_AutoNum");
    GroupBox2 = Named(new QGroupBox(this), "GroupBox2");
    E_Wert = Named(new QLineEdit(GroupBox2), "E_Wert");
    B_ExTextWert = Named(new QPushButton(QStringLiteral("..."), GroupBox2), "B_ExTextWert");
    RB_WertSichtbar = Named(new QCheckBox(GroupBox2), "RB_WertSichtbar");
    RB_Nachfragen = Named(new QCheckBox(GroupBox2), "RB_Nachfragen");
    GroupBox3 = Named(new QGroupBox(this), "GroupBox3");
    CB_Slist = Named(new QCheckBox(GroupBox3), "CB_Slist");
    Label2 = Named(new QLabel(GroupBox3), "Label2");
    E_SLText = Named(new QLineEdit(GroupBox3), "E_SLText");
    Label1 = Named(new QLabel(GroupBox3), "Label1");
    E_Beschreibung = Named(new QLineEdit(GroupBox3), "E_Beschreibung");
    B_Editor = Named(new QPushButton(this), "B_Editor");
    B_Kontakte = Named(new QPushButton(this), "B_Kontakte");
    OKBtn = Named(new QPushButton(this), "OKBtn");
    CancelBtn = Named(new QPushButton(this), "CancelBtn");
    OKBtn->setDefault(true);
    // Keeps Enter on OKBtn even while one of these buttons has the focus.
    for (QPushButton* b : {B_ExTextBez, B_ExTextWert, B_Editor, B_Kontakte}) b->setAutoDefault(false);
    B_ExTextBez->setFixedWidth(30);
    B_ExTextWert->setFixedWidth(30);

    ContactPanel = Named(new QWidget(this), "ContactPanel");
    SG_Kontakte = Named(new QTableWidget(0, 2, ContactPanel), "SG_Kontakte");
    SG_Kontakte->horizontalHeader()->hide();
    SG_Kontakte->verticalHeader()->hide();
    SG_Kontakte->setColumnWidth(0, 65);
    SG_Kontakte->setColumnWidth(1, 159);
    SG_Kontakte->verticalHeader()->setDefaultSectionSize(18);
    SG_Kontakte->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SG_Kontakte->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SG_Kontakte->setStyleSheet(QStringLiteral("QTableWidget { background: #FEFFF0; }"));
    // Any trigger, including a single click on a cell, starts editing in place; the name column is
    // exempted through its item flags in FillContactGrid.
    SG_Kontakte->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The two columns plus 24 pixels for the frame and the permanent vertical scroll bar, 248 in
    // all, so no horizontal scrolling is needed.
    SG_Kontakte->setFixedWidth(65 + 159 + 24);
    B_KontaktEdit = Named(new QPushButton(ContactPanel), "B_KontaktEdit");
    B_Clipboard = Named(new QPushButton(ContactPanel), "B_Clipboard");
    B_KontaktEdit->setAutoDefault(false);
    B_Clipboard->setAutoDefault(false);

    auto* g1 = new QGridLayout(GroupBox1);
    g1->addWidget(E_Bezeichner, 0, 0);
    g1->addWidget(B_ExTextBez, 0, 1);
    g1->addWidget(RB_BezSichtbar, 1, 0, 1, 2);
    g1->addWidget(RB_AutoNum, 2, 0, 1, 2);
    auto* g2 = new QGridLayout(GroupBox2);
    g2->addWidget(E_Wert, 0, 0);
    g2->addWidget(B_ExTextWert, 0, 1);
    g2->addWidget(RB_WertSichtbar, 1, 0, 1, 2);
    g2->addWidget(RB_Nachfragen, 2, 0, 1, 2);
    auto* g3 = new QVBoxLayout(GroupBox3);
    g3->addWidget(CB_Slist);
    g3->addWidget(Label2);
    g3->addWidget(E_SLText);
    g3->addWidget(Label1);
    g3->addWidget(E_Beschreibung);
    auto* top = new QHBoxLayout;
    top->addWidget(GroupBox1);
    top->addWidget(GroupBox2);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(GroupBox3);
    left->addStretch();
    AddButtonRow(left, {B_Editor, B_Kontakte}, {OKBtn, CancelBtn});
    auto* right = new QVBoxLayout(ContactPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(SG_Kontakte, 1);
    auto* rightButtons = new QHBoxLayout;
    rightButtons->addWidget(B_Clipboard);
    rightButtons->addStretch();
    rightButtons->addWidget(B_KontaktEdit);
    right->addLayout(rightButtons);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left);
    all->addWidget(ContactPanel);
    // 14 pixels right of the last button: CancelBtn when narrow,
    // B_KontaktEdit when wide.
    QMargins margins = all->contentsMargins();
    margins.setRight(14);
    all->setContentsMargins(margins);
    // The dialog takes the size of what it shows: narrow without the pin
    // table, wide with it.
    all->setSizeConstraint(QLayout::SetFixedSize);

    connect(B_ExTextBez, &QPushButton::clicked, this, [this] { B_ExTextBezClick(); });
    connect(B_ExTextWert, &QPushButton::clicked, this, [this] { B_ExTextWertClick(); });
    connect(B_KontaktEdit, &QPushButton::clicked, this, [this] { B_KontaktEditClick(); });
    connect(B_Clipboard, &QPushButton::clicked, this, [this] { B_ClipboardClick(); });
    connect(B_Kontakte, &QPushButton::clicked, this, [this] { B_KontakteClick(); });
    connect(B_Editor, &QPushButton::clicked, this, [this] { B_EditorClick(); });
    // OK stores nothing. The caller has to call DialogToComponent and set the value after the
    // dialog returns mrOk, unless EditedInEditor says that the component editor has been through
    // already.
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    FormCreate();
    // Starts narrow and gives B_Kontakte its first picture. The final width is settled in
    // FormShow, when the pins are known.
    SetWide(false);
}

void TBauteilDlg::FormCreate() { SetLanguageCaptions(); }

void TBauteilDlg::SetLanguageCaptions()
{
    setWindowTitle(Lang3("Bauteileigenschaften", "Component properties", "Propriétés composants"));
    GroupBox1->setTitle(Lang3("Bezeichner", "Identifier", "Identificateur"));
    GroupBox2->setTitle(Lang3("Wert", "Type/Value", "Type/Valeur"));
    GroupBox3->setTitle(Lang3("Optionen", "Options", "Options"));
    RB_BezSichtbar->setText(Lang3("&sichtbar", "V&isible", "V&isible"));
    RB_WertSichtbar->setText(Lang3("&sichtbar", "&Visible", "&Visible"));
    RB_AutoNum->setText(Lang3("automatisch &Numerieren", "Automatic &numbering", "Numérotation automatique"));
    RB_Nachfragen->setText(Lang3("beim &Reinziehen nachfragen", "&Request type/value", "&Rechercher type/valeur"));
    CB_Slist->setText(Lang3("Bauteil in &Stückliste aufnehmen", "&Add to components list",
                            "&Ajouter à la liste de composants"));
    Label2->setText(Lang3("Zusatztext für Stückliste:", "Additional text for component list:",
                          "Texte additionnel liste composants:"));
    Label1->setText(Lang3("Unterschrift in der Bibliothek:", "Description for library:", "Description pour librairie:"));
    B_Editor->setText(Lang3("&Editor...", "&Editor...", "Editeur..."));
    B_Kontakte->setText(Lang3("Kontakte", "Contacts", "Contacts"));
    B_Clipboard->setText(Lang3("Zwischenablage", "Clipboard", "Presse-papiers"));
    B_KontaktEdit->setText(Lang3("Edit...", "Edit...", "Editer..."));
    OKBtn->setText(QStringLiteral("&OK"));
    CancelBtn->setText(Lang3("&Abbrechen", "&Cancel", "&Annuler"));
}

// Asks isHidden rather than isVisible, because a child counts as invisible as long as its dialog
// is not on screen. This way the answer is right before the first show too.
bool TBauteilDlg::Wide() const { return !ContactPanel->isHidden(); }

// Shows or hides the pin table and resizes the dialog to match. The picture stands for what the
// next press will do, hence the negated W: an open table gets the closing arrows.
// BauteilDlgContactsShown is left alone here.
void TBauteilDlg::SetWide(bool W)
{
    ContactPanel->setVisible(W);
    B_Kontakte->setIcon(ContactsGlyph(!W));
    // The glyph sits at the left while the table is open, at the right
    // while it is closed.
    B_Kontakte->setLayoutDirection(W ? Qt::LeftToRight : Qt::RightToLeft);
    adjustSize();
}

// The table opens only if it was left open last time and there are pins to show. FillContactGrid
// enables B_Kontakte for a non-empty pin list, so ComponentToDialog must run before the dialog is
// shown. A component without pins comes up narrow but does not clear the remembered choice, so the
// next one with pins opens wide again.
void TBauteilDlg::FormShow()
{
    SetWide(BauteilDlgContactsShown && B_Kontakte->isEnabled());
    E_Wert->setFocus();
}

void TBauteilDlg::showEvent(QShowEvent* Event)
{
    // The width has to be settled before centring; widening the dialog afterwards would leave it
    // off centre.
    FormShow();
    QDialog::showEvent(Event);
    CentreOnScreen(*this);
}

// The one place in this dialog that changes the remembered choice, so only a deliberate press
// affects how later dialogs open.
void TBauteilDlg::B_KontakteClick()
{
    const bool w = !Wide();
    SetWide(w);
    BauteilDlgContactsShown = w ? 1 : 0;
}

// Kontakte must already hold the pins of K, because the table is filled from that list and not
// from K. Any non-zero option byte shows as checked and is written back as 1, so a 5 becomes 1
// after a round trip.
void TBauteilDlg::ComponentToDialog(TBauteil* K)
{
    E_Bezeichner->setText(AnsiToQString(K->Prefix));
    E_Wert->setText(AnsiToQString(K->ValueLabel->Text()));
    RB_BezSichtbar->setChecked(K->DesignatorShown != 0);
    RB_WertSichtbar->setChecked(K->ValueShown != 0);
    RB_AutoNum->setChecked(K->AutoNumber != 0);
    RB_Nachfragen->setChecked(K->AskValue != 0);
    E_Beschreibung->setText(AnsiToQString(K->Description));
    E_SLText->setText(AnsiToQString(K->PartsListText));
    CB_Slist->setChecked(K->InPartsList != 0);
    // B_EditorClick works on this pointer and does nothing while it is null. The dialog does not
    // own the component.
    Component = K;
    FillContactGrid();
}

// Strings are cut to MaxComponentString while the controls keep the full text. The pins written
// are those in Kontakte, so K must be the component they were collected from.
void TBauteilDlg::DialogToComponent(TBauteil* K)
{
    K->Prefix = Cut(E_Bezeichner->text(), MaxComponentString);
    K->DesignatorShown = RB_BezSichtbar->isChecked() ? 1 : 0;
    K->ValueShown = RB_WertSichtbar->isChecked() ? 1 : 0;
    K->AutoNumber = RB_AutoNum->isChecked() ? 1 : 0;
    K->AskValue = RB_Nachfragen->isChecked() ? 1 : 0;
    K->Description = Cut(E_Beschreibung->text(), MaxComponentString);
    K->PartsListText = Cut(E_SLText->text(), MaxComponentString);
    K->InPartsList = CB_Slist->isChecked() ? 1 : 0;
    StoreContactGrid();
}

// Row i always stands for Kontakte[i], and StoreContactGrid relies on that, so the table must not
// be sorted. It can be filled repeatedly, because setItem deletes the item it replaces.
void TBauteilDlg::FillContactGrid()
{
    SG_Kontakte->setRowCount(static_cast<int>(Kontakte.size()));
    for (int i = 0; i < static_cast<int>(Kontakte.size()); ++i) {
        const TKontakt* k = Kontakte[static_cast<size_t>(i)];
        auto* name = new QTableWidgetItem(AnsiToQString(k->PinName));
        // Pin names change only in the component editor.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        // The button colour marks the name column as not editable in place.
        name->setBackground(palette().button());
        SG_Kontakte->setItem(i, 0, name);
        SG_Kontakte->setItem(i, 1, new QTableWidgetItem(AnsiToQString(k->Text())));
    }
    const bool any = !Kontakte.empty();
    // Without pins there is nothing to unfold, so both the table and its button are disabled;
    // FormShow reads the button's state.
    SG_Kontakte->setEnabled(any);
    B_Kontakte->setEnabled(any);
}

void TBauteilDlg::StoreContactGrid()
{
    // Taking the smaller count guards against a list that changed after the table was filled: with
    // 6 rows and 8 pins, the last 2 pins keep their data.
    const int rows = std::min(SG_Kontakte->rowCount(), static_cast<int>(Kontakte.size()));
    for (int i = 0; i < rows; ++i) {
        TKontakt* k = Kontakte[static_cast<size_t>(i)];
        const QTableWidgetItem* name = SG_Kontakte->item(i, 0);
        const QTableWidgetItem* text = SG_Kontakte->item(i, 1);
        k->PinName = Cut(name ? name->text() : QString(), kPinName);
        // The pin's own font, height and alignment are handed back along with the new text,
        // because SetTextFont takes them all together. A missing cell counts as an empty string.
        k->SetTextFont(Cut(text ? text->text() : QString(), kPinName), k->Font, Round(k->GetHeight()),
                       k->RightAligned != 0);
    }
}

void TBauteilDlg::B_ExTextBezClick() { EditWithExtendedEditor(E_Bezeichner); }

void TBauteilDlg::B_ExTextWertClick() { EditWithExtendedEditor(E_Wert); }

void TBauteilDlg::B_KontaktEditClick()
{
    // Row and column are -1 when no cell is current. The cell may lie in either column, and
    // StoreContactGrid later writes both back.
    const int r = SG_Kontakte->currentRow(), c = SG_Kontakte->currentColumn();
    if (r < 0 || c < 0) return;
    QTableWidgetItem* item = SG_Kontakte->item(r, c);
    if (!item) return;
    const auto& edit = TextDialogsState().EditExtendedText;
    if (!edit) return;
    // The extended editor gets a copy, which reaches the cell only when the editor returns true.
    QString text = item->text();
    if (edit(text, 0, 0)) item->setText(text);
}

// Reads the cells, not the pins, so edits that are not stored yet are included. Rows "1", "GND"
// and "2" with an empty text give "1", tab, "GND", CR LF, "2", tab, CR LF: a missing text still
// leaves its tab, so the columns stay aligned. A table without rows gives an empty string.
QString TBauteilDlg::ContactTableText(const QTableWidget& Grid)
{
    QString s;
    for (int r = 0; r < Grid.rowCount(); ++r) {
        const QTableWidgetItem* a = Grid.item(r, 0);
        const QTableWidgetItem* b = Grid.item(r, 1);
        s += (a ? a->text() : QString()) + QLatin1Char('\t') + (b ? b->text() : QString()) + QStringLiteral("\r\n");
    }
    return s;
}

void TBauteilDlg::B_ClipboardClick()
{
    QGuiApplication::clipboard()->setText(ContactTableText(*SG_Kontakte));
    TMessageService::Show(Lang3("Die Kontaktdaten wurden in die Zwischenablage kopiert",
                                "The contact data is now in the clipboard",
                                "Les données du contact sont maintenant dans le presse-papiers"),
                          QStringLiteral("Tavlo"), mtInformation, mbOK, mrOk);
}

// Runs the component editor on the component itself and then closes the dialog, whatever the
// outcome. Without a loaded component or an installed run, the press has no effect and the dialog
// stays open.
void TBauteilDlg::B_EditorClick()
{
    if (!Component) return;
    const TComponentEditorRun& run = ComponentEditorRun();
    if (!run) return;
    // The editor starts from what the dialog shows. Its Cancel puts back
    // only the drawing, so the record from before is kept here: a
    // cancelled dialog leaves the component as it found it.
    TMemoryStream before;
    // Must come before DialogToComponent, or the copy would already contain the dialog's changes
    // and restoring it would undo nothing.
    Component->SaveToStream(before);
    DialogToComponent(Component);
    EditedInEditor = run(*Component);
    if (!EditedInEditor) {
        // Saving left the position at the end of the stream, so it must go back to the start
        // before loading.
        before.SetPosition(0);
        Component->LoadFromStream(before);
    }
    // EditedInEditor tells the caller which mrOk this is: set, the component has been stored
    // already; clear, OKBtn was pressed and storing is still to be done.
    done(EditedInEditor ? mrOk : mrCancel);
}

} // namespace tavlo
