/*
 * Drives one QPrinter either towards an installed printer or into a PDF file, and the file name
 * held by FPrinter decides which. Printer, file, orientation and setup dialog can only be changed
 * between documents, as their setters return early while Printing(). DoBeginDoc opens the canvas,
 * DoNewPage adds pages to it, and DoEndDoc or DoAbort takes it down. While a PDF is written,
 * FPrinter holds the temporary name and FTarget the real one, so each way out goes through
 * RestoreTarget before the next document.
 */
#include "platform/print/QtPrinter.h"

#include "platform/Canvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

TQtPrinterService::TQtPrinterService(const QString& PdfFile) : FPrinter(QPrinter::HighResolution)
{
    FInstalled = QPrinterInfo::availablePrinterNames();
    if (FInstalled.isEmpty()) {
        FIndex = 0;
        SetOutputFileName(PdfFile);
        return;
    }
    // indexOf gives -1 when there is no default printer or it is not in the list; the first
    // printer is taken then.
    FIndex = std::max<int>(0, static_cast<int>(FInstalled.indexOf(QPrinterInfo::defaultPrinterName())));
    FPrinter.setPrinterName(FInstalled.at(FIndex));
}

// Ends an open document while this class's members still exist; from the base destructor the
// virtual calls would no longer arrive here.
TQtPrinterService::~TQtPrinterService() { Abort(); }

QStringList TQtPrinterService::Printers() const
{
    return FInstalled.isEmpty() ? QStringList{PdfPrinterName()} : FInstalled;
}

void TQtPrinterService::SetPrinterIndex(int Index)
{
    if (Printing() || FInstalled.isEmpty() || Index < 0 || Index >= FInstalled.size()) return;
    FIndex = Index;
    // ToFile() goes by the file name alone, so it must be emptied for the choice of a printer to
    // take effect.
    FPrinter.setOutputFileName(QString());
    FPrinter.setOutputFormat(QPrinter::NativeFormat);
    FPrinter.setPrinterName(FInstalled.at(Index));
}

bool TQtPrinterService::ToFile() const { return !FPrinter.outputFileName().isEmpty(); }

QString TQtPrinterService::OutputFileName() const
{
    // During a PDF print the printer knows only the temporary name, so the real one comes from
    // FTarget.
    return FTarget.isEmpty() ? FPrinter.outputFileName() : FTarget;
}

void TQtPrinterService::SetOutputFileName(const QString& FileName)
{
    if (Printing()) return;
    if (FileName.isEmpty()) {
        // Without a printer there is nothing to go back to, so the file set before stays.
        if (FInstalled.isEmpty()) return;
        SetPrinterIndex(FIndex);
        return;
    }
    // Changing the output format can change the print engine and its page settings, so the layout
    // is taken first and put back last.
    const QPageLayout layout = FPrinter.pageLayout();
    FPrinter.setOutputFormat(QPrinter::PdfFormat);
    FPrinter.setOutputFileName(FileName);
    FPrinter.setResolution(PdfDpi);
    FPrinter.setPageLayout(layout);
}

TPrinterOrientation TQtPrinterService::Orientation() const
{
    return FPrinter.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void TQtPrinterService::SetOrientation(TPrinterOrientation Orientation)
{
    if (Printing()) return;
    FPrinter.setPageOrientation(Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// The page layout at the printer's resolution: the whole paper, and the
// printable rectangle on it (its margins are the printer's unprintable
// border).
TPrinterMetrics TQtPrinterService::Metrics() const
{
    const int dpi = FPrinter.resolution();
    const QPageLayout layout = FPrinter.pageLayout();
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    TPrinterMetrics m;
    m.DpiX = m.DpiY = dpi;
    m.PhysicalWidth = full.width();
    m.PhysicalHeight = full.height();
    m.PrintableWidth = paint.width();
    m.PrintableHeight = paint.height();
    // The offsets are measured from the paper's corner. At 600 dpi a quarter-inch margin on the
    // left and right gives OffsetX 150, and 5100 pixels of paper width leave 4800 printable.
    m.OffsetX = paint.left();
    m.OffsetY = paint.top();
    return m;
}

void TQtPrinterService::SyncIndex()
{
    if (FInstalled.isEmpty()) return;
    const int i = static_cast<int>(FInstalled.indexOf(FPrinter.printerName()));
    // A name missing from the list read at construction leaves the index as it was.
    if (i >= 0) FIndex = i;
}

bool TQtPrinterService::ExecuteSetupDialog(QWidget* Parent)
{
    if (Printing()) return false;
    QPrintDialog dialog(&FPrinter, Parent);
    const bool ok = FRunner ? FRunner(dialog) : dialog.exec() == QDialog::Accepted;
    if (ok) SyncIndex();
    return ok;
}

void TQtPrinterService::RestoreTarget()
{
    // A filled FTarget marks a PDF in progress, so a second call does nothing.
    if (FTarget.isEmpty()) return;
    FPrinter.setOutputFileName(FTarget);
    FTarget.clear();
}

bool TQtPrinterService::DoBeginDoc(QString& Error)
{
    if (ToFile()) {
        if (FInstalled.isEmpty() && FAsk) {
            const QString chosen = FAsk(FPrinter.outputFileName());
            if (chosen.isEmpty()) {
                MarkCancelled();
                return false;
            }
            // The choice stays in the printer after the print and is what the next question
            // proposes.
            FPrinter.setOutputFileName(chosen);
        }
        // Written under a temporary name in the target's folder, renamed
        // over the target when complete.
        const QFileInfo target(FPrinter.outputFileName());
        if (!target.dir().exists()) {
            Error = QStringLiteral("The folder %1 does not exist").arg(QDir::toNativeSeparators(target.absolutePath()));
            return false;
        }
        if (target.isDir()) {
            Error = QStringLiteral("%1 is a folder").arg(QDir::toNativeSeparators(target.absoluteFilePath()));
            return false;
        }
        // The same folder means the same file system, which the rename in DoEndDoc needs. For
        // plan.pdf the name is .plan.pdf. with six characters in place of the X's.
        FTemp = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                                 QStringLiteral(".XXXXXX"));
        if (!FTemp->open()) {
            Error = FTemp->errorString();
            FTemp.reset();
            return false;
        }
        // Closing keeps the file on disk; it is removed when FTemp is destroyed. The printer opens
        // it again by name.
        FTemp->close();
        FTarget = target.absoluteFilePath();
        FPrinter.setOutputFileName(FTemp->fileName());
    }
    FPrinter.setDocName(Title);
    FCanvas = std::make_unique<TPainterCanvas>(&FPrinter, FPrinter.resolution(), FPrinter.resolution());
    if (!FCanvas->Painter()->isActive() || FPrinter.printerState() == QPrinter::Error) {
        Error = ToFile() ? QStringLiteral("The PDF file could not be created")
                         : QStringLiteral("The printer could not be started");
        // The canvas goes first, because QPrinter takes no new file name while it is being painted
        // on.
        FCanvas.reset();
        RestoreTarget();
        FTemp.reset();
        return false;
    }
    return true;
}

bool TQtPrinterService::DoNewPage(QString& Error)
{
    if (FPrinter.newPage()) return true;
    Error = QStringLiteral("The printer refused a new page");
    return false;
}

bool TQtPrinterService::DoEndDoc(QString& Error)
{
    // The painter is ended by hand because its result tells whether the document was finished;
    // destroying the canvas would lose it.
    const bool ended = FCanvas->Painter()->end();
    FCanvas.reset();
    const bool failed = !ended || FPrinter.printerState() == QPrinter::Error ||
                        FPrinter.printerState() == QPrinter::Aborted;
    if (FTarget.isEmpty()) {
        if (failed) Error = QStringLiteral("The printer could not complete the document");
        return !failed;
    }
    // Copied because RestoreTarget clears FTarget; the temporary name is still to be had from
    // FTemp.
    const QString target = FTarget;
    RestoreTarget();
    const QString temp = FTemp->fileName();
    // A complete PDF ends with its end-of-file marker; one cut short (a
    // full disk) does not, and must not replace the file that is there.
    bool complete = false;
    QFile written(temp);
    if (!failed && written.open(QIODevice::ReadOnly) && written.size() > 0) {
        // Only the tail is searched: a file of 5000 bytes is read from 3976 on, one of 300 bytes
        // from its start.
        written.seek(std::max<qint64>(0, written.size() - 1024));
        complete = written.readAll().contains("%%EOF");
    }
    written.close();
    if (!complete) {
        Error = QStringLiteral("The PDF file could not be written completely");
        FTemp.reset();
        return false;
    }
    // The permissions of the file being replaced, or those of a new file.
    QFile::setPermissions(temp, QFileInfo::exists(target)
                                    ? QFile::permissions(target)
                                    : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // std::rename replaces an existing target in one step, where QFile::rename would refuse. On
    // failure the old file stays and FTemp removes the new one.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        Error = QString::fromLocal8Bit(std::strerror(errno));
        FTemp.reset();
        return false;
    }
    // The file now belongs to the target name, so FTemp must no longer delete it.
    FTemp->setAutoRemove(false);
    FTemp.reset();
    if (FInstalled.isEmpty() && FWritten) FWritten(target);
    return true;
}

void TQtPrinterService::DoAbort()
{
    if (FCanvas) {
        // Aborted before the canvas goes, so that the end of painting does not complete the
        // document. With no document open, all the steps here do nothing.
        FPrinter.abort();
        FCanvas.reset();
    }
    RestoreTarget();
    FTemp.reset();
}

// Null outside a document, that is before a successful DoBeginDoc and after DoEndDoc or DoAbort.
TCanvas* TQtPrinterService::DoCanvas() { return FCanvas.get(); }
