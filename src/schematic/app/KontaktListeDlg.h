#pragma once
// The pin list: a grid of every pin of the chosen sheets' components
// (sheet, component, pin name, pin text), which the clipboard button copies
// as tab-separated text. Made at program start, shown modally on demand
// with the lines its caller gives.
#include "platform/Types.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTableWidget;

namespace tavlo {

// The data rows of a list grid (the header is not one), one line per row:
// the cells in the order the columns are shown, separated by tabs, each
// line ended by a carriage return and a line feed.
QString GridClipboardText(const QTableWidget& Grid);
// A list grid as both lists show it: light background, whole rows selected,
// columns sized and moved with the mouse, nothing edited.
QTableWidget* MakeListGrid(QWidget* Parent, const std::vector<int>& Widths);

class TKontaktListeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKontaktListeDlg(QWidget* Owner = nullptr);

    QTableWidget* SG1;
    QPushButton* Button1;   // close
    QPushButton* Button2;   // clipboard

    // The caller's lines (sheet, designator, pin name and pin text
    // separated by tabs); not owned, set while the dialog is shown.
    const std::vector<AnsiString>* Lines = nullptr;

    // Fills the grid from Lines: at least one data row, empty when there
    // are no lines.
    void FormShow();
    void Button2Click();

protected:
    void showEvent(QShowEvent* Event) override;
};

} // namespace tavlo
