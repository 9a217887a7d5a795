// The keys the window handles itself before its menus and controls, the
// temporary zoom tool on the space key, and zooming and scrolling with the
// mouse wheel. The component editor, a window of the same class, works the
// same way.
//
// Which keys the window sees first: every key press of a control whose
// window is this one, except in the controls that take typed text (line
// edits, spin boxes, text fields) and while the menu bar is driven by the
// keyboard; there the control keeps its keys, so that Delete, the arrows
// and Tab edit the text instead of the sheet. Dialogs and pop-up menus are
// windows of their own and never reach this filter. A key press reaches
// the shortcuts of the menus only after the window has let it pass: the
// shortcut map asks the focused control first (ShortcutOverride), and the
// filter answers for the window.
#include "schematic/app/Form1.h"

#include "platform/KeyState.h"
#include "schematic/app/MainWindowTexts.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tavlo {

namespace {

constexpr int VK_F5 = VK_F1 + 4, VK_F6 = VK_F1 + 5, VK_F7 = VK_F1 + 6, VK_F8 = VK_F1 + 7;
// One notch of the wheel, in the units of the wheel's deltas.
constexpr int WheelNotch = 120;
// A wheel never turns this many notches between two events; a larger delta
// is capped so that it cannot keep the window busy.
constexpr int MaxNotchesPerEvent = 100;
constexpr float WheelZoomStep = 1.4f;

enum class TKeyAction {
    None, Swallow, ZoomIn, ZoomOut, ZoomSheet, ZoomElements, ZoomSelection, FollowLink, Delete, Nudge,
    NextElement, Properties,
};

struct TKeyCommand {
    TKeyAction Action = TKeyAction::None;
    int Argument = 0;
};

// The window's own keys by virtual-key code.
TKeyCommand KeyCommand(int Key, TShiftState Shift)
{
    switch (Key) {
    case VK_ADD: return {TKeyAction::ZoomIn};
    case VK_SUBTRACT: return {TKeyAction::ZoomOut};
    case VK_F5: return {TKeyAction::ZoomSheet};
    case VK_F6: return {TKeyAction::ZoomElements};
    case VK_F7: return {TKeyAction::ZoomSelection};
    case VK_F8: return {TKeyAction::FollowLink};
    case VK_DELETE: return {TKeyAction::Delete};
    case VK_RIGHT: return {TKeyAction::Nudge, 1};
    case VK_LEFT: return {TKeyAction::Nudge, 2};
    case VK_DOWN: return {TKeyAction::Nudge, 3};
    case VK_UP: return {TKeyAction::Nudge, 4};
    case VK_TAB: return {TKeyAction::NextElement, (Shift & ssShift) ? 0 : 1};
    case VK_RETURN: return {(Shift & ssAlt) ? TKeyAction::Properties : TKeyAction::Swallow};
    default: return {};
    }
}

// Every key is swallowed: a paste being placed takes them all, the menus'
// shortcuts too, until it is placed; and while the mouse holds a gesture
// nothing may take the elements from under it. An element drawn point by
// point is the one gesture that leaves the keys the window does not take
// to the sheet.
bool KeysLocked(const TForm1& F, const TEditor& S)
{
    return !S.Creating && F.GestureRuns(&S);
}

// What the window does with a key press: nothing (the menus and the
// control get it: false), or C (true).
bool KeyTaken(const TForm1& F, int Key, TShiftState Shift, TKeyCommand& C)
{
    C = {};
    const TEditor* s = F.TabSheet();
    if (!s) return false;
    if (KeysLocked(F, *s)) return true;
    C = KeyCommand(Key, Shift);
    if (C.Action == TKeyAction::None) return false;
    // While an element is drawn point by point the window's keys do
    // nothing (the menus are locked meanwhile).
    if (s->Creating) C = {TKeyAction::Swallow};
    return true;
}

// Controls that keep their own keys: those that take typed text, and the
// menu bar while the keyboard drives it.
bool KeepsItsKeys(const QWidget* W)
{
    return qobject_cast<const QLineEdit*>(W) || qobject_cast<const QAbstractSpinBox*>(W)
           || qobject_cast<const QTextEdit*>(W) || qobject_cast<const QPlainTextEdit*>(W)
           || qobject_cast<const QMenuBar*>(W);
}

// Hands the window's key and wheel events to it. Installed on the
// application: a key goes first to the focused control, which may be any
// child of the window.
class TKeyFilter : public QObject {
public:
    explicit TKeyFilter(TForm1* Form) : QObject(Form), FForm(Form) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override { return FForm->KeyPreview(Watched, Event); }

private:
    TForm1* FForm;
};

bool IsOwnedBy(const QObject* O, const QObject* Owner)
{
    for (; O; O = O->parent())
        if (O == Owner) return true;
    return false;
}

QPoint GlobalPoint(const QPointF& P) { return QPoint(static_cast<int>(std::floor(P.x())), static_cast<int>(std::floor(P.y()))); }

// The client rectangle of a scroll box (without its bars) holds the screen
// point P.
bool InClientArea(const TScrollBoxEx* Box, const QPoint& P)
{
    if (!Box || !Box->isVisible()) return false;
    const QWidget* v = Box->viewport();
    return v->rect().contains(v->mapFromGlobal(P));
}

} // namespace

void TForm1::ConnectKeyHandlers()
{
    FKeyFilter = new TKeyFilter(this);
    ToolButtonsTakeNoFocus();
}

void TForm1::ToolButtonsTakeNoFocus()
{
    for (QToolButton* b : findChildren<QToolButton*>()) b->setFocusPolicy(Qt::NoFocus);
}

bool TForm1::GestureRuns(const TEditor* Sheet) const
{
    return Sheet->Busy || Sheet->Creating || Sheet->LabelGrabbed || OriginDragging || Sheet->ToolMode == 10;
}

bool TForm1::KeyPreview(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    switch (type) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
    case QEvent::MouseButtonRelease:
    case QEvent::Shortcut: break;
    default: return false;
    }
    if (type == QEvent::Shortcut) {
        // The shortcut map asks the focused control first, and the
        // override above answers there; this catches a shortcut that
        // reaches one of the window's items another way.
        if (!IsOwnedBy(Watched, this)) return false;
        const TEditor* s = TabSheet();
        return s && KeysLocked(*this, *s);
    }
    if (type == QEvent::KeyRelease) {
        // The space key's release ends the zoom wherever it arrives: a
        // pop-up that took the keyboard meanwhile gets it instead of us.
        auto* k = static_cast<QKeyEvent*>(Event);
        if (k->key() != Qt::Key_Space || !SpaceZoomActive) return false;
        if (!k->isAutoRepeat()) {
            int key = VK_SPACE;
            FormKeyUp(this, key, ShiftStateOf(k->modifiers(), Qt::NoButton));
        }
        k->accept();
        return true;
    }
    auto* w = qobject_cast<QWidget*>(Watched);
    if (!w || w->window() != this) return false;
    if (type == QEvent::WindowDeactivate) {
        // Focus gone: the space key's release will not come here.
        if (w == this && SpaceZoomActive && !FSpaceReturnPending) {
            int key = VK_SPACE;
            FormKeyUp(this, key, 0);
        }
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        // A gesture may have ended with this release: once it has been
        // handled, the space zoom's waiting return can run.
        if (FSpaceReturnPending) QTimer::singleShot(0, this, [this] { CheckSpaceReturn(); });
        return false;
    }
    if (type == QEvent::Wheel) {
        auto* e = static_cast<QWheelEvent*>(Event);
        WheelEvent(this, GlobalPoint(e->globalPosition()), e->angleDelta().y(),
                   ShiftStateOf(e->modifiers(), e->buttons()));
        e->accept();
        return true;
    }
    const QWidget* focus = focusWidget();
    if (KeepsItsKeys(w) || (focus && KeepsItsKeys(focus) && w->isAncestorOf(focus))) return false;
    auto* k = static_cast<QKeyEvent*>(Event);
    const int vk = VirtualKeyFromQt(k->key(), (k->modifiers() & Qt::KeypadModifier) != 0);
    const TShiftState shift = ShiftStateOf(k->modifiers(), Qt::NoButton);
    if (type == QEvent::ShortcutOverride) {
        // Accepted, the override keeps the menus' shortcut from the key;
        // the key press that follows is handled below.
        TKeyCommand c;
        if (!KeyTaken(*this, vk, shift, c)) return false;
        k->accept();
        return true;
    }
    bool handled = false;
    FormShortCut(vk, shift, handled);
    if (handled) {
        k->accept();
        return true;
    }
    if (vk != VK_SPACE) return false;
    // The space key belongs to the zoom while it holds it (its repeats
    // too): no focused control gets it.
    const Byte before = SpaceZoomActive;
    if (!k->isAutoRepeat()) {
        int key = vk;
        FormKeyDown(this, key, shift);
    }
    if (!before && !SpaceZoomActive) return false;
    k->accept();
    return true;
}

void TForm1::FormShortCut(int Key, TShiftState Shift, bool& Handled)
{
    TKeyCommand c;
    Handled = KeyTaken(*this, Key, Shift, c);
    TEditor* s = TabSheet();
    if (!Handled || !s) return;
    switch (c.Action) {
    case TKeyAction::None:
    case TKeyAction::Swallow: break;
    case TKeyAction::ZoomIn: s->ZoomIn(); break;
    case TKeyAction::ZoomOut: s->ZoomOut(); break;
    case TKeyAction::ZoomSheet: ZoomBlatt1Click(); break;
    case TKeyAction::ZoomElements: ZoomElemente1Click(); break;
    case TKeyAction::ZoomSelection: ZoommarkierteElemente1Click(); break;
    case TKeyAction::FollowLink: LinkFolgen1Click(); break;
    case TKeyAction::Delete: s->DeleteSelection(); break;
    case TKeyAction::Nudge: s->NudgeSelection(c.Argument); break;
    case TKeyAction::NextElement: s->SelectNextElement(c.Argument != 0); break;
    case TKeyAction::Properties: {
        const QPoint p = QCursor::pos();
        s->EditElementProperties(TPoint(p.x(), p.y()));
        break;
    }
    }
}

// ---------------------------------------------------------------- space zoom

void TForm1::FormKeyDown(QObject*, int& Key, TShiftState)
{
    TEditor* s = CurrentSheet;
    if (Key != VK_SPACE || !s) return;
    if (SpaceZoomActive) {
        // Pressed again before a waiting return ran: the zoom stays.
        FSpaceReturnPending = false;
        return;
    }
    // The zoom tool itself, and any gesture (a label or the origin being
    // dragged, a paste being placed) keep their tool.
    if (s->ToolMode == 6 || GestureRuns(s)) return;
    SpaceSavedTool = s->ToolMode;
    TB_Zoom->setChecked(true);
    TB_ModeClick(TB_Zoom);
    RefreshSheetCursor();
    SpaceZoomActive = 1;
}

void TForm1::FormKeyUp(QObject*, int& Key, TShiftState)
{
    if (Key != VK_SPACE || SpaceZoomActive != 1) return;
    // A zoom rectangle being drawn (or a paste floating) finishes with the
    // zoom tool; the tool comes back afterwards.
    const TEditor* s = TabSheet();
    if (s && GestureRuns(s)) {
        FSpaceReturnPending = true;
        return;
    }
    ReturnFromSpaceZoom();
}

void TForm1::CheckSpaceReturn()
{
    if (!FSpaceReturnPending || SpaceZoomActive != 1) return;
    const TEditor* s = TabSheet();
    if (s && GestureRuns(s)) return;
    ReturnFromSpaceZoom();
}

void TForm1::ReturnFromSpaceZoom()
{
    FSpaceReturnPending = false;
    QToolButton* back = TB_Standard;
    for (QToolButton* b : FModeButtons)
        if (b != TB_Zoom && ToolModeOfTag(b->property("Tag").toInt()) == SpaceSavedTool) back = b;
    back->setChecked(true);
    // The special form keeps the shape chosen before: its dialog does not
    // come up again for a zoom.
    TB_ModeClick(back, false);
    RefreshSheetCursor();
    SpaceZoomActive = 0;
}

void TForm1::RefreshSheetCursor()
{
    // Only where the sheet is under the mouse: elsewhere a move of the
    // mouse would not reach the sheet either.
    if (!CurrentSheet || !InClientArea(ScrollBox_Editor, QCursor::pos())) return;
    CurrentSheet->Host().PostMouseMove(ScrollBox_Editor->viewport()->mapFromGlobal(QCursor::pos()));
}

// ---------------------------------------------------------------- wheel

void TForm1::WheelEvent(QObject* Sender, const QPoint& Global, int Delta, TShiftState Shift)
{
    // A high-resolution wheel sends parts of a notch: they add up to
    // notches; what is left waits for the next turn the same way.
    if ((Delta > 0 && WheelRest < 0) || (Delta < 0 && WheelRest > 0)) WheelRest = 0;
    const int cap = WheelNotch * MaxNotchesPerEvent;
    WheelRest += std::clamp(Delta, -cap, cap);
    bool handled = false;
    for (; WheelRest >= WheelNotch; WheelRest -= WheelNotch) FormMouseWheelUp(Sender, Shift, Global, handled);
    for (; WheelRest <= -WheelNotch; WheelRest += WheelNotch) FormMouseWheelDown(Sender, Shift, Global, handled);
}

void TForm1::FormMouseWheelUp(QObject*, TShiftState Shift, const QPoint& MousePos, bool& Handled)
{
    WheelOverEditor(true, Shift, MousePos);
    Handled = true;
}

void TForm1::FormMouseWheelDown(QObject*, TShiftState Shift, const QPoint& MousePos, bool& Handled)
{
    WheelOverEditor(false, Shift, MousePos);
    Handled = true;
}

void TForm1::WheelOverEditor(bool Up, TShiftState Shift, const QPoint& MousePos)
{
    const bool ctrl = (Shift & ssCtrl) != 0;
    if (InClientArea(ScrollBox_Editor, MousePos)) {
        if (ctrl) {
            WheelZoom(Up, MousePos);
            return;
        }
        QScrollBar* bar = ScrollBox_Editor->verticalScrollBar();
        const int step = ScrollBox_Editor->viewport()->height() / 5;
        bar->setValue(bar->value() + (Up ? -step : step));
        ScrollBox_EditorScroll(false);
        return;
    }
    if (InClientArea(ScrollBox_Bibo, MousePos)) {
        if (ctrl) {
            if (Up) SB_BiboSeiteUpClick();
            else SB_BiboSeiteDownClick();
            return;
        }
        QScrollBar* bar = ScrollBox_Bibo->verticalScrollBar();
        const int step = ScrollBox_Bibo->viewport()->height() / 5;
        bar->setValue(bar->value() + (Up ? -step : step));
    }
}

void TForm1::WheelZoom(bool Up, const QPoint& MousePos)
{
    TEditor* s = CurrentSheet;
    if (!s || GestureRuns(s)) return;
    const float max = static_cast<float>(s->MaxZoom());
    float z = 0;
    if (Up) {
        if (s->Zoom > max) return;
        z = std::min(s->Zoom * WheelZoomStep, max);
    } else {
        if (!(s->Zoom > TSheet::MinZoom)) return;
        z = s->Zoom / WheelZoomStep;
        if (!(z > TSheet::MinZoom)) z = TSheet::MinZoom;
    }
    const QPoint p = s->mapFromGlobal(MousePos);
    TFloatPoint w;
    s->ScreenToWorld(TPoint(p.x(), p.y()), w);
    if (s->Crosshair->Drawn) s->DrawCrosshair();
    s->Crosshair->Drawn = 0;
    s->EraseDragFeedback();
    s->SetZoom(z);
    // The world point goes back under the mouse.
    TPoint sp;
    s->WorldToScreen(w, sp);
    const QPoint q = s->mapFromGlobal(MousePos);
    const QPoint scroll = s->Host().ScrollPosition();
    s->Host().SetScrollPosition(QPoint(scroll.x() + sp.X - q.x(), scroll.y() + sp.Y - q.y()));
    s->ScrollPosX = ScrollBox_Editor->HorzPosition();
    s->ScrollPosY = ScrollBox_Editor->VertPosition();
    RepaintRulers();
}

} // namespace tavlo
