/*
 * Lets the user switch periodic saving on and choose its interval in minutes. The dialog only
 * holds the two values in its controls; it starts no timer and saves nothing itself. A click on
 * the checkbox or on its caption label ends in UpdateControls, which enables or greys the
 * interval.
 */
#include "layout/app/AutoSaveDlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"
#include "shared/widgets/ClickLabel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mobrik {

TAutoSaveDlg::TAutoSaveDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("AutoSaveDlg"));
    setWindowTitle(Txt("Autospeichern", "AutoSave"));
    auto* group = new QGroupBox(Txt("Optionen", "Options"), this);
    RB_AutoSave = Named(new QCheckBox(group), "RB_AutoSave");
    RB_AutoSave->setChecked(false);
    auto* label = Named(new TClickLabel(Txt("Mit dieser Funktion wird Ihr Layout in regelmässigen Abständen "
                                            "automatisch mit der Endung *.BAK gespeichert.",
                                            "Save layout periodical\rto backup file (*.bak)"),
                                        group),
                        "Label1");
    label->setWordWrap(true);
    label->setCursor(Qt::PointingHandCursor);
    // The checkbox is created without text and this wrapped label serves as its caption, so a
    // click on it has to toggle the box.
    label->OnClick = [this] { Label1Click(); };
    Label1 = label;
    L_Zyklus = Named(new QLabel(Txt("Speicherzyklus:", "Interval:"), group), "L_Zyklus");
    SE_Zyklus = Named(new QSpinBox(group), "SE_Zyklus");
    // The spin box clamps to this range: setting 0 gives 1.
    SE_Zyklus->setRange(1, 60);
    SE_Zyklus->setValue(5);
    SE_Zyklus->setSuffix(QStringLiteral(" min"));
    L_Zyklus->setBuddy(SE_Zyklus);
    // clicked fires for user clicks, not for setChecked. Code that fills the box itself has to
    // call UpdateControls afterwards.
    connect(RB_AutoSave, &QCheckBox::clicked, this, [this] { UpdateControls(); });

    auto* top = new QHBoxLayout;
    top->addWidget(RB_AutoSave, 0, Qt::AlignTop);
    top->addWidget(Label1, 1);
    auto* interval = new QHBoxLayout;
    interval->addWidget(L_Zyklus);
    interval->addWidget(SE_Zyklus);
    interval->addStretch();
    auto* inner = new QVBoxLayout(group);
    inner->addLayout(top);
    inner->addLayout(interval);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    // This call sets both button pointers, so CancelBtn may be used only after it.
    AddOkCancelRow(this, layout, OKBtn, CancelBtn);
    CancelBtn->setText(Txt("&Abbrechen", "&Cancel"));
    SendHelpOnF1(this, HelpTopic);
}

void TAutoSaveDlg::UpdateControls()
{
    const bool on = RB_AutoSave->isChecked();
    SE_Zyklus->setEnabled(on);
    L_Zyklus->setEnabled(on);
}

void TAutoSaveDlg::Label1Click()
{
    // setChecked emits no clicked signal, so the interval's state is updated by hand.
    RB_AutoSave->setChecked(!RB_AutoSave->isChecked());
    UpdateControls();
}

} // namespace mobrik
