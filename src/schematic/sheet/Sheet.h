#pragma once
// The model of one schematic sheet: what the document stores of it, its
// elements in painting order, its magnet lines, undo history, overlays and
// editing state, and every routine that needs no window. The sheet editor
// widget TEditor (schematic/editor) is a TSheet too
// (class TEditor : public QWidget, public TSheet), so the names are the
// sheet editor's names wherever they are used.
//
// What lives where:
// - Here: the fields; the drawing mapping (PrepareCanvas) and the
//   world/screen arithmetic; painting (Paint, DrawGrid) onto whatever
//   canvas is active; finding elements (ElementAt), the selection frame
//   and node handles; the element hooks; Swap. Code that works on a sheet
//   without a window belongs here and takes or is a TSheet: element lists
//   and undo (SaveElements, LoadElements, BeginChange, PushUndo, Undo,
//   Redo, ClearUndo), the sheet record of the container file, selection
//   and element queries, numbering and placeholders. Tests of it need no
//   window.
// - In TEditor: the widget, its back buffer and feedback figures, the host
//   scroll box, cursors, the mouse and keyboard, dialogs, and the events the
//   main window receives from those (OnScrolled, OnStatusInfo, ...).
//
// A sheet reaches the view only through the virtual hooks below
// (ActiveCanvas, Canvas, SheetOrigin, ClientSize, InvalidateDeviceRegion,
// UpdateNow, FlushDeviceRect, SetZoom). A plain TSheet draws onto a
// measuring canvas that holds no pixels: its hit tests, bounds and text
// measuring work, its drawing goes nowhere. Its visible area is the whole
// sheet at the current zoom, with the sheet's top-left corner at (0, 0).
//
// Reading: a sheet is read into a fresh TSheet and taken over with Swap only
// when the whole record has read, so a damaged record leaves the sheet as it
// was. Stored sizes and the grid are checked with SheetSettingsValid where
// they are read.
#include "platform/Canvas.h"
#include "platform/MeasuringCanvas.h"
#include "platform/Streams.h"
#include "schematic/sheet/SheetNumbering.h"
#include "schematic/objects/Element.h"
#include "schematic/objects/Overlays.h"
#include "schematic/sheet/SheetPaintIndex.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TBauteil;
class TText;

// What the print preview shows round its page view, handed to PrintTo when
// the preview paints the sheet on its paper (none when printing). Device
// pixels of the canvas the preview paints on.
class TPrintPaper {
public:
    virtual ~TPrintPaper() = default;
    // The page view: the printable part of the paper.
    virtual TRect PageRect() const = 0;
    // The whole paper shape.
    virtual TRect PaperRect() const = 0;
    // Draws the frame marker round the page view again.
    virtual void PaintFrame() = 0;
};

class TSheet {
public:
    using TSheetNotifyEvent = std::function<void(TSheet* Sender)>;
    using TElementNotifyEvent = std::function<void(TElement* Sender)>;

    // Names the sheet for its whole life (not stored, not swapped): a sheet
    // made later never gets the same number.
    const std::uint64_t Serial = NewSerial();

    // ---- Sheet settings (the sheet record of the document stores them).
    AnsiString SheetName;   // string[30]
    int SheetWidth = 297;   // mm
    int SheetHeight = 210;  // mm
    Byte PaperFormat = 2;
    Byte Portrait = 0;
    int GridSize = 10;      // world units (0.1 mm)
    int ScrollPosX = 0;
    int ScrollPosY = 0;
    float Zoom = 0.2f;      // device pixels per world unit
    TElementList Elements;
    std::vector<std::unique_ptr<THilfsl_V>> VMagnetLines;
    std::vector<std::unique_ptr<THilfsl_H>> HMagnetLines;
    float OriginX = 0;
    float OriginY = 0;

    // ---- Display settings (not stored).
    Byte GridVisible = 1;
    Byte PaperColorIndex = 0;
    Byte GridColorIndex = 1;

    // ---- Print settings of this sheet (not stored in files).
    double PrintOffsetX = 0;
    double PrintOffsetY = 0;
    int PrintPercent = 100;
    Byte PrintPortrait = 0;
    Byte PrintFreeScale = 1;
    // Set while the sheet prints: the printer's canvas, scale and position.
    TCanvas* PrintCanvas = nullptr;
    float PrintScaleX = 1;   // device pixels per world unit
    float PrintScaleY = 1;
    TPoint PrintAt;          // device position of the drawing area's corner
    TPoint PrintShift;       // world (0, 0) lands at PrintAt - PrintShift

    // ---- Owned overlays, undo history and references.
    std::unique_ptr<TSizer> Sizer;
    std::unique_ptr<TChanger> Changer;
    std::unique_ptr<TSelector> Selector;
    std::unique_ptr<TFadenkreuz> Crosshair;
    std::unique_ptr<TAnschluss_Marker> ConnectionMarkers;
    TRPos* RefMarker = nullptr;   // component editor only; not owned
    std::vector<std::unique_ptr<TMemoryStream>> UndoSnapshots;
    std::vector<std::unique_ptr<TMemoryStream>> RedoSnapshots;
    std::unique_ptr<TMemoryStream> ChangeSnapshot;
    int UndoDepth = 30;
    TStream* TransferStream = nullptr;   // the main window's library-drag stream; not owned
    QString* DocumentName = nullptr;

    // ---- Editing state.
    Byte ToolMode = 0;
    Byte Busy = 0;
    Byte Creating = 0;
    Byte EditBackground = 0;
    Byte IsLibrary = 0;
    Byte PaintSuppressed = 0;
    Byte FrameShown = 0;
    Byte NodeHandlesShown = 0;
    Byte RefMarkerShown = 0;
    Byte RotateMode = 0;
    Byte RotationCentreFixed = 0;
    Byte MetafileMode = 0;
    Byte DropSnapping = 0;
    Byte NumberingOrder = 0;
    int NumberingBand = 100;
    Byte LabelGrabbed = 0;
    Byte TextFontPending = 1;
    Byte TextRectFontPending = 1;
    Byte DoubleClicked = 0;
    int DragVertex = -1;
    int DragHandle = -1;
    int DragVLine = -1;
    int DragHLine = -1;
    int DragSegment = -1;
    Byte EdgeHandle = 0;
    TElement* SegmentElement = nullptr;
    Byte MovingSelection = 0;
    Byte RefMarkerGrabbed = 0;
    // The points of the dragged segment, inside SegmentElement's own list.
    TFloatPoint* SegmentStart = nullptr;
    TFloatPoint* SegmentEnd = nullptr;
    // The displacement the current drag image shows (in a rotation: the
    // mouse point).
    TFloatPoint DragDelta;
    // Fixed point of scaling and shearing; centre of rotating and
    // mirroring.
    TFloatPoint AnchorPoint;
    TFloatPoint RotationCentre;
    // Directions (radians, positive clockwise on the screen) of a rotation
    // drag: where the mouse started, and the snapped turn shown.
    double StartAngle = 0;
    double RotationAngle = 0;
    // The factors of the frame-handle image (status line).
    TFloatPoint HandleFactors;
    // World point from which a vertex or segment drag is measured.
    TFloatPoint DragStart;
    TFloatPoint RotationMousePoint;
    // The polyline or polygon whose node was right-clicked, and the node.
    TElement* PopupElement = nullptr;
    int PopupVertex = -1;
    // Connection bookkeeping of one move or drop of the selection; null
    // outside one. The point lists hold pointers into the elements.
    std::unique_ptr<TPointPtrList> ConnectionPoints;
    std::unique_ptr<TPointPtrList> AttachedEnds;
    std::unique_ptr<std::vector<TElement*>> AttachedOwners;

    // ---- Events of the model (the view's own events are TEditor's).
    // After every change of the elements, the selection or the layer.
    TSheetNotifyEvent OnChange;
    // A text element's text was set (the main window expands placeholders).
    TElementNotifyEvent OnElementNotify;

    TSheet();
    virtual ~TSheet();
    TSheet(const TSheet&) = delete;
    TSheet& operator=(const TSheet&) = delete;

    // Exchanges what the sheet record stores (name, size, format,
    // orientation, grid, scroll position, zoom, elements, magnet lines,
    // origin) with Other. The elements' hooks follow them to their new
    // sheet. Overlays pointing into elements (node handles, the segment
    // being dragged) are cleared on both sides; undo history, print
    // settings and editing state stay where they are. SheetContentReplaced
    // then lets each side's view catch up, and each side raises OnChange:
    // whoever shows what a sheet holds (the commands' enabled state) sees
    // the new content, however it arrived.
    void Swap(TSheet& Other);

    // Bounds a stored sheet record is checked against where it is read: a
    // size beyond them (or a grid below 1, or a zoom that is not a positive
    // finite number) is a damaged record. The sheet setup offers 50 to 999
    // mm and grids from 1 (0.1 mm) up.
    static constexpr int MinSheetSizeMM = 1;
    static constexpr int MaxSheetSizeMM = 9999;
    static constexpr int MaxGridSize = 100000;
    static bool SheetSettingsValid(int WidthMM, int HeightMM, int Grid, float Zoom);

    // ---- Drawing mapping and world/screen arithmetic.
    // Applies the drawing mapping to the active canvas and sets
    // DrawOriginX/Y and DrawScaleX/Y from this sheet (screen: Zoom;
    // printing: the print scale).
    virtual void PrepareCanvas();
    // Sets the zoom (the view also resizes itself and reports it).
    virtual void SetZoom(float Z);
    void ScreenToWorld(const TPoint& P, TFloatPoint& W) const;
    void WorldToScreen(const TFloatPoint& W, TPoint& P) const;
    // The sheet's size in device pixels at the current zoom.
    int SheetPixelWidth() const;
    int SheetPixelHeight() const;

    // ---- The view, as far as the model sees it.
    // The canvas PrepareCanvas applies to: the printer's while printing,
    // else the view's (the measuring canvas of a sheet that is not shown).
    virtual TCanvas& ActiveCanvas();
    // The canvas to draw on straight away (pending repaints done first).
    virtual TCanvas& Canvas() { return ActiveCanvas(); }
    // Device position of the sheet's top-left corner (not positive when
    // scrolled) and the size of the visible area.
    virtual TPoint SheetOrigin() const { return TPoint(0, 0); }
    virtual TSize ClientSize() const;
    int SheetLeft() const { return SheetOrigin().X; }
    int SheetTop() const { return SheetOrigin().Y; }
    int HostScrollX() const { return -SheetLeft(); }
    int HostScrollY() const { return -SheetTop(); }
    // Marks a device area for repainting (without erasing). Overrides call
    // DropPaintIndex: what is repainted may have changed.
    virtual void InvalidateDeviceRegion(const TRegion& R) { DropPaintIndex(); }
    void InvalidateDeviceRect(const TRect& R);
    // Repaints what is pending at once.
    virtual void UpdateNow() {}
    // Shows an area of the view after something was drawn straight into it.
    virtual void FlushDeviceRect(const TRect& R) {}
    // After Swap: the view takes on the new size and repaints.
    virtual void SheetContentReplaced() {}

    // ---- Printing (SheetPrint.cpp).
    // Draws every element of both layers in list order onto Canvas, world
    // point (x, y) at At - Shift + (x * ScaleX, y * ScaleY), with texts as
    // for a printer (PrintRender is set for the call and cleared on every
    // way out). With ShowPaper and a Paper, the preview's paper is painted
    // first: white within the paper shape, the sheet in palette entry 1
    // with a dotted grey outline, the preview's clip kept, its frame marker
    // redrawn. Preview is the caller's (true from the page view) and not
    // used here.
    void PrintTo(TCanvas& Canvas, const TPoint& At, float ScaleX, float ScaleY, const TPoint& Shift, bool ShowPaper,
                 bool Preview, TPrintPaper* Paper = nullptr);

    // ---- Painting.
    // Paints paper, grid, elements and overlays onto the active canvas.
    virtual void Paint();
    // Grid lines of the area being painted (the canvas's clip box).
    void DrawGrid(TCanvas& Canvas);
    // Forgets where the elements lie in the view: the next repaint measures
    // them all again. Every repaint request (InvalidateDeviceRegion,
    // InvalidateDeviceRect, InvalidateElement, SheetContentReplaced) does
    // this, and every visible change of an element makes one; zooming and
    // scrolling keep the index, as they change no element.
    void DropPaintIndex() { FPaintIndexValid = false; }

    // ---- Elements, selection frame and node handles.
    void InvalidateElement(TElement* E);
    TElement* ElementAt(const TPoint& P);
    int ComputeSelectionFrame();
    virtual void ShowSelectionFrame();
    void HideSelectionFrame();
    virtual void ShowNodeHandles();
    void HideNodeHandles();
    virtual void HideDropMarker() {}

    // ---- Element lists, the magnet-line block and the undo history
    // (SheetLists.cpp). Streams are read and written from their position.
    // Writes all elements, or only the selected top-level ones.
    void SaveElements(TStream& Stream, bool OnlySelected) const;
    // Appends one element list: hooks installed, each element unselected.
    // A damaged list raises EReadError and adds nothing; with WholeStream
    // so does a stream with bytes after the list.
    void LoadElements(TStream& Stream, bool WholeStream = false);
    void SaveBackgroundElements(TStream& Stream) const;
    // Appends a form sheet's list: every element read becomes background,
    // whatever its record says, and is drawn at once.
    void LoadBackgroundElements(TStream& Stream);
    void SaveMagnetLines(TStream& Stream) const;
    // Appends the lines of a magnet-line block, unmarked; a damaged block
    // raises EReadError and adds nothing.
    void LoadMagnetLines(TStream& Stream);
    // A change opens with BeginChange (or with PushUndo when the change is
    // made at once) and is recorded by one PushUndo.
    void BeginChange();
    void PushUndo();
    // The same, showing every top-level element to Visit before the
    // change is made, each just before it is written when the snapshot is
    // written now: a change that measures every element first reads the
    // sheet once.
    void PushUndo(const std::function<void(TElement&)>& Visit);
    // Nothing while a mouse action runs or an element is drawn point by
    // point, or when there is nothing to undo or redo.
    void Undo();
    void Redo();
    void ClearUndo();

    // ---- Pasting (SheetPaste.cpp).
    // Appends the element list that Bytes hold; false, and nothing added,
    // when it does not read or bytes are left after it.
    bool AppendPastedList(const QByteArray& Bytes);
    // The elements from First on were pasted: on the layer being edited,
    // selected, auto-numbered components numbered on from the highest
    // number of their prefix.
    void TakePasted(size_t First);

    // ---- Selection and element queries (SheetSelection.cpp). The lists
    // the collectors return own nothing.
    // The components of List in list order, those inside groups in the
    // group's place; the symbols of components are not searched.
    static std::vector<TBauteil*> CollectComponents(const TElementList& List);
    // The texts of List the same way.
    static std::vector<TText*> CollectTexts(const TElementList& List);
    // The leaf elements of List: a group gives its leaves, a component its
    // value label, designator label and the leaves of its symbol. With
    // OnlySelected an unselected element is skipped with all it holds.
    static std::vector<TElement*> CollectElements(const TElementList& List, bool OnlySelected);
    // Whether a top-level element is selected. A command on the selection
    // that finds none changes nothing: it takes no undo step.
    bool HasSelection() const;
    // Repaints the element only when its state changes.
    void SetElementSelected(TElement* E, bool Selected);
    // Clears the flags in List and in every group and component inside.
    void DeselectRecursive(TElementList& List);
    // Deselects every element and magnet line.
    void DeselectAll();
    // Removes the inverting drag images of a mouse action (the view's).
    virtual void EraseDragFeedback() {}
    // Selects every element of the layer being edited; nothing while Busy.
    void SelectAll();
    // Tab and Shift+Tab: selects the element after (before) the first
    // selected one within the layer being edited. The scan wraps once at
    // the start point only; it does not wrap while skipping the other
    // layer, so it may end with nothing selected.
    void SelectNextElement(bool Forward);
    // Repaints the whole view, then shows the frame and node handles anew.
    void RefreshFrames();
    // Index of the last element of the leading run of background elements;
    // -1 when the list is empty or does not start with one.
    int LastBackgroundIndex() const;
    // Moves every background element to the front, keeping the order
    // within both layers.
    void MoveBackgroundToFront();
    // Bounds (world units) of all elements, or of the layer being edited.
    // False, and R untouched, when there is none to include. Selection and
    // Mark are as they were afterwards.
    bool GetAllElementsBounds(TFloatRect& R);
    bool GetLayerElementsBounds(TFloatRect& R);
    // Adds the elements of the current layer that touch R (world units).
    void SelectInRect(const TRect& R);

    // ---- Transforming the selection (SheetTransform.cpp). The commands
    // take one undo step each and do nothing while Busy.
    // The factors of a frame-handle drag by D (DragHandle, RotateMode and
    // EdgeHandle say which): scale factors, or shear factors for an edge
    // handle in rotate mode. A resized frame keeps at least 5 units.
    void ComputeHandleFactors(const TFloatPoint& D, TFloatPoint& F) const;
    // A rotation angle (radians) on the steps of RotateAngleSnap (tenths of
    // a degree), or on steps of 0.1 degree when Fine or no step is set.
    static double SnapRotationAngle(double A, bool Fine);
    // Shortens the displacement D of the selection frame so that the frame
    // stays on the sheet.
    void KeepFrameOnSheet(TFloatPoint& D) const;
    // Turns the selection by Angle degrees (clockwise on the screen) about
    // RotationCentre, which stays fixed for the next rotations and mirrors
    // until the frame is shown anew by anything else.
    void RotateSelection(double Angle);
    // Scales the selection by Percent about the frame's top-left corner.
    void ScaleSelectionBy(double Percent);
    void MirrorHorizontal();
    void MirrorVertical();
    // Grabs the magnet lines under the device point (a crossing grabs a
    // vertical and a horizontal one): DragVLine/DragHLine and the marks
    // follow. False when none was hit.
    bool MagnetLineAt(int X, int Y);

    // ---- Snapping (SheetSnap.cpp). Shift held (the key state) turns grid
    // snapping off, Ctrl angle snapping.
    // P on the grid aligned to the sheet's origin.
    void SnapToGrid(const TFloatPoint& P, TFloatPoint& R) const;
    // M moved onto the nearest direction of the angle step (AngleSnap) as
    // seen from the fixed vertex V.
    void SnapAngle(const TFloatPoint& M, const TFloatPoint& V, TFloatPoint& R) const;
    // Moves P onto a snap point of another element of the current layer;
    // false (P perhaps moved all the same) when none takes it. The element
    // being drawn or dropped is never a target, nor an end glued to a
    // moving selection.
    bool SnapToConnectionPoint(TFloatPoint& P);
    // Index of the first point of List within 1.0 of P, -1 when none.
    static int FindPointIndex(const TFloatPoint& P, const TPointPtrList& List);
    // D in whole grid steps (D itself with Shift held or grid snapping off).
    void SnapDeltaToGrid(const TFloatPoint& D, TFloatPoint& R) const;
    // Corrects the displacement D of the selection frame (or of the dragged
    // node) so that an edge (or the node) lands on a nearby magnet line.
    void SnapToMagnetLines(const TFloatPoint& D, TFloatPoint& R) const;
    // Moves the selection (and the ends attached to it) so that its
    // reference point lies on the grid; the displacement.
    TFloatPoint SnapSelectionToGrid();
    // The same for one element entering the sheet, by less than a grid step
    // either way; the displacement.
    TFloatPoint SnapElementToGrid(TElement* Element);
    // Where the origin dragged to the device point P lands: on the grid, on
    // a nearby magnet line, never left of or above the sheet.
    void SnapOriginPoint(const TPoint& P, TFloatPoint& R) const;
    // Fills ConnectionPoints, AttachedEnds and AttachedOwners for a move of
    // the selection; EndConnectionLists frees them.
    void CollectConnectionPoints();
    void EndConnectionLists();
    // Moves D so that a connection point of the moving selection meets a
    // snap point of another element; the points met are marked in
    // ConnectionMarkers->Second. False when none was found.
    bool SnapSelectionConnections(TFloatPoint& D);

    // ---- Magnet lines (SheetMagnetLines.cpp).
    // Deletes the marked magnet lines, or all of them; no undo step.
    void DeleteMagnetLines(bool OnlyMarked);
    // Adds a magnet line 5 mm inside the visible top-left corner, as one
    // undo step; Redraw shows it at once.
    void AddVerticalMagnetLine(bool Redraw);
    void AddHorizontalMagnetLine(bool Redraw);

    // ---- Numbering (SheetNumbering.cpp).
    // The highest number in use with Prefix (case-sensitive) among the
    // top-level components; 0 when none. New, pasted and dropped
    // components take the result plus 1.
    // Except, when given, is left out (a dropped entry brings the number
    // it had in the library).
    std::int32_t MaxDesignatorNumber(const AnsiString& Prefix, const TElement* Except = nullptr) const;
    // With automatic numbering the component's prefix and number, else its
    // fixed designator split at the trailing digits.
    static void SplitDesignator(const TBauteil& Component, AnsiString& Prefix, std::int32_t& Number);
    // Numbers every auto-numbered component of the sheet, those in groups
    // too, as one undo step: the whole sheet at once (NumberingOrder 0) or
    // cell by cell of NumberingBand, in columns (1) or rows (2). Components
    // centred off the sheet follow the cells in list order. Progress gets
    // the percentage of cells done.
    void AutoNumberComponents(TAutoNumList& NextNumbers, const std::function<void(int Percent)>& Progress = {});
    // Numbers the components of the list not yet numbered in this run
    // (Mark clear) whose centre lies in R, edges included, skipping the
    // designators the list's fixed-designator components hold.
    void NumberComponentsInRect(const TFloatRect& R, const std::vector<TBauteil*>& Components,
                                TAutoNumList& NextNumbers);

    // ---- Picture export (SheetExport.cpp). The elements are never moved
    // to be drawn: the export mappings carry the picture's corner, so the
    // sheet's coordinates stay exactly as they were.
    // Draws every element (both layers, list order) onto a white picture
    // of Width x Height pixels at Dpi dots per inch whose top-left corner
    // is the world point Origin. The selection frame and node handles are
    // hidden and nothing stays selected. A monochrome picture is reduced to
    // black and white as a one-bit bitmap holds it. Null when the pixels
    // cannot be had.
    QImage RenderBitmap(const TFloatPoint& Origin, int Width, bool Monochrome, int Height, int Dpi);
    // The bitmap export's mapping on the canvas being exported to; also
    // what PrepareCanvas applies while ExportRender is set.
    void SetBitmapExportMapping();
    // Draws every element into an enhanced metafile whose frame is ten
    // times the elements' bounds (one world unit of 0.1 mm becomes 1 mm),
    // recorded on a reference screen. Empty when there is nothing to draw
    // or the frame does not fit the format.
    QByteArray ExportMetafile();
    // The metafile export's mapping (what PrepareCanvas applies while
    // MetafileMode is set).
    void SetMetafileExportMapping();

    // ---- The pin list (SheetContacts.cpp).
    // Appends one line per pin of every component (those in groups too),
    // pins inside nested groups of the symbol included: the sheet name,
    // the designator's display text, the pin name and the pin's display
    // text, separated by tabs.
    void ListContacts(std::vector<AnsiString>& Lines) const;

    // ---- Zoom limits (the view does the zooming).
    static constexpr float MinZoom = 0.05f;
    // The zoom at which the larger side of the sheet is about 30000
    // device pixels.
    int MaxZoom() const;

    // ---- The element hooks.
    void ElementDrawn(TElement* Sender);
    void ElementTextChanged(TElement* Sender);
    // Installs both hooks in an element the sheet made or read (for a
    // component also in its symbol and labels).
    void InstallHooks(TElement* E);
    // The hooks themselves, for readers that install them (ReadElementList).
    // They follow the elements to another sheet on Swap and do nothing once
    // their sheet is gone.
    TElementNotify TextChangeHook() const;
    TElementNotify AfterDrawHook() const;

protected:
    // The canvas without pixels that stands in for the view.
    TMeasuringCanvas& MeasuringCanvas();

private:
    static std::uint64_t NewSerial();
    // Undo and Redo: the current state goes onto To, the last snapshot of
    // From becomes the sheet.
    void RestoreSnapshot(std::vector<std::unique_ptr<TMemoryStream>>& From,
                         std::vector<std::unique_ptr<TMemoryStream>>& To);
    void WriteState(TStream& Stream) const;
    // SnapToConnectionPoint over the elements First .. Last - 1.
    bool ScanConnectionPoints(TFloatPoint& P, size_t First, size_t Last, bool SkipSelected);
    void AddMagnetLine(bool Vertical, bool Redraw);
    // How near (device pixels) a magnet line pulls.
    double MagnetThreshold() const;
    // While the selection moves, the elements a point can snap to are
    // looked up by grid cell instead of asked one by one (SheetSnap.cpp).
    struct TSnapGrid;
    std::shared_ptr<TSnapGrid> FSnapGrid;
    void BuildSnapGrid();
    // Takes over elements read aside: unselected, at the end of Elements.
    void AppendLoaded(TElementList& Read);
    // Bytes of the last snapshot of the whole sheet: the next one is about
    // as large and takes its room at once instead of growing to it.
    std::int64_t FSnapshotBytes = 0;

    struct THookTarget {
        TSheet* Sheet = nullptr;
    };
    std::shared_ptr<THookTarget> FHooks;
    TMeasuringCanvas FMeasure;
    TSheetPaintIndex FPaintIndex;
    bool FPaintIndexValid = false;
    std::vector<std::uint32_t> FPaintCandidates;
    std::vector<TElement*> FPaintDrawn;
    // Paint's element pass: every element meeting Clip, in list order.
    void PaintElements(TCanvas& Canvas, const TRect& Clip);
    // The grid: whether it shows at this zoom, its colour, and its lines
    // that can reach the canvas's clip box, in world units.
    bool GridShown() const;
    TColor GridLineColor() const;
    void VisitGridLines(TCanvas& Canvas, const std::function<void(int, int, int, int)>& Line);
    // Paint's paper and grid in one pass on a painting canvas; false
    // (nothing painted) where they are drawn one after the other.
    bool PaintPaperAndGrid(TCanvas& Canvas, const TRect& Paper);
    // The canvas a picture export draws on, and the device position of
    // world (0, 0) there; set only while an export draws.
    TCanvas* FExportCanvas = nullptr;
    TPoint FExportOffset;
    int FExportDpi = 0;
};
