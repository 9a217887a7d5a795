#pragma once
// A view widget that is as large as its content (a board or a sheet at the
// current zoom), lies in a scroll box, and paints through a back buffer the
// size of the scroll box's visible area. Its device coordinates are pixels
// of that visible area: the content's origin sits at the negated scroll
// position. Only a shown view keeps its buffer.
//
// The owner paints the content in OnPaint and draws inverting figures with
// ToggleFigure; mouse input goes to the callbacks with points in the
// widget's own pixels (the content's pixels). See HACKING.md, "Views".
#include "shared/widgets/BackBuffer.h"
#include "shared/widgets/ViewHost.h"

#include <QWidget>

#include <functional>

class QMouseEvent;
class QWheelEvent;

class TBufferedView : public QWidget {
    Q_OBJECT
public:
    using TMouseEvent = std::function<void(QMouseEvent* Event)>;

    explicit TBufferedView(QWidget* Parent = nullptr);
    ~TBufferedView() override;

    // Paints the content; the canvas's system clip is the area repainted.
    TBackBuffer::TPaintEvent OnPaint;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseEvent OnDoubleClick;
    std::function<void(QWheelEvent* Event)> OnWheel;

    // The window showing the view: its own scroll box by default; tests put
    // a host of their own (not owned; nullptr returns to the widget's).
    void SetHost(TViewHost* Host);
    TViewHost& Host() const { return *FHost; }

    // The content's origin in device pixels (the negated scroll position).
    QPoint ContentOrigin() const;
    // The buffer fitted to the visible area; false when the view is not shown.
    bool PlaceBuffer();
    bool HasBackBuffer() const { return FView.Allocated(); }

    // Marks device pixels for repainting and asks the window to show them.
    void InvalidateDevice(const QRegion& Area);
    void InvalidateAll();
    // Paints what is pending now and shows it.
    void UpdateNow();
    // The canvas for straight drawing (pending repaints done first, under
    // the figures); null when not shown.
    TCanvas* Canvas();
    // The buffer's canvas as it is, for mappings and measuring; null when
    // not shown.
    TCanvas* RawCanvas();

    // Bounds, when not empty, is the device rectangle the figure stays
    // within: only that part of the buffer is searched and shown again.
    void ToggleFigure(const void* Key, const TBackBuffer::TFigureDraw& Draw, std::uint8_t* ShownFlag = nullptr,
                      const QRect& Bounds = QRect());
    // A figure given as the bits it flips (TBackBuffer::ToggleFigureBits).
    void ToggleFigureBits(const void* Key, const QImage& Bits, QPoint At, std::uint8_t* ShownFlag = nullptr);
    bool FigureShown(const void* Key) const { return FView.FigureShown(Key); }
    void EraseFigures() { FView.EraseFigures(); }
    const TBackBuffer& Buffer() const { return FView; }

    // The pixels as shown (pending repaints done); null when not shown.
    const QImage& BackBuffer();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    TBackBuffer FView;
    TWidgetViewHost FOwnHost;
    TViewHost* FHost;
};
