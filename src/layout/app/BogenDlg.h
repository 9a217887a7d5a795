#pragma once
// The start and stop angles of rings and arcs, and whether the segment is
// filled. Made by the arc command, filled, shown and released.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace mobrik {

class TBogenDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 10000;
    explicit TBogenDlg(QWidget* Parent = nullptr);

    QSpinBox *SE_StartWinkel, *SE_StopWinkel;
    QCheckBox* CB_Fuellung;
    QLabel *L_Fuellung, *Label3;
    QPushButton *BitBtn1, *BitBtn2;

    void SetValues(int Start, int Stop, bool Filled);
    int StartAngle() const;
    int StopAngle() const;
    bool Filled() const;
    void CB_FuellungClick();
};

} // namespace mobrik
