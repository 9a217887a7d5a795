#include "shared/widgets/DialogService.h"

namespace {
TDialogService::Handler& handlerRef()
{
    static TDialogService::Handler h;
    return h;
}
} // namespace

int TDialogService::Execute(QDialog& Dialog)
{
    if (handlerRef()) return handlerRef()(Dialog);
    const int r = Dialog.exec();
    return r == QDialog::Rejected ? mrCancel : r;
}

void TDialogService::SetHandler(Handler H) { handlerRef() = std::move(H); }

const TDialogService::Handler& TDialogService::GetHandler() { return handlerRef(); }

TScriptedDialogs::TScriptedDialogs() : FPrevious(TDialogService::GetHandler())
{
    TDialogService::SetHandler([this](QDialog& D) {
        FShown.push_back(D.objectName());
        if (FAnswers.empty()) return static_cast<int>(mrCancel);
        const TDialogService::Handler a = std::move(FAnswers.front());
        FAnswers.pop_front();
        return a(D);
    });
}

TScriptedDialogs::~TScriptedDialogs() { TDialogService::SetHandler(FPrevious); }
