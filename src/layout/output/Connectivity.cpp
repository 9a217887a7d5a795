/*
 * Works out which board objects are joined in copper and acts on the result by selecting a net or
 * dropping connection entries already realised. A paint-box point is mapped to board units and
 * hit-tested, and the object found starts a walk in TConnectionFlood. That walk asks the spatial
 * index for neighbours, compares bounds, and builds regions only for pairs that are still open.
 * Whole-board questions go through a union-find instead, built at the first request and then kept.
 * Both ways share the region and keep-out caches, which are keyed by list index, so the object
 * list must stay unchanged while a flood is in use.
 */
#include "layout/output/Connectivity.h"

#include "layout/board/ObjektHit.h"
#include "layout/output/RegionOverlap.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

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
    // The canvas only carries the view mapping for the conversion; nothing is drawn on it, so one
    // pixel is enough.
    TRecordingCanvas c(TSize{1, 1});
    Doc.SetViewMapping(c);
    const TPoint o = c.GetViewportOrg();
    // Paint-box points count from the box's own corner, device points include the viewport origin.
    // With an origin of (30, 20), the point (5, 5) is device point (35, 25) before DPtoLP turns it
    // into board units.
    return c.DPtoLP(TPoint(PaintBoxPoint.X + o.X, PaintBoxPoint.Y + o.Y));
}

TPoint BoardToPaintBox(const TLayoutDocument& Doc, TPoint BoardPoint)
{
    TRecordingCanvas c(TSize{1, 1});
    Doc.SetViewMapping(c);
    const TPoint o = c.GetViewportOrg();
    const TPoint d = c.LPtoDP(BoardPoint);
    // Takes off the origin that PaintBoxToBoard adds, so the two functions undo each other up to
    // the rounding of the mapping.
    return TPoint(d.X - o.X, d.Y - o.Y);
}

int FindObjektAt(TLayoutDocument& Doc, TPoint P, bool CopperOnly, const std::array<Byte, 4>& LayerVisible)
{
    return ::ObjektAtPoint(Doc, P, CopperOnly, LayerVisible);
}

// ---------------------------------------------------------------- flood

TConnectionFlood::TConnectionFlood(TLayoutDocument& Doc) : FDoc(Doc), FList(*Doc.Objekte) {}

const TObjektIndex& TConnectionFlood::Index()
{
    // Keeps a pointer already held. The operations that need a current index assign FIndex
    // themselves first, so the many Bounds calls inside a loop do not ask the document again.
    if (!FIndex) FIndex = &FDoc.SpatialIndex();
    return *FIndex;
}

// The returned reference survives later insertions, because unordered_map does not move its
// elements when it rehashes. Overlap relies on this when it holds two regions at once; only
// DropRegion ends a reference.
const TRegion& TConnectionFlood::RegionOf(int I)
{
    auto it = FRegions.find(I);
    if (it == FRegions.end()) it = FRegions.emplace(I, ObjektRegion(*FList[static_cast<size_t>(I)], nullptr)).first;
    return it->second;
}

void TConnectionFlood::DropRegion(int I) { FRegions.erase(I); }

bool TConnectionFlood::Overlap(int A, int B)
{
    TRect common;
    // Bounds that do not meet settle the matter before either region has to be built.
    if (!IntersectRect(common, Bounds(A), Bounds(B))) return false;
    return RegionsOverlap(RegionOf(A), RegionOf(B));
}

bool TConnectionFlood::Inside(int I)
{
    const auto known = FInside.find(I);
    if (known != FInside.end()) return known->second;
    bool inside = false;
    const TObjekt& o = *FList[static_cast<size_t>(I)];
    const TRect bounds = Bounds(I);
    Index().ObjekteIn(bounds, FNearInside);
    TRect common;
    for (int k : FNearInside) {
        if (!IsKeepOut(k) || FList[static_cast<size_t>(k)]->Layer != o.Layer) continue;
        if (!IntersectRect(common, Bounds(k), bounds)) continue;
        // An empty difference means no part of the object sticks out of this one area. Two areas
        // that each cover half of it leave a remainder each time, so they do not count.
        if (RegionOf(I).Combined(RegionOf(k), RGN_DIFF).IsEmpty()) {
            inside = true;
            break;
        }
    }
    FInside.emplace(I, inside);
    return inside;
}

bool TConnectionFlood::InsideCutout(const TObjekt& O)
{
    FIndex = &FDoc.SpatialIndex();
    const int self = Index().IndexOf(&O);
    // The cached test is keyed by list index, so it is used only when the list really holds this
    // very object at that place.
    if (self >= 0 && FList[static_cast<size_t>(self)].get() == &O) return Inside(self);
    // An object of no list: the same test without the caches.
    const TRect bounds = ObjektBounds(O);
    const TRegion region = ObjektRegion(O, nullptr);
    TRect common;
    std::vector<int> near;
    Index().ObjekteIn(bounds, near);
    for (int k : near)
        if (IsKeepOut(k) && FList[static_cast<size_t>(k)]->Layer == O.Layer && IntersectRect(common, Bounds(k), bounds) &&
            region.Combined(RegionOf(k), RGN_DIFF).IsEmpty())
            return true;
    return false;
}

bool TConnectionFlood::JoinsGroundPlane(int I)
{
    const TObjekt& o = *FList[static_cast<size_t>(I)];
    const bool plane = (o.Layer == lyCopper1 && FDoc.AutoMasse1) || (o.Layer == lyCopper2 && FDoc.AutoMasse2);
    // The order runs from cheap to costly: Inside may query the index and build regions, so it is
    // asked last.
    return plane && o.Freistanz == 0 && !IsKeepOut(I) && !Inside(I);
}

int TConnectionFlood::IndexOf(const TObjekt* O)
{
    FIndex = &FDoc.SpatialIndex();
    return Slot(O);
}

int TConnectionFlood::Slot(const TObjekt* O)
{
    const int i = Index().IndexOf(O);
    return i >= 0 && FList[static_cast<size_t>(i)].get() == O ? i : -1;
}

// Needs FParent to be built. With the chain 7 -> 5 -> 3 -> 1, Find(7) points 7 at 3, moves to 3,
// finds 1 there and returns it; the next search from 7 is one step shorter.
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
    FIndex = &FDoc.SpatialIndex();
    const int n = static_cast<int>(FList.size());
    // Nodes n and n + 1 stand for the ground planes of side 1 and side 2.
    FParent.resize(static_cast<size_t>(n) + 2);
    for (int i = 0; i < n + 2; ++i) FParent[static_cast<size_t>(i)] = i;
    auto unite = [this](int A, int B) {
        A = Find(A);
        B = Find(B);
        // The smaller number becomes the root, so a plane node never stands above a real object.
        // With n = 5, joining object 3 to the plane of side 1 sets the parent of node 5 to 3.
        if (A != B) FParent[static_cast<size_t>(std::max(A, B))] = std::min(A, B);
    };
    const TObjektIndex& index = Index();
    for (int i = 0; i < n; ++i) {
        // A keep-out area joins nothing and is joined to nothing.
        if (IsKeepOut(i)) continue;
        const TObjekt& a = *FList[static_cast<size_t>(i)];
        if (a.Kind == okPad && a.Twin) {
            const int t = Slot(a.Twin);
            // Twins are joined by name, since the overlap test below only looks at objects of one
            // layer.
            if (t >= 0) unite(i, t);
        }
        if (JoinsGroundPlane(i)) unite(i, a.Layer == lyCopper1 ? n : n + 1);
        // Each pair once, from its first object; a pair already joined some
        // other way needs no region.
        index.ObjekteIn(Bounds(i), FNear);
        for (int j : FNear) {
            if (j <= i || FList[static_cast<size_t>(j)]->Layer != a.Layer || IsKeepOut(j)) continue;
            if (Find(i) != Find(j) && Overlap(i, j)) unite(i, j);
        }
        // Every pair with i is decided; only the keep-out test may still
        // ask for a keep-out area's region, and those are kept.
        DropRegion(i);
    }
}

int TConnectionFlood::ComponentOf(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(FList.size())) return -1;
    // Built once and not refreshed afterwards. No merging happens after the build, so path halving
    // leaves the roots as they are and numbers from different calls can be compared.
    if (FParent.empty()) BuildComponents();
    return Find(Index);
}

void TConnectionFlood::CollectNet(int Start, std::vector<int>& Net)
{
    Net.clear();
    if (Start < 0 || Start >= static_cast<int>(FList.size()) || IsKeepOut(Start)) return;
    FIndex = &FDoc.SpatialIndex();
    const TObjektIndex& index = Index();
    std::unordered_set<int> reached{Start};
    auto reach = [&](int J) {
        // The set lets an index into Net only once, which also ends the walk when objects overlap
        // in a ring.
        if (reached.insert(J).second) Net.push_back(J);
    };
    bool plane[2] = {false, false};
    Net.push_back(Start);
    // Net grows behind the walk: every object in it is visited once.
    for (size_t k = 0; k < Net.size(); ++k) {
        // Copied rather than referenced, because reach may grow Net and move its storage.
        const int i = Net[k];
        const TObjekt& a = *FList[static_cast<size_t>(i)];
        if (a.Kind == okPad && a.Twin) {
            const int t = Slot(a.Twin);
            if (t >= 0) reach(t);
        }
        if (JoinsGroundPlane(i) && !plane[a.Layer == lyCopper1 ? 0 : 1]) {
            // Everything on the plane: the only pass over the whole board,
            // and only for a net the plane joins.
            plane[a.Layer == lyCopper1 ? 0 : 1] = true;
            for (int j = 0; j < static_cast<int>(FList.size()); ++j) {
                const TObjekt& b = *FList[static_cast<size_t>(j)];
                // The cheap comparisons come first, so the keep-out test runs only for objects
                // that could still join.
                if (b.Layer == a.Layer && b.Freistanz == 0 && !reached.count(j) && JoinsGroundPlane(j)) reach(j);
            }
        }
        // FNear is refilled for each object visited. Overlap runs no query of its own, so the list
        // holds still during the loop below.
        index.ObjekteIn(Bounds(i), FNear);
        for (int j : FNear) {
            if (j == i || FList[static_cast<size_t>(j)]->Layer != a.Layer || IsKeepOut(j) || reached.count(j)) continue;
            if (Overlap(i, j)) reach(j);
        }
    }
}

void TConnectionFlood::Mark(int I)
{
    TObjekt& o = *FList[static_cast<size_t>(I)];
    // CollectNet lists the start object again after MarkConnected has marked it; this return saves
    // a second invalidation.
    if (o.Selected) return;
    FDoc.SetSelected(o, true);
    FDoc.InvalidateObjekt(I, FList);
}

void TConnectionFlood::MarkConnected(int Start)
{
    if (Start < 0 || Start >= static_cast<int>(FList.size())) return;
    // Set directly: the rest of an object's group is not selected with it.
    Mark(Start);
    std::vector<int> net;
    if (!IsKeepOut(Start)) {
        CollectNet(Start, net);
        for (int k : net) Mark(k);
        return;
    }
    // No command starts here, but the walk from a keep-out area goes on
    // through whatever copper it overlaps, and from there as usual.
    FIndex = &FDoc.SpatialIndex();
    // A local list, because CollectNet overwrites FNear while this one is still being walked.
    std::vector<int> touching;
    const Byte layer = FList[static_cast<size_t>(Start)]->Layer;
    Index().ObjekteIn(Bounds(Start), touching);
    std::unordered_set<int> done;
    for (int j : touching) {
        // Objects marked by an earlier round are skipped. If the area touches 4, 9 and 12 and the
        // net of 4 holds 9, only 4 and 12 start a walk.
        if (j == Start || done.count(j) || FList[static_cast<size_t>(j)]->Layer != layer || IsKeepOut(j) || !Overlap(Start, j))
            continue;
        CollectNet(j, net);
        for (int k : net) {
            done.insert(k);
            Mark(k);
        }
    }
}

// ---------------------------------------------------------------- commands

void DeselectAllObjekte(TLayoutDocument& Doc)
{
    if (!Doc.Objekte) return;
    TLayoutDocument::TRepaintBatch batch(Doc);
    TObjektList& list = *Doc.Objekte;
    // Only the selected objects: a click's cost must not grow with the board.
    std::vector<int> selected;
    Doc.SelectedObjekte(selected);
    for (int i : selected) {
        list[static_cast<size_t>(i)]->Selected = 0;
        Doc.InvalidateObjekt(i, list);
    }
}

void TestConnections(TLayoutDocument& Doc, TConnectivityView& View, TPoint PaintBoxPoint)
{
    // Tested before the flood is made, as its constructor dereferences the object list.
    if (!Doc.Objekte) return;
    TConnectionFlood flood(Doc);
    TestConnections(Doc, View, PaintBoxPoint, flood);
}

void TestConnections(TLayoutDocument& Doc, TConnectivityView& View, TPoint PaintBoxPoint, TConnectionFlood& Flood)
{
    if (!Doc.Objekte) return;
    View.SetBusyCursor(true);
    // Comes before the hit test, so a click on empty board or on a keep-out area still clears the
    // old selection.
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
    // One flood serves all pads, so the components are worked out once for the whole command, and
    // not at all when no pad has a connection.
    TConnectionFlood flood(Doc);
    TObjektList& list = *Doc.Objekte;
    for (size_t i = 0; i < list.size(); ++i) {
        TObjekt& p = *list[i];
        if (!IsPadKind(p) || p.Connections.empty()) continue;
        const int c = flood.ComponentOf(static_cast<int>(i));
        auto joined = [&](const TObjekt* Partner) {
            const int j = flood.IndexOf(Partner);
            // A partner that is not in the list gives -1, so its entry is kept and counted as
            // remaining.
            return j >= 0 && flood.ComponentOf(j) == c;
        };
        const size_t before = p.Connections.size();
        erase_if(p.Connections, joined);
        // The size difference gives the entries erased: a pad with three entries, two of them
        // joined, adds 2 to Removed and 1 to Remaining.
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
    // Without an object list the answer is false, and the short circuit keeps the flood from being
    // constructed.
    return Doc.Objekte && TConnectionFlood(Doc).InsideCutout(O);
}
