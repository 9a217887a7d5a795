// Deleting, the order of elements and making a component of the selection:
// the commands the library panel uses as well as the sheets.
#include "schematic/editor/Editor.h"

#include "schematic/objects/Bauteil.h"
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

} // namespace

void TEditor::DeleteSelection()
{
    if (LabelGrabbed || Busy) return;
    DeleteMagnetLines(true);
    if (!IsLibrary) {
        // Nothing selected: the marked magnet lines were all there was.
        if (!FrameShown) return;
        if (ToolMode != 10) PushUndo();
    }
    for (size_t i = 0; i < Elements.size();) {
        TElement* e = Elements[i].get();
        if (e->Selected && !e->Undeletable) {
            InvalidateElement(e);
            Elements.erase(Elements.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (NodeHandlesShown) HideNodeHandles();
    if (FrameShown) HideSelectionFrame();
    UpdateNow();
    if (OnChange) OnChange(this);
}

void TEditor::BringSelectionToFront()
{
    if (Busy) return;
    PushUndo();
    const int t = EditBackground ? LastBackgroundIndex() : static_cast<int>(Elements.size()) - 1;
    for (int i = static_cast<int>(Elements.size()) - 1; i >= 0; --i) {
        TElement* e = Elements[static_cast<size_t>(i)].get();
        if (!e->Selected || t < 0) continue;
        InvalidateElement(e);
        MoveElement(Elements, i, t);
    }
    UpdateNow();
    if (OnChange) OnChange(this);
}

void TEditor::SendSelectionToBack()
{
    if (Busy) return;
    PushUndo();
    const int n = static_cast<int>(Elements.size());
    const int t = std::min(EditBackground ? 0 : LastBackgroundIndex() + 1, std::max(0, n - 1));
    for (int i = 0; i < n; ++i) {
        TElement* e = Elements[static_cast<size_t>(i)].get();
        if (!e->Selected) continue;
        InvalidateElement(e);
        MoveElement(Elements, i, t);
    }
    UpdateNow();
    if (OnChange) OnChange(this);
}

void TEditor::MakeComponentFromSelection()
{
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
