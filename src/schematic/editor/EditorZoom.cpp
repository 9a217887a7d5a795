// Zooming, scrolling and the tool mode of a sheet editor.
#include "schematic/editor/Editor.h"

#include "schematic/objects/ElementSettings.h"

#include <QCursor>

#include <algorithm>
#include <cmath>

void TEditor::ApplyToolMode()
{
    if (ToolMode != 0) DeselectAll();
    const TEditorTool& tool = Tool();
    // A tool that answers Unchanged keeps whatever cursor the sheet shows now.
    if (tool.Cursor() != TEditorCursor::Unchanged) Host().SetCursor(EditorCursor(tool.Cursor()));
    Crosshair->Enabled = tool.UsesCrosshair() ? 1 : 0;
    if (Crosshair->Drawn) DrawCrosshair();
    Crosshair->Drawn = 0;
    if (RotateMode) {
        // The frame shows its resize handles again.
        const bool shown = FrameShown != 0;
        // The frame is hidden while RotateMode still has its old value, so it comes off in the
        // form it was drawn in. Its state is saved first because hiding ends it.
        if (shown) HideSelectionFrame();
        RotateMode = 0;
        if (shown) ShowSelectionFrame();
    }
}

// Puts P in the middle of the view: a point at 1000 in a view 600 wide scrolls to 700. The
// conversion uses the current zoom, so SetZoom must run first.
void TEditor::ScrollToPoint(const TFloatPoint& P)
{
    TPoint d;
    WorldToScreen(P, d);
    const TSize c = ClientSize();
    Host().SetScrollPosition(QPoint(d.X - c.cx / 2, d.Y - c.cy / 2));
    if (OnScrolled) OnScrolled(this, true, true);
}

// Fits R into the view and centres it. The crosshair comes off first, while the old scale still
// applies.
void TEditor::ZoomToRect(const TFloatRect& R)
{
    if (Crosshair->Drawn) DrawCrosshair();
    Crosshair->Drawn = 0;
    TPoint a, b;
    WorldToScreen(TFloatPoint(R.X1, R.Y1), a);
    WorldToScreen(TFloatPoint(R.X2, R.Y2), b);
    // A rectangle without width or height is taken as one pixel.
    if (a.X == b.X) ++b.X;
    if (a.Y == b.Y) ++b.Y;
    const TSize c = ClientSize();
    const double fx = c.cx / std::abs(static_cast<double>(b.X) - a.X);
    const double fy = c.cy / std::abs(static_cast<double>(b.Y) - a.Y);
    // The smaller factor keeps both directions visible: 200 by 100 pixels in a view of 800 by 600
    // gives 4 and 6, so the zoom grows fourfold.
    const double f = std::min(fx, fy);
    SetZoom(static_cast<float>(std::min(static_cast<double>(Zoom) * f, static_cast<double>(MaxZoom()))));
    if (Zoom < MinZoom) SetZoom(MinZoom);
    ScrollToPoint(TFloatPoint(R.X1 + (R.X2 - R.X1) / 2, R.Y1 + (R.Y2 - R.Y1) / 2));
}

void TEditor::ZoomToSheet()
{
    // The sheet size is multiplied by 10 to get drawing units, plus half a percent of margin: a
    // width of 297 becomes 2984.85.
    const TFloatRect r(0, 0, static_cast<float>(SheetWidth * 10 * 1.005), static_cast<float>(SheetHeight * 10 * 1.005));
    // The bars are hidden during the fit so that ZoomToRect measures the view without them.
    Host().ShowScrollBars(false);
    ZoomToRect(r);
    Host().ShowScrollBars(true);
}

namespace {

// A rectangle widened by K percent of its size on each side, kept on the
// sheet.
TFloatRect Widened(const TFloatRect& R, double K, int SheetWidth, int SheetHeight)
{
    // With K at 5, a width of 200 gains 10 on each side, unless the sheet's edge cuts it short.
    const double mx = (static_cast<double>(R.X2) - R.X1) / 100 * K;
    const double my = (static_cast<double>(R.Y2) - R.Y1) / 100 * K;
    TFloatRect w;
    w.X1 = static_cast<float>(std::max(0.0, R.X1 - mx));
    w.X2 = static_cast<float>(std::min(static_cast<double>(SheetWidth) * 10, R.X2 + mx));
    w.Y1 = static_cast<float>(std::max(0.0, R.Y1 - my));
    w.Y2 = static_cast<float>(std::min(static_cast<double>(SheetHeight) * 10, R.Y2 + my));
    return w;
}

} // namespace

// The counterpart of ScrollToPoint: adds half the view to the scroll position and converts the
// result to drawing units.
TFloatPoint TEditor::ViewCentre() const
{
    const TSize c = ClientSize();
    TFloatPoint m;
    ScreenToWorld(TPoint(HostScrollX() + c.cx / 2, HostScrollY() + c.cy / 2), m);
    return m;
}

void TEditor::ZoomIn()
{
    if (Busy || Creating || !(MaxZoom() > Zoom)) return;
    // Read before SetZoom, since the same scroll position shows another part of the sheet at
    // another scale.
    const TFloatPoint m = ViewCentre();
    SetZoom(std::min(Zoom * 1.4f, static_cast<float>(MaxZoom())));
    ScrollToPoint(m);
}

void TEditor::ZoomOut()
{
    if (Busy || Creating || !(Zoom > 0.051f)) return;
    const TFloatPoint m = ViewCentre();
    const float z = Zoom / 1.4f;
    // The last step is shortened to end exactly at MinZoom.
    SetZoom(z <= MinZoom ? MinZoom : z);
    ScrollToPoint(m);
}

void TEditor::ZoomToElements()
{
    // A layer without elements has nothing to fit: the view stays.
    TFloatRect r;
    if (!GetLayerElementsBounds(r)) return;
    ZoomToRect(Widened(r, RefMarkerShown ? 20 : 5, SheetWidth, SheetHeight));
}

void TEditor::ZoomToSelection()
{
    // The frame is computed anew before it is read below; a result of 0 leaves the view alone.
    if (!FrameShown || ComputeSelectionFrame() == 0) return;
    ZoomToRect(Widened(Sizer->Frame, 5, SheetWidth, SheetHeight));
}

void TEditor::ScrollToSelection()
{
    if (!FrameShown) return;
    const TFloatRect& f = Sizer->Frame;
    ScrollToPoint(TFloatPoint(f.X1 + (f.X2 - f.X1) / 2, f.Y1 + (f.Y2 - f.Y1) / 2));
}

// Later tests override earlier ones: frame handles win over node handles, and those over magnet
// lines.
void TEditor::UpdateHoverCursor(int X, int Y)
{
    PrepareCanvas();
    TCanvas& c = ActiveCanvas();
    // The overlays' hit tests take points of the visible area.
    const int x = X - HostScrollX(), y = Y - HostScrollY();
    QCursor cursor(Qt::ArrowCursor);
    if (!MagnetLinesHidden && !MagnetLinesFixed) {
        for (auto it = VMagnetLines.rbegin(); it != VMagnetLines.rend(); ++it)
            if ((*it)->HitTest(c, x, y)) cursor = QCursor(Qt::SplitHCursor);
        for (auto it = HMagnetLines.rbegin(); it != HMagnetLines.rend(); ++it)
            if ((*it)->HitTest(c, x, y)) cursor = QCursor(Qt::SplitVCursor);
    }
    if (NodeHandlesShown && Changer->HandleAt(c, x, y) >= 0) cursor = EditorCursor(TEditorCursor::Changer);
    if (FrameShown) {
        const int h = Sizer->HandleAt(c, x, y, RotateMode != 0);
        // Only 0 to 7 name handles of the frame; other results keep the cursor found so far.
        if (h >= 0 && h < 8) cursor = HandleCursor(h, RotateMode != 0);
    }
    Host().SetCursor(cursor);
}

QCursor TEditor::HandleCursor(int Handle, bool Rotate)
{
    // Handles clockwise from the top-left corner: corners at even indices.
    if (Rotate) {
        // When rotating, corners turn the selection and the side handles shear it: 1 and 5 are top
        // and bottom, 3 and 7 right and left.
        if (Handle % 2 == 0) return EditorCursor(TEditorCursor::Drehen);
        return EditorCursor(Handle == 1 || Handle == 5 ? TEditorCursor::ScherenH : TEditorCursor::ScherenV);
    }
    // Opposite handles share a cursor, so 0 pairs with 4; 3 and 7 fall to the default.
    switch (Handle) {
    case 0:
    case 4: return QCursor(Qt::SizeFDiagCursor);
    case 1:
    case 5: return QCursor(Qt::SizeVerCursor);
    case 2:
    case 6: return QCursor(Qt::SizeBDiagCursor);
    default: return QCursor(Qt::SizeHorCursor);
    }
}
