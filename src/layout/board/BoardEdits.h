#pragma once
// Edits of a board's object list that the file readers share with the edit
// commands of the main window: deleting an object with its links, closing
// gaps in the group numbering, building a layout text from the text
// dialog's values, and moving the current board's settings between the
// document and its board record.
#include "layout/board/LayoutDocument.h"

// Each coordinate on the nearest grid line (half to even); the grid starts
// at the board's zero point. An unusable pitch leaves the point as it is.
TPoint SnapToRaster(TPoint P, double Raster);

// Removes every occurrence of Pad from the connection lists of its partners.
void RemoveFromConnections(TObjekt& Pad);

// Deletes object Index of List: a pad first leaves its partners' connection
// lists, and nothing else of the list keeps pointing at it (a twin naming it
// loses its twin, a routed track ending at it loses that end). An object of
// the current board is invalidated first. The list is packed at once.
void DeleteObjekt(TLayoutDocument& Doc, int Index, TObjektList& List);

// Whether any object of the current board carries Id at any nesting level.
bool GroupIdUsed(const TLayoutDocument& Doc, std::int32_t Id);

// What closing the gaps in the group numbering makes of each id. The scan
// runs over the ids 1 to End (the next free group id, counted once at the
// start); a run of unused ids ends at the next used one, and then every id
// above the run's first is lowered by the run's length. The scan goes on
// with the id after the used one and is not set back, so an id that a
// shift moved below the scan's position is left where it landed: [1], [3],
// [5] become [1], [2], [4], and a gap may stay.
//
// Shifts keep the order of the ids and never make two of them equal, so
// the walk is worked out over the distinct ids alone: give each id in use
// once, in ascending order, to Map.
class TGroupIdWalk {
public:
    explicit TGroupIdWalk(std::int64_t End) : FEnd(End) {}
    std::int32_t Map(std::int32_t Id);

private:
    std::int64_t FEnd;
    std::int64_t FNext = 1;    // the scan's next id, in the numbering of the moment
    std::int64_t FShift = 0;   // how far the ids not passed yet have been lowered
};

// Closes the gaps in the group numbering of the current board (every
// level), as TGroupIdWalk says. CompactGroupIds(List) returns whether an id
// changed.
void CompactGroupIds(TLayoutDocument& Doc);
bool CompactGroupIds(TObjektList& List);

// Builds a layout text from the dialog's values at Point and appends it to
// List; returns its index. On the current board the undo snapshot comes
// first. The strokes are turned and mirrored about the grid point nearest
// the text's centre while the record keeps the dialog's orientation.
int CreateLineText(TLayoutDocument& Doc, TObjektList& List, TPoint Point, const TLineTextParams& Params);

// The settings of the current board that the document holds while it is
// current (size, ground planes, grid, zoom, active layer, origin), copied
// into its record / from its record. The main window's own board switch
// adds what its controls hold (scroll position, visible layers, templates).
void StoreBoardSettings(TLayoutDocument& Doc);
void RestoreBoardSettings(TLayoutDocument& Doc);
// Makes board Index current as far as the document is concerned: the
// board that was current keeps its settings in its record first.
void SwitchBoardSettings(TLayoutDocument& Doc, int Index);
