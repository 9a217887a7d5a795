/*
 * Runs a file dialog through the chooser service and picks start folders that exist at that
 * moment.
 */
#include "schematic/app/FileDialogs.h"

#include "platform/ProgramFiles.h"
#include "shared/widgets/DialogService.h"

#include <QFileInfo>

namespace tavlo {

QString RunFileDialog(TFileDialog& Dialog, const QString& Folder, QWidget* Parent, const QString& FileName)
{
    // Stored in Dialog itself, so a later call with a missing folder still starts here.
    if (!Folder.isEmpty() && QFileInfo(Folder).isDir()) Dialog.InitialDir = Folder;
    TOpenFileRequest r;
    r.Filter = Dialog.Filter;
    r.DefaultExt = Dialog.DefaultExt;
    r.InitialDir = Dialog.InitialDir;
    r.FilterIndex = Dialog.FilterIndex;
    r.FileName = FileName;
    r.Save = Dialog.Save;
    return TDialogService::OpenFileName(r, Parent);
}

QString StartFolder(const QString& Remembered)
{
    // An empty or vanished folder falls through to the documents folder.
    return !Remembered.isEmpty() && QFileInfo(Remembered).isDir() ? Remembered : DocumentsFolder();
}

} // namespace tavlo
