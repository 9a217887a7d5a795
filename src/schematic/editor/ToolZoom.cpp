// The zoom tool (6): a click zooms in a step about the point clicked, a
// rubber band zooms to the rectangle, the right button zooms out a step.
#include "schematic/editor/Editor.h"
#include "schematic/editor/EditorTools.h"
#include "schematic/objects/Geometry.h"

namespace {

// A rubber band narrower or lower than this (device pixels) is a click.
constexpr int kClickPixels = 6;
constexpr float kZoomStep = 1.4f;

class TZoomTool : public TEditorTool {
public:
    TEditorCursor Cursor() const override { return TEditorCursor::Lupe; }
    bool RightClickEndsTool() const override { return false; }

    void Press(TEditor& E, const TMouseInput&) override
    {
        TFloatPoint a;
        E.ScreenToWorld(E.DownPoint, a);
        E.Selector->Frame = TFloatRect(a.X, a.Y, a.X, a.Y);
        E.Selector->Active = 1;
    }

    void Release(TEditor& E, const TMouseInput& M) override
    {
        E.PrepareCanvas();
        if (E.Selector->Drawn) E.DrawFigure(E.Selector.get(), [&E](TCanvas& C) { E.Selector->Draw(C); }, &E.Selector->Drawn);
        E.Selector->Drawn = 0;
        E.Selector->Active = 0;
        TFloatRect r;
        NormalizeFloatRect(E.Selector->Frame, r);
        TPoint a, b;
        E.WorldToScreen(TFloatPoint(r.X1, r.Y1), a);
        E.WorldToScreen(TFloatPoint(r.X2, r.Y2), b);
        E.EraseDragFeedback();
        if (b.X - a.X >= kClickPixels && b.Y - a.Y >= kClickPixels) {
            E.ZoomToRect(r);
            return;
        }
        const float max = static_cast<float>(E.MaxZoom());
        if (E.Zoom >= max) return;
        TFloatPoint q;
        E.ScreenToWorld(TPoint(M.X, M.Y), q);
        const float z = kZoomStep * E.Zoom;
        E.SetZoom(max <= z ? max : z);
        E.ScrollToPoint(q);
    }

    void RightRelease(TEditor& E, const TMouseInput& M) override
    {
        // Compared as the zoom is kept: at the floor itself nothing happens.
        if (!(E.Zoom > TSheet::MinZoom)) return;
        TFloatPoint q;
        E.ScreenToWorld(TPoint(M.X, M.Y), q);
        const float z = E.Zoom / kZoomStep;
        E.EraseDragFeedback();
        E.SetZoom(z <= TSheet::MinZoom ? TSheet::MinZoom : z);
        E.ScrollToPoint(q);
    }
};

} // namespace

std::unique_ptr<TEditorTool> MakeZoomTool() { return std::make_unique<TZoomTool>(); }
