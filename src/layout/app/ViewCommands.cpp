// The view commands of the board: the fits and the zoom history, the zoom
// tool, the wheel, the rulers' painting and unit, dragging the origin
// marker and the overview's view rectangle. The arithmetic is in ViewMath.
#include "layout/app/MouseTools.h"
#include "layout/app/ViewMath.h"
#include "layout/app/VorlageDlg.h"

#include "layout/board/BoardEdits.h"
#include "layout/app/AppCommon.h"
#include "layout/output/Connectivity.h"
#include "platform/Numerics.h"
#include "shared/widgets/BufferedView.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QAction>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mobrik {

namespace {

// Hands a watched widget's events to a function (rulers, origin marker,
// overview rectangle), so that no event filter of the window is shared.
class TEventHook : public QObject {
public:
    // The parent owns the hook, so it lives as long as the widget or form passed here.
    TEventHook(QObject* Parent, std::function<bool(QObject*, QEvent*)> F) : QObject(Parent), FF(std::move(F)) {}
    // The function's result decides the event's fate: true keeps it from the watched widget, false
    // lets it through.
    bool eventFilter(QObject* W, QEvent* E) override { return FF(W, E); }

private:
    std::function<bool(QObject*, QEvent*)> FF;
};

// The board point limited to the board.
TPoint OnBoard(TPoint P, const TLayoutDocument& Doc)
{
    // Board y runs from 0 at the top down to -BoardHeight, so on a board of 16000 x 10000 the
    // point (17000, 500) becomes (16000, 0). The inner max keeps the lower bound from passing the
    // upper one, which std::clamp does not allow.
    return TPoint(std::clamp(P.X, 0, std::max(0, Doc.BoardWidth)), std::clamp(P.Y, -std::max(0, Doc.BoardHeight), 0));
}

// Takes the sum of two coordinates and returns their middle without its sign, at most 30000. Board
// y values of -2000 and -4000 sum to -6000 and give 3000, the downward y that CenterViewOn works
// with. The sum comes in as long long so that adding two ints cannot overflow.
int Centre30000(long long V) { return static_cast<int>(std::min<long long>(std::llabs(V) / 2, 30000)); }

// ---------------------------------------------------------------- zoom tool (mode 3)

class TZoomTool : public TMouseTool {
public:
    using TMouseTool::TMouseTool;
    bool Press(const TToolEvent& E) override
    {
        // Both corners start at the same point, clamped to the board; Move then shifts only
        // CurrentPoint, and Release compares the two.
        M.LastPoint = M.CurrentPoint = OnBoard(E.Exact, Doc);
        M.DrawingActive = 1;
        return true;
    }
    void Move(const TToolEvent& E) override
    {
        if (!M.DrawingActive) return;
        // The old frame is toggled while CurrentPoint still holds the corner it was drawn with.
        // Changing the point first would toggle a different frame and leave the old one behind.
        if (F.Shown.Frame) F.ToggleFrameFigure();
        M.CurrentPoint = OnBoard(E.Exact, Doc);
        F.ToggleFrameFigure();
    }
    // Decides between a dragged frame and a click. A frame of more than 8 pixels both ways is
    // fitted into the client and centred; a smaller one, or none, counts as a click and zooms in
    // by 1.4 around the released point.
    void Release(const TToolEvent& E) override
    {
        F.ReleaseCursor();
        // Recorded before any change, since the entry takes the present scroll position and zoom.
        F.PushZoomHistory();
        // SetZoom and CenterViewOn both ask for the rulers to be repainted. While this flag is set
        // RepaintRuler returns at once, so the rulers are painted once, after the flag is cleared
        // below.
        Doc.NoRepaint = 1;
        const QSize c = F.ClientSize();
        double z = 0;
        if (F.Shown.Frame) {
            F.ToggleFrameFigure();
            z = ZoomFrameZoom(M.LastPoint, M.CurrentPoint, Doc.Zoom, c.width(), c.height());
        }
        const bool mirrored = Doc.RealAnsicht && Doc.RealSide2;
        if (z > 0) {
            F.SetZoom(z);
            TPoint p(Centre30000(static_cast<long long>(M.LastPoint.X) + M.CurrentPoint.X),
                     Centre30000(static_cast<long long>(M.LastPoint.Y) + M.CurrentPoint.Y));
            // In the mirrored view x counts from the board's other edge: on a board 16000 wide,
            // 4000 becomes 12000.
            if (mirrored) p.X = Doc.BoardWidth - p.X;
            F.CenterViewOn(p);
        } else {
            const TPoint b = OnBoard(E.Exact, Doc);
            TPoint p(b.X, -b.Y);
            if (mirrored) p.X = Doc.BoardWidth - p.X;
            // The zoom goes first, because SetZoom centres the view on its old middle and
            // CenterViewOn converts with the new Doc.Zoom.
            F.SetZoom(Doc.Zoom * 1.4);
            F.CenterViewOn(p);
        }
        M.DrawingActive = 0;
        Doc.NoRepaint = 0;
        F.PaintBox1->InvalidateAll();
        F.RepaintRuler(true);
        F.RepaintRuler(false);
    }
    // Zooms out around the middle of the view, which SetZoom keeps, and ends a drag so that later
    // moves are ignored.
    bool RightPress(const TToolEvent&) override
    {
        F.PushZoomHistory();
        F.SetZoom(Doc.Zoom / 1.4);
        M.DrawingActive = 0;
        return true;
    }
};

} // namespace

std::unique_ptr<TMouseTool> MakeZoomTool(TForm1& Form) { return std::make_unique<TZoomTool>(Form); }

// ---------------------------------------------------------------- fits and history

void TForm1::ZoomBoard()
{
    // Leaves 10 pixels of the scroll box free. With a box of 810 x 610 and a board of 16000 x
    // 10000 the candidates are 800 / 16000 = 0.05 and 600 / 10000 = 0.06; the smaller one shows
    // the whole board. The max with 1 avoids a division by zero when the board has no size.
    const QSize s = ScrollBoxEx1->size();
    SetZoom(std::min((s.width() - 10) / static_cast<double>(std::max(1, Doc.BoardWidth)),
                     (s.height() - 10) / static_cast<double>(std::max(1, Doc.BoardHeight))));
    PaintBox1->UpdateNow();
}

void TForm1::ZoomToRect(const TRect& R)
{
    const QSize s = ScrollBoxEx1->size();
    // Height is Top minus Bottom because board y grows upwards; the widening to long long comes
    // before the subtraction so that it cannot overflow.
    const long long w = static_cast<long long>(R.Right) - R.Left, h = static_cast<long long>(R.Top) - R.Bottom;
    const double z = FitZoom(w, h, s.width(), s.height(), 20);
    // The extent is too small to fit, so zoom and scroll position stay as they are.
    if (z <= 0) return;
    Doc.NoRepaint = 1;
    SetZoom(z);
    TPoint c(Centre30000(static_cast<long long>(R.Left) + R.Right), Centre30000(static_cast<long long>(R.Top) + R.Bottom));
    if (Doc.RealAnsicht && Doc.RealSide2) c.X = Doc.BoardWidth - c.X;
    CenterViewOn(TPoint(c.X - 10, c.Y - 10));
    Doc.NoRepaint = 0;
    PaintBox1->InvalidateAll();
    RepaintRuler(true);
    RepaintRuler(false);
}

void TForm1::ZoomObjects() { ZoomToRect(Doc.AllObjektBounds()); }
void TForm1::ZoomSelection() { ZoomToRect(Doc.SelectionBounds()); }

void TForm1::PushZoomHistory()
{
    // Without a history list nothing is recorded, and the zoom commands go on as usual.
    if (!Doc.ZoomHistory) return;
    Doc.ZoomHistory->push_back(ZoomHistoryEntry{ScrollX(), ScrollY(), Doc.Zoom});
    UpdateSelectionState();
}

void TForm1::PopZoomHistory()
{
    if (!Doc.ZoomHistory || Doc.ZoomHistory->empty()) return;
    const ZoomHistoryEntry e = Doc.ZoomHistory->back();
    Doc.NoRepaint = 1;
    // The zoom must be restored before the scroll position: SetZoom resizes the paint box and
    // scrolls to its own centre, which would overwrite a position set earlier.
    SetZoom(e.Zoom);
    SetScroll(e.ScrollX, e.ScrollY);
    Doc.NoRepaint = 0;
    PaintBox1->InvalidateAll();
    Doc.ZoomHistory->pop_back();
    RepaintRuler(true);
    RepaintRuler(false);
    // SetZoom placed the marker and the rectangle for its own scroll position, and SetScroll moves
    // neither, so both are placed again here.
    PlaceOriginMarker(Doc.Origin);
    UpdateOverviewRect();
}

// Turning the wheel forward zooms in around the cursor, turning it back zooms out around the
// middle of the view. Neither step enters the zoom history.
void TForm1::ScrollBoxEx1MouseWheel(int Delta, QPoint At)
{
    EraseFeedback();
    if (Delta >= 0) {
        Doc.NoRepaint = 1;
        // The point under the cursor becomes the middle; the mirrored photo
        // view is left as it is, the wheel is a quick look around.
        const TPoint b = OnBoard(ScreenToBoard(At.x(), At.y(), false), Doc);
        // The point b had to be found before this call, as SetZoom changes both the scale and the
        // scroll position that the cursor's pixel was measured with.
        SetZoom(Doc.Zoom * 1.4);
        CenterViewOn(TPoint(b.X, -b.Y));
        Doc.NoRepaint = 0;
        PaintBox1->InvalidateAll();
        RepaintRuler(true);
        RepaintRuler(false);
    } else {
        SetZoom(Doc.Zoom / 1.4);
    }
}

// ---------------------------------------------------------------- rulers

void TForm1::PaintRuler(bool Horizontal, QPainter& P)
{
    if (Doc.NoRepaint) return;
    QWidget* w = Horizontal ? HScalePaintBox : VScalePaintbox;
    P.fillRect(w->rect(), w->palette().window());
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    P.setFont(font);
    P.setPen(Qt::black);
    const int len = Horizontal ? w->width() : w->height();
    // The ticks start at the side next to the board, the bottom row of the horizontal ruler or the
    // right column of the vertical one, and grow outwards from there.
    const int edge = Horizontal ? w->height() - 1 : w->width() - 1;
    const auto ticks = RulerTicks(Horizontal, Doc.Zoom, InchUnits, Doc.Origin, Horizontal ? ScrollX() : ScrollY(), 0,
                                  Doc.BoardHeight, len);
    const QFontMetrics m(font);
    for (const TRulerTick& t : ticks) {
        if (Horizontal) P.drawLine(t.Pos, edge, t.Pos, edge - t.Length);
        else P.drawLine(edge, t.Pos, edge - t.Length, t.Pos);
        if (!t.Labelled) continue;
        // The label's width is needed because drawText takes the left end of the text, while the
        // label has to end just before its tick or the ruler's edge.
        const int tw = m.horizontalAdvance(t.Label);
        if (Horizontal) P.drawText(t.Pos - 2 - tw, edge - 3 - m.descent(), t.Label);
        else P.drawText(edge - 3 - tw, t.Pos - m.descent(), t.Label);
    }
}

// The unit button and both menu items come through here, so they cannot disagree. Setting the
// check marks from code does not emit triggered, so the menu handlers are not called again.
void TForm1::SetInchUnits(bool Inch)
{
    InchUnits = Inch;
    SB_Einheit->setText(Inch ? (Language == 1 ? QStringLiteral("I") : QStringLiteral("Z")) : QStringLiteral("M"));
    if (E_MM) E_MM->setChecked(!Inch);
    if (E_Zoll) E_Zoll->setChecked(Inch);
    RepaintRuler(true);
    RepaintRuler(false);
}

// ---------------------------------------------------------------- origin

void TForm1::SetOrigin(TPoint P)
{
    Doc.Origin = P;
    PlaceOriginMarker(P);
    ShowCoordinates(P);
    RepaintRuler(true);
    RepaintRuler(false);
}

void TForm1::Nullpunktsetzen1Click()
{
    const QPoint v = PaintBox1->mapFromGlobal(OriginDragPoint);
    SetOrigin(ScreenToBoard(v.x() + ScrollX(), v.y() + ScrollY(), true));
}

// ---------------------------------------------------------------- overview

void TForm1::DragOverviewTo(int Left, int Top)
{
    const int l = OverviewClamp(Left, SH_Zoom->width(), SH_Platine->width());
    const int t = OverviewClamp(Top, SH_Zoom->height(), SH_Platine->height());
    // Without a real change FOverviewMoved stays false, so a press with no movement still counts
    // as a click when the button is released.
    if (l == SH_Zoom->x() && t == SH_Zoom->y()) return;
    SH_Zoom->move(l, t);
    const double q = OverviewScale(Doc.BoardWidth, Doc.BoardHeight);
    // Overview pixels times q are board units, and those times the zoom are scroll pixels. On a
    // board of 16000 x 10000 q is 200, so 10 overview pixels at zoom 0.1 scroll to 200.
    SetScroll(Round(l * q * Doc.Zoom), Round(t * q * Doc.Zoom));
    RepaintRuler(true);
    RepaintRuler(false);
    // Places the rectangle again from the scroll position that was really reached.
    UpdateOverviewRect();
    FOverviewMoved = true;
}

void TForm1::OverviewRelease(Qt::MouseButton Button)
{
    if (Button == Qt::LeftButton) {
        // A left release after a drag must not zoom as well; the flag is then cleared for the next
        // press.
        if (!FOverviewMoved) {
            PushZoomHistory();
            SetZoom(Doc.Zoom * 1.4);
        }
        FOverviewMoved = false;
    } else if (Button == Qt::RightButton) {
        PushZoomHistory();
        SetZoom(Doc.Zoom / 1.4);
    }
}

// ---------------------------------------------------------------- templates

void TForm1::Vorlage1Click()
{
    if (!VorlageDlg) return;
    // Layers 3 and 4 open the page of side 2, the others that of side 1.
    VorlageDlg->PageControl1->setCurrentIndex(Doc.ActiveLayer == 3 || Doc.ActiveLayer == 4 ? 1 : 0);
    // The folder is lent to the dialog and taken back afterwards, so that the last one used
    // carries over.
    VorlageDlg->LastFolder = VorlageDir;
    ExecDialog(*VorlageDlg);
    VorlageDir = VorlageDlg->LastFolder;
    // The templates belong to the project, whatever the dialog ended with.
    Doc.Modified = 1;
}

// ---------------------------------------------------------------- wiring

void TForm1::ConnectViewport()
{
    // A name for which Item finds no action is skipped, so the rest of the wiring still takes
    // place.
    auto on = [this](const char* Name, auto Handler) {
        if (QAction* a = Item(QString::fromLatin1(Name))) connect(a, &QAction::triggered, this, Handler);
    };
    // Both names of a pair run the same command. The history is pushed first, so that the step
    // back returns to the view before the fit.
    for (const char* n : {"Zoomalles1", "ZoomPlatine1"}) on(n, [this] { PushZoomHistory(); ZoomBoard(); });
    for (const char* n : {"ZoomalleObjekte1", "ZoomObjekte1"}) on(n, [this] { PushZoomHistory(); ZoomObjects(); });
    for (const char* n : {"ZoomaufMarkierung1", "ZoomMarkierung1"})
        on(n, [this] { PushZoomHistory(); ZoomSelection(); });
    // PopZoomHistory does not refresh the selection state itself, as PushZoomHistory does, so it
    // is done here.
    for (const char* n : {"Zoomvorher2", "Zoomvorher1"}) on(n, [this] { PopZoomHistory(); UpdateSelectionState(); });
    on("E_MM", [this] { SetInchUnits(false); });
    on("E_Zoll", [this] { SetInchUnits(true); });
    connect(SB_Einheit, &QToolButton::clicked, this, [this] { SetInchUnits(!InchUnits); });
    on("Nullpunktsetzen1", [this] { Nullpunktsetzen1Click(); });
    on("M_PlatinenZoom", [this] { ShowBoardOverview(M_PlatinenZoom->isChecked()); });
    PaintBox1->OnWheel = [this](QWheelEvent* E) {
        const QPoint p = E->position().toPoint();
        ScrollBoxEx1MouseWheel(E->angleDelta().y(), QPoint(p.x(), p.y()));
        // An accepted wheel event is not passed on to the parent, so the scroll box does not
        // scroll in addition to the zoom.
        E->accept();
    };

    // The view rectangle shows as an outline over the board's colour.
    SH_Zoom->setStyleSheet(QStringLiteral("border: 1px solid white; background: transparent"));
    SH_Zoom->setCursor(Qt::SizeAllCursor);

    auto* hook = new TEventHook(this, [this](QObject* W, QEvent* E) {
        if (E->type() == QEvent::Resize && W == ScrollBoxEx1->viewport()) {
            // A new drawing area: the rulers and the overview's rectangle follow.
            RepaintRuler(true);
            RepaintRuler(false);
            SizeBoardOverview();
            // The viewport still has to handle its own resize.
            return false;
        }
        if (E->type() == QEvent::Paint && (W == HScalePaintBox || W == VScalePaintbox)) {
            // Painting here is allowed because the filter runs while the widget's paint event is
            // being delivered. Returning true keeps the widget's own painting from following.
            QPainter p(static_cast<QWidget*>(W));
            PaintRuler(W == HScalePaintBox, p);
            return true;
        }
        auto* me = dynamic_cast<QMouseEvent*>(E);
        if (!me) return false;
        if (W == SH_Zoom) {
            if (E->type() == QEvent::MouseButtonPress) FOverviewStart = me->position().toPoint();
            else if (E->type() == QEvent::MouseMove && (me->buttons() & Qt::LeftButton)) {
                // Both points are relative to the rectangle, which moves along with the drag, so d
                // is the step from its present place. Grabbed at x 5 with the pointer now at 9, it
                // moves by 4, and the pointer is over 5 again.
                const QPoint d = me->position().toPoint() - FOverviewStart;
                DragOverviewTo(SH_Zoom->x() + d.x(), SH_Zoom->y() + d.y());
            } else if (E->type() == QEvent::MouseButtonRelease) OverviewRelease(me->button());
            return true;
        }
        if (W == K0_Shape) {
            // The marker moves under the pointer, so its own coordinates would shift during the
            // drag; those of the paint box do not depend on it.
            const QPoint p = K0_Shape->mapTo(PaintBox1, me->position().toPoint());
            if (E->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
                ConfineCursor();
                FOriginDragging = true;
            } else if (E->type() == QEvent::MouseMove && FOriginDragging) {
                const TPoint b = ScreenToBoard(p.x(), p.y(), !(me->modifiers() & Qt::ControlModifier));
                FOriginDragBoard = b;
                ShowCoordinates(b);
                PlaceOriginMarker(b);
                // Several mouse moves can give the same board point; the rulers are repainted only
                // when the origin changes.
                if (b != Doc.Origin) {
                    Doc.Origin = b;
                    RepaintRuler(true);
                    RepaintRuler(false);
                }
            } else if (E->type() == QEvent::MouseButtonRelease && FOriginDragging) {
                ReleaseCursor();
                FOriginDragging = false;
                SetOrigin(FOriginDragBoard);
            }
            return true;
        }
        return false;
    });
    // The hook sees only the widgets listed here, so a new branch in it also needs its widget in
    // this list.
    for (QWidget* w : {HScalePaintBox, VScalePaintbox, static_cast<QWidget*>(SH_Zoom), static_cast<QWidget*>(K0_Shape),
                       ScrollBoxEx1->viewport()})
        w->installEventFilter(hook);
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { UpdateOverviewRect(); });
    on("Vorlage1", [this] { Vorlage1Click(); });
}

} // namespace mobrik
