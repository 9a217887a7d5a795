// What the tools share of the edit tool: the hit test through which every
// tool finds the object under the mouse, and the screen rectangle of the
// rubber bands of the selected pads.
#include "layout/app/MainForm.h"
#include "layout/output/Connectivity.h"

namespace mobrik {

int TForm1::ObjektAtPoint(int X, int Y, bool CopperOnly)
{
    std::array<Byte, 4> visible{};
    for (int l = 1; l <= 4; ++l) visible[static_cast<size_t>(l - 1)] = IsLayerVisible(l) ? 1 : 0;
    return FindObjektAt(Doc, ScreenToBoard(X, Y, false), CopperOnly, visible);
}

TRect TForm1::ConnectionRect()
{
    if (!Doc.Objekte) return TRect();
    const TObjektIndex& index = Doc.SpatialIndex();
    TBoundsUnion u;
    for (const auto& o : *Doc.Objekte) {
        if (!o->Selected || (o->Kind != okPad && o->Kind != okSmdPad)) continue;
        u.Add(ObjektBounds(*o));
        for (const TObjekt* partner : o->Connections)
            if (index.IndexOf(partner) >= 0) u.Add(ObjektBounds(*partner));
    }
    if (!u.Has) return TRect();
    TRecordingCanvas c(TSize{1, 1});
    Doc.SetViewMapping(c);
    TRect r = c.LPtoDP(u.R);
    NormalizeRect(r);
    return r;
}

} // namespace mobrik
