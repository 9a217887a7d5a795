// The mouse tools of the board, driven through the paint box's event frame
// with board points, at zoom 1 (a paint-box pixel is one board unit).
#include "MainFormTestSupport.h"

#include "layout/app/LaySpinEdit.h"
#include "layout/app/LinienText_Dlg.h"
#include "layout/app/MouseTools.h"
#include "layout/app/MySpinEdit.h"
#include "layout/app/RealAnsichtDlg.h"
#include "layout/app/VielEckDlg.h"
#include "layout/app/VorlageDlg.h"
#include "layout/board/BoardEdits.h"
#include "layout/board/BoardTestSupport.h"
#include "layout/output/Connectivity.h"
#include "shared/widgets/BufferedView.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>

#include <cstring>
#include <functional>
#include <string>

using namespace mobrik;

namespace {

class MouseTools : public GridWindow {
protected:
    size_t Base = 0;   // undo steps before the test

    void SetUp() override
    {
        GridWindow::SetUp();
        Base = F->Doc.UndoList->size();
    }

    static TShiftState Keys(bool Ctrl = false, bool Left = false)
    {
        TShiftState s;
        s.Ctrl = Ctrl;
        s.Left = Left;
        return s;
    }
    // The strokes of a layout text relative to its origin.
    static std::vector<std::vector<TPoint>> Strokes(const TObjekt& T)
    {
        std::vector<std::vector<TPoint>> all;
        for (const auto& c : T.Children) {
            all.emplace_back();
            for (const TPoint& p : c->Points) all.back().emplace_back(p.X - T.X, p.Y - T.Y);
        }
        return all;
    }
    // ... of the text built plainly.
    static std::vector<std::vector<TPoint>> Strokes(const std::string& Text)
    {
        TLayoutDocument doc;
        AddCurrentBoard(doc);
        TLineTextParams p;
        p.Text = Text;
        p.Height = 5.0;
        return Strokes(*(*doc.Objekte)[static_cast<size_t>(CreateLineText(doc, *doc.Objekte, TPoint(), p))]);
    }
    void Move(TPoint P, bool Ctrl = false, bool Left = false)
    {
        const TPoint p = Pb(P);
        F->PaintBox1MouseMove(Keys(Ctrl, Left), p.X, p.Y);
    }
    void Press(TPoint P, bool Ctrl = false)
    {
        const TPoint p = Pb(P);
        F->PaintBox1MouseDown(Qt::LeftButton, Keys(Ctrl), p.X, p.Y);
    }
    void Release(TPoint P)
    {
        const TPoint p = Pb(P);
        F->PaintBox1MouseUp(Qt::LeftButton, Keys(), p.X, p.Y);
    }
    void Click(TPoint P, bool Ctrl = false)
    {
        Move(P, Ctrl);
        Press(P, Ctrl);
        Release(P);
    }
    void Right(TPoint P)
    {
        const TPoint p = Pb(P);
        F->PaintBox1MouseDown(Qt::RightButton, Keys(), p.X, p.Y);
    }
    // A click with Button at the point At of the control W beside the
    // drawing area, as the paint box gets it while it holds the mouse.
    void ClickBeside(QWidget* W, QPointF At, Qt::MouseButton Button = Qt::LeftButton)
    {
        const QPointF global = W->mapToGlobal(At);
        const QPointF local = F->PaintBox1->mapFromGlobal(global);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Button, Button, Qt::NoModifier);
        F->PaintBox1->OnMouseDown(&press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Button, Qt::NoButton, Qt::NoModifier);
        F->PaintBox1->OnMouseUp(&release);
    }
    size_t Undos() const { return F->Doc.UndoList->size(); }
    TObjektList& List() const { return *F->Doc.Objekte; }
};

} // namespace

// The grid starts at the board's zero point and halves go to the even line.
TEST_F(MouseTools, SnapsToTheGridHalfToEvenAndCtrlIsExact)
{
    F->SetRaster(254.0);
    EXPECT_EQ(F->SnapToRaster(TPoint(127, -381)), TPoint(0, -508));
    EXPECT_EQ(F->SnapToRaster(TPoint(381, -127)), TPoint(508, 0));
    const TPoint mid = F->SnapToRaster(Mid);
    const TPoint off(mid.X + 100, mid.Y - 30);
    const TPoint p = Pb(off);
    EXPECT_EQ(F->ToolEvent(p.X, p.Y, Keys()).Snapped, mid);
    EXPECT_EQ(F->ToolEvent(p.X, p.Y, Keys(true)).Snapped, off);
    // Ctrl during a move draws at the exact point; without it, snapped again.
    F->SB_Line->click();
    Move(off, true);
    EXPECT_EQ(F->Mouse.CurrentPoint, off);
    EXPECT_EQ(F->Shown.Dot, 1);
    Move(off);
    EXPECT_EQ(F->Mouse.CurrentPoint, mid);
}

// Three presses by three bend modes and the right button: one track with
// the corners the modes give, one undo step.
TEST_F(MouseTools, TrackFollowsTheBendModes)
{
    F->SB_Line->click();
    EXPECT_EQ(F->Doc.ToolMode, 1);
    const size_t undos = Undos();
    Click(G(0, 0));
    EXPECT_EQ(F->Mouse.DrawingActive, 1);
    F->Mouse.BendMode = 0;
    Move(G(5, 2));
    EXPECT_EQ(F->Shown.Bend, 1);
    Press(G(5, 2));
    F->Mouse.BendMode = 1;
    Move(G(2, 0));
    Press(G(2, 0));
    // Mode 2 straight to the right: the corner is the last point, not repeated.
    F->Mouse.BendMode = 2;
    Move(G(6, 0));
    EXPECT_EQ(F->Mouse.BendPoint, G(2, 0));
    Press(G(6, 0));
    // Mode 4: the corner is the click itself.
    F->Mouse.BendMode = 4;
    Move(G(6, 3));
    Press(G(6, 3));
    Right(G(6, 3));
    EXPECT_EQ(F->Mouse.DrawingActive, 0);
    EXPECT_FALSE(F->CursorConfined());
    ASSERT_EQ(List().size(), 1u);
    const TObjekt& t = *List()[0];
    EXPECT_EQ(t.Kind, okTrack);
    EXPECT_EQ(t.Width, 80);
    // Mode 1 from (5, 2) to (2, 0): m = 2, out of L at 45 degrees to (3, 0).
    EXPECT_EQ(t.Points[0], G(0, 0));
    EXPECT_EQ(t.Points[1], G(3, 0));
    EXPECT_EQ(t.Points[2], G(5, 2));
    EXPECT_EQ(t.Points[3], G(3, 0));
    EXPECT_EQ(t.Points[4], G(2, 0));
    EXPECT_EQ(t.Points[5], G(6, 0));
    EXPECT_EQ(t.Points[6], G(6, 3));
    EXPECT_EQ(t.Points.size(), 7u);
    EXPECT_EQ(Undos(), undos + 1);
    // The right button again: back to the edit tool with every figure gone.
    Right(G(6, 3));
    EXPECT_EQ(F->Doc.ToolMode, 0);
    EXPECT_TRUE(F->SB_Standard->isChecked());
    EXPECT_TRUE(F->PaintBox1->Buffer().Figures().Empty());
}

// A track of one point is deleted (its step stays); an undo in between ends
// the gesture instead of adding to whatever is last then.
TEST_F(MouseTools, TrackGestureEndsWhenItsTrackIsGone)
{
    F->SB_Line->click();
    const size_t undos = Undos();
    Click(G(0, 0));
    Right(G(0, 0));
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(Undos(), undos + 1);

    List().push_back(MakePad(G(-3, -3)));
    Click(G(0, 0));
    Move(G(2, 0));
    Press(G(2, 0));
    ASSERT_EQ(List().size(), 2u);
    F->Doc.Undo();   // the track goes; the pad is last again
    ASSERT_EQ(List().size(), 1u);
    Move(G(4, 0));
    Press(G(4, 0));
    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(List()[0]->Kind, okPad);
    EXPECT_TRUE(List()[0]->Points.empty());
    EXPECT_EQ(List()[1]->Points, std::vector<TPoint>{G(4, 0)});
}

TEST_F(MouseTools, AreasCloseOnTheirFirstPointOrAreRejected)
{
    F->SB_Polygon->click();
    F->Mouse.BendMode = 4;
    const size_t undos = Undos();
    Click(G(0, 0));
    Click(G(4, 0));
    Click(G(4, -3));
    Click(G(0, 0));   // the first point closes it
    EXPECT_EQ(F->Mouse.DrawingActive, 0);
    EXPECT_FALSE(F->CursorConfined());
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0]->Kind, okArea);
    EXPECT_EQ(List()[0]->Points, (std::vector<TPoint>{G(0, 0), G(4, 0), G(4, -3), G(0, 0)}));
    EXPECT_EQ(List()[0]->Closed, 1);
    EXPECT_EQ(Undos(), undos + 1);

    // All on one horizontal line: deleted with its step.
    Click(G(0, 2));
    Click(G(3, 2));
    Click(G(5, 2));
    Right(G(5, 2));
    EXPECT_EQ(List().size(), 1u);
    EXPECT_EQ(Undos(), undos + 1);
    EXPECT_EQ(F->Doc.ToolMode, 5);

    // One diagonal line is kept; the right button closes with the first point.
    Click(G(0, 4));
    Click(G(1, 5));
    Click(G(2, 6));
    Right(G(2, 6));
    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(List()[1]->Points, (std::vector<TPoint>{G(0, 4), G(1, 5), G(2, 6), G(0, 4)}));

    // Keep-out while SB_Sperrflaeche is down: on the copper layer of the side.
    F->SB_Sperrflaeche->setChecked(true);
    F->SetActiveLayer(2);
    Click(G(-4, 0));
    Right(G(-4, 0));
    EXPECT_EQ(List().size(), 2u);   // one point: rejected
    Click(G(-4, 0));
    Click(G(-2, 0));
    Click(G(-2, 2));
    Right(G(-2, 2));
    ASSERT_EQ(List().size(), 3u);
    EXPECT_EQ(List()[2]->Sperrflaeche, 1);
    EXPECT_EQ(List()[2]->Layer, 1);
}

// An area never passes 241 points: the press that would closes it.
TEST_F(MouseTools, AreaClosesAtItsPointLimit)
{
    F->SB_Polygon->click();
    F->Mouse.BendMode = 4;
    // The first corner, then back and forth between two others.
    Click(G(0, -5));
    for (int i = 0; i < 250 && F->Mouse.DrawingActive; ++i) Click(G(1 + i % 2, 0));
    EXPECT_EQ(F->Mouse.DrawingActive, 0);
    ASSERT_EQ(List().size(), 1u);
    const TObjekt& a = *List()[0];
    EXPECT_EQ(a.Points.size(), 241u);
    EXPECT_EQ(a.Points.back(), a.Points.front());
}

TEST_F(MouseTools, PadsWithTwinAndSmdPads)
{
    F->SB_Circle->click();
    F->Durchkontaktierung1->setChecked(true);
    Move(G(1, 1));
    EXPECT_EQ(F->Shown.Pad, 1);
    Press(G(1, 1));
    Release(G(1, 1));
    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(List()[0]->Kind, okPad);
    EXPECT_EQ(TPoint(List()[0]->X, List()[0]->Y), G(1, 1));
    EXPECT_EQ(TPoint(List()[0]->X2, List()[0]->Y2), TPoint(90, 30));
    EXPECT_EQ(List()[0]->Twin, List()[1].get());
    EXPECT_EQ(List()[1]->Layer, 3);
    EXPECT_EQ(Undos(), 1u + Base);
    EXPECT_EQ(F->Shown.Pad, 1);   // the figure is back for the next pad

    F->SB_SMDPad->click();
    F->SE_SMDPad_X->SetValue(1.5f);
    F->SE_SMDPad_Y->SetValue(0.25f);
    Click(G(3, 1));
    ASSERT_EQ(List().size(), 3u);
    const TObjekt& s = *List()[2];
    EXPECT_EQ(s.Kind, okSmdPad);
    EXPECT_EQ(TPoint(s.X, s.Y), G(3, 1));
    EXPECT_EQ(TPoint(s.X2, s.Y2), TPoint(150, 25));
    EXPECT_EQ(Undos(), 2u + Base);
}

// Dragged 5 units a ring is not made; 6 units give the radius 6 plus half
// the width, and the inner radius never below 0.
TEST_F(MouseTools, RingsFromTheirDragRadius)
{
    F->SB_Ring->click();
    struct TCase {
        int Width, Drag;
        bool Made;
        int Outer, Inner;
    };
    const TCase cases[] = {{80, 5, false, 0, 0}, {80, 6, true, 46, 0}, {10, 6, true, 11, 1}, {80, 254, true, 294, 214}};
    for (const TCase& c : cases) {
        F->Doc.TrackWidth = c.Width;
        const size_t before = List().size();
        Move(Mid);
        Press(Mid);
        Move(TPoint(Mid.X + c.Drag, Mid.Y - 2), true, true);
        EXPECT_EQ(F->Shown.Ring, 1);
        Release(TPoint(Mid.X + c.Drag, Mid.Y - 2));
        EXPECT_EQ(F->Shown.Ring, 0);
        ASSERT_EQ(List().size(), before + (c.Made ? 1 : 0)) << c.Drag;
        if (!c.Made) continue;
        const TObjekt& r = *List().back();
        EXPECT_EQ(r.Kind, okRing);
        EXPECT_EQ(TPoint(r.X, r.Y), Mid);
        EXPECT_EQ(r.X2, c.Outer);
        EXPECT_EQ(r.Y2, c.Inner);
    }
    EXPECT_EQ(Undos(), 3u + Base);
}

TEST_F(MouseTools, RegularPolygonFromItsDialog)
{
    Scripted.Service().Exec = [](QDialog& D) {
        auto& d = dynamic_cast<TVielEckDlg&>(D);
        d.SE_Ecken->SetValue(4);
        d.SE_Radius->SetValue(2.0f);
        d.SE_Linienbreite->SetValue(0.5f);
        return QDialog::Accepted;
    };
    F->SB_Vieleck->click();
    EXPECT_EQ(F->Doc.ToolMode, 10);
    Click(G(2, 2));
    ASSERT_EQ(List().size(), 1u);
    const TObjekt& t = *List()[0];
    EXPECT_EQ(t.Kind, okTrack);
    EXPECT_EQ(t.Width, 50);
    const TPoint c = G(2, 2);
    EXPECT_EQ(t.Points, (std::vector<TPoint>{{c.X + 200, c.Y}, {c.X, c.Y + 200}, {c.X - 200, c.Y}, {c.X, c.Y - 200},
                                            {c.X + 200, c.Y}}));
    EXPECT_EQ(Undos(), 1u + Base);

    Scripted.Service().Exec = [](QDialog&) { return QDialog::Rejected; };
    F->SB_Vieleck->click();
    EXPECT_EQ(F->Doc.ToolMode, 0);
    EXPECT_TRUE(F->SB_Standard->isChecked());
}

// With "Zahl an Text anhängen" the texts count up from SE_Start without the
// dialog; every placed text is one undo step, cancelling leaves none.
TEST_F(MouseTools, NumberedLayoutTextsWithoutTheDialog)
{
    int dialogs = 0;
    Scripted.Service().Exec = [&](QDialog& D) {
        auto& d = dynamic_cast<TLinienText_Dlg&>(D);
        d.E_Text->setText(QStringLiteral("R"));
        d.CB_WillsteZahl->setChecked(true);
        d.SE_Start->setValue(7);
        ++dialogs;
        return QDialog::Accepted;
    };
    F->SB_LineText->click();
    EXPECT_EQ(F->Doc.ToolMode, 7);
    EXPECT_TRUE(F->CursorConfined());
    ASSERT_EQ(List().size(), 1u);   // the trial text above the board, selected
    EXPECT_EQ(List()[0]->Selected, 1);
    for (int i = 0; i < 3; ++i) Click(G(i * 3, 0));
    Right(G(0, 0));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(F->Doc.ToolMode, 0);
    EXPECT_FALSE(F->CursorConfined());
    ASSERT_EQ(List().size(), 3u);
    // The record holds the text as its strokes show it, number included.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(List()[static_cast<size_t>(i)]->Text, "R" + std::to_string(7 + i));
        EXPECT_EQ(Strokes(*List()[static_cast<size_t>(i)]), Strokes("R" + std::to_string(7 + i))) << i;
    }
    EXPECT_EQ(TPoint(List()[1]->X, List()[1]->Y), G(3, 0));
    EXPECT_EQ(Undos(), 3u + Base);
    EXPECT_TRUE(F->PaintBox1->Buffer().Figures().Empty());
}

// Without numbering the dialog comes back after every text; a text without
// strokes is reported and leaves nothing behind.
TEST_F(MouseTools, LayoutTextDialogAfterEveryTextAndTheEmptyText)
{
    std::vector<QString> texts = {QStringLiteral("AB"), QStringLiteral("CD"), QString()};
    size_t next = 0;
    Scripted.Service().Exec = [&](QDialog& D) {
        auto& d = dynamic_cast<TLinienText_Dlg&>(D);
        d.CB_WillsteZahl->setChecked(false);
        d.E_Text->setText(texts[next++]);
        return QDialog::Accepted;
    };
    TScriptedMessages messages;
    F->SB_LineText->click();
    Click(G(0, 0));
    ASSERT_EQ(next, 2u);
    Click(G(0, -4));   // the third dialog gives an empty text
    EXPECT_EQ(next, 3u);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("Der Text konnte nicht generiert werden."));
    EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Layout-Text"));
    EXPECT_EQ(messages.Shown()[0].Type, mtWarning);
    EXPECT_EQ(F->Doc.ToolMode, 0);
    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(List()[0]->Text, "AB");
    EXPECT_EQ(List()[1]->Text, "CD");
    EXPECT_EQ(Undos(), 2u + Base);
}

// A text floating on the cursor goes when the tool changes, as with the
// right button (also one beside the board, which no control there takes)
// or a switch to another board: nothing is placed where nobody clicked,
// and the chosen tool is on. Texts placed before stay, each one undo step.
TEST_F(MouseTools, ChangingTheToolTakesTheFloatingLayoutTextAway)
{
    F->AddBoard(QStringLiteral("Platine 2"));
    F->TabSet->setCurrentIndex(0);
    QApplication::processEvents();   // the tab bar lays out its new tab
    List().push_back(MakePad(G(-6, 0)));
    F->Doc.ClipObjekte.push_back(MakePad(G(6, 0)));
    struct TCase {
        const char* Name;
        std::function<void()> Change;
        int Mode;
    };
    const TCase cases[] = {
        {"Zoom", [&] { F->SB_Zoom->click(); }, 3},
        {"Standard", [&] { F->SB_Standard->click(); }, 0},
        {"Track", [&] { F->SB_Line->click(); }, 1},
        {"Text again", [&] { F->SB_LineText->click(); }, 0},   // its dialog is cancelled
        {"Paste", [&] { F->SB_InsertClick(); }, 12},
        {"Right click beside the board", [&] { ClickBeside(F->L_Hilfetext, QPointF(2, 2), Qt::RightButton); }, 0},
        {"Other board and back",
         [&] {
             ClickBeside(F->TabSet, F->TabSet->tabRect(1).center());
             ASSERT_EQ(F->Doc.CurrentBoard, 1);
             F->TabSet->setCurrentIndex(0);
         },
         0},
    };
    for (const bool numbered : {false, true})
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (numbered ? " numbered" : ""));
            F->SB_Standard->click();
            while (List().size() > 1) F->DeleteObjekt(static_cast<int>(List().size()) - 1, List());
            F->Doc.UndoList->clear();
            Scripted.Service().Exec = [&](QDialog& D) {
                auto& d = dynamic_cast<TLinienText_Dlg&>(D);
                d.E_Text->setText(QStringLiteral("TT"));
                d.CB_WillsteZahl->setChecked(numbered);
                d.SE_Start->setValue(1);
                return QDialog::Accepted;
            };
            F->SB_LineText->click();
            Move(G(1, 1));
            Click(G(0, -3));   // one text placed; the next one floats
            Move(G(2, 2));
            ASSERT_EQ(List().size(), 3u);
            ASSERT_EQ(F->Doc.ToolMode, 7);
            // The text tool's dialog gives up the second time round.
            Scripted.Service().Exec = [](QDialog&) { return QDialog::Rejected; };
            c.Change();
            EXPECT_EQ(F->Doc.ToolMode, c.Mode);
            ASSERT_EQ(List().size(), 2u);
            EXPECT_EQ(List()[0]->Kind, okPad);
            EXPECT_EQ(List()[1]->Kind, okLineText);
            EXPECT_EQ(TPoint(List()[1]->X, List()[1]->Y), G(0, -3));
            EXPECT_EQ(List()[1]->Selected, 0);
            EXPECT_EQ(F->Doc.UndoList->size(), 1u);
            EXPECT_FALSE(F->CursorConfined());
            EXPECT_TRUE(F->PaintBox1->Buffer().Figures().Empty());
        }
}

// The text tool's press places its text and its right click ends the tool:
// each takes its own trial text away and nothing else, whatever else is
// selected by then. A tool whose text went with its board (closed under
// it, with no command ending the tool) places nothing: the press ends it.
TEST_F(MouseTools, TheTextToolTakesAwayOnlyItsOwnTrialText)
{
    List().push_back(MakePad(G(-6, 0)));
    List().push_back(MakePad(G(6, 0)));
    const std::vector<std::string> pads = {Snapshot(*List()[0]), Snapshot(*List()[1])};
    int dialogs = 0;   // "TT" the first time, then cancelled
    Scripted.Service().Exec = [&](QDialog& D) {
        return dialogs++ == 0 ? AcceptLineText(D, QStringLiteral("TT")) : int(QDialog::Rejected);
    };
    for (const bool place : {true, false}) {
        SCOPED_TRACE(place ? "placed" : "right click");
        dialogs = 0;
        const size_t undos = Undos();
        F->SB_LineText->click();
        Move(G(0, 4));
        ASSERT_TRUE(F->TextFloats());
        F->Doc.SelectObjekt(0, true);
        if (place) Click(G(0, 4));
        else Right(G(0, 4));
        EXPECT_EQ(F->Doc.ToolMode, 0);
        ASSERT_EQ(List().size(), place ? 3u : 2u);
        EXPECT_EQ(Snapshot(*List()[0]), pads[0]);
        EXPECT_EQ(Snapshot(*List()[1]), pads[1]);
        if (place) {
            EXPECT_EQ(List()[2]->Kind, okLineText);
            EXPECT_EQ(TPoint(List()[2]->X, List()[2]->Y), G(0, 4));
            F->DeleteObjekt(2, List());
        }
        // The trial's snapshot is the placed text's undo step; without a
        // text it goes.
        EXPECT_EQ(Undos(), place ? undos + 1 : undos);
        F->Doc.UndoList->resize(undos);
    }

    dialogs = 0;
    F->SB_LineText->click();
    Move(G(0, 4));
    ASSERT_TRUE(F->TextFloats());
    F->Doc.Modified = 0;
    ASSERT_TRUE(F->CloseDocument());
    F->AddBoard(QStringLiteral("Platine 1"));
    EXPECT_EQ(F->Doc.ToolMode, 7);
    Click(G(0, 4));
    EXPECT_EQ(F->Doc.ToolMode, 0);
    EXPECT_TRUE(F->SB_Standard->isChecked());
    EXPECT_TRUE(List().empty());
}

// While the text floats the paint box holds the mouse, so a click on a
// tool button arrives there, beside the drawing area. It is no press on
// the board: the button gets it. A click on a spot that chooses nothing
// leaves the text floating.
TEST_F(MouseTools, AClickBesideTheBoardWhileTheTextFloatsGoesToWhatLiesThere)
{
    Scripted.Service().Exec = [](QDialog& D) { return AcceptLineText(D, QStringLiteral("TT")); };
    const auto clickAt = [&](QWidget* W) { ClickBeside(W, QPointF(W->width() / 2.0, W->height() / 2.0)); };
    F->SB_LineText->click();
    Move(G(1, 1));
    ASSERT_TRUE(F->CursorConfined());
    ASSERT_EQ(List().size(), 1u);
    clickAt(F->L_Hilfetext);
    EXPECT_EQ(F->Doc.ToolMode, 7);
    EXPECT_TRUE(F->CursorConfined());
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0]->Selected, 1);
    clickAt(F->SB_Zoom);
    EXPECT_EQ(F->Doc.ToolMode, 3);
    EXPECT_TRUE(F->SB_Zoom->isChecked());
    EXPECT_FALSE(F->CursorConfined());
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(Undos(), Base);
}

// A press beside the board that opens a menu never gets its release back:
// the menu takes it. A command of the menu ends the text tool; the next
// frame drawn on the board ends with its own release.
TEST_F(MouseTools, APressHandedToAMenuLeavesTheNextReleaseToTheBoard)
{
    List().push_back(MakePad(G(1, 1)));
    Scripted.Service().Exec = [](QDialog& D) { return AcceptLineText(D, QStringLiteral("TT")); };
    F->SB_LineText->click();
    Move(G(3, 3));
    const auto send = [&](QEvent::Type Type, QPointF Local, QPointF Global, Qt::MouseButtons Held) {
        QMouseEvent e(Type, Local, Global, Qt::LeftButton, Held, Qt::NoModifier);
        if (Type == QEvent::MouseButtonPress) F->PaintBox1->OnMouseDown(&e);
        else if (Type == QEvent::MouseMove) F->PaintBox1->OnMouseMove(&e);
        else F->PaintBox1->OnMouseUp(&e);
    };
    const auto onBoard = [&](QEvent::Type Type, TPoint P, Qt::MouseButtons Held) {
        const QPointF local(Pb(P).X, Pb(P).Y);
        send(Type, local, F->PaintBox1->mapToGlobal(local), Held);
    };
    const QPointF beside = F->L_Hilfetext->mapToGlobal(QPointF(2, 2));
    send(QEvent::MouseButtonPress, F->PaintBox1->mapFromGlobal(beside), beside, Qt::LeftButton);
    F->SB_Standard->click();
    ASSERT_EQ(F->Doc.ToolMode, 0);
    onBoard(QEvent::MouseButtonPress, G(0, 0), Qt::LeftButton);
    onBoard(QEvent::MouseMove, G(2, 2), Qt::LeftButton);
    onBoard(QEvent::MouseButtonRelease, G(2, 2), Qt::NoButton);
    EXPECT_EQ(F->Mouse.DrawingActive, 0);
    EXPECT_EQ(F->Shown.Frame, 0);
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0]->Selected, 1);
}

// The window system's double click is press, release, double click,
// release: the double click takes the place of the second press. After a
// text's properties, OK or Cancel, the next press on the board counts, so
// one right click ends the text tool.
TEST_F(MouseTools, NoPressIsLostAfterATextsProperties)
{
    TLineTextParams p;
    p.Text = "AB";
    p.Height = 3.0;
    CreateLineText(F->Doc, List(), Mid, p);
    const auto send = [&](QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Held, TPoint Board) {
        const QPointF local(Pb(Board).X, Pb(Board).Y);
        const QPointF global = F->PaintBox1->mapToGlobal(local);
        QCursor::setPos(global.toPoint());
        QMouseEvent e(Type, local, global, Button, Held, Qt::NoModifier);
        QApplication::sendEvent(F->PaintBox1, &e);
    };
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        ASSERT_EQ(List().size(), 1u);
        const TPoint stroke = List()[0]->Children[0]->Points[0];
        bool asked = false;
        Scripted.Service().Exec = [&](QDialog& D) {
            asked = dynamic_cast<TLinienText_Dlg*>(&D) != nullptr;
            return ok ? QDialog::Accepted : QDialog::Rejected;
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, stroke);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, stroke);
        send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, stroke);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, stroke);
        ASSERT_TRUE(asked);

        Scripted.Service().Exec = [](QDialog& D) { return AcceptLineText(D, QStringLiteral("TT")); };
        F->SB_LineText->click();
        send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, G(0, 6));
        ASSERT_EQ(F->Doc.ToolMode, 7);
        send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, G(0, 6));
        send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, G(0, 6));
        EXPECT_EQ(F->Doc.ToolMode, 0);
        EXPECT_EQ(List().size(), 1u);
        EXPECT_FALSE(F->CursorConfined());
    }
}

TEST_F(MouseTools, ConnectToolHoversCopperPadsOnlyAndTogglesBands)
{
    List().push_back(MakePad(G(0, 0), 90, 30, 1));
    List().push_back(MakePad(G(6, 0), 90, 30, 1));
    List().push_back(MakePad(G(0, 4), 90, 30, 2));     // print layer: never offered
    List().push_back(MakeSmd(G(6, 4), 100, 100, 3));
    List().push_back(MakeTrack({G(-4, -4), G(-2, -4)}));
    F->SB_Connect->click();
    TObjekt *a = List()[0].get(), *b = List()[1].get(), *print = List()[2].get();
    Move(G(0, 0));
    EXPECT_EQ(F->Mouse.ConnectHover, 0);
    EXPECT_EQ(a->Selected, 1);
    Move(G(0, 4));
    EXPECT_EQ(F->Mouse.ConnectHover, -1);
    EXPECT_EQ(a->Selected, 0);
    EXPECT_EQ(print->Selected, 0);
    Move(G(6, 4));
    EXPECT_EQ(F->Mouse.ConnectHover, 3);
    Move(G(-3, -4));   // a track: the pad is let go
    EXPECT_EQ(F->Mouse.ConnectHover, -1);
    EXPECT_EQ(List()[3]->Selected, 0);

    Click(G(0, 0));
    EXPECT_EQ(F->Mouse.ConnectFirst, 0);
    Move(G(6, 0));
    EXPECT_EQ(F->Shown.RubberBand, 1);
    const size_t undos = Undos();
    Press(G(6, 0));
    EXPECT_EQ(F->Mouse.ConnectFirst, -1);
    EXPECT_EQ(a->Connections, std::vector<TObjekt*>{b});
    EXPECT_EQ(b->Connections, std::vector<TObjekt*>{a});
    EXPECT_EQ(Undos(), undos + 1);
    // The same pair again takes the band away.
    Click(G(0, 0));
    Move(G(6, 0));
    Press(G(6, 0));
    EXPECT_TRUE(a->Connections.empty());
    EXPECT_TRUE(b->Connections.empty());

    // The right button while the band is shown drops the first pad only.
    Click(G(0, 0));
    Move(G(3, 0));
    Right(G(3, 0));
    EXPECT_EQ(F->Mouse.ConnectFirst, -1);
    EXPECT_EQ(F->Doc.ToolMode, 9);
    Right(G(3, 0));
    EXPECT_EQ(F->Doc.ToolMode, 0);

    // A first pad that a delete took away is joined to nothing: the press
    // on the other pad makes that one the first.
    F->SB_Connect->click();
    Click(G(0, 0));
    F->DeleteSelection();   // the hovered pad goes (it is selected while hovered)
    Move(G(6, 0));
    Press(G(6, 0));
    EXPECT_EQ(F->Mouse.ConnectFirst, 0);
    EXPECT_EQ(F->Mouse.ConnectFirstObjekt, b);
    for (const auto& o : List()) EXPECT_TRUE(o->Connections.empty());
}

TEST(MeasureTexts, MillimetresInchAnglesAndLongDistances)
{
    struct TCase {
        TPoint L, C;
        bool Inch;
        const char *DX, *DY, *D, *Angle;
    };
    const TCase cases[] = {
        {{0, 0}, {300, -400}, false, "3 mm", "4 mm", "5 mm", "36.9°"},
        {{0, 0}, {-300, 400}, false, "-3 mm", "-4 mm", "5 mm", "36.9°"},   // the same angle the other way
        {{500, -500}, {500, -500}, false, "0 mm", "0 mm", "0 mm", "0°"},
        {{0, 0}, {0, -1270}, false, "0 mm", "12.7 mm", "12.7 mm", "0°"},    // vertical: 0
        {{0, 0}, {2540, 0}, true, "1 \"", "0 \"", "1 \"", "90°"},             // horizontal: 90
        {{0, 0}, {127, 0}, true, "0.05 \"", "0 \"", "0.05 \"", "90°"},
        // The squares need 64 bits.
        {{0, 0}, {300000, -300000}, false, "3000 mm", "3000 mm", "4243 mm", "45°"},
    };
    for (const TCase& c : cases) {
        const TMeasureTexts t = MeasureTexts(c.L, c.C, c.Inch);
        EXPECT_EQ(t.DX, QString::fromUtf8(c.DX));
        EXPECT_EQ(t.DY, QString::fromUtf8(c.DY));
        EXPECT_EQ(t.Distance, QString::fromUtf8(c.D));
        EXPECT_EQ(t.Angle, QString::fromUtf8(c.Angle));
    }
    const TCoordinateTexts mm = CoordinateTexts(TPoint(12700, -2540), TPoint(0, 0), false);
    EXPECT_EQ(mm.X, QStringLiteral("X: 127 mm"));
    EXPECT_EQ(mm.Y, QStringLiteral("Y: 25.4 mm"));
    const TCoordinateTexts inch = CoordinateTexts(TPoint(12700, -2540), TPoint(254, 0), true);
    EXPECT_EQ(inch.X, QStringLiteral("X: 4.9 \""));
    EXPECT_EQ(inch.Y, QStringLiteral("Y: 1 \""));
}

TEST_F(MouseTools, MeasuringShowsThePanelWhileTheButtonIsHeld)
{
    F->SB_Messen->click();
    Move(Mid);
    Press(Mid);
    EXPECT_TRUE(F->P_Messen->isVisible());
    EXPECT_TRUE(F->CursorConfined());
    const TPoint to(Mid.X + 120, Mid.Y + 160);
    Move(to, false, true);
    EXPECT_EQ(F->Shown.Measure, 1);
    EXPECT_EQ(F->L_DX->text(), QStringLiteral("1.2 mm"));
    EXPECT_EQ(F->L_DY->text(), QStringLiteral("-1.6 mm"));
    EXPECT_EQ(F->L_Abstand->text(), QStringLiteral("2 mm"));
    EXPECT_EQ(F->L_Winkel->text(), QString::fromUtf8("36.9°"));
    // Beside the cursor, below and to the right while there is room.
    const TPoint at = Pb(to);
    EXPECT_EQ(F->P_Messen->pos(), QPoint(at.X + 20 - F->ScrollX(), at.Y + 20 - F->ScrollY()));
    Release(to);
    EXPECT_FALSE(F->P_Messen->isVisible());
    EXPECT_FALSE(F->CursorConfined());
    EXPECT_TRUE(F->PaintBox1->Buffer().Figures().Empty());
    EXPECT_TRUE(List().empty());
}

// Every figure drawn, then EraseFeedback: the back buffer is byte for byte
// what it was, and every flag is down.
TEST_F(MouseTools, EraseFeedbackRestoresTheBackBuffer)
{
    List().push_back(MakePad(G(1, 1), 90, 30, 1));
    List().push_back(MakeArea({G(-3, -3), G(3, -3), G(0, 2), G(-3, -3)}, 20, 1));
    F->LinienText_Dlg->E_Text->setText(QStringLiteral("T1"));
    F->CreateLineText(List(), G(-2, 2));
    List().back()->Selected = 1;
    List()[0]->Connections.push_back(List()[1].get());
    F->Redraw();
    const QImage before = F->PaintBox1->BackBuffer().copy();
    TMouseState& m = F->Mouse;
    m.LastPoint = G(-2, -1);
    m.CurrentPoint = G(2, 1);
    m.BendMode = 1;
    m.ConnectFirst = 0;
    m.ConnectFirstObjekt = List()[0].get();
    // Called one by one: GCC 12's vptr check on a call through a member
    // function pointer reads a stale stack slot in the sanitizer build.
    F->ToggleBendFigure();
    F->ToggleDotFigure();
    F->TogglePadFigure();
    F->ToggleSmdFigure();
    F->ToggleTextFigure();
    F->TogglePolygonFigure();
    F->ToggleRingFigure();
    F->ToggleMeasureFigure();
    F->ToggleFrameFigure();
    F->ToggleRubberBandFigure();
    EXPECT_EQ(F->PaintBox1->Buffer().Figures().Count(), 10);
    EXPECT_NE(F->PaintBox1->BackBuffer(), before);
    // A repaint under the figures keeps them.
    F->PaintBox1->InvalidateAll();
    F->PaintBox1->UpdateNow();
    F->EraseFeedback();
    EXPECT_EQ(F->PaintBox1->BackBuffer(), before);
    EXPECT_TRUE(F->PaintBox1->Buffer().Figures().Empty());
    const TFigureFlags none;
    EXPECT_EQ(std::memcmp(&F->Shown, &none, sizeof none), 0);

    // One figure twice: the same bytes.
    F->ToggleRingFigure();
    F->ToggleRingFigure();
    EXPECT_EQ(F->PaintBox1->BackBuffer(), before);
}

TEST_F(MouseTools, ToolButtonsSetModeCursorAndOriginMarker)
{
    List().push_back(MakePad(G(0, 0)));
    List()[0]->Selected = 1;
    F->SB_Sperrflaeche->setChecked(true);
    F->SB_Polygon->click();
    EXPECT_TRUE(F->SB_Sperrflaeche->isChecked());   // the area tool keeps it
    EXPECT_FALSE(F->K0_Shape->isEnabled());
    EXPECT_EQ(List()[0]->Selected, 0);
    F->SB_Ring->click();
    EXPECT_FALSE(F->SB_Sperrflaeche->isChecked());
    EXPECT_EQ(F->PaintBox1->cursor().shape(), Qt::BitmapCursor);
    F->SB_Messen->click();
    EXPECT_EQ(F->Doc.ToolMode, 13);
    EXPECT_EQ(F->PaintBox1->cursor().shape(), Qt::CrossCursor);
    F->SB_Standard->click();
    EXPECT_TRUE(F->K0_Shape->isEnabled());
    // A tool without a right-press step of its own returns to the edit tool.
    F->SB_SMDPad->click();
    Move(G(1, 1));
    Right(G(1, 1));
    EXPECT_EQ(F->Doc.ToolMode, 0);
    EXPECT_TRUE(F->PaintBox1->Buffer().Figures().Empty());
    // The hint of the mode and state.
    F->SB_Line->click();
    Move(G(1, 1));
    EXPECT_EQ(F->PaintBoxHint, QStringLiteral("|Leiterbahn: Startpunkt wählen mit linker Maustaste"));
    EXPECT_EQ(F->L_XPos->text(), QStringLiteral("X: ") + ShownNumber(G(1, 1).X / 100.0, 4) + QStringLiteral(" mm"));
}

// The photo view ends in the edit tool the whole way, whether its window is
// closed or Escape is pressed in it: arrow cursor, origin marker usable,
// the board deselected and the photo view off.
TEST_F(MouseTools, ClosingThePhotoViewReturnsToTheEditTool)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        F->SB_RealAnsicht->click();
        ASSERT_TRUE(F->RealAnsichtDlg->isVisible());
        EXPECT_EQ(F->Doc.RealAnsicht, 1);
        EXPECT_EQ(F->PaintBox1->cursor().shape(), Qt::BitmapCursor);
        EXPECT_FALSE(F->K0_Shape->isEnabled());
        List().push_back(MakePad(G(0, 0)));
        List().back()->Selected = 1;
        if (escape) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(F->RealAnsichtDlg, &key);
        } else {
            F->RealAnsichtDlg->close();
        }
        EXPECT_FALSE(F->RealAnsichtDlg->isVisible());
        EXPECT_EQ(F->Doc.RealAnsicht, 0);
        EXPECT_EQ(F->Doc.ToolMode, 0);
        EXPECT_TRUE(F->SB_Standard->isChecked());
        EXPECT_EQ(F->PaintBox1->cursor().shape(), Qt::ArrowCursor);
        EXPECT_TRUE(F->K0_Shape->isEnabled());
        EXPECT_EQ(List().back()->Selected, 0);
    }
}

// The template button opens the template dialog as the menu item does.
TEST_F(MouseTools, TemplateButtonOpensTheTemplateDialog)
{
    for (const char* how : {"Vorlage1", "TB_Vorlage"}) {
        SCOPED_TRACE(how);
        F->Doc.Modified = 0;
        int shown = 0;
        Scripted.Service().Exec = [&](QDialog& D) {
            if (qobject_cast<TVorlageDlg*>(&D)) ++shown;
            return int(QDialog::Rejected);
        };
        if (std::string(how) == "Vorlage1") F->Item(QStringLiteral("Vorlage1"))->trigger();
        else F->TB_Vorlage->click();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(F->Doc.Modified, 1);   // also after Cancel
    }
}
