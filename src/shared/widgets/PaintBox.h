#pragma once
// A plain control that its owner paints (the rulers and their corner):
// OnPaint paints the content through a canvas into the control's back
// buffer, which the paint event shows. Inverting figures (the cursor
// markers) go through ToggleFigure, so that a repaint keeps them and a
// second toggle leaves the buffer as it was. OnMouseDown, when set, takes
// the presses (a ruler starts its drags there); without it they go to the
// parent.
#include "shared/widgets/BackBuffer.h"

#include <QWidget>

#include <functional>

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* Parent = nullptr);
    ~TPaintBox() override;

    // Paints the content; the canvas's system clip is the area repainted.
    std::function<void(TPaintBox* Sender, TCanvas& Canvas)> OnPaint;
    // Button, and the press in global coordinates.
    std::function<void(TPaintBox* Sender, Qt::MouseButton Button, const QPoint& Global)> OnMouseDown;

    // The content is to be painted again (all of it) and shown.
    void Repaint();
    // Paints what is pending now and shows it.
    void UpdateNow();
    // Bounds, when not empty, is the control rectangle the figure stays
    // within. Nothing happens while the control is not shown.
    void ToggleFigure(const void* Key, const TBackBuffer::TFigureDraw& Draw, std::uint8_t* ShownFlag = nullptr,
                      const QRect& Bounds = QRect());
    bool FigureShown(const void* Key) const { return FView.FigureShown(Key); }
    const TBackBuffer& Buffer() const { return FView; }
    // The pixels as shown (pending repaints done); null when not shown.
    const QImage& BackBuffer();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    // The buffer fitted to the control; false when it is not shown.
    bool PlaceBuffer();
    TBackBuffer FView;
};
