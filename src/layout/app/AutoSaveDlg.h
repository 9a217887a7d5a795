#pragma once
// Whether the layout is saved to its backup file at intervals, and how
// often. Made by the autosave command, filled, shown and released.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace mobrik {

class TAutoSaveDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 25000;

    explicit TAutoSaveDlg(QWidget* Parent = nullptr);

    QCheckBox* RB_AutoSave;
    QLabel* Label1;      // clicking it toggles RB_AutoSave
    QLabel* L_Zyklus;
    QSpinBox* SE_Zyklus; // minutes
    QPushButton *OKBtn, *CancelBtn;

    // The interval can be edited only while the autosave is on.
    void UpdateControls();
    void Label1Click();
};

} // namespace mobrik
