/*
 * Lets the user choose, separately for folders and for fonts, between remembering the last used
 * ones and presetting fixed ones, and edits the preset values. LoadSettings copies the global
 * settings into the edit fields and the Fonts array, and the controls change just these copies.
 * The buttons merely end the dialog with a result; the values reach the settings when StoreFolders
 * and StoreFonts are called. The current tab of TC_Font selects the record in Fonts that the
 * height field, the font button and the preview work on, and FUpdating keeps a tab change from
 * being taken for an edit of the height.
 */
#include "schematic/app/VorgabenDlg.h"
#include "shared/widgets/HelpRequest.h"

#include "platform/Codec1252.h"
#include "platform/Colors.h"
#include "platform/Messages.h"
#include "schematic/editor/DialogKit.h"
#include "shared/widgets/DialogService.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavlo {

namespace {
constexpr int kMaxFontName = 255;

} // namespace

// Builds both pages with German texts first and connects the signals near the end, so that adding
// tabs or checking a radio button during the set-up calls none of the handlers. FormCreate then
// replaces the texts for the other languages, and FormShow brings the enabled state in line with
// the radio buttons.
TVorgabenDlg::TVorgabenDlg(QWidget* Owner) : QDialog(Owner)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("VorgabenDlg"));
    setWindowTitle(QStringLiteral("Vorgaben"));
    PageControl1 = Named(new QTabWidget(this), "PageControl1");

    // Working folders.
    TabSheet1 = Named(new QWidget, "TabSheet1");
    // Radio buttons with the same parent exclude each other. This pair belongs to TabSheet1 and
    // the font pair to TabSheet2, so the two choices stay independent.
    RB_VerzMerken = Named(new QRadioButton(QStringLiteral("Zuletzt benutzte Verzeichnisse merken"), TabSheet1), "RB_VerzMerken");
    RB_VerzSetzen =
        Named(new QRadioButton(QStringLiteral("Verzeichnisse bei Programmstart vorbelegen"), TabSheet1), "RB_VerzSetzen");
    Label1 = Named(new QLabel(QStringLiteral("Tavlo-Dateien:"), TabSheet1), "Label1");
    Label2 = Named(new QLabel(QStringLiteral("Export-Dateien:"), TabSheet1), "Label2");
    Label3 = Named(new QLabel(QStringLiteral("Formbl\u00e4tter:"), TabSheet1), "Label3");
    Verz_TVL = Named(new QLineEdit(TabSheet1), "Verz_TVL");
    Verz_Export = Named(new QLineEdit(TabSheet1), "Verz_Export");
    Verz_Formblatt = Named(new QLineEdit(TabSheet1), "Verz_Formblatt");
    B_TVL = Named(new QToolButton(TabSheet1), "B_TVL");
    B_Export = Named(new QToolButton(TabSheet1), "B_Export");
    B_Formblatt = Named(new QToolButton(TabSheet1), "B_Formblatt");
    auto* folders = new QGridLayout;
    // The tag counts from 1 and ties a button to its row: tag 2 is the export folder in grid row
    // 1. B_TVLClick looks the row up by the same numbers, so the order of this list and the cases
    // there must agree.
    int tag = 1;
    for (auto [label, edit, button] : {std::tuple{Label1, Verz_TVL, B_TVL}, std::tuple{Label2, Verz_Export, B_Export},
                                       std::tuple{Label3, Verz_Formblatt, B_Formblatt}}) {
        button->setText(QStringLiteral("..."));
        button->setProperty("Tag", tag);
        edit->setMinimumWidth(300);
        folders->addWidget(label, tag - 1, 0);
        folders->addWidget(edit, tag - 1, 1);
        folders->addWidget(button, tag - 1, 2);
        // A plain copy of the pointer for the lambda, because C++17 does not allow a structured
        // binding to be captured.
        QToolButton* sender = button;
        connect(sender, &QToolButton::clicked, this, [this, sender] { B_TVLClick(sender); });
        ++tag;
    }
    auto* p1 = new QVBoxLayout(TabSheet1);
    p1->addWidget(RB_VerzMerken);
    p1->addWidget(RB_VerzSetzen);
    p1->addSpacing(8);
    p1->addLayout(folders);
    p1->addStretch();
    RB_VerzMerken->setChecked(true);

    // Fonts.
    TabSheet2 = Named(new QWidget, "TabSheet2");
    RB_FontMerken = Named(new QRadioButton(QStringLiteral("Zuletzt benutzte Schriftarten merken"), TabSheet2), "RB_FontMerken");
    RB_FontSetzen =
        Named(new QRadioButton(QStringLiteral("Schriftarten bei Programmstart vorbelegen"), TabSheet2), "RB_FontSetzen");
    TC_Font = Named(new QTabBar(TabSheet2), "TC_Font");
    // The order must match TFontTab, since the tab index is used directly as the index into Fonts.
    for (const char* t : {"Text", "Mengentext", "Kontakt", "Bezeichner", "Wert"}) TC_Font->addTab(QString::fromLatin1(t));
    TC_Font->setExpanding(false);
    Label4 = Named(new QLabel(QStringLiteral("H\u00f6he:"), TabSheet2), "Label4");
    SE_Hoehe = Named(new QSpinBox(TabSheet2), "SE_Hoehe");
    // In tenths of a millimetre, so the field covers 0.1 mm to 500 mm.
    SE_Hoehe->setRange(1, 5000);
    Label5 = Named(new QLabel(QStringLiteral("[1/10 mm]"), TabSheet2), "Label5");
    B_Font = Named(new QPushButton(QStringLiteral("&Schriftart..."), TabSheet2), "B_Font");
    P_Vorschau = Named(new QLabel(TabSheet2), "P_Vorschau");
    // A label does not normally paint its own background; without this the white set in the
    // palette would not show.
    P_Vorschau->setAutoFillBackground(true);
    QPalette pal = P_Vorschau->palette();
    pal.setColor(QPalette::Window, Qt::white);
    P_Vorschau->setPalette(pal);
    P_Vorschau->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    P_Vorschau->setAlignment(Qt::AlignCenter);
    P_Vorschau->setMinimumHeight(70);
    // Mouse events pass through the preview to the frame beneath it.
    P_Vorschau->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* height = new QHBoxLayout;
    height->addWidget(Label4);
    height->addWidget(SE_Hoehe);
    height->addWidget(Label5);
    height->addStretch();
    height->addWidget(B_Font);
    auto* page = new QFrame(TabSheet2);
    page->setFrameStyle(QFrame::StyledPanel);
    auto* pv = new QVBoxLayout(page);
    pv->addLayout(height);
    pv->addWidget(P_Vorschau);
    auto* p2 = new QVBoxLayout(TabSheet2);
    p2->addWidget(RB_FontMerken);
    p2->addWidget(RB_FontSetzen);
    p2->addSpacing(8);
    p2->addWidget(TC_Font);
    p2->setSpacing(0);
    p2->addWidget(page);
    p2->addStretch();
    RB_FontMerken->setChecked(true);

    PageControl1->addTab(TabSheet1, QStringLiteral("Arbeitsverzeichnisse"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Schriftarten"));
    OKBtn = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "CancelBtn");
    OKBtn->setDefault(true);
    auto* v = new QVBoxLayout(this);
    v->addWidget(PageControl1);
    AddButtonRow(v, {}, {OKBtn, CancelBtn});

    BrowseDlg = Named(new QFileDialog(this), "BrowseDlg");
    BrowseDlg->setWindowTitle(QStringLiteral("Arbeitsverzeichnis w\u00e4hlen"));
    BrowseDlg->setFileMode(QFileDialog::Directory);
    BrowseDlg->setOption(QFileDialog::ShowDirsOnly, true);
    BrowseDlg->setOption(QFileDialog::DontUseNativeDialog, true);

    // Gives each tab a defined font for the time before LoadSettings is called.
    for (TDefaultFont& f : Fonts) f = TDefaultFont{"Arial", 40, 0, 0, 0};

    // Both buttons of a pair share one handler, which reads the state of the pair instead of
    // relying on which button was clicked.
    connect(RB_VerzMerken, &QRadioButton::clicked, this, [this] { RB_VerzMerkenClick(); });
    connect(RB_VerzSetzen, &QRadioButton::clicked, this, [this] { RB_VerzMerkenClick(); });
    connect(RB_FontMerken, &QRadioButton::clicked, this, [this] { RB_FontMerkenClick(); });
    connect(RB_FontSetzen, &QRadioButton::clicked, this, [this] { RB_FontMerkenClick(); });
    connect(TC_Font, &QTabBar::currentChanged, this, [this] { TC_FontChange(); });
    connect(SE_Hoehe, &QSpinBox::valueChanged, this, [this] { SE_HoeheChange(); });
    connect(B_Font, &QPushButton::clicked, this, [this] { B_FontClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    FormCreate();
    FormShow();
}

// Replaces the German texts of the constructor for Language 1 and 2 and leaves them for any other
// value. It must run after the pages and the font tabs have been added, because it addresses them
// by index.
void TVorgabenDlg::FormCreate()
{
    if (Language == 1) {
        setWindowTitle(QStringLiteral("Defaults"));
        PageControl1->setTabText(0, QStringLiteral("Directories"));
        RB_VerzMerken->setText(QStringLiteral("Remember last used directories"));
        RB_VerzSetzen->setText(QStringLiteral("Set default directories on start up"));
        Label1->setText(QStringLiteral("Tavlo files:"));
        Label2->setText(QStringLiteral("Export files:"));
        Label3->setText(QStringLiteral("form files:"));
        PageControl1->setTabText(1, QStringLiteral("Fonts"));
        RB_FontMerken->setText(QStringLiteral("Remember last used fonts"));
        RB_FontSetzen->setText(QStringLiteral("Set fonts on start up"));
        const char* tabs[] = {"Label", "TextRect", "Contact", "Identifier", "Value"};
        // The list needs one caption for each TFontTab value. The captions do double duty:
        // RefreshPreview shows the current one as its sample text.
        for (int i = 0; i < FontTabCount; ++i) TC_Font->setTabText(i, QString::fromLatin1(tabs[i]));
        Label4->setText(QStringLiteral("Height:"));
        B_Font->setText(QStringLiteral("Font..."));
        CancelBtn->setText(QStringLiteral("&Cancel"));
    } else if (Language == 2) {
        setWindowTitle(QStringLiteral("D\u00e9faut"));
        PageControl1->setTabText(0, QStringLiteral("R\u00e9pertoires"));
        RB_VerzMerken->setText(QStringLiteral("Rappeler dernier r\u00e9pertoire utilis\u00e9s"));
        RB_VerzSetzen->setText(QStringLiteral("Utiliser r\u00e9pertoire par d\u00e9faut au d\u00e9marrage"));
        Label1->setText(QStringLiteral("Fichiers Tavlo:"));
        Label2->setText(QStringLiteral("Fichiers Export:"));
        Label3->setText(QStringLiteral("Fichiers Formes:"));
        PageControl1->setTabText(1, QStringLiteral("Fontes"));
        RB_FontMerken->setText(QStringLiteral("Rappeler derni\u00e8res fontes utilis\u00e9es"));
        RB_FontSetzen->setText(QStringLiteral("Utiliser fontes au d\u00e9marrage"));
        const char16_t* tabs[] = {u"Texte", u"Texte-Long", u"Contact", u"Identificateur", u"Valeur"};
        for (int i = 0; i < FontTabCount; ++i) TC_Font->setTabText(i, QString::fromUtf16(tabs[i]));
        Label4->setText(QStringLiteral("Hauteur:"));
        B_Font->setText(QStringLiteral("Fonte..."));
        CancelBtn->setText(QStringLiteral("&Annuler"));
    }
}

void TVorgabenDlg::showEvent(QShowEvent* Event)
{
    // The radio buttons are public and may have been set from code while the dialog was hidden, so
    // the enabled state is renewed before it appears.
    FormShow();
    QDialog::showEvent(Event);
}

// setChecked does not emit clicked, so the two click handlers are called directly to apply the
// present state.
void TVorgabenDlg::FormShow()
{
    RB_VerzMerkenClick();
    RB_FontMerkenClick();
}

// The folder fields can be used only while presetting is chosen. Disabling them keeps their texts,
// so switching back and forth loses nothing.
void TVorgabenDlg::RB_VerzMerkenClick()
{
    const bool preset = RB_VerzSetzen->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, Verz_TVL, Verz_Export, Verz_Formblatt,
                                                      B_TVL, B_Export, B_Formblatt})
        w->setEnabled(preset);
}

// Does the same for the font controls, but leaves TC_Font itself enabled: the tabs can still be
// switched to look at the fonts while the last used ones are remembered.
void TVorgabenDlg::RB_FontMerkenClick()
{
    const bool preset = RB_FontSetzen->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Label4, Label5, SE_Hoehe, B_Font, P_Vorschau}) w->setEnabled(preset);
    // Grey captions mark the tabs as inactive although they still react to clicks.
    const QColor text = preset ? ToQColor(0x000000) : ToQColor(0xC0C0C0);
    for (int i = 0; i < TC_Font->count(); ++i) TC_Font->setTabTextColor(i, text);
}

// The label is appended as it stands, colon included: in English the first row gives "Please
// select a default-directory for Tavlo files:".
QString TVorgabenDlg::BrowseCaption(const QString& Label)
{
    switch (Language) {
    case 1: return QStringLiteral("Please select a default-directory for ") + Label;
    case 2: return QStringLiteral("S\u00e9lectionnez s\u00b4il vous plait un r\u00e9pertoire par d\u00e9faut pour ") + Label;
    default: return QStringLiteral("Bitte w\u00e4hlen Sie ein Arbeitsverzeichnis f\u00fcr ") + Label;
    }
}

// One handler serves the three browse buttons. A null sender, or one without the Tag property,
// yields 0 and falls through to the default case, which does nothing.
void TVorgabenDlg::B_TVLClick(QObject* Sender)
{
    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
    switch (Sender ? Sender->property("Tag").toInt() : 0) {
    case 1: label = Label1, edit = Verz_TVL; break;
    case 2: label = Label2, edit = Verz_Export; break;
    case 3: label = Label3, edit = Verz_Formblatt; break;
    default: return;
    }
    // The browse dialog's caption is the line that tells what to choose;
    // a folder dialog here shows it as its title.
    BrowseDlg->setWindowTitle(BrowseCaption(label->text()));
    // Browsing starts from the folder now in the field. The field changes only after a confirmed
    // choice, so a cancelled dialog leaves it as it was.
    BrowseDlg->setDirectory(edit->text());
    if (TDialogService::Execute(*BrowseDlg) != mrOk) return;
    const QStringList chosen = BrowseDlg->selectedFiles();
    if (!chosen.isEmpty()) edit->setText(chosen.front());
}

// Brings the height field and the preview in line with the newly selected tab. The index is
// checked first because a tab bar reports -1 when no tab is current.
void TVorgabenDlg::TC_FontChange()
{
    const int tab = TC_Font->currentIndex();
    if (tab < 0 || tab >= FontTabCount) return;
    // setValue raises valueChanged, and SE_HoeheChange would write the shown value back into the
    // record. That matters when the spin box limits it: a stored height of 0 is shown as 1, yet
    // stays 0 until the user edits it.
    ++FUpdating;
    SE_Hoehe->setValue(Fonts[static_cast<size_t>(tab)].Height);
    --FUpdating;
    RefreshPreview();
}

// Stores the height in the record of the current tab. The preview needs no refresh, because it is
// drawn at a fixed size that does not depend on the height.
void TVorgabenDlg::SE_HoeheChange()
{
    const int tab = TC_Font->currentIndex();
    if (FUpdating || tab < 0 || tab >= FontTabCount) return;
    Fonts[static_cast<size_t>(tab)].Height = SE_Hoehe->value();
}

// Draws the caption of the current tab in that tab's font, style and colour. The 24 points are
// fixed, so a text height of 1 or of 5000 gives a sample of the same size.
void TVorgabenDlg::RefreshPreview()
{
    const int tab = TC_Font->currentIndex();
    if (tab < 0 || tab >= FontTabCount) return;
    const TDefaultFont& f = Fonts[static_cast<size_t>(tab)];
    P_Vorschau->setText(TC_Font->tabText(tab));
    QFont font(AnsiToQString(f.Name));
    font.setPointSize(24);
    font.setBold(f.Bold != 0);
    font.setItalic(f.Italic != 0);
    P_Vorschau->setFont(font);
    QPalette pal = P_Vorschau->palette();
    // Without a colour group this sets the colour for the disabled state too, so the sample keeps
    // its font colour while the label is disabled.
    pal.setColor(QPalette::WindowText, ToQColor(f.Color));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, ToQColor(f.Color));
    P_Vorschau->setPalette(pal);
}

// Works on a reference into Fonts, so an accepted choice changes this dialog's copy at once but
// not the global settings.
void TVorgabenDlg::B_FontClick()
{
    const int tab = TC_Font->currentIndex();
    if (tab < 0 || tab >= FontTabCount) return;
    TDefaultFont& f = Fonts[static_cast<size_t>(tab)];
    // The font chooser of the other dialogs: name, colour and style. The
    // size chosen there is not used: the height comes from SE_Hoehe.
    TFontChoice c;
    // The chooser opens with the tab's present values, and they also remain for whatever the user
    // leaves unchanged there.
    c.Name = AnsiToQString(f.Name);
    c.Bold = f.Bold != 0;
    c.Italic = f.Italic != 0;
    c.Color = f.Color;
    c.Size = 24;
    // On cancel the method returns before anything is written to the record.
    if (!TDialogService::ChooseFont(c, Language, this)) return;
    // The name is cut after its conversion to code-page bytes, so the limit counts bytes: a name
    // of 300 bytes keeps its first 255.
    f.Name = QStringToAnsi(c.Name).substr(0, kMaxFontName);
    f.Color = c.Color;
    f.Bold = c.Bold ? 1 : 0;
    f.Italic = c.Italic ? 1 : 0;
    RefreshPreview();
}

// Overwrites the folder fields and all five font records, including edits that have not been
// stored. The radio buttons are not touched.
void TVorgabenDlg::LoadSettings()
{
    Verz_TVL->setText(DocumentDir);
    Verz_Export->setText(ExportDir);
    Verz_Formblatt->setText(FormSheetDir);
    Fonts[ftText] = TextDefaultFont;
    Fonts[ftTextRect] = TextRectDefaultFont;
    Fonts[ftContact] = ContactDefaultFont;
    Fonts[ftDesignator] = DesignatorDefaultFont;
    Fonts[ftValue] = ValueDefaultFont;
}

// Const because it changes no member: the targets are the global settings. The texts go over as
// they stand in the fields, whether typed or chosen by browsing.
void TVorgabenDlg::StoreFolders() const
{
    DocumentDir = Verz_TVL->text();
    ExportDir = Verz_Export->text();
    FormSheetDir = Verz_Formblatt->text();
}

// The counterpart of the font half of LoadSettings. A new font tab needs an entry in TFontTab, a
// caption in each language, and a line both there and here.
void TVorgabenDlg::StoreFonts() const
{
    TextDefaultFont = Fonts[ftText];
    TextRectDefaultFont = Fonts[ftTextRect];
    ContactDefaultFont = Fonts[ftContact];
    DesignatorDefaultFont = Fonts[ftDesignator];
    ValueDefaultFont = Fonts[ftValue];
}

} // namespace tavlo
