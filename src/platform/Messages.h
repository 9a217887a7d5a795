#pragma once
// Message boxes go through one service so that the model code can ask the
// user without a window library, and tests can answer by script.
#include <QString>

#include <deque>
#include <functional>
#include <vector>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button set flags.
enum TMsgDlgBtn : int {
    mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64,
};
constexpr int mbYesNo = mbYes | mbNo;
constexpr int mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr int mbOKCancel = mbOK | mbCancel;

enum TModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
};

struct TMessageRequest {
    QString Text;     // "\r" already turned into line breaks
    QString Title;
    TMsgDlgType Type = mtInformation;
    int Buttons = mbOK;
    TModalResult DefaultResult = mrOk;
};

class TMessageService {
public:
    using Handler = std::function<TModalResult(const TMessageRequest&)>;
    // Shows the message and returns the button pressed. Without an installed
    // handler the message goes to standard error and the default is returned.
    static TModalResult Show(const QString& Text, const QString& Title, TMsgDlgType Type, int Buttons,
                             TModalResult DefaultResult = mrNone);
    static void SetHandler(Handler H);
    static const Handler& GetHandler();
};

// Test helper: answers the next messages from a queue (default answer when
// empty) and keeps every request.
class TScriptedMessages {
public:
    TScriptedMessages();
    ~TScriptedMessages();
    void Answer(TModalResult R) { FAnswers.push_back(R); }
    const std::vector<TMessageRequest>& Shown() const { return FShown; }

private:
    TMessageService::Handler FPrevious;
    std::deque<TModalResult> FAnswers;
    std::vector<TMessageRequest> FShown;
};
