// The feedback figures of the board: previews drawn with an inverting pen
// into the paint box's back buffer and taken off by drawing them again
// (see HACKING.md, "Views"). Each routine toggles its figure and its shown
// flag; only the figure's own rectangle goes to the screen, so a figure
// costs what it covers whatever the board holds. Also the measuring panel.
#include "layout/app/MouseTools.h"

#include "layout/app/LaySpinEdit.h"
#include "layout/app/LinienText_Dlg.h"
#include "layout/app/VielEckDlg.h"
#include "platform/Numerics.h"
#include "layout/board/BoardCreators.h"
#include "shared/widgets/BufferedView.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QFrame>
#include <QLabel>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace mobrik {

namespace {

constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kYellow = 0x00FFFF;

int Sat(long long V) { return static_cast<int>(std::clamp<long long>(V, INT_MIN, INT_MAX)); }

// Black inverts the screen on the copper layers; the print layers show red.
TColor LayerColour(int ActiveLayer) { return ActiveLayer == 1 || ActiveLayer == 3 ? clBlack : kRed; }

void Pen(TCanvas& C, TColor Colour, int Width, TPenStyle Style, TPenMode Mode)
{
    C.Pen.Color = Colour;
    C.Pen.Width = Width;
    C.Pen.Style = Style;
    C.Pen.Mode = Mode;
}

void NoBrush(TCanvas& C)
{
    C.Brush.Bitmap = QImage();
    C.Brush.Style = bsClear;
}

void SolidBrush(TCanvas& C, TColor Colour)
{
    C.Brush.Bitmap = QImage();
    C.Brush.Style = bsSolid;
    C.Brush.Color = Colour;
}

// A board rectangle grown by Margin board units on every side.
TRect Around(long long L, long long T, long long R, long long B, long long Margin)
{
    return TRect(Sat(std::min(L, R) - Margin), Sat(std::max(T, B) + Margin), Sat(std::max(L, R) + Margin),
                 Sat(std::min(T, B) - Margin));
}

} // namespace

// Draws (or takes off) the figure Key within the board rectangle Box; the
// figure sets its own pen, the view mapping is set here.
void ToggleBoardFigure(TForm1& F, std::uint8_t* Flag, const TRect& Box, const std::function<void(TCanvas&)>& Draw)
{
    TLayoutDocument& doc = F.Doc;
    TRecordingCanvas m(TSize{1, 1});
    doc.SetViewMapping(m);
    TRect d = m.LPtoDP(Box);
    NormalizeRect(d);
    // A few pixels more for pens of one pixel and rounding at the edges.
    const QRect device(QPoint(d.Left - 3, d.Top - 3), QPoint(d.Right + 3, d.Bottom + 3));
    F.PaintBox1->ToggleFigure(
        Flag,
        [&doc, &Draw](TCanvas& C) {
            C.SetAntialias(false);
            doc.SetViewMapping(C);
            Draw(C);
            C.Pen.Mode = pmCopy;
        },
        Flag, device);
}

static void Toggle(TForm1& F, std::uint8_t* Flag, const TRect& Box, const std::function<void(TCanvas&)>& Draw)
{
    ToggleBoardFigure(F, Flag, Box, Draw);
}

void TForm1::ToggleBendFigure()
{
    TMouseState& m = Mouse;
    m.BendPoint = BendPoint(m.BendMode, m.LastPoint, m.CurrentPoint);
    const TPoint l = m.LastPoint, b = m.BendPoint, c = m.CurrentPoint;
    const int w = Doc.TrackWidth;
    const TColor colour = LayerColour(Doc.ActiveLayer);
    const TRect box = Around(std::min({l.X, b.X, c.X}), std::max({l.Y, b.Y, c.Y}), std::max({l.X, b.X, c.X}),
                             std::min({l.Y, b.Y, c.Y}), w / 2 + 1);
    Toggle(*this, &Shown.Bend, box, [=](TCanvas& C) {
        Pen(C, colour, w, psSolid, pmNotXor);
        C.Polyline(std::vector<TPoint>{l, b, c});
    });
}

void TForm1::ToggleDotFigure()
{
    const TPoint c = Mouse.CurrentPoint;
    const int w = std::max(Doc.TrackWidth, 20);
    const TColor colour = LayerColour(Doc.ActiveLayer);
    Toggle(*this, &Shown.Dot, Around(c.X, c.Y, c.X, c.Y, w / 2 + 1), [=](TCanvas& C) {
        Pen(C, colour, w, psSolid, pmNotXor);
        C.MoveTo(c.X, c.Y);
        C.LineTo(c.X, c.Y);
    });
}

void TForm1::TogglePadFigure()
{
    const TPoint c = Mouse.CurrentPoint;
    const TColor colour = LayerColour(Doc.ActiveLayer);
    const int outer = PadOuterRadius, drill = PadDrillRadius, form = Doc.PadForm;
    TLayoutDocument& doc = Doc;
    Toggle(*this, &Shown.Pad, Around(c.X, c.Y, c.X, c.Y, 2LL * std::abs(static_cast<long long>(outer)) + 2),
           [=, &doc](TCanvas& C) {
               C.Pen.Mode = pmNotXor;
               // The shape painter draws from a record: a passing one.
               TObjekt pad;
               InitPad(pad, c, outer, drill, doc.ActiveLayer, form);
               doc.DrawPadShape(pad, C, colour, true, 0, form, drill, outer, c, colour);
           });
}

void TForm1::ToggleSmdFigure()
{
    const TPoint c = Mouse.CurrentPoint;
    const long long hw = Round(SE_SMDPad_X->GetValue() * 50.0), hh = Round(SE_SMDPad_Y->GetValue() * 50.0);
    const TColor colour = LayerColour(Doc.ActiveLayer);
    Toggle(*this, &Shown.Smd, Around(c.X - hw, c.Y + hh, c.X + hw, c.Y - hh, 1), [=](TCanvas& C) {
        Pen(C, colour, 0, psClear, pmNotXor);
        SolidBrush(C, colour);
        C.Rectangle(Sat(c.X - hw), Sat(c.Y + hh), Sat(c.X + hw), Sat(c.Y - hh));
    });
}

void TForm1::ToggleTextFigure()
{
    TMouseState& m = Mouse;
    // The text stays on the board: its right edge and its top at most at
    // the board's.
    const TSize e = Doc.LineTextExtent(LinienText_Dlg->Params());
    if (m.CurrentPoint.X > Doc.BoardWidth - e.cx) m.CurrentPoint.X = Sat(static_cast<long long>(Doc.BoardWidth) - e.cx);
    if (static_cast<long long>(m.CurrentPoint.Y) + e.cy > 0) m.CurrentPoint.Y = Sat(-static_cast<long long>(e.cy));
    m.MoveOffset = m.CurrentPoint;
    const int dx = m.CurrentPoint.X, dy = Sat(static_cast<long long>(m.CurrentPoint.Y) - 100);
    // What is drawn: the selected layout texts (the trial text), shifted.
    TBoundsUnion u;
    std::vector<TObjekt*> texts;
    for (const auto& o : *Doc.Objekte)
        if (o->Selected && o->Kind == okLineText) {
            texts.push_back(o.get());
            const TRect b = ObjektBounds(*o);
            u.Add(Around(static_cast<long long>(b.Left) + dx, static_cast<long long>(b.Top) + dy,
                         static_cast<long long>(b.Right) + dx, static_cast<long long>(b.Bottom) + dy, 20));
        }
    const TColor colour = LayerColour(Doc.ActiveLayer);
    TLayoutDocument& doc = Doc;
    Toggle(*this, &Shown.Text, u.R, [=, &doc](TCanvas& C) {
        Pen(C, colour, 20, psSolid, pmNotXor);
        for (TObjekt* t : texts) doc.DrawLineText(*t, C, dx, dy);
    });
}

void TForm1::TogglePolygonFigure()
{
    const TPoint c = Mouse.CurrentPoint;
    const TRegularPolygon p = VielEckDlg->Polygon();
    const std::vector<TPoint> pts = PolygonOutline(p, c);
    const int w = Round(p.LineWidth * 100);
    const long long r = Round(p.Radius * 100);
    const TColor colour = LayerColour(Doc.ActiveLayer);
    Toggle(*this, &Shown.Polygon, Around(c.X - r, c.Y + r, c.X + r, c.Y - r, w / 2 + 1), [=](TCanvas& C) {
        Pen(C, colour, w, psSolid, pmNotXor);
        C.Polyline(pts);
    });
}

void TForm1::ToggleRingFigure()
{
    const TPoint l = Mouse.LastPoint, c = Mouse.CurrentPoint;
    const int w = Doc.TrackWidth;
    const long long r = static_cast<long long>(RingDragRadius(l, c)) + w / 2;
    Toggle(*this, &Shown.Ring, Around(l.X - r, l.Y + r, l.X + r, l.Y - r, 1), [=](TCanvas& C) {
        Pen(C, clWhite, w, psInsideFrame, pmXor);
        NoBrush(C);
        C.Ellipse(Sat(l.X - r), Sat(l.Y + r), Sat(l.X + r), Sat(l.Y - r));
    });
}

void TForm1::ToggleMeasureFigure()
{
    const TPoint l = Mouse.LastPoint, c = Mouse.CurrentPoint;
    Toggle(*this, &Shown.Measure, Around(l.X, l.Y, c.X, c.Y, 1), [=](TCanvas& C) {
        Pen(C, kYellow, 0, psSolid, pmXor);
        C.MoveTo(l.X, l.Y);
        C.LineTo(c.X, c.Y);
        C.Pen.Style = psDot;
        NoBrush(C);
        C.Rectangle(l.X, l.Y, c.X, c.Y);
    });
    FillMeasurePanel(l, c);
}

void TForm1::ToggleFrameFigure()
{
    const TPoint l = Mouse.LastPoint, c = Mouse.CurrentPoint;
    Toggle(*this, &Shown.Frame, Around(l.X, l.Y, c.X, c.Y, 1), [=](TCanvas& C) {
        Pen(C, kRed, 0, psDot, pmNotXor);
        NoBrush(C);
        C.Rectangle(l.X, l.Y, c.X, c.Y);
    });
}

void TForm1::ToggleRubberBandFigure()
{
    const int first = Mouse.ConnectFirst;
    const bool valid = ObjektStillAt(first, Mouse.ConnectFirstObjekt);
    const TObjekt* pad = valid ? (*Doc.Objekte)[static_cast<size_t>(first)].get() : nullptr;
    const TPoint a = pad ? TPoint(pad->X, pad->Y) : Mouse.CurrentPoint, c = Mouse.CurrentPoint;
    Toggle(*this, &Shown.RubberBand, Around(a.X, a.Y, c.X, c.Y, 1), [=](TCanvas& C) {
        if (!pad) return;
        Pen(C, kBlue, 0, psDot, pmNotXor);
        C.MoveTo(a.X, a.Y);
        C.LineTo(c.X, c.Y);
    });
}

void TForm1::EraseFeedback()
{
    if (!PaintBox1) return;
    // Each shown figure taken off by its routine, in this order; whatever
    // else the buffer still shows (the router's window) goes with the rest.
    const std::pair<std::uint8_t*, void (TForm1::*)()> order[] = {
        {&Shown.Bend, &TForm1::ToggleBendFigure},       {&Shown.Frame, &TForm1::ToggleFrameFigure},
        {&Shown.RubberBand, &TForm1::ToggleRubberBandFigure}, {&Shown.Text, &TForm1::ToggleTextFigure},
        {&Shown.Polygon, &TForm1::TogglePolygonFigure}, {&Shown.Pad, &TForm1::TogglePadFigure},
        {&Shown.Dot, &TForm1::ToggleDotFigure},         {&Shown.Measure, &TForm1::ToggleMeasureFigure},
        {&Shown.Ring, &TForm1::ToggleRingFigure},       {&Shown.Smd, &TForm1::ToggleSmdFigure},
        {&Shown.Move, &TForm1::ToggleMoveFigure},       {&Shown.Node, &TForm1::ToggleNodeFigure},
        {&Shown.ArcEnd, &TForm1::ToggleArcEndFigure},
    };
    for (const auto& [flag, toggle] : order)
        if (*flag) (this->*toggle)();
    if (!PaintBox1->Buffer().Figures().Empty()) PaintBox1->EraseFigures();
    Shown = TFigureFlags();
    PaintBox1->update();
}

// ---------------------------------------------------------------- measuring panel

void TForm1::FillMeasurePanel(TPoint Last, TPoint Current)
{
    const TMeasureTexts t = MeasureTexts(Last, Current, InchUnits);
    L_DX->setText(t.DX);
    L_DY->setText(t.DY);
    L_Abstand->setText(t.Distance);
    L_Winkel->setText(t.Angle);
}

void TForm1::PlaceMeasurePanel(int X, int Y)
{
    const QSize c = ClientSize();
    const int h = ScrollX(), v = ScrollY();
    P_Messen->adjustSize();
    const int top = c.height() <= Y - v + 80 ? Y - P_Messen->height() - v : Y + 20 - v;
    const int left = c.width() <= X - h + 120 ? X - P_Messen->width() - h : X + 20 - h;
    P_Messen->move(left, top);
    P_Messen->raise();
}

} // namespace mobrik
