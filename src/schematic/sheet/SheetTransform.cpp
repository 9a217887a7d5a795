// Turning, scaling, mirroring and shearing the selection: the commands,
// and the arithmetic the mouse drags of the selection frame share with
// them.
#include "schematic/sheet/Sheet.h"

#include "platform/Numerics.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Geometry.h"

#include <cmath>

// Turns the drag distance D of a frame handle into factors: shear factors for an edge handle in
// rotate mode, where 0 means none, otherwise scale factors, where 1 means none. By the tests below
// the handles run clockwise from 0 at the top left, with the even numbers at the corners, 1 on
// top, 3 right, 5 at the bottom and 7 left.
void TSheet::ComputeHandleFactors(const TFloatPoint& D, TFloatPoint& F) const
{
    const TFloatRect& r = Sizer->Frame;
    const double w = static_cast<double>(r.X2) - r.X1;
    const double h = static_cast<double>(r.Y2) - r.Y1;
    double dx = Round(D.X), dy = Round(D.Y);
    const int k = DragHandle;
    if (RotateMode && EdgeHandle) {
        double fx = 0, fy = 0;
        // A drag of 20 along the bottom edge of a frame 100 high gives 0.2. The top edge has the
        // opposite sign, and a frame without height keeps 0 rather than dividing by zero.
        if (h > 0) {
            if (k == 1) fx = -dx / h;
            if (k == 5) fx = dx / h;
        }
        if (w > 0) {
            if (k == 3) fy = dy / w;
            if (k == 7) fy = -dy / w;
        }
        F = TFloatPoint(static_cast<float>(fx), static_cast<float>(fy));
        return;
    }
    // The frame keeps at least 5 units each way.
    if ((k == 0 || k == 6 || k == 7) && w - 5 < dx) dx = w - 5;
    if ((k == 2 || k == 3 || k == 4) && w - 5 < -dx) dx = 5 - w;
    if ((k == 0 || k == 1 || k == 2) && h - 5 < dy) dy = h - 5;
    if ((k == 4 || k == 5 || k == 6) && h - 5 < -dy) dy = 5 - h;
    double fy = 1, fx = 1;
    // Dragging the top edge of a frame 100 high down by 200 was limited to 95 above, so the factor
    // is 0.05. Handles 3 and 7 get a value here too, which the end of the method sets back to 1.
    if (h > 0) fy = k <= 3 ? (h - dy) / h : (h + dy) / h;
    if (w > 0) fx = (k == 0 || k == 1 || k == 6 || k == 7) ? (w - dx) / w : (w + dx) / w;
    if (k == 0 || k == 2 || k == 4 || k == 6) {
        // A corner scales both ways by the vertical factor.
        if (w == 0) fy = 1;
        else fx = fy;
    }
    if (k == 1 || k == 5) fx = 1;
    if (k == 3 || k == 7) fy = 1;
    F = TFloatPoint(static_cast<float>(fx), static_cast<float>(fy));
}

double TSheet::SnapRotationAngle(double A, bool Fine)
{
    const double degrees = RotateAngleSnap > 0 && !Fine ? RotateAngleSnap / 10.0 : 0.1;
    const double s = degrees * Pi / 180.0;
    // With a snap of 150 the step is 15 degrees, so 23 degrees, or 1.53 steps, becomes 30.
    return static_cast<double>(Round(A / s)) * s;
}

void TSheet::KeepFrameOnSheet(TFloatPoint& D) const
{
    const TFloatRect& f = Sizer->Frame;
    const float w = SheetWidth * 10.0f, h = SheetHeight * 10.0f;
    if (f.X1 + D.X < 0) D.X = -f.X1;
    if (f.Y1 + D.Y < 0) D.Y = -f.Y1;
    // These tests come last, so for a frame larger than the sheet the right and bottom edges are
    // the ones that end up on the border.
    if (f.X2 + D.X > w) D.X = w - f.X2;
    if (f.Y2 + D.Y > h) D.Y = h - f.Y2;
}

void TSheet::ScaleSelectionBy(double Percent)
{
    // Scaling by 100 % or scaling nothing changes nothing.
    if (Busy || Percent == 100.0 || !HasSelection()) return;
    PushUndo();
    if (NodeHandlesShown) HideNodeHandles();
    if (FrameShown) HideSelectionFrame();
    Sizer->GetAnchorPoint(4, AnchorPoint);
    const double f = Percent / 100.0;
    for (const auto& e : Elements) {
        if (!e->Selected) continue;
        // Invalidated before and after the change, since the old and the new place both need
        // repainting.
        InvalidateElement(e.get());
        e->Scale(AnchorPoint, f, f);
        InvalidateElement(e.get());
    }
    UpdateNow();
    ShowNodeHandles();
    ShowSelectionFrame();
    if (OnChange) OnChange(this);
}

namespace {

// Turns and mirrors take the frame's centre on the grid once and keep it
// for the commands that follow.
template <typename Turn>
void TurnSelection(TSheet& S, Turn&& M)
{
    if (S.Busy || !S.HasSelection()) return;
    S.PushUndo();
    if (S.NodeHandlesShown) S.HideNodeHandles();
    if (S.FrameShown) S.HideSelectionFrame();
    // The frame of a turned selection can have another centre; taking it anew each time would let
    // repeated turns wander.
    if (!S.RotationCentreFixed) {
        TFloatPoint c;
        S.Sizer->GetCenter(c);
        S.SnapToGrid(c, S.RotationCentre);
        S.RotationCentreFixed = 1;
    }
    for (const auto& e : S.Elements) {
        if (!e->Selected) continue;
        S.InvalidateElement(e.get());
        M(*e, S.RotationCentre);
        S.InvalidateElement(e.get());
    }
    S.UpdateNow();
    S.ShowNodeHandles();
    S.ShowSelectionFrame();
    S.RotationCentreFixed = 1;
    if (S.OnChange) S.OnChange(&S);
}

} // namespace

void TSheet::RotateSelection(double Angle)
{
    // Returning here keeps a turn by nothing from pushing an undo step.
    if (Angle == 0.0) return;
    TurnSelection(*this, [Angle](TElement& E, const TFloatPoint& C) { E.Rotate(C, Angle * Pi / 180.0); });
}

void TSheet::MirrorHorizontal()
{
    TurnSelection(*this, [](TElement& E, const TFloatPoint& C) { E.MirrorH(C); });
}

void TSheet::MirrorVertical()
{
    TurnSelection(*this, [](TElement& E, const TFloatPoint& C) { E.MirrorV(C); });
}

// Takes hold of the vertical and the horizontal magnet line at the point. The two are searched
// separately, so a crossing can give both.
bool TSheet::MagnetLineAt(int X, int Y)
{
    if (MagnetLinesHidden || MagnetLinesFixed) return false;
    PrepareCanvas();
    TCanvas& c = ActiveCanvas();
    // The line's look follows its mark: it is repainted where it lies.
    auto grab = [&](auto& Lines, int& Index, auto Position, auto SetDragPosition) {
        // The loop goes on after a hit to take the mark off the other lines. The hit with the
        // highest index counts, and an index already set on entry prevents any.
        for (int i = static_cast<int>(Lines.size()) - 1; i >= 0; --i) {
            auto& l = *Lines[static_cast<size_t>(i)];
            const bool hit = Index < 0 && l.HitTest(c, X, Y);
            if (hit) {
                Index = i;
                SetDragPosition(l, Position(l));
            }
            const Byte marked = hit ? 1 : 0;
            if (l.Marked != marked) {
                l.Marked = marked;
                TRect r;
                l.GetDeviceRect(c, r);
                InvalidateDeviceRect(r);
            }
        }
    };
    grab(VMagnetLines, DragVLine, [](const THilfsl_V& L) { return L.X; },
         [](THilfsl_V& L, float P) { L.PrevX = P; });
    grab(HMagnetLines, DragHLine, [](const THilfsl_H& L) { return L.Y; },
         [](THilfsl_H& L, float P) { L.PrevY = P; });
    UpdateNow();
    return DragVLine >= 0 || DragHLine >= 0;
}
