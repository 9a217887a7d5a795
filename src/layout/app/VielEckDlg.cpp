#include "layout/app/VielEckDlg.h"

#include "layout/app/AppCommon.h"

namespace mobrik {

TVielEckDlg::TVielEckDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("VielEckDlg"));
    setWindowTitle(Txt("Vieleck generieren", "Create polygon"));
}

} // namespace mobrik
