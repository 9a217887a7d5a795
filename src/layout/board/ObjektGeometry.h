#pragma once
// Where a board object is: its region (the exact covered area, for hit
// tests, the connectivity test and the router's obstacles), its bounding
// rectangle, the handle under a point, the transforms of the edit commands,
// the points on rings, and the records through which the photoplot writer
// reads objects.
//
// Everything is in board units (1/100 mm, y up). A region or outline is made
// in board units when no canvas is given, otherwise in device units of the
// canvas, each point converted with the canvas's current mapping.
#include "layout/board/Objekt.h"
#include "platform/Canvas.h"
#include "platform/Region.h"

#include <algorithm>
#include <array>
#include <climits>

// Pixels per board unit of a canvas (viewport over window extent in x); 1.0
// without a canvas. Negative in a mirrored mapping: rules that ask for "at
// least so many pixels" take its absolute value.
double GetMappingScale(const TCanvas* Canvas);

// Exchanges left and right, or top and bottom, when they are out of order.
inline void NormalizeRect(TRect& R)
{
    if (R.Left > R.Right) std::swap(R.Left, R.Right);
    if (R.Top > R.Bottom) std::swap(R.Top, R.Bottom);
}

// Union of normalised rectangles where "nothing yet" is tracked apart, so
// that a degenerate rectangle still counts.
struct TBoundsUnion {
    bool Has = false;
    TRect R;
    void Add(const TRect& A)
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
};

// The area the object covers; empty for unknown kinds and pad shapes. Only
// rows within 655 mm of the origin (more than twice the largest board) are
// built, in board units or wherever the canvas maps them.
TRegion ObjektRegion(const TObjekt& O, const TCanvas* Canvas);
// A box sure to hold the bounds of ObjektRegion(O, nullptr), found without
// building the region: false when the object has no such plain bound (its
// region has to be built). Texts have one from their strokes'.
bool ObjektRegionHull(const TObjekt& O, TRect& Hull);
// Whether a square of two pixels (round(2 / Scale) board units) around the
// board point touches the object. Scale is the current pixels per board unit.
bool ObjektHitTest(const TObjekt& O, TPoint P, const TCanvas* Canvas, double Scale);
// Whether the object's region (board units) holds a pixel of the
// normalised rectangle R, worked out from R's rows only.
bool ObjektTouchesRect(const TObjekt& O, const TRect& R);
// The handle under the board point: rings 0 (start) or 1 (end), areas and
// tracks the index of the last vertex whose handle holds it; -1 for none.
int ObjektHitNode(const TObjekt& O, TPoint P, double Scale);
// The normalised bounding rectangle in board units, clearance included.
inline TRect ObjektBounds(const TObjekt& O);
// ObjektBounds of lines, rings and texts.
TRect OtherObjektBounds(const TObjekt& O);
// The box of a ring's region in board units, without clearance, computed
// from its geometry: exact for a full ring, for an arc holding the region
// and at most two units wider on a side.
TRect RingBounds(const TObjekt& O);

void ObjektMove(TObjekt& O, int DX, int DY);
// A quarter turn clockwise about Centre (board coordinates, y up).
void ObjektRotate90(TObjekt& O, TPoint Centre);
// Mirror about the vertical line through P / the horizontal line through P.
void ObjektMirrorX(TObjekt& O, TPoint P);
void ObjektMirrorY(TObjekt& O, TPoint P);
// Lines keep their first end left of (or, when vertical, above) the second.
void ObjektOrderEnds(TObjekt& O);

// The point at an angle (degrees) on a ring's outer radius / middle radius.
TPoint RingAnglePoint(const TObjekt& O, int Angle);
TPoint RingMidPoint(const TObjekt& O, int Angle);

// The ten-point outline of a thick segment from P1 to P2 with the object's
// width, at least one pixel wide on a canvas.
std::array<TPoint, 10> SegmentOutline(const TObjekt& O, TPoint P1, TPoint P2, const TCanvas* Canvas);

// ---- what the photoplot writer reads
struct TLineData {
    std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    std::int32_t Width = 0;
    Byte Layer = 0;
    std::int32_t Clearance = 0;
};
// Tracks and areas.
struct TTrackData {
    std::int32_t Width = 0;
    Byte Layer = 0;
    const TObjektPoints* Points = nullptr;
    std::int32_t Clearance = 0;
};
using TAreaData = TTrackData;
struct TPadData {
    std::int32_t X = 0, Y = 0;
    std::int32_t DrillRadius = 0;
    std::int32_t OuterRadius = 0;
    Byte Form = 0;
    Byte Layer = 0;
    std::int32_t Clearance = 0;
    const TObjekt* Twin = nullptr;
};
void ObjektGetLineData(const TObjekt& O, TLineData& D);
void ObjektGetTrackData(const TObjekt& O, TTrackData& D);
void ObjektGetAreaData(const TObjekt& O, TAreaData& D);
void ObjektGetPadData(const TObjekt& O, TPadData& D);

// ---- bounds of the kinds a board holds by the thousand

namespace ObjektBoundsDetail {
// Coordinates come from files and may be anything: sums are taken in 64
// bits and saturated, so that a bound stays a bound.
inline std::int32_t Sat(long long V) { return static_cast<std::int32_t>(std::clamp<long long>(V, INT_MIN, INT_MAX)); }
inline TRect Box(long long L, long long T, long long R, long long B)
{
    TRect r(Sat(L), Sat(T), Sat(R), Sat(B));
    NormalizeRect(r);
    return r;
}
// The box L..R by T..B (in order) grown by HX and HY on each side, as Box
// gives it. Nearly always the margins are not negative and the sums stay
// inside 32 bits, and then there is nothing to clamp or to reorder.
inline TRect Grown(long long L, long long T, long long R, long long B, long long HX, long long HY)
{
    const long long l = L - HX, t = T - HY, r = R + HX, b = B + HY;
    if (((HX | HY) >= 0) & (l >= INT_MIN) & (t >= INT_MIN) & (r <= INT_MAX) & (b <= INT_MAX)) [[likely]]
        return TRect(static_cast<std::int32_t>(l), static_cast<std::int32_t>(t), static_cast<std::int32_t>(r),
                     static_cast<std::int32_t>(b));
    return Box(l, t, r, b);
}
// How far the bounds of a line, track or area reach past its points: half
// its width (a width of -1 to 1 counts as 40 wide) and its clearance.
inline long long StrokeMargin(const TObjekt& O) { return (O.Width / 2 != 0 ? O.Width / 2 : 20) + static_cast<long long>(O.Freistanz); }
// The box of points, widened point by point.
struct TPointSpan {
    std::int32_t L = INT_MAX, T = INT_MAX, R = INT_MIN, B = INT_MIN;
    void Add(const TObjektPoints& Points)
    {
        for (const TPoint& p : Points) {
            L = std::min(L, p.X);
            R = std::max(R, p.X);
            T = std::min(T, p.Y);
            B = std::max(B, p.Y);
        }
    }
};
// Round(V / 2.0) for a whole V without going through floating point:
// halves go to the even neighbour, as Round takes them.
inline long long HalfRounded(std::int32_t V)
{
    const long long h = static_cast<long long>(V) >> 1;   // rounded down
    return h + (V & 1 & h);
}
} // namespace ObjektBoundsDetail

// Inline for pads, SMD pads, tracks and areas: passes over a whole board
// (repainting what a command on thousands of objects changed) ask for every
// object's bounds, and the call cost more than the arithmetic.
inline TRect ObjektBounds(const TObjekt& O)
{
    using ObjektBoundsDetail::Grown;
    const long long c = O.Freistanz;
    switch (O.Kind) {
    case okArea:
    case okTrack: {
        if (O.Points.size() < 2) return TRect();
        ObjektBoundsDetail::TPointSpan s;
        s.Add(O.Points);
        const long long m = ObjektBoundsDetail::StrokeMargin(O);
        return Grown(s.L, s.T, s.R, s.B, m, m);
    }
    case okPad: {
        const long long R = O.X2;
        long long hx = R + c, hy = R + c;
        if (O.Form >= pfOblongH && O.Form <= pfRectH) hx = 2 * R + 2 * c;
        else if (O.Form >= pfOblongV && O.Form <= pfRectV) hy = 2 * R + 2 * c;
        return Grown(O.X, O.Y, O.X, O.Y, hx, hy);
    }
    case okSmdPad: {
        using ObjektBoundsDetail::HalfRounded;
        return Grown(O.X, O.Y, O.X, O.Y, HalfRounded(O.X2) + c, HalfRounded(O.Y2) + c);
    }
    default: return OtherObjektBounds(O);
    }
}
