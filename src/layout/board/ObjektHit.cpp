/*
 * Picks the object under a board point. The document's index supplies the objects whose bounds
 * hold the point, and the layers are then searched one after another until one yields a result.
 * Whether a live handle lies under the point is settled before the first layer, because the answer
 * decides for every layer whether unselected objects take part.
 */
#include "layout/board/ObjektHit.h"

#include "layout/board/ObjektGeometry.h"

#include <vector>

namespace {

bool IsKeepOutArea(const TObjekt& O) { return O.Kind == okArea && O.Sperrflaeche; }

} // namespace

int LiveHandleAt(const TObjekt& O, TPoint P, double Zoom)
{
    if (!O.Selected || !O.Groups.empty()) return -1;
    if (O.Kind != okArea && O.Kind != okTrack && O.Kind != okRing) return -1;
    return ObjektHitNode(O, P, Zoom);
}

int ObjektAtPoint(TLayoutDocument& Doc, TPoint P, bool CopperOnly, const std::array<Byte, 4>& LayerVisible)
{
    if (!Doc.Objekte) return -1;
    const TObjektList& list = *Doc.Objekte;
    // Only objects whose bounds hold P can be hit; the index lists them in
    // list order, so walking it backwards goes from the topmost down.
    thread_local std::vector<int> near;
    Doc.ObjekteAt(P, near);
    if (near.empty()) return -1;

    bool handleHit = false;
    for (size_t k = near.size(); k-- > 0 && !handleHit;)
        handleHit = LiveHandleAt(*list[static_cast<size_t>(near[k])], P, Doc.Zoom) >= 0;

    auto searchLayer = [&](int L) {
        if (L < 1 || L > 4 || !LayerVisible[static_cast<size_t>(L - 1)]) return -1;
        int candidate = -1;
        for (size_t k = near.size(); k-- > 0;) {
            const int i = near[k];
            const TObjekt& o = *list[static_cast<size_t>(i)];
            if (handleHit && !o.Selected) continue;
            if (o.Layer != L) continue;
            // A live handle takes the point at once, ahead of the area test and the pad and
            // keep-out rules below.
            if (LiveHandleAt(o, P, Doc.Zoom) >= 0) return i;
            if (!ObjektHitTest(o, P, nullptr, Doc.Zoom)) continue;
            if (candidate < 0) {
                candidate = i;
                continue;
            }
            const TObjekt& c = *list[static_cast<size_t>(candidate)];
            // A pad replaces a candidate of another kind but not a pad found above it: with a
            // track over two pads, the upper pad stays.
            if (IsPadKind(o) && !IsPadKind(c)) candidate = i;
            if (IsKeepOutArea(*list[static_cast<size_t>(candidate)])) candidate = i;
        }
        return candidate;
    };
    const bool side2 = Doc.ActiveLayer == 3 || Doc.ActiveLayer == 4;
    const std::array<int, 4> order = side2 ? std::array<int, 4>{4, 2, 3, 1} : std::array<int, 4>{2, 4, 1, 3};
    // The first two entries are the print layers, so starting at 2 leaves the copper layers.
    for (size_t k = CopperOnly ? 2 : 0; k < order.size(); ++k) {
        const int found = searchLayer(order[k]);
        if (found >= 0) return found;
    }
    return -1;
}
