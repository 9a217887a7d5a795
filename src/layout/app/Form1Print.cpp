// The print commands of the main window.
#include "layout/app/AppCommon.h"
#include "layout/app/MainForm.h"

namespace mobrik {

void TForm1::SB_PrintClick() {}

void TForm1::Druckereinrichten1Click() {}

} // namespace mobrik
