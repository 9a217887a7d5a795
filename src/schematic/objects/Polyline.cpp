/*
 * Draws, hit-tests, measures and stores an open chain of points, together with the line ends that
 * may sit on its first and last point. The three free functions take a plain point list and count,
 * so other chains can use them; the polyline's draw, region and bounds methods pass their own
 * points and style fields to them. New elements take their style from LineDefaults, while loading
 * fills the same fields from the record according to SchematicFileVersion. Writer and reader of
 * the style must agree byte for byte, since the record carries no field names.
 */
#include "schematic/objects/Polyline.h"

#include "schematic/objects/Geometry.h"
#include "schematic/objects/LineStyles.h"
#include "schematic/objects/PointLists.h"
#include "schematic/objects/RecordIO.h"
#include "schematic/objects/SegmentBand.h"

#include <algorithm>

// ---------------------------------------------------------------- line ends

void GrowBoundsByLineEnds(const TPointList& Points, int Count, int StartStyle, int EndStyle, int Size, int Width,
                          TFloatRect& R)
{
    // A line end takes its direction from a second point, so a chain of one point, or an empty
    // one, leaves R as it came.
    if (Count < 2) return;
    auto grow = [&](int End) {
        std::array<TFloatPoint, 4> q;
        // LineEndOutline takes the neighbour first and the end point second; DrawLineEnd further
        // down takes them the other way round.
        LineEndOutline(Points[LineEndNeighbour(Points, End, Count)], Points[End],
                       End == 0 ? StartStyle : EndStyle, q, Size, Width);
        for (const TFloatPoint& p : q) {
            R.X1 = std::min(R.X1, p.X);
            R.Y1 = std::min(R.Y1, p.Y);
            R.X2 = std::max(R.X2, p.X);
            R.Y2 = std::max(R.Y2, p.Y);
        }
    };
    // Style 0 means no line end. The outline then must not be asked for, or R would grow by
    // something that is not drawn.
    if (StartStyle != 0) grow(0);
    if (EndStyle != 0) grow(Count - 1);
}

void AddLineEndRegions(TCanvas& Canvas, const TPointList& Points, int Count, int StartStyle, int EndStyle, int Size,
                       int Width, TRegion& Rgn)
{
    if (Count < 2) return;
    auto add = [&](int End) {
        std::array<TFloatPoint, 4> q;
        LineEndOutline(Points[LineEndNeighbour(Points, End, Count)], Points[End],
                       End == 0 ? StartStyle : EndStyle, q, Size, Width);
        std::vector<TPoint> d;
        for (const TFloatPoint& p : q) d.push_back(WorldToDevicePoint(p));
        // The outline is computed in world units and mapped point by point, so the region lies in
        // device pixels like the SegmentBand regions it is united with.
        Rgn = Rgn.Combined(SurfacePolygonRgn(Canvas, d), RGN_OR);
    };
    if (StartStyle != 0) add(0);
    if (EndStyle != 0) add(Count - 1);
}

void DrawLineEnds(TCanvas& Canvas, const TPointList& Points, int Count, int StartStyle, int EndStyle, int Size,
                  int Width)
{
    if (Count < 2) return;
    if (StartStyle != 0)
        DrawLineEnd(Canvas, StartStyle, Width, Size, Points[0], Points[LineEndNeighbour(Points, 0, Count)]);
    if (EndStyle != 0)
        DrawLineEnd(Canvas, EndStyle, Width, Size, Points[Count - 1],
                    Points[LineEndNeighbour(Points, Count - 1, Count)]);
}

// ---------------------------------------------------------------- TPolyline

TPolyline::TPolyline()
{
    TypeCode = etPolyline;
    Zweifarbig = 0;
    // The qualified name says which version runs: during construction a virtual call would not
    // reach an override in a derived class either.
    TPolyline::LoadDefaults();
}

void TPolyline::LoadDefaults() { LoadLineDefaults(*this); }

void TLineStyle::LoadLineDefaults(TElement& E)
{
    E.LineWidth = LineDefaults.Breite;
    E.LineColor = LineDefaults.C1;
    E.LinePattern = static_cast<Byte>(LineDefaults.Stil);
    Zweifarbig = LineDefaults.Zweifarbig;
    SecondColor = LineDefaults.C2;
    StartStyle = LineDefaults.StartStyle;
    EndStyle = LineDefaults.EndStyle;
    PfeilGroesse = LineDefaults.PfeilGroesse;
}

void TLineStyle::WriteLineStyle(TStream& Stream) const
{
    // Written as 4 + 1 + 1 + 1 + 4 = 11 bytes, the size that ReadLineStyle takes in one piece. A
    // change to type or order here has to be made there too.
    WriteFields(Stream, static_cast<std::int32_t>(SecondColor), Zweifarbig, StartStyle, EndStyle,
                static_cast<std::int32_t>(PfeilGroesse));
}

void TLineStyle::ReadLineStyle(TStream& Stream, bool HasTwoColour, bool HasEnds)
{
    // The newest layout holds both groups side by side, so one 11-byte read serves for all five
    // fields. Older layouts go through the two separate steps below.
    if (HasTwoColour && HasEnds) {
        TFieldReader<11> r(Stream);
        SecondColor = r.Get<std::int32_t>();
        Zweifarbig = r.Get<Byte>();
        StartStyle = r.Get<Byte>();
        EndStyle = r.Get<Byte>();
        PfeilGroesse = r.Get<std::int32_t>();
        return;
    }
    if (HasTwoColour) {
        SecondColor = Stream.ReadInt32();
        Zweifarbig = Stream.ReadByte();
    } else {
        SecondColor = 0xFF;
        Zweifarbig = 0;
    }
    if (HasEnds) {
        StartStyle = Stream.ReadByte();
        EndStyle = Stream.ReadByte();
        PfeilGroesse = Stream.ReadInt32();
    } else {
        StartStyle = 0;
        EndStyle = 0;
        PfeilGroesse = 1;
    }
}

void TPolyline::ForEachPoint(const std::function<void(TFloatPoint&)>& F) { ApplyToPoints(Points, F); }

void TPolyline::Draw(TCanvas& Canvas)
{
    if (!BeginDraw(Canvas)) return;
    const int n = Points.Count();
    // Pattern bytes beyond the six patterns (damaged files) draw solid.
    const int pattern = LinePattern <= LinePatternCount ? LinePattern : 0;
    if (n >= 2) {
        if (pattern == 0) {
            std::vector<TPoint> d;
            // One place more than there are points, for the step back that may follow. Points 0,
            // 1, 2 become the chain 0, 1, 2, 1.
            d.reserve(static_cast<size_t>(n) + 1);
            for (int i = 0; i < n; ++i) d.push_back(WorldToDevicePoint(Points[i]));
            // Lines leave out their last pixel; drawing the last segment
            // back sets it.
            if (Canvas.Pen.Mode == pmCopy) d.push_back(d[static_cast<size_t>(n) - 2]);
            Canvas.LineChain(d.data(), static_cast<int>(d.size()));
        } else {
            if (Zweifarbig) DrawPatternLine2(Canvas, Points, LineWidth, SecondColor, pattern);
            else DrawPatternLine(Canvas, Points, LineWidth, pattern);
            EndDraw();
            // The painter changed pen width and colour: take the style again.
            BeginDraw(Canvas);
        }
        // The ends come after the line and so lie over it. They need the element's own pen, which
        // is why the style was taken again after a pattern line.
        DrawLineEnds(Canvas, Points, n, StartStyle, EndStyle, PfeilGroesse, LineWidth);
    }
    EndDraw();
}

TRegion TPolyline::GetHandleRegion(TCanvas& Canvas)
{
    if (Points.Empty()) return TRegion();
    return DeviceSquareAround(Canvas, Points[0], 2);
}

TRegion TPolyline::GetRegion(TCanvas& Canvas, bool Wide)
{
    TRegion r = GetHandleRegion(Canvas);
    const int n = Points.Count();
    // A single point has no segment; the region is then just the handle square around it.
    for (int i = 0; i + 1 < n; ++i) r = r.Combined(SegmentBand(Canvas, Wide, LineWidth, Points[i], Points[i + 1]), RGN_OR);
    AddLineEndRegions(Canvas, Points, n, StartStyle, EndStyle, PfeilGroesse, LineWidth, r);
    return r;
}

TRegion TPolyline::GetSegmentRegion(TCanvas& Canvas, bool Wide, int Index)
{
    const int n = Points.Count();
    // Index n - 1 is accepted and wraps to point 0: with 4 points, index 3 gives the band between
    // points 3 and 0. SegmentAt returns at most n - 2.
    if (Index < 0 || Index >= n || n < 2) return TRegion();
    return SegmentBand(Canvas, Wide, LineWidth, Points[Index], Points[Index + 1 < n ? Index + 1 : 0]);
}

int TPolyline::SegmentAt(TCanvas& Canvas, const TPoint& P)
{
    const int n = Points.Count();
    if (n < 3) return -1;
    // The first hit wins. Bands overlap around a shared point, so a click on point 1 gives segment
    // 0, not 1.
    for (int i = 0; i + 1 < n; ++i)
        if (SegmentBand(Canvas, false, LineWidth, Points[i], Points[i + 1]).Contains(P.X, P.Y)) return i;
    return -1;
}

void TPolyline::GetBounds(TCanvas& Canvas, TFloatRect& R)
{
    R = PointListBounds(Points);
    // The line ends can only enlarge the rectangle of the points, so that rectangle has to be set
    // first. The line width itself adds nothing here.
    GrowBoundsByLineEnds(Points, Points.Count(), StartStyle, EndStyle, PfeilGroesse, LineWidth, R);
}

void TPolyline::GetPoints(TPointPtrList& List) { AppendPointPtrs(Points, List); }

void TPolyline::GetConnectionPoints(TPointPtrList& List) { GetPoints(List); }

void TPolyline::GetRefPoint(TFloatPoint& P)
{
    // Without points P keeps the value the caller gave it.
    if (!Points.Empty()) P = Points[0];
}

bool TPolyline::SnapToPoint(TFloatPoint& P)
{
    const int n = Points.Count();
    if (n == 0) return false;
    if (SnapLineEndsOnly) return SnapToNearPoint(P, {Points.First(), Points.Last()});
    for (int i = 0; i < n; ++i) {
        // Takes the first point in list order that is near enough, which need not be the nearest
        // one. P is changed only on success.
        if (NearFloatPoint(P, Points[i])) {
            P = Points[i];
            return true;
        }
    }
    return false;
}

void TPolyline::SaveToStream(TStream& Stream)
{
    WriteCommon(Stream);
    WritePointList(Stream, Points);
    WriteLineStyle(Stream);
}

void TPolyline::LoadFromStream(TStream& Stream)
{
    ReadCommon(Stream);
    ReadPointList(Stream, Points, SchematicFileVersion < 60);
    // Files below version 50 have neither group, versions 50 to 59 have the two-colour fields, and
    // from 60 on both are there. Version 55 thus reads 5 bytes of style, version 60 reads 11.
    ReadLineStyle(Stream, SchematicFileVersion >= 50, SchematicFileVersion >= 60);
}
