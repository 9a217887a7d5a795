#include "layout/output/Connectivity.h"

#include "layout/board/ObjektHit.h"
#include "layout/output/RegionOverlap.h"

#include <algorithm>
#include <cmath>

namespace {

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

void TConnectionFlood::DropRegion(int I)
{
    const auto i = static_cast<size_t>(I);
    if (!FHasRegion[i]) return;
    FRegions[i] = TRegion();
    FHasRegion[i] = 0;
}

bool TConnectionFlood::Overlap(int A, int B)
{
    TRect common;
    if (!IntersectRect(common, FBounds[static_cast<size_t>(A)], FBounds[static_cast<size_t>(B)])) return false;
    return RegionsOverlap(RegionOf(A), RegionOf(B));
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

int TConnectionFlood::IndexOf(const TObjekt* O) const
{
    const auto it = FIndex.find(O);
    return it == FIndex.end() ? -1 : it->second;
}

int TConnectionFlood::Find(int I)
{
    // Path halving: every step points a node at its grandparent.
    while (FParent[static_cast<size_t>(I)] != I) {
        int& p = FParent[static_cast<size_t>(I)];
        p = FParent[static_cast<size_t>(p)];
        I = p;
    }
    return I;
}

void TConnectionFlood::BuildComponents()
{
    const int n = static_cast<int>(FList.size());
    // Nodes n and n + 1 stand for the ground planes of side 1 and side 2.
    FParent.resize(static_cast<size_t>(n) + 2);
    for (int i = 0; i < n + 2; ++i) FParent[static_cast<size_t>(i)] = i;
    auto unite = [this](int A, int B) {
        A = Find(A);
        B = Find(B);
        if (A != B) FParent[static_cast<size_t>(std::max(A, B))] = std::min(A, B);
    };
    for (int i = 0; i < n; ++i) {
        // A keep-out area joins nothing and is joined to nothing.
        if (IsKeepOut(i)) continue;
        const TObjekt& a = *FList[static_cast<size_t>(i)];
        if (a.Kind == okPad && a.Twin) {
            const int t = IndexOf(a.Twin);
            if (t >= 0) unite(i, t);
        }
        if (JoinsGroundPlane(i)) unite(i, a.Layer == lyCopper1 ? n : n + 1);
        // Each pair once, from its first object; a pair already joined some
        // other way needs no region.
        ForNear(FBounds[static_cast<size_t>(i)], [&](int j) {
            if (j <= i || FList[static_cast<size_t>(j)]->Layer != a.Layer || IsKeepOut(j)) return;
            if (Find(i) != Find(j) && Overlap(i, j)) unite(i, j);
        });
        // Every pair with i is decided; only the keep-out test may still
        // ask for a keep-out area's region, and those are kept.
        DropRegion(i);
    }
}

int TConnectionFlood::ComponentOf(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(FList.size())) return -1;
    if (FParent.empty()) BuildComponents();
    return Find(Index);
}

void TConnectionFlood::Mark(int I)
{
    TObjekt& o = *FList[static_cast<size_t>(I)];
    if (o.Selected) return;
    o.Selected = 1;
    FDoc.InvalidateObjekt(I, FList);
}

void TConnectionFlood::MarkConnected(int Start)
{
    if (Start < 0 || Start >= static_cast<int>(FList.size())) return;
    // Set directly: the rest of an object's group is not selected with it.
    Mark(Start);
    auto markComponent = [this](int C) {
        for (int k = 0; k < static_cast<int>(FList.size()); ++k)
            if (Find(k) == C) Mark(k);
    };
    if (IsKeepOut(Start)) {
        // No command starts here, but the walk from a keep-out area goes
        // on through whatever copper it overlaps, and from there as usual.
        std::vector<int> touching;
        const Byte layer = FList[static_cast<size_t>(Start)]->Layer;
        ForNear(FBounds[static_cast<size_t>(Start)], [&](int j) {
            if (j != Start && FList[static_cast<size_t>(j)]->Layer == layer && !IsKeepOut(j) && Overlap(Start, j))
                touching.push_back(j);
        });
        for (int j : touching) markComponent(ComponentOf(j));
        return;
    }
    markComponent(ComponentOf(Start));
}

// ---------------------------------------------------------------- commands

void DeselectAllObjekte(TLayoutDocument& Doc)
{
    if (!Doc.Objekte) return;
    TLayoutDocument::TRepaintBatch batch(Doc);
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

TConnectionCounts ClearRealisedConnections(TLayoutDocument& Doc)
{
    TConnectionCounts counts;
    if (!Doc.Objekte) return counts;
    DeselectAllObjekte(Doc);
    TConnectionFlood flood(Doc);
    TObjektList& list = *Doc.Objekte;
    for (size_t i = 0; i < list.size(); ++i) {
        TObjekt& p = *list[i];
        if (!IsPadKind(p) || p.Connections.empty()) continue;
        const int c = flood.ComponentOf(static_cast<int>(i));
        auto joined = [&](const TObjekt* Partner) {
            const int j = flood.IndexOf(Partner);
            return j >= 0 && flood.ComponentOf(j) == c;
        };
        const size_t before = p.Connections.size();
        erase_if(p.Connections, joined);
        counts.Removed += static_cast<int>(before - p.Connections.size());
        counts.Remaining += static_cast<int>(p.Connections.size());
    }
    return counts;
}

void MarkConnected(TLayoutDocument& Doc, int Index)
{
    if (Doc.Objekte) TConnectionFlood(Doc).MarkConnected(Index);
}

bool InsideCutout(TLayoutDocument& Doc, const TObjekt& O)
{
    return Doc.Objekte && TConnectionFlood(Doc).InsideCutout(O);
}
