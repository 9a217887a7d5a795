#include "BoardTestSupport.h"

#include "layout/board/BoardEdits.h"
#include "layout/board/LayoutRepairs.h"
#include "layout/board/ObjektGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Marks an object so that the tests can tell the states apart.
TObjekt* AddMarker(TObjektList& L, int N)
{
    L.push_back(MakePad(TPoint(N, 0)));
    return L.back().get();
}

std::vector<int> MarkerXs(const TObjektList& L)
{
    std::vector<int> xs;
    for (const auto& o : L) xs.push_back(o->X);
    return xs;
}

// The bounds of the union of every selected object's region.
TRect SelectedRegionsUnion(const TObjektList& L)
{
    TBoundsUnion u;
    for (const auto& o : L)
        if (o->Selected) {
            const TRegion r = ObjektRegion(*o, nullptr);
            if (!r.IsEmpty()) u.Add(r.Bounds());
        }
    return u.R;
}

std::vector<int> Seq(int From, int To)
{
    std::vector<int> v;
    for (int i = From; i <= To; ++i) v.push_back(i);
    return v;
}

} // namespace

TEST(LayoutDocument, BoardsAndCurrentLists)
{
    TLayoutDocument doc;
    EXPECT_EQ(doc.CurrentBoard, -1);
    EXPECT_EQ(doc.Objekte, nullptr);
    doc.SaveUndo();   // no board: nothing happens
    const int a = doc.AddBoardEntry(NewPlatine());
    const int b = doc.AddBoardEntry(NewPlatine());
    EXPECT_EQ(doc.BoardUndoLists.size(), 2u);
    doc.MakeBoardCurrent(b);
    EXPECT_EQ(doc.Objekte, doc.Platinen[1]->Objekte.get());
    EXPECT_EQ(doc.UndoList, doc.BoardUndoLists[1].get());
    EXPECT_EQ(doc.ZoomHistory, doc.BoardZoomHistories[1].get());
    doc.DeleteBoardEntry(a);
    EXPECT_EQ(doc.Platinen.size(), 1u);
    EXPECT_EQ(doc.BoardRedoLists.size(), 1u);
    EXPECT_EQ(doc.CurrentBoard, -1);
    EXPECT_EQ(doc.Objekte, nullptr);
}

TEST(LayoutDocument, UndoKeeps51SnapshotsAndRedoFollows)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    int changes = 0;
    doc.OnDocChange = [&changes] { ++changes; };
    for (int edit = 1; edit <= 60; ++edit) {
        doc.SaveUndo();
        AddMarker(*doc.Objekte, edit);
    }
    EXPECT_EQ(doc.UndoList->size(), 51u);
    EXPECT_EQ(changes, 60);
    EXPECT_EQ(doc.Modified, 1);

    doc.Modified = 0;   // as after a save
    for (int i = 0; i < 51; ++i) ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(MarkerXs(*doc.Objekte), Seq(1, 9));   // the state before the 10th edit
    EXPECT_FALSE(doc.Undo());
    EXPECT_EQ(doc.RedoList->size(), 51u);
    // Undo changes the project: closing must ask again.
    EXPECT_EQ(doc.Modified, 1);

    doc.Modified = 0;
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(MarkerXs(*doc.Objekte), Seq(1, 10));
    EXPECT_EQ(doc.Modified, 1);
    // A new edit empties the redo list.
    doc.SaveUndo();
    EXPECT_TRUE(doc.RedoList->empty());
    EXPECT_FALSE(doc.Redo());
}

TEST(LayoutDocument, SnapshotsAreDeselectedCopiesAndSuppressible)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    AddMarker(*doc.Objekte, 1)->Selected = 1;
    doc.SuppressUndo = 1;
    doc.SaveUndo();
    EXPECT_TRUE(doc.UndoList->empty());
    EXPECT_EQ(doc.Modified, 0);
    doc.SuppressUndo = 0;
    doc.SaveUndo();
    ASSERT_EQ(doc.UndoList->size(), 1u);
    TObjektList snap;
    doc.UndoList->front()->CopyTo(snap);
    ASSERT_EQ(snap.size(), 1u);
    EXPECT_NE(snap[0].get(), (*doc.Objekte)[0].get());
    EXPECT_EQ(snap[0]->Selected, 0);
    EXPECT_EQ((*doc.Objekte)[0]->Copied, 1);

    // Copying is never suppressed; only the snapshot is.
    doc.SuppressUndo = 1;
    TObjektList copy;
    CopyObjektList(copy, *doc.Objekte);
    EXPECT_EQ(copy.size(), 1u);

    // Every new track takes the snapshot and the current settings.
    doc.SuppressUndo = 0;
    doc.TrackWidth = 55;
    doc.ActiveLayer = 3;
    doc.FreistanzOffset = 33;
    const int i = doc.AddNewTrack(*doc.Objekte);
    EXPECT_EQ(i, 1);
    const TObjekt& t = *(*doc.Objekte)[1];
    EXPECT_EQ(t.Kind, okTrack);
    EXPECT_EQ(t.Width, 55);
    EXPECT_EQ(t.Layer, 3);
    EXPECT_EQ(t.Freistanz, 33);
    EXPECT_EQ(doc.UndoList->size(), 2u);
}

TEST(LayoutDocument, GroupingRules)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    TObjektList& l = *doc.Objekte;
    TObjekt* a = AddMarker(l, 1);
    TObjekt* b = AddMarker(l, 2);
    TObjekt* c = AddMarker(l, 3);
    int repaints = 0;
    doc.PaintSurface.Repaint = [&repaints] { ++repaints; };

    a->Selected = 1;
    doc.GroupSelection();   // one ungrouped object: nothing
    EXPECT_TRUE(a->Groups.empty());
    EXPECT_EQ(repaints, 0);

    b->Selected = 1;
    doc.GroupSelection();
    EXPECT_EQ(a->Groups, std::vector<std::int32_t>{1});
    EXPECT_EQ(b->Groups, std::vector<std::int32_t>{1});
    EXPECT_EQ(repaints, 1);
    doc.GroupSelection();   // already one group
    EXPECT_EQ(a->Groups.size(), 1u);

    c->Selected = 1;
    doc.GroupSelection();   // the group stays nested inside the new one
    EXPECT_EQ(a->Groups, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(c->Groups, std::vector<std::int32_t>{2});
    EXPECT_EQ(doc.NextGroupId(), 3);
}

TEST(LayoutDocument, SelectingAGroupMemberSelectsTheGroupAndTwins)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    std::vector<TRect> invalidated;
    doc.PaintSurface.InvalidateRect = [&invalidated](const TRect& R) { invalidated.push_back(R); };
    TObjektList& l = *doc.Objekte;
    TObjekt* a = AddMarker(l, 1);
    TObjekt* b = AddMarker(l, 2);
    TObjekt* other = AddMarker(l, 3);
    TObjekt* twin = AddMarker(l, 4);
    l.back()->Layer = 3;
    ObjektAddGroup(*a, 5);
    ObjektAddGroup(*b, 9);
    ObjektAddGroup(*b, 5);   // nested, but the same top-level group
    ObjektAddGroup(*other, 9);
    b->Twin = twin;
    twin->Twin = b;

    doc.SelectObjekt(0, true);
    EXPECT_EQ(a->Selected, 1);
    EXPECT_EQ(b->Selected, 1);
    EXPECT_EQ(twin->Selected, 1);
    EXPECT_EQ(other->Selected, 0);
    EXPECT_EQ(invalidated.size(), 3u);
    doc.SelectObjekt(0, true);   // already selected: nothing
    EXPECT_EQ(invalidated.size(), 3u);
    doc.SelectObjekt(1, false);
    EXPECT_EQ(a->Selected, 0);
    EXPECT_EQ(twin->Selected, 0);

    // A twin that is not an object of the board is never touched.
    TObjekt stranger;
    a->Twin = &stranger;
    doc.SyncTwinSelection(*a);
    doc.SelectObjekt(0, true);
    EXPECT_EQ(stranger.Selected, 0);
}

TEST(LayoutDocument, FullCopyRelinksConnectionsTwinsAndRouteEnds)
{
    TObjektList src;
    TObjekt* p1 = AddMarker(src, 1);
    TObjekt* p2 = AddMarker(src, 2);
    src.push_back(MakeSmd(TPoint(3, 0), 100, 50));
    TObjekt* smd = src.back().get();
    TObjekt* t1 = AddMarker(src, 4);
    TObjekt* t3 = AddMarker(src, 5);
    t3->Layer = 3;
    t1->Twin = t3;
    t3->Twin = t1;
    p1->Connections = {p2, smd};
    p2->Connections = {p1};
    smd->Connections = {p1};
    src.push_back(MakeTrack({TPoint(1, 0), TPoint(2, 0)}));
    TObjekt* route = src.back().get();
    route->Autorouted = 1;
    route->RouteStart = p1;
    route->RouteEnd = p2;
    auto text = std::make_unique<TObjekt>();
    InitLineText(*text, TPoint(), "T", 100, 1, 1, 0, 1, false, false);
    text->Children.push_back(MakeTrack({TPoint(0, 0), TPoint(0, 100)}));
    src.push_back(std::move(text));

    TObjektList dst;
    CopyObjektList(dst, src);
    ASSERT_EQ(dst.size(), src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        EXPECT_NE(dst[i].get(), src[i].get());
        EXPECT_EQ(src[i]->Copied, 1);
    }
    EXPECT_EQ(dst[0]->Connections, (std::vector<TObjekt*>{dst[1].get(), dst[2].get()}));
    EXPECT_EQ(dst[1]->Connections, std::vector<TObjekt*>{dst[0].get()});
    EXPECT_EQ(dst[2]->Connections, std::vector<TObjekt*>{dst[0].get()});
    EXPECT_EQ(dst[3]->Twin, dst[4].get());
    EXPECT_EQ(dst[4]->Twin, dst[3].get());
    EXPECT_EQ(dst[5]->RouteStart, dst[0].get());
    EXPECT_EQ(dst[5]->RouteEnd, dst[1].get());
    EXPECT_EQ(dst[5]->Points, src[5]->Points);
    ASSERT_EQ(dst[6]->Children.size(), 1u);
    EXPECT_NE(dst[6]->Children[0].get(), src[6]->Children[0].get());
    EXPECT_EQ(dst[6]->Children[0]->Points, src[6]->Children[0]->Points);
}

TEST(LayoutDocument, PartialCopyKeepsOnlyLinksBetweenCopies)
{
    TObjektList src;
    TObjekt* a = AddMarker(src, 1);
    TObjekt* b = AddMarker(src, 2);
    TObjekt* c = AddMarker(src, 3);
    a->Connections = {b, c};
    c->Connections = {a};
    src.push_back(MakeTrack({TPoint(1, 0), TPoint(2, 0)}));
    TObjekt* route = src.back().get();
    route->Autorouted = 1;
    route->RouteStart = c;
    route->RouteEnd = b;

    // Copy a, c and the track behind two objects already in the list, as
    // pasting does; the marks name exactly the copied objects.
    TObjektList dst;
    AddMarker(dst, 100);
    AddMarker(dst, 101);
    for (auto& o : src) o->Copied = 0;
    for (TObjekt* o : {a, c, route}) dst.push_back(CopyObjekt(*o));
    RelinkConnections(src, dst, 2);
    RelinkRouteEnds(src, dst, 2);
    EXPECT_EQ(dst[2]->Connections, std::vector<TObjekt*>{dst[3].get()});
    EXPECT_EQ(dst[3]->Connections, std::vector<TObjekt*>{dst[2].get()});
    EXPECT_EQ(dst[4]->RouteStart, dst[3].get());
    EXPECT_EQ(dst[4]->RouteEnd, nullptr);
}

TEST(LayoutDocument, LinksOutsideTheListAreDropped)
{
    TObjekt stranger;
    TObjektList src;
    TObjekt* a = AddMarker(src, 1);
    a->Twin = &stranger;
    a->Connections = {&stranger};
    src.push_back(MakeTrack({TPoint(1, 0), TPoint(2, 0)}));
    src.back()->Autorouted = 1;
    src.back()->RouteStart = &stranger;
    TObjektList dst;
    CopyObjektList(dst, src);
    EXPECT_EQ(dst[0]->Twin, nullptr);
    EXPECT_TRUE(dst[0]->Connections.empty());
    EXPECT_EQ(dst[1]->RouteStart, nullptr);
}

TEST(LayoutDocument, SelectionAndAllBounds)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    EXPECT_EQ(doc.SelectionBounds(), TRect());
    EXPECT_EQ(doc.AllObjektBounds(), TRect());
    TObjektList& l = *doc.Objekte;
    l.push_back(MakePad(TPoint(1000, -1000), 100, 40));
    l.push_back(MakeSmd(TPoint(3000, -2000), 200, 100));
    l.back()->Freistanz = 40;
    EXPECT_EQ(doc.AllObjektBounds(), TRect(900, -2090, 3140, -900));
    EXPECT_EQ(doc.SelectionBounds(), TRect());
    l[1]->Selected = 1;
    // The selection's region: no clearance.
    EXPECT_EQ(doc.SelectionBounds(), TRect(2900, -2050, 3100, -1950));
}

// Skipping the regions of objects inside the others' bounds gives the same
// rectangle as the union of every selected region, whichever object holds
// which edge: thick and hairline tracks, negative clearance, an oblong pad,
// a ring, an area, a line text and an object left out of the selection.
TEST(LayoutDocument, SelectionBoundsMatchEveryRegionsUnion)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    TObjektList& l = *doc.Objekte;
    l.push_back(MakeTrack({{1000, -1000}, {1500, -1200}}, 301));
    l.push_back(MakeTrack({{1200, -1100}, {1300, -1100}}, 0));
    l.push_back(MakePad(TPoint(1250, -1050), 60, 20, 1, pfOblongV));
    l.back()->Freistanz = -30;
    l.push_back(MakeRing(TPoint(1400, -1000), 90, 70, 30, 200));
    l.push_back(MakeArea({{1100, -900}, {1350, -880}, {1200, -1300}, {1100, -900}}, 17));
    l.push_back(MakeSmd(TPoint(5000, -5000), 100, 100));
    auto text = std::make_unique<TObjekt>();
    text->Kind = okLineText;
    text->Children.push_back(MakeTrack({{900, -1150}, {950, -1150}}, 41));
    l.push_back(std::move(text));
    auto brute = [&] { return SelectedRegionsUnion(l); };
    // Every subset of the first five and the line text, the far SMD pad never.
    for (int mask = 1; mask < 64; ++mask) {
        for (size_t i = 0; i < l.size(); ++i) l[i]->Selected = 0;
        for (int k = 0; k < 5; ++k) l[static_cast<size_t>(k)]->Selected = (mask >> k) & 1;
        l[6]->Selected = (mask >> 5) & 1;
        EXPECT_EQ(doc.SelectionBounds(), brute()) << "mask " << mask;
    }
}

// Texts skipped for their hulls leave the rectangle as it is: texts of every
// orientation and size, alone or with tracks, inside the others and at every
// edge, against the union of every selected region.
TEST(LayoutDocument, SelectionBoundsWithTextsMatchEveryRegionsUnion)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    TObjektList& l = *doc.Objekte;
    for (int k = 0; k < 16; ++k) {
        TLineTextParams p;
        p.Text = k % 2 ? "Qy" : "7";
        p.Height = 0.5 + 0.37 * k;
        p.QuarterTurns = k % 4;
        p.MirrorH = k & 4;
        p.MirrorV = k & 8;
        p.Strength = k % 3;
        doc.FreistanzOffset = k % 3 == 1 ? -40 : 10 * k;
        CreateLineText(doc, l, TPoint(2000 + 290 * (k % 5), -2000 - 310 * (k / 5)), p);
    }
    l.push_back(MakeTrack({{2100, -2100}, {3000, -3000}}, 120));
    l.push_back(MakeTrack({{2050, -2500}, {3200, -2550}}, 0));
    auto brute = [&] { return SelectedRegionsUnion(l); };
    for (int pattern = 0; pattern < 40; ++pattern) {
        for (size_t i = 0; i < l.size(); ++i)
            l[i]->Selected = pattern == 0 || ((i * 7 + static_cast<size_t>(pattern) * 3) % 5 < 2) ? 1 : 0;
        if (pattern % 2) l[l.size() - 1 - static_cast<size_t>(pattern % 3)]->Selected = 0;
        EXPECT_EQ(doc.SelectionBounds(), brute()) << "pattern " << pattern;
    }
}

// A third pad naming one pad of a mutual pair: whatever order the pads come
// in, every twin link left names a pad that names it back.
TEST(LayoutDocument, TwinRepairLeavesNoOneSidedLink)
{
    for (int order = 0; order < 3; ++order) {
        TObjektList l;
        TObjekt* a = AddMarker(l, 1);
        TObjekt* b = AddMarker(l, 2);
        TObjekt* c = AddMarker(l, 3);
        a->Twin = b;
        b->Twin = a;
        c->Twin = b;
        std::rotate(l.begin(), l.begin() + order, l.end());
        EXPECT_TRUE(CheckTwinLinks(l)) << order;
        for (const auto& o : l) {
            if (o->Twin) {
                EXPECT_EQ(o->Twin->Twin, o.get()) << order;
            }
        }
        EXPECT_EQ(c->Twin, nullptr) << order;
    }
}

// The roster of selected objects keeps entries for objects deselected
// since it was taken; what it hands out is only what is selected now:
// one object, one of a group, a twin pair, and all but one of them.
TEST(LayoutDocument, SelectedObjekteLeavesOutWhatWasDeselectedSince)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    TObjektList& l = *doc.Objekte;
    for (int k = 0; k < 6; ++k) l.push_back(MakePad(TPoint(1000 * k, -1000)));
    l[2]->Groups = {5};
    l[3]->Groups = {5};
    l[4]->Twin = l[5].get();
    l[5]->Twin = l[4].get();
    const struct {
        const char* What;
        int Index;
        std::vector<int> Left;
    } steps[] = {
        {"a single object", 0, {1, 2, 3, 4, 5}},
        {"a group member, with its group", 3, {1, 4, 5}},
        {"a pad, with its twin", 5, {1}},
        {"the last one", 1, {}},
    };
    for (int i = 0; i < static_cast<int>(l.size()); ++i) doc.SelectObjekt(i, true);
    std::vector<int> got;
    doc.SelectedObjekte(got);
    ASSERT_EQ(got, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (const auto& s : steps) {
        SCOPED_TRACE(s.What);
        doc.SelectObjekt(s.Index, false);
        doc.SelectedObjekte(got);
        EXPECT_EQ(got, s.Left);
    }
}
