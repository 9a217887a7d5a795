#pragma once
// The numeric entry dialog: one number within inclusive limits (rotate,
// scale, zoom factor, angle steps). Callers set the limits, the caption and
// the text of Edit1, show it through the dialog service and read Value
// after OK. It lives for the whole run, so the limits stay as the last
// caller left them.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace tavlo {

class TWertEingabeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TWertEingabeDlg(QWidget* Owner = nullptr);

    QLineEdit* Edit1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    double Value = 0;
    double MinValue = -1000000.0;
    double MaxValue = 1000000.0;

    void FormCreate();
    void SetLanguageCaptions();
    // The check when the dialog is closed with OK: "," is read as ".",
    // written back into Edit1, and a number within the limits becomes
    // Value. Anything else (no number at all included) is refused with the
    // range message and the dialog stays open.
    bool FormCloseQuery();
    // What the OK button does: closes with OK when the check passes.
    bool OKBtnClick();

protected:
    // Selects the whole text and puts the focus there.
    void showEvent(QShowEvent* Event) override;
};

// The program's one numeric entry dialog, made when first needed.
TWertEingabeDlg& WertEingabeDlg();

// A number in its shortest decimal form, "." as the decimal point.
QString ShortestDecimal(double V);

} // namespace tavlo
