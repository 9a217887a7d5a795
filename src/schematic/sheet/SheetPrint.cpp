#include "schematic/sheet/Sheet.h"

#include "platform/Numerics.h"
#include "schematic/objects/ElementSettings.h"

#include <algorithm>

namespace {
// PrintRender is process-wide: whatever happens inside the call, the next
// screen paint must draw texts the normal way again.
struct TPrintRenderScope {
    TPrintRenderScope() { PrintRender = 1; }
    ~TPrintRenderScope() { PrintRender = 0; }
    TPrintRenderScope(const TPrintRenderScope&) = delete;
    TPrintRenderScope& operator=(const TPrintRenderScope&) = delete;
};
} // namespace

void TSheet::PrintTo(TCanvas& ACanvas, const TPoint& At, float ScaleX, float ScaleY, const TPoint& Shift,
                     bool ShowPaper, bool /*Preview*/, TPrintPaper* Paper)
{
    PrintCanvas = &ACanvas;
    PrintScaleX = ScaleX;
    PrintScaleY = ScaleY;
    PrintAt = At;
    PrintShift = Shift;
    TPrintRenderScope rendering;
    PrepareCanvas();
    TCanvas& c = ACanvas;
    if (ShowPaper && Paper) {
        TRegion kept;
        const bool hadClip = c.GetClipRgn(kept);
        // The clip box in device pixels, widened from the page view to the
        // paper shape less one pixel all round.
        const TRect page = Paper->PageRect();
        const TRect paper = Paper->PaperRect();
        TRect b = c.EffectiveClip().Bounds();
        b.Left = SatAdd(SatSub(b.Left, SatSub(page.Left, paper.Left)), 1);
        b.Right = SatSub(SatSub(b.Right, SatSub(page.Right, paper.Right)), 1);
        b.Top = SatAdd(SatSub(b.Top, SatSub(page.Top, paper.Top)), 1);
        b.Bottom = SatSub(SatSub(b.Bottom, SatSub(page.Bottom, paper.Bottom)), 1);
        const TRegion widened = CreateRectRgn(b.Left, b.Top, std::max(b.Left, b.Right), std::max(b.Top, b.Bottom));
        c.SelectClipRgn(&widened);
        c.Brush = TBrush();
        c.Brush.Color = clWhite;
        c.FillRect(c.DPtoLP(b));
        c.SelectPalette(&ScreenPalette);
        c.Brush.Color = PaletteIndex(1);
        const TRect sheet(0, 0, SatMul(SheetWidth, 10), SatMul(SheetHeight, 10));
        c.FillRect(sheet);
        c.Pen = TPen();
        c.Pen.Style = psDot;
        c.Pen.Width = 1;
        c.Pen.Color = 0xC0C0C0;
        c.Brush.Style = bsClear;
        c.Rectangle(sheet.Left, sheet.Top, sheet.Right, sheet.Bottom);
        c.Brush.Style = bsSolid;
        c.Pen.Style = psSolid;
        c.SelectClipRgn(hadClip ? &kept : nullptr);
        Paper->PaintFrame();
        PrepareCanvas();
    }
    DrawScaleX = ScaleX;
    DrawScaleY = ScaleY;
    // Both layers, whatever is being edited, and no clip test: the printer
    // takes every element.
    for (size_t i = 0; i < Elements.size(); ++i) Elements[i]->Draw(c);
}
