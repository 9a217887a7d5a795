/*
 * Calls OnClick as soon as the left button goes down.
 */
#include "shared/widgets/ClickLabel.h"

#include <QMouseEvent>

void TClickLabel::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::LeftButton && OnClick) OnClick();
}
