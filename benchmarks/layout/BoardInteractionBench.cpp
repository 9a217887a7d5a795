// Whole interactions on the dense board as a user makes them, each through
// the main window's own handlers and followed by the event loop's repaint,
// against one bare repaint of the same view in the same run (a "frame"):
// select all, deselect with a click on free board, one step of dragging the
// whole selection, its release, the undo of it, one wheel step and opening
// the project file. The window is the program's, 1600 x 1000, the board
// fitted into it; the frame is the repaint of the same view in a second
// such window. Rows that reach the undo snapshot (whose comparison runs
// on worker threads) are timed by the wall clock.
// TM_BENCH_BOARD_FILE=path keeps a copy of the board file written.
#include "BenchHarness.h"
#include "DenseBoard.h"
#include "PlainBoard.h"

#include "layout/app/MainForm.h"
#include "layout/app/MobrikProgram.h"
#include "layout/board/LayoutFile.h"
#include "layout/board/ObjektGeometry.h"
#include "layout/output/Connectivity.h"
#include "platform/ProgramFiles.h"
#include "shared/widgets/BufferedView.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

mobrik::TShiftState Held()
{
    mobrik::TShiftState s;
    s.Left = true;
    return s;
}

constexpr int kRoom = 2000;

class TBoardWindow {
public:
    explicit TBoardWindow(const TDenseBoardPlan& Plan)
    {
        if (!FDir.isValid()) throw std::runtime_error("no temporary folder");
        qputenv("MOBRIK40_DIR", FDir.path().toLocal8Bit());
        SetProgramIdentity(QStringLiteral("mobrik40"));
        Path = FDir.filePath(QStringLiteral("DENSE.LAY"));
        {
            TLayoutDocument source;
            MakeDenseDocument(source, Plan);
            // Room beside the objects, so that all of them can be dragged.
            TPlatine& board = *source.Platinen[static_cast<size_t>(source.CurrentBoard)];
            board.Width = source.BoardWidth += kRoom;
            board.Height = source.BoardHeight += kRoom;
            if (!SaveLayoutFile(source, Path, TLayoutFileHooks())) throw std::runtime_error("the board was not written");
        }
        Form = mobrik::CreateMobrikForms({});
        mobrik::TForm1& f = *Form;
        f.resize(1600, 1000);
        f.show();
        QApplication::processEvents();
        if (!f.LoadProject(Path)) throw std::runtime_error("the board did not load");
        f.ZoomBoard();
        // The file keeps the view as the user left it: opening it again
        // shows the same view.
        if (!SaveLayoutFile(f.Doc, Path, f.FileHooks())) throw std::runtime_error("the board was not saved");
        // A copy of the board for a look at it in the program itself.
        if (const QString keep = qEnvironmentVariable("TM_BENCH_BOARD_FILE"); !keep.isEmpty()) {
            QFile::remove(keep);
            if (!QFile::copy(Path, keep)) throw std::runtime_error("the board was not copied");
        }
        QApplication::processEvents();
        const auto paint = f.PaintBox1->OnPaint;
        f.PaintBox1->OnPaint = [this, paint](TCanvas& C) {
            ++Repaints;
            paint(C);
        };
    }
    ~TBoardWindow()
    {
        Form.reset();
        qunsetenv("MOBRIK40_DIR");
    }

    mobrik::TForm1& F() { return *Form; }
    // What the event loop does next: the repaint of what was invalidated.
    static void Settle() { QApplication::processEvents(); }
    void Frame()
    {
        Form->PaintBox1->InvalidateAll();
        Settle();
    }
    // A paint-box point of the visible area over Board / a free one.
    QPoint PaintBoxPoint(TPoint Board) const
    {
        const TPoint p = BoardToPaintBox(Form->Doc, Board);
        return QPoint(p.X, p.Y);
    }
    QPoint ObjektPoint(int Index) const
    {
        const TObjekt& o = *(*Form->Doc.Objekte)[static_cast<size_t>(Index)];
        return PaintBoxPoint(TPoint(o.X, o.Y));
    }
    QPoint FreePoint()
    {
        mobrik::TForm1& f = *Form;
        const QSize c = f.ClientSize();
        for (int y = c.height() / 4; y < c.height() * 3 / 4; y += 7)
            for (int x = c.width() / 4; x < c.width() * 3 / 4; x += 7)
                if (f.ObjektAtPoint(f.ScrollX() + x, f.ScrollY() + y, false) < 0)
                    return QPoint(f.ScrollX() + x, f.ScrollY() + y);
        throw std::runtime_error("no free point on the board");
    }
    // A pad in the middle of the view that the hit test finds.
    int PadInView()
    {
        mobrik::TForm1& f = *Form;
        const QSize c = f.ClientSize();
        const TObjektList& list = *f.Doc.Objekte;
        std::vector<int> near;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->Kind != okPad || !TopGroup(*list[i])) continue;
            const QPoint p = ObjektPoint(static_cast<int>(i));
            const QPoint v(p.x() - f.ScrollX(), p.y() - f.ScrollY());
            if (v.x() < c.width() / 8 || v.x() > c.width() * 7 / 8 || v.y() < c.height() / 8 || v.y() > c.height() * 7 / 8)
                continue;
            // No vertex of another object there: a press on a selected
            // track's end takes that vertex instead of dragging.
            // A handle reaches a few pixels beyond its object's bounds.
            const TPoint at(list[i]->X, list[i]->Y);
            const int reach = static_cast<int>(20 / std::max(0.001, f.Doc.Zoom));
            f.Doc.SpatialIndex().ObjekteIn(TRect(at.X - reach, at.Y - reach, at.X + reach, at.Y + reach), near);
            const bool alone = std::none_of(near.begin(), near.end(), [&](int K) {
                const TObjekt& o = *list[static_cast<size_t>(K)];
                const bool shaped = o.Kind == okArea || o.Kind == okTrack || o.Kind == okRing;
                return shaped && o.Groups.empty() && ObjektHitNode(o, at, f.Doc.Zoom) >= 0;
            });
            if (alone && f.ObjektAtPoint(p.x(), p.y(), false) == static_cast<int>(i)) return static_cast<int>(i);
        }
        throw std::runtime_error("no pad in the view");
    }
    void Wheel(QPoint At, int Delta)
    {
        const QPointF local(At.x(), At.y());
        QWheelEvent e(local, Form->PaintBox1->mapToGlobal(local), QPoint(), QPoint(0, Delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Form->PaintBox1, &e);
    }

    QString Path;
    int Repaints = 0;

private:
    QTemporaryDir FDir;
    std::unique_ptr<mobrik::TForm1> Form;
};

int SelectedCount(const TLayoutDocument& Doc)
{
    int n = 0;
    for (const auto& o : *Doc.Objekte) n += o->Selected;
    return n;
}

} // namespace

TM_BENCH(BoardInteraction)
{
    const TDenseBoardPlan plan = B.Quick() ? TDenseBoardPlan::WithObjects(600) : TDenseBoardPlan();
    TBoardWindow w(plan);
    mobrik::TForm1& f = w.F();
    // The frame: the same view of the same board in a second window, as
    // the user sees it between interactions (nothing selected, no figure).
    TBoardWindow still(plan);
    const auto frame = [&](TBenchTimer&) { still.Frame(); };
    const QPoint free = w.FreePoint();
    const auto deselect = [&] {
        f.PaintBox1MouseDown(Qt::LeftButton, {}, free.x(), free.y());
        f.PaintBox1MouseUp(Qt::LeftButton, {}, free.x(), free.y());
        w.Settle();
    };
    const auto selectAll = [&] {
        f.Allesmarkieren1Click();
        w.Settle();
    };
    w.Repaints = 0;
    selectAll();
    const int all = SelectedCount(f.Doc);
    const bool repainted = w.Repaints > 0;
    deselect();
    if (!repainted || SelectedCount(f.Doc) != 0) throw std::runtime_error("select all and deselect did not show");
    B.Note(std::to_string(f.Doc.Objekte->size()) + " objects in a " + std::to_string(f.ClientSize().width()) + " x " +
           std::to_string(f.ClientSize().height()) + " view at zoom " + std::to_string(f.Doc.Zoom) + "; select all takes " +
           std::to_string(all));

    B.Compare(
        "Select all (Ctrl+A) vs one frame", 1.5,
        [&](TBenchTimer& T) {
            T.Pause();
            deselect();
            T.Resume();
            selectAll();
        },
        frame);
    B.Compare(
        "Deselect with a click on free board vs one frame", 1.5,
        [&](TBenchTimer& T) {
            T.Pause();
            selectAll();
            T.Resume();
            deselect();
        },
        frame);

    // Dragging: a press on a pad of the selection, then steps of one grid
    // pitch (plus a little) to and fro.
    selectAll();
    QPoint press = w.ObjektPoint(w.PadInView());
    const int step = std::max(3, static_cast<int>(f.Doc.Raster * f.Doc.Zoom * 1.5));
    QPoint there(press.x() + step, press.y() + step);
    int moves = 0;
    const auto move = [&] {
        const QPoint p = moves++ % 2 ? press : there;
        f.PaintBox1MouseMove(Held(), p.x(), p.y());
        w.Settle();
    };
    f.PaintBox1MouseDown(Qt::LeftButton, Held(), press.x(), press.y());
    move();
    if (!f.Shown.Move) throw std::runtime_error("the drag shows no image");
    B.Compare("One drag step of the whole selection vs one frame", 1.5, [&](TBenchTimer&) { move(); }, frame);
    // Back to where the press was: the release moves nothing.
    if (moves % 2) move();
    f.PaintBox1MouseUp(Qt::LeftButton, Held(), press.x(), press.y());
    w.Settle();

    // The first step of a drag: the press and the first move, with no drag
    // image painted before (the release of the step before drops it). The
    // raster engine may share large fills out to its threads: wall clock.
    B.Compare(
        "First drag step of the whole selection (press and first move) vs one frame", 1.5,
        [&](TBenchTimer& T) {
            // What the press takes depends on the state before it (the hit
            // test prefers live handles): the pad is sought again each time.
            T.Pause();
            press = w.ObjektPoint(w.PadInView());
            there = QPoint(press.x() + step, press.y() + step);
            T.Resume();
            f.PaintBox1MouseDown(Qt::LeftButton, Held(), press.x(), press.y());
            f.PaintBox1MouseMove(Held(), there.x(), there.y());
            w.Settle();
            T.Pause();
            if (!f.Shown.Move) throw std::runtime_error("the first drag step shows no image");
            // Back to the press point: the release moves nothing.
            f.PaintBox1MouseMove(Held(), press.x(), press.y());
            f.PaintBox1MouseUp(Qt::LeftButton, Held(), press.x(), press.y());
            f.DropMovePicture();
            w.Settle();
            T.Resume();
        },
        frame, TBenchClock::Wall);

    // An undo brings the moved objects back unselected: each drag starts
    // from select all.
    const auto pressAndMove = [&] {
        selectAll();
        // What the press takes depends on the state before it (the hit
        // test prefers live handles): the pad is sought again each time.
        press = w.ObjektPoint(w.PadInView());
        there = QPoint(press.x() + step, press.y() + step);
        f.PaintBox1MouseDown(Qt::LeftButton, Held(), press.x(), press.y());
        f.PaintBox1MouseMove(Held(), there.x(), there.y());
        w.Settle();
    };
    const auto release = [&] {
        f.PaintBox1MouseUp(Qt::LeftButton, Held(), there.x(), there.y());
        w.Settle();
    };
    const auto undo = [&] {
        f.TB_UndoClick();
        w.Settle();
    };
    // A history as a user's has it: the snapshot of the release compares
    // the board with the one before.
    f.Doc.SaveUndo();
    f.Doc.SaveUndo();
    const TPoint before = AnchorPoint(*f.Doc.Objekte->front());
    pressAndMove();
    release();
    const bool moved = AnchorPoint(*f.Doc.Objekte->front()) != before;
    undo();
    if (!moved || AnchorPoint(*f.Doc.Objekte->front()) != before) throw std::runtime_error("the drag did not move and come back");
    B.Compare(
        "Release of that drag (undo snapshot, move) vs one frame", 3,
        [&](TBenchTimer& T) {
            T.Pause();
            pressAndMove();
            T.Resume();
            release();
            T.Pause();
            undo();
            T.Resume();
        },
        frame, TBenchClock::Wall);
    B.Compare(
        "Undo of that drag vs one frame", 3,
        [&](TBenchTimer& T) {
            T.Pause();
            pressAndMove();
            release();
            T.Resume();
            undo();
        },
        frame, TBenchClock::Wall);
    deselect();

    // Zooming in at the middle of the view and out again, step by step.
    const QPoint middle(f.ClientSize().width() / 2, f.ClientSize().height() / 2);
    int wheels = 0;
    B.Compare(
        "One zoom step (wheel) vs one frame", 1.5,
        [&](TBenchTimer&) {
            w.Wheel(middle, wheels++ % 2 ? -120 : 120);
            w.Settle();
        },
        frame);
    if (wheels % 2) {
        w.Wheel(middle, -120);
        w.Settle();
    }

    B.Compare(
        "Opening the project file vs one frame", 10,
        [&](TBenchTimer&) {
            // Nothing to save first: the question would wait for the user.
            f.Doc.Modified = 0;
            if (!f.LoadProject(w.Path)) throw std::runtime_error("the board did not load");
            w.Settle();
        },
        frame);
}
