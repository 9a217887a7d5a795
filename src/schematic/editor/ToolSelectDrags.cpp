// The drags of the selection tool, one small state each.
#include "schematic/editor/ToolSelect.h"

#include "platform/Numerics.h"
#include "schematic/editor/Editor.h"
#include "schematic/objects/Geometry.h"

#include <cmath>

namespace {

// Turns a world distance into device pixels, rounding each axis on its own; the drags use it to
// shift DownPoint after a snap. At Zoom 2 a distance of (3, -1) gives (6, -2).
TPoint Scaled(const TFloatPoint& D, float Zoom)
{
    return TPoint(Round(static_cast<double>(D.X) * Zoom), Round(static_cast<double>(D.Y) * Zoom));
}

// A mouse distance in device pixels as whole world units.
float WholeUnits(const TEditor& E, int Pixels)
{
    // The zoom must not be zero. Ten pixels at Zoom 3 are 3.33 units and count as 3, so mouse
    // steps below half a unit change nothing.
    return static_cast<float>(Round(Pixels / static_cast<double>(E.Zoom)));
}

TFloatPoint Minus(const TFloatPoint& A, const TFloatPoint& B) { return TFloatPoint(A.X - B.X, A.Y - B.Y); }

// Grid, then magnet lines.
void SnapDelta(TEditor& E, TFloatPoint& D)
{
    // D is both input and result. The magnet lines get the grid's result, not the raw distance, so
    // they have the last word.
    TFloatPoint g, m;
    E.SnapDeltaToGrid(D, g);
    E.SnapToMagnetLines(g, m);
    D = m;
}

// ---------------------------------------------------------------- the selection

class TMoveDrag : public TSelectDrag {
public:
    void Move(TEditor& E, const TMouseInput& M) override
    {
        // AwaitingFirstMove stays set until the end of this pass, because the tests further down
        // must still recognise the first move. The undo step is pushed before the elements are
        // hidden and the selection is snapped; a grabbed label and the floating paste push none
        // here.
        if (E.AwaitingFirstMove) {
            E.CollectConnectionPoints();
            if (!E.LabelGrabbed && E.ToolMode != 10) E.PushUndo();
            if (E.ToolMode != 10) E.HideDraggedElements();
            const TFloatPoint d0 = E.SnapSelectionToGrid();
            const TPoint s = Scaled(d0, E.Zoom);
            // The press point moves by the same offset as the selection, in pixels. Later
            // distances are measured from it, so without this the snap would be counted again as
            // mouse movement.
            E.DownPoint = TPoint(E.DownPoint.X + s.X, E.DownPoint.Y + s.Y);
            E.DragDelta = TFloatPoint();
            E.StartDragImages();
        }
        TFloatPoint d(WholeUnits(E, M.X - E.DownPoint.X), WholeUnits(E, M.Y - E.DownPoint.Y));
        E.KeepFrameOnSheet(d);
        // With ConnectionSnap on, a connection is first sought at the free distance and, failing
        // that, once more from the snapped one. The second result is not checked, since the
        // snapped distance is the fallback. Without ConnectionPoints the distance stays as
        // KeepFrameOnSheet left it.
        if (!ConnectionSnap) SnapDelta(E, d);
        else if (E.ConnectionPoints && !E.SnapSelectionConnections(d)) {
            SnapDelta(E, d);
            E.SnapSelectionConnections(d);
        }
        // The first pass goes on even with an unchanged distance, so that the image gets drawn
        // once.
        if (d == E.DragDelta && !E.AwaitingFirstMove) return;
        // After a real move the frame shows resize handles.
        if (!E.AwaitingFirstMove) E.RotateMode = 0;
        // Drawing a shown image again at its old distance removes it, so this must run before
        // DragDelta takes the new value.
        if (E.MoveImageShown) E.DrawMoveImage(E.DragDelta);
        // While DragScrolled is set the old distance is kept as well; the segment and vertex drags
        // store the new one and skip only the drawing.
        if (!E.DragScrolled) {
            E.DragDelta = d;
            E.DrawMoveImage(d);
        }
        E.AwaitingFirstMove = 0;
        E.ShowConnectionMarks();
    }

    void Release(TEditor& E) override { E.FinishMove(); }
};

// ---------------------------------------------------------------- one segment

class TSegmentDrag : public TSelectDrag {
public:
    void Move(TEditor& E, const TMouseInput& M) override
    {
        if (E.AwaitingFirstMove) {
            // The undo step has to come before the segment's points are written through their
            // pointers below.
            E.PushUndo();
            E.PrepareCanvas();
            TElement* s = E.SegmentElement;
            // Visible is off only for the repaint that UpdateNow forces. The canvas then lacks the
            // segment's element while the inverting image stands in for it, and the element itself
            // ends up visible again.
            s->Visible = 0;
            E.InvalidateElement(s);
            E.UpdateNow();
            s->Visible = 1;
            E.AwaitingFirstMove = 0;
            // The segment keeps its shape with its start on the grid.
            const TFloatPoint p = *E.SegmentStart;
            TFloatPoint g;
            E.SnapToGrid(p, g);
            // The same offset is taken from both ends. A start at (12, 10) with its grid point at
            // (10, 10) gives (2, 0), so an end at (20, 10) goes to (18, 10) and length and
            // direction stay.
            const TFloatPoint off = Minus(p, g);
            *E.SegmentStart = g;
            *E.SegmentEnd = Minus(*E.SegmentEnd, off);
            const TPoint o = Scaled(off, E.Zoom);
            E.DownPoint = TPoint(E.DownPoint.X - o.X, E.DownPoint.Y - o.Y);
            // The distance counts from the mouse position of this first move, not from the press,
            // and so begins at zero.
            E.ScreenToWorld(TPoint(M.X, M.Y), E.DragStart);
            E.DragDelta = TFloatPoint();
            E.StartDragImages();
            // Drawn here because the comparison with DragDelta below returns early while the
            // distance is still zero.
            E.DrawSegmentImage(E.DragDelta);
        }
        TFloatPoint w;
        E.ScreenToWorld(TPoint(M.X, M.Y), w);
        TFloatPoint d = Minus(w, E.DragStart);
        if (ConnectionSnap) {
            // The segment's two points look for connections while it moves.
            auto saved = std::move(E.ConnectionPoints);
            // SnapSelectionConnections works on E.ConnectionPoints, so the list is swapped for one
            // holding pointers to the two ends. The saved list must be back before the early
            // return below.
            E.ConnectionPoints = std::make_unique<TPointPtrList>(TPointPtrList{E.SegmentStart, E.SegmentEnd});
            if (!E.SnapSelectionConnections(d)) {
                SnapDelta(E, d);
                E.SnapSelectionConnections(d);
            }
            E.ConnectionPoints = std::move(saved);
        } else {
            SnapDelta(E, d);
        }
        if (d == E.DragDelta) return;
        if (E.SegmentImageShown) E.DrawSegmentImage(E.DragDelta);
        E.DragDelta = d;
        if (!E.DragScrolled) E.DrawSegmentImage(d);
        E.ShowConnectionMarks();
    }

    void Release(TEditor& E) override { E.FinishSegmentDrag(); }
};

// ---------------------------------------------------------------- one node

class TVertexDrag : public TSelectDrag {
public:
    void Move(TEditor& E, const TMouseInput& M) override
    {
        // A negative DragVertex becomes a huge unsigned value, so the one comparison rejects -1 as
        // well as an index past the end.
        const auto v = static_cast<size_t>(E.DragVertex);
        if (v >= E.Changer->Points.size()) return;
        if (E.AwaitingFirstMove) {
            E.PushUndo();
            E.HideDraggedElements();
            E.AwaitingFirstMove = 0;
            TFloatPoint* p = E.Changer->Points[v];
            TFloatPoint g;
            E.SnapToGrid(*p, g);
            const TPoint o = Scaled(Minus(*p, g), E.Zoom);
            *p = g;
            E.DownPoint = TPoint(E.DownPoint.X - o.X, E.DownPoint.Y - o.Y);
            // Unlike the segment drag, the distance counts from the snapped node itself, so the
            // node goes to the mouse position rather than keeping its offset from it.
            E.DragStart = g;
            E.DragDelta = TFloatPoint();
            E.StartDragImages();
            E.DrawVertexImage(E.DragDelta);
        }
        TFloatPoint w;
        E.ScreenToWorld(TPoint(M.X, M.Y), w);
        bool found = false;
        if (ConnectionSnap) {
            // The connection is sought near the mouse first, then near the mouse's grid point.
            found = E.SnapToConnectionPoint(w);
            if (!found) {
                TFloatPoint g;
                E.SnapToGrid(w, g);
                w = g;
                found = E.SnapToConnectionPoint(w);
            }
        }
        TFloatPoint d = Minus(w, E.DragStart);
        // A connection found is used exactly; snapping to grid or magnet lines could pull the node
        // off it again.
        if (!found) SnapDelta(E, d);
        if (d == E.DragDelta) return;
        if (E.VertexImageShown) E.DrawVertexImage(E.DragDelta);
        E.DragDelta = d;
        if (!E.DragScrolled) E.DrawVertexImage(d);
        // The marks are rebuilt on each change of distance, so a connection the node has left
        // loses its mark.
        TAnschluss_Marker::ClearPoints(E.ConnectionMarkers->Second);
        if (found) TAnschluss_Marker::AddPoint(E.ConnectionMarkers->Second, w);
        E.ShowConnectionMarks();
    }

    void Release(TEditor& E) override { E.FinishVertexDrag(); }
};

// ---------------------------------------------------------------- frame handles

class THandleDrag : public TSelectDrag {
public:
    void Move(TEditor& E, const TMouseInput& M) override
    {
        // An edge handle takes the Resize path even in RotateMode; only the other handles turn the
        // selection.
        if (E.RotateMode && !E.EdgeHandle) Rotate(E, M);
        else Resize(E, M);
    }

    void Release(TEditor& E) override { E.FinishHandleDrag(); }

private:
    static void Resize(TEditor& E, const TMouseInput& M)
    {
        TFloatPoint w, d;
        E.ScreenToWorld(TPoint(M.X - E.DownPoint.X, M.Y - E.DownPoint.Y), w);
        E.SnapDeltaToGrid(w, d);
        d = TFloatPoint(static_cast<float>(Round(d.X)), static_cast<float>(Round(d.Y)));
        // This test precedes the first-move setup, so no undo step is pushed and nothing is hidden
        // until the snapped distance differs from DragDelta.
        if (d == E.DragDelta) return;
        if (E.AwaitingFirstMove) {
            E.PushUndo();
            E.HideDraggedElements();
            E.AwaitingFirstMove = 0;
            E.StartDragImages();
        }
        if (E.HandleImageShown) E.DrawHandleImage(E.DragDelta);
        E.DragDelta = d;
        if (!E.DragScrolled) E.DrawHandleImage(d);
    }

    static void Rotate(TEditor& E, const TMouseInput& M)
    {
        TFloatPoint w;
        E.ScreenToWorld(TPoint(M.X, M.Y), w);
        if (E.AwaitingFirstMove) {
            E.StartAngle = VectorAngle(E.RotationCentre, w);
            E.RotationAngle = E.StartAngle;
            E.PushUndo();
            E.HideDraggedElements();
            E.AwaitingFirstMove = 0;
            E.StartDragImages();
        }
        // The turn is the start angle minus the current one: from 30 to 10 degrees makes 20 before
        // snapping. The angles are in radians, and Ctrl is handed on to the snapping.
        const double a =
            TSheet::SnapRotationAngle(E.StartAngle - VectorAngle(E.RotationCentre, w), (M.Shift & ssCtrl) != 0);
        // The mark follows every mouse move, even when the turn is too small to redraw the image.
        // It is removed at the stored RotationMousePoint, which is replaced only afterwards.
        if (E.RotationMarkShown) E.DrawRotationMark(E.RotationMousePoint);
        // Turns of up to 0.05 degrees are skipped to spare redraws, unless no image is shown yet,
        // as on the first move.
        if (std::fabs(a - E.RotationAngle) > 0.05 * Pi / 180.0 || !E.HandleImageShown) {
            if (E.HandleImageShown) E.DrawHandleImage(E.DragDelta);
            E.RotationAngle = a;
            // During a turn DragDelta holds the mouse's world point, not a distance.
            E.DragDelta = w;
            if (!E.DragScrolled) E.DrawHandleImage(w);
        }
        E.RotationMousePoint = w;
        E.DrawRotationMark(w);
    }
};

// ---------------------------------------------------------------- magnet lines

class TMagnetLineDrag : public TSelectDrag {
public:
    void Move(TEditor& E, const TMouseInput& M) override
    {
        // Each grabbed line's image follows the mouse on the grid.
        auto follow = [&E](auto* L, auto Place) {
            if (!L) return;
            E.PrepareCanvas();
            auto draw = [L](TCanvas& C) { L->DrawXor(C); };
            // A second XOR drawing removes the first, so it must happen before Place changes the
            // position.
            if (E.FigureShown(L)) E.DrawFigure(L, draw);
            Place(*L);
            E.DrawFigure(L, draw);
        };
        follow(Line(E.VMagnetLines, E.DragVLine), [&](THilfsl_V& L) {
            TFloatPoint g;
            // Only PrevX changes during the drag. X keeps the original position, so the whole
            // distance from the press is added each time: X 100 and 30 pixels at Zoom 2 give 115
            // before the grid.
            E.SnapToGrid(TFloatPoint(WholeUnits(E, M.X - E.DownPoint.X) + L.X, 0), g);
            L.PrevX = g.X;
        });
        follow(Line(E.HMagnetLines, E.DragHLine), [&](THilfsl_H& L) {
            TFloatPoint g;
            E.SnapToGrid(TFloatPoint(0, WholeUnits(E, M.Y - E.DownPoint.Y) + L.Y), g);
            L.PrevY = g.Y;
        });
    }

    // One undo step for both lines of a crossing. A line dragged off the
    // sheet takes the marked lines with it; the other line is not touched
    // after that.
    void Release(TEditor& E) override
    {
        // Both lines must be looked up before the indices are reset.
        THilfsl_V* v = Line(E.VMagnetLines, E.DragVLine);
        THilfsl_H* h = Line(E.HMagnetLines, E.DragHLine);
        E.DragVLine = E.DragHLine = -1;
        if (!v && !h) return;
        E.PushUndo();
        E.PrepareCanvas();
        TCanvas& c = E.ActiveCanvas();
        auto land = [&](auto* L, auto Apply) {
            if (!L) return;
            if (E.FigureShown(L)) E.DrawFigure(L, [L](TCanvas& C) { L->DrawXor(C); });
            TRect r;
            // The rectangle is taken before and after Apply, so that both the old and the new
            // place are repainted.
            L->GetDeviceRect(c, r);
            E.InvalidateDeviceRect(r);
            Apply(*L);
            L->GetDeviceRect(c, r);
            E.InvalidateDeviceRect(r);
        };
        land(v, [](THilfsl_V& L) { L.X = L.PrevX; });
        land(h, [](THilfsl_H& L) { L.Y = L.PrevY; });
        E.UpdateNow();
        // The lower edge belongs to the sheet, the upper does not: with SheetWidth 200 a line at 0
        // stays and one at 2000 is off.
        const bool off = (v && (v->X < 0 || !(v->X < E.SheetWidth * 10.0f))) ||
                         (h && (h->Y < 0 || !(h->Y < E.SheetHeight * 10.0f)));
        if (off) E.DeleteMagnetLines(true);
    }

private:
    template <typename L>
    static auto Line(std::vector<std::unique_ptr<L>>& Lines, int Index) -> L*
    {
        // The list keeps ownership. An index of -1, meaning no line grabbed, gives null, which the
        // callers skip.
        return Index >= 0 && Index < static_cast<int>(Lines.size()) ? Lines[static_cast<size_t>(Index)].get() : nullptr;
    }
};

// ---------------------------------------------------------------- the reference marker

class TMarkerDrag : public TSelectDrag {
public:
    void Move(TEditor& E, const TMouseInput& M) override
    {
        TRPos* r = E.RefMarker;
        if (!r) return;
        // Point stays put until the release, so the full distance from the press is added each
        // time, here without rounding to whole units before the grid snap.
        const TFloatPoint p(static_cast<float>((M.X - E.DownPoint.X) / static_cast<double>(E.Zoom) + r->Point.X),
                            static_cast<float>((M.Y - E.DownPoint.Y) / static_cast<double>(E.Zoom) + r->Point.Y));
        TFloatPoint s;
        E.SnapToGrid(p, s);
        if (s == r->PrevPoint && E.FigureShown(r)) return;
        E.PrepareCanvas();
        auto draw = [r](TCanvas& C) { r->DrawXor(C); };
        if (E.FigureShown(r)) E.DrawFigure(r, draw);
        r->PrevPoint = s;
        E.DrawFigure(r, draw);
    }

    void Release(TEditor& E) override
    {
        TRPos* r = E.RefMarker;
        E.RefMarkerGrabbed = 0;
        // No image shown means there is no dragged position to take over, so a plain click leaves
        // the marker where it is.
        if (!r || !E.FigureShown(r)) return;
        E.PrepareCanvas();
        TCanvas& c = E.ActiveCanvas();
        E.DrawFigure(r, [r](TCanvas& C) { r->DrawXor(C); });
        TRect old;
        r->GetDeviceRect(c, old);
        // The repaint area gets one pixel more on each side, for the old place and the new.
        InflateRect(old, 1, 1);
        E.InvalidateDeviceRect(old);
        r->Point = r->PrevPoint;
        TRect now;
        r->GetDeviceRect(c, now);
        InflateRect(now, 1, 1);
        E.InvalidateDeviceRect(now);
        E.UpdateNow();
    }
};

} // namespace

// The drag classes have no fields of their own; all progress is kept on the editor, and the caller
// owns the object returned.
std::unique_ptr<TSelectDrag> MakeMoveDrag() { return std::make_unique<TMoveDrag>(); }
std::unique_ptr<TSelectDrag> MakeSegmentDrag() { return std::make_unique<TSegmentDrag>(); }
std::unique_ptr<TSelectDrag> MakeVertexDrag() { return std::make_unique<TVertexDrag>(); }
std::unique_ptr<TSelectDrag> MakeHandleDrag() { return std::make_unique<THandleDrag>(); }
std::unique_ptr<TSelectDrag> MakeMagnetLineDrag() { return std::make_unique<TMagnetLineDrag>(); }
std::unique_ptr<TSelectDrag> MakeMarkerDrag() { return std::make_unique<TMarkerDrag>(); }
