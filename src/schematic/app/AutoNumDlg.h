#pragma once
// Two small dialogs of commands that work on several sheets: the page
// picker (TAutoNumDlg), whose caller sets its caption and 20 x 20 picture,
// fills LB_Seiten with the sheet tab captions in tab order, selects the
// sheets it proposes and reads the selection after OK; and the numbering
// options (TAutoNum2Dlg): no sorting, by columns or by rows, and the band
// width of that order in millimetres.
#include "schematic/app/BiboDialogs.h"

#include <QDialog>

#include <vector>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tavlo {

constexpr int HelpTopicNumberingOptions = 5600;

class TAutoNumDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAutoNumDlg(QWidget* Owner = nullptr);

    QGroupBox* GroupBox1;
    QListWidget* LB_Seiten;
    QPushButton* B_Alle;
    QPushButton* B_Keine;
    QWidget* Panel1;
    QLabel* Image1;
    QLabel* Label1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The caller's picture (shown at 20 x 20 pixels).
    void SetPicture(const QImage& Picture);
    // Which items are selected, in list order.
    std::vector<bool> Selection() const;

    void B_AlleClick();
    void B_KeineClick();
    // A press at a point of the list: the item there changes its selection,
    // no other item does.
    void LB_SeitenMouseDown(Qt::MouseButton Button, int X, int Y);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

class TAutoNum2Dlg : public THelpDialog {
    Q_OBJECT
public:
    explicit TAutoNum2Dlg(QWidget* Owner = nullptr);

    QGroupBox* GroupBox1;
    QRadioButton* RB_Keine;
    QRadioButton* RB_Hoch;
    QRadioButton* RB_Links;
    QLabel* Image1;   // rows
    QLabel* Image2;   // columns
    QGroupBox* GB_Raster;
    QSpinBox* SE_Raster;
    QLabel* L_Raster;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // No sorting: the band width does not apply.
    void RB_KeineClick();
    // Columns or rows (the handler of both).
    void RB_HochClick();
};

} // namespace tavlo
