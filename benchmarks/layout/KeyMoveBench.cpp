// Moving a large selection with an arrow key: 10,000 selected objects of
// the 11,000-object board, moved by one grid step in the main window (the
// undo snapshot, the moves, the invalidation and the repaint of what
// changed) beside the undo snapshot alone.
#include "BenchHarness.h"
#include "DenseBoard.h"

#include "layout/app/MainForm.h"
#include "platform/KeyState.h"
#include "platform/ProgramFiles.h"
#include "shared/widgets/BufferedView.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

TM_BENCH(ArrowKeyMove)
{
    QTemporaryDir dir;
    qputenv("MOBRIK40_DIR", dir.path().toLocal8Bit());
    SetProgramIdentity(QStringLiteral("mobrik40"));
    auto form = std::make_unique<mobrik::TForm1>();
    mobrik::TForm1& f = *form;
    const TDenseBoard b = MakeDenseBoard(f.Doc, *f.Doc.Objekte, TDenseBoardPlan::WithObjects(11000));
    f.Doc.BoardWidth = b.Width;
    f.Doc.BoardHeight = b.Height;
    f.resize(1600, 1000);
    f.show();
    QApplication::processEvents();
    f.ZoomBoard();
    f.PaintBox1->UpdateNow();
    f.ScrollBoxEx1->setFocus();
    TObjektList& list = *f.Doc.Objekte;
    int selected = 0;
    for (auto& o : list) {
        o->Selected = selected < 10000 ? 1 : 0;
        selected += o->Selected;
    }
    B.Note(std::to_string(list.size()) + " objects, " + std::to_string(selected) + " selected");
    // Each body leaves one snapshot behind; it goes outside the timing so
    // that both bodies always start from the same undo list.
    auto dropSnapshot = [&](TBenchTimer& T) {
        T.Pause();
        f.DropLastUndo();
        T.Resume();
    };
    int direction = 0;
    B.Compare(
        "Arrow key moving 10,000 selected objects vs one undo snapshot", 3,
        [&](TBenchTimer& T) {
            // Right and left in turn: the selection stays on the board.
            f.FormShortCut(direction++ % 2 ? VK_LEFT : VK_RIGHT);
            dropSnapshot(T);
        },
        [&](TBenchTimer& T) {
            f.Doc.SaveUndo();
            dropSnapshot(T);
        });
    form.reset();
    qunsetenv("MOBRIK40_DIR");
}
