// What a user feels on a large sheet: whole interactions in the main
// window on a schematic of 5,000 elements (a fifth of them free texts,
// every component with designator, value and pin numbers), each driven
// through the window's own handlers and events and timed up to the view
// shown again, beside one bare repaint of the same view in the same run
// (a "frame": the whole view asked to repaint and shown). The document is
// written with the container writer and opened as the program opens it.
//
// TM_BENCH_SHEET_FILE, when set, names a file the generated document is
// also written to, for opening it in the program itself.
#include "BenchHarness.h"
#include "DenseSheet.h"

#include "platform/ProgramFiles.h"
#include "schematic/app/Form1.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Polyline.h"
#include "schematic/sheet/DocumentFile.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

using tavlo::TForm1;

void SendMouse(QWidget* W, QEvent::Type Type, const QPoint& Local)
{
    const QPointF l(Local);
    QMouseEvent e(Type, l, l, W->mapToGlobal(l), Qt::LeftButton,
                  Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton),
                  Qt::NoModifier);
    QApplication::sendEvent(W, &e);
}

// A wheel notch with Ctrl held over the point Local of W.
void CtrlWheel(QWidget* W, const QPoint& Local, int Delta)
{
    const QPointF g = W->mapToGlobal(QPointF(Local));
    QWheelEvent e(QPointF(Local), g, QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::ControlModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &e);
}

void KeypadKey(QWidget* W, int Key)
{
    QKeyEvent down(QEvent::KeyPress, Key, Qt::KeypadModifier);
    QApplication::sendEvent(W, &down);
    QKeyEvent up(QEvent::KeyRelease, Key, Qt::KeypadModifier);
    QApplication::sendEvent(W, &up);
}

// The window's pending events, its repaints among them: what the user
// sees has been drawn when this returns.
void Show() { QApplication::processEvents(); }

// A point of the sheet widget on a selected wire near the view's middle:
// where a press starts moving the selection.
bool PointOnSelected(TEditor& E, QPoint& At)
{
    E.PrepareCanvas();
    const TSize c = E.ClientSize();
    TFloatPoint middle;
    E.ScreenToWorld(TPoint(E.HostScrollX() + c.cx / 2, E.HostScrollY() + c.cy / 2), middle);
    std::vector<std::pair<float, TPolyline*>> wires;
    for (const auto& el : E.Elements)
        if (auto* w = dynamic_cast<TPolyline*>(el.get()); w && w->Selected && w->Points.Count() >= 2) {
            const TFloatPoint a = w->Points[0];
            wires.emplace_back(std::abs(a.X - middle.X) + std::abs(a.Y - middle.Y), w);
        }
    std::sort(wires.begin(), wires.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    for (const auto& [distance, w] : wires) {
        const TFloatPoint a = w->Points[0], b = w->Points[1];
        TPoint p;
        E.WorldToScreen(TFloatPoint((a.X + b.X) / 2, (a.Y + b.Y) / 2), p);
        const TElement* under = E.ElementAt(TPoint(p.X - E.HostScrollX(), p.Y - E.HostScrollY()));
        if (under && under->Selected) {
            At = QPoint(p.X, p.Y);
            return true;
        }
    }
    return false;
}

size_t Selected(const TEditor& E)
{
    return static_cast<size_t>(std::count_if(E.Elements.begin(), E.Elements.end(),
                                             [](const auto& El) { return El->Selected != 0; }));
}

class TSheetWindow {
public:
    explicit TSheetWindow(int Count)
    {
        QDir(FDir.path()).mkpath(QStringLiteral("BIBO"));
        qputenv("TAVLO60_DIR", FDir.path().toLocal8Bit());
        SetProgramIdentity(QStringLiteral("tavlo60"));
        Form = std::make_unique<TForm1>();
        TForm1& f = *Form;
        f.setWindowState(Qt::WindowNoState);
        f.resize(1600, 1000);
        f.show();
        f.SplashTimer->stop();
        Show();
        f.SplashTimerTimer();
        f.activateWindow();
        f.ScrollBox_Editor->setFocus();
        Show();
        // The generated sheet on A2, fitted into the view, written as a
        // document.
        TEditor& e = Sheet();
        e.SheetWidth = 594;
        e.SheetHeight = 420;
        e.Elements = MakeSchematicSheet(Count);
        for (auto& el : e.Elements) e.InstallHooks(el.get());
        f.ZoomBlatt1Click();
        Show();
        TDocumentSource src;
        src.Sheets = {&e};
        src.Variables = &f.UserVariables;
        src.ActiveScroll = TPoint(e.HostScrollX(), e.HostScrollY());
        TMemoryStream bytes;
        WriteDocument(bytes, src);
        FileName = FDir.filePath(QStringLiteral("dense.tvl"));
        Ok = SaveContainerBytes(FileName, bytes.Data());
        const QByteArray keep = qgetenv("TM_BENCH_SHEET_FILE");
        if (Ok && !keep.isEmpty()) SaveContainerBytes(QString::fromLocal8Bit(keep), bytes.Data());
        Bytes = bytes.Size();
        // From here on the sheet is the one the program opened.
        Ok = Ok && Open();
    }
    ~TSheetWindow()
    {
        Form.reset();
        qunsetenv("TAVLO60_DIR");
    }

    std::unique_ptr<TForm1> Form;
    QString FileName;
    std::int64_t Bytes = 0;
    bool Ok = false;

    TEditor& Sheet() const { return *Form->CurrentSheet; }
    QWidget* View() const { return Form->ScrollBox_Editor->viewport(); }
    bool Open()
    {
        const bool read = Form->OpenDocument(FileName);
        Show();
        return read && Form->CurrentSheet;
    }
    // One bare repaint of the whole view, shown.
    void Frame()
    {
        const TSize c = Sheet().ClientSize();
        Sheet().InvalidateDeviceRect(TRect(0, 0, c.cx, c.cy));
        Show();
    }

private:
    QTemporaryDir FDir;
};

// The timed body's untimed part.
template <typename F>
void Untimed(TBenchTimer& T, F&& Work)
{
    T.Pause();
    Work();
    T.Resume();
}

// The window with the document opened, and its note.
std::unique_ptr<TSheetWindow> OpenWindow(TBench& B)
{
    auto w = std::make_unique<TSheetWindow>(B.Quick() ? 60 : 5000);
    if (!w->Ok) throw std::runtime_error("the generated document did not open");
    TEditor& e = w->Sheet();
    const TSize c = e.ClientSize();
    B.Note(std::to_string(e.Elements.size()) + " elements on an A2 sheet fitted into a " + std::to_string(c.cx) +
           " x " + std::to_string(c.cy) + " view (zoom " + std::to_string(e.Zoom) + "), " + std::to_string(w->Bytes) +
           " bytes stored; a frame is one repaint of the whole view. Rows marked [wall] render texts on worker "
           "threads and are timed by the wall clock (least sample), the others by the thread's processor time");
    return w;
}

// A press on a selected element, a first move, and the release after a
// second move; with Release false the drag is left running.
void DragOnce(TEditor* E, const QPoint& At, bool Release = true)
{
    SendMouse(E, QEvent::MouseButtonPress, At);
    SendMouse(E, QEvent::MouseMove, At + QPoint(5, 5));
    SendMouse(E, QEvent::MouseMove, At + QPoint(12, 9));
    if (Release) SendMouse(E, QEvent::MouseButtonRelease, At + QPoint(12, 9));
    Show();
}

} // namespace

TM_BENCH(SheetInteractionSelect)
{
    auto w = OpenWindow(B);
    TForm1& f = *w->Form;
    TEditor* e = &w->Sheet();
    auto frame = [&](TBenchTimer&) { w->Frame(); };
    B.Compare(
        "select all (Ctrl+A) vs a frame", 1.5,
        [&](TBenchTimer& T) {
            Untimed(T, [&] {
                e->DeselectAll();
                Show();
            });
            f.Allesmarkieren1Click();
            Show();
        },
        frame);
    // A click on the empty margin of the sheet takes the selection off.
    TPoint empty;
    e->WorldToScreen(TFloatPoint(40, 40), empty);
    B.Compare(
        "deselect all (a click beside) vs a frame", 1.5,
        [&](TBenchTimer& T) {
            Untimed(T, [&] {
                f.Allesmarkieren1Click();
                Show();
            });
            SendMouse(e, QEvent::MouseButtonPress, QPoint(empty.X, empty.Y));
            SendMouse(e, QEvent::MouseButtonRelease, QPoint(empty.X, empty.Y));
            Show();
        },
        frame);
}

TM_BENCH(SheetInteractionDrag)
{
    auto w = OpenWindow(B);
    TForm1& f = *w->Form;
    TEditor* e = &w->Sheet();
    auto frame = [&](TBenchTimer&) { w->Frame(); };
    // Steps between two points after the press and a first move: each
    // erases the image and draws it anew.
    auto stepRow = [&](const std::string& Row, const QPoint& At) {
        DragOnce(e, At, false);
        int step = 0;
        B.Compare(
            Row, 1.5,
            [&](TBenchTimer&) {
                ++step;
                SendMouse(e, QEvent::MouseMove, At + QPoint(10 + (step & 1) * 12, 10 + (step & 1) * 9));
                Show();
            },
            frame);
        SendMouse(e, QEvent::MouseButtonRelease, At + QPoint(10, 10));
        Show();
        f.UndoClick();
        Show();
    };
    f.Allesmarkieren1Click();
    Show();
    QPoint at;
    if (!PointOnSelected(*e, at)) throw std::runtime_error("no selected wire in the view");
    stepRow("drag step, everything selected, vs a frame", at);

    // The release of that drag (the move itself, its undo step, the
    // repaint), and its undo.
    size_t moved = 0;
    B.Compare(
        "release of a drag of everything vs a frame", 3,
        [&](TBenchTimer& T) {
            Untimed(T, [&] {
                f.Allesmarkieren1Click();
                DragOnce(e, at, false);
            });
            SendMouse(e, QEvent::MouseButtonRelease, at + QPoint(12, 9));
            Show();
            Untimed(T, [&] {
                moved = Selected(*e);
                f.UndoClick();
                Show();
            });
        },
        frame, TBenchClock::Wall);
    f.Allesmarkieren1Click();
    DragOnce(e, at);
    B.Compare(
        "undo of a drag of everything vs a frame", 3,
        [&](TBenchTimer& T) {
            f.UndoClick();
            Show();
            Untimed(T, [&] {
                f.TB_RedoClick();
                Show();
            });
        },
        frame, TBenchClock::Wall);
    f.UndoClick();
    Show();
    B.Note("the drag moved " + std::to_string(moved) + " elements");

    // A thousand elements selected as a frame drawn around them would: the
    // first thousand, which lie in the top rows of cells.
    e->DeselectAll();
    const size_t part = e->Elements.size() / 5;
    for (size_t i = 0; i < part; ++i) e->SetElementSelected(e->Elements[i].get(), true);
    e->ShowSelectionFrame();
    e->ShowNodeHandles();
    Show();
    if (!PointOnSelected(*e, at)) throw std::runtime_error("no selected wire in the view");
    stepRow("drag step, " + std::to_string(part) + " selected, vs a frame", at);
}

TM_BENCH(SheetInteractionZoom)
{
    auto w = OpenWindow(B);
    TForm1& f = *w->Form;
    TEditor* e = &w->Sheet();
    auto frame = [&](TBenchTimer&) { w->Frame(); };
    // A wheel notch with Ctrl in the view's middle, in and out in turn; the
    // keypad's plus from a zoom the view has not shown before, so that
    // every text is drawn at a zoom new to it.
    const QPoint middle = w->View()->rect().center();
    const float fit = e->Zoom;
    bool in = true;
    B.Compare(
        "zoom step, Ctrl+wheel in and out, vs a frame", 1.5,
        [&](TBenchTimer&) {
            CtrlWheel(w->View(), middle, in ? 120 : -120);
            in = !in;
            Show();
        },
        frame, TBenchClock::Wall);
    if (!in) {
        CtrlWheel(w->View(), middle, -120);
        Show();
    }
    int fresh = 0;
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : f.ScrollBox_Editor;
    B.Compare(
        "zoom step, keypad plus to a zoom new to the texts, vs a frame", 1.5,
        [&](TBenchTimer& T) {
            Untimed(T, [&] {
                e->SetZoom(fit * (1.0f + 0.002f * static_cast<float>(++fresh % 200)));
                Show();
            });
            KeypadKey(keys, Qt::Key_Plus);
            Show();
        },
        frame, TBenchClock::Wall);
}

TM_BENCH(SheetInteractionOpen)
{
    auto w = OpenWindow(B);
    B.Compare(
        "open the document vs a frame", 10,
        [&](TBenchTimer&) {
            if (!w->Open()) throw std::runtime_error("the document did not open again");
        },
        [&](TBenchTimer&) { w->Frame(); }, TBenchClock::Wall);
}
