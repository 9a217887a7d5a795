#pragma once
// The component search window: a modeless window made at program start.
// It lists the components whose designator and value contain the filter
// texts; a double click shows one on its sheet, and a value can be changed
// in place in the list. The main window does the searching, showing and
// changing through the three events, which it sets each time it shows the
// window.
#include "schematic/app/BiboDialogs.h"
#include "schematic/app/SuchenRules.h"

#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QTreeWidget;

namespace tavlo {

constexpr int HelpTopicSearch = 6600;

class TF_Suchen : public THelpDialog {
    Q_OBJECT
public:
    using TSearchEvent = std::function<void(class TF_Suchen* Sender)>;

    explicit TF_Suchen(QWidget* Owner = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* E_Bez;
    QLineEdit* E_Wert;
    QCheckBox* CB_All;
    QPushButton* Button1;   // start the search
    QPushButton* Button2;   // close
    QLabel* Label3;
    // Columns: designator, value, sheet, and hidden, the serial numbers of
    // the component and of its sheet as decimal text.
    QTreeWidget* LB_Found;
    QLineEdit* Edit;        // the value edit over a row's value cell
    QTimer* Timer1;
    QStatusBar* StatusBar1;

    TSearchEvent OnSearch;
    TSearchEvent OnShowComponent;
    TSearchEvent OnValueChange;

    // The result list and the status text emptied (each time the window
    // is shown).
    void FormShow();
    void Button1Click();
    void Button2Click();
    // A double click on a row, or on the value edit.
    void LB_FoundDblClick();
    // A release at X (a point of the list's viewport).
    void LB_FoundMouseUp(Qt::MouseButton Button, int X, int Y);
    // Escape, Up and Down in the value edit; other keys are the edit's.
    void EditKeyDown(int Key);
    // Leaving the value edit: a changed text becomes the row's value and
    // OnValueChange fires.
    void EditExit();
    // Hides the value edit when the current row changed or its row scrolled
    // away from it.
    void Timer1Timer();

    // ---- The rows.
    void ClearRows();
    void SetRows(const std::vector<TFoundRow>& Rows);
    int RowCount() const;
    int CurrentRow() const;
    void SetCurrentRow(int Row);
    QString RowDesignator(int Row) const;
    QString RowValue(int Row) const;
    QString RowSheet(int Row) const;
    std::uint64_t RowComponentSerial(int Row) const;
    std::uint64_t RowSheetSerial(int Row) const;
    // The row the event being fired is about: the current row for
    // OnShowComponent, the edited row for OnValueChange; -1 none.
    int EventRow() const { return FEventRow; }
    // The row the value edit is open on; -1 when it is hidden.
    int EditRow() const { return FEditRow; }
    // Opens the value edit on Row, filled with its value and focused.
    void OpenEdit(int Row);
    // Leaves and hides the value edit.
    void HideEdit();

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void SetLanguageCaptions();
    // Top of Row's cell in the list's coordinates.
    int RowTop(int Row) const;
    int FEditRow = -1;
    int FEventRow = -1;
    bool FDoubleClicked = false;
};

} // namespace tavlo
