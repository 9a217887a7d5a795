/*
 * Runs print jobs as a small state machine over the backend's Do... calls and words the messages
 * for the user. Two flags carry the state: FPrinting says that the caller has a document open,
 * FDeviceOpen that the backend has one. Between calls they differ only inside a batch into a file,
 * where EndDoc leaves the backend's document open and the next BeginDoc goes on with a new page in
 * it. Failures pass through Failed, which keeps the reason for LastResult and LastError.
 */
#include "platform/Printer.h"

#include "platform/Canvas.h"

TPrinterService::~TPrinterService() = default;

QString TPrinterService::PrinterName() const
{
    // The index may be -1, and at() needs a valid one, so both bounds are checked first.
    const QStringList names = Printers();
    const int i = PrinterIndex();
    return i >= 0 && i < names.size() ? names.at(i) : QString();
}

// Returns false so that a caller can record the failure and leave in one statement.
bool TPrinterService::Failed(TPrintResult Result, const QString& Error)
{
    FLastResult = Result;
    FLastError = Error;
    return false;
}

// Tied to FPrinting, not FDeviceOpen: between two documents of a batch the backend's document is
// still open, but callers get null.
TCanvas* TPrinterService::Canvas() { return FPrinting ? DoCanvas() : nullptr; }

bool TPrinterService::BeginDoc()
{
    if (FPrinting) return Failed(TPrintResult::CannotStart, QStringLiteral("A document is already open"));
    if (PrinterIndex() < 0) return Failed(TPrintResult::NoPrinter, QString());
    QString error;
    if (FDeviceOpen) {
        // The next document of a batch into one file: a new page on a
        // canvas as fresh as a new document's.
        if (!DoNewPage(error)) {
            // The whole file goes, with the documents already in it; with the flag cleared the
            // next BeginDoc starts a new one.
            DoAbort();
            FDeviceOpen = false;
            return Failed(TPrintResult::CannotStart, error);
        }
        TCanvas* c = DoCanvas();
        // Undoes what the last document set on the canvas, then saves the state again for the
        // document after this one.
        c->RestoreDC(FSavedState);
        FSavedState = c->SaveDC();
    } else {
        // Cleared first, or an earlier cancel would make a refusal by the printer look like
        // another cancel.
        FCancelled = false;
        if (!DoBeginDoc(error)) return Failed(FCancelled ? TPrintResult::Cancelled : TPrintResult::CannotStart, error);
        FDeviceOpen = true;
        FSavedState = DoCanvas()->SaveDC();
    }
    FPrinting = true;
    FLastResult = TPrintResult::Ok;
    FLastError.clear();
    return true;
}

bool TPrinterService::NewPage()
{
    if (!FPrinting) return Failed(TPrintResult::NotPrinting, QString());
    QString error;
    if (DoNewPage(error)) return true;
    DoAbort();
    FPrinting = FDeviceOpen = false;
    return Failed(TPrintResult::CannotFinish, error);
}

bool TPrinterService::EndDoc()
{
    if (!FPrinting) return Failed(TPrintResult::NotPrinting, QString());
    FPrinting = false;
    // A file collects the batch's documents until the batch ends.
    if (FBatch && ToFile()) return true;
    FDeviceOpen = false;
    QString error;
    if (!DoEndDoc(error)) return Failed(TPrintResult::CannotFinish, error);
    return true;
}

void TPrinterService::Abort()
{
    // Tests the backend's flag, so that an abort between two documents of a batch drops the file
    // as well.
    if (FDeviceOpen) DoAbort();
    FPrinting = FDeviceOpen = false;
}

void TPrinterService::BeginBatch() { FBatch = true; }

bool TPrinterService::EndBatch()
{
    FBatch = false;
    // Documents sent to a printer were finished by EndDoc, so nothing is left to close. If one is
    // still open, FBatch is already false and its own EndDoc completes the file.
    if (FPrinting || !FDeviceOpen) return true;
    FDeviceOpen = false;
    QString error;
    if (!DoEndDoc(error)) return Failed(TPrintResult::CannotFinish, error);
    return true;
}

QString PrintFailureMessage(TPrintResult Result, const QString& Printer, const QString& Detail, int Language)
{
    QString text;
    if (Result == TPrintResult::NoPrinter) {
        text = Language == 0   ? QStringLiteral("Es ist kein Drucker eingerichtet.")
               : Language == 2 ? QStringLiteral("Aucune imprimante n´est installée.")
                               : QStringLiteral("No printer is installed.");
    } else if (Result == TPrintResult::CannotStart) {
        text = Language == 0   ? QStringLiteral("Der Drucker \"%1\" hat den Druckauftrag abgelehnt.")
               : Language == 2 ? QStringLiteral("L´imprimante \"%1\" a refusé l´impression.")
                               : QStringLiteral("The printer \"%1\" refused the print job.");
        text = text.arg(Printer);
    } else {
        // Takes every result not handled above, CannotFinish among them. A language other than 0
        // and 2 gives English, as in the other texts.
        text = Language == 0   ? QStringLiteral("Der Druckauftrag für \"%1\" konnte nicht abgeschlossen werden.")
               : Language == 2 ? QStringLiteral("L´impression sur \"%1\" n´a pas pu être terminée.")
                               : QStringLiteral("The print job for \"%1\" could not be completed.");
        text = text.arg(Printer);
    }
    // Added after arg(), so that a %1 in the system's words stays as it is.
    if (!Detail.isEmpty()) text += QStringLiteral("\r\r") + Detail;
    return text;
}

QString PdfQuestionTitle(int Language)
{
    return Language == 0   ? QStringLiteral("Druck als PDF-Datei speichern")
           : Language == 2 ? QStringLiteral("Enregistrer l´impression en fichier PDF")
                           : QStringLiteral("Save the print as a PDF file");
}

QString PdfFileFilter(int Language)
{
    return Language == 0   ? QStringLiteral("PDF-Dateien (*.pdf)|*.pdf")
           : Language == 2 ? QStringLiteral("Fichiers PDF (*.pdf)|*.pdf")
                           : QStringLiteral("PDF files (*.pdf)|*.pdf");
}

QString PdfWrittenMessage(const QString& File, int Language)
{
    const QString text =
        Language == 0   ? QStringLiteral("Es ist kein Drucker eingerichtet. Der Druck steht in der PDF-Datei\r%1")
        : Language == 2 ? QStringLiteral("Aucune imprimante n´est installée. L´impression se trouve dans le fichier PDF\r%1")
                        : QStringLiteral("No printer is installed. The print is in the PDF file\r%1");
    return text.arg(File);
}
