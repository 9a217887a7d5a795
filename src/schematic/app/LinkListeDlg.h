#pragma once
// The link list: every text of the document that points to a link target,
// beside the sheet and text of that target ("???" when there is none). The
// main window fills the grid; the clipboard button copies it as
// tab-separated text. Made at program start, shown modally on demand.
#include <QDialog>

class QPushButton;
class QTableWidget;

namespace tavlo {

class TLinkListeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLinkListeDlg(QWidget* Owner = nullptr);

    // Columns: sheet, link text, "->", target sheet, target text.
    QTableWidget* SG1;
    QPushButton* OKBtn;     // close
    QPushButton* Button2;   // clipboard

    // The header and one empty data row.
    void ClearGrid();
    void Button2Click();
};

} // namespace tavlo
