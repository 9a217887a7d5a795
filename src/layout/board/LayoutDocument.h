#pragma once
// The open project of the layout editor: its boards with their object lists
// and histories, the current board's settings that every editing operation
// works on, the tool defaults, and the drawing state shared by the board
// painter, printing and the pictures. The main window owns one document.
//
// Operations here report back to the main window through the callbacks it
// installs: `OnDocChange` after every undo snapshot and undo or redo, and
// the paint surface for repaints and invalidated rectangles.
#include "layout/board/Objekt.h"
#include "layout/board/ObjektGeometry.h"
#include "layout/board/ObjektIndex.h"
#include "layout/board/ObjektList.h"
#include "layout/board/ObjektSnapshot.h"
#include "layout/board/StrokeFont.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"

#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// A file starts with FileIdBase + its version.
constexpr std::uint32_t FileIdBase = 0xFFAA3300u;
constexpr Byte FileVersion = 4;

// An undo or redo history: snapshots of a board's object list (each as a
// deep copy would hold it; unchanged objects share their records).
using TSnapshotList = std::vector<std::unique_ptr<TObjektSnapshot>>;
// At most this many snapshots are held per board.
constexpr int MaxUndoSnapshots = 51;

// The built-in colour table: background, grid, layers 1 to 4, two unused
// entries around the rubber-band colour (entry 7).
constexpr std::array<TColor, 9> StandardFarben = {
    0x000000, RGB(110, 110, 110), 0xFF0000, 0x0000FF, RGB(0, 186, 0), RGB(225, 215, 4), 0x800000, 0x00FF00, 0xFF0000,
};

// What the project-information dialog shows: kept with the project, read
// from and written to its file (Western code page bytes).
struct TProjectInfo {
    AnsiString Title;     // at most 100 characters in the file
    AnsiString Author;    // at most 100
    AnsiString Company;   // at most 100
    AnsiString Comment;   // at most 2000
    friend bool operator==(const TProjectInfo&, const TProjectInfo&) = default;
};

// The board's paint box as the document sees it.
struct TPaintSurface {
    // Top-left corner of the paint box in its parent window (the negated
    // scroll position); the view mapping's viewport origin.
    std::function<TPoint()> Origin;
    // Invalidates a device rectangle of the parent window without erasing.
    std::function<void(const TRect&)> InvalidateRect;
    // Repaints the whole paint box.
    std::function<void()> Repaint;
    // Invalidates many device rectangles at once (what a command on many
    // objects changed); without it each goes to InvalidateRect.
    std::function<void(const std::vector<TRect>&)> InvalidateRects;
};

// 8 x 8 diagonal stripes in device pixels: style 0 every other diagonal,
// 1 stripes two pixels wide, 2 four pixels wide, in Colour2 on Colour1.
QImage MakePatternBitmap(TColor Colour1, TColor Colour2, int Style);

class TLayoutDocument {
public:
    TLayoutDocument();
    TLayoutDocument(const TLayoutDocument&) = delete;
    TLayoutDocument& operator=(const TLayoutDocument&) = delete;

    // ---- boards and histories (four lists in step, in tab order)
    std::vector<std::unique_ptr<TPlatine>> Platinen;
    int CurrentBoard = -1;
    std::vector<std::unique_ptr<TSnapshotList>> BoardUndoLists;
    std::vector<std::unique_ptr<TSnapshotList>> BoardRedoLists;
    std::vector<std::unique_ptr<TZoomHistory>> BoardZoomHistories;
    // The current board's entries of the lists above; null while no board
    // is current. Objekte is the same list as the current board's record's.
    TObjektList* Objekte = nullptr;
    TSnapshotList* UndoList = nullptr;
    TSnapshotList* RedoList = nullptr;
    TZoomHistory* ZoomHistory = nullptr;

    TObjektList ClipObjekte;
    TObjektList MakroObjekte;

    // ---- the current board and the tools
    std::int32_t BoardWidth = 16000;
    std::int32_t BoardHeight = 10000;
    double Zoom = 0.1;       // pixels per board unit
    double Raster = 254.0;
    Byte ActiveLayer = 1;
    Byte PadForm = 1;
    Byte ToolMode = 0;
    std::int32_t TrackWidth = 80;
    std::int32_t FreistanzOffset = 40;
    Byte AutoMasse1 = 0;
    Byte AutoMasse2 = 0;
    TPoint Origin;
    QString FileName;
    Byte Modified = 0;
    Byte NoRepaint = 0;
    Byte SuppressUndo = 0;
    Byte AppendBoards = 0;
    std::int32_t TextCounter = 0;
    TPaintSurface PaintSurface;
    std::function<void()> OnDocChange;

    // ---- the project file
    TProjectInfo ProjectInfo;
    Byte SaveDone = 0;            // the last save wrote its file
    Byte AutoSaveRunning = 0;     // the autosave is writing its backup copy
    Byte MakroSelectionOnly = 0;  // a macro written now takes only the selection
    // The size of the project as last read or written: a save takes that
    // much room at once instead of growing its bytes a dozen times.
    std::int64_t ProjectBytes = 0;

    // ---- drawing state
    std::array<TColor, 9> Farben = StandardFarben;
    Byte RealAnsicht = 0;     // the photo view is shown
    Byte RealSide2 = 0;       // ... of side 2 (mirrored)
    Byte SingleColorOn = 0;
    TColor SingleColor = clBlack;
    TColor RealBoardColor = RGB(40, 140, 40);
    TColor RealCopperColor = RGB(24, 194, 40);
    TColor RealPrintColor = RGB(240, 240, 240);
    TColor RealBaseColor = RGB(30, 126, 30);
    QImage TwinPattern;
    QImage KeepOutPattern1;
    QImage KeepOutPattern2;
    std::int32_t PadMaskOffset = 30;
    std::int32_t SmdMaskOffset = 10;

    // ---- boards
    // Appends a board record with a new undo, redo and zoom-history list;
    // returns its index. It does not become current.
    int AddBoardEntry(std::unique_ptr<TPlatine> Board);
    // Points Objekte and the histories at board Index (-1: none current).
    // The settings are the main window's to restore.
    void MakeBoardCurrent(int Index);
    // Releases board Index with its objects and histories; no board is
    // current afterwards.
    void DeleteBoardEntry(int Index);

    // ---- finding objects of Objekte (the spatial index; see HACKING.md)
    // Objects whose bounds hold P (edges included) / touch the normalised
    // rectangle R, in list order: the candidates for the exact tests.
    void ObjekteAt(TPoint P, std::vector<int>& Out);
    void ObjekteIn(const TRect& R, std::vector<int>& Out);
    // ObjektBounds of object Index of Objekte, as the index keeps it.
    TRect IndexedBounds(int Index);
    // After changing an object of Objekte (its geometry, layer or groups)
    // other than through the operations here: tell the index. Objects
    // invalidated with InvalidateObjekt need no word, nor does anything
    // before the next SaveUndo, Undo, Redo or board switch.
    void ObjektChanged(int Index);
    void ObjektChanged(const TObjekt* O);
    // After adding, removing or reordering objects of Objekte other than at
    // its end.
    void ObjekteChanged();
    // The index itself, brought up to date (for whole-board passes such as
    // connectivity and routing).
    const TObjektIndex& SpatialIndex();

    // ---- view mapping and drawing
    void SetViewMapping(TCanvas& C) const;
    void ObjektDraw(TObjekt& O, TCanvas& C, int ActiveLayer);
    void ObjektDrawFreistanz(TObjekt& O, TCanvas& C, int ActiveLayer);
    void ObjektDrawColor(TObjekt& O, TCanvas& C, TColor Colour, bool Mask);
    void InvalidateObjekt(int Index, const TObjektList& List);
    // While one lives, the screen rectangles invalidated are gathered and
    // handed to the paint surface in one InvalidateRects call when the
    // outermost batch ends: a command on thousands of objects then makes
    // one area to repaint instead of growing it object by object.
    class TRepaintBatch {
    public:
        explicit TRepaintBatch(TLayoutDocument& Doc) : FDoc(Doc) { ++FDoc.FBatchDepth; }
        ~TRepaintBatch();
        TRepaintBatch(const TRepaintBatch&) = delete;
        TRepaintBatch& operator=(const TRepaintBatch&) = delete;

    private:
        TLayoutDocument& FDoc;
    };
    // Invalidates the screen rectangle of a board rectangle (one call for
    // what many objects covered); the index is not told.
    void InvalidateBoardRect(const TRect& R);
    // Rebuilds the three stripe patterns from Farben.
    void MakePatterns();

    void SetObjektColor(const TObjekt& O, TCanvas& C) const;
    TColor FreistanzColor(const TObjekt& O) const;
    void DrawLine(TObjekt& O, TCanvas& C);
    void DrawPad(TObjekt& O, TCanvas& C, bool Mask);
    void DrawPadShape(TObjekt& O, TCanvas& C, TColor Colour, bool NoHatch, int Offset, int Form, int DrillRadius,
                      int OuterRadius, TPoint Centre, TColor HoleColour);
    void DrawSmdPad(TObjekt& O, TCanvas& C, bool Mask);
    void DrawFontText(TObjekt& O, TCanvas& C);
    void DrawRing(TObjekt& O, TCanvas& C);
    void DrawArea(TObjekt& O, TCanvas& C, int DX, int DY);
    void DrawTrack(TObjekt& O, TCanvas& C, int DX, int DY);
    void DrawLineText(TObjekt& O, TCanvas& C, int DX, int DY);
    void DrawHandles(TObjekt& O, TCanvas& C);
    void DrawLineFreistanz(TObjekt& O, TCanvas& C);
    void DrawPadFreistanz(TObjekt& O, TCanvas& C);
    void DrawSmdPadFreistanz(TObjekt& O, TCanvas& C);
    void DrawFontTextFreistanz(TObjekt& O, TCanvas& C);
    void DrawRingFreistanz(TObjekt& O, TCanvas& C);
    void DrawAreaFreistanz(TObjekt& O, TCanvas& C, int DX, int DY);
    void DrawTrackFreistanz(TObjekt& O, TCanvas& C, int DX, int DY);
    void DrawLineTextFreistanz(TObjekt& O, TCanvas& C, int DX, int DY);

    // ---- selection and groups (on Objekte)
    // Selects or deselects the object and its whole top-level group, with
    // the through-plated twins, invalidating what changed.
    void SelectObjekt(int Index, bool Selected);
    // Deselects every object, invalidating what was selected as one area.
    // Visits only the selected objects (see SetSelected).
    void DeselectAll();
    // Sets the selection byte of O alone (no group, twin or repaint). O is
    // an object of Objekte or one about to be added to it. Every change of
    // an object of Objekte to selected goes through here or SelectObjekt,
    // so that the document knows the selected objects without a scan.
    void SetSelected(TObjekt& O, bool Selected);
    // The indices of the selected objects of Objekte in list order: visits
    // the selected ones only, unless the list was replaced or rearranged.
    void SelectedObjekte(std::vector<int>& Out);
    void SyncTwinSelection(TObjekt& O);
    void GroupSelection();
    std::int32_t NextGroupId() const;

    // ---- undo
    void SaveUndo();
    // False when there was nothing to undo / redo.
    bool Undo();
    bool Redo();

    // ---- bounds (board units; (0, 0, 0, 0) when there is nothing)
    TRect SelectionBounds() const;
    TRect AllObjektBounds() const;

    // Takes the undo snapshot and appends a new track of the current width,
    // layer and clearance; returns its index.
    int AddNewTrack(TObjektList& List);

    // ---- layout texts
    // Builds the text's strokes as new tracks of List starting at Origin
    // (the left end of the baseline).
    void BuildLineText(const TLineTextParams& P, TPoint Origin, TObjektList& List);
    void AddGlyphStrokes(TPoint Origin, unsigned char Ch, TObjektList& List, double WidthFactor, double Scale);
    // The text's size for the placement ghost, turned by its orientation.
    TSize LineTextExtent(const TLineTextParams& P) const;
    // The text the builder writes: with the running number when asked for.
    AnsiString LineTextString(const TLineTextParams& P) const;

private:
    void RingArc(TCanvas& C, const TObjekt& O, int Radius, bool Chord);
    // Invalidates the screen rectangle of O without telling the index.
    void InvalidateBounds(const TObjekt& O);
    void CheckIndex();
    void NoteSelected(const TObjekt& O);
    bool RosterCurrent() const;
    void CheckSelectedRoster();

    TObjektIndex FIndex;
    std::uint64_t FGeneration = 0;        // bumped whenever the whole list may have changed
    std::uint64_t FIndexGeneration = ~0ull;
    std::vector<int> FDirty;              // objects to index anew
    size_t FSweep = 0;                    // where the sanitizer build's check goes on
    std::unique_ptr<TRecordingCanvas> FMappingCanvas;   // view mapping arithmetic for invalidation
    int FBatchDepth = 0;
    std::vector<TRect> FBatched;                        // what the open batches invalidated
    // Every object of Objekte that was selected since the roster was last
    // taken (a superset of the selection: deselecting leaves an entry, and
    // an entry may name an object since released, so it is looked up by
    // address before it is read). Taken afresh by a scan when the list was
    // replaced, rearranged (FGeneration) or changed in length, or when it
    // grew past twice the list.
    std::vector<const TObjekt*> FRoster;
    std::uint64_t FRosterGeneration = ~0ull;
    const TObjektList* FRosterList = nullptr;
    size_t FRosterSize = 0;
};
