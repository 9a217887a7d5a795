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

#include <array>

// Pixels per board unit of a canvas (viewport over window extent in x); 1.0
// without a canvas. Negative in a mirrored mapping: rules that ask for "at
// least so many pixels" take its absolute value.
double GetMappingScale(const TCanvas* Canvas);

// Exchanges left and right, or top and bottom, when they are out of order.
void NormalizeRect(TRect& R);

// Union of normalised rectangles where "nothing yet" is tracked apart, so
// that a degenerate rectangle still counts.
struct TBoundsUnion {
    bool Has = false;
    TRect R;
    void Add(const TRect& A);
};

// The area the object covers; empty for unknown kinds and pad shapes. Only
// rows within 655 mm of the origin (more than twice the largest board) are
// built, in board units or wherever the canvas maps them.
TRegion ObjektRegion(const TObjekt& O, const TCanvas* Canvas);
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
TRect ObjektBounds(const TObjekt& O);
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
