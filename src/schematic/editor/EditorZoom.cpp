// Zooming, scrolling and the tool mode of a sheet editor.
#include "schematic/editor/Editor.h"

#include <algorithm>
#include <cmath>

namespace {

// Tools 3, 7 and 12 place points on a crosshair.
bool UsesCrosshair(Byte Mode) { return Mode == 3 || Mode == 7 || Mode == 12; }

} // namespace

void TEditor::ApplyToolMode()
{
    if (ToolMode != 0) DeselectAll();
    // The tools' own cursor pictures are not drawn yet: every drawing tool
    // shows the cross until they are. The floating paste keeps its cursor.
    if (ToolMode == 0) Host().SetCursor(QCursor(Qt::ArrowCursor));
    else if (ToolMode != 10) Host().SetCursor(QCursor(Qt::CrossCursor));
    Crosshair->Enabled = UsesCrosshair(ToolMode) ? 1 : 0;
    if (Crosshair->Drawn) DrawCrosshair();
    Crosshair->Drawn = 0;
    if (RotateMode) {
        // The frame shows its resize handles again.
        const bool shown = FrameShown != 0;
        if (shown) HideSelectionFrame();
        RotateMode = 0;
        if (shown) ShowSelectionFrame();
    }
}

void TEditor::ScrollToPoint(const TFloatPoint& P)
{
    TPoint d;
    WorldToScreen(P, d);
    const TSize c = ClientSize();
    Host().SetScrollPosition(QPoint(d.X - c.cx / 2, d.Y - c.cy / 2));
    if (OnScrolled) OnScrolled(this, true, true);
}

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
    const double f = std::min(fx, fy);
    SetZoom(static_cast<float>(std::min(static_cast<double>(Zoom) * f, static_cast<double>(MaxZoom()))));
    if (Zoom < MinZoom) SetZoom(MinZoom);
    ScrollToPoint(TFloatPoint(R.X1 + (R.X2 - R.X1) / 2, R.Y1 + (R.Y2 - R.Y1) / 2));
}

void TEditor::ZoomToSheet()
{
    const TFloatRect r(0, 0, static_cast<float>(SheetWidth * 10 * 1.005), static_cast<float>(SheetHeight * 10 * 1.005));
    Host().ShowScrollBars(false);
    ZoomToRect(r);
    Host().ShowScrollBars(true);
}
