#include "schematic/editor/EditorTools.h"

namespace {

// A tool mode whose handling comes from elsewhere: its cursor, and the
// frame's handling of the right button.
class TPlainTool : public TEditorTool {
public:
    TPlainTool(TEditorCursor Cursor, bool EndsOnRightClick) : FCursor(Cursor), FEnds(EndsOnRightClick) {}
    TEditorCursor Cursor() const override { return FCursor; }
    bool RightClickEndsTool() const override { return FEnds; }

private:
    TEditorCursor FCursor;
    bool FEnds;
};

} // namespace

std::unique_ptr<TEditorTool> CreateEditorTool(int Mode)
{
    switch (Mode) {
    case 1:
    case 2:
    case 9: return MakeShapeTool(Mode);
    case 3:
    case 4:
    case 12: return MakePointTool(Mode);
    case 5:
    case 7:
    case 8: return MakePlaceTool(Mode);
    case 6: return MakeZoomTool();
    case 0: return MakeSelectTool();
    // The floating paste keeps the cursor the paste left.
    case 10: return MakeFloatingPasteTool();
    case 11: return MakeSpecialFormTool();
    default: return std::make_unique<TPlainTool>(TEditorCursor::Arrow, false);
    }
}
