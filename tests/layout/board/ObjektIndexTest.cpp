// The board index answers exactly what a look at every object's bounds
// answers, and stays true to the board by the rules of HACKING.md.
#include "ObjektTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

bool Holds(const TRect& B, TPoint P) { return P.X >= B.Left && P.X <= B.Right && P.Y >= B.Top && P.Y <= B.Bottom; }
bool Touch(const TRect& A, const TRect& B)
{
    return A.Left <= B.Right && B.Left <= A.Right && A.Top <= B.Bottom && B.Top <= A.Bottom;
}

std::vector<int> EveryObjektAt(const TObjektList& L, TPoint P)
{
    std::vector<int> out;
    for (size_t i = 0; i < L.size(); ++i)
        if (Holds(ObjektBounds(*L[i]), P)) out.push_back(static_cast<int>(i));
    return out;
}

std::vector<int> EveryBoundsAt(const std::vector<TRect>& Bounds, TPoint P)
{
    std::vector<int> out;
    for (size_t i = 0; i < Bounds.size(); ++i)
        if (Holds(Bounds[i], P)) out.push_back(static_cast<int>(i));
    return out;
}

std::vector<int> EveryObjektIn(const TObjektList& L, const TRect& R)
{
    std::vector<int> out;
    for (size_t i = 0; i < L.size(); ++i)
        if (Touch(ObjektBounds(*L[i]), R)) out.push_back(static_cast<int>(i));
    return out;
}

// The table spread over a board, twice over at other places, plus objects
// too large for the cells but not for the coarse ones (a long track, a
// pour), objects the grid cannot hold: a huge area, damaged coordinates, a
// track with one point (no bounds).
void FillBoard(TObjektList& L)
{
    for (int copy = 0; copy < 3; ++copy) {
        int k = 0;
        for (TTableObjekt& t : ObjektTable()) {
            ObjektMove(*t.O, (k % 12) * 700 + copy * 333, -(k / 12) * 600 - copy * 1777);
            L.push_back(std::move(t.O));
            ++k;
        }
    }
    L.push_back(MakeTrack({{0, -13000}, {9000, -100}}));
    L.push_back(MakeArea({{2000, -9000}, {6000, -9000}, {6000, -6500}, {2000, -6500}}, 20));
    L.push_back(MakeArea({{-5000, -20000}, {30000, -20000}, {30000, 5000}}, 20));
    auto far = MakePad(TPoint(INT_MAX - 5, INT_MIN + 5), 100, 40);
    L.push_back(std::move(far));
    L.push_back(MakeTrack({{100, 100}}));
}

// Sets the handler for a stale index to throw, for the duration of a test.
struct TThrowOnStale {
    TThrowOnStale() { ObjektIndexStale = [](const char* M) { throw std::runtime_error(M); }; }
    ~TThrowOnStale() { ObjektIndexStale = Saved; }
    void (*Saved)(const char*) = ObjektIndexStale;
};

// The union of every object's bounds, measured the plain way.
TRect UnionOfBounds(const TObjektList& l)
{
    TRect u = ObjektBounds(*l.front());
    for (const auto& o : l) {
        const TRect b = ObjektBounds(*o);
        u = TRect(std::min(u.Left, b.Left), std::min(u.Top, b.Top), std::max(u.Right, b.Right),
                  std::max(u.Bottom, b.Bottom));
    }
    return u;
}

} // namespace

TEST(ObjektIndex, SameCandidatesAsLookingAtEveryObject)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    FillBoard(*doc.Objekte);
    const TObjektList& l = *doc.Objekte;
    std::vector<TRect> bounds;
    for (const auto& o : l) bounds.push_back(ObjektBounds(*o));
    std::vector<int> got;
    int found = 0;
    for (int y = -14000; y <= 1000; y += 181)
        for (int x = -1000; x <= 9000; x += 173) {
            const TPoint p(x, y);
            doc.ObjekteAt(p, got);
            ASSERT_EQ(got, EveryBoundsAt(bounds, p)) << x << "," << y;
            found += static_cast<int>(got.size());
        }
    EXPECT_GT(found, 3000);
    for (const TPoint p : {TPoint(INT_MAX - 5, INT_MIN + 5), TPoint(100, 100), TPoint(INT_MIN, INT_MAX)}) {
        doc.ObjekteAt(p, got);
        EXPECT_EQ(got, EveryObjektAt(l, p));
    }
    for (const TRect& r : {TRect(0, -3000, 2500, -100), TRect(-100000, -100000, 100000, 100000), TRect(5, 5, 5, 5),
                           TRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), TRect(7000, -200, 7001, -199)}) {
        doc.ObjekteIn(r, got);
        EXPECT_EQ(got, EveryObjektIn(l, r)) << r.Left << "," << r.Top;
    }
    for (size_t i = 0; i < l.size(); ++i) EXPECT_EQ(doc.IndexedBounds(static_cast<int>(i)), ObjektBounds(*l[i]));
}

TEST(ObjektIndex, FollowsEditsByTheRules)
{
    TThrowOnStale guard;
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    FillBoard(*doc.Objekte);
    TObjektList& l = *doc.Objekte;
    std::vector<int> got;
    auto check = [&](const char* What) {
        for (const TPoint p : {TPoint(150, -40), TPoint(1234, -567), TPoint(60000, 60000), TPoint(2500, -2500)}) {
            doc.ObjekteAt(p, got);
            EXPECT_EQ(got, EveryObjektAt(l, p)) << What;
        }
        for (const TRect& r : {TRect(0, -3000, 2500, -100), TRect(3000, -9000, 5000, -5000), TRect(5200, -700, 5300, -600)}) {
            doc.ObjekteIn(r, got);
            EXPECT_EQ(got, EveryObjektIn(l, r)) << What;
        }
    };
    check("built");
    // Told by index or by object.
    ObjektMove(*l[5], 60000 - l[5]->X, 60000 - l[5]->Y);
    doc.ObjektChanged(5);
    check("ObjektChanged by index");
    ObjektMove(*l[6], 10, 10);
    doc.ObjektChanged(l[6].get());
    check("ObjektChanged by object");
    // Repainting an object is enough.
    ObjektRotate90(*l[7], TPoint(0, 0));
    doc.InvalidateObjekt(7, l);
    check("InvalidateObjekt");
    // The long track (coarse cells) moved, and moved to where the cells hold it.
    const int track = static_cast<int>(l.size()) - 5;
    ASSERT_EQ(l[static_cast<size_t>(track)]->Points.size(), 2u);
    ObjektMove(*l[static_cast<size_t>(track)], 1300, -500);
    doc.ObjektChanged(track);
    check("the long track moved");
    l[static_cast<size_t>(track)]->Points[1] = TPoint(l[static_cast<size_t>(track)]->Points[0].X + 300, -12000);
    doc.ObjektChanged(track);
    check("the long track shortened");
    // Every undo snapshot starts afresh; so do undo and redo.
    doc.SaveUndo();
    ObjektMirrorX(*l[8], TPoint(3000, 0));
    check("after SaveUndo");
    ASSERT_TRUE(doc.Undo());
    check("after Undo");
    ASSERT_TRUE(doc.Redo());
    check("after Redo");
    // Objects appended at the end and removed from the end.
    l.push_back(MakePad(TPoint(2500, -2500)));
    check("appended");
    l.pop_back();
    check("removed at the end");
    // Objects replaced in the middle of the list.
    l[3] = MakePad(TPoint(150, -40));
    l[4] = MakePad(TPoint(1234, -567));
    doc.ObjekteChanged();
    check("replaced");
    // Another board, another index.
    const int other = doc.AddBoardEntry(NewPlatine());
    doc.MakeBoardCurrent(other);
    doc.ObjekteAt(TPoint(150, -40), got);
    EXPECT_TRUE(got.empty());
}

// The union of all bounds is kept through updates rather than worked out
// anew: objects moved inside, out to widen it, off its edge to narrow it,
// and appended; a query over exactly the old or new union then takes all
// or only what it touches, as a look at every object does.
TEST(ObjektIndex, UnionOfAllBoundsFollowsUpdates)
{
    TThrowOnStale guard;
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    TObjektList& l = *doc.Objekte;
    for (int k = 0; k < 40; ++k) l.push_back(MakePad(TPoint((k % 8) * 1000, -(k / 8) * 1000)));
    std::vector<int> got;
    auto unionOf = [&l] { return UnionOfBounds(l); };
    TRect before = unionOf();
    const struct {
        const char* What;
        int Index, DX, DY;
    } moves[] = {
        {"inside", 10, 100, -100},           {"inside, selection only", 11, 0, 0},
        {"out to the right", 12, 20000, 0}, {"back in from the right edge", 12, -20000, 0},
        {"the corner object inwards", 0, 500, -500}, {"the bottom row upwards", 35, 0, 3000},
        {"out below", 20, 0, -9000},         {"out at the top left", 1, -4000, 4000},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.What);
        ObjektMove(*l[static_cast<size_t>(m.Index)], m.DX, m.DY);
        l[static_cast<size_t>(m.Index)]->Selected = m.DX == 0 && m.DY == 0;
        doc.InvalidateObjekt(m.Index, l);
        const TRect now = unionOf();
        for (const TRect& r : {before, now}) {
            doc.ObjekteIn(r, got);
            EXPECT_EQ(got, EveryObjektIn(l, r));
        }
        before = now;
    }
    l.push_back(MakePad(TPoint(-30000, 30000)));
    doc.ObjekteIn(before, got);
    EXPECT_EQ(got, EveryObjektIn(l, before));
    EXPECT_EQ(doc.SpatialIndex().AllBounds(), unionOf());
}

TEST(ObjektIndex, TheSanitizerBuildCatchesAnEditNobodyReported)
{
#ifdef TM_CHECKED
    TThrowOnStale guard;
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    FillBoard(*doc.Objekte);
    std::vector<int> got;
    doc.ObjekteAt(TPoint(0, 0), got);
    ObjektMove(*(*doc.Objekte)[2], 500, 0);   // and no word to the index
    EXPECT_THROW(
        {
            // The check walks the board a stretch per query.
            for (int i = 0; i < 100; ++i) doc.ObjekteAt(TPoint(0, 0), got);
        },
        std::runtime_error);
#else
    GTEST_SKIP() << "checked in the sanitizer build only";
#endif
}

TEST(ObjektIndex, SelectionFollowsGroupsAndTwins)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    TObjektList& l = *doc.Objekte;
    for (int i = 0; i < 6; ++i) l.push_back(MakePad(TPoint(i * 500, 0), 100, 40, i % 2 ? 3 : 1));
    l[0]->Twin = l[1].get();
    l[1]->Twin = l[0].get();
    ObjektAddGroup(*l[0], 4);
    ObjektAddGroup(*l[2], 4);
    doc.SelectObjekt(2, true);
    EXPECT_EQ(l[0]->Selected + l[1]->Selected + l[2]->Selected, 3);   // the group and a member's twin
    EXPECT_EQ(l[3]->Selected + l[4]->Selected + l[5]->Selected, 0);
    // Grouping more objects: the index hears of it through the repaint.
    for (auto& o : l) o->Selected = 0;
    l[4]->Selected = l[5]->Selected = l[2]->Selected = 1;
    doc.GroupSelection();
    for (auto& o : l) o->Selected = 0;
    doc.SelectObjekt(5, true);
    EXPECT_EQ(l[2]->Selected + l[4]->Selected + l[5]->Selected, 3);
    EXPECT_EQ(l[0]->Selected, 0);   // left in the inner group only
}

// An object that alone holds one edge of the union, moved inward, takes
// that edge in with it, whichever of the four edges it is.
TEST(ObjektIndex, UnionShrinksWhenTheObjectHoldingAnEdgeMovesIn)
{
    const struct {
        const char* Edge;
        TPoint At;
        int DX, DY;
    } arms[] = {
        {"left", TPoint(0, -1000), 300, 0},
        {"right", TPoint(2000, -1000), -300, 0},
        {"top", TPoint(1000, 0), 0, -300},
        {"bottom", TPoint(1000, -2000), 0, 300},
    };
    for (const auto& arm : arms) {
        SCOPED_TRACE(arm.Edge);
        TThrowOnStale guard;
        TLayoutDocument doc;
        AddCurrentBoard(doc);
        TObjektList& l = *doc.Objekte;
        // A cross: each arm holds one edge, with the other three inside.
        l.push_back(MakePad(TPoint(1000, -1000)));
        for (const auto& a : arms) l.push_back(MakePad(a.At));
        const int i = static_cast<int>(&arm - arms) + 1;
        auto unionOf = [&l] { return UnionOfBounds(l); };
        const TRect before = unionOf();
        ASSERT_EQ(doc.SpatialIndex().AllBounds(), before);
        ObjektMove(*l[static_cast<size_t>(i)], arm.DX, arm.DY);
        doc.InvalidateObjekt(i, l);
        const TRect after = unionOf();
        ASSERT_FALSE(after == before);
        EXPECT_EQ(doc.SpatialIndex().AllBounds(), after);
    }
}
