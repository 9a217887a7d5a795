/*
 * Builds the small dialog in which a grid pitch in millimetres is entered. All the work is done in
 * the constructor; the value stays in the public spin edit, where the caller reads it.
 */
#include "layout/app/RasterDlg.h"

#include "layout/app/AppCommon.h"
#include "layout/app/HelpRequest.h"
#include "layout/app/LaySpinEdit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrik {

TRasterDlg::TRasterDlg(QWidget* Parent) : QDialog(Parent)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("RasterDlg"));
    setWindowTitle(Txt("Raster definieren", "New grid"));
    auto* group = new QGroupBox(Txt("Neues Rastermass", "Grid size"), this);
    auto* row = new QHBoxLayout(group);
    SE_Raster = Named(new TLaySpinEdit(group), "SE_Raster");
    SE_Raster->Min = 0.01f;
    SE_Raster->Max = 99.9f;
    // The step equals the smallest change that two decimals can show, so a single step is visible
    // in the field.
    SE_Raster->Step = 0.01f;
    SE_Raster->NachkommaStellen = 2;
    SE_Raster->SetValue(0.5f);
    SE_Raster->SetEditTextColor(0x00FFFF);
    SE_Raster->SetEditBKColor(0);
    SE_Raster->setFrameShape(QFrame::NoFrame);
    row->addWidget(SE_Raster);
    row->addWidget(new QLabel(QStringLiteral("mm"), group));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    AddOkCancelRow(this, layout, BitBtn1, BitBtn2, "BitBtn1", "BitBtn2");
    // BitBtn2 has no value until AddOkCancelRow has filled it in, so its caption is set
    // afterwards.
    BitBtn2->setText(Txt("&Abbrechen", "&Cancel"));
}

} // namespace mobrik
