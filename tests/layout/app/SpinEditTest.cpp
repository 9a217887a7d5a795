#include "layout/app/LaySpinEdit.h"
#include "layout/app/MySpinEdit.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace mobrik;

namespace {

// Typing as the keyboard does: one press per character with its text.
void Type(QWidget* W, const QString& Text)
{
    for (const QChar c : Text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(W, &press);
    }
}

void Key(QWidget* W, int K)
{
    QKeyEvent press(QEvent::KeyPress, K, Qt::NoModifier);
    QApplication::sendEvent(W, &press);
}

} // namespace

TEST(MySpinEdit, CommaTypedReadsAsPointAndValuesAreWrittenWithTheirDecimals)
{
    TMySpinEdit e;
    e.NachkommaStellen = 1;
    e.clear();
    Type(&e, QStringLiteral("1,25"));
    EXPECT_EQ(e.text(), QStringLiteral("1.25"));
    EXPECT_FLOAT_EQ(e.GetValue(), 1.25f);
    e.SetValue(2.5f);
    EXPECT_EQ(e.text(), QStringLiteral("2.5"));
    e.SetValue(3);
    EXPECT_EQ(e.text(), QStringLiteral("3.0"));
    // A comma that reached the text some other way is turned into a point when read.
    e.setText(QStringLiteral("4,5"));
    EXPECT_FLOAT_EQ(e.GetValue(), 4.5f);
    EXPECT_EQ(e.text(), QStringLiteral("4.5"));
    // The user's locale does not change the separator.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German));
    e.SetValue(7.5f);
    QLocale::setDefault(saved);
    EXPECT_EQ(e.text(), QStringLiteral("7.5"));
}

TEST(MySpinEdit, LimitsClampWritingNotReading)
{
    TMySpinEdit e;
    // Equal limits (both 0 after creation): no limit.
    e.SetValue(123456);
    EXPECT_EQ(e.text(), QStringLiteral("123456"));
    e.SetValue(-5);
    EXPECT_EQ(e.text(), QStringLiteral("-5"));

    e.MinValue = 1;
    e.MaxValue = 10;
    e.SetValue(20);
    EXPECT_EQ(e.text(), QStringLiteral("10"));
    e.SetValue(0);
    EXPECT_EQ(e.text(), QStringLiteral("1"));
    e.setText(QStringLiteral("50"));
    EXPECT_FLOAT_EQ(e.GetValue(), 50.0f);
    // Leaving the edit writes the clamped value.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&e, &out);
    EXPECT_EQ(e.text(), QStringLiteral("10"));
    // A text that is no number reads as 0.
    e.setText(QStringLiteral("abc"));
    EXPECT_FLOAT_EQ(e.GetValue(), 0.0f);
}

TEST(MySpinEdit, ArrowKeysAndButtonsStepAReadOnlyEditBeeps)
{
    TMySpinEdit e;
    e.NachkommaStellen = 1;
    e.Increment = 0.5f;
    e.SetValue(1);
    Key(&e, Qt::Key_Up);
    EXPECT_EQ(e.text(), QStringLiteral("1.5"));
    Key(&e, Qt::Key_Down);
    Key(&e, Qt::Key_Down);
    EXPECT_EQ(e.text(), QStringLiteral("0.5"));
    emit e.Button()->UpButton()->clicked(false);
    EXPECT_EQ(e.text(), QStringLiteral("1.0"));
    e.setReadOnly(true);
    e.UpClick();
    EXPECT_EQ(e.text(), QStringLiteral("1.0"));
}

TEST(MySpinEdit, InvalidCharactersAreDropped)
{
    TMySpinEdit e;
    e.clear();
    Type(&e, QStringLiteral("1a+-.x2"));
    EXPECT_EQ(e.text(), QStringLiteral("1+-.2"));
    EXPECT_TRUE(e.IsValidChar(QChar(8)));   // backspace
    EXPECT_FALSE(e.IsValidChar(QChar(13)));  // enter
    // Typing is off: only control characters other than backspace and delete.
    e.EditorEnabled = false;
    Type(&e, QStringLiteral("5"));
    EXPECT_EQ(e.text(), QStringLiteral("1+-.2"));
    EXPECT_FALSE(e.IsValidChar(QChar(8)));
    EXPECT_TRUE(e.IsValidChar(QChar(3)));
}

// The repeat: 400 ms to the first repeat, then 100 ms; a click for every
// expiry while the button is held, and one more on release.
TEST(MySpinEdit, HeldButtonRepeatsAfter400MsThenEvery100)
{
    TMySpinButton pair;
    pair.resize(15, 20);
    int ups = 0;
    pair.OnUpClick = [&] { ++ups; };
    TTimerSpeedButton* up = pair.UpButton();
    const QPointF at(5, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(up, &press);
    ASSERT_NE(up->RepeatTimer(), nullptr);
    EXPECT_TRUE(up->RepeatTimer()->isActive());
    EXPECT_EQ(up->RepeatTimer()->interval(), 400);
    EXPECT_EQ(ups, 0);
    up->TimerExpired();
    EXPECT_EQ(up->RepeatTimer()->interval(), 100);
    up->TimerExpired();
    EXPECT_EQ(ups, 2);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(up, &release);
    EXPECT_FALSE(up->RepeatTimer()->isActive());
    EXPECT_EQ(ups, 3);
    // After the release an expiry that was already queued clicks nothing.
    up->TimerExpired();
    EXPECT_EQ(ups, 3);
}

TEST(LaySpinEdit, WritingRoundsToFourDecimalsThenClampsAndFormats)
{
    TLaySpinEdit e;
    e.Min = 0;
    e.Max = 99.9f;
    // The edit holds five characters: three decimals of a value below ten.
    e.NachkommaStellen = 3;
    e.SetValue(1.23456f);
    EXPECT_EQ(e.Text(), QStringLiteral("1.235"));
    EXPECT_FLOAT_EQ(e.GetValue(), 1.235f);
    e.NachkommaStellen = 1;
    e.SetValue(1.23456f);
    EXPECT_EQ(e.Text(), QStringLiteral("1.2"));
    e.SetValue(250);
    EXPECT_EQ(e.Text(), QStringLiteral("99.9"));
    // Reading clamps too.
    e.SetText(QStringLiteral("150"));
    EXPECT_FLOAT_EQ(e.GetValue(), 99.9f);
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German));
    e.SetValue(2.5f);
    QLocale::setDefault(saved);
    EXPECT_EQ(e.Text(), QStringLiteral("2.5"));
}

TEST(LaySpinEdit, WheelClicksStepAndDragsStepEvery8Pixels)
{
    TLaySpinEdit e;
    e.Min = 0.1f;
    e.Max = 9.9f;
    e.Step = 0.1f;
    e.NachkommaStellen = 1;

    // A click at the top stays at the top.
    e.SetValue(9.9f);
    e.WheelMouseDown(Qt::LeftButton, 5);
    e.WheelMouseUp(Qt::LeftButton, true);
    EXPECT_EQ(e.Text(), QStringLiteral("9.9"));
    // The right button steps down.
    e.WheelMouseDown(Qt::RightButton, 5);
    e.WheelMouseUp(Qt::RightButton, true);
    EXPECT_EQ(e.Text(), QStringLiteral("9.8"));

    // 20 pixels up in one move: two steps.
    e.SetValue(1.0f);
    e.WheelMouseDown(Qt::LeftButton, 30);
    e.WheelMove(10);
    e.WheelMouseUp(Qt::LeftButton, true);
    EXPECT_EQ(e.Text(), QStringLiteral("1.2"));

    // The rest of each step is dropped: 10 pixels, then 6 more, is one step.
    e.WheelMouseDown(Qt::LeftButton, 30);
    e.WheelMove(20);
    e.WheelMove(14);
    EXPECT_TRUE(e.Dragging());
    e.WheelMouseUp(Qt::LeftButton, false);
    EXPECT_EQ(e.Text(), QStringLiteral("1.3"));
    EXPECT_FALSE(e.Dragging());
    EXPECT_FALSE(e.WheelHot());

    // Downwards lowers it; a drag that moved does not step on release.
    e.WheelMouseDown(Qt::LeftButton, 0);
    e.WheelMove(17);
    e.WheelMouseUp(Qt::LeftButton, true);
    EXPECT_EQ(e.Text(), QStringLiteral("1.1"));
}

TEST(LaySpinEdit, LeavingTheEditReformatsAndReports)
{
    TLaySpinEdit e;
    int exits = 0, changes = 0;
    e.OnEditExit = [&](TLaySpinEdit*) { ++exits; };
    e.OnEditChange = [&](TLaySpinEdit*) { ++changes; };
    e.SetText(QStringLiteral("3"));
    EXPECT_EQ(changes, 1);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(e.Edit(), &out);
    EXPECT_EQ(e.Text(), QStringLiteral("3.0"));
    EXPECT_EQ(exits, 1);
    // A typed comma is not filtered; it reads as the decimal separator.
    e.SetText(QStringLiteral("2,5"));
    EXPECT_FLOAT_EQ(e.GetValue(), 2.5f);
    e.StepUp();
    EXPECT_EQ(e.Text(), QStringLiteral("2.6"));
}

// In a dialog's layout the buttons sit at the right end, clear of the text,
// whatever height the layout first gives the field.
// In a font with wide digits the edit grows to show its widest value
// whole, "0.90" not "|.90", and the wheel moves along beside it.
TEST(LaySpinEdit, TheEditIsWideEnoughForItsWidestValue)
{
    TLaySpinEdit e;
    e.Min = 0.01f;
    e.Max = 9.99f;
    e.NachkommaStellen = 2;
    QFont wide(QStringLiteral("DejaVu Sans"));
    wide.setPointSize(8);
    e.Edit()->setFont(wide);
    e.SetValue(0.9f);
    EXPECT_EQ(e.Text(), QStringLiteral("0.90"));
    const QFontMetrics fm(e.Edit()->font());
    EXPECT_GE(e.Edit()->width(), fm.horizontalAdvance(QStringLiteral("9.99")) + 5);
    EXPECT_GT(e.Wheel()->x(), e.Edit()->geometry().right());
    EXPECT_GE(e.width(), e.Wheel()->geometry().right() + 1);
    EXPECT_GE(e.minimumWidth(), e.width());
}

TEST(MySpinEdit, ButtonsSitRightOfTheText)
{
    for (const int startHeight : {5, 40}) {
        QWidget w;
        auto* box = new QVBoxLayout(&w);
        auto* e = new TMySpinEdit(&w);
        e->NachkommaStellen = 1;
        e->SetValue(12.5f);
        box->addWidget(e);
        w.resize(120, startHeight);
        w.show();
        QApplication::processEvents();
        const QRect b = e->Button()->geometry();
        EXPECT_EQ(b.right(), e->width() - 3) << startHeight;
        EXPECT_GT(b.left(), e->width() / 2) << startHeight;
        EXPECT_GE(e->height(), e->MinHeight()) << startHeight;
    }
}
