/*
 * Draws, hit-tests and stores a four-cornered shape whose corner rounding is set by a handle on
 * the side between corners 1 and 4. The rounding exists twice, as the number R and as
 * RoundingPoint: CalcRadius goes from point to number, GetRoundingPoint from number to point.
 * Transforms move the point along with the corners, so R has to be derived again afterwards, as
 * Draw and RecalcGeometry do. BuildPath yields the contour for both painting and hit regions,
 * differing just in the mapping it is given.
 */
#include "schematic/objects/Rechteck.h"

#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/RecordIO.h"

#include <cmath>

namespace {
// Below this rounding the corners stay sharp.
constexpr double kMinRounding = 3.0;
} // namespace

TRechteck::TRechteck()
{
    R = 0;
    // Without corners or rounding the rounding point is corner 1, the
    // origin, as the member starts.
    TypeCode = etRechteck;
    LoadDefaults();
}

void TRechteck::ForEachPoint(const std::function<void(TFloatPoint&)>& F)
{
    // The rounding point goes through the same transform as the corners; left behind, it would
    // give a wrong R at the next CalcRadius.
    for (TFloatPoint& c : Corners) F(c);
    F(RoundingPoint);
}

void TRechteck::SetRect(const TFloatRect& Rect)
{
    Corners[0] = TFloatPoint(Rect.X1, Rect.Y1);
    Corners[1] = TFloatPoint(Rect.X2, Rect.Y1);
    Corners[2] = TFloatPoint(Rect.X2, Rect.Y2);
    Corners[3] = TFloatPoint(Rect.X1, Rect.Y2);
}

void TRechteck::GetRoundingPoint(TFloatPoint& P) const
{
    // The angle of side 4-1, with Y counted upwards, hence the different signs for X and Y. With
    // corner 1 at (0, 0), corner 4 at (0, 50) and R = 10 the angle is 90 degrees and the point (0,
    // 5).
    const double a = VectorAngle(Corners[3], Corners[0]);
    P = TFloatPoint(static_cast<float>(Corners[0].X - std::cos(a) * R / 2),
                    static_cast<float>(Corners[0].Y + std::sin(a) * R / 2));
}

double TRechteck::CalcRadius() const
{
    // Solves GetRoundingPoint for R along the axis on which the side is longer, so that the
    // divisor stays at about 0.7 or more. For an upright box with the point 5 below corner 1, R =
    // 2 * 5 / 1 = 10.
    const double a = VectorAngle(Corners[3], Corners[0]);
    const int d = Round(a * 180.0 / Pi);
    double r;
    if ((d >= 45 && d <= 135) || (d >= 225 && d <= 315))
        r = 2 * (static_cast<double>(RoundingPoint.Y) - Corners[0].Y) / std::sin(a);
    else
        r = 2 * (static_cast<double>(Corners[0].X) - RoundingPoint.X) / std::cos(a);
    return ClampRadius(r);
}

double TRechteck::ClampRadius(double Radius) const
{
    // Each corner uses R / 2 of a side, so two neighbours meet in the middle when R equals the
    // shorter side. A box of 100 by 40 allows R up to 40.
    const double limit = std::min(FloatDistance(Corners[0], Corners[3]), FloatDistance(Corners[0], Corners[1]));
    // The negated test also catches NaN, which would pass a plain comparison with zero.
    if (!(Radius > 0)) return 0;
    return std::min(Radius, limit);
}

TPen TRechteck::CreateOutlinePen(TColor Color, int Width, TPenStyle Style) const
{
    TPen p;
    p.Color = Color;
    p.Width = Width;
    p.Style = Style == psClear ? psClear : psSolid;
    const bool round = R >= kMinRounding;
    p.EndCap = round ? pecRound : pecSquare;
    p.Join = round ? pjRound : pjMiter;
    return p;
}

void TRechteck::BuildPath(TCanvas& Canvas, double OX, double OY, double SX, double SY, bool Chamfer) const
{
    // Draw passes the drawing's origin and scale here; GetRegion passes 0, 0, 1, 1 and so leaves
    // the points in world units.
    auto dev = [&](const TFloatPoint& p) { return TPoint(Round(p.X * SX + OX), Round(p.Y * SY + OY)); };
    if (R < kMinRounding) {
        const TPoint pts[4] = {dev(Corners[0]), dev(Corners[1]), dev(Corners[2]), dev(Corners[3])};
        Canvas.Polygon(pts, 4);
        return;
    }
    // Two tangent points per corner: towards the previous and towards the
    // next corner, R / 2 away (the neighbour itself when the side is
    // shorter).
    TFloatPoint t1[4], t2[4];
    const double half = R / 2.0;
    auto toward = [&](const TFloatPoint& from, const TFloatPoint& to) {
        const double len = FloatDistance(from, to);
        if (len <= half) return to;
        // With R = 10 and a side of 100, f is 5 / 100 and the tangent point lies 5 units from the
        // corner.
        const double f = half / len;
        return TFloatPoint(static_cast<float>(from.X + (to.X - from.X) * f),
                           static_cast<float>(from.Y + (to.Y - from.Y) * f));
    };
    for (int k = 0; k < 4; ++k) {
        // Adding 3 modulo 4 steps back by one corner without going negative: from corner index 0
        // it gives 3.
        t1[k] = toward(Corners[k], Corners[(k + 3) % 4]);
        t2[k] = toward(Corners[k], Corners[(k + 1) % 4]);
    }
    if (Chamfer) {
        TPoint pts[8];
        for (int k = 0; k < 4; ++k) {
            pts[2 * k] = dev(t1[k]);
            pts[2 * k + 1] = dev(t2[k]);
        }
        Canvas.Polygon(pts, 8);
        return;
    }
    const TPoint start = dev(t1[0]);
    Canvas.MoveTo(start.X, start.Y);
    for (int k = 0; k < 4; ++k) {
        // The curve starts at t1[k], is drawn towards the corner and ends at t2[k], where second
        // control point and end coincide.
        const TPoint bez[3] = {dev(Corners[k]), dev(t2[k]), dev(t2[k])};
        Canvas.PolyBezierTo(bez, 3);
        // After the last corner the index wraps to 0, so this line returns to the start and closes
        // the contour.
        const TPoint next = dev(t1[(k + 1) % 4]);
        Canvas.LineTo(next.X, next.Y);
    }
}

void TRechteck::Draw(TCanvas& Canvas)
{
    if (!BeginDraw(Canvas)) return;
    // Has to come before the pen and path are made, since both depend on whether R reaches
    // kMinRounding.
    R = static_cast<float>(CalcRadius());
    const TPen saved = Canvas.Pen;
    const TPen outline = CreateOutlinePen(Canvas.Pen.Color, Canvas.Pen.Width, Canvas.Pen.Style);
    // Just cap and join are taken over: the outline pen knows no dashes, and the element's own pen
    // style must survive.
    Canvas.Pen.EndCap = outline.EndCap;
    Canvas.Pen.Join = outline.Join;
    Canvas.BeginPath();
    BuildPath(Canvas, DrawOriginX, DrawOriginY, DrawScaleX, DrawScaleY, false);
    Canvas.EndPath();
    FinishPath(Canvas);
    Canvas.Pen = saved;
    EndDraw();
}

TRegion TRechteck::GetHandleRegion(TCanvas& Canvas)
{
    return DeviceSquareAround(Canvas, Corners[0], 2);
}

TRegion TRechteck::GetRegion(TCanvas& Canvas, bool Wide)
{
    // A pen reaches half its width to either side, so the tolerance counts twice. Tolerance 4 and
    // line width 2 give a pen of 10, which is 5 on each side.
    const TPen pen = CreateOutlinePen(LineColor, SatAdd(SatMul(2, HitTolerance(Canvas, Wide)), LineWidth), psSolid);
    TRegion rgn = GetHandleRegion(Canvas);
    const TPolyFillMode oldMode = Canvas.SetPolyFillMode(WINDING);
    const bool filled = !NoFill;
    AddWidenedPath(Canvas, rgn, pen, [&](TCanvas& C) {
        BuildPath(C, 0, 0, 1, 1, false);
        if (filled) C.CloseFigure();
    });
    if (filled) {
        AddFilledPath(Canvas, rgn, [&](TCanvas& C) { BuildPath(C, 0, 0, 1, 1, true); });
        // Below kMinRounding BuildPath ignores Chamfer and gives the same four-cornered shape, so
        // a second pass would add nothing.
        if (R >= kMinRounding) AddFilledPath(Canvas, rgn, [&](TCanvas& C) { BuildPath(C, 0, 0, 1, 1, false); });
    }
    Canvas.SetPolyFillMode(oldMode);
    ApplyPenBrush(Canvas.Pen, Canvas.Brush);
    return rgn;
}

void TRechteck::GetBounds(TCanvas& Canvas, TFloatRect& Bounds)
{
    Bounds = BoundsOfPoints(Corners, 4);
}

void TRechteck::GetPoints(TPointPtrList& List)
{
    // The list receives a pointer into this object, so it is valid only as long as the rectangle
    // lives. The point is brought up to date first; after a caller has moved it, RecalcGeometry
    // takes over the change.
    GetRoundingPoint(RoundingPoint);
    List.push_back(&RoundingPoint);
}

void TRechteck::RecalcGeometry()
{
    // R first, from wherever the handle was dragged, then the handle back onto the side. In an
    // upright box with corner 1 at (0, 0), a handle dropped at (7, 5) gives R = 10 and returns to
    // (0, 5).
    R = static_cast<float>(CalcRadius());
    GetRoundingPoint(RoundingPoint);
}

void TRechteck::GetRefPoint(TFloatPoint& P) { P = Corners[0]; }

void TRechteck::SaveToStream(TStream& Stream)
{
    WriteCommon(Stream);
    for (const TFloatPoint& c : Corners) WriteFloatPoint(Stream, c);
    // R itself is not written; loading this layout derives it from the rounding point.
    WriteFloatPoint(Stream, RoundingPoint);
}

void TRechteck::LoadFromStream(TStream& Stream)
{
    ReadCommon(Stream);
    if (SchematicFileVersion < 60) {
        TFloatRect r;
        r.X1 = Stream.ReadSingle();
        r.Y1 = Stream.ReadSingle();
        r.X2 = Stream.ReadSingle();
        r.Y2 = Stream.ReadSingle();
        // Old records hold two opposite corners in any order. They are sorted and rounded before
        // SetRect relies on X1, Y1 being the top-left one.
        NormalizeFloatRect(r, r);
        r = TFloatRect(static_cast<float>(Round(r.X1)), static_cast<float>(Round(r.Y1)),
                       static_cast<float>(Round(r.X2)), static_cast<float>(Round(r.Y2)));
        SetRect(r);
        R = Stream.ReadSingle();
        // Old layouts store R and not the point, so the point follows from it. The corners must be
        // set by then.
        GetRoundingPoint(RoundingPoint);
        return;
    }
    // Five points of two 4-byte floats each make the 40 bytes.
    TFieldReader<40> r(Stream);
    for (TFloatPoint& c : Corners) {
        c.X = r.Get<float>();
        c.Y = r.Get<float>();
    }
    RoundingPoint.X = r.Get<float>();
    RoundingPoint.Y = r.Get<float>();
    R = static_cast<float>(CalcRadius());
}
