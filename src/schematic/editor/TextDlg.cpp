/*
 * Edits a text element: its wording, height, font, alignment and link. LoadFromElement fills the
 * widgets and FontDialog from an element that must not be null; SaveToElement writes them back and
 * records the chosen font as one of the default fonts. The link target is kept in the label
 * L_LinkZiel, which the menu sets and SaveToElement reads. The extended editor and the possible
 * targets come through hooks in the state that TextDialogsState returns; where a hook is not set,
 * the dialog does without it.
 */
#include "schematic/editor/TextDlg.h"
#include "shared/widgets/HelpRequest.h"

#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "platform/Numerics.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Text.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavlo {

namespace {

// The pointer sits inside a function so that it is initialised before its first use, even from
// another file's static initialiser.
TTextDialogsState*& ActiveState()
{
    static TTextDialogsState* s = nullptr;
    return s;
}

constexpr int kMaxTyped = 254;
constexpr std::size_t kMaxLinkTarget = 255;

} // namespace

// Falls back on a default-made state, so callers get a valid reference even when nothing is
// registered. A reference held across SetTextDialogsState goes on naming the earlier state.
TTextDialogsState& TextDialogsState()
{
    static TTextDialogsState plain;
    return ActiveState() ? *ActiveState() : plain;
}

// Keeps only the pointer: the state must outlive its registration, and nullptr brings back the
// plain one.
void SetTextDialogsState(TTextDialogsState* State) { ActiveState() = State; }

// Hands a copy of the text and the selection to the registered editor and puts the result back
// only if that returns true. setText obeys the field's maximum length, so a longer result is cut.
void EditWithExtendedEditor(QLineEdit* Edit)
{
    const auto& edit = TextDialogsState().EditExtendedText;
    if (!edit) return;
    QString text = Edit->text();
    // Without a selection selectionStart gives -1, so the cursor position serves, with length 0.
    const int start = Edit->hasSelectedText() ? Edit->selectionStart() : Edit->cursorPosition();
    const int length = static_cast<int>(Edit->selectedText().size());
    if (!edit(text, start, length)) return;
    Edit->setText(text);
}

AnsiString ValuePlaceholder()
{
    switch (Language) {
    case 1: return "[Value]";
    case 2: return "[Valeur]";
    default: return "[Wert]";
    }
}

TTextDlg& TextDlg() { return KeptDialog<TTextDlg>(); }

TTextDlg::TTextDlg(QWidget* Owner) : QDialog(Owner)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("TextDlg"));
    setWindowTitle(QStringLiteral("Texteigenschaften"));
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Text"), this), "GroupBox1");
    E_Text = Named(new QLineEdit(GroupBox1), "E_Text");
    E_Text->setMaxLength(kMaxTyped);
    E_Text->setMinimumWidth(300);
    B_ExText = Named(new QPushButton(QStringLiteral("..."), GroupBox1), "B_ExText");
    // Otherwise Enter would press this button while it has the focus, instead of OK.
    B_ExText->setAutoDefault(false);
    B_ExText->setFixedWidth(30);
    Label1 = Named(new QLabel(QStringLiteral("H\u00f6he:"), GroupBox1), "Label1");
    SE_mmHoehe = Named(new QSpinBox(GroupBox1), "SE_mmHoehe");
    SE_mmHoehe->setRange(1, 5000);
    SE_mmHoehe->setValue(40);
    Button1 = Named(new QPushButton(QStringLiteral("&Schriftart..."), GroupBox1), "Button1");
    Button1->setAutoDefault(false);
    CB_Rechts = Named(new QCheckBox(QStringLiteral("&Rechtsb\u00fcndig"), GroupBox1), "CB_Rechts");
    GroupBox2 = Named(new QGroupBox(QStringLiteral("Link"), this), "GroupBox2");
    CB_Link = Named(new QCheckBox(QStringLiteral("Als Ziel freigeben"), GroupBox2), "CB_Link");
    B_LinkZiel = Named(new TDropDownButton(GroupBox2), "B_LinkZiel");
    B_LinkZiel->setText(QStringLiteral("Ziel bestimmen..."));
    B_LinkZiel->setToolButtonStyle(Qt::ToolButtonTextOnly);
    B_LinkZiel->setMinimumWidth(140);
    Label3 = Named(new QLabel(QStringLiteral("Ziel:"), GroupBox2), "Label3");
    L_LinkZiel = Named(new QLabel(GroupBox2), "L_LinkZiel");
    L_LinkZiel->setTextFormat(Qt::PlainText);
    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "CancelBtn");
    OKBtn->setDefault(true);
    Popup_Link = Named(new QMenu(this), "Popup_Link");
    B_LinkZiel->DropDownMenu = Popup_Link;
    B_LinkZiel->OnDropDown = [this] { Popup_LinkPopup(); };

    auto* g1 = new QGridLayout(GroupBox1);
    g1->addWidget(E_Text, 0, 0, 1, 4);
    g1->addWidget(B_ExText, 0, 4);
    g1->addWidget(Label1, 1, 0);
    g1->addWidget(SE_mmHoehe, 1, 1);
    g1->addWidget(new QLabel(QStringLiteral("[1/10 mm]"), GroupBox1), 1, 2);
    g1->addWidget(Button1, 1, 3, 1, 2);
    g1->addWidget(CB_Rechts, 2, 0, 1, 5);
    auto* g2 = new QGridLayout(GroupBox2);
    g2->addWidget(CB_Link, 0, 0, 1, 2);
    g2->addWidget(B_LinkZiel, 0, 2);
    g2->addWidget(Label3, 1, 0);
    g2->addWidget(L_LinkZiel, 1, 1, 1, 2);
    g2->setColumnStretch(1, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(GroupBox1);
    v->addWidget(GroupBox2);
    AddButtonRow(v, {}, {OKBtn, CancelBtn});

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(B_ExText, &QPushButton::clicked, this, [this] { B_ExTextClick(); });
    connect(Popup_Link, &QMenu::triggered, this, [this](QAction* A) { LinkItemClick(ItemTag(A)); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    FormCreate();
}

void TTextDlg::FormCreate()
{
    struct TRow {
        QWidget* W;
        const char* En;
        const char* Fr;
    };
    // The constructor has already set the German captions, so only English (1) and French (2) need
    // work.
    if (Language != 1 && Language != 2) return;
    const bool en = Language == 1;
    setWindowTitle(QString::fromUtf8(en ? "Label properties" : "Propriété texte"));
    const TRow rows[] = {
        {GroupBox1, "Text", "Texte"},
        {Label1, "Height", "Hauteur"},
        {Button1, "&Font...", "&Fonte..."},
        {CB_Rechts, "Right align", "Aligner à droite"},
        {GroupBox2, "Link", "Lien"},
        {CB_Link, "Available as target", "Dispo. Comme cible"},
        {Label3, "Target:", "Cible:"},
        {B_LinkZiel, "Select target", "Sélection cible"},
        {OKBtn, "&OK", "&OK"},
        {CancelBtn, "&Cancel", "&Annuler"},
    };
    // The widgets share no common call for a caption, so the type decides between setTitle and
    // setText. A row with a widget of another type would be passed over silently.
    for (const TRow& r : rows) {
        const QString t = QString::fromUtf8(en ? r.En : r.Fr);
        if (auto* g = qobject_cast<QGroupBox*>(r.W)) g->setTitle(t);
        else if (auto* l = qobject_cast<QLabel*>(r.W)) l->setText(t);
        else if (auto* b = qobject_cast<QAbstractButton*>(r.W)) b->setText(t);
    }
}

void TTextDlg::FormShow()
{
    // A fixed text (a component's label, a pin) keeps its text and links.
    const bool on = E_Text->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{B_ExText, CB_Link, B_LinkZiel, L_LinkZiel, Label3, GroupBox2})
        w->setEnabled(on);
    // A disabled field cannot take the focus, so OK gets it first and E_Text takes it over only
    // when the text may be edited.
    OKBtn->setFocus();
    if (on) E_Text->setFocus();
}

void TTextDlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

void TTextDlg::Button1Click()
{
    // The chooser offers one size; the height field sets the height.
    FontDialog.Size = 24;
    TDialogService::ChooseFont(FontDialog, Language, this);
}

void TTextDlg::B_ExTextClick() { EditWithExtendedEditor(E_Text); }

int TTextDlg::ItemTag(const QAction* Item) { return Item ? Item->data().toInt() : 0; }

// Rebuilds the menu and LinkTargets together, as an item's data is its index in that list;
// LinkItemClick relies on the list staying unchanged until the click. The tag -1 removes the link
// and is offered only while there is one.
void TTextDlg::Popup_LinkPopup()
{
    Popup_Link->clear();
    LinkTargets.clear();
    if (const auto& collect = TextDialogsState().CollectLinkTargets) collect(LinkTargets);
    if (!L_LinkZiel->text().isEmpty()) {
        QAction* a = Popup_Link->addAction(Lang3("Ziel entfernen", "Delete link", "Effacer lien"));
        a->setData(-1);
    }
    Popup_Link->addSeparator();
    for (std::size_t i = 0; i < LinkTargets.size(); ++i) {
        // "&" doubled: the item shows its text as it is.
        QAction* a = Popup_Link->addAction(AnsiToQString(LinkTargets[i]).replace(QLatin1Char('&'), QLatin1String("&&")));
        a->setData(static_cast<int>(i));
    }
    if (LinkTargets.empty())
        TMessageService::Show(Lang3("Es sind keine m\u00f6glichen Links definiert.",
                                    "There are no possible links defined.",
                                    "Il n\u00b4y a aucun lien possible de d\u00e9fini."),
                              QStringLiteral("Tavlo"), mtInformation, mbOK);
}

void TTextDlg::LinkItemClick(int Tag)
{
    if (Tag < 0) {
        L_LinkZiel->clear();
        return;
    }
    if (static_cast<std::size_t>(Tag) >= LinkTargets.size()) return;
    const AnsiString& line = LinkTargets[static_cast<std::size_t>(Tag)];
    // The target is the text after "Blatt n: ".
    const std::size_t colon = line.find(':');
    // Skips the colon and one blank: in "Blatt 2: R5" the colon is at 7, so the target starts at 9
    // and is "R5". On a line that ends at the colon, min keeps substr from throwing and the target
    // is empty. A line without a colon is taken whole.
    AnsiString target = colon == AnsiString::npos ? line : line.substr(std::min(colon + 2, line.size()));
    if (target.size() > kMaxLinkTarget) target.resize(kMaxLinkTarget);
    L_LinkZiel->setText(AnsiToQString(target));
}

void TTextDlg::LoadFromElement(const TText* Element)
{
    E_Text->setText(AnsiToQString(Element->Text()));
    FontDialog = FontChoiceOf(Element->Font);
    // The field holds whole tenths of a millimetre from 1 to 5000, so 35.4 shows as 35, and
    // SaveToElement writes back what the field shows.
    SE_mmHoehe->setValue(Round(Element->GetHeight()));
    CB_Rechts->setChecked(Element->RightAligned != 0);
    L_LinkZiel->setText(AnsiToQString(Element->LinkTarget));
    CB_Link->setChecked(Element->LinkFlag != 0);
}

AnsiString TTextDlg::TypedText() const
{
    AnsiString s = QStringToAnsi(E_Text->text());
    // The field's own limit counts characters before conversion; this one counts the bytes after
    // it.
    if (s.size() > static_cast<std::size_t>(kMaxTyped)) s.resize(kMaxTyped);
    return s;
}

TTextFont TTextDlg::ChosenFont() const
{
    TTextFont f;
    f.Name = QStringToAnsi(FontDialog.Name);
    if (f.Name.size() > 255) f.Name.resize(255);
    // The height comes from the spin box; the size in FontDialog is not used here.
    f.Height = SE_mmHoehe->value();
    f.Style = FontStyleBits(FontDialog);
    f.Color = FontDialog.Color;
    return f;
}

void TTextDlg::SaveToElement(TText* Element)
{
    const TTextFont f = ChosenFont();
    // The typed text has to go in before StoreAsDefaultFont, which compares the element's text
    // with the placeholder.
    Element->SetTextFont(TypedText(), f, f.Height, CB_Rechts->isChecked());
    AnsiString target = QStringToAnsi(L_LinkZiel->text());
    if (target.size() > kMaxLinkTarget) target.resize(kMaxLinkTarget);
    Element->LinkTarget = target;
    Element->LinkFlag = CB_Link->isChecked() ? 1 : 0;
    StoreAsDefaultFont(Element);
}

void TTextDlg::StoreAsDefaultFont(const TText* Element)
{
    const TTextFont f = ChosenFont();
    TDefaultFont d;
    d.Name = f.Name;
    d.Height = f.Height;
    d.Bold = FontDialog.Bold ? 1 : 0;
    d.Italic = FontDialog.Italic ? 1 : 0;
    d.Color = f.Color;
    // Just one default changes, and the first match wins. With German set, an undeletable element
    // that is no contact sets ValueDefaultFont if its text is "[Wert]" and DesignatorDefaultFont
    // if it is "R5". A contact is recognised before its text is looked at.
    if (!Element->Undeletable) TextDefaultFont = d;
    else if (Element->TypeCode == etKontakt) ContactDefaultFont = d;
    else if (Element->Text() == ValuePlaceholder()) ValueDefaultFont = d;
    else DesignatorDefaultFont = d;
}

} // namespace tavlo
