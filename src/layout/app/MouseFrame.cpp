// The paint box's mouse events: the steps every tool mode shares, then the
// current tool's own (MouseTools.h). Also the tool buttons, board points
// and the grid, scrolling at the edge, the status coordinates and hints,
// and the creators the tools call with the window's tool values.
#include "layout/app/AppCommon.h"
#include "layout/app/AutoRouterDlg.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/app/LinienText_Dlg.h"
#include "layout/app/MouseTools.h"
#include "layout/app/MySpinEdit.h"
#include "layout/app/RealAnsichtDlg.h"
#include "layout/app/Resources.h"
#include "layout/app/VielEckDlg.h"
#include "layout/board/BoardCreators.h"
#include "layout/board/BoardEdits.h"
#include "layout/output/Connectivity.h"
#include "platform/Messages.h"
#include "platform/Numerics.h"
#include "shared/widgets/BufferedView.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace mobrik {

namespace {

// Left is taken from the buttons held after the event, not from the button that caused it: it is
// true on a left press and during a drag, but already false on the left release.
TShiftState KeysOf(const QMouseEvent* E)
{
    TShiftState s;
    s.Shift = E->modifiers() & Qt::ShiftModifier;
    s.Ctrl = E->modifiers() & Qt::ControlModifier;
    s.Left = E->buttons() & Qt::LeftButton;
    return s;
}

} // namespace

// Presses and releases are first offered to PassPressOutside and PassReleaseOutside; what these
// take never reaches the tool. Moves have no such test, as ToolEvent clamps them while the cursor
// is confined.
void TForm1::ConnectMouseTools()
{
    ConnectEditTool();
    PaintBox1->OnMouseDown = [this](QMouseEvent* E) {
        if (PassPressOutside(*E)) return;
        const QPoint p = E->position().toPoint();
        PaintBox1MouseDown(E->button(), KeysOf(E), p.x(), p.y());
    };
    PaintBox1->OnMouseMove = [this](QMouseEvent* E) {
        const QPoint p = E->position().toPoint();
        PaintBox1MouseMove(KeysOf(E), p.x(), p.y());
    };
    PaintBox1->OnMouseUp = [this](QMouseEvent* E) {
        if (PassReleaseOutside(*E)) return;
        const QPoint p = E->position().toPoint();
        PaintBox1MouseUp(E->button(), KeysOf(E), p.x(), p.y());
    };
    // The ids follow the tool modes, for example 13 for measuring. Id 103 is the exception: it
    // shows the real view dialog and works in zoom mode 3. Ids without a case do nothing.
    connect(ToolButtons, &QButtonGroup::idClicked, this, [this](int Id) {
        switch (Id) {
        case 0: SB_StandardClick(); break;
        case 1: SB_LineClick(); break;
        case 2: SB_CircleClick(); break;
        case 3: SB_ZoomClick(); break;
        case 5: SB_POLYGONClick(); break;
        case 6: SB_RingClick(); break;
        case 7: SB_LineTextClick(); break;
        case 8: SB_TestClick(); break;
        case 9: SB_ConnectClick(); break;
        case 10: SB_VieleckClick(); break;
        case 11: SB_AutoRouteClick(); break;
        case 13: SB_MessenClick(); break;
        case 14: SB_SMDPadClick(); break;
        case 103: SB_RealAnsichtClick(); break;
        default: break;
        }
    });
}

// A tool is made on its first use and then kept, so what it stores survives a change of tool. A
// mode outside the table, such as -1, gets slot 4 instead of reading past the end.
TMouseTool& TForm1::Tool(int Mode)
{
    const size_t m = Mode >= 0 && Mode < static_cast<int>(FTools.size()) ? static_cast<size_t>(Mode) : 4;
    if (!FTools[m]) FTools[m] = MakeMouseTool(*this, static_cast<int>(m));
    return *FTools[m];
}

// ---------------------------------------------------------------- board points

TPoint TForm1::SnapToRaster(TPoint P) const { return ::SnapToRaster(P, Doc.Raster); }

// X and Y are paint box pixels, counted from the board's scrolled origin and not from the visible
// corner.
TPoint TForm1::ScreenToBoard(int X, int Y, bool Snap)
{
    const TPoint p = PaintBoxToBoard(Doc, TPoint(X, Y));
    return Snap ? SnapToRaster(p) : p;
}

// Gives the tools one event with both points, so that each can choose between the exact and the
// snapped one.
TToolEvent TForm1::ToolEvent(int X, int Y, TShiftState Shift)
{
    if (FCursorConfined) {
        // The grab keeps the mouse's events here; the point stays on the
        // drawing area as a confined cursor would.
        const QSize c = ClientSize();
        // The visible part in paint box pixels: scrolled by 200 with a width of 800, X is kept
        // within 200 to 999.
        X = std::clamp(X, ScrollX(), ScrollX() + c.width() - 1);
        Y = std::clamp(Y, ScrollY(), ScrollY() + c.height() - 1);
    }
    TToolEvent e;
    e.X = X;
    e.Y = Y;
    e.Keys = Shift;
    e.Exact = ScreenToBoard(X, Y, false);
    // CTRL turns the capture off for every tool at once: Snapped is then the exact point, and a
    // tool using Snapped needs no test of its own.
    e.Snapped = Shift.Ctrl ? e.Exact : SnapToRaster(e.Exact);
    return e;
}

// O is only compared, never followed, so it may point to an object that has been deleted
// meanwhile. Callers use this test before they touch a remembered object.
bool TForm1::ObjektStillAt(int I, const TObjekt* O) const
{
    return O && Doc.Objekte && I >= 0 && I < static_cast<int>(Doc.Objekte->size()) &&
           (*Doc.Objekte)[static_cast<size_t>(I)].get() == O;
}

// The flag makes repeated calls harmless: the grab is taken once and given back once by
// ReleaseCursor. The pointer itself can still leave the area; ToolEvent clamps the points it
// reports.
void TForm1::ConfineCursor()
{
    if (FCursorConfined) return;
    FCursorConfined = true;
    PaintBox1->Host().GrabMouse(true);
}

void TForm1::ReleaseCursor()
{
    if (!FCursorConfined) return;
    FCursorConfined = false;
    PaintBox1->Host().GrabMouse(false);
}

// Returns true when the press is used up and must not reach the tool. That happens only with a
// confined cursor and a left press outside the visible board; the widget under the mouse then gets
// the press in place of the board.
bool TForm1::PassPressOutside(const QMouseEvent& E)
{
    if (E.button() != Qt::LeftButton) return false;
    // Every left press begins anew: the release of a press handed on before
    // may have gone elsewhere (a menu that press opened takes it), and the
    // next release on the board is the board's.
    FPressPassed = false;
    // Cleared before the tests below, so an ordinary press on the board leaves nothing for
    // PassReleaseOutside to hand on.
    FPressPassedTo = nullptr;
    if (!FCursorConfined) return false;
    const QPoint global = E.globalPosition().toPoint();
    const QWidget* area = ScrollBoxEx1->viewport();
    if (QRect(area->mapToGlobal(QPoint(0, 0)), area->size()).contains(global)) return false;
    // Not a press on the board: the clamped point is no place the user chose.
    FPressPassed = true;
    // Noted before the press is sent, because the target's handler may choose another tool;
    // PassReleaseOutside compares the two modes.
    FPressPassedMode = Doc.ToolMode;
    QWidget* target = QApplication::widgetAt(global);
    // With no widget of the program there, or only the paint box again, the press is swallowed and
    // the cursor stays confined. FPressPassed is already set, so the matching release is swallowed
    // too.
    if (!target || target == PaintBox1 || PaintBox1->isAncestorOf(target)) return true;
    FPressPassedTo = target;
    // The grab ends before the press is sent, so that the target, or a menu it opens, can get the
    // mouse.
    ReleaseCursor();
    QMouseEvent press(QEvent::MouseButtonPress, target->mapFromGlobal(E.globalPosition()), E.globalPosition(),
                      E.button(), E.buttons(), E.modifiers());
    // sendEvent runs the target's handler before it returns, which is why the event can live on
    // the stack.
    QApplication::sendEvent(target, &press);
    return true;
}

// The counterpart of PassPressOutside: a release belongs to the widget that got the press,
// wherever the mouse is by now.
bool TForm1::PassReleaseOutside(const QMouseEvent& E)
{
    if (!FPressPassed || E.button() != Qt::LeftButton) return false;
    // Both marks are cleared before the release is sent, so that a handler which leads to further
    // mouse events finds no press still pending.
    FPressPassed = false;
    const QPointer<QWidget> target = std::exchange(FPressPassedTo, nullptr);
    if (target) {
        QMouseEvent release(QEvent::MouseButtonRelease, target->mapFromGlobal(E.globalPosition()), E.globalPosition(),
                            E.button(), E.buttons(), E.modifiers());
        QApplication::sendEvent(target, &release);
    }
    // A click that chose no other tool (a scroll bar, an empty spot) leaves
    // the text or the track following the cursor, confined again.
    if (Doc.ToolMode == FPressPassedMode && (Mouse.LineTextTrial || Mouse.DrawingActive)) ConfineCursor();
    return true;
}

// ---------------------------------------------------------------- the frame

void TForm1::PaintBox1MouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    // The mark swallows exactly one press, whichever button it is, and is used up by it.
    if (SkipNextMouseDown) {
        SkipNextMouseDown = 0;
        return;
    }
    if (!Doc.Objekte) return;
    const TToolEvent e = ToolEvent(X, Y, Shift);
    if (Button == Qt::LeftButton) {
        const int mode = Doc.ToolMode;
        // When Press returns false the frame does nothing more for this press: no plain gesture is
        // started.
        if (!CurrentTool().Press(e)) return;
        // A press that started no gesture of its own starts a plain one, in
        // the tool the press began in (a dialog may have changed it).
        if (!Mouse.DrawingActive && Doc.ToolMode == mode) {
            Mouse.LastPoint = Mouse.CurrentPoint = e.Snapped;
            Mouse.DrawingActive = 1;
        }
    } else if (Button == Qt::RightButton && !Shift.Left) {
        // A tool that handles the right button itself returns true and stays selected; otherwise
        // the right button ends the mode and leads back to the edit tool. With the left button
        // held, a right press is ignored altogether.
        if (!CurrentTool().RightPress(e)) {
            EraseFeedback();
            SelectEditTool();
        }
        if (Shown.Bend) ToggleBendFigure();
        Mouse.DrawingActive = 0;
        UpdateSelectionState();
    }
}

void TForm1::PaintBox1MouseMove(TShiftState Shift, int X, int Y)
{
    if (!Doc.Objekte) return;
    // The keyboard commands reach the drawing area while the mouse is on it.
    if (isActiveWindow() && !ScrollBoxEx1->hasFocus()) ScrollBoxEx1->setFocus();
    // Scrolling comes before the point is taken, so that ToolEvent clamps a confined point to the
    // part of the board visible now.
    if (Shift.Left) AutoScroll(X, Y);
    const TToolEvent e = ToolEvent(X, Y, Shift);
    CurrentTool().Move(e);
    const int m = Doc.ToolMode;
    // These modes work at the exact point, so the display shows it too. The others, such as track
    // (1) and pad (2), place on the grid and show the snapped point unless CTRL is held.
    const bool exact = Shift.Ctrl || m == 0 || m == 3 || m == 8 || m == 9 || m == 11 || m == 13;
    ShowCoordinates(exact ? e.Exact : e.Snapped);
    if (Language == 1) SetModeHintEnglish();
    else SetModeHintGerman();
}

void TForm1::PaintBox1MouseUp(Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button != Qt::LeftButton || !Doc.Objekte) return;
    // The tool's Release runs while MovingSelection and NodeEditing are still set, so it can tell
    // which gesture ends; they are cleared only afterwards.
    CurrentTool().Release(ToolEvent(X, Y, Shift));
    Mouse.MovingSelection = 0;
    Mouse.NodeEditing = 0;
    UpdateSelectionState();
}

// Scrolls one step per move when the mouse is within 8 pixels of an edge or beyond it. X and Y
// include the scroll offset, as everywhere in the paint box events.
void TForm1::AutoScroll(int X, int Y)
{
    const QSize c = ClientSize();
    QScrollBar* hb = ScrollBoxEx1->horizontalScrollBar();
    QScrollBar* vb = ScrollBoxEx1->verticalScrollBar();
    int h = ScrollX(), v = ScrollY();
    // Zoom is pixels per board unit and a divisor below, so a zoom of zero or less is replaced.
    const double z = Doc.Zoom > 0 ? Doc.Zoom : 0.1;
    bool horz = false, vert = false;
    // Scrolls right only while the board goes on there: at offset 200, width 800 and zoom 0.5 the
    // strip begins beyond pixel 992, and the visible edge is board unit 2000, so BoardWidth must
    // be greater than that.
    if (X > c.width() + h - 8 && Round((c.width() + h) / z) < Doc.BoardWidth) {
        h += hb->singleStep();
        horz = true;
    } else if (X < h + 8 && h >= 1) {
        h -= hb->singleStep();
        horz = true;
    }
    if (Y > c.height() + v - 8 && Round((c.height() + v) / z) < Doc.BoardHeight) {
        v += vb->singleStep();
        vert = true;
    } else if (Y < v + 8 && v >= 1) {
        v -= vb->singleStep();
        vert = true;
    }
    if (!horz && !vert) return;
    // The feedback is erased while the old offset still holds, since it was drawn at that
    // position.
    EraseFeedback();
    // The last step back may overshoot: an offset of 5 less a step of 20 gives -15 and becomes 0.
    SetScroll(std::max(0, h), std::max(0, v));
    if (horz) RepaintRuler(true);
    if (vert) RepaintRuler(false);
    PaintBox1->UpdateNow();
    // The cursor stays where it is over the moved board: a new move follows.
    PaintBox1->Host().PostMouseMove(QPoint(X - ScrollX(), Y - ScrollY()));
}

void TForm1::ShowCoordinates(TPoint P)
{
    const TCoordinateTexts t = CoordinateTexts(P, Doc.Origin, InchUnits);
    L_XPos->setText(t.X);
    L_YPos->setText(t.Y);
    // repaint draws at once, so the numbers keep up with the mouse even while move events follow
    // each other closely.
    L_XPos->repaint();
    L_YPos->repaint();
    // The ruler markers at the point (visible-area pixels, the rulers'
    // own, as they lie along the drawing area).
    TRecordingCanvas c(TSize{1, 1});
    // Nothing is drawn on this canvas. It only takes on the document's view mapping, so that
    // LPtoDP turns the board point into the same pixels as the view does.
    Doc.SetViewMapping(c);
    const TPoint d = c.LPtoDP(P);
    HMarker->move(d.X, HMarker->y());
    VMarker->move(VMarker->x(), d.Y);
    HMarker->show();
    VMarker->show();
}

namespace {

// One hint in both languages, as UTF-8, with a carriage return where a new line begins.
struct THintRow {
    const char* English;
    const char* German;
};

// The hint of a mode in its state; nullptr where the mode keeps the hint.
const THintRow* ModeHint(int Mode, bool Drawing, bool VertexCursor, bool FirstPad)
{
    static const THintRow rows[] = {
        {"Move corners\rUse right mouse button to add/delete corners",
         "Knotenpunkte anklicken und verschieben.\rLöschen und Einfügen von Knotenpunkten mit rechter Maustaste"},
        {"Edit: Select, move, delete, copy or paste objects.\r<SPACE>=Zoom",
         "Standard: Objekte markieren, verschieben, löschen, kopieren, einfügen.\r<Leertaste> = Zoomen"},
        {"Select: Draw a frame to select objects.", "Standard: Markierungsrechteck wählen"},
        {"Track: Click to start point", "Leiterbahn: Startpunkt wählen mit linker Maustaste"},
        {"Track: Click to next point or abort with right mouse button.\rUse CTRL to turn capture off. Use SPACE to "
         "switch bend mode.",
         "Leiterbahn: Nächsten Endpunkt wählen, oder beenden mit rechter Maustaste.\rMit der Leertaste den "
         "Abknickmodus wählen, mit der STRG-Taste den Rasterfang ausschalten."},
        {"Pad: Click to add a pad, abort with right mouse button",
         "Lötauge: Platzieren mit linker Maustaste, abbrechen mit rechter Maustaste"},
        {"Zoom: Left=Zoom + / Right=Zoom - / Select range",
         "Zoom: Links = Zoom +, Rechts = Zoom -, ziehen = Bereich wählen"},
        {"Zoom: Select range", "Zoom: Darzustellenden Bereich wählen"},
        {"Area: Click to start point", "Fläche: Startpunkt wählen"},
        {"Area: Click to next point or abort with right mouse button.\rUse CTRL to turn capture off. Use SPACE to "
         "switch bend mode.",
         "Fläche: Nächsten Eckpunkt wählen, oder beenden mit rechter Maustaste\rMit der Leertaste den Abknickmodus "
         "wählen, mit der STRG-Taste den Rasterfang ausschalten."},
        {"Circle: Click center and draw radius", "Kreisring: Mittelpunkt anklicken und Grösse aufziehen"},
        {"Text: Click to text position, abort with right mouse button",
         "Text: Platzieren mit linker Maustaste, abbrechen mit rechter Maustaste"},
        {"Test: Click to find connected areas",
         "Testen: Testpunkt anklicken um verbundene Layoutelemente zu sehen"},
        {"Connection: Select first pad", "Luftlinie: Erstes Lötauge mit linker Maustaste anklicken"},
        {"Connection: Select second pad for connection, abort with right mouse button",
         "Luftlinie: Nächstes Lötauge auswählen, oder beenden mit rechter Maustaste"},
        {"Polygon: Click to destination, abort with right mouse button",
         "Vieleck: Platzieren mit linker Maustaste, abbrechen mit rechter Maustaste"},
        {"Autoroute: Click on a connection to autoroute.\rClick on an existing autoroute to resolve it",
         "Autoroute: Luftlinie oder Autoroute anklicken"},
        {"Distance: Click to starting point, then move the mouse with pushed mousebutton",
         "Mess-Modus: Startpunkt anklicken und mit gedrückter Maustaste Ziel anfahren"},
        {"SMD-Pad: Click to add a SMD-pad, abort with right mouse button",
         "SMD-Pad: Platzieren mit linker Maustaste, abbrechen mit rechter Maustaste"},
    };
    // Rows are chosen by position, so a row inserted in the table shifts all numbers after it. In
    // mode 0 the vertex cursor wins over drawing: row 0 with it, else row 2 while drawing and row
    // 1 at rest.
    switch (Mode) {
    case 0: return &rows[VertexCursor ? 0 : Drawing ? 2 : 1];
    case 1: return &rows[Drawing ? 4 : 3];
    case 2: return &rows[5];
    case 3: return &rows[Drawing ? 7 : 6];
    case 5: return &rows[Drawing ? 9 : 8];
    case 6: return &rows[10];
    case 7: return &rows[11];
    case 8: return &rows[12];
    // The second-pad hint appears as soon as ConnectFirst holds an index; SB_ConnectClick sets it
    // to -1, which brings back row 13.
    case 9: return &rows[FirstPad ? 14 : 13];
    case 10: return &rows[15];
    case 11: return &rows[16];
    case 13: return &rows[17];
    case 14: return &rows[18];
    default: return nullptr;
    }
}

} // namespace

// Shared by both language versions; it runs on every mouse move, so it must stay cheap when
// nothing has changed.
static void SetModeHint(TForm1& F, bool English)
{
    // The vertex cursor belongs to the edit tool's node editing, which sets
    // VertexCursorShown while it shows that cursor.
    const THintRow* row = ModeHint(F.Doc.ToolMode, F.Mouse.DrawingActive != 0, F.VertexCursorShown,
                                   F.Mouse.ConnectFirst >= 0);
    if (!row) return;
    QString text = QString::fromUtf8(English ? row->English : row->German);
    // The leading bar leaves the short part of the hint empty. This text keeps its carriage
    // returns; only the copy for the status line is converted.
    F.PaintBoxHint = QStringLiteral("|") + text;
    // The status line shows the long part, a carriage return breaking the line.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Setting the same text again would relayout and repaint the label on each move.
    if (F.L_Hilfetext->text() != text) F.L_Hilfetext->setText(text);
}

void TForm1::SetModeHintGerman() { SetModeHint(*this, false); }
void TForm1::SetModeHintEnglish() { SetModeHint(*this, true); }

// ---------------------------------------------------------------- tool buttons

void TForm1::SelectTool(int Mode, const QCursor& C)
{
    // Leave is called before ToolMode changes, so it reaches the tool being left and not the one
    // chosen.
    CurrentTool().Leave();
    EraseFeedback();
    ReleaseCursor();
    Doc.ToolMode = static_cast<Byte>(Mode);
    Doc.DeselectAll();
    if (Shown.Bend) ToggleBendFigure();
    Mouse.DrawingActive = 0;
    // Only the reference is dropped. The object itself belongs to the document's list and is not
    // deleted here.
    Mouse.DrawingObjekt = nullptr;
    PaintBox1->setCursor(C);
    UpdateSelectionState();
    K0_Shape->setEnabled(Mode == 0);
    // Both dialogs are hidden on every change of tool, so a handler that wants one must show it
    // after SelectTool, as SB_RealAnsichtClick does.
    if (RealAnsichtDlg && RealAnsichtDlg->isVisible()) RealAnsichtDlg->hide();
    if (AutoRouter && AutoRouter->isVisible()) AutoRouter->hide();
    AutoRouteHover = 0;
    // The box stays as it is only when mode 5 is chosen; for any other tool it starts unchecked.
    if (Mode != 5) SB_Sperrflaeche->setChecked(false);
}

// Checking a button from code does not emit idClicked, so the handler has to be called as well.
void TForm1::SelectEditTool()
{
    SB_Standard->setChecked(true);
    SB_StandardClick();
}

void TForm1::SB_StandardClick() { SelectTool(0, QCursor(Qt::ArrowCursor)); }

void TForm1::SB_LineClick()
{
    SelectTool(1, QCursor(Qt::ArrowCursor));
    // Set again only after SelectTool has cleared the selection, so no object is selected while
    // the value is written.
    SetTrackWidth(Doc.TrackWidth);
}

void TForm1::SB_CircleClick()
{
    SelectTool(2, QCursor(Qt::ArrowCursor));
    // The document's side keeps radii while the setters take diameters: a radius of 80 is passed
    // as 160.
    SetPadOuter(2 * PadOuterRadius);
    SetPadDrill(2 * PadDrillRadius);
    SetPadShape(Doc.PadForm);
}

void TForm1::SB_ZoomClick() { SelectTool(3, Cursor(crLupe)); }
void TForm1::SB_POLYGONClick() { SelectTool(5, QCursor(Qt::ArrowCursor)); }
void TForm1::SB_RingClick() { SelectTool(6, Cursor(crRing)); }
void TForm1::SB_TestClick() { SelectTool(8, Cursor(crTest)); }

void TForm1::SB_ConnectClick()
{
    SelectTool(9, Cursor(crConnect));
    // Index and pointer are reset together, as they describe the same pad; -1 means none chosen
    // yet.
    Mouse.ConnectHover = Mouse.ConnectFirst = -1;
    Mouse.ConnectHoverObjekt = Mouse.ConnectFirstObjekt = nullptr;
}

void TForm1::SB_MessenClick() { SelectTool(13, QCursor(Qt::CrossCursor)); }
void TForm1::SB_SMDPadClick() { SelectTool(14, QCursor(Qt::ArrowCursor)); }

void TForm1::SB_RealAnsichtClick()
{
    SelectTool(3, Cursor(crLupe));
    if (RealAnsichtDlg) RealAnsichtDlg->show();
}

void TForm1::SB_LineTextClick()
{
    // Texts on side 2 are read from below: mirrored.
    const bool side2 = Doc.ActiveLayer == 3 || Doc.ActiveLayer == 4;
    LinienText_Dlg->CB_Vert->setChecked(false);
    LinienText_Dlg->CB_Horz->setChecked(side2);
    SelectTool(7, QCursor(Qt::ArrowCursor));
    // The mode is 0 while the dialog is open and becomes 7 only once a text follows the cursor. If
    // that fails, ShowLineTextDialog has already gone back to the edit tool, so nothing is left to
    // undo here.
    Doc.ToolMode = 0;
    if (!ShowLineTextDialog()) return;
    Doc.ToolMode = 7;
    PaintBox1->setCursor(QCursor(Qt::ArrowCursor));
    Mouse.DrawingActive = 0;
    K0_Shape->setEnabled(false);
}

void TForm1::SB_VieleckClick()
{
    SelectTool(10, QCursor(Qt::ArrowCursor));
    EraseFeedback();
    // Accepting keeps mode 10, chosen before the dialog opened, and the next click places the
    // polygon. Cancelling returns to the edit tool.
    if (ExecDialog(*VielEckDlg) == QDialog::Accepted) {
        PaintBox1->UpdateNow();
        PaintBox1->setCursor(QCursor(Qt::ArrowCursor));
        return;
    }
    SelectEditTool();
    EraseFeedback();
}

// ---------------------------------------------------------------- tool panel

namespace {

// One quantity over the selection: nothing seen yet, one value common to
// everything seen, or values that differ.
struct TCommonValue {
    enum { None, Common, Differing } State = None;
    std::int32_t Value = 0;
    // The values 40, 40 end as Common with 40; 40, 60, 40 end as Differing, a state no later value
    // can leave.
    void Visit(std::int32_t V)
    {
        if (State == None) {
            State = Common;
            Value = V;
        } else if (State == Common && Value != V) {
            State = Differing;
        }
    }
    // The common value, or Current when nothing was seen.
    std::int32_t Or(std::int32_t Current) const { return State == Common ? Value : Current; }
};

} // namespace

// Brings the tool panel in line with the selected objects: one pass collects each quantity, then
// the fields are set from the result.
void TForm1::LoadToolValuesFromSelection()
{
    if (!Doc.Objekte) return;
    TCommonValue width, outer, drill, shape, smdX, smdY, clearance;
    bool plated = false;
    for (const auto& p : *Doc.Objekte) {
        if (!p || !p->Selected) continue;
        const TObjekt& o = *p;
        switch (o.Kind) {
        case okLine:
        case okArea:
        case okTrack: width.Visit(o.Width); break;
        // A ring's width is the difference of its two radii: 100 and 70 count as 30, compared with
        // the widths of lines, tracks and areas.
        case okRing: width.Visit(o.X2 - o.Y2); break;
        case okPad:
            outer.Visit(o.X2);
            drill.Visit(o.Y2);
            shape.Visit(o.Form);
            plated = o.Twin != nullptr;   // the last pad decides
            break;
        case okSmdPad:
            smdX.Visit(o.X2);
            smdY.Visit(o.Y2);
            break;
        default: break;
        }
        // Counts every selected object, also those of kinds that have no case above.
        clearance.Visit(o.Freistanz);
    }
    // A common value is shown; with none the current value is shown again;
    // differing values leave the field as it is.
    if (width.State != TCommonValue::Differing) SetTrackWidth(width.Or(Doc.TrackWidth));
    if (outer.State != TCommonValue::Differing) SetPadOuter(2 * outer.Or(PadOuterRadius));
    if (drill.State != TCommonValue::Differing) SetPadDrill(2 * drill.Or(PadDrillRadius));
    if (smdX.State != TCommonValue::Differing) SetSmdX(smdX.Or(SmdWidth));
    if (smdY.State != TCommonValue::Differing) SetSmdY(smdY.Or(SmdHeight));
    // Needs at least one pad and the same shape on all of them; with no pad or mixed shapes the
    // through-plating box keeps its state. If neither box nor shape would change, nothing is set.
    if (shape.State == TCommonValue::Common && Durchkontaktierung1 &&
        (Durchkontaktierung1->isChecked() != plated || Doc.PadForm != shape.Value)) {
        const bool changed = Durchkontaktierung1->isChecked() != plated;
        Durchkontaktierung1->setChecked(plated);
        SetPadShape(shape.Value);
        // Called only when the plating box really changed, since a second call would shift the
        // images again.
        if (changed) ShiftPadShapeImages();
    }
    if (clearance.State == TCommonValue::Common && SE_FreistanzOffset) {
        // Only shown: the field's change handler would write the value it
        // shows (limited to its range) into every selected object.
        auto handler = std::exchange(SE_FreistanzOffset->OnEditChange, nullptr);
        // The object holds hundredths of what the field shows: 250 appears as 2.5.
        SE_FreistanzOffset->SetValue(static_cast<float>(clearance.Value / 100.0));
        SE_FreistanzOffset->OnEditChange = std::move(handler);
        // Taken from the objects and not read back from the field, so the field's limits do not
        // alter it.
        Doc.FreistanzOffset = clearance.Value;
    }
}

// ---------------------------------------------------------------- creators

int TForm1::CreateArea() { return ::CreateArea(Doc, SB_Sperrflaeche->isChecked()); }

// A missing plating box counts as unchecked and gives an unplated pad.
int TForm1::CreatePad(TPoint P, int OuterRadius, int DrillRadius)
{
    return ::CreatePad(Doc, P, OuterRadius, DrillRadius, Durchkontaktierung1 && Durchkontaktierung1->isChecked());
}

int TForm1::CreateSmdPad(TPoint P, int Width, int Height) { return ::CreateSmdPad(Doc, P, Width, Height); }

int TForm1::CreateRing(TPoint Centre, int OuterRadius, int InnerRadius)
{
    return ::CreateRing(Doc, Centre, OuterRadius, InnerRadius);
}

// The result is the text's index in List, which need not be the document's own list.
int TForm1::CreateLineText(TObjektList& List, TPoint P)
{
    return ::CreateLineText(Doc, List, P, LinienText_Dlg->Params());
}

int TForm1::CreateRegularPolygon(TPoint P)
{
    // SelectTool unchecks this box on entering mode 10, so it counts here only if it was checked
    // again since.
    return ::CreateRegularPolygon(Doc, P, VielEckDlg->Polygon(), SB_Sperrflaeche->isChecked());
}

TPoint TForm1::PolygonVertex(int I) const { return ::PolygonVertex(VielEckDlg->Polygon(), I); }

// Ends the area being drawn: it is either kept and repainted, or removed together with its undo
// step as if never begun.
void TForm1::FinishArea()
{
    if (Shown.Bend) ToggleBendFigure();
    if (Shown.Dot) ToggleDotFigure();
    Mouse.DrawingActive = 0;
    const TObjekt* drawn = Mouse.DrawingObjekt;
    Mouse.DrawingObjekt = nullptr;
    // The area is expected at the end of the list. The identity test below must come before drawn
    // is used, because the object may be gone or no longer last.
    const int i = Doc.Objekte ? static_cast<int>(Doc.Objekte->size()) - 1 : -1;
    if (!ObjektStillAt(i, drawn)) return;
    if (AreaWorthKeeping(*drawn)) {
        Doc.InvalidateObjekt(i, *Doc.Objekte);
        PaintBox1->UpdateNow();
        return;
    }
    // Deleting comes with dropping the undo step, otherwise undo would lead back to an area that
    // was rejected.
    DeleteObjekt(i, *Doc.Objekte);
    DropLastUndo();
    Redraw();
}

bool TForm1::ShowLineTextDialog()
{
    // The dialog needs the mouse, so a cursor still confined by an earlier text is set free first.
    ReleaseCursor();
    if (ExecDialog(*LinienText_Dlg) == QDialog::Accepted) {
        Doc.TextCounter = LinienText_Dlg->SE_Start->value();
        // The position is provisional; the text is built at once so that it can follow the cursor
        // until it is placed.
        const int i = CreateLineText(*Doc.Objekte, TPoint(0, 100));
        if (!(*Doc.Objekte)[static_cast<size_t>(i)]->Children.empty()) {
            Doc.SelectObjekt(i, true);
            // A plain pointer to an object the list owns. FloatingTextIndex checks that it is
            // still there before anyone relies on it.
            Mouse.LineTextTrial = (*Doc.Objekte)[static_cast<size_t>(i)].get();
            ConfineCursor();
            return true;
        }
        // A text without a stroke is nothing to place: it goes with its undo step.
        DeleteObjekt(i, *Doc.Objekte);
        DropLastUndo();
        TMessageService::Show(Txt("Der Text konnte nicht generiert werden.", "The text could not be generated."),
                              Txt("Layout-Text", "Layout-text"), mtWarning, mbOK, mrOk);
    }
    // Reached both on cancel and when the text had no stroke.
    SelectEditTool();
    EraseFeedback();
    Mouse.DrawingActive = 0;
    return false;
}

bool TForm1::TextFloats() const { return FloatingTextIndex() >= 0; }

// Returns -1 when no text floats: no trial, the trial no longer in the list, or it has lost its
// selection. The trial pointer is only compared, so a deleted text does no harm.
int TForm1::FloatingTextIndex() const
{
    const TObjekt* trial = Mouse.LineTextTrial;
    if (!trial || !Doc.Objekte) return -1;
    // It is built last: the search starts at the end.
    const auto& list = *Doc.Objekte;
    // The index is unsigned, so it is tested before it is lowered: a list of 3 visits 2, 1, 0 and
    // stops.
    for (size_t i = list.size(); i-- > 0;) {
        const TObjekt& o = *list[i];
        if (&o == trial) return o.Selected && o.Kind == okLineText ? static_cast<int>(i) : -1;
    }
    return -1;
}

void TForm1::DropFloatingText()
{
    // The index must be found before the pointer is cleared, since the search starts from that
    // pointer. The pointer is cleared even when nothing is found.
    const int i = FloatingTextIndex();
    Mouse.LineTextTrial = nullptr;
    if (i < 0) return;
    // Only the trial: whatever else is selected stays on the board.
    DeleteObjekt(i, *Doc.Objekte);
    PaintBox1->UpdateNow();
    UpdateSelectionState();
}

void TForm1::EndFloatingText()
{
    // Goes through SelectTool, so the tool's Leave, the cursor's release and the reset of the
    // gesture all take place.
    if (TextFloats()) SelectEditTool();
}

// Slots run in the order they were connected, so this must be called before the command's own
// handler is connected; only then is the text gone when the command runs.
void TForm1::EndFloatingTextFirst(QAction* Command)
{
    connect(Command, &QAction::triggered, this, [this] { EndFloatingText(); });
}

// The same for buttons, with the same order of connecting.
void TForm1::EndFloatingTextFirst(QAbstractButton* Command)
{
    connect(Command, &QAbstractButton::clicked, this, [this] { EndFloatingText(); });
}

} // namespace mobrik
