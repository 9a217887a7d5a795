#pragma once
// The plain code the board rows are measured against: every object's
// bounding box computed once and kept in an array, and textbook geometry
// (distance to a segment, inside a disc, a box or a polygon, on an
// annulus) for "is the point on it". Close to, not the same as, the
// pixel-exact answers of the board library: it only sets the pace.
#include "layout/board/LayoutDocument.h"

#include <vector>

struct TPlainShape {
    enum TType { None, Capsules, Disc, Box, Polygon, Annulus } Type = None;
    TRect Bounds;                  // the object's bounds, kept
    std::vector<TPoint> Pts;       // capsule chain or polygon
    double Half = 0;               // capsule half width
    TPoint C;                      // disc, box, annulus centre
    double R = 0, r = 0;           // radii; box half sizes in R and r
    int Start = 0, End = 0;        // arc angles, equal for a full ring
};

// One shape per object of the list, layout texts as the capsules of all
// their strokes.
std::vector<TPlainShape> PlainShapes(const TObjektList& List);

// Whether P lies within Tolerance of the shape.
bool PlainHit(const TPlainShape& S, TPoint P, double Tolerance);

// Index of the topmost object under P (last in the list first), or -1.
int PlainObjektAt(const std::vector<TPlainShape>& Shapes, TPoint P, double Tolerance);

// A point on each object (a track's first point, a pad's centre, a ring's
// middle radius at its start angle), where a click finds it.
TPoint AnchorPoint(const TObjekt& O);
