// Selecting and deselecting the elements of a sheet, and the questions
// commands ask about which elements they concern.
#include "schematic/sheet/Sheet.h"
#include "schematic/sheet/SheetDamage.h"

#include "platform/Numerics.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementBounds.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Text.h"

#include <algorithm>

namespace {

// Keeps the selection as a flag on each element and answers questions by walking the sheet's
// element list. The helpers here recurse into groups and components, while the selecting methods
// look at top-level elements and leave nested ones to SetSelected or the recursive clearing.
// Background is matched against EditBackground to stay within the layer being edited. Methods that
// need device bounds prepare the canvas first, gather the changed areas and then invalidate them.
// The handles and the frame have their own shown flags, which must change along with the
// selection.
void ClearSelected(TElement& E);

void ClearSelected(TElementList& List)
{
    for (auto& e : List) ClearSelected(*e);
}

// Writes the flags directly and repaints nothing, so a caller must note the areas of selected
// elements beforehand.
void ClearSelected(TElement& E)
{
    E.Selected = 0;
    if (auto* g = dynamic_cast<TGruppe*>(&E)) ClearSelected(g->Children);
    // A selected component has selected its drawing and labels.
    if (auto* b = dynamic_cast<TBauteil*>(&E)) {
        if (b->Symbol) ClearSelected(*b->Symbol);
        if (b->DesignatorLabel) b->DesignatorLabel->Selected = 0;
        if (b->ValueLabel) b->ValueLabel->Selected = 0;
    }
}

// Goes depth first in list order, opening groups but never reaching for a component's symbol or
// labels. The pointers do not own: they last only as long as the list keeps its elements.
void AddTexts(const TElementList& List, std::vector<TText*>& Out)
{
    for (const auto& e : List) {
        if (e->TypeCode == etText) Out.push_back(static_cast<TText*>(e.get()));
        else if (auto* g = dynamic_cast<TGruppe*>(e.get())) AddTexts(g->Children, Out);
    }
}

void AddComponents(const TElementList& List, std::vector<TBauteil*>& Out)
{
    for (const auto& e : List) {
        if (auto* b = dynamic_cast<TBauteil*>(e.get())) Out.push_back(b);
        else if (auto* g = dynamic_cast<TGruppe*>(e.get())) AddComponents(g->Children, Out);
    }
}

// With OnlySelected, an unselected group or component drops out with everything inside it. A
// selected component gives both labels without asking their own flags, but its symbol's parts are
// each tested again.
void AddLeaves(const TElementList& List, bool OnlySelected, std::vector<TElement*>& Out)
{
    for (const auto& e : List) {
        if (OnlySelected && !e->Selected) continue;
        if (auto* b = dynamic_cast<TBauteil*>(e.get())) {
            if (b->ValueLabel) Out.push_back(b->ValueLabel.get());
            if (b->DesignatorLabel) Out.push_back(b->DesignatorLabel.get());
            if (b->Symbol) AddLeaves(b->Symbol->Children, OnlySelected, Out);
        } else if (auto* g = dynamic_cast<TGruppe*>(e.get())) {
            AddLeaves(g->Children, OnlySelected, Out);
        } else {
            Out.push_back(e.get());
        }
    }
}

// The union of the bounds of the elements Wanted accepts.
template <typename Wanted>
bool UniteBounds(TSheet& S, TFloatRect& R, Wanted&& W)
{
    S.PrepareCanvas();
    int count = 0;
    return UniteElementBounds(S.ActiveCanvas(), S.Elements, W, R, count);
}

} // namespace

std::vector<TBauteil*> TSheet::CollectComponents(const TElementList& List)
{
    std::vector<TBauteil*> out;
    AddComponents(List, out);
    return out;
}

std::vector<TText*> TSheet::CollectTexts(const TElementList& List)
{
    std::vector<TText*> out;
    AddTexts(List, out);
    return out;
}

std::vector<TElement*> TSheet::CollectElements(const TElementList& List, bool OnlySelected)
{
    std::vector<TElement*> out;
    AddLeaves(List, OnlySelected, out);
    return out;
}

bool TSheet::HasSelection() const
{
    return std::any_of(Elements.begin(), Elements.end(), [](const auto& E) { return E->Selected != 0; });
}

void TSheet::SetElementSelected(TElement* E, bool Selected)
{
    // Selected is a number, so it is reduced to a yes or no before comparing. An unchanged state
    // costs no repaint.
    if ((E->Selected != 0) == Selected) return;
    E->SetSelected(Selected);
    InvalidateElement(E);
}

void TSheet::DeselectRecursive(TElementList& List) { ClearSelected(List); }

void TSheet::DeselectAll()
{
    EraseDragFeedback();
    PrepareCanvas();
    TCanvas& c = ActiveCanvas();
    // The handles and the frame go in the one repaint below: repainted on
    // their own first, the frame's area alone cost a pass over the sheet.
    if (NodeHandlesShown) {
        InvalidateDeviceRegion(Changer->GetRegion(c));
        NodeHandlesShown = 0;
    }
    if (FrameShown) {
        InvalidateDeviceRegion(Sizer->GetRegion(c, RotateMode));
        FrameShown = 0;
    }
    // Selected elements are drawn in the selection colour: the ones that
    // change are repainted.
    PrepareCanvas();
    // The areas are gathered while the flags still tell which elements change; after
    // DeselectRecursive this loop would find nothing.
    TSheetDamage changed;
    for (const auto& e : Elements)
        if (e->Selected) changed.Add(c, e.get());
    changed.Invalidate(*this);
    DeselectRecursive(Elements);
    auto unmark = [&](auto& Lines) {
        for (const auto& l : Lines) {
            if (!l->Marked) continue;
            l->Marked = 0;
            TRect r;
            l->GetDeviceRect(c, r);
            InvalidateDeviceRect(r);
        }
    };
    unmark(VMagnetLines);
    unmark(HMagnetLines);
    UpdateNow();
    if (OnChange) OnChange(this);
}

void TSheet::SelectAll()
{
    if (Busy) return;
    // Handles and frame drawn for the old selection come down before it grows, and are put up once
    // for the new one.
    if (NodeHandlesShown) HideNodeHandles();
    if (FrameShown) HideSelectionFrame();
    PrepareCanvas();
    TCanvas& c = ActiveCanvas();
    TSheetDamage changed;
    for (const auto& e : Elements) {
        // The other layer's selected elements stay selected.
        if (e->Background != EditBackground || e->Selected) continue;
        e->SetSelected(true);
        changed.Add(c, e.get());
    }
    changed.Invalidate(*this);
    ShowNodeHandles();
    ShowSelectionFrame();
    if (OnChange) OnChange(this);
}

void TSheet::SelectNextElement(bool Forward)
{
    if (ToolMode != 0 || Busy || Elements.empty()) return;
    const int n = static_cast<int>(Elements.size());
    auto inLayer = [this](int I) { return Elements[static_cast<size_t>(I)]->Background == EditBackground; };
    int i = -1;
    for (int k = 0; k < n && i < 0; ++k) {
        // The first match in list order is the starting point, even when several elements are
        // selected.
        const TElement& e = *Elements[static_cast<size_t>(k)];
        // While the drawing layer is edited every selected element counts.
        if (e.Selected && (!EditBackground || e.Background)) i = k;
    }
    int j;
    if (i >= 0) {
        // The step wraps around, but the search after it does not. With five elements, the first
        // two on the other layer, going forward from 4 gives 5, wraps to 0 and stops at 2. If the
        // search reaches the list's end without a match, j becomes -1 and the selection ends up
        // empty.
        j = Forward ? i + 1 : i - 1;
        if (j < 0) j = n - 1;
        if (j > n - 1) j = 0;
    } else {
        j = Forward ? 0 : n - 1;
    }
    if (Forward)
        while (!inLayer(j) && j < n - 1) ++j;
    else
        while (!inLayer(j) && j >= 1) --j;
    if (!inLayer(j)) j = -1;
    DeselectAll();
    if (j < 0) {
        if (OnChange) OnChange(this);
        return;
    }
    SetElementSelected(Elements[static_cast<size_t>(j)].get(), true);
    ShowSelectionFrame();
    ShowNodeHandles();
    if (OnChange) OnChange(this);
}

void TSheet::RefreshFrames()
{
    const TSize c = ClientSize();
    InvalidateDeviceRect(TRect(0, 0, c.cx, c.cy));
    UpdateNow();
    if (FrameShown) HideSelectionFrame();
    if (NodeHandlesShown) HideNodeHandles();
    ShowSelectionFrame();
    ShowNodeHandles();
}

// Counts only the unbroken run of background elements at the start, so it relies on the order
// MoveBackgroundToFront makes. The result is -1 for an empty list or when the first element is not
// background.
int TSheet::LastBackgroundIndex() const
{
    int i = 0;
    const int n = static_cast<int>(Elements.size());
    while (i < n && Elements[static_cast<size_t>(i)]->Background) ++i;
    return i - 1;
}

// Keeps the order within both layers: F1 B1 F2 B2 becomes B1 F1 F2 B2, then B1 B2 F1 F2. As t
// never passes k, each insertion shifts only elements already visited, and none is skipped.
void TSheet::MoveBackgroundToFront()
{
    size_t t = 0;
    for (size_t k = 0; k < Elements.size(); ++k) {
        if (!Elements[k]->Background) continue;
        if (k != t) {
            auto e = std::move(Elements[k]);
            Elements.erase(Elements.begin() + static_cast<std::ptrdiff_t>(k));
            Elements.insert(Elements.begin() + static_cast<std::ptrdiff_t>(t), std::move(e));
        }
        ++t;
    }
}

// The frame the selection would have if these elements were selected:
// the union of their bounds, as ComputeSelectionFrame forms it. Asked
// directly, so the selection, Mark and the frame shown stay untouched.
bool TSheet::GetAllElementsBounds(TFloatRect& R)
{
    return UniteBounds(*this, R, [](const TElement&) { return true; });
}

bool TSheet::GetLayerElementsBounds(TFloatRect& R)
{
    return UniteBounds(*this, R, [this](const TElement& E) { return E.Background == EditBackground; });
}

void TSheet::SelectInRect(const TRect& R)
{
    PrepareCanvas();
    TCanvas& c = ActiveCanvas();
    TRect d;
    // A rectangle dragged up or to the left has its corners swapped, and IntersectRect would take
    // it as empty.
    NormalizeRect(c.LPtoDP(R), d);
    for (const auto& e : Elements) {
        if (e->Background != EditBackground || e->Selected) continue;
        TRect r, n, cut;
        e->GetDeviceRect(c, r);
        NormalizeRect(r, n);
        // The cheap test of bounds comes first, so a region is built only for elements near the
        // rectangle. The region then decides: a diagonal line whose bounds overlap the rectangle
        // is not selected unless its region does too.
        if (!IntersectRect(cut, n, d)) continue;
        const TRegion g = e->GetRegion(c, false);
        if (RectInRegion(g, d)) SetElementSelected(e.get(), true);
        PrepareCanvas();
    }
    // Elements are only added to the selection here; the frame, the handles and OnChange are not
    // touched.
    UpdateNow();
}
