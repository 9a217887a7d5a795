#pragma once
// The values of the regular-polygon tool.
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next.
#include "layout/board/BoardCreators.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace mobrik {

class TMySpinEdit;

class TVielEckDlg : public QDialog {
    Q_OBJECT
public:
    explicit TVielEckDlg(QWidget* Parent = nullptr);
    static constexpr int HelpTopic = 12000;

    TMySpinEdit* SE_Ecken;
    TMySpinEdit* SE_Radius;
    TMySpinEdit* SE_WinkelOffset;
    TMySpinEdit* SE_Linienbreite;
    QCheckBox* CB_Gefuellt;
    QPushButton *BitBtn1, *BitBtn2;

    // The polygon as the tool reads it from the controls.
    TRegularPolygon Polygon();
};

} // namespace mobrik
