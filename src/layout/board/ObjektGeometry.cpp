#include "layout/board/ObjektGeometry.h"

#include "platform/Numerics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>

namespace {

// Coordinates come from files and may be anything: arithmetic on them is
// done in 64 bits and wraps into 32 bits as the stored integers would,
// never overflowing.
std::int32_t I32(long long V) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(V)); }
// For rectangles: saturate instead of wrapping, so a bound stays a bound.
using ObjektBoundsDetail::Sat;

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

// Which part of a region is wanted: only the pixel rows Min <= y < Max, and
// only what falls into Cull (when given). Everything inside that window is
// exactly what the whole region has there; a hit test needs no more than
// the rows of its tolerance square.
struct TWindow {
    int Min = INT_MIN;
    int Max = INT_MAX;
    const TRect* Cull = nullptr;
};

// The rows a region ever has: those within 655 mm of the origin, more than
// twice the largest board, in board units or wherever a canvas maps them.
// A damaged object of enormous size then costs no more than a board-sized
// one, and any mapping (the screen's, the router's) still sees every board.
constexpr int kBoardReach = 1 << 16;
TWindow Universe(const TCanvas* C)
{
    if (!C) return TWindow{-kBoardReach, kBoardReach, nullptr};
    const TPoint a = C->LPtoDP(TPoint(-kBoardReach, -kBoardReach)), b = C->LPtoDP(TPoint(kBoardReach, kBoardReach));
    return TWindow{std::min(a.Y, b.Y), std::max(a.Y, b.Y), nullptr};
}

// Whether a shape within Box can own a pixel of the window. Pixels belong to
// a shape by their centres, so a shape ending at a pixel's edge does not.
bool Touches(const TWindow& W, long long MinX, long long MinY, long long MaxX, long long MaxY)
{
    if (MaxY <= W.Min || MinY >= W.Max) return false;
    return !W.Cull || (MaxX > W.Cull->Left && MinX < W.Cull->Right);
}

TRegion RectRegion(const TRect& R, const TWindow& W)
{
    const int top = std::max(R.Top, W.Min), bottom = std::min(R.Bottom, W.Max);
    if (bottom <= top || R.Right <= R.Left) return TRegion();
    // From its corners: a damaged one's width may not fit an int.
    return TRegion(QRegion(QRect(QPoint(R.Left, top), QPoint(R.Right - 1, bottom - 1))));
}

TRegion EllipseRegion(const TRect& R, const TWindow& W)
{
    return CreateEllipticRgn(R.Left, R.Top, R.Right, R.Bottom, W.Min, W.Max);
}

// The disc of radius Rad about (CX, CY).
TRegion DiscRegion(const TCanvas* C, long long CX, long long CY, long long Rad, const TWindow& W)
{
    return EllipseRegion(ConvRect(C, CX - Rad, CY - Rad, CX + Rad, CY + Rad), W);
}

TPoint PolarPoint(const TObjekt& O, double Radius, double AngleDeg)
{
    const double a = Radians(AngleDeg);
    return TPoint(I32(static_cast<long long>(O.X) + Round(std::cos(a) * Radius)),
                  I32(static_cast<long long>(O.Y) + Round(std::sin(a) * Radius)));
}

bool SameAngle(long long A, long long B) { return ((A - B) % 360 + 360) % 360 == 0; }

// The outlines of every segment of a point list that can reach the window,
// laid end to end in Flat (ten points each). They all run the same way
// round, so the winding rule gives their union; an outline wholly outside
// the window adds no winding inside it, so leaving it out changes nothing
// there.
// Distance from the segment A-B to the rectangle of pixel centres of R
// (0 when they meet).
double SegmentRectDistance(double AX, double AY, double BX, double BY, const TRect& R)
{
    const double l = R.Left + 0.5, t = R.Top + 0.5, r = R.Right - 0.5, b = R.Bottom - 0.5;
    auto inside = [&](double X, double Y) { return X >= l && X <= r && Y >= t && Y <= b; };
    if (inside(AX, AY) || inside(BX, BY)) return 0;
    auto pointSegment = [&](double PX, double PY) {
        const double dx = BX - AX, dy = BY - AY, len2 = dx * dx + dy * dy;
        double u = len2 > 0 ? ((PX - AX) * dx + (PY - AY) * dy) / len2 : 0;
        u = std::clamp(u, 0.0, 1.0);
        const double ex = AX + u * dx - PX, ey = AY + u * dy - PY;
        return std::sqrt(ex * ex + ey * ey);
    };
    auto pointRect = [&](double PX, double PY) {
        const double dx = std::max({l - PX, 0.0, PX - r}), dy = std::max({t - PY, 0.0, PY - b});
        return std::sqrt(dx * dx + dy * dy);
    };
    // The segment crossing the rectangle: it crosses one of its diagonals.
    auto crosses = [&](double X1, double Y1, double X2, double Y2) {
        auto side = [&](double PX, double PY, double QX, double QY, double SX, double SY) {
            return (QX - PX) * (SY - PY) - (QY - PY) * (SX - PX);
        };
        const double d1 = side(AX, AY, BX, BY, X1, Y1), d2 = side(AX, AY, BX, BY, X2, Y2);
        const double d3 = side(X1, Y1, X2, Y2, AX, AY), d4 = side(X1, Y1, X2, Y2, BX, BY);
        return ((d1 <= 0 && d2 >= 0) || (d1 >= 0 && d2 <= 0)) && ((d3 <= 0 && d4 >= 0) || (d3 >= 0 && d4 <= 0));
    };
    if (crosses(l, t, r, b) || crosses(l, b, r, t)) return 0;
    return std::min({pointSegment(l, t), pointSegment(r, t), pointSegment(l, b), pointSegment(r, b),
                     pointRect(AX, AY), pointRect(BX, BY)});
}

void FlatSegmentOutlines(const TObjekt& O, std::span<const TPoint> Pts, const TCanvas* C, const TWindow& W,
                         std::vector<TPoint>& Flat)
{
    Flat.clear();
    if (Pts.size() < 2) return;
    const bool windowed = W.Cull || W.Min != INT_MIN || W.Max != INT_MAX;
    // Every point of a segment's outline lies within its half width (at
    // least a unit or a pixel), rounded, of the segment: farther from the
    // window than that, a segment cannot own a pixel of it.
    const double scale = C ? std::abs(GetMappingScale(C)) : 1.0;
    const double reach = (std::abs(static_cast<double>(O.Width)) / 2 + 2) * scale + 3;
    auto add = [&](TPoint A, TPoint B) {
        if (W.Cull) {
            const TPoint a = Conv(C, A), b = Conv(C, B);
            if (SegmentRectDistance(a.X, a.Y, b.X, b.Y, *W.Cull) > reach) return;
        }
        const auto o = SegmentOutline(O, A, B, C);
        if (windowed) {
            long long x0 = LLONG_MAX, y0 = LLONG_MAX, x1 = LLONG_MIN, y1 = LLONG_MIN;
            for (const TPoint& p : o) {
                x0 = std::min<long long>(x0, p.X);
                y0 = std::min<long long>(y0, p.Y);
                x1 = std::max<long long>(x1, p.X);
                y1 = std::max<long long>(y1, p.Y);
            }
            if (!Touches(W, x0, y0, x1, y1)) return;
        }
        Flat.insert(Flat.end(), o.begin(), o.end());
    };
    for (size_t i = 0; i + 1 < Pts.size(); ++i) add(Pts[i], Pts[i + 1]);
    if (O.Kind == okArea && O.Closed && Pts.size() > 2) {
        // The outline of a closed area is drawn and plotted back to the
        // first point, so that edge's copper belongs to it as well.
        add(Pts.back(), Pts.front());
    }
}

std::vector<std::vector<TPoint>> SegmentOutlines(const TObjekt& O, std::span<const TPoint> Pts,
                                                 const TCanvas* C, const TWindow& W)
{
    std::vector<TPoint> flat;
    FlatSegmentOutlines(O, Pts, C, W, flat);
    std::vector<std::vector<TPoint>> polys;
    polys.reserve(flat.size() / 10);
    for (size_t i = 0; i + 10 <= flat.size(); i += 10) polys.emplace_back(flat.begin() + i, flat.begin() + i + 10);
    return polys;
}

// Whether the outlines of a point list hold a pixel of R.
bool OutlinesTouch(const TObjekt& O, const TCanvas* C, const TWindow& W, const TRect& R)
{
    thread_local std::vector<TPoint> flat;
    thread_local std::vector<int> counts;
    FlatSegmentOutlines(O, O.Points, C, W, flat);
    counts.assign(flat.size() / 10, 10);
    return PolyPolygonIntersectsRect(flat.data(), counts.data(), static_cast<int>(counts.size()), WINDING, R);
}

TRegion PolygonsRegion(const std::vector<std::vector<TPoint>>& Polys, const TWindow& W)
{
    if (Polys.empty()) return TRegion();
    return CreatePolyPolygonRgn(Polys, WINDING, W.Min, W.Max);
}

// The clip of an arc: a five-point polygon from the inner radius out to
// twice the outer radius, over the arc's angles widened by ext on both
// sides (filled rings), which the ring is intersected with (spans below
// 181 degrees) or from which it is subtracted (through the gap).
struct TRingClip {
    bool Keep = true;
    std::array<TPoint, 5> Pts;
};

TRingClip RingClip(const TObjekt& O)
{
    const long long R = O.X2, r = O.Y2;
    // Angles from a file may be anything: the span and the clip angles are
    // taken in 64 bits.
    const long long start = O.Angle, end = O.Width;
    const long long span = ((end - start) % 360 + 360) % 360;
    long long ext = 0;
    if (O.Filled && r > 0) ext = Round64(static_cast<double>((R - r) / 2) / (2 * Pi * static_cast<double>(r)) * 360.0);
    TRingClip c;
    c.Keep = span < 181;
    const long long mid = c.Keep ? start + span / 2 : start - (360 - span) / 2;
    const double a0 = static_cast<double>(start - ext), a1 = static_cast<double>(end + ext);
    c.Pts = {
        PolarPoint(O, static_cast<double>(r), a0),
        PolarPoint(O, 2.0 * static_cast<double>(R), a0),
        PolarPoint(O, 2.0 * static_cast<double>(R), static_cast<double>(mid)),
        PolarPoint(O, 2.0 * static_cast<double>(R), a1),
        PolarPoint(O, static_cast<double>(r), a1),
    };
    return c;
}

TRegion RingRegion(const TObjekt& O, const TCanvas* C, const TWindow& W)
{
    const long long R = O.X2, r = O.Y2;
    const TRect outer = ConvRect(C, O.X - R, O.Y - R, O.X + R, O.Y + R);
    TRegion rgn = EllipseRegion(outer, W);
    if (!O.Filled) {
        // The hole lies strictly inside the outer disc, so a ring never
        // loses its outer edge to rounding.
        TRect inner = ConvRect(C, O.X - r, O.Y - r, O.X + r, O.Y + r);
        inner.Left = std::max(inner.Left, Sat(outer.Left + 1LL));
        inner.Top = std::max(inner.Top, Sat(outer.Top + 1LL));
        inner.Right = std::min(inner.Right, Sat(outer.Right - 1LL));
        inner.Bottom = std::min(inner.Bottom, Sat(outer.Bottom - 1LL));
        if (inner.Right > inner.Left && inner.Bottom > inner.Top)
            rgn = rgn.Combined(EllipseRegion(inner, W), RGN_DIFF);
    }
    if (SameAngle(O.Angle, O.Width)) return rgn;

    TRingClip clip = RingClip(O);
    for (TPoint& p : clip.Pts) p = Conv(C, p);
    rgn = rgn.Combined(CreatePolygonRgn(clip.Pts.data(), static_cast<int>(clip.Pts.size()), WINDING, W.Min, W.Max),
                       clip.Keep ? RGN_AND : RGN_DIFF);

    // Round ends on the middle radius.
    const long long h = (R - r) / 2;
    for (int a : {O.Angle, O.Width}) {
        const TPoint m = RingMidPoint(O, a);
        rgn = rgn.Combined(DiscRegion(C, m.X, m.Y, h, W), RGN_OR);
    }
    return rgn;
}

TRegion PadRegion(const TObjekt& O, const TCanvas* C, const TWindow& W)
{
    const long long R = O.X2, x = O.X, y = O.Y;
    switch (O.Form) {
    case pfRound:
    case pfOctagon: return DiscRegion(C, x, y, R, W);
    case pfSquare: return RectRegion(ConvRect(C, x - R, y - R, x + R, y + R), W);
    case pfOblongH:
    case pfOctOblongH: {
        const TRect b = ConvRect(C, x - 2 * R, y - R, x + 2 * R, y + R);
        const int e = Round(0.75 * (static_cast<double>(b.Bottom) - b.Top));
        return CreateRoundRectRgn(b.Left, b.Top, b.Right, b.Bottom, e, e, W.Min, W.Max);
    }
    case pfRectH: return RectRegion(ConvRect(C, x - 2 * R, y - R, x + 2 * R, y + R), W);
    case pfOblongV:
    case pfOctOblongV: {
        const TRect b = ConvRect(C, x - R, y - 2 * R, x + R, y + 2 * R);
        const int e = Round(0.75 * (static_cast<double>(b.Right) - b.Left));
        return CreateRoundRectRgn(b.Left, b.Top, b.Right, b.Bottom, e, e, W.Min, W.Max);
    }
    case pfRectV: return RectRegion(ConvRect(C, x - R, y - 2 * R, x + R, y + 2 * R), W);
    default: return TRegion();
    }
}

TRegion RegionIn(const TObjekt& O, const TCanvas* Canvas, const TWindow& W);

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

namespace {

TRegion RegionIn(const TObjekt& O, const TCanvas* Canvas, const TWindow& W)
{
    switch (O.Kind) {
    case okLine: {
        const auto o = SegmentOutline(O, TPoint(O.X, O.Y), TPoint(O.X2, O.Y2), Canvas);
        return CreatePolygonRgn(o.data(), static_cast<int>(o.size()), WINDING, W.Min, W.Max);
    }
    case okArea: {
        TRegion rgn = PolygonsRegion(SegmentOutlines(O, O.Points, Canvas, W), W);
        if (O.Points.size() > 2) {
            const size_t n = std::min<size_t>(O.Points.size(), MaxAreaPoints);
            std::vector<TPoint> poly;
            poly.reserve(n);
            for (size_t i = 0; i < n; ++i) poly.push_back(Conv(Canvas, O.Points[i]));
            rgn = rgn.Combined(CreatePolygonRgn(poly.data(), static_cast<int>(n), WINDING, W.Min, W.Max), RGN_OR);
        }
        return rgn;
    }
    case okTrack:
        if (O.Points.size() < 2) return TRegion();
        return PolygonsRegion(SegmentOutlines(O, O.Points, Canvas, W), W);
    case okPad: return PadRegion(O, Canvas, W);
    case okSmdPad: {
        const long long w = Round64(O.X2 / 2.0), h = Round64(O.Y2 / 2.0);
        return RectRegion(ConvRect(Canvas, O.X - w, O.Y - h, O.X + w, O.Y + h), W);
    }
    case okFontText: return RectRegion(ConvRect(Canvas, O.X, O.Y, O.X2, O.Y2), W);
    case okLineText: {
        TRegion rgn;
        for (const auto& child : O.Children) rgn = rgn.Combined(RegionIn(*child, Canvas, W), RGN_OR);
        return rgn;
    }
    case okRing: return RingRegion(O, Canvas, W);
    default: return TRegion();
    }
}

} // namespace

TRegion ObjektRegion(const TObjekt& O, const TCanvas* Canvas) { return RegionIn(O, Canvas, Universe(Canvas)); }

namespace {

// The hull of one object that is not a text: its bounding rectangle widened
// by more than any pen rounding or negative clearance could reach past it.
// Near the ends of the integer range a region's points wrap round where its
// bounds saturate: no hull there.
bool PlainRegionHull(const TObjekt& O, TRect& Hull)
{
    if (O.Kind < okLine || O.Kind > okSmdPad || O.Kind == okLineText) return false;
    const TRect b = ObjektBounds(O);
    const long long m = 2 + std::abs(static_cast<long long>(O.Width)) + 2 * std::abs(static_cast<long long>(O.Freistanz));
    const long long l = b.Left - m, t = b.Top - m, r = b.Right + m, bt = b.Bottom + m;
    if (l <= INT_MIN || t <= INT_MIN || r >= INT_MAX || bt >= INT_MAX) return false;
    Hull = TRect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(bt));
    return true;
}

} // namespace

bool ObjektRegionHull(const TObjekt& O, TRect& Hull)
{
    if (O.Kind != okLineText) return PlainRegionHull(O, Hull);
    // A text's region is the union of its strokes' regions; a stroke of a
    // kind without a hull leaves the text without one.
    TBoundsUnion u;
    for (const auto& child : O.Children) {
        TRect h;
        if (!PlainRegionHull(*child, h)) return false;
        u.Add(h);
    }
    if (!u.Has) return false;
    Hull = u.R;
    return true;
}

namespace {

// RectInRegion for rectangles of any size: a tolerance square at a tiny
// scale can span the whole integer range, whose width an int cannot hold.
bool RegionTouches(const TRegion& Rgn, const TRect& R)
{
    if (R.Right <= R.Left || R.Bottom <= R.Top) return false;
    return Rgn.Q().intersects(QRect(QPoint(R.Left, R.Top), QPoint(R.Right - 1, R.Bottom - 1)));
}

// Whether the object's region holds a pixel of R, answered from R's rows
// (and, for outlines, only the segments near R): the same answer as
// RectInRegion on the whole region.
bool TouchesRect(const TObjekt& O, const TCanvas* Canvas, const TRect& R)
{
    const TWindow w{R.Top, R.Bottom, &R};
    switch (O.Kind) {
    case okLine: {
        const auto o = SegmentOutline(O, TPoint(O.X, O.Y), TPoint(O.X2, O.Y2), Canvas);
        return PolygonIntersectsRect(o.data(), static_cast<int>(o.size()), WINDING, R);
    }
    case okTrack: return O.Points.size() >= 2 && OutlinesTouch(O, Canvas, w, R);
    case okArea: {
        if (OutlinesTouch(O, Canvas, w, R)) return true;
        if (O.Points.size() <= 2) return false;
        const size_t n = std::min<size_t>(O.Points.size(), MaxAreaPoints);
        thread_local std::vector<TPoint> poly;
        poly.clear();
        for (size_t i = 0; i < n; ++i) poly.push_back(Conv(Canvas, O.Points[i]));
        return PolygonIntersectsRect(poly.data(), static_cast<int>(n), WINDING, R);
    }
    case okLineText:
        for (const auto& child : O.Children)
            if (TouchesRect(*child, Canvas, R)) return true;
        return false;
    default: return RegionTouches(RegionIn(O, Canvas, w), R);
    }
}

} // namespace

bool ObjektTouchesRect(const TObjekt& O, const TRect& R)
{
    const TWindow u = Universe(nullptr);
    TRect r = R;
    r.Top = std::max(r.Top, u.Min);
    r.Bottom = std::min(r.Bottom, u.Max);
    return r.Bottom > r.Top && r.Right > r.Left && TouchesRect(O, nullptr, r);
}

bool ObjektHitTest(const TObjekt& O, TPoint P, const TCanvas* Canvas, double Scale)
{
    const long long t = Round64(2 / PixelScale(Scale));
    TRect r = ConvRect(Canvas, P.X - t, P.Y - t, P.X + t, P.Y + t);
    // Very close in, the square is at least the point itself.
    if (r.Right <= r.Left) {
        if (r.Left == INT_MAX) --r.Left;
        r.Right = r.Left + 1;
    }
    if (r.Bottom <= r.Top) {
        if (r.Top == INT_MAX) --r.Top;
        r.Bottom = r.Top + 1;
    }
    const TWindow u = Universe(Canvas);
    r.Top = std::max(r.Top, u.Min);
    r.Bottom = std::min(r.Bottom, u.Max);
    return r.Bottom > r.Top && TouchesRect(O, Canvas, r);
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

namespace {

// The box of a disc region of radius Rad about (X, Y): the whole square for
// any radius of at least one unit (its first and last rows and columns each
// hold a pixel centre), nothing for radius 0.
bool DiscBox(long long X, long long Y, long long Rad, TBoundsUnion& U)
{
    Rad = Rad < 0 ? -Rad : Rad;
    if (Rad == 0) return false;
    U.Add(TRect(Sat(X - Rad), Sat(Y - Rad), Sat(X + Rad), Sat(Y + Rad)));
    return true;
}

} // namespace

// A ring's bounds without building its region. A full ring's are exactly
// its region's (the outer disc's square). An arc's come from the shape its
// region samples: the outer disc cut by (or cut from) the clip polygon,
// whose extreme points are the clip corners inside the disc, where clip
// edges cross the circle and the circle's own extreme points on the kept
// side; plus the round ends. Pixels belong by their centres, so the box of
// the pixels is at most that shape's box, and at most a unit or two
// narrower where no pixel centre reaches its very edge.
TRect RingBounds(const TObjekt& O)
{
    const long long x = O.X, y = O.Y, R = O.X2, r = O.Y2;
    TBoundsUnion full;
    DiscBox(x, y, R, full);
    if (SameAngle(O.Angle, O.Width)) return full.Has ? full.R : TRect();

    TBoundsUnion u;
    const long long h = (R - r) / 2;
    for (int a : {O.Angle, O.Width}) {
        const TPoint m = RingMidPoint(O, a);
        DiscBox(m.X, m.Y, h, u);
    }
    if (!full.Has) return u.Has ? u.R : TRect();

    const TRingClip clip = RingClip(O);
    const double cx = static_cast<double>(x), cy = static_cast<double>(y);
    const double rad = std::abs(static_cast<double>(R));
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    auto add = [&](double PX, double PY) {
        x0 = std::min(x0, PX);
        y0 = std::min(y0, PY);
        x1 = std::max(x1, PX);
        y1 = std::max(y1, PY);
    };
    auto inDisc = [&](double PX, double PY) { return (PX - cx) * (PX - cx) + (PY - cy) * (PY - cy) <= rad * rad; };
    // Winding number of the clip around a point.
    auto inClip = [&clip](double PX, double PY) {
        int wind = 0;
        for (size_t i = 0; i < clip.Pts.size(); ++i) {
            const TPoint& a = clip.Pts[i];
            const TPoint& b = clip.Pts[(i + 1) % clip.Pts.size()];
            const double cross = (static_cast<double>(b.X) - a.X) * (PY - a.Y) - (PX - a.X) * (static_cast<double>(b.Y) - a.Y);
            if (a.Y <= PY && b.Y > PY && cross > 0) ++wind;
            else if (a.Y > PY && b.Y <= PY && cross < 0) --wind;
        }
        return wind != 0;
    };
    for (size_t i = 0; i < clip.Pts.size(); ++i) {
        const TPoint& a = clip.Pts[i];
        const TPoint& b = clip.Pts[(i + 1) % clip.Pts.size()];
        if (inDisc(a.X, a.Y)) add(a.X, a.Y);
        // Where the edge crosses the circle.
        const double dx = static_cast<double>(b.X) - a.X, dy = static_cast<double>(b.Y) - a.Y;
        const double fx = a.X - cx, fy = a.Y - cy;
        const double qa = dx * dx + dy * dy, qb = 2 * (fx * dx + fy * dy), qc = fx * fx + fy * fy - rad * rad;
        const double disc = qb * qb - 4 * qa * qc;
        if (qa > 0 && disc >= 0) {
            for (const double t : {(-qb - std::sqrt(disc)) / (2 * qa), (-qb + std::sqrt(disc)) / (2 * qa)})
                if (t >= 0 && t <= 1) add(a.X + t * dx, a.Y + t * dy);
        }
    }
    const double axes[4][2] = {{cx + rad, cy}, {cx, cy + rad}, {cx - rad, cy}, {cx, cy - rad}};
    for (const auto& p : axes)
        if (inClip(p[0], p[1]) == clip.Keep) add(p[0], p[1]);
    if (x0 <= x1) {
        // Pixels whose centres the shape can hold (with room for rounding).
        constexpr double e = 1e-6;
        const TRect band(Sat(static_cast<long long>(std::ceil(x0 - 0.5 - e))),
                         Sat(static_cast<long long>(std::ceil(y0 - 0.5 - e))),
                         Sat(static_cast<long long>(std::floor(x1 - 0.5 + e)) + 1),
                         Sat(static_cast<long long>(std::floor(y1 - 0.5 + e)) + 1));
        TRect clipped(std::max(band.Left, full.R.Left), std::max(band.Top, full.R.Top),
                      std::min(band.Right, full.R.Right), std::min(band.Bottom, full.R.Bottom));
        if (clipped.Right > clipped.Left && clipped.Bottom > clipped.Top) u.Add(clipped);
    }
    return u.Has ? u.R : TRect();
}

namespace {

// The union of a layout text's stroke bounds. The strokes of one text are
// tracks of one width and clearance, so the union is the box of all their
// points grown once: the same rectangle, without growing, clamping and
// ordering every stroke's. Anything else (a stroke with fewer than two
// points, another kind, width or clearance, or a negative margin, which
// turns boxes inside out) takes the stroke by stroke union.
TRect LineTextBounds(const TObjekt& O)
{
    const auto& children = O.Children;
    if (!children.empty()) {
        const TObjekt& first = *children.front();
        const long long m = ObjektBoundsDetail::StrokeMargin(first);
        ObjektBoundsDetail::TPointSpan s;
        bool plain = m >= 0;
        for (size_t i = 0; plain && i < children.size(); ++i) {
            const TObjekt& c = *children[i];
            plain = (c.Kind == okTrack || c.Kind == okArea) && c.Width == first.Width &&
                    c.Freistanz == first.Freistanz && c.Points.size() >= 2;
            s.Add(c.Points);
        }
        if (plain) return ObjektBoundsDetail::Grown(s.L, s.T, s.R, s.B, m, m);
    }
    TBoundsUnion u;
    for (const auto& child : children) u.Add(ObjektBounds(*child));
    return u.Has ? u.R : TRect();
}

} // namespace

TRect OtherObjektBounds(const TObjekt& O)
{
    const long long c = O.Freistanz;
    const long long m = ObjektBoundsDetail::StrokeMargin(O);
    TRect r;
    switch (O.Kind) {
    case okLine: r = Inflated(TRect(std::min(O.X, O.X2), std::min(O.Y, O.Y2), std::max(O.X, O.X2), std::max(O.Y, O.Y2)), m); break;
    case okRing: r = Inflated(RingBounds(O), c); break;
    case okFontText: {
        TRect t(O.X, O.Y, O.X2, O.Y2);
        NormalizeRect(t);
        r = Inflated(t, c);
        break;
    }
    case okLineText: r = LineTextBounds(O); break;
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
        O.Angle = O.Angle >= 3 ? 0 : O.Angle + 1;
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
