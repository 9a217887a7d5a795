#pragma once
// A printer for tests: the metrics a test names, a printer list, failures
// on demand, and every printed page kept, either as the calls its canvas
// received or as a picture of the printable area.
#include "platform/Canvas.h"
#include "platform/Printer.h"

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

class TFakePrinter : public TPrinterService {
public:
    enum TPageKind { RecordedPages, PicturePages };
    // Portrait: the metrics in portrait orientation; landscape turns them.
    explicit TFakePrinter(const TPrinterMetrics& Portrait, TPageKind Kind = RecordedPages);
    ~TFakePrinter() override;

    QStringList Names{QStringLiteral("Fake Printer")};
    int Index = 0;
    bool FileOutput = false;
    QString FileName;
    TPrinterOrientation CurrentOrientation = poPortrait;
    TPrinterMetrics PortraitMetrics;

    // Failures of the device.
    bool FailBegin = false;
    bool FailNewPage = false;
    bool FailEnd = false;

    // The setup dialog: returns OK or not and may change the printer.
    std::function<bool(TFakePrinter&)> SetupDialog;
    int SetupDialogRuns = 0;

    struct TPage {
        int Job = 0;            // the device document it belongs to, from 1
        QString Title;          // that document's title
        std::vector<TDrawCall> Calls;
        QImage Picture;
    };
    std::vector<TPage> Pages;   // pages completed (of documents ended)
    int JobsStarted = 0;
    int JobsEnded = 0;
    int JobsAborted = 0;

    QStringList Printers() const override { return Names; }
    int PrinterIndex() const override { return Index; }
    void SetPrinterIndex(int I) override { Index = I; }
    bool ToFile() const override { return FileOutput; }
    QString OutputFileName() const override { return FileName; }
    TPrinterOrientation Orientation() const override { return CurrentOrientation; }
    void SetOrientation(TPrinterOrientation O) override { CurrentOrientation = O; }
    TPrinterMetrics Metrics() const override;
    bool ExecuteSetupDialog(QWidget* Parent) override;

protected:
    bool DoBeginDoc(QString& Error) override;
    bool DoNewPage(QString& Error) override;
    bool DoEndDoc(QString& Error) override;
    void DoAbort() override;
    TCanvas* DoCanvas() override { return FCanvas.get(); }

private:
    void StartPage();
    void KeepPage();
    TPageKind FKind;
    std::unique_ptr<TCanvas> FCanvas;
    QImage FPicture;
    std::vector<TPage> FOpenPages;
    QString FTitle;
};
