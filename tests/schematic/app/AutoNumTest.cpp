// Renumbering across sheets from the main window (the picker and the
// options answered by script), the page-number option for designators, and
// the display texts of a document as it is read.
#include "schematic/app/AutoNumDlg.h"
#include "schematic/app/Form1.h"
#include "TavloProgramTest.h"
#include "schematic/editor/SmallDialogs.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Text.h"
#include "shared/widgets/TabSet.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

using namespace tavlo;

namespace {

using AutoNum = TavloProgramTest;

// An auto-numbered component with prefix R and number N whose centre is X
// (one row, so that every order takes them from left to right).
TBauteil* AddResistor(TEditor& S, float X, int N)
{
    auto b = std::make_unique<TBauteil>();
    auto dot = std::make_unique<TLPunkt>();
    dot->Centre = TFloatPoint(X, 500);
    b->Symbol->Children.push_back(std::move(dot));
    b->Prefix = "R";
    b->AutoNumber = 1;
    S.InstallHooks(b.get());
    b->SetNumber(N);
    TBauteil* p = b.get();
    S.Elements.push_back(std::move(b));
    return p;
}

std::vector<AnsiString> Designators(const std::vector<TBauteil*>& Parts)
{
    std::vector<AnsiString> d;
    for (const TBauteil* b : Parts) d.push_back(b->DesignatorLabel->Text());
    return d;
}

// Three sheets: four resistors on the first, two (R7, R9) on the second,
// two (R1, R2) on the third.
struct TDocument {
    std::vector<TBauteil*> Parts[3];
    explicit TDocument(TForm1& F)
    {
        F.AddSheet("Zwei");
        F.AddSheet("Drei");
        F.SetTabIndex(0);
        for (int k = 0; k < 4; ++k) Parts[0].push_back(AddResistor(*F.Sheets[0], 100.f + 100 * k, 0));
        Parts[1] = {AddResistor(*F.Sheets[1], 100, 7), AddResistor(*F.Sheets[1], 200, 9)};
        Parts[2] = {AddResistor(*F.Sheets[2], 100, 1), AddResistor(*F.Sheets[2], 200, 2)};
    }
};

// Answers the picker: selects the items Chosen (after checking what was
// proposed), OK.
TDialogService::Handler Pick(std::vector<int> Chosen, std::vector<bool>* Proposed = nullptr)
{
    return [Chosen, Proposed](QDialog& D) {
        auto& p = dynamic_cast<TAutoNumDlg&>(D);
        if (Proposed) *Proposed = p.Selection();
        p.B_KeineClick();
        for (int i : Chosen) p.LB_Seiten->item(i)->setSelected(true);
        return mrOk;
    };
}

// Answers the options with an order (button name) and band (mm), noting
// what was proposed.
TDialogService::Handler Options(QRadioButton* TAutoNum2Dlg::*Order, int Band, QString* ProposedOrder = nullptr,
                                int* ProposedBand = nullptr, int Result = mrOk)
{
    return [=](QDialog& D) {
        auto& o = dynamic_cast<TAutoNum2Dlg&>(D);
        for (QRadioButton* b : {o.RB_Keine, o.RB_Hoch, o.RB_Links})
            if (b->isChecked() && ProposedOrder) *ProposedOrder = b->objectName();
        if (ProposedBand) *ProposedBand = o.SE_Raster->value();
        (o.*Order)->setChecked(true);
        o.SE_Raster->setValue(Band);
        return Result;
    };
}

} // namespace

// Sheets 1 and 3 of three: the first becomes R1 to R4 and the third goes on
// with R5; the second keeps its numbers but takes order and band; each
// renumbered sheet has one undo step of its own.
TEST_F(AutoNum, RenumbersChosenSheetsWithOneSharedList)
{
    TForm1 f;
    TDocument doc(f);
    TScriptedDialogs script;
    std::vector<bool> proposed;
    QString order;
    int band = 0;
    script.Answer(Pick({0, 2}, &proposed));
    script.Answer(Options(&TAutoNum2Dlg::RB_Hoch, 5, &order, &band));
    f.TB_AutoNum->click();

    EXPECT_EQ(proposed, (std::vector<bool>{true, false, false}));   // the selected tab
    EXPECT_EQ(order, "RB_Keine");
    EXPECT_EQ(band, 10);   // the sheet's 100 (0.1 mm)
    EXPECT_EQ(Designators(doc.Parts[0]), (std::vector<AnsiString>{"R1", "R2", "R3", "R4"}));
    EXPECT_EQ(Designators(doc.Parts[1]), (std::vector<AnsiString>{"R7", "R9"}));
    EXPECT_EQ(Designators(doc.Parts[2]), (std::vector<AnsiString>{"R5", "R6"}));
    for (const TEditor* s : f.Sheets) EXPECT_EQ(std::pair(int(s->NumberingOrder), s->NumberingBand), std::pair(1, 50));
    EXPECT_EQ(f.Sheets[0]->UndoSnapshots.size(), 1u);
    EXPECT_EQ(f.Sheets[1]->UndoSnapshots.size(), 0u);
    EXPECT_EQ(f.Sheets[2]->UndoSnapshots.size(), 1u);
    // The progress window was titled with the last sheet and is gone.
    EXPECT_EQ(F_Fortschritt().L_Titel->text(), "Blatt \"Drei\"");
    EXPECT_FALSE(F_Fortschritt().isVisible());

    // Undo on the third sheet gives its numbers back, the first keeps its.
    f.Sheets[2]->Undo();
    const std::vector<TBauteil*> third = TSheet::CollectComponents(f.Sheets[2]->Elements);
    EXPECT_EQ(Designators(third), (std::vector<AnsiString>{"R1", "R2"}));
    EXPECT_EQ(Designators(doc.Parts[0]), (std::vector<AnsiString>{"R1", "R2", "R3", "R4"}));

    // The menu item runs the same command; the band comes back as 5 mm and
    // columns; Cancel in the options changes nothing.
    script.Answer(Pick({0, 1}));
    script.Answer(Options(&TAutoNum2Dlg::RB_Links, 20, &order, &band, mrCancel));
    f.Bauteilenumerieren1->trigger();
    EXPECT_EQ(order, "RB_Hoch");
    EXPECT_EQ(band, 5);
    for (const TEditor* s : f.Sheets) EXPECT_EQ(std::pair(int(s->NumberingOrder), s->NumberingBand), std::pair(1, 50));
    EXPECT_EQ(Designators(doc.Parts[1]), (std::vector<AnsiString>{"R7", "R9"}));
    EXPECT_EQ(f.Sheets[0]->UndoSnapshots.size(), 1u);
    EXPECT_EQ(f.Sheets[1]->UndoSnapshots.size(), 0u);
}

TEST_F(AutoNum, NoSheetChosenOnlySetsOrderAndBand)
{
    TForm1 f;
    TDocument doc(f);
    TScriptedDialogs script;
    script.Answer(Pick({}));
    script.Answer(Options(&TAutoNum2Dlg::RB_Links, 20));
    f.TB_AutoNumClick();
    EXPECT_EQ(Designators(doc.Parts[0]), (std::vector<AnsiString>{"R0", "R0", "R0", "R0"}));
    EXPECT_EQ(Designators(doc.Parts[2]), (std::vector<AnsiString>{"R1", "R2"}));
    for (const TEditor* s : f.Sheets) {
        EXPECT_EQ(std::pair(int(s->NumberingOrder), s->NumberingBand), std::pair(2, 200));
        EXPECT_TRUE(s->UndoSnapshots.empty());
    }
}

TEST_F(AutoNum, CancelInThePickerChangesNothing)
{
    TForm1 f;
    TDocument doc(f);
    TScriptedDialogs script;   // no answer: Cancel
    f.TB_AutoNumClick();
    EXPECT_EQ(script.Shown().size(), 1u);   // the options never open
    EXPECT_EQ(Designators(doc.Parts[0]), (std::vector<AnsiString>{"R0", "R0", "R0", "R0"}));
    for (const TEditor* s : f.Sheets) {
        EXPECT_EQ(std::pair(int(s->NumberingOrder), s->NumberingBand), std::pair(0, 100));
        EXPECT_TRUE(s->UndoSnapshots.empty());
    }
}

TEST_F(AutoNum, ProgressTitleInEnglish)
{
    SetLanguage(1);
    TForm1 f;
    TDocument doc(f);
    TScriptedDialogs script;
    script.Answer(Pick({1}));
    script.Answer(Options(&TAutoNum2Dlg::RB_Keine, 5));
    f.TB_AutoNumClick();
    EXPECT_EQ(F_Fortschritt().L_Titel->text(), "Page \"Zwei\"");
    EXPECT_EQ(Designators(doc.Parts[1]), (std::vector<AnsiString>{"R1", "R2"}));
}

// The option: ticked to match, the document modified, designators with
// the page number in front; twice gives them back as they were.
TEST_F(AutoNum, PageNumbersForComponents)
{
    ComponentsWithPageNumber = 0;
    TForm1 f;
    TDocument doc(f);
    TText* label = doc.Parts[1][0]->DesignatorLabel.get();
    DocumentModified = 0;
    f.PageNoBauteile->trigger();
    EXPECT_EQ(ComponentsWithPageNumber, 1);
    EXPECT_TRUE(f.PageNoBauteile->isChecked());
    EXPECT_EQ(DocumentModified, 1);
    f.UpdateDisplayText(label);   // as a repaint lays it out
    EXPECT_EQ(label->DisplayText, "2R7");
    f.PageNoBauteile->trigger();
    EXPECT_EQ(ComponentsWithPageNumber, 0);
    EXPECT_FALSE(f.PageNoBauteile->isChecked());
    f.UpdateDisplayText(label);
    EXPECT_EQ(label->DisplayText, "R7");
}

TEST_F(AutoNum, CaptionsInThreeLanguages)
{
    const char* want[3][3] = {
        {"Numerieren", "&Bauteile neu numerieren...", "&Bauteile mit Seitennummer"},
        {"Renumber", "&Renumber components...", "&Components with page numbers"},
        {"Re-numéroter", "&Re-numéroter composants...", "&Composants avec numéros de page"},
    };
    for (int lang = 0; lang < 3; ++lang) {
        SetLanguage(lang);
        TForm1 f;
        EXPECT_EQ(f.TB_AutoNum->toolTip(), QString::fromUtf8(want[lang][0])) << lang;
        EXPECT_EQ(f.Bauteilenumerieren1->text(), QString::fromUtf8(want[lang][1])) << lang;
        EXPECT_EQ(f.PageNoBauteile->text(), QString::fromUtf8(want[lang][2])) << lang;
    }
}

// Texts report as their records are read: they see the page they are read
// onto, its name and the file's page count, before any repaint.
TEST_F(AutoNum, DisplayTextsOfADocumentBeingRead)
{
    const QString name = Dir.path() + QStringLiteral("/Seiten.TVL");
    {
        TForm1 f;
        f.AddSheet("Zwei");
        f.AddSheet("Drei");
        auto t = std::make_unique<TText>();
        f.Sheets[1]->InstallHooks(t.get());
        t->SetText("<PAGENO>/<PAGECOUNT> <PAGENAME>");
        f.Sheets[1]->Elements.push_back(std::move(t));
        ASSERT_TRUE(f.SaveDocumentFile(name, false, false, false));
    }
    TForm1 g;
    ASSERT_TRUE(g.LoadDocumentFile(name, false, false, false));
    ASSERT_EQ(g.Sheets.size(), 3u);
    const auto& text = static_cast<const TText&>(*g.Sheets[1]->Elements.at(0));
    EXPECT_EQ(text.DisplayText, "2/3 Zwei");
    EXPECT_EQ(g.LoadingSheet, nullptr);
}
