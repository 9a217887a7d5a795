#pragma once
// The drawing surface of one schematic sheet: the sheet model (TSheet:
// elements, magnet lines, undo, overlays, settings, painting and hit
// tests) shown by a widget. The widget is as large as the sheet at the
// current zoom and lies inside a scroll box; it paints through a back
// buffer the size of the scroll box's visible area, so its device
// coordinates are pixels of that visible area.
//
// Only a shown editor holds a back buffer. An editor that is not shown (the
// other sheets of a document) answers hit tests, bounds and measuring on
// the sheet's measuring canvas, and its drawing goes nowhere.
//
// Inverting feedback figures (rubber bands, drag images, crosshair,
// markers) are drawn with DrawFigure: the first draw shows a figure, the
// next draw with the same key erases it, also when areas were repainted in
// between. EraseFigures removes them all (before a dialog, a zoom, a tool
// change); scrolling and hiding the view do it too, and clear the figures'
// shown flags.
#include "schematic/editor/EditorTools.h"
#include "schematic/sheet/Sheet.h"
#include "schematic/sheet/SheetSpecialForms.h"
#include "shared/widgets/BackBuffer.h"
#include "shared/widgets/DragManager.h"
#include "shared/widgets/ViewHost.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QMenu;
class TKontakt;
class TPixelBitmap;
class TText;
class TTextRect;
class TStyleDamage;
namespace tavlo {
class TKontaktDlg;
}
struct TTextFont;
struct TOpenFileRequest;

class TBauteil;

class TEditor : public QWidget, public TSheet, public TDragTarget {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TEditor* Sender)>;
    using TScrolledEvent = std::function<void(TEditor* Sender, bool Horz, bool Vert)>;
    using TStatusInfoEvent = std::function<void(TEditor* Sender, const QString& KX, const QString& KY,
                                                const QString& DX, const QString& DY, float Zoom, const TPoint& Pt)>;
    using THintTextEvent = std::function<void(TEditor* Sender, const QString& Ident, const QString& Value, TColor Color)>;

    // The sheet's context menu and the vertex menu (the main window's).
    QMenu* PopupMenu = nullptr;
    QMenu* NodePopup = nullptr;

    // Events of the view (the main window sets them); OnChange and
    // OnElementNotify are the sheet's.
    TScrolledEvent OnScrolled;
    TNotifyEvent OnToolDone;
    TStatusInfoEvent OnStatusInfo;
    TNotifyEvent OnCreatingChange;
    THintTextEvent OnHintText;
    TNotifyEvent OnComponentEdited;

    explicit TEditor(QWidget* Owner = nullptr);
    ~TEditor() override;

    // The window that shows the editor: by default its own widget in the
    // scroll box; tests put a host of their own (not owned; nullptr
    // returns to the widget's).
    void SetHost(TViewHost* Host);
    TViewHost& Host() const { return *FHost; }

    // The sheet's hooks into the view.
    TCanvas& ActiveCanvas() override;
    TCanvas& Canvas() override;
    TPoint SheetOrigin() const override;
    TSize ClientSize() const override;
    void InvalidateDeviceRegion(const TRegion& R) override;
    void UpdateNow() override;
    void FlushDeviceRect(const TRect& R) override;
    void SheetContentReplaced() override;
    // Sets the zoom and the size of the paint box, and reports the zoom.
    void SetZoom(float Z) override;

    // Feedback figures (see above). Draw gets the view's canvas with the
    // sheet's mapping applied; Shown, when given, follows the figure.
    // Bounds, when not empty, is a device rectangle the figure stays
    // within (a small figure then costs only what it covers).
    void DrawFigure(const void* Key, const std::function<void(TCanvas&)>& Draw, Byte* Shown = nullptr,
                    const QRect& Bounds = QRect());
    // A Bounds for an element image: the element's normalized device
    // rectangle R with room for line ends and rounding.
    static QRect FigureArea(const TRect& R);
    bool FigureShown(const void* Key) const { return FView.FigureShown(Key); }
    void EraseFigures() { FView.EraseFigures(); }
    // The crosshair as a figure: drawn (or erased) at its point.
    void DrawCrosshair();

    // ---- Zoom, scrolling and the tool mode (EditorZoom.cpp).
    // Applies ToolMode to the cursor and the crosshair.
    void ApplyToolMode();
    // Scrolls so that the world point P is in the middle of the view.
    void ScrollToPoint(const TFloatPoint& P);
    // Zooms so that the world rectangle fits the view, and centres it.
    void ZoomToRect(const TFloatRect& R);
    // Fits the whole sheet, as if the view had no scroll bars.
    void ZoomToSheet();
    // One step of 1.4 about the middle of the view; nothing while a mouse
    // action runs or an element is drawn point by point.
    void ZoomIn();
    void ZoomOut();
    // Fits the elements of the layer being edited (5 % margins, 20 % while
    // the reference marker shows), or the selection frame (5 %), kept on
    // the sheet.
    void ZoomToElements();
    void ZoomToSelection();
    // Centres the selection frame.
    void ScrollToSelection();
    // The cursor over magnet lines, node handles and frame handles (tool
    // 0); X and Y are points of the widget.
    void UpdateHoverCursor(int X, int Y);
    // The cursor of frame handle 0 to 7 (clockwise from the top-left).
    static QCursor HandleCursor(int Handle, bool Rotate);
    void EraseDragFeedback() override { EraseFigures(); }

    // ---- The mouse (EditorMouse.cpp; the tools in Tool*.cpp).
    // Where the left or right button went down (a point of the widget).
    TPoint DownPoint;
    // Set by every left press; the first move that changes something
    // clears it.
    Byte AwaitingFirstMove = 0;
    // The second corner of the rectangle or circle being made.
    TFloatPoint SecondCorner;
    // The inverting image of the element being made is shown.
    Byte NewElementShown = 0;
    // The view was scrolled by automatic scrolling: drag images wait for
    // the next move.
    Byte DragScrolled = 0;
    // What belongs to one press only; every press starts it afresh.
    struct TGesture {
        TShiftState Shift = 0;
        TPoint Device;              // the press point in the visible area
        bool DialogShown = false;   // a modal dialog ran inside the press
    };
    TGesture Gesture;

    // The handlers; X and Y are points of the widget, that is of the
    // sheet at the current zoom.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void MouseMove(TShiftState Shift, int X, int Y);
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // Reports the hint (OnHintText) for what lies under the point of the
    // last mouse move again, as a move there would: after a command the
    // element named there may be gone or changed while the mouse rests.
    void RefreshHint();
    // Draws the element being made (the last one) as an inverting image;
    // drawn again unchanged, the image is gone.
    void DrawNewElement();
    // Builds the status texts for a widget point and reports them.
    void UpdateStatusInfo(const TPoint& P);
    // Scrolls by a step when the mouse is near an edge of the view.
    void AutoScroll(int X, int Y);
    // SnapToGrid of the world point under a widget point.
    TFloatPoint SnappedPoint(int X, int Y) const;
    // The element being made is given up: removed, and the undo snapshot
    // its press took with it.
    void DiscardNewElement();
    // Shows a modal dialog from inside a press (the figures go first). The
    // release of that press goes to the dialog, so Busy is cleared when
    // the press ends.
    int RunModal(const std::function<int()>& Show);
    // The dialog of a text block, which the text-block tool opens for
    // every new one (EditorProperties.cpp).
    virtual void EditTextRectProperties(TTextRect* E);
    // The state of the current tool mode, and another state for a mode.
    TEditorTool& Tool();
    void SetTool(Byte Mode, std::unique_ptr<TEditorTool> State);

    // ---- Selecting, moving and transforming (tool 0: ToolSelect.cpp and
    // ToolSelectDrags.cpp; the images in EditorDragImages.cpp, the
    // commands in EditorTransformCommands.cpp).
    // Screen point of the last right click in tool 0.
    TPoint RightClickPoint;
    // The drag images on the screen.
    Byte MoveImageShown = 0;
    Byte VertexImageShown = 0;
    Byte HandleImageShown = 0;
    Byte SegmentImageShown = 0;
    Byte RotationMarkShown = 0;
    // The inverting images of a drag. They are drawn from copies of the
    // dragged elements made when the drag starts (StartDragImages), never
    // by transforming the elements themselves and back, so the elements
    // keep their exact coordinates whatever the image showed.
    void StartDragImages();
    void DrawMoveImage(const TFloatPoint& D);
    void DrawVertexImage(const TFloatPoint& D);
    void DrawHandleImage(const TFloatPoint& D);
    void DrawSegmentImage(const TFloatPoint& D);
    // The centre of a rotation drag and a dotted line to P.
    void DrawRotationMark(const TFloatPoint& P);
    // The marks of the connections the moving selection would make: the
    // marks shown go, the ones found last become the marks shown.
    void ShowConnectionMarks();
    // Repaints the sheet once without the selected and attached elements.
    void HideDraggedElements();
    // The releases of the drags: each applies its drag only when a move
    // really happened (AwaitingFirstMove is clear).
    void FinishMove();
    void FinishVertexDrag();
    void FinishHandleDrag();
    void FinishSegmentDrag();
    // Asks for an angle (degrees) and turns the selection by it.
    void RotateByDialog();
    // Asks for a percentage and scales the selection by it.
    void ScaleSelection();

    // ---- Drags onto the sheet (EditorDrop.cpp). A library entry dragged
    // over the sheet floats under the mouse from the first drag-over on.
    Byte LibraryDropActive = 0;
    // The floating element's centre, in world units, is kept in
    // SecondCorner (the mouse section above).
    // Source is a sheet editor (the library panel): the entry in the
    // transfer stream floats at X, Y. The sheet refuses while an element is
    // drawn point by point.
    void DragOver(QObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    // The end of a library drag: the floating entry stays when Target is
    // this sheet (asking for its value when it wants that), else it goes
    // (the undo step stays).
    void DropFromLibrary(QObject* Target);
    // A drag from a ruler (a paint box named "PB_Horz" or "PB_Vert") adds a
    // magnet line on its first drag-over, which follows the snapped mouse.
    Byte RulerDropActive = 0;
    // The end of a ruler drag: over this sheet the new line stays marked,
    // elsewhere it goes (the undo step stays). Sender is the ruler.
    void FinishRulerDrag(QObject* Sender, QObject* Target, int X, int Y);

    // ---- Special forms (tool 11, ToolSpecialForm.cpp).
    // The settings of the special-form dialog, kept by the main window;
    // without them the dialog's defaults.
    const TSpecialFormSettings* SpecialForm = nullptr;
    const TSpecialFormSettings& SpecialFormSettings() const;
    // Appends the element of the dialog's page, its points not placed.
    void CreateSpecialForm();
    // Places every point of Element from R (x1, y1 the press, x2, y2 the
    // mouse), as the dialog's page says.
    void LayoutSpecialForm(TElement* Element, const TFloatRect& R);

    // ---- Element commands the library panel uses too
    // (EditorSelectionCommands.cpp). They do nothing while Busy.
    // Deletes the marked magnet lines and the selected elements that may
    // be deleted; one undo step (none in the library panel).
    void DeleteSelection();
    // Moves the selection to the end (front) or the start (back) of the
    // list, within the layer being edited.
    void BringSelectionToFront();
    void SendSelectionToBack();
    // Wraps the selection into a new component and opens its dialog.
    void MakeComponentFromSelection();
    // The component dialog (EditorComponentDialog.cpp).
    void EditComponentProperties(TBauteil* K);

    // ---- The parts list (EditorPartsList.cpp), shown in the window the
    // program registered (PartsListWindow.h).
    // Builds the list of Components, keeps both arguments while the window
    // is shown modally, so that its option clicks rebuild the list, and
    // forgets them afterwards.
    void ShowPartsList(const std::vector<TBauteil*>& Components, const std::vector<AnsiString>& SheetNames);
    // Fills the window's list by its options.
    void BuildPartsList(const std::vector<TBauteil*>& Components, const std::vector<AnsiString>& SheetNames);
    void RebuildPartsList();
    std::vector<TBauteil*> PartsListComponents;
    std::vector<AnsiString> PartsListSheetNames;

    // ---- Property dialogs and style copying (EditorProperties.cpp; the
    // component dialog in EditorComponentDialog.cpp). Every confirmed
    // dialog is one undo step, a cancelled one none.
    // Tool 0's double click: the dialog of what lies under the cursor.
    // Screen is the cursor's screen point. The press that comes with the
    // double click is then swallowed.
    void DblClick(const TPoint& Screen);
    // P is a screen point: the element there (a group's innermost member
    // hit), or on empty space the one selected element, gets its dialog.
    void EditElementProperties(const TPoint& P);
    // The pop-up menu's properties item: where the right click was.
    void EditPropertiesAtLastClick();
    // Opens E's dialog by its type.
    void OpenPropertiesDialog(TElement* E);
    void EditLineProperties(TElement* E);
    void EditTextProperties(TText* E);
    void ReplaceBitmap(TPixelBitmap* E);
    // The open-picture request of the picture tool and of ReplaceBitmap:
    // bitmaps and JPEG files, starting in BitmapDir when that folder exists.
    static TOpenFileRequest PictureOpenRequest();
    void EditContactProperties(TKontakt* E);
    // The pin dialog's font button: the text dialog on the pin, its text
    // field locked (a pin's text is its name).
    void EditContactText(tavlo::TKontaktDlg& Dialog);
    void EditOutlineAndFill(TElement* E);
    // Copies Source's style to the selected elements of List that can take
    // it, groups searched.
    void ApplyStyleToSelection(TElementList& List, TElement* Source);
    // The copy itself; Damage collects the areas to repaint.
    void CopyStyle(TElementList& List, TElement* Source, TStyleDamage& Damage);
    // Grid spacing, visibility and contrast; no undo step.
    void GridDialog();

    // ---- Clipboard, groups, vertex menu and element commands
    // (EditorClipboard.cpp, EditorSelectionCommands.cpp, EditorNodes.cpp).
    // The clipboard type of an element list: the selected top-level
    // elements as SaveElements writes them, nothing else.
    static QString ElementsMimeType();
    // The stream's bytes from its start onto the clipboard, alone.
    void PutClipboardStream(TStream& S);
    // The clipboard's element bytes into S from its start; S stays as it
    // was when the clipboard holds none.
    void GetClipboardStream(TStream& S);
    void CopySelection();
    void CutSelection();
    // Copies, then pastes the copy (the clipboard keeps it).
    void DuplicateSelection();
    // One undo step. Adds the clipboard's elements, else its text, else
    // its picture, selected on the layer being edited, then lets them
    // float under the mouse (tool 10) until a click places them or a
    // right click takes them away. A damaged list adds nothing and says
    // so.
    void PasteClipboard();
    // The pasted text at (0, 0): one text element, or a text block fitted
    // to its lines when it has line breaks.
    void PasteText(const AnsiString& T);
    // Tool 10's start, its left press and its right press.
    void StartFloatingPaste();
    void PlaceFloatingPaste();
    void DiscardFloatingPaste();
    // A point of the visible area kept within the floating paste's
    // confinement.
    QPoint ConfinedPoint(const QPoint& P) const;
    // Selects exactly the background elements and deletes them (the
    // undeletable ones stay).
    void DeleteBackgroundElements();
    // Grouping or dissolving nothing, like every command on the selection
    // that changes nothing, takes no undo step.
    void GroupSelection();
    void UngroupSelection();
    // Puts the members of every selected group at the end of the list,
    // selected, and drops the groups (no undo step of its own).
    void DissolveSelectedGroups();
    // Dissolves each selected component (one undo step each): its drawing
    // goes to the end of the list, selected; its labels go with it.
    void ExplodeComponent();

    // The vertex menu works on PopupElement's node PopupVertex; every
    // command clears PopupVertex.
    struct TNodeMenuState {
        bool Insert = true;
        bool Remove = false;
        bool Split = false;
    };
    TNodeMenuState NodeMenuState() const;
    bool PopupNodeValid() const;
    void EnableNodePopup();
    void InsertNode();
    void RemoveNode();
    void SplitAtNode();
    // Sets the designator and value fonts (their heights included) of
    // every component, or of the selected ones.
    void ApplyLabelFonts(const TTextFont& IdentFont, const TTextFont& ValueFont, bool OnlySelected);
    // Asks for a colour and gives it to the selection (white fields stay).
    void RecolourSelection();
    // The line-width dialog's answer: a fixed width, or a percentage.
    struct TLineWidthSettings {
        bool Fixed = true;
        int Width = 2;
        int Percent = 100;
    };
    static std::int32_t ScaledLineWidth(std::int32_t Width, const TLineWidthSettings& S);
    // New widths for the circles, rectangles, lines, polygons and curves
    // of the selection, through groups and components.
    void ApplyLineWidth(const TLineWidthSettings& S);
    // 1 top, 2 bottom, 3 left, 4 right, 5 centres across, 6 centres down,
    // on the first selected element.
    void AlignSelection(int Mode);
    // 1 right, 2 left, 3 down, 4 up: one grid step (one unit with Shift or
    // without grid snapping), never over the sheet's edge.
    void NudgeSelection(int Direction);
    void SetEditBackground(bool Background);
    void SetGrid(int Spacing);

    // The buffer as shown (pending repaints done); null when not shown.
    const QImage& BackBuffer();
    bool HasBackBuffer() const { return FView.Allocated(); }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    // The world point in the middle of the view.
    TFloatPoint ViewCentre() const;
    // The crosshair follows the snapped mouse point.
    void FollowCrosshair(int X, int Y);
    // The widget point of the last mouse move; none before the first.
    std::optional<TPoint> FHoverPoint;


    // The library entry floating over the sheet during a drag.
    TElement* FFloating = nullptr;
    // The drags onto the sheet by their sources (EditorDrop.cpp).
    void LibraryDragOver(TSheet& Source, int X, int Y, bool& Accept);
    void RulerDragOver(bool Horizontal, int X, int Y);
    // The connection marks of the floating entry come off the screen.
    void EraseDropMarks();
    // The inverting image of the magnet line a ruler drag moves.
    Byte FRulerImageShown = 0;
    void DrawRulerImage(bool Horizontal);
    // The buffer placed for the visible area, when the view is shown.
    bool PlaceBuffer();

    // What the current drag image shows: copies of the dragged elements
    // (selected ones drawn selected) and of the elements whose ends follow
    // them, with the attached points of each (index in its point list and
    // the original position).
    struct TAttachedCopy {
        TElement* Copy;
        std::vector<std::pair<int, TFloatPoint>> Points;
    };
    TElementList FImageCopies;
    TElementList FOwnerCopies;
    std::vector<TAttachedCopy> FAttachedCopies;
    // The dragged elements as they were when the drag started, for images
    // that are made afresh each time (scaling, shearing, turning).
    TMemoryStream FImageSource;
    // The displacement the copies of a move image carry.
    TFloatPoint FImageAt;
    // Where the move image's copies and the copies of the elements
    // attached to them lay when measured (pixels of the sheet), and the
    // displacement they had then.
    QRect FImageArea;
    QRect FOwnerArea;
    TFloatPoint FAreaAt;
    // Known: the device area the figure stays within, when known.
    void DrawCopiesFigure(const void* Key, Byte* Shown, const QRect& Known = QRect());
    void ReloadImageCopies();
    void ApplyAttachedPoints(const TFloatPoint& D);

    TBackBuffer FView;
    TWidgetViewHost FOwnHost;
    TViewHost* FHost;
    std::array<std::unique_ptr<TEditorTool>, 13> FTools;
};
