#include "layout/app/TXT_Dlg.h"

#include "layout/app/AppCommon.h"

namespace mobrik {

TTXT_Dlg::TTXT_Dlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("TXT_Dlg"));
    setWindowTitle(Txt("Texteingabe", "Text"));
}

} // namespace mobrik
