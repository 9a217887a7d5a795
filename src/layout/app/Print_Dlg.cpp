#include "layout/app/Print_Dlg.h"

#include "layout/app/AppCommon.h"

namespace mobrik {

TPrint_Dlg::TPrint_Dlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("Print_Dlg"));
    setWindowTitle(Txt("Drucken", "Print"));
}

} // namespace mobrik
