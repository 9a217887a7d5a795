#include "schematic/objects/Bezier.h"

#include "platform/Colors.h"
#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/PointLists.h"
#include "schematic/objects/Polyline.h"

#include <algorithm>
#include <cmath>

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

bool TBezier::GetOuterBounds(TCanvas& Canvas, TFloatRect& R)
{
    // Without the region GetBounds is cheap already; line ends add shapes
    // of their own to the outline.
    if (ControlPointBounds || Points.Empty() || StartStyle != 0 || EndStyle != 0) return false;
    // Far-off or non-finite points (a damaged file) are left to GetBounds,
    // so that nothing below can overflow or reach the scan limits.
    constexpr double kFar = 1 << 19;
    for (int i = 0; i < Points.Count(); ++i)
        if (!(std::abs(Points[i].X) < (1 << 24) && std::abs(Points[i].Y) < (1 << 24))) return false;
    int rowMin = 0, rowMax = 0;
    Canvas.RegionRows(rowMin, rowMax);
    // The widening pen as GetRegion and WidenPath make it: at least one
    // pixel, at most twice the scanned rows (one pixel more for rounding).
    const int tolerance = HitTolerance(Canvas, false);
    const double width = std::min(
        std::max(1.0, std::abs(static_cast<double>(ScaleWidth(SatAdd(LineWidth, SatMul(2, tolerance)))))) + 1.0,
        2.0 * (static_cast<double>(rowMax) - rowMin));
    // How far the outline reaches beyond the curve: half the pen for round
    // caps and joins, half a diagonal for square caps, up to the miter limit
    // (ten pen widths) for miter joins; a few pixels more cover the
    // outline's approximated offset curves and arcs.
    const double reach = (Canvas.Pen.Join == pjMiter ? 10.0 * width : 0.75 * width) + 4.0;
    if (reach > kFar) return false;
    // The curve lies within the hull of its control points, as traced in
    // device pixels; the handle square around the first point is added.
    TPoint q;
    FloatPointToPoint(Points[0], q);
    const TPoint h = Canvas.LPtoDP(q);
    if (!(std::abs(static_cast<double>(h.X)) < kFar && std::abs(static_cast<double>(h.Y)) < kFar)) return false;
    double x1 = h.X - 2.0, y1 = h.Y - 2.0, x2 = h.X + 2.0, y2 = h.Y + 2.0;
    const int drawn = DrawnCount();
    for (int i = 0; i < drawn; ++i) {
        TFloatPoint d;
        WorldToDevice(Points[i], d);
        if (!(std::abs(d.X) < kFar && std::abs(d.Y) < kFar)) return false;
        x1 = std::min(x1, d.X - reach - 1.0);
        y1 = std::min(y1, d.Y - reach - 1.0);
        x2 = std::max(x2, d.X + reach + 2.0);
        y2 = std::max(y2, d.Y + reach + 2.0);
    }
    // Mapped back as GetBounds maps the region's box (the mapping keeps the
    // order of coordinates, or reverses it on a mirrored canvas).
    const TPoint a = Canvas.DPtoLP(TPoint(static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1))));
    const TPoint b = Canvas.DPtoLP(TPoint(static_cast<int>(std::ceil(x2)), static_cast<int>(std::ceil(y2))));
    R = TFloatRect(static_cast<float>(std::min(a.X, b.X)), static_cast<float>(std::min(a.Y, b.Y)),
                   static_cast<float>(std::max(a.X, b.X)), static_cast<float>(std::max(a.Y, b.Y)));
    // An empty region makes GetBounds answer the control points' box.
    bool have = true;
    UniteFloatRect(R, have, PointListBounds(Points));
    return true;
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
