#pragma once
// Where a new, copied or loaded sheet goes: first, last, before or after a
// page. The caller sets the page field's maximum and value and reads the
// choice after OK.
#include "schematic/app/MainWindowTexts.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tavlo {

class TBlattEinfuegenDlg : public QDialog {
    Q_OBJECT
public:
    explicit TBlattEinfuegenDlg(QWidget* Owner = nullptr);

    QGroupBox* GroupBox1;
    QRadioButton* RB_Anfang;
    QRadioButton* RB_Ende;
    QRadioButton* RB_Vor;
    QRadioButton* RB_Nach;
    QLabel* L_Blatt;
    QSpinBox* SE_Blatt;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    void FormCreate();
    // First or last page: the page field is not needed.
    void RB_AnfangClick();
    // Before or after a page: the page field is.
    void RB_VorClick();

    TInsertChoice Choice() const;
    // The index the sheet goes to in a document of Count sheets.
    int TargetIndex(int Count) const;
};

} // namespace tavlo
