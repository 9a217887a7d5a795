#include "layout/app/Color_Dlg.h"

#include "layout/app/AppCommon.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace mobrik {

TColor_Dlg::TColor_Dlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("Color_Dlg"));
    setWindowTitle(Txt("Farben definieren", "Define colors"));
    CB_Farben = new QComboBox(this);
    CB_Farben->setObjectName(QStringLiteral("CB_Farben"));
    CB_Farben->addItems({Txt("Standard", "Default"), QStringLiteral("User 1"), QStringLiteral("User 2"),
                         QStringLiteral("User 3")});
    CB_Farben->setCurrentIndex(0);
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(Txt("&Abbrechen", "&Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CB_Farben);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
}

} // namespace mobrik
