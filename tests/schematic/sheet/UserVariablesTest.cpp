// The user-variable rows and their block in the container: what is written,
// how entries merge into the rows, the question about a name already
// defined, and damaged blocks.
#include "ContainerTestSupport.h"
#include "platform/Messages.h"
#include "schematic/sheet/UserVariables.h"

using namespace ct;

namespace {

using TRows = std::vector<TUserVariableRow>;

class UserVariables : public ContainerFixture {};

QByteArray Written(const TUserVariables& G)
{
    TMemoryStream s;
    WriteUserVariables(s, G);
    return s.Data();
}

void ReadInto(TUserVariables& G, const QByteArray& B)
{
    TMemoryStream s(B);
    ReadUserVariables(s, G);
    EXPECT_EQ(s.Remaining(), 0);
}

TEST_F(UserVariables, BlockHoldsNamedRowsCutTo250)
{
    TUserVariables g;
    const std::string longValue(300, 'v');
    g.Rows = {{"Projekt", "Tavlo"}, {"", "no name"}, {"Lang", longValue}, {"Leer", ""}};
    const std::string cut = ("Lang|" + longValue).substr(0, 250);
    // The count, then per entry its length, the length byte and the text.
    const QByteArray block = LE32(3) + LE32(13) + Bytes({13}) + Chars("Projekt|Tavlo") + LE32(250) + Bytes({250}) +
                             Chars(cut) + LE32(5) + Bytes({5}) + Chars("Leer|");
    EXPECT_EQ(Hex(Written(g)), Hex(block));

    // Read back into an empty grid: the rows in order, the long one cut.
    TUserVariables back;
    ReadInto(back, block);
    EXPECT_EQ(back.Rows, (TRows{{"Projekt", "Tavlo"}, {"Lang", cut.substr(5)}, {"Leer", ""}}));

    // No named row: a count of 0, and the grid keeps its one data row.
    TUserVariables empty;
    EXPECT_EQ(Hex(Written(empty)), Hex(LE32(0)));
    ReadInto(empty, LE32(0));
    EXPECT_EQ(empty.Rows, TRows(1));
}

TEST_F(UserVariables, EntriesMergeRowByRow)
{
    struct Case {
        const char* What;
        TRows Before;
        std::vector<std::string> Entries;
        TRows After;
    };
    const Case cases[] = {
        {"into the empty row", {{}}, {"a|1", "b|2"}, {{"a", "1"}, {"b", "2"}}},
        {"behind named rows", {{"x", "9"}}, {"a|1"}, {{"x", "9"}, {"a", "1"}}},
        {"into an empty last row", {{"x", "9"}, {}}, {"a|1"}, {{"x", "9"}, {"a", "1"}}},
        {"without a bar skipped", {{}}, {"nobar", "c|"}, {{"c", ""}}},
        {"split at the first bar", {{}}, {"a|b|c"}, {{"a", "b|c"}}},
        {"same value asks nothing", {{"A", "1"}}, {"a|1"}, {{"A", "1"}}},
        {"nothing to merge", {{"x", "9"}, {}}, {}, {{"x", "9"}}},
    };
    for (const Case& c : cases) {
        TScriptedMessages msgs;
        TUserVariables g;
        g.Rows = c.Before;
        ReadInto(g, VarBlock(c.Entries));
        EXPECT_EQ(g.Rows, c.After) << c.What;
        EXPECT_TRUE(msgs.Shown().empty()) << c.What;
    }
}

TEST_F(UserVariables, NameDefinedInOtherCaseIsAskedAboutOnce)
{
    const struct {
        int Lang;
        TModalResult Answer;
        const char* Value;
        QString Text;
    } cases[] = {
        {0, mrNo, "X",
         QString::fromUtf8("Die Variable \"PROJEKT\" ist bereits definiert.\nSoll der neue Inhalt \"Y\" übernommen werden?")},
        {1, mrYes, "Y", QString::fromUtf8("The variable \"PROJEKT\" is already defined.\nReplace with the new content \"Y\" ?")},
        {2, mrNo, "X",
         QString::fromUtf8("La variable \"PROJEKT\" est déjà définie.\nRemplacer avec la nouvelle valeur \"Y\" ?")},
    };
    for (const auto& c : cases) {
        Language = static_cast<Byte>(c.Lang);
        TScriptedMessages msgs;
        msgs.Answer(c.Answer);
        TUserVariables g;
        g.Rows = {{"Projekt", "X"}, {"Datum", "1.1."}};
        ReadInto(g, VarBlock({"PROJEKT|Y"}));
        ASSERT_EQ(msgs.Shown().size(), 1u) << c.Lang;
        EXPECT_EQ(msgs.Shown()[0].Text, c.Text);
        EXPECT_EQ(msgs.Shown()[0].Title, "Tavlo");
        EXPECT_EQ(msgs.Shown()[0].Type, mtConfirmation);
        EXPECT_EQ(msgs.Shown()[0].Buttons, mbYesNo);
        // Either answer adds no row; the name keeps its spelling.
        EXPECT_EQ(g.Rows, (TRows{{"Projekt", c.Value}, {"Datum", "1.1."}})) << c.Lang;
        EXPECT_FALSE(MergeUserVariable(g, "datum", "1.1."));
        EXPECT_TRUE(MergeUserVariable(g, "Neu", "1"));
    }
    // Letters beyond ASCII match in either case as well.
    TScriptedMessages msgs;
    TUserVariables g;
    g.Rows = {{"Gr\xf6\xdf" "e", "1"}};
    EXPECT_FALSE(MergeUserVariable(g, "GR\xd6\xdf" "E", "2"));
    EXPECT_EQ(msgs.Shown().size(), 1u);
}

TEST_F(UserVariables, DamagedBlocksLeaveTheRowsAlone)
{
    const struct {
        const char* What;
        QByteArray Block;
    } bad[] = {
        {"negative count", LE32(-1)},
        {"huge count", LE32(0x7fffffff) + LE32(0) + Bytes({0})},
        {"negative length", LE32(1) + LE32(-1) + Bytes({0})},
        {"length above 255", LE32(1) + LE32(256) + Bytes({0}) + Chars(std::string(256, 'a'))},
        {"cut short", LE32(2) + LE32(3) + Bytes({3}) + Chars("a|b")},
        {"text missing", LE32(1) + LE32(3) + Bytes({3}) + Chars("a|")},
    };
    for (const auto& b : bad) {
        TUserVariables g;
        g.Rows = {{"x", "1"}};
        TMemoryStream s(b.Block);
        EXPECT_THROW(ReadUserVariables(s, g), EReadError) << b.What;
        EXPECT_EQ(g.Rows, (TRows{{"x", "1"}})) << b.What;
    }
    // A length byte beyond the entry's length does not reach past it; one
    // below it shortens the text.
    TUserVariables g;
    ReadInto(g, LE32(2) + LE32(3) + Bytes({200}) + Chars("a|1") + LE32(5) + Bytes({3}) + Chars("b|2xy"));
    EXPECT_EQ(g.Rows, (TRows{{"a", "1"}, {"b", "2"}}));

    g.ClearVariables();
    EXPECT_EQ(g.Rows, TRows(1));
    EXPECT_EQ(g.RowCount(), 2);
}

} // namespace

namespace {

TUserVariables Grid(TRows Rows)
{
    TUserVariables g;
    g.Rows = std::move(Rows);
    return g;
}

} // namespace

TEST_F(UserVariables, ExpandReplacesEverySpellingAndNeverLoops)
{
    const TUserVariables g = Grid({{"Projekt", "X"}, {"", "nameless"}, {"Selbst", "<selbst>!"}, {"\xC4nderung", "B"},
                                   {"Kette", "<projekt>"}});
    struct Case { const char* In; const char* Out; } cases[] = {
        {"<projekt> und <PROJEKT>", "X und X"},
        {"<Selbst>", "<selbst>!"},             // its own placeholder stays
        {"<\xE4NDERUNG>", "B"},                // accented letters in both cases
        {"<Kette>", "<projekt>"},               // rows apply in grid order
        {"<>", "<>"},
        {"<Projekt", "<Projekt"},
    };
    for (const Case& c : cases) EXPECT_EQ(g.ExpandVariables(c.In), c.Out) << c.In;
}

TEST_F(UserVariables, SortKeepsNamesWithTheirTextsAndDropsNamelessRows)
{
    TUserVariables g = Grid({{"beta", "2"}, {" ", "no name"}, {"Alpha", "eins\rzwei"}, {"", "text only"}, {"gamma", ""}});
    g.SortVariables();
    EXPECT_EQ(g.Rows, (TRows{{"Alpha", "eins\rzwei"}, {"beta", "2"}, {"gamma", ""}}));

    TUserVariables none = Grid({{"", "text"}, {"  ", ""}});
    none.SortVariables();
    EXPECT_EQ(none.Rows, (TRows{{"", ""}}));
}

TEST_F(UserVariables, TrimmedNamesFindDuplicatesOncePerPair)
{
    TUserVariables g = Grid({{" a ", "1"}, {"A", "2"}, {"b", ""}, {"\xE4", ""}, {"\xC4", ""}, {"a", "3"}, {"", ""}, {"", ""}});
    g.TrimNames();
    EXPECT_EQ(g.Rows[0].Name, "a");
    // a/A, a/a, A/a and the accented pair; empty names are no variables.
    EXPECT_EQ(g.DuplicateNames(), (std::vector<AnsiString>{"a", "a", "A", "\xE4"}));
}

TEST_F(UserVariables, RowsAddDeleteAndTrailingNamelessRows)
{
    TUserVariables g = Grid({{"a", "1"}});
    g.DeleteRow(0);
    EXPECT_EQ(g.Rows, (TRows{{"", ""}}));   // the only row is emptied, not removed

    g = Grid({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    g.DeleteRow(1);
    EXPECT_EQ(g.Rows, (TRows{{"a", "1"}, {"c", "3"}}));
    g.DeleteRow(7);
    EXPECT_EQ(g.Rows.size(), 2u);

    g = Grid({{"a", "1"}, {"", "x"}, {"", ""}});
    g.DropTrailingNameless();
    EXPECT_EQ(g.Rows, (TRows{{"a", "1"}}));
    g = Grid({{"", "x"}, {"", ""}});
    g.DropTrailingNameless();
    EXPECT_EQ(g.Rows, (TRows{{"", "x"}}));
}
