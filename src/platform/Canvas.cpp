/*
 * Turns drawing calls in logical coordinates into device geometry. A figure is first recorded as a
 * TDrawCall if FRecording is on, then its points go through LPtoDP, and the result either joins
 * FPath while FInPath is set or goes to a Device method of the backend with a pen and brush
 * resolved for the device. The conversion relies on cached scales, so whatever changes the map
 * mode or an extent must end in UpdateScale; a change of clip must end in ClipChanged. SaveDC and
 * RestoreDC stack the drawing state, and text takes its shapes from the font service.
 */
#include "platform/Canvas.h"

#include "platform/Codec1252.h"
#include "platform/FontService.h"
#include "platform/Numerics.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

// The operation's number indexes the table without a range check, so the names must stand in the
// order of TDrawOp and a new operation needs its name at the same place.
const char* DrawOpName(TDrawOp Op)
{
    static const char* const names[] = {
        "MoveTo", "LineTo", "Polyline", "PolylineTo", "Polygon", "PolyPolygon", "PolyBezier", "PolyBezierTo",
        "Rectangle", "Ellipse", "RoundRect", "Arc", "Chord", "Pie", "FillRect", "FrameRect", "InvertRect",
        "FillRgn", "InvertRgn", "SetPixel", "TextOut", "DrawImage", "StrokePath", "FillPath",
        "StrokeAndFillPath", "WidenPath",
    };
    return names[static_cast<int>(Op)];
}

// SaveDC fills this by position, so the order of the members must match its initializer, and a new
// one needs a line in RestoreDC as well. The palette is held by pointer and must outlive the saved
// state. The system clip and an open path are not part of it.
struct TCanvas::TSavedState {
    TPen Pen;
    TBrush Brush;
    TFont Font;
    int MapMode;
    TSize WindowExt, ViewportExt;
    TPoint WindowOrg, ViewportOrg;
    TPolyFillMode FillMode;
    unsigned TextAlign;
    TBkMode BkMode;
    TColor BkColor;
    TArcDirection ArcDirection;
    const TPalette* Palette;
    TPoint PenPos;
    bool HasClip;
    TRegion Clip;
};

// Both are defined here, where TSavedState is complete, because destroying the owning pointers in
// FSaved needs the full type.
TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

// ---------------------------------------------------------------- mapping

int TCanvas::SetMapMode(int Mode)
{
    const int old = FMapMode;
    // An unsupported mode changes nothing, and the caller gets the mode still in force.
    if (Mode != MM_TEXT && Mode != MM_ISOTROPIC && Mode != MM_ANISOTROPIC) return old;
    FMapMode = Mode;
    // Entering or leaving MM_TEXT starts again from extents of 1 to 1; a switch between the
    // isotropic and anisotropic modes keeps the extents that were set.
    if (Mode == MM_TEXT || old == MM_TEXT) {
        FWindowExt = {1, 1};
        FViewportExt = {1, 1};
    }
    UpdateScale();
    return old;
}

void TCanvas::SetWindowExtEx(int CX, int CY, TSize* Old)
{
    if (Old) *Old = FWindowExt;
    // Extents have no effect in MM_TEXT. A zero is refused because UpdateScale divides by the
    // window extent and DPtoLP by the scale made from the viewport extent.
    if (FMapMode == MM_TEXT || CX == 0 || CY == 0) return;
    FWindowExt = {CX, CY};
    if (FMapMode == MM_ISOTROPIC) AdjustIsotropic();
    UpdateScale();
}

void TCanvas::SetViewportExtEx(int CX, int CY, TSize* Old)
{
    // In the isotropic mode set the window extent first and this one after it: AdjustIsotropic
    // overwrites the viewport extent with the reduced one, and a later change of the window extent
    // starts from that reduced value.
    if (Old) *Old = FViewportExt;
    if (FMapMode == MM_TEXT || CX == 0 || CY == 0) return;
    FViewportExt = {CX, CY};
    if (FMapMode == MM_ISOTROPIC) AdjustIsotropic();
    UpdateScale();
}

// In the isotropic mode one logical unit is equally long on both axes: the
// axis on which it is longer has its viewport extent reduced (its sign
// kept), as the window system does. Length is measured on the device, so
// each axis's scale is divided by that axis's resolution: a printer with
// 600 by 300 dots per inch keeps a viewport of 2362 by 1181 as it is, and
// draws true to scale.
void TCanvas::AdjustIsotropic()
{
    const double dpiX = LogPixelsX() > 0 ? LogPixelsX() : 96, dpiY = LogPixelsY() > 0 ? LogPixelsY() : 96;
    const double sx = std::abs(static_cast<double>(FViewportExt.cx) / FWindowExt.cx) / dpiX;
    const double sy = std::abs(static_cast<double>(FViewportExt.cy) / FWindowExt.cy) / dpiY;
    // With equal resolutions, a window of 1000 by 1000 and a viewport of 800 by 600, the scales
    // stand as 0.8 to 0.6, so the width shrinks to 800 * 0.75 = 600.
    if (sx > sy) {
        int v = GdiRound(FViewportExt.cx * (sy / sx));
        // An extent rounded down to nothing would make the scale 0, by which DPtoLP divides; one
        // unit with the old sign remains.
        if (v == 0) v = FViewportExt.cx >= 0 ? 1 : -1;
        FViewportExt.cx = v;
    } else if (sy > sx) {
        int v = GdiRound(FViewportExt.cy * (sx / sy));
        if (v == 0) v = FViewportExt.cy >= 0 ? 1 : -1;
        FViewportExt.cy = v;
    }
}

void TCanvas::SetWindowOrgEx(int X, int Y, TPoint* Old)
{
    if (Old) *Old = FWindowOrg;
    // The origins are read afresh by each conversion and are not part of the cached scales, so no
    // UpdateScale is needed.
    FWindowOrg = {X, Y};
}

void TCanvas::SetViewportOrgEx(int X, int Y, TPoint* Old)
{
    if (Old) *Old = FViewportOrg;
    FViewportOrg = {X, Y};
}

// Every point drawn is converted with these: they are worked out once for
// each change of the mapping, not once a point.
void TCanvas::UpdateScale()
{
    FScaleX = FMapMode == MM_TEXT ? 1.0 : static_cast<double>(FViewportExt.cx) / FWindowExt.cx;
    FScaleY = FMapMode == MM_TEXT ? 1.0 : static_cast<double>(FViewportExt.cy) / FWindowExt.cy;
}

QPointF TCanvas::ToDevice(int X, int Y) const
{
    // With a window origin of 20, a scale of 2 and a viewport origin of 5, X = 100 becomes 80 * 2
    // + 5 = 165. Working in double keeps the difference from overflowing int.
    return QPointF((static_cast<double>(X) - FWindowOrg.X) * ScaleX() + FViewportOrg.X,
                   (static_cast<double>(Y) - FWindowOrg.Y) * ScaleY() + FViewportOrg.Y);
}

namespace {

// floor(V + 0.5) saturated into the int range: the window system's rounding
// of device coordinates. Every point drawn goes through it, so the common
// case avoids the library call.
int RoundHalfUp(double V)
{
    const double h = V + 0.5;
    if (h > -2147483648.0 && h < 2147483647.0) {
        // The cast cuts toward zero, which is one too high for negative fractions: -2.7 gives h =
        // -2.2, cut to -2 and corrected to -3, while -2.5 gives exactly -2 and stays.
        const int t = static_cast<int>(h);   // toward zero
        return t > h ? t - 1 : t;
    }
    return SaturateToInt(std::floor(h));
}

} // namespace

TPoint TCanvas::LPtoDP(const TPoint& P) const
{
    const QPointF d = ToDevice(P.X, P.Y);
    return TPoint(RoundHalfUp(d.x()), RoundHalfUp(d.y()));
}

TPoint TCanvas::DPtoLP(const TPoint& P) const
{
    // The inverse of LPtoDP up to rounding: at a scale of 0.5 logical 3 goes to device 2, and that
    // comes back as 4.
    const double x = (static_cast<double>(P.X) - FViewportOrg.X) / ScaleX() + FWindowOrg.X;
    const double y = (static_cast<double>(P.Y) - FViewportOrg.Y) / ScaleY() + FWindowOrg.Y;
    return TPoint(RoundHalfUp(x), RoundHalfUp(y));
}

void TCanvas::LPtoDP(TPoint* Points, int Count) const
{
    for (int i = 0; i < Count; ++i) Points[i] = LPtoDP(Points[i]);
}

void TCanvas::DPtoLP(TPoint* Points, int Count) const
{
    for (int i = 0; i < Count; ++i) Points[i] = DPtoLP(Points[i]);
}

TRect TCanvas::LPtoDP(const TRect& R) const
{
    // Corners are converted one by one and not sorted, so under a negative scale Left can end up
    // right of Right; callers that need order swap them.
    const TPoint a = LPtoDP(TPoint(R.Left, R.Top)), b = LPtoDP(TPoint(R.Right, R.Bottom));
    return TRect(a.X, a.Y, b.X, b.Y);
}

TRect TCanvas::DPtoLP(const TRect& R) const
{
    const TPoint a = DPtoLP(TPoint(R.Left, R.Top)), b = DPtoLP(TPoint(R.Right, R.Bottom));
    return TRect(a.X, a.Y, b.X, b.Y);
}

// ---------------------------------------------------------------- state

TPolyFillMode TCanvas::SetPolyFillMode(TPolyFillMode Mode)
{
    const TPolyFillMode old = FFillMode;
    FFillMode = Mode;
    return old;
}

unsigned TCanvas::SetTextAlign(unsigned Flags)
{
    const unsigned old = FTextAlign;
    FTextAlign = Flags;
    return old;
}

TBkMode TCanvas::SetBkMode(TBkMode Mode)
{
    const TBkMode old = FBkMode;
    FBkMode = Mode;
    return old;
}

TColor TCanvas::SetBkColor(TColor Color)
{
    const TColor old = FBkColor;
    FBkColor = Color;
    return old;
}

TArcDirection TCanvas::SetArcDirection(TArcDirection Dir)
{
    const TArcDirection old = FArcDirection;
    FArcDirection = Dir;
    return old;
}

TColor TCanvas::ResolveColor(TColor C) const
{
    if (IsPaletteIndex(C)) {
        // The low 16 bits are the position in the palette; without a palette, or past its end, the
        // colour is black.
        const int i = C & 0xFFFF;
        if (FPalette && i < static_cast<int>(FPalette->Entries.size())) return ColorToRGB(FPalette->Entries[i]);
        return clBlack;
    }
    return ColorToRGB(C);
}

int TCanvas::SaveDC()
{
    auto s = std::make_unique<TSavedState>(TSavedState{Pen, Brush, Font, FMapMode, FWindowExt, FViewportExt,
                                                       FWindowOrg, FViewportOrg, FFillMode, FTextAlign, FBkMode,
                                                       FBkColor, FArcDirection, FPalette, FPenPos, FHasClip, FClip});
    FSaved.push_back(std::move(s));
    return static_cast<int>(FSaved.size());
}

void TCanvas::RestoreDC(int Saved)
{
    // Levels count from 1, and a negative number counts back from the newest: with three saved, -1
    // means 3 and -3 means 1.
    int index = Saved < 0 ? static_cast<int>(FSaved.size()) + Saved + 1 : Saved;
    if (index < 1 || index > static_cast<int>(FSaved.size())) return;
    // A copy, because the resize below destroys the entry it comes from.
    const TSavedState s = *FSaved[index - 1];
    // The restored level goes too, together with those saved after it.
    FSaved.resize(index - 1);
    Pen = s.Pen;
    Brush = s.Brush;
    Font = s.Font;
    FMapMode = s.MapMode;
    FWindowExt = s.WindowExt;
    FViewportExt = s.ViewportExt;
    FWindowOrg = s.WindowOrg;
    FViewportOrg = s.ViewportOrg;
    FFillMode = s.FillMode;
    FTextAlign = s.TextAlign;
    FBkMode = s.BkMode;
    FBkColor = s.BkColor;
    FArcDirection = s.ArcDirection;
    FPalette = s.Palette;
    FPenPos = s.PenPos;
    FHasClip = s.HasClip;
    FClip = s.Clip;
    // The scales are not saved but derived, so they must be worked out again from the restored
    // mapping.
    UpdateScale();
    ClipChanged();
}

// ---------------------------------------------------------------- clipping

void TCanvas::SetSystemClip(const TRegion* DeviceRegion)
{
    FHasSysClip = DeviceRegion != nullptr;
    // Kept apart from the clip of SelectClipRgn, so that selecting or restoring that one cannot
    // widen drawing beyond this region; EffectiveClip intersects the two.
    FSysClip = DeviceRegion ? *DeviceRegion : TRegion();
    ClipChanged();
}

void TCanvas::SelectClipRgn(const TRegion* DeviceRegion)
{
    FHasClip = DeviceRegion != nullptr;
    FClip = DeviceRegion ? *DeviceRegion : TRegion();
    ClipChanged();
}

bool TCanvas::GetClipRgn(TRegion& Rgn) const
{
    Rgn = FHasClip ? FClip : TRegion();
    return FHasClip;
}

void TCanvas::IntersectClipRect(int Left, int Top, int Right, int Bottom)
{
    TRect d = LPtoDP(TRect(Left, Top, Right, Bottom));
    if (d.Left > d.Right) std::swap(d.Left, d.Right);
    if (d.Top > d.Bottom) std::swap(d.Top, d.Bottom);
    const TRegion r = CreateRectRgn(d.Left, d.Top, d.Right, d.Bottom);
    const TSize s = DeviceSize();
    // Without a clip so far the whole device stands in for it, so the result can only shrink and
    // never reaches beyond the device.
    FClip = (FHasClip ? FClip : CreateRectRgn(0, 0, s.cx, s.cy)).Combined(r, RGN_AND);
    FHasClip = true;
    ClipChanged();
}

TRegion TCanvas::EffectiveClip() const
{
    const TSize s = DeviceSize();
    if (FHasSysClip && FHasClip) return FSysClip.Combined(FClip, RGN_AND);
    if (FHasSysClip) return FSysClip;
    if (FHasClip) return FClip;
    return CreateRectRgn(0, 0, s.cx, s.cy);
}

TRect TCanvas::GetClipBox() const
{
    const TRect b = EffectiveClip().Bounds();
    TRect l = DPtoLP(b);
    if (l.Left > l.Right) std::swap(l.Left, l.Right);
    if (l.Top > l.Bottom) std::swap(l.Top, l.Bottom);
    return l;
}

// ---------------------------------------------------------------- output helpers

double TCanvas::DevicePenWidth() const
{
    if (Pen.Width <= 0) return 0;
    // Only the horizontal scale counts, and its sign is dropped: a width of 4 at a scale of -0.5
    // gives 2.
    return std::abs(Pen.Width * ScaleX());
}

TCanvas::TDevicePen TCanvas::MakeDevicePen() const
{
    TDevicePen p;
    p.Color = ToQColor(ResolveColor(Pen.Color));
    p.Width = GdiRound(DevicePenWidth());
    p.Style = Pen.Style;
    // Wide pens draw solid, whatever dash style was asked for.
    if (p.Width > 1 && (p.Style == psDash || p.Style == psDot || p.Style == psDashDot || p.Style == psDashDotDot))
        p.Style = psSolid;
    p.EndCap = Pen.EndCap;
    p.Join = Pen.Join;
    p.Mode = Pen.Mode;
    return p;
}

TCanvas::TDeviceBrush TCanvas::MakeDeviceBrush(const TBrush& B) const
{
    TDeviceBrush d;
    d.Color = ToQColor(ResolveColor(B.Color));
    d.Style = B.Style;
    d.Bitmap = B.Bitmap;
    // Fills follow the pen's mode as well; the rectangle and region fills overwrite this with
    // pmCopy after calling here.
    d.Mode = Pen.Mode;
    return d;
}

TDrawCall TCanvas::MakeCall(TDrawOp Op, const TPoint* Points, int Count) const
{
    // The recorded points and pen width are in device units, while the colours stay as they were
    // set, palette indices included. The initializer is positional and must match the members of
    // TDrawCall.
    TDrawCall c{Op, {}, {}, Pen, Brush, Font, {}, FInPath, Pen.Mode};
    c.Pen.Width = GdiRound(DevicePenWidth());
    c.Points.reserve(Count);
    for (int i = 0; i < Count; ++i) c.Points.push_back(LPtoDP(Points[i]));
    return c;
}

void TCanvas::Emit(TDrawCall&& Call) { Record(Call); }

void TCanvas::Figure(const QPainterPath& Path, bool Fill, bool Stroke, bool Glyphs)
{
    // An open path collects only the geometry; whether to fill or stroke is not kept with it.
    if (FInPath) FPath.addPath(Path);
    else Output(Path, Fill, Stroke, Glyphs);
}

void TCanvas::Output(const QPainterPath& Path, bool Fill, bool Stroke, bool Glyphs)
{
    // A brush with a bitmap paints even when its style is bsClear.
    if (Fill && (Brush.Style != bsClear || !Brush.Bitmap.isNull())) {
        const Qt::FillRule rule = FFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
        const auto fill = [&](const QPainterPath& P) {
            if (Glyphs) DeviceFillGlyphs(P, MakeDeviceBrush(Brush));
            else DeviceFill(P, MakeDeviceBrush(Brush));
        };
        // The path is copied only when its fill rule differs from the canvas's. The outline
        // follows the fill, so it lies on top.
        if (Path.fillRule() == rule) {
            fill(Path);
        } else {
            QPainterPath p = Path;
            p.setFillRule(rule);
            fill(p);
        }
    }
    if (Stroke && Pen.Style != psClear) DeviceStroke(Path, MakeDevicePen());
}

// The device box of a rectangle-bounded figure: right and bottom edges are
// outside; an inside-frame pen pulls the outline in by half its width.
QRectF TCanvas::DeviceBox(int Left, int Top, int Right, int Bottom, bool InsideFrame) const
{
    TPoint a = LPtoDP(TPoint(Left, Top)), b = LPtoDP(TPoint(Right, Bottom));
    if (a.X > b.X) std::swap(a.X, b.X);
    if (a.Y > b.Y) std::swap(a.Y, b.Y);
    // Leaving out the right and bottom edges turns a rectangle from 0 to 11 into a box from 0 to
    // 10. An inside-frame pen 4 wide then pulls it in to 2 to 8.
    double x1 = a.X, y1 = a.Y, x2 = b.X - 1, y2 = b.Y - 1;
    if (InsideFrame && Pen.Style == psInsideFrame) {
        const double w = GdiRound(DevicePenWidth());
        if (w > 1) {
            const double h = w / 2.0;
            x1 += h; y1 += h; x2 -= h; y2 -= h;
            // A pen wider than the figure would turn the box inside out, so it collapses to its
            // middle: 0 to 3 with a pen of 10 gives 5 and -2, hence 1.5 for both.
            if (x2 < x1) x1 = x2 = (x1 + x2) / 2;
            if (y2 < y1) y1 = y2 = (y1 + y2) / 2;
        }
    }
    return QRectF(QPointF(x1, y1), QPointF(x2, y2));
}

// ---------------------------------------------------------------- primitives

void TCanvas::MoveTo(int X, int Y)
{
    // The position is kept in logical units, so a line drawn after a change of mapping starts
    // where the new mapping puts it.
    FPenPos = TPoint(X, Y);
    const TPoint p(X, Y);
    if (FRecording) Emit(MakeCall(TDrawOp::MoveTo, &p, 1));
    if (FInPath) FPath.moveTo(LPtoDP(p).X, LPtoDP(p).Y);
}

namespace {
QPointF QP(const TPoint& p) { return QPointF(p.X, p.Y); }
} // namespace

void TCanvas::LineTo(int X, int Y)
{
    const TPoint pts[2] = {FPenPos, TPoint(X, Y)};
    if (FRecording) Emit(MakeCall(TDrawOp::LineTo, pts, 2));
    const TPoint a = LPtoDP(pts[0]), b = LPtoDP(pts[1]);
    FPenPos = pts[1];
    if (FInPath) {
        // The path goes on only if it ends exactly at the pen's position; otherwise a new subpath
        // starts there, without a connecting line.
        if (FPath.elementCount() == 0 || FPath.currentPosition() != QP(a)) FPath.moveTo(QP(a));
        FPath.lineTo(QP(b));
        return;
    }
    QPainterPath path(QP(a));
    path.lineTo(QP(b));
    Output(path, false, true);
}

void TCanvas::LineChain(const TPoint* Points, int Count)
{
    if (Count < 1) return;
    // The shortcut is for direct drawing only: a recording must see the single MoveTo and LineTo
    // calls, and a path needs the points. The backend may also decline the chain, and then the
    // lines are drawn one by one below.
    if (!FRecording && !FInPath && Count >= 3 && Pen.Style != psClear) {
        thread_local std::vector<QPointF> pts;
        pts.clear();
        for (int i = 0; i < Count; ++i) pts.push_back(QP(LPtoDP(Points[i])));
        if (DeviceLineChain(pts.data(), Count, MakeDevicePen())) {
            FPenPos = Points[Count - 1];
            return;
        }
    }
    MoveTo(Points[0].X, Points[0].Y);
    for (int i = 1; i < Count; ++i) LineTo(Points[i].X, Points[i].Y);
}

void TCanvas::Polyline(const TPoint* Points, int Count)
{
    if (Count < 2) return;
    if (FRecording) Emit(MakeCall(TDrawOp::Polyline, Points, Count));
    if (!FInPath) {
        // Drawn straight from the device points; a point that repeats the
        // one before is left out, as a path leaves it out.
        if (Pen.Style == psClear) return;
        thread_local std::vector<QPointF> pts;
        pts.clear();
        for (int i = 0; i < Count; ++i) {
            const QPointF q = QP(LPtoDP(Points[i]));
            // The first point is always kept, so even a polyline of equal points hands over one,
            // which DevicePolyline needs to start its path.
            if (pts.empty() || pts.back() != q) pts.push_back(q);
        }
        DevicePolyline(pts.data(), static_cast<int>(pts.size()), MakeDevicePen());
        return;
    }
    QPainterPath path(QP(LPtoDP(Points[0])));
    for (int i = 1; i < Count; ++i) path.lineTo(QP(LPtoDP(Points[i])));
    Figure(path, false, true);
}

void TCanvas::DevicePolygonFill(const QPointF* Points, int Count, Qt::FillRule Rule, const TDeviceBrush& B)
{
    // Needs at least one point. Polygon sees to that by refusing counts below 2 and keeping the
    // first point.
    QPainterPath path(Points[0]);
    for (int i = 1; i < Count; ++i) path.lineTo(Points[i]);
    path.closeSubpath();
    path.setFillRule(Rule);
    DeviceFill(path, B);
}

void TCanvas::DevicePolygonStroke(const QPointF* Points, int Count, const TDevicePen& P)
{
    QPainterPath path(Points[0]);
    for (int i = 1; i < Count; ++i) path.lineTo(Points[i]);
    path.closeSubpath();
    DeviceStroke(path, P);
}

void TCanvas::DevicePolyline(const QPointF* Points, int Count, const TDevicePen& P)
{
    QPainterPath path(Points[0]);
    for (int i = 1; i < Count; ++i) path.lineTo(Points[i]);
    DeviceStroke(path, P);
}

void TCanvas::PolylineTo(const TPoint* Points, int Count)
{
    if (Count < 1) return;
    // The pen's position is the first point of the line and of the recorded call, which therefore
    // holds Count + 1 points.
    std::vector<TPoint> all{FPenPos};
    all.insert(all.end(), Points, Points + Count);
    if (FRecording) Emit(MakeCall(TDrawOp::PolylineTo, all.data(), static_cast<int>(all.size())));
    FPenPos = Points[Count - 1];
    const QPointF start = QP(LPtoDP(all[0]));
    if (FInPath) {
        if (FPath.elementCount() == 0 || FPath.currentPosition() != start) FPath.moveTo(start);
        for (int i = 0; i < Count; ++i) FPath.lineTo(QP(LPtoDP(Points[i])));
        return;
    }
    QPainterPath path(start);
    for (int i = 0; i < Count; ++i) path.lineTo(QP(LPtoDP(Points[i])));
    Output(path, false, true);
}

void TCanvas::Polygon(const TPoint* Points, int Count)
{
    if (Count < 2) return;
    if (FRecording) Emit(MakeCall(TDrawOp::Polygon, Points, Count));
    if (!FInPath) {
        // Drawn straight from the device points (repeats left out, as a
        // path leaves them out): filled, then outlined.
        thread_local std::vector<QPointF> pts;
        pts.clear();
        for (int i = 0; i < Count; ++i) {
            const QPointF q = QP(LPtoDP(Points[i]));
            if (pts.empty() || pts.back() != q) pts.push_back(q);
        }
        const int n = static_cast<int>(pts.size());
        if (Brush.Style != bsClear || !Brush.Bitmap.isNull())
            DevicePolygonFill(pts.data(), n, FFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill,
                              MakeDeviceBrush(Brush));
        if (Pen.Style != psClear) DevicePolygonStroke(pts.data(), n, MakeDevicePen());
        return;
    }
    QPainterPath path(QP(LPtoDP(Points[0])));
    for (int i = 1; i < Count; ++i) path.lineTo(QP(LPtoDP(Points[i])));
    path.closeSubpath();
    Figure(path, true, true);
}

void TCanvas::PolyPolygon(const std::vector<std::vector<TPoint>>& Polygons)
{
    // No recording here: PolyPolygonFigure does it while it builds the path.
    Figure(PolyPolygonFigure(Polygons), true, true);
}

void TCanvas::GlyphPolyPolygon(const std::vector<std::vector<TPoint>>& Polygons)
{
    // An outline, an open path or a brush that paints nothing takes the general route, which also
    // records the call.
    if (FInPath || Pen.Style != psClear || (Brush.Style == bsClear && Brush.Bitmap.isNull())) {
        Figure(PolyPolygonFigure(Polygons), true, true, true);
        return;
    }
    // Filled only: the device polygons go to the backend as they are,
    // without a path between (a page of texts is many thousands of them).
    if (FRecording) RecordPolyPolygon(Polygons);
    QList<QPolygonF> polys;
    polys.reserve(static_cast<qsizetype>(Polygons.size()));
    // Texts hand their points over in device units: then a point is only
    // moved, as LPtoDP would move it, by whole units.
    const bool moved = ScaleX() == 1 && ScaleY() == 1;
    // The shift is added in 64 bits and then clamped, so coordinates near the limits of int
    // saturate as they do in LPtoDP.
    const std::int64_t dx = std::int64_t(FViewportOrg.X) - FWindowOrg.X, dy = std::int64_t(FViewportOrg.Y) - FWindowOrg.Y;
    auto device = [&](const TPoint& Q) {
        if (!moved) return QP(LPtoDP(Q));
        return QPointF(std::clamp<std::int64_t>(Q.X + dx, INT_MIN, INT_MAX), std::clamp<std::int64_t>(Q.Y + dy, INT_MIN, INT_MAX));
    };
    for (const auto& poly : Polygons) {
        if (poly.size() < 2) continue;
        QPolygonF p;
        p.reserve(static_cast<qsizetype>(poly.size()) + 1);
        // The points as a path's figure keeps them: no point twice in a
        // row, closed.
        for (const TPoint& q : poly) {
            const QPointF d = device(q);
            if (p.isEmpty() || p.back() != d) p.append(d);
        }
        // The closing point is written out because the backend gets bare polygons, with no subpath
        // to close.
        if (p.back() != p.front()) p.append(p.front());
        polys.append(std::move(p));
    }
    DeviceFillGlyphPolygons(polys, FFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill, MakeDeviceBrush(Brush));
}

void TCanvas::DeviceFillGlyphPolygons(const QList<QPolygonF>& Polygons, Qt::FillRule Rule, const TDeviceBrush& B)
{
    // All contours go into one path, since the fill rule works across them: the inner contour of a
    // ring-shaped letter stays open only if it is filled together with the outer one.
    QPainterPath path;
    path.setFillRule(Rule);
    for (const QPolygonF& p : Polygons) {
        path.moveTo(p.front());
        for (qsizetype i = 1; i < p.size(); ++i) path.lineTo(p[i]);
        path.closeSubpath();
    }
    DeviceFillGlyphs(path, B);
}

// The device path of the polygons; the call is recorded as PolyPolygon.
QPainterPath TCanvas::PolyPolygonFigure(const std::vector<std::vector<TPoint>>& Polygons)
{
    QPainterPath path;
    for (const auto& poly : Polygons) {
        if (poly.size() < 2) continue;
        path.moveTo(QP(LPtoDP(poly[0])));
        for (size_t i = 1; i < poly.size(); ++i) path.lineTo(QP(LPtoDP(poly[i])));
        path.closeSubpath();
    }
    if (FRecording) RecordPolyPolygon(Polygons);
    return path;
}

// The call as recorded: the polygons of two points or more, one after the
// other, with their counts.
void TCanvas::RecordPolyPolygon(const std::vector<std::vector<TPoint>>& Polygons)
{
    // Polygons of 4, 1 and 3 points are recorded as 7 points with the counts 4 and 3.
    std::vector<TPoint> all;
    std::vector<int> counts;
    for (const auto& poly : Polygons) {
        if (poly.size() < 2) continue;
        counts.push_back(static_cast<int>(poly.size()));
        all.insert(all.end(), poly.begin(), poly.end());
    }
    TDrawCall c = MakeCall(TDrawOp::PolyPolygon, all.data(), static_cast<int>(all.size()));
    c.Counts = counts;
    Emit(std::move(c));
}

void TCanvas::PolyBezier(const TPoint* Points, int Count)
{
    // One start point and three more for each curve: 4 or 7 points are taken, 5 are not.
    if (Count < 4 || (Count - 1) % 3 != 0) return;
    if (FRecording) Emit(MakeCall(TDrawOp::PolyBezier, Points, Count));
    QPainterPath path(QP(LPtoDP(Points[0])));
    for (int i = 1; i + 2 < Count; i += 3)
        path.cubicTo(QP(LPtoDP(Points[i])), QP(LPtoDP(Points[i + 1])), QP(LPtoDP(Points[i + 2])));
    Figure(path, false, true);
}

void TCanvas::PolyBezierTo(const TPoint* Points, int Count)
{
    // The pen's position is the start here, so the points come in whole threes.
    if (Count < 3 || Count % 3 != 0) return;
    std::vector<TPoint> all{FPenPos};
    all.insert(all.end(), Points, Points + Count);
    if (FRecording) Emit(MakeCall(TDrawOp::PolyBezierTo, all.data(), static_cast<int>(all.size())));
    FPenPos = Points[Count - 1];
    const QPointF start = QP(LPtoDP(all[0]));
    QPainterPath local(start);
    // In a path the curves are appended to FPath directly, so that they join the figure already
    // begun there.
    QPainterPath& path = FInPath ? FPath : local;
    if (FInPath && (FPath.elementCount() == 0 || FPath.currentPosition() != start)) FPath.moveTo(start);
    for (int i = 0; i + 2 < Count; i += 3)
        path.cubicTo(QP(LPtoDP(Points[i])), QP(LPtoDP(Points[i + 1])), QP(LPtoDP(Points[i + 2])));
    if (!FInPath) Output(path, false, true);
}

void TCanvas::Rectangle(int Left, int Top, int Right, int Bottom)
{
    const TPoint pts[2] = {TPoint(Left, Top), TPoint(Right, Bottom)};
    if (FRecording) Emit(MakeCall(TDrawOp::Rectangle, pts, 2));
    const QRectF box = DeviceBox(Left, Top, Right, Bottom, true);
    QPainterPath path;
    // The polygon alone leaves the subpath open; closing it gives the last corner a join instead
    // of two line ends.
    path.addPolygon(QPolygonF({box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()}));
    path.closeSubpath();
    Figure(path, true, true);
}

void TCanvas::Ellipse(int Left, int Top, int Right, int Bottom)
{
    const TPoint pts[2] = {TPoint(Left, Top), TPoint(Right, Bottom)};
    if (FRecording) Emit(MakeCall(TDrawOp::Ellipse, pts, 2));
    const QRectF box = DeviceBox(Left, Top, Right, Bottom, true);
    if (!FInPath) {
        // The handles and pads of a board at a low zoom: thousands of
        // small discs, which a backend may paint from a kept stamp.
        const bool fill = Brush.Style != bsClear || !Brush.Bitmap.isNull(), stroke = Pen.Style != psClear;
        if (!fill && !stroke) return;
        const TDeviceBrush b = fill ? MakeDeviceBrush(Brush) : TDeviceBrush();
        const TDevicePen p = stroke ? MakeDevicePen() : TDevicePen();
        // A null brush or pen tells the backend that this part is not wanted. If it declines, the
        // disc takes the ordinary path below; the call is already recorded either way.
        if (DeviceSmallEllipse(box, fill ? &b : nullptr, stroke ? &p : nullptr)) return;
    }
    QPainterPath path;
    path.addEllipse(box);
    Figure(path, true, true);
}

void TCanvas::RoundRect(int Left, int Top, int Right, int Bottom, int W, int H)
{
    const TPoint pts[3] = {TPoint(Left, Top), TPoint(Right, Bottom), TPoint(W, H)};
    if (FRecording) {
        TDrawCall c = MakeCall(TDrawOp::RoundRect, pts, 2);
        // The corner size is a length, not a place: it is scaled without the origins, which LPtoDP
        // would add, and therefore kept out of the points given to MakeCall.
        c.Points.push_back(TPoint(GdiRound(std::abs(W * ScaleX())), GdiRound(std::abs(H * ScaleY()))));
        Emit(std::move(c));
    }
    const QRectF box = DeviceBox(Left, Top, Right, Bottom, true);
    // W and H are full widths of the corner ellipse, limited to the box: W = 20 on a box 12 wide
    // gives a radius of 6.
    const double rx = std::min(std::abs(W * ScaleX()), box.width()) / 2;
    const double ry = std::min(std::abs(H * ScaleY()), box.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(box, rx, ry, Qt::AbsoluteSize);
    Figure(path, true, true);
}

// Kind 0 arc, 1 chord, 2 pie.
QPainterPath TCanvas::ArcPath(int Kind, int Left, int Top, int Right, int Bottom, int X3, int Y3, int X4,
                              int Y4) const
{
    const QRectF box = DeviceBox(Left, Top, Right, Bottom, true);
    const QPointF c = box.center();
    const double a = box.width() / 2, b = box.height() / 2;
    const QPointF s = QP(LPtoDP(TPoint(X3, Y3))), e = QP(LPtoDP(TPoint(X4, Y4)));
    // Radial angles counter-clockwise on the device (y down), turned into
    // the ellipse's parametric angles, which Qt's arcs take.
    auto param = [&](const QPointF& p) {
        const double th = std::atan2(-(p.y() - c.y()), p.x() - c.x());
        // The parametric angle differs from the direction seen from the centre unless the box is
        // square: with half axes 20 and 10, a ray at 45 degrees needs atan2(2, 1), about 63.4
        // degrees, to meet the ellipse on that ray.
        return std::atan2(a * std::sin(th), b * std::cos(th)) * 180.0 / Pi;
    };
    const double ts = param(s), te = param(e);
    double sweep;
    if (FArcDirection == AD_COUNTERCLOCKWISE) {
        // Adding 720 keeps the operand positive, as fmod keeps the sign: from 170 to -170 degrees
        // gives 380, hence a sweep of 20. Equal rays give the full ellipse, not an empty arc.
        sweep = std::fmod(te - ts + 720.0, 360.0);
        if (sweep < 1e-9) sweep = 360.0;
    } else {
        sweep = -std::fmod(ts - te + 720.0, 360.0);
        if (sweep > -1e-9) sweep = -360.0;
    }
    QPainterPath path;
    if (Kind == 2) {
        // From the centre, arcTo adds the line to the arc's start itself, and closing the subpath
        // draws the other side back.
        path.moveTo(c);
        path.arcTo(box, ts, sweep);
        path.closeSubpath();
    } else {
        // Starting on the ellipse keeps arcTo from drawing a line to the arc; a chord closes
        // straight from end to start.
        path.arcMoveTo(box, ts);
        path.arcTo(box, ts, sweep);
        if (Kind == 1) path.closeSubpath();
    }
    return path;
}

void TCanvas::Arc(int Left, int Top, int Right, int Bottom, int X3, int Y3, int X4, int Y4)
{
    const TPoint pts[4] = {TPoint(Left, Top), TPoint(Right, Bottom), TPoint(X3, Y3), TPoint(X4, Y4)};
    if (FRecording) Emit(MakeCall(TDrawOp::Arc, pts, 4));
    const QPainterPath path = ArcPath(0, Left, Top, Right, Bottom, X3, Y3, X4, Y4);
    Figure(path, false, true);
}

void TCanvas::Chord(int Left, int Top, int Right, int Bottom, int X3, int Y3, int X4, int Y4)
{
    const TPoint pts[4] = {TPoint(Left, Top), TPoint(Right, Bottom), TPoint(X3, Y3), TPoint(X4, Y4)};
    if (FRecording) Emit(MakeCall(TDrawOp::Chord, pts, 4));
    const QPainterPath path = ArcPath(1, Left, Top, Right, Bottom, X3, Y3, X4, Y4);
    Figure(path, true, true);
}

void TCanvas::Pie(int Left, int Top, int Right, int Bottom, int X3, int Y3, int X4, int Y4)
{
    const TPoint pts[4] = {TPoint(Left, Top), TPoint(Right, Bottom), TPoint(X3, Y3), TPoint(X4, Y4)};
    if (FRecording) Emit(MakeCall(TDrawOp::Pie, pts, 4));
    const QPainterPath path = ArcPath(2, Left, Top, Right, Bottom, X3, Y3, X4, Y4);
    Figure(path, true, true);
}

namespace {
TRect NormalizedDevice(const TCanvas& C, const TRect& R)
{
    TRect d = C.LPtoDP(R);
    if (d.Left > d.Right) std::swap(d.Left, d.Right);
    if (d.Top > d.Bottom) std::swap(d.Top, d.Bottom);
    return d;
}
} // namespace

// FillRect, FrameRect and region fills copy the brush whatever the pen mode.
void TCanvas::FillRect(const TRect& R)
{
    const TPoint pts[2] = {TPoint(R.Left, R.Top), TPoint(R.Right, R.Bottom)};
    if (FRecording) Emit(MakeCall(TDrawOp::FillRect, pts, 2));
    if (Brush.Style == bsClear && Brush.Bitmap.isNull()) return;
    const TRect d = NormalizedDevice(*this, R);
    TDeviceBrush b = MakeDeviceBrush(Brush);
    b.Mode = pmCopy;
    // The fill goes to the device at once even while a path is open, and does not become part of
    // that path.
    DeviceFillRegion(CreateRectRgn(d.Left, d.Top, d.Right, d.Bottom), b);
}

void TCanvas::FrameRect(const TRect& R)
{
    const TPoint pts[2] = {TPoint(R.Left, R.Top), TPoint(R.Right, R.Bottom)};
    if (FRecording) Emit(MakeCall(TDrawOp::FrameRect, pts, 2));
    const TRect d = NormalizedDevice(*this, R);
    if (d.IsEmpty()) return;
    TRegion outer = CreateRectRgn(d.Left, d.Top, d.Right, d.Bottom);
    // The frame is one device pixel wide at any scale: 0 to 10 less 1 to 9 leaves the border.
    TRegion inner = CreateRectRgn(d.Left + 1, d.Top + 1, d.Right - 1, d.Bottom - 1);
    TDeviceBrush b = MakeDeviceBrush(Brush);
    b.Mode = pmCopy;
    if (b.Style == bsClear) b.Style = bsSolid;
    DeviceFillRegion(outer.Combined(inner, RGN_DIFF), b);
}

void TCanvas::InvertRect(const TRect& R)
{
    const TPoint pts[2] = {TPoint(R.Left, R.Top), TPoint(R.Right, R.Bottom)};
    if (FRecording) Emit(MakeCall(TDrawOp::InvertRect, pts, 2));
    const TRect d = NormalizedDevice(*this, R);
    DeviceInvertRegion(CreateRectRgn(d.Left, d.Top, d.Right, d.Bottom));
}

void TCanvas::FillRgn(const TRegion& Rgn, const TBrush& With)
{
    if (FRecording) {
        // Built by hand rather than with MakeCall, because a region is already in device units and
        // MakeCall would map its corners again. Only the bounding box is recorded, and the pen
        // keeps its logical width.
        TDrawCall c{TDrawOp::FillRgn, {}, {}, Pen, With, Font, {}, FInPath, Pen.Mode};
        const TRect b = Rgn.Bounds();
        c.Points = {TPoint(b.Left, b.Top), TPoint(b.Right, b.Bottom)};
        Emit(std::move(c));
    }
    if (With.Style == bsClear && With.Bitmap.isNull()) return;
    TDeviceBrush d = MakeDeviceBrush(With);
    d.Mode = pmCopy;
    DeviceFillRegion(Rgn, d);
}

void TCanvas::InvertRgn(const TRegion& Rgn)
{
    if (FRecording) {
        TDrawCall c{TDrawOp::InvertRgn, {}, {}, Pen, Brush, Font, {}, FInPath, Pen.Mode};
        const TRect b = Rgn.Bounds();
        c.Points = {TPoint(b.Left, b.Top), TPoint(b.Right, b.Bottom)};
        Emit(std::move(c));
    }
    DeviceInvertRegion(Rgn);
}

void TCanvas::SetPixel(int X, int Y, TColor Color)
{
    const TPoint p(X, Y);
    if (FRecording) {
        TDrawCall c = MakeCall(TDrawOp::SetPixel, &p, 1);
        // The pixel's colour travels in the recorded pen; the canvas's own Pen is untouched.
        c.Pen.Color = Color;
        Emit(std::move(c));
    }
    const TPoint d = LPtoDP(p);
    DeviceSetPixel(d.X, d.Y, ToQColor(ResolveColor(Color)));
}

// ---------------------------------------------------------------- text

// Text goes through the font service, the same engine that measures and
// outlines the drawing's text elements: what a label measures is what it
// draws, on the screen, on a printer and in a picture.
void TCanvas::TextOut(int X, int Y, const QString& Text)
{
    const TPoint p(X, Y);
    if (FRecording) {
        TDrawCall c = MakeCall(TDrawOp::TextOut, &p, 1);
        c.Text = Text;
        Emit(std::move(c));
    }
    if (FInPath || Text.isEmpty()) return;
    const AnsiString ansi = QStringToAnsi(Text);
    // The escapement is in tenths of a degree and is brought into 0 to 3599: -900 becomes 2700,
    // which counts as three quarter turns below.
    const int turn = (Font.Escapement % 3600 + 3600) % 3600;
    const bool images = !KeepsText() && turn % 900 == 0 && SetsGlyphPixels();
    TTextOutline t;
    // The last argument asks for the glyph paths, which are needed only if they will be filled;
    // for pixels or kept text the measures are enough.
    if (!GetTextOutline(*this, ansi, t, !images && !KeepsText())) return;
    // The reference point by the text alignment, then the escapement
    // (counter-clockwise on the screen) about it.
    double x = 0, y = 0;
    // TA_CENTER contains the bit of TA_RIGHT, as TA_BASELINE contains that of TA_BOTTOM, so the
    // combined flags are compared whole and tested first.
    if ((FTextAlign & TA_CENTER) == TA_CENTER) x = -t.Advance / 2.0;
    else if (FTextAlign & TA_RIGHT) x = -t.Advance;
    // The shift puts the baseline at 0 with y running down: bottom alignment lifts the text by its
    // descent, and the default, top, lowers it by its ascent.
    if ((FTextAlign & TA_BASELINE) == TA_BASELINE) y = 0;
    else if (FTextAlign & TA_BOTTOM) y = -t.Descent;
    else y = t.Ascent;
    QTransform m;
    // Qt applies these steps to a point in reverse: alignment shift first, then the turn, then the
    // move to the reference point, so the text turns about that point. The angle is negated
    // because Qt turns clockwise when y runs down.
    m.translate(ToDevice(X, Y).x(), ToDevice(X, Y).y());
    if (Font.Escapement != 0) m.rotate(-Font.Escapement / 10.0);
    m.translate(x, y);
    TDeviceBrush b;
    b.Style = bsSolid;
    b.Mode = pmCopy;
    // The background is painted before the glyphs, takes the colour of a solid Brush and turns
    // with the text.
    if (FBkMode == OPAQUE && Brush.Style == bsSolid) {
        QPainterPath cell;
        cell.addRect(QRectF(0, -t.Ascent, t.Advance, t.Ascent + t.Descent));
        b.Color = ToQColor(ResolveColor(Brush.Color));
        DeviceFill(m.map(cell), b);
    }
    b.Color = ToQColor(ResolveColor(Font.Color));
    if (KeepsText()) {
        DeviceText(TDeviceText{m.map(QPointF(0, 0)), ansi, Font, Font.Height * std::abs(ScaleY()), b.Color});
        return;
    }
    if (images) {
        // The pen's start on a whole pixel, so that the whole-pixel advances
        // put every glyph on one too, and a turned line is the upright one
        // turned pixel for pixel.
        const QPointF start = m.map(QPointF(0, 0));
        const TPoint origin(SaturateToInt(std::nearbyint(start.x())), SaturateToInt(std::nearbyint(start.y())));
        TRegion pixels;
        if (GetTextImage(*this, ansi, turn / 900, origin, pixels)) {
            DeviceFillRegion(pixels, b);
            return;
        }
        // The first call left the paths out, so the outline is fetched again in full for filling.
        GetTextOutline(*this, ansi, t);
    }
    DeviceFillGlyphs(m.map(t.Path), b);
}

void TCanvas::TextOutA(int X, int Y, const AnsiString& Text) { TextOut(X, Y, AnsiToQString(Text)); }

TSize TCanvas::TextExtent(const QString& Text) const
{
    return GetTextExtentPoint(*this, QStringToAnsi(Text));
}

// ---------------------------------------------------------------- pictures

void TCanvas::StretchDraw(const TRect& Dest, const QImage& Image)
{
    const TPoint pts[2] = {TPoint(Dest.Left, Dest.Top), TPoint(Dest.Right, Dest.Bottom)};
    if (FRecording) Emit(MakeCall(TDrawOp::DrawImage, pts, 2));
    if (Image.isNull() || FInPath) return;
    const QPointF a = QP(LPtoDP(pts[0])), b = QP(LPtoDP(pts[1]));
    // Top left, top right and bottom left, as they map and not sorted, so a reversed rectangle
    // keeps its direction.
    const QPointF t[3] = {a, QPointF(b.x(), a.y()), QPointF(a.x(), b.y())};
    DeviceImage(t, Image, pmCopy);
}

void TCanvas::Draw(int X, int Y, const QImage& Image, TPenMode Mode)
{
    const TPoint d = LPtoDP(TPoint(X, Y));
    const TPoint p(X, Y);
    if (FRecording) Emit(MakeCall(TDrawOp::DrawImage, &p, 1));
    if (Image.isNull() || FInPath) return;
    // Only the position is mapped; the picture keeps one device pixel for each of its own,
    // whatever the scale.
    const QPointF t[3] = {QP(d), QPointF(d.X + Image.width(), d.Y), QPointF(d.X, d.Y + Image.height())};
    DeviceImage(t, Image, Mode);
}

void TCanvas::PlgDraw(const TPoint Corners[3], const QImage& Image)
{
    if (FRecording) Emit(MakeCall(TDrawOp::DrawImage, Corners, 3));
    if (Image.isNull() || FInPath) return;
    // The corners come in the order StretchDraw uses, but each is free, so the picture can be
    // turned or slanted.
    const QPointF t[3] = {QP(LPtoDP(Corners[0])), QP(LPtoDP(Corners[1])), QP(LPtoDP(Corners[2]))};
    DeviceImage(t, Image, pmCopy);
}

// ---------------------------------------------------------------- recording

std::vector<TDrawCall> TRecordingCanvas::CallsOf(TDrawOp Op) const
{
    std::vector<TDrawCall> out;
    for (const TDrawCall& c : Calls)
        if (c.Op == Op) out.push_back(c);
    return out;
}
