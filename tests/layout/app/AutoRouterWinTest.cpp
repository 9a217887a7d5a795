/*
 * Checks the autorouter window by itself and then as part of the main form. The first two tests
 * build the window directly and look at texts, limits, fonts and the help key. The others start
 * the form and work it through its buttons and made-up mouse events, then compare the tool mode,
 * the board's objects and the status text. Language and the help handler are global, so the tests
 * that change them set them back.
 */
#include "MainFormTestSupport.h"

#include "layout/app/AutoRouterDlg.h"
#include "layout/app/HelpRequest.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/board/BoardTestSupport.h"
#include "layout/output/AutoRoute.h"
#include "layout/output/Connectivity.h"
#include "shared/widgets/BufferedView.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

using namespace mobrik;

TEST(AutoRouterWindow, ControlsInBothLanguages)
{
    for (int language : {0, 1}) {
        // Set before the window is built, so that its captions come out in this language.
        Language = static_cast<std::uint8_t>(language);
        TAutoRouter w;
        const bool en = language == 1;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Autorouter"));
        EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(w.Label1->text(), en ? QStringLiteral("Width:") : QStringLiteral("Breite:"));
        EXPECT_EQ(w.Label2->text(), en ? QStringLiteral("Distance:") : QStringLiteral("Abstand:"));
        EXPECT_EQ(w.P_AutoInfo->text(), en ? QStringLiteral(" Ready") : QStringLiteral(" Bereit"));
        for (TLaySpinEdit* e : {w.SE_AutoWidth, w.SE_AutoAbstand}) {
            EXPECT_FLOAT_EQ(e->Min, 0.1f);
            EXPECT_FLOAT_EQ(e->Max, 9.9f);
            EXPECT_FLOAT_EQ(e->Step, 0.1f);
            EXPECT_EQ(e->NachkommaStellen, 1);
            EXPECT_EQ(e->EditTextColor(), 0x00FFFF);
            EXPECT_EQ(e->EditBKColor(), 0);
        }
        // The window puts a blank before the text but does not translate it: the German words
        // appear in the English round too.
        w.SetStatus(QStringLiteral("Kein Weg gefunden"));
        EXPECT_EQ(w.P_AutoInfo->text(), QStringLiteral(" Kein Weg gefunden"));
    }
    Language = 0;
}

TEST(AutoRouterWindow, FontsOffNinetySixDpiAndHelpKey)
{
    TAutoRouter w;
    // The resolution is passed in, so the result does not hang on the screen the test runs on.
    w.ApplyFonts(120);
    EXPECT_EQ(w.font().family(), QStringLiteral("ARIAL"));
    EXPECT_EQ(w.P_AutoInfo->font().family(), QStringLiteral("ARIAL"));
    EXPECT_EQ(w.SE_AutoWidth->Edit()->font().pointSize(), 7);
    EXPECT_EQ(w.SE_AutoAbstand->Edit()->font().pointSize(), 7);

    std::vector<int> topics;
    HelpHandler() = [&](int T) { topics.push_back(T); };
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&w, &f1);
    // The handler holds a reference to the local topics and must not outlive it. sendEvent returns
    // only after delivery, so it can go at once.
    HelpHandler() = nullptr;
    EXPECT_EQ(topics, std::vector<int>{19100});
}

namespace {

// Calls the paint box's handler directly, past Qt's event delivery. P is in paint box coordinates,
// so board points go through BoardToPaintBox first.
void Move(TForm1& F, TPoint P)
{
    const QPointF at(P.X, P.Y);
    QMouseEvent e(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    F.PaintBox1->OnMouseMove(&e);
}

// Sends no release: the press alone has to set off the routing.
void Press(TForm1& F, TPoint P)
{
    const QPointF at(P.X, P.Y);
    QMouseEvent e(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    F.PaintBox1->OnMouseDown(&e);
}

} // namespace

// The tool button shows the window with the start values, another tool or
// closing the window returns to the edit tool.
TEST_F(MobrikWindow, AutorouteToolWindowFollowsTheTool)
{
    TForm1& f = Start();
    EXPECT_EQ(f.AutoRouter->SE_AutoWidth->Text(), QStringLiteral("0.4"));
    EXPECT_EQ(f.AutoRouter->SE_AutoAbstand->Text(), QStringLiteral("0.2"));
    f.SB_AutoRoute->click();
    EXPECT_EQ(f.Doc.ToolMode, 11);
    EXPECT_TRUE(f.AutoRouter->isVisible());
    EXPECT_EQ(f.AutoRouter->P_AutoInfo->text(), QStringLiteral(" Bereit"));
    f.SB_Standard->click();
    EXPECT_EQ(f.Doc.ToolMode, 0);
    EXPECT_FALSE(f.AutoRouter->isVisible());

    f.SB_AutoRoute->click();
    f.AutoRouter->close();
    // Runs whatever the closing has put in the event queue before the tool is checked.
    QApplication::processEvents();
    EXPECT_EQ(f.Doc.ToolMode, 0);
    EXPECT_TRUE(f.SB_Standard->isChecked());
}

// Hover over a rubber band, click: a routed track replaces it. Hover over
// that track, click: the band is back and the track gone.
TEST_F(MobrikWindow, AutorouteToolRoutesAndResolvesABand)
{
    TForm1& f = Start();
    f.SetActiveLayer(1);
    const int w = f.Doc.BoardWidth, h = f.Doc.BoardHeight;
    // Pads at a quarter and three quarters of the width leave the middle of the band clear of
    // both: on a board 1000 wide they sit at 250 and 750, and the mouse goes to 500. Heights on
    // the board are negative.
    f.Doc.Objekte->push_back(MakePad({w / 4, -h / 2}, 90, 40, 1));
    f.Doc.Objekte->push_back(MakePad({3 * w / 4, -h / 2}, 90, 40, 1));
    // The list holds pointers, so a and b stay valid when the routed track is added to it.
    TObjekt* a = (*f.Doc.Objekte)[0].get();
    TObjekt* b = (*f.Doc.Objekte)[1].get();
    // A connection is entered at both of its ends.
    a->Connections.push_back(b);
    b->Connections.push_back(a);
    f.SB_AutoRoute->click();

    const TPoint middle = BoardToPaintBox(f.Doc, TPoint(w / 2, -h / 2));
    Move(f, middle);
    EXPECT_EQ(f.AutoRouteHover, 1);
    EXPECT_TRUE(a->Selected && b->Selected);
    Press(f, middle);
    // ASSERT rather than EXPECT, because the next line reads the third object.
    ASSERT_EQ(f.Doc.Objekte->size(), 3u);
    const TObjekt& track = *(*f.Doc.Objekte)[2];
    EXPECT_EQ(track.Kind, okTrack);
    EXPECT_EQ(track.Autorouted, 1);
    EXPECT_EQ(track.Layer, 1);
    // The window's start width of 0.4 arrives as 40, so the board counts in hundredths of the
    // window's unit.
    EXPECT_EQ(track.Width, 40);
    EXPECT_TRUE(a->Connections.empty());
    EXPECT_EQ(f.AutoRouter->P_AutoInfo->text(), QStringLiteral(" Erfolgreich"));
    // The routing window was taken off the board again.
    EXPECT_TRUE(f.PaintBox1->Buffer().Figures().Empty());

    // The mouse has not moved, but the band under it is now a track. A new move event makes the
    // hover state follow, from 1 for a band to 2 for a routed track.
    Move(f, middle);
    EXPECT_EQ(f.AutoRouteHover, 2);
    // This press removes the object that track refers to, so track must not be used from here on.
    Press(f, middle);
    EXPECT_EQ(f.Doc.Objekte->size(), 2u);
    ASSERT_EQ(a->Connections.size(), 1u);
    EXPECT_EQ(a->Connections[0], b);
    EXPECT_EQ(f.AutoRouter->P_AutoInfo->text(), QString::fromUtf8(" Autoroute aufgelöst"));
}
