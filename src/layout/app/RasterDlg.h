#pragma once
// A new grid pitch for the grid menu.
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next.
#include <QDialog>

class QPushButton;

namespace mobrik {

class TLaySpinEdit;

class TRasterDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRasterDlg(QWidget* Parent = nullptr);
    static constexpr int HelpTopic = 5000;

    TLaySpinEdit* SE_Raster;   // mm
    QPushButton *BitBtn1, *BitBtn2;
};

} // namespace mobrik
