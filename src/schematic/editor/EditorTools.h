#pragma once
// The tool modes of the sheet editor as small states. The editor keeps one
// state per tool mode and hands each mouse event to the one ToolMode
// names, inside the frame every tool shares (EditorMouse.cpp): the press
// sets Busy, DownPoint and AwaitingFirstMove, every press and release
// raises OnChange, every move follows the crosshair and reports the
// status texts. A tool's own fields live on the editor under their
// names; what belongs to one press only lives in the editor's Gesture,
// which every press resets.
#include "platform/ShiftState.h"
#include "schematic/editor/EditorCursors.h"

#include <memory>

class TEditor;

// One mouse event as a tool sees it: X and Y are points of the sheet
// widget (0, 0 at the sheet's top-left corner).
struct TMouseInput {
    TShiftState Shift = 0;
    int X = 0;
    int Y = 0;
};

// Ctrl makes the rectangle and circle tools draw a square: the component
// of the larger size is copied, sign and all, to the other, so the square
// keeps the first corner and lies on a diagonal through it. The status
// line shows the same square.
inline void ForceSquare(double& DX, double& DY)
{
    if ((DX < 0 ? -DX : DX) >= (DY < 0 ? -DY : DY)) DY = DX;
    else DX = DY;
}

class TEditorTool {
public:
    virtual ~TEditorTool() = default;
    // The cursor while the tool is chosen.
    virtual TEditorCursor Cursor() const { return TEditorCursor::Arrow; }
    // Points are placed at the crosshair, which follows the mouse.
    virtual bool UsesCrosshair() const { return false; }
    // A right click while nothing is drawn point by point ends the tool
    // (the main window returns to selecting).
    virtual bool RightClickEndsTool() const { return true; }

    // Left press, after the frame set Busy, DownPoint and
    // AwaitingFirstMove.
    virtual void Press(TEditor& E, const TMouseInput& M) {}
    // The first parts of every move (the selection tool's drags).
    virtual void Move(TEditor& E, const TMouseInput& M) {}
    // A move while the rubber band is active: it follows the mouse.
    virtual void RubberBand(TEditor& E, const TMouseInput& M);
    // A move while the left button is down (after automatic scrolling).
    virtual void Drag(TEditor& E, const TMouseInput& M) {}
    // A move while an element is drawn point by point (after the
    // crosshair followed the mouse).
    virtual void Track(TEditor& E, const TMouseInput& M) {}
    // Release of the left button that went down on the sheet; Busy is
    // clear already.
    virtual void Release(TEditor& E, const TMouseInput& M) {}
    // Right press (the left button not held), before the frame ends the
    // tool or the element drawn point by point.
    virtual void RightPress(TEditor& E, const TMouseInput& M) {}
    // The right click that ends the element drawn point by point: Creating
    // is clear already.
    virtual void FinishCreating(TEditor& E) {}
    // Release of the right button.
    virtual void RightRelease(TEditor& E, const TMouseInput& M) {}
    // The end of every move, before the status texts: hints about what
    // lies under the mouse.
    virtual void Hover(TEditor& E, const TMouseInput& M) {}
};

// The state of a tool mode.
std::unique_ptr<TEditorTool> CreateEditorTool(int Mode);

// The creation tools, by the files that hold them.
std::unique_ptr<TEditorTool> MakeShapeTool(int Mode);   // 1 rectangle, 2 circle, 9 text block
std::unique_ptr<TEditorTool> MakePointTool(int Mode);   // 3 lines, 4 polygon, 12 Bezier curve
std::unique_ptr<TEditorTool> MakePlaceTool(int Mode);   // 5 text, 7 junction dot, 8 picture
std::unique_ptr<TEditorTool> MakeZoomTool();            // 6
std::unique_ptr<TEditorTool> MakeSelectTool();          // 0 (ToolSelect.cpp)
std::unique_ptr<TEditorTool> MakeFloatingPasteTool();   // 10
std::unique_ptr<TEditorTool> MakeSpecialFormTool();     // 11 (ToolSpecialForm.cpp)
