/*
 * Paints and hit-tests the editing aids that lie over the sheet: frame and point handles, the
 * selection frame, guide lines, the reference dot, the crosshair and connection markers. Handles
 * and the dot are turned from world points into device rectangles, and the same rectangles serve
 * painting and hit tests, so their size in pixels does not depend on the zoom. Those rectangles
 * must be computed before the canvas is switched to device units. The selection frame, guide
 * lines, crosshair and markers are painted in the canvas's own mapping instead. Aids painted in
 * pmNotXor vanish when painted again at the same place.
 */
#include "schematic/objects/Overlays.h"

#include "platform/Numerics.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Geometry.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Device units as the elements use them; the editor restores its mapping.
void ToDeviceUnits(TCanvas& Canvas)
{
    Canvas.SetMapMode(MM_TEXT);
    Canvas.SetViewportOrgEx(0, 0);
    Canvas.SetWindowOrgEx(0, 0);
}

// The point becomes whole logical units before it is mapped, so at 4 pixels per unit the result
// moves in steps of 4 pixels.
TPoint DevicePoint(TCanvas& Canvas, const TFloatPoint& P)
{
    TPoint q;
    FloatPointToPoint(P, q);
    return Canvas.LPtoDP(q);
}

// The handle pictures are drawn in white on black: they are combined with
// the screen by exclusive or, where black changes nothing (it stands for
// the pictures' transparent colour) and white inverts.
QImage HandlePicture(const char* Name)
{
    // The size matches the 16 by 16 pixel rectangles GetHandleRect gives in rotate mode, as Draw
    // places the picture by its top left corner without scaling.
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    // Smoothed edges would be grey, and grey combined by exclusive or changes colours instead of
    // inverting them cleanly.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::white, 1));
    const QString n = QString::fromLatin1(Name);
    // Draws two strokes back from the tip, 3 pixels along and 3 across; dir must have length 1.
    // For tip (2, 8) and dir (-1, 0) they end at (5, 5) and (5, 11).
    auto arrowHead = [&](QPointF tip, QPointF dir) {
        const QPointF n2(-dir.y(), dir.x());
        p.drawLine(tip, tip - dir * 3 + n2 * 3);
        p.drawLine(tip, tip - dir * 3 - n2 * 3);
    };
    if (n == QLatin1String("SZ_SCHER_H")) {
        p.drawLine(2, 8, 13, 8);
        arrowHead(QPointF(2, 8), QPointF(-1, 0));
        arrowHead(QPointF(13, 8), QPointF(1, 0));
    } else if (n == QLatin1String("SZ_SCHER_V")) {
        p.drawLine(8, 2, 8, 13);
        arrowHead(QPointF(8, 2), QPointF(0, -1));
        arrowHead(QPointF(8, 13), QPointF(0, 1));
    } else {
        // A quarter-turn arrow bent around the corner it stands on.
        int start = 0;
        // Qt counts arc angles in degrees counter-clockwise from the right, so 90 with a sweep of
        // 90 gives the top left quarter. The last case, 180, gives the bottom left.
        if (n == QLatin1String("SZ_OL")) start = 90;
        else if (n == QLatin1String("SZ_OR")) start = 0;
        else if (n == QLatin1String("SZ_UR")) start = 270;
        else start = 180;
        const QRectF box(3, 3, 10, 10);
        QPainterPath arc;
        // Without this move arcTo would add a line from the path's origin to the start of the arc.
        arc.arcMoveTo(box, start);
        arc.arcTo(box, start, 90);
        p.drawPath(arc);
        const QPointF a = arc.pointAtPercent(0), b = arc.pointAtPercent(1);
        // The chord from a point 15 percent along the path stands in for the direction in which
        // the arc leaves at that end.
        const QPointF da = a - arc.pointAtPercent(0.15), db = b - arc.pointAtPercent(0.85);
        // The lower limit keeps a vector of length zero from causing a division by zero.
        auto unit = [](QPointF v) { return v / std::max(1e-6, std::hypot(v.x(), v.y())); };
        arrowHead(a, unit(da));
        arrowHead(b, unit(db));
    }
    return img;
}

} // namespace

// ---------------------------------------------------------------- TSizer

TSizer::TSizer()
{
    // Every sheet has a sizer, and a document read makes a sheet per
    // record: the pictures are drawn once and shared (QImage copies share
    // their pixels).
    static const std::array<QImage, 8> pictures = [] {
        // The order is that of the handle indices, clockwise from the top left: even ones are
        // corners and get turn arrows, odd ones are edge middles and get straight arrows.
        static const char* const names[8] = {"SZ_OL", "SZ_SCHER_H", "SZ_OR", "SZ_SCHER_V",
                                             "SZ_UR", "SZ_SCHER_H", "SZ_UL", "SZ_SCHER_V"};
        std::array<QImage, 8> p;
        for (int i = 0; i < 8; ++i) p[i] = HandlePicture(names[i]);
        return p;
    }();
    FPictures = pictures;
}

// Index runs clockwise from the top left corner, 0 to 7; another value is treated as 7. Plain
// handles are 8 pixel squares 4 pixels outside the frame: with L = 100 and T = 50, handle 0 is
// (88, 38, 96, 46). In rotate mode it is (86, 36, 102, 52), reaching 2 pixels into the frame,
// while the edge pictures keep 6 pixels away.
void TSizer::GetHandleRect(TCanvas& Canvas, int Index, TRect& R, bool RotateMode) const
{
    TRect f;
    FloatRectToRect(Frame, f);
    const TRect d = Canvas.LPtoDP(f);
    const int L = d.Left, T = d.Top, Rr = d.Right, B = d.Bottom;
    const int hw = (Rr - L) / 2, hh = (B - T) / 2;
    if (!RotateMode) {
        switch (Index) {
        case 0: R = TRect(L - 12, T - 12, L - 4, T - 4); break;
        case 1: R = TRect(L + hw - 4, T - 12, L + hw + 4, T - 4); break;
        case 2: R = TRect(Rr + 4, T - 12, Rr + 12, T - 4); break;
        case 3: R = TRect(Rr + 4, T + hh - 4, Rr + 12, T + hh + 4); break;
        case 4: R = TRect(Rr + 4, B + 4, Rr + 12, B + 12); break;
        case 5: R = TRect(L + hw - 4, B + 4, L + hw + 4, B + 12); break;
        case 6: R = TRect(L - 12, B + 4, L - 4, B + 12); break;
        default: R = TRect(L - 12, T + hh - 4, L - 4, T + hh + 4); break;
        }
        return;
    }
    switch (Index) {
    case 0: R = TRect(L - 14, T - 14, L + 2, T + 2); break;
    case 1: R = TRect(L + hw - 8, T - 22, L + hw + 8, T - 6); break;
    case 2: R = TRect(Rr - 2, T - 14, Rr + 14, T + 2); break;
    case 3: R = TRect(Rr + 6, T + hh - 8, Rr + 22, T + hh + 8); break;
    case 4: R = TRect(Rr - 2, B - 2, Rr + 14, B + 14); break;
    case 5: R = TRect(L + hw - 8, B + 6, L + hw + 8, B + 22); break;
    case 6: R = TRect(L - 14, B - 2, L + 2, B + 14); break;
    default: R = TRect(L - 22, T + hh - 8, L - 6, T + hh + 8); break;
    }
}

void TSizer::Draw(TCanvas& Canvas, bool RotateMode) const
{
    TRect rects[8];
    // After the switch below LPtoDP would no longer apply the zoom and scroll position, and the
    // handles would land in the wrong place.
    for (int i = 0; i < 8; ++i) GetHandleRect(Canvas, i, rects[i], RotateMode);
    ToDeviceUnits(Canvas);
    const TPen savedPen = Canvas.Pen;
    const TBrush savedBrush = Canvas.Brush;
    if (!RotateMode) {
        Canvas.Pen = TPen{clWhite, 0, psSolid, pmCopy};
        Canvas.Brush = TBrush{clBlack, bsSolid, {}};
        for (const TRect& r : rects) Canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    } else {
        for (int i = 0; i < 8; ++i) Canvas.Draw(rects[i].Left, rects[i].Top, FPictures[i], pmXor);
    }
    Canvas.Pen = savedPen;
    Canvas.Brush = savedBrush;
    // The origins stay at zero here; the caller has to set its own before it paints in world units
    // again.
    Canvas.SetMapMode(MM_ISOTROPIC);
}

// The union is in device pixels and leaves out the frame's interior and the gaps between handles.
TRegion TSizer::GetRegion(TCanvas& Canvas, bool RotateMode) const
{
    TRegion rgn;
    for (int i = 0; i < 8; ++i) {
        TRect r;
        GetHandleRect(Canvas, i, r, RotateMode);
        if (i > 0) InflateRect(r, 1, 1);
        rgn = rgn.Combined(CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom), RGN_OR);
    }
    return rgn;
}

// Searches backwards so that where handles overlap, the one painted last wins. In rotate mode with
// a tall frame of no width at x = 100, handles 0 and 2 both cover (100, T), and 2 is returned. X
// and Y are device pixels; -1 means no handle.
int TSizer::HandleAt(TCanvas& Canvas, int X, int Y, bool RotateMode) const
{
    for (int i = 7; i >= 0; --i) {
        TRect r;
        GetHandleRect(Canvas, i, r, RotateMode);
        if (PtInRect(r, TPoint(X, Y))) return i;
    }
    return -1;
}

// Gives the world point on the frame itself that a handle belongs to, not the centre of the square
// painted beside it.
TFloatPoint TSizer::HandlePoint(int Index) const
{
    const float mx = Frame.X1 + (Frame.X2 - Frame.X1) / 2, my = Frame.Y1 + (Frame.Y2 - Frame.Y1) / 2;
    switch (ModPos(Index, 8)) {
    case 0: return TFloatPoint(Frame.X1, Frame.Y1);
    case 1: return TFloatPoint(mx, Frame.Y1);
    case 2: return TFloatPoint(Frame.X2, Frame.Y1);
    case 3: return TFloatPoint(Frame.X2, my);
    case 4: return TFloatPoint(Frame.X2, Frame.Y2);
    case 5: return TFloatPoint(mx, Frame.Y2);
    case 6: return TFloatPoint(Frame.X1, Frame.Y2);
    default: return TFloatPoint(Frame.X1, my);
    }
}

// Four steps around the ring of eight lead to the opposite side: top middle 1 gives bottom middle
// 5, and corner 6 gives corner 2.
void TSizer::GetAnchorPoint(int Index, TFloatPoint& P) const { P = HandlePoint((Index + 4) % 8); }

void TSizer::GetCenter(TFloatPoint& P) const
{
    MidFloatPoint(TFloatPoint(Frame.X1, Frame.Y1), TFloatPoint(Frame.X2, Frame.Y2), P);
}

// ---------------------------------------------------------------- TChanger

TRect TChanger::Square(TCanvas& Canvas, const TFloatPoint& P) const
{
    const TPoint d = DevicePoint(Canvas, P);
    return TRect(d.X - HalfSize, d.Y - HalfSize, d.X + HalfSize, d.Y + HalfSize);
}

void TChanger::Draw(TCanvas& Canvas) const
{
    std::vector<TRect> squares;
    squares.reserve(Points.size());
    // The points are reached through pointers at each call, so the squares follow points that have
    // moved. Each pointer must be valid and not null here.
    for (const TFloatPoint* p : Points) squares.push_back(Square(Canvas, *p));
    ToDeviceUnits(Canvas);
    const TPen savedPen = Canvas.Pen;
    const TBrush savedBrush = Canvas.Brush;
    Canvas.Pen = TPen{clBlack, 0, psSolid, pmCopy};
    Canvas.Brush = TBrush{clWhite, bsSolid, {}};
    for (const TRect& r : squares) Canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    Canvas.Pen = savedPen;
    Canvas.Brush = savedBrush;
    Canvas.SetMapMode(MM_ISOTROPIC);
}

TRegion TChanger::GetRegion(TCanvas& Canvas) const
{
    TRegion rgn;
    for (const TFloatPoint* p : Points) {
        const TRect r = Square(Canvas, *p);
        rgn = rgn.Combined(CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom), RGN_OR);
    }
    return rgn;
}

int TChanger::HandleAt(TCanvas& Canvas, int X, int Y) const
{
    // The size is cast before 1 is taken off, so an empty list starts at -1 and skips the loop.
    // Going backwards favours the square painted last.
    for (int i = static_cast<int>(Points.size()) - 1; i >= 0; --i)
        if (PtInRect(Square(Canvas, *Points[static_cast<size_t>(i)]), TPoint(X, Y))) return i;
    return -1;
}

// ---------------------------------------------------------------- TSelector

void TSelector::Draw(TCanvas& Canvas) const
{
    // A second call with the same frame takes the outline off the screen again, so Frame must not
    // change between the two.
    Canvas.Pen = TPen{0x800000, 0, psDot, pmNotXor};
    Canvas.Brush.Style = bsClear;
    TRect r;
    FloatRectToRect(Frame, r);
    Canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    if (Ellipse) Canvas.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
    // Later painting gets a solid pen in copy mode and a solid brush again; the pen colour is not
    // put back.
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Mode = pmCopy;
    Canvas.Brush.Style = bsSolid;
}

// ---------------------------------------------------------------- magnet lines

namespace {
// The fixed setting takes precedence: a marked line is then grey as well.
TColor MagnetLineColor(Byte Marked)
{
    if (MagnetLinesFixed) return 0xC0C0C0;
    return Marked ? SelectionColor : 0xFF0000;
}

// Leaves the pen mode alone, since DrawXor sets it before coming here through DrawAt.
void DrawMagnetLine(TCanvas& Canvas, Byte Marked, bool Vertical, float Pos)
{
    Canvas.Pen.Style = psDot;
    Canvas.Pen.Width = 0;
    Canvas.Pen.Color = MagnetLineColor(Marked);
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = bsSolid;
    const TRect clip = Canvas.GetClipBox();
    const int p = Round(Pos);
    if (Vertical) {
        Canvas.MoveTo(p, 0);
        Canvas.LineTo(p, clip.Bottom);
    } else {
        Canvas.MoveTo(0, p);
        Canvas.LineTo(clip.Right, p);
    }
    Canvas.Pen.Style = psSolid;
}

void MagnetLineRect(TCanvas& Canvas, bool Vertical, float Pos, TRect& R)
{
    const int p = Round(Pos);
    // A line has no thickness, so the rectangle gets its width from the margin below. A vertical
    // line at device x = 200 gives 198 to 202, and MagnetLineHit widens that to 195 to 205.
    const TRect l = Vertical ? TRect(p, 0, p, 10000) : TRect(0, p, 10000, p);
    NormalizeRect(Canvas.LPtoDP(l), R);
    InflateRect(R, 2, 2);
}

bool MagnetLineHit(TCanvas& Canvas, bool Vertical, float Pos, int X, int Y)
{
    TRect r;
    MagnetLineRect(Canvas, Vertical, Pos, r);
    InflateRect(r, 3, 3);
    return PtInRect(r, TPoint(X, Y));
}
} // namespace

void THilfsl_V::DrawAt(TCanvas& Canvas, float Pos) const { DrawMagnetLine(Canvas, Marked, true, Pos); }
void THilfsl_V::Draw(TCanvas& Canvas) const { DrawAt(Canvas, X); }
// Paints at PrevX, not X, and does not update it. To move the line, the caller erases with one
// call, sets PrevX and calls again.
void THilfsl_V::DrawXor(TCanvas& Canvas) const
{
    Canvas.Pen.Mode = pmNotXor;
    DrawAt(Canvas, PrevX);
    Canvas.Pen.Mode = pmCopy;
}
void THilfsl_V::GetDeviceRect(TCanvas& Canvas, TRect& R) const { MagnetLineRect(Canvas, true, X, R); }
bool THilfsl_V::HitTest(TCanvas& Canvas, int PX, int PY) const { return MagnetLineHit(Canvas, true, X, PX, PY); }

void THilfsl_H::DrawAt(TCanvas& Canvas, float Pos) const { DrawMagnetLine(Canvas, Marked, false, Pos); }
void THilfsl_H::Draw(TCanvas& Canvas) const { DrawAt(Canvas, Y); }
void THilfsl_H::DrawXor(TCanvas& Canvas) const
{
    Canvas.Pen.Mode = pmNotXor;
    DrawAt(Canvas, PrevY);
    Canvas.Pen.Mode = pmCopy;
}
void THilfsl_H::GetDeviceRect(TCanvas& Canvas, TRect& R) const { MagnetLineRect(Canvas, false, Y, R); }
bool THilfsl_H::HitTest(TCanvas& Canvas, int PX, int PY) const { return MagnetLineHit(Canvas, false, Y, PX, PY); }

// ---------------------------------------------------------------- TRPos

void TRPos::DrawAt(TCanvas& Canvas, const TFloatPoint& P) const
{
    const TPoint d = DevicePoint(Canvas, P);
    ToDeviceUnits(Canvas);
    // Assigning a whole pen replaces its mode too; without keeping it, the pmNotXor set by DrawXor
    // would be lost and the dot could not be erased.
    const TPenMode mode = Canvas.Pen.Mode;
    Canvas.Pen = TPen{clBlack, 0, psSolid, mode};
    Canvas.Brush = TBrush{clRed, bsSolid, {}};
    Canvas.Ellipse(d.X - Radius, d.Y - Radius, d.X + Radius, d.Y + Radius);
}

void TRPos::Draw(TCanvas& Canvas) const { DrawAt(Canvas, Point); }

void TRPos::DrawXor(TCanvas& Canvas) const
{
    Canvas.Pen.Mode = pmNotXor;
    DrawAt(Canvas, PrevPoint);
    Canvas.Pen.Mode = pmCopy;
}

void TRPos::GetDeviceRect(TCanvas& Canvas, TRect& R) const
{
    const TPoint d = DevicePoint(Canvas, Point);
    R = TRect(d.X - Radius, d.Y - Radius, d.X + Radius, d.Y + Radius);
}

// Tests the square around the dot, so its corners count as hits although the circle leaves them
// empty.
bool TRPos::HitTest(TCanvas& Canvas, int X, int Y) const
{
    TRect r;
    GetDeviceRect(Canvas, r);
    return PtInRect(r, TPoint(X, Y));
}

// ---------------------------------------------------------------- crosshair and markers

int MarkerHalfSize(TCanvas& Canvas)
{
    // Converts 5 pixels to world units but never goes below 3 units, so when zoomed in far enough
    // the markers grow on the screen with the drawing.
    return std::max(3, DeviceToWorldLength(Canvas, 5));
}

namespace {
void MarkerSquare(TCanvas& Canvas, const TFloatPoint& P, int H)
{
    TPoint q;
    FloatPointToPoint(P, q);
    Canvas.Rectangle(q.X - H, q.Y - H, q.X + H, q.Y + H);
}
} // namespace

void TFadenkreuz::Draw(TCanvas& Canvas) const
{
    Canvas.Pen = TPen{clBlue, 0, psSolid, pmNotXor};
    Canvas.Brush.Style = bsClear;
    // The clip box limits the two lines to the area being painted, whatever the sheet's size.
    const TRect clip = Canvas.GetClipBox();
    TPoint q;
    FloatPointToPoint(Point, q);
    Canvas.MoveTo(clip.Left, q.Y);
    Canvas.LineTo(clip.Right, q.Y);
    Canvas.MoveTo(q.X, clip.Top);
    Canvas.LineTo(q.X, clip.Bottom);
    if (Box) {
        // Only the colour changes, so the box is inverted like the lines and disappears with them
        // on the next call.
        Canvas.Pen.Color = clRed;
        MarkerSquare(Canvas, Point, MarkerHalfSize(Canvas));
    }
    Canvas.Pen.Mode = pmCopy;
}

void TAnschluss_Marker::Draw(TCanvas& Canvas, bool UseSecond) const
{
    Canvas.Pen = TPen{clRed, 0, psSolid, pmNotXor};
    Canvas.Brush.Style = bsClear;
    const int h = MarkerHalfSize(Canvas);
    const TPointList& list = UseSecond ? Second : First;
    for (int i = 0; i < list.Count(); ++i) MarkerSquare(Canvas, list[i], h);
    Canvas.Pen.Mode = pmCopy;
    Canvas.Brush.Style = bsSolid;
}

// Dest may end up shorter than Source, as repeated points are dropped. The two must be different
// lists, because Dest is emptied first.
void TAnschluss_Marker::CopyPoints(const TPointList& Source, TPointList& Dest)
{
    ClearPoints(Dest);
    for (int i = 0; i < Source.Count(); ++i) AddPoint(Dest, Source[i]);
}

// Keeps the points distinct, which Draw relies on: two squares at one place in pmNotXor would
// cancel out. From A, B, A the list keeps A, B and both show.
void TAnschluss_Marker::AddPoint(TPointList& List, const TFloatPoint& P)
{
    for (int i = 0; i < List.Count(); ++i)
        if (SameFloatPoint(List[i], P)) return;
    List.Add(P);
}
