#pragma once
// The parts list window: the list as rich text, its options (file data,
// equal values combined, order of the groups), the print margins, and the
// commands open, save (RTF), print, copy and export. The program makes it
// once and registers it as the sheets' parts list window; its options stay
// between uses.
#include "schematic/app/BiboDialogs.h"
#include "schematic/editor/PartsListWindow.h"

#include <QDateTime>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTextEdit;
class TPrinterService;

namespace tavlo {

class TSListExportDlg;

constexpr int HelpTopicPartsList = 5700;

class TSListForm : public THelpDialog, public TPartsListWindow {
    Q_OBJECT
public:
    explicit TSListForm(QWidget* Owner = nullptr);
    ~TSListForm() override;

    QTextEdit* RichEdit;
    QGroupBox* GroupBox1;   // options
    QCheckBox* RB_Dateidaten;
    QCheckBox* RB_Werte;
    QGroupBox* GroupBox2;   // order of the groups
    QRadioButton* RB_Anzahl;
    QRadioButton* RB_Alphabet;
    QGroupBox* GroupBox3;   // print margins
    QLabel* Label1;
    QSpinBox* SE_Oben;
    QLabel* Label2;
    QSpinBox* SE_Links;
    QPushButton* B_Print;
    QPushButton* B_Kopieren;
    QPushButton* B_Open;
    QPushButton* B_Save;
    QPushButton* B_Exportieren;
    QPushButton* BitBtn4;
    QStatusBar* StatusBar1;
    TSListExportDlg* ExportDlg;

    // The printer (the main window's); nullptr: printing does nothing.
    std::function<TPrinterService*()> Printer;
    // The clock of the file-data header.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    void FormCreate();
    // The shown list's line count into the status bar.
    void RichEditChange();
    void RB_DateidatenClick();
    void B_OpenClick();
    void B_SaveClick();
    void B_PrintClick();
    void B_KopierenClick();
    void B_ExportierenClick();
    void FillExportGrid(QObject* Sender);
    // Reads an RTF file into the list; a file that does not read leaves
    // the list as it was, with a message.
    bool LoadFromFile(const QString& FileName);
    bool SaveToFile(const QString& FileName);
    // Prints the list with the margins, as one document titled by language.
    bool PrintList(TPrinterService& Printer);
    // The number of lines of the list (0 when it is empty).
    int LineCount() const;
    QStringList Lines() const;

    // TPartsListWindow.
    TPartsListOptions PartsListOptions() const override;
    void SetPartsList(const TRtfDocument& List) override;
    void ShowPartsListModal() override;
};

} // namespace tavlo
