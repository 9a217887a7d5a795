#pragma once
// The special-form dialog, shown when the special-form tool is chosen: its
// active page chooses the form (regular polygon, star, table, sine curve)
// and holds its parameters. The dialog edits the settings the main window
// keeps for the run (LoadSettings before it shows, SaveSettings on OK);
// the sheets read those settings.
#include "schematic/sheet/SheetSpecialForms.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace tavlo {

class TVieleckDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 2100;

    explicit TVieleckDlg(QWidget* Owner = nullptr);

    void LoadSettings(const TSpecialFormSettings& S);
    void SaveSettings(TSpecialFormSettings& S) const;

    // Text height and its labels are used only with cell texts.
    void CB_TabTextClick();

    QTabWidget* PageControl;
    QWidget* TabSheet1;   // polygon
    QLabel* Label1;
    QSpinBox* SE_Ecken;
    QLabel* Label2;
    QSpinBox* SE_WinkelOffset;
    QRadioButton* RB_VieleckLinie;
    QRadioButton* RB_VieleckPolygon;
    QWidget* TabSheet2;   // star
    QLabel* Label3;
    QSpinBox* SE_SternZacken;
    QLabel* Label4;
    QSpinBox* SE_SternWinkelOffset;
    QLabel* Label5;
    QSpinBox* SE_SternZackenTiefe;
    QRadioButton* RB_SternLinie;
    QRadioButton* RB_SternPolygon;
    QWidget* TabSheet3;   // table
    QLabel* L_Spalten;
    QSpinBox* SE_TabSpalten;
    QLabel* L_Zeilen;
    QSpinBox* SE_TabZeilen;
    QCheckBox* CB_TabRahmen;
    QCheckBox* CB_TabText;
    QLabel* L_TabTexthoehe;
    QSpinBox* SE_TabTextHoehe;
    QLabel* L_TabZellenhoehe;
    QWidget* TabSheet4;   // sine curve
    QLabel* Label7;
    QSpinBox* SE_SinusSchwingungen;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

// The program's one special-form dialog.
TVieleckDlg& VieleckDlg();

} // namespace tavlo
