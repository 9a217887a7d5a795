#include "platform/Messages.h"
#include "shared/widgets/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

TEST(MessageBoxes, ShowsPlainTextWithTitleAndReturnsTheButton)
{
    InstallMessageBoxHandler();
    QString title, text;
    int buttons = 0;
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
    EXPECT_EQ(text, "<b>Datei</b>\nspeichern?");
    EXPECT_EQ(buttons, 2);
}
