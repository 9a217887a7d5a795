/*
 * Runs the printer service's document and batch handling against a fake printer that counts jobs
 * and keeps finished pages, then checks resolution scaling and the failure texts. A document goes
 * from BeginDoc through drawing on the canvas and NewPage to EndDoc; BeginBatch and EndBatch
 * enclose several documents. With FileOutput set, the job stays open across the batch's documents
 * and ends in EndBatch, so errors in completing it show up there. The fake's Fail switches force
 * each error, after which the tests look at LastResult, Printing and the recorded pages.
 */
#include "common/FakePrinter.h"
#include "platform/Printer.h"

#include <gtest/gtest.h>

namespace {

TPrinterMetrics SmallPaper(int DpiX = 600, int DpiY = 600)
{
    // Printable 2600 x 1400 pixels on a paper 100 pixels larger each way.
    return TPrinterMetrics{DpiX, DpiY, 2700, 1500, 2600, 1400, 40, 60};
}

// The ASSERT macros return from this helper only, so after a failure here the calling test still
// goes on to its own checks.
void PrintDocument(TPrinterService& P, const QString& Title, int Pages = 1)
{
    P.Title = Title;
    ASSERT_TRUE(P.BeginDoc()) << P.LastError().toStdString();
    for (int i = 0; i < Pages; ++i) {
        // BeginDoc already supplies the first page, so NewPage runs only between pages: Pages = 2
        // calls it once.
        if (i > 0) {
            ASSERT_TRUE(P.NewPage());
        }
        // The canvas is asked for again on each page. Every page gets two calls, MoveTo and
        // LineTo, which the batch test counts.
        P.Canvas()->MoveTo(0, i);
        P.Canvas()->LineTo(10, i);
    }
    ASSERT_TRUE(P.EndDoc()) << P.LastError().toStdString();
}

} // namespace

// One print command with several documents: a printer gets a job per
// document, a file all of them as pages of one file.
TEST(PrinterService, BatchIsAJobPerDocumentOnAPrinterAndOneFile)
{
    TFakePrinter printer(SmallPaper());
    printer.BeginBatch();
    PrintDocument(printer, QStringLiteral("Sheet 1"));
    PrintDocument(printer, QStringLiteral("Sheet 2"), 2);
    EXPECT_TRUE(printer.EndBatch());
    EXPECT_EQ(printer.JobsStarted, 2);
    EXPECT_EQ(printer.JobsEnded, 2);
    // One page of the first document and two of the second make three; index 2 is therefore the
    // second page of job 2.
    ASSERT_EQ(printer.Pages.size(), 3u);
    EXPECT_EQ(printer.Pages[0].Title, "Sheet 1");
    EXPECT_EQ(printer.Pages[2].Job, 2);
    EXPECT_EQ(printer.Pages[2].Title, "Sheet 2");

    TFakePrinter file(SmallPaper());
    file.FileOutput = true;
    file.BeginBatch();
    PrintDocument(file, QStringLiteral("Sheet 1"));
    PrintDocument(file, QStringLiteral("Sheet 2"), 2);
    EXPECT_EQ(file.JobsEnded, 0);   // the file is completed by the batch's end
    // Between the documents of a batch Printing is false, although the file's job has been started
    // and not yet ended.
    EXPECT_FALSE(file.Printing());
    EXPECT_TRUE(file.EndBatch());
    EXPECT_EQ(file.JobsStarted, 1);
    EXPECT_EQ(file.JobsEnded, 1);
    ASSERT_EQ(file.Pages.size(), 3u);
    for (const auto& p : file.Pages) EXPECT_EQ(p.Job, 1);
    // Each page got its own drawing.
    EXPECT_EQ(file.Pages[2].Calls.size(), 2u);
}

// Every document of a batch starts on a canvas in its initial state, as a
// new document would.
TEST(PrinterService, BatchDocumentsStartOnAFreshCanvas)
{
    TFakePrinter file(SmallPaper());
    file.FileOutput = true;
    file.BeginBatch();
    ASSERT_TRUE(file.BeginDoc());
    TCanvas* c = file.Canvas();
    // Mapping, pen and clip are all changed and left that way, so the checks after the second
    // BeginDoc see whether any of it carries over within the one file.
    c->SetMapMode(MM_ISOTROPIC);
    c->SetWindowExtEx(1000, 1000);
    c->SetViewportExtEx(2362, 2362);
    c->Pen.Color = clRed;
    c->IntersectClipRect(0, 0, 10, 10);
    ASSERT_TRUE(file.EndDoc());
    ASSERT_TRUE(file.BeginDoc());
    c = file.Canvas();
    EXPECT_EQ(c->GetMapMode(), MM_TEXT);
    EXPECT_EQ(c->Pen.Color, clBlack);
    EXPECT_FALSE(c->HasClip());
    ASSERT_TRUE(file.EndDoc());
    EXPECT_TRUE(file.EndBatch());
}

// Takes one printer through a chain of failures. The order matters: each step starts from the
// state the previous one left, and the abort count at the end covers the whole chain.
TEST(PrinterService, FailuresAreReportedAndEndTheDocument)
{
    // With no document open, ending or paging fails and there is no canvas to draw on.
    TFakePrinter p(SmallPaper());
    EXPECT_FALSE(p.EndDoc());
    EXPECT_EQ(p.LastResult(), TPrintResult::NotPrinting);
    EXPECT_FALSE(p.NewPage());
    EXPECT_EQ(p.Canvas(), nullptr);

    p.FailBegin = true;
    EXPECT_FALSE(p.BeginDoc());
    EXPECT_EQ(p.LastResult(), TPrintResult::CannotStart);
    EXPECT_EQ(p.LastError(), "refused");
    EXPECT_FALSE(p.Printing());
    EXPECT_EQ(p.Canvas(), nullptr);

    p.FailBegin = false;
    ASSERT_TRUE(p.BeginDoc());
    EXPECT_EQ(p.LastResult(), TPrintResult::Ok);
    // The refused second BeginDoc sets LastResult but leaves the first document open, so Printing
    // stays true.
    EXPECT_FALSE(p.BeginDoc());   // one document at a time
    EXPECT_EQ(p.LastResult(), TPrintResult::CannotStart);
    EXPECT_TRUE(p.Printing());
    // A failed EndDoc still closes the document, and none of its pages are recorded.
    p.FailEnd = true;
    EXPECT_FALSE(p.EndDoc());
    EXPECT_EQ(p.LastResult(), TPrintResult::CannotFinish);
    EXPECT_FALSE(p.Printing());
    EXPECT_TRUE(p.Pages.empty());

    p.FailEnd = false;
    ASSERT_TRUE(p.BeginDoc());
    // A failing NewPage ends the document by aborting the job. The count of 1 also shows that the
    // failed BeginDoc and EndDoc before it were not counted as aborts.
    p.FailNewPage = true;
    EXPECT_FALSE(p.NewPage());
    EXPECT_EQ(p.LastResult(), TPrintResult::CannotFinish);
    EXPECT_FALSE(p.Printing());
    EXPECT_EQ(p.JobsAborted, 1);

    // A batch into a file whose completion fails reports it at its end.
    TFakePrinter file(SmallPaper());
    file.FileOutput = true;
    file.BeginBatch();
    PrintDocument(file, QStringLiteral("a"));
    // Set only after the document has ended, so that completing the file in EndBatch is the step
    // that fails.
    file.FailEnd = true;
    EXPECT_FALSE(file.EndBatch());
    EXPECT_EQ(file.LastResult(), TPrintResult::CannotFinish);
    EXPECT_TRUE(file.Pages.empty());

    TFakePrinter none(SmallPaper());
    // An index of -1 stands for no selected printer: BeginDoc reports NoPrinter and the name is
    // empty.
    none.Index = -1;
    EXPECT_FALSE(none.BeginDoc());
    EXPECT_EQ(none.LastResult(), TPrintResult::NoPrinter);
    EXPECT_EQ(none.PrinterName(), "");
}

TEST(PrinterService, AbortDropsTheDocument)
{
    TFakePrinter p(SmallPaper());
    ASSERT_TRUE(p.BeginDoc());
    p.Canvas()->LineTo(5, 5);
    p.Abort();
    EXPECT_FALSE(p.Printing());
    EXPECT_EQ(p.JobsAborted, 1);
    EXPECT_TRUE(p.Pages.empty());
    // The printer can be used again after Abort; the single page recorded is the new document's,
    // not the dropped one's.
    PrintDocument(p, QStringLiteral("after"));
    EXPECT_EQ(p.Pages.size(), 1u);
}

// A printer with 600 by 300 dots per inch under the sheet's printing
// mapping (isotropic, 1000 world units of 0.1 mm to round(1000 x dpi /
// 254) pixels): 100 mm are 2362 pixels across and 1181 down.
TEST(PrinterService, UnequalResolutionPrintsTrueToScale)
{
    TFakePrinter p(SmallPaper(600, 300), TFakePrinter::PicturePages);
    ASSERT_TRUE(p.BeginDoc());
    TCanvas* c = p.Canvas();
    EXPECT_EQ(c->LogPixelsX(), 600);
    EXPECT_EQ(c->LogPixelsY(), 300);
    c->SetMapMode(MM_ISOTROPIC);
    c->SetWindowExtEx(1000, 1000);
    c->SetViewportExtEx(2362, 1181);
    // Width 0 gives a line one pixel wide whatever the mapping, so the pixels counted below
    // measure length alone.
    c->Pen.Width = 0;
    c->MoveTo(0, 100);
    c->LineTo(1000, 100);
    c->MoveTo(1050, 0);
    c->LineTo(1050, 1000);
    ASSERT_TRUE(p.EndDoc());
    ASSERT_EQ(p.Pages.size(), 1u);
    const QImage& page = p.Pages[0].Picture;
    // Counts the black pixels in a row from (X, Y) in steps of (DX, DY), stopping at the first
    // other colour or at the page's edge. The bounds are tested before pixel(), which needs a
    // position inside the image.
    auto run = [&](int X, int Y, int DX, int DY) {
        int n = 0;
        while (X >= 0 && Y >= 0 && X < page.width() && Y < page.height() && page.pixel(X, Y) == qRgb(0, 0, 0)) {
            ++n;
            X += DX;
            Y += DY;
        }
        return n;
    };
    // One-pixel lines leave out their last pixel.
    EXPECT_EQ(run(0, 118, 1, 0), 2362);
    // World x 1050 lands on 1050 x 2362 / 1000 = 2480, inside the 2600 pixel width and clear of
    // the horizontal line, which ends before 2362. Likewise world y 100 lands on 100 x 1181 / 1000
    // = 118.
    EXPECT_EQ(run(2480, 0, 0, 1), 1181);
}

// The last argument picks the language: 0 German, 1 English, 2 French. A detail text follows the
// message after two carriage returns, and an empty one adds nothing, not even the returns. The
// NoPrinter message leaves out the printer name even when one is passed.
TEST(PrinterService, FailureMessagesInEveryLanguage)
{
    const QString p = QStringLiteral("Laser");
    EXPECT_EQ(PrintFailureMessage(TPrintResult::CannotStart, p, QString(), 0),
              "Der Drucker \"Laser\" hat den Druckauftrag abgelehnt.");
    EXPECT_EQ(PrintFailureMessage(TPrintResult::CannotStart, p, QString(), 1), "The printer \"Laser\" refused the print job.");
    EXPECT_EQ(PrintFailureMessage(TPrintResult::CannotStart, p, QString(), 2),
              QString::fromUtf8("L´imprimante \"Laser\" a refusé l´impression."));
    EXPECT_EQ(PrintFailureMessage(TPrintResult::CannotFinish, p, QStringLiteral("Disk full"), 0),
              QString::fromUtf8("Der Druckauftrag für \"Laser\" konnte nicht abgeschlossen werden.\r\rDisk full"));
    EXPECT_EQ(PrintFailureMessage(TPrintResult::CannotFinish, p, QString(), 1),
              "The print job for \"Laser\" could not be completed.");
    EXPECT_EQ(PrintFailureMessage(TPrintResult::CannotFinish, p, QString(), 2),
              QString::fromUtf8("L´impression sur \"Laser\" n´a pas pu être terminée."));
    EXPECT_EQ(PrintFailureMessage(TPrintResult::NoPrinter, p, QString(), 1), "No printer is installed.");
    EXPECT_EQ(PrintFailureMessage(TPrintResult::NoPrinter, p, QString(), 0), "Es ist kein Drucker eingerichtet.");
}
