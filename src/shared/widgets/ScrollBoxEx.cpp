/*
 * Translates scroll bar actions into scroll codes for OnScroll, and lets the owner claim arrow
 * keys and Tab before the scroll area acts on them. Both bars are wired alike by ConnectBar and
 * differ only in the Horz flag.
 */
#include "shared/widgets/ScrollBoxEx.h"

#include "platform/KeyState.h"

#include <QKeyEvent>
#include <QScrollBar>

TScrollBoxEx::TScrollBoxEx(QWidget* Parent) : QScrollArea(Parent)
{
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ConnectBar(horizontalScrollBar(), true);
    ConnectBar(verticalScrollBar(), false);
}

void TScrollBoxEx::ConnectBar(QScrollBar* Bar, bool Horz)
{
    Bar->setTracking(true);
    connect(Bar, &QAbstractSlider::actionTriggered, this, [this, Horz](int Action) {
        // Actions without a case below are reported with this code.
        unsigned short code = SB_ENDSCROLL;
        switch (Action) {
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        default: break;
        }
        // The action is reported before the bar has moved: report after.
        QMetaObject::invokeMethod(this, [this, code, Horz] {
            if (OnScroll) OnScroll(this, code, Horz);
        }, Qt::QueuedConnection);
    });
    connect(Bar, &QAbstractSlider::sliderReleased, this, [this, Horz] {
        if (OnScroll) OnScroll(this, SB_THUMBPOSITION, Horz);
    });
    // The setting as it is when the thumb is taken.
    connect(Bar, &QAbstractSlider::sliderPressed, this, [this, Bar] { Bar->setTracking(SmoothScrolling); });
    Bar->setTracking(SmoothScrolling);
}

int TScrollBoxEx::HorzPosition() const { return horizontalScrollBar()->value(); }
int TScrollBoxEx::VertPosition() const { return verticalScrollBar()->value(); }

void TScrollBoxEx::SetPositions(int Horz, int Vert)
{
    // setValue limits the position to the bar's range and triggers no slider action, so OnScroll
    // is not called for it.
    horizontalScrollBar()->setValue(Horz);
    verticalScrollBar()->setValue(Vert);
}

bool TScrollBoxEx::focusNextPrevChild(bool Next)
{
    bool wanted = false;
    // Shift+Tab asks with the same code; the direction is not passed on.
    if (OnWantSpecialKey) OnWantSpecialKey(this, VK_TAB, wanted);
    if (wanted) return false;
    return QScrollArea::focusNextPrevChild(Next);
}

void TScrollBoxEx::keyPressEvent(QKeyEvent* Event)
{
    const int k = Event->key();
    if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down) {
        bool wanted = false;
        if (OnWantSpecialKey) OnWantSpecialKey(this, static_cast<unsigned short>(VirtualKeyFromQt(k)), wanted);
        if (wanted) {
            // An ignored key goes to the parent widget instead of scrolling. Without a handler,
            // wanted stays false and the arrows scroll.
            Event->ignore();
            return;
        }
    }
    QScrollArea::keyPressEvent(Event);
}
