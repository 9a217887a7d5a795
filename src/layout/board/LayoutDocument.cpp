#include "layout/board/LayoutDocument.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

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
        CurrentBoard = -1;
        Objekte = nullptr;
        UndoList = RedoList = nullptr;
        ZoomHistory = nullptr;
        return;
    }
    const auto i = static_cast<size_t>(Index);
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

// ---------------------------------------------------------------- selection

void TLayoutDocument::SyncTwinSelection(TObjekt& O)
{
    if (O.Kind != okPad || !O.Twin || !Objekte) return;
    // Only a twin that really is an object of the board is touched.
    const int t = IndexOfObjekt(*Objekte, O.Twin);
    if (t >= 0) (*Objekte)[static_cast<size_t>(t)]->Selected = O.Selected;
}

void TLayoutDocument::SelectObjekt(int Index, bool Selected)
{
    if (!Objekte || Index < 0 || Index >= static_cast<int>(Objekte->size())) return;
    TObjektList& list = *Objekte;
    const Byte value = Selected ? 1 : 0;
    TObjekt& o = *list[static_cast<size_t>(Index)];
    if (o.Selected == value) return;

    std::unordered_map<const TObjekt*, int> index;
    index.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) index.emplace(list[i].get(), static_cast<int>(i));

    // Sets one object and its twin, invalidating each that changed.
    auto set = [&](int I) {
        TObjekt& x = *list[static_cast<size_t>(I)];
        if (x.Selected != value) {
            x.Selected = value;
            InvalidateObjekt(I, list);
        }
        if (x.Kind != okPad || !x.Twin) return;
        const auto t = index.find(x.Twin);
        if (t == index.end()) return;
        TObjekt& twin = *list[static_cast<size_t>(t->second)];
        if (twin.Selected != value) {
            twin.Selected = value;
            InvalidateObjekt(t->second, list);
        }
    };
    set(Index);
    const std::int32_t group = TopGroup(o);
    if (group == 0) return;
    for (size_t i = 0; i < list.size(); ++i)
        if (TopGroup(*list[i]) == group) set(static_cast<int>(i));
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
    if (static_cast<int>(UndoList->size()) >= MaxUndoSnapshots) UndoList->erase(UndoList->begin());
    auto snapshot = std::make_unique<TObjektList>();
    CopyObjektList(*snapshot, *Objekte);
    UndoList->push_back(std::move(snapshot));
    RedoList->clear();
    if (OnDocChange) OnDocChange();
    Modified = 1;
}

namespace {

// The current state goes onto To; the newest snapshot of From becomes the
// current state. The snapshot's objects are taken over as they are: they
// are already a private copy without selection.
bool StepHistory(TObjektList& Objekte, TSnapshotList& From, TSnapshotList& To)
{
    if (From.empty()) return false;
    auto current = std::make_unique<TObjektList>();
    CopyObjektList(*current, Objekte);
    To.push_back(std::move(current));
    Objekte = std::move(*From.back());
    From.pop_back();
    return true;
}

} // namespace

bool TLayoutDocument::Undo()
{
    if (!Objekte || !UndoList || !RedoList || !StepHistory(*Objekte, *UndoList, *RedoList)) return false;
    // The project now differs from what the file may hold.
    Modified = 1;
    if (PaintSurface.Repaint) PaintSurface.Repaint();
    if (OnDocChange) OnDocChange();
    return true;
}

bool TLayoutDocument::Redo()
{
    if (!Objekte || !UndoList || !RedoList || !StepHistory(*Objekte, *RedoList, *UndoList)) return false;
    Modified = 1;
    if (PaintSurface.Repaint) PaintSurface.Repaint();
    if (OnDocChange) OnDocChange();
    return true;
}

// ---------------------------------------------------------------- bounds

TRect TLayoutDocument::SelectionBounds() const
{
    TBoundsUnion u;
    if (Objekte)
        for (const auto& o : *Objekte) {
            if (!o->Selected) continue;
            const TRegion rgn = ObjektRegion(*o, nullptr);
            if (!rgn.IsEmpty()) u.Add(rgn.Bounds());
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
