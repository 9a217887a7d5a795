// The edit commands on a large selection against one undo snapshot of the
// same board: deleting 10,000 selected objects, and copying and pasting
// them, each with the snapshot the command takes.
#include "BenchHarness.h"
#include "BoardPaint.h"
#include "DenseBoard.h"

#include "layout/board/NodeEdits.h"
#include "layout/board/SelectionEdits.h"

#include <string>

TM_BENCH(SelectionCommands)
{
    TLayoutDocument doc;
    const TDenseBoard board = MakeDenseDocument(doc, TDenseBoardPlan::WithObjects(11000));
    doc.Zoom = FitZoom(board.Width, board.Height, QSize(1600, 1000));
    // The commands invalidate what they change, as on screen.
    doc.PaintSurface.Origin = [] { return TPoint(10, 10); };
    doc.PaintSurface.InvalidateRect = [](const TRect& R) { KeepResult(R.Left); };
    const std::array<Byte, 4> visible{1, 1, 1, 1};
    TObjektList& list = *doc.Objekte;
    const TPoint a(0, 0), b(board.Width * 9 / 10, -board.Height);
    SelectInRect(doc, a, b, visible);
    TObjektList master;
    CopyObjektList(master, list);
    std::vector<Byte> selected;
    for (const auto& o : list) selected.push_back(o->Selected);
    int count = 0;
    for (Byte s : selected) count += s;
    B.Note(std::to_string(list.size()) + " objects, " + std::to_string(count) + " selected");

    // Every run starts from the same board with the same selection and an
    // empty history, so that each snapshot copies the whole board.
    auto restore = [&] {
        CopyObjektList(list, master);
        for (size_t i = 0; i < list.size(); ++i) list[i]->Selected = selected[i];
        doc.UndoList->clear();
        doc.RedoList->clear();
        doc.ObjekteChanged();
    };
    auto snapshot = [&](TBenchTimer& T) {
        T.Pause();
        restore();
        T.Resume();
        doc.SaveUndo();
    };
    B.Compare(
        "Deleting 10,000 selected objects vs one undo snapshot", 3,
        [&](TBenchTimer& T) {
            T.Pause();
            restore();
            T.Resume();
            doc.SaveUndo();
            DeleteSelected(doc);
            KeepResult(static_cast<int>(list.size()));
        },
        snapshot);
    B.Compare(
        "Copying and pasting 10,000 objects vs one undo snapshot", 3,
        [&](TBenchTimer& T) {
            T.Pause();
            restore();
            T.Resume();
            CopySelection(doc);
            doc.SaveUndo();
            PlaceClipboard(doc, TPoint(100, -100), doc.ActiveLayer);
            KeepResult(static_cast<int>(list.size()));
        },
        snapshot);
}
