#include "shared/widgets/MessageBoxes.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace {
QMessageBox::Icon IconOf(TMsgDlgType T)
{
    switch (T) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

struct TButtonMap {
    int Flag;
    QMessageBox::StandardButton Button;
    TModalResult Result;
};
constexpr TButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},         {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},            {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},   {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
};
} // namespace

void InstallMessageBoxHandler()
{
    TMessageService::SetHandler([](const TMessageRequest& R) {
        // The box belongs to the dialog that asks, if one runs: the window
        // the system calls active may be none just then (a file chooser
        // has only just closed), and a box of no window would be a window
        // of the program's own.
        QWidget* owner = QApplication::activeModalWidget();
        if (!owner) owner = QApplication::activeWindow();
        QMessageBox box(IconOf(R.Type), R.Title, R.Text, QMessageBox::NoButton, owner);
        // Closing a message never ends the program, even when it was the
        // only window shown.
        box.setAttribute(Qt::WA_QuitOnClose, false);
        box.setTextFormat(Qt::PlainText);
        for (const TButtonMap& b : kButtons)
            if (R.Buttons & b.Flag) {
                box.addButton(b.Button);
                if (b.Result == R.DefaultResult) box.setDefaultButton(b.Button);
            }
        const int clicked = box.exec();
        for (const TButtonMap& b : kButtons)
            if (clicked == b.Button) return b.Result;
        // Closed with the window's close button or Escape.
        return (R.Buttons & mbCancel) ? mrCancel : (R.Buttons & mbNo) ? mrNo : R.DefaultResult;
    });
}
