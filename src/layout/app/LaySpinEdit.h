#pragma once
// The compact number field of the tool panel, the status bar and the tool
// windows: a borderless edit beside a small wheel. Dragging the wheel up
// or down steps the value every 8 pixels, a click steps it once (left up,
// right down). The value is a Single, written with "." whatever the
// user's locale.
#include "platform/Types.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>

#include <functional>

class QLineEdit;

namespace mobrik {

// A picture that reports the mouse entering and leaving it; its mouse
// presses, moves and releases go to the callbacks.
class TMyImage : public QLabel {
    Q_OBJECT
public:
    explicit TMyImage(QWidget* Parent = nullptr) : QLabel(Parent) {}
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;
    std::function<void(Qt::MouseButton, int Y)> OnMouseDown;
    std::function<void(Qt::MouseButtons, int Y)> OnMouseMove;
    std::function<void(Qt::MouseButton, int Y)> OnMouseUp;

protected:
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
};

class TLaySpinEdit : public QFrame {
    Q_OBJECT
public:
    explicit TLaySpinEdit(QWidget* Parent = nullptr);

    float Min = 0;
    float Max = 99.9f;
    float Step = 0.1f;
    int NachkommaStellen = 1;

    std::function<void(TLaySpinEdit* Sender)> OnEditChange;
    std::function<void(TLaySpinEdit* Sender)> OnEditEnter;
    std::function<void(TLaySpinEdit* Sender)> OnEditExit;

    // The edit's text read as a number, clamped to [Min, Max].
    float GetValue() const;
    // Rounded to 4 decimals, clamped, written with NachkommaStellen decimals.
    void SetValue(float V);
    QString Text() const;
    void SetText(const QString& T);

    TColor EditTextColor() const { return FEditTextColor; }
    TColor EditBKColor() const { return FEditBKColor; }
    void SetEditTextColor(TColor C);
    void SetEditBKColor(TColor C);

    // The wheel (Y in the wheel's pixels).
    void WheelMouseDown(Qt::MouseButton Button, int Y);
    void WheelMove(int Y);
    void WheelMouseUp(Qt::MouseButton Button, bool MouseOverWheel);
    void StepUp();
    void StepDown();
    // The inner edit lost the focus.
    void EditExit();

    QLineEdit* Edit() const { return FEdit; }
    TMyImage* Wheel() const { return FWheel; }
    bool WheelHot() const { return FWheelHot; }
    bool Dragging() const { return FDragging; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ShowWheel(bool Hot);
    void FitEdit();
    float Clamped(float V) const;

    QFrame* FBevel;
    QWidget* FStrip;
    QLineEdit* FEdit;
    TMyImage* FWheel;
    TColor FEditTextColor = 0x00FFFF;
    TColor FEditBKColor = 0;
    bool FDragging = false;
    bool FMoved = false;
    bool FWheelHot = false;
    int FLastY = 0;
    QPointer<QWidget> FSavedFocus;
};

} // namespace mobrik
