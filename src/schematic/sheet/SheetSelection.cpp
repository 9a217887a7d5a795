// Selecting and deselecting the elements of a sheet.
#include "schematic/sheet/Sheet.h"

#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Text.h"

namespace {

void ClearSelected(TElement& E);

void ClearSelected(TElementList& List)
{
    for (auto& e : List) ClearSelected(*e);
}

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

void AddTexts(const TElementList& List, std::vector<TText*>& Out)
{
    for (const auto& e : List) {
        if (e->TypeCode == etText) Out.push_back(static_cast<TText*>(e.get()));
        else if (auto* g = dynamic_cast<TGruppe*>(e.get())) AddTexts(g->Children, Out);
    }
}

} // namespace

std::vector<TText*> TSheet::CollectTexts(const TElementList& List)
{
    std::vector<TText*> out;
    AddTexts(List, out);
    return out;
}

void TSheet::SetElementSelected(TElement* E, bool Selected)
{
    if ((E->Selected != 0) == Selected) return;
    E->SetSelected(Selected);
    InvalidateElement(E);
}

void TSheet::DeselectRecursive(TElementList& List) { ClearSelected(List); }

void TSheet::DeselectAll()
{
    EraseDragFeedback();
    if (NodeHandlesShown) HideNodeHandles();
    if (FrameShown) HideSelectionFrame();
    // Selected elements are drawn in the selection colour: the ones that
    // change are repainted.
    for (const auto& e : Elements)
        if (e->Selected) InvalidateElement(e.get());
    DeselectRecursive(Elements);
    PrepareCanvas();
    TCanvas& c = ActiveCanvas();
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
