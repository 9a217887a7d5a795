// The edit commands on a large selection: deleting 10,000 selected objects
// against one undo snapshot of the same board, and copying and pasting
// them (with the snapshot the paste takes) against plain code that does
// the paste's own work on plain records.
#include "BenchHarness.h"
#include "BoardPaint.h"
#include "DenseBoard.h"

#include "layout/board/NodeEdits.h"
#include "layout/board/SelectionEdits.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A board object as plain code would hold it: the fields and standard
// containers, copied by their own copy operations.
struct TPlainRecord {
    TObjektFields Fields;
    std::vector<TPoint> Points;
    std::vector<std::int32_t> Groups;
    std::string Text;
    std::vector<TPlainRecord> Children;   // a layout text's strokes
};

TPlainRecord PlainRecord(const TObjekt& O)
{
    TPlainRecord r;
    r.Fields = O;
    r.Points.assign(O.Points.begin(), O.Points.end());
    r.Groups.assign(O.Groups.begin(), O.Groups.end());
    r.Text = O.Text;
    for (const auto& c : O.Children) r.Children.push_back(PlainRecord(*c));
    return r;
}

} // namespace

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

    // The plain side of the paste: the same records on a plain board, copied
    // into a clipboard (whose records are refilled, as the command's are),
    // copied from there onto the board, and one pass over the copies' group
    // ids moving them past the board's.
    using TPlainBoard = std::vector<std::unique_ptr<TPlainRecord>>;
    TPlainBoard plainBoard;
    std::int32_t nextGroup = 1;
    for (const auto& o : master) {
        plainBoard.push_back(std::make_unique<TPlainRecord>(PlainRecord(*o)));
        for (std::int32_t id : o->Groups) nextGroup = std::max(nextGroup, id + 1);
    }
    const size_t plainCount = plainBoard.size();
    std::vector<TPlainRecord> plainClip;
    auto plainPaste = [&](TBenchTimer& T) {
        T.Pause();
        plainBoard.resize(plainCount);
        T.Resume();
        size_t k = 0;
        for (size_t i = 0; i < plainCount; ++i) {
            if (!selected[i]) continue;
            if (k < plainClip.size()) plainClip[k] = *plainBoard[i];
            else plainClip.push_back(*plainBoard[i]);
            ++k;
        }
        plainClip.resize(k);
        plainBoard.reserve(plainCount + k);
        for (const TPlainRecord& c : plainClip) {
            auto r = std::make_unique<TPlainRecord>(c);
            r->Fields.X += 100;
            r->Fields.Y -= 100;
            for (TPoint& p : r->Points) p = TPoint(p.X + 100, p.Y - 100);
            plainBoard.push_back(std::move(r));
        }
        for (size_t i = plainCount; i < plainBoard.size(); ++i)
            for (std::int32_t& id : plainBoard[i]->Groups) id += nextGroup;
        KeepResult(static_cast<int>(plainBoard.size()));
    };
    B.Compare(
        "Copying and pasting 10,000 objects vs plain copies", 3,
        [&](TBenchTimer& T) {
            T.Pause();
            restore();
            T.Resume();
            CopySelection(doc);
            doc.SaveUndo();
            PlaceClipboard(doc, TPoint(100, -100), doc.ActiveLayer);
            KeepResult(static_cast<int>(list.size()));
        },
        plainPaste);
}
