#pragma once
// A plain control that its owner paints: OnPaint runs in every paint event
// with a painter on the control.
#include <QWidget>

#include <functional>

class QPainter;

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* Parent = nullptr) : QWidget(Parent) {}
    std::function<void(TPaintBox* Sender, QPainter& Painter)> OnPaint;

protected:
    void paintEvent(QPaintEvent* Event) override;
};
