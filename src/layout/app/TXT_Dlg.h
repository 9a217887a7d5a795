#pragma once
// The font-text properties: text, height and orientation of a font text.
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
struct TObjekt;

namespace mobrik {

class TMySpinEdit;

class TTXT_Dlg : public QDialog {
    Q_OBJECT
public:
    explicit TTXT_Dlg(QWidget* Parent = nullptr);

    QLineEdit* Edit1;
    TMySpinEdit* SE_Hoehe;
    QRadioButton *RB_0, *RB_90, *RB_180, *RB_270;
    QPushButton *BitBtn1, *BitBtn2;

    // The text's values into the controls: its height in points at the
    // dialog's resolution, its text and its orientation.
    void SetValues(const TObjekt& O);
    // The controls' values into the text (its extent is the caller's).
    void Apply(TObjekt& O);
    int PixelsPerInch() const;

protected:
    void showEvent(QShowEvent* Event) override;
};

} // namespace mobrik
