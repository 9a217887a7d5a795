#include "layout/app/KorrekturDlg.h"

#include "layout/app/AppCommon.h"

namespace mobrik {

TKorrekturDlg::TKorrekturDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("KorrekturDlg"));
    setWindowTitle(Txt("Korrektur", "Calibration"));
}

} // namespace mobrik
