// The main window's keyboard: the shortcut handler that sees every key of
// the window first, the space key's temporary zoom, and moving the
// selection with the arrow keys.
#include "layout/app/AppCommon.h"
#include "layout/app/MainForm.h"
#include "layout/board/ObjektGeometry.h"
#include "platform/KeyState.h"
#include "platform/Canvas.h"
#include "platform/Numerics.h"
#include "shared/widgets/BufferedView.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QStatusTipEvent>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>

namespace mobrik {

namespace {

constexpr int VK_F4 = VK_F1 + 3, VK_F5 = VK_F1 + 4, VK_F8 = VK_F1 + 7;

// Sees the keys of every control of the window before the control does
// (and before the menus' shortcuts). Installed on the application: a key
// goes first to the focused control, which may be any child of the window.
class TKeyPreview : public QObject {
public:
    explicit TKeyPreview(TForm1* Form) : QObject(Form), FForm(Form) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        const QEvent::Type t = Event->type();
        if (t == QEvent::Resize && Watched == FForm->Statuszeile) FForm->PlaceHintLabel();
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::StatusTip && t != QEvent::ToolTip)
            return false;
        auto* w = qobject_cast<QWidget*>(Watched);
        if (!w || w->window() != FForm) return false;
        // The long hints go to the status line's label; the tool tips show
        // only while the hints are switched on.
        if (t == QEvent::StatusTip) {
            FForm->ApplicationHint(static_cast<QStatusTipEvent*>(Event)->tip());
            return true;
        }
        if (t == QEvent::ToolTip) return !FForm->ShowHint;
        // A key travels up the parents when a control ignores it: act on
        // its first receiver only.
        QWidget* first = FForm->focusWidget() ? FForm->focusWidget() : FForm;
        if (w != first) return false;
        auto* k = static_cast<QKeyEvent*>(Event);
        const int vk = VirtualKeyFromQt(k->key(), (k->modifiers() & Qt::KeypadModifier) != 0);
        if (t == QEvent::KeyRelease) {
            if (!k->isAutoRepeat()) FForm->FormKeyUp(vk);
            return false;
        }
        if (FForm->FormShortCut(vk)) return true;
        FForm->FormKeyDown(vk, k->isAutoRepeat());
        return false;
    }

private:
    TForm1* FForm;
};

} // namespace

void InstallKeyPreview(TForm1& Form) { new TKeyPreview(&Form); }

bool TForm1::FormShortCut(int Key)
{
    if (TKeyState::IsDown(VK_MENU)) return false;
    // Keys typed into a size field or the macro texts stay there.
    QWidget* focus = focusWidget();
    if (!focus || (focus != ScrollBoxEx1 && !ScrollBoxEx1->isAncestorOf(focus))) return false;
    // The layer keys, the arrows and Del act on the board or the document:
    // a floating text ends first. F12 is the pad tool's switch and Space the
    // bend or the zoom; neither touches the text.
    const bool onBoard = (Key >= VK_F1 && Key <= VK_F8) || Key == VK_RIGHT || Key == VK_LEFT || Key == VK_UP ||
                         Key == VK_DOWN || Key == VK_DELETE;
    if (onBoard) EndFloatingText();
    if (Key >= VK_F1 && Key <= VK_F4) {
        QRadioButton* radios[4] = {RB_K1, RB_B1, RB_K2, RB_B2};
        QRadioButton* r = radios[Key - VK_F1];
        if (!r->isChecked()) {
            r->setChecked(true);
            RB_K1Click(Key - VK_F1 + 1);
        }
        return true;
    }
    if (Key >= VK_F5 && Key <= VK_F8) {
        SB_K1Click(Key - VK_F5 + 1);
        return true;
    }
    switch (Key) {
    case VK_F12:
        // The pad-shape menu's item carries the through-plating command.
        Durchkontaktierung1->trigger();
        return true;
    case VK_RIGHT: MoveSelectionByKey(1); return true;
    case VK_LEFT: MoveSelectionByKey(2); return true;
    case VK_UP: MoveSelectionByKey(4); return true;
    case VK_DOWN: MoveSelectionByKey(3); return true;
    case VK_DELETE: {
        DeleteSelection();
        // While a track or area is drawn, Del takes back its last corner.
        if ((Doc.ToolMode != 1 && Doc.ToolMode != 5) || !Mouse.DrawingActive || !Doc.Objekte) return true;
        TObjektList& list = *Doc.Objekte;
        const int last = static_cast<int>(list.size()) - 1;
        if (last < 0 || !ObjektStillAt(last, Mouse.DrawingObjekt)) return true;
        TObjekt& o = *list[static_cast<size_t>(last)];
        if (o.Points.size() < 2) return true;
        if (Shown.Bend) ToggleBendFigure();
        Doc.InvalidateObjekt(last, list);
        o.Points.pop_back();
        Mouse.LastPoint = o.Points.back();
        Doc.InvalidateObjekt(last, list);
        PaintBox1->UpdateNow();
        ToggleBendFigure();
        return true;
    }
    case VK_SPACE:
        // Space changes the bend only while a track or area is drawn;
        // otherwise it goes on to the temporary zoom.
        if ((Doc.ToolMode != 1 && Doc.ToolMode != 5) || !Mouse.DrawingActive) return false;
        if (Shown.Bend) ToggleBendFigure();
        Mouse.BendMode = (Mouse.BendMode + 1) % 5;
        ToggleBendFigure();
        return true;
    default: return false;
    }
}

void TForm1::MoveSelectionByKey(int Direction)
{
    if (!Doc.Objekte) return;
    // Also with nothing selected: every arrow key is one undo step.
    Doc.SaveUndo();
    const int step = TKeyState::IsDown(VK_CONTROL) ? 1 : Round(Doc.Raster);
    int dx = 0, dy = 0;
    switch (Direction) {
    case 1: dx = step; break;
    case 2: dx = -step; break;
    case 3: dy = -step; break;   // board y points up: Down moves down on screen
    case 4: dy = step; break;
    default: return;
    }
    // What is repainted: every moved object at its old place and, shifted
    // by the step, at its new one, and the rubber bands of the moved pads
    // (their partners' ends). One rectangle for all: ten thousand small ones
    // would cost more to merge than to paint. The repaint waits for the
    // event loop, so that a held key's repeats are painted as they are
    // taken in.
    TObjektList& list = *Doc.Objekte;
    TBoundsUnion area;
    size_t changed = 0;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        TObjekt& o = *list[static_cast<size_t>(i)];
        if (!o.Selected) continue;
        area.Add(ObjektBounds(o));
        if (o.Kind == okPad || o.Kind == okSmdPad)
            for (const TObjekt* partner : o.Connections) area.Add(ObjektBounds(*partner));
        ObjektMove(o, dx, dy);
        ++changed;
    }
    // The spatial index takes a few objects one by one and a large part of
    // the board as a whole.
    if (changed * 2 > list.size()) {
        Doc.ObjekteChanged();
    } else {
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (list[static_cast<size_t>(i)]->Selected) Doc.ObjektChanged(i);
    }
    if (!area.Has || !Doc.PaintSurface.InvalidateRect) return;
    TRect r = area.R;
    NormalizeRect(r);
    r = TRect(std::min(r.Left, r.Left + dx), std::min(r.Top, r.Top + dy), std::max(r.Right, r.Right + dx),
              std::max(r.Bottom, r.Bottom + dy));
    TRecordingCanvas mapping(TSize{1, 1});
    Doc.SetViewMapping(mapping);
    r = mapping.LPtoDP(r);
    NormalizeRect(r);
    Doc.PaintSurface.InvalidateRect(TRect(r.Left - 5, r.Top - 5, r.Right + 5, r.Bottom + 5));
}

void TForm1::FormKeyDown(int Key, bool AutoRepeat)
{
    if (Key != VK_SPACE || AutoRepeat || SpaceZoomActive) return;
    const int mode = Doc.ToolMode;
    if (mode == 3 || mode == 7 || mode == 10 || TKeyState::IsDown(VK_LBUTTON)) return;
    EraseFeedback();
    SpaceSavedTool = static_cast<Byte>(mode);
    SB_ZoomClick();
    SB_Zoom->setChecked(true);
    // The cursor is put where it is: the zoom cursor shows at once.
    QCursor::setPos(QCursor::pos());
    SpaceZoomActive = 1;
}

void TForm1::FormKeyUp(int Key)
{
    if (Key != VK_SPACE || !SpaceZoomActive) return;
    struct TBack {
        int Mode;
        QToolButton* TForm1::*Button;
        void (TForm1::*Click)();
    };
    static const TBack back[] = {
        {0, &TForm1::SB_Standard, &TForm1::SB_StandardClick}, {1, &TForm1::SB_Line, &TForm1::SB_LineClick},
        {2, &TForm1::SB_Circle, &TForm1::SB_CircleClick},     {5, &TForm1::SB_Polygon, &TForm1::SB_POLYGONClick},
        {6, &TForm1::SB_Ring, &TForm1::SB_RingClick},         {8, &TForm1::SB_Test, &TForm1::SB_TestClick},
        {9, &TForm1::SB_Connect, &TForm1::SB_ConnectClick},   {11, &TForm1::SB_AutoRoute, &TForm1::SB_AutoRouteClick},
        {13, &TForm1::SB_Messen, &TForm1::SB_MessenClick},    {14, &TForm1::SB_SMDPad, &TForm1::SB_SMDPadClick},
    };
    for (const TBack& b : back)
        if (b.Mode == SpaceSavedTool) {
            (this->*b.Click)();
            (this->*b.Button)->setChecked(true);
        }
    // Placing a paste (mode 12) has no button: the clipboard floats again.
    if (SpaceSavedTool == 12) StartPaste();
    QCursor::setPos(QCursor::pos());
    SpaceZoomActive = 0;
}

} // namespace mobrik
