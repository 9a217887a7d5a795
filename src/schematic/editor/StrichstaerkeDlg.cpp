/*
 * Lets the user pick a fixed pen width or a percentage and hands the choice over as one settings
 * record. The radio buttons decide which number field is enabled, and RB_FestClick brings the
 * fields in line with them. Settings reads the widgets at the moment of the call, so it gives
 * whatever they hold then, whichever button closed the dialog.
 */
#include "schematic/editor/StrichstaerkeDlg.h"
#include "shared/widgets/HelpRequest.h"

#include "schematic/editor/DialogKit.h"
#include "schematic/objects/ElementSettings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace tavlo {

TStrichstaerkeDlg& StrichstaerkeDlg() { return KeptDialog<TStrichstaerkeDlg>(); }

TStrichstaerkeDlg::TStrichstaerkeDlg(QWidget* Owner) : QDialog(Owner)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("StrichstaerkeDlg"));
    GroupBox1 = Named(new QGroupBox(this), "GroupBox1");
    RB_Fest = Named(new QRadioButton(GroupBox1), "RB_Fest");
    RB_Prozent = Named(new QRadioButton(GroupBox1), "RB_Prozent");
    SE_Breite = Named(new QSpinBox(GroupBox1), "SE_Breite");
    SE_Breite->setRange(0, INT_MAX);
    SE_Breite->setValue(2);
    Label1 = Named(new QLabel(QStringLiteral("[1/10 mm]"), GroupBox1), "Label1");
    SE_Prozent = Named(new QSpinBox(GroupBox1), "SE_Prozent");
    // From a twentieth to ten times the old width; the spin box holds typed numbers to this range,
    // so 0 % cannot come out.
    SE_Prozent->setRange(5, 1000);
    SE_Prozent->setValue(100);
    SE_Prozent->setSuffix(QStringLiteral(" %"));
    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(RB_Fest, 0, 0);
    grid->addWidget(SE_Breite, 0, 1);
    grid->addWidget(Label1, 0, 2);
    grid->addWidget(RB_Prozent, 1, 0);
    grid->addWidget(SE_Prozent, 1, 1);
    OKBtn = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = Named(new QPushButton(this), "CancelBtn");
    auto* column = new QVBoxLayout(this);
    column->addWidget(GroupBox1);
    AddButtonRow(column, {}, {OKBtn, CancelBtn});
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Both buttons can share one handler, as it looks only at RB_Fest. They exclude each other
    // because they have the same parent.
    connect(RB_Fest, &QRadioButton::clicked, this, [this] { RB_FestClick(); });
    connect(RB_Prozent, &QRadioButton::clicked, this, [this] { RB_FestClick(); });
    RB_Fest->setChecked(true);
    // setChecked does not fire clicked, so without this call both number fields would start
    // enabled.
    RB_FestClick();
    SetLanguageCaptions();
}

void TStrichstaerkeDlg::SetLanguageCaptions()
{
    // French shows the English texts.
    const bool german = Language != 1 && Language != 2;
    // Any language number but 1 and 2 counts as German.
    setWindowTitle(german ? QStringLiteral("Strichst\u00e4rke ver\u00e4ndern") : QStringLiteral("Adjust pen width"));
    GroupBox1->setTitle(german ? QStringLiteral("Neue Strichst\u00e4rke") : QStringLiteral("New pen width"));
    RB_Fest->setText(german ? QStringLiteral("Auf festen Wert setzen") : QStringLiteral("Set to fixed value"));
    RB_Prozent->setText(german ? QStringLiteral("Prozentual \u00e4ndern") : QStringLiteral("Adjust percentage"));
    CancelBtn->setText(german ? QStringLiteral("&Abbrechen") : QStringLiteral("&Cancel"));
}

void TStrichstaerkeDlg::RB_FestClick()
{
    const bool fixed = RB_Fest->isChecked();
    SE_Breite->setEnabled(fixed);
    Label1->setEnabled(fixed);
    SE_Prozent->setEnabled(!fixed);
}

// Both numbers are filled in whichever mode is chosen; Fixed tells which was picked. An untouched
// dialog gives Fixed = true, Width = 2 (0.2 mm) and Percent = 100.
TEditor::TLineWidthSettings TStrichstaerkeDlg::Settings() const
{
    TEditor::TLineWidthSettings s;
    s.Fixed = RB_Fest->isChecked();
    s.Width = SE_Breite->value();
    s.Percent = SE_Prozent->value();
    return s;
}

} // namespace tavlo
