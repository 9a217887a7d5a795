#pragma once
// The tiling of a print: copies across and down and the gap between them.
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next.
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace mobrik {

class TMySpinEdit;

class TKachel_Dlg : public QDialog {
    Q_OBJECT
public:
    explicit TKachel_Dlg(QWidget* Parent = nullptr);

    QGroupBox *GroupBox1, *GroupBox2;
    QSpinBox *KachelX, *KachelY;
    TMySpinEdit* Abstand;
    QLabel* Label1;
    QPushButton *OKBtn, *CancelBtn;

    void SetEnglishTexts();
};

} // namespace mobrik
