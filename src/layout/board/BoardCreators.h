#pragma once
// The objects the mouse tools make, and the small rules they draw by: the
// corner of a segment by bend mode, the vertices of a regular polygon, the
// radii of a dragged ring and when a drawn area is worth keeping. Each
// creator takes the undo snapshot (unless suppressed) and appends one
// object to the current board's list.
#include "layout/board/LayoutDocument.h"

// The corner between LastPoint L and CurrentPoint C of the next track or
// area segment: 0 straight then 45 degrees into C, 1 45 degrees out of L
// then straight, 2 vertical first, 3 horizontal first, 4 direct (C itself).
// Other modes give C.
TPoint BendPoint(int BendMode, TPoint L, TPoint C);

// The ring made by a drag of Radius (the middle radius) from the centre
// with the track width: outer radius Radius + Width / 2 and inner radius
// that minus Width, halving toward zero; an inner radius that would come
// out negative is 0 (the ring then is a disc, and its region matches).
struct TRingRadii {
    std::int32_t Outer = 0;
    std::int32_t Inner = 0;
};
TRingRadii DraggedRingRadii(std::int32_t Radius, std::int32_t Width);
// The radius of a ring dragged from Centre to P: the larger of the two
// distances along the axes (kept within 32 bits).
std::int32_t RingDragRadius(TPoint Centre, TPoint P);
// A drag of this radius or less makes no ring.
constexpr std::int32_t MinRingDrag = 5;

// An area is kept when it has at least four points (the closing one
// included) and they are not all on one vertical or one horizontal line.
bool AreaWorthKeeping(const TObjekt& Area);

// The values of the regular-polygon dialog.
struct TRegularPolygon {
    double Corners = 6;        // SE_Ecken
    double Radius = 10;        // SE_Radius, mm
    double AngleOffset = 0;    // SE_WinkelOffset, degrees
    double LineWidth = 1;      // SE_Linienbreite, mm
    bool Filled = false;       // CB_Gefuellt
};
// The offset of vertex I from the centre, board units.
TPoint PolygonVertex(const TRegularPolygon& P, int I);
// The outline around Centre: Centre plus the vertices 0..round(Corners), so
// that the last point repeats the first.
std::vector<TPoint> PolygonOutline(const TRegularPolygon& P, TPoint Centre);

// The creators. Each returns the index of the new object in Objekte, or -1
// when no board is current.
// An area of the track width on the active layer; a keep-out area when
// KeepOut (a print layer then becomes the copper layer of its side).
int CreateArea(TLayoutDocument& Doc, bool KeepOut);
// A through-hole pad; through-plated at once when Plated.
int CreatePad(TLayoutDocument& Doc, TPoint Centre, int OuterRadius, int DrillRadius, bool Plated);
int CreateSmdPad(TLayoutDocument& Doc, TPoint Centre, int Width, int Height);
int CreateRing(TLayoutDocument& Doc, TPoint Centre, int OuterRadius, int InnerRadius);
// A closed outline through the polygon's corners around Centre: an area
// when filled (keep-out by the same rule as the area tool), else a track.
int CreateRegularPolygon(TLayoutDocument& Doc, TPoint Centre, const TRegularPolygon& P, bool KeepOut);

// Makes pad Index of List through-plated: a copy on the other side of the
// board becomes its twin (a pad that has one, or no pad, is left alone).
void MakeTwinPad(TLayoutDocument& Doc, int Index, TObjektList& List);

// Releases the newest undo snapshot, when there is one.
void DropLastUndo(TLayoutDocument& Doc);
