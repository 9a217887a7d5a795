// One class per tool mode. Each does only its own steps; the frame in
// MouseFrame.cpp does what every mode shares.
#include "layout/app/MouseTools.h"

#include "layout/app/LinienText_Dlg.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/app/Numbers.h"
#include "platform/Numerics.h"
#include "layout/board/BoardCreators.h"
#include "layout/board/BoardEdits.h"
#include "shared/widgets/BufferedView.h"

#include <QCheckBox>
#include <QFrame>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace mobrik {

// The three references point into the window itself, so a tool keeps no gesture of its own:
// points, flags and object pointers live in Form.Mouse and outlast a change of tool. The form must
// outlive the tool.
TMouseTool::TMouseTool(TForm1& Form) : F(Form), M(Form.Mouse), Doc(Form.Doc) {}

// Recognises the object being drawn by two things together: it must be the last entry of the list,
// and that entry must still be the object remembered in DrawingObjekt. An object added behind it
// or an undo that replaced it gives null, so callers may use size() - 1 as its index after a
// non-null result.
TObjekt* TMouseTool::DrawnObjekt()
{
    if (!Doc.Objekte || Doc.Objekte->empty() || !M.DrawingObjekt) return nullptr;
    const int last = static_cast<int>(Doc.Objekte->size()) - 1;
    if (!F.ObjektStillAt(last, M.DrawingObjekt)) return nullptr;
    return Doc.Objekte->back().get();
}

// Clears the gesture's state without touching the document, since the object it belonged to is no
// longer there to finish. The bend figure is toggled only when shown, because a toggle of a hidden
// figure would draw it.
void TMouseTool::AbandonGesture()
{
    if (F.Shown.Bend) F.ToggleBendFigure();
    M.DrawingActive = 0;
    M.DrawingObjekt = nullptr;
    F.ReleaseCursor();
}

namespace {

using TToggle = void (TForm1::*)();

// The figure follows the snapped pointer: drawn anew when the point changed,
// and also when the figure went meanwhile (scrolling, the mouse leaving the
// board), so that it does not stay away until the next grid step.
void DrawAt(TForm1& F, TToggle Toggle, const std::uint8_t& ShownFlag, TPoint P)
{
    // CurrentPoint changes only between the two toggles: the old figure goes while the state still
    // holds the point it was drawn with, and the new one is drawn with the new point. A pointer
    // that moves within one grid step snaps to the same point and returns early as long as the
    // figure is up.
    TMouseState& m = F.Mouse;
    m.NewPoint = P;
    if (m.NewPoint == m.CurrentPoint && ShownFlag) return;
    if (ShownFlag) (F.*Toggle)();
    m.CurrentPoint = m.NewPoint;
    (F.*Toggle)();
}

// ---------------------------------------------------------------- modes that hold only the mode

// Placing the clipboard (12): the commands it calls come with the
// clipboard commands.
class THoldingTool : public TMouseTool {
public:
    using TMouseTool::TMouseTool;
};

// Test (8): a press marks what is joined to the copper under it.
class TTestTool : public TMouseTool {
public:
    using TMouseTool::TMouseTool;
    bool Press(const TToolEvent& E) override
    {
        F.TestConnections(E.X, E.Y);
        return true;
    }
    // Press returned true, so the frame has a plain gesture running; marking needs no end step,
    // and clearing the flag is enough.
    void Release(const TToolEvent&) override { M.DrawingActive = 0; }
};

// ---------------------------------------------------------------- track (1) and area (5)

class TTrackTool : public TMouseTool {
public:
    using TMouseTool::TMouseTool;

    // Before the first click only a dot follows the pointer; from then on it is the bend figure,
    // the preview of the next segment.
    void Move(const TToolEvent& E) override
    {
        if (!M.DrawingActive) {
            DrawAt(F, &TForm1::ToggleDotFigure, F.Shown.Dot, E.Snapped);
            return;
        }
        // Scrolling comes before drawing because it can take the figure off the board. DrawAt then
        // finds the flag cleared and draws it again even if the snapped point is the same.
        F.AutoScroll(E.X, E.Y);
        DrawAt(F, &TForm1::ToggleBendFigure, F.Shown.Bend, E.Snapped);
    }

    // One press either starts an object or extends the running one. Start and Continue are
    // virtual, so the area tool shares these steps and replaces only what it does with the point.
    bool Press(const TToolEvent& E) override
    {
        F.ConfineCursor();
        // Both figures go before the object changes, so that the repaint of the new segment does
        // not meet a preview still on the board.
        if (F.Shown.Bend) F.ToggleBendFigure();
        if (F.Shown.Dot) F.ToggleDotFigure();
        M.ClickPoint = E.Snapped;
        // An undo or a delete may have taken the object since the last click. Abandoning clears
        // DrawingActive, so this same press goes on to Start instead of extending nothing, and
        // Continue can rely on DrawnObjekt not being null.
        if (M.DrawingActive && !DrawnObjekt()) AbandonGesture();
        if (!M.DrawingActive) return Start();
        return Continue();
    }

    bool RightPress(const TToolEvent&) override
    {
        // With nothing being drawn the press is left to the frame, which returns to the edit tool.
        // So a first right press ends the track, and one without a running track leaves the tool.
        if (!M.DrawingActive) return false;
        // End has to run while DrawingObjekt is still set, as it finds the object through
        // DrawnObjekt; the pointer is cleared afterwards.
        End();
        if (!F.Shown.Dot) F.ToggleDotFigure();
        F.ReleaseCursor();
        M.DrawingObjekt = nullptr;
        return true;
    }

protected:
    // Creates the track with the click as its single point. DrawingActive is not set here:
    // returning true lets the frame start the gesture.
    virtual bool Start()
    {
        const int i = Doc.AddNewTrack(*Doc.Objekte);
        TObjekt& t = *(*Doc.Objekte)[static_cast<size_t>(i)];
        ObjektAddPoint(t, M.ClickPoint);
        Doc.ObjektChanged(i);
        // The address is that of the object, not of its slot in the list, so it stays good when
        // the list grows.
        M.DrawingObjekt = &t;
        return true;
    }

    // The corner (unless it is the click or repeats the last point), then the click.
    void AppendSegment(TObjekt& T)
    {
        // With the last point at (0,0), the corner at (200,0) and the click at (300,100), two
        // points are added. If the corner equals the click, or equals (0,0), only the click is
        // added, which keeps zero-length segments out of the track.
        if (M.BendPoint != M.ClickPoint && (T.Points.empty() || M.BendPoint != T.Points.back()))
            ObjektAppendPoint(T, M.BendPoint);
        ObjektAppendPoint(T, M.ClickPoint);
    }

    virtual bool Continue()
    {
        TObjekt& t = *DrawnObjekt();
        AppendSegment(t);
        Doc.InvalidateObjekt(static_cast<int>(Doc.Objekte->size()) - 1, *Doc.Objekte);
        F.PaintBox1->UpdateNow();
        // The click becomes the start of the next segment.
        M.LastPoint = M.ClickPoint;
        return true;
    }

    virtual void End()
    {
        TObjekt* t = DrawnObjekt();
        // One click followed by a right press leaves a single point, and the object is deleted. A
        // second click brings the count to at least two, and the track stays as it is.
        if (!t || t->Points.size() >= 2) return;
        // A track of one point is no track; its undo step stays.
        F.DeleteObjekt(static_cast<int>(Doc.Objekte->size()) - 1, *Doc.Objekte);
        F.PaintBox1->UpdateNow();
    }
};

// Uses the track's moves and presses but draws a closed outline. It can end in three ways: a click
// on the first point, a right press, or the point limit. Where a left press ends it, Continue
// returns false so that the frame does not start a new gesture with that press.
class TAreaTool : public TTrackTool {
public:
    using TTrackTool::TTrackTool;

protected:
    bool Start() override
    {
        const int i = F.CreateArea();
        TObjekt& a = *(*Doc.Objekte)[static_cast<size_t>(i)];
        M.LastPoint = M.CurrentPoint = M.ClickPoint;
        ObjektAppendPoint(a, M.LastPoint);
        Doc.ObjektChanged(i);
        M.DrawingObjekt = &a;
        // Set here, unlike in the track tool, so the frame finds a gesture already running and
        // leaves the points set above alone.
        M.DrawingActive = 1;
        return true;
    }

    bool Continue() override
    {
        TObjekt& a = *DrawnObjekt();
        const int i = static_cast<int>(Doc.Objekte->size()) - 1;
        // The drawing and region buffers of an area hold 241 points: a press
        // that would need more (with the closing point) closes the area.
        const bool bend = M.BendPoint != M.ClickPoint && M.BendPoint != a.Points.back();
        // The 2 stands for the click and the closing point. With a limit of 241, an outline of 238
        // points still takes a corner and a click (238 + 1 + 2 = 241). At 239 points a click
        // without a corner fits, but one with a corner makes 242 and closes the area; that click
        // is not added.
        if (a.Points.size() + (bend ? 1 : 0) + 2 > static_cast<size_t>(MaxAreaPoints)) {
            End();
            F.ReleaseCursor();
            return false;
        }
        AppendSegment(a);
        // Closed is off just while the invalidation runs, so InvalidateObjekt sees an open
        // outline; it must be set again before anything else uses the area.
        a.Closed = 0;
        Doc.InvalidateObjekt(i, *Doc.Objekte);
        a.Closed = 1;
        M.LastPoint = M.ClickPoint;
        // The click on the first point was appended by AppendSegment and already closes the
        // outline. End is not called here, because it would append the first point a second time.
        if (a.Points.front() == M.ClickPoint) {
            F.FinishArea();
            F.ReleaseCursor();
            return false;
        }
        return true;
    }

    // Closes the outline with its first point and finishes the area.
    void End() override
    {
        TObjekt* a = DrawnObjekt();
        // The area went away in between: there is nothing to close, so only the gesture ends.
        if (!a) {
            M.DrawingActive = 0;
            return;
        }
        M.ClickPoint = a->Points.front();
        ObjektAppendPoint(*a, M.ClickPoint);
        F.FinishArea();
    }
};

// ---------------------------------------------------------------- pads (2) and SMD pads (14)

class TPadTool : public TMouseTool {
public:
    TPadTool(TForm1& Form, bool Smd) : TMouseTool(Form), FSmd(Smd) {}

    void Move(const TToolEvent& E) override
    {
        if (FSmd) DrawAt(F, &TForm1::ToggleSmdFigure, F.Shown.Smd, E.Snapped);
        else DrawAt(F, &TForm1::TogglePadFigure, F.Shown.Pad, E.Snapped);
    }

    // The preview is off while the pad is created and painted and comes back afterwards, so the
    // pointer still shows the next pad without a mouse move.
    bool Press(const TToolEvent& E) override
    {
        Toggle(true);
        M.ClickPoint = E.Snapped;
        // The fields hold millimetres and the board counts in hundredths of them: 1.5 in a field
        // becomes 150.
        const int i = FSmd ? F.CreateSmdPad(M.ClickPoint, Round(F.SE_SMDPad_X->GetValue() * 100.0),
                                            Round(F.SE_SMDPad_Y->GetValue() * 100.0))
                           : F.CreatePad(M.ClickPoint, F.PadOuterRadius, F.PadDrillRadius);
        M.DrawingActive = 0;
        Doc.InvalidateObjekt(i, *Doc.Objekte);
        F.PaintBox1->UpdateNow();
        Toggle(false);
        return true;
    }

private:
    // Erases the figure when shown (Erase) or draws it when hidden.
    void Toggle(bool Erase)
    {
        const std::uint8_t shown = FSmd ? F.Shown.Smd : F.Shown.Pad;
        // Goes on only when the state is the opposite of the one wanted. A shown figure with Erase
        // true is toggled off; a hidden one with Erase true returns, as a toggle would draw it.
        if ((shown != 0) != Erase) return;
        if (FSmd) F.ToggleSmdFigure();
        else F.TogglePadFigure();
    }

    // Chosen by the mode when the tool is made, false for 2 and true for 14; it selects both the
    // figure and the kind of pad created.
    bool FSmd;
};

// ---------------------------------------------------------------- ring (6)

class TRingTool : public TMouseTool {
public:
    using TMouseTool::TMouseTool;

    void Move(const TToolEvent& E) override
    {
        if (M.DrawingActive) DrawAt(F, &TForm1::ToggleRingFigure, F.Shown.Ring, E.Snapped);
        else DrawAt(F, &TForm1::ToggleDotFigure, F.Shown.Dot, E.Snapped);
    }

    bool Press(const TToolEvent& E) override
    {
        if (F.Shown.Dot) F.ToggleDotFigure();
        // LastPoint is the centre for the whole drag. CurrentPoint starts on it, so a release
        // without a move measures from the centre to itself. DrawingActive is set here, so the
        // frame does not start a gesture of its own.
        M.LastPoint = M.CurrentPoint = E.Snapped;
        M.DrawingActive = 1;
        return true;
    }

    void Release(const TToolEvent&) override
    {
        if (!M.DrawingActive) return;
        // Figure and flag are cleared before the size is tested, so a drag too short for a ring
        // leaves neither behind.
        if (F.Shown.Ring) F.ToggleRingFigure();
        M.DrawingActive = 0;
        const std::int32_t r = RingDragRadius(M.LastPoint, M.CurrentPoint);
        if (r <= MinRingDrag) return;
        // The drag gives one radius; the outer and inner ones are derived from it and the current
        // track width.
        const TRingRadii radii = DraggedRingRadii(r, Doc.TrackWidth);
        const int i = F.CreateRing(M.LastPoint, radii.Outer, radii.Inner);
        Doc.InvalidateObjekt(i, *Doc.Objekte);
        F.PaintBox1->UpdateNow();
    }
};

// ---------------------------------------------------------------- layout text (7)

class TLineTextTool : public TMouseTool {
public:
    using TMouseTool::TMouseTool;

    void Move(const TToolEvent& E) override
    {
        // The text floats without a button held, so the board scrolls on any move, not just during
        // a drag.
        F.AutoScroll(E.X, E.Y);
        DrawAt(F, &TForm1::ToggleTextFigure, F.Shown.Text, E.Snapped);
    }

    bool Press(const TToolEvent& E) override
    {
        // A tool whose text went (with its board, say) has nothing to
        // place: the press ends it instead of placing an unseen text.
        if (!F.TextFloats()) {
            F.SelectEditTool();
            return false;
        }
        // Placing takes no snapshot of its own: the one taken for the trial text serves as the
        // undo step. The flag must be off again before the next trial is created below, because
        // Leave later drops the snapshot of that trial.
        Doc.SuppressUndo = 1;
        if (F.Shown.Text) F.ToggleTextFigure();
        F.PaintBox1->UpdateNow();
        F.DropFloatingText();
        M.ClickPoint = E.Snapped;
        // The trial text used the number that the placed one shows.
        Doc.TextCounter -= 1;
        // Placed at CurrentPoint, the point the floating figure was last drawn for.
        F.CreateLineText(*Doc.Objekte, M.CurrentPoint);
        F.PaintBox1->UpdateNow();
        M.DrawingActive = 0;
        Doc.SuppressUndo = 0;
        // The next trial is built at y = 100. Board points have y from -BoardHeight to 0, so it
        // sits 1 mm above the top edge, out of the layout, until it is placed.
        if (F.LinienText_Dlg->CB_WillsteZahl->isChecked()) {
            // The next trial, with the next number, without the dialog.
            const int i = F.CreateLineText(*Doc.Objekte, TPoint(0, 100));
            Doc.SelectObjekt(i, true);
            M.LineTextTrial = (*Doc.Objekte)[static_cast<size_t>(i)].get();
            return true;
        }
        return F.ShowLineTextDialog();
    }

    // The edit tool takes over; leaving takes the trial text away.
    bool RightPress(const TToolEvent&) override
    {
        F.SelectEditTool();
        return true;
    }

    // Whichever way the tool ends, the trial text goes with it: left behind,
    // it would stay where it was built, above the board.
    void Leave() override
    {
        // When no text floats, only the pointer is cleared. Going on to DropLastUndo would remove
        // a step that belongs to some other edit.
        if (!F.TextFloats()) {
            M.LineTextTrial = nullptr;
            return;
        }
        F.EraseFeedback();
        F.DropFloatingText();
        F.ReleaseCursor();
        // The snapshot the trial text took: it is the step of no text.
        F.DropLastUndo();
    }
};

// ---------------------------------------------------------------- connect (9)

class TConnectTool : public TMouseTool {
public:
    using TMouseTool::TMouseTool;

    // Marks the pad under the pointer and, once a first pad is chosen, stretches the rubber band
    // from it. The band is taken off before pads are repainted and drawn again after CurrentPoint
    // has moved.
    void Move(const TToolEvent& E) override
    {
        if (F.Shown.RubberBand) F.ToggleRubberBandFigure();
        Validate();
        const int h = F.ObjektAtPoint(E.X, E.Y, true);
        const TObjekt* o = h >= 0 ? (*Doc.Objekte)[static_cast<size_t>(h)].get() : nullptr;
        // Only pads and SMD pads on the two copper layers can be connected; anything else under
        // the pointer counts as no pad.
        if (o && (o->Kind == okPad || o->Kind == okSmdPad) && (o->Layer == lyCopper1 || o->Layer == lyCopper2)) {
            // While the pointer stays on one pad nothing is repainted. On a new pad the old mark
            // goes first, since Unhover also resets the fields set below.
            if (o != M.ConnectHoverObjekt) {
                Unhover();
                Doc.SetSelected(*(*Doc.Objekte)[static_cast<size_t>(h)], true);
                Doc.InvalidateObjekt(h, *Doc.Objekte);
                M.ConnectHover = h;
                M.ConnectHoverObjekt = o;
            }
        } else {
            Unhover();
        }
        if (M.ConnectFirst >= 0) {
            // The band follows the exact pointer, not the grid.
            M.CurrentPoint = E.Exact;
            F.ToggleRubberBandFigure();
        }
        F.PaintBox1->UpdateNow();
    }

    // The first press on a pad remembers it, the second on another pad switches the connection
    // between the two: an existing one is removed, a missing one is added.
    bool Press(const TToolEvent&) override
    {
        Validate();
        if (M.ConnectFirst < 0) {
            if (M.ConnectHover > -1) {
                M.ConnectFirst = M.ConnectHover;
                M.ConnectFirstObjekt = M.ConnectHoverObjekt;
            }
            return true;
        }
        // A second press beside any pad, or on the first pad again, changes nothing and keeps the
        // first pad chosen.
        if (M.ConnectHover < 0 || M.ConnectHover == M.ConnectFirst) return true;
        Doc.SaveUndo();
        if (F.Shown.RubberBand) F.ToggleRubberBandFigure();
        TObjekt& a = *(*Doc.Objekte)[static_cast<size_t>(M.ConnectFirst)];
        TObjekt& b = *(*Doc.Objekte)[static_cast<size_t>(M.ConnectHover)];
        bool removed = false;
        TRect r;
        // Takes out each entry for the partner, duplicates included. The search starts anew after
        // an erase because erase makes the old iterator invalid.
        auto removeAll = [&](TObjekt& From, const TObjekt* Partner) {
            auto& c = From.Connections;
            for (auto it = std::find(c.begin(), c.end(), Partner); it != c.end();
                 it = std::find(c.begin(), c.end(), Partner)) {
                // Asked for before the erase, while the connection still exists; the rectangle is
                // invalidated once both lists are done.
                r = F.ConnectionRect();
                c.erase(it);
                removed = true;
            }
        };
        // A connection is a pair of pointers, one in the list of each pad, so both sides are
        // cleaned here and both get an entry below. With only one side changed, the result would
        // depend on which pad is asked.
        removeAll(a, &b);
        removeAll(b, &a);
        if (removed) {
            F.PaintBox1->InvalidateDevice(QRegion(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom))));
            F.PaintBox1->UpdateNow();
        } else {
            a.Connections.push_back(&b);
            b.Connections.push_back(&a);
        }
        if (TCanvas* c = F.PaintBox1->Canvas()) {
            Doc.SetViewMapping(*c);
            F.PaintConnections(*c, a, 0, 0);
            F.PaintBox1->update();
        }
        // The pair is done, and the next press chooses a first pad again. The hovered pad stays
        // marked.
        M.ConnectFirst = -1;
        M.ConnectFirstObjekt = nullptr;
        return true;
    }

    bool RightPress(const TToolEvent&) override
    {
        // A right press with a band up only gives up the first pad; without one it is left to the
        // frame.
        if (!F.Shown.RubberBand) return false;
        F.ToggleRubberBandFigure();
        M.ConnectFirst = -1;
        M.ConnectFirstObjekt = nullptr;
        return true;
    }

private:
    // Indexes that no longer name their pad (an undo or a delete came in
    // between) are dropped; the rubber band then has no first pad.
    void Validate()
    {
        if (M.ConnectHover >= 0 && !F.ObjektStillAt(M.ConnectHover, M.ConnectHoverObjekt)) {
            M.ConnectHover = -1;
            M.ConnectHoverObjekt = nullptr;
        }
        if (M.ConnectFirst >= 0 && !F.ObjektStillAt(M.ConnectFirst, M.ConnectFirstObjekt)) {
            M.ConnectFirst = -1;
            M.ConnectFirstObjekt = nullptr;
        }
    }

    void Unhover()
    {
        // The stored index is used unchecked, so Validate must have run before in the same event.
        if (M.ConnectHover >= 0) {
            (*Doc.Objekte)[static_cast<size_t>(M.ConnectHover)]->Selected = 0;
            Doc.InvalidateObjekt(M.ConnectHover, *Doc.Objekte);
        }
        M.ConnectHover = -1;
        M.ConnectHoverObjekt = nullptr;
    }
};

// ---------------------------------------------------------------- regular polygon (10)

class TPolygonTool : public TMouseTool {
public:
    using TMouseTool::TMouseTool;

    void Move(const TToolEvent& E) override { DrawAt(F, &TForm1::TogglePolygonFigure, F.Shown.Polygon, E.Snapped); }

    bool Press(const TToolEvent& E) override
    {
        // The figure is off when the polygon is painted. The next move brings it back, since
        // DrawAt draws a hidden figure even at an unchanged point.
        if (F.Shown.Polygon) F.TogglePolygonFigure();
        F.PaintBox1->UpdateNow();
        M.ClickPoint = E.Snapped;
        const int i = F.CreateRegularPolygon(M.CurrentPoint);
        Doc.InvalidateObjekt(i, *Doc.Objekte);
        F.PaintBox1->UpdateNow();
        M.DrawingActive = 0;
        return true;
    }
};

// ---------------------------------------------------------------- autoroute (11)

class TAutoRouteTool : public TMouseTool {
public:
    using TMouseTool::TMouseTool;
    void Move(const TToolEvent& E) override { F.AutoRouteHover = F.AutoRouteHitTest(E.X, E.Y); }
    bool Press(const TToolEvent&) override
    {
        // Acts on what the last move found under the pointer: 1 routes, 2 resolves, and other
        // values do nothing.
        if (F.AutoRouteHover == 1) F.AutoRoute();
        else if (F.AutoRouteHover == 2) F.ResolveAutoRoute();
        return true;
    }
};

// ---------------------------------------------------------------- measuring (13)

class TMeasureTool : public TMouseTool {
public:
    using TMouseTool::TMouseTool;

    bool Press(const TToolEvent& E) override
    {
        // The start is held on the board, x from 0 to BoardWidth and y from -BoardHeight to 0, so
        // a press at (-50, 30) measures from (0, 0). Exact points are used, so distances off the
        // grid can be measured.
        M.LastPoint = TPoint(std::clamp(E.Exact.X, 0, Doc.BoardWidth), std::clamp(E.Exact.Y, -Doc.BoardHeight, 0));
        F.P_Messen->show();
        // Set before returning true; otherwise the frame would start its own gesture at the
        // snapped point.
        M.DrawingActive = 1;
        F.K0_Shape->hide();
        F.ConfineCursor();
        return true;
    }

    void Move(const TToolEvent& E) override
    {
        if (!M.DrawingActive) return;
        // The line is off while the panel moves and the board repaints, and goes on last.
        // CurrentPoint must not change while it is shown.
        if (F.Shown.Measure) F.ToggleMeasureFigure();
        M.CurrentPoint = E.Exact;
        F.PlaceMeasurePanel(E.X, E.Y);
        F.P_Messen->update();
        F.PaintBox1->UpdateNow();
        F.ToggleMeasureFigure();
    }

    // Takes back what Press set up: the panel, the confined cursor and the hidden K0_Shape.
    void Release(const TToolEvent&) override
    {
        if (F.Shown.Measure) F.ToggleMeasureFigure();
        M.DrawingActive = 0;
        F.P_Messen->hide();
        F.ReleaseCursor();
        F.K0_Shape->show();
    }
};

} // namespace

// The caller owns the tool and gets one for any number, so it need not test for null.
std::unique_ptr<TMouseTool> MakeMouseTool(TForm1& Form, int Mode)
{
    switch (Mode) {
    case 0: return MakeEditTool(Form);
    case 3: return MakeZoomTool(Form);
    case 1: return std::make_unique<TTrackTool>(Form);
    case 2: return std::make_unique<TPadTool>(Form, false);
    case 5: return std::make_unique<TAreaTool>(Form);
    case 6: return std::make_unique<TRingTool>(Form);
    case 7: return std::make_unique<TLineTextTool>(Form);
    case 8: return std::make_unique<TTestTool>(Form);
    case 9: return std::make_unique<TConnectTool>(Form);
    case 10: return std::make_unique<TPolygonTool>(Form);
    case 11: return std::make_unique<TAutoRouteTool>(Form);
    case 13: return std::make_unique<TMeasureTool>(Form);
    case 12: return MakePlaceTool(Form);
    case 14: return std::make_unique<TPadTool>(Form, true);
    default: return std::make_unique<THoldingTool>(Form);
    }
}

// ---------------------------------------------------------------- texts

QString ShownNumber(double Value, int Digits)
{
    QString t = GeneralText(Value, Digits);
    const QString point = QLocale().decimalPoint();
    // The text comes with a point and gets the user's separator: 12.5 reads 12,5 where the locale
    // uses a comma.
    if (point != QLatin1String(".")) t.replace(QLatin1Char('.'), point);
    return t;
}

TMeasureTexts MeasureTexts(TPoint Last, TPoint Current, bool InchUnits)
{
    // The squares are summed in 64 bits: a board diagonal squared does not
    // fit in 32.
    const long long sx = static_cast<long long>(Current.X) - Last.X, sy = static_cast<long long>(Current.Y) - Last.Y;
    // For a move from (0,0) to (300,-400) the distance is 500 units, and the panel shows 3 mm, 4
    // mm, 5 mm and 36.9°.
    double dx = static_cast<double>(sx), dy = static_cast<double>(sy);
    double d = std::sqrt(static_cast<double>(sx * sx + sy * sy));
    // The angle is 0 for a vertical line and 90 for a horizontal one, whichever way it runs. The
    // test on d avoids dividing by zero when both points are the same.
    const double angle = d > 0.001 ? std::asin(std::abs(dx) / d) * 180.0 / std::numbers::pi : 0.0;
    QString unit = QStringLiteral(" mm");
    // The values are still hundredths, so 2540 units become 100 and show as 1 inch. The angle was
    // computed before and does not depend on the unit.
    if (InchUnits) {
        dx /= 25.4;
        dy /= 25.4;
        d /= 25.4;
        unit = QStringLiteral(" \"");
    }
    TMeasureTexts t;
    t.DX = ShownNumber(Round64(dx) / 100.0, 4) + unit;
    // Board y falls towards the bottom edge, so the sign is turned to make downward distances
    // positive.
    t.DY = ShownNumber(Round64(-dy) / 100.0, 4) + unit;
    t.Distance = ShownNumber(Round64(d) / 100.0, 4) + unit;
    t.Angle = ShownNumber(angle, 3) + QString::fromUtf8("°");
    return t;
}

TCoordinateTexts CoordinateTexts(TPoint P, TPoint Origin, bool InchUnits)
{
    // Converted to double before subtracting, so the difference cannot overflow. P (250,-1000)
    // with the origin at (0,0) gives X 2.5 mm and Y 10 mm.
    double x = (static_cast<double>(P.X) - Origin.X) / 100.0;
    double y = (static_cast<double>(Origin.Y) - P.Y) / 100.0;
    QString unit = QStringLiteral(" mm");
    if (InchUnits) {
        x /= 25.4;
        y /= 25.4;
        unit = QStringLiteral(" \"");
    }
    return {QStringLiteral("X: ") + ShownNumber(x, 4) + unit, QStringLiteral("Y: ") + ShownNumber(y, 4) + unit};
}

} // namespace mobrik
