#include "layout/board/ObjektGeometry.h"

#include "platform/Numerics.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Coordinates come from files and may be anything: arithmetic on them is
// done in 64 bits and wraps into 32 bits as the stored integers would,
// never overflowing.
std::int32_t I32(long long V) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(V)); }
// For rectangles: saturate instead of wrapping, so a bound stays a bound.
std::int32_t Sat(long long V)
{
    return static_cast<std::int32_t>(std::clamp<long long>(V, INT_MIN, INT_MAX));
}

// A scale that can be divided by: its absolute value, 1 when it is zero.
double PixelScale(double Scale)
{
    const double s = std::abs(Scale);
    return (s > 1e-12 && std::isfinite(s)) ? s : 1.0;
}

double Radians(double Degrees) { return Degrees * Pi / 180.0; }

TPoint Conv(const TCanvas* C, TPoint P) { return C ? C->LPtoDP(P) : P; }

// A rectangle given by two opposite board corners, converted and normalised.
TRect ConvRect(const TCanvas* C, long long L, long long T, long long R, long long B)
{
    const TPoint a = Conv(C, TPoint(Sat(L), Sat(T)));
    const TPoint b = Conv(C, TPoint(Sat(R), Sat(B)));
    TRect r(a.X, a.Y, b.X, b.Y);
    NormalizeRect(r);
    return r;
}

TRegion RectRegion(const TRect& R) { return CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom); }
TRegion EllipseRegion(const TRect& R) { return CreateEllipticRgn(R.Left, R.Top, R.Right, R.Bottom); }

// The disc of radius Rad about (CX, CY).
TRegion DiscRegion(const TCanvas* C, long long CX, long long CY, long long Rad)
{
    return EllipseRegion(ConvRect(C, CX - Rad, CY - Rad, CX + Rad, CY + Rad));
}

TPoint PolarPoint(const TObjekt& O, double Radius, double AngleDeg)
{
    const double a = Radians(AngleDeg);
    return TPoint(I32(static_cast<long long>(O.X) + Round(std::cos(a) * Radius)),
                  I32(static_cast<long long>(O.Y) + Round(std::sin(a) * Radius)));
}

bool SameAngle(int A, int B) { return ModPos(A, 360) == ModPos(B, 360); }

// The outlines of every segment of a point list, as one set of polygons.
// They all run the same way round, so the winding rule gives their union.
std::vector<std::vector<TPoint>> SegmentOutlines(const TObjekt& O, const std::vector<TPoint>& Pts,
                                                 const TCanvas* C)
{
    std::vector<std::vector<TPoint>> polys;
    if (Pts.size() < 2) return polys;
    polys.reserve(Pts.size() - 1);
    for (size_t i = 0; i + 1 < Pts.size(); ++i) {
        const auto o = SegmentOutline(O, Pts[i], Pts[i + 1], C);
        polys.emplace_back(o.begin(), o.end());
    }
    return polys;
}

TRegion RingRegion(const TObjekt& O, const TCanvas* C)
{
    const long long R = O.X2, r = O.Y2;
    const TRect outer = ConvRect(C, O.X - R, O.Y - R, O.X + R, O.Y + R);
    TRegion rgn = EllipseRegion(outer);
    if (!O.Filled) {
        // The hole lies strictly inside the outer disc, so a ring never
        // loses its outer edge to rounding.
        TRect inner = ConvRect(C, O.X - r, O.Y - r, O.X + r, O.Y + r);
        inner.Left = std::max(inner.Left, outer.Left + 1);
        inner.Top = std::max(inner.Top, outer.Top + 1);
        inner.Right = std::min(inner.Right, outer.Right - 1);
        inner.Bottom = std::min(inner.Bottom, outer.Bottom - 1);
        if (inner.Right > inner.Left && inner.Bottom > inner.Top)
            rgn = rgn.Combined(EllipseRegion(inner), RGN_DIFF);
    }
    const int start = O.Angle, end = O.Width;
    if (SameAngle(start, end)) return rgn;

    const int span = ModPos(end - start, 360);
    int ext = 0;
    if (O.Filled && r > 0) ext = Round(static_cast<double>((R - r) / 2) / (2 * Pi * static_cast<double>(r)) * 360.0);
    const bool keep = span < 181;
    const int mid = keep ? start + span / 2 : start - (360 - span) / 2;
    const std::vector<TPoint> clip = {
        Conv(C, PolarPoint(O, static_cast<double>(r), start - ext)),
        Conv(C, PolarPoint(O, 2.0 * static_cast<double>(R), start - ext)),
        Conv(C, PolarPoint(O, 2.0 * static_cast<double>(R), mid)),
        Conv(C, PolarPoint(O, 2.0 * static_cast<double>(R), end + ext)),
        Conv(C, PolarPoint(O, static_cast<double>(r), end + ext)),
    };
    rgn = rgn.Combined(CreatePolygonRgn(clip, WINDING), keep ? RGN_AND : RGN_DIFF);

    // Round ends on the middle radius.
    const long long h = (R - r) / 2;
    for (int a : {start, end}) {
        const TPoint m = RingMidPoint(O, a);
        rgn = rgn.Combined(DiscRegion(C, m.X, m.Y, h), RGN_OR);
    }
    return rgn;
}

TRegion PadRegion(const TObjekt& O, const TCanvas* C)
{
    const long long R = O.X2, x = O.X, y = O.Y;
    switch (O.Form) {
    case pfRound:
    case pfOctagon: return DiscRegion(C, x, y, R);
    case pfSquare: return RectRegion(ConvRect(C, x - R, y - R, x + R, y + R));
    case pfOblongH:
    case pfOctOblongH: {
        const TRect b = ConvRect(C, x - 2 * R, y - R, x + 2 * R, y + R);
        const int e = Round(0.75 * b.Height());
        return CreateRoundRectRgn(b.Left, b.Top, b.Right, b.Bottom, e, e);
    }
    case pfRectH: return RectRegion(ConvRect(C, x - 2 * R, y - R, x + 2 * R, y + R));
    case pfOblongV:
    case pfOctOblongV: {
        const TRect b = ConvRect(C, x - R, y - 2 * R, x + R, y + 2 * R);
        const int e = Round(0.75 * b.Width());
        return CreateRoundRectRgn(b.Left, b.Top, b.Right, b.Bottom, e, e);
    }
    case pfRectV: return RectRegion(ConvRect(C, x - R, y - 2 * R, x + R, y + 2 * R));
    default: return TRegion();
    }
}

TRect Inflated(const TRect& R, long long D)
{
    return TRect(Sat(R.Left - D), Sat(R.Top - D), Sat(R.Right + D), Sat(R.Bottom + D));
}

TPoint RotatePoint(TPoint Q, TPoint P)
{
    return TPoint(I32(static_cast<long long>(P.X) + (static_cast<long long>(Q.Y) - P.Y)),
                  I32(static_cast<long long>(P.Y) - (static_cast<long long>(Q.X) - P.X)));
}

std::int32_t MirrorCoord(std::int32_t V, std::int32_t About) { return I32(2LL * About - V); }

} // namespace

double GetMappingScale(const TCanvas* Canvas)
{
    if (!Canvas) return 1.0;
    return Canvas->ScaleX();
}

void TBoundsUnion::Add(const TRect& A)
{
    if (!Has) {
        R = A;
        Has = true;
        return;
    }
    R.Left = std::min(R.Left, A.Left);
    R.Top = std::min(R.Top, A.Top);
    R.Right = std::max(R.Right, A.Right);
    R.Bottom = std::max(R.Bottom, A.Bottom);
}

void NormalizeRect(TRect& R)
{
    if (R.Left > R.Right) std::swap(R.Left, R.Right);
    if (R.Top > R.Bottom) std::swap(R.Top, R.Bottom);
}

// ---------------------------------------------------------------- outline

std::array<TPoint, 10> SegmentOutline(const TObjekt& O, TPoint P1, TPoint P2, const TCanvas* Canvas)
{
    int w = std::max(O.Width / 2, 1);
    if (Canvas) {
        const double scale = PixelScale(GetMappingScale(Canvas));
        if (w * scale < 1) w = Round(1 / scale);
    }
    double dx = static_cast<double>(P2.X) - P1.X;
    double dy = static_cast<double>(P2.Y) - P1.Y;
    if (dx == 0 && dy == 0) dy = 1;
    const double len = std::sqrt(dx * dx + dy * dy);
    const long long px = Round(w * dx / len), py = Round(w * dy / len);

    // The direction from P2 back to P1 in whole degrees.
    int theta;
    if (dx != 0) {
        theta = Round(std::atan(dy / dx) * 180.0 / Pi);
        if (dx > 0) theta += 180;
        if (theta < 0) theta += 360;
    } else {
        theta = dy < 0 ? 90 : 270;
    }
    long long s[3], c[3];
    for (int k = 0; k < 3; ++k) {
        const double a = Radians(theta + 45.0 * (k + 1));
        s[k] = Round(std::sin(a) * w);
        c[k] = Round(std::cos(a) * w);
    }
    const long long x1 = P1.X, y1 = P1.Y, x2 = P2.X, y2 = P2.Y;
    auto pt = [Canvas](long long X, long long Y) { return Conv(Canvas, TPoint(I32(X), I32(Y))); };
    return {
        pt(x1 - py, y1 + px),     pt(x1 + s[0], y1 - c[0]), pt(x1 + s[1], y1 - c[1]), pt(x1 + s[2], y1 - c[2]),
        pt(x1 + py, y1 - px),     pt(x2 + py, y2 - px),     pt(x2 - s[0], y2 + c[0]), pt(x2 - s[1], y2 + c[1]),
        pt(x2 - s[2], y2 + c[2]), pt(x2 - py, y2 + px),
    };
}

// ---------------------------------------------------------------- regions

TRegion ObjektRegion(const TObjekt& O, const TCanvas* Canvas)
{
    switch (O.Kind) {
    case okLine: {
        const auto o = SegmentOutline(O, TPoint(O.X, O.Y), TPoint(O.X2, O.Y2), Canvas);
        return CreatePolygonRgn(o.data(), static_cast<int>(o.size()), WINDING);
    }
    case okArea: {
        auto outlines = SegmentOutlines(O, O.Points, Canvas);
        if (O.Closed && O.Points.size() > 2) {
            // The outline of a closed area is drawn and plotted back to the
            // first point, so that edge's copper belongs to it as well.
            const auto o = SegmentOutline(O, O.Points.back(), O.Points.front(), Canvas);
            outlines.emplace_back(o.begin(), o.end());
        }
        TRegion rgn = CreatePolyPolygonRgn(outlines, WINDING);
        if (O.Points.size() > 2) {
            const size_t n = std::min<size_t>(O.Points.size(), MaxAreaPoints);
            std::vector<TPoint> poly;
            poly.reserve(n);
            for (size_t i = 0; i < n; ++i) poly.push_back(Conv(Canvas, O.Points[i]));
            rgn = rgn.Combined(CreatePolygonRgn(poly, WINDING), RGN_OR);
        }
        return rgn;
    }
    case okTrack:
        if (O.Points.size() < 2) return TRegion();
        return CreatePolyPolygonRgn(SegmentOutlines(O, O.Points, Canvas), WINDING);
    case okPad: return PadRegion(O, Canvas);
    case okSmdPad: {
        const long long w = Round(O.X2 / 2.0), h = Round(O.Y2 / 2.0);
        return RectRegion(ConvRect(Canvas, O.X - w, O.Y - h, O.X + w, O.Y + h));
    }
    case okFontText: return RectRegion(ConvRect(Canvas, O.X, O.Y, O.X2, O.Y2));
    case okLineText: {
        TRegion rgn;
        for (const auto& child : O.Children) rgn = rgn.Combined(ObjektRegion(*child, Canvas), RGN_OR);
        return rgn;
    }
    case okRing: return RingRegion(O, Canvas);
    default: return TRegion();
    }
}

bool ObjektHitTest(const TObjekt& O, TPoint P, const TCanvas* Canvas, double Scale)
{
    const long long t = Round(2 / PixelScale(Scale));
    TRect r = ConvRect(Canvas, P.X - t, P.Y - t, P.X + t, P.Y + t);
    // Very close in, the square is at least the point itself.
    if (r.Right <= r.Left) r.Right = r.Left + 1;
    if (r.Bottom <= r.Top) r.Bottom = r.Top + 1;
    return RectInRegion(ObjektRegion(O, Canvas), r);
}

int ObjektHitNode(const TObjekt& O, TPoint P, double Scale)
{
    const double scale = PixelScale(Scale);
    auto atLeast3Pixels = [scale](long long H) { return H * scale < 3 ? static_cast<long long>(Round(3 / scale)) : H; };
    auto inHandle = [&P](TPoint C, long long H) {
        return P.X >= C.X - H && P.X < C.X + H && P.Y >= C.Y - H && P.Y < C.Y + H;
    };
    if (O.Kind == okRing) {
        const long long h = atLeast3Pixels((static_cast<long long>(O.X2) - O.Y2) / 2);
        if (inHandle(RingMidPoint(O, O.Width), h)) return 1;
        if (inHandle(RingMidPoint(O, O.Angle), h)) return 0;
        return -1;
    }
    if (O.Kind == okArea || O.Kind == okTrack) {
        const long long h = atLeast3Pixels(O.Width / 2);
        for (int i = static_cast<int>(O.Points.size()) - 1; i >= 0; --i)
            if (inHandle(O.Points[static_cast<size_t>(i)], h)) return i;
    }
    return -1;
}

// ---------------------------------------------------------------- bounds

TRect ObjektBounds(const TObjekt& O)
{
    const long long c = O.Freistanz;
    const long long m = (O.Width / 2 != 0 ? O.Width / 2 : 20) + c;
    TRect r;
    switch (O.Kind) {
    case okLine: r = Inflated(TRect(std::min(O.X, O.X2), std::min(O.Y, O.Y2), std::max(O.X, O.X2), std::max(O.Y, O.Y2)), m); break;
    case okArea:
    case okTrack:
        if (O.Points.size() >= 2) {
            TBoundsUnion u;
            for (const TPoint& p : O.Points) u.Add(TRect(p.X, p.Y, p.X, p.Y));
            r = Inflated(u.R, m);
        }
        break;
    case okRing: r = Inflated(ObjektRegion(O, nullptr).Bounds(), c); break;
    case okPad: {
        const long long R = O.X2, x = O.X, y = O.Y;
        long long hx = R + c, hy = R + c;
        if (O.Form >= pfOblongH && O.Form <= pfRectH) hx = 2 * R + 2 * c;
        else if (O.Form >= pfOblongV && O.Form <= pfRectV) hy = 2 * R + 2 * c;
        r = TRect(Sat(x - hx), Sat(y - hy), Sat(x + hx), Sat(y + hy));
        break;
    }
    case okSmdPad: {
        const long long hx = Round(O.X2 / 2.0) + c, hy = Round(O.Y2 / 2.0) + c;
        r = TRect(Sat(O.X - hx), Sat(O.Y - hy), Sat(O.X + hx), Sat(O.Y + hy));
        break;
    }
    case okFontText: {
        TRect t(O.X, O.Y, O.X2, O.Y2);
        NormalizeRect(t);
        r = Inflated(t, c);
        break;
    }
    case okLineText: {
        TBoundsUnion u;
        for (const auto& child : O.Children) u.Add(ObjektBounds(*child));
        if (u.Has) r = u.R;
        break;
    }
    default: break;
    }
    NormalizeRect(r);
    return r;
}

// ---------------------------------------------------------------- transforms

void ObjektMove(TObjekt& O, int DX, int DY)
{
    auto mv = [DX, DY](std::int32_t& X, std::int32_t& Y) {
        X = I32(static_cast<long long>(X) + DX);
        Y = I32(static_cast<long long>(Y) + DY);
    };
    switch (O.Kind) {
    case okLine:
    case okFontText:
        mv(O.X, O.Y);
        mv(O.X2, O.Y2);
        break;
    case okPad:
    case okRing:
    case okSmdPad: mv(O.X, O.Y); break;
    case okArea:
    case okTrack:
        for (TPoint& p : O.Points) mv(p.X, p.Y);
        break;
    case okLineText:
        mv(O.X, O.Y);
        for (auto& child : O.Children) ObjektMove(*child, DX, DY);
        break;
    default: break;
    }
}

void ObjektRotate90(TObjekt& O, TPoint Centre)
{
    auto turn = [&Centre](std::int32_t& X, std::int32_t& Y) {
        const TPoint q = RotatePoint(TPoint(X, Y), Centre);
        X = q.X;
        Y = q.Y;
    };
    switch (O.Kind) {
    case okLine:
        turn(O.X, O.Y);
        turn(O.X2, O.Y2);
        ObjektOrderEnds(O);
        break;
    case okFontText:
        turn(O.X, O.Y);
        turn(O.X2, O.Y2);
        O.Angle = I32(static_cast<long long>(O.Angle) + 90);
        if (O.Angle == 360) O.Angle = 0;
        break;
    case okPad:
        turn(O.X, O.Y);
        // Oblong shapes turn between lying and standing.
        if (O.Form >= pfOblongH && O.Form <= pfRectH) O.Form = static_cast<Byte>(O.Form + 3);
        else if (O.Form >= pfOblongV && O.Form <= pfRectV) O.Form = static_cast<Byte>(O.Form - 3);
        break;
    case okSmdPad:
        turn(O.X, O.Y);
        std::swap(O.X2, O.Y2);
        break;
    case okArea:
    case okTrack:
        for (TPoint& p : O.Points) turn(p.X, p.Y);
        break;
    case okRing:
        turn(O.X, O.Y);
        for (std::int32_t* a : {&O.Angle, &O.Width}) {
            *a = I32(static_cast<long long>(*a) - 90);
            if (*a < 0) *a += 360;
        }
        break;
    case okLineText:
        O.Angle = O.Angle + 1 > 3 ? 0 : O.Angle + 1;
        for (auto& child : O.Children) ObjektRotate90(*child, Centre);
        break;
    default: break;
    }
}

namespace {

// Mirror about the vertical line x = P.X (Vertical true) or the horizontal
// line y = P.Y.
void Mirror(TObjekt& O, TPoint P, bool AboutVertical)
{
    auto m = [&](std::int32_t& X, std::int32_t& Y) {
        if (AboutVertical) X = MirrorCoord(X, P.X);
        else Y = MirrorCoord(Y, P.Y);
    };
    switch (O.Kind) {
    case okLine:
        m(O.X, O.Y);
        m(O.X2, O.Y2);
        ObjektOrderEnds(O);
        break;
    case okFontText:
        // The corners are exchanged as well, so the box keeps its corner order.
        if (AboutVertical) {
            const std::int32_t a = MirrorCoord(O.X2, P.X), b = MirrorCoord(O.X, P.X);
            O.X = a;
            O.X2 = b;
        } else {
            const std::int32_t a = MirrorCoord(O.Y2, P.Y), b = MirrorCoord(O.Y, P.Y);
            O.Y = a;
            O.Y2 = b;
        }
        break;
    case okPad:
    case okSmdPad: m(O.X, O.Y); break;
    case okArea:
    case okTrack:
        for (TPoint& p : O.Points) m(p.X, p.Y);
        break;
    case okRing: {
        m(O.X, O.Y);
        const long long base = AboutVertical ? 180 : 360;
        for (std::int32_t* a : {&O.Angle, &O.Width}) {
            *a = I32(base - *a);
            if (*a < 0) *a += 360;
        }
        // The arc keeps running counter-clockwise.
        std::swap(O.Angle, O.Width);
        break;
    }
    case okLineText:
        if (AboutVertical) O.MirrorH = O.MirrorH ? 0 : 1;
        else O.MirrorV = O.MirrorV ? 0 : 1;
        for (auto& child : O.Children) Mirror(*child, P, AboutVertical);
        break;
    default: break;
    }
}

} // namespace

void ObjektMirrorX(TObjekt& O, TPoint P) { Mirror(O, P, true); }
void ObjektMirrorY(TObjekt& O, TPoint P) { Mirror(O, P, false); }

void ObjektOrderEnds(TObjekt& O)
{
    if (O.Kind != okLine) return;
    if (O.X2 < O.X || (O.X2 == O.X && O.Y2 > O.Y)) {
        std::swap(O.X, O.X2);
        std::swap(O.Y, O.Y2);
    }
}

// ---------------------------------------------------------------- ring points

TPoint RingAnglePoint(const TObjekt& O, int Angle)
{
    // The angle is held in single precision, as the painters always had it.
    const float a = static_cast<float>(Angle * Pi / 180.0);
    const double R = O.X2;
    return TPoint(I32(Round(std::cos(static_cast<double>(a)) * R) + static_cast<long long>(O.X)),
                  I32(Round(std::sin(static_cast<double>(a)) * R) + static_cast<long long>(O.Y)));
}

TPoint RingMidPoint(const TObjekt& O, int Angle)
{
    const long double a = static_cast<long double>(Angle) * 3.14159265358979323846264338327950288L / 180.0L;
    const long double m = static_cast<long double>(O.X2) - (static_cast<long long>(O.X2) - O.Y2) / 2;
    return TPoint(I32(Round(static_cast<double>(std::cos(a) * m)) + static_cast<long long>(O.X)),
                  I32(Round(static_cast<double>(std::sin(a) * m)) + static_cast<long long>(O.Y)));
}

// ---------------------------------------------------------------- getters

void ObjektGetLineData(const TObjekt& O, TLineData& D)
{
    D.X1 = O.X;
    D.Y1 = O.Y;
    D.X2 = O.X2;
    D.Y2 = O.Y2;
    D.Width = O.Width;
    D.Layer = O.Layer;
    D.Clearance = O.Freistanz;
}

void ObjektGetTrackData(const TObjekt& O, TTrackData& D)
{
    D.Width = O.Width;
    D.Layer = O.Layer;
    D.Points = &O.Points;
    D.Clearance = O.Freistanz;
}

void ObjektGetAreaData(const TObjekt& O, TAreaData& D) { ObjektGetTrackData(O, D); }

void ObjektGetPadData(const TObjekt& O, TPadData& D)
{
    D.X = O.X;
    D.Y = O.Y;
    D.DrillRadius = O.Y2;
    D.OuterRadius = O.X2;
    D.Form = O.Form;
    D.Layer = O.Layer;
    D.Clearance = O.Freistanz;
    D.Twin = O.Twin;
}
