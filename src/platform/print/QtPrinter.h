#pragma once
// The printer service on Qt PrintSupport: the installed printers (CUPS),
// the metrics from the page layout at the printer's resolution, the
// canvas a TPainterCanvas on the printer, the setup dialog QPrintDialog.
//
// With no printer installed it prints into a PDF file at 600 dots per
// inch, so that a print never goes silently nowhere: each print asks
// where the file goes and says where it went (SetPdfQuestion). A PDF is
// written beside its target under a temporary name and renamed over it
// only when it is complete: a failed print leaves the file that was there.
#include "platform/Printer.h"

#include <QPrinter>

#include <functional>
#include <memory>

class QPrintDialog;
class QTemporaryFile;
class TPainterCanvas;

class TQtPrinterService : public TPrinterService {
public:
    // PdfFile: where prints go when no printer is installed (the caller's
    // choice, say the documents folder and the program's name); with a
    // question set, the name it proposes first.
    explicit TQtPrinterService(const QString& PdfFile);
    ~TQtPrinterService() override;

    QStringList Printers() const override;
    int PrinterIndex() const override { return FIndex; }
    void SetPrinterIndex(int Index) override;
    bool ToFile() const override;
    QString OutputFileName() const override;
    // Prints into this PDF file instead of the printer; empty goes back to
    // the printer (when there is one).
    void SetOutputFileName(const QString& FileName);

    TPrinterOrientation Orientation() const override;
    void SetOrientation(TPrinterOrientation Orientation) override;
    TPrinterMetrics Metrics() const override;

    bool ExecuteSetupDialog(QWidget* Parent) override;
    // Runs the setup dialog in place of its exec(): true for OK. Tests
    // answer the dialog with it, without a window.
    using TDialogRunner = std::function<bool(QPrintDialog& Dialog)>;
    void SetDialogRunner(TDialogRunner Runner) { FRunner = std::move(Runner); }

    // Without an installed printer every print (every batch) first asks
    // Ask where the PDF goes: it gets the file proposed (the last one
    // chosen) and returns the file chosen, or nothing to cancel the print
    // (BeginDoc then fails as Cancelled). Written is told where a
    // finished PDF went. Without a question, prints go to the file set.
    using TPdfAsk = std::function<QString(const QString& Proposed)>;
    using TPdfWritten = std::function<void(const QString& File)>;
    void SetPdfQuestion(TPdfAsk Ask, TPdfWritten Written)
    {
        FAsk = std::move(Ask);
        FWritten = std::move(Written);
    }

    // The entry the list shows when no printer is installed.
    static QString PdfPrinterName() { return QStringLiteral("PDF"); }
    // Resolution of PDF output.
    static constexpr int PdfDpi = 600;

    QPrinter& Printer() { return FPrinter; }

protected:
    bool DoBeginDoc(QString& Error) override;
    bool DoNewPage(QString& Error) override;
    bool DoEndDoc(QString& Error) override;
    void DoAbort() override;
    TCanvas* DoCanvas() override;

private:
    void SyncIndex();
    void RestoreTarget();

    QPrinter FPrinter;
    QStringList FInstalled;
    int FIndex = -1;
    TDialogRunner FRunner;
    TPdfAsk FAsk;
    TPdfWritten FWritten;
    // While a PDF is being written: its real name and the temporary file.
    QString FTarget;
    std::unique_ptr<QTemporaryFile> FTemp;
    std::unique_ptr<TPainterCanvas> FCanvas;
};
