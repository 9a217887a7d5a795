#include "layout/app/RasterDlg.h"

#include "layout/app/AppCommon.h"

namespace mobrik {

TRasterDlg::TRasterDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("RasterDlg"));
    setWindowTitle(Txt("Raster definieren", "New grid"));
}

} // namespace mobrik
