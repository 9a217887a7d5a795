#pragma once
// The layout-text properties that the text tool and the text builder read.
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next.
#include "layout/board/StrokeFont.h"

#include <QDialog>

struct TObjekt;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace mobrik {

class TMySpinEdit;

class TLinienText_Dlg : public QDialog {
    Q_OBJECT
public:
    explicit TLinienText_Dlg(QWidget* Parent = nullptr);
    static constexpr int HelpTopic = 13000;

    QLineEdit* E_Text;
    TMySpinEdit* SE_Hoehe;
    QRadioButton *RB_Duenn, *RB_Normal, *RB_Dick;
    QRadioButton *RB_0, *RB_90, *RB_180, *RB_270;
    QCheckBox *CB_Horz, *CB_Vert;
    QRadioButton *RB_Stil_Eng, *RB_Stil_Normal, *RB_Stil_Weit;
    QCheckBox* CB_WillsteZahl;
    QSpinBox* SE_Start;
    QPushButton *BitBtn1, *BitBtn2;

    // The text as the builder reads it from the controls.
    TLineTextParams Params();
    // A layout text's values into the controls (the double click on a text).
    void SetValues(const TObjekt& O);

protected:
    void showEvent(QShowEvent* Event) override;
};

} // namespace mobrik
