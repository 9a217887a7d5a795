#pragma once
// What every window of the layout editor shares: the language byte, the
// texts by language, and the service through which modal dialogs and file
// choosers run, so that tests can answer them.
#include "shared/widgets/Hourglass.h"

#include <QString>

#include <cstdint>
#include <functional>

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;

namespace mobrik {

// 0 German, 1 English (from SPRACHE.INI at start). The windows are
// designed in German; any value but 1 keeps the German texts.
extern std::uint8_t Language;

// The English text when Language is 1, the German one otherwise. Both are
// UTF-8 literals.
QString Txt(const char* German, const char* English);

// Gives a control the name it has on its form (its object name) and returns it.
template <class T> T* Named(T* W, const char* Name)
{
    W->setObjectName(QString::fromLatin1(Name));
    return W;
}

// The OK and Cancel buttons of a small dialog ("&OK", "&Abbrechen"; the
// English caption is the dialog's own), right-aligned under Column, OK the
// default, accepting and rejecting the dialog. The names are the buttons'
// object names, which tests and help look them up by.
void AddOkCancelRow(QDialog* Dialog, QBoxLayout* Column, QPushButton*& OKBtn, QPushButton*& CancelBtn,
                    const char* OkName = "OKBtn", const char* CancelName = "CancelBtn");

// Message box title of the main window's notices and questions.
inline QString MobrikTitle() { return QStringLiteral("Mobrik"); }

struct TFileRequest {
    QString Title;
    QString Folder;        // start folder (empty: the chooser's own)
    QString FileName;      // proposed name
    QString Filter;        // "Text (*.ext)|*.ext|..." as the dialogs are described
    QString DefaultExt;    // without the dot
    bool Save = false;     // save (overwrite prompt) or open (file must exist)
    bool ChooseFolder = false;   // an existing folder instead of a file
    QString Text;          // the folder browser's explanation
};

// Runs modal dialogs and file choosers. The defaults show them; tests
// install answers.
struct TDialogService {
    // Shows the dialog modally; its result (QDialog::Accepted or Rejected).
    std::function<int(QDialog& Dialog)> Exec;
    // The chosen file, or empty when the chooser was cancelled.
    std::function<QString(QWidget* Parent, const TFileRequest& Request)> ChooseFile;
};
TDialogService& Dialogs();
int ExecDialog(QDialog& Dialog);
QString ChooseFile(QWidget* Parent, const TFileRequest& Request);

// Replaces the service while it lives (tests).
class TScriptedDialogs {
public:
    TScriptedDialogs();
    ~TScriptedDialogs();
    TDialogService& Service() { return Dialogs(); }

private:
    TDialogService FSaved;
};

} // namespace mobrik
