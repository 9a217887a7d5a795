/*
 * Offers the options for the drill data export and returns them as a TDrillOptions. The
 * constructor makes the controls with German captions, sets the defaults, and replaces the
 * captions afterwards if the program runs in English. A click on a unit also selects a number
 * format, which the user may then change. Options reads the resulting state of the buttons, and
 * the title bar's help button is caught in event.
 */
#include "layout/app/LochDlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace mobrik {

namespace {
// The captions contain umlauts, so the source must stay stored as UTF-8 for them to be read
// correctly.
QString U(const char* Text) { return QString::fromUtf8(Text); }
} // namespace

// Passing window flags replaces the dialog's default set, so title and close button are named here
// along with the help button that event answers.
TLochDlg::TLochDlg(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint)
{
    setObjectName(QStringLiteral("LochDlg"));
    setWindowTitle(U("Bohrdaten exportieren"));

    Label1 = Named(new QLabel(U("Bohrdaten werden in das EXCELLON-Format exportiert."), this), "Label1");
    Label1->setWordWrap(true);
    // Each group box is the parent of its radio buttons, which keeps side, unit and number format
    // independent of one another.
    GroupBox2 = Named(new QGroupBox(U("Bohrkoordinaten"), this), "GroupBox2");
    RB_Best = Named(new QRadioButton(U("Von Seite 1 bohren"), GroupBox2), "RB_Best");
    RB_Kupfer = Named(new QRadioButton(U("Von Seite 2 bohren (x-gespiegelt)"), GroupBox2), "RB_Kupfer");
    GroupBox1 = Named(new QGroupBox(U("Einheit der Bohrkoordinaten"), this), "GroupBox1");
    RB_MM = Named(new QRadioButton(U("mm"), GroupBox1), "RB_MM");
    RB_Zoll = Named(new QRadioButton(U("Zoll"), GroupBox1), "RB_Zoll");
    GroupBox3 = Named(new QGroupBox(U("Zahlenformat (Vorkomma.Nachkomma)"), this), "GroupBox3");
    RB_32 = Named(new QRadioButton(U("3.2"), GroupBox3), "RB_32");
    RB_33 = Named(new QRadioButton(U("3.3"), GroupBox3), "RB_33");
    CB_LeadingZero = Named(new QCheckBox(U("Führende Nullen entfernen"), GroupBox3), "CB_LeadingZero");
    // Untouched, the dialog yields side 1, millimetres, 3.2 digits and leading zeros removed.
    RB_Best->setChecked(true);
    RB_MM->setChecked(true);
    RB_32->setChecked(true);
    CB_LeadingZero->setChecked(true);
    Button1 = Named(new QPushButton(U("&OK"), this), "Button1");
    Button2 = Named(new QPushButton(U("&Abbrechen"), this), "Button2");
    Button1->setDefault(true);

    (new QVBoxLayout(GroupBox2))->addWidget(RB_Best);
    // The box already has its layout from the line above, so the second button is added through
    // layout().
    GroupBox2->layout()->addWidget(RB_Kupfer);
    auto* units = new QHBoxLayout(GroupBox1);
    units->addWidget(RB_MM);
    units->addWidget(RB_Zoll);
    auto* digits = new QVBoxLayout(GroupBox3);
    // The nested row only arranges the two buttons. Their parent is still GroupBox3, so they go on
    // excluding each other.
    auto* row = new QHBoxLayout;
    row->addWidget(RB_32);
    row->addWidget(RB_33);
    digits->addLayout(row);
    digits->addWidget(CB_LeadingZero);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(GroupBox2);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal comes from the user's click, not from setChecked, so setting a unit in
    // code leaves the digits alone. Clicking a unit that is already chosen presets its digits
    // again.
    connect(RB_MM, &QRadioButton::clicked, this, [this] { RB_MMClick(); });
    connect(RB_Zoll, &QRadioButton::clicked, this, [this] { RB_ZollClick(); });

    // Must come after all controls exist, since SetEnglishTexts writes to them. The language is
    // looked at here once, so a later change needs another call.
    if (Language == 1) SetEnglishTexts();
}

// Captions that read the same in both languages, such as "mm", "3.2" and "&OK", are left as they
// are.
void TLochDlg::SetEnglishTexts()
{
    setWindowTitle(U("Excellon export"));
    Label1->setText(U("Drill data uses EXCELLON format."));
    GroupBox2->setTitle(U("Origin of coordinates"));
    RB_Best->setText(U("Drill from side 1"));
    RB_Kupfer->setText(U("Drill from side 2 (x-mirrored)"));
    GroupBox1->setTitle(U("Unit of measurement"));
    RB_Zoll->setText(U("Inch"));
    GroupBox3->setTitle(U("Floating point (xx.yy)"));
    CB_LeadingZero->setText(U("Delete leading zeros"));
    Button2->setText(U("&Cancel"));
}

void TLochDlg::RB_MMClick() { RB_32->setChecked(true); }

// Checking 3.3 unchecks 3.2 in the same box. After a click on inches, Options gives Inch and
// Decimals3 both true unless the digits are changed again.
void TLochDlg::RB_ZollClick() { RB_33->setChecked(true); }

// Each pair of buttons becomes one flag, false standing for the first of the pair: side 1, mm or
// 3.2.
TDrillOptions TLochDlg::Options() const
{
    TDrillOptions o;
    o.Side2 = RB_Kupfer->isChecked();
    o.Inch = RB_Zoll->isChecked();
    o.Decimals3 = RB_33->isChecked();
    o.RemoveLeadingZeros = CB_LeadingZero->isChecked();
    return o;
}

bool TLochDlg::event(QEvent* Event)
{
    // The title bar's help button asks the main window for the topic.
    if (Event->type() == QEvent::EnterWhatsThisMode) {
        // Left at once, or the dialog would stay in the mode where the next click asks for help on
        // a control.
        QWhatsThis::leaveWhatsThisMode();
        RequestHelp(HelpTopic);
        return true;
    }
    // All other events need the base class, or the dialog would stop working as a window.
    return QDialog::event(Event);
}

} // namespace mobrik
