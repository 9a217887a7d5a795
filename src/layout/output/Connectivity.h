#pragma once
// The connectivity flood: starting from one copper object, every object
// joined to it in copper is marked by selecting it. Two objects are joined
// when they lie on one layer, neither is a keep-out area, their bounds meet
// and their regions (board units) overlap; a through-plated pad is joined to
// its twin; with the ground plane of a copper side on, every object of that
// layer with clearance 0 that no single keep-out area covers is joined to
// every other such object.
//
// The marks are the objects' `Selected` flags, set directly (the rest of a
// marked object's group is not selected with it). The test tool and the
// router start it from a point of the board's paint box.
#include "layout/board/LayoutDocument.h"

#include <unordered_map>
#include <vector>

// What the flood (and the router, which extends it) needs of the board's
// view. The layout main window implements it; the defaults serve a document
// that is shown nowhere, which is what the tests use.
class TConnectivityView {
public:
    virtual ~TConnectivityView() = default;
    // The object under a point of the paint box, or -1 (the editor's hit
    // test). The default searches the document with every layer visible.
    virtual int ObjektAtPoint(TLayoutDocument& Doc, TPoint PaintBoxPoint, bool CopperOnly);
    // The hourglass while a command runs.
    virtual void SetBusyCursor(bool Busy) {}
};

// The unsnapped board point under a point of the paint box, and back. The
// view mapping puts the board into the paint box's parent window, whose
// origin lies at the paint box's top left corner (PaintSurface.Origin).
TPoint PaintBoxToBoard(const TLayoutDocument& Doc, TPoint PaintBoxPoint);
TPoint BoardToPaintBox(const TLayoutDocument& Doc, TPoint BoardPoint);

// The object under a board point (ObjektAtPoint of layout/board/ObjektHit.h).
int FindObjektAt(TLayoutDocument& Doc, TPoint BoardPoint, bool CopperOnly,
                 const std::array<Byte, 4>& LayerVisible = {1, 1, 1, 1});

// One run of the flood over the current board. Regions are cached for the
// run (objects do not move while it lasts) and released with it; the
// document's board index (HACKING.md, "The board index") offers the
// objects that may touch one.
//
// A click marks one net: the walk starts at the clicked object and takes
// what overlaps each object it reaches, its twin, and, once the walk meets
// a ground plane, every object that joins that plane. Only that net's
// objects and their neighbours are looked at, so a click costs what its
// net holds, whatever the size of the board. The twins are taken from the
// pad that names them: a board's twins name each other (the readers and
// the editing commands keep them so).
//
// The whole board's joins are worked out as connected components when
// they are asked for (ComponentOf, for the removal of realised rubber
// bands): every object is a node, the pairs the index offers are merged
// when their regions overlap, twins are merged, and per copper side whose
// ground plane is on one extra node takes every object that touches the
// plane. A union-find over these needs no recursion and builds each region
// at most once; a region is dropped as soon as every pair it takes part in
// was decided. Both give the same joins.
class TConnectionFlood {
public:
    explicit TConnectionFlood(TLayoutDocument& Doc);

    // Marks object Index and everything joined to it. The commands deselect
    // everything first, as the marks of one run are the selection; what is
    // marked does not depend on the order the joins are found in.
    void MarkConnected(int Index);
    // The objects joined to object Index, itself first (nothing for a
    // keep-out area or an index outside the list); the rest in no order.
    void CollectNet(int Index, std::vector<int>& Net);
    // Whether one keep-out area of the object's layer covers it wholly.
    bool InsideCutout(const TObjekt& O);
    // The number of the component object Index belongs to: two objects are
    // joined in copper exactly when their numbers are equal. A keep-out
    // area is a component of its own.
    int ComponentOf(int Index);
    // The object's index in the list, -1 when it is none of its objects.
    int IndexOf(const TObjekt* O);

private:
    bool IsKeepOut(int I) const { return FList[static_cast<size_t>(I)]->Kind == okArea && FList[static_cast<size_t>(I)]->Sperrflaeche; }
    // The document's index, fetched (brought up to date) once per operation.
    const TObjektIndex& Index();
    int Slot(const TObjekt* O);
    const TRect& Bounds(int I) { return Index().Bounds(I); }
    const TRegion& RegionOf(int I);
    void DropRegion(int I);
    bool Inside(int I);
    bool JoinsGroundPlane(int I);
    bool Overlap(int A, int B);
    void BuildComponents();
    int Find(int I);
    void Mark(int I);

    TLayoutDocument& FDoc;
    TObjektList& FList;
    const TObjektIndex* FIndex = nullptr;
    std::unordered_map<int, TRegion> FRegions;
    std::unordered_map<int, bool> FInside;
    std::vector<int> FParent;           // union-find; empty until the components are asked for
    std::vector<int> FNear, FNearInside;   // candidates of one query each
};

// The test tool's click: deselects everything, then marks what is joined to
// the copper object under the paint-box point (not a keep-out area, on
// layer 1 or 3). The marks stay selected; the board is repainted.
void TestConnections(TLayoutDocument& Doc, TConnectivityView& View, TPoint PaintBoxPoint);
// The same with a flood of this document whose caches are still good (no
// object has changed since it was made), so that several tests in one
// command build each region once.
void TestConnections(TLayoutDocument& Doc, TConnectivityView& View, TPoint PaintBoxPoint, TConnectionFlood& Flood);
// The flood and the keep-out test on their own, each with a fresh cache.
void MarkConnected(TLayoutDocument& Doc, int Index);
bool InsideCutout(TLayoutDocument& Doc, const TObjekt& O);

// The command that removes the rubber bands whose pads are already joined
// in copper, without its undo step and message: every connection entry of
// every pad and SMD pad, on whatever layer, whose partner lies in the pad's
// component is removed. Both ends of a band hold an entry, so each count
// is of entries (twice the bands). The selection is left empty.
struct TConnectionCounts {
    int Removed = 0;
    int Remaining = 0;
};
TConnectionCounts ClearRealisedConnections(TLayoutDocument& Doc);

// Deselects every object of the current board, invalidating those that were
// selected.
void DeselectAllObjekte(TLayoutDocument& Doc);
