// The selection tool on a full sheet: one move step of 1,000 selected
// elements among 5,000 (the old image erased, the new one drawn) beside
// drawing those 1,000 twice in not-xor; select all and deselect all of
// 5,000 beside one full repaint of the view.
#include "BenchHarness.h"
#include "DenseSheet.h"

#include "platform/Canvas.h"
#include "schematic/editor/Editor.h"
#include "schematic/objects/ElementSettings.h"

namespace {

using TBenchHost = TFixedViewHost;

// The elements fill an A3 sheet's area; the sheet is larger, so that a
// selection spread over all of it still has room to move.
void Setup(TEditor& E, TBenchHost& Host, int Count)
{
    E.SheetWidth = 600;
    E.SheetHeight = 420;
    E.SetHost(&Host);
    E.SetZoom(0.35f);
    E.Elements = MakeDenseSheet(Count);
    for (auto& el : E.Elements) E.InstallHooks(el.get());
    E.UpdateNow();
}

// A device point where the element under the mouse is a selected one.
bool PointOnSelected(TEditor& E, TPoint& At)
{
    E.PrepareCanvas();
    for (const auto& el : E.Elements) {
        if (!el->Selected) continue;
        TRect r;
        el->GetDeviceRect(E.ActiveCanvas(), r);
        for (int y = r.Top; y <= r.Bottom; ++y)
            for (int x = r.Left; x <= r.Right; ++x)
                if (x > 20 && y > 20 && x < 1580 && y < 980 && E.ElementAt(TPoint(x, y)) == el.get()) {
                    At = TPoint(x, y);
                    return true;
                }
    }
    return false;
}

} // namespace

TM_BENCH(SelectionMove)
{
    const int count = B.Quick() ? 50 : 5000;
    const int moved = count / 5;
    const Byte savedSnap = ConnectionSnap;
    TBenchHost host;
    TEditor e;
    Setup(e, host, count);
    for (int i = 0; i < moved; ++i) e.Elements[static_cast<size_t>(i * 5)]->SetSelected(true);
    e.ShowSelectionFrame();
    TPoint at;
    if (!PointOnSelected(e, at)) return;
    // The plain side: the moved elements drawn twice in not-xor by our
    // canvas, mapped as the sheet maps them, on a copy of the view.
    QImage plainImage = e.BackBuffer().copy();
    TPainterCanvas plainCanvas(&plainImage);
    plainCanvas.SetMapMode(MM_ISOTROPIC);
    plainCanvas.SetWindowExtEx(1000, 1000);
    plainCanvas.SetViewportExtEx(350, 350);
    plainCanvas.SetWindowOrgEx(0, 0);
    plainCanvas.SetViewportOrgEx(0, 0);
    std::vector<TElement*> plain;
    for (const auto& el : e.Elements)
        if (el->Selected) plain.push_back(el.get());
    auto row = [&](const std::string& Name) {
        e.MouseDown(mbLeft, ssLeft, at.X, at.Y);
        e.MouseMove(ssLeft, at.X + 3, at.Y + 3);
        int step = 0;
        B.Compare(
            Name, 3.0,
            [&](TBenchTimer&) {
                ++step;
                e.MouseMove(ssLeft, at.X + 10 + (step & 1) * 12, at.Y + 10 + (step & 1) * 9);
            },
            [&](TBenchTimer&) {
                plainCanvas.Pen.Mode = pmNotXor;
                for (TElement* el : plain) el->Draw(plainCanvas);
                plainCanvas.Pen.Mode = pmNotXor;
                for (TElement* el : plain) el->Draw(plainCanvas);
                plainCanvas.Pen.Mode = pmCopy;
                KeepResult(plainImage.constBits());
            });
        e.MouseUp(mbLeft, 0, at.X, at.Y);
    };
    B.Note(std::to_string(moved) + " of " + std::to_string(count) +
           " elements selected; the sheet at zoom 0.35 in a 1600 x 1000 view");
    ConnectionSnap = 0;
    row("selection tool: a move step, connection snapping off");
    ConnectionSnap = 1;
    row("selection tool: a move step, connection snapping on");
    ConnectionSnap = savedSnap;
    e.SetHost(nullptr);
}

TM_BENCH(SelectAllNone)
{
    const int count = B.Quick() ? 50 : 5000;
    TBenchHost host;
    TEditor e;
    Setup(e, host, count);
    auto repaint = [&](TBenchTimer&) {
        e.InvalidateDeviceRect(TRect(0, 0, 1600, 1000));
        e.UpdateNow();
    };
    B.Note(std::to_string(count) + " elements in a 1600 x 1000 view");
    B.Compare(
        "select all", 3.0,
        [&](TBenchTimer& T) {
            T.Pause();
            e.DeselectAll();
            T.Resume();
            e.SelectAll();
        },
        repaint);
    B.Compare(
        "deselect all", 3.0,
        [&](TBenchTimer& T) {
            T.Pause();
            e.SelectAll();
            T.Resume();
            e.DeselectAll();
        },
        repaint);
    e.SetHost(nullptr);
}
