/*
 * Works out which commands are enabled, in two steps that touch no control. CountMenuState reduces
 * a sheet to counts and flags, and MenuEnabledStates turns these into one name and state per
 * control through a table of conditions. TMenuCounts is the only link between the two, so a
 * condition on something new needs its count gathered in the first step.
 */
#include "schematic/app/MenuState.h"

#include "schematic/objects/Text.h"

#include <functional>
#include <initializer_list>
#include <set>

namespace tavlo {

namespace {

bool HasLink(const TText& T) { return !T.LinkTarget.empty() || T.IsHyperlink(); }

} // namespace

TMenuCounts CountMenuState(const TSheet& Sheet, int SheetCount, bool ClipboardUsable, bool LibraryEnabled)
{
    TMenuCounts c;
    std::set<const TText*> linked;
    for (const auto& e : Sheet.Elements) {
        // Counted before the selection test, so unselected background elements count too; the
        // counts below it in the loop need Selected.
        if (e->Background) ++c.Background;
        if (!e->Selected) continue;
        ++c.Selected;
        if (e->TypeCode == etGruppe) ++c.Groups;
        if (e->TypeCode == etBauteil) ++c.Components;
        // static_cast checks nothing itself, so the type code has to be tested first; the order of
        // the conditions matters.
        if (e->TypeCode == etText && HasLink(static_cast<const TText&>(*e))) linked.insert(static_cast<const TText*>(e.get()));
    }
    // No linked text at the top: the texts inside groups count as well.
    if (linked.empty())
        for (TText* t : TSheet::CollectTexts(Sheet.Elements))
            if (t->Selected && HasLink(*t)) linked.insert(t);
    // LinkFolgen1 needs exactly one link, and the set counts a text once even if it were met
    // twice.
    c.Links = static_cast<int>(linked.size());
    for (const auto& l : Sheet.VMagnetLines) c.MarkedLines += l->Marked ? 1 : 0;
    for (const auto& l : Sheet.HMagnetLines) c.MarkedLines += l->Marked ? 1 : 0;
    // Background elements are included, so a sheet holding nothing else still enables
    // Allesmarkieren1.
    c.Elements = static_cast<int>(Sheet.Elements.size());
    c.Sheets = SheetCount;
    c.ClipboardUsable = ClipboardUsable;
    c.LibraryEnabled = LibraryEnabled;
    c.CanUndo = !Sheet.UndoSnapshots.empty();
    c.CanRedo = !Sheet.RedoSnapshots.empty();
    return c;
}

std::vector<TControlState> MenuEnabledStates(const TMenuCounts& C)
{
    struct TRow {
        std::initializer_list<const char*> Names;
        bool Enabled;
    };
    // Each row ties one condition to the controls that share it. Two selected elements, one of
    // them a component, leave Bauteilauflsen1 off, as it wants the component alone, but allow
    // BauteilBiboCopy if the library is enabled.
    const TRow rows[] = {
        {{"TB_Cut", "Ausschneiden1", "Ausschneiden2", "TB_Copy", "Kopieren1", "Kopieren2", "TB_Duplizieren",
          "Duplizieren1", "Duplizieren2", "TB_NachVorn", "Nachvornestellen1", "Nachvornestellen2", "TB_NachHinten",
          "Nachhintenstellen1", "Nachhintenstellen2", "TB_Rotieren", "Rotieren1", "Rotieren2", "Skalieren1",
          "Skalieren2", "TB_SpiegelnH", "Horizontalspiegeln1", "Horizontalspiegeln2", "TB_SpiegelnV",
          "Vertikalspiegeln1", "Vertikalspiegeln2", "Bauteilerstellen1", "Eigenschaften1", "ZoommarkierteElemente1",
          "Einfrben1", "Elementeeinfrben1", "Strichstaerkeveraendern1"},
         C.Selected > 0},
        {{"TB_Delete", "Loeschen1", "Lschen1"}, C.Selected > 0 || C.MarkedLines > 0},
        {{"Allesmarkieren1", "BitmapExport1", "ZoomElemente1"}, C.Elements > 0},
        {{"TB_GruppEin", "Gruppebilden1", "Gruppebilden2", "TB_Ausrichten"}, C.Selected > 1},
        {{"TB_GruppAus", "Gruppeauflsen1", "Gruppeauflsen2"}, C.Groups > 0},
        {{"TB_Paste", "Einfuegen1", "Einfgen1"}, C.ClipboardUsable},
        {{"TB_Undo", "Undo"}, C.CanUndo},
        {{"TB_Redo", "Redo"}, C.CanRedo},
        {{"BauteilBiboCopy"}, C.Components > 0 && C.LibraryEnabled},
        {{"Blattnachlinks1", "Blattnachlinks2", "Blattnachrechts1", "Blattnachrechts2", "Blatteinsnachlinks1",
          "Blatteinsnachlinks2", "Blatteinsnachrechts1", "Blatteinsnachrechts2"},
         C.Sheets > 1},
        {{"Bauteilauflsen1"}, C.Selected == 1 && C.Components == 1},
        {{"LinkFolgen1"}, C.Links == 1},
        {{"Hintergrundspeichern1", "Formblattentfernen1"}, C.Background > 0},
    };
    // The names are string literals, so the pointers in the result stay valid after the local
    // table is gone.
    std::vector<TControlState> out;
    for (const TRow& r : rows)
        for (const char* n : r.Names) out.push_back({n, r.Enabled});
    return out;
}

} // namespace tavlo
