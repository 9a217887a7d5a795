#include "schematic/objects/Bezier.h"

#include "platform/Colors.h"
#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/PointLists.h"
#include "schematic/objects/Polyline.h"

#include <algorithm>

TBezier::TBezier()
{
    TypeCode = etBezier;
    TBezier::LoadDefaults();
}

void TBezier::LoadDefaults() { LoadLineDefaults(*this); }

void TBezier::ForEachPoint(const std::function<void(TFloatPoint&)>& F) { ApplyToPoints(Points, F); }

int TBezier::DrawnCount() const
{
    const int n = Points.Count();
    return n < 4 ? 0 : (n - 4) / 3 * 3 + 4;
}

void TBezier::TraceCurve(TCanvas& Canvas)
{
    Canvas.SetMapMode(MM_TEXT);
    Canvas.SetViewportOrgEx(0, 0);
    Canvas.SetWindowOrgEx(0, 0);
    const int m = DrawnCount();
    if (m == 0) return;
    std::vector<TPoint> d;
    d.reserve(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) d.push_back(WorldToDevicePoint(Points[i]));
    Canvas.PolyBezier(d);
    // The ends follow the tangent, i.e. the neighbouring control point.
    DrawLineEnds(Canvas, Points, m, StartStyle, EndStyle, PfeilGroesse, LineWidth);
}

void TBezier::DrawCurve(TCanvas& Canvas)
{
    TraceCurve(Canvas);
    EndDraw();
}

void TBezier::Draw(TCanvas& Canvas)
{
    if (!Visible) return;
    if ((Selected || Canvas.Pen.Mode == pmNotXor) && Points.Count() >= 2) {
        // The control polygon, as a guide for dragging the control points.
        std::vector<TPoint> c;
        for (int i = 0; i < Points.Count(); ++i) {
            TPoint q;
            FloatPointToPoint(Points[i], q);
            c.push_back(q);
        }
        Canvas.Pen.Color = clSilver;
        Canvas.Pen.Width = 0;
        Canvas.Pen.Style = psDot;
        Canvas.Brush.Style = bsClear;
        Canvas.Polyline(c);
    }
    BeginDraw(Canvas);
    DrawCurve(Canvas);
}

TRegion TBezier::GetHandleRegion(TCanvas& Canvas)
{
    if (Points.Empty()) return TRegion();
    return DeviceSquareAround(Canvas, Points[0], 2);
}

TRegion TBezier::GetRegion(TCanvas& Canvas, bool Wide)
{
    TRegion r = GetHandleRegion(Canvas);
    const int tolerance = HitTolerance(Canvas, Wide);
    const int saved = Canvas.SaveDC();
    Canvas.SetPolyFillMode(WINDING);
    Canvas.Pen.Style = psSolid;
    // The curve is traced in device pixels, so the widening pen is the
    // world width (line plus tolerance on both sides) at the drawing scale.
    Canvas.Pen.Width = ScaleWidth(SatAdd(LineWidth, SatMul(2, tolerance)));
    Canvas.BeginPath();
    TraceCurve(Canvas);
    Canvas.EndPath();
    Canvas.WidenPath();
    r = r.Combined(Canvas.PathToRegion(), RGN_OR);
    Canvas.RestoreDC(saved);
    return r;
}

void TBezier::GetBounds(TCanvas& Canvas, TFloatRect& R)
{
    if (ControlPointBounds || Points.Empty()) {
        R = PointListBounds(Points);
        return;
    }
    const TRegion rgn = GetRegion(Canvas, false);
    if (rgn.IsEmpty()) {
        R = PointListBounds(Points);
        return;
    }
    const TRect l = Canvas.DPtoLP(rgn.Bounds());
    R = TFloatRect(static_cast<float>(std::min(l.Left, l.Right)), static_cast<float>(std::min(l.Top, l.Bottom)),
                   static_cast<float>(std::max(l.Left, l.Right)), static_cast<float>(std::max(l.Top, l.Bottom)));
}

void TBezier::GetDeviceRect(TCanvas& Canvas, TRect& R)
{
    TFloatRect b = PointListBounds(Points);
    const float half = static_cast<float>(LineWidth / 2.0);
    b = TFloatRect(b.X1 - half, b.Y1 - half, b.X2 + half, b.Y2 + half);
    BoundsToDeviceRect(Canvas, b, R);
}

void TBezier::GetPoints(TPointPtrList& List) { AppendPointPtrs(Points, List); }

void TBezier::GetConnectionPoints(TPointPtrList& List)
{
    if (Points.Empty()) return;
    List.push_back(Points.Ptr(0));
    if (Points.Count() > 1) List.push_back(Points.Ptr(Points.Count() - 1));
}

void TBezier::GetRefPoint(TFloatPoint& P)
{
    if (!Points.Empty()) P = Points[0];
}

bool TBezier::SnapToPoint(TFloatPoint& P)
{
    if (Points.Empty()) return false;
    return SnapToNearPoint(P, {Points.First(), Points.Last()});
}

void TBezier::SaveToStream(TStream& Stream)
{
    WriteCommon(Stream);
    WritePointList(Stream, Points);
    WriteLineStyle(Stream);
}

void TBezier::LoadFromStream(TStream& Stream)
{
    ReadCommon(Stream);
    ReadPointList(Stream, Points, false);
    ReadLineStyle(Stream, true, true);
}
