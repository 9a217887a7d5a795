/*
 * Shows a back buffer as the control's content and keeps it fitted to the control's size and
 * visibility. Whatever needs pixels calls PlaceBuffer first, which drops the buffer of a hidden
 * control. Repaint only marks and schedules; OnPaint runs once pending areas are rendered, in
 * UpdateNow, BackBuffer or paintEvent.
 */
#include "shared/widgets/PaintBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget* Parent) : QWidget(Parent)
{
    // Every pixel comes from the buffer.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // OnPaint is looked up at each call, so the owner may set it after construction.
    FView.OnPaint = [this](TCanvas& C) {
        if (OnPaint) OnPaint(this, C);
    };
}

TPaintBox::~TPaintBox() { FView.Release(); }

bool TPaintBox::PlaceBuffer()
{
    if (!isVisible()) {
        FView.Release();
        return false;
    }
    FView.Place(size(), QPoint(0, 0));
    return true;
}

void TPaintBox::Repaint()
{
    if (!PlaceBuffer()) return;
    FView.InvalidateAll();
    update();
}

void TPaintBox::UpdateNow()
{
    if (!PlaceBuffer()) return;
    const QRegion done = FView.RenderPending();
    if (!done.isEmpty()) repaint(done);
}

void TPaintBox::ToggleFigure(const void* Key, const TBackBuffer::TFigureDraw& Draw, std::uint8_t* ShownFlag,
                             const QRect& Bounds)
{
    if (!PlaceBuffer()) return;
    // Taken before the toggle, so that areas already waiting are shown along with the figure.
    const QRegion pending = FView.Pending();
    FView.ToggleFigure(Key, Draw, ShownFlag, Bounds);
    update(pending + QRegion(Bounds.isEmpty() ? rect() : Bounds.intersected(rect())));
}

const QImage& TPaintBox::BackBuffer()
{
    static const QImage none;
    if (!PlaceBuffer()) return none;
    FView.RenderPending();
    return FView.Image();
}

void TPaintBox::paintEvent(QPaintEvent* Event)
{
    if (!PlaceBuffer()) return;
    FView.RenderPending();
    const QImage& img = FView.Image();
    QPainter p(this);
    // The buffer is placed at the origin, so one rectangle serves as source and destination.
    for (const QRect& r : Event->region()) p.drawImage(r.topLeft(), img, r);
}

void TPaintBox::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    FView.InvalidateAll();
    update();
}

void TPaintBox::hideEvent(QHideEvent* Event)
{
    QWidget::hideEvent(Event);
    FView.Release();
}

void TPaintBox::mousePressEvent(QMouseEvent* Event)
{
    if (!OnMouseDown) {
        QWidget::mousePressEvent(Event);
        return;
    }
    OnMouseDown(this, Event->button(), Event->globalPosition().toPoint());
}
