// What the commands on many objects invalidate: one rectangle, exactly the
// union of the objects' bounds, however each kind's bounds are worked out.
#include "ObjektTable.h"
#include "layout/board/ObjektGeometry.h"
#include "layout/board/ObjektList.h"
#include "layout/board/SelectionEdits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <tuple>

namespace {

struct TRepaintBoard : TTestBoard {
    std::vector<TRect> Rects;
    TRepaintBoard()
    {
        Doc.Zoom = 0.05;
        Doc.PaintSurface.Origin = [] { return TPoint(7, 9); };
        Doc.PaintSurface.InvalidateRect = [this](const TRect& R) { Rects.push_back(R); };
    }
    // The device rectangle that invalidating the board rectangle R gives.
    TRect Mapped(const TRect& R)
    {
        std::vector<TRect> kept;
        kept.swap(Rects);
        Doc.InvalidateBoardRect(R);
        const TRect r = Rects.at(0);
        Rects.swap(kept);
        return r;
    }
};

// Objects whose bounds the general code works out with its saturating
// arithmetic or special rules.
std::vector<TTableObjekt> OddObjekte()
{
    std::vector<TTableObjekt> v;
    auto add = [&v](std::string Name, std::unique_ptr<TObjekt> O) { v.push_back({std::move(Name), std::move(O)}); };
    add("track of negative width", MakeTrack({{100, 100}, {400, -200}}, -900));
    auto clearance = MakePad({300, 300}, 50, 20, 1, pfOblongV);
    clearance->Freistanz = -400;
    add("pad with a negative clearance", std::move(clearance));
    add("smd of odd and negative size", MakeSmd({-77, 55}, 101, -33));
    add("pad near the largest coordinate", MakePad({INT_MAX - 10, INT_MIN + 10}, 100, 40, 1, pfRectH));
    add("track near the limits", MakeTrack({{INT_MAX - 5, 0}, {INT_MIN + 5, 0}}, 80));
    add("area of one point", MakeArea({{900, 900}}, 20));
    add("ring with the inner radius outside", MakeRing(TPoint(2000, 2000), 100, 300, 30, 200));
    auto empty = std::make_unique<TObjekt>();
    InitLineText(*empty, TPoint(5000, 5000), "", 300, 1, 1, 0, 2, false, false);
    add("layout text without strokes", std::move(empty));
    return v;
}

TRect BoundsUnion(const TObjektList& List, size_t From = 0)
{
    TBoundsUnion u;
    for (size_t i = From; i < List.size(); ++i) u.Add(ObjektBounds(*List[i]));
    return u.R;
}

} // namespace

TEST(SelectionRepaint, DeletingInvalidatesTheUnionOfTheBoundsOfWhatGoes)
{
    std::vector<TTableObjekt> table = ObjektTable();
    for (TTableObjekt& t : OddObjekte()) table.push_back(std::move(t));
    // Each alone.
    for (const TTableObjekt& t : table) {
        TRepaintBoard b;
        b.Add(CopyObjekt(*t.O)).Selected = 1;
        const TRect expected = b.Mapped(ObjektBounds(*(*b.Doc.Objekte)[0]));
        DeleteSelected(b.Doc);
        ASSERT_EQ(b.Rects.size(), 1u) << t.Name;
        EXPECT_EQ(b.Rects[0], expected) << t.Name;
    }
    // All together, in table order and backwards: a ring inside what is
    // already covered adds nothing, one reaching out widens the rectangle.
    for (const bool backwards : {false, true}) {
        TRepaintBoard b;
        for (size_t k = 0; k < table.size(); ++k)
            b.Add(CopyObjekt(*table[backwards ? table.size() - 1 - k : k].O)).Selected = 1;
        const TRect expected = b.Mapped(BoundsUnion(*b.Doc.Objekte));
        DeleteSelected(b.Doc);
        ASSERT_EQ(b.Rects.size(), 1u);
        EXPECT_EQ(b.Rects[0], expected);
    }
}

TEST(SelectionRepaint, PastingInvalidatesWhatLostTheSelectionAndTheCopies)
{
    TRepaintBoard b;
    // A big pad first, so that most rings fall inside what is covered.
    b.Add(MakePad({1000, -500}, 2000, 40)).Selected = 1;
    for (TTableObjekt& t : ObjektTable()) b.Add(std::move(t.O)).Selected = 1;
    b.Add(MakeRing(TPoint(9000, 9000), 300, 200, 10, 80)).Selected = 1;
    b.Add(MakeSmd({-3000, 0}, 60, 60)); // not selected: not invalidated
    b.Doc.ObjekteChanged();
    CopySelection(b.Doc);
    const size_t n = b.Doc.Objekte->size();
    TBoundsUnion was;
    for (const auto& o : *b.Doc.Objekte)
        if (o->Selected) was.Add(ObjektBounds(*o));
    b.Rects.clear();
    PlaceClipboard(b.Doc, TPoint(700, -300), b.Doc.ActiveLayer);
    ASSERT_EQ(b.Doc.Objekte->size(), 2 * n - 1);
    TBoundsUnion all = was;
    all.Add(BoundsUnion(*b.Doc.Objekte, n));
    const TRect expected = b.Mapped(all.R);
    ASSERT_EQ(b.Rects.size(), 1u);
    EXPECT_EQ(b.Rects[0], expected);
}

// Selecting or deselecting everything hands every changed object's
// rectangle to the paint surface in one call (a window builds the area to
// repaint once); a surface that takes only single rectangles gets them
// one by one, the same rectangles.
TEST(SelectionRepaint, SelectAllAndDeselectAllInvalidateEveryObjectInOneCall)
{
    const auto sorted = [](std::vector<TRect> R) {
        std::sort(R.begin(), R.end(), [](const TRect& A, const TRect& B) {
            return std::tie(A.Left, A.Top, A.Right, A.Bottom) < std::tie(B.Left, B.Top, B.Right, B.Bottom);
        });
        return R;
    };
    for (const bool batched : {true, false}) {
        SCOPED_TRACE(batched);
        TRepaintBoard b;
        for (TTableObjekt& t : ObjektTable()) b.Add(std::move(t.O));
        b.Doc.ObjekteChanged();
        std::vector<TRect> expected;
        for (const auto& o : *b.Doc.Objekte) expected.push_back(b.Mapped(ObjektBounds(*o)));
        expected = sorted(expected);
        std::vector<std::vector<TRect>> calls;
        if (batched) b.Doc.PaintSurface.InvalidateRects = [&calls](const std::vector<TRect>& R) { calls.push_back(R); };
        for (const bool select : {true, false}) {
            calls.clear();
            b.Rects.clear();
            if (select) SelectAll(b.Doc, {1, 1, 1, 1});
            else b.Doc.DeselectAll();
            for (const auto& o : *b.Doc.Objekte) EXPECT_EQ(o->Selected, select ? 1 : 0);
            if (batched) {
                ASSERT_EQ(calls.size(), 1u);
                EXPECT_EQ(sorted(calls[0]), expected);
                EXPECT_TRUE(b.Rects.empty());
            } else {
                EXPECT_EQ(sorted(b.Rects), expected);
            }
        }
    }
}
