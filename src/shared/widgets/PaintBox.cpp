#include "shared/widgets/PaintBox.h"

#include <QPainter>

void TPaintBox::paintEvent(QPaintEvent*)
{
    if (!OnPaint) return;
    QPainter p(this);
    OnPaint(this, p);
}
