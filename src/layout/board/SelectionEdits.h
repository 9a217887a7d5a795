#pragma once
// The edit commands on the selection of the current board, without the
// window: deleting, copying and placing the editor's clipboard, turning,
// mirroring, aligning, snapping to the grid, ungrouping, selecting all,
// through-plating and applying the tool panel's values. The main window
// takes the undo snapshots and repaints; these only change the list (and
// invalidate what they change).
#include "layout/board/LayoutDocument.h"

#include <array>
#include <vector>

// Deletes every object of List whose entry of Goes is set, in one pass:
// every link to what goes (connections, a twin's back-link, route ends) is
// cleared first, then the records are released and the list packed.
// Objects of the current board are invalidated.
void DeleteObjekte(TLayoutDocument& Doc, TObjektList& List, const std::vector<Byte>& Goes);
// The selected objects of the current board.
void DeleteSelected(TLayoutDocument& Doc);
// Every object whose bounding rectangle has no point in common with the
// board; a shared edge alone is none (the window system's intersection).
void DeleteOutsideBoard(TLayoutDocument& Doc);

// Replaces the editor's clipboard by copies of the selected objects, their
// twins and links mapped to the copies (a link to an object not copied is
// dropped).
void CopySelection(TLayoutDocument& Doc);
// Appends copies of the clipboard to the current board, moved by Offset
// (the clipboard moves along, so that the next paste starts there); the
// copies become the selection and one group. CopyLayer: the active layer
// when the clipboard was filled; a paste on the other side exchanges the
// copies' sides, except for through-plated pads. No undo snapshot.
void PlaceClipboard(TLayoutDocument& Doc, TPoint Offset, int CopyLayer);

// The middle of the selection's bounds, halving toward zero, on the grid.
TPoint SelectionCentre(const TLayoutDocument& Doc);
enum class TTurn { Rotate90, MirrorX, MirrorY };
// Turns or mirrors every selected object about the selection's centre.
void TurnSelection(TLayoutDocument& Doc, TTurn How);
// Side 1 top, 2 bottom, 3 left, 4 right, 5 centred horizontally, 6 centred
// vertically. Groups move as a whole.
void AlignSelection(TLayoutDocument& Doc, int Side);
void SnapSelectionToGrid(TLayoutDocument& Doc);
// Every selected object in a group leaves its outermost group.
void UngroupSelection(TLayoutDocument& Doc);
// Selects every object on a visible layer (Visible[layer - 1]).
void SelectAll(TLayoutDocument& Doc, const std::array<Byte, 4>& Visible);

// Removes the twin of a through-plated pad; the half on the active side
// stays and takes over the connections of the other. False when the pad has
// no twin. Removed: the index the deleted half had.
bool RemoveTwinPad(TLayoutDocument& Doc, int Index, TObjektList& List, int* Removed = nullptr);

// The tool values the panel's fields stand for.
struct TToolValues {
    std::int32_t TrackWidth = 80;
    std::int32_t PadOuterRadius = 90, PadDrillRadius = 30;
    Byte PadForm = 1;
    bool Plated = false;
    std::int32_t SmdWidth = 90, SmdHeight = 180;
};
// Applies one tool value to every selected object it concerns: code 1 the
// width (lines, areas, tracks, rings by their middle radius), 2 the pad's
// outer and 3 its drill radius, 4 the pad shape, 5 the through-plating,
// 7 the SMD width, 8 the SMD height. No undo snapshot.
void ApplyToSelection(TLayoutDocument& Doc, int Code, const TToolValues& V);

// Which selected kinds exist (the tool fields' undo guards).
bool SelectionHasWidthObject(const TLayoutDocument& Doc);
bool SelectionHasPadOrRing(const TLayoutDocument& Doc);
bool SelectionHasPad(const TLayoutDocument& Doc);
bool SelectionHasSmd(const TLayoutDocument& Doc);
