// The track tool's pointer moves over the main window's board: a hundred
// moves while a track is being drawn, each to a new grid point so that the
// bend figure is taken off and drawn anew, over the dense benchmark board
// beside the same moves over an empty board. A figure touches only its own
// rectangle of the back buffer, so what the board holds must not matter;
// the board is never repainted for a move (counted and printed).
#include "BenchHarness.h"
#include "DenseBoard.h"

#include "layout/app/MainForm.h"
#include "platform/ProgramFiles.h"
#include "shared/widgets/BufferedView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace {

struct TTrackWindow {
    std::unique_ptr<mobrik::TForm1> Form;
    int Repaints = 0;
    QPoint Start;

    explicit TTrackWindow(bool Dense)
    {
        Form = std::make_unique<mobrik::TForm1>();
        mobrik::TForm1& f = *Form;
        if (Dense) {
            const TDenseBoard b = MakeDenseBoard(f.Doc, *f.Doc.Objekte);
            f.Doc.BoardWidth = b.Width;
            f.Doc.BoardHeight = b.Height;
        }
        f.resize(1600, 1000);
        f.show();
        QApplication::processEvents();
        f.SetZoom(0.1);
        f.PaintBox1->UpdateNow();
        auto paint = std::move(f.PaintBox1->OnPaint);
        f.PaintBox1->OnPaint = [this, paint](TCanvas& C) {
            ++Repaints;
            paint(C);
        };
        f.SB_Line->click();
        Start = QPoint(f.ScrollX() + 200, f.ScrollY() + 200);
        f.PaintBox1MouseMove({}, Start.x(), Start.y());
        f.PaintBox1MouseDown(Qt::LeftButton, {}, Start.x(), Start.y());
        f.PaintBox1MouseUp(Qt::LeftButton, {}, Start.x(), Start.y());
        f.PaintBox1->UpdateNow();
        Repaints = 0;
    }

    // A hundred moves along a zigzag of whole grid steps (25 pixels at this zoom).
    void Moves()
    {
        for (int i = 0; i < 100; ++i) {
            const int x = Start.x() + 30 + 26 * (i % 20), y = Start.y() + 30 + 26 * ((i / 20) % 5) + (i % 2) * 26;
            Form->PaintBox1MouseMove({}, x, y);
        }
    }
};

} // namespace

TM_BENCH(TrackToolMoves)
{
    QTemporaryDir dir;
    qputenv("MOBRIK40_DIR", dir.path().toLocal8Bit());
    SetProgramIdentity(QStringLiteral("mobrik40"));
    TTrackWindow dense(true), empty(false);
    B.Note("board of " + std::to_string(dense.Form->Doc.Objekte->size()) + " objects beside an empty one");
    B.Compare(
        "100 track-tool moves (bend figure), dense board vs empty board", 2.0,
        [&](TBenchTimer&) { dense.Moves(); }, [&](TBenchTimer&) { empty.Moves(); });
    B.Note("board repaints during the moves: dense " + std::to_string(dense.Repaints) + ", empty " +
           std::to_string(empty.Repaints));
    qunsetenv("MOBRIK40_DIR");
}
