// The component search: what it finds and in which order, showing a found
// component, changing a value in the list, and rows whose component is gone.
#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "schematic/app/Form1.h"
#include "schematic/app/Suchen.h"
#include "schematic/app/SuchenRules.h"
#include "TavloProgramTest.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/sheet/Sheet.h"
#include "shared/widgets/TabSet.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStatusBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// A component with a fixed designator, a value and a body at X, appended to
// List (the sheet's own list unless given).
TBauteil* AddComponent(TSheet& S, const AnsiString& Designator, const AnsiString& Value, float X = 100,
                       TElementList* List = nullptr)
{
    auto b = std::make_unique<TBauteil>();
    auto r = std::make_unique<TRechteck>();
    r->SetRect(TFloatRect(X, 100, X + 60, 140));
    b->Symbol->Children.push_back(std::move(r));
    b->Prefix = Designator;
    b->DesignatorLabel->SetTextFont(Designator, b->DesignatorLabel->Font, 30, false);
    b->DesignatorLabel->SetPosition(TFloatPoint(X, 70));
    b->ValueLabel->SetTextFont(Value, b->ValueLabel->Font, 30, false);
    b->ValueLabel->SetPosition(TFloatPoint(X, 150));
    S.InstallHooks(b.get());
    TBauteil* raw = b.get();
    (List ? *List : S.Elements).push_back(std::move(b));
    return raw;
}

std::vector<AnsiString> Designators(const std::vector<TFoundRow>& Rows)
{
    std::vector<AnsiString> out;
    for (const TFoundRow& r : Rows) out.push_back(r.Designator);
    return out;
}

TEST(FindComponents, FiltersAndOrder)
{
    TSheet s;
    AddComponent(s, "R12", "10k");
    AddComponent(s, "R1", "4k7");
    AddComponent(s, "C1", "100n");
    AddComponent(s, "R10", "10k");
    AddComponent(s, "R2", "10K");
    AddComponent(s, "R11", "10k")->InPartsList = 0;
    auto g = std::make_unique<TGruppe>();
    AddComponent(s, "R3", "1k", 100, &g->Children);
    s.Elements.push_back(std::move(g));
    const std::vector<TSearchSheet> sheets{{&s, QStringLiteral("Blatt1")}};
    struct {
        const char* Bez;
        const char* Wert;
        std::vector<AnsiString> Found;
    } cases[] = {
        // Every component of the parts list, those in groups too.
        {"", "", {"C1", "R1", "R2", "R3", "R10", "R12"}},
        // Anywhere in the text, letter case counting.
        {"R1", "", {"R1", "R10", "R12"}},
        {"r1", "", {}},
        {"", "10k", {"R10", "R12"}},
        {"", "k", {"R1", "R3", "R10", "R12"}},
        {"R1", "10k", {"R10", "R12"}},
        {"2", "", {"R2", "R12"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Designators(FindComponents(sheets, c.Bez, c.Wert)), c.Found) << c.Bez << " / " << c.Wert;

    const std::vector<TFoundRow> rows = FindComponents(sheets, "R12", "");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Value, "10k");
    EXPECT_EQ(rows[0].Sheet, QStringLiteral("Blatt1"));
    EXPECT_EQ(rows[0].SheetSerial, s.Serial);
    EXPECT_EQ(rows[0].ComponentSerial, static_cast<TBauteil*>(s.Elements[0].get())->Serial);
}

// Equal designators keep the order of the sheets given; a filter is cut to
// 255 characters, as long as a label's text can be.
TEST(FindComponents, TiesInSheetOrderAndLongFilters)
{
    TSheet a, b;
    AddComponent(b, "R1", "second");
    AddComponent(a, "R1", "first");
    AddComponent(a, "R1", "third");
    const std::vector<TFoundRow> rows = FindComponents({{&a, "A"}, {&b, "B"}}, "R1", "");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Value, "first");
    EXPECT_EQ(rows[1].Value, "third");
    EXPECT_EQ(rows[2].Value, "second");

    const AnsiString longest(255, 'A');
    AddComponent(a, longest, "long");
    EXPECT_EQ(FindComponents({{&a, "A"}}, longest + "ZZZ", "").size(), 1u);
    EXPECT_TRUE(FindComponents({{&a, "A"}}, longest.substr(1) + "Z", "").empty());
}

// The designator's display text is worked out anew before it is compared.
TEST(FindComponents, DesignatorDisplayTextRecomputed)
{
    TSheet s;
    TBauteil* k = AddComponent(s, "R<page>", "1k");
    s.OnElementNotify = [](TElement* E) {
        auto* t = static_cast<TText*>(E);
        if (t->Text() == "R<page>") t->DisplayText = "R7";
    };
    EXPECT_EQ(k->DesignatorLabel->DisplayText, "R<page>");
    EXPECT_EQ(Designators(FindComponents({{&s, "A"}}, "R7", "")), std::vector<AnsiString>{"R7"});
}

// ---------------------------------------------------------------- the window

using ComponentSearch = TavloProgramTest;

// Two sheets: R2, R12 and C1 on the first, R1 on the second.
void FillDocument(TForm1& F)
{
    F.AddSheet("Zwei");
    AddComponent(*F.Sheets[0], "R12", "10k", 100);
    AddComponent(*F.Sheets[0], "R2", "4k7", 300);
    AddComponent(*F.Sheets[0], "C1", "100n", 500);
    AddComponent(*F.Sheets[1], "R1", "1k", 1500);
    F.SetTabIndex(0);
}

std::vector<QString> Column(const TF_Suchen& W, int Col)
{
    std::vector<QString> out;
    for (int r = 0; r < W.RowCount(); ++r)
        out.push_back(Col == 0 ? W.RowDesignator(r) : Col == 1 ? W.RowValue(r) : W.RowSheet(r));
    return out;
}

TEST_F(ComponentSearch, SearchesAllSheetsOrTheCurrentOne)
{
    const char* const found[] = {" Gefunden: 4 Bauteile", " Found: 4 components", " Trouvé(s): 4 composant(s)"};
    for (int lang : {0, 1, 2}) {
        SetLanguage(lang);
        TForm1 f;
        FillDocument(f);
        f.TB_SucheClick();
        TF_Suchen& w = *f.F_Suchen;
        w.Button1Click();
        EXPECT_EQ(Column(w, 0), (std::vector<QString>{"C1", "R1", "R2", "R12"}));
        EXPECT_EQ(Column(w, 2), (std::vector<QString>{f.Blatt_Tabs->tabText(0), "Zwei", f.Blatt_Tabs->tabText(0),
                                                      f.Blatt_Tabs->tabText(0)}));
        EXPECT_EQ(w.StatusBar1->currentMessage(), QString::fromUtf8(found[lang]));
        w.CB_All->setChecked(false);
        f.SetTabIndex(1);
        w.Button1Click();
        EXPECT_EQ(Column(w, 0), std::vector<QString>{"R1"});
        // Shown again, the window starts with an empty list.
        w.hide();
        f.TB_SucheClick();
        EXPECT_EQ(w.RowCount(), 0);
        EXPECT_TRUE(w.StatusBar1->currentMessage().isEmpty());
        w.hide();
    }
}

TEST_F(ComponentSearch, DoubleClickShowsTheComponentOnItsSheet)
{
    TForm1 f;
    FillDocument(f);
    f.CurrentSheet->SetZoom(0.5f);
    TBauteil* r1 = static_cast<TBauteil*>(f.Sheets[1]->Elements[0].get());
    TBauteil* c1 = static_cast<TBauteil*>(f.Sheets[0]->Elements[2].get());
    c1->SetSelected(true);
    f.TB_SucheClick();
    TF_Suchen& w = *f.F_Suchen;
    w.Button1Click();
    w.SetCurrentRow(1);   // R1
    w.LB_FoundDblClick();
    EXPECT_EQ(f.TabIndex(), 1);
    EXPECT_EQ(f.CurrentSheet, f.Sheets[1]);
    EXPECT_FLOAT_EQ(f.CurrentSheet->Zoom, 0.5f);
    EXPECT_TRUE(r1->Selected);
    EXPECT_TRUE(f.CurrentSheet->FrameShown);
    EXPECT_FALSE(c1->Selected);
    // The release ending the double click opens no value edit.
    const int inValue = w.LB_Found->header()->sectionSize(0) + 10;
    w.LB_FoundMouseUp(Qt::LeftButton, inValue, 5);
    EXPECT_EQ(w.EditRow(), -1);
    w.hide();
}

TEST_F(ComponentSearch, RowsOfDeletedComponentsOrSheets)
{
    const char* const gone[] = {"Das Bauteil ist nicht mehr vorhanden.", "The component does not exist.",
                                "Le composant n´existe pas."};
    for (int lang : {0, 1, 2}) {
        SetLanguage(lang);
        TForm1 f;
        FillDocument(f);
        f.TB_SucheClick();
        TF_Suchen& w = *f.F_Suchen;
        w.Button1Click();
        // R2 deleted and another component made in its place; R1's sheet
        // deleted.
        f.Sheets[0]->Elements.erase(f.Sheets[0]->Elements.begin() + 1);
        AddComponent(*f.Sheets[0], "R2", "4k7", 300);
        f.DeleteSheet(1);
        TScriptedMessages m;
        for (int row : {2, 1}) {
            w.SetCurrentRow(row);
            w.LB_FoundDblClick();
        }
        ASSERT_EQ(m.Shown().size(), 2u);
        for (const TMessageRequest& r : m.Shown()) {
            EXPECT_EQ(r.Text, QString::fromUtf8(gone[lang]));
            EXPECT_EQ(r.Title, QStringLiteral("Tavlo"));
            EXPECT_EQ(r.Type, mtInformation);
        }
        for (const auto& e : f.Sheets[0]->Elements) EXPECT_FALSE(e->Selected);
        w.hide();
    }
}

// ---------------------------------------------------------------- value edit

struct ValueEdit : ComponentSearch {
    std::unique_ptr<TForm1> F;
    TF_Suchen* W = nullptr;
    void SetUp() override
    {
        ComponentSearch::SetUp();
        F = std::make_unique<TForm1>();
        FillDocument(*F);
        F->TB_SucheClick();
        W = F->F_Suchen;
        W->Button1Click();   // C1, R1, R2, R12
    }
    void TearDown() override
    {
        W->hide();
        F.reset();
        ComponentSearch::TearDown();
    }
    TBauteil* Component(int Sheet, int Index) const
    {
        return static_cast<TBauteil*>(F->Sheets[static_cast<size_t>(Sheet)]->Elements[static_cast<size_t>(Index)].get());
    }
    // A release over the value column of the current row.
    void ClickValue(int Row)
    {
        W->SetCurrentRow(Row);
        W->LB_FoundMouseUp(Qt::LeftButton, W->LB_Found->header()->sectionSize(0) + 10, 5);
    }
};

TEST_F(ValueEdit, OpensOverTheValueColumnOnly)
{
    ClickValue(2);
    EXPECT_EQ(W->EditRow(), 2);
    EXPECT_FALSE(W->Edit->isHidden());
    EXPECT_EQ(W->Edit->text(), QStringLiteral("4k7"));
    EXPECT_EQ(W->Edit->x(), W->LB_Found->header()->sectionSize(0) + 8);
    EXPECT_EQ(W->Edit->width(), W->LB_Found->header()->sectionSize(1) - 3);
    // A release over the designator column hides it.
    W->LB_FoundMouseUp(Qt::LeftButton, 5, 5);
    EXPECT_EQ(W->EditRow(), -1);
    EXPECT_TRUE(W->Edit->isHidden());
}

TEST_F(ValueEdit, ChangedValueIsOneUndoStep)
{
    TEditor& sheet = *F->Sheets[0];
    TBauteil* r2 = Component(0, 1);
    const size_t undo = sheet.UndoSnapshots.size();
    ClickValue(2);
    W->Edit->setText(QStringLiteral("47k"));
    W->HideEdit();
    EXPECT_EQ(r2->ValueLabel->Text(), "47k");
    EXPECT_EQ(W->RowValue(2), QStringLiteral("47k"));
    EXPECT_EQ(sheet.UndoSnapshots.size(), undo + 1);
    sheet.Undo();
    EXPECT_EQ(Component(0, 1)->ValueLabel->Text(), "4k7");
}

// Left unchanged, the edit writes nothing back: the row holds what the
// label shows, not the placeholders it was made from.
TEST_F(ValueEdit, UnchangedOrEscapedEditChangesNothing)
{
    TEditor& sheet = *F->Sheets[0];
    TBauteil* r2 = Component(0, 1);
    r2->ValueLabel->SetText("<Wert>");
    r2->ValueLabel->DisplayText = "4k7";
    ClickValue(2);
    W->HideEdit();
    ClickValue(2);
    W->Edit->setText(QStringLiteral("typed"));
    W->EditKeyDown(Qt::Key_Escape);
    EXPECT_TRUE(W->Edit->isHidden());
    EXPECT_EQ(W->RowValue(2), QStringLiteral("4k7"));
    EXPECT_EQ(r2->ValueLabel->Text(), "<Wert>");
    EXPECT_TRUE(sheet.UndoSnapshots.empty());
}

TEST_F(ValueEdit, UpAndDownMoveTheEditWithinTheList)
{
    ClickValue(0);
    W->EditKeyDown(Qt::Key_Up);
    EXPECT_EQ(W->EditRow(), 0);
    // Moving on leaves the value typed on the row before.
    W->Edit->setText(QStringLiteral("220n"));
    W->EditKeyDown(Qt::Key_Down);
    EXPECT_EQ(W->EditRow(), 1);
    EXPECT_EQ(W->CurrentRow(), 1);
    EXPECT_EQ(W->Edit->text(), QStringLiteral("1k"));
    EXPECT_EQ(Component(0, 2)->ValueLabel->Text(), "220n");
    for (int i = 0; i < 5; ++i) W->EditKeyDown(Qt::Key_Down);
    EXPECT_EQ(W->EditRow(), 3);
    EXPECT_EQ(W->Edit->text(), QStringLiteral("10k"));
    W->EditKeyDown(Qt::Key_Up);
    EXPECT_EQ(W->EditRow(), 2);
}

// The timer hides the edit once the current row is another; what was typed
// goes to the row it was typed on.
TEST_F(ValueEdit, TimerHidesTheEditWhenTheRowChanges)
{
    ClickValue(3);
    W->Timer1Timer();
    EXPECT_EQ(W->EditRow(), 3);
    W->Edit->setText(QStringLiteral("12k"));
    W->SetCurrentRow(0);
    W->Timer1Timer();
    EXPECT_EQ(W->EditRow(), -1);
    EXPECT_EQ(Component(0, 0)->ValueLabel->Text(), "12k");
    EXPECT_EQ(Component(0, 2)->ValueLabel->Text(), "100n");
}

} // namespace
