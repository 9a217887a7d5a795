/*
 * Runs one drag at a time as a state machine: Idle, Waiting until the mouse has moved far enough,
 * then Active. BeginDrag installs an application-wide event filter that feeds moves, the release
 * and Escape to MoveTo, Drop and Cancel. Over asks the target under the mouse whether it accepts,
 * and Finish ends the drag, resetting the state before it calls a handler. Handlers may end the
 * drag themselves, so Over checks the state again after calling them.
 */
#include "shared/widgets/DragManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdlib>

TDragManager& TDragManager::Instance()
{
    // Allocated once and not deleted, so its destructor cannot run after the application object is
    // gone.
    static TDragManager* m = new TDragManager;
    return *m;
}

TDragManager::TDragManager()
{
    // One RepeatDragOver gives one more DragOver at the last position, even with the mouse at
    // rest; a target wanting more asks again each time.
    FRepeat.setSingleShot(true);
    FRepeat.setInterval(RepeatInterval);
    connect(&FRepeat, &QTimer::timeout, this, [this] {
        if (FState == Active) Over(FLast);
    });
}

void TDragManager::BeginDrag(QWidget* Source, const QPoint& At, const QCursor& Cursor, TEndDragEvent OnEndDrag,
                             bool Immediate)
{
    if (FState != Idle) Cancel();
    FSource = Source;
    FTarget = nullptr;
    FAccepted = false;
    FStart = At;
    FLast = At;
    FCursor = Cursor;
    FOnEndDrag = std::move(OnEndDrag);
    FState = Waiting;
    qApp->installEventFilter(this);
    if (Immediate) Start();
}

void TDragManager::Start()
{
    FState = Active;
    ShowCursor();
    Over(FLast);
}

void TDragManager::SetDragCursor(const QCursor& Cursor)
{
    FCursor = Cursor;
    if (FState == Active) ShowCursor();
}

void TDragManager::ShowCursor()
{
    const QCursor c = FAccepted ? FCursor : QCursor(Qt::ForbiddenCursor);
    // One override cursor is pushed per drag and then changed in place, so the single restore in
    // Finish is enough.
    if (FCursorPushed) {
        QGuiApplication::changeOverrideCursor(c);
    } else {
        QGuiApplication::setOverrideCursor(c);
        FCursorPushed = true;
    }
}

QWidget* TDragManager::TargetAt(const QPoint& Global)
{
    // Climbing the parents lets a child widget stand for the target that contains it.
    for (QWidget* w = QApplication::widgetAt(Global); w; w = w->parentWidget())
        if (dynamic_cast<TDragTarget*>(w)) return w;
    return nullptr;
}

void TDragManager::MoveTo(const QPoint& Global)
{
    if (FState == Idle) return;
    if (!FSource) {
        Cancel();
        return;
    }
    FLast = Global;
    if (FState == Waiting) {
        // Either axis alone can start the drag: were Threshold 5, a move by (5, 0) would start it
        // and (4, 4) would not.
        if (std::abs(Global.x() - FStart.x()) < Threshold && std::abs(Global.y() - FStart.y()) < Threshold) return;
        Start();
        return;
    }
    Over(Global);
}

void TDragManager::Over(const QPoint& Global)
{
    QWidget* target = TargetAt(Global);
    if (FTarget && FTarget != target) {
        // The old target hears that the drag left it.
        QWidget* old = FTarget;
        // Cleared before the call, so that a Cancel from inside DragOver does not send the leave
        // twice.
        FTarget = nullptr;
        FAccepted = false;
        const QPoint p = old->mapFromGlobal(Global);
        bool ignored = true;
        dynamic_cast<TDragTarget*>(old)->DragOver(FSource, p.x(), p.y(), dsDragLeave, ignored);
        if (FState != Active) return;
    }
    const TDragState state = FTarget == target ? dsDragMove : dsDragEnter;
    FTarget = target;
    FAccepted = false;
    if (target) {
        const QPoint p = target->mapFromGlobal(Global);
        // A target refuses by setting this to false; leaving it alone accepts.
        bool accept = true;
        dynamic_cast<TDragTarget*>(target)->DragOver(FSource, p.x(), p.y(), state, accept);
        if (FState != Active) return;
        FAccepted = accept && FTarget == target;
    }
    ShowCursor();
}

void TDragManager::RepeatDragOver()
{
    if (FState == Active) FRepeat.start();
}

void TDragManager::Drop(const QPoint& Global)
{
    if (FState == Idle) return;
    // The release lands where the last move was; a release elsewhere (no
    // move reported in between) is told to the target there first.
    if (FState == Active && FSource && Global != FLast) Over(Global);
    FLast = Global;
    // A release while still Waiting is a plain click: nothing counts as accepted, and the end
    // callback gets a null target.
    Finish(true, Global);
}

void TDragManager::Cancel()
{
    if (FState == Idle) return;
    Finish(false, FLast);
}

void TDragManager::Finish(bool Dropped, const QPoint& Global)
{
    // The drag is over before anyone hears of it: the handlers may open
    // dialogs or start the next drag.
    const bool wasActive = FState == Active;
    // The QPointers turn null if a handler deletes the widget, hence the repeated checks below.
    QPointer<QWidget> target = FTarget;
    const bool accepted = wasActive && FAccepted && target;
    QPointer<QWidget> source = FSource;
    TEndDragEvent onEnd = std::move(FOnEndDrag);
    FOnEndDrag = nullptr;
    FState = Idle;
    FRepeat.stop();
    FTarget = nullptr;
    FAccepted = false;
    FSource = nullptr;
    qApp->removeEventFilter(this);
    if (FCursorPushed) {
        QGuiApplication::restoreOverrideCursor();
        FCursorPushed = false;
    }
    // A cancelled or refused drag ends for the target with a leave, an accepted one with DragDrop
    // instead.
    if (wasActive && target && !(Dropped && accepted)) {
        const QPoint p = target->mapFromGlobal(Global);
        bool ignored = true;
        dynamic_cast<TDragTarget*>(target.data())->DragOver(source, p.x(), p.y(), dsDragLeave, ignored);
    }
    QObject* endTarget = nullptr;
    // The end position is in the source's pixels, or in the target's once a drop was accepted.
    QPoint at = source ? source->mapFromGlobal(Global) : Global;
    if (Dropped && accepted && target) {
        at = target->mapFromGlobal(Global);
        dynamic_cast<TDragTarget*>(target.data())->DragDrop(source, at.x(), at.y());
        endTarget = target;
    }
    if (onEnd && source) onEnd(endTarget, at.x(), at.y());
}

bool TDragManager::eventFilter(QObject* Watched, QEvent* Event)
{
    // Qt hands a mouse event to the window object before the widget; letting the former pass
    // avoids handling it twice.
    if (FState == Idle || !Watched->isWidgetType()) return false;
    switch (Event->type()) {
    case QEvent::MouseMove: {
        MoveTo(static_cast<QMouseEvent*>(Event)->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(Event);
        if (e->button() != Qt::LeftButton) return true;
        Drop(e->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The drag holds the mouse until its button is released.
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) {
            // Escape is consumed here, so it does not also close a dialog.
            Cancel();
            return true;
        }
        return false;
    default:
        return false;
    }
}
