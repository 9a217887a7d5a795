#pragma once
// A printer for benchmarks that is never printed on: fixed metrics and
// orientation; every job is refused.
#include "platform/Printer.h"

class TBenchPrinter : public TPrinterService {
public:
    TBenchPrinter(const TPrinterMetrics& M, TPrinterOrientation O) : FMetrics(M), FOrientation(O) {}
    QStringList Printers() const override { return {QStringLiteral("Bench")}; }
    int PrinterIndex() const override { return 0; }
    void SetPrinterIndex(int) override {}
    bool ToFile() const override { return false; }
    QString OutputFileName() const override { return {}; }
    TPrinterOrientation Orientation() const override { return FOrientation; }
    void SetOrientation(TPrinterOrientation) override {}
    TPrinterMetrics Metrics() const override { return FMetrics; }
    bool ExecuteSetupDialog(QWidget*) override { return false; }

protected:
    bool DoBeginDoc(QString& Error) override
    {
        Error = QStringLiteral("not a printer");
        return false;
    }
    bool DoNewPage(QString&) override { return false; }
    bool DoEndDoc(QString&) override { return false; }
    void DoAbort() override {}
    TCanvas* DoCanvas() override { return nullptr; }

private:
    TPrinterMetrics FMetrics;
    TPrinterOrientation FOrientation;
};
