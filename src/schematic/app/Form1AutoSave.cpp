// The periodic backup of the document and the dialog that sets it up.
//
// A backup is a copy: it leaves the document exactly as the user left it
// (undo histories, modified flag, folders, name, title, recent files,
// selection, drag images), so that closing still asks about the changes.
#include "schematic/app/Form1.h"

#include "schematic/app/AutoSaveDlg.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/BackupName.h"
#include "shared/widgets/DialogService.h"

#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>

namespace tavlo {

void TForm1::AutoSpeichern1Click()
{
    TAutoSaveDlg dlg(this);
    dlg.RB_AutoSave->setChecked(AutoSaveTimer->isActive());
    dlg.SE_Zyklus->setValue(AutoSaveTimer->interval() / 60000);
    dlg.UpdateControls();
    if (TDialogService::Execute(dlg) != mrOk) return;
    AutoSaveTimer->setInterval(dlg.SE_Zyklus->value() * 60000);
    if (dlg.RB_AutoSave->isChecked()) AutoSaveTimer->start();
    else AutoSaveTimer->stop();
}

bool TForm1::AutoSaveMustWait() const
{
    // The timer also fires inside modal windows and during a gesture; a
    // backup taken then could catch a change half made.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return true;
    if (OriginDragging || FAutoSaving) return true;
    return std::any_of(Sheets.begin(), Sheets.end(), [this](const TEditor* S) { return GestureRuns(S); });
}

void TForm1::AutoSaveTimerTimer()
{
    const QString backup = BackupFileName(DocumentFileName);
    if (backup.isEmpty() || AutoSaveMustWait()) return;
    FAutoSaving = true;
    // A failure is said once, not at every interval, until a backup works
    // again; the writer keeps the previous backup whole.
    const bool ok = SaveDocumentCopy(backup, !AutoSaveFailed);
    FAutoSaving = false;
    AutoSaveFailed = !ok;
}

} // namespace tavlo
