#pragma once
// Modal dialogs are shown through one service, as message boxes are: the
// program shows them with exec, tests answer them by script without a
// window ever waiting for input.
#include "platform/Messages.h"

#include <QDialog>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

class TDialogService {
public:
    // Fills in or reads the dialog as the user would and returns its modal
    // result (mrOk, mrCancel, ...).
    using Handler = std::function<int(QDialog& Dialog)>;
    // Shows Dialog modally; the modal result, mrCancel when the dialog was
    // closed without a button.
    static int Execute(QDialog& Dialog);
    static void SetHandler(Handler H);
    static const Handler& GetHandler();
};

// Test helper: answers the next dialogs from a queue (Cancel when empty)
// and keeps the object name of every dialog shown.
class TScriptedDialogs {
public:
    TScriptedDialogs();
    ~TScriptedDialogs();
    TScriptedDialogs(const TScriptedDialogs&) = delete;
    TScriptedDialogs& operator=(const TScriptedDialogs&) = delete;
    void Answer(TDialogService::Handler A) { FAnswers.push_back(std::move(A)); }
    const std::vector<QString>& Shown() const { return FShown; }

private:
    TDialogService::Handler FPrevious;
    std::deque<TDialogService::Handler> FAnswers;
    std::vector<QString> FShown;
};
