// The main window's rules that need no window: its texts in the three
// languages, where an inserted sheet goes, the tools' hints, and which
// commands are enabled for a sheet.
#include "platform/Codec1252.h"
#include "schematic/app/MainWindowTexts.h"
#include "schematic/app/MenuState.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Text.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace tavlo;

// Language 0 is German, 1 English and 2 French. It is passed as an argument, so these checks do
// not touch the program's current language.
TEST(MainWindowTexts, NamesAndMessagesByLanguage)
{
    EXPECT_EQ(StartSheetName(0), QStringLiteral("Neues Blatt"));
    EXPECT_EQ(StartSheetName(1), QStringLiteral("New page"));
    EXPECT_EQ(StartSheetName(2), QStringLiteral("Nouvelle page"));
    EXPECT_EQ(LastSheetText(0), QStringLiteral("Das letzte Blatt kann nicht gelöscht werden."));
    EXPECT_EQ(LastSheetText(1), QStringLiteral("You can not delete the last page."));
    EXPECT_EQ(LastSheetText(2), QStringLiteral("Vous ne pouvez pas effacer la dernière page."));
    EXPECT_EQ(DeleteSheetQuestionText(QStringLiteral("X"), 0), QStringLiteral("Blatt \"X\" wirklich löschen?"));
    EXPECT_EQ(DeleteSheetQuestionText(QStringLiteral("X"), 1), QStringLiteral("Delete page \"X\" ?"));
    EXPECT_EQ(DeleteSheetQuestionText(QStringLiteral("X"), 2), QStringLiteral("Effacer page \"X\" ?"));
    // A bare carriage return parts the two lines of this message; a text broken with a newline
    // would not match.
    EXPECT_EQ(ColorDepthText(1),
              QStringLiteral("You should increase your color resolution,\rto prevend problems with the displayed colors."));
}

// The title carries the whole path, the question only the file name. An empty name drops the
// bracketed or quoted part altogether instead of showing it empty.
TEST(MainWindowTexts, DocumentNameShownAsOnDisk)
{
    EXPECT_EQ(TitleText(QString()), QStringLiteral("Tavlo 6.0"));
    EXPECT_EQ(TitleText(QStringLiteral("C:\\Plans\\Amp.TVL")), QStringLiteral("Tavlo 6.0 - [C:\\Plans\\Amp.TVL]"));
    // The question names the part after the last '/', '\' or ':'.
    const struct {
        // File and Text are UTF-8 bytes and are decoded before the comparison, so the umlauts
        // compare as characters. The first three rows each end their folder part with a different
        // separator: in "A:Amp.TVL" the colon is the only one, and "Amp.TVL" is left.
        const char* File;
        int Language;
        const char* Text;
    } cases[] = {
        {"C:\\Plans\\Amp.TVL", 0, "Änderungen in \"Amp.TVL\" speichern?"},
        {"/home/ute/Plans/Amp.TVL", 1, "Save changes to \"Amp.TVL\" ?"},
        {"A:Amp.TVL", 2, "Sauvegarder changement en \"Amp.TVL\" ?"},
        {"", 0, "Änderungen speichern?"},
        {"", 1, "Save changes?"},
        {"", 2, "Sauvegarder les changements ?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveQuestionText(QString::fromUtf8(c.File), c.Language), QString::fromUtf8(c.Text)) << c.File;
}

TEST(MainWindowTexts, SheetNamesAndTabs)
{
    const AnsiString name25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    // A copied name is held to 30 characters with its prefix: "Kopie von " takes 10 and leaves
    // room for 20 of the 25 letters, "Copy of " takes 8 and leaves room for 22.
    EXPECT_EQ(CopiedSheetName(name25, 0), "Kopie von ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(CopiedSheetName(name25, 1), "Copy of ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_EQ(CopiedSheetName("A", 2), "Copie de A");
    EXPECT_EQ(CutSheetName(std::string(40, 'x')).size(), 30u);
    // The index counts from 0 and the caption from 1, so 11 gives "12: ". With the last argument
    // false the name stands alone.
    EXPECT_EQ(TabCaption(0, "Netzteil", true), QStringLiteral("1: Netzteil"));
    EXPECT_EQ(TabCaption(11, "Netzteil", true), QStringLiteral("12: Netzteil"));
    // Sheet names are code-page bytes, so the caption has to convert them back for the umlaut and
    // the sharp s to show.
    EXPECT_EQ(TabCaption(0, QStringToAnsi(QStringLiteral("Größe")), false), QStringLiteral("Größe"));

    // The grid is given in tenths of a millimetre: 25 is 2.5 mm. The decimal mark follows the
    // default QLocale and the word follows the language argument, which is why the French label
    // below still has a point under the English locale.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(GridLabelText(25, 0), QStringLiteral("Raster: 2,5 mm"));
    QLocale::setDefault(QLocale(QLocale::English));
    EXPECT_EQ(GridLabelText(10, 1), QStringLiteral("Grid:   1.0 mm"));
    EXPECT_EQ(GridLabelText(100, 2), QStringLiteral("Grille:   10.0 mm"));
    // The default locale belongs to the whole process; without this line later tests would run
    // with the English one.
    QLocale::setDefault(QLocale::c());
}

TEST(MainWindowTexts, InsertPositions)
{
    // A document of 4 sheets; the page field counts from 1.
    EXPECT_EQ(InsertTargetIndex(TInsertChoice::First, 3, 4), 0);
    // The result counts from 0 and may equal the sheet count, which puts the new sheet behind the
    // last one. First and Last ignore the page field, here 3.
    EXPECT_EQ(InsertTargetIndex(TInsertChoice::Last, 3, 4), 4);
    EXPECT_EQ(InsertTargetIndex(TInsertChoice::Before, 1, 4), 0);
    EXPECT_EQ(InsertTargetIndex(TInsertChoice::After, 4, 4), 4);
    // Page n has index n - 1, so Before yields n - 1 and After yields n: after page 2 the new
    // sheet takes index 2.
    EXPECT_EQ(InsertTargetIndex(TInsertChoice::After, 2, 4), 2);
}

TEST(MainWindowTexts, ToolButtonsSelectModesAndHints)
{
    // No fixed offset turns a tag into a mode: tag 3 gives 2, tags 4 and 5 give 4 and 3, and from
    // tag 11 on the two are equal. A new button therefore needs its own pair here.
    const std::map<int, int> modes = {{0, 0}, {2, 1}, {3, 2},  {4, 4},  {5, 3},   {6, 5},
                                      {7, 6}, {8, 7}, {9, 8}, {10, 9}, {11, 11}, {12, 12}};
    for (const auto& [tag, mode] : modes) EXPECT_EQ(ToolModeOfTag(tag), mode) << tag;
    EXPECT_EQ(ToolModeOfTag(1), -1);   // no button has Tag 1
    auto [h1, h2] = ToolModeHints(2, 1);
    EXPECT_EQ(h1, QStringLiteral("Rectangle: Click startpoint, draw rectangle, release mousebutton"));
    EXPECT_EQ(h2, QStringLiteral("<Ctrl> forces square, <Shift> disables snap to grid, <Space> = zoom"));
    EXPECT_TRUE(ToolModeHints(7, 0).second.isEmpty());   // the zoom tool has no second line
    EXPECT_EQ(ToolModeHints(12, 2).second, QStringLiteral("<Shift> désactive capture grille, <Espace> = zoom"));
}

namespace {

// Makes the states searchable by control name. The tests read the map with at(), which throws for
// an unknown name, so a renamed or dropped control fails the test instead of passing as disabled.
std::map<std::string, bool> States(const TMenuCounts& C)
{
    std::map<std::string, bool> m;
    for (const TControlState& s : MenuEnabledStates(C)) m[s.Name] = s.Enabled;
    return m;
}

// The list takes ownership; the returned pointer stays good as long as the element is in the list.
TText* AddText(TElementList& L, const char* Text, const char* Link, bool Selected)
{
    auto t = std::make_unique<TText>();
    t->SetText(Text);
    t->LinkTarget = Link;
    t->Selected = Selected;
    TText* raw = t.get();
    L.push_back(std::move(t));
    return raw;
}

} // namespace

TEST(MenuState, SheetCommandsAndUndo)
{
    TSheet s;
    // With an empty sheet that is the document's only one, there is nowhere to move it, nothing to
    // select and nothing to undo.
    auto one = States(CountMenuState(s, 1, false, true));
    for (const char* n : {"Blattnachlinks1", "Blattnachrechts2", "Blatteinsnachlinks2", "Blatteinsnachrechts1", "Undo",
                          "TB_Redo", "Allesmarkieren1", "TB_Paste", "TB_Cut", "TB_Delete"})
        EXPECT_FALSE(one.at(n)) << n;
    // The undo step is taken before the element is added, so that it holds the empty sheet and
    // there is a state to go back to.
    s.PushUndo();
    s.Elements.push_back(std::make_unique<TLPunkt>());
    // With two sheets both directions are enabled for the same sheet; its position in the document
    // is not passed in and plays no part.
    auto two = States(CountMenuState(s, 2, true, true));
    for (const char* n : {"Blattnachlinks1", "Blattnachrechts2", "Blatteinsnachlinks2", "Blatteinsnachrechts1", "Undo",
                          "TB_Undo", "Allesmarkieren1", "ZoomElemente1", "TB_Paste", "Einfgen1"})
        EXPECT_TRUE(two.at(n)) << n;
    EXPECT_FALSE(two.at("Redo"));
    // Redo was still disabled above because nothing had been undone; this step is what makes it
    // available.
    s.Undo();
    EXPECT_TRUE(States(CountMenuState(s, 2, false, true)).at("TB_Redo"));
}

TEST(MenuState, SelectionCounts)
{
    TSheet s;
    auto b = std::make_unique<TBauteil>();
    b->Symbol->Children.push_back(std::make_unique<TLPunkt>());
    b->Selected = 1;
    s.Elements.push_back(std::move(b));
    // One selected component can be dissolved, copied and rotated. Grouping stays off for a single
    // element, and ungrouping stays off because a component does not count as a group.
    auto sel = States(CountMenuState(s, 1, false, true));
    EXPECT_TRUE(sel.at("Bauteilauflsen1"));
    EXPECT_TRUE(sel.at("BauteilBiboCopy"));
    EXPECT_TRUE(sel.at("TB_Rotieren"));
    EXPECT_FALSE(sel.at("TB_GruppEin"));
    EXPECT_FALSE(sel.at("TB_GruppAus"));
    // The selection is unchanged; the last argument alone switches this command off.
    EXPECT_FALSE(States(CountMenuState(s, 1, false, false)).at("BauteilBiboCopy"));

    auto g = std::make_unique<TGruppe>();
    g->Children.push_back(std::make_unique<TLPunkt>());
    g->Selected = 1;
    g->Background = 1;
    s.Elements.push_back(std::move(g));
    // The component is still selected, so two elements now count. That turns grouping and aligning
    // on and dissolving the component off, while the group among them enables ungrouping.
    auto two = States(CountMenuState(s, 1, false, true));
    EXPECT_FALSE(two.at("Bauteilauflsen1"));
    EXPECT_TRUE(two.at("TB_GruppEin"));
    EXPECT_TRUE(two.at("TB_Ausrichten"));
    EXPECT_TRUE(two.at("Gruppeauflsen2"));
    EXPECT_TRUE(two.at("Formblattentfernen1"));

    // A marked magnet line alone can be deleted.
    TSheet m;
    m.VMagnetLines.push_back(std::make_unique<THilfsl_V>());
    m.VMagnetLines[0]->Marked = 1;
    // The marked line is not in Elements, so it counts for deleting but not for copying.
    auto lines = States(CountMenuState(m, 1, false, true));
    EXPECT_TRUE(lines.at("Loeschen1"));
    EXPECT_FALSE(lines.at("Kopieren1"));
}

TEST(MenuState, FollowLinkWantsExactlyOneLinkedText)
{
    TSheet s;
    AddText(s.Elements, "A", "B", true);
    AddText(s.Elements, "C", "D", true);
    // Two linked texts leave it open which link to follow, so the command is off until one of them
    // is deselected.
    EXPECT_FALSE(States(CountMenuState(s, 1, false, true)).at("LinkFolgen1"));
    s.Elements[1]->Selected = 0;
    EXPECT_TRUE(States(CountMenuState(s, 1, false, true)).at("LinkFolgen1"));

    // Inside a group, when no text at the top qualifies; a hyperlink text
    // counts as well.
    TSheet g;
    // The group and the text in it are both selected. The text has no link target and qualifies by
    // its web address alone.
    auto grp = std::make_unique<TGruppe>();
    AddText(grp->Children, "www.example.com", "", true);
    grp->Selected = 1;
    g.Elements.push_back(std::move(grp));
    EXPECT_TRUE(States(CountMenuState(g, 1, false, true)).at("LinkFolgen1"));
}
