// Designator splitting for numbering and the highest number in use.
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/sheet/Sheet.h"
#include "schematic/sheet/SheetNumbering.h"

#include <gtest/gtest.h>

namespace {

// Builds a component numbered in one of two ways: automatic ones carry their designator in Prefix
// and Number, fixed ones in the label text. Prefix and Number are set in both cases, so a fixed
// component can hold values that contradict its label.
std::unique_ptr<TBauteil> Component(const std::string& Prefix, int Number, bool Auto, const std::string& Fixed = "")
{
    auto b = std::make_unique<TBauteil>();
    b->Symbol->Children.push_back(std::make_unique<TLPunkt>());
    b->Prefix = Prefix;
    b->AutoNumber = Auto ? 1 : 0;
    b->SetNumber(Number);
    if (!Auto) b->DesignatorLabel->SetText(Fixed);
    return b;
}

TEST(SheetNumbering, SplitsTrailingDigits)
{
    // Only digits at the very end count: "C1A" ends in a letter, so it stays whole with number 0,
    // while "12" leaves an empty prefix.
    struct {
        const char* In;
        const char* Prefix;
        std::int32_t Number;
    } cases[] = {
        {"IC12", "IC", 12},
        {"C1A", "C1A", 0},
        {"12", "", 12},
        {"", "", 0},
        {"R007", "R", 7},
        {"R2147483647", "R", 2147483647},
        // Beyond the Int32 range the number stays at the limit.
        {"R2147483648", "R", 2147483647},
        {"X99999999999999999999999", "X", 2147483647},
    };
    for (const auto& c : cases) {
        // Neither start value is an expected result, so a split that leaves an output untouched
        // fails, even for the empty string.
        AnsiString prefix = "junk";
        std::int32_t number = -5;
        SplitNumberedDesignator(c.In, prefix, number);
        EXPECT_EQ(prefix, c.Prefix) << c.In;
        EXPECT_EQ(number, c.Number) << c.In;
    }
}

TEST(SheetNumbering, ComponentSplitFollowsAutoNumbering)
{
    auto a = Component("R", 4, true);
    // The label must win over the stored R and 9, giving IC and 12.
    auto f = Component("R", 9, false, "IC12");
    AnsiString p;
    std::int32_t n = 0;
    TSheet::SplitDesignator(*a, p, n);
    EXPECT_EQ(p, "R");
    EXPECT_EQ(n, 4);
    TSheet::SplitDesignator(*f, p, n);
    EXPECT_EQ(p, "IC");
    EXPECT_EQ(n, 12);
}

TEST(SheetNumbering, MaxDesignatorNumberLooksAtTopLevelOnly)
{
    TSheet s;
    // 0 means no number in use, both on an empty sheet and for a prefix that no element has.
    EXPECT_EQ(s.MaxDesignatorNumber("R"), 0);
    s.Elements.push_back(Component("R", 3, true));
    s.Elements.push_back(Component("R", 0, false, "R7"));
    s.Elements.push_back(Component("C", 20, true));
    s.Elements.push_back(Component("r", 50, true));          // other case: another prefix
    s.Elements.push_back(Component("", 0, false, "R0"));     // fixed numbers below 1 do not count
    auto g = std::make_unique<TGruppe>();
    g->Children.push_back(Component("R", 99, true));
    s.Elements.push_back(std::move(g));
    // The fixed R7 beats the automatic 3; the grouped 99 would win if groups were opened.
    EXPECT_EQ(s.MaxDesignatorNumber("R"), 7);
    EXPECT_EQ(s.MaxDesignatorNumber("C"), 20);
    EXPECT_EQ(s.MaxDesignatorNumber("r"), 50);
    EXPECT_EQ(s.MaxDesignatorNumber("IC"), 0);
    s.Elements.push_back(Component("", 0, false, "R99999999999"));
    EXPECT_EQ(s.MaxDesignatorNumber("R"), 2147483647);
}

} // namespace
