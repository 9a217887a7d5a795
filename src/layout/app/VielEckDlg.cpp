/*
 * Builds the dialog for a regular polygon's corners, radius, angle offset, line width and fill,
 * and hands them over as one TRegularPolygon. A shared helper makes the number edits, and the
 * constructor lays them out above the OK and Cancel row. The values live in the controls alone, so
 * Polygon returns whatever they hold at the moment of the call.
 */
#include "layout/app/VielEckDlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"
#include "layout/app/MySpinEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrik {

namespace {

TMySpinEdit* Field(QWidget* Parent, const char* Name, float Min, float Max, float Step, int Decimals, float Value)
{
    auto* e = new TMySpinEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->MinValue = Min;
    e->MaxValue = Max;
    e->Increment = Step;
    e->NachkommaStellen = static_cast<unsigned char>(Decimals);
    // Set last, when the range, step and decimals are already in place.
    e->SetValue(Value);
    return e;
}

} // namespace

TVielEckDlg::TVielEckDlg(QWidget* Parent) : QDialog(Parent)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("VielEckDlg"));
    setWindowTitle(Txt("Vieleck generieren", "Create polygon"));
    auto* group = new QGroupBox(Txt("Eigenschaften", "Properties"), this);
    auto* form = new QFormLayout(group);
    // A polygon needs at least 3 corners; with 0 decimals the edit starts at 6, a hexagon.
    SE_Ecken = Field(group, "SE_Ecken", 3, 99, 1, 0, 6);
    SE_Radius = Field(group, "SE_Radius", 1.0f, 99.9f, 0.1f, 1, 10.0f);
    SE_WinkelOffset = Field(group, "SE_WinkelOffset", -180.0f, 180.0f, 0.1f, 1, 0);
    SE_Linienbreite = Field(group, "SE_Linienbreite", 0, 99.9f, 0.1f, 1, 1.0f);
    CB_Gefuellt = new QCheckBox(Txt("Gefüllt", "&Fill"), group);
    CB_Gefuellt->setObjectName(QStringLiteral("CB_Gefuellt"));
    form->addRow(Txt("Anzahl der Ecken:", "Number of corners:"), SE_Ecken);
    form->addRow(Txt("Radius [mm]:", "Radius (mm):"), SE_Radius);
    form->addRow(Txt("Winkeloffset [°]:", "Angle offset (°):"), SE_WinkelOffset);
    form->addRow(Txt("Linienbreite [mm]:", "Line width (mm):"), SE_Linienbreite);
    form->addRow(CB_Gefuellt);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    // Must come before the setText below, because this call supplies the button behind BitBtn2.
    AddOkCancelRow(this, layout, BitBtn1, BitBtn2, "BitBtn1", "BitBtn2");
    BitBtn2->setText(Txt("&Abbrechen", "&Cancel"));
}

// The values go over in the units of the edits, millimetres and degrees, with no scaling here.
TRegularPolygon TVielEckDlg::Polygon()
{
    TRegularPolygon p;
    p.Corners = SE_Ecken->GetValue();
    p.Radius = SE_Radius->GetValue();
    p.AngleOffset = SE_WinkelOffset->GetValue();
    p.LineWidth = SE_Linienbreite->GetValue();
    p.Filled = CB_Gefuellt->isChecked();
    return p;
}

} // namespace mobrik
