/*
 * Sends messages through one shared handler slot. Show turns its arguments into a request and
 * gives it to the handler, if one is set. A TScriptedMessages object holds the slot while it lives
 * and puts the previous handler back at its end, so nested objects must be destroyed in reverse
 * order.
 */
#include "platform/Messages.h"

#include <cstdio>

namespace {
TMessageService::Handler& handlerRef()
{
    static TMessageService::Handler h;
    return h;
}

TModalResult defaultFor(int buttons)
{
    // The first match wins: mbYesNoCancel (11) lacks the mbOK bit, so it gives mrYes.
    if (buttons & mbOK) return mrOk;
    if (buttons & mbYes) return mrYes;
    if (buttons & mbRetry) return mrRetry;
    return mrCancel;
}
} // namespace

TModalResult TMessageService::Show(const QString& Text, const QString& Title, TMsgDlgType Type, int Buttons,
                                   TModalResult DefaultResult)
{
    TMessageRequest r;
    r.Text = Text;
    // Pairs go first, or each "\r\n" would become two line breaks.
    r.Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    r.Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    r.Title = Title;
    r.Type = Type;
    r.Buttons = Buttons;
    r.DefaultResult = DefaultResult != mrNone ? DefaultResult : defaultFor(Buttons);
    if (handlerRef()) return handlerRef()(r);
    std::fprintf(stderr, "%s: %s\n", qPrintable(r.Title), qPrintable(r.Text));
    return r.DefaultResult;
}

void TMessageService::SetHandler(Handler H) { handlerRef() = std::move(H); }

const TMessageService::Handler& TMessageService::GetHandler() { return handlerRef(); }

TScriptedMessages::TScriptedMessages() : FPrevious(TMessageService::GetHandler())
{
    TMessageService::SetHandler([this](const TMessageRequest& r) {
        FShown.push_back(r);
        if (FAnswers.empty()) return r.DefaultResult;
        const TModalResult a = FAnswers.front();
        FAnswers.pop_front();
        return a;
    });
}

TScriptedMessages::~TScriptedMessages() { TMessageService::SetHandler(FPrevious); }
