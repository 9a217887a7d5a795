#pragma once
// The file choosers of the parts list window and its export.
#include <QString>

class QWidget;

namespace tavlo {

struct TSaveFileRequest {
    QString Title;
    QString Filter;          // pairs of description and patterns, separated by "|"
    QString DefaultExt;      // added to a name typed without one
    bool ConfirmOverwrite = false;
};

// The name to write to; empty when the user cancelled. Tests answer it
// like an open-file chooser (TScriptedDialogs::AnswerFile).
QString ChooseSaveFile(const TSaveFileRequest& Request, QWidget* Parent);

} // namespace tavlo
