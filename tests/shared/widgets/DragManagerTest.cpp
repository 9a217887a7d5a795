// The in-process drag manager: threshold, drag-over to the widget under the
// cursor, the end told to the source with the accepting target, cancelling,
// the cursor and the repeated drag-over.
#include "shared/widgets/DragManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records each call as a short text, so that a test can compare the order and the coordinates of
// everything a target was told.
class TTarget : public QWidget, public TDragTarget {
public:
    explicit TTarget(QWidget* Parent, bool Accepts = true) : QWidget(Parent), Accepts(Accepts) {}
    bool Accepts;
    std::vector<std::string> Log;
    // Runs at the end of each DragOver when set, which lets a test call the manager from inside
    // the callback.
    std::function<void()> OnOver;
    void DragOver(QObject* Source, int X, int Y, TDragState State, bool& Accept) override
    {
        const char* s = State == dsDragEnter ? "enter" : State == dsDragLeave ? "leave" : "move";
        Log.push_back(std::string(s) + " " + std::to_string(X) + "," + std::to_string(Y));
        // Accept arrives as true, so a target refuses by clearing it.
        EXPECT_TRUE(Accept);
        Accept = Accepts;
        if (OnOver) OnOver();
    }
    void DragDrop(QObject* Source, int X, int Y) override
    {
        Log.push_back("drop " + std::to_string(X) + "," + std::to_string(Y));
    }
};

struct TEnd {
    int Calls = 0;
    // A marker that is only compared, never followed. A test expecting nullptr passes only if the
    // callback really stored it.
    QObject* Target = reinterpret_cast<QObject*>(1);
    int X = 0, Y = 0;
};

// Four widgets, each 100 pixels wide, stand side by side: the source, the accepting A, the
// refusing B and Plain, which is no drag target. The expected coordinates in the tests follow from
// this layout. Window owns them all.
class DragManagerTest : public ::testing::Test {
protected:
    QWidget Window;
    QWidget* Source;
    TTarget* A;
    TTarget* B;
    QWidget* Plain;
    TEnd End;
    void SetUp() override
    {
        Window.setGeometry(100, 100, 400, 100);
        Source = new QWidget(&Window);
        Source->setGeometry(0, 0, 100, 100);
        A = new TTarget(&Window);
        A->setGeometry(100, 0, 100, 100);
        B = new TTarget(&Window, false);
        B->setGeometry(200, 0, 100, 100);
        Plain = new QWidget(&Window);
        Plain->setGeometry(300, 0, 100, 100);
        Window.show();
        QCoreApplication::processEvents();
    }
    // The manager is shared by all tests, and the callback given in Begin captures this fixture. A
    // drag left running would call into a destroyed object.
    void TearDown() override { TDragManager::Instance().Cancel(); }
    QPoint G(QWidget* W, int X, int Y) { return W->mapToGlobal(QPoint(X, Y)); }
    // Presses at the centre of the source, 50,50. The drag is only pending until a move goes far
    // enough.
    void Begin()
    {
        TDragManager::Instance().BeginDrag(Source, G(Source, 50, 50), QCursor(Qt::DragMoveCursor),
                                           [this](QObject* T, int X, int Y) {
                                               ++End.Calls;
                                               End.Target = T;
                                               End.X = X;
                                               End.Y = Y;
                                           });
    }
};

TEST_F(DragManagerTest, StartsOnlyAfterThreeScreenPixelsEitherWay)
{
    TDragManager& m = TDragManager::Instance();
    Begin();
    EXPECT_TRUE(m.Pending());
    // Two pixels on each axis, one short of the threshold; the next move reaches three on the
    // vertical axis alone.
    m.MoveTo(G(Source, 52, 48));
    EXPECT_TRUE(m.Pending());
    m.MoveTo(G(Source, 50, 53));
    EXPECT_TRUE(m.Dragging());
    m.Cancel();
    // A release before the threshold ends the drag with no target.
    Begin();
    m.MoveTo(G(Source, 48, 51));
    m.Drop(G(Source, 48, 51));
    EXPECT_FALSE(m.Pending());
    // The cancel above told the source once, and this release is the second call.
    EXPECT_EQ(End.Calls, 2);
    EXPECT_EQ(End.Target, nullptr);
}

TEST_F(DragManagerTest, DragOverGoesToTheWidgetUnderTheCursorInItsCoordinates)
{
    TDragManager& m = TDragManager::Instance();
    Begin();
    m.MoveTo(G(Source, 90, 50));
    m.MoveTo(G(A, 10, 20));
    m.MoveTo(G(A, 11, 21));
    m.MoveTo(G(B, 5, 5));
    // The leave is given in A's own coordinates although the cursor is already over B: B begins
    // 100 pixels right of A, so 5 becomes 105.
    EXPECT_EQ(A->Log, (std::vector<std::string>{"enter 10,20", "move 11,21", "leave 105,5"}));
    EXPECT_EQ(B->Log, (std::vector<std::string>{"enter 5,5"}));
    EXPECT_EQ(m.AcceptingTarget(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    m.MoveTo(G(A, 30, 40));
    EXPECT_EQ(m.AcceptingTarget(), A);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
    m.Drop(G(A, 30, 40));
    EXPECT_EQ(A->Log.back(), "drop 30,40");
    EXPECT_EQ(End.Calls, 1);
    EXPECT_EQ(End.Target, A);
    // The source is told the drop point in the target's coordinates, not its own.
    EXPECT_EQ(End.X, 30);
    EXPECT_EQ(End.Y, 40);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DragManagerTest, ReleaseWhereNoTargetAcceptsEndsWithoutTarget)
{
    TDragManager& m = TDragManager::Instance();
    for (QWidget* w : {static_cast<QWidget*>(B), Plain}) {
        // Both rounds run in one test, so the count and the marker are reset by hand.
        End = TEnd();
        A->Log.clear();
        Begin();
        m.MoveTo(G(A, 10, 10));
        m.MoveTo(G(w, 10, 10));
        m.Drop(G(w, 10, 10));
        EXPECT_EQ(End.Calls, 1);
        EXPECT_EQ(End.Target, nullptr);
        // B lies 100 and Plain 200 pixels right of A, so x 10 there is 110 or 210 in A's
        // coordinates.
        EXPECT_EQ(A->Log.back(), w == B ? "leave 110,10" : "leave 210,10");
    }
    // The second round never touches B, so this entry is from the first: on release a refusing
    // target gets a leave instead of a drop.
    EXPECT_EQ(B->Log.back(), "leave 10,10");
}

TEST_F(DragManagerTest, EscapeAndAGoneSourceCancel)
{
    TDragManager& m = TDragManager::Instance();
    Begin();
    m.MoveTo(G(A, 10, 10));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to a widget, not to the manager, which must notice it on its own.
    QApplication::sendEvent(A, &esc);
    EXPECT_FALSE(m.Dragging());
    EXPECT_EQ(End.Calls, 1);
    EXPECT_EQ(End.Target, nullptr);
    EXPECT_EQ(A->Log.back(), "leave 10,10");
    // Without its source a drag ends at the next move, telling no one.
    Begin();
    m.MoveTo(G(A, 10, 10));
    delete Source;
    m.MoveTo(G(A, 12, 12));
    EXPECT_FALSE(m.Dragging());
    // Still the one call from the Escape above; the drag whose source was deleted added none.
    EXPECT_EQ(End.Calls, 1);
}

TEST_F(DragManagerTest, FollowsTheMouseEventsOfTheApplication)
{
    Begin();
    // Sends an event to W at the global point P, which may lie outside W, as it does for a widget
    // holding the mouse.
    auto send = [](QWidget* W, QEvent::Type T, QPoint P, Qt::MouseButtons Held) {
        QMouseEvent e(T, QPointF(W->mapFromGlobal(P)), QPointF(P), Qt::LeftButton, Held, Qt::NoModifier);
        QApplication::sendEvent(W, &e);
    };
    // Moves reach the source while it holds the mouse.
    send(Source, QEvent::MouseMove, G(A, 20, 20), Qt::LeftButton);
    EXPECT_EQ(A->Log, (std::vector<std::string>{"enter 20,20"}));
    send(Source, QEvent::MouseButtonRelease, G(A, 20, 20), Qt::NoButton);
    EXPECT_EQ(End.Target, A);
}

TEST_F(DragManagerTest, RepeatedDragOverAtTheRestingPoint)
{
    TDragManager& m = TDragManager::Instance();
    int repeats = 0;
    A->OnOver = [&] {
        // The enter is call one and asks for a repeat, call two asks again, and call three stops.
        // No mouse move happens in between.
        if (++repeats < 3) TDragManager::Instance().RepeatDragOver();
    };
    Begin();
    m.MoveTo(G(A, 10, 10));
    // Limits the wait to two seconds, so a repeat that never comes fails the test instead of
    // hanging it.
    QElapsedTimer t;
    t.start();
    while (repeats < 3 && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(A->Log, (std::vector<std::string>{"enter 10,10", "move 10,10", "move 10,10"}));
    // The lambda refers to the local counter, while A lives on until the fixture is destroyed.
    A->OnOver = nullptr;
}

} // namespace
