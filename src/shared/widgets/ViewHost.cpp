#include "shared/widgets/ViewHost.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>

QSize TWidgetViewHost::ClientSize() const
{
    const QWidget* host = FView->parentWidget();
    const QSize s = host ? host->size() : FView->size();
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
    QCoreApplication::postEvent(FView, new QMouseEvent(QEvent::MouseMove, local, FView->mapToGlobal(local),
                                                       Qt::NoButton, QGuiApplication::mouseButtons(),
                                                       QGuiApplication::keyboardModifiers()));
}
