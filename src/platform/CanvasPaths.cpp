// Paths of the canvas: recorded between BeginPath and EndPath, then
// stroked, filled, widened, flattened or turned into a region.
#include "platform/Canvas.h"

#include "platform/Numerics.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <cmath>

void TCanvas::BeginPath()
{
    FPath = QPainterPath();
    FInPath = true;
    FPathDone = false;
}

void TCanvas::EndPath()
{
    if (!FInPath) return;
    FInPath = false;
    FPathDone = true;
}

void TCanvas::AbortPath()
{
    FPath = QPainterPath();
    FInPath = false;
    FPathDone = false;
}

void TCanvas::CloseFigure()
{
    if (FInPath) FPath.closeSubpath();
}

namespace {
std::vector<TPoint> PathPoints(const QPainterPath& P, std::vector<int>& Counts)
{
    std::vector<TPoint> pts;
    const QList<QPolygonF> polys = P.toSubpathPolygons();
    for (const QPolygonF& poly : polys) {
        Counts.push_back(static_cast<int>(poly.size()));
        for (const QPointF& q : poly) pts.emplace_back(GdiRound(q.x()), GdiRound(q.y()));
    }
    return pts;
}
} // namespace

void TCanvas::StrokePath()
{
    if (!FPathDone) return;
    if (FRecording) {
        TDrawCall c{TDrawOp::StrokePath, {}, {}, Pen, Brush, Font, {}, false, Pen.Mode};
        c.Pen.Width = GdiRound(DevicePenWidth());
        c.Points = PathPoints(FPath, c.Counts);
        Emit(std::move(c));
    }
    Output(FPath, false, true);
    AbortPath();
}

void TCanvas::FillPath()
{
    if (!FPathDone) return;
    if (FRecording) {
        TDrawCall c{TDrawOp::FillPath, {}, {}, Pen, Brush, Font, {}, false, Pen.Mode};
        c.Points = PathPoints(FPath, c.Counts);
        Emit(std::move(c));
    }
    Output(FPath, true, false);
    AbortPath();
}

void TCanvas::StrokeAndFillPath()
{
    if (!FPathDone) return;
    if (FRecording) {
        TDrawCall c{TDrawOp::StrokeAndFillPath, {}, {}, Pen, Brush, Font, {}, false, Pen.Mode};
        c.Pen.Width = GdiRound(DevicePenWidth());
        c.Points = PathPoints(FPath, c.Counts);
        Emit(std::move(c));
    }
    Output(FPath, true, true);
    AbortPath();
}

// The outline of what the pen would paint along the path; filling it with
// the winding rule gives the stroke.
void TCanvas::WidenPath()
{
    if (!FPathDone) return;
    QPainterPathStroker s;
    // Widened paths become regions, and regions are only scanned near the
    // surface (PathToRegion): a pen twice as wide as that window already
    // covers all of it wherever the path is near. Wider pens (a damaged
    // element's width) would only make the outline cost seconds.
    int rowMin = 0, rowMax = 0;
    RegionRows(rowMin, rowMax);
    const double widest = 2.0 * (static_cast<double>(rowMax) - rowMin);
    s.setWidth(std::clamp(static_cast<double>(GdiRound(DevicePenWidth())), 1.0, widest));
    s.setCapStyle(Pen.EndCap == pecRound ? Qt::RoundCap : Pen.EndCap == pecSquare ? Qt::SquareCap : Qt::FlatCap);
    s.setJoinStyle(Pen.Join == pjRound ? Qt::RoundJoin : Pen.Join == pjBevel ? Qt::BevelJoin : Qt::MiterJoin);
    s.setMiterLimit(10.0);
    if (FRecording) {
        TDrawCall c{TDrawOp::WidenPath, {}, {}, Pen, Brush, Font, {}, false, Pen.Mode};
        c.Pen.Width = GdiRound(DevicePenWidth());
        Emit(std::move(c));
    }
    FPath = s.createStroke(FPath);
}

void TCanvas::FlattenPath()
{
    if (!FPathDone) return;
    QPainterPath flat;
    for (const QPolygonF& poly : FPath.toSubpathPolygons()) flat.addPolygon(poly);
    FPath = flat;
}

TRegion TCanvas::PathToRegion()
{
    if (!FPathDone) return TRegion();
    int rowMin = 0, rowMax = 0;
    RegionRows(rowMin, rowMax);
    const TRegion r = RegionFromPolygons(FPath.toSubpathPolygons(), FFillMode, rowMin, rowMax);
    AbortPath();
    return r;
}

void TCanvas::RegionRows(int& RowMin, int& RowMax) const
{
    const TSize s = DeviceSize();
    const int margin = std::max(s.cx, s.cy) + 1024;
    RowMin = -margin;
    RowMax = s.cy + margin;
}

