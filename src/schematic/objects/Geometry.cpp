/*
 * Computes the coordinates, angles, boxes and tolerances that elements are transformed, drawn and
 * picked with. Scaling, shearing and rotating work in double and narrow to float on output;
 * RotatePoint goes through FloatDistance and VectorAngle to turn a point in polar form.
 * IntersectSegments takes integers, so a caller picks its precision by scaling up first.
 * NearFloatPoint, WorldToDevice and ScaleWidth read the global drawing scale, which must therefore
 * belong to the sheet at hand.
 */
#include "schematic/objects/Geometry.h"

#include "platform/Canvas.h"
#include "platform/Numerics.h"
#include "schematic/objects/ElementSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

void FloatPointToPoint(const TFloatPoint& P, TPoint& Q)
{
    Q = TPoint(Round(P.X), Round(P.Y));
}

void FloatRectToRect(const TFloatRect& R, TRect& Q)
{
    Q = TRect(Round(R.X1), Round(R.Y1), Round(R.X2), Round(R.Y2));
}

void NormalizeFloatRect(const TFloatRect& R, TFloatRect& Q)
{
    // The new rectangle is complete before it is assigned, so Q may be the same object as R.
    Q = TFloatRect(std::min(R.X1, R.X2), std::min(R.Y1, R.Y2), std::max(R.X1, R.X2), std::max(R.Y1, R.Y2));
}

void NormalizeRect(const TRect& R, TRect& Q)
{
    Q = TRect(std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
              std::max(R.Top, R.Bottom));
}

void ScalePoint(const TFloatPoint& P, const TFloatPoint& C, TFloatPoint& R, double FX, double FY)
{
    R = TFloatPoint(static_cast<float>(C.X + (static_cast<double>(P.X) - C.X) * FX),
                    static_cast<float>(C.Y + (static_cast<double>(P.Y) - C.Y) * FY));
}

void ShearPoint(const TFloatPoint& P, const TFloatPoint& C, TFloatPoint& R, double KX, double KY)
{
    // Both shears start from the old coordinates instead of following one another: about (0, 0)
    // with KX = KY = 1, (2, 3) becomes (5, 5).
    const TFloatPoint p = P;
    R = TFloatPoint(static_cast<float>(p.X + (static_cast<double>(p.Y) - C.Y) * KX),
                    static_cast<float>(p.Y + (static_cast<double>(p.X) - C.X) * KY));
}

double VectorAngle(const TFloatPoint& C, const TFloatPoint& P)
{
    const double dx = static_cast<double>(P.X) - C.X;
    const double dy = static_cast<double>(C.Y) - P.Y;
    // The axis directions are answered first, which keeps zero out of the divisions below. A point
    // on C has no direction and gets 0.
    if (dx == 0 && dy == 0) return 0;
    if (dy == 0) return dx > 0 ? 0 : Pi;
    if (dx == 0) return dy > 0 ? Pi / 2 : 3 * Pi / 2;
    if (dx > 0 && dy > 0) return std::atan(dy / dx);
    if (dx < 0 && dy > 0) return Pi / 2 + std::atan(-dx / dy);
    if (dx < 0 && dy < 0) return Pi + std::atan(dy / dx);
    return 3 * Pi / 2 + std::atan(dx / -dy);
}

void RotatePoint(const TFloatPoint& P, const TFloatPoint& C, TFloatPoint& R, double Angle)
{
    const double r = FloatDistance(C, P);
    // X comes from the sine and Y from the cosine, so a counts from straight down: a point right
    // of C has a = pi / 2, and turning it by 90 degrees gives a = 0, below C.
    double a = Pi / 2 + VectorAngle(C, P) - Angle * Pi / 180.0;
    if (a > 2 * Pi) a -= 2 * Pi;
    R = TFloatPoint(static_cast<float>(C.X + r * std::sin(a)), static_cast<float>(C.Y + r * std::cos(a)));
}

void MirrorPointH(const TFloatPoint& P, const TFloatPoint& C, TFloatPoint& R)
{
    R = TFloatPoint(C.X - (P.X - C.X), P.Y);
}

void MirrorPointV(const TFloatPoint& P, const TFloatPoint& C, TFloatPoint& R)
{
    R = TFloatPoint(P.X, C.Y - (P.Y - C.Y));
}

void MidFloatPoint(const TFloatPoint& A, const TFloatPoint& B, TFloatPoint& M)
{
    M = TFloatPoint(A.X + (B.X - A.X) / 2, A.Y + (B.Y - A.Y) / 2);
}

double FloatDistance(const TFloatPoint& A, const TFloatPoint& B)
{
    const double dx = static_cast<double>(B.X) - A.X, dy = static_cast<double>(B.Y) - A.Y;
    return std::sqrt(dx * dx + dy * dy);
}

bool SameFloatPoint(const TFloatPoint& A, const TFloatPoint& B)
{
    return std::abs(A.X - B.X) < 1.0f && std::abs(A.Y - B.Y) < 1.0f;
}

bool NearFloatPoint(const TFloatPoint& A, const TFloatPoint& B)
{
    // No sheet has set a drawing scale yet: there is no pixel distance to
    // compare with, so nothing is near.
    if (DrawScaleX <= 0 || DrawScaleY <= 0) return false;
    const double dx = std::abs(static_cast<double>(Round(A.X)) - Round(B.X));
    const double dy = std::abs(static_cast<double>(Round(A.Y)) - Round(B.Y));
    // The limit in world units grows as the scale shrinks: at scale 0.5 it is 20 units.
    return dx < 10.0 / DrawScaleX && dy < 10.0 / DrawScaleY;
}

bool SnapToNearPoint(TFloatPoint& P, std::initializer_list<TFloatPoint> Candidates)
{
    for (const TFloatPoint& c : Candidates)
        if (NearFloatPoint(P, c)) {
            P = c;
            return true;
        }
    return false;
}

// Finds t on A1 + t * (A2 - A1) where it meets the line through B1 and B2, then accepts the point
// by the segments' boxes instead of by t. For (0, 0)-(10, 0) and (4, -5)-(4, 5), d = 100 and n =
// 40, so t = 0.4 and P = (4, 0). After false, P holds either (0, 0) or a rejected crossing.
bool IntersectSegments(const TPoint& A1, const TPoint& A2, const TPoint& B1, const TPoint& B2, TPoint& P)
{
    P = TPoint(0, 0);
    // Points from a damaged file may lie anywhere in the integer range.
    // Beyond 2^30 (some 10 km of drawing even at ten times the world scale)
    // nothing real lies, and within it every difference and product below
    // stays exact.
    constexpr int Limit = 1 << 30;
    for (const TPoint* q : {&A1, &A2, &B1, &B2})
        if (q->X > Limit || q->X < -Limit || q->Y > Limit || q->Y < -Limit) return false;
    TRect ra, rb;
    NormalizeRect(TRect(A1.X, A1.Y, A2.X, A2.Y), ra);
    NormalizeRect(TRect(B1.X, B1.Y, B2.X, B2.Y), rb);
    // A horizontal or vertical segment has a box without height or width; the margin gives it an
    // area that can overlap.
    InflateRect(ra, 1, 1);
    InflateRect(rb, 1, 1);
    TRect cut;
    if (!IntersectRect(cut, ra, rb)) return false;
    // 64-bit products: points ten times the world scale overflow 32 bits
    // for circles above about 110 mm radius.
    using I = std::int64_t;
    const I d = (I(B2.Y) - B1.Y) * (I(A2.X) - A1.X) - (I(B2.X) - B1.X) * (I(A2.Y) - A1.Y);
    // Parallel segments end here even when they lie on each other, and so does a segment of zero
    // length.
    if (d == 0) return false;
    const I n = (I(B1.X) - A1.X) * (I(B2.Y) - B1.Y) + (I(A1.Y) - B1.Y) * (I(B2.X) - B1.X);
    const double t = static_cast<double>(n) / static_cast<double>(d);
    // A far-off crossing only needs to stay far off.
    auto along = [&](I Delta) { return Round64(std::clamp(t * static_cast<double>(Delta), -4.0 * Limit, 4.0 * Limit)); };
    const I px = A1.X + along(I(A2.X) - A1.X);
    const I py = A1.Y + along(I(A2.Y) - A1.Y);
    // The common box reaches at most Limit + 2 after its second widening, so a point held at Limit
    // + 4 still fails the test.
    P = TPoint(static_cast<int>(std::clamp<I>(px, -Limit - 4, Limit + 4)),
               static_cast<int>(std::clamp<I>(py, -Limit - 4, Limit + 4)));
    InflateRect(cut, 1, 1);
    return PtInRect(cut, P);
}

int HitTolerance(TCanvas& Canvas, bool Wide)
{
    const TPoint a = Canvas.DPtoLP(TPoint(0, 0));
    const TPoint b = Canvas.DPtoLP(TPoint(2, 2));
    // If two device pixels span 8 logical units, the result is 9, or 27 when wide. Subtracting the
    // converted origin removes the mapping's offset.
    return SatAdd(SatSub(b.X, a.X), 1 + (Wide ? 18 : 0));
}

TRegion SurfacePolygonRgn(TCanvas& Canvas, const std::vector<TPoint>& DevicePoints)
{
    int rowMin = 0, rowMax = 0;
    Canvas.RegionRows(rowMin, rowMax);
    return CreatePolygonRgn(DevicePoints, WINDING, rowMin, rowMax);
}

TRegion SurfaceEllipticRgn(TCanvas& Canvas, const TRect& DeviceBox)
{
    int rowMin = 0, rowMax = 0;
    Canvas.RegionRows(rowMin, rowMax);
    return CreateEllipticRgn(DeviceBox.Left, DeviceBox.Top, DeviceBox.Right, DeviceBox.Bottom, rowMin, rowMax);
}

int DeviceToWorldLength(TCanvas& Canvas, int Pixels)
{
    return SatSub(Canvas.DPtoLP(TPoint(Pixels, Pixels)).X, Canvas.DPtoLP(TPoint(0, 0)).X);
}

void WorldToDevice(const TFloatPoint& P, TFloatPoint& D)
{
    D = TFloatPoint(static_cast<float>(P.X * DrawScaleX + DrawOriginX),
                    static_cast<float>(P.Y * DrawScaleY + DrawOriginY));
}

TPoint WorldToDevicePoint(const TFloatPoint& P)
{
    TFloatPoint d;
    WorldToDevice(P, d);
    return TPoint(Round(d.X), Round(d.Y));
}

int ScaleWidth(int W)
{
    // Takes the mean of both scales: 3 at scales 2 and 4 gives 9. A thin line at a small scale can
    // round to 0.
    return Round(W * (DrawScaleX + DrawScaleY) / 2);
}

TFloatRect BoundsOfPoints(const TFloatPoint* Points, int Count, const TFloatPoint& P0)
{
    if (Count <= 0) return TFloatRect(P0.X, P0.Y, P0.X, P0.Y);
    TFloatRect b(Points[0].X, Points[0].Y, Points[0].X, Points[0].Y);
    for (int i = 1; i < Count; ++i) {
        b.X1 = std::min(b.X1, Points[i].X);
        b.Y1 = std::min(b.Y1, Points[i].Y);
        b.X2 = std::max(b.X2, Points[i].X);
        b.Y2 = std::max(b.Y2, Points[i].Y);
    }
    return b;
}

void UniteFloatRect(TFloatRect& R, bool& Have, const TFloatRect& B)
{
    // Starting from a zero rectangle instead would stretch the result to the origin of the sheet.
    if (!Have) {
        R = B;
        Have = true;
        return;
    }
    R.X1 = std::min(R.X1, B.X1);
    R.Y1 = std::min(R.Y1, B.Y1);
    R.X2 = std::max(R.X2, B.X2);
    R.Y2 = std::max(R.Y2, B.Y2);
}
