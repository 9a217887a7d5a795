// What the tools share of the edit tool: the hit test through which every
// tool finds the object under the mouse, and the screen rectangle of the
// rubber bands of the selected pads.
#include "layout/app/MainForm.h"
#include "layout/output/AutoRoute.h"
#include "layout/board/ObjektHit.h"

namespace mobrik {

int TForm1::ObjektAtPoint(int X, int Y, bool CopperOnly)
{
    return ::ObjektAtPoint(Doc, ScreenToBoard(X, Y, false), CopperOnly, VisibleLayers());
}

TRect TForm1::ConnectionRect() { return PadConnectionRect(Doc); }

} // namespace mobrik
