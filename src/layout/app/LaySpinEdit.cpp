/*
 * Implements a number field whose value lives only in the text of its line edit; there is no
 * separate numeric copy. TMyImage forwards mouse events to callbacks, which the field's
 * constructor ties to the wheel methods. Clicks, drags and loss of focus read that text, adjust
 * the number and write it back through SetValue, which also refits the width. FDragging, FMoved
 * and FLastY carry a wheel gesture from press to release.
 */
#include "layout/app/LaySpinEdit.h"

#include "layout/app/Numbers.h"
#include "layout/app/Resources.h"
#include "platform/Colors.h"
#include "platform/Numerics.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace mobrik {

// ---------------------------------------------------------------- TMyImage

void TMyImage::enterEvent(QEnterEvent* Event)
{
    QLabel::enterEvent(Event);
    if (OnMouseEnter) OnMouseEnter();
}

void TMyImage::leaveEvent(QEvent* Event)
{
    QLabel::leaveEvent(Event);
    if (OnMouseLeave) OnMouseLeave();
}

void TMyImage::mousePressEvent(QMouseEvent* Event)
{
    // The base class is not called, so the event stays accepted and Qt keeps sending moves and the
    // release here while the button is held. Y can therefore lie above or below the picture.
    if (OnMouseDown) OnMouseDown(Event->button(), Event->position().toPoint().y());
}

void TMyImage::mouseMoveEvent(QMouseEvent* Event)
{
    if (OnMouseMove) OnMouseMove(Event->buttons(), Event->position().toPoint().y());
}

void TMyImage::mouseReleaseEvent(QMouseEvent* Event)
{
    if (OnMouseUp) OnMouseUp(Event->button(), Event->position().toPoint().y());
}

// ---------------------------------------------------------------- TLaySpinEdit

namespace {
// The edit's width where its font's digits are narrow enough.
constexpr int kEditWidth = 25;
} // namespace

TLaySpinEdit::TLaySpinEdit(QWidget* Parent) : QFrame(Parent)
{
    setFrameShape(QFrame::NoFrame);
    FBevel = new QFrame(this);
    FBevel->setObjectName(QStringLiteral("Bevel"));
    FBevel->setFrameShape(QFrame::Panel);
    FBevel->setFrameShadow(QFrame::Sunken);
    FBevel->setGeometry(0, 0, kEditWidth + 6, 16);
    FStrip = new QWidget(this);
    FStrip->setGeometry(1, 1, 4, 15);
    FStrip->setAutoFillBackground(true);
    FEdit = new QLineEdit(this);
    FEdit->setObjectName(QStringLiteral("Edit"));
    FEdit->setGeometry(4, 1, kEditWidth, 14);
    FEdit->setFrame(false);
    // The limit also cuts text written by SetValue, so Min, Max and NachkommaStellen should give
    // at most five characters: "99.99" fits, "100.25" does not.
    FEdit->setMaxLength(5);
    FEdit->setTextMargins(0, 0, 0, 0);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    FEdit->setFont(f);
    FEdit->installEventFilter(this);
    connect(FEdit, &QLineEdit::textChanged, this, [this] {
        if (OnEditChange) OnEditChange(this);
    });
    FWheel = new TMyImage(this);
    FWheel->setObjectName(QStringLiteral("Wheel"));
    LoadCursor(crSpinWheel, QStringLiteral("SE_CURSOR"));
    FWheel->setCursor(Cursor(crSpinWheel));
    // Gives the wheel its size from the picture, which the resize below needs.
    ShowWheel(false);
    FWheel->move(kEditWidth + 9, 2);
    FWheel->OnMouseEnter = [this] { ShowWheel(true); };
    FWheel->OnMouseLeave = [this] {
        // A drag may leave the picture; it then stays hot until WheelMouseUp settles it.
        if (!FDragging) ShowWheel(false);
    };
    FWheel->OnMouseDown = [this](Qt::MouseButton B, int Y) { WheelMouseDown(B, Y); };
    FWheel->OnMouseMove = [this](Qt::MouseButtons, int Y) { WheelMove(Y); };
    FWheel->OnMouseUp = [this](Qt::MouseButton B, int Y) {
        WheelMouseUp(B, FWheel->rect().contains(FWheel->mapFromGlobal(QCursor::pos())));
    };
    SetEditTextColor(0x00FFFF);
    SetEditBKColor(0);
    resize(kEditWidth + 9 + FWheel->width() + 1, 17);
    setMinimumSize(size());
    // Comes last because SetValue calls FitEdit, which moves the bevel and the wheel.
    SetValue(0);
}

void TLaySpinEdit::ShowWheel(bool Hot)
{
    FWheelHot = Hot;
    const QPixmap pm = ResourceBitmap(Hot ? QStringLiteral("RAD2") : QStringLiteral("RAD1"));
    FWheel->setPixmap(pm);
    FWheel->resize(pm.size());
}

float TLaySpinEdit::Clamped(float V) const
{
    if (V < Min) return Min;
    if (V > Max) return Max;
    return V;
}

// The edit does not filter keys: a typed "," is read as the decimal separator
// it was meant to be.
static float TextNumber(const QLineEdit* Edit)
{
    QString t = Edit->text();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return static_cast<float>(LeadingNumber(t));
}

// Clamps only the returned number. With Max at 99.9 a typed "150" reads as 99.9 while the edit
// still shows 150, until EditExit rewrites it.
float TLaySpinEdit::GetValue() const { return Clamped(TextNumber(FEdit)); }

// The written text becomes the value, so digits beyond NachkommaStellen are lost. With one decimal
// a Step of 0.01 would never get anywhere: 1.0 becomes 1.01 and is written as "1.0" again. A
// changed text also fires OnEditChange.
void TLaySpinEdit::SetValue(float V)
{
    // Removes small float errors before formatting: 0.7000001 becomes 7000 and then 0.7.
    const float rounded = static_cast<float>(Round(static_cast<double>(V) * 10000.0) / 10000.0);
    QString t = FixedText(Clamped(rounded), NachkommaStellen);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    FEdit->setText(t);
    FitEdit();
    FEdit->repaint();
}

void TLaySpinEdit::FitEdit()
{
    // Wide enough for the widest value it writes in its own font, whatever
    // face "Arial" finds: a narrower edit scrolls its first digit away.
    // The line edit keeps 2 pixels each side and one for the cursor.
    QString widest = FixedText(Max, NachkommaStellen).replace(QLatin1Char(','), QLatin1Char('.'));
    const QFontMetrics fm(FEdit->font());
    const int text = std::max(fm.horizontalAdvance(widest), fm.horizontalAdvance(FEdit->text()));
    // A text 18 pixels wide needs 23 and keeps the usual 25; one of 24 needs 29, which puts the
    // wheel at x = 38.
    const int w = std::max(kEditWidth, text + 5);
    if (w == FEdit->width()) return;
    FEdit->setGeometry(4, 1, w, 14);
    FBevel->setGeometry(0, 0, w + 6, 16);
    FWheel->move(w + 9, 2);
    resize(w + 9 + FWheel->width() + 1, 17);
    setMinimumSize(size());
}

QString TLaySpinEdit::Text() const { return FEdit->text(); }

// Writes the text as given, without the clamping, rounding and refitting of SetValue.
void TLaySpinEdit::SetText(const QString& T) { FEdit->setText(T); }

void TLaySpinEdit::SetEditTextColor(TColor C)
{
    FEditTextColor = C;
    QPalette p = FEdit->palette();
    p.setColor(QPalette::Text, ToQColor(C));
    FEdit->setPalette(p);
}

void TLaySpinEdit::SetEditBKColor(TColor C)
{
    FEditBKColor = C;
    QPalette p = FEdit->palette();
    p.setColor(QPalette::Base, ToQColor(C));
    FEdit->setPalette(p);
    // The strip fills the margin left of the edit, so it has to take the same background.
    QPalette s = FStrip->palette();
    s.setColor(QPalette::Window, ToQColor(C));
    FStrip->setPalette(s);
}

void TLaySpinEdit::StepUp()
{
    // Starts from the unclamped text and clamps the sum: from a typed "150" a step up lands on
    // Max.
    const float v = TextNumber(FEdit) + Step;
    SetValue(Clamped(v));
}

void TLaySpinEdit::StepDown()
{
    const float v = TextNumber(FEdit) - Step;
    SetValue(Clamped(v));
}

void TLaySpinEdit::WheelMouseDown(Qt::MouseButton Button, int Y)
{
    if (Button != Qt::LeftButton && Button != Qt::RightButton) return;
    // Must be noted before the edit takes the focus, so that WheelMouseUp can hand it back.
    FSavedFocus = QApplication::focusWidget();
    FEdit->setFocus(Qt::MouseFocusReason);
    if (Button == Qt::LeftButton) {
        FDragging = true;
        FLastY = Y;
    }
}

void TLaySpinEdit::WheelMove(int Y)
{
    if (!FDragging) return;
    // Whole steps of 8 pixels; the rest of each step is dropped, not carried.
    const int n = (FLastY - Y) / 8;
    // Leaves FLastY alone, so slow movements add up until they reach 8 pixels.
    if (n == 0) return;
    SetValue(TextNumber(FEdit) + static_cast<float>(n) * Step);
    // From 20 to 3 is 17 pixels up: two steps, and the next count starts at 3.
    FLastY = Y;
    FMoved = true;
}

void TLaySpinEdit::WheelMouseUp(Qt::MouseButton Button, bool MouseOverWheel)
{
    // A press that never made a whole step counts as a click, even if the mouse moved a few
    // pixels.
    if (!FMoved) {
        if (Button == Qt::LeftButton) StepUp();
        else if (Button == Qt::RightButton) StepDown();
    }
    if (Button == Qt::LeftButton) {
        FDragging = false;
        if (!MouseOverWheel) ShowWheel(false);
        // Comes after the step, because losing the focus runs EditExit and its handler should find
        // the new value. The QPointer is null if the widget has been destroyed meanwhile.
        if (FSavedFocus && FSavedFocus != FEdit) FSavedFocus->setFocus(Qt::OtherFocusReason);
    }
    FMoved = false;
}

void TLaySpinEdit::EditExit()
{
    // Normalises the typed text before the callback, so the handler sees the clamped value in the
    // edit too.
    SetValue(GetValue());
    if (OnEditExit) OnEditExit(this);
}

bool TLaySpinEdit::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FEdit) {
        if (Event->type() == QEvent::FocusIn) {
            if (OnEditEnter) OnEditEnter(this);
        } else if (Event->type() == QEvent::FocusOut) {
            EditExit();
        }
    }
    // The event is passed on, so the line edit still does its own focus handling.
    return QFrame::eventFilter(Watched, Event);
}

} // namespace mobrik
