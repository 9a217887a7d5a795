#pragma once
// Repairs that the project and macro readers apply to what they read:
// older files' copper layers, links that do not hold, areas and tracks
// without enough points, the group numbers of version-1 files, and font
// texts that become layout texts. Also what the file operations need of
// the window around them.
#include "layout/board/LayoutDocument.h"

#include <QString>

#include <functional>

// What the file operations ask of the main window. Every hook may be left
// empty: the operations then do what the document alone can do, which is
// all that tests, fuzzers and benchmarks need.
struct TLayoutFileHooks {
    int Language = 0;                   // 0 German; any other value English
    double ScreenPixelsPerInch = 96.0;  // converts font-text heights
    // Makes a board current the way the main window switches boards (the
    // settings held in its controls included). Without it only the
    // document's own settings follow.
    std::function<void(int Index)> SwitchBoard;
    // Brings the current board's record up to date from the controls
    // before a save.
    std::function<void()> StoreBoard;
    // Called once a read project's boards are in the document and the
    // right one is current, before any question is asked: tabs, the
    // rulers, the recent-files list and the status line go here.
    std::function<void()> Installed;
    // Fits the view to the board of a file of versions 0 to 2, which holds
    // no view of its own; called before Installed.
    std::function<void()> FitBoard;
};

// Coordinates, sizes and angles of a file lie within this; beyond it the
// file is taken as damaged (the geometry then cannot overflow). What the
// repairs make stays within it too, so that it can be written and read.
constexpr std::int32_t MaxFileValue = 10000000;

// Message texts by language (0 German, anything else English).
QString LayoutText(int Language, const char* German, const char* English);

// Copper layers 1 and 3 exchanged: files before version 4 have them the
// other way round.
void SwapCopperLayers(TObjektList& List);
// The warning that says so.
void ShowLayerSwapNotice(int Language);

// Twins that cannot hold are cleared: a twin that is not in the list, is
// the pad itself or is no through-hole pad; a pair whose other half names
// another pad loses both twins. True when anything was cleared.
bool CheckTwinLinks(TObjektList& List);
// Removes every area and track with fewer than two points. True when
// anything was removed.
bool RemoveDegeneratePolys(TObjektList& List);
// Version-1 files keep groups as numbers in `OldGroup`: the objects of one
// number become one group (a new id each), and the numbers are cleared.
void GroupsFromOldNumbers(TObjektList& List);

// Replaces every font text of List by a layout text of the same text,
// placed where the font text stood, appended at the end of the list.
void FontTextsToLineTexts(TLayoutDocument& Doc, TObjektList& List, double ScreenPixelsPerInch);
// Counts the font texts on all boards and, when the user agrees, converts
// them. True when they were converted.
bool ConvertFontTexts(TLayoutDocument& Doc, const TLayoutFileHooks& Hooks);

// `TwinIndex` of every pad made to name its twin's position in the list
// (-1 for none): the macro panel places twins by these numbers.
void UpdateTwinIndices(TObjektList& List);
