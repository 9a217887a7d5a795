// The connectivity test tool, removing realised rubber bands, the ground
// plane switches and the clearance field of the status bar.
#include "MainFormTestSupport.h"

#include "layout/app/LaySpinEdit.h"
#include "layout/board/BoardEdits.h"
#include "layout/board/BoardTestSupport.h"
#include "layout/output/Connectivity.h"
#include "shared/widgets/BufferedView.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

#include <set>

using namespace mobrik;

namespace {

class Connections : public MobrikWindow {
protected:
    TForm1* F = nullptr;
    TPoint Mid;

    void SetUp() override
    {
        MobrikWindow::SetUp();
        F = &Start();
        F->SetZoom(1.0);
        Mid = ViewMiddle(*F, false);
    }
    TObjektList& List() const { return *F->Doc.Objekte; }
    TObjekt* Add(std::unique_ptr<TObjekt> O)
    {
        O->Freistanz = 40;
        List().push_back(std::move(O));
        F->Doc.ObjekteChanged();
        return List().back().get();
    }
    TPoint At(int DX, int DY) const { return TPoint(Mid.X + DX, Mid.Y + DY); }
    void ClickTest(TPoint Board)
    {
        const TPoint p = BoardToPaintBox(F->Doc, Board);
        F->PaintBox1MouseDown(Qt::LeftButton, TShiftState(), p.X, p.Y);
        F->PaintBox1MouseUp(Qt::LeftButton, TShiftState(), p.X, p.Y);
    }
    std::set<int> Marked() const
    {
        std::set<int> out;
        for (size_t i = 0; i < List().size(); ++i)
            if (List()[i]->Selected) out.insert(static_cast<int>(i));
        return out;
    }
};

} // namespace

TEST_F(Connections, TestToolMarksWhatIsJoinedAndNothingOffCopper)
{
    Add(MakeTrack({At(-200, 0), At(0, 0)}));          // 0: joined to 1 by the end caps
    Add(MakeTrack({At(50, 20), At(200, 20)}));        // 1
    Add(MakeTrack({At(-100, -100), At(-100, 100)}, 80, 3));   // 2: crosses 0 on side 2
    Add(MakeTrack({At(-200, 150), At(200, 150)}, 80, 2));     // 3: silk screen
    ObjektAddGroup(*List()[0], 7);
    ObjektAddGroup(*List()[2], 7);   // grouped with 0, yet not marked with it
    F->SB_Test->click();
    ASSERT_EQ(F->Doc.ToolMode, 8);

    ClickTest(At(-150, 0));
    EXPECT_EQ(Marked(), (std::set<int>{0, 1}));
    // The print layer and free board mark nothing and clear the marks.
    ClickTest(At(0, 150));
    EXPECT_TRUE(Marked().empty());
    ClickTest(At(-150, 0));
    ClickTest(At(0, -300));
    EXPECT_TRUE(Marked().empty());
}

TEST_F(Connections, RemovingRealisedBandsTakesOneSnapshotAndCountsEachBandOnce)
{
    TObjekt* a = Add(MakePad(At(-300, 0)));
    TObjekt* b = Add(MakePad(At(300, 0)));
    TObjekt* c = Add(MakeSmd(At(0, 300), 100, 200, 3));
    TObjekt* d = Add(MakeSmd(At(0, -300), 100, 200, 1));
    Add(MakeTrack({At(-300, 0), At(300, 0)}));
    for (auto [p, q] : {std::pair{a, b}, std::pair{a, c}, std::pair{b, d}, std::pair{c, d}}) {
        p->Connections.push_back(q);
        q->Connections.push_back(p);
    }
    struct TCase {
        int Language;
        const char* Text;
    };
    const TCase cases[] = {
        {0, "Es konnten 1 Luftlinien entfernt werden.\nEs verbleiben noch 3 Luftlinien"},
        {1, "0 connections (rubberbands) removed.\n3 connections (rubberbands) remaining."},
    };
    for (const TCase& k : cases) {
        Language = static_cast<std::uint8_t>(k.Language);
        TScriptedMessages messages;
        const size_t undos = F->Doc.UndoList->size();
        F->Doc.Modified = 0;
        F->TB_ClearConnectionsClick();
        EXPECT_EQ(F->Doc.UndoList->size(), undos + 1);
        EXPECT_EQ(F->Doc.Modified, 1);
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text, QString::fromUtf8(k.Text));
        EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Mobrik"));
        EXPECT_EQ(messages.Shown()[0].Type, mtInformation);
    }
    EXPECT_EQ(a->Connections, std::vector<TObjekt*>{c});
    EXPECT_EQ(b->Connections, std::vector<TObjekt*>{d});
    EXPECT_TRUE(Marked().empty());
    // Undo brings the band back.
    ASSERT_TRUE(F->Doc.Undo());
    ASSERT_TRUE(F->Doc.Undo());
    EXPECT_EQ((*F->Doc.Objekte)[0]->Connections.size(), 2u);
}

TEST_F(Connections, GroundPlaneSwitchesFollowTheActiveSide)
{
    EXPECT_TRUE(F->SE_FreistanzOffset->isHidden());
    EXPECT_EQ(F->P_AutoMasse->width(), 47);
    F->Doc.Modified = 0;
    F->SB_AutoMasse->click();
    EXPECT_EQ(F->Doc.AutoMasse1, 1);
    EXPECT_EQ(F->Doc.AutoMasse2, 0);
    EXPECT_EQ(F->Doc.Modified, 1);
    EXPECT_FALSE(F->SE_FreistanzOffset->isHidden());
    EXPECT_FALSE(F->SB_Sperrflaeche->isHidden());
    EXPECT_EQ(F->P_AutoMasse->width(), 90);

    // The menu toggles the active side's switch and counts as a change too.
    F->SetActiveLayer(4);
    EXPECT_FALSE(F->SB_AutoMasse->isChecked());
    EXPECT_EQ(F->P_AutoMasse->width(), 47);
    F->Doc.Modified = 0;
    F->M_AutoMasse->trigger();
    EXPECT_EQ(F->Doc.AutoMasse2, 1);
    EXPECT_EQ(F->Doc.AutoMasse1, 1);
    EXPECT_TRUE(F->SB_AutoMasse->isChecked());
    EXPECT_EQ(F->Doc.Modified, 1);
    F->M_AutoMasse->trigger();
    EXPECT_EQ(F->Doc.AutoMasse2, 0);
    EXPECT_FALSE(F->SB_AutoMasse->isChecked());
    EXPECT_TRUE(F->SB_Sperrflaeche->isHidden());

    // The keep-out button starts the area tool; its areas keep copper out.
    F->SetActiveLayer(1);
    F->SB_Sperrflaeche->click();
    EXPECT_EQ(F->Doc.ToolMode, 5);
    EXPECT_TRUE(F->SB_Polygon->isChecked());
    EXPECT_TRUE(F->SB_Sperrflaeche->isChecked());
    F->SB_Standard->click();
    EXPECT_FALSE(F->SB_Sperrflaeche->isChecked());
}

// The Gerber file cuts a layout text out of the ground plane stroke by
// stroke, with each stroke's own clearance: a new clearance for the text is
// its strokes' too, whether the screen has painted them since or not.
TEST_F(Connections, ClearanceFieldReachesTheStrokesOfALayoutText)
{
    TLineTextParams p;
    p.Text = "T";
    p.Height = 5.0;
    TObjektList& list = *F->Doc.Objekte;
    TObjekt& text = *list[static_cast<size_t>(::CreateLineText(F->Doc, list, At(0, 0), p))];
    ASSERT_FALSE(text.Children.empty());
    text.Selected = 1;
    F->SE_FreistanzOffsetEnter();
    F->SE_FreistanzOffset->SetText(QStringLiteral("0.7"));
    F->SE_FreistanzOffsetExit();
    EXPECT_EQ(text.Freistanz, 70);
    for (const auto& stroke : text.Children) EXPECT_EQ(stroke->Freistanz, 70);
}

TEST_F(Connections, ClearanceFieldTakesOneSnapshotPerVisit)
{
    TObjekt* a = Add(MakePad(At(0, 0)));
    TObjekt* b = Add(MakeTrack({At(100, 0), At(300, 0)}));
    TObjekt* c = Add(MakeTrack({At(100, 200), At(300, 200)}));
    F->SB_AutoMasse->click();
    a->Selected = b->Selected = 1;
    const size_t undos = F->Doc.UndoList->size();
    F->SE_FreistanzOffsetEnter();
    for (const char* text : {"0.3", "0.25", "1.5"}) F->SE_FreistanzOffset->SetText(QString::fromLatin1(text));
    F->SE_FreistanzOffsetExit();
    EXPECT_EQ(F->Doc.UndoList->size(), undos + 1);
    EXPECT_EQ(F->Doc.FreistanzOffset, 150);
    EXPECT_EQ(a->Freistanz, 150);
    EXPECT_EQ(b->Freistanz, 150);
    EXPECT_EQ(c->Freistanz, 40);
    // 0.29 mm is 29, not the 28 that cutting off the Single would give.
    F->SE_FreistanzOffsetEnter();
    F->SE_FreistanzOffset->SetText(QStringLiteral("0.29"));
    EXPECT_EQ(a->Freistanz, 29);
    EXPECT_EQ(F->Doc.UndoList->size(), undos + 2);
    F->SE_FreistanzOffsetExit();
    // Without a selection the value is only the one new objects get.
    a->Selected = b->Selected = 0;
    F->SE_FreistanzOffsetEnter();
    F->SE_FreistanzOffset->SetText(QStringLiteral("0"));
    EXPECT_EQ(F->Doc.UndoList->size(), undos + 2);
    EXPECT_EQ(F->Doc.FreistanzOffset, 0);
    EXPECT_EQ(a->Freistanz, 29);
}
