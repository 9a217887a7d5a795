#pragma once
// The export of the parts list as a text file of three fields a row
// (designator, value or count, comment or value): the field separator, the
// field names as the first row, empty rows between the groups, and a
// preview of the rows. The list window fills the preview (OnFillGrid)
// when the dialog is shown and when an option changes.
#include "schematic/sheet/PartsList.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tavlo {

class TSListExportDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSListExportDlg(QWidget* Owner = nullptr);

    QGroupBox* GroupBox1;   // field separator
    QRadioButton* RB_Semikolon;
    QRadioButton* RB_Tab;
    QGroupBox* GroupBox2;   // options
    QCheckBox* CB_Feldnamen;
    QCheckBox* CB_Leerzeilen;
    QGroupBox* GroupBox3;   // preview
    QTableWidget* StringGrid1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    std::function<void(QObject* Sender)> OnFillGrid;

    void FormCreate();
    // The grid's rows, row 0 the titles.
    void SetRows(const std::vector<TPartsListExportRow>& Rows);
    std::vector<TPartsListExportRow> Rows() const;
    // Asks for the file and writes every row from row 1 on; the dialog
    // closes when the file is written. A failed write says so and leaves
    // any file of that name as it was.
    void OKBtnClick();
    // Writes the rows to FileName; false after the message.
    bool SaveTo(const QString& FileName);

protected:
    void showEvent(QShowEvent* Event) override;
};

// The message of a parts list file (the list or its export) that could not
// be written, with the reason the system gave.
QString ListNotWrittenText(const QString& FileName, const QString& Reason);

} // namespace tavlo
