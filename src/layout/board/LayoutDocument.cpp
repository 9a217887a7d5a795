#include "layout/board/LayoutDocument.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>
#include <string>
#include <unordered_set>

TLayoutDocument::TLayoutDocument() { MakePatterns(); }

// ---------------------------------------------------------------- boards

int TLayoutDocument::AddBoardEntry(std::unique_ptr<TPlatine> Board)
{
    if (!Board->Objekte) Board->Objekte = std::make_unique<TObjektList>();
    Platinen.push_back(std::move(Board));
    BoardUndoLists.push_back(std::make_unique<TSnapshotList>());
    BoardRedoLists.push_back(std::make_unique<TSnapshotList>());
    BoardZoomHistories.push_back(std::make_unique<TZoomHistory>());
    return static_cast<int>(Platinen.size()) - 1;
}

void TLayoutDocument::MakeBoardCurrent(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(Platinen.size())) {
        ++FGeneration;
        CurrentBoard = -1;
        Objekte = nullptr;
        UndoList = RedoList = nullptr;
        ZoomHistory = nullptr;
        return;
    }
    const auto i = static_cast<size_t>(Index);
    ++FGeneration;
    CurrentBoard = Index;
    Objekte = Platinen[i]->Objekte.get();
    UndoList = BoardUndoLists[i].get();
    RedoList = BoardRedoLists[i].get();
    ZoomHistory = BoardZoomHistories[i].get();
}

void TLayoutDocument::DeleteBoardEntry(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(Platinen.size())) return;
    MakeBoardCurrent(-1);
    const auto at = static_cast<std::ptrdiff_t>(Index);
    Platinen.erase(Platinen.begin() + at);
    BoardUndoLists.erase(BoardUndoLists.begin() + at);
    BoardRedoLists.erase(BoardRedoLists.begin() + at);
    BoardZoomHistories.erase(BoardZoomHistories.begin() + at);
}

// ---------------------------------------------------------------- the index

const TObjektIndex& TLayoutDocument::SpatialIndex()
{
    if (!Objekte) {
        FIndex.Clear();
        return FIndex;
    }
    TObjektList& list = *Objekte;
    bool rebuild = FIndexGeneration != FGeneration || !FIndex.Fits(list);
    if (rebuild && FIndexGeneration == FGeneration && FIndex.Extend(list)) rebuild = false;
    if (!rebuild) {
        for (int i : FDirty) {
            if (i >= FIndex.Size() || FIndex.Objekt(i) != list[static_cast<size_t>(i)].get()) {
                rebuild = true;
                break;
            }
            FIndex.Update(i, *list[static_cast<size_t>(i)]);
        }
    }
    FDirty.clear();
    if (rebuild) {
        FIndex.Build(list);
        FIndexGeneration = FGeneration;
    }
    CheckIndex();
    return FIndex;
}

// The sanitizer build checks a stretch of the index against the list on
// every use, so that an object changed without a word to the index is
// caught in the tests of whoever changed it, not in a user's click.
void TLayoutDocument::CheckIndex()
{
#ifdef TM_CHECKED
    const TObjektList& list = *Objekte;
    const size_t n = list.size();
    if (!n) return;
    const size_t count = std::min<size_t>(n, 64);
    for (size_t k = 0; k < count; ++k) {
        const size_t i = (FSweep + k) % n;
        const TObjekt& o = *list[i];
        const int at = static_cast<int>(i);
        if (FIndex.Objekt(at) == &o && FIndex.Bounds(at) == ObjektBounds(o) && FIndex.Group(at) == TopGroup(o)) continue;
        const std::string message = "The board index is out of step with object " + std::to_string(i) +
                                    ": it was changed, added or removed without TLayoutDocument::ObjektChanged "
                                    "or ObjekteChanged (see HACKING.md).";
        ObjektIndexStale(message.c_str());
        return;
    }
    FSweep = (FSweep + count) % n;
#endif
}

void TLayoutDocument::ObjekteAt(TPoint P, std::vector<int>& Out)
{
    const TObjektIndex& index = SpatialIndex();
    index.ObjekteAt(P, Out);
    // A slot that holds another object than the one indexed there means the
    // list was rearranged behind the index's back: index it anew.
    for (int i : Out)
        if (index.Objekt(i) != (*Objekte)[static_cast<size_t>(i)].get()) {
            ObjekteChanged();
            SpatialIndex().ObjekteAt(P, Out);
            return;
        }
}

void TLayoutDocument::ObjekteIn(const TRect& R, std::vector<int>& Out)
{
    const TObjektIndex& index = SpatialIndex();
    index.ObjekteIn(R, Out);
    for (int i : Out)
        if (index.Objekt(i) != (*Objekte)[static_cast<size_t>(i)].get()) {
            ObjekteChanged();
            SpatialIndex().ObjekteIn(R, Out);
            return;
        }
}

TRect TLayoutDocument::IndexedBounds(int Index)
{
    const TObjektIndex& index = SpatialIndex();
    if (Index < 0 || Index >= index.Size()) return TRect();
    return index.Bounds(Index);
}

void TLayoutDocument::ObjektChanged(int Index)
{
    if (Index >= 0) FDirty.push_back(Index);
}

void TLayoutDocument::ObjektChanged(const TObjekt* O)
{
    if (!Objekte || !O) return;
    if (FIndex.Fits(*Objekte) && FIndexGeneration == FGeneration) {
        const int i = FIndex.IndexOf(O);
        if (i >= 0) {
            FDirty.push_back(i);
            return;
        }
    }
    ObjekteChanged();
}

void TLayoutDocument::ObjekteChanged() { ++FGeneration; }

// ---------------------------------------------------------------- selection

void TLayoutDocument::SyncTwinSelection(TObjekt& O)
{
    if (O.Kind != okPad || !O.Twin || !Objekte) return;
    // Only a twin that really is an object of the board is touched.
    const int t = SpatialIndex().IndexOf(O.Twin);
    if (t >= 0) SetSelected(*(*Objekte)[static_cast<size_t>(t)], O.Selected != 0);
}

void TLayoutDocument::SelectObjekt(int Index, bool Selected)
{
    if (!Objekte || Index < 0 || Index >= static_cast<int>(Objekte->size())) return;
    TObjektList& list = *Objekte;
    const Byte value = Selected ? 1 : 0;
    TObjekt& o = *list[static_cast<size_t>(Index)];
    if (o.Selected == value) return;
    const TObjektIndex& index = SpatialIndex();

    // Sets one object and its twin, invalidating each that changed.
    auto set = [&](TObjekt& X) {
        if (X.Selected != value) {
            SetSelected(X, Selected);
            InvalidateBounds(X);
        }
        if (X.Kind != okPad || !X.Twin) return;
        const int t = index.IndexOf(X.Twin);
        if (t < 0) return;
        TObjekt& twin = *list[static_cast<size_t>(t)];
        if (twin.Selected != value) {
            SetSelected(twin, Selected);
            InvalidateBounds(twin);
        }
    };
    set(o);
    const std::int32_t group = TopGroup(o);
    if (group == 0) return;
    for (int i : index.GroupMembers(group)) {
        TObjekt& m = *list[static_cast<size_t>(i)];
        if (TopGroup(m) == group) set(m);
    }
}

void TLayoutDocument::DeselectAll()
{
    if (!Objekte) return;
    TRepaintBatch batch(*this);
    std::vector<int> selected;
    SelectedObjekte(selected);
    for (int i : selected) SelectObjekt(i, false);
}

void TLayoutDocument::SetSelected(TObjekt& O, bool Selected)
{
    O.Selected = Selected ? 1 : 0;
    if (Selected) NoteSelected(O);
}

void TLayoutDocument::NoteSelected(const TObjekt& O)
{
    // While the roster is stale the next SelectedObjekte scans anyway.
    if (!RosterCurrent()) return;
    FRoster.push_back(&O);
    // Selecting and deselecting the same objects again and again only
    // repeats entries: past twice the list, take the roster afresh.
    if (Objekte && FRoster.size() > 2 * Objekte->size() + 64) FRosterGeneration = ~0ull;
}

// Appending or removing at the end of the list, as for the index, needs no
// word: the roster is taken afresh then too.
bool TLayoutDocument::RosterCurrent() const
{
    return FRosterGeneration == FGeneration && FRosterList == Objekte && Objekte && FRosterSize == Objekte->size();
}

void TLayoutDocument::SelectedObjekte(std::vector<int>& Out)
{
    Out.clear();
    if (!Objekte) return;
    const TObjektList& list = *Objekte;
    if (!RosterCurrent()) {
        FRoster.clear();
        for (const auto& o : list)
            if (o->Selected) FRoster.push_back(o.get());
        FRosterGeneration = FGeneration;
        FRosterList = Objekte;
    }
    FRosterSize = list.size();
    CheckSelectedRoster();
    // The index knows which addresses are objects of the list now: an entry
    // for an object released since is never read.
    const TObjektIndex& index = SpatialIndex();
    size_t kept = 0;
    for (const TObjekt* o : FRoster) {
        const int i = index.IndexOf(o);
        if (i < 0 || !list[static_cast<size_t>(i)]->Selected) continue;
        FRoster[kept++] = o;
        Out.push_back(i);
    }
    FRoster.resize(kept);
    std::sort(Out.begin(), Out.end());
    Out.erase(std::unique(Out.begin(), Out.end()), Out.end());
    if (Out.size() != kept) {
        // Repeated entries: keep each object once.
        FRoster.clear();
        for (int i : Out) FRoster.push_back(list[static_cast<size_t>(i)].get());
    }
}

// The sanitizer build checks that every selected object is in the roster,
// so that a selection set behind the document's back is caught in the
// tests of whoever set it.
void TLayoutDocument::CheckSelectedRoster()
{
#ifdef TM_CHECKED
    std::unordered_set<const TObjekt*> roster(FRoster.begin(), FRoster.end());
    const TObjektList& list = *Objekte;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]->Selected || roster.count(list[i].get())) continue;
        const std::string message = "Object " + std::to_string(i) +
                                    " was selected without TLayoutDocument::SetSelected or SelectObjekt "
                                    "(see HACKING.md, \"The board index\").";
        ObjektIndexStale(message.c_str());
        return;
    }
#endif
}

std::int32_t TLayoutDocument::NextGroupId() const
{
    long long top = 0;
    if (Objekte)
        for (const auto& o : *Objekte) top = std::max<long long>(top, TopGroup(*o));
    return static_cast<std::int32_t>(std::clamp<long long>(top + 1, 1, INT_MAX));
}

void TLayoutDocument::GroupSelection()
{
    if (!Objekte) return;
    TObjektList& list = *Objekte;
    bool first = true, needed = false;
    std::int32_t reference = 0;
    for (const auto& o : list) {
        if (!o->Selected) continue;
        if (first) {
            reference = TopGroup(*o);
            first = false;
        } else if (TopGroup(*o) != reference || reference == 0) {
            needed = true;
            break;
        }
    }
    if (!needed) return;
    const std::int32_t id = NextGroupId();
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]->Selected) continue;
        ObjektAddGroup(*list[i], id);
        InvalidateObjekt(static_cast<int>(i), list);
    }
    if (PaintSurface.Repaint) PaintSurface.Repaint();
}

// ---------------------------------------------------------------- undo

void TLayoutDocument::SaveUndo()
{
    if (SuppressUndo || !Objekte || !UndoList || !RedoList) return;
    auto snapshot = std::make_unique<TObjektSnapshot>(*Objekte, UndoList->empty() ? nullptr : UndoList->back().get());
    if (static_cast<int>(UndoList->size()) >= MaxUndoSnapshots) UndoList->erase(UndoList->begin());
    UndoList->push_back(std::move(snapshot));
    RedoList->clear();
    // The edit that follows changes the board: the index starts afresh.
    ++FGeneration;
    if (OnDocChange) OnDocChange();
    Modified = 1;
}

namespace {

// The current state goes onto To; the newest snapshot of From becomes the
// current state. Objects that the step leaves as they are stay in place.
bool StepHistory(TObjektList& Objekte, TSnapshotList& From, TSnapshotList& To)
{
    if (From.empty()) return false;
    // The current state goes onto To; its objects are the sources of that
    // copy and are then replaced, so they get no Copied mark.
    To.push_back(From.back()->StepInto(Objekte));
    From.pop_back();
    return true;
}

} // namespace

bool TLayoutDocument::Undo()
{
    if (!Objekte || !UndoList || !RedoList || !StepHistory(*Objekte, *UndoList, *RedoList)) return false;
    ++FGeneration;
    // The project now differs from what the file may hold.
    Modified = 1;
    if (PaintSurface.Repaint) PaintSurface.Repaint();
    if (OnDocChange) OnDocChange();
    return true;
}

bool TLayoutDocument::Redo()
{
    if (!Objekte || !UndoList || !RedoList || !StepHistory(*Objekte, *RedoList, *UndoList)) return false;
    ++FGeneration;
    Modified = 1;
    if (PaintSurface.Repaint) PaintSurface.Repaint();
    if (OnDocChange) OnDocChange();
    return true;
}

// ---------------------------------------------------------------- bounds

namespace {

bool Within(const TRect& In, const TRect& Out)
{
    return In.Left >= Out.Left && In.Top >= Out.Top && In.Right <= Out.Right && In.Bottom <= Out.Bottom;
}

} // namespace

TRect TLayoutDocument::SelectionBounds() const
{
    TBoundsUnion u;
    if (!Objekte) return u.R;
    const TObjektList& list = *Objekte;
    // Each selected object with its hull; one without a hull always has its
    // region built.
    struct TSel {
        const TObjekt* O;
        TRect Hull;
        bool HasHull;
        bool Done = false;
    };
    std::vector<TSel> sel;
    for (const auto& o : list)
        if (o->Selected) {
            TSel s{o.get(), TRect(), false};
            s.HasHull = ObjektRegionHull(*o, s.Hull);
            sel.push_back(s);
        }
    auto take = [&](TSel& S) {
        if (S.Done) return;
        S.Done = true;
        const TRegion rgn = ObjektRegion(*S.O, nullptr);
        if (!rgn.IsEmpty()) u.Add(rgn.Bounds());
    };
    // The objects reaching furthest out first: once their regions span the
    // union, an object whose hull lies inside it cannot widen it, and its
    // region need not be built. The result is the same as building all.
    TSel* ext[4] = {nullptr, nullptr, nullptr, nullptr};
    for (TSel& s : sel) {
        if (!s.HasHull) continue;
        const TRect& h = s.Hull;
        if (!ext[0]) {
            std::fill(std::begin(ext), std::end(ext), &s);
            continue;
        }
        if (h.Left < ext[0]->Hull.Left) ext[0] = &s;
        if (h.Top < ext[1]->Hull.Top) ext[1] = &s;
        if (h.Right > ext[2]->Hull.Right) ext[2] = &s;
        if (h.Bottom > ext[3]->Hull.Bottom) ext[3] = &s;
    }
    if (ext[0])
        for (TSel* s : ext) take(*s);
    for (TSel& s : sel) {
        if (s.Done || (s.HasHull && u.Has && Within(s.Hull, u.R))) continue;
        take(s);
    }
    return u.R;
}

TRect TLayoutDocument::AllObjektBounds() const
{
    TBoundsUnion u;
    if (Objekte)
        for (const auto& o : *Objekte) u.Add(ObjektBounds(*o));
    return u.R;
}

int TLayoutDocument::AddNewTrack(TObjektList& List)
{
    SaveUndo();
    auto t = std::make_unique<TObjekt>();
    InitTrack(*t, TrackWidth, ActiveLayer);
    t->Freistanz = FreistanzOffset;
    List.push_back(std::move(t));
    return static_cast<int>(List.size()) - 1;
}
