// The print preview's page view while the user drags the picture: every
// mouse move repaints a 5,000-element sheet through the sheet's PrintTo
// into the view's back buffer, against the same primitives drawn with
// bare QPainter into an image of the page view's size.
#include "BenchHarness.h"
#include "BenchPrinter.h"
#include "DenseSheet.h"
#include "SheetPaint.h"

#include "schematic/app/DruckVorschau.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/sheet/Sheet.h"

#include <QApplication>
#include <QImage>

namespace {

class TBenchOwner : public tavlo::TPreviewOwner {
public:
    // A3 landscape at 600 dots per inch.
    TBenchPrinter Bench{TPrinterMetrics{600, 600, 9921, 7016, 9685, 6780, 118, 118}, poLandscape};
    TPrinterService& Printer() override { return Bench; }
    QString DocumentFileName() const override { return {}; }
};

} // namespace

TM_BENCH(PreviewDrag)
{
    ScreenPalette = CreateSheetPalette(24);
    PreviewFirstShow = 0;
    TBenchOwner owner;
    tavlo::TDruckVorschau preview(owner);
    TSheet sheet;
    sheet.SheetWidth = 420;
    sheet.SheetHeight = 297;
    sheet.Elements = MakeDenseSheet(B.Count(5000, 300));
    for (auto& e : sheet.Elements) sheet.InstallHooks(e.get());
    preview.OnPrint = [&](TCanvas& C, const TPoint& At, float SX, float SY, const TPoint& Shift, bool Paper,
                          bool Preview, TPrintPaper* P) { sheet.PrintTo(C, At, SX, SY, Shift, Paper, Preview, P); };
    preview.DocPortrait = false;
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(1600, 1000);
    preview.show();
    QApplication::processEvents();
    QImage bare(preview.P_Seite->size(), QImage::Format_RGB32);
    B.Note("page view " + std::to_string(bare.width()) + " x " + std::to_string(bare.height()) + " pixels");
    preview.PB_SeiteMouseDown(100, 100);
    int x = 100;
    B.Compare(
        "Preview page view repaint while dragging, 5,000 elements", 5,
        [&](TBenchTimer&) {
            x = x == 100 ? 101 : 100;
            preview.PB_SeiteMouseMove(x, 100);
        },
        [&](TBenchTimer&) { PaintSheetBare(sheet.Elements, preview.PreviewScaleX, bare); });
    preview.PB_SeiteMouseUp(x, 100);
    preview.hide();
    PreviewFirstShow = 1;
}
