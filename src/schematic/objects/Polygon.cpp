/*
 * Draws, hit-tests and stores a closed outline through a list of points, whose last point joins
 * back to the first without a stored duplicate. Edge i runs from point i to point (i + 1) % n, and
 * the region and hit-test methods share that numbering. An element's region is its handle square,
 * a band along each edge and, unless NoFill is set, the area inside.
 */
#include "schematic/objects/Polygon.h"

#include "schematic/objects/Geometry.h"
#include "schematic/objects/PointLists.h"
#include "schematic/objects/SegmentBand.h"

#include <algorithm>

TPolygon::TPolygon()
{
    TypeCode = etPolygon;
    TElement::LoadDefaults();
}

void TPolygon::ForEachPoint(const std::function<void(TFloatPoint&)>& F) { ApplyToPoints(Points, F); }

void TPolygon::Draw(TCanvas& Canvas)
{
    if (!BeginDraw(Canvas)) return;
    const int n = Points.Count();
    std::vector<TPoint> d;
    d.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) d.push_back(WorldToDevicePoint(Points[i]));
    // Two points enclose no area, so they give a single line; with fewer, nothing is drawn.
    if (n >= 3) Canvas.Polygon(d);
    else if (n == 2) Canvas.Polyline(d);
    EndDraw();
}

TRegion TPolygon::GetHandleRegion(TCanvas& Canvas)
{
    if (Points.Empty()) return TRegion();
    return DeviceSquareAround(Canvas, Points[0], 2);
}

TRegion TPolygon::GetRegion(TCanvas& Canvas, bool Wide)
{
    TRegion r = GetHandleRegion(Canvas);
    const int n = Points.Count();
    if (n < 2) return r;
    // The modulo closes the outline: with four points, edge 3 runs from point 3 to point 0.
    for (int i = 0; i < n; ++i)
        r = r.Combined(SegmentBand(Canvas, Wide, LineWidth, Points[i], Points[(i + 1) % n]), RGN_OR);
    if (!NoFill) {
        std::vector<TPoint> d;
        d.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            TPoint q;
            FloatPointToPoint(Points[i], q);
            d.push_back(Canvas.LPtoDP(q));
        }
        r = r.Combined(SurfacePolygonRgn(Canvas, d), RGN_OR);
    }
    return r;
}

TRegion TPolygon::GetSegmentRegion(TCanvas& Canvas, bool Wide, int Index)
{
    const int n = Points.Count();
    if (Index < 0 || Index >= n || n < 2) return TRegion();
    return SegmentBand(Canvas, Wide, LineWidth, Points[Index], Points[(Index + 1) % n]);
}

int TPolygon::SegmentAt(TCanvas& Canvas, const TPoint& P)
{
    const int n = Points.Count();
    if (n < 3) return -1;
    // Where bands overlap, the lowest index wins: at point 0 that is edge 0, not the closing edge.
    for (int i = 0; i < n; ++i)
        if (SegmentBand(Canvas, false, LineWidth, Points[i], Points[(i + 1) % n]).Contains(P.X, P.Y)) return i;
    return -1;
}

void TPolygon::GetBounds(TCanvas& Canvas, TFloatRect& R) { R = PointListBounds(Points); }

// The pointers lead to the list's own points, so writing through them reshapes the polygon;
// deleting a point or clearing the list invalidates them.
void TPolygon::GetPoints(TPointPtrList& List) { AppendPointPtrs(Points, List); }

void TPolygon::GetRefPoint(TFloatPoint& P)
{
    // With no points, P keeps the caller's value.
    if (!Points.Empty()) P = Points[0];
}

void TPolygon::SaveToStream(TStream& Stream)
{
    WriteCommon(Stream);
    WritePointList(Stream, Points);
}

void TPolygon::LoadFromStream(TStream& Stream)
{
    ReadCommon(Stream);
    // Must follow ReadCommon, because SaveToStream writes the common fields ahead of the points.
    ReadPointList(Stream, Points, SchematicFileVersion < 60);
}
