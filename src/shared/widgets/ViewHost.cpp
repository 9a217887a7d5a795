/*
 * Converts between the visible area and the widget's own pixels for a view that is moved about
 * inside its parent. The scroll position is the negated widget position, and Invalidate and
 * PostMouseMove add it to what they are given. Scrolling goes through the scroll bars of the
 * enclosing area; without one, those calls do nothing.
 */
#include "shared/widgets/ViewHost.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

QSize TWidgetViewHost::ClientSize() const
{
    const QWidget* host = FView->parentWidget();
    const QSize s = host ? host->size() : FView->size();
    // Neither side falls below 1: a host of 0 x 300 reports 1 x 300.
    return QSize(std::max(1, s.width()), std::max(1, s.height()));
}

QPoint TWidgetViewHost::ScrollPosition() const
{
    return FView->parentWidget() ? -FView->pos() : QPoint(0, 0);
}

bool TWidgetViewHost::Shown() const { return FView->isVisible(); }

void TWidgetViewHost::Invalidate(const QRegion& Area) { FView->update(Area.translated(ScrollPosition())); }

void TWidgetViewHost::Update() { FView->repaint(); }

void TWidgetViewHost::SetCursor(const QCursor& Cursor) { FView->setCursor(Cursor); }

void TWidgetViewHost::GrabMouse(bool On)
{
    if (On) FView->grabMouse();
    else FView->releaseMouse();
}

void TWidgetViewHost::PostMouseMove(const QPoint& At)
{
    const QPointF local(At + ScrollPosition());
    // The event queue takes ownership and deletes the event, so it must come from new. A move has
    // no button of its own; the held ones are passed separately, so a drag still sees its button
    // down.
    QCoreApplication::postEvent(FView, new QMouseEvent(QEvent::MouseMove, local, FView->mapToGlobal(local),
                                                       Qt::NoButton, QGuiApplication::mouseButtons(),
                                                       QGuiApplication::keyboardModifiers()));
}

namespace {
// The scroll area whose viewport holds the view, if any.
QAbstractScrollArea* ScrollAreaOf(QWidget* View)
{
    QWidget* viewport = View->parentWidget();
    return viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
}
} // namespace

void TWidgetViewHost::SetScrollPosition(const QPoint& At)
{
    QAbstractScrollArea* area = ScrollAreaOf(FView);
    if (!area) return;
    // A view resized while hidden has not told the scroll area yet: the
    // range follows the view's present size.
    const QSize room = area->viewport()->size();
    // Ranges come before values because a scroll bar clamps its value: a view 2000 wide in a
    // viewport of 800 gets 0 to 1200, and an At.x() of 1500 ends at 1200.
    area->horizontalScrollBar()->setRange(0, std::max(0, FView->width() - room.width()));
    area->verticalScrollBar()->setRange(0, std::max(0, FView->height() - room.height()));
    area->horizontalScrollBar()->setValue(At.x());
    area->verticalScrollBar()->setValue(At.y());
}

void TWidgetViewHost::ShowScrollBars(bool Shown)
{
    QAbstractScrollArea* area = ScrollAreaOf(FView);
    if (!area) return;
    const Qt::ScrollBarPolicy p = Shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    area->setVerticalScrollBarPolicy(p);
    area->setHorizontalScrollBarPolicy(p);
}
