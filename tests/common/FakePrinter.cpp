/*
 * Plays the part of a print device and keeps what was drawn. Beginning a document makes the
 * canvas, a new page stores the content so far and goes on with the same canvas, and the end
 * stores the last page. Pages wait in FOpenPages until then, so Pages never shows those of a
 * document that was aborted or failed to end.
 */
#include "common/FakePrinter.h"

#include <QPainter>

#include <utility>

namespace {
// Recording and painting canvases that report the printer's resolution,
// which the isotropic mapping weighs.
class TPrinterRecording : public TRecordingCanvas {
public:
    TPrinterRecording(TSize Size, int DpiX, int DpiY) : TRecordingCanvas(Size), FDpiX(DpiX), FDpiY(DpiY) {}
    int LogPixelsX() const override { return FDpiX; }
    int LogPixelsY() const override { return FDpiY; }

private:
    int FDpiX, FDpiY;
};
} // namespace

TFakePrinter::TFakePrinter(const TPrinterMetrics& Portrait, TPageKind Kind) : PortraitMetrics(Portrait), FKind(Kind) {}

// Called here because virtual calls made from the base's destructor would no longer reach this
// class's DoAbort.
TFakePrinter::~TFakePrinter() { Abort(); }

TPrinterMetrics TFakePrinter::Metrics() const
{
    if (CurrentOrientation == poPortrait) return PortraitMetrics;
    const TPrinterMetrics& p = PortraitMetrics;
    // Horizontal and vertical values trade places: 2480 x 3508 becomes 3508 x 2480. The result is
    // worked out from PortraitMetrics on each call, so turning back and forth loses nothing.
    return TPrinterMetrics{p.DpiY, p.DpiX, p.PhysicalHeight, p.PhysicalWidth, p.PrintableHeight, p.PrintableWidth,
                           p.OffsetY, p.OffsetX};
}

bool TFakePrinter::ExecuteSetupDialog(QWidget*)
{
    ++SetupDialogRuns;
    return SetupDialog ? SetupDialog(*this) : false;
}

void TFakePrinter::StartPage()
{
    const TPrinterMetrics m = Metrics();
    const TSize size{std::max(1, m.PrintableWidth), std::max(1, m.PrintableHeight)};
    // The old canvas may still paint on FPicture, so it has to go before that image is replaced.
    FCanvas.reset();
    if (FKind == PicturePages) {
        FPicture = QImage(size.cx, size.cy, QImage::Format_RGB32);
        FPicture.fill(Qt::white);
        FCanvas = std::make_unique<TPainterCanvas>(&FPicture, m.DpiX, m.DpiY);
    } else {
        FCanvas = std::make_unique<TPrinterRecording>(size, m.DpiX, m.DpiY);
    }
}

// Keeps the page's content; the canvas goes on (a new page of the same
// document keeps its state, as on a real printer).
void TFakePrinter::KeepPage()
{
    TPage page{JobsStarted, FTitle, {}, {}};
    if (FKind == PicturePages) {
        // The painter stays on the picture (its clip and state are the
        // canvas's); the next page starts white.
        QPainter* p = static_cast<TPainterCanvas*>(FCanvas.get())->Painter();
        // A deep copy, so that whitening the picture below cannot reach the kept page.
        page.Picture = FPicture.copy();
        p->save();
        p->setClipping(false);
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->fillRect(FPicture.rect(), Qt::white);
        p->restore();
    } else {
        auto* canvas = static_cast<TRecordingCanvas*>(FCanvas.get());
        page.Calls = std::move(canvas->Calls);
        canvas->Clear();
    }
    FOpenPages.push_back(std::move(page));
}

bool TFakePrinter::DoBeginDoc(QString& Error)
{
    if (FailBegin) {
        Error = QStringLiteral("refused");
        return false;
    }
    ++JobsStarted;
    // Pages carry the title as it was at the start, even if Title changes while the document is
    // open.
    FTitle = Title;
    FOpenPages.clear();
    StartPage();
    return true;
}

bool TFakePrinter::DoNewPage(QString& Error)
{
    if (FailNewPage) {
        Error = QStringLiteral("no new page");
        return false;
    }
    KeepPage();
    return true;
}

bool TFakePrinter::DoEndDoc(QString& Error)
{
    // No new page follows the last one, so it is stored here: two DoNewPage calls make three
    // pages.
    KeepPage();
    FCanvas.reset();
    if (FailEnd) {
        Error = QStringLiteral("not completed");
        FOpenPages.clear();
        return false;
    }
    ++JobsEnded;
    for (TPage& p : FOpenPages) Pages.push_back(std::move(p));
    FOpenPages.clear();
    return true;
}

void TFakePrinter::DoAbort()
{
    ++JobsAborted;
    FCanvas.reset();
    FOpenPages.clear();
}
