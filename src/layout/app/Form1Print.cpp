// The print commands of the main window: the print dialog gets the current
// board, its objects, ground planes and templates, and prints on OK.
#include "layout/app/AppCommon.h"
#include "layout/app/Kachel_Dlg.h"
#include "layout/app/KorrekturDlg.h"
#include "layout/app/MainForm.h"
#include "layout/app/Print_Dlg.h"
#include "layout/app/VorlageDlg.h"
#include "platform/Messages.h"
#include "platform/print/QtPrinter.h"
#include "platform/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSpinBox>
#include <QToolButton>

namespace mobrik {

TPrinterService& TForm1::Printer()
{
    if (!PrinterService) {
        // Without an installed printer a print goes into a PDF file: each
        // print asks which, starting with this one, and says where it went.
        const QString folder = DocumentsFolder();
        auto printer = std::make_unique<TQtPrinterService>(QDir(folder).filePath(QStringLiteral("Mobrik.pdf")));
        const int language = Language == 1 ? 1 : 0;
        printer->SetPdfQuestion(
            [this, language](const QString& Proposed) {
                TFileRequest r;
                r.Title = PdfQuestionTitle(language);
                r.Folder = QFileInfo(Proposed).absolutePath();
                r.FileName = Proposed;
                r.Filter = PdfFileFilter(language);
                r.DefaultExt = QStringLiteral("pdf");
                r.Save = true;
                return ChooseFile(this, r);
            },
            [language](const QString& File) {
                TMessageService::Show(PdfWrittenMessage(File, language), MobrikTitle(), mtInformation, mbOK);
            });
        PrinterService = std::move(printer);
    }
    return *PrinterService;
}

void TForm1::ResetPrintPosition()
{
    if (!Print_Dlg) return;
    Print_Dlg->PosX = -100;
    Print_Dlg->PosY = 100;
}

void TForm1::SB_PrintClick()
{
    if (!Print_Dlg || !Doc.Objekte) return;
    // Any printer prints, whatever its name (a queue may be called "lp");
    // with none installed the service writes a PDF file.
    TPrinterService& printer = Printer();
    if (SB_Standard && !SB_Standard->isChecked()) {
        SB_StandardClick();
        SB_Standard->setChecked(true);
    }
    EraseFeedback();
    TPrint_Dlg& d = *Print_Dlg;
    d.Doc = &Doc;
    d.Printer = &printer;
    d.KorrekturDlg = KorrekturDlg;
    d.Kachel_Dlg = Kachel_Dlg;
    d.ColorsFile = ProgramDir + QStringLiteral("COLORS.DAT");
    d.GroundPlane1 = Doc.AutoMasse1;
    d.GroundPlane2 = Doc.AutoMasse2;
    if (VorlageDlg) {
        d.Template1 = &VorlageDlg->Bitmap(1);
        d.Template2 = &VorlageDlg->Bitmap(2);
        for (int side = 1; side <= 2; ++side) {
            d.TemplateDpi[side - 1] = VorlageDlg->SE_DPI(side)->value();
            d.TemplateOffsetX[side - 1] = VorlageDlg->SE_XOffset(side)->value();
            d.TemplateOffsetY[side - 1] = VorlageDlg->SE_YOffset(side)->value();
        }
    }
    d.Objects = Doc.Objekte;
    d.setWindowTitle(printer.PrinterName());
    d.BoardWidth = Doc.BoardWidth;
    d.BoardHeight = Doc.BoardHeight;
    if (ExecDialog(d) != QDialog::Accepted) return;
    d.PrintBoard();
}

void TForm1::Druckereinrichten1Click()
{
    EraseFeedback();
    TPrinterService& printer = Printer();
    if (!Print_Dlg) {
        printer.ExecuteSetupDialog(this);
        return;
    }
    Print_Dlg->Printer = &printer;
    Print_Dlg->SetupClick();
}

} // namespace mobrik
