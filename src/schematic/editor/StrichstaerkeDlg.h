#pragma once
// The line-width dialog: a fixed new width, or a percentage of each
// element's own. It lives for the whole run, so it keeps its last
// settings; the caller reads them with Settings after OK.
#include "schematic/editor/Editor.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tavlo {

class TStrichstaerkeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 3000;

    explicit TStrichstaerkeDlg(QWidget* Owner = nullptr);

    QGroupBox* GroupBox1;
    QRadioButton* RB_Fest;
    QRadioButton* RB_Prozent;
    QSpinBox* SE_Breite;   // width in 0.1 mm
    QLabel* Label1;        // "[1/10 mm]"
    QSpinBox* SE_Prozent;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    void SetLanguageCaptions();
    // Either radio button: the width field (and its unit) with a fixed
    // value, the percentage field otherwise.
    void RB_FestClick();
    TEditor::TLineWidthSettings Settings() const;
};

// The program's one line-width dialog, made when first needed.
TStrichstaerkeDlg& StrichstaerkeDlg();

} // namespace tavlo
