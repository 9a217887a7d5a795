#pragma once
// A generated board that looks like a real, densely routed one, for the
// benchmarks and for tests that need a board of realistic size and mix:
// footprints (each one group: pads, a silkscreen outline, a pin-1 mark and
// a designator text), copper tracks of two-point segments between pads, a
// few multi-point routed tracks with their route ends, through-plated vias
// (twin pairs), copper areas and keep-out areas, free layout texts, rings
// and arcs, and rubber bands between pads. The default is one board of
// 13,010 objects; the counts scale, and the board can be tiled (the same
// board repeated side by side, each tile with its own groups and links).
//
// The generator is deterministic: the same plan gives the same board.
#include "layout/board/LayoutDocument.h"

#include <QByteArray>

#include <cstdint>

struct TDenseBoardPlan {
    int Objects = 13010;         // objects of one tile, everything counted
    int Footprints = 189;
    int Pads = 2238;             // pad and SMD pad objects of the footprints
    int TrackSegments = 7972;    // track objects: two-point copper segments, four silkscreen
                                 // lines per footprint, a few multi-point routed tracks
    int Vias = 808;              // through-plated via pads (404 twin pairs)
    int Rings = 289;             // a pin-1 mark per footprint, the rest arcs and rings
    int Texts = 438;             // layout texts: designator and value per footprint, the rest free
                                 // (the objects left over are areas, every fifth a keep-out area)
    int RubberBands = 300;       // pad pairs joined by a rubber band
    int RoutedTracks = 30;       // autorouted tracks among the track objects
    int TilesX = 1;
    int TilesY = 1;
    std::uint64_t Seed = 1;
    // The copper cut into nets as a real board's (SeparateNets below):
    // off, the copper of neighbouring footprints runs together into one
    // net that holds most of the board.
    bool RealNets = false;

    // The default mix scaled to about N objects per tile.
    static TDenseBoardPlan WithObjects(int N);
    // The default board repeated X by Y times.
    static TDenseBoardPlan Tiled(int X, int Y);
};

// What was made (all tiles together).
struct TDenseBoard {
    std::int32_t Width = 0;      // board size in 1/100 mm; the board spans y from -Height to 0
    std::int32_t Height = 0;
    int Objects = 0;
    int Pads = 0;
    int Tracks = 0;
    int Vias = 0;
    int Areas = 0;
    int Texts = 0;
    int Rings = 0;
    int Groups = 0;
};

// Cuts the copper of List into nets as a real board has them: one large
// ground net and many nets of 2 to 30 pins (a pin is a footprint pad, a
// through-plated pair counted once). The pads stay as they are; a piece of
// copper that would join two nets beyond that (two nets of more than 30
// pins together, or ground with a net of more than one pin) leaves the
// copper for the silkscreen of its side, a via pair both its pads. The
// object counts stay. Deterministic: the same list gives the same nets.
void SeparateNets(TObjektList& List);

// Appends the board's objects to List. Doc lends the layout-text builder
// (its undo setting and track width are left as they were).
TDenseBoard MakeDenseBoard(TLayoutDocument& Doc, TObjektList& List, const TDenseBoardPlan& Plan = {});

// Adds a board holding the generated objects to Doc, makes it current and
// gives the document its size.
TDenseBoard MakeDenseDocument(TLayoutDocument& Doc, const TDenseBoardPlan& Plan = {});

// The list as a version-4 project file stores it (its object block): the
// plain bytes that copies and snapshots are measured against.
QByteArray StoredObjektBlock(const TObjektList& List);
