/*
 * Builds the window in which the user sets up a Gerber export and turns its controls into a
 * TGerberOptions value. The controls are the only store of these settings: Options() reads them
 * afresh at each call. A chosen layer goes through LayerClick, which has the layer's rules applied
 * to a copy of the options, writes the affected checks back and then enables the controls that
 * suit the layer. The constructor must have made all controls before FormCreate sets the language
 * and the first state. The caller sets the panel colours before it shows the dialog and reads
 * Options() after OK.
 */
#include "layout/app/GerberDlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"
#include "layout/app/LaySpinEdit.h"
#include "platform/Colors.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <cmath>

namespace mobrik {

namespace {

// The captions hold umlauts, so the literals are read as UTF-8; a plain Latin-1 conversion would
// garble "Lötstop".
QString U(const char* Text) { return QString::fromUtf8(Text); }

// Both mask offsets get the same limits, 0.01 to 9.99. The step of 0.01 needs the two decimal
// places, or a single step would not show.
TLaySpinEdit* OffsetEdit(QWidget* Parent, const char* Name)
{
    auto* e = Named(new TLaySpinEdit(Parent), Name);
    e->Min = 0.01f;
    e->Max = 9.99f;
    e->Step = 0.01f;
    e->NachkommaStellen = 2;
    return e;
}

// A small colour sample beside a layer's button. Without autoFillBackground the frame would not
// paint its Window colour, the one SetLayerColors changes.
QFrame* ColourPanel(QWidget* Parent, const char* Name)
{
    auto* p = Named(new QFrame(Parent), Name);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    p->setFixedSize(16, 16);
    p->setAutoFillBackground(true);
    return p;
}

} // namespace

// Each control is created with a parent, so Qt deletes it with the dialog. The context help hint
// gives the title bar the button whose event is caught in event().
TGerberDlg::TGerberDlg(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint)
{
    setObjectName(QStringLiteral("GerberDlg"));
    setWindowTitle(U("Gerber-Format exportieren"));

    GroupBox1 = Named(new QGroupBox(U("Layer"), this), "GroupBox1");
    K1 = Named(new QRadioButton(U("K1"), GroupBox1), "K1");
    B1 = Named(new QRadioButton(U("B1"), GroupBox1), "B1");
    LStop1 = Named(new QRadioButton(U("Lötstop K1"), GroupBox1), "LStop1");
    K2 = Named(new QRadioButton(U("K2"), GroupBox1), "K2");
    B2 = Named(new QRadioButton(U("B2"), GroupBox1), "B2");
    LStop2 = Named(new QRadioButton(U("Lötstop K2"), GroupBox1), "LStop2");
    P_K1 = ColourPanel(GroupBox1, "P_K1");
    P_B1 = ColourPanel(GroupBox1, "P_B1");
    P_K2 = ColourPanel(GroupBox1, "P_K2");
    P_B2 = ColourPanel(GroupBox1, "P_B2");
    // The six buttons share GroupBox1 as parent, so Qt keeps them exclusive. One is checked here
    // because FormCreate takes the first state from the checked layer.
    K1->setChecked(true);
    {
        auto* g = new QGridLayout(GroupBox1);
        g->addWidget(P_K1, 0, 0);
        g->addWidget(K1, 0, 1);
        g->addWidget(P_K2, 0, 2);
        g->addWidget(K2, 0, 3);
        g->addWidget(P_B1, 1, 0);
        g->addWidget(B1, 1, 1);
        g->addWidget(P_B2, 1, 2);
        g->addWidget(B2, 1, 3);
        g->addWidget(LStop1, 2, 1);
        g->addWidget(LStop2, 2, 3);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
    }

    GroupBox2 = Named(new QGroupBox(U("Optionen"), this), "GroupBox2");
    Spiegeln = Named(new QCheckBox(U("Ausgabe &spiegeln"), GroupBox2), "Spiegeln");
    Umriss = Named(new QCheckBox(U("&Platinenumriss"), GroupBox2), "Umriss");
    BohrungenFrei = Named(new QCheckBox(U("Boh&rungen freistanzen"), GroupBox2), "BohrungenFrei");
    Koernen = Named(new QCheckBox(U("als &Körnung"), GroupBox2), "Koernen");
    Koernen->setEnabled(false);
    {
        auto* v = new QGridLayout(GroupBox2);
        v->addWidget(Spiegeln, 0, 0);
        v->addWidget(Umriss, 1, 0);
        v->addWidget(BohrungenFrei, 0, 1);
        v->addWidget(Koernen, 1, 1);
    }

    GB_Loetstop = Named(new QGroupBox(U("Optionen für Lotstopmaske"), this), "GB_Loetstop");
    L_Offset = Named(new QLabel(U("Offset [mm] :"), GB_Loetstop), "L_Offset");
    CB_Loetaugen = Named(new QCheckBox(U("Lötaugen"), GB_Loetstop), "CB_Loetaugen");
    SE_LAOffset = OffsetEdit(GB_Loetstop, "SE_LAOffset");
    CB_SMDPads = Named(new QCheckBox(U("SMD-Pads"), GB_Loetstop), "CB_SMDPads");
    SE_SMDOffset = OffsetEdit(GB_Loetstop, "SE_SMDOffset");
    Invertieren = Named(new QCheckBox(U("&Invertierte Ausgabe"), GB_Loetstop), "Invertieren");
    // These checks stay set while the boxes are disabled, so Options() can report them for a layer
    // that does not offer them.
    CB_Loetaugen->setChecked(true);
    CB_SMDPads->setChecked(true);
    {
        auto* g = new QGridLayout(GB_Loetstop);
        g->addWidget(L_Offset, 0, 1);
        g->addWidget(CB_Loetaugen, 1, 0);
        g->addWidget(SE_LAOffset, 1, 1);
        g->addWidget(CB_SMDPads, 2, 0);
        g->addWidget(SE_SMDOffset, 2, 1);
        g->addWidget(Invertieren, 3, 0, 1, 2);
    }

    Label3 = Named(new QLabel(U("Das Layout wird im Extended-Gerber-Format RS-274X exportiert."), this), "Label3");
    Label3->setWordWrap(true);
    OKBtn = Named(new QPushButton(U("&Exportdatei erstellen..."), this), "OKBtn");
    CancelBtn = Named(new QPushButton(U("S&chließen"), this), "CancelBtn");
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addWidget(GB_Loetstop);
    layout->addWidget(Label3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    // Only a click of the user runs the handlers (setChecked from code does not).
    connect(K1, &QRadioButton::clicked, this, [this] { K1Click(); });
    connect(B1, &QRadioButton::clicked, this, [this] { B1Click(); });
    connect(LStop1, &QRadioButton::clicked, this, [this] { LStop1Click(); });
    connect(K2, &QRadioButton::clicked, this, [this] { K2Click(); });
    connect(B2, &QRadioButton::clicked, this, [this] { B2Click(); });
    connect(LStop2, &QRadioButton::clicked, this, [this] { LStop2Click(); });
    connect(BohrungenFrei, &QCheckBox::clicked, this, [this] { BohrungenFreiClick(); });

    // Comes last: it reads and writes nearly every control made above, and a null pointer would be
    // used if it ran sooner.
    FormCreate();
}

void TGerberDlg::FormCreate()
{
    if (Language == 1) SetEnglishTexts();
    // The first state is the checked layer's, as a click on it gives: copper
    // side 1 is seen from the side it is printed on, so it is not mirrored.
    LayerClick(Layer());
    // Starting offsets in mm, inside the range set by OffsetEdit. A later change of layer leaves
    // them alone, so what the user types survives it.
    SE_LAOffset->SetValue(0.3f);
    SE_SMDOffset->SetValue(0.1f);
}

// Changes captions only; object names and checks stay. "Offset [mm] :" and "SMD-Pads" are not set
// here, as they read the same in both languages.
void TGerberDlg::SetEnglishTexts()
{
    setWindowTitle(U("Gerber export"));
    GroupBox1->setTitle(U("Export"));
    K1->setText(U("C1"));
    B1->setText(U("S1"));
    LStop1->setText(U("Solder mask C1"));
    K2->setText(U("C2"));
    B2->setText(U("S2"));
    LStop2->setText(U("Solder mask C2"));
    GroupBox2->setTitle(U("Options"));
    Spiegeln->setText(U("Mirror"));
    Umriss->setText(U("Board outline"));
    BohrungenFrei->setText(U("Punch drill holes"));
    Koernen->setText(U("Mark drill holes"));
    GB_Loetstop->setTitle(U("Options for solder mask"));
    CB_Loetaugen->setText(U("&Pads"));
    Invertieren->setText(U("&Inverting output"));
    Label3->setText(U("Mobrik exports Extended-Gerber-Format RS-274X."));
    OKBtn->setText(U("Create exp&ort file..."));
    CancelBtn->setText(U("&Close"));
}

// Options() already holds the new layer when a click leads here, since the button is checked by
// then. Of what SelectGerberLayer changes, only mirroring and outline are written back to the
// controls; another field that is to follow the layer needs its own line here.
void TGerberDlg::LayerClick(TGerberLayer L)
{
    TGerberOptions o = Options();
    SelectGerberLayer(o, L);
    Spiegeln->setChecked(o.Spiegeln);
    Umriss->setChecked(o.Umriss);
    EnableOptions(GerberDrillOptions(L));
}

// Koernen depends on BohrungenFrei: it takes its check from the updated options and can be used
// only while the other is on. The layer needs no test, because a disabled box cannot be clicked.
void TGerberDlg::BohrungenFreiClick()
{
    TGerberOptions o = Options();
    SetBohrungenFrei(o, BohrungenFrei->isChecked());
    Koernen->setChecked(o.Koernen);
    Koernen->setEnabled(o.BohrungenFrei);
}

// The drill options and the mask options exclude each other: Drill true enables the first set and
// disables the second. Koernen needs both conditions, so with Drill true and BohrungenFrei
// unchecked it stays disabled. No check is cleared, and a choice is there again when its layer
// comes back.
void TGerberDlg::EnableOptions(bool Drill)
{
    BohrungenFrei->setEnabled(Drill);
    Koernen->setEnabled(Drill && BohrungenFrei->isChecked());
    // The list's type is spelled out because labels, check boxes and spin edits have no common
    // pointer type the compiler could deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{L_Offset, Invertieren, CB_Loetaugen, CB_SMDPads, SE_LAOffset,
                                                     SE_SMDOffset})
        w->setEnabled(!Drill);
    // The edits carry colours of their own: grey on grey while the offsets do not apply, bright on
    // black while they do.
    for (TLaySpinEdit* e : {SE_LAOffset, SE_SMDOffset}) {
        e->SetEditTextColor(Drill ? TColor(0xC0C0C0) : TColor(0x00FFFF));
        e->SetEditBKColor(Drill ? TColor(0x808080) : TColor(0));
    }
}

// The order is K1, B1, K2, B2, not the left to right order of the grid. The two mask layers have
// no panel. Each palette is copied, changed and set again, as palette() gives read-only access.
void TGerberDlg::SetLayerColors(TColor K1Color, TColor B1Color, TColor K2Color, TColor B2Color)
{
    const std::pair<QFrame*, TColor> panels[] = {{P_K1, K1Color}, {P_B1, B1Color}, {P_K2, K2Color}, {P_B2, B2Color}};
    for (const auto& [panel, colour] : panels) {
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, ToQColor(colour));
        panel->setPalette(p);
    }
}

// Reads back the same palette role that SetLayerColors writes.
TColor TGerberDlg::PanelColor(const QFrame* Panel) { return FromQColor(Panel->palette().color(QPalette::Window)); }

// K1 is the answer when no other button is checked, so the result is a valid layer in every case.
TGerberLayer TGerberDlg::Layer() const
{
    if (B1->isChecked()) return TGerberLayer::B1;
    if (LStop1->isChecked()) return TGerberLayer::LStop1;
    if (K2->isChecked()) return TGerberLayer::K2;
    if (B2->isChecked()) return TGerberLayer::B2;
    if (LStop2->isChecked()) return TGerberLayer::LStop2;
    return TGerberLayer::K1;
}

TGerberOptions TGerberDlg::Options() const
{
    TGerberOptions o;
    o.Layer = Layer();
    o.Spiegeln = Spiegeln->isChecked();
    o.Umriss = Umriss->isChecked();
    o.BohrungenFrei = BohrungenFrei->isChecked();
    o.Koernen = Koernen->isChecked();
    o.Loetaugen = CB_Loetaugen->isChecked();
    o.LAOffset = SE_LAOffset->GetValue();
    o.SMDPads = CB_SMDPads->isChecked();
    o.SMDOffset = SE_SMDOffset->GetValue();
    o.Invertieren = Invertieren->isChecked();
    return o;
}

bool TGerberDlg::event(QEvent* Event)
{
    // The title bar's help button asks the main window for the topic
    // instead of entering the pointer's help mode.
    if (Event->type() == QEvent::EnterWhatsThisMode) {
        // Qt has already switched to the help pointer when this event arrives; without leaving the
        // mode, the next click would be taken as a help request.
        QWhatsThis::leaveWhatsThisMode();
        RequestHelp(HelpTopic);
        return true;
    }
    return QDialog::event(Event);
}

} // namespace mobrik
