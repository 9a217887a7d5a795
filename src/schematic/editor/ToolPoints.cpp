// The tools that make an element point by point: lines (3), polygon (4)
// and Bezier curve (12). The element holds its fixed points and one moving
// point that follows the mouse; each press fixes the moving point and adds
// the next, the right button ends the element. Meanwhile Creating is set,
// the sheet leaves the element out of its painting and only its inverting
// image shows it.
#include "schematic/editor/Editor.h"
#include "schematic/editor/EditorTools.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/Polygon.h"
#include "schematic/objects/Polyline.h"

namespace {

TPointList& PointsOf(TElement& E)
{
    if (auto* p = dynamic_cast<TPolyline*>(&E)) return p->Points;
    if (auto* p = dynamic_cast<TPolygon*>(&E)) return p->Points;
    return static_cast<TBezier&>(E).Points;
}

class TPointTool : public TEditorTool {
public:
    explicit TPointTool(int Mode) : FMode(Mode) {}
    TEditorCursor Cursor() const override { return FMode == 4 ? TEditorCursor::Polygon : TEditorCursor::None; }
    bool UsesCrosshair() const override { return FMode != 4; }

    void Press(TEditor& E, const TMouseInput& M) override
    {
        if (!E.Creating) Begin(E, M);
        TPointList& pts = PointsOf(*E.Elements.back());
        if (FMode == 4) {
            // The image of a two-point polygon differs from that of three
            // points the last two of which coincide; the next move draws it.
            if (pts.Count() == 2) {
                if (E.NewElementShown) E.DrawNewElement();
                E.NewElementShown = 0;
            }
            pts.Add(pts.Last());
            return;
        }
        if (E.NewElementShown) E.DrawNewElement();
        pts.Add(pts.Last());
        E.DrawNewElement();
        E.NewElementShown = 1;
    }

    void Track(TEditor& E, const TMouseInput& M) override
    {
        if (E.Elements.empty()) return;
        TPointList& pts = PointsOf(*E.Elements.back());
        if (pts.Count() < 2) return;
        const TFloatPoint w = Target(E, M, pts[pts.Count() - 2]);
        if (w == pts.Last()) return;
        if (E.NewElementShown) E.DrawNewElement();
        if (E.DragScrolled) return;
        pts.Last() = w;
        E.DrawNewElement();
        E.NewElementShown = 1;
    }

    void FinishCreating(TEditor& E) override
    {
        if (E.Elements.empty()) return;
        TElement* e = E.Elements.back().get();
        TPointList& pts = PointsOf(*e);
        const int n = pts.Count();   // with the moving point
        if (FMode != 4) {
            // The crosshair comes back with the next move to another point.
            if (E.Crosshair->Drawn) E.DrawCrosshair();
            E.Crosshair->Drawn = 0;
        }
        if (E.NewElementShown) E.DrawNewElement();
        // Lines need 2 points, polygons 3, curves 4 + 3k.
        int keep = n - 1;
        if (FMode == 12 && keep >= 4) keep -= (keep - 4) % 3;
        const int least = FMode == 3 ? 2 : FMode == 4 ? 3 : 4;
        if (keep < least) {
            E.DiscardNewElement();
            return;
        }
        while (pts.Count() > keep) pts.Delete(pts.Count() - 1);
        E.SetElementSelected(e, true);
        E.PushUndo();
        E.ShowSelectionFrame();
        E.ShowNodeHandles();
        if (FMode != 4) E.UpdateNow();
    }

private:
    void Begin(TEditor& E, const TMouseInput& M)
    {
        E.DeselectAll();
        E.BeginChange();
        std::unique_ptr<TElement> e;
        if (FMode == 3) e = std::make_unique<TPolyline>();
        else if (FMode == 12) e = std::make_unique<TBezier>();
        else e = std::make_unique<TPolygon>();
        // Lines and curves start at the crosshair (on a connection when it
        // snapped to one); the polygon, without a crosshair, at the grid.
        PointsOf(*e).Add(FMode == 4 ? E.SnappedPoint(M.X, M.Y) : E.Crosshair->Point);
        e->OnAfterDraw = E.AfterDrawHook();
        if (E.EditBackground) e->SetBackground(true);
        E.Elements.push_back(std::move(e));
        E.Creating = 1;
        if (E.OnCreatingChange) E.OnCreatingChange(&E);
        E.NewElementShown = 0;
    }

    // Where the moving point goes for the mouse point M, V being the fixed
    // point before it.
    TFloatPoint Target(TEditor& E, const TMouseInput& M, const TFloatPoint& V) const
    {
        if (FMode != 4 && E.Crosshair->Box) return E.Crosshair->Point;
        TFloatPoint w = E.SnappedPoint(M.X, M.Y);
        if (FMode == 12) return w;
        TFloatPoint r;
        E.SnapAngle(w, V, r);
        return r;
    }

    int FMode;
};

} // namespace

std::unique_ptr<TEditorTool> MakePointTool(int Mode) { return std::make_unique<TPointTool>(Mode); }
