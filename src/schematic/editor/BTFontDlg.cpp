/*
 * Builds the inscription dialog and keeps its small component preview in step with the chosen
 * fonts and heights. A new height in a spin box and a new font from the chooser both end in the
 * same two change handlers, which convert tenths of a millimetre into preview pixels and restyle
 * the label; the designator's handler also moves it. The handlers read the spin boxes, the labels
 * and the component outline, so they can run only once those controls exist. The results stay in
 * public members for the caller to read after the dialog closes.
 */
#include "schematic/editor/BTFontDlg.h"
#include "shared/widgets/HelpRequest.h"

#include "platform/Colors.h"
#include "platform/Numerics.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/objects/ElementSettings.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdlib>

namespace tavlo {

TBTFontDlg::TBTFontDlg(QWidget* Owner) : QDialog(Owner)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("BTFontDlg"));
    setWindowTitle(QStringLiteral("Bauteilbeschriftung"));
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Bezeichner"), this), "GroupBox1");
    Label1 = Named(new QLabel(QStringLiteral("H\u00f6he:"), GroupBox1), "Label1");
    SE_Bez_mmHoehe = Named(new QSpinBox(GroupBox1), "SE_Bez_mmHoehe");
    B_Bez = Named(new QPushButton(QStringLiteral("&Schriftart..."), GroupBox1), "B_Bez");
    GroupBox2 = Named(new QGroupBox(QStringLiteral("Wert"), this), "GroupBox2");
    Label5 = Named(new QLabel(QStringLiteral("H\u00f6he:"), GroupBox2), "Label5");
    SE_Wert_mmHoehe = Named(new QSpinBox(GroupBox2), "SE_Wert_mmHoehe");
    B_Wert = Named(new QPushButton(QStringLiteral("&Schriftart..."), GroupBox2), "B_Wert");
    // The values are set before the signals are connected, so no handler runs on the half-built
    // form; FormCreate draws the first preview. The lower bound of 1 still gives a visible font: 1
    // converts to 1.3 and rounds to one pixel.
    for (QSpinBox* s : {SE_Bez_mmHoehe, SE_Wert_mmHoehe}) {
        s->setRange(1, 10000);
        s->setValue(24);
    }
    // Without this, a focused font button would take over the default role and Enter would open
    // the font chooser instead of pressing OK.
    for (QPushButton* b : {B_Bez, B_Wert}) b->setAutoDefault(false);
    GroupBox3 = Named(new QGroupBox(QStringLiteral("Vorschau"), this), "GroupBox3");
    // The preview is placed by hand: the designator's place follows its
    // height.
    Panel2 = Named(new QFrame(GroupBox3), "Panel2");
    Panel2->setFixedSize(200, 170);
    Panel2->setFrameShape(QFrame::Box);
    Panel2->setAutoFillBackground(true);
    QPalette white = Panel2->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Panel2->setPalette(white);
    // The wire must be created before SH_Rect, because later siblings are stacked on top. The
    // filled outline then covers the wire between x 65 and 135, leaving a lead on either side.
    // Both are centred on y 93: 92 + 1 for the wire, 80 + 13 for the outline.
    Shape2 = Named(new QFrame(Panel2), "Shape2");
    Shape2->setGeometry(20, 92, 160, 2);
    Shape2->setFrameShape(QFrame::HLine);
    SH_Rect = Named(new QFrame(Panel2), "SH_Rect");
    SH_Rect->setGeometry(65, 80, 70, 26);
    SH_Rect->setFrameShape(QFrame::Box);
    SH_Rect->setLineWidth(2);
    SH_Rect->setAutoFillBackground(true);
    L_Bez = Named(new QLabel(QStringLiteral("R1"), Panel2), "L_Bez");
    L_Wert = Named(new QLabel(QStringLiteral("4k7"), Panel2), "L_Wert");
    // Only the x position lasts; SE_Bez_mmHoeheChange computes a new y as soon as FormCreate runs.
    L_Bez->move(SH_Rect->x(), 40);
    // The value's top edge stays at 80 + 26 + 4 = 110 for every height, since a larger font grows
    // downwards, away from the outline.
    L_Wert->move(SH_Rect->x(), SH_Rect->y() + SH_Rect->height() + 4);
    GroupBox4 = Named(new QGroupBox(QStringLiteral("Anwenden auf"), this), "GroupBox4");
    RB_Alles = Named(new QRadioButton(QStringLiteral("Gesamtes Projekt"), GroupBox4), "RB_Alles");
    RB_Seite = Named(new QRadioButton(QStringLiteral("Aktuelle Seite"), GroupBox4), "RB_Seite");
    RB_Markierte = Named(new QRadioButton(QStringLiteral("Markierte Bauteile"), GroupBox4), "RB_Markierte");
    // Sharing GroupBox4 as parent is what makes the three buttons exclude each other, so checking
    // this one is enough to define the starting scope.
    RB_Markierte->setChecked(true);
    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "CancelBtn");
    OKBtn->setDefault(true);

    auto* g1 = new QGridLayout(GroupBox1);
    g1->addWidget(Label1, 0, 0);
    g1->addWidget(SE_Bez_mmHoehe, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("[1/10 mm]"), GroupBox1), 0, 2);
    g1->addWidget(B_Bez, 1, 0, 1, 3);
    auto* g2 = new QGridLayout(GroupBox2);
    g2->addWidget(Label5, 0, 0);
    g2->addWidget(SE_Wert_mmHoehe, 0, 1);
    g2->addWidget(new QLabel(QStringLiteral("[1/10 mm]"), GroupBox2), 0, 2);
    g2->addWidget(B_Wert, 1, 0, 1, 3);
    auto* g3 = new QVBoxLayout(GroupBox3);
    g3->addWidget(Panel2);
    auto* g4 = new QVBoxLayout(GroupBox4);
    g4->addWidget(RB_Alles);
    g4->addWidget(RB_Seite);
    g4->addWidget(RB_Markierte);
    auto* left = new QVBoxLayout;
    left->addWidget(GroupBox1);
    left->addWidget(GroupBox2);
    left->addWidget(GroupBox4);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(GroupBox3);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    AddButtonRow(v, {}, {OKBtn, CancelBtn});

    // The handlers take no argument and read the spin box themselves, so they can also be called
    // directly. That matters because valueChanged is not emitted when a value is set that the box
    // already holds.
    connect(SE_Bez_mmHoehe, &QSpinBox::valueChanged, this, [this] { SE_Bez_mmHoeheChange(); });
    connect(SE_Wert_mmHoehe, &QSpinBox::valueChanged, this, [this] { SE_Wert_mmHoeheChange(); });
    connect(B_Bez, &QPushButton::clicked, this, [this] { B_BezClick(); });
    connect(B_Wert, &QPushButton::clicked, this, [this] { B_WertClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // This has to come last: it writes to nearly all the captions and runs both height handlers.
    FormCreate();
}

// Replaces the constructor's German captions when Language is 1 (English) or 2 (French); any other
// value leaves them as they are. It then runs both handlers to bring the preview in line with the
// starting heights and fonts.
void TBTFontDlg::FormCreate()
{
    if (Language == 1 || Language == 2) {
        const bool en = Language == 1;
        setWindowTitle(QStringLiteral("Inscription"));
        GroupBox1->setTitle(QString::fromUtf8(en ? "Identifier" : "Identificateur"));
        Label1->setText(QString::fromUtf8(en ? "Height:" : "Hauteur:"));
        Label5->setText(Label1->text());
        B_Bez->setText(QString::fromUtf8(en ? "Font..." : "Fonte..."));
        B_Wert->setText(B_Bez->text());
        GroupBox2->setTitle(QString::fromUtf8(en ? "Value" : "Valeur"));
        GroupBox3->setTitle(QString::fromUtf8(en ? "Preview" : "Vue préliminaire"));
        GroupBox4->setTitle(QString::fromUtf8(en ? "Apply to" : "Appliquer à"));
        RB_Alles->setText(QString::fromUtf8(en ? "Whole project" : "Tout le projet"));
        RB_Seite->setText(QString::fromUtf8(en ? "Current site" : "Site courant"));
        RB_Markierte->setText(QString::fromUtf8(en ? "Selected components" : "Composants sélectionnés"));
        OKBtn->setText(QStringLiteral("&OK"));
        CancelBtn->setText(QString::fromUtf8(en ? "&Cancel" : "&Annuler"));
    }
    SE_Bez_mmHoeheChange();
    SE_Wert_mmHoeheChange();
}

// One millimetre is 13 preview pixels (39 / 3). The starting value 24 gives 2.4 / 3 * 39 = 31.2,
// so the result is -31. Dividing by 10.0 keeps the calculation in floating point.
int TBTFontDlg::PreviewFontHeight(int Value) { return -Round(Value / 10.0 / 3.0 * 39.0); }

// Gives a preview label its typeface, style, colour and pixel height. Font.Size is not used, so
// the size picked in the chooser has no effect on the preview.
void TBTFontDlg::ApplyFont(QLabel* Label, const TFontChoice& Font, int Height)
{
    QFont f(Font.Name);
    f.setBold(Font.Bold);
    f.setItalic(Font.Italic);
    f.setUnderline(Font.Underline);
    f.setStrikeOut(Font.StrikeOut);
    // Height arrives negative, while Qt accepts only pixel sizes above zero; hence the absolute
    // value and the floor of 1.
    f.setPixelSize(std::max(1, std::abs(Height)));
    Label->setFont(f);
    QPalette p = Label->palette();
    p.setColor(QPalette::WindowText, ToQColor(Font.Color));
    Label->setPalette(p);
    // The label is in no layout, so it must be resized by hand or a larger font would be clipped
    // at the old size.
    Label->adjustSize();
}

// Stores the font and reruns the height handler, so the label is rebuilt from the new font and the
// height currently in the spin box.
void TBTFontDlg::SetBezFont(const TFontChoice& Font)
{
    BezFont = Font;
    SE_Bez_mmHoeheChange();
}

void TBTFontDlg::SetWertFont(const TFontChoice& Font)
{
    WertFont = Font;
    SE_Wert_mmHoeheChange();
}

void TBTFontDlg::SE_Bez_mmHoeheChange()
{
    BezFontHeight = PreviewFontHeight(SE_Bez_mmHoehe->value());
    ApplyFont(L_Bez, BezFont, BezFontHeight);
    // The label is anchored at its bottom, so its top rises as the font grows. A tenth is added to
    // the font height for the line, plus a gap of 4: at 31 pixels the top is 80 - 34 - 4 = 42, at
    // 62 pixels it is 80 - 68 - 4 = 8.
    L_Bez->move(L_Bez->x(), SH_Rect->y() - Round(std::abs(BezFontHeight) * 1.1) - 4);
}

void TBTFontDlg::SE_Wert_mmHoeheChange()
{
    WertFontHeight = PreviewFontHeight(SE_Wert_mmHoehe->value());
    ApplyFont(L_Wert, WertFont, WertFontHeight);
}

// The chooser works on a copy, so cancelling leaves BezFont and the preview untouched. The chooser
// opens at size 24 each time, whatever height the spin box holds.
void TBTFontDlg::B_BezClick()
{
    TFontChoice f = BezFont;
    f.Size = 24;
    if (!TDialogService::ChooseFont(f, Language, this)) return;
    SetBezFont(f);
}

// Works like B_BezClick, but for the value's font.
void TBTFontDlg::B_WertClick()
{
    TFontChoice f = WertFont;
    f.Size = 24;
    if (!TDialogService::ChooseFont(f, Language, this)) return;
    SetWertFont(f);
}

} // namespace tavlo
