// Renumbering a sheet: the order of the cells, fixed designators skipped,
// components in groups and off the sheet, a run over two sheets, and
// numbers at the Integer limit.
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/sheet/Sheet.h"
#include "schematic/sheet/SheetPlaceholders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// A component whose centre is At: a junction dot, labels hidden.
TBauteil* Add(TElementList& List, const std::string& Prefix, TFloatPoint At, const std::string& Fixed = "")
{
    auto b = std::make_unique<TBauteil>();
    auto dot = std::make_unique<TLPunkt>();
    dot->Centre = At;
    b->Symbol->Children.push_back(std::move(dot));
    b->Prefix = Prefix;
    b->DesignatorShown = 0;
    b->ValueShown = 0;
    b->AutoNumber = Fixed.empty() ? 1 : 0;
    b->SetNumber(0);
    if (!Fixed.empty()) b->DesignatorLabel->SetText(Fixed);
    TBauteil* p = b.get();
    List.push_back(std::move(b));
    return p;
}

} // namespace

TEST(SheetAutoNumber, FixedDesignatorsAreSkippedInOneUndoStep)
{
    TSheet s;
    Add(s.Elements, "R", {100, 100}, "R1");
    TBauteil* a = Add(s.Elements, "R", {200, 100});
    TBauteil* b = Add(s.Elements, "R", {300, 100});
    TAutoNumList next;
    s.AutoNumberComponents(next);
    EXPECT_EQ(a->DesignatorLabel->Text(), "R2");
    EXPECT_EQ(b->DesignatorLabel->Text(), "R3");
    EXPECT_EQ(s.UndoSnapshots.size(), 1u);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].Prefix, "R");
    EXPECT_EQ(next[0].Next, 4);
}

// Band 100 (10 mm): the first column is finished before the second
// begins, the first row before the second; a centre on an edge (x = 100,
// y = 300) belongs to the cell visited first, which then takes its
// components in list order; one off the sheet comes after all cells.
TEST(SheetAutoNumber, CellsAreVisitedInColumnsOrRows)
{
    struct TCase {
        Byte Order;
        std::vector<int> Numbers;   // of the components below, in list order
    };
    const TCase cases[] = {
        {1, {4, 1, 3, 2}},
        {2, {4, 2, 1, 3}},
        {0, {1, 2, 3, 4}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Order));
        TSheet s;
        s.NumberingOrder = c.Order;
        s.NumberingBand = 100;
        std::vector<TBauteil*> k = {
            Add(s.Elements, "X", {-50, 50}),   // off the sheet
            Add(s.Elements, "X", {50, 300}),    // on the edge of rows 2 and 3
            Add(s.Elements, "X", {150, 40}),
            Add(s.Elements, "X", {100, 250}),  // on the edge of columns 0 and 1
        };
        if (c.Order == 0) k[0]->Symbol->MoveBy({100, 0});   // on the sheet for the whole-sheet order
        TAutoNumList next;
        s.AutoNumberComponents(next);
        for (size_t i = 0; i < k.size(); ++i) EXPECT_EQ(k[i]->Number, c.Numbers[i]) << i;
    }
}

TEST(SheetAutoNumber, RunContinuesPerPrefixOverSheetsAndGroups)
{
    TSheet first, second;
    Add(first.Elements, "R", {10, 10});
    Add(first.Elements, "C", {20, 10});
    auto g = std::make_unique<TGruppe>();
    TBauteil* inGroup = Add(g->Children, "R", {30, 10});
    first.Elements.push_back(std::move(g));
    TBauteil* r = Add(second.Elements, "R", {10, 10});
    TBauteil* c = Add(second.Elements, "C", {20, 10});
    TAutoNumList next;
    first.AutoNumberComponents(next);
    second.AutoNumberComponents(next);
    EXPECT_EQ(inGroup->Number, 2);
    EXPECT_EQ(r->Number, 3);
    EXPECT_EQ(c->Number, 2);
}

TEST(SheetAutoNumber, NumbersSaturateAtTheIntegerLimit)
{
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    TSheet s;
    Add(s.Elements, "R", {10, 10}, "R2147483647");
    TBauteil* a = Add(s.Elements, "R", {20, 10});
    TAutoNumList next = {{"R", max}};
    s.AutoNumberComponents(next);   // must end although every number is taken
    EXPECT_EQ(a->Number, max);
    EXPECT_EQ(next[0].Next, max);
}

// The bar follows every cell, those without components too: after cell r
// of n it shows round(r / n x 100), each value once.
TEST(SheetAutoNumber, ProgressFollowsEveryCell)
{
    TSheet s;
    s.SheetWidth = s.SheetHeight = 20;   // 2 x 2 bands: 3 x 3 cells
    s.NumberingBand = 100;
    s.NumberingOrder = 2;
    TBauteil* r = Add(s.Elements, "R", {150, 50});    // cell (1, 0), the second visited
    std::vector<int> seen;
    TAutoNumList next;
    s.AutoNumberComponents(next, [&](int P) {
        // Cell 1 is numbered before the bar passes it.
        EXPECT_EQ(r->Number, P >= 11 ? 1 : 0) << P;
        seen.push_back(P);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 11, 22, 33, 44, 56, 67, 78, 89}));

    // A4 landscape at band 500: 7 x 5 cells, 35 values; at band 100 there
    // are 31 x 22 cells and the bar takes every value from 0 to 100. Both
    // orders, components or none.
    struct TCase {
        int Band;
        Byte Order;
        bool Parts;
        size_t Values;
        int Last;
    } cases[] = {{500, 1, false, 35, 97}, {500, 2, true, 35, 97}, {100, 1, true, 101, 100}, {100, 2, false, 101, 100}};
    for (const TCase& c : cases) {
        TSheet a4;
        a4.SheetWidth = 297;
        a4.SheetHeight = 210;
        a4.NumberingBand = c.Band;
        a4.NumberingOrder = c.Order;
        if (c.Parts) {
            Add(a4.Elements, "R", {2900, 2000});
            Add(a4.Elements, "R", {1234, 567});
            Add(a4.Elements, "R", {1240, 560});
        }
        seen.clear();
        a4.AutoNumberComponents(next, [&seen](int P) { seen.push_back(P); });
        EXPECT_EQ(seen.size(), c.Values) << c.Band;
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
        EXPECT_EQ(seen.front(), 0);
        EXPECT_EQ(seen.back(), c.Last);
    }
}

TEST(SheetAutoNumber, RectNumbersOnlyWhatIsNotNumberedYet)
{
    TSheet s;
    TBauteil* done = Add(s.Elements, "R", {10, 10});
    TBauteil* in = Add(s.Elements, "R", {50, 50});
    TBauteil* out = Add(s.Elements, "R", {150, 50});
    done->Mark = 1;
    TAutoNumList next = {{"R", 5}};
    s.NumberComponentsInRect(TFloatRect(0, 0, 100, 100), TSheet::CollectComponents(s.Elements), next);
    EXPECT_EQ(done->Number, 0);
    EXPECT_EQ(in->Number, 5);
    EXPECT_EQ(in->Mark, 1);
    EXPECT_EQ(out->Number, 0);
    EXPECT_EQ(next[0].Next, 6);
}

// A component that keeps its number keeps its label untouched, unless the
// label does not read as prefix and number at a whole height: then it is
// laid out anew as any renumbered one.
TEST(SheetAutoNumber, KeptNumbersLayOutOnlyLabelsThatAreOff)
{
    TSheet s;
    TBauteil* kept = Add(s.Elements, "R", {100, 100});
    TBauteil* edited = Add(s.Elements, "R", {200, 100});
    TBauteil* stretched = Add(s.Elements, "C", {300, 100});
    TAutoNumList first;
    s.AutoNumberComponents(first);
    ASSERT_EQ(kept->DesignatorLabel->Text(), "R1");
    ASSERT_EQ(stretched->DesignatorLabel->Text(), "C1");

    edited->DesignatorLabel->SetText("R7");   // typed over, number still 2
    stretched->DesignatorLabel->ScaleToHeight(stretched->DesignatorLabel->GetHeight() + 0.4);
    int changes = 0;
    const TElementNotify counter = [&](TElement*) { ++changes; };
    kept->DesignatorLabel->OnTextChange = counter;
    const auto keptCorners = kept->DesignatorLabel->Corners;
    TAutoNumList again;
    s.AutoNumberComponents(again);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(kept->DesignatorLabel->Corners, keptCorners);
    EXPECT_EQ(edited->DesignatorLabel->Text(), "R2");
    const double h = stretched->DesignatorLabel->GetHeight();
    EXPECT_EQ(h, std::nearbyint(h));
    EXPECT_EQ(stretched->DesignatorLabel->Text(), "C1");
}

// A component that keeps its number but whose label shows the page number
// in front, or showed it until the option was switched off, gets its
// display text and box anew: the sheet renumbered need not be in view, and
// the label is saved as it was last laid out.
TEST(SheetAutoNumber, KeptNumbersFollowThePageNumberOption)
{
    struct TCase {
        Byte Before, After;
        const char* Shown;
    };
    const TCase cases[] = {{0, 1, "1R1"}, {1, 0, "R1"}};
    const Byte saved = ComponentsWithPageNumber;
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.After));
        TSheet s;
        TPlaceholderContext context;
        context.Sheets = {&s};
        s.OnElementNotify = [&](TElement* E) {
            if (auto* t = dynamic_cast<TText*>(E)) UpdateDisplayText(*t, context, &s);
        };
        TBauteil* b = Add(s.Elements, "R", {100, 100});
        s.InstallHooks(b);
        ComponentsWithPageNumber = c.Before;
        TAutoNumList first;
        s.AutoNumberComponents(first);
        ASSERT_EQ(b->DesignatorLabel->Text(), "R1");
        const float width = b->DesignatorLabel->Corners[1].X - b->DesignatorLabel->Corners[0].X;

        ComponentsWithPageNumber = c.After;
        TAutoNumList again;
        s.AutoNumberComponents(again);
        EXPECT_EQ(b->DesignatorLabel->DisplayText, c.Shown);
        const float now = b->DesignatorLabel->Corners[1].X - b->DesignatorLabel->Corners[0].X;
        EXPECT_EQ(now > width, c.After == 1);
    }
    ComponentsWithPageNumber = saved;
}

// In every order: a component whose label already shows the number it is
// due keeps it only while no fixed designator, wherever in the list, reads
// the same; the undo step holds the sheet as it was, whether written by
// the renumbering or taken when a change began; every auto-numbered
// component ends marked, none with a fixed designator.
TEST(SheetAutoNumber, KeptNumbersGiveWayToFixedOnesAndUndoHoldsTheSheetBefore)
{
    for (const Byte order : {Byte(0), Byte(1), Byte(2)}) {
        for (const bool changeBegun : {false, true}) {
            SCOPED_TRACE(std::to_string(order) + (changeBegun ? " change begun" : ""));
            TSheet s;
            s.NumberingOrder = order;
            TBauteil* a = Add(s.Elements, "R", {100, 100});
            auto g = std::make_unique<TGruppe>();
            TBauteil* b = Add(g->Children, "R", {100, 200});
            s.Elements.push_back(std::move(g));
            TAutoNumList first;
            s.AutoNumberComponents(first);
            ASSERT_EQ(a->DesignatorLabel->Text(), "R1");
            ASSERT_EQ(b->DesignatorLabel->Text(), "R2");
            TBauteil* fixed = Add(s.Elements, "R", {300, 300}, "R1");
            s.ClearUndo();

            TMemoryStream before;
            before.WriteByte(ComponentsWithPageNumber);
            s.SaveElements(before, false);
            s.SaveMagnetLines(before);
            if (changeBegun) s.BeginChange();
            TAutoNumList again;
            s.AutoNumberComponents(again);
            EXPECT_EQ(a->DesignatorLabel->Text(), "R2");
            EXPECT_EQ(b->DesignatorLabel->Text(), "R3");
            EXPECT_EQ(fixed->DesignatorLabel->Text(), "R1");
            EXPECT_EQ(std::vector<int>({a->Mark, b->Mark, fixed->Mark}), std::vector<int>({1, 1, 0}));
            ASSERT_EQ(s.UndoSnapshots.size(), 1u);
            EXPECT_EQ(s.UndoSnapshots[0]->Data(), before.Data());
            s.Undo();
            EXPECT_EQ(static_cast<TBauteil*>(s.Elements[0].get())->DesignatorLabel->Text(), "R1");
        }
    }
}
