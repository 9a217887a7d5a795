#pragma once
// A status bar whose panels are only drawn frames: the controls it shows
// are its children, placed by the window at fixed positions.
#include <QWidget>

#include <vector>

class TComponentStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TComponentStatusBar(QWidget* Parent = nullptr);
    // Widths of the panels from the left; the last one takes what is left.
    void SetPanelWidths(std::vector<int> Widths);
    const std::vector<int>& PanelWidths() const { return FWidths; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    std::vector<int> FWidths;
};
