#include "layout/app/Kachel_Dlg.h"

#include "layout/app/AppCommon.h"

namespace mobrik {

TKachel_Dlg::TKachel_Dlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("Kachel_Dlg"));
    setWindowTitle(Txt("Kacheln", "Tiles"));
}

} // namespace mobrik
