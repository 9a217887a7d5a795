// The help menu's internet update.
#include "schematic/app/Form1.h"
#include "schematic/app/IUpdater.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/DialogService.h"

namespace tavlo {

void TForm1::InternetUpdate1Click()
{
    // Built anew for each click, so no state of an earlier search or download carries over.
    TIUpdater dlg(this, ReadUpdateServer(IniFile.get()));
    // The dialog looks for exactly this name in the listing and in the manifest.
    dlg.InstallerName = Language == 2 ? QStringLiteral("Tavlo60(Update)_FR.exe") : QStringLiteral("Tavlo60(Update).exe");
    dlg.MainWindow = this;
    TDialogService::Execute(dlg);
}

void TForm1::ConnectUpdaterHandlers()
{
    connect(InternetUpdate1, &QAction::triggered, this, &TForm1::InternetUpdate1Click);
}

} // namespace tavlo
