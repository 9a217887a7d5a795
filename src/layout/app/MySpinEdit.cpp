/*
 * Provides a line edit for numbers with a pair of self-repeating arrow buttons inside its right
 * edge. A held button emits further clicks from a timer; the pair hands them to its two callbacks,
 * and the edit answers by reading its text, adding or subtracting Increment and writing the result
 * back within the range. The text is the only store of the value, so a typed number may lie
 * outside the range until the edit loses the focus or is stepped. Keys are filtered one character
 * at a time before they reach the text.
 */
#include "layout/app/MySpinEdit.h"

#include "layout/app/Numbers.h"
#include "layout/app/Resources.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>

namespace mobrik {

// ---------------------------------------------------------------- TTimerSpeedButton

TTimerSpeedButton::TTimerSpeedButton(QWidget* Parent) : QAbstractButton(Parent)
{
    // The pair takes the focus as a whole; a button alone never does.
    setFocusPolicy(Qt::NoFocus);
}

// The base class runs first, so the button is down and its pressed signal has gone out before the
// timer starts. The first click does not come from here: a short press gives its one click on
// release.
void TTimerSpeedButton::mousePressEvent(QMouseEvent* Event)
{
    QAbstractButton::mousePressEvent(Event);
    if (Event->button() != Qt::LeftButton) return;
    FMouseHeld = true;
    if (TimeBtnState & tbAllowTimer) {
        if (!FRepeatTimer) {
            FRepeatTimer = new QTimer(this);
            connect(FRepeatTimer, &QTimer::timeout, this, &TTimerSpeedButton::TimerExpired);
        }
        // Set on each press, because TimerExpired leaves the timer at the shorter repeat pause.
        FRepeatTimer->setInterval(InitRepeatPause);
        FRepeatTimer->start();
    }
}

void TTimerSpeedButton::mouseReleaseEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::LeftButton) {
        // The timer stops before the base class emits the click of the release, so no timed click
        // can follow it.
        FMouseHeld = false;
        if (FRepeatTimer) FRepeatTimer->stop();
    }
    QAbstractButton::mouseReleaseEvent(Event);
}

// The first expiry switches from the initial pause to the repeat pause. With the mouse dragged off
// the button the timer runs on without clicking, and the clicks resume when the pointer returns.
void TTimerSpeedButton::TimerExpired()
{
    if (!FRepeatTimer) return;
    FRepeatTimer->setInterval(RepeatPause);
    // Only while the button is still held down (the mouse may have left it).
    if (!(isDown() && FMouseHeld)) return;
    try {
        emit clicked(false);
    } catch (...) {
        // A click that failed must not repeat its failure ten times a second.
        FRepeatTimer->stop();
    }
}

void TTimerSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionToolButton opt;
    opt.initFrom(this);
    opt.state |= QStyle::State_AutoRaise;
    if (isDown()) opt.state |= QStyle::State_Sunken;
    else opt.state |= QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, &p, this);
    // Glyph and focus frame move by one pixel while the button is down, so it looks pushed in.
    const int shift = isDown() ? 1 : 0;
    if (!Glyph.isNull()) {
        const QPoint at((width() - Glyph.width()) / 2 + shift, (height() - Glyph.height()) / 2 + shift);
        if (isEnabled()) p.drawPixmap(at, Glyph);
        else p.drawPixmap(at, QIcon(Glyph).pixmap(Glyph.size(), QIcon::Disabled));
    }
    // The flag tells which of the two buttons has the frame; the focus itself belongs to the
    // parent, as a single button does not take it.
    if ((TimeBtnState & tbFocusRect) && parentWidget() && parentWidget()->hasFocus()) {
        QStyleOptionFocusRect f;
        f.initFrom(this);
        f.rect = rect().adjusted(3, 3, -3, -3).translated(shift, shift);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &p, this);
    }
}

// ---------------------------------------------------------------- TMySpinButton

TMySpinButton::TMySpinButton(QWidget* Parent) : QWidget(Parent)
{
    FUpButton = new TTimerSpeedButton(this);
    FDownButton = new TTimerSpeedButton(this);
    FUpButton->setObjectName(QStringLiteral("UpButton"));
    FDownButton->setObjectName(QStringLiteral("DownButton"));
    for (TTimerSpeedButton* b : {FUpButton, FDownButton}) {
        b->TimeBtnState |= TTimerSpeedButton::tbAllowTimer;
        connect(b, &QAbstractButton::pressed, this, [this, b] { BtnPressed(b); });
    }
    connect(FUpButton, &QAbstractButton::clicked, this, [this] {
        // The callback is looked up at the click, so it may be set after construction or left
        // empty.
        if (OnUpClick) OnUpClick();
    });
    connect(FDownButton, &QAbstractButton::clicked, this, [this] {
        if (OnDownClick) OnDownClick();
    });
    FUpButton->Glyph = ResourceBitmap(QStringLiteral("MySpinUp"));
    FDownButton->Glyph = ResourceBitmap(QStringLiteral("MySpinDown"));
    // Set from the start and never to null afterwards, as SetFocusBtn ignores null; the key and
    // focus handlers use it unchecked.
    FFocusedButton = FUpButton;
    setFocusPolicy(Qt::TabFocus);
    setMinimumWidth(15);
    resize(20, 25);
}

// A null pixmap brings back the built-in arrow.
void TMySpinButton::SetUpGlyph(const QPixmap& Glyph)
{
    FUpButton->Glyph = Glyph.isNull() ? ResourceBitmap(QStringLiteral("MySpinUp")) : Glyph;
    FUpButton->update();
}

void TMySpinButton::SetDownGlyph(const QPixmap& Glyph)
{
    FDownButton->Glyph = Glyph.isNull() ? ResourceBitmap(QStringLiteral("MySpinDown")) : Glyph;
    FDownButton->update();
}

void TMySpinButton::resizeEvent(QResizeEvent*)
{
    // Both halves get the same height: at a height of 25 each is 12, and the bottom row stays
    // free.
    const int half = height() / 2;
    FUpButton->setGeometry(0, 0, width(), half);
    FDownButton->setGeometry(0, half, width(), half);
}

// Remembers the button that Space will trigger. The frame moves at once only while the pair has
// the focus; otherwise focusInEvent puts it on the remembered button later.
void TMySpinButton::SetFocusBtn(TTimerSpeedButton* Button)
{
    if (!Button) return;
    if (hasFocus() && Button != FFocusedButton) {
        FFocusedButton->TimeBtnState &= ~TTimerSpeedButton::tbFocusRect;
        Button->TimeBtnState |= TTimerSpeedButton::tbFocusRect;
        FFocusedButton->update();
        Button->update();
    }
    FFocusedButton = Button;
}

void TMySpinButton::BtnPressed(TTimerSpeedButton* Button)
{
    SetFocusBtn(Button);
    // A click on the buttons leaves the typing where it belongs.
    if (FocusControl && FocusControl->focusPolicy() != Qt::NoFocus && FocusControl->isEnabled() &&
        !FocusControl->hasFocus())
        FocusControl->setFocus(Qt::MouseFocusReason);
    else if (!FocusControl && focusPolicy() != Qt::NoFocus && !hasFocus())
        setFocus(Qt::MouseFocusReason);
}

// Keys emit the click directly, without the pressed look or the timer; a held key repeats through
// the keyboard's own repeat.
void TMySpinButton::keyPressEvent(QKeyEvent* Event)
{
    switch (Event->key()) {
    case Qt::Key_Up:
        SetFocusBtn(FUpButton);
        emit FUpButton->clicked(false);
        return;
    case Qt::Key_Down:
        SetFocusBtn(FDownButton);
        emit FDownButton->clicked(false);
        return;
    case Qt::Key_Space:
        emit FFocusedButton->clicked(false);
        return;
    default:
        QWidget::keyPressEvent(Event);
    }
}

void TMySpinButton::focusInEvent(QFocusEvent* Event)
{
    FFocusedButton->TimeBtnState |= TTimerSpeedButton::tbFocusRect;
    FFocusedButton->update();
    QWidget::focusInEvent(Event);
}

void TMySpinButton::focusOutEvent(QFocusEvent* Event)
{
    FFocusedButton->TimeBtnState &= ~TTimerSpeedButton::tbFocusRect;
    FFocusedButton->update();
    QWidget::focusOutEvent(Event);
}

// ---------------------------------------------------------------- TMySpinEdit

namespace {
constexpr int kButtonWidth = 15;
// Only the size at construction; resizeEvent fits the height to the edit.
constexpr int kButtonHeight = 17;
} // namespace

TMySpinEdit::TMySpinEdit(QWidget* Parent) : QLineEdit(Parent)
{
    FButton = new TMySpinButton(this);
    FButton->resize(kButtonWidth, kButtonHeight);
    FButton->FocusControl = this;
    // The edit keeps the focus and the text cursor while the arrows are clicked. The callbacks may
    // hold this, since the pair is a child and goes with the edit.
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->OnUpClick = [this] { UpClick(); };
    FButton->OnDownClick = [this] { DownClick(); };
    // The text ends left of the buttons.
    setTextMargins(0, 0, kButtonWidth + 2, 0);
    setText(QStringLiteral("0"));
}

// Equal limits mean no limits. With 0 and 10, 12 becomes 10 and -1 becomes 0.
float TMySpinEdit::CheckValue(float V) const
{
    if (MinValue == MaxValue) return V;
    if (V < MinValue) return MinValue;
    if (V > MaxValue) return MaxValue;
    return V;
}

// Reading can change the text: "1,5" is rewritten as "1.5" before it is parsed. The result is what
// was typed, not held to the range.
float TMySpinEdit::GetValue()
{
    QString t = text();
    if (t.contains(QLatin1Char(','))) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        setText(t);
    }
    return static_cast<float>(LeadingNumber(t));
}

// Writes the limited value with NachkommaStellen decimals. The next step reads this text again, so
// finer decimals do not carry over.
void TMySpinEdit::SetValue(float V) { setText(FixedText(CheckValue(V), NachkommaStellen)); }

// Judges one character, not the whole number, so "1-2" can be typed. With EditorEnabled off,
// printable characters, Backspace and Delete are refused, and the value changes through the
// arrows.
bool TMySpinEdit::IsValidChar(QChar Key) const
{
    const char16_t c = Key.unicode();
    const bool control = c < 0x20 || c == 0x7F;
    if (!EditorEnabled) return control && c != 0x08 && c != 0x7F;
    if (control) return c != 0x0D;
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u',';
}

// A read-only edit beeps instead. From 9.5 with Increment 1 and a maximum of 10, the step ends at
// 10.
void TMySpinEdit::UpClick()
{
    if (isReadOnly()) QApplication::beep();
    else SetValue(GetValue() + Increment);
}

void TMySpinEdit::DownClick()
{
    if (isReadOnly()) QApplication::beep();
    else SetValue(GetValue() - Increment);
}

void TMySpinEdit::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Up) UpClick();
    else if (Event->key() == Qt::Key_Down) DownClick();

    if (Event->matches(QKeySequence::Paste) || Event->matches(QKeySequence::Cut)) {
        if (!CanPasteOrCut()) {
            // Accepted although nothing is done, so the refused key does not travel on to the
            // parent.
            Event->accept();
            return;
        }
        QLineEdit::keyPressEvent(Event);
        return;
    }
    // Enter goes on to the dialog's default button.
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        // Has to come before the filter: Enter carries the character 0x0D, which IsValidChar
        // refuses.
        QLineEdit::keyPressEvent(Event);
        return;
    }
    const QString typed = Event->text();
    // Shortcuts such as Ctrl+A pass unfiltered to the base class.
    const bool withCtrl = Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (typed.size() == 1 && !withCtrl) {
        const QChar c = typed.front();
        if (!IsValidChar(c)) {
            QApplication::beep();
            Event->accept();
            return;
        }
        if (c == QLatin1Char(',')) {
            // A typed comma enters as a point, the form that is parsed; insert replaces a
            // selection just as typing does.
            insert(QStringLiteral("."));
            Event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(Event);
}

void TMySpinEdit::focusInEvent(QFocusEvent* Event)
{
    QLineEdit::focusInEvent(Event);
    // Not after a mouse click, which is meant to set the text cursor at the clicked place.
    if (AutoSelect && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) selectAll();
}

void TMySpinEdit::focusOutEvent(QFocusEvent* Event)
{
    const float v = GetValue();
    // Rewrites the text only when the value is out of range, so a valid entry keeps its typed
    // form. This comes before the base class, whose editingFinished signal then finds the
    // corrected value.
    if (CheckValue(v) != v) SetValue(CheckValue(v));
    QLineEdit::focusOutEvent(Event);
}

int TMySpinEdit::MinHeight() const
{
    const int font = fontMetrics().height();
    const int system = QFontMetrics(QApplication::font()).height();
    // With both fonts 16 pixels high this gives 16 + 4 + 4 + 2 = 26.
    return font + std::min(system, font) / 4 + 4 * 1 + 2;
}

void TMySpinEdit::resizeEvent(QResizeEvent* Event)
{
    QLineEdit::resizeEvent(Event);
    // Inside the two-pixel frame, from the top to the bottom of the text
    // area. Placed on every resize: a layout may never come back with the
    // raised height below, and the buttons must not stay over the text.
    FButton->setGeometry(width() - kButtonWidth - 2, 2, kButtonWidth, std::max(1, height() - 4));
    if (height() < MinHeight()) {
        // Raised to the height the font needs; the resize comes back here.
        setMinimumHeight(MinHeight());
        // Raising the minimum may have resized the widget already, so the height is tested again.
        if (height() < MinHeight()) resize(width(), MinHeight());
    }
}

void TMySpinEdit::contextMenuEvent(QContextMenuEvent* Event)
{
    // The menu follows the same rule as the keys. The entries are found by the object names Qt
    // gives them, which do not change with the language.
    QMenu* menu = createStandardContextMenu();
    if (!CanPasteOrCut())
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String("edit-paste") || a->objectName() == QLatin1String("edit-cut"))
                a->setEnabled(false);
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(Event->globalPos());
}

} // namespace mobrik
