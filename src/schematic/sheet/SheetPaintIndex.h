#pragma once
// Which elements of a sheet can reach an area of the view. A repaint after
// a zoom step or a scroll on a large sheet asks it for candidates and
// measures only those, instead of measuring every element (a component
// measures each of its children) to throw most of them away.
//
// The index holds each element's area as world units, taken from its
// device rectangle when the index was built; it stays true across zoom and
// scroll, which change no element, and is dropped by every repaint request
// (TSheet::DropPaintIndex), which every visible change of an element makes.
// Candidates are a superset: the caller still runs the exact test.
#include "platform/Types.h"
#include "schematic/objects/Element.h"

#include <cstdint>
#include <vector>

// Called when the sanitizer build finds an element the index left out
// although it meets the area repainted (it changed without a repaint
// request); aborts unless a test puts its own handler here.
extern void (*SheetPaintIndexStale)(const char* Message);

class TSheetPaintIndex {
public:
    // Measures every element of List with Canvas, whose mapping puts world
    // (0, 0) at device Origin with Scale device pixels per world unit.
    void Build(const TElementList& List, TCanvas& Canvas, const TPoint& Origin, double Scale);
    // The list is still the one indexed: same elements at the same places.
    bool Matches(const TElementList& List) const;
    // Positions in List (ascending, painting order) of the elements whose
    // device rectangle, measured now with Canvas (same Origin and Scale
    // convention), can meet DeviceClip.
    void Candidates(const TRect& DeviceClip, TCanvas& Canvas, const TPoint& Origin, double Scale,
                    std::vector<std::uint32_t>& Out);

private:
    // World-unit box of a cell range.
    struct TBox {
        double X1, Y1, X2, Y2;
    };
    int CellX(double X) const;
    int CellY(double Y) const;
    std::vector<TElement*> FElements;
    // Each element's area (X2 < X1 for those in FAlways).
    std::vector<TBox> FBoxes;
    // Elements listed in no cell: empty, huge or far-off rectangles.
    std::vector<std::uint32_t> FAlways;
    // Cell c lists FItems[FStart[c] .. FStart[c + 1]).
    std::vector<std::uint32_t> FStart, FItems;
    std::vector<std::uint32_t> FSeen;
    std::uint32_t FStamp = 0;
    double FX0 = 0, FY0 = 0, FCell = 1;
    int FCols = 0, FRows = 0;
    // The hit tolerance and scale the rectangles were measured with.
    double FTolerance = 0, FScale = 1;
};
