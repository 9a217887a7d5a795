#pragma once
// The selection tool (0) and its drags. A left press in tool 0 starts
// exactly one drag; each is a small state that follows the mouse (Move)
// and ends with the release (Release). The fields they work on keep their
// names on the editor (MovingSelection, DragVertex, DragHandle, ...),
// where snapping, the status line and the images read them too.
#include "schematic/editor/EditorTools.h"
#include "schematic/objects/Element.h"

#include <memory>

class TSelectDrag {
public:
    virtual ~TSelectDrag() = default;
    virtual void Move(TEditor& E, const TMouseInput& M) = 0;
    virtual void Release(TEditor& E) = 0;
};

// Moving the selection; the floating paste (tool 10) moves the same way.
std::unique_ptr<TSelectDrag> MakeMoveDrag();
std::unique_ptr<TSelectDrag> MakeSegmentDrag();
std::unique_ptr<TSelectDrag> MakeVertexDrag();
// Resizing, shearing and turning by the handles of the selection frame.
std::unique_ptr<TSelectDrag> MakeHandleDrag();
std::unique_ptr<TSelectDrag> MakeMagnetLineDrag();
std::unique_ptr<TSelectDrag> MakeMarkerDrag();

std::unique_ptr<TEditorTool> MakeSelectTool();
std::unique_ptr<TEditorTool> MakeFloatingPasteTool();

// The points of an element in the order its node handles have them.
TPointPtrList PointsOf(TElement& E);
// The first selected element of a list, or null.
TElement* FirstSelected(const TElementList& L);
