#include "schematic/objects/SegmentBand.h"

#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"

#include <algorithm>

namespace {
// Far beyond any sheet; keeps the corner arithmetic of points from a
// damaged file inside the integer range.
constexpr int CoordLimit = 1 << 29;

TPoint Limited(const TPoint& P)
{
    return TPoint(std::clamp(P.X, -CoordLimit, CoordLimit), std::clamp(P.Y, -CoordLimit, CoordLimit));
}
} // namespace

TRegion SegmentBand(TCanvas& Canvas, bool Wide, int LineWidth, const TFloatPoint& A, const TFloatPoint& B)
{
    TPoint a, b;
    FloatPointToPoint(A, a);
    FloatPointToPoint(B, b);
    a = Limited(a);
    b = Limited(b);
    const int t = std::clamp(SatAdd(HitTolerance(Canvas, Wide), Round(LineWidth / 2.0)), 0, CoordLimit);
    // The corners sit on the diagonal across the segment's direction, so
    // that the band keeps its width for every slope.
    std::vector<TPoint> quad;
    if ((a.Y > b.Y) != (a.X > b.X))
        quad = {TPoint(a.X - t, a.Y - t), TPoint(a.X + t, a.Y + t), TPoint(b.X + t, b.Y + t), TPoint(b.X - t, b.Y - t)};
    else
        quad = {TPoint(a.X - t, a.Y + t), TPoint(a.X + t, a.Y - t), TPoint(b.X + t, b.Y - t), TPoint(b.X - t, b.Y + t)};
    Canvas.LPtoDP(quad.data(), static_cast<int>(quad.size()));
    TRegion r = SurfacePolygonRgn(Canvas, quad);
    for (const TPoint& e : {a, b}) {
        const TRect d = Canvas.LPtoDP(TRect(e.X - t, e.Y - t, e.X + t, e.Y + t));
        r = r.Combined(CreateRectRgn(std::min(d.Left, d.Right), std::min(d.Top, d.Bottom), std::max(d.Left, d.Right),
                                     std::max(d.Top, d.Bottom)),
                       RGN_OR);
    }
    return r;
}
