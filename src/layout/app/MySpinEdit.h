#pragma once
// The decimal entry of the layout editor's dialogs: a single-line edit for
// a number with an up/down button pair at its right edge. The value is a
// Single in the unit the dialog shows and is always written with "." as
// the decimal separator.
#include <QAbstractButton>
#include <QLineEdit>
#include <QPixmap>

#include <functional>

class QTimer;

namespace mobrik {

// A flat button that can repeat its click while it is held down: the first
// repeat after 400 ms, then every 100 ms.
class TTimerSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    enum TTimeBtnState : unsigned { tbFocusRect = 1, tbAllowTimer = 2 };
    static constexpr int InitRepeatPause = 400;
    static constexpr int RepeatPause = 100;

    explicit TTimerSpeedButton(QWidget* Parent = nullptr);

    unsigned TimeBtnState = 0;
    QPixmap Glyph;
    // Created on the first press that may repeat; null before.
    QTimer* RepeatTimer() const { return FRepeatTimer; }
    // The timer's expiry (what the timer calls).
    void TimerExpired();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    QTimer* FRepeatTimer = nullptr;
    bool FMouseHeld = false;
};

// The up and down buttons, one above the other.
class TMySpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TMySpinButton(QWidget* Parent = nullptr);

    std::function<void()> OnUpClick;
    std::function<void()> OnDownClick;
    // The control that takes the focus when a button is pressed.
    QWidget* FocusControl = nullptr;

    void SetUpGlyph(const QPixmap& Glyph);
    void SetDownGlyph(const QPixmap& Glyph);
    TTimerSpeedButton* UpButton() const { return FUpButton; }
    TTimerSpeedButton* DownButton() const { return FDownButton; }
    TTimerSpeedButton* FocusedButton() const { return FFocusedButton; }
    QSize sizeHint() const override { return QSize(20, 25); }

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    void SetFocusBtn(TTimerSpeedButton* Button);
    void BtnPressed(TTimerSpeedButton* Button);
    TTimerSpeedButton* FUpButton;
    TTimerSpeedButton* FDownButton;
    TTimerSpeedButton* FFocusedButton;
};

class TMySpinEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMySpinEdit(QWidget* Parent = nullptr);

    // Equal limits mean no limit.
    float MinValue = 0;
    float MaxValue = 0;
    float Increment = 0.1f;
    unsigned char NachkommaStellen = 0;
    bool EditorEnabled = true;
    bool AutoSelect = true;

    // Reading turns every "," of the text into "." (written back) and
    // reads the number; it does not clamp.
    float GetValue();
    // Clamped to the limits, written with NachkommaStellen decimals.
    void SetValue(float V);
    float CheckValue(float V) const;

    virtual bool IsValidChar(QChar Key) const;
    virtual void UpClick();
    virtual void DownClick();

    TMySpinButton* Button() const { return FButton; }
    int MinHeight() const;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    bool CanPasteOrCut() const { return EditorEnabled && !isReadOnly(); }
    TMySpinButton* FButton;
};

} // namespace mobrik
