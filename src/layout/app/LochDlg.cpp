#include "layout/app/LochDlg.h"

#include "layout/app/AppCommon.h"

namespace mobrik {

TLochDlg::TLochDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("LochDlg"));
    setWindowTitle(Txt("Bohrdaten", "Drill data"));
}

} // namespace mobrik
