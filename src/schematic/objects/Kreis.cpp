/*
 * Keeps a circle, ellipse or arc as a closed ring of control points, a centre and two angles that
 * mark the drawn part. ArcControlPoints cuts that part out of the ring and BuildCurve turns it
 * into a smooth line, which serves both drawing and hit regions. The angles and the end points
 * ArcStart and ArcEnd describe the same thing twice: loading finds the ends from the angles,
 * whereas the transforms move the ends and then call RecalcGeometry to get the angles back.
 */
#include "schematic/objects/Kreis.h"

#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/PointLists.h"
#include "schematic/objects/RecordIO.h"

#include <cmath>

TKreis::TKreis()
{
    TypeCode = etKreis;
    LoadDefaults();
}

bool TKreis::IsClosed() const
{
    // Equal angles mean the whole curve, not an empty arc. A start of 6.27 and an end of 0.01 give
    // a span of about 0.02, which is closed; the other way round the span is about 6.26 and the
    // arc stays open.
    double span = static_cast<double>(EndAngle) - StartAngle;
    if (span < 0) span += 2 * Pi;
    return span < 0.05;
}

void TKreis::ForEachPoint(const std::function<void(TFloatPoint&)>& F)
{
    ApplyToPoints(Points, F);
    F(Centre);
    F(ArcStart);
    F(ArcEnd);
}

// Makes a whole circle as wide as the shorter side in the corner at X1, Y1 and stretches it to
// fill R: for 200 by 100, r is 50 and the factors are 2 and 1. Earlier angles are lost, since
// Scale recomputes them from the two equal ends. A rectangle without width or height changes
// nothing.
void TKreis::SetRect(const TFloatRect& R)
{
    const float w = R.X2 - R.X1, h = R.Y2 - R.Y1;
    if (w == 0 || h == 0) return;
    const double r = std::min(w, h) / 2.0;
    Centre = TFloatPoint(static_cast<float>(R.X1 + r), static_cast<float>(R.Y1 + r));
    Points.Clear();
    Points.Reserve(32);
    for (int i = 0; i < 32; ++i) {
        // Counting down from 2 pi with Y running down puts the points in counter-clockwise order
        // on the screen, so their VectorAngle rises along the list. ArcControlPoints depends on
        // that order.
        const double a = 2 * Pi - i * 2 * Pi / 32;
        Points.Add(TFloatPoint(static_cast<float>(Centre.X + r * std::cos(a)),
                               static_cast<float>(Centre.Y + r * std::sin(a))));
    }
    ArcStart = ArcEnd = TFloatPoint(static_cast<float>(Centre.X + r), Centre.Y);
    Scale(TFloatPoint(R.X1, R.Y1), w / (2 * r), h / (2 * r));
}

void TKreis::GetArcPoint(int Which, TFloatPoint& P)
{
    PointAtAngle(P, Which == 1 ? StartAngle : EndAngle);
}

// Sends a ray from the centre and returns its first crossing with an edge of the ring, so the
// point lies on the control polygon, not on the smoothed curve. Without a crossing, as with an
// empty ring, P becomes the centre.
void TKreis::PointAtAngle(TFloatPoint& P, double Angle)
{
    // Integer intersections at ten times the world scale.
    const TFloatPoint c10(Centre.X * 10, Centre.Y * 10);
    TFloatPoint far10((Centre.X + 100000.0f) * 10, Centre.Y * 10);
    // RotatePoint takes degrees clockwise, while Angle is in radians counter-clockwise, hence the
    // sign and the factor.
    RotatePoint(far10, c10, far10, -Angle * 180.0 / Pi);
    TPoint a, b;
    FloatPointToPoint(c10, a);
    FloatPointToPoint(far10, b);
    const int n = Points.Count();
    for (int k = 0; k < n; ++k) {
        TPoint p1, p2, hit;
        FloatPointToPoint(TFloatPoint(Points[k].X * 10, Points[k].Y * 10), p1);
        const TFloatPoint& q = Points[(k + 1) % n];
        FloatPointToPoint(TFloatPoint(q.X * 10, q.Y * 10), p2);
        if (IntersectSegments(a, b, p1, p2, hit)) {
            P = TFloatPoint(hit.X / 10.0f, hit.Y / 10.0f);
            return;
        }
    }
    P = Centre;
}

float TKreis::AngleOfPoint(const TFloatPoint& P) const
{
    double a = VectorAngle(Centre, P);
    if (a >= 2 * Pi) a -= 2 * Pi;
    return static_cast<float>(a);
}

// Returns the ring itself for a closed curve, otherwise the start point, the ring points inside
// the span and the end point. From 0.3 to 0.7 on a fresh 32-point circle, the ring points at about
// 0.39 and 0.59 are kept and the one at 0.79 is dropped.
std::vector<TFloatPoint> TKreis::ArcControlPoints()
{
    const int n = Points.Count();
    if (IsClosed() || n < 2) return Points.Values();
    const double s = StartAngle, e = EndAngle;
    double span = e - s;
    if (span < 0) span += 2 * Pi;
    int k0 = 0;
    for (int k = 0; k < n; ++k) {
        double ak = AngleOfPoint(Points[k]);
        const double ak1 = AngleOfPoint(Points[(k + 1) % n]);
        double ss = s;
        if (ak > ak1) {
            // This edge crosses angle 0.
            ak -= 2 * Pi;
            // The start moves along with the edge: on the edge from 6.09 to 0, a start of 6.2
            // becomes about -0.08 and lies between -0.20 and 0.
            if (ss > Pi) ss -= 2 * Pi;
        }
        if (ss > ak && ss <= ak1) {
            k0 = k;
            break;
        }
    }
    std::vector<TFloatPoint> out;
    out.reserve(static_cast<size_t>(n) + 2);
    TFloatPoint first, last;
    PointAtAngle(first, s);
    out.push_back(first);
    // Beginning at the edge that holds the start angle yields the points in drawing order, even
    // when the arc runs across angle 0.
    for (int j = 0; j < n; ++j) {
        const TFloatPoint& p = Points[(k0 + j) % n];
        double d = AngleOfPoint(p) - s;
        if (d < 0) d += 2 * Pi;
        if (d <= span) out.push_back(p);
    }
    PointAtAngle(last, e);
    out.push_back(last);
    return out;
}

namespace {
// One quadratic piece from A with control C to B: points at t = 0, 0.2 ...
// 1.0 and the end point once more.
void AddPiece(std::vector<TPoint>& Out, const TFloatPoint& A, const TFloatPoint& C, const TFloatPoint& B)
{
    for (double t = 0; t <= 1; t += 0.2) {
        const double u = 1 - t;
        Out.emplace_back(Round(u * u * A.X + 2 * u * t * C.X + t * t * B.X),
                         Round(u * u * A.Y + 2 * u * t * C.Y + t * t * B.Y));
    }
    // However the steps of t add up, the piece ends exactly on B, where the next one begins.
    Out.emplace_back(Round(B.X), Round(B.Y));
}
} // namespace

// Each piece runs from the middle of one edge to the middle of the next with their shared corner
// as control, so neighbouring pieces have the same direction where they meet. An open curve has n
// - 2 pieces plus a straight run to each end point; with two points it is just a line.
std::vector<TPoint> TKreis::BuildCurve(const std::vector<TFloatPoint>& Pts, bool Closed)
{
    const int n = static_cast<int>(Pts.size());
    std::vector<TPoint> out;
    if (n == 0) return out;
    out.reserve(static_cast<size_t>(7 * n + 2));
    auto mid = [&](int i, int j) {
        TFloatPoint m;
        MidFloatPoint(Pts[i % n], Pts[j % n], m);
        return m;
    };
    if (Closed) {
        for (int i = 0; i < n; ++i) AddPiece(out, mid(i, i + 1), Pts[(i + 1) % n], mid(i + 1, i + 2));
        return out;
    }
    out.emplace_back(Round(Pts[0].X), Round(Pts[0].Y));
    for (int i = 0; i + 2 < n; ++i) AddPiece(out, mid(i, i + 1), Pts[i + 1], mid(i + 1, i + 2));
    out.emplace_back(Round(Pts[n - 1].X), Round(Pts[n - 1].Y));
    return out;
}

void TKreis::DrawCurve(TCanvas& Canvas, double OX, double OY, double SX, double SY)
{
    // The points are scaled before the curve is built, so rounding to integers happens at the
    // target's resolution.
    std::vector<TFloatPoint> pts = ArcControlPoints();
    for (TFloatPoint& p : pts)
        p = TFloatPoint(static_cast<float>(p.X * SX + OX), static_cast<float>(p.Y * SY + OY));
    const std::vector<TPoint> curve = BuildCurve(pts, IsClosed());
    if (IsClosed()) Canvas.Polygon(curve);
    else Canvas.Polyline(curve);
}

void TKreis::Draw(TCanvas& Canvas)
{
    if (!BeginDraw(Canvas)) return;
    Canvas.BeginPath();
    DrawCurve(Canvas, DrawOriginX, DrawOriginY, DrawScaleX, DrawScaleY);
    Canvas.EndPath();
    FinishPath(Canvas);
    EndDraw();
}

TRegion TKreis::GetHandleRegion(TCanvas& Canvas)
{
    return DeviceSquareAround(Canvas, ArcStart, 1);
}

TRegion TKreis::GetRegion(TCanvas& Canvas, bool Wide)
{
    TRegion rgn = GetHandleRegion(Canvas);
    TPen pen;
    // The tolerance applies on both sides of the line: width 5 with tolerance 9 gives 23.
    pen.Width = SatAdd(LineWidth, SatMul(2, HitTolerance(Canvas, Wide)));
    const TPolyFillMode oldMode = Canvas.SetPolyFillMode(WINDING);
    const bool filled = !NoFill;
    auto trace = [&](TCanvas& C) {
        DrawCurve(C, 0, 0, 1, 1);
        if (filled) C.CloseFigure();
    };
    AddWidenedPath(Canvas, rgn, pen, trace);
    if (filled) AddFilledPath(Canvas, rgn, [&](TCanvas& C) { DrawCurve(C, 0, 0, 1, 1); });
    Canvas.SetPolyFillMode(oldMode);
    ApplyPenBrush(Canvas.Pen, Canvas.Brush);
    return rgn;
}

void TKreis::GetBounds(TCanvas& Canvas, TFloatRect& R)
{
    const std::vector<TFloatPoint> pts = ArcControlPoints();
    // The box encloses the control points, and the curve stays within them.
    R = BoundsOfPoints(pts.data(), static_cast<int>(pts.size()), Centre);
}

void TKreis::GetPoints(TPointPtrList& List)
{
    // The ends are found again from the angles before their addresses are handed out.
    GetArcPoint(1, ArcStart);
    GetArcPoint(2, ArcEnd);
    List.push_back(&ArcStart);
    List.push_back(&ArcEnd);
}

void TKreis::Scale(const TFloatPoint& C, double FX, double FY)
{
    TElement::Scale(C, FX, FY);
    // Unequal factors change the angles: an end at 45 degrees scaled by 2 in X only moves to about
    // 27 degrees.
    RecalcGeometry();
}

void TKreis::Shear(const TFloatPoint& C, double KX, double KY)
{
    TElement::Shear(C, KX, KY);
    RecalcGeometry();
}

void TKreis::Rotate(const TFloatPoint& C, double Angle)
{
    TElement::Rotate(C, Angle);
    RecalcGeometry();
}

// Mirroring reverses the running direction: the list is reversed and the
// arc ends exchange so that the same part of the curve stays drawn.
void TKreis::MirrorH(const TFloatPoint& C)
{
    TElement::MirrorH(C);
    Points.Reverse();
    // Must come before RecalcGeometry, which reads the ends. An arc from 0 to pi / 2 has its ends
    // at pi and pi / 2 after mirroring; exchanged, they again span a quarter instead of three
    // quarters.
    std::swap(ArcStart, ArcEnd);
    RecalcGeometry();
}

void TKreis::MirrorV(const TFloatPoint& C)
{
    TElement::MirrorV(C);
    Points.Reverse();
    std::swap(ArcStart, ArcEnd);
    RecalcGeometry();
}

void TKreis::RecalcGeometry()
{
    StartAngle = AngleOfPoint(ArcStart);
    EndAngle = AngleOfPoint(ArcEnd);
    if (StartAngle > 2 * Pi) StartAngle -= static_cast<float>(2 * Pi);
    if (EndAngle > 2 * Pi) EndAngle -= static_cast<float>(2 * Pi);
}

void TKreis::GetRefPoint(TFloatPoint& P)
{
    // The whole ring is searched whatever part is drawn, so an arc has the reference point of its
    // full curve.
    TFloatPoint left, top;
    PointAtAngle(left, Pi);
    PointAtAngle(top, Pi / 2);
    P = TFloatPoint(left.X, top.Y);
}

bool TKreis::SnapToPoint(TFloatPoint& P)
{
    if (SnapLineEndsOnly) return false;
    return SnapToNearPoint(P, {ArcStart, ArcEnd});
}

void TKreis::GetConnectionPoints(TPointPtrList& List)
{
    List.push_back(&ArcStart);
    List.push_back(&ArcEnd);
}

void TKreis::SaveToStream(TStream& Stream)
{
    // The end points are not stored, as loading derives them from the ring and the angles.
    WriteCommon(Stream);
    WritePointList(Stream, Points);
    WriteFloatPoint(Stream, Centre);
    Stream.WriteSingle(StartAngle);
    Stream.WriteSingle(EndAngle);
}

void TKreis::LoadFromStream(TStream& Stream)
{
    ReadCommon(Stream);
    Points.Clear();
    if (SchematicFileVersion < 60) {
        TFloatRect r;
        r.X1 = static_cast<float>(Round(Stream.ReadSingle()));
        r.Y1 = static_cast<float>(Round(Stream.ReadSingle()));
        r.X2 = static_cast<float>(Round(Stream.ReadSingle()));
        r.Y2 = static_cast<float>(Round(Stream.ReadSingle()));
        NormalizeFloatRect(r, r);
        SetRect(r);
        // The angles must be read after SetRect, which resets them.
        StartAngle = Stream.ReadSingle();
        EndAngle = Stream.ReadSingle();
    } else {
        ReadPointList(Stream, Points, false);
        TFieldReader<16> r(Stream);
        // Separate statements fix the reading order, which function arguments would leave open.
        const float x = r.Get<float>();
        const float y = r.Get<float>();
        Centre = TFloatPoint(x, y);
        StartAngle = r.Get<float>();
        EndAngle = r.Get<float>();
    }
    GetArcPoint(1, ArcStart);
    // A whole circle, as most are, has both ends at the same angle: the
    // second search along the outline would find the same point.
    if (EndAngle == StartAngle) ArcEnd = ArcStart;
    else GetArcPoint(2, ArcEnd);
}
