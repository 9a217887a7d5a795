#pragma once
// Whether the document is saved to its backup file at intervals, and how
// often. The autosave command makes it, fills it, shows it and frees it.
#include "schematic/app/BiboDialogs.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tavlo {

class TAutoSaveDlg : public THelpDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 6200;

    explicit TAutoSaveDlg(QWidget* Owner = nullptr);

    QGroupBox* GroupBox1;
    QCheckBox* RB_AutoSave;
    QLabel* Label1;       // clicking it toggles RB_AutoSave
    QLabel* L_Zyklus;
    QSpinBox* SE_Zyklus;  // minutes
    QPushButton *OKBtn, *CancelBtn;

    // The interval can be edited only while the autosave is on.
    void UpdateControls();
    void Label1Click();
};

} // namespace tavlo
