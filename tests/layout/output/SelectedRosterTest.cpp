// The document's roster of selected objects against a scan of the board,
// after every way the selection changes: a deselection that visits only
// the roster must leave nothing selected.
#include "RouterTestSupport.h"

#include "layout/board/LayoutFile.h"
#include "layout/board/SelectionEdits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Reads the objects' own flags and never asks the roster, which makes it the independent side of
// the comparison. The indices come out ascending and the vectors are compared whole, so the roster
// must give the same order without duplicates.
std::vector<int> Scan(const TLayoutDocument& Doc)
{
    std::vector<int> out;
    for (size_t i = 0; i < Doc.Objekte->size(); ++i)
        if ((*Doc.Objekte)[i]->Selected) out.push_back(static_cast<int>(i));
    return out;
}

// ObjektIndexStale holds a plain pointer, which can carry no state of its own, hence the global. A
// later report overwrites an earlier one.
std::string Stale;
void NoteStale(const char* Message) { Stale = Message; }

// Pads in a row joined by tracks in pairs (a net of three per pair), a
// group of four pads and a through-plated twin.
void FillBoard(TLayoutDocument& Doc)
{
    // Pair k takes the indices 3k and 3k+1 for its pads and 3k+2 for its track, so pair 1 is 3, 4,
    // 5. The group pads follow at 24 to 27 and the twins at 28 and 29. The steps below address
    // objects by these numbers; an object inserted earlier would shift them.
    for (int k = 0; k < 8; ++k) {
        const TPoint a(500 + 1000 * k, -1000), b(500 + 1000 * k, -2000);
        AddPad(Doc, a);
        AddPad(Doc, b);
        AddTrack(Doc, {a, b});
    }
    for (int k = 0; k < 4; ++k) AddPad(Doc, TPoint(500 + 1000 * k, -5000))->Groups = {7};
    TObjekt* top = AddPad(Doc, TPoint(6000, -5000), 60, 30, 1);
    TObjekt* bottom = AddPad(Doc, TPoint(6000, -5000), 60, 30, 3);
    top->Twin = bottom;
    bottom->Twin = top;
    Connect((*Doc.Objekte)[0].get(), (*Doc.Objekte)[4].get());
}

void Click(TLayoutDocument& Doc, TPoint BoardPoint)
{
    TConnectivityView view;
    TestConnections(Doc, view, BoardToPaintBox(Doc, BoardPoint));
}

} // namespace

TEST(SelectedRoster, EqualsAScanAfterEveryWayTheSelectionChanges)
{
    auto* const saved = ObjektIndexStale;
    ObjektIndexStale = &NoteStale;
    auto doc = MakeBoardDoc();
    TLayoutDocument& d = *doc;
    FillBoard(d);
    const std::array<Byte, 4> visible{1, 1, 1, 1};
    // The steps share one document and build on each other: copy and paste needs the object
    // selected before it, undo and redo need what SaveUndo kept. AnySelected catches a step that
    // does nothing, since an empty roster would still equal an empty scan.
    const struct {
        const char* What;
        std::function<void()> Do;
        bool AnySelected;
    } steps[] = {
        {"select one, a group member", [&] { d.SelectObjekt(24, true); }, true},
        {"select a twin", [&] { d.SelectObjekt(28, true); }, true},
        {"deselect all", [&] { d.DeselectAll(); }, false},
        {"select all", [&] { SelectAll(d, visible); }, true},
        {"test-tool click on a net", [&] { Click(d, TPoint(500, -1000)); }, true},
        {"click on another net", [&] { Click(d, TPoint(3500, -2000)); }, true},
        {"click beside everything", [&] { Click(d, TPoint(9000, -9000)); }, false},
        {"click, then deselect one of it", [&] {
             Click(d, TPoint(1500, -1000));
             d.SelectObjekt(IndexOf(d, (*d.Objekte)[3].get()), false);
         }, true},
        {"mark connected", [&] { MarkConnected(d, 6); }, true},
        {"select again and again", [&] {
             // Objects 9 and 10 are the two pads of pair 3. After 200 rounds on 9, an entry left
             // behind or doubled would show up beside 10.
             for (int k = 0; k < 200; ++k) {
                 d.SelectObjekt(9, true);
                 d.SelectObjekt(9, false);
             }
             d.SelectObjekt(10, true);
         }, true},
        {"copy and paste", [&] {
             CopySelection(d);
             d.SaveUndo();
             PlaceClipboard(d, TPoint(0, -500), 1);
         }, true},
        {"delete the selection", [&] {
             d.SaveUndo();
             DeleteSelected(d);
         }, false},
        {"select all, undo (it ends with no selection)", [&] {
             SelectAll(d, visible);
             d.Undo();
         }, false},
        {"select all, redo", [&] {
             SelectAll(d, visible);
             d.Redo();
         }, false},
        {"select the last object, then remove it", [&] {
             d.SelectObjekt(static_cast<int>(d.Objekte->size()) - 1, true);
             d.SelectObjekt(0, true);
             // The object leaves the list while still selected, with no deselection first. The
             // roster must drop it by itself and keep object 0.
             d.Objekte->pop_back();
         }, true},
        {"a band's two pads, as the router picks them", [&] {
             PickBand(d, (*d.Objekte)[0].get(), (*d.Objekte)[4].get());
         }, true},
        {"a board switch and back", [&] {
             const int other = d.AddBoardEntry(NewPlatine());
             const int here = d.CurrentBoard;
             d.MakeBoardCurrent(other);
             d.MakeBoardCurrent(here);
         }, true},
        {"load of the project, over a selection", [&] {
             TLayoutFileHooks hooks;
             const QByteArray bytes = LayoutProjectBytes(d, hooks);
             // A failing ASSERT returns from this lambda only, so the loop goes on and the saved
             // hook is still put back.
             ASSERT_TRUE(LoadLayoutBytes(d, bytes, QStringLiteral("roster.lay"), hooks));
         }, false},
        {"select one after the load", [&] { d.SelectObjekt(2, true); }, true},
        {"deselect all at the end", [&] { DeselectAllObjekte(d); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.What);
        step.Do();
        const std::vector<int> scan = Scan(d);
        std::vector<int> roster;
        d.SelectedObjekte(roster);
        EXPECT_EQ(roster, scan);
        EXPECT_EQ(!scan.empty(), step.AnySelected);
        EXPECT_EQ(Stale, "");
        // Deselecting through the roster leaves nothing selected.
        std::vector<Byte> before;
        // The flags are copied first because the deselection wipes them. They are restored through
        // SetSelected, so that the next step starts from the selection this one made.
        for (const auto& o : *d.Objekte) before.push_back(o->Selected);
        DeselectAllObjekte(d);
        EXPECT_TRUE(Scan(d).empty());
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i]) d.SetSelected(*(*d.Objekte)[i], true);
        EXPECT_EQ(Scan(d), scan);
    }
    ObjektIndexStale = saved;
}

#ifdef TM_CHECKED
// An object selected behind the document's back is caught.
TEST(SelectedRoster, TheCheckedBuildCatchesASelectionSetDirectly)
{
    auto* const saved = ObjektIndexStale;
    ObjektIndexStale = &NoteStale;
    Stale.clear();
    auto doc = MakeBoardDoc();
    FillBoard(*doc);
    // The first query runs while flags and roster still agree; only the second one sees object 5,
    // the track of pair 1, with a flag the roster was not told about.
    std::vector<int> roster;
    doc->SelectedObjekte(roster);
    (*doc->Objekte)[5]->Selected = 1;
    doc->SelectedObjekte(roster);
    EXPECT_NE(Stale.find("Object 5 was selected without TLayoutDocument::SetSelected"), std::string::npos) << Stale;
    ObjektIndexStale = saved;
}
#endif
