// The main window's keyboard: the shortcut handler, arrow moves, Del while
// drawing, Space for the bend mode and the temporary zoom; and the hints,
// English texts and help.
#include "MainFormTestSupport.h"

#include "layout/app/HelpRequest.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/board/BoardTestSupport.h"
#include "layout/output/Connectivity.h"
#include "platform/KeyState.h"
#include "shared/widgets/BufferedView.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

using namespace mobrik;

namespace {

class Keyboard : public GridWindow {
protected:
    void SetUp() override
    {
        GridWindow::SetUp();
        F->ScrollBoxEx1->setFocus();
    }
    TObjektList& List() const { return *F->Doc.Objekte; }
    void Move(TPoint P)
    {
        const TPoint p = Pb(P);
        F->PaintBox1MouseMove(TShiftState(), p.X, p.Y);
    }
    void Press(TPoint P)
    {
        Move(P);
        const TPoint p = Pb(P);
        F->PaintBox1MouseDown(Qt::LeftButton, TShiftState(), p.X, p.Y);
        F->PaintBox1MouseUp(Qt::LeftButton, TShiftState(), p.X, p.Y);
    }
    // A key as the window system delivers it to the focused control.
    static void Key(QWidget* To, QEvent::Type T, int QtKey)
    {
        QKeyEvent e(T, QtKey, Qt::NoModifier);
        QApplication::sendEvent(To, &e);
    }
};

} // namespace

// Ctrl moves by 1/100 mm, the arrow alone by the grid rounded to whole
// units; an arrow with nothing selected still takes an undo step.
TEST_F(Keyboard, ArrowsMoveTheSelectionByTheRoundedGridOrOneUnit)
{
    List().push_back(MakePad({1000, -1000}));
    List().push_back(MakePad({3000, -1000}));
    List()[0]->Selected = 1;
    F->SetRaster(63.5);
    const size_t undos = F->Doc.UndoList->size();
    EXPECT_TRUE(F->FormShortCut(VK_RIGHT));
    EXPECT_EQ(List()[0]->X, 1064);
    {
        TScriptedKeys ctrl{VK_CONTROL};
        EXPECT_TRUE(F->FormShortCut(VK_RIGHT));
    }
    EXPECT_EQ(List()[0]->X, 1065);
    EXPECT_TRUE(F->FormShortCut(VK_UP));
    EXPECT_EQ(List()[0]->Y, -1000 + 64);
    EXPECT_TRUE(F->FormShortCut(VK_DOWN));
    EXPECT_TRUE(F->FormShortCut(VK_LEFT));
    EXPECT_EQ(List()[0]->X, 1001);
    EXPECT_EQ(List()[0]->Y, -1000);
    EXPECT_EQ(List()[1]->X, 3000);   // not selected: stays
    EXPECT_EQ(F->Doc.UndoList->size(), undos + 5);
    List()[0]->Selected = 0;
    EXPECT_TRUE(F->FormShortCut(VK_LEFT));
    EXPECT_EQ(F->Doc.UndoList->size(), undos + 6);
    // With Alt held the key goes on to the menus.
    TScriptedKeys alt{VK_MENU};
    EXPECT_FALSE(F->FormShortCut(VK_LEFT));
}

// The pad is painted at its new place, gone from the old one, and its
// rubber band follows it.
TEST_F(Keyboard, ArrowMoveRepaintsOldAndNewPlaces)
{
    List().push_back(MakePad(G(0, 0), 100, 40));
    List().push_back(MakePad(G(0, 6), 100, 40));
    List()[0]->Connections = {List()[1].get()};
    List()[1]->Connections = {List()[0].get()};
    List()[0]->Selected = 1;
    F->Redraw();
    F->PaintBox1->UpdateNow();
    auto pixel = [&](TPoint Board) {
        const TPoint p = Pb(Board);
        return F->PaintBox1->BackBuffer().pixel(p.X - F->ScrollX(), p.Y - F->ScrollY());
    };
    const QRgb background = pixel(G(4, 0));
    const QRgb band = pixel(G(0, 3));
    EXPECT_NE(pixel(G(0, 0)) & 0xFFFFFF, background & 0xFFFFFF);
    EXPECT_NE(band, background);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(F->FormShortCut(VK_RIGHT));   // 4 x 0.5 mm
    F->PaintBox1->UpdateNow();
    EXPECT_EQ(pixel(G(0, 0)), background);
    EXPECT_NE(pixel(G(4, 0)), background);
    EXPECT_EQ(pixel(G(0, 3)), background);   // the band runs from the new place now
    EXPECT_NE(pixel(G(2, 3)), background);
}

// With the focus in a size field the board keys stay with the field; Space
// still starts the temporary zoom, because the window sees every key first.
TEST_F(Keyboard, KeysInASizeFieldStayThereButSpaceZooms)
{
    List().push_back(MakePad({1000, -1000}));
    List()[0]->Selected = 1;
    QLineEdit* edit = F->SE_Breite->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    ASSERT_EQ(F->focusWidget(), edit);
    for (int key : {int(VK_RIGHT), int(VK_DELETE), VK_F1 + 1, VK_F1 + 4, int(VK_F12)}) EXPECT_FALSE(F->FormShortCut(key)) << key;
    Key(edit, QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(List()[0]->X, 1000);
    EXPECT_EQ(F->Doc.ActiveLayer, 1);
    ASSERT_EQ(List().size(), 1u);

    Key(edit, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(F->Doc.ToolMode, 3);
    EXPECT_EQ(F->SpaceZoomActive, 1);
    // Holding Space in the edit tool cleared the selection.
    EXPECT_EQ(List()[0]->Selected, 0);
    Key(edit, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(F->Doc.ToolMode, 0);
    EXPECT_TRUE(F->SB_Standard->isChecked());
    EXPECT_EQ(F->SpaceZoomActive, 0);

    // Back on the board the same key moves the selection.
    F->ScrollBoxEx1->setFocus();
    List()[0]->Selected = 1;
    Key(F->ScrollBoxEx1, QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(List()[0]->X, 1050);
}

// Space while a track is drawn cycles the bend mode; while the track tool
// waits for its first point it zooms, and letting go returns to the track.
TEST_F(Keyboard, SpaceCyclesTheBendWhileDrawingAndZoomsOtherwise)
{
    F->SB_Line->click();
    F->FormKeyDown(VK_SPACE, false);
    EXPECT_EQ(F->Doc.ToolMode, 3);
    F->FormKeyDown(VK_SPACE, true);   // key repeat does nothing more
    F->FormKeyUp(VK_SPACE);
    EXPECT_EQ(F->Doc.ToolMode, 1);
    EXPECT_TRUE(F->SB_Line->isChecked());

    Press(G(0, 0));
    Move(G(3, 2));
    ASSERT_EQ(F->Mouse.DrawingActive, 1);
    F->Mouse.BendMode = 0;
    std::vector<int> modes;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(F->FormShortCut(VK_SPACE));
        modes.push_back(F->Mouse.BendMode);
        EXPECT_EQ(F->Shown.Bend, 1);
    }
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(F->Doc.ToolMode, 1);
    // The zoom tool itself, the text and the polygon tool keep Space.
    F->SB_Zoom->click();
    F->FormKeyDown(VK_SPACE, false);
    EXPECT_EQ(F->SpaceZoomActive, 0);
}

// Letting go of Space while a paste was being placed floats the clipboard
// again rather than leaving the zoom or dropping to the edit tool.
TEST_F(Keyboard, SpaceWhilePlacingAPasteReturnsToPlacing)
{
    F->Doc.ClipObjekte.push_back(MakePad({1000, -1000}));
    F->StartPaste();
    ASSERT_EQ(F->Doc.ToolMode, 12);
    F->FormKeyDown(VK_SPACE, false);
    EXPECT_EQ(F->Doc.ToolMode, 3);
    F->FormKeyUp(VK_SPACE);
    EXPECT_EQ(F->Doc.ToolMode, 12);
    EXPECT_EQ(F->SpaceZoomActive, 0);
}

// Del while a track of three points is drawn takes back its last corner;
// a track of one point keeps it.
TEST_F(Keyboard, DelWhileDrawingTakesBackTheLastCorner)
{
    List().push_back(MakePad({1000, -1000}));
    F->SB_Line->click();
    Press(G(0, 0));
    Press(G(2, 0));
    Press(G(2, 3));
    Move(G(4, 3));
    const int track = static_cast<int>(List().size()) - 1;
    ASSERT_EQ(List()[static_cast<size_t>(track)]->Points.size(), 3u);
    List()[0]->Selected = 1;   // selected objects go first
    EXPECT_TRUE(F->FormShortCut(VK_DELETE));
    ASSERT_EQ(List().size(), 1u);
    const TObjekt& t = *List()[0];
    EXPECT_EQ(t.Points, (std::vector<TPoint>{G(0, 0), G(2, 0)}));
    EXPECT_EQ(F->Mouse.LastPoint, G(2, 0));
    EXPECT_EQ(F->Shown.Bend, 1);
    EXPECT_TRUE(F->FormShortCut(VK_DELETE));
    EXPECT_EQ(List()[0]->Points.size(), 1u);
    EXPECT_TRUE(F->FormShortCut(VK_DELETE));
    EXPECT_EQ(List()[0]->Points.size(), 1u);
}

// F1..F4 choose the active layer, F5..F8 show or hide one, F12 is the
// through-plating item's.
TEST_F(Keyboard, FunctionKeysChooseLayersAndThroughPlating)
{
    EXPECT_TRUE(F->FormShortCut(VK_F1 + 2));
    EXPECT_EQ(F->Doc.ActiveLayer, 3);
    EXPECT_TRUE(F->RB_K2->isChecked());
    EXPECT_TRUE(F->FormShortCut(VK_F1 + 4));   // F5: copper 1
    EXPECT_FALSE(F->IsLayerVisible(1));
    EXPECT_TRUE(F->FormShortCut(VK_F1 + 6));   // F7: the active layer stays
    EXPECT_TRUE(F->IsLayerVisible(3));
    EXPECT_TRUE(F->FormShortCut(VK_F1));
    EXPECT_TRUE(F->IsLayerVisible(1));         // activating shows it again
    int triggered = 0;
    QObject::connect(F->Durchkontaktierung1, &QAction::triggered, [&] { ++triggered; });
    EXPECT_TRUE(F->Durchkontaktierung1->shortcut().isEmpty());
    // F12 runs the item's command once: one undo step, the selected pad
    // plated (a twin on the other side) and the pad pictures shifted.
    List().push_back(MakePad({1000, -1000}));
    List()[0]->Selected = 1;
    const int picture = F->SB_Circle->property("ImageIndex").toInt();
    EXPECT_TRUE(F->FormShortCut(VK_F12));
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(F->Durchkontaktierung1->isChecked());
    EXPECT_EQ(F->Doc.UndoList->size(), 1u);
    EXPECT_NE(List()[0]->Twin, nullptr);
    EXPECT_EQ(F->SB_Circle->property("ImageIndex").toInt(), picture + 9);
    EXPECT_TRUE(F->FormShortCut(VK_F12));
    EXPECT_EQ(triggered, 2);
    EXPECT_FALSE(F->Durchkontaktierung1->isChecked());
    EXPECT_EQ(F->Doc.UndoList->size(), 2u);
    EXPECT_EQ(F->SB_Circle->property("ImageIndex").toInt(), picture);
    EXPECT_FALSE(F->FormShortCut(VK_F1 + 8));   // F9: not the board's
}

// The long part of a hint goes to the status line; tool tips only while
// the hints are on.
TEST_F(Keyboard, HintsGoToTheStatusLine)
{
    F->ApplicationHint(QStringLiteral("Measure|Mode for measuring"));
    EXPECT_EQ(F->L_Hilfetext->text(), QStringLiteral("Mode for measuring"));
    QStatusTipEvent tip(F->SB_Test->statusTip());
    QApplication::sendEvent(F->SB_Test, &tip);
    EXPECT_EQ(F->L_Hilfetext->text(), QString::fromUtf8("Alle verbundenen Elemente anzeigen"));
    EXPECT_EQ(F->SB_Test->toolTip(), QStringLiteral("Testmodus"));
    EXPECT_TRUE(F->SB_K1->toolTip().isEmpty());   // "|...": no tool tip
    F->Hinweistexte1Click();
    EXPECT_FALSE(F->ShowHint);
    F->Optionen1Click();
    EXPECT_FALSE(F->Hinweistexte1->isChecked());
    EXPECT_TRUE(F->E_MM->isChecked());
    EXPECT_FALSE(F->Makrofenster1->isChecked());
}

// A hint of two lines (the status line breaks at a carriage return) and
// one of one line leave the drawing area as large as it was: the status
// line following its text made the view change height at each hint, and
// the whole board be drawn anew each time.
TEST_F(Keyboard, HintsLeaveTheDrawingAreaItsSize)
{
    // As large as a screen: there the status line's panels left room
    // for the hint to grow it.
    F->resize(1600, 1000);
    QApplication::processEvents();
    const QSize before = F->ClientSize();
    const QString hints[] = {QStringLiteral("Move|Drag the selection\rShift: more at once"), QStringLiteral("Test|One line"),
                             QStringLiteral("A|First\rSecond\rThird"), QString()};
    for (const QString& h : hints) {
        F->ApplicationHint(h);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_EQ(F->ClientSize(), before) << h.toStdString();
    }
    // The mode hints of the tools, as a drag shows them.
    F->Mouse.DrawingActive = 1;
    F->PaintBox1MouseMove(TShiftState(), 10, 10);
    QApplication::processEvents();
    EXPECT_EQ(F->ClientSize(), before);
    F->Mouse.DrawingActive = 0;
}

// A help request opens the topic's page of the help folder; without the
// folder, the page or a browser, a message in the user's language says so.
TEST_F(Keyboard, HelpOpensTheTopicsPage)
{
    QStringList opened;
    bool browser = true;
    HelpOpener() = [&](const QString& Page, const THelpFailure&) {
        opened << QFileInfo(Page).fileName();
        return browser;
    };
    TScriptedMessages msgs;
    RequestHelp(25000);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(msgs.Shown().size(), 1u);
    EXPECT_EQ(msgs.Shown()[0].Text, QStringLiteral("Zu diesem Thema gibt es keine Hilfeseite.\nDie Hilfe wird im "
                                                   "Ordner \"%1/help\" erwartet.")
                                        .arg(Dir.path()));
    EXPECT_EQ(msgs.Shown()[0].Title, QStringLiteral("Mobrik"));
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("help")));
    WriteFile(QStringLiteral("help/MOBRIK40.MAP"), "4000=boardsize.html\r\n25000=autosave.html\n99=../secret.html\n");
    for (const char* page : {"help/boardsize.html", "help/autosave.html", "help/index.html"}) WriteFile(page, "<html/>");
    RequestHelp(25000);
    F->WMHelp(4000);
    F->Index1Click();
    F->WMHelp(99);     // a page outside the folder is not opened
    F->WMHelp(777);    // nor an unknown topic
    EXPECT_EQ(opened, (QStringList{"autosave.html", "boardsize.html", "index.html"}));
    EXPECT_EQ(msgs.Shown().size(), 3u);
    browser = false;
    mobrik::Language = 1;
    F->WMHelp(4000);
    ASSERT_EQ(msgs.Shown().size(), 4u);
    EXPECT_EQ(msgs.Shown()[3].Text, QStringLiteral("The help page \"%1/help/boardsize.html\" could not be opened: no "
                                                   "web browser is set up.")
                                        .arg(Dir.path()));
    HelpOpener() = nullptr;
}

// The help folder beside the program names a page for every topic that
// the windows ask for.
TEST(HelpFolder, EveryTopicHasItsPage)
{
    const QString folder = QStringLiteral(TM_TEST_DATA "/../../apps/mobrik40/data/help");
    for (int topic : {0, 4000, 5000, 5500, 10000, 12000, 13000, 19100, 19300, 25000, 29000, 30000, 32000, 32100,
                      33000, 34000, 35100, 35200, 35300})
        EXPECT_FALSE(HelpPage(folder, topic).isEmpty()) << topic;
}

// In English every item of the lists has its English text; the telling
// rows read as they must.
TEST_F(MobrikWindow, EnglishTextsOfKeysHintsAndLayers)
{
    SetLanguage(1);
    Language = 1;
    TForm1& f = Start();
    EXPECT_EQ(f.SB_Standard->text(), QStringLiteral("Edit"));
    EXPECT_EQ(f.SB_Line->text(), QStringLiteral("Track"));
    EXPECT_EQ(f.SB_Circle->text(), QStringLiteral("Pad"));
    EXPECT_EQ(f.SB_K1->text(), QStringLiteral("C1"));
    EXPECT_EQ(f.Item(QStringLiteral("B21"))->text(), QStringLiteral("S2"));
    EXPECT_EQ(f.Item(QStringLiteral("Lschen1"))->text(), QStringLiteral("&Delete [Del]"));
    EXPECT_EQ(f.Item(QStringLiteral("Index1"))->text(), QStringLiteral("&Index..."));
    EXPECT_EQ(f.Info1->title(), QStringLiteral("&?"));
    EXPECT_EQ(f.SB_Circle->property("Hint").toString(),
              QStringLiteral("Add pads|Click to the arrow to select a pad shape."));
    EXPECT_EQ(f.SB_AutoRoute->property("Hint").toString(),
              QStringLiteral("Autorouter|Autorouter for routing rubberband connections"));
    EXPECT_EQ(f.SB_K1->property("Hint").toString(), QStringLiteral("|Show/hide copper layer 1 (also F5...F8)"));
    EXPECT_EQ(f.RB_K1->property("Hint").toString(), QStringLiteral("|Activate copper layer 1 (also F1...F4)"));
    EXPECT_EQ(f.SE_Innen->property("Hint").toString(), QStringLiteral("Drilling|Pad drilling diameter"));
    EXPECT_EQ(f.TB_Rotieren->property("Hint").toString(), QStringLiteral("Rotate"));
    EXPECT_EQ(f.OpenDialog().Filter, QStringLiteral("Layout files (*.lay)|*.LAY|All files (*.*)|*.*"));
    EXPECT_EQ(f.SaveDialog().Filter, QStringLiteral("Layout files (*.lay)|*.LAY|All Files (*.*)|*.*"));
    EXPECT_EQ(f.SaveDrillDlg().Filter, QStringLiteral("Drill files (*.drl)|*.DRL"));
    // The nineteen control texts.
    const std::pair<const char*, const char*> captions[] = {
        {"SB_Standard", "Edit"},   {"SB_Line", "Track"},       {"SB_Circle", "Pad"},         {"SB_Ring", "Circle"},
        {"SB_Polygon", "Zone"},    {"SB_Vieleck", "Polygon"},  {"SB_Connect", "Connections"}, {"SB_Messen", "Measure"},
        {"SB_RealAnsicht", "Photoview"}, {"Label1", "Width"},  {"Label2", "Pad"},            {"Label3", "SMD"},
        {"Panel6", "Macro library"}, {"SB_K1", "C1"},          {"SB_B1", "S1"},              {"SB_K2", "C2"},
        {"SB_B2", "S2"},           {"L_Abstand1", "Distance:"}, {"L_Winkel1", "Angle:"}};
    for (const auto& [name, text] : captions) {
        QWidget* w = f.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        const auto* b = qobject_cast<QAbstractButton*>(w);
        const auto* l = qobject_cast<QLabel*>(w);
        EXPECT_EQ(b ? b->text() : l ? l->text() : QString(), QString::fromLatin1(text)) << name;
    }
    const char* hinted[] = {"TB_Neu", "TB_Open", "TB_Save", "TB_Print", "TB_Undo", "TB_Redo", "TB_Cut", "TB_Copy",
                            "TB_Paste", "TB_Delete", "TB_Duplizieren", "TB_Rotieren", "TB_HSpiegeln",
                            "TB_VSpiegeln", "TB_Ausrichten", "TB_AmRasterAusrichten", "TB_ClearConnections",
                            "TB_Gruppieren", "TB_GruppeAufloesen", "TB_Zoom", "TB_Neuzeichnen", "TB_Vorlage",
                            "TB_Makro", "TB_Info", "SB_Standard", "SB_Zoom", "SB_Line", "SB_Circle", "SB_SMDPad",
                            "SB_Ring", "SB_Polygon", "SB_Vieleck", "SB_LineText", "SB_Connect", "SB_Test",
                            "SB_AutoRoute", "SB_Messen", "SB_RealAnsicht", "SB_Raster", "SE_Breite", "SE_Aussen",
                            "SE_Innen", "SE_SMDPad_X", "SE_SMDPad_Y", "SB_LineContainer", "SB_LoetaugenContainer",
                            "SB_SMDContainer", "SB_K1", "SB_B1", "SB_K2", "SB_B2", "RB_K1", "RB_B1", "RB_K2",
                            "RB_B2", "L_XPos", "L_YPos", "SB_AutoMasse", "SE_FreistanzOffset", "SB_MakroSave",
                            "SB_MakroDelete", "PB_Makro", "LB_Makro", "SB_MakroDurchkontaktieren",
                            "SB_MakroSpiegeln", "SB_MakroLayerChange", "SB_MakroDir", "SB_MakroDirSelect",
                            "SpeedButton1", "SB_Einheit", "SB_LayerInfo", "SB_Layoutgroesse", "SB_Sperrflaeche",
                            "K0_Shape", "SH_Platine", "SH_Zoom"};
    for (const char* name : hinted) {
        QWidget* w = f.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_FALSE(w->property("Hint").toString().isEmpty()) << name;
    }
    const char* items[] = {"Datei1", "Neu1", "ffnen1", "Speichern1", "Speichernals1", "Makrospeichern1",
                           "Autospeichern1", "Arbeitsverzeichnisse1", "Beenden1", "Bearbeiten1", "Undo", "Redo",
                           "Platinennachladen1", "Layerwechseln1", "SetzeaufLayer1", "K12", "Makrofenster1",
                           "MakroVerzeichnis1", "Projektinfo1", "Hinweistexte1", "AktiverLayer1",
                           "SichtbareLayer1", "K1", "SB2", "Durchkontaktierung1", "Layerwechseln2", "AufLayer1"};
    for (const char* name : items) {
        QAction* a = f.Item(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FALSE(a->text().contains(QChar(0xFC)) || a->text().contains(QChar(0xF6))) << name;
    }
}
