// The keys the main window takes before its menus and controls, the space
// key's zoom tool and the mouse wheel. Keys and wheel turns are sent as
// events to the control that would get them, so that they pass the
// window's filter and the menus' shortcut map in the order the program
// sees them.
#include "platform/KeyState.h"
#include "schematic/app/BauteilEditor.h"
#include "schematic/app/Form1.h"
#include "schematic/editor/LuFDlg.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Rechteck.h"
#include "shared/widgets/ComponentStatusBar.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/PaintBox.h"
#include "shared/widgets/ScrollBoxEx.h"
#include "shared/widgets/TabSet.h"
#include "TavloProgramTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

void SendKey(QWidget* W, QEvent::Type Type, int Key, Qt::KeyboardModifiers M = Qt::NoModifier, bool Repeat = false)
{
    QKeyEvent e(Type, Key, M, Key == Qt::Key_Space ? QStringLiteral(" ") : QString(), Repeat);
    QApplication::sendEvent(W, &e);
}

void Tap(QWidget* W, int Key, Qt::KeyboardModifiers M = Qt::NoModifier)
{
    SendKey(W, QEvent::KeyPress, Key, M);
    SendKey(W, QEvent::KeyRelease, Key, M);
}

// A wheel turn of Delta (120 a notch) over the point Local of W.
void Wheel(QWidget* W, const QPoint& Local, int Delta, Qt::KeyboardModifiers M = Qt::NoModifier)
{
    const QPointF g = W->mapToGlobal(QPointF(Local));
    QWheelEvent e(QPointF(Local), g, QPoint(), QPoint(0, Delta), Qt::NoButton, M, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &e);
}

void SendMouse(QWidget* W, QEvent::Type Type, const QPoint& Local)
{
    const QPointF l(Local);
    QMouseEvent e(Type, l, l, W->mapToGlobal(l), Qt::LeftButton,
                  Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton),
                  Qt::NoModifier);
    QApplication::sendEvent(W, &e);
}

TRechteck* AddRect(TEditor& S, float X1, float Y1, float X2, float Y2)
{
    auto r = std::make_unique<TRechteck>();
    r->SetRect(TFloatRect(X1, Y1, X2, Y2));
    S.InstallHooks(r.get());
    TRechteck* raw = r.get();
    S.Elements.push_back(std::move(r));
    return raw;
}

// The main window shown, started and active, the sheet's scroll box
// holding the focus.
class Form1Keys : public TavloProgramTest {
protected:
    std::unique_ptr<TForm1> F;

    void SetUp() override
    {
        TavloProgramTest::SetUp();
        F = std::make_unique<TForm1>();
        Start(*F);
    }
    void TearDown() override
    {
        F.reset();
        TavloProgramTest::TearDown();
    }
    static void Start(TForm1& W)
    {
        W.setWindowState(Qt::WindowNoState);
        W.resize(1000, 700);
        W.show();
        W.SplashTimer->stop();
        QCoreApplication::processEvents();
        if (W.FirstShow == 0 && W.CurrentSheet && !W.CurrentSheet->isVisible()) W.SplashTimerTimer();
        W.activateWindow();
        W.ScrollBox_Editor->setFocus();
        QCoreApplication::processEvents();
    }
    TEditor& Sheet() const { return *F->CurrentSheet; }
    // Where a key goes: the focused control.
    QWidget* Focus() const { return F->focusWidget() ? F->focusWidget() : F.get(); }
    // The middle of the visible part of the sheet, in the sheet's points.
    QPoint ViewMiddle() const
    {
        QWidget* v = F->ScrollBox_Editor->viewport();
        return Sheet().mapFrom(v, v->rect().center());
    }
};

// ---------------------------------------------------------------- wheel

TEST_F(Form1Keys, CtrlWheelZoomsBy14WithinItsLimits)
{
    ASSERT_EQ(Sheet().MaxZoom(), 10);
    struct TCase {
        const char* Name;
        float Start;
        int Notches;   // positive: away from the user
        float Expected;
    };
    const TCase cases[] = {
        {"1.0 up", 1.0f, 1, 1.4f},
        {"1.0 up twice", 1.0f, 2, 1.4f * 1.4f},
        {"just below the maximum", 9.9f, 1, 10.0f},
        {"at the maximum", 10.0f, 1, 10.0f},
        {"0.06 down", 0.06f, -1, 0.05f},
        {"at 0.05", 0.05f, -1, 0.05f},
        {"1.4 down", 1.4f, -1, 1.4f / 1.4f},
    };
    for (const TCase& c : cases) {
        Sheet().SetZoom(c.Start);
        QCoreApplication::processEvents();
        for (int i = 0; i < std::abs(c.Notches); ++i)
            Wheel(&Sheet(), ViewMiddle(), c.Notches > 0 ? 120 : -120, Qt::ControlModifier);
        EXPECT_EQ(Sheet().Zoom, c.Expected) << c.Name;
    }
    // The Single arithmetic: 1.96 is the float product, not a rounded
    // double.
    Sheet().SetZoom(1.4f);
    Wheel(&Sheet(), ViewMiddle(), 120, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(Sheet().Zoom, 1.96f);
}

TEST_F(Form1Keys, CtrlWheelKeepsThePointUnderTheMouseAndRepaintsTheRulers)
{
    Sheet().SetZoom(1.0f);
    QCoreApplication::processEvents();
    F->ScrollBox_Editor->SetPositions(600, 500);
    QCoreApplication::processEvents();
    QWidget* v = F->ScrollBox_Editor->viewport();
    const QPoint global = v->mapToGlobal(QPoint(300, 200));
    const auto worldAt = [&] {
        const QPoint p = Sheet().mapFromGlobal(global);
        TFloatPoint w;
        Sheet().ScreenToWorld(TPoint(p.x(), p.y()), w);
        return w;
    };
    const TFloatPoint before = worldAt();
    for (int delta : {120, 120, -120, -120, -120}) {
        const QImage ruler = F->PB_Horz->BackBuffer().copy();
        Wheel(&Sheet(), Sheet().mapFromGlobal(global), delta, Qt::ControlModifier);
        const TFloatPoint after = worldAt();
        // Within a pixel of the new zoom.
        EXPECT_LE(std::abs(after.X - before.X), 1.0f / Sheet().Zoom + 0.01f) << Sheet().Zoom;
        EXPECT_LE(std::abs(after.Y - before.Y), 1.0f / Sheet().Zoom + 0.01f) << Sheet().Zoom;
        // The ruler shows the new scale: painting it again changes nothing.
        const QImage shown = F->PB_Horz->BackBuffer().copy();
        EXPECT_NE(shown, ruler);
        F->RepaintRulers();
        EXPECT_EQ(F->PB_Horz->BackBuffer(), shown);
    }
}

TEST_F(Form1Keys, PlainWheelScrollsAFifthOfTheViewPerNotch)
{
    QWidget* v = F->ScrollBox_Editor->viewport();
    // The scroll bars come and go with the size: a few rounds settle it.
    for (int i = 0; i < 4 && v->height() != 500; ++i) {
        F->resize(F->width(), F->height() + 500 - v->height());
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(v->height(), 500);
    Sheet().SetZoom(1.0f);
    F->ScrollBox_Editor->SetPositions(0, 0);
    QCoreApplication::processEvents();
    QScrollBar* bar = F->ScrollBox_Editor->verticalScrollBar();
    const float zoom = Sheet().Zoom;
    // Notches, then parts of notches (a high-resolution wheel): three
    // parts of 40 make one notch; turning back starts the count afresh.
    const struct {
        std::vector<int> Deltas;
        int Expected;
    } steps[] = {
        {{-120}, 100},          {{-120}, 200},          {{120}, 100},
        {{-40, -40}, 100},      {{-40}, 200},           {{-40, 40, 40}, 200},
        {{40}, 100},
    };
    for (const auto& s : steps) {
        for (int d : s.Deltas) Wheel(&Sheet(), ViewMiddle(), d);
        EXPECT_EQ(bar->value(), s.Expected);
    }
    EXPECT_EQ(Sheet().Zoom, zoom);
    // The turn goes nowhere else: over a control outside the sheet and
    // the library it does nothing, and the control does not get it.
    const int page = F->CB_Bibo->currentIndex();
    Wheel(F->CB_Bibo, QPoint(5, 5), -120);
    Wheel(F->TB_Rect, QPoint(5, 5), -120, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(F->CB_Bibo->currentIndex(), page);
}

TEST_F(Form1Keys, NoWheelZoomWhileAGestureRuns)
{
    Sheet().SetZoom(1.0f);
    for (Byte TSheet::*flag : {&TSheet::Busy, &TSheet::Creating, &TSheet::LabelGrabbed}) {
        Sheet().*flag = 1;
        Wheel(&Sheet(), ViewMiddle(), 120, Qt::ControlModifier);
        Sheet().*flag = 0;
    }
    F->OriginDragging = 1;
    Wheel(&Sheet(), ViewMiddle(), 120, Qt::ControlModifier);
    F->OriginDragging = 0;
    EXPECT_EQ(Sheet().Zoom, 1.0f);
    Wheel(&Sheet(), ViewMiddle(), 120, Qt::ControlModifier);
    EXPECT_EQ(Sheet().Zoom, 1.4f);
}

// ---------------------------------------------------------------- keys

TEST_F(Form1Keys, WindowKeysComeBeforeTheMenusShortcuts)
{
    TRechteck* r = AddRect(Sheet(), 1000, 1000, 1200, 1100);
    r->Selected = 1;
    int deletes = 0;
    QObject::connect(F->Loeschen1, &QAction::triggered, [&] { ++deletes; });
    int zoomSheet = 0;
    QObject::connect(F->ZoomBlatt1, &QAction::triggered, [&] { ++zoomSheet; });

    // Arrows nudge by one grid step: right, left, down, up.
    const float x = r->Corners[0].X, y = r->Corners[0].Y;
    const int g = Sheet().GridSize;
    Tap(Focus(), Qt::Key_Right);
    EXPECT_EQ(r->Corners[0].X, x + g);
    Tap(Focus(), Qt::Key_Down);
    EXPECT_EQ(r->Corners[0].Y, y + g);
    Tap(Focus(), Qt::Key_Left);
    Tap(Focus(), Qt::Key_Up);
    EXPECT_EQ(r->Corners[0].X, x);
    EXPECT_EQ(r->Corners[0].Y, y);
    // The scroll box does not scroll with them.
    EXPECT_EQ(F->ScrollBox_Editor->HorzPosition(), 0);

    // Keypad plus and minus zoom; the main keyboard's plus does not.
    Sheet().SetZoom(1.0f);
    Tap(Focus(), Qt::Key_Plus);
    EXPECT_EQ(Sheet().Zoom, 1.0f);
    Tap(Focus(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(Sheet().Zoom, 1.4f);
    Tap(Focus(), Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_FLOAT_EQ(Sheet().Zoom, 1.0f);

    // F5 fits the sheet, once, through the window and not its menu item.
    Tap(Focus(), Qt::Key_F5);
    EXPECT_LT(Sheet().Zoom, 1.0f);
    EXPECT_EQ(zoomSheet, 0);

    // Delete: the window deletes; the menu item's shortcut stays quiet.
    Tap(Focus(), Qt::Key_Delete);
    EXPECT_TRUE(Sheet().Elements.empty());
    EXPECT_EQ(deletes, 0);
    EXPECT_EQ(Sheet().UndoSnapshots.size(), 5u);   // four nudges, one delete
}

TEST_F(Form1Keys, F6OnAnEmptySheetKeepsTheZoom)
{
    Sheet().SetZoom(1.0f);
    int menu = 0;
    QObject::connect(F->ZoomElemente1, &QAction::triggered, [&] { ++menu; });
    Tap(Focus(), Qt::Key_F6);
    EXPECT_EQ(Sheet().Zoom, 1.0f);
    EXPECT_EQ(menu, 0);
    AddRect(Sheet(), 1000, 1000, 1200, 1100);
    Tap(Focus(), Qt::Key_F6);
    EXPECT_GT(Sheet().Zoom, 1.0f);
}

TEST_F(Form1Keys, TabSelectsTheNextAndShiftTabThePreviousElement)
{
    TRechteck* a = AddRect(Sheet(), 100, 100, 200, 200);
    TRechteck* b = AddRect(Sheet(), 300, 100, 400, 200);
    TRechteck* c = AddRect(Sheet(), 500, 100, 600, 200);
    const auto selected = [&] { return std::vector<int>{a->Selected, b->Selected, c->Selected}; };
    a->Selected = 1;
    QWidget* focus = Focus();
    Tap(Focus(), Qt::Key_Tab);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 0}));
    Tap(Focus(), Qt::Key_Tab);
    EXPECT_EQ(selected(), (std::vector<int>{0, 0, 1}));
    Tap(Focus(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 0}));
    // Tab never moved the focus to another control.
    EXPECT_EQ(Focus(), focus);
}

TEST_F(Form1Keys, AltEnterOpensTheDialogOfTheElementUnderTheCursor)
{
    Sheet().SetZoom(1.0f);
    F->ScrollBox_Editor->SetPositions(0, 0);
    QCoreApplication::processEvents();
    AddRect(Sheet(), 100, 100, 300, 300);
    TRechteck* other = AddRect(Sheet(), 500, 100, 700, 300);
    other->Selected = 1;
    std::vector<std::string> shown;
    TDialogService::SetHandler([&](QDialog& D) {
        shown.push_back(D.metaObject()->className());
        return static_cast<int>(mrCancel);
    });
    TPoint p;
    Sheet().WorldToScreen(TFloatPoint(200, 200), p);
    QCursor::setPos(Sheet().mapToGlobal(QPoint(p.X, p.Y)));
    ASSERT_EQ(Sheet().mapFromGlobal(QCursor::pos()), QPoint(p.X, p.Y));
    Tap(Focus(), Qt::Key_Return);
    Tap(Focus(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(shown.empty());
    Tap(Focus(), Qt::Key_Return, Qt::AltModifier);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "tavlo::TLuFDlg");
    // The dialog was the one of the rectangle under the cursor: the
    // selected one elsewhere kept its selection and nothing changed.
    EXPECT_EQ(other->Selected, 1);
    EXPECT_TRUE(Sheet().UndoSnapshots.empty());
}

TEST_F(Form1Keys, FloatingPasteSwallowsEveryKeyUntilPlaced)
{
    TRechteck* r = AddRect(Sheet(), 1000, 1000, 1200, 1100);
    r->Selected = 1;
    Sheet().CopySelection();
    F->Einfuegen1Click();
    ASSERT_EQ(Sheet().ToolMode, 10);
    ASSERT_EQ(Sheet().Elements.size(), 2u);
    ASSERT_EQ(QApplication::activeWindow(), F.get());
    for (const auto& [key, mods] : {std::pair{Qt::Key_Z, Qt::ControlModifier}, std::pair{Qt::Key_Delete, Qt::NoModifier},
                                    std::pair{Qt::Key_Right, Qt::NoModifier}, std::pair{Qt::Key_Space, Qt::NoModifier},
                                    std::pair{Qt::Key_F5, Qt::NoModifier}})
        Tap(Focus(), key, mods);
    // A shortcut that reaches the menu item by another way is refused too.
    QShortcutEvent shortcut(F->Undo->shortcut(), 0);
    QApplication::sendEvent(F->Undo, &shortcut);
    EXPECT_EQ(Sheet().ToolMode, 10);
    EXPECT_EQ(Sheet().Elements.size(), 2u);
    EXPECT_EQ(F->SpaceZoomActive, 0);
    Sheet().PlaceFloatingPaste();
    EXPECT_EQ(Sheet().ToolMode, 0);
    // Placed: Ctrl+Z reaches the edit menu again and takes the paste back.
    Tap(Focus(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Sheet().Elements.size(), 1u);
}

TEST_F(Form1Keys, KeysDoNothingWhileTheMouseHoldsAGesture)
{
    TRechteck* r = AddRect(Sheet(), 1000, 1000, 1200, 1100);
    r->Selected = 1;
    int undos = 0;
    QObject::connect(F->Undo, &QAction::triggered, [&] { ++undos; });
    Sheet().Busy = 1;
    Tap(Focus(), Qt::Key_Delete);
    Tap(Focus(), Qt::Key_Right);
    Tap(Focus(), Qt::Key_Z, Qt::ControlModifier);
    Sheet().Busy = 0;
    // Drawing point by point: the window's keys do nothing.
    Sheet().Creating = 1;
    Tap(Focus(), Qt::Key_Delete);
    Tap(Focus(), Qt::Key_Tab);
    Sheet().Creating = 0;
    EXPECT_EQ(Sheet().Elements.size(), 1u);
    EXPECT_EQ(r->Corners[0].X, 1000.0f);
    EXPECT_EQ(undos, 0);
}

TEST_F(Form1Keys, LineEditsInTheWindowKeepTheirKeys)
{
    TRechteck* r = AddRect(Sheet(), 1000, 1000, 1200, 1100);
    r->Selected = 1;
    auto* edit = new QLineEdit(QStringLiteral("abc"), F->StatusBar);
    edit->show();
    edit->setFocus();
    edit->setCursorPosition(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(Focus(), edit);
    Tap(edit, Qt::Key_Delete);
    Tap(edit, Qt::Key_Right);
    Tap(edit, Qt::Key_Space);
    EXPECT_EQ(edit->text(), QStringLiteral("b c"));
    EXPECT_EQ(Sheet().Elements.size(), 1u);
    EXPECT_EQ(r->Corners[0].X, 1000.0f);
    EXPECT_EQ(F->SpaceZoomActive, 0);
}

TEST_F(Form1Keys, ToolButtonsTakeNoFocus)
{
    TBauteilEditor editor;
    for (QWidget* w : {static_cast<QWidget*>(F.get()), static_cast<QWidget*>(&editor)})
        for (QToolButton* b : w->findChildren<QToolButton*>())
            EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->objectName().toStdString();
}

// ---------------------------------------------------------------- space

TEST_F(Form1Keys, SpaceHoldsTheZoomToolAndGivesTheToolBack)
{
    F->TB_Rect->click();
    ASSERT_EQ(Sheet().ToolMode, 1);
    int switches = 0;
    for (QToolButton* b : {F->TB_Rect, F->TB_Zoom})
        QObject::connect(b, &QToolButton::toggled, [&](bool On) { switches += On ? 1 : 0; });
    SendKey(Focus(), QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(Sheet().ToolMode, 6);
    EXPECT_TRUE(F->TB_Zoom->isChecked());
    EXPECT_EQ(F->SpaceZoomActive, 1);
    EXPECT_EQ(F->SpaceSavedTool, 1);
    // Held: the key repeats as presses and releases marked as repeats.
    for (int i = 0; i < 5; ++i) {
        SendKey(Focus(), QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, true);
        SendKey(Focus(), QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, true);
        EXPECT_EQ(Sheet().ToolMode, 6);
    }
    SendKey(Focus(), QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(Sheet().ToolMode, 1);
    EXPECT_TRUE(F->TB_Rect->isChecked());
    EXPECT_EQ(F->SpaceZoomActive, 0);
    EXPECT_EQ(switches, 2);
    // A release without its press does nothing.
    SendKey(Focus(), QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(Sheet().ToolMode, 1);
    EXPECT_EQ(switches, 2);
}

TEST_F(Form1Keys, SpaceDoesNothingWhileAPolylineIsDrawn)
{
    F->TB_Polyline->click();
    Sheet().Creating = 1;
    Tap(Focus(), Qt::Key_Space);
    EXPECT_EQ(Sheet().ToolMode, 3);
    EXPECT_EQ(F->SpaceZoomActive, 0);
    Sheet().Creating = 0;
    // Nor in the zoom tool itself.
    F->TB_Zoom->click();
    SendKey(Focus(), QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(F->SpaceZoomActive, 0);
    SendKey(Focus(), QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(Sheet().ToolMode, 6);
}

TEST_F(Form1Keys, SpaceReturnWaitsForTheZoomGestureAndEndsWithTheFocus)
{
    F->TB_Rect->click();
    Sheet().SetZoom(1.0f);
    QCoreApplication::processEvents();
    SendKey(Focus(), QEvent::KeyPress, Qt::Key_Space);
    ASSERT_EQ(Sheet().ToolMode, 6);
    // A zoom rectangle is drawn; space goes up before the button does.
    const QPoint a = ViewMiddle(), b = a + QPoint(60, 40);
    SendMouse(&Sheet(), QEvent::MouseButtonPress, a);
    SendMouse(&Sheet(), QEvent::MouseMove, b);
    ASSERT_EQ(Sheet().Busy, 1);
    SendKey(Focus(), QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(Sheet().ToolMode, 6);
    SendMouse(&Sheet(), QEvent::MouseButtonRelease, b);
    QCoreApplication::processEvents();
    EXPECT_GT(Sheet().Zoom, 1.0f);   // the zoom tool finished its rectangle
    EXPECT_EQ(Sheet().ToolMode, 1);
    EXPECT_EQ(F->SpaceZoomActive, 0);

    // The window loses the focus while space is held: as if released.
    SendKey(Focus(), QEvent::KeyPress, Qt::Key_Space);
    ASSERT_EQ(Sheet().ToolMode, 6);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(F.get(), &deactivate);
    EXPECT_EQ(Sheet().ToolMode, 1);
    EXPECT_EQ(F->SpaceZoomActive, 0);
}

TEST_F(Form1Keys, SpaceReturnToTheSpecialFormAsksNothing)
{
    int asked = 0;
    TDialogService::SetHandler([&](QDialog&) {
        ++asked;
        return static_cast<int>(mrOk);
    });
    F->TB_Vieleck->click();
    ASSERT_EQ(asked, 1);
    Tap(Focus(), Qt::Key_Space);
    EXPECT_EQ(Sheet().ToolMode, 11);
    EXPECT_EQ(asked, 1);
}

// ---------------------------------------------------------------- component editor

TEST_F(Form1Keys, ComponentEditorHandlesTheSameKeysAndWheel)
{
    TBauteilEditor editor;
    Start(editor);
    TEditor& s = *editor.CurrentSheet;
    TRechteck* r = AddRect(s, 1000, 1000, 1200, 1100);
    r->Selected = 1;
    QWidget* focus = editor.focusWidget() ? editor.focusWidget() : &editor;
    const float x = r->Corners[0].X;
    Tap(focus, Qt::Key_Right);
    EXPECT_EQ(r->Corners[0].X, x + s.GridSize);
    SendKey(focus, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(s.ToolMode, 6);
    SendKey(focus, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(s.ToolMode, 0);
    s.SetZoom(1.0f);
    QWidget* v = editor.ScrollBox_Editor->viewport();
    Wheel(&s, s.mapFrom(v, v->rect().center()), 120, Qt::ControlModifier);
    EXPECT_EQ(s.Zoom, 1.4f);
    // The zoom tool took the selection away.
    r->SetSelected(true);
    s.ShowSelectionFrame();
    Tap(focus, Qt::Key_Delete);
    EXPECT_TRUE(s.Elements.empty());
    // The main window's sheet saw none of it.
    EXPECT_EQ(Sheet().ToolMode, 0);
}

// ---------------------------------------------------------------- library

TEST_F(Form1Keys, WheelOverTheLibraryPagesWithCtrl)
{
    const QString shipped = QStringLiteral(TM_TEST_DATA "/../../data/BIBO/LIB1.LIB");
    for (const char* name : {"/BIBO/LIB1.LIB", "/BIBO/LIB2.LIB", "/BIBO/LIB3.LIB"})
        ASSERT_TRUE(QFile::copy(shipped, Dir.path() + QLatin1String(name)));
    F.reset();
    F = std::make_unique<TForm1>();
    Start(*F);
    ASSERT_EQ(F->CB_Bibo->count(), 3);
    ASSERT_EQ(F->CB_Bibo->currentIndex(), 0);
    QWidget* v = F->ScrollBox_Bibo->viewport();
    const QPoint middle = v->rect().center();
    QWidget* target = v->childAt(middle) ? v->childAt(middle) : v;
    const QPoint at = target->mapFrom(v, middle);
    Wheel(target, at, -120, Qt::ControlModifier);
    EXPECT_EQ(F->CB_Bibo->currentIndex(), 1);
    Wheel(target, at, -240, Qt::ControlModifier);
    EXPECT_EQ(F->CB_Bibo->currentIndex(), 2);
    Wheel(target, at, 120, Qt::ControlModifier);
    EXPECT_EQ(F->CB_Bibo->currentIndex(), 1);
    // Over the library the sheet neither zooms nor scrolls.
    const float zoom = Sheet().Zoom;
    const int scroll = F->ScrollBox_Editor->VertPosition();
    Wheel(target, at, 120, Qt::ControlModifier);
    Wheel(target, at, -120);
    EXPECT_EQ(Sheet().Zoom, zoom);
    EXPECT_EQ(F->ScrollBox_Editor->VertPosition(), scroll);
}

} // namespace
