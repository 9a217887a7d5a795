#pragma once
// The printer as both programs use it: a list of printers and the current
// one, its orientation and the device capabilities the previews read
// (resolution, paper and printable size, the printable area's offset on
// the paper), print jobs with a title, and the canvas a job draws on.
//
// TPrinterService holds the job logic; a backend supplies the printer.
// The real one (TQtPrinterService, src/platform/print) prints through Qt
// PrintSupport; tests give a fake with the metrics they need.
#include <QString>
#include <QStringList>

class QWidget;
class TCanvas;

enum TPrinterOrientation { poPortrait, poLandscape };

// Device capabilities, in printer pixels.
struct TPrinterMetrics {
    int DpiX = 0, DpiY = 0;                           // dots per inch
    int PhysicalWidth = 0, PhysicalHeight = 0;        // the whole paper
    int PrintableWidth = 0, PrintableHeight = 0;      // the printable area
    int OffsetX = 0, OffsetY = 0;                     // its top-left corner on the paper
    friend bool operator==(const TPrinterMetrics&, const TPrinterMetrics&) = default;
};

enum class TPrintResult {
    Ok,
    NoPrinter,      // nothing to print on
    CannotStart,    // the printer refused the document
    CannotFinish,   // the document could not be completed (or its file not written)
    NotPrinting,    // a page or an end without a document
    Cancelled,      // the user chose no file for the output: nothing to say
};

class TPrinterService {
public:
    virtual ~TPrinterService();

    // The printers to choose from and the current one (-1: none).
    virtual QStringList Printers() const = 0;
    virtual int PrinterIndex() const = 0;
    virtual void SetPrinterIndex(int Index) = 0;
    // The current printer's name; empty when there is none.
    QString PrinterName() const;
    // The output is a PDF file rather than a printer.
    virtual bool ToFile() const = 0;
    virtual QString OutputFileName() const = 0;

    virtual TPrinterOrientation Orientation() const = 0;
    virtual void SetOrientation(TPrinterOrientation Orientation) = 0;
    virtual TPrinterMetrics Metrics() const = 0;

    // The printer setup dialog; true when the user confirmed it.
    virtual bool ExecuteSetupDialog(QWidget* Parent) = 0;

    // The title of the next document (the job's name, the PDF's title).
    QString Title;

    // A document: BeginDoc, pages separated by NewPage, EndDoc. Each
    // returns false when it failed; LastResult and LastError say why, and
    // a document that failed is over (the canvas is gone).
    bool BeginDoc();
    bool NewPage();
    bool EndDoc();
    // Drops the document (in a batch into a file, the whole file): no
    // file is written. A printer may already have received what was sent.
    void Abort();
    bool Printing() const { return FPrinting; }
    // The canvas of the document's pages (null between documents). Its
    // origin is the printable area's top-left corner, its resolution the
    // printer's.
    TCanvas* Canvas();

    // Several documents of one print command. To a printer each stays a
    // job of its own; to a file they become the pages of one file (a file
    // per document would keep only the last). Every document starts on a
    // canvas in its initial state. EndBatch completes the file.
    void BeginBatch();
    bool EndBatch();

    TPrintResult LastResult() const { return FLastResult; }
    // The last document failed and the user is to be told (not cancelled).
    bool FailureToReport() const { return FLastResult != TPrintResult::Ok && FLastResult != TPrintResult::Cancelled; }
    // Details of the last failure (the system's words, for the message).
    QString LastError() const { return FLastError; }

protected:
    // The backend's work. Each returns false with Error set when it fails;
    // after a failed DoBeginDoc or DoEndDoc no document is open. A
    // DoBeginDoc that the user cancelled calls MarkCancelled before it
    // returns false.
    void MarkCancelled() { FCancelled = true; }
    virtual bool DoBeginDoc(QString& Error) = 0;
    virtual bool DoNewPage(QString& Error) = 0;
    virtual bool DoEndDoc(QString& Error) = 0;
    virtual void DoAbort() = 0;
    virtual TCanvas* DoCanvas() = 0;

private:
    bool Failed(TPrintResult Result, const QString& Error);
    bool FPrinting = false;         // a document of the caller is open
    bool FDeviceOpen = false;       // the backend's document is open
    bool FBatch = false;
    bool FCancelled = false;
    int FSavedState = 0;
    TPrintResult FLastResult = TPrintResult::Ok;
    QString FLastError;
};

// The message for a failed print in the user's language (0 German,
// 1 English, 2 French), naming the printer or file; \r separates lines.
QString PrintFailureMessage(TPrintResult Result, const QString& Printer, const QString& Detail, int Language);

// Printing without a printer, in the user's language: the title and the
// filter ("description|pattern") of the question where the PDF file goes,
// and the message saying where it went.
QString PdfQuestionTitle(int Language);
QString PdfFileFilter(int Language);
QString PdfWrittenMessage(const QString& File, int Language);
