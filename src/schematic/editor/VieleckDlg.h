#pragma once
// The special-form dialog, shown when the special-form tool is chosen. For
// now it only confirms the choice: OK keeps the tool, Cancel returns to
// selecting. The form pages come with the special forms themselves.
#include <QDialog>

class QPushButton;

namespace tavlo {

class TVieleckDlg : public QDialog {
    Q_OBJECT
public:
    explicit TVieleckDlg(QWidget* Owner = nullptr);
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

// The program's one special-form dialog.
TVieleckDlg& VieleckDlg();

} // namespace tavlo
