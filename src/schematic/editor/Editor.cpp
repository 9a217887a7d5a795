/*
 * Connects a sheet's drawing to the screen through a back buffer that covers just the visible part
 * of the widget. Drawing requests and feedback figures first call PlaceBuffer, which fits the
 * buffer to the host's current scroll position and size, or drops it when the host is not shown.
 * Invalidation marks areas in both the buffer and the host; the buffer paints them through the
 * sheet's Paint when a paint event, UpdateNow or BackBuffer asks for pending work. paintEvent then
 * copies finished pixels to the widget.
 */
#include "schematic/editor/Editor.h"

#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"

#include <QHideEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

TEditor::TEditor(QWidget* Owner) : QWidget(Owner), FOwnHost(this), FHost(&FOwnHost)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The crosshair and the status line follow the mouse with no button
    // down too.
    setMouseTracking(true);
    for (size_t m = 0; m < FTools.size(); ++m) FTools[m] = CreateEditorTool(static_cast<int>(m));
    FView.OnPaint = [this](TCanvas&) { Paint(); };
    SetZoom(0.2f);
}

TEditor::~TEditor()
{
    // A label or pin moved alone belongs to its component.
    if (LabelGrabbed && !Elements.empty()) {
        (void)Elements.back().release();
        // The release above leaves an empty pointer in the list, so removing the entry does not
        // destroy the component's label or pin.
        Elements.pop_back();
    }
    // The buffer goes first; the figures' owners are the sheet's overlays.
    FView.Release();
}

void TEditor::SetHost(TViewHost* Host)
{
    FView.Release();
    FHost = Host ? Host : &FOwnHost;
}

// ---------------------------------------------------------------- host and buffer

TPoint TEditor::SheetOrigin() const
{
    // Scrolled by (300, 120), the sheet starts at (-300, -120) in device pixels, so sheet pixel
    // 310 across lies at device pixel 10.
    const QPoint s = FHost->ScrollPosition();
    return TPoint(-s.x(), -s.y());
}

TSize TEditor::ClientSize() const
{
    const QSize s = FHost->ClientSize();
    return TSize{std::max(1, s.width()), std::max(1, s.height())};
}

bool TEditor::PlaceBuffer()
{
    if (!FHost->Shown()) {
        // Only the shown sheet holds a buffer.
        FView.Release();
        return false;
    }
    const TSize c = ClientSize();
    FView.Place(QSize(c.cx, c.cy), QPoint(SheetLeft(), SheetTop()));
    return true;
}

TCanvas& TEditor::ActiveCanvas()
{
    if (PrintRender && PrintCanvas) return *PrintCanvas;
    if (PlaceBuffer()) return FView.RawCanvas();
    return MeasuringCanvas();
}

TCanvas& TEditor::Canvas()
{
    if (PrintRender && PrintCanvas) return *PrintCanvas;
    // Straight drawing lands under the figures and on what pending
    // repaints would paint anyway.
    if (PlaceBuffer()) return FView.Canvas();
    return MeasuringCanvas();
}

void TEditor::InvalidateDeviceRegion(const TRegion& R)
{
    // Comes before the shown test, so a hidden editor drops its index too.
    DropPaintIndex();
    if (!PlaceBuffer()) return;
    const TSize c = ClientSize();
    const QRegion r = R.Q().intersected(QRegion(0, 0, c.cx, c.cy));
    if (r.isEmpty()) return;
    FView.Invalidate(r);
    FHost->Invalidate(r);
}

void TEditor::UpdateNow()
{
    if (!PlaceBuffer()) return;
    const QRegion done = FView.RenderPending();
    if (!done.isEmpty()) FHost->Invalidate(done);
}

void TEditor::FlushDeviceRect(const TRect& R)
{
    TRect n;
    NormalizeRect(R, n);
    // Right and Bottom are exclusive here, while QRect's corner points are inclusive: Left 10 and
    // Right 20 cover pixels 10 to 19.
    FHost->Invalidate(QRegion(QRect(QPoint(n.Left, n.Top), QPoint(n.Right - 1, n.Bottom - 1))));
}

void TEditor::SheetContentReplaced()
{
    DropPaintIndex();
    // The zoom is unchanged, so this call invalidates nothing itself; it fits the widget to the
    // new sheet's size.
    SetZoom(Zoom);
    FView.EraseFigures();
    FView.InvalidateAll();
    update();
}

const QImage& TEditor::BackBuffer()
{
    static const QImage none;
    if (!PlaceBuffer()) return none;
    FView.RenderPending();
    return FView.Image();
}

void TEditor::DrawFigure(const void* Key, const std::function<void(TCanvas&)>& Draw, Byte* Shown, const QRect& Bounds)
{
    if (!PlaceBuffer()) return;
    FView.ToggleFigure(Key, [&](TCanvas& C) {
        PrepareCanvas();
        Draw(C);
        PrepareCanvas();
    }, Shown, Bounds);
    // Empty Bounds means the figure may reach anywhere, so the whole buffer area goes to the
    // screen.
    const QRect all(QPoint(0, 0), FView.Size());
    FHost->Invalidate(QRegion(Bounds.isEmpty() ? all : Bounds.intersected(all)));
}

void TEditor::DrawCrosshair()
{
    DrawFigure(Crosshair.get(), [this](TCanvas& C) { Crosshair->Draw(C); }, &Crosshair->Drawn);
}

void TEditor::paintEvent(QPaintEvent* Event)
{
    if (!PlaceBuffer()) return;
    FView.RenderPending();
    const QImage& img = FView.Image();
    QPainter p(this);
    const QPoint offset(SheetLeft(), SheetTop());
    // Event rectangles are in widget pixels; with an offset of -300 across, widget pixel 310 is
    // read from buffer pixel 10.
    for (const QRect& r : Event->region()) p.drawImage(r.topLeft(), img, r.translated(offset));
}

void TEditor::moveEvent(QMoveEvent* Event)
{
    QWidget::moveEvent(Event);
    update();
}

void TEditor::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    FView.InvalidateAll();
    update();
}

void TEditor::hideEvent(QHideEvent* Event)
{
    QWidget::hideEvent(Event);
    FView.Release();
}

// ---------------------------------------------------------------- mapping

void TEditor::SetZoom(float Z)
{
    // Every pixel of the view changes with the zoom. The resize below
    // repaints too, but only once the widget is shown.
    if (Z != Zoom) FView.InvalidateAll();
    // Must follow the comparison with the old zoom and precede the resize, which needs the sheet's
    // new pixel size.
    TSheet::SetZoom(Z);
    resize(std::max(1, SheetPixelWidth()), std::max(1, SheetPixelHeight()));
    if (OnStatusInfo) OnStatusInfo(this, QString(), QString(), QString(), QString(), Z, TPoint(-100, -100));
    DrawScaleX = DrawScaleY = Z;
}
