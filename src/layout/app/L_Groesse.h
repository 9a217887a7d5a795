#pragma once
// The board's size and name. The size is checked when the dialog closes
// with OK: both sides from 1 to 300 mm, or the dialog stays open.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace mobrik {

class TL_Groesse : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 4000;
    static constexpr int MaxName = 30;

    explicit TL_Groesse(QWidget* Parent = nullptr);

    QLineEdit* Breite;
    QLineEdit* Hoehe;
    QLineEdit* E_Name;
    QPushButton* Button1;   // OK
    QPushButton* Button2;   // Cancel

    bool OkPressed = false;
    // The numbers the last successful check read (mm); the board takes
    // these, so that "12.5" gives 12.5 mm.
    double CheckedWidth = 0;
    double CheckedHeight = 0;

    // Activation: the check is not armed, the width has the focus.
    void FormActivate();
    void Button1Click();
    // True when the dialog may close.
    bool FormCloseQuery();

    // The size check on its own: true when both texts are numbers from 1 to
    // 300 (ends included); Width and Height receive what was read.
    static bool SizeValid(const QString& Width, const QString& Height, double& W, double& H);
    // The message of a refused size, empty for languages without one.
    static QString SizeMessage(int Language);

protected:
    void showEvent(QShowEvent* Event) override;
    void done(int Result) override;
};

} // namespace mobrik
