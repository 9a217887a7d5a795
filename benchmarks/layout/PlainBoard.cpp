/*
 * Hit tests a board the simple way, by reducing each object to a plain geometric shape and walking
 * over all of them. PlainShapes copies the geometry once, and PlainObjektAt then filters by bounds
 * and lets PlainHit decide by distance. Shapes stay in list order, so the index found is also the
 * object's index in the list; after a change to the list they have to be built again. AnchorPoint
 * works on the object itself and yields a point belonging to it.
 */
#include "PlainBoard.h"

#include <algorithm>
#include <cmath>

namespace {

// Squared distance from P to the segment, without a root. P is projected onto AB and t clamped to
// the ends: P (3, 4) against (0, 0)-(10, 0) gives t = 0.3 and 16. With A equal to B, t is 0 and
// the distance to that point remains.
double SegmentDistance2(TPoint P, TPoint A, TPoint B)
{
    const double dx = static_cast<double>(B.X) - A.X, dy = static_cast<double>(B.Y) - A.Y;
    const double px = static_cast<double>(P.X) - A.X, py = static_cast<double>(P.Y) - A.Y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? (px * dx + py * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = px - t * dx, ey = py - t * dy;
    return ex * ex + ey * ey;
}

// Even-odd rule: each edge crossed to the right of P flips the result. The first test skips
// horizontal edges, so the division never meets a zero.
bool InsidePolygon(const std::vector<TPoint>& Pts, TPoint P)
{
    bool in = false;
    for (size_t i = 0, j = Pts.size() - 1; i < Pts.size(); j = i++) {
        const TPoint a = Pts[i], b = Pts[j];
        if ((a.Y > P.Y) != (b.Y > P.Y) &&
            P.X < static_cast<double>(b.X - a.X) * (P.Y - a.Y) / static_cast<double>(b.Y - a.Y) + a.X)
            in = !in;
    }
    return in;
}

void AddCapsules(TPlainShape& S, const TObjekt& O)
{
    S.Type = TPlainShape::Capsules;
    S.Half = std::max(O.Width / 2, 1);
    S.Pts.assign(O.Points.begin(), O.Points.end());
}

} // namespace

std::vector<TPlainShape> PlainShapes(const TObjektList& List)
{
    std::vector<TPlainShape> out;
    out.reserve(List.size());
    for (const auto& o : List) {
        TPlainShape s;
        s.Bounds = ObjektBounds(*o);
        switch (o->Kind) {
        case okTrack: AddCapsules(s, *o); break;
        case okArea:
            s.Type = TPlainShape::Polygon;
            s.Half = std::max(o->Width / 2, 1);
            s.Pts.assign(o->Points.begin(), o->Points.end());
            break;
        case okPad:
            s.C = TPoint(o->X, o->Y);
            s.R = o->X2;
            if (o->Form == pfRound || o->Form == pfOctagon) s.Type = TPlainShape::Disc;
            else {
                s.Type = TPlainShape::Box;
                // Oblong shapes are twice as long along one axis: with X2 = 50 a wide pad gets
                // half extents of 100 by 50.
                const bool wide = o->Form >= pfOblongH && o->Form <= pfRectH;
                const bool tall = o->Form >= pfOblongV && o->Form <= pfRectV;
                s.R = wide ? 2.0 * o->X2 : o->X2;
                s.r = tall ? 2.0 * o->X2 : o->X2;
            }
            break;
        case okSmdPad:
            s.Type = TPlainShape::Box;
            s.C = TPoint(o->X, o->Y);
            // X2 and Y2 are full side lengths here, unlike X2 of a round pad, which is a radius.
            s.R = o->X2 / 2.0;
            s.r = o->Y2 / 2.0;
            break;
        case okRing:
            s.Type = TPlainShape::Annulus;
            s.C = TPoint(o->X, o->Y);
            s.R = o->X2;
            s.r = o->Filled ? 0 : o->Y2;
            s.Start = o->Angle;
            // For a ring, Width holds the end angle, not a line width.
            s.End = o->Width;
            break;
        case okLineText:
            s.Type = TPlainShape::Capsules;
            // The strokes as one chain of capsules is close enough for pace.
            for (const auto& c : o->Children) {
                s.Half = std::max(c->Width / 2, 1);
                s.Pts.insert(s.Pts.end(), c->Points.begin(), c->Points.end());
            }
            break;
        default: break;
        }
        // Added for kinds without a case too, or later indices would shift against the list.
        out.push_back(std::move(s));
    }
    return out;
}

bool PlainHit(const TPlainShape& S, TPoint P, double Tolerance)
{
    switch (S.Type) {
    case TPlainShape::Capsules: {
        const double reach = S.Half + Tolerance;
        // A single point has no segment for the loop, so it is tested as a disc.
        if (S.Pts.size() == 1) return SegmentDistance2(P, S.Pts[0], S.Pts[0]) <= reach * reach;
        for (size_t i = 0; i + 1 < S.Pts.size(); ++i)
            if (SegmentDistance2(P, S.Pts[i], S.Pts[i + 1]) <= reach * reach) return true;
        return false;
    }
    case TPlainShape::Polygon: {
        if (S.Pts.size() > 2 && InsidePolygon(S.Pts, P)) return true;
        const double reach = S.Half + Tolerance;
        for (size_t i = 0; i < S.Pts.size(); ++i)
            if (SegmentDistance2(P, S.Pts[i], S.Pts[(i + 1) % S.Pts.size()]) <= reach * reach) return true;
        return false;
    }
    case TPlainShape::Disc: {
        const double dx = P.X - S.C.X, dy = P.Y - S.C.Y, reach = S.R + Tolerance;
        return dx * dx + dy * dy <= reach * reach;
    }
    case TPlainShape::Box:
        return std::abs(P.X - S.C.X) <= S.R + Tolerance && std::abs(P.Y - S.C.Y) <= S.r + Tolerance;
    case TPlainShape::Annulus: {
        const double dx = P.X - S.C.X, dy = P.Y - S.C.Y;
        // Without the clamp, r = 2 and a tolerance of 5 would give -3, whose square would reject
        // the centre.
        const double d2 = dx * dx + dy * dy, outer = S.R + Tolerance, inner = std::max(0.0, S.r - Tolerance);
        if (d2 > outer * outer || d2 < inner * inner) return false;
        if (S.Start == S.End) return true;
        double a = std::atan2(dy, dx) * 180 / 3.14159265358979;
        if (a < 0) a += 360;
        // Taking angles relative to Start handles arcs across 0 degrees: from 350 to 10 the span
        // is 20, and a point at 5 degrees lies 15 into it.
        const double span = std::fmod(S.End - S.Start + 720.0, 360.0);
        return std::fmod(a - S.Start + 720.0, 360.0) <= span;
    }
    default: return false;
    }
}

int PlainObjektAt(const std::vector<TPlainShape>& Shapes, TPoint P, double Tolerance)
{
    // Backwards, so that of overlapping objects the one latest in the list wins.
    for (int i = static_cast<int>(Shapes.size()) - 1; i >= 0; --i) {
        const TPlainShape& s = Shapes[static_cast<size_t>(i)];
        // Tolerance does not widen this box; right and bottom edges are exclusive.
        if (P.X < s.Bounds.Left || P.X >= s.Bounds.Right || P.Y < s.Bounds.Top || P.Y >= s.Bounds.Bottom) continue;
        if (PlainHit(s, P, Tolerance)) return i;
    }
    return -1;
}

TPoint AnchorPoint(const TObjekt& O)
{
    switch (O.Kind) {
    case okTrack:
    case okArea: return O.Points.empty() ? TPoint(O.X, O.Y) : O.Points[0];
    case okRing: return RingMidPoint(O, O.Angle);
    case okLineText:
        for (const auto& c : O.Children)
            if (!c->Points.empty()) return c->Points[0];
        return TPoint(O.X, O.Y);
    default: return TPoint(O.X, O.Y);
    }
}
