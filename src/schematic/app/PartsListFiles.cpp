/*
 * Gets the name of a file to save to, from the handler set in TDialogService if there is one, so
 * that no dialog appears, and otherwise from a Qt save dialog, where cancelling gives an empty
 * string.
 */
#include "schematic/app/PartsListFiles.h"

#include "shared/widgets/DialogService.h"

#include <QFileDialog>

namespace tavlo {

QString ChooseSaveFile(const TSaveFileRequest& Request, QWidget* Parent)
{
    if (const auto& answer = TDialogService::GetFileHandler())
        return answer(TOpenFileRequest{Request.Title, Request.Filter, Request.DefaultExt, QString()});
    QFileDialog d(Parent, Request.Title, QString(), QtNameFilters(Request.Filter));
    d.setObjectName(QStringLiteral("SaveDialog"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setDefaultSuffix(Request.DefaultExt);
    // Qt asks before overwriting by default, so the option is set when no question is wanted.
    if (!Request.ConfirmOverwrite) d.setOption(QFileDialog::DontConfirmOverwrite);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().front();
}

} // namespace tavlo
