/*
 * Works out which commands make sense for the document as it stands. CommandState goes through the
 * objects once and sets flags; CommandGroups lists, for each flag, the controls that depend on it.
 * The two are joined by pointers to the flags, so a caller can read a flag from the state and
 * apply it to all names of its row.
 */
#include "layout/app/CommandState.h"

namespace mobrik {

TCommandState CommandState(const TLayoutDocument& Doc)
{
    TCommandState s;
    s.ClipboardFilled = !Doc.ClipObjekte.empty();
    s.CanUndo = Doc.UndoList && !Doc.UndoList->empty();
    s.CanRedo = Doc.RedoList && !Doc.RedoList->empty();
    s.HasZoomHistory = Doc.ZoomHistory && !Doc.ZoomHistory->empty();
    // Without an object list the flags below keep their initial values.
    if (!Doc.Objekte) return s;
    s.BoardHasObjects = !Doc.Objekte->empty();
    int count = 0;
    bool firstGrouped = true, oneGroup = true;
    std::int32_t reference = 0;
    for (const auto& p : *Doc.Objekte) {
        const TObjekt& o = *p;
        // Tested before the selection, so pads that are not selected count too.
        if ((o.Kind == okPad || o.Kind == okSmdPad) && !o.Connections.empty()) s.HasConnections = true;
        if (!o.Selected) continue;
        s.AnySelected = true;
        if (o.Kind == okRing) s.RingSelected = true;
        if (o.Kind == okLine || o.Kind == okArea || o.Kind == okRing || o.Kind == okTrack) s.WidthSelected = true;
        if (o.Kind == okPad) s.PadSelected = true;
        if (o.Kind == okSmdPad) s.SmdSelected = true;
        // True as soon as one selected object is something other than a keep-out area.
        if (!(o.Kind == okArea && o.Sperrflaeche)) s.NonKeepOutSelected = true;
        // 0 means that the object is in no group.
        const std::int32_t group = TopGroup(o);
        if (group == 0) {
            ++count;
            oneGroup = false;
            continue;
        }
        s.GroupSelected = true;
        if (firstGrouped) {
            firstGrouped = false;
            reference = group;
        } else {
            // The first grouped object is not counted, later ones are. One loose object and a
            // group of two give 1 + 0 + 1 = 2, enough to group.
            ++count;
            if (group != reference) oneGroup = false;
        }
    }
    // A single group of three also counts 2, but it is one group already, so CanGroup stays false.
    const bool isOneGroup = s.AnySelected && oneGroup;
    s.CanGroup = !isOneGroup && count > 1;
    return s;
}

// Built once and handed out by reference. WidthSelected, PadSelected, SmdSelected and
// NonKeepOutSelected have no row and must be read from the state directly.
const std::vector<TCommandGroup>& CommandGroups()
{
    static const std::vector<TCommandGroup> groups = {
        {&TCommandState::AnySelected,
         {"TB_Copy", "TB_Cut", "TB_Delete", "TB_Duplizieren", "TB_Rotieren", "TB_HSpiegeln", "TB_VSpiegeln",
          "TB_AmRasterAusrichten", "Kopieren1", "Kopieren2", "Duplizieren1", "Duplizieren2", "Ausschneiden1",
          "Ausschneiden2", "Lschen1", "Lschen2", "Horizontalspiegeln1", "Horizontalspiegeln2", "Vertikalspiegeln1",
          "Vertikalspiegeln2", "Layerwechseln1", "Layerwechseln2", "SetzeaufLayer1", "AufLayer1",
          "amRasterausrichten1", "Rotieren1", "Rotieren2", "ZoomMarkierung1", "ZoomaufMarkierung1"}},
        {&TCommandState::ClipboardFilled, {"TB_Paste", "Einfgen1", "Einfgen2"}},
        {&TCommandState::CanGroup, {"TB_Gruppieren", "TB_Ausrichten", "Gruppieren1", "Gruppieren2"}},
        {&TCommandState::GroupSelected, {"TB_GruppeAufloesen", "Gruppierungaufheben1", "Gruppierungaufheben2"}},
        {&TCommandState::HasConnections, {"TB_ClearConnections", "Luftlinienentfernen1"}},
        {&TCommandState::RingSelected, {"Kreisbogen1", "Kreisbogen2"}},
        {&TCommandState::BoardHasObjects, {"ZoomObjekte1", "ZoomalleObjekte1", "Allesmarkieren1"}},
        {&TCommandState::CanUndo, {"TB_Undo", "Undo"}},
        {&TCommandState::CanRedo, {"TB_Redo", "Redo"}},
        {&TCommandState::HasZoomHistory, {"Zoomvorher1", "Zoomvorher2"}},
    };
    return groups;
}

} // namespace mobrik
