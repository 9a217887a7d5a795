// Dragging out a rectangle over a full sheet: one mouse move of the
// rectangle tool (its old image erased, the new one drawn, the status
// texts) on a sheet of 5,000 elements, beside drawing the rectangle twice
// in not-xor on the same back buffer.
#include "BenchHarness.h"
#include "DenseSheet.h"

#include "platform/Canvas.h"
#include "schematic/editor/Editor.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Rechteck.h"

namespace {

using TBenchHost = TFixedViewHost;

} // namespace

TM_BENCH(EditorRectangleDrag)
{
    const int count = B.Quick() ? 50 : 5000;
    TBenchHost host;
    TEditor e;
    e.SheetWidth = 420;
    e.SheetHeight = 297;
    e.SetHost(&host);
    e.SetZoom(0.4f);
    e.Elements = MakeDenseSheet(count);
    for (auto& el : e.Elements) e.InstallHooks(el.get());
    e.UpdateNow();
    e.ToolMode = 1;
    e.ApplyToolMode();
    // The drag from (100, 100) to corners that alternate, so that every
    // move changes the rectangle.
    e.MouseDown(mbLeft, ssLeft, 100, 100);
    int step = 0, plainStep = 0;
    // The plain side: the same rectangle, mapped as the sheet maps it,
    // drawn twice in not-xor by our canvas on a copy of the view's pixels.
    QImage plainImage = e.BackBuffer().copy();
    TPainterCanvas plainCanvas(&plainImage);
    plainCanvas.SetMapMode(MM_ISOTROPIC);
    plainCanvas.SetWindowExtEx(1000, 1000);
    plainCanvas.SetViewportExtEx(400, 400);
    plainCanvas.SetWindowOrgEx(0, 0);
    plainCanvas.SetViewportOrgEx(e.SheetLeft(), e.SheetTop());
    TRechteck plain;
    plain.SetRect(TFloatRect(250, 250, 2500, 2000));
    B.Note(std::to_string(count) + " elements; the sheet at zoom 0.4 in a 1600 x 1000 view");
    B.Compare(
        "rectangle tool: a mouse move while dragging", 3.0,
        [&](TBenchTimer&) {
            ++step;
            e.MouseMove(ssLeft, 1000 + (step & 1) * 7, 800 + (step & 1) * 5);
        },
        [&](TBenchTimer&) {
            ++plainStep;
            plain.SetRect(TFloatRect(250, 250, 2500 + (plainStep & 1) * 17.5f, 2000 + (plainStep & 1) * 12.5f));
            plainCanvas.Pen.Mode = pmNotXor;
            plain.Draw(plainCanvas);
            plain.Draw(plainCanvas);
            plainCanvas.Pen.Mode = pmCopy;
            KeepResult(plainImage.constBits());
        });
    // Every move redrew the image: the element follows the last corner.
    e.MouseUp(mbLeft, 0, 1000 + (step & 1) * 7, 800 + (step & 1) * 5);
    e.SetHost(nullptr);
}
