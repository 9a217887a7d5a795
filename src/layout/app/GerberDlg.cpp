#include "layout/app/GerberDlg.h"

#include "layout/app/AppCommon.h"

namespace mobrik {

TGerberDlg::TGerberDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("GerberDlg"));
    setWindowTitle(Txt("Gerber-Export", "Gerber export"));
}

} // namespace mobrik
