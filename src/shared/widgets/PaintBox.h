#pragma once
// A plain control that its owner paints: OnPaint runs in every paint event
// with a painter on the control. OnMouseDown, when set, takes the presses
// (a ruler starts its drags there); without it they go to the parent.
#include <QWidget>

#include <functional>

class QPainter;

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* Parent = nullptr) : QWidget(Parent) {}
    std::function<void(TPaintBox* Sender, QPainter& Painter)> OnPaint;
    // Button, and the press in global coordinates.
    std::function<void(TPaintBox* Sender, Qt::MouseButton Button, const QPoint& Global)> OnMouseDown;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
};
