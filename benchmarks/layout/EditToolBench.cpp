// The edit tool's rows: the hit test against one pass over every object's
// bounds, and selecting by a frame and pressing to move against a repaint
// of the whole board at fit zoom.
#include "BenchHarness.h"
#include "BoardPaint.h"
#include "DenseBoard.h"

#include "layout/board/NodeEdits.h"
#include "layout/board/ObjektGeometry.h"
#include "layout/board/ObjektHit.h"

#include <QImage>

#include <string>

namespace {

// Fills N pseudo-random points from a generator with a fixed seed, so every run tests the same
// ones. X lies in 0 to Width - 1 and Y in -(Height - 1) to 0, since the board extends towards
// negative Y. The shift by 33 leaves 31 bits, which keeps the int, and so the remainder, from
// going negative.
std::vector<TPoint> BoardPoints(const TDenseBoard& B, int N)
{
    std::vector<TPoint> pts;
    std::uint64_t s = 777;
    auto next = [&s] {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>(s >> 33);
    };
    for (int i = 0; i < N; ++i) pts.push_back(TPoint(next() % B.Width, -(next() % B.Height)));
    return pts;
}

} // namespace

TM_BENCH(EditHitTest)
{
    TLayoutDocument doc;
    const TDenseBoard board = MakeDenseDocument(doc, TDenseBoardPlan::WithObjects(11000));
    doc.Zoom = 0.1;
    const std::vector<TPoint> pts = BoardPoints(board, B.Count(1000, 20));
    const TObjektList& list = *doc.Objekte;
    B.Note(std::to_string(list.size()) + " objects, " + std::to_string(pts.size()) + " points");
    // Called ahead of the comparison so that whatever a first call has to build stays out of the
    // timed bodies.
    doc.SpatialIndex();
    B.Compare(
        "Hit test vs one pass over all bounds", 10,
        [&](TBenchTimer&) {
            int found = 0;
            for (const TPoint& p : pts) found += ObjektAtPoint(doc, p, false) >= 0;
            KeepResult(found);
        },
        [&](TBenchTimer&) {
            // Counts pairs of point and object, where the other body counts points with a hit; the
            // two sums differ and only keep the work alive.
            int found = 0;
            for (const TPoint& p : pts)
                for (const auto& o : list) found += PtInRect(ObjektBounds(*o), p);
            KeepResult(found);
        });
}

TM_BENCH(EditFrameSelect)
{
    TLayoutDocument doc;
    const TDenseBoard board = MakeDenseDocument(doc, TDenseBoardPlan::WithObjects(11000));
    QImage target(1600, 1000, QImage::Format_RGB32);
    doc.Zoom = FitZoom(board.Width, board.Height, target.size());
    doc.PaintSurface.Origin = [] { return TPoint(10, 10); };
    const std::array<Byte, 4> visible{1, 1, 1, 1};
    TObjektList& list = *doc.Objekte;
    auto deselect = [&] {
        for (auto& o : list) o->Selected = 0;
    };
    // A frame over most of the board: about 10,000 objects.
    const TPoint a(0, 0), b(board.Width * 9 / 10, -board.Height);
    // An untimed trial selection: it supplies the count for the note and the first selected pad as
    // the point to press.
    deselect();
    SelectInRect(doc, a, b, visible);
    int selected = 0, pressAt = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->Selected) {
            ++selected;
            if (pressAt < 0 && list[i]->Kind == okPad) pressAt = static_cast<int>(i);
        }
    B.Note(std::to_string(list.size()) + " objects, the frame selects " + std::to_string(selected));
    const TPoint press(list[static_cast<size_t>(pressAt)]->X, list[static_cast<size_t>(pressAt)]->Y);
    auto repaint = [&](TBenchTimer&) {
        TPainterCanvas c(&target);
        PaintBoardThroughCanvas(doc, c);
    };
    B.Compare(
        "Frame selecting 10,000 objects vs a repaint at fit zoom", 3,
        [&](TBenchTimer& T) {
            // Each round must start with nothing selected, and the clearing is not part of the
            // selection's time.
            T.Pause();
            deselect();
            T.Resume();
            SelectInRect(doc, a, b, visible);
        },
        repaint);
    // Starts with the frame's selection in place: the trial run and the timed body above both end
    // in SelectInRect, with no deselect after it.
    B.Compare(
        "Press to move the selection vs a repaint at fit zoom", 3,
        [&](TBenchTimer&) {
            const int h = ObjektAtPoint(doc, press, false);
            doc.SelectObjekt(h, true);
            KeepResult(doc.SelectionBounds().Left);
        },
        repaint);
}
