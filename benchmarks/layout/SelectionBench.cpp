// The edit commands on a large selection: deleting 10,000 selected objects
// against one undo snapshot of the same board, and copying and pasting
// them (with the undo snapshot the window's paste takes) against plain code
// that does the same work on plain records of the project's shape.
#include "BenchHarness.h"
#include "BoardPaint.h"
#include "DenseBoard.h"

#include "layout/board/BoardEdits.h"
#include "layout/board/NodeEdits.h"
#include "layout/board/SelectionEdits.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// A board object as plain code would hold it, in the project's shape: the
// fields, the short lists with their first elements inline (a track's two
// points, a group or two, a rubber band), the text, the links as pointers
// and a layout text's strokes as records of their own. Copied by its own
// copy operations.
struct TPlainRecord {
    TObjektFields Fields;
    TObjektPoints Points;
    TObjektGroups Groups;
    TInlineVec<TPlainRecord*, 1> Connections;
    std::string Text;
    TPlainRecord* Twin = nullptr;
    TPlainRecord* RouteStart = nullptr;
    TPlainRecord* RouteEnd = nullptr;
    std::vector<std::unique_ptr<TPlainRecord>> Children;

    TPlainRecord() = default;
    TPlainRecord(const TPlainRecord& O)
        : Fields(O.Fields), Points(O.Points), Groups(O.Groups), Connections(O.Connections), Text(O.Text),
          Twin(O.Twin), RouteStart(O.RouteStart), RouteEnd(O.RouteEnd)
    {
        CopyChildren(O);
    }
    TPlainRecord& operator=(const TPlainRecord& O)
    {
        Fields = O.Fields;
        Points = O.Points;
        Groups = O.Groups;
        Connections = O.Connections;
        Text = O.Text;
        Twin = O.Twin;
        RouteStart = O.RouteStart;
        RouteEnd = O.RouteEnd;
        Children.clear();
        CopyChildren(O);
        return *this;
    }

private:
    void CopyChildren(const TPlainRecord& O)
    {
        for (const auto& c : O.Children) Children.push_back(std::make_unique<TPlainRecord>(*c));
    }
};
using TPlainBoard = std::vector<std::unique_ptr<TPlainRecord>>;

bool IsPlainPad(const TPlainRecord& R) { return R.Fields.Kind == okPad || R.Fields.Kind == okSmdPad; }

std::unique_ptr<TPlainRecord> PlainRecord(const TObjekt& O)
{
    auto r = std::make_unique<TPlainRecord>();
    r->Fields = O;
    r->Points = O.Points;
    r->Groups = O.Groups;
    r->Text = O.Text;
    for (const auto& c : O.Children) r->Children.push_back(PlainRecord(*c));
    return r;
}

// The board's objects as plain records, linked among themselves as the
// objects are.
TPlainBoard PlainBoardOf(const TObjektList& List)
{
    TPlainBoard board;
    std::unordered_map<const TObjekt*, TPlainRecord*> of;
    for (const auto& o : List) {
        board.push_back(PlainRecord(*o));
        of.emplace(o.get(), board.back().get());
    }
    auto map = [&](const TObjekt* L) -> TPlainRecord* {
        const auto it = of.find(L);
        return it == of.end() ? nullptr : it->second;
    };
    for (size_t i = 0; i < List.size(); ++i) {
        const TObjekt& o = *List[i];
        TPlainRecord& r = *board[i];
        r.Twin = map(o.Twin);
        r.RouteStart = map(o.RouteStart);
        r.RouteEnd = map(o.RouteEnd);
        for (const TObjekt* c : o.Connections)
            if (TPlainRecord* m = map(c)) r.Connections.push_back(m);
    }
    return board;
}

// Copies the records of From that Take holds for onto To from place At on
// (records To already has there are refilled, those left over go), then
// makes the copies' links (twins, rubber bands, route ends) name the
// copies; a link to a record not copied is dropped. Pads are the only
// records links name.
template <class TTake>
void PlainCopyLinked(const TPlainBoard& From, TTake Take, TPlainBoard& To, size_t At)
{
    std::unordered_map<const TPlainRecord*, TPlainRecord*> copyOf;
    copyOf.reserve(From.size());
    size_t k = At;
    for (const auto& r : From) {
        if (!Take(*r)) continue;
        if (k < To.size()) *To[k] = *r;
        else To.push_back(std::make_unique<TPlainRecord>(*r));
        if (IsPlainPad(*r)) copyOf.emplace(r.get(), To[k].get());
        ++k;
    }
    To.resize(k);
    auto map = [&](TPlainRecord* L) -> TPlainRecord* {
        const auto it = copyOf.find(L);
        return it == copyOf.end() ? nullptr : it->second;
    };
    for (size_t i = At; i < k; ++i) {
        TPlainRecord& c = *To[i];
        if (c.Twin) c.Twin = map(c.Twin);
        if (c.RouteStart) c.RouteStart = map(c.RouteStart);
        if (c.RouteEnd) c.RouteEnd = map(c.RouteEnd);
        size_t out = 0;
        for (TPlainRecord* e : c.Connections)
            if (TPlainRecord* m = map(e)) c.Connections[out++] = m;
        c.Connections.resize(out);
    }
}

// Moves a record as the board moves an object: by its points where it has
// them (tracks, areas), else by its place, a layout text with its strokes.
void PlainMove(TPlainRecord& R, int DX, int DY)
{
    TObjektFields& f = R.Fields;
    if (f.Kind == okTrack || f.Kind == okArea) {
        for (TPoint& p : R.Points) p = TPoint(p.X + DX, p.Y + DY);
        return;
    }
    f.X += DX;
    f.Y += DY;
    if (f.Kind == okLine || f.Kind == okFontText) {
        f.X2 += DX;
        f.Y2 += DY;
    }
    for (auto& c : R.Children) PlainMove(*c, DX, DY);
}

// Whether the plain paste left the board the project's paste left: the same
// objects in the same order, in the same places, with the same selection,
// group ids and links (compared by index).
bool SameBoard(const TObjektList& List, const TPlainBoard& Board)
{
    if (List.size() != Board.size()) return false;
    std::unordered_map<const void*, std::int64_t> at;
    for (size_t i = 0; i < List.size(); ++i) {
        at.emplace(List[i].get(), static_cast<std::int64_t>(i));
        at.emplace(Board[i].get(), static_cast<std::int64_t>(i));
    }
    auto index = [&](const void* P) -> std::int64_t {
        if (!P) return -1;
        const auto it = at.find(P);
        return it == at.end() ? -2 : it->second;
    };
    for (size_t i = 0; i < List.size(); ++i) {
        const TObjekt& o = *List[i];
        const TPlainRecord& r = *Board[i];
        const TObjektFields& f = r.Fields;
        if (o.Kind != f.Kind || o.X != f.X || o.Y != f.Y || o.Layer != f.Layer || o.Selected != f.Selected ||
            !std::equal(o.Points.begin(), o.Points.end(), r.Points.begin(), r.Points.end()) ||
            !std::equal(o.Groups.begin(), o.Groups.end(), r.Groups.begin(), r.Groups.end()) ||
            index(o.Twin) != index(r.Twin) || index(o.RouteStart) != index(r.RouteStart) ||
            index(o.RouteEnd) != index(r.RouteEnd) || o.Connections.size() != r.Connections.size())
            return false;
        for (size_t c = 0; c < o.Connections.size(); ++c)
            if (index(o.Connections[c]) != index(r.Connections[c])) return false;
    }
    return true;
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

    // The plain side of the paste does the paste's whole work on plain
    // records: a plain copy of the board for the undo snapshot (its links
    // naming the copies), the selection copied into a clipboard whose
    // records are refilled, the copies moved and copied onto the board
    // with their links made to name the new copies, and the group ids
    // settled: the pasted ids moved past the board's, every id used
    // numbered without gaps (the board's kept when they have none), the
    // pasted objects made one group. Each run starts from the same board,
    // selection and clipboard, as the project's does. Only the repaint
    // rectangle of what the paste changes is the project's alone.
    const TPlainBoard plainMaster = PlainBoardOf(master);
    TPlainBoard plainBoard, plainClip, plainUndo;
    const size_t plainCount = plainMaster.size();
    std::vector<std::int32_t> ids, settled;
    auto plainPaste = [&](TBenchTimer& T) {
        T.Pause();
        PlainCopyLinked(plainMaster, [](const TPlainRecord&) { return true; }, plainBoard, 0);
        for (size_t i = 0; i < plainCount; ++i) plainBoard[i]->Fields.Selected = selected[i];
        plainUndo.clear();
        T.Resume();
        PlainCopyLinked(plainBoard, [](const TPlainRecord&) { return true; }, plainUndo, 0);
        PlainCopyLinked(plainBoard, [](const TPlainRecord& R) { return R.Fields.Selected != 0; }, plainClip, 0);

        ids.clear();
        std::int32_t top = 0, highest = 0;
        for (size_t i = 0; i < plainCount; ++i) {
            TPlainRecord& r = *plainBoard[i];
            r.Fields.Selected = 0;
            for (std::int32_t id : r.Groups) {
                ids.push_back(id);
                highest = std::max(highest, id);
            }
            if (!r.Groups.empty()) top = std::max(top, r.Groups.back());
        }
        for (const auto& c : plainClip) PlainMove(*c, 100, -100);
        PlainCopyLinked(plainClip, [](const TPlainRecord&) { return true; }, plainBoard, plainCount);
        bool oneGroup = plainBoard.size() > plainCount;
        std::int32_t pastedTop = 0, highestTop = top;
        for (size_t i = plainCount; i < plainBoard.size(); ++i) {
            TPlainRecord& r = *plainBoard[i];
            r.Fields.Selected = 1;
            r.Fields.OldGroup = 0;
            for (std::int32_t& id : r.Groups) {
                id += top + 1;
                ids.push_back(id);
            }
            const std::int32_t t = r.Groups.empty() ? 0 : r.Groups.back();
            if (i == plainCount) pastedTop = t;
            oneGroup = oneGroup && t != 0 && t == pastedTop;
            highestTop = std::max(highestTop, t);
        }
        // The ids in use, sorted once, and what closing the gaps makes of
        // each; an id is then found by a binary search.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        settled.resize(ids.size());
        TGroupIdWalk walk(highestTop + 1);
        for (size_t j = 0; j < ids.size(); ++j) settled[j] = walk.Map(ids[j]);
        auto settle = [&](std::int32_t Id) {
            return settled[static_cast<size_t>(std::lower_bound(ids.begin(), ids.end(), Id) - ids.begin())];
        };
        const bool moved = highest > 0 && settle(highest) != highest;
        for (size_t i = moved ? 0 : plainCount; i < plainBoard.size(); ++i)
            for (std::int32_t& id : plainBoard[i]->Groups) id = settle(id);
        if (!oneGroup) {
            const std::int32_t group = std::max(top > 0 ? settle(top) : 0, highestTop > 0 ? settle(highestTop) : 0) + 1;
            for (size_t i = plainCount; i < plainBoard.size(); ++i) plainBoard[i]->Groups.push_back(group);
        }
        KeepResult(static_cast<int>(plainBoard.size()));
    };
    B.Compare(
        "Copy, undo snapshot and paste of 10,000 objects vs plain code", 3,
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
    // Both sides end with a paste onto the same board.
    if (!SameBoard(list, plainBoard)) throw std::runtime_error("the plain paste left another board than the paste");
}
