// Pulling points onto the grid, onto angle steps and onto the snap points
// of other elements.
#include "schematic/sheet/Sheet.h"

#include "platform/KeyState.h"
#include "platform/Numerics.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Linie.h"
#include "schematic/objects/Polyline.h"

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

void TSheet::SnapDeltaToGrid(const TFloatPoint& D, TFloatPoint& R) const
{
    const int g = GridSize;
    if (!GridSnap || g <= 0 || TKeyState::IsDown(VK_SHIFT)) {
        R = D;
        return;
    }
    R.X = static_cast<float>(Round(D.X / g)) * g;
    R.Y = static_cast<float>(Round(D.Y / g)) * g;
}

void TSheet::SnapToMagnetLines(const TFloatPoint& D, TFloatPoint& R) const
{
    R = D;
    if (MagnetLinesHidden || TKeyState::IsDown(VK_SHIFT)) return;
    double t = 20;
    if (GridSnap && GridSize * static_cast<double>(Zoom) > 20) t = Round(GridSize * static_cast<double>(Zoom));
    std::vector<TFloatPoint> candidates;
    if (DragVertex >= 0 && DragVertex < static_cast<int>(Changer->Points.size()))
        candidates.push_back(*Changer->Points[static_cast<size_t>(DragVertex)]);
    else {
        candidates.emplace_back(Sizer->Frame.X1, Sizer->Frame.Y1);
        candidates.emplace_back(Sizer->Frame.X2, Sizer->Frame.Y2);
    }
    for (const auto& l : VMagnetLines)
        for (const TFloatPoint& c : candidates) {
            const double e = (static_cast<double>(c.X) + D.X) - l->X;
            if (std::fabs(e * Zoom) < t) R.X = static_cast<float>(D.X - e);
        }
    for (const auto& l : HMagnetLines)
        for (const TFloatPoint& c : candidates) {
            const double e = (static_cast<double>(c.Y) + D.Y) - l->Y;
            if (std::fabs(e * Zoom) < t) R.Y = static_cast<float>(D.Y - e);
        }
}

TFloatPoint TSheet::SnapSelectionToGrid()
{
    TFloatPoint ref, off;
    bool have = false;
    auto offsetOf = [](TElement* E) {
        TFloatPoint o;
        if (auto* b = dynamic_cast<TBauteil*>(E)) o = b->RefOffset;
        else if (auto* g = dynamic_cast<TGruppe*>(E)) g->GetComponentOffset(o);
        return o;
    };
    for (const auto& e : Elements) {
        if (!e->Selected) continue;
        TFloatPoint r;
        e->GetRefPoint(r);
        if (!have || (r.X <= ref.X && r.Y < ref.Y)) {
            ref = r;
            off = offsetOf(e.get());
            have = true;
        }
    }
    if (!have) return TFloatPoint();
    TFloatPoint s;
    SnapToGrid(ref, s);
    const TFloatPoint d(s.X - ref.X - off.X, s.Y - ref.Y - off.Y);
    for (const auto& e : Elements)
        if (e->Selected) e->MoveBy(d);
    if (AttachedEnds)
        for (TFloatPoint* p : *AttachedEnds) *p = TFloatPoint(p->X + d.X, p->Y + d.Y);
    PrepareCanvas();
    ComputeSelectionFrame();
    return d;
}

void TSheet::CollectConnectionPoints()
{
    ConnectionPoints = std::make_unique<TPointPtrList>();
    AttachedEnds = std::make_unique<TPointPtrList>();
    AttachedOwners = std::make_unique<std::vector<TElement*>>();
    if (MoveConnectedEnds || ConnectionSnap)
        for (const auto& e : Elements)
            if (e->Selected) e->GetConnectionPoints(*ConnectionPoints);
    if (!MoveConnectedEnds || ToolMode == 10 || DropSnapping) return;
    for (const auto& e : Elements) {
        if (e->Selected || e->Background != EditBackground) continue;
        const size_t before = AttachedEnds->size();
        auto take = [this](TFloatPoint* P) {
            if (FindPointIndex(*P, *ConnectionPoints) >= 0) AttachedEnds->push_back(P);
        };
        if (auto* p = dynamic_cast<TPolyline*>(e.get())) {
            for (int i = 0; i < p->Points.Count(); ++i) take(p->Points.Ptr(i));
        } else if (auto* l = dynamic_cast<TLinie*>(e.get())) {
            take(&l->P1);
            take(&l->P2);
        } else if (auto* b = dynamic_cast<TBezier*>(e.get())) {
            if (b->Points.Count() > 0) {
                take(b->Points.Ptr(0));
                if (b->Points.Count() > 1) take(b->Points.Ptr(b->Points.Count() - 1));
            }
        }
        if (AttachedEnds->size() > before) AttachedOwners->push_back(e.get());
    }
}

void TSheet::EndConnectionLists()
{
    ConnectionPoints.reset();
    AttachedEnds.reset();
    AttachedOwners.reset();
}

bool TSheet::SnapSelectionConnections(TFloatPoint& D)
{
    TAnschluss_Marker::ClearPoints(ConnectionMarkers->Second);
    if (!ConnectionPoints) return false;
    bool found = false;
    const TFloatPoint d0 = D;
    for (TFloatPoint* c : *ConnectionPoints) {
        TFloatPoint t(c->X + d0.X, c->Y + d0.Y);
        if (found) t = TFloatPoint(c->X + D.X, c->Y + D.Y);
        const TFloatPoint t0 = t;
        if (!SnapToConnectionPoint(t)) continue;
        if (!found) {
            D = TFloatPoint(t.X - c->X, t.Y - c->Y);
            TAnschluss_Marker::AddPoint(ConnectionMarkers->Second, t);
            found = true;
        } else if (SameFloatPoint(t, t0)) {
            // This point meets a connection under the same displacement.
            TAnschluss_Marker::AddPoint(ConnectionMarkers->Second, t);
        }
    }
    return found;
}
