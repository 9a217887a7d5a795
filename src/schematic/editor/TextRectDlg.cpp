/*
 * Shows a text block's lines, font, height and alignment for editing and writes them back.
 * LoadFromElement fills the widgets and FontDialog, the font chooser changes FontDialog, and
 * SaveToElement reads it all back, lays the block out again and makes its font the default.
 * FontDialog carries the font between these steps, while the height has its own field and also
 * goes to TextDialogsState() whenever it changes.
 */
#include "schematic/editor/TextRectDlg.h"
#include "shared/widgets/HelpRequest.h"

#include "platform/Codec1252.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/editor/TextDlg.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/TextRect.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavlo {

TTextRectDlg& TextRectDlg() { return KeptDialog<TTextRectDlg>(); }

TTextRectDlg::TTextRectDlg(QWidget* Owner) : QDialog(Owner)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("TextRectDlg"));
    setWindowTitle(QStringLiteral("Mengentext"));
    Memo1 = Named(new QPlainTextEdit(this), "Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; }"));
    Memo1->setMinimumSize(360, 160);
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Ausrichtung"), this), "GroupBox1");
    RB_Links = Named(new QRadioButton(QStringLiteral("&Linksb\u00fcndig"), GroupBox1), "RB_Links");
    RB_Zentriert = Named(new QRadioButton(QStringLiteral("&Zentriert"), GroupBox1), "RB_Zentriert");
    RB_Rechts = Named(new QRadioButton(QStringLiteral("&Rechtsb\u00fcndig"), GroupBox1), "RB_Rechts");
    RB_Links->setChecked(true);
    GroupBox2 = Named(new QGroupBox(QStringLiteral("H\u00f6he"), this), "GroupBox2");
    SE_mmHoehe = Named(new QSpinBox(GroupBox2), "SE_mmHoehe");
    // Tenths of a millimetre, so 0.1 mm to 500 mm. The spin box clamps what it is given: a block
    // of height 6000 loads as 5000 and is saved so.
    SE_mmHoehe->setRange(1, 5000);
    // Set before valueChanged is connected below, so building the dialog leaves TextRectHeight
    // alone.
    SE_mmHoehe->setValue(40);
    Button1 = Named(new QPushButton(QStringLiteral("&Schriftart..."), this), "Button1");
    Button1->setAutoDefault(false);
    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "CancelBtn");
    OKBtn->setAutoDefault(false);

    auto* g1 = new QVBoxLayout(GroupBox1);
    g1->addWidget(RB_Links);
    g1->addWidget(RB_Zentriert);
    g1->addWidget(RB_Rechts);
    auto* g2 = new QHBoxLayout(GroupBox2);
    g2->addWidget(SE_mmHoehe);
    g2->addWidget(new QLabel(QStringLiteral("[1/10 mm]"), GroupBox2));
    auto* side = new QVBoxLayout;
    side->addWidget(GroupBox1);
    side->addWidget(GroupBox2);
    side->addWidget(Button1);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Memo1, 1);
    top->addLayout(side);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    AddButtonRow(v, {}, {OKBtn, CancelBtn});

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // The text-block tool gives new blocks the height last set here.
    connect(SE_mmHoehe, &QSpinBox::valueChanged, this, [](int V) { TextDialogsState().TextRectHeight = V; });
    // Closing only reports the result; the element is written by SaveToElement alone. A changed
    // height has by then reached TextDialogsState() and stays there even after Cancel.
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    FormCreate();
}

// Replaces the constructor's German texts with English (Language 1) or French (2); other values
// leave them as they are. It needs the widgets built, so the constructor calls it last.
void TTextRectDlg::FormCreate()
{
    if (Language != 1 && Language != 2) return;
    const bool en = Language == 1;
    setWindowTitle(QString::fromUtf8(en ? "Textrect" : "Texte-Long"));
    GroupBox1->setTitle(QString::fromUtf8(en ? "Alignment" : "Alignement"));
    RB_Links->setText(QString::fromUtf8(en ? "Left" : "Gauche"));
    RB_Zentriert->setText(QString::fromUtf8(en ? "Center" : "Centrer"));
    RB_Rechts->setText(QString::fromUtf8(en ? "Right" : "Droite"));
    GroupBox2->setTitle(QString::fromUtf8(en ? "Height" : "Hauteur"));
    Button1->setText(QString::fromUtf8(en ? "&Font..." : "&Fonte..."));
    OKBtn->setText(QStringLiteral("&OK"));
    CancelBtn->setText(QString::fromUtf8(en ? "&Cancel" : "&Annuler"));
}

void TTextRectDlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

void TTextRectDlg::FormShow()
{
    // An empty or one-line text is selected so that typing replaces it. From two lines on, one key
    // would wipe the whole block, so those stay unselected.
    if (Memo1->document()->blockCount() < 2) Memo1->selectAll();
    Memo1->setFocus();
}

// Previews the chosen face in the memo at a fixed 8 points, whatever the height field says; the
// colour is not shown either.
void TTextRectDlg::ShowMemoFont()
{
    QFont f(FontDialog.Name);
    f.setPointSize(8);
    f.setBold(FontDialog.Bold);
    f.setItalic(FontDialog.Italic);
    f.setUnderline(FontDialog.Underline);
    f.setStrikeOut(FontDialog.StrikeOut);
    Memo1->setFont(f);
}

void TTextRectDlg::Button1Click()
{
    // Size is only what the chooser starts with. The saved height comes from SE_mmHoehe, so a size
    // picked there has no effect on the block.
    FontDialog.Size = 24;
    if (TDialogService::ChooseFont(FontDialog, Language, this)) ShowMemoFont();
}

int TTextRectDlg::Alignment() const
{
    if (RB_Zentriert->isChecked()) return 2;
    if (RB_Rechts->isChecked()) return 1;
    return 0;
}

// Values other than 1 and 2 select left, so a byte such as 7 would be saved back as 0.
void TTextRectDlg::SetAlignment(int Value)
{
    if (Value == 2) RB_Zentriert->setChecked(true);
    else if (Value == 1) RB_Rechts->setChecked(true);
    else RB_Links->setChecked(true);
}

void TTextRectDlg::LoadFromElement(const TTextRect* Element)
{
    QStringList lines;
    for (const AnsiString& l : Element->Lines) lines << AnsiToQString(l);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    FontDialog = FontChoiceOf(Element->Font);
    ShowMemoFont();
    // Emits valueChanged when the height differs from the one shown, so loading a block also sets
    // the height for new blocks.
    SE_mmHoehe->setValue(Element->Font.Height);
    SetAlignment(Element->Alignment);
}

void TTextRectDlg::SaveToElement(TTextRect* Element)
{
    Element->Lines.clear();
    const QString text = Memo1->toPlainText();
    // Splitting an empty string would give one empty line; the test keeps an empty memo as a block
    // without lines. A trailing line break does count: "a" plus a break gives two lines.
    if (!text.isEmpty()) {
        for (const QString& l : text.split(QLatin1Char('\n'))) {
            AnsiString a = QStringToAnsi(l);
            // Cut after the conversion, because the limit counts stored bytes; the rest of the
            // line is dropped without a message.
            if (a.size() > static_cast<std::size_t>(MaxTextRectLine)) a.resize(MaxTextRectLine);
            Element->Lines.push_back(a);
        }
    }
    TTextFont f;
    f.Name = QStringToAnsi(FontDialog.Name);
    if (f.Name.size() > 255) f.Name.resize(255);
    f.Height = SE_mmHoehe->value();
    f.Style = FontStyleBits(FontDialog);
    f.Color = FontDialog.Color;
    Element->Font = f;
    Element->Alignment = static_cast<Byte>(Alignment());
    // Lines, font and alignment must be set before these two calls, which get nothing but the
    // element itself.
    Element->BuildLines();
    Element->LayoutLines();
    // Underline and strikeout are not passed on to the default font.
    TDefaultFont d;
    d.Name = f.Name;
    d.Height = f.Height;
    d.Bold = FontDialog.Bold ? 1 : 0;
    d.Italic = FontDialog.Italic ? 1 : 0;
    d.Color = f.Color;
    TextRectDefaultFont = d;
}

} // namespace tavlo
