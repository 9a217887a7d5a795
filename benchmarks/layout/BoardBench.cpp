// The board rows: clicks and hit tests, undo snapshots and their memory,
// selection by group, and the repaint of a whole board at fit zoom. The
// snapshot rows compare the board with the snapshot before on worker
// threads: they are timed by the wall clock.
#include "BenchHarness.h"
#include "BoardPaint.h"
#include "DenseBoard.h"
#include "PlainBoard.h"

#include "layout/board/LayoutDocument.h"

#include <QImage>

#include <deque>
#include <string>
#include <unordered_map>

namespace {

constexpr double kZoom = 0.1;                 // pixels per board unit: a 2-pixel tolerance is 20 units
// The plain tests take their reach as a distance in board units, ObjektHitTest takes the zoom.
// Both have to come from kZoom, or the two sides of a row would answer different questions.
constexpr double kTolerance = 2 / kZoom;

std::string Counts(const TDenseBoard& B)
{
    return std::to_string(B.Objects) + " objects: " + std::to_string(B.Pads) + " pads, " + std::to_string(B.Tracks) +
           " tracks, " + std::to_string(B.Vias) + " vias, " + std::to_string(B.Areas) + " areas, " +
           std::to_string(B.Texts) + " texts, " + std::to_string(B.Rings) + " rings; " + std::to_string(B.Groups) +
           " footprints";
}

// Click points: every other one on an object, the rest anywhere on the board.
std::vector<TPoint> ClickPoints(const TObjektList& L, const TDenseBoard& B, int N)
{
    std::vector<TPoint> pts;
    // The seed is fixed, so that runs of the benchmark can be compared with each other.
    std::uint64_t s = 12345;
    auto next = [&s] {
        // The product wraps modulo 2^64, which unsigned arithmetic allows. The shift by 33 leaves
        // 31 bits, so the result fits an int and is never negative, and the remainders taken below
        // stay in range.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>(s >> 33);
    };
    for (int i = 0; i < N; ++i) {
        if (i % 2 == 0) {
            const TPoint a = AnchorPoint(*L[static_cast<size_t>(next()) % L.size()]);
            // The offset runs from -15 to 15 on each axis, below the tolerance of 20, so most
            // clicks land on the object or close beside it.
            pts.push_back(TPoint(a.X + next() % 31 - 15, a.Y + next() % 31 - 15));
        } else {
            // The board lies below y = 0: with a Height of 8000 the y values run from -7999 to 0.
            // Width and Height must not be zero.
            pts.push_back(TPoint(next() % B.Width, -(next() % B.Height)));
        }
    }
    return pts;
}

// The topmost object under P as the edit tool finds it: the candidates
// whose bounds hold the point, then the exact test.
int ObjektUnder(TLayoutDocument& Doc, TPoint P, std::vector<int>& Candidates)
{
    Doc.ObjekteAt(P, Candidates);
    const TObjektList& l = *Doc.Objekte;
    // Walked from the back, since a later object in the list is painted over an earlier one. The
    // first candidate to pass both tests ends the search.
    for (auto it = Candidates.rbegin(); it != Candidates.rend(); ++it) {
        const TObjekt& o = *l[static_cast<size_t>(*it)];
        if (PtInRect(Doc.IndexedBounds(*it), P) && ObjektHitTest(o, P, nullptr, kZoom)) return *it;
    }
    return -1;
}

void ClickRow(TBench& B, const std::string& Row, const TDenseBoardPlan& Plan)
{
    TLayoutDocument doc;
    const TDenseBoard board = MakeDenseDocument(doc, Plan);
    B.Note(Counts(board));
    const TObjektList& list = *doc.Objekte;
    const std::vector<TPoint> clicks = ClickPoints(list, board, B.Count(10000, 50));
    const std::vector<TPlainShape> shapes = PlainShapes(list);
    std::vector<int> candidates;
    B.Compare(
        Row, 0,
        [&](TBenchTimer&) {
            // The comparison binds before +=, so a click adds 1 or 0. Index 0 is a hit like any
            // other; a miss is -1.
            int found = 0;
            for (const TPoint& p : clicks) found += ObjektUnder(doc, p, candidates) >= 0;
            KeepResult(found);
        },
        [&](TBenchTimer&) {
            int found = 0;
            for (const TPoint& p : clicks) found += PlainObjektAt(shapes, p, kTolerance) >= 0;
            KeepResult(found);
        });
}

// The edit between snapshots: the objects of one footprint moved a little.
// Only they are touched, so that the row times the snapshot and not what
// the edit leaves in the caches.
class TFootprintMover {
public:
    // Records the members of each top group as list positions, not pointers, so the list handed to
    // Move must have the same order as the one seen here. Objects without a group (TopGroup 0) are
    // left out.
    explicit TFootprintMover(const TObjektList& L)
    {
        for (size_t i = 0; i < L.size(); ++i)
            if (TopGroup(*L[i])) FMembers[TopGroup(*L[i])].push_back(static_cast<int>(i));
    }
    // A group number that was not recorded gets an empty entry from the map and moves nothing.
    void Move(TObjektList& L, std::int32_t Group, int DX)
    {
        for (int i : FMembers[Group]) ObjektMove(*L[static_cast<size_t>(i)], DX, 0);
    }

private:
    std::unordered_map<std::int32_t, std::vector<int>> FMembers;
};

} // namespace

TM_BENCH(BoardClicks)
{
    ClickRow(B, "10,000 clicks: bounds test, then ObjektHitTest", {});
    if (!B.Quick()) ClickRow(B, "10,000 clicks, the board tiled 2 x 2", TDenseBoardPlan::Tiled(2, 2));
}

TM_BENCH(BoardHitEveryObjekt)
{
    TLayoutDocument doc;
    MakeDenseDocument(doc);
    const TObjektList& list = *doc.Objekte;
    const size_t n = B.Quick() ? 200 : list.size();
    std::vector<TPoint> anchors;
    // The anchors are worked out before the timing starts and share the index i with list and
    // shapes.
    for (size_t i = 0; i < n; ++i) anchors.push_back(AnchorPoint(*list[i]));
    const std::vector<TPlainShape> shapes = PlainShapes(list);
    B.Compare(
        "ObjektHitTest on every object", 0,
        [&](TBenchTimer&) {
            int hits = 0;
            for (size_t i = 0; i < n; ++i) hits += ObjektHitTest(*list[i], anchors[i], nullptr, kZoom);
            KeepResult(hits);
        },
        [&](TBenchTimer&) {
            int hits = 0;
            for (size_t i = 0; i < n; ++i) hits += PlainHit(shapes[i], anchors[i], kTolerance);
            KeepResult(hits);
        });
}

TM_BENCH(BoardUndo)
{
    TLayoutDocument doc;
    const TDenseBoard board = MakeDenseDocument(doc);
    const QByteArray stored = StoredObjektBlock(*doc.Objekte);
    B.Note(Counts(board) + "; " + std::to_string(stored.size()) + " stored bytes");

    // A full history: 51 snapshots, one footprint moved between them.
    const int history = B.Count(MaxUndoSnapshots, 3);
    TFootprintMover mover(*doc.Objekte);
    for (int i = 0; i < history; ++i) {
        doc.SaveUndo();
        // Groups are taken as numbered from 1: with 3 of them, i = 0, 1, 2, 3 moves 1, 2, 3, 1.
        // Saving before moving makes each snapshot differ from the one before by one footprint.
        mover.Move(*doc.Objekte, 1 + i % board.Groups, 10);
    }
    std::deque<QByteArray> plain;
    // Built from pointer and size to force a deep copy. Copying the QByteArray itself would only
    // share its data and cost next to nothing.
    for (int i = 0; i < history; ++i) plain.push_back(QByteArray(stored.constData(), stored.size()));

    int step = 0;
    B.Compare(
        "SaveUndo with a full history", 3,
        [&](TBenchTimer& T) {
            T.Pause();
            // The edit stays outside the timing, but it has to happen: without it SaveUndo would
            // find the board unchanged since the last snapshot.
            mover.Move(*doc.Objekte, 1 + step++ % board.Groups, 10);
            T.Resume();
            doc.SaveUndo();
        },
        [&](TBenchTimer&) {
            // Dropping the oldest copy before adding one keeps the deque at its length, the plain
            // counterpart of a full history.
            plain.pop_front();
            plain.push_back(QByteArray(stored.constData(), stored.size()));
        },
        TBenchClock::Wall);
    QByteArray copy;
    B.Compare(
        "one Undo", 3,
        [&](TBenchTimer& T) {
            doc.Undo();
            T.Pause();
            // Untimed, and needed so that the next run has the same step to undo again.
            doc.Redo();
            T.Resume();
        },
        [&](TBenchTimer&) { copy = QByteArray(stored.constData(), stored.size()); }, TBenchClock::Wall);
}

TM_BENCH(BoardUndoMemory)
{
    // The document lives only inside the lambda. It is gone before the first heap reading, and
    // just its stored bytes remain.
    const QByteArray stored = [] {
        TLayoutDocument d;
        MakeDenseDocument(d);
        return StoredObjektBlock(*d.Objekte);
    }();
    const int history = B.Count(MaxUndoSnapshots, 3);
    std::int64_t plainBytes = 0;
    {
        // The inner block frees the copies at its end, after the reading was taken, so they do not
        // weigh on the snapshot figures below.
        const std::int64_t before = HeapBytesInUse();
        std::vector<QByteArray> copies;
        copies.reserve(static_cast<size_t>(history));
        for (int i = 0; i < history; ++i) copies.push_back(QByteArray(stored.constData(), stored.size()));
        plainBytes = HeapBytesInUse() - before;
    }
    // Snapshots taken between small edits (one footprint moved), and
    // between edits that touch every object.
    for (const bool everything : {false, true}) {
        TLayoutDocument doc;
        const TDenseBoard board = MakeDenseDocument(doc);
        TFootprintMover mover(*doc.Objekte);
        // Read after the document and the mover are built, so that their own memory is not counted
        // as snapshot memory. Both are made anew for each of the two cases.
        const std::int64_t before = HeapBytesInUse();
        for (int i = 0; i < history; ++i) {
            doc.SaveUndo();
            if (everything)
                for (auto& o : *doc.Objekte) ObjektMove(*o, 10, 0);
            else
                mover.Move(*doc.Objekte, 1 + i % board.Groups, 10);
        }
        B.CompareMemory(everything ? "51 snapshots, every object moved between them"
                                   : "51 snapshots, one footprint moved between them",
                        1.5, HeapBytesInUse() - before, plainBytes);
    }
}

namespace {

void SelectRow(TBench& B, const std::string& Row, const TDenseBoardPlan& Plan, int Pads)
{
    TLayoutDocument doc;
    MakeDenseDocument(doc, Plan);
    int invalidated = 0;
    doc.PaintSurface.InvalidateRect = [&invalidated](const TRect&) { ++invalidated; };
    TObjektList& list = *doc.Objekte;
    std::vector<int> pads;
    for (size_t i = 0; i < list.size() && static_cast<int>(pads.size()) < B.Count(Pads, 50); ++i)
        if (list[i]->Kind == okPad || list[i]->Kind == okSmdPad) pads.push_back(static_cast<int>(i));

    // The plain way: members of each group and each pad's twin, looked up once.
    std::unordered_map<std::int32_t, std::vector<int>> members;
    // Maps an object's address to its list position, to turn Twin pointers into indices. A Twin
    // that is not in the list makes at() throw.
    std::unordered_map<const TObjekt*, int> index;
    for (size_t i = 0; i < list.size(); ++i) {
        index.emplace(list[i].get(), static_cast<int>(i));
        if (TopGroup(*list[i])) members[TopGroup(*list[i])].push_back(static_cast<int>(i));
    }
    std::vector<int> twin(list.size(), -1);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->Twin) twin[i] = index.at(list[i]->Twin);
    // Needed before each run on both sides: after a first run the pads are selected already, and
    // the plain side would skip them all.
    auto deselectAll = [&list] {
        for (auto& o : list) o->Selected = 0;
    };
    // Selects the object and its twin, but does not go on to the twin's own group.
    auto plainSet = [&](int I) {
        list[static_cast<size_t>(I)]->Selected = 1;
        if (twin[static_cast<size_t>(I)] >= 0) list[static_cast<size_t>(twin[static_cast<size_t>(I)])]->Selected = 1;
    };
    B.Compare(
        Row, 0,
        [&](TBenchTimer& T) {
            T.Pause();
            deselectAll();
            T.Resume();
            for (int i : pads) doc.SelectObjekt(i, true);
        },
        [&](TBenchTimer& T) {
            T.Pause();
            deselectAll();
            T.Resume();
            for (int i : pads) {
                // A pad selected through an earlier pad of its footprint is passed over, so a
                // footprint with 14 pads is walked once and not 14 times.
                if (list[static_cast<size_t>(i)]->Selected) continue;
                plainSet(i);
                if (const std::int32_t g = TopGroup(*list[static_cast<size_t>(i)]))
                    for (int m : members[g]) plainSet(m);
            }
        });
}

} // namespace

TM_BENCH(BoardSelect)
{
    SelectRow(B, "SelectObjekt, 2,000 pads one by one", {}, 2000);
    if (!B.Quick()) SelectRow(B, "SelectObjekt, 8,000 pads one by one, the board tiled 2 x 2", TDenseBoardPlan::Tiled(2, 2), 8000);
}

TM_BENCH(BoardRepaint)
{
    TLayoutDocument doc;
    const TDenseBoard board = MakeDenseDocument(doc);
    QImage target(1600, 1000, QImage::Format_RGB32);
    // Zoom and Origin are set before any painting, because PaintBoardBare builds its mapping from
    // both.
    doc.Zoom = FitZoom(board.Width, board.Height, target.size());
    doc.PaintSurface.Origin = [] { return TPoint(10, 10); };
    B.Compare(
        "Board repaint at fit zoom", 1.5,
        [&](TBenchTimer&) {
            // Made inside the timed call, as PaintBoardBare makes its QPainter, so that both sides
            // carry their setup.
            TPainterCanvas c(&target);
            PaintBoardThroughCanvas(doc, c);
        },
        [&](TBenchTimer&) { PaintBoardBare(doc, target); });
}
