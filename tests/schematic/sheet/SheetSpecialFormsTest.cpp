// The special forms laid into a rectangle: point counts, corners, the
// table's parts and labels, and the sine curve's control points.
#include "platform/Numerics.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Polygon.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Text.h"
#include "schematic/sheet/SheetSpecialForms.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<TFloatPoint> PointsOf(TElement& E)
{
    TPointPtrList list;
    E.GetPoints(list);
    std::vector<TFloatPoint> v;
    for (TFloatPoint* p : list) v.push_back(*p);
    return v;
}

std::vector<TFloatPoint> Laid(const TSpecialFormSettings& S, const TFloatRect& R)
{
    auto e = MakeSpecialForm(S);
    PlaceSpecialForm(S, *e, R);
    return PointsOf(*e);
}

double Dist(const TFloatPoint& A, double X, double Y) { return std::hypot(A.X - X, A.Y - Y); }

} // namespace

TEST(SpecialForms, PolygonsAndStarsAreRegularInTheSquareOnTheTopLeft)
{
    TSpecialFormSettings s;
    // A 20 mm wide pentagon: first corner 10 mm straight above the centre
    // of the square on the rectangle's top-left corner (not of the
    // rectangle); the line variant closes on its first point.
    for (bool polygon : {true, false}) {
        s.VieleckPolygon = polygon;
        auto e = MakeSpecialForm(s);
        EXPECT_EQ(e->TypeCode, polygon ? etPolygon : etPolyline);
        PlaceSpecialForm(s, *e, TFloatRect(100, 50, 300, 90));
        const auto p = PointsOf(*e);
        ASSERT_EQ(p.size(), polygon ? 5u : 6u);
        EXPECT_NEAR(p[0].X, 200, 1e-3);
        EXPECT_NEAR(p[0].Y, 50, 1e-3);
        for (const TFloatPoint& q : p) EXPECT_NEAR(Dist(q, 200, 150), 100, 1e-3);
        if (!polygon) {
            EXPECT_EQ(p[5], p[0]);
        }
    }

    // Dragged to the left: a negative radius mirrors the pentagon through
    // its centre, still regular (the first corner now straight below).
    s.VieleckPolygon = true;
    const auto m = Laid(s, TFloatRect(300, 50, 100, 90));
    ASSERT_EQ(m.size(), 5u);
    EXPECT_NEAR(m[0].X, 200, 1e-3);
    EXPECT_NEAR(m[0].Y, 50, 1e-3);
    for (const TFloatPoint& q : m) EXPECT_NEAR(Dist(q, 200, -50), 100, 1e-3);

    // A star alternates the inner radius (even points, here half depth)
    // with the outer one; point 0 lies straight below the centre.
    s.Page = 1;
    s.SternZacken = 4;
    s.SternZackenTiefe = 50;
    const auto star = Laid(s, TFloatRect(0, 0, 200, 10));
    ASSERT_EQ(star.size(), 8u);
    EXPECT_NEAR(star[0].X, 100, 1e-3);
    EXPECT_NEAR(star[0].Y, 150, 1e-3);
    for (size_t i = 0; i < star.size(); ++i) EXPECT_NEAR(Dist(star[i], 100, 100), i % 2 ? 100 : 50, 1e-3);
    s.SternPolygon = false;
    const auto open = Laid(s, TFloatRect(0, 0, 200, 10));
    ASSERT_EQ(open.size(), 9u);
    EXPECT_EQ(open[8], open[0]);
}

TEST(SpecialForms, ColumnLetters)
{
    const std::pair<int, const char*> cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {28, "AB"},
                                                 {52, "AZ"}, {53, "BA"}, {50, "AX"}};
    for (const auto& [column, letters] : cases) EXPECT_EQ(TableColumnLetters(column), letters) << column;
}

TEST(SpecialForms, TableHoldsLinesFrameAndCellTexts)
{
    TSpecialFormSettings s;
    s.Page = 2;
    // 1 x 1 without frame still gets the frame: the group is never empty.
    s.TabSpalten = s.TabZeilen = 1;
    s.TabRahmen = false;
    auto one = MakeSpecialForm(s);
    ASSERT_EQ(one->TypeCode, etGruppe);
    ASSERT_EQ(static_cast<TGruppe&>(*one).Children.size(), 1u);

    // 3 columns, 2 rows, framed, with texts: 2 vertical lines, 1
    // horizontal, the frame, then 6 texts column by column.
    s.TabSpalten = 3;
    s.TabZeilen = 2;
    s.TabRahmen = true;
    s.TabText = true;
    s.TabTextHoehe = 50;
    auto e = MakeSpecialForm(s);
    auto& g = static_cast<TGruppe&>(*e);
    ASSERT_EQ(g.Children.size(), 2u + 1u + 1u + 6u);
    // Dragged up and to the left: the lines keep the drag's ends, the texts
    // go by the normalized rectangle.
    PlaceSpecialForm(s, *e, TFloatRect(300, 200, 0, 0));
    const std::vector<std::vector<TFloatPoint>> lines = {
        {{200, 200}, {200, 0}}, {{100, 200}, {100, 0}}, {{300, 100}, {0, 100}},
        {{300, 200}, {0, 200}, {0, 0}, {300, 0}, {300, 200}}};
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(PointsOf(*g.Children[i]), lines[i]) << i;
    const char* labels[] = {"A1", "A2", "B1", "B2", "C1", "C2"};
    for (int i = 0; i < 6; ++i) {
        auto* t = dynamic_cast<TText*>(g.Children[4 + i].get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Text(), labels[i]);
        const int col = i / 2, row = i % 2;
        // min(100, 100) x 50 %; the box starts a tenth into the cell and
        // is centred in its height.
        EXPECT_EQ(Round(t->GetHeight()), 50);
        EXPECT_NEAR(t->Corners[0].X, col * 100 + 10, 0.01);
        EXPECT_NEAR(t->Corners[0].Y, row * 100 + 25, 0.01);
    }

    // Cells too small for it still get 0.5 mm texts; 28 columns end in AA
    // and AB.
    s.TabSpalten = 28;
    s.TabZeilen = 1;
    auto wide = MakeSpecialForm(s);
    PlaceSpecialForm(s, *wide, TFloatRect(0, 0, 56, 4));
    auto& w = static_cast<TGruppe&>(*wide);
    ASSERT_EQ(w.Children.size(), 27u + 1u + 28u);
    auto* last = dynamic_cast<TText*>(w.Children.back().get());
    auto* before = dynamic_cast<TText*>(w.Children[w.Children.size() - 2].get());
    ASSERT_TRUE(last && before);
    EXPECT_EQ(before->Text(), "AA1");
    EXPECT_EQ(last->Text(), "AB1");
    EXPECT_EQ(Round(last->GetHeight()), 5);
}

TEST(SpecialForms, SineCurveHasSixPointsPerWave)
{
    TSpecialFormSettings s;
    s.Page = 3;
    s.SinusSchwingungen = 3;
    const auto p = Laid(s, TFloatRect(0, 0, 120, 40));
    ASSERT_EQ(p.size(), 19u);
    // q = 10: each wave bulges up, then down, and ends on the middle line.
    const std::vector<TFloatPoint> first = {{0, 20}, {7.5f, 0}, {12.5f, 0}, {20, 20}, {27.5f, 40}, {32.5f, 40}, {40, 20}};
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(p[i], first[i]) << i;
    EXPECT_EQ(p[18], TFloatPoint(120, 20));
}
