#pragma once
// The solder-mask and drill-plan options of a print. Made anew each time.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace mobrik {

class TLaySpinEdit;

class TPrintOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPrintOptionsDlg(QWidget* Parent = nullptr);

    QGroupBox *GroupBox1, *GroupBox2;
    QLabel *Label1, *Label2;
    QCheckBox *CB_Loetaugen, *CB_SMDPads;
    TLaySpinEdit *SE_LABreite, *SE_SMDBreite, *SE_Texthoehe;
    QPushButton *OKBtn, *CancelBtn;

    void SetEnglishTexts();
};

} // namespace mobrik
