/*
 * Builds the dialog that asks for the solder-mask offsets of pads and SMD pads and for the text
 * height of the drill plan. The constructor creates the controls, sets the limits of the entries,
 * arranges them in two group boxes and adds the button row. German texts are set first and partly
 * replaced when Language is 1. No start values are set and no results stored here; the controls
 * are public members through which the caller can do both.
 */
#include "layout/app/PrintOptionsDlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/LaySpinEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrik {

namespace {

// The captions contain umlauts, so the literals are decoded as UTF-8.
QString U(const char* Text) { return QString::fromUtf8(Text); }

// Limits and step are in the unit shown, and Decimals must be fine enough to show one step: 2
// places for 0.01, 1 for 0.1.
TLaySpinEdit* Edit(QWidget* Parent, const char* Name, float Min, float Max, float Step, int Decimals)
{
    auto* e = Named(new TLaySpinEdit(Parent), Name);
    e->Min = Min;
    e->Max = Max;
    e->Step = Step;
    e->NachkommaStellen = static_cast<unsigned char>(Decimals);
    return e;
}

} // namespace

TPrintOptionsDlg::TPrintOptionsDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("PrintOptionsDlg"));
    setWindowTitle(U("Optionen"));
    GroupBox1 = Named(new QGroupBox(U("Lötstoppmaske"), this), "GroupBox1");
    Label1 = Named(new QLabel(U("Offset [mm] :"), GroupBox1), "Label1");
    CB_Loetaugen = Named(new QCheckBox(U("Lötaugen"), GroupBox1), "CB_Loetaugen");
    SE_LABreite = Edit(GroupBox1, "SE_LABreite", 0.01f, 9.99f, 0.01f, 2);
    CB_SMDPads = Named(new QCheckBox(U("SMD-Pads"), GroupBox1), "CB_SMDPads");
    SE_SMDBreite = Edit(GroupBox1, "SE_SMDBreite", 0.01f, 9.99f, 0.01f, 2);
    {
        // The label sits in column 1, above the two entries it describes, with the check boxes to
        // their left.
        auto* g = new QGridLayout(GroupBox1);
        g->addWidget(Label1, 0, 1);
        g->addWidget(CB_Loetaugen, 1, 0);
        g->addWidget(SE_LABreite, 1, 1);
        g->addWidget(CB_SMDPads, 2, 0);
        g->addWidget(SE_SMDBreite, 2, 1);
    }
    GroupBox2 = Named(new QGroupBox(U("Bohrplan"), this), "GroupBox2");
    Label2 = Named(new QLabel(U("Texthöhe [mm] :"), GroupBox2), "Label2");
    SE_Texthoehe = Edit(GroupBox2, "SE_Texthoehe", 0.1f, 9.9f, 0.1f, 1);
    {
        auto* h = new QHBoxLayout(GroupBox2);
        h->addWidget(Label2);
        h->addWidget(SE_Texthoehe);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    AddOkCancelRow(this, layout, OKBtn, CancelBtn);
    // Must come last: it writes to CancelBtn, which AddOkCancelRow provides, and to the labels
    // made above.
    if (Language == 1) SetEnglishTexts();
}

void TPrintOptionsDlg::SetEnglishTexts()
{
    // Label1, the SMD check box and the OK button are left as they are, since their texts serve
    // both languages.
    setWindowTitle(U("Options"));
    GroupBox1->setTitle(U("Soldermask"));
    CB_Loetaugen->setText(U("Pads"));
    GroupBox2->setTitle(U("Drillings"));
    Label2->setText(U("Textheight [mm]:"));
    CancelBtn->setText(U("&Cancel"));
}

} // namespace mobrik
