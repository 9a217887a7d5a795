#pragma once
// The arithmetic and the model edits behind the edit tool: the angle of a
// point seen from a ring's centre, the offset a dragged selection may move
// by, selecting by a frame, and the vertex commands of the context menu.
// Plain code over the document, so that it is testable without a window.
#include "layout/board/LayoutDocument.h"

#include <array>

// Whole degrees 0..359 counter-clockwise from +x of P seen from the ring's
// centre: a point to the right is 0, above 90, left 180, below 270.
int RingAngleAt(const TObjekt& Ring, TPoint P);

// How far a selection whose bounds are Sel (board units, y up) may move
// towards Offset and stay on a board of W x H (x 0..W, y -H..0). Unless
// Exact, the offset is snapped to the grid and limited once more, so that
// half a grid step cannot carry the selection over an edge.
TPoint LimitMoveOffset(TPoint Offset, const TRect& Sel, std::int32_t W, std::int32_t H);
TPoint MoveOffsetFor(TPoint Offset, const TRect& Sel, std::int32_t W, std::int32_t H, double Raster, bool Exact);

// Selects every object of a visible layer whose region touches the
// rectangle with the corners A and B (whole groups with it). Objects whose
// bounds lie inside the rectangle only need a region that is not empty.
void SelectInRect(TLayoutDocument& Doc, TPoint A, TPoint B, const std::array<Byte, 4>& LayerVisible);

// The vertex commands on vertex Node of object Index of Objekte. Each
// takes one undo snapshot and invalidates the object before and after;
// each returns false (and changes nothing) when it does not apply.
bool CanRemoveNode(const TObjekt& O);
bool CanSplitTrack(const TObjekt& O, int Node);
bool RemoveNode(TLayoutDocument& Doc, int Index, int Node);
// A new vertex before Node: for Node 0 one 2.54 mm step up and to the left
// of vertex 0, otherwise halfway between Node - 1 and Node; on the grid.
bool InsertNode(TLayoutDocument& Doc, int Index, int Node);
bool SnapNode(TLayoutDocument& Doc, int Index, int Node);
// Splits a track at an inner vertex: a new track on the active layer with
// the old one's width runs from the old end back to the vertex, which also
// stays the old track's last point. Returns the new track's index, or -1.
int SplitTrack(TLayoutDocument& Doc, int Index, int Node);
