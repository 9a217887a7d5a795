// The vertex menu and the element commands.
#include "EditorCommandsFixture.h"

#include "platform/KeyState.h"
#include "schematic/editor/DialogKit.h"
#include "schematic/editor/StrichstaerkeDlg.h"
#include "shared/widgets/DialogService.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace {

// Drives the editor's vertex commands and several selection commands through a shared fixture and
// checks the resulting points, order, styles and undo steps. A vertex command takes its target
// from PopupElement and PopupVertex, so the tests set both before the call; inserting and
// splitting leave the vertex at -1. Elements belong to the editor's list or to a group or
// component in it, and raw pointers stay usable while commands move ownership between these.
// Dialogs are answered from a script, and changed globals such as Language and ProgramDir are put
// back afterwards.
std::vector<TFloatPoint> PointsOf(const TPointList& L)
{
    std::vector<TFloatPoint> v;
    for (int i = 0; i < L.Count(); ++i) v.push_back(L[i]);
    return v;
}

} // namespace

TEST(EditorNodes, InsertNodeTakesTheMiddleOfTheRightSegment)
{
    TCommandsFixture f;
    TPolyline* l = f.Line({{0, 0}, {100, 0}, {100, 100}});
    TPolygon* p = f.Polygon({{0, 0}, {100, 0}, {100, 100}});
    struct TCase {
        TElement* E;
        int Vertex;
        std::vector<TFloatPoint> After;
    };
    // An open line takes the new point behind vertex 0 but in front of its last vertex, where no
    // further segment follows: vertex 3 gives (100, 50), halfway from (100, 0) to (100, 100). A
    // polygon takes it in front of the vertex. For vertex 0 that is the closing edge from (100,
    // 100) back to (0, 0), so (50, 50) becomes the new first point.
    const TCase cases[] = {
        {l, 0, {{0, 0}, {50, 0}, {100, 0}, {100, 100}}},
        {l, 3, {{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}}},
        {p, 0, {{50, 50}, {0, 0}, {100, 0}, {100, 100}}},
        {p, 2, {{50, 50}, {0, 0}, {100, 0}, {100, 100}}},
    };
    // The rows build on one another because both shapes keep their earlier inserts. Vertex 3 of
    // the line exists only after the first row has run, so the order of the rows matters.
    for (const TCase& c : cases) {
        f.Editor.PopupElement = c.E;
        f.Editor.PopupVertex = c.Vertex;
        f.Editor.InsertNode();
        EXPECT_EQ(f.Editor.PopupVertex, -1);
    }
    // The polygon's second insert went before vertex 2, between (0, 0) and (100, 0).
    EXPECT_EQ(PointsOf(l->Points), cases[1].After);
    EXPECT_EQ(PointsOf(p->Points), (std::vector<TFloatPoint>{{50, 50}, {0, 0}, {50, 0}, {100, 0}, {100, 100}}));
}

// Which items the vertex menu offers, and the commands refusing alike.
TEST(EditorNodes, RemoveAndSplitNeedEnoughPoints)
{
    TCommandsFixture f;
    TPolyline* two = f.Line({{0, 0}, {100, 0}});
    TPolygon* tri = f.Polygon({{0, 0}, {100, 0}, {100, 100}});
    TPolyline* three = f.Line({{0, 0}, {100, 0}, {100, 100}});
    QMenu menu;
    // The checks below find the items by position: 0 inserts, 1 removes, 2 splits.
    menu.addAction(QStringLiteral("Neuer Knoten"));
    menu.addAction(QStringLiteral("Knoten entfernen"));
    menu.addAction(QStringLiteral("Linie auftrennen"));
    f.Editor.NodePopup = &menu;
    struct TCase {
        TElement* E;
        int Vertex;
        bool Remove, Split;
    };
    // A line has to keep two points and a polygon three, so the first two shapes may not lose one.
    // A split needs points on both sides of the vertex, which leaves vertex 1 of the three-point
    // line; its ends can be removed but not split.
    const TCase cases[] = {
        {two, 0, false, false}, {tri, 1, false, false}, {three, 0, true, false},
        {three, 1, true, true}, {three, 2, true, false},
    };
    for (const TCase& c : cases) {
        f.Editor.PopupElement = c.E;
        f.Editor.PopupVertex = c.Vertex;
        f.Editor.EnableNodePopup();
        EXPECT_TRUE(menu.actions()[0]->isEnabled());
        EXPECT_EQ(menu.actions()[1]->isEnabled(), c.Remove) << c.Vertex;
        EXPECT_EQ(menu.actions()[2]->isEnabled(), c.Split) << c.Vertex;
    }
    // The commands are called directly, past the disabled menu items, and have to refuse by
    // themselves: the counts stay and no undo step is taken. The last call tries to split at an
    // end point and still clears PopupVertex.
    f.Editor.PopupElement = two;
    f.Editor.PopupVertex = 1;
    f.Editor.RemoveNode();
    f.Editor.PopupElement = tri;
    f.Editor.PopupVertex = 1;
    f.Editor.RemoveNode();
    f.Editor.PopupElement = three;
    f.Editor.PopupVertex = 2;
    f.Editor.SplitAtNode();
    EXPECT_EQ(f.Editor.PopupVertex, -1);
    EXPECT_EQ(two->Points.Count(), 2);
    EXPECT_EQ(tri->Points.Count(), 3);
    EXPECT_EQ(f.Editor.Elements.size(), 3u);
    EXPECT_EQ(f.Undos(), 0u);
    f.Editor.PopupElement = three;
    f.Editor.PopupVertex = 1;
    f.Editor.RemoveNode();
    EXPECT_EQ(PointsOf(three->Points), (std::vector<TFloatPoint>{{0, 0}, {100, 100}}));
    // The menu was declared after the fixture and is destroyed before it, so the editor must drop
    // the pointer first.
    f.Editor.NodePopup = nullptr;
}

// Five points split at vertex 2: two lines of three sharing that point;
// the second one looks like the first, and each keeps its outer line end.
TEST(EditorNodes, SplitOffLineKeepsStyleAndOuterEnds)
{
    TCommandsFixture f;
    TPolyline* l = f.Line({{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}});
    l->LineWidth = 7;
    l->LineColor = 0x123456;
    l->LinePattern = 2;
    l->Zweifarbig = 1;
    l->SecondColor = 0x00FF00;
    l->PfeilGroesse = 2;
    l->StartStyle = 3;
    l->EndStyle = 4;
    l->SetBackground(true);
    f.Editor.PopupElement = l;
    f.Editor.PopupVertex = 2;
    f.Editor.SplitAtNode();
    ASSERT_EQ(f.Editor.Elements.size(), 2u);
    // The original stays at index 0 with the front points; the split-off part is a new element
    // behind it.
    auto* q = static_cast<TPolyline*>(f.Editor.Elements[1].get());
    EXPECT_EQ(PointsOf(l->Points), (std::vector<TFloatPoint>{{0, 0}, {100, 0}, {200, 0}}));
    EXPECT_EQ(PointsOf(q->Points), (std::vector<TFloatPoint>{{200, 0}, {300, 0}, {400, 0}}));
    EXPECT_EQ(q->LineWidth, 7);
    EXPECT_EQ(q->LineColor, 0x123456);
    EXPECT_EQ(q->LinePattern, 2);
    EXPECT_EQ(q->Zweifarbig, 1);
    EXPECT_EQ(q->SecondColor, 0x00FF00);
    EXPECT_EQ(q->PfeilGroesse, 2);
    EXPECT_TRUE(q->Background);
    EXPECT_EQ(l->StartStyle, 3);
    // The cut makes two new ends at (200, 0), and both get style 0. The old end style 4 moves to
    // the second line together with the old end point.
    EXPECT_EQ(l->EndStyle, 0);
    EXPECT_EQ(q->StartStyle, 0);
    EXPECT_EQ(q->EndStyle, 4);
    EXPECT_EQ(f.Undos(), 1u);
}

TEST(EditorNodes, MakeAndExplodeComponents)
{
    TCommandsFixture f;
    // The component dialog that ends the command is cancelled.
    TScriptedDialogs dialogs;
    // Nothing selected: no component, no dialog, no undo step.
    f.Editor.MakeComponentFromSelection();
    EXPECT_TRUE(f.Editor.Elements.empty());
    EXPECT_EQ(f.Undos(), 0u);
    EXPECT_TRUE(dialogs.Shown().empty());

    TRechteck* r = f.Rect(100, 300, 200, 400);
    TRechteck* s = f.Rect(300, 300, 400, 400);
    f.Select({r});
    f.Editor.MakeComponentFromSelection();
    // The rectangle left the list and its component was added behind s, so the count is still two.
    // Cancelling the dialog does not take the component back.
    ASSERT_EQ(f.Editor.Elements.size(), 2u);
    auto* k = static_cast<TBauteil*>(f.Editor.Elements[1].get());
    ASSERT_EQ(k->TypeCode, etBauteil);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0], QStringLiteral("BauteilDlg"));
    EXPECT_TRUE(k->Selected);
    // The component takes over the object itself, not a copy. That keeps r valid for the bounds
    // below and for the order check after exploding.
    EXPECT_EQ(k->Symbol->Children[0].get(), r);
    TFloatRect b;
    r->GetBounds(f.Editor.ActiveCanvas(), b);
    // 6 mm and 9.5 mm above the drawing's top-left corner.
    EXPECT_EQ(k->ValueLabel->Corners[0], TFloatPoint(b.X1, b.Y1 - 60));
    EXPECT_EQ(k->DesignatorLabel->Corners[0], TFloatPoint(b.X1, b.Y1 - 95));

    // Two adjacent components both dissolve, one undo step each.
    f.Editor.DeselectAll();
    f.Select({s});
    f.Editor.MakeComponentFromSelection();
    // Select adds to the selection, so the component just made from s stays selected beside k. As
    // they are neighbours in the list, a loop that removed one entry and simply stepped on could
    // miss the other.
    f.Select({k});
    ASSERT_EQ(f.Editor.Elements.size(), 2u);
    const size_t undos = f.Undos();
    f.Editor.ExplodeComponent();
    EXPECT_EQ(f.Undos(), undos + 2);
    EXPECT_EQ(f.Order(), (std::vector<TElement*>{r, s}));
    EXPECT_TRUE(r->Selected && s->Selected);
}

TEST(EditorNodes, LineWidthsRoundHalfToEven)
{
    using S = TEditor::TLineWidthSettings;
    struct TCase {
        S Settings;
        int Width, Expected;
    };
    // 150 percent of 3 is 4.5 and gives 4, of 5 is 7.5 and gives 8; 50 percent of 5 is 2.5 and
    // gives 2. Ten times half the int range would overflow, so the result stops at INT_MAX or
    // INT_MIN. With the first field true, the second one is the new width, whatever the old one
    // was.
    const TCase cases[] = {
        {{false, 0, 150}, 3, 4}, {{false, 0, 150}, 5, 8}, {{false, 0, 150}, 1, 2}, {{false, 0, 50}, 5, 2},
        {{false, 0, 1000}, INT_MAX / 2, INT_MAX}, {{false, 0, 1000}, INT_MIN / 2, INT_MIN}, {{true, 9, 100}, 3, 9},
    };
    for (const TCase& c : cases) EXPECT_EQ(TEditor::ScaledLineWidth(c.Width, c.Settings), c.Expected) << c.Width;

    // Through groups; texts and junction dots keep theirs.
    TCommandsFixture f;
    auto g = std::make_unique<TGruppe>();
    auto r = std::make_unique<TRechteck>();
    r->LineWidth = 3;
    TRechteck* inner = r.get();
    g->Children.push_back(std::move(r));
    TGruppe* group = f.Add(std::move(g));
    auto d = std::make_unique<TLPunkt>();
    TLPunkt* dot = f.Add(std::move(d));
    f.Select({group, dot});
    // The group passes the change on to its member, 3 becoming 4. A scaled dot would go from 2 to
    // 3, so its 2 shows that it was left out.
    f.Editor.ApplyLineWidth(S{false, 0, 150});
    EXPECT_EQ(inner->LineWidth, 4);
    EXPECT_EQ(dot->LineWidth, 2);
    EXPECT_EQ(f.Undos(), 1u);
}

TEST(EditorNodes, AlignAndNudge)
{
    TCommandsFixture f;
    TRechteck* a = f.Rect(0, 100, 200, 200);
    TRechteck* b = f.Rect(300, 300, 350, 400);
    f.Select({a, b});
    // The right edges are lined up on a, which stays put: a ends at 200 and b is 50 wide, so b
    // starts at 150. The next call does the same with the top edges, at y = 100.
    f.Editor.AlignSelection(4);
    EXPECT_EQ(a->Corners[0], TFloatPoint(0, 100));
    EXPECT_EQ(b->Corners[0], TFloatPoint(150, 300));
    f.Editor.AlignSelection(1);
    EXPECT_EQ(b->Corners[0], TFloatPoint(150, 100));

    // The frame is at x1 = 0: left does nothing, without an undo step.
    const size_t undos = f.Undos();
    f.Editor.NudgeSelection(2);
    EXPECT_EQ(f.Undos(), undos);
    GridSnap = 1;
    f.Editor.GridSize = 10;
    // With snapping on, a nudge moves by the grid size, here 10 to the right. With Shift held it
    // moves by 1, which takes y from 100 to 101 below.
    f.Editor.NudgeSelection(1);
    EXPECT_EQ(a->Corners[0], TFloatPoint(10, 100));
    {
        // Shift counts as held while this object lives, hence the block around the single call.
        TScriptedKeys shift({VK_SHIFT});
        f.Editor.NudgeSelection(3);
    }
    EXPECT_EQ(a->Corners[0], TFloatPoint(10, 101));
    EXPECT_EQ(f.Undos(), undos + 2);

    f.Editor.DeselectAll();
    f.Editor.NudgeSelection(1);
    EXPECT_EQ(f.Undos(), undos + 2);
}

TEST(EditorNodes, RecolourKeepsWhiteAndLabelFontsKeepTheirText)
{
    TCommandsFixture f;
    TRechteck* r = f.Rect(0, 0, 100, 100);
    r->LineColor = 0x000080;
    r->FillColor = 0xFFFFFF;
    f.Select({r});
    QTemporaryDir dir;
    const QString savedDir = ProgramDir;
    // Confirming the colour dialog writes a file into ProgramDir, so it points to a temporary
    // folder meanwhile. The file name is appended directly, which is why the path needs the
    // trailing slash.
    ProgramDir = dir.path() + QLatin1Char('/');
    TScriptedDialogs dialogs;
    // One answer is queued for two calls: the second finds none and counts as cancelled, so it
    // adds no undo step.
    dialogs.AnswerColor(0x00FF00);
    f.Editor.RecolourSelection();
    EXPECT_TRUE(QFile::exists(ProgramDir + QStringLiteral("TAVLO_COLORS.DAT")));
    ProgramDir = savedDir;
    EXPECT_EQ(r->LineColor, 0x00FF00);
    EXPECT_EQ(r->FillColor, 0xFFFFFF);
    EXPECT_TRUE(r->Selected);
    f.Editor.RecolourSelection();   // cancelled
    EXPECT_EQ(f.Undos(), 1u);

    TBauteil* k = f.Component("R", 4, 300);
    k->DesignatorLabel->DisplayText = "2.R4";   // as shown with the page prefix
    TTextFont id{"Courier New", 40, 1, 0xFF};
    TTextFont value{"Arial", 30, 2, 0};
    // The new font must be applied to the stored text R4. Taking over the displayed string would
    // make the page prefix part of the designator.
    f.Editor.ApplyLabelFonts(id, value, false);
    EXPECT_EQ(k->DesignatorLabel->Text(), "R4");
    EXPECT_EQ(k->DesignatorLabel->Font.Name, "Courier New");
    EXPECT_EQ(k->ValueLabel->Font.Style, 2);
}

TEST(EditorNodes, LineWidthDialog)
{
    tavlo::TStrichstaerkeDlg d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Strichst\u00e4rke ver\u00e4ndern"));
    EXPECT_EQ(d.GroupBox1->title(), QStringLiteral("Neue Strichst\u00e4rke"));
    EXPECT_EQ(d.CancelBtn->text(), QStringLiteral("&Abbrechen"));
    EXPECT_TRUE(d.RB_Fest->isChecked());
    EXPECT_EQ(d.SE_Breite->value(), 2);
    EXPECT_EQ(d.SE_Prozent->value(), 100);
    EXPECT_EQ(d.SE_Prozent->minimum(), 5);
    EXPECT_EQ(d.SE_Prozent->maximum(), 1000);
    EXPECT_FALSE(d.SE_Prozent->isEnabled());
    // The two radio buttons decide which input is active. Choosing the percentage also greys out
    // the fixed width and its label.
    d.RB_Prozent->click();
    EXPECT_TRUE(d.SE_Prozent->isEnabled());
    EXPECT_FALSE(d.SE_Breite->isEnabled() || d.Label1->isEnabled());
    d.SE_Prozent->setValue(150);
    EXPECT_FALSE(d.Settings().Fixed);
    EXPECT_EQ(d.Settings().Percent, 150);
    const Byte saved = Language;
    // Both language values lead to the same English captions, while the dialog starts with German
    // ones above.
    for (Byte lang : {Byte(1), Byte(2)}) {
        Language = lang;
        d.SetLanguageCaptions();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Adjust pen width"));
        EXPECT_EQ(d.RB_Fest->text(), QStringLiteral("Set to fixed value"));
        EXPECT_EQ(d.RB_Prozent->text(), QStringLiteral("Adjust percentage"));
        EXPECT_EQ(d.GroupBox1->title(), QStringLiteral("New pen width"));
        EXPECT_EQ(d.CancelBtn->text(), QStringLiteral("&Cancel"));
    }
    Language = saved;
}
