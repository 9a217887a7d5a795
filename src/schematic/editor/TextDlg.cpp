#include "schematic/editor/TextDlg.h"

#include "platform/Codec1252.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Text.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavlo {

int TextRectDlgHeight = 40;

namespace {
template <class T>
T* Named(T* W, const char* Name)
{
    W->setObjectName(QString::fromLatin1(Name));
    return W;
}

TTextDlg*& Instance()
{
    static TTextDlg* d = nullptr;
    return d;
}

void FreeInstance()
{
    delete Instance();
    Instance() = nullptr;
}

// The value label's placeholder in the user's language.
AnsiString ValuePlaceholder()
{
    switch (Language) {
    case 1: return "[Value]";
    case 2: return "[Valeur]";
    default: return "[Wert]";
    }
}
} // namespace

TTextDlg& TextDlg()
{
    if (!Instance()) {
        Instance() = new TTextDlg();
        // Gone before the application that its widgets need.
        qAddPostRoutine(FreeInstance);
    }
    return *Instance();
}

TTextDlg::TTextDlg(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("TextDlg"));
    setWindowTitle(QStringLiteral("Texteigenschaften"));
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Text"), this), "GroupBox1");
    E_Text = Named(new QLineEdit(GroupBox1), "E_Text");
    E_Text->setMaxLength(254);
    Label1 = Named(new QLabel(QStringLiteral("Höhe:"), GroupBox1), "Label1");
    SE_mmHoehe = Named(new QSpinBox(GroupBox1), "SE_mmHoehe");
    SE_mmHoehe->setRange(1, 5000);
    SE_mmHoehe->setValue(40);
    Button1 = Named(new QPushButton(QStringLiteral("&Schriftart..."), GroupBox1), "Button1");
    CB_Rechts = Named(new QCheckBox(QStringLiteral("&Rechtsbündig"), GroupBox1), "CB_Rechts");
    GroupBox2 = Named(new QGroupBox(QStringLiteral("Link"), this), "GroupBox2");
    CB_Link = Named(new QCheckBox(QStringLiteral("Als Ziel freigeben"), GroupBox2), "CB_Link");
    Label3 = Named(new QLabel(QStringLiteral("Ziel:"), GroupBox2), "Label3");
    L_LinkZiel = Named(new QLabel(GroupBox2), "L_LinkZiel");
    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "CancelBtn");
    OKBtn->setDefault(true);

    auto* g1 = new QGridLayout(GroupBox1);
    g1->addWidget(E_Text, 0, 0, 1, 4);
    g1->addWidget(Label1, 1, 0);
    g1->addWidget(SE_mmHoehe, 1, 1);
    g1->addWidget(new QLabel(QStringLiteral("[1/10 mm]"), GroupBox1), 1, 2);
    g1->addWidget(Button1, 1, 3);
    g1->addWidget(CB_Rechts, 2, 0, 1, 4);
    auto* g2 = new QGridLayout(GroupBox2);
    g2->addWidget(CB_Link, 0, 0, 1, 2);
    g2->addWidget(Label3, 1, 0);
    g2->addWidget(L_LinkZiel, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* v = new QVBoxLayout(this);
    v->addWidget(GroupBox1);
    v->addWidget(GroupBox2);
    v->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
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
        {OKBtn, "&OK", "&OK"},
        {CancelBtn, "&Cancel", "&Annuler"},
    };
    for (const TRow& r : rows) {
        const QString t = QString::fromUtf8(en ? r.En : r.Fr);
        if (auto* g = qobject_cast<QGroupBox*>(r.W)) g->setTitle(t);
        else if (auto* l = qobject_cast<QLabel*>(r.W)) l->setText(t);
        else if (auto* b = qobject_cast<QAbstractButton*>(r.W)) b->setText(t);
    }
}

void TTextDlg::FormShow()
{
    // A fixed text (a component's label) keeps its text and links.
    const bool on = E_Text->isEnabled();
    for (QWidget* w : {static_cast<QWidget*>(GroupBox2), static_cast<QWidget*>(CB_Link),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(L_LinkZiel)})
        w->setEnabled(on);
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
    TDialogService::ChooseFont(FontDialog, this);
}

TTextFont TTextDlg::ChosenFont() const
{
    TTextFont f;
    f.Name = QStringToAnsi(FontDialog.Name);
    if (f.Name.size() > 255) f.Name.resize(255);
    f.Height = SE_mmHoehe->value();
    f.Style = static_cast<Byte>((FontDialog.Bold ? 1 : 0) | (FontDialog.Italic ? 2 : 0) |
                                (FontDialog.Underline ? 4 : 0) | (FontDialog.StrikeOut ? 8 : 0));
    f.Color = FontDialog.Color;
    return f;
}

void TTextDlg::SaveToElement(TText* Element)
{
    const TTextFont f = ChosenFont();
    Element->SetTextFont(QStringToAnsi(E_Text->text()), f, f.Height, CB_Rechts->isChecked());
    AnsiString target = QStringToAnsi(L_LinkZiel->text());
    if (target.size() > 255) target.resize(255);
    Element->LinkTarget = target;
    Element->LinkFlag = CB_Link->isChecked() ? 1 : 0;
    StoreAsDefaultFont(Element);
}

void TTextDlg::StoreAsDefaultFont(TText* Element)
{
    const TTextFont f = ChosenFont();
    TDefaultFont d;
    d.Name = f.Name;
    d.Height = f.Height;
    d.Bold = FontDialog.Bold ? 1 : 0;
    d.Italic = FontDialog.Italic ? 1 : 0;
    d.Color = f.Color;
    if (!Element->Undeletable) TextDefaultFont = d;
    else if (Element->TypeCode == etKontakt) ContactDefaultFont = d;
    else if (Element->Text() == ValuePlaceholder()) ValueDefaultFont = d;
    else DesignatorDefaultFont = d;
}

} // namespace tavlo
