// The frame of the three mouse handlers that every tool shares, the image
// of the element being made, the status texts and automatic scrolling.
#include "schematic/editor/Editor.h"

#include "platform/KeyState.h"
#include "platform/Numerics.h"
#include "platform/VectorState.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Geometry.h"

#include <QLocale>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>
#include <exception>

namespace {

// Ends a press: Busy is cleared when the press ends otherwise than the
// sheet expects. A dialog shown inside the press takes its release, and an
// error leaves the press half done; either way no release will come to
// clear it.
class TBusyGuard {
public:
    explicit TBusyGuard(TEditor& E) : FEditor(E), FExceptions(std::uncaught_exceptions()) {}
    ~TBusyGuard()
    {
        if (FEditor.Gesture.DialogShown || std::uncaught_exceptions() > FExceptions) FEditor.Busy = 0;
    }
    TBusyGuard(const TBusyGuard&) = delete;
    TBusyGuard& operator=(const TBusyGuard&) = delete;

private:
    TEditor& FEditor;
    int FExceptions;
};

TMouseButton ButtonOf(Qt::MouseButton B)
{
    switch (B) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    default: return mbMiddle;
    }
}

TPoint PointOf(const QMouseEvent& E) { return TPoint(Round(E.position().x()), Round(E.position().y())); }

// Millimetres with one decimal, as the status line shows them.
QString Millimetres(double WorldUnits) { return QLocale().toString(WorldUnits / 10.0, 'f', 1); }

} // namespace

// ---------------------------------------------------------------- tools

TEditorTool& TEditor::Tool() { return *FTools[ToolMode < FTools.size() ? ToolMode : 0]; }

void TEditor::SetTool(Byte Mode, std::unique_ptr<TEditorTool> State)
{
    if (Mode < FTools.size() && State) FTools[Mode] = std::move(State);
}

void TEditorTool::RubberBand(TEditor& E, const TMouseInput& M)
{
    E.PrepareCanvas();
    auto band = [&E](TCanvas& C) { E.Selector->Draw(C); };
    if (E.Selector->Drawn) E.DrawFigure(E.Selector.get(), band, &E.Selector->Drawn);
    TFloatPoint a, b;
    E.ScreenToWorld(E.DownPoint, a);
    E.ScreenToWorld(TPoint(M.X, M.Y), b);
    E.Selector->Frame = TFloatRect(a.X, a.Y, b.X, b.Y);
    if (!E.DragScrolled) E.DrawFigure(E.Selector.get(), band, &E.Selector->Drawn);
}

// ---------------------------------------------------------------- the handlers

void TEditor::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The press that comes with a double click whose dialog has shown.
    if (DoubleClicked) {
        DoubleClicked = 0;
        return;
    }
    TEditorTool& tool = Tool();
    PrepareCanvas();
    Gesture = TGesture{};
    Gesture.Shift = Shift;
    Gesture.Device = TPoint(X - HostScrollX(), Y - HostScrollY());
    Selector->Ellipse = 0;
    const TMouseInput m{Shift, X, Y};
    if (Button == mbLeft) {
        DownPoint = TPoint(X, Y);
        Busy = 1;
        AwaitingFirstMove = 1;
        TBusyGuard guard(*this);
        tool.Press(*this, m);
    } else if (Button == mbRight && !(Shift & ssLeft)) {
        DownPoint = TPoint(X, Y);
        tool.RightPress(*this, m);
        // Asked before the element is ended: the click that ends a line
        // keeps the tool, the next one ends it.
        if (!Creating) {
            if (tool.RightClickEndsTool() && OnToolDone) OnToolDone(this);
        } else {
            Creating = 0;
            if (OnCreatingChange) OnCreatingChange(this);
            tool.FinishCreating(*this);
            NewElementShown = 0;
        }
    }
    if (OnChange) OnChange(this);
}

void TEditor::MouseMove(TShiftState Shift, int X, int Y)
{
    // A move usually follows a repaint of the window; the hit test below is
    // long plain floating-point work.
    ReleaseWideVectorState();
    TEditorTool& tool = Tool();
    const TMouseInput m{Shift, X, Y};
    PrepareCanvas();
    tool.Move(*this, m);
    if (Selector->Active) tool.RubberBand(*this, m);
    DragScrolled = 0;
    if (Busy || Creating || ToolMode == 10) AutoScroll(X, Y);
    if (Busy) tool.Drag(*this, m);
    if (Crosshair->Enabled) FollowCrosshair(X, Y);
    if (Creating) tool.Track(*this, m);
    FHoverPoint = TPoint(X, Y);
    tool.Hover(*this, m);
    UpdateStatusInfo(TPoint(X, Y));
}

void TEditor::RefreshHint()
{
    // The keys are not those of the move any more: no key is taken as held.
    if (FHoverPoint) Tool().Hover(*this, TMouseInput{0, FHoverPoint->X, FHoverPoint->Y});
}

void TEditor::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TEditorTool& tool = Tool();
    const TMouseInput m{Shift, X, Y};
    if (Button == mbLeft && Busy) {
        Busy = 0;
        tool.Release(*this, m);
        UpdateNow();
        ShowSelectionFrame();
        ShowNodeHandles();
    }
    if (Button == mbRight) tool.RightRelease(*this, m);
    if (OnChange) OnChange(this);
}

void TEditor::FollowCrosshair(int X, int Y)
{
    TFloatPoint w = SnappedPoint(X, Y);
    Byte snapped = 0;
    if (ConnectionSnap && SnapToConnectionPoint(w)) snapped = 1;
    if (w == Crosshair->Point) return;
    PrepareCanvas();
    if (Crosshair->Drawn) DrawCrosshair();
    Crosshair->Box = snapped;
    Crosshair->Point = w;
    if (!DragScrolled) DrawCrosshair();
}

// ---------------------------------------------------------------- helpers of the tools

TFloatPoint TEditor::SnappedPoint(int X, int Y) const
{
    TFloatPoint w, r;
    ScreenToWorld(TPoint(X, Y), w);
    SnapToGrid(w, r);
    return r;
}

void TEditor::DrawNewElement()
{
    if (Elements.empty()) return;
    TElement* e = Elements.back().get();
    // The image stays within the element's device rectangle (line width
    // and hit tolerance included).
    PrepareCanvas();
    TRect r, n;
    e->GetDeviceRect(ActiveCanvas(), r);
    NormalizeRect(r, n);
    const QRect bounds = FigureArea(n);
    DrawFigure(&NewElementShown, [e](TCanvas& C) {
        C.Pen.Mode = pmNotXor;
        e->Draw(C);
        C.Pen.Mode = pmCopy;
    }, &NewElementShown, bounds);
}

void TEditor::DiscardNewElement()
{
    if (Elements.empty()) return;
    TElement* e = Elements.back().get();
    e->Visible = 0;
    InvalidateElement(e);
    ChangeSnapshot->Clear();
    Elements.pop_back();
}

int TEditor::RunModal(const std::function<int()>& Show)
{
    EraseDragFeedback();
    Gesture.DialogShown = true;
    return Show();
}

// ---------------------------------------------------------------- status texts

void TEditor::UpdateStatusInfo(const TPoint& P)
{
    TFloatPoint s = SnappedPoint(P.X, P.Y);
    const QString kx = QStringLiteral("X: ") + Millimetres(static_cast<double>(s.X) - OriginX);
    const QString ky = QStringLiteral("Y: ") + Millimetres(static_cast<double>(s.Y) - OriginY);
    QString dx, dy;
    if (Busy || Creating) {
        const auto percent = [](double F) { return QLocale().toString(F * 100, 'f', 2) + QLatin1Char('%'); };
        if (DragHandle >= 0 && !RotateMode) {
            dx = percent(HandleFactors.X);
            dy = percent(HandleFactors.Y);
        } else if (DragHandle >= 0 && EdgeHandle) {
            dx = percent(-static_cast<double>(HandleFactors.X));
            dy = percent(HandleFactors.Y);
        } else if (DragHandle >= 0) {
            static const char* const rotate[] = {"Drehen:", "Rotate:", "Rotation:"};
            dx = QString::fromLatin1(rotate[Language <= 2 ? Language : 0]);
            double a = RotationAngle * 180.0 / Pi;
            if (a < 0) a += 360;
            if (a >= 180) a -= 360;
            dy = QLocale().toString(a, 'f', 2) + QChar(0x00B0);
        } else {
            const TFloatPoint d0 = SnappedPoint(DownPoint.X, DownPoint.Y);
            double ddx = static_cast<double>(s.X) - d0.X, ddy = static_cast<double>(s.Y) - d0.Y;
            if ((ToolMode == 1 || ToolMode == 2) && TKeyState::IsDown(VK_CONTROL)) ForceSquare(ddx, ddy);
            dx = QStringLiteral("dX: ") + Millimetres(ddx);
            dy = QStringLiteral("dY: ") + Millimetres(ddy);
        }
    }
    if (!OnStatusInfo) return;
    TPoint pt;
    WorldToScreen(s, pt);
    pt = TPoint(SatAdd(pt.X, SheetLeft()), SatAdd(pt.Y, SheetTop()));
    OnStatusInfo(this, kx.left(40), ky.left(40), dx.left(40), dy.left(40), Zoom, pt);
}

// ---------------------------------------------------------------- automatic scrolling

void TEditor::AutoScroll(int X, int Y)
{
    PrepareCanvas();
    DragScrolled = 0;
    const int margin = 10, step = 8;
    const TSize c = ClientSize();
    const int hp = HostScrollX(), vp = HostScrollY();
    struct TEdge {
        bool Applies;
        int DX, DY;
    };
    const TEdge edges[] = {
        {c.cx + hp - X < margin && hp < SheetPixelWidth() - c.cx, step, 0},
        {X - hp < margin && hp >= 1, -step, 0},
        {c.cy + vp - Y < margin && vp < SheetPixelHeight() - c.cy, 0, step},
        {Y - vp < margin && vp >= 1, 0, -step},
    };
    std::vector<TElement*> hidden;
    for (const TEdge& e : edges) {
        if (!e.Applies) continue;
        EraseDragFeedback();
        // The repaint of what comes into view leaves out what is dragged
        // or being made: it shows as its image.
        auto hide = [&hidden](TElement* El) {
            if (El->Visible) {
                El->Visible = 0;
                hidden.push_back(El);
            }
        };
        for (const auto& el : Elements)
            if (el->Selected) hide(el.get());
        if (AttachedOwners)
            for (TElement* el : *AttachedOwners) hide(el);
        if (!Elements.empty() && (ToolMode == 1 || ToolMode == 2 || ToolMode == 11 || Creating))
            hide(Elements.back().get());
        const QPoint now(HostScrollX(), HostScrollY());
        Host().SetScrollPosition(now + QPoint(e.DX, e.DY));
        if (OnScrolled) OnScrolled(this, e.DX != 0, e.DY != 0);
        DragScrolled = 1;
    }
    if (!DragScrolled) return;
    UpdateNow();
    for (TElement* el : hidden) el->Visible = 1;
    // The mouse stays where it was; another move, 10 ms later, keeps the
    // view scrolling while it rests near the edge. Nothing waits meanwhile.
    const QPoint at(X - hp, Y - vp);
    QTimer::singleShot(10, this, [this, at] {
        if (Busy || Creating || ToolMode == 10) Host().PostMouseMove(at);
    });
}

// ---------------------------------------------------------------- Qt's events

void TEditor::mousePressEvent(QMouseEvent* Event)
{
    const TPoint p = PointOf(*Event);
    MouseDown(ButtonOf(Event->button()), ShiftStateOf(Event->modifiers(), Event->buttons()), p.X, p.Y);
}

// Qt reports the second press of a double click as this event. In tool 0
// the double click opens a dialog and the press is swallowed; in the other
// tools it is a press as any other (it ends a line drawn point by point).
void TEditor::mouseDoubleClickEvent(QMouseEvent* Event)
{
    const TPoint p = PointOf(*Event);
    if (Event->button() == Qt::LeftButton && ToolMode == 0) {
        const QPoint g = Event->globalPosition().toPoint();
        DblClick(TPoint(g.x(), g.y()));
    }
    MouseDown(ButtonOf(Event->button()), ShiftStateOf(Event->modifiers(), Event->buttons(), true), p.X, p.Y);
}

void TEditor::mouseMoveEvent(QMouseEvent* Event)
{
    TPoint p = PointOf(*Event);
    if (ToolMode == 10) {
        // The floating paste holds the mouse within the view.
        const QPoint q = ConfinedPoint(QPoint(p.X - HostScrollX(), p.Y - HostScrollY()));
        p = TPoint(q.x() + HostScrollX(), q.y() + HostScrollY());
    }
    MouseMove(ShiftStateOf(Event->modifiers(), Event->buttons()), p.X, p.Y);
}

void TEditor::mouseReleaseEvent(QMouseEvent* Event)
{
    const TPoint p = PointOf(*Event);
    MouseUp(ButtonOf(Event->button()), ShiftStateOf(Event->modifiers(), Event->buttons()), p.X, p.Y);
}
