#pragma once
// Drags between the program's own widgets: a library entry onto a sheet, a
// ruler onto a sheet, a macro onto the board, an entry within the library
// panel. The system's drag and drop is not used: it would take drops from
// other processes and does not run headless. This manager works on the
// mouse events the application gets anyway, so it works the same under any
// platform plugin and accepts nothing from outside the process.
//
// The life of a drag:
// - the source calls BeginDrag from its mouse press; the drag starts once
//   the mouse has moved Threshold pixels from the press (or at once);
// - every mouse move sends DragOver (source, point in the target's
//   coordinates) to the widget under the cursor that is a TDragTarget (the
//   first one up its parent chain); the target proposes Accept = true,
//   decides, and may set the drag cursor; the cursor shows the drag cursor
//   while a target accepts and the no-drop cursor otherwise. A target the
//   cursor leaves gets one more DragOver with dsDragLeave;
// - releasing the button drops: the target whose last DragOver accepted
//   gets DragDrop, then the source's end handler is told that target, or
//   nullptr when none accepted. Escape, or the source going away, cancels:
//   the end handler is told nullptr;
// - a target that scrolls itself while the mouse rests in its margin asks
//   for RepeatDragOver, and a timer sends the next DragOver at the same
//   point.
#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// Implemented by widgets that take drags.
class TDragTarget {
public:
    virtual ~TDragTarget() = default;
    // Source: the widget the drag started in; X, Y: the cursor in this
    // widget's coordinates.
    virtual void DragOver(QObject* Source, int X, int Y, TDragState State, bool& Accept) = 0;
    // The drag was released over this target after it accepted.
    virtual void DragDrop(QObject* Source, int X, int Y) {}
};

class TDragManager : public QObject {
    Q_OBJECT
public:
    // Target: the target whose last DragOver accepted, nullptr when none
    // did or the drag was cancelled; X, Y: the release point in the
    // target's coordinates (the source's without a target).
    using TEndDragEvent = std::function<void(QObject* Target, int X, int Y)>;

    // Pixels the mouse moves, either way, before a pending drag starts.
    static constexpr int Threshold = 3;
    // Delay of a repeated drag-over, in milliseconds.
    static constexpr int RepeatInterval = 30;

    static TDragManager& Instance();

    // A drag from Source with the button pressed at the global point At.
    // Cursor: the drag cursor while a target accepts. Any drag still under
    // way is cancelled first.
    void BeginDrag(QWidget* Source, const QPoint& At, const QCursor& Cursor, TEndDragEvent OnEndDrag,
                   bool Immediate = false);
    // The mouse is down and the drag waits for the threshold.
    bool Pending() const { return FState == Waiting; }
    // The drag has started.
    bool Dragging() const { return FState == Active; }
    QWidget* Source() const { return FSource; }
    // The target whose last DragOver accepted.
    QWidget* AcceptingTarget() const { return FAccepted ? FTarget.data() : nullptr; }

    // The cursor shown while a target accepts (targets change it from
    // DragOver: Qt::BlankCursor shows nothing but what they draw).
    void SetDragCursor(const QCursor& Cursor);
    const QCursor& DragCursor() const { return FCursor; }

    // What the mouse does, by global position; the event filter calls them,
    // tests may too.
    void MoveTo(const QPoint& Global);
    void Drop(const QPoint& Global);
    void Cancel();
    // Sends the next DragOver at the present point after RepeatInterval.
    void RepeatDragOver();

    // The widget that takes a drag at a global point: the widget there or
    // the first TDragTarget among its parents; nullptr when none.
    static QWidget* TargetAt(const QPoint& Global);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TDragManager();
    enum TState { Idle, Waiting, Active };
    void Start();
    // Sends DragOver to whatever lies under Global.
    void Over(const QPoint& Global);
    void Finish(bool Dropped, const QPoint& Global);
    void ShowCursor();

    TState FState = Idle;
    QPointer<QWidget> FSource;
    QPointer<QWidget> FTarget;
    bool FAccepted = false;
    QPoint FStart;
    QPoint FLast;
    QCursor FCursor;
    bool FCursorPushed = false;
    TEndDragEvent FOnEndDrag;
    QTimer FRepeat;
};
