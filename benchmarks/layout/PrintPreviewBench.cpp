// One drag step in the print preview (the position moves, the page is laid
// out again and the board rendered into the preview's back buffer) beside
// the board painter drawing the same board into a back buffer of the
// preview's size at fit zoom.
#include "BenchHarness.h"
#include "BenchPrinter.h"
#include "BoardPaint.h"
#include "DenseBoard.h"

#include "layout/app/BoardPainter.h"
#include "layout/app/Print_Dlg.h"
#include "platform/Canvas.h"
#include "shared/widgets/BackBuffer.h"

TM_BENCH(PrintPreviewDrag)
{
    TLayoutDocument doc;
    const TDenseBoard board = MakeDenseDocument(doc, TDenseBoardPlan::WithObjects(11000));
    // An A4 printer at 600 dpi with 5 mm margins; nothing is ever printed.
    TBenchPrinter printer({600, 600, 4961, 7016, 4724, 6780, 118, 118}, poPortrait);
    mobrik::TPrint_Dlg dlg;
    dlg.Doc = &doc;
    dlg.Printer = &printer;
    dlg.Objects = doc.Objekte;
    dlg.BoardWidth = doc.BoardWidth;
    dlg.BoardHeight = doc.BoardHeight;
    dlg.P_Preview->resize(1000, 1000);
    dlg.UpdatePreview();
    const QSize area = dlg.Layout.PaintBox.size();
    B.Note("board " + std::to_string(doc.Objekte->size()) + " objects, preview " + std::to_string(area.width()) + " x " +
           std::to_string(area.height()));

    TBackBuffer preview;
    preview.OnPaint = [&](TCanvas& C) {
        C.Brush.Style = bsSolid;
        C.Brush.Color = clWhite;
        C.FillRect(TRect(0, 0, area.width(), area.height()));
        dlg.PaintBox1Paint(C);
    };
    preview.Place(area, QPoint());
    int step = 0;
    dlg.PaintBox1MouseDown(QPoint(100, 100));

    doc.Zoom = FitZoom(board.Width, board.Height, area);
    mobrik::TBoardPaintView view;
    view.Client = area;
    TBackBuffer screen;
    screen.OnPaint = [&](TCanvas& C) { mobrik::TBoardPainter(doc, view).Paint(C); };
    screen.Place(area, QPoint());

    B.Compare(
        "print preview drag step (layout and render) vs board paint into a back buffer of the preview's size", 2.0,
        [&](TBenchTimer&) {
            ++step;
            dlg.PaintBox1MouseMove(QPoint(100 + (step & 1), 100), true);
            preview.InvalidateAll();
            preview.RenderPending();
        },
        [&](TBenchTimer&) {
            screen.InvalidateAll();
            screen.RenderPending();
        });
}
