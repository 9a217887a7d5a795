// The component dialog on a component of the sheet: one undo step holding
// the state from before the dialog, the renumbering a new prefix needs,
// and the component that the component editor emptied taken away.
#include "schematic/editor/Editor.h"

#include "platform/Codec1252.h"
#include "platform/Numerics.h"
#include "schematic/editor/BauteilDlg.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Kontakt.h"
#include "shared/widgets/DialogService.h"

#include <QLineEdit>

#include <cstdint>

using namespace tavlo;

namespace {

// Removes E from List or from the group in it that holds it; E is freed.
bool RemoveFromContainer(TElementList& List, const TElement* E)
{
    for (auto it = List.begin(); it != List.end(); ++it) {
        if (it->get() == E) {
            List.erase(it);
            return true;
        }
        if ((*it)->TypeCode == etGruppe && RemoveFromContainer(static_cast<TGruppe&>(**it).Children, E)) return true;
    }
    return false;
}

void SetLeavesBackground(TBauteil& K, bool Background)
{
    for (TElement* e : TSheet::CollectElements(K.Symbol->Children, false)) e->SetBackground(Background);
}

// The crosshair is put back however the dialog ends.
struct TDialogScope {
    Byte& CrosshairEnabled;
    Byte Saved;
    explicit TDialogScope(Byte& Enabled) : CrosshairEnabled(Enabled), Saved(Enabled) { CrosshairEnabled = 0; }
    ~TDialogScope() { CrosshairEnabled = Saved; }
    TDialogScope(const TDialogScope&) = delete;
    TDialogScope& operator=(const TDialogScope&) = delete;
};

} // namespace

void TEditor::EditComponentProperties(TBauteil* K)
{
    if (!K) return;
    EraseDragFeedback();
    TDialogScope scope(Crosshair->Enabled);
    TBauteilDlg d(this);
    d.Kontakte = CollectKontakte(K->Symbol->Children);
    d.ComponentToDialog(K);
    InvalidateElement(K);
    // The prefix the component had when the dialog opened: the component
    // editor stores the dialog's prefix before OK is pressed.
    const AnsiString oldPrefix = K->Prefix;
    ComponentPageName = SheetName;
    BeginChange();
    if (EditBackground) SetLeavesBackground(*K, false);

    const int result = TDialogService::Execute(d);
    if (OnComponentEdited) OnComponentEdited(this);

    if (result == mrOk) {
        PushUndo();
        if (NodeHandlesShown) HideNodeHandles();
        if (FrameShown) HideSelectionFrame();
        InvalidateElement(K);
        if (!d.EditedInEditor) d.DialogToComponent(K);
        const bool prefixChanged = K->Prefix != oldPrefix;
        if (K->AutoNumber) {
            if (prefixChanged) K->SetNumber(-1);
            if (K->Number < 0 || prefixChanged) {
                const std::int32_t max = MaxDesignatorNumber(K->Prefix);
                K->SetNumber(max);
                // A library page keeps the highest number itself.
                if (!IsLibrary && max < INT32_MAX) K->SetNumber(max + 1);
            } else {
                K->SetNumber(K->Number);
            }
        } else {
            K->SetNumber(-1);
            TText& l = *K->DesignatorLabel;
            l.SetTextFont(K->Prefix, l.Font, Round(l.GetHeight()), l.RightAligned != 0);
        }
        TText& v = *K->ValueLabel;
        v.SetTextFont(QStringToAnsi(d.E_Wert->text()).substr(0, 255), v.Font, Round(v.GetHeight()),
                      v.RightAligned != 0);
        ShowNodeHandles();
        ShowSelectionFrame();
    }
    ChangeSnapshot->Clear();
    if (EditBackground) SetLeavesBackground(*K, true);
    if (!K->Highlighted) {
        // The dialog or the component editor may have replaced labels and
        // members: they take the selection again.
        SetElementSelected(K, false);
        SetElementSelected(K, true);
    }
    InvalidateElement(K);
    UpdateNow();
    if (K->Symbol->Children.empty()) {
        if (NodeHandlesShown) HideNodeHandles();
        if (FrameShown) HideSelectionFrame();
        InvalidateElement(K);
        RemoveFromContainer(Elements, K);
        UpdateNow();
    }
}
