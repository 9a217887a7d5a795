// Display texts: page data, designators with the page number, file names,
// user variables, the library copy modes, the 255-character cut, time and
// date in two locales, and finding the sheet of a text while the lists
// change under the index.
#include "platform/Codec1252.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Text.h"
#include "schematic/sheet/SheetPlaceholders.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Three sheets named "Eins", "Zwei", "Drei" whose texts report to one
// context, as the main window's sheets do.
class Placeholders : public ::testing::Test {
protected:
    std::array<TSheet, 3> Sheet;
    TSheet Library;   // a sheet outside the document, as the library panel
    TPlaceholderContext C;
    TUserVariables Variables;

    void SetUp() override
    {
        const char* names[] = {"Eins", "Zwei", "Drei"};
        for (size_t i = 0; i < Sheet.size(); ++i) {
            Sheet[i].SheetName = names[i];
            C.Sheets.push_back(&Sheet[i]);
            Wire(Sheet[i]);
        }
        Wire(Library);
        C.PageCount = 3;
        C.CurrentIndex = 0;
        C.Variables = &Variables;
    }
    void TearDown() override
    {
        ComponentsWithPageNumber = 0;
        LibraryCopyMode = 0;
        DocumentFileName.clear();
        ComponentPageName.clear();
    }
    void Wire(TSheet& S)
    {
        S.OnElementNotify = [this, &S](TElement* E) { UpdateDisplayText(static_cast<TText&>(*E), C, &S); };
    }
    // A text typed on S (hooks first, as the sheets make their elements).
    TText* AddText(TSheet& S, const AnsiString& Typed)
    {
        auto t = std::make_unique<TText>();
        S.InstallHooks(t.get());
        TText* p = t.get();
        S.Elements.push_back(std::move(t));
        p->SetText(Typed);
        return p;
    }
    // A component with designator Typed on S, inside a group when Grouped.
    TBauteil* AddComponent(TSheet& S, const AnsiString& Typed, bool Grouped = false)
    {
        auto b = std::make_unique<TBauteil>();
        S.InstallHooks(b.get());
        TBauteil* p = b.get();
        if (Grouped) {
            auto g = std::make_unique<TGruppe>();
            g->Children.push_back(std::move(b));
            S.Elements.push_back(std::move(g));
        } else {
            S.Elements.push_back(std::move(b));
        }
        p->DesignatorLabel->SetText(Typed);
        return p;
    }
    void Refresh(TText* T) { UpdateDisplayText(*T, C); }
};

TEST_F(Placeholders, PageDataOnTheSecondOfThreeSheets)
{
    TText* t = AddText(Sheet[1], "<PAGENO>/<PAGECOUNT> <pageno> <PageName> <PAGENO>");
    EXPECT_EQ(t->DisplayText, "2/3 2 Zwei 2");
    EXPECT_EQ(t->Text(), "<PAGENO>/<PAGECOUNT> <pageno> <PageName> <PAGENO>");
    // The component editor shows the page of the component being edited.
    C.IsComponentEditor = true;
    ComponentPageName = "Netzteil";
    Refresh(t);
    EXPECT_EQ(t->DisplayText, "2/3 2 Netzteil 2");
}

TEST_F(Placeholders, DesignatorsCarryThePageNumberWhenAsked)
{
    TBauteil* top = AddComponent(Sheet[2], "R1");
    TBauteil* grouped = AddComponent(Sheet[0], "C7", true);
    TText* plain = AddText(Sheet[2], "R1");
    EXPECT_EQ(top->DesignatorLabel->DisplayText, "R1");
    ComponentsWithPageNumber = 1;
    for (TText* t : {top->DesignatorLabel.get(), grouped->DesignatorLabel.get(), plain}) Refresh(t);
    EXPECT_EQ(top->DesignatorLabel->DisplayText, "3R1");
    EXPECT_EQ(grouped->DesignatorLabel->DisplayText, "1C7");
    EXPECT_EQ(plain->DisplayText, "R1");   // not a designator label
    ComponentsWithPageNumber = 0;
    Refresh(top->DesignatorLabel.get());
    EXPECT_EQ(top->DesignatorLabel->DisplayText, "R1");
}

TEST_F(Placeholders, FileNameAndFolderAsOnDisk)
{
    struct TCase {
        const char* Document;
        const char* Name;
        const char* Folder;
    };
    const TCase cases[] = {
        {"", "", ""},   // not saved yet
        {"/home/Anna/Pläne/Netzteil.TVL", "Netzteil.TVL", "/home/Anna/Pläne/"},
        {"C:\\Daten\\Plan.TVL", "Plan.TVL", "C:\\Daten\\"},
        {"D:Plan.TVL", "Plan.TVL", "D:"},
        {"Plan.tvl", "Plan.tvl", ""},
    };
    TText* t = AddText(Sheet[0], "x");
    for (const TCase& k : cases) {
        DocumentFileName = QString::fromUtf8(k.Document);
        t->SetText("[<FILENAME>|<filepath>]");
        EXPECT_EQ(t->DisplayText, "[" + QStringToAnsi(QString::fromUtf8(k.Name)) + "|" +
                                      QStringToAnsi(QString::fromUtf8(k.Folder)) + "]")
            << k.Document;
    }
}

// Table order: a user variable's value holding the page count is expanded
// because the count comes after the variables; one holding a time does not
// come back to the time. Unknown names stay.
TEST_F(Placeholders, VariablesInTableOrderAndUnknownNamesKept)
{
    Variables.Rows = {{"Firma", "ACME <PAGECOUNT>"}, {"Zeit", "<TIME>"}};
    TText* t = AddText(Sheet[0], "<firma> <ZEIT> <Unbekannt> <VERSION> <>");
    EXPECT_EQ(t->DisplayText, "ACME 3 <TIME> <Unbekannt> Tavlo 6.0 <>");
}

TEST_F(Placeholders, LongExpansionIsCutTo255)
{
    Variables.Rows = {{"x", AnsiString(200, 'a')}};
    TText* t = AddText(Sheet[0], "<x><x>");
    EXPECT_EQ(t->DisplayText, AnsiString(255, 'a'));
}

// A text on no sheet (a library entry) keeps its placeholders, except while
// it is copied into the library, when the current sheet's page is used;
// while a library component is edited every text shows as typed.
TEST_F(Placeholders, LibraryCopyModes)
{
    const AnsiString typed = "<PAGENO> <PAGENAME> <PAGECOUNT>";
    TText* entry = AddText(Library, typed);
    EXPECT_EQ(entry->DisplayText, typed);
    TText* unplaced = new TText;   // made by a sheet, not yet in its list
    std::unique_ptr<TText> own(unplaced);
    Sheet[1].InstallHooks(unplaced);
    unplaced->SetText(typed);
    EXPECT_EQ(unplaced->DisplayText, typed);

    C.CurrentIndex = 1;
    LibraryCopyMode = 1;
    Refresh(entry);
    EXPECT_EQ(entry->DisplayText, "2 Zwei 3");
    TText* onSheet = AddText(Sheet[2], typed);
    EXPECT_EQ(onSheet->DisplayText, "3 Drei 3");   // its own sheet wins

    LibraryCopyMode = 2;
    Refresh(onSheet);
    EXPECT_EQ(onSheet->DisplayText, typed);
    LibraryCopyMode = 0;
    Refresh(onSheet);
    EXPECT_EQ(onSheet->DisplayText, "3 Drei 3");
}

TEST_F(Placeholders, TimeAndDateInTwoLocales)
{
    C.Clock = [] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); };
    struct TCase {
        QLocale Locale;
        const char* Shown;
    };
    const TCase cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "14:05:09 07.03.26"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "2:05:09 PM 3/7/26"},
    };
    TText* t = AddText(Sheet[0], "x");
    for (const TCase& k : cases) {
        C.Locale = k.Locale;
        t->SetText("<Time> <DATE>");
        EXPECT_EQ(t->DisplayText, k.Shown) << k.Locale.name().toStdString();
    }
}

// The index remembers where elements lie; moved, shifted and removed
// elements must still give the answer a walk over the lists gives.
TEST_F(Placeholders, SheetOfAnElementFollowsTheLists)
{
    TText* a = AddText(Sheet[0], "a");
    TBauteil* k = AddComponent(Sheet[0], "R1", true);
    AddText(Sheet[0], "b");
    const TElement* label = k->DesignatorLabel.get();
    EXPECT_EQ(SheetIndexOfElement(label, C, &Sheet[0]), 0);
    EXPECT_EQ(SheetIndexOfElement(a, C, &Sheet[0]), 0);

    // Shifted within its list: the remembered position is stale.
    Sheet[0].Elements.insert(Sheet[0].Elements.begin(), std::make_unique<TText>());
    EXPECT_EQ(SheetIndexOfElement(label, C, &Sheet[0]), 0);
    // Moved to another sheet's list (the hint is now wrong).
    auto moved = std::move(Sheet[0].Elements[1]);
    Sheet[0].Elements.erase(Sheet[0].Elements.begin() + 1);
    Sheet[2].Elements.push_back(std::move(moved));
    EXPECT_EQ(SheetIndexOfElement(a, C, &Sheet[0]), 2);
    EXPECT_EQ(SheetIndexOfElement(a, C), 2);
    // Out of its group: on no sheet any more.
    TElementList& group = static_cast<TGruppe&>(*Sheet[0].Elements[1]).Children;
    auto out = std::move(group.front());
    group.clear();
    EXPECT_EQ(SheetIndexOfElement(label, C, &Sheet[0]), -1);
    Sheet[1].Elements.push_back(std::move(out));
    EXPECT_EQ(SheetIndexOfElement(label, C, &Sheet[0]), 1);
    // The library panel's elements are on no sheet.
    EXPECT_EQ(SheetIndexOfElement(AddText(Library, "x"), C, &Library), -1);
}

// While a document is read, a text of the sheet being read sees that
// sheet's page and name and the file's page count.
TEST_F(Placeholders, TextsOfTheSheetBeingRead)
{
    TSheet reading;
    reading.SheetName = "Neu";
    Wire(reading);
    C.LoadingSheet = &reading;
    C.LoadingIndex = 4;
    C.PageCount = 7;
    TText* t = AddText(reading, "<PAGENO>/<PAGECOUNT> <PAGENAME>");
    EXPECT_EQ(t->DisplayText, "5/7 Neu");
}

} // namespace
