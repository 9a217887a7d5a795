#pragma once
// Which object of the current board lies under a board point: the search
// every tool shares (edit, connect and test tools, double click, router).
// Plain code over the document, so that it needs no window.
#include "layout/board/LayoutDocument.h"

#include <array>

// Whether a handle (vertex of an area or track, arc end of a ring) of O
// counts under P: only selected areas, tracks and rings in no group have
// live handles. The handle's index, or -1.
int LiveHandleAt(const TObjekt& O, TPoint P, double Zoom);

// The object under board point P, or -1. Handles of selected ungrouped
// objects come first (a handle under the point makes unselected objects
// transparent); then the layers by the active side: component print 4
// then 2 (unless CopperOnly), then copper 3 then 1 while layer 3 or 4 is
// active, otherwise 2, 4, 1, 3. Within a layer the topmost object under the
// point wins, except that a pad or SMD pad beneath wins over other kinds
// and a keep-out area loses to anything else under the point. Layers whose
// LayerVisible entry (layers 1 to 4) is 0 are not searched.
//
// Candidates come from the document's index, whose bounds are kept until
// the object changes, so a point far from an object costs no region.
int ObjektAtPoint(TLayoutDocument& Doc, TPoint P, bool CopperOnly,
                  const std::array<Byte, 4>& LayerVisible = {1, 1, 1, 1});
