// The main window's board paint: everything PaintBox1 shows (background,
// cut-outs, grid, layers, drill holes, rubber bands) rendered into the back
// buffer of a 1600 x 1000 drawing area at fit zoom, beside bare QPainter
// calls drawing the same primitives.
#include "BenchHarness.h"
#include "BoardPaint.h"
#include "DenseBoard.h"

#include "layout/app/BoardPainter.h"
#include "platform/Numerics.h"
#include "shared/widgets/BackBuffer.h"

#include <QPainter>

#include <cmath>

namespace {

// The grid lines and rubber bands the board painter adds to what
// PaintBoardBare draws, by hand.
void PaintExtrasBare(const TLayoutDocument& Doc, QImage& Target, QPoint Origin)
{
    QPainter p(&Target);
    p.setRenderHint(QPainter::Antialiasing, false);
    const double s = std::max(1, Round(10000 * Doc.Zoom)) / 10000.0;
    auto x = [&](double X) { return static_cast<int>(std::floor(X * s + 0.5)) + Origin.x(); };
    auto y = [&](double Y) { return static_cast<int>(std::floor(-Y * s + 0.5)) + Origin.y(); };
    if (4 * Round(1 / Doc.Zoom) < Doc.Raster) {
        p.setPen(QColor(110, 110, 110));
        for (double gx = Doc.Raster; gx < Doc.BoardWidth; gx += Doc.Raster) p.drawLine(x(gx), 0, x(gx), Target.height());
        for (double gy = Doc.Raster; gy < Doc.BoardHeight; gy += Doc.Raster) p.drawLine(0, y(-gy), Target.width(), y(-gy));
    }
    p.setPen(QColor(0, 255, 0));
    for (const auto& o : *Doc.Objekte)
        for (const TObjekt* partner : o->Connections) p.drawLine(x(o->X), y(o->Y), x(partner->X), y(partner->Y));
}

} // namespace

TM_BENCH(BoardPaintBox)
{
    TLayoutDocument doc;
    const TDenseBoard board = MakeDenseDocument(doc);
    const QSize area(1600, 1000);
    doc.Zoom = FitZoom(board.Width, board.Height, area);
    const QPoint origin(10, 10);
    doc.PaintSurface.Origin = [origin] { return TPoint(origin.x(), origin.y()); };
    mobrik::TBoardPaintView view;
    view.Client = area;
    view.Scroll = -origin;
    TBackBuffer buffer;
    buffer.OnPaint = [&](TCanvas& C) { mobrik::TBoardPainter(doc, view).Paint(C); };
    buffer.Place(area, origin);
    QImage bare(area, QImage::Format_RGB32);
    B.Note("grid " + std::to_string(doc.Raster / 100) + " mm at zoom " + std::to_string(doc.Zoom));
    B.Compare(
        "PaintBox1Paint at fit zoom into a 1600 x 1000 back buffer", 2.0,
        [&](TBenchTimer&) {
            buffer.InvalidateAll();
            buffer.RenderPending();
        },
        [&](TBenchTimer&) {
            PaintBoardBare(doc, bare);
            PaintExtrasBare(doc, bare, origin);
        });
}
