// Pulling points onto the grid, onto angle steps and onto the snap points
// of other elements.
#include "schematic/sheet/Sheet.h"

#include "platform/KeyState.h"
#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"

#include <cmath>

void TSheet::SnapToGrid(const TFloatPoint& P, TFloatPoint& R) const
{
    const int g = GridSize;
    if (!GridSnap || g <= 0 || TKeyState::IsDown(VK_SHIFT)) {
        R = P;
        return;
    }
    // The origin's remainder on the grid keeps the origin's sign, as the
    // grid lines do.
    const float ox = OriginX - Trunc(OriginX / g) * g;
    const float oy = OriginY - Trunc(OriginY / g) * g;
    R.X = static_cast<float>(Round((P.X - ox) / g)) * g + ox;
    R.Y = static_cast<float>(Round((P.Y - oy) / g)) * g + oy;
}

void TSheet::SnapAngle(const TFloatPoint& M, const TFloatPoint& V, TFloatPoint& R) const
{
    if (AngleSnap <= 0 || TKeyState::IsDown(VK_CONTROL)) {
        R = M;
        return;
    }
    const double dx = static_cast<double>(M.X) - V.X;
    const double dy = static_cast<double>(M.Y) - V.Y;
    const double step = AngleSnap / 10.0;
    const double a = Round(VectorAngle(V, M) * 180.0 / Pi / step) * step;
    const double t = std::tan(a * Pi / 180.0);
    if (a == 90 || a == 270) R = TFloatPoint(V.X, M.Y);
    else if ((a > 45 && a < 135) || (a > 225 && a < 315))
        // Steep: the mouse's y stays.
        R = TFloatPoint(static_cast<float>(V.X - dy / t), M.Y);
    else
        // Flat: the mouse's x stays.
        R = TFloatPoint(M.X, static_cast<float>(V.Y - t * dx));
}

bool TSheet::SnapToConnectionPoint(TFloatPoint& P)
{
    // The elements snap within a distance in device pixels of this sheet.
    PrepareCanvas();
    size_t last = Elements.size();
    if ((Creating || DropSnapping) && last > 0) --last;
    const bool skipSelected = DragVertex >= 0 || MovingSelection || ToolMode == 10;
    for (size_t i = 0; i < last; ++i) {
        TElement* e = Elements[i].get();
        if (skipSelected && e->Selected) continue;
        if (DragSegment >= 0 && e == SegmentElement) continue;
        if (e->Background != EditBackground) continue;
        if (!e->SnapToPoint(P)) continue;
        if (!AttachedEnds || FindPointIndex(P, *AttachedEnds) < 0) return true;
    }
    return false;
}

int TSheet::FindPointIndex(const TFloatPoint& P, const TPointPtrList& List)
{
    for (size_t i = 0; i < List.size(); ++i)
        if (SameFloatPoint(P, *List[i])) return static_cast<int>(i);
    return -1;
}
