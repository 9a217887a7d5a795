#pragma once
// The sheet setup: paper format, size, orientation and name of a sheet.
// The caller fills it from the sheet and reads it back after OK.
#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tavlo {

// Short side of each paper format in mm, by the format list's index
// (0 "Frei" has none); the long side is the short side times the square
// root of two, rounded.
constexpr std::array<int, 9> PaperShortSides = {0, 297, 210, 148, 250, 176, 324, 229, 162};
int PaperLongSide(int ShortSide);

class TBlattEinrichten_Dlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 1400;

    explicit TBlattEinrichten_Dlg(QWidget* Owner = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QComboBox* CB_Format;
    QLabel* Label2;
    QSpinBox* SE_Breite;
    QLabel* Label3;
    QSpinBox* SE_Hoehe;
    QGroupBox* GroupBox2;
    QRadioButton* RB_Hoch;
    QRadioButton* RB_Quer;
    QGroupBox* GroupBox3;
    QLineEdit* E_Name;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The orientation the size fields hold now. Set it to the sheet's
    // before checking a radio button, so that checking it swaps nothing.
    bool SizesPortrait = false;

    void FormCreate();
    void FormShow();
    // The user picked a format.
    void CB_FormatChange();
    // Either orientation button was checked.
    void RB_HochClick();
    // The focus entered a size field.
    void SE_BreiteEnter();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
};

} // namespace tavlo
