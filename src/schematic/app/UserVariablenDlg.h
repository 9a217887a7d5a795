#pragma once
// The document's user variables: a grid view of the rows the document
// keeps (TUserVariables), which the document reader fills and the writer
// reads. Each edit goes straight into those rows; closing trims the names,
// refuses duplicates, drops the trailing nameless rows, sorts and tells
// the owner.
#include "schematic/sheet/UserVariables.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTableWidget;

namespace tavlo {

class TUserVariablenDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 6750;

    // Variables: the rows shown and edited (they outlive the dialog).
    explicit TUserVariablenDlg(TUserVariables& Variables, QWidget* Owner = nullptr);

    QTableWidget* SG_UserVar;
    QPushButton* B_Add;
    QPushButton* B_Delete;
    QPushButton* OKBtn;

    // Fired whenever the dialog closes.
    std::function<void(QObject* Sender)> OnChange;

    TUserVariables& Variables() { return FVariables; }

    void FormCreate();
    void ClearVariables();
    QString ExpandVariables(const QString& Text) const;
    void SortVariables();
    void TrimNames();
    // One message per pair of equal names; true when there was one.
    bool CheckDuplicates();
    void SG_UserVarSelectCell(int Col, int Row);
    void B_AddClick();
    void B_DeleteClick();
    // Trims the names; closing is allowed only without duplicates.
    bool FormCloseQuery();
    // Trailing nameless rows go, the rest is sorted, OnChange fires.
    void FormClose();
    // The grid shows the rows again (after they changed elsewhere).
    void Refresh();

    // Closing by any road (the button, Escape, the window's frame) asks
    // FormCloseQuery first.
    void done(int Result) override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void CellChanged(int Row, int Col);
    TUserVariables& FVariables;
    int FUpdating = 0;
};

} // namespace tavlo
