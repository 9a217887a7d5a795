#pragma once
// Which objects of a board can be under a point or touch a rectangle: a
// bucket grid over the board (cells of 2.54 mm, coarser only on huge
// boards) whose cells list the objects whose bounds reach into them, plus
// each object's bounds kept from the last time it was indexed, the members
// of each top-level group, and every object's index by its address.
//
// The index answers candidates by their bounds; the exact tests stay with
// the caller. An object whose bounds reach over very many cells, or lie far
// off any board, is kept in a short list that every query looks at.
//
// It is built over one list and stays true to it only while told about
// changes (TLayoutDocument does that bookkeeping; see HACKING.md).
#include "layout/board/Objekt.h"

#include "layout/board/ObjektPtrMap.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class TObjektIndex {
public:
    // Indexes every object of List, in list order.
    void Build(const TObjektList& List);
    // When List only grew at its end since the index was built (or last
    // extended), indexes the new objects and returns true.
    bool Extend(const TObjektList& List);
    void Clear();
    bool Built() const { return FBuilt; }

    // Whether the index was built over List as List is now: the same list,
    // the same number of objects, the same first and last object.
    bool Fits(const TObjektList& List) const;
    int Size() const { return static_cast<int>(FEntries.size()); }
    // The object slot I was indexed with and its bounds then.
    const TObjekt* Objekt(int I) const { return FEntries[static_cast<size_t>(I)].Ptr; }
    const TRect& Bounds(int I) const { return FEntries[static_cast<size_t>(I)].Bounds; }
    std::int32_t Group(int I) const { return FEntries[static_cast<size_t>(I)].Group; }

    // Objects whose bounds hold P (edges included), in list order.
    void ObjekteAt(TPoint P, std::vector<int>& Out) const;
    // Objects whose bounds touch R (a normalised rectangle; edges included),
    // in list order.
    void ObjekteIn(const TRect& R, std::vector<int>& Out) const;
    // The union of all bounds; (0, 0, 0, 0) for an empty list.
    TRect AllBounds() const;

    // Object I (now O) changed: its bounds, cells and group anew.
    void Update(int I, const TObjekt& O);

    // The index of the object at this address, -1 when it is not indexed.
    // The address is compared, never followed.
    int IndexOf(const TObjekt* O) const { return FIndexOf.Find(O); }
    // The indices of the objects whose top-level group is Group, in list
    // order (empty for 0 and unknown groups).
    const std::vector<int>& GroupMembers(std::int32_t Group) const;

    // Cell size in board units (for tests).
    int CellSize() const { return FCell; }

private:
    struct TEntry {
        const TObjekt* Ptr = nullptr;
        TRect Bounds;
        std::int32_t Group = 0;
        std::uint8_t Level = 0;           // 0: the cells, 1: the coarse cells, 2: the big list
    };
    // The cell range an entry occupies on a grid of Cell-sized cells, Cols x
    // Rows from the origin; false when it spans too many or lies outside.
    bool CellRange(const TRect& B, std::int64_t Cell, int Cols, int Rows, int& X0, int& Y0, int& X1, int& Y1) const;

    void Insert(int I);
    void Remove(int I);

    bool FBuilt = false;
    const TObjektList* FList = nullptr;
    size_t FCount = 0;
    const TObjekt* FFirst = nullptr;
    const TObjekt* FLast = nullptr;

    std::vector<TEntry> FEntries;
    std::int64_t FOriginX = 0, FOriginY = 0;
    int FCell = 254;
    int FCols = 0, FRows = 0;
    // A cell lists each object with its bounds, so that a query reads one
    // array and not the whole entry table.
    struct TCellEntry {
        std::int32_t Index;
        TRect Bounds;
    };
    std::vector<std::vector<TCellEntry>> FCells;
    // Objects too large for the cells but not for cells kCoarse times as
    // wide (long tracks, outlines, pours): without these a board of many
    // parts would list hundreds of them in the big list, which every query
    // walks, and a query's cost would grow with the board.
    static constexpr int kCoarse = 8;
    int FCoarseCols = 0, FCoarseRows = 0;
    std::vector<std::vector<TCellEntry>> FCoarseCells;
    std::vector<std::int32_t> FBig;
    TObjektPtrMap FIndexOf;
    std::unordered_map<std::int32_t, std::vector<int>> FGroups;
    void AddEntry(const TObjekt* O);
    mutable TRect FAll;                   // AllBounds, worked out when asked
    mutable bool FAllValid = false;
    // Query stamps that keep an object from being listed twice.
    mutable std::vector<std::uint32_t> FSeen;
    mutable std::uint32_t FStamp = 0;
};

// Called when a check of the sanitizer build finds the index out of step
// with its list (an object changed and nobody said so). The default prints
// the message and aborts; tests may replace it.
extern void (*ObjektIndexStale)(const char* Message);
