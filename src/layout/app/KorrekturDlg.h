#pragma once
// The printer calibration.
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next.
#include <QDialog>

namespace mobrik {

class TKorrekturDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKorrekturDlg(QWidget* Parent = nullptr);
};

} // namespace mobrik
