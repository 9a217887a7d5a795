/*
 * Asks for the two angles of an arc and whether it is filled. The caller puts the present values
 * in with SetValues, shows the dialog and reads them with the getters. These read the fields
 * directly, so after Cancel they still give what was entered, and the caller must go by the
 * dialog's result. The note about Gerber export is enabled only while the fill box is checked.
 */
#include "layout/app/BogenDlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mobrik {

TBogenDlg::TBogenDlg(QWidget* Parent) : QDialog(Parent)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("BogenDlg"));
    setWindowTitle(Txt("Kreisbogen", "Segment"));
    auto* group = new QGroupBox(Txt("Einstellungen", "Options"), this);
    auto* form = new QFormLayout(group);
    auto angle = [group](const char* Name) {
        auto* s = Named(new QSpinBox(group), Name);
        // Whole degrees within one turn. The spin box limits what SetValues passes: 360 becomes
        // 359 and -10 becomes 0.
        s->setRange(0, 359);
        s->setValue(0);
        return s;
    };
    SE_StartWinkel = angle("SE_StartWinkel");
    SE_StopWinkel = angle("SE_StopWinkel");
    form->addRow(Txt("Startwinkel:", "Start angle:"), SE_StartWinkel);
    form->addRow(Txt("Stopwinkel:", "Stop angle:"), SE_StopWinkel);
    CB_Fuellung = Named(new QCheckBox(Txt("Füllung", "Fill segment"), group), "CB_Fuellung");
    form->addRow(CB_Fuellung);
    L_Fuellung = Named(new QLabel(Txt("Kein Gerber-Export für gefüllte Kreisbögen",
                                      "No Gerber-export for filled segments"),
                                  group),
                       "L_Fuellung");
    L_Fuellung->setEnabled(false);
    form->addRow(L_Fuellung);
    Label3 = Named(new QLabel(Txt("Der Bogen wird vom Startwinkel in Richtung Stopwinkel gegen den Uhrzeigersinn "
                                  "gezeichnet.",
                                  "The segment is drawn\ranticlockwise from start to stop.\r"),
                              group),
                   "Label3");
    Label3->setWordWrap(true);
    form->addRow(Label3);
    // The signal clicked comes from the user only, not from setChecked.
    connect(CB_Fuellung, &QCheckBox::clicked, this, [this] { CB_FuellungClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    AddOkCancelRow(this, layout, BitBtn1, BitBtn2, "BitBtn1", "BitBtn2");
    BitBtn2->setText(Txt("&Abbrechen", "&Cancel"));
}

void TBogenDlg::SetValues(int Start, int Stop, bool Filled)
{
    SE_StartWinkel->setValue(Start);
    SE_StopWinkel->setValue(Stop);
    CB_Fuellung->setChecked(Filled);
    // Set here as well, because setChecked above does not reach CB_FuellungClick.
    L_Fuellung->setEnabled(Filled);
}

int TBogenDlg::StartAngle() const { return SE_StartWinkel->value(); }
int TBogenDlg::StopAngle() const { return SE_StopWinkel->value(); }
bool TBogenDlg::Filled() const { return CB_Fuellung->isChecked(); }

void TBogenDlg::CB_FuellungClick() { L_Fuellung->setEnabled(CB_Fuellung->isChecked()); }

} // namespace mobrik
