#include "shared/widgets/PaintBox.h"

#include <QMouseEvent>
#include <QPainter>

void TPaintBox::paintEvent(QPaintEvent*)
{
    if (!OnPaint) return;
    QPainter p(this);
    OnPaint(this, p);
}

void TPaintBox::mousePressEvent(QMouseEvent* Event)
{
    if (!OnMouseDown) {
        QWidget::mousePressEvent(Event);
        return;
    }
    OnMouseDown(this, Event->button(), Event->globalPosition().toPoint());
}
