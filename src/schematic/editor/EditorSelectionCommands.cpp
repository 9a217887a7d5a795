// Deleting, the order of elements, groups and components made of the
// selection or dissolved again: the commands the library panel uses as
// well as the sheets.
#include "schematic/editor/Editor.h"

#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Text.h"

#include <algorithm>

namespace {

// Moves the element at From to index To, the others closing up.
void MoveElement(TElementList& L, int From, int To)
{
    if (From == To) return;
    auto e = std::move(L[static_cast<size_t>(From)]);
    L.erase(L.begin() + From);
    L.insert(L.begin() + To, std::move(e));
}

// Marks the area of the elements for repainting as one rectangle: a
// repaint covers at most the view, while thousands of rectangles merged
// one by one cost more than painting it.
void InvalidateTogether(TEditor& E, const std::vector<TElement*>& L)
{
    if (L.empty()) return;
    E.PrepareCanvas();
    TCanvas& c = E.ActiveCanvas();
    TRect all;
    bool have = false;
    for (TElement* e : L) {
        TRect r;
        e->GetDeviceRect(c, r);
        if (!have) {
            all = r;
            have = true;
        } else {
            all.Left = std::min(all.Left, r.Left);
            all.Top = std::min(all.Top, r.Top);
            all.Right = std::max(all.Right, r.Right);
            all.Bottom = std::max(all.Bottom, r.Bottom);
        }
    }
    E.InvalidateDeviceRect(all);
}

// The elements in list order: an order command that leaves this as it
// was has changed nothing.
std::vector<const TElement*> OrderOf(const TElementList& L)
{
    std::vector<const TElement*> v;
    v.reserve(L.size());
    for (const auto& e : L) v.push_back(e.get());
    return v;
}

// Takes the undo step of a command whose outcome is known only once it
// ran: the state before is kept when the command starts and recorded only
// when the command reports a change, so a command that changed nothing
// leaves the history (redo steps included) as it was.
class TStepIfChanged {
public:
    explicit TStepIfChanged(TSheet& S) : FSheet(S) { FSheet.BeginChange(); }
    ~TStepIfChanged()
    {
        if (!FTaken) FSheet.ChangeSnapshot->Clear();
    }
    TStepIfChanged(const TStepIfChanged&) = delete;
    TStepIfChanged& operator=(const TStepIfChanged&) = delete;
    // Returns whether the step was taken.
    bool TakeIf(bool Changed)
    {
        if (Changed && !FTaken) {
            FSheet.PushUndo();
            FTaken = true;
        }
        return FTaken;
    }

private:
    TSheet& FSheet;
    bool FTaken = false;
};

std::vector<TElement*> SelectedOf(const TElementList& L, size_t First, size_t Last)
{
    std::vector<TElement*> v;
    for (size_t i = First; i < Last && i < L.size(); ++i)
        if (L[i]->Selected) v.push_back(L[i].get());
    return v;
}

} // namespace

void TEditor::DeleteSelection()
{
    if (LabelGrabbed || Busy) return;
    DeleteMagnetLines(true);
    // Nothing that may go is selected: nothing changes, no undo step.
    if (std::none_of(Elements.begin(), Elements.end(),
                     [](const auto& E) { return E->Selected && !E->Undeletable; }))
        return;
    if (!IsLibrary) {
        // Nothing selected: the marked magnet lines were all there was.
        if (!FrameShown) return;
        if (ToolMode != 10) PushUndo();
    }
    std::vector<TElement*> doomed;
    for (const auto& e : Elements)
        if (e->Selected && !e->Undeletable) doomed.push_back(e.get());
    InvalidateTogether(*this, doomed);
    // The node handles point into an element about to go: they come off
    // the screen while it is still there.
    if (NodeHandlesShown) HideNodeHandles();
    Elements.erase(std::remove_if(Elements.begin(), Elements.end(),
                                  [](const auto& E) { return E->Selected && !E->Undeletable; }),
                   Elements.end());
    if (FrameShown) HideSelectionFrame();
    UpdateNow();
    if (OnChange) OnChange(this);
}

void TEditor::DeleteBackgroundElements()
{
    DeselectAll();
    for (const auto& e : Elements) e->SetSelected(e->Background != 0);
    ShowSelectionFrame();
    DeleteSelection();
}

void TEditor::BringSelectionToFront()
{
    if (Busy || !HasSelection()) return;
    // A selection at the front already stays where it is: no undo step.
    const std::vector<const TElement*> before = OrderOf(Elements);
    TStepIfChanged step(*this);
    // The walk below takes the background layer to be one block at the
    // front; an element appended behind drawing elements (a paste on that
    // layer) would otherwise land inside the block instead of at its end.
    if (EditBackground) MoveBackgroundToFront();
    const int t = EditBackground ? LastBackgroundIndex() : static_cast<int>(Elements.size()) - 1;
    const int n = static_cast<int>(Elements.size());
    if (t >= 0) {
        InvalidateTogether(*this, SelectedOf(Elements, 0, Elements.size()));
        if (SelectedOf(Elements, static_cast<size_t>(t) + 1, Elements.size()).empty()) {
            // Every selected element lies at or before the target: moving
            // each to it, last first, leaves the others in order and the
            // selected ones behind them in reverse order. Built in one pass.
            auto first = Elements.begin(), last = Elements.begin() + t + 1;
            TElementList block;
            block.reserve(static_cast<size_t>(t) + 1);
            for (auto it = first; it != last; ++it)
                if (!(*it)->Selected) block.push_back(std::move(*it));
            for (auto it = last; it != first;)
                if (*--it) block.push_back(std::move(*it));
            std::move(block.begin(), block.end(), first);
        } else {
            for (int i = n - 1; i >= 0; --i)
                if (Elements[static_cast<size_t>(i)]->Selected) MoveElement(Elements, i, t);
        }
    }
    if (!step.TakeIf(OrderOf(Elements) != before)) return;
    UpdateNow();
    if (OnChange) OnChange(this);
}

void TEditor::SendSelectionToBack()
{
    if (Busy || !HasSelection()) return;
    const std::vector<const TElement*> before = OrderOf(Elements);
    TStepIfChanged step(*this);
    if (EditBackground) MoveBackgroundToFront();
    const int n = static_cast<int>(Elements.size());
    const int t = std::min(EditBackground ? 0 : LastBackgroundIndex() + 1, std::max(0, n - 1));
    InvalidateTogether(*this, SelectedOf(Elements, 0, Elements.size()));
    if (SelectedOf(Elements, 0, static_cast<size_t>(t)).empty()) {
        // Every selected element lies at or after the target: moving each
        // to it, first first, puts them there in reverse order ahead of
        // the others. Built in one pass.
        auto first = Elements.begin() + t, last = Elements.end();
        TElementList block;
        block.reserve(static_cast<size_t>(n - t));
        for (auto it = last; it != first;)
            if ((*--it)->Selected) block.push_back(std::move(*it));
        for (auto it = first; it != last; ++it)
            if (*it) block.push_back(std::move(*it));
        std::move(block.begin(), block.end(), first);
    } else {
        for (int i = 0; i < n; ++i)
            if (Elements[static_cast<size_t>(i)]->Selected) MoveElement(Elements, i, t);
    }
    if (!step.TakeIf(OrderOf(Elements) != before)) return;
    UpdateNow();
    if (OnChange) OnChange(this);
}

void TEditor::GroupSelection()
{
    if (Busy || !HasSelection()) return;
    // A group of one is dissolved again at once: then the one element may
    // have moved to the end of the list, or nothing changed at all.
    const std::vector<const TElement*> before = OrderOf(Elements);
    TStepIfChanged step(*this);
    if (NodeHandlesShown) HideNodeHandles();
    if (FrameShown) HideSelectionFrame();
    auto owned = std::make_unique<TGruppe>();
    TGruppe* g = owned.get();
    Elements.push_back(std::move(owned));
    InstallHooks(g);
    g->SetBackground(EditBackground != 0);
    // The selected elements go into the group in list order; the rest
    // close up, in one pass.
    for (size_t i = 0; i + 1 < Elements.size(); ++i)
        if (Elements[i]->Selected) g->Children.push_back(std::move(Elements[i]));
    Elements.erase(std::remove(Elements.begin(), Elements.end(), nullptr), Elements.end());
    SetElementSelected(g, true);
    if (g->Children.size() == 1) DissolveSelectedGroups();
    const bool changed = step.TakeIf(OrderOf(Elements) != before);
    ShowNodeHandles();
    ShowSelectionFrame();
    if (changed && OnChange) OnChange(this);
}

void TEditor::UngroupSelection()
{
    if (Busy) return;
    // Without a selected group there is nothing to dissolve: no undo step.
    if (std::none_of(Elements.begin(), Elements.end(),
                     [](const auto& E) { return E->TypeCode == etGruppe && E->Selected; }))
        return;
    PushUndo();
    DissolveSelectedGroups();
    ShowNodeHandles();
    ShowSelectionFrame();
    if (OnChange) OnChange(this);
}

void TEditor::DissolveSelectedGroups()
{
    if (NodeHandlesShown) HideNodeHandles();
    if (FrameShown) HideSelectionFrame();
    // The members go to the end of the list; the bound shrinks with every
    // group taken out, so that they are not visited (a member that is a
    // group itself stays one).
    size_t bound = Elements.size();
    for (size_t i = 0; i < bound; ++i) {
        auto* g = Elements[i]->TypeCode == etGruppe && Elements[i]->Selected ? static_cast<TGruppe*>(Elements[i].get())
                                                                              : nullptr;
        if (!g) continue;
        for (auto& m : g->Children) {
            TElement* raw = m.get();
            Elements.push_back(std::move(m));
            SetElementSelected(raw, true);
        }
        g->Children.clear();
        Elements.erase(Elements.begin() + static_cast<std::ptrdiff_t>(i));
        --bound;
        --i;
    }
}

void TEditor::ExplodeComponent()
{
    // The components selected now; the members appended to the list are
    // never taken for further ones.
    std::vector<TBauteil*> found;
    for (const auto& e : Elements)
        if (e->TypeCode == etBauteil && e->Selected) found.push_back(static_cast<TBauteil*>(e.get()));
    for (TBauteil* k : found) {
        PushUndo();
        if (FrameShown) HideSelectionFrame();
        if (NodeHandlesShown) HideNodeHandles();
        InvalidateElement(k);
        for (auto& m : k->Symbol->Children) {
            TElement* raw = m.get();
            Elements.push_back(std::move(m));
            SetElementSelected(raw, true);
        }
        k->Symbol->Children.clear();
        const auto at = std::find_if(Elements.begin(), Elements.end(), [k](const auto& E) { return E.get() == k; });
        if (at != Elements.end()) Elements.erase(at);
        ShowNodeHandles();
        ShowSelectionFrame();
        if (OnChange) OnChange(this);
        UpdateNow();
    }
}

void TEditor::MakeComponentFromSelection()
{
    if (!HasSelection()) return;
    PushUndo();
    if (FrameShown) HideSelectionFrame();
    if (NodeHandlesShown) HideNodeHandles();
    auto owned = std::make_unique<TBauteil>();
    TBauteil* k = owned.get();
    InstallHooks(k);
    for (size_t i = 0; i < Elements.size();) {
        if (Elements[i]->Selected) {
            k->Symbol->Children.push_back(std::move(Elements[i]));
            Elements.erase(Elements.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (k->Symbol->Children.empty()) return;
    Elements.push_back(std::move(owned));
    k->SetSelected(true);
    PrepareCanvas();
    TFloatRect b;
    k->Symbol->GetBounds(ActiveCanvas(), b);
    // The labels sit 6 mm (value) and 9.5 mm (designator) above the
    // drawing's top-left corner.
    k->ValueLabel->SetTextFont(AnsiString(), FromDefaultFont(ValueDefaultFont), ValueDefaultFont.Height, false);
    k->ValueLabel->SetPosition(TFloatPoint(b.X1, b.Y1 - 60));
    k->DesignatorLabel->SetTextFont(AnsiString(), FromDefaultFont(DesignatorDefaultFont), DesignatorDefaultFont.Height,
                                    false);
    k->DesignatorLabel->SetPosition(TFloatPoint(b.X1, b.Y1 - 95));
    if (EditBackground) k->SetBackground(true);
    InvalidateElement(k);
    ShowNodeHandles();
    ShowSelectionFrame();
    EditComponentProperties(k);
}
