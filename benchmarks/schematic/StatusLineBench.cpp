// The rulers and the status line following the mouse: mouse moves over a
// sheet of 5,000 elements in the main window with both shown (the
// coordinates, zoom and hint labels, the ruler markers moved, and the
// window's repaint of what changed), beside the same moves on the same
// window and sheet with the sheet's status and hint events unhooked, which
// is all that hidden rulers and a hidden status line would leave to do.
// One window serves both sides: two windows of 5,000 elements each, moved
// in turn, measured mostly which of them the caches held.
#include "BenchHarness.h"
#include "DenseSheet.h"

#include "platform/ProgramFiles.h"
#include "schematic/app/Form1.h"
#include "schematic/objects/ElementSettings.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

TM_BENCH(RulersAndStatusLine)
{
    const int count = B.Quick() ? 50 : 5000;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("BIBO"));
    qputenv("TAVLO60_DIR", dir.path().toLocal8Bit());
    SetProgramIdentity(QStringLiteral("tavlo60"));
    auto form = std::make_unique<tavlo::TForm1>();
    tavlo::TForm1& f = *form;
    f.setWindowState(Qt::WindowNoState);
    f.resize(1600, 1000);
    f.show();
    f.SplashTimer->stop();
    QApplication::processEvents();
    f.SplashTimerTimer();
    TEditor& e = *f.CurrentSheet;
    e.SheetWidth = 420;
    e.SheetHeight = 297;
    e.Elements = MakeDenseSheet(count);
    for (auto& el : e.Elements) e.InstallHooks(el.get());
    f.ZoomBlatt1Click();
    QApplication::processEvents();
    e.UpdateNow();
    const TEditor::TStatusInfoEvent status = e.OnStatusInfo;
    const TEditor::THintTextEvent hint = e.OnHintText;
    // Every move changes the coordinates and moves the markers; the window
    // then shows what changed. The hit test under the mouse, most of a
    // move, costs from a few microseconds to a millisecond depending on
    // where the mouse is, so both sides go over the same 120 points: a
    // timed call is 24 of them, every fifth, and each side keeps its own
    // count of calls, so that its n-th call moves over the same points as
    // the other side's n-th. Spread over the whole sheet, the five sets of
    // a cycle cost nearly alike; short calls let the harness alternate the
    // sides often, so that a change of the machine's load falls on both.
    // (A handful of neighbouring points from one shared counter gave each
    // side different places, and the ratio swung with them.)
    constexpr int kPoints = 120, kStride = 5;
    auto sweep = [&](int& Calls) {
        const int first = Calls++ % kStride;
        for (int step = first; step < kPoints; step += kStride) {
            DrawScaleX = DrawScaleY = e.Zoom;
            e.MouseMove(0, 300 + (step % 40) * 7, 200 + (step % 30) * 5);
            QApplication::processEvents();
        }
    };
    int shownCalls = 0, hiddenCalls = 0;
    B.Note(std::to_string(count) + " elements; the sheet fitted into a 1600 x 1000 window; " +
           std::to_string(kPoints / kStride) + " moves a call");
    B.Compare(
        "mouse moves with rulers and status line vs both hidden", 1.5,
        [&](TBenchTimer&) { sweep(shownCalls); },
        [&](TBenchTimer& T) {
            T.Pause();
            e.OnStatusInfo = nullptr;
            e.OnHintText = nullptr;
            T.Resume();
            sweep(hiddenCalls);
            T.Pause();
            e.OnStatusInfo = status;
            e.OnHintText = hint;
            T.Resume();
        });
    form.reset();
    qunsetenv("TAVLO60_DIR");
}
