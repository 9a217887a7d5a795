#pragma once
// A label that answers a left click, as the caption of the control beside
// it would (an explanation next to a check box toggles the box).
#include <QLabel>

#include <functional>

class TClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* Event) override;
};
