#pragma once
// The printer calibration: a horizontal and a vertical correction factor.
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mobrik {

class TKorrekturDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKorrekturDlg(QWidget* Parent = nullptr);
    static constexpr double MinFactor = 0.8, MaxFactor = 1.2;

    double H = 1.0, V = 1.0;
    bool OkPressed = false;

    QLabel *Label1, *Label2, *Label3;
    QLineEdit *HKorrektur, *VKorrektur;
    QPushButton *Button1, *Button2;

    void FormCreate();
    void SetEnglishTexts();
    void FormShow();
    // Closing with OK takes both factors when they lie within the limits;
    // otherwise it says so and the dialog stays open.
    bool FormCloseQuery();
    void Button1Click();

    void done(int Result) override;

protected:
    void showEvent(QShowEvent* Event) override;
};

} // namespace mobrik
