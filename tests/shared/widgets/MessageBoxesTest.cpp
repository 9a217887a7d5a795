/*
 * Puts real message boxes on screen through TMessageService::Show and checks what they show, who
 * owns them and whether closing one ends the program. Show returns only once its box is answered,
 * so the answer has to be set up on a timer beforehand. The handler is shared state: it is
 * installed at the start and cleared again before the checks.
 */
#include "platform/Messages.h"
#include "shared/widgets/MessageBoxes.h"
#include "common/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

TEST(MessageBoxes, ShowsPlainTextWithTitleAndReturnsTheButton)
{
    InstallMessageBoxHandler();
    QString title, text;
    int buttons = 0;
    // Fires inside the box's own event loop. It runs once, so the box must already be visible
    // then.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            title = box->windowTitle();
            text = box->text();
            buttons = static_cast<int>(box->buttons().size());
            box->button(QMessageBox::No)->click();
        }
    });
    const TModalResult r = TMessageService::Show("<b>Datei</b>\rspeichern?", "Tavlo", mtConfirmation, mbYesNo);
    TMessageService::SetHandler({});
    EXPECT_EQ(r, mrNo);
    EXPECT_EQ(title, "Tavlo");
    // The tags come through as typed, while the lone carriage return becomes a newline.
    EXPECT_EQ(text, "<b>Datei</b>\nspeichern?");
    EXPECT_EQ(buttons, 2);
}

// A message asked while a dialog runs belongs to that dialog, whichever
// window the system calls active just then; and answering a message that
// was the only window shown does not end the program.
TEST(MessageBoxes, BelongToTheRunningDialogAndNeverEndTheProgram)
{
    InstallMessageBoxHandler();
    TQuitWatch quits;
    std::vector<QWidget*> owners;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        // The plain dialog fails this cast and stays open; only message boxes are answered.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            owners.push_back(box->parentWidget());
            box->button(QMessageBox::Ok)->click();
        }
    });
    user.start(20);

    QDialog dialog;
    dialog.setAttribute(Qt::WA_QuitOnClose, false);
    // Stays -1 if the step below never runs, which 0 would hide.
    int quitsAfterAlone = -1;
    QTimer::singleShot(0, [&] {
        TMessageService::Show("Allein", "Tavlo", mtInformation, mbOK);
        // Lets events left by the closed box run before the requests are counted.
        QCoreApplication::processEvents();
        quitsAfterAlone = quits.Requests;
        // Queued before exec, so the message is asked from within the dialog's loop.
        QTimer::singleShot(0, &dialog, [&] {
            TMessageService::Show("Im Dialog", "Tavlo", mtInformation, mbOK);
            dialog.accept();
        });
        dialog.exec();
        // 5 tells this planned end from an ordinary quit, which gives 0, and from the timeout's
        // 99.
        QCoreApplication::exit(5);
    });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
    const int code = QApplication::exec();
    user.stop();
    TMessageService::SetHandler({});

    EXPECT_EQ(code, 5);
    EXPECT_EQ(quitsAfterAlone, 0);
    ASSERT_EQ(owners.size(), 2u);
    EXPECT_EQ(owners[0], nullptr);
    EXPECT_EQ(owners[1], &dialog);
}
