#pragma once
// The text constants: a list of often used texts kept in USERTEXT.DAT
// beside the program, read when the program starts and written when the
// dialog is closed with its button.
#include "platform/Types.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTableWidget;

namespace tavlo {

class TUserTexteDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 6740;

    // Reads the file (FileToRead; none or unreadable: an empty list) and
    // writes to FileToWrite.
    TUserTexteDlg(const QString& FileToRead, const QString& FileToWrite, QWidget* Owner = nullptr);

    QTableWidget* StringGrid1;
    QPushButton* B_Add;
    QPushButton* B_Delete;
    QPushButton* OKBtn;

    // The rows as the grid holds them, empty ones included.
    const std::vector<AnsiString>& Rows() const { return FRows; }
    void SetRows(const std::vector<AnsiString>& Rows);
    const QString& FileName() const { return FFileName; }

    void FormCreate();
    void SG_Sortieren();
    void B_AddClick();
    void B_DeleteClick();
    // Sorts and writes the file; a failure is shown and leaves the file
    // there and the list as they were.
    void OKBtnClick();

private:
    void Refresh();
    void CellChanged(int Row, int Col);
    std::vector<AnsiString> FRows;
    QString FFileName;
    int FUpdating = 0;
};

} // namespace tavlo
