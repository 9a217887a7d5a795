#include "layout/output/Connectivity.h"

namespace {

bool IsPadKind(const TObjekt& O) { return O.Kind == okPad || O.Kind == okSmdPad; }
bool IsKeepOutArea(const TObjekt& O) { return O.Kind == okArea && O.Sperrflaeche; }

bool LayerShown(const std::array<Byte, 4>& Visible, int Layer)
{
    return Layer >= 1 && Layer <= 4 && Visible[static_cast<size_t>(Layer - 1)] != 0;
}

bool HandleHit(const TObjekt& O, TPoint P, double Zoom)
{
    if (!O.Selected || !O.Groups.empty()) return false;
    if (O.Kind != okArea && O.Kind != okTrack && O.Kind != okRing) return false;
    return ObjektHitNode(O, P, Zoom) >= 0;
}

} // namespace

// ---------------------------------------------------------------- view

int TConnectivityView::ObjektAtPoint(TLayoutDocument& Doc, TPoint PaintBoxPoint, bool CopperOnly)
{
    return FindObjektAt(Doc, PaintBoxToBoard(Doc, PaintBoxPoint), CopperOnly);
}

TPoint PaintBoxToBoard(const TLayoutDocument& Doc, TPoint PaintBoxPoint)
{
    TRecordingCanvas c(TSize{1, 1});
    Doc.SetViewMapping(c);
    const TPoint o = c.GetViewportOrg();
    return c.DPtoLP(TPoint(PaintBoxPoint.X + o.X, PaintBoxPoint.Y + o.Y));
}

TPoint BoardToPaintBox(const TLayoutDocument& Doc, TPoint BoardPoint)
{
    TRecordingCanvas c(TSize{1, 1});
    Doc.SetViewMapping(c);
    const TPoint o = c.GetViewportOrg();
    const TPoint d = c.LPtoDP(BoardPoint);
    return TPoint(d.X - o.X, d.Y - o.Y);
}

int FindObjektAt(const TLayoutDocument& Doc, TPoint P, bool CopperOnly, const std::array<Byte, 4>& LayerVisible)
{
    if (!Doc.Objekte) return -1;
    const TObjektList& list = *Doc.Objekte;
    const int n = static_cast<int>(list.size());

    // A handle of a selected object under the point makes every unselected
    // object transparent, so that a handle can be caught above other objects.
    bool handleHit = false;
    for (int i = n - 1; i >= 0 && !handleHit; --i) {
        const TObjekt& o = *list[static_cast<size_t>(i)];
        handleHit = PtInRect(ObjektBounds(o), P) && HandleHit(o, P, Doc.Zoom);
    }

    auto searchLayer = [&](int L) {
        int candidate = -1;
        for (int i = n - 1; i >= 0; --i) {
            const TObjekt& o = *list[static_cast<size_t>(i)];
            if (handleHit && !o.Selected) continue;
            if (o.Layer != L || !LayerShown(LayerVisible, L) || !PtInRect(ObjektBounds(o), P)) continue;
            if (HandleHit(o, P, Doc.Zoom)) return i;
            if (!ObjektHitTest(o, P, nullptr, Doc.Zoom)) continue;
            if (candidate < 0) {
                candidate = i;
                continue;
            }
            const TObjekt& c = *list[static_cast<size_t>(candidate)];
            if (IsPadKind(o) && !IsPadKind(c)) candidate = i;
            if (IsKeepOutArea(*list[static_cast<size_t>(candidate)])) candidate = i;
        }
        return candidate;
    };
    const bool side2 = Doc.ActiveLayer == 3 || Doc.ActiveLayer == 4;
    const std::array<int, 4> order = side2 ? std::array<int, 4>{4, 2, 3, 1} : std::array<int, 4>{2, 4, 1, 3};
    for (size_t k = CopperOnly ? 2 : 0; k < order.size(); ++k) {
        const int found = searchLayer(order[k]);
        if (found >= 0) return found;
    }
    return -1;
}

// ---------------------------------------------------------------- flood

TConnectionFlood::TConnectionFlood(TLayoutDocument& Doc)
    : FDoc(Doc), FList(*Doc.Objekte), FBounds(FList.size()), FHasBounds(FList.size(), 0)
{
    FIndex.reserve(FList.size());
    for (size_t i = 0; i < FList.size(); ++i) {
        FIndex.emplace(FList[i].get(), static_cast<int>(i));
        if (IsKeepOut(*FList[i])) FKeepOuts.push_back(static_cast<int>(i));
    }
}

const TRegion& TConnectionFlood::RegionOf(const TObjekt& O)
{
    auto it = FRegions.find(&O);
    if (it == FRegions.end()) it = FRegions.emplace(&O, ObjektRegion(O, nullptr)).first;
    return it->second;
}

const TRect& TConnectionFlood::BoundsOf(int Index)
{
    const auto i = static_cast<size_t>(Index);
    if (!FHasBounds[i]) {
        FBounds[i] = ObjektBounds(*FList[i]);
        FHasBounds[i] = 1;
    }
    return FBounds[i];
}

bool TConnectionFlood::InsideCutout(const TObjekt& O)
{
    const auto self = FIndex.find(&O);
    const TRect bounds = self != FIndex.end() ? BoundsOf(self->second) : ObjektBounds(O);
    for (int k : FKeepOuts) {
        const TObjekt& keepOut = *FList[static_cast<size_t>(k)];
        TRect common;
        if (keepOut.Layer != O.Layer || !IntersectRect(common, BoundsOf(k), bounds)) continue;
        if (RegionOf(O).Combined(RegionOf(keepOut), RGN_DIFF).IsEmpty()) return true;
    }
    return false;
}

bool TConnectionFlood::JoinsGroundPlane(const TObjekt& O)
{
    const bool plane = (O.Layer == lyCopper1 && FDoc.AutoMasse1) || (O.Layer == lyCopper2 && FDoc.AutoMasse2);
    return plane && O.Freistanz == 0 && !IsKeepOut(O) && !InsideCutout(O);
}

void TConnectionFlood::MarkConnected(int Start)
{
    if (Start < 0 || Start >= static_cast<int>(FList.size())) return;
    // One frame per object being marked: which step it is in and where its
    // scan of the list goes on after a partner's marking has returned.
    enum Step { Overlaps, Twin, Plane };
    struct Frame {
        int Index;
        Step At;
        size_t Next;
        bool PlaneJoined;
    };
    std::vector<Frame> stack;
    auto mark = [&](int I) {
        FList[static_cast<size_t>(I)]->Selected = 1;
        FDoc.InvalidateObjekt(I, FList);
        stack.push_back({I, Overlaps, 0, false});
    };
    mark(Start);
    while (!stack.empty()) {
        const size_t top = stack.size() - 1;
        const int a = stack[top].Index;
        const TObjekt& A = *FList[static_cast<size_t>(a)];
        if (stack[top].At == Overlaps) {
            int partner = -1;
            while (partner < 0 && stack[top].Next < FList.size()) {
                const size_t j = stack[top].Next++;
                const TObjekt& B = *FList[j];
                if (B.Selected || B.Layer != A.Layer || IsKeepOut(B)) continue;
                TRect common;
                if (!IntersectRect(common, BoundsOf(a), BoundsOf(static_cast<int>(j)))) continue;
                if (RegionOf(A).Q().intersects(RegionOf(B).Q())) partner = static_cast<int>(j);
            }
            if (partner >= 0) {
                mark(partner);
                continue;
            }
            stack[top].At = Twin;
        }
        if (stack[top].At == Twin) {
            stack[top].At = Plane;
            stack[top].Next = 0;
            stack[top].PlaneJoined = JoinsGroundPlane(A);
            if (A.Kind == okPad && A.Twin) {
                const auto t = FIndex.find(A.Twin);
                if (t != FIndex.end() && !FList[static_cast<size_t>(t->second)]->Selected) {
                    mark(t->second);
                    continue;
                }
            }
        }
        // Joined through the ground plane.
        int partner = -1;
        while (stack[top].PlaneJoined && partner < 0 && stack[top].Next < FList.size()) {
            const size_t j = stack[top].Next++;
            const TObjekt& B = *FList[j];
            if (!B.Selected && B.Layer == A.Layer && B.Freistanz == 0 && !InsideCutout(B))
                partner = static_cast<int>(j);
        }
        if (partner >= 0) {
            mark(partner);
            continue;
        }
        stack.pop_back();
    }
}

// ---------------------------------------------------------------- commands

void DeselectAllObjekte(TLayoutDocument& Doc)
{
    if (!Doc.Objekte) return;
    TObjektList& list = *Doc.Objekte;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]->Selected) continue;
        list[i]->Selected = 0;
        Doc.InvalidateObjekt(static_cast<int>(i), list);
    }
}

void TestConnections(TLayoutDocument& Doc, TConnectivityView& View, TPoint PaintBoxPoint)
{
    if (!Doc.Objekte) return;
    View.SetBusyCursor(true);
    DeselectAllObjekte(Doc);
    const int h = View.ObjektAtPoint(Doc, PaintBoxPoint, true);
    if (h >= 0 && h < static_cast<int>(Doc.Objekte->size())) {
        const TObjekt& o = *(*Doc.Objekte)[static_cast<size_t>(h)];
        if (!IsKeepOutArea(o) && (o.Layer == lyCopper1 || o.Layer == lyCopper2)) {
            TConnectionFlood(Doc).MarkConnected(h);
            if (Doc.PaintSurface.Repaint) Doc.PaintSurface.Repaint();
        }
    }
    View.SetBusyCursor(false);
}

void MarkConnected(TLayoutDocument& Doc, int Index)
{
    if (Doc.Objekte) TConnectionFlood(Doc).MarkConnected(Index);
}

bool InsideCutout(TLayoutDocument& Doc, const TObjekt& O)
{
    return Doc.Objekte && TConnectionFlood(Doc).InsideCutout(O);
}
