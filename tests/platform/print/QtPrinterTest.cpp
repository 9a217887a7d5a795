#include "common/ExternalTools.h"
#include "platform/Canvas.h"
#include "platform/print/QtPrinter.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A small page (120 x 60 mm) with margins of 5 mm across and 10 mm down,
// printed into a PDF file.
void SmallPdfPage(TQtPrinterService& P, const QString& File)
{
    P.SetOutputFileName(File);
    P.Printer().setPageSize(QPageSize(QSizeF(120, 60), QPageSize::Millimeter));
    P.Printer().setPageOrientation(QPageLayout::Portrait);
    P.Printer().setPageMargins(QMarginsF(5, 10, 5, 10), QPageLayout::Millimeter);
}

// What a sheet prints: the printing mapping at the canvas's resolution
// (0.1 mm world units), a 100 mm line, a filled rectangle, a text.
void DrawSheet(TCanvas& C)
{
    const double scale = C.LogPixelsX() / 25.4 / 10;
    C.SetMapMode(MM_ISOTROPIC);
    C.SetWindowExtEx(1000, 1000);
    C.SetViewportExtEx(static_cast<int>(std::nearbyint(1000 * scale)), static_cast<int>(std::nearbyint(1000 * scale)));
    C.Pen.Width = 0;
    C.MoveTo(50, 20);
    C.LineTo(1050, 20);
    C.Pen.Width = 5;
    C.Brush.Color = clBlack;
    C.Rectangle(100, 100, 400, 300);
    C.SetBkMode(TRANSPARENT);
    C.Font.Height = -60;
    C.TextOut(500, 100, QStringLiteral("Tavlo"));
}

int BlackRun(const QImage& Page, int Y)
{
    int best = 0, run = 0;
    for (int x = 0; x < Page.width(); ++x) {
        run = qGray(Page.pixel(x, Y)) < 128 ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

} // namespace

TEST(QtPrinter, NoPrinterPrintsIntoAPdfFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tavlo.pdf"));
    TQtPrinterService p(file);
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed here";
    EXPECT_EQ(p.Printers(), QStringList{QStringLiteral("PDF")});
    EXPECT_EQ(p.PrinterIndex(), 0);
    EXPECT_EQ(p.PrinterName(), "PDF");
    EXPECT_TRUE(p.ToFile());
    EXPECT_EQ(p.OutputFileName(), file);
    EXPECT_EQ(p.Metrics().DpiX, 600);
    // Without a printer the output cannot go back to one.
    p.SetOutputFileName(QString());
    EXPECT_TRUE(p.ToFile());
}

TEST(QtPrinter, MetricsFromThePageLayout)
{
    QTemporaryDir dir;
    TQtPrinterService p(dir.filePath(QStringLiteral("x.pdf")));
    SmallPdfPage(p, dir.filePath(QStringLiteral("x.pdf")));
    const TPrinterMetrics m = p.Metrics();
    // 120 x 60 mm at 600 dots per inch, margins 5 and 10 mm (Qt keeps
    // page layouts in whole points: within a few pixels).
    EXPECT_EQ(m.DpiX, 600);
    EXPECT_EQ(m.DpiY, 600);
    EXPECT_NEAR(m.PhysicalWidth, 2835, 3);
    EXPECT_NEAR(m.PhysicalHeight, 1417, 3);
    EXPECT_NEAR(m.OffsetX, 118, 4);
    EXPECT_NEAR(m.OffsetY, 236, 4);
    EXPECT_NEAR(m.PrintableWidth, 2598, 8);
    EXPECT_NEAR(m.PrintableHeight, 945, 8);
    EXPECT_EQ(m.PhysicalWidth - m.PrintableWidth, 2 * m.OffsetX);
    EXPECT_EQ(m.PhysicalHeight - m.PrintableHeight, 2 * m.OffsetY);
    p.SetOrientation(poLandscape);
    EXPECT_EQ(p.Orientation(), poLandscape);
    const TPrinterMetrics l = p.Metrics();
    EXPECT_EQ(l.PhysicalWidth, m.PhysicalHeight);
    EXPECT_NEAR(l.PhysicalHeight, m.PhysicalWidth, 3);
}

// A print into a PDF, rendered by pdftoppm without anti-aliasing, is the
// same picture as the drawing on a bitmap of the page at 600 dots per
// inch: a 100 mm line is 2362 printer pixels.
TEST(QtPrinter, PdfPrintMatchesThePainterPicture)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheet.pdf"));
    TQtPrinterService p(file);
    SmallPdfPage(p, file);
    const TPrinterMetrics m = p.Metrics();
    p.Title = QStringLiteral("Tavlo 6.0 - [test.tvl]");
    ASSERT_TRUE(p.BeginDoc()) << p.LastError().toStdString();
    TCanvas* c = p.Canvas();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->LogPixelsX(), 600);
    EXPECT_NEAR(c->DeviceSize().cx, m.PrintableWidth, 1);
    DrawSheet(*c);
    ASSERT_TRUE(p.EndDoc()) << p.LastError().toStdString();
    ASSERT_TRUE(QFile::exists(file));

    QString error;
    const std::vector<QImage> pages = RenderPdfPages(file, 600, &error);
    if (FindTool(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "pdftoppm is not installed (poppler-utils)";
    ASSERT_EQ(pages.size(), 1u) << error.toStdString();
    const QImage& page = pages[0];
    ASSERT_NEAR(page.width(), m.PhysicalWidth, 1);

    // The same drawing on a bitmap of the paper, the printable area at its
    // offset.
    QImage reference(page.size(), QImage::Format_RGB32);
    reference.fill(Qt::white);
    {
        TPainterCanvas r(&reference, 600, 600);
        r.SetViewportOrgEx(m.OffsetX, m.OffsetY);
        DrawSheet(r);
    }
    // The line: 20 world units down, 2362 pixels long.
    const int lineY = m.OffsetY + 47;
    EXPECT_NEAR(BlackRun(page, lineY), 2362, 1);
    EXPECT_EQ(BlackRun(reference, lineY), 2362);
    // Pixels that differ lie on edges: the other picture has the same
    // colour next to them.
    int differing = 0;
    for (int y = 1; y + 1 < page.height(); ++y)
        for (int x = 1; x + 1 < page.width(); ++x) {
            const bool black = qGray(page.pixel(x, y)) < 128;
            if (black == (qGray(reference.pixel(x, y)) < 128)) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx) edge = (qGray(reference.pixel(x + dx, y + dy)) < 128) == black;
            if (!edge) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

// The documents of one batch are the pages of one file; without a batch
// the second document replaces the first.
TEST(QtPrinter, BatchGivesOnePdfWithAPagePerDocument)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("all.pdf"));
    TQtPrinterService p(file);
    SmallPdfPage(p, file);
    p.BeginBatch();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(p.BeginDoc());
        DrawSheet(*p.Canvas());
        ASSERT_TRUE(p.EndDoc());
        EXPECT_FALSE(QFile::exists(file));
    }
    ASSERT_TRUE(p.EndBatch()) << p.LastError().toStdString();
    QString error;
    if (FindTool(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "pdftoppm is not installed (poppler-utils)";
    EXPECT_EQ(RenderPdfPages(file, 72, &error).size(), 3u) << error.toStdString();

    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(p.BeginDoc());
        DrawSheet(*p.Canvas());
        ASSERT_TRUE(p.EndDoc());
    }
    EXPECT_EQ(RenderPdfPages(file, 72, &error).size(), 1u);
}

// A print that cannot start or is dropped writes nothing and leaves the
// file that was there.
TEST(QtPrinter, FailedPrintKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("old.pdf"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    TQtPrinterService p(file);
    SmallPdfPage(p, dir.filePath(QStringLiteral("missing/folder.pdf")));
    EXPECT_FALSE(p.BeginDoc());
    EXPECT_EQ(p.LastResult(), TPrintResult::CannotStart);
    EXPECT_TRUE(p.LastError().contains(QStringLiteral("missing")));

    p.SetOutputFileName(file);
    ASSERT_TRUE(p.BeginDoc());
    DrawSheet(*p.Canvas());
    p.Abort();
    EXPECT_FALSE(p.Printing());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.pdf")});
    EXPECT_EQ(p.OutputFileName(), file);
}

// The setup dialog changes the printer only when confirmed; tests answer
// it without a window.
TEST(QtPrinter, SetupDialogThroughItsRunner)
{
    QTemporaryDir dir;
    TQtPrinterService p(dir.filePath(QStringLiteral("x.pdf")));
    SmallPdfPage(p, dir.filePath(QStringLiteral("x.pdf")));
    int runs = 0;
    p.SetDialogRunner([&](QPrintDialog& d) {
        ++runs;
        EXPECT_EQ(d.printer(), &p.Printer());
        return false;
    });
    EXPECT_FALSE(p.ExecuteSetupDialog(nullptr));
    EXPECT_EQ(p.Orientation(), poPortrait);
    p.SetDialogRunner([&](QPrintDialog& d) {
        ++runs;
        d.printer()->setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    const TPrinterMetrics portrait = p.Metrics();
    EXPECT_TRUE(p.ExecuteSetupDialog(nullptr));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(p.Orientation(), poLandscape);
    EXPECT_EQ(p.Metrics().PhysicalWidth, portrait.PhysicalHeight);
}

// Without a printer each print, or each batch, asks where its PDF goes
// (proposing the last file chosen) and says where it went; no answer
// prints nothing and is no failure.
TEST(QtPrinter, NoPrinterAsksWhereThePdfGoes)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed here";
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("Tavlo.pdf"));
    const QString chosen = dir.filePath(QStringLiteral("Plan.pdf"));
    TQtPrinterService p(first);
    SmallPdfPage(p, first);
    std::vector<QString> proposed, written;
    QString answer;
    p.SetPdfQuestion(
        [&](const QString& Proposed) {
            proposed.push_back(Proposed);
            return answer;
        },
        [&](const QString& File) { written.push_back(File); });

    EXPECT_FALSE(p.BeginDoc());
    EXPECT_EQ(p.LastResult(), TPrintResult::Cancelled);
    EXPECT_FALSE(p.FailureToReport());
    EXPECT_FALSE(p.Printing());

    answer = chosen;
    p.BeginBatch();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(p.BeginDoc());
        DrawSheet(*p.Canvas());
        ASSERT_TRUE(p.EndDoc());
    }
    ASSERT_TRUE(p.EndBatch()) << p.LastError().toStdString();
    EXPECT_EQ(proposed, (std::vector<QString>{first, first}));
    EXPECT_EQ(written, std::vector<QString>{chosen});
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_FALSE(QFile::exists(first));

    // The next print proposes the file chosen last.
    answer.clear();
    EXPECT_FALSE(p.BeginDoc());
    EXPECT_EQ(proposed.back(), chosen);
    EXPECT_EQ(written.size(), 1u);
}
