// The edit commands on the selection, without the window.
#include "BoardTestSupport.h"
#include "layout/board/BoardCreators.h"
#include "layout/board/LayoutFile.h"
#include "layout/board/SelectionEdits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

namespace {

int IndexOf(const TLayoutDocument& Doc, const TObjekt* O) { return IndexOfObjekt(*Doc.Objekte, O); }

bool Contains(std::span<TObjekt* const> V, const TObjekt* O)
{
    return std::find(V.begin(), V.end(), O) != V.end();
}

// A through-plated pad joined by a rubber band to a second pad and by an
// autorouted track to a third.
struct TLinkedBoard : TTestBoard {
    TObjekt *Pad, *Twin, *Partner, *Far, *Track;
    TLinkedBoard()
    {
        Pad = &Add(MakePad({1000, -1000}));
        MakeTwinPad(Doc, 0, *Doc.Objekte);
        Twin = Pad->Twin;
        Partner = &Add(MakePad({3000, -1000}));
        Far = &Add(MakeSmd({5000, -1000}, 100, 200));
        Track = &Add(MakeTrack({{1000, -1000}, {5000, -1000}}));
        Track->Autorouted = 1;
        Track->RouteStart = Pad;
        Track->RouteEnd = Far;
        Pad->Connections = {Partner, Far};
        Partner->Connections = {Pad};
        Far->Connections = {Pad};
    }
};

} // namespace

TEST(SelectionEdits, DeletingLeavesNoLinkToWhatWent)
{
    TLinkedBoard b;
    b.Pad->Selected = b.Twin->Selected = 1;
    DeleteSelected(b.Doc);
    ASSERT_EQ(b.Doc.Objekte->size(), 3u);
    EXPECT_TRUE(b.Partner->Connections.empty());
    EXPECT_TRUE(b.Far->Connections.empty());
    EXPECT_EQ(b.Track->RouteStart, nullptr);
    EXPECT_EQ(b.Track->RouteEnd, b.Far);

    // Saved and read back: every link still resolves.
    TMemoryStream out;
    WriteObjekteV4(out, *b.Doc.Objekte);
    TMemoryStream in(out.Data());
    TObjektList back;
    ReadObjekteV4(in, back);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2]->RouteEnd, back[1].get());
    EXPECT_EQ(back[2]->RouteStart, nullptr);
}

TEST(SelectionEdits, RemovingATwinKeepsTheActiveSideAndItsLinks)
{
    // Side 2 active: the side-1 pad goes, its twin takes over its bands.
    TLinkedBoard b;
    b.Doc.ActiveLayer = lyCopper2;
    int removed = -1;
    ASSERT_TRUE(RemoveTwinPad(b.Doc, 0, *b.Doc.Objekte, &removed));
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(IndexOf(b.Doc, b.Twin), 0);   // packed forward
    EXPECT_EQ(b.Twin->Twin, nullptr);
    EXPECT_TRUE(Contains(b.Twin->Connections, b.Partner));
    EXPECT_EQ(b.Partner->Connections, std::vector<TObjekt*>{b.Twin});
    EXPECT_EQ(b.Track->RouteStart, nullptr);

    // Side 1 active: the twin goes.
    TLinkedBoard c;
    ASSERT_TRUE(RemoveTwinPad(c.Doc, 0, *c.Doc.Objekte, &removed));
    EXPECT_EQ(removed, 1);   // the twin was made right after its pad
    EXPECT_EQ(c.Pad->Twin, nullptr);
    EXPECT_EQ(c.Partner->Connections, std::vector<TObjekt*>{c.Pad});
    EXPECT_FALSE(RemoveTwinPad(c.Doc, 0, *c.Doc.Objekte));
}

TEST(SelectionEdits, OutsideTheBoardIsWhatNoPointOfTheBoardMeets)
{
    TTestBoard b;
    b.Doc.BoardWidth = 10000;
    b.Doc.BoardHeight = 5000;
    // Ring bounds are centre +- outer radius.
    TObjekt& in = b.Add(MakeRing({5000, -2500}, 100, 50, 0, 0));
    TObjekt& edge = b.Add(MakeRing({10100, -2500}, 100, 50, 0, 0));       // touches x = 10000 only
    TObjekt& over = b.Add(MakeRing({10099, -2500}, 100, 50, 0, 0));       // one unit inside
    b.Add(MakeRing({5000, 200}, 100, 50, 0, 0));                          // above the top edge
    DeleteOutsideBoard(b.Doc);
    ASSERT_EQ(b.Doc.Objekte->size(), 2u);
    EXPECT_EQ(IndexOf(b.Doc, &in), 0);
    EXPECT_EQ(IndexOf(b.Doc, &over), 1);
    (void)edge;
}

TEST(SelectionEdits, CopyAndPasteOnTheOtherSide)
{
    TLinkedBoard b;
    b.Partner->Selected = 1;
    TObjekt& print = b.Add(MakeTrack({{0, 0}, {100, 0}}, 20, lyPrint1));
    print.Selected = 1;
    b.Pad->Selected = b.Twin->Selected = 1;
    b.Far->Selected = 0;   // the pad's band to it is not copied
    CopySelection(b.Doc);
    ASSERT_EQ(b.Doc.ClipObjekte.size(), 4u);

    b.Doc.ActiveLayer = lyCopper2;
    const size_t n = b.Doc.Objekte->size();
    PlaceClipboard(b.Doc, TPoint(500, -500), lyCopper1);
    TObjektList& l = *b.Doc.Objekte;
    ASSERT_EQ(l.size(), n + 4);
    // Clipboard order is list order: pad, twin, partner, print track.
    TObjekt &pad = *l[n], &twin = *l[n + 1], &partner = *l[n + 2], &track = *l[n + 3];
    EXPECT_EQ(pad.Layer, lyCopper1);        // through-plated: keeps its side
    EXPECT_EQ(twin.Layer, lyCopper2);
    EXPECT_EQ(partner.Layer, lyCopper2);    // copper 1 -> copper 2
    EXPECT_EQ(track.Layer, lyPrint2);       // print 1 -> print 2
    EXPECT_EQ(pad.Twin, &twin);
    EXPECT_EQ(twin.Twin, &pad);
    EXPECT_EQ(pad.Connections, std::vector<TObjekt*>{&partner});
    EXPECT_EQ(partner.Connections, std::vector<TObjekt*>{&pad});
    EXPECT_EQ(pad.X, 1500);
    EXPECT_EQ(pad.Y, -1500);
    // The pasted objects are the selection and one new group; the
    // originals are deselected and ungrouped.
    for (size_t i = 0; i < n; ++i) EXPECT_FALSE(l[i]->Selected);
    for (size_t i = n; i < l.size(); ++i) {
        EXPECT_TRUE(l[i]->Selected);
        EXPECT_EQ(l[i]->Groups, std::vector<std::int32_t>{1});
    }
    // The clipboard moved along: the next paste starts there.
    EXPECT_EQ(b.Doc.ClipObjekte[0]->X, 1500);
}

TEST(SelectionEdits, ACopiedPadWithoutItsTwinGetsNone)
{
    TLinkedBoard b;
    b.Pad->Selected = 1;
    CopySelection(b.Doc);
    ASSERT_EQ(b.Doc.ClipObjekte.size(), 1u);
    EXPECT_EQ(b.Doc.ClipObjekte[0]->Twin, nullptr);
    EXPECT_TRUE(b.Doc.ClipObjekte[0]->Connections.empty());
}

TEST(SelectionEdits, PastingAGroupKeepsOneGroupWithANewId)
{
    TTestBoard b;
    TObjekt& a = b.Add(MakePad({0, 0}));
    TObjekt& c = b.Add(MakePad({500, 0}));
    a.Groups = c.Groups = {3, 7};   // nested: 7 outermost
    a.Selected = c.Selected = 1;
    CopySelection(b.Doc);
    PlaceClipboard(b.Doc, TPoint(0, -1000), 1);
    const TObjektList& l = *b.Doc.Objekte;
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(TopGroup(*l[2]), TopGroup(*l[3]));
    EXPECT_NE(TopGroup(*l[2]), TopGroup(*l[0]));
    EXPECT_EQ(l[2]->Groups.size(), 2u);   // no extra level
    // Ungrouping removes only the outermost level.
    UngroupSelection(b.Doc);
    EXPECT_EQ(l[2]->Groups.size(), 1u);
    EXPECT_EQ(l[0]->Groups.size(), 2u);
}

TEST(SelectionEdits, UndoAfterAPasteRemovesEveryPastedObject)
{
    TTestBoard b;
    b.Add(MakePad({0, 0})).Selected = 1;
    b.Add(MakeSmd({0, 500}, 100, 100)).Selected = 1;
    b.Add(MakeTrack({{0, 0}, {100, 100}})).Selected = 1;
    CopySelection(b.Doc);
    b.Doc.SaveUndo();
    PlaceClipboard(b.Doc, TPoint(1000, 0), 1);
    ASSERT_EQ(b.Doc.Objekte->size(), 6u);
    // Three ungrouped objects become one group.
    EXPECT_EQ(TopGroup(*(*b.Doc.Objekte)[3]), TopGroup(*(*b.Doc.Objekte)[5]));
    EXPECT_NE(TopGroup(*(*b.Doc.Objekte)[3]), 0);
    ASSERT_TRUE(b.Doc.Undo());
    EXPECT_EQ(b.Doc.Objekte->size(), 3u);
}

TEST(SelectionEdits, AligningMovesGroupsWhole)
{
    TTestBoard b;
    b.Doc.Raster = 1;
    // Group 1 reaches left to 900 (a pad of radius 100 at 1000), group 2 to 4900.
    TObjekt& a1 = b.Add(MakePad({1000, 0}));
    TObjekt& a2 = b.Add(MakePad({2000, 0}));
    TObjekt& b1 = b.Add(MakePad({5000, 0}));
    TObjekt& b2 = b.Add(MakePad({6000, 0}));
    a1.Groups = a2.Groups = {1};
    b1.Groups = b2.Groups = {2};
    for (TObjekt* o : {&a1, &a2, &b1, &b2}) o->Selected = 1;
    AlignSelection(b.Doc, 3);
    EXPECT_EQ(a1.X, 1000);
    EXPECT_EQ(a2.X, 2000);
    EXPECT_EQ(b1.X, a1.X);   // both groups' left edges meet
    EXPECT_EQ(b2.X, 2000);
    for (const auto& o : *b.Doc.Objekte) EXPECT_EQ(o->Marked, 0);
}

TEST(SelectionEdits, SnappingAGroupSnapsItsFirstPad)
{
    TTestBoard b;
    b.Doc.Raster = 100;
    TObjekt& track = b.Add(MakeTrack({{1033, 1033}, {1533, 1033}}));
    TObjekt& pad = b.Add(MakePad({1041, 2041}));
    TObjekt& loose = b.Add(MakeSmd({349, 351}, 50, 50));
    track.Groups = pad.Groups = {4};
    for (TObjekt* o : {&track, &pad, &loose}) o->Selected = 1;
    SnapSelectionToGrid(b.Doc);
    EXPECT_EQ(TPoint(pad.X, pad.Y), TPoint(1000, 2000));
    EXPECT_EQ(track.Points[0], TPoint(992, 992));   // moved by the pad's offset
    EXPECT_EQ(TPoint(loose.X, loose.Y), TPoint(300, 400));
}

TEST(SelectionEdits, ApplyingToolValues)
{
    TTestBoard b;
    TObjekt& ring = b.Add(MakeRing({0, 0}, 200, 150, 0, 0));
    TObjekt& pad = b.Add(MakePad({0, 0}, 100, 40));
    TObjekt& smd = b.Add(MakeSmd({0, 0}, 100, 200));
    for (TObjekt* o : {&ring, &pad, &smd}) o->Selected = 1;
    TToolValues v;
    v.TrackWidth = 25;   // the ring keeps its middle 175; half width 12
    ApplyToSelection(b.Doc, 1, v);
    EXPECT_EQ(ring.X2, 187);
    EXPECT_EQ(ring.Y2, 163);

    v.PadOuterRadius = 30;   // below the drill: the drill follows
    v.PadDrillRadius = 40;
    ApplyToSelection(b.Doc, 2, v);
    EXPECT_EQ(pad.X2, 30);
    EXPECT_EQ(pad.Y2, 30);

    v.SmdHeight = 77;
    ApplyToSelection(b.Doc, 8, v);
    EXPECT_EQ(smd.Y2, 77);
    EXPECT_EQ(smd.X2, 100);

    // Through-plating on and off again.
    v.Plated = true;
    ApplyToSelection(b.Doc, 5, v);
    ASSERT_NE(pad.Twin, nullptr);
    EXPECT_EQ(b.Doc.Objekte->size(), 4u);
    v.Plated = false;
    ApplyToSelection(b.Doc, 5, v);
    EXPECT_EQ(pad.Twin, nullptr);
    EXPECT_EQ(b.Doc.Objekte->size(), 3u);
}

TEST(SelectionEdits, GuardsAndCentre)
{
    TTestBoard b;
    b.Doc.Raster = 1;
    EXPECT_FALSE(SelectionHasWidthObject(b.Doc));
    TObjekt& ring = b.Add(MakeRing({0, 0}, 200, 150, 0, 0));
    ring.Selected = 1;
    EXPECT_TRUE(SelectionHasWidthObject(b.Doc));
    EXPECT_TRUE(SelectionHasPadOrRing(b.Doc));
    EXPECT_FALSE(SelectionHasPad(b.Doc));
    EXPECT_FALSE(SelectionHasSmd(b.Doc));
    b.Add(MakeSmd({1001, 0}, 100, 100)).Selected = 1;
    EXPECT_TRUE(SelectionHasSmd(b.Doc));
    const TRect r = b.Doc.SelectionBounds();
    const TPoint c = SelectionCentre(b.Doc);
    EXPECT_EQ(c.X, r.Left + (r.Right - r.Left) / 2);
}

TEST(SelectionEdits, SelectAllTakesVisibleLayersOnly)
{
    TTestBoard b;
    TObjekt& a = b.Add(MakePad({0, 0}, 100, 40, lyCopper1));
    TObjekt& hidden = b.Add(MakePad({0, 0}, 100, 40, lyPrint2));
    SelectAll(b.Doc, {1, 1, 1, 0});
    EXPECT_TRUE(a.Selected);
    EXPECT_FALSE(hidden.Selected);
}

namespace {

// What a paste makes of the group ids, worked out plainly on the id lists:
// the copies' ids move above every top-level id, the gaps are closed by the
// scan over the ids, and copies that are not one group already join a new
// one.
TGroupLists PastedGroups(TGroupLists Board, const std::vector<size_t>& Selected)
{
    auto next = [](const TGroupLists& B) {
        long long top = 0;
        for (const auto& g : B) top = std::max<long long>(top, g.empty() ? 0 : g.back());
        return static_cast<std::int32_t>(std::clamp<long long>(top + 1, 1, INT32_MAX));
    };
    const std::int32_t shift = next(Board);
    const size_t n = Board.size();
    for (size_t i : Selected) {
        std::vector<std::int32_t> g = Board[i];
        for (std::int32_t& id : g)
            id = static_cast<std::int32_t>(std::min<long long>(static_cast<long long>(id) + shift, INT32_MAX));
        Board.push_back(g);
    }
    WalkGroupIds(Board);
    bool one = Board.size() > n;
    for (size_t i = n; i < Board.size(); ++i) one = one && !Board[i].empty() && Board[i].back() == Board[n].back();
    if (!one) {
        const std::int32_t id = next(Board);
        for (size_t i = n; i < Board.size(); ++i) Board[i].push_back(id);
    }
    return Board;
}

} // namespace

TEST(SelectionEdits, PastedGroupIdsAreCompactedWithTheBoards)
{
    struct TCase {
        const char* Name;
        TGroupLists Board;
        std::vector<size_t> Selected;
    };
    const std::vector<TCase> cases = {
        {"one group already", {{1}, {1}, {2}, {}}, {0, 1}},
        {"gaps on the board close", {{3}, {9, 12}, {}, {12}}, {0, 1, 2}},
        {"every other id", {{1}, {3}, {5}, {}}, {3}},
        {"an inner id above every top", {{5, 2}, {2}, {}}, {0}},
        {"grouped and ungrouped", {{1}, {1}, {2}, {2}, {}}, {1, 2, 4}},
        {"zero and negative ids", {{-4}, {0}, {}}, {0, 1, 2}},
        {"ids meeting the top", {{INT32_MAX - 1}, {7}}, {0, 1}},
        {"ids far apart", {{1}, {100000000}, {}}, {0, 2}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestBoard b;
        for (size_t i = 0; i < c.Board.size(); ++i) {
            TObjekt& o = b.Add(MakePad({static_cast<int>(i) * 500, 0}));
            o.Groups.assign(c.Board[i].begin(), c.Board[i].end());
        }
        for (size_t i : c.Selected) (*b.Doc.Objekte)[i]->Selected = 1;
        CopySelection(b.Doc);
        PlaceClipboard(b.Doc, TPoint(0, -1000), 1);
        TGroupLists got;
        for (const auto& o : *b.Doc.Objekte) got.emplace_back(o->Groups.begin(), o->Groups.end());
        EXPECT_EQ(got, PastedGroups(c.Board, c.Selected));
    }
}

TEST(SelectionEdits, ARefilledClipboardHoldsWhatAFreshCopyHolds)
{
    // The clipboard's records are reused: a record that held a layout text,
    // a routed track or a linked pad must keep nothing of it.
    TLinkedBoard b;
    TObjekt& text = b.Add(std::make_unique<TObjekt>());
    text.Kind = okLineText;
    text.Layer = lyPrint1;
    text.Text = "R1";
    text.Children.push_back(MakeTrack({{0, 0}, {0, 100}}, 20, lyPrint1));
    text.Children.push_back(MakeTrack({{0, 100}, {50, 100}}, 20, lyPrint1));
    TObjekt& area = b.Add(MakeArea({{0, 0}, {100, 0}, {100, 100}}));
    area.Groups = {4, 9};
    for (const auto& o : *b.Doc.Objekte) o->Selected = 1;
    CopySelection(b.Doc);
    ASSERT_EQ(b.Doc.ClipObjekte.size(), b.Doc.Objekte->size());

    // Now the area lands on the pad's record and the partner on its twin's.
    for (const auto& o : *b.Doc.Objekte) o->Selected = 0;
    area.Selected = b.Partner->Selected = 1;
    CopySelection(b.Doc);
    const TObjektList& clip = b.Doc.ClipObjekte;
    ASSERT_EQ(clip.size(), 2u);
    const TObjekt* sources[] = {b.Partner, &area};
    for (size_t k = 0; k < 2; ++k) {
        const std::unique_ptr<TObjekt> fresh = CopyObjekt(const_cast<TObjekt&>(*sources[k]));
        EXPECT_EQ(Snapshot(*clip[k]), Snapshot(*fresh)) << k;
        EXPECT_EQ(clip[k]->Groups, fresh->Groups) << k;
        EXPECT_EQ(clip[k]->Closed, fresh->Closed) << k;
        EXPECT_EQ(clip[k]->Text, fresh->Text) << k;
        EXPECT_TRUE(clip[k]->Children.empty()) << k;
        EXPECT_EQ(clip[k]->Twin, nullptr) << k;
        EXPECT_EQ(clip[k]->RouteStart, nullptr) << k;
        EXPECT_EQ(clip[k]->UndoRecord.get(), nullptr) << k;
    }
    // The partner's band went to a pad that was not copied.
    EXPECT_TRUE(clip[0]->Connections.empty());
    EXPECT_TRUE(clip[1]->Points == area.Points);

    // A text copied onto a pad's record gets its strokes back.
    area.Selected = b.Partner->Selected = 0;
    text.Selected = 1;
    CopySelection(b.Doc);
    ASSERT_EQ(clip.size(), 1u);
    EXPECT_EQ(Snapshot(*clip[0]), Snapshot(*CopyObjekt(text)));
    EXPECT_TRUE(clip[0]->Connections.empty());
}
