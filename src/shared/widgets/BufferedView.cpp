/*
 * Paints a widget as large as its content through a buffer that covers the host's visible area.
 * Drawing goes through PlaceBuffer first, which fits the buffer to the host's current size and
 * scroll position, or drops it while the host is not shown. Invalidated areas are recorded in the
 * buffer and passed on to the host; paintEvent then renders what is pending and copies the pixels
 * to the widget.
 */
#include "shared/widgets/BufferedView.h"

#include <QHideEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

TBufferedView::TBufferedView(QWidget* Parent) : QWidget(Parent), FOwnHost(this), FHost(&FOwnHost)
{
    // Every pixel comes from the buffer: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // OnPaint is looked up at each call, so the owner may set or replace it after construction.
    FView.OnPaint = [this](TCanvas& C) {
        if (OnPaint) OnPaint(C);
    };
}

TBufferedView::~TBufferedView() { FView.Release(); }

void TBufferedView::SetHost(TViewHost* Host)
{
    FView.Release();
    FHost = Host ? Host : &FOwnHost;
}

// Scrolled to (30, 100), the origin is (-30, -100), so content pixel (50, 120) is device pixel
// (20, 20).
QPoint TBufferedView::ContentOrigin() const { return -FHost->ScrollPosition(); }

bool TBufferedView::PlaceBuffer()
{
    if (!FHost->Shown()) {
        FView.Release();
        return false;
    }
    FView.Place(FHost->ClientSize(), ContentOrigin());
    return true;
}

void TBufferedView::InvalidateDevice(const QRegion& Area)
{
    if (!PlaceBuffer()) return;
    // Clipped only after PlaceBuffer, which may just have changed the buffer's size.
    const QRegion r = Area.intersected(QRegion(QRect(QPoint(0, 0), FView.Size())));
    if (r.isEmpty()) return;
    FView.Invalidate(r);
    FHost->Invalidate(r);
}

void TBufferedView::InvalidateAll()
{
    if (!PlaceBuffer()) return;
    FView.InvalidateAll();
    FHost->Invalidate(QRegion(QRect(QPoint(0, 0), FView.Size())));
}

void TBufferedView::UpdateNow()
{
    if (!PlaceBuffer()) return;
    const QRegion done = FView.RenderPending();
    if (!done.isEmpty()) FHost->Invalidate(done);
    FHost->Update();
}

TCanvas* TBufferedView::Canvas() { return PlaceBuffer() ? &FView.Canvas() : nullptr; }

TCanvas* TBufferedView::RawCanvas() { return PlaceBuffer() ? &FView.RawCanvas() : nullptr; }

void TBufferedView::ToggleFigure(const void* Key, const TBackBuffer::TFigureDraw& Draw, std::uint8_t* ShownFlag,
                                 const QRect& Bounds)
{
    if (!PlaceBuffer()) return;
    // Pending repaints are shown as well: the figure settles them first.
    const QRegion pending = FView.Pending();
    FView.ToggleFigure(Key, Draw, ShownFlag, Bounds);
    const QRect all(QPoint(0, 0), FView.Size());
    // Empty Bounds means the figure's extent is unknown, so the whole buffer area is shown again.
    FHost->Invalidate(pending + QRegion(Bounds.isEmpty() ? all : Bounds.intersected(all)));
}

void TBufferedView::ToggleFigureBits(const void* Key, const QImage& Bits, QPoint At, std::uint8_t* ShownFlag)
{
    if (!PlaceBuffer()) return;
    // Read before the toggle: the changed rectangle alone would leave out repaints settled on the
    // way.
    const QRegion pending = FView.Pending();
    const QRect changed = FView.ToggleFigureBits(Key, Bits, At, ShownFlag);
    FHost->Invalidate(pending + QRegion(changed));
}

const QImage& TBufferedView::BackBuffer()
{
    static const QImage none;
    if (!PlaceBuffer()) return none;
    FView.RenderPending();
    return FView.Image();
}

void TBufferedView::paintEvent(QPaintEvent* Event)
{
    if (!PlaceBuffer()) return;
    FView.RenderPending();
    const QImage& img = FView.Image();
    QPainter p(this);
    // Widget pixels to buffer pixels: the widget sits at the content origin.
    const QPoint offset = ContentOrigin();
    // Scrolled down by 200, widget row 250 is copied from buffer row 50.
    for (const QRect& r : Event->region()) p.drawImage(r.topLeft(), img, r.translated(offset));
}

void TBufferedView::moveEvent(QMoveEvent* Event)
{
    QWidget::moveEvent(Event);
    // Scrolling moves the widget, so its pixels now map to other buffer pixels and must be copied
    // again with the new origin.
    update();
}

void TBufferedView::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    FView.InvalidateAll();
    update();
}

void TBufferedView::hideEvent(QHideEvent* Event)
{
    QWidget::hideEvent(Event);
    FView.Release();
}

void TBufferedView::mousePressEvent(QMouseEvent* Event)
{
    // A callback takes the event over completely. Without one, the base class ignores it, so that
    // it can go on to the parent; the handlers below work alike.
    if (OnMouseDown) OnMouseDown(Event);
    else QWidget::mousePressEvent(Event);
}

void TBufferedView::mouseMoveEvent(QMouseEvent* Event)
{
    if (OnMouseMove) OnMouseMove(Event);
    else QWidget::mouseMoveEvent(Event);
}

void TBufferedView::mouseReleaseEvent(QMouseEvent* Event)
{
    if (OnMouseUp) OnMouseUp(Event);
    else QWidget::mouseReleaseEvent(Event);
}

void TBufferedView::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (OnDoubleClick) OnDoubleClick(Event);
    else QWidget::mouseDoubleClickEvent(Event);
}

void TBufferedView::wheelEvent(QWheelEvent* Event)
{
    if (OnWheel) OnWheel(Event);
    else QWidget::wheelEvent(Event);
}
