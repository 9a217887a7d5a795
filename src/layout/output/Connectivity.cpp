#include "layout/output/Connectivity.h"

#include "layout/board/ObjektHit.h"
#include "layout/output/RegionOverlap.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsPadKind(const TObjekt& O) { return O.Kind == okPad || O.Kind == okSmdPad; }
bool IsKeepOutArea(const TObjekt& O) { return O.Kind == okArea && O.Sperrflaeche; }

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

int FindObjektAt(TLayoutDocument& Doc, TPoint P, bool CopperOnly, const std::array<Byte, 4>& LayerVisible)
{
    return ::ObjektAtPoint(Doc, P, CopperOnly, LayerVisible);
}

// ---------------------------------------------------------------- flood

TConnectionFlood::TConnectionFlood(TLayoutDocument& Doc)
    : FDoc(Doc), FList(*Doc.Objekte), FBounds(FList.size()), FRegions(FList.size()), FHasRegion(FList.size(), 0),
      FInside(FList.size(), -1), FSeen(FList.size(), 0)
{
    FIndex.reserve(FList.size());
    for (size_t i = 0; i < FList.size(); ++i) {
        FIndex.emplace(FList[i].get(), static_cast<int>(i));
        FBounds[i] = ObjektBounds(*FList[i]);
        if (IsKeepOut(static_cast<int>(i))) FKeepOuts.push_back(static_cast<int>(i));
    }
    BuildGrid();
}

void TConnectionFlood::BuildGrid()
{
    TBoundsUnion all;
    for (const TRect& r : FBounds)
        if (!r.IsEmpty()) all.Add(r);
    if (!all.Has) return;
    FExtent = all.R;
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(FList.size()))), 1, 256);
    FCols = FRows = side;
    FCellW = std::max<long long>(1, (static_cast<long long>(FExtent.Right) - FExtent.Left) / side + 1);
    FCellH = std::max<long long>(1, (static_cast<long long>(FExtent.Bottom) - FExtent.Top) / side + 1);
    const long long large = static_cast<long long>(FCols) * FRows / 4 + 1;

    auto span = [this](const TRect& R, int& X0, int& Y0, int& X1, int& Y1) {
        X0 = static_cast<int>((static_cast<long long>(R.Left) - FExtent.Left) / FCellW);
        X1 = static_cast<int>((static_cast<long long>(R.Right) - FExtent.Left) / FCellW);
        Y0 = static_cast<int>((static_cast<long long>(R.Top) - FExtent.Top) / FCellH);
        Y1 = static_cast<int>((static_cast<long long>(R.Bottom) - FExtent.Top) / FCellH);
        X1 = std::min(X1, FCols - 1);
        Y1 = std::min(Y1, FRows - 1);
    };
    std::vector<int> count(static_cast<size_t>(FCols) * FRows + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < FBounds.size(); ++i) {
            const TRect& r = FBounds[i];
            if (r.IsEmpty()) continue;
            int x0, y0, x1, y1;
            span(r, x0, y0, x1, y1);
            if (static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) > large) {
                if (pass == 0) FEverywhere.push_back(static_cast<int>(i));
                continue;
            }
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const size_t c = static_cast<size_t>(y) * FCols + x;
                    if (pass == 0) ++count[c + 1];
                    else FCellObjects[static_cast<size_t>(FCellStart[c] + count[c]++)] = static_cast<int>(i);
                }
        }
        if (pass == 0) {
            FCellStart.assign(count.size(), 0);
            for (size_t c = 1; c < count.size(); ++c) FCellStart[c] = FCellStart[c - 1] + count[c];
            FCellObjects.assign(static_cast<size_t>(FCellStart.back()), 0);
            std::fill(count.begin(), count.end(), 0);
        }
    }
}

template <typename F>
void TConnectionFlood::ForNear(const TRect& R, F&& Visit)
{
    if (R.IsEmpty() || FCols == 0) return;
    if (++FStamp == 0) {
        std::fill(FSeen.begin(), FSeen.end(), 0);
        FStamp = 1;
    }
    auto visit = [&](int I) {
        if (FSeen[static_cast<size_t>(I)] == FStamp) return;
        FSeen[static_cast<size_t>(I)] = FStamp;
        Visit(I);
    };
    for (int i : FEverywhere) visit(i);
    TRect common;
    if (!IntersectRect(common, R, FExtent)) return;
    const int x0 = static_cast<int>((static_cast<long long>(common.Left) - FExtent.Left) / FCellW);
    const int y0 = static_cast<int>((static_cast<long long>(common.Top) - FExtent.Top) / FCellH);
    const int x1 = std::min(FCols - 1, static_cast<int>((static_cast<long long>(common.Right) - FExtent.Left) / FCellW));
    const int y1 = std::min(FRows - 1, static_cast<int>((static_cast<long long>(common.Bottom) - FExtent.Top) / FCellH));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const size_t c = static_cast<size_t>(y) * FCols + x;
            for (int k = FCellStart[c]; k < FCellStart[c + 1]; ++k) visit(FCellObjects[static_cast<size_t>(k)]);
        }
}

const TRegion& TConnectionFlood::RegionOf(int I)
{
    const auto i = static_cast<size_t>(I);
    if (!FHasRegion[i]) {
        FRegions[i] = ObjektRegion(*FList[i], nullptr);
        FHasRegion[i] = 1;
    }
    return FRegions[i];
}

bool TConnectionFlood::Inside(int I)
{
    signed char& known = FInside[static_cast<size_t>(I)];
    if (known < 0) {
        known = 0;
        const TObjekt& o = *FList[static_cast<size_t>(I)];
        TRect common;
        for (int k : FKeepOuts) {
            if (FList[static_cast<size_t>(k)]->Layer != o.Layer) continue;
            if (!IntersectRect(common, FBounds[static_cast<size_t>(k)], FBounds[static_cast<size_t>(I)])) continue;
            if (RegionOf(I).Combined(RegionOf(k), RGN_DIFF).IsEmpty()) {
                known = 1;
                break;
            }
        }
    }
    return known == 1;
}

bool TConnectionFlood::InsideCutout(const TObjekt& O)
{
    const auto self = FIndex.find(&O);
    if (self != FIndex.end()) return Inside(self->second);
    // An object of no list: the same test without the caches.
    const TRect bounds = ObjektBounds(O);
    const TRegion region = ObjektRegion(O, nullptr);
    TRect common;
    for (int k : FKeepOuts)
        if (FList[static_cast<size_t>(k)]->Layer == O.Layer &&
            IntersectRect(common, FBounds[static_cast<size_t>(k)], bounds) &&
            region.Combined(RegionOf(k), RGN_DIFF).IsEmpty())
            return true;
    return false;
}

bool TConnectionFlood::JoinsGroundPlane(int I)
{
    const TObjekt& o = *FList[static_cast<size_t>(I)];
    const bool plane = (o.Layer == lyCopper1 && FDoc.AutoMasse1) || (o.Layer == lyCopper2 && FDoc.AutoMasse2);
    return plane && o.Freistanz == 0 && !IsKeepOut(I) && !Inside(I);
}

void TConnectionFlood::MarkConnected(int Start)
{
    if (Start < 0 || Start >= static_cast<int>(FList.size())) return;
    std::vector<int> work;
    auto mark = [&](int I) {
        FList[static_cast<size_t>(I)]->Selected = 1;
        FDoc.InvalidateObjekt(I, FList);
        work.push_back(I);
    };
    // Once one object is joined to a side's ground plane, so is every
    // object that can be; the plane is walked once per side.
    bool planeDone[2] = {false, false};
    mark(Start);
    while (!work.empty()) {
        const int a = work.back();
        work.pop_back();
        const TObjekt& A = *FList[static_cast<size_t>(a)];
        // Joined in copper: same layer, no keep-out area, bounds and then
        // regions meeting.
        ForNear(FBounds[static_cast<size_t>(a)], [&](int j) {
            const TObjekt& B = *FList[static_cast<size_t>(j)];
            if (B.Selected || B.Layer != A.Layer || IsKeepOut(j)) return;
            TRect common;
            if (!IntersectRect(common, FBounds[static_cast<size_t>(a)], FBounds[static_cast<size_t>(j)])) return;
            if (RegionsOverlap(RegionOf(a), RegionOf(j))) mark(j);
        });
        // A through-plated pad and its twin.
        if (A.Kind == okPad && A.Twin) {
            const auto t = FIndex.find(A.Twin);
            if (t != FIndex.end() && !FList[static_cast<size_t>(t->second)]->Selected) mark(t->second);
        }
        // Joined through the ground plane of its side.
        const int side = A.Layer == lyCopper1 ? 0 : A.Layer == lyCopper2 ? 1 : -1;
        if (side >= 0 && !planeDone[side] && JoinsGroundPlane(a)) {
            planeDone[side] = true;
            for (size_t j = 0; j < FList.size(); ++j) {
                const TObjekt& B = *FList[j];
                if (!B.Selected && B.Layer == A.Layer && B.Freistanz == 0 && !IsKeepOut(static_cast<int>(j)) &&
                    !Inside(static_cast<int>(j)))
                    mark(static_cast<int>(j));
            }
        }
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
    TConnectionFlood flood(Doc);
    TestConnections(Doc, View, PaintBoxPoint, flood);
}

void TestConnections(TLayoutDocument& Doc, TConnectivityView& View, TPoint PaintBoxPoint, TConnectionFlood& Flood)
{
    if (!Doc.Objekte) return;
    View.SetBusyCursor(true);
    DeselectAllObjekte(Doc);
    const int h = View.ObjektAtPoint(Doc, PaintBoxPoint, true);
    if (h >= 0 && h < static_cast<int>(Doc.Objekte->size())) {
        const TObjekt& o = *(*Doc.Objekte)[static_cast<size_t>(h)];
        if (!IsKeepOutArea(o) && (o.Layer == lyCopper1 || o.Layer == lyCopper2)) {
            Flood.MarkConnected(h);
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
