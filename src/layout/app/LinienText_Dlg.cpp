#include "layout/app/LinienText_Dlg.h"

#include "layout/app/AppCommon.h"

namespace mobrik {

TLinienText_Dlg::TLinienText_Dlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("LinienText_Dlg"));
    setWindowTitle(Txt("Texteigenschaften", "Text"));
}

} // namespace mobrik
