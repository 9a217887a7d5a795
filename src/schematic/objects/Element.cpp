/*
 * Shared behaviour of the drawing elements, built on a few virtual methods that the concrete types
 * supply. The transforms reach the points through ForEachPoint, and device rectangles start from
 * GetBounds. Drawing runs from BeginDraw, which sets pen, brush and mapping, through the type's
 * own path and FinishPath to EndDraw. The region helpers trace an outline as a canvas path and
 * unite the result into a region the caller collects.
 */
#include "schematic/objects/Element.h"

#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/RecordIO.h"

#include <algorithm>
#include <cstdint>

void TElement::Init()
{
    // TypeCode, the hooks and the padding bytes are not reset here.
    NoLine = 0;
    NoFill = 1;
    LineWidth = 2;
    LineColor = 0;
    LinePattern = 0;
    FillColor = 0xFFFFFF;
    FillStyle = 0;
    Visible = 1;
    Undeletable = 0;
    Mark = 0;
    Selected = 0;
    Background = 0;
}

bool TElement::HitTest(TCanvas& Canvas, int X, int Y)
{
    // Tests against the narrow region; a type that keeps the base GetRegion has an empty one and
    // is never hit.
    return GetRegion(Canvas, false).Contains(X, Y);
}

void TElement::MoveBy(const TFloatPoint& D)
{
    // A type that keeps the empty ForEachPoint is left unchanged by this and by the transforms
    // below.
    ForEachPoint([&](TFloatPoint& p) {
        p.X += D.X;
        p.Y += D.Y;
    });
}

void TElement::Scale(const TFloatPoint& C, double FX, double FY)
{
    ForEachPoint([&](TFloatPoint& p) { ScalePoint(p, C, p, FX, FY); });
}

void TElement::Shear(const TFloatPoint& C, double KX, double KY)
{
    ForEachPoint([&](TFloatPoint& p) { ShearPoint(p, C, p, KX, KY); });
}

void TElement::Rotate(const TFloatPoint& C, double Angle)
{
    // Angle comes in radians, RotatePoint is given degrees: Pi / 2 becomes 90.
    const double deg = Angle * 180.0 / Pi;
    ForEachPoint([&](TFloatPoint& p) { RotatePoint(p, C, p, deg); });
}

void TElement::MirrorH(const TFloatPoint& C)
{
    ForEachPoint([&](TFloatPoint& p) { MirrorPointH(p, C, p); });
}

void TElement::MirrorV(const TFloatPoint& C)
{
    ForEachPoint([&](TFloatPoint& p) { MirrorPointV(p, C, p); });
}

void TElement::GetDeviceRect(TCanvas& Canvas, TRect& R) { DeviceRectOfBounds(Canvas, R, false); }

void TElement::DeviceRectOfBounds(TCanvas& Canvas, TRect& R, bool WithoutLineWidth)
{
    TFloatRect b;
    GetBounds(Canvas, b);
    BoundsToDeviceRect(Canvas, b, R, WithoutLineWidth);
}

void TElement::BoundsToDeviceRect(TCanvas& Canvas, const TFloatRect& Bounds, TRect& R, bool WithoutLineWidth)
{
    // Added on every side while still in logical units: a tolerance of 5 and a line width of 2
    // move each edge out by 7.
    const float grow = static_cast<float>(SatAdd(HitTolerance(Canvas, true), WithoutLineWidth ? 0 : LineWidth));
    const TFloatRect g(Bounds.X1 - grow, Bounds.Y1 - grow, Bounds.X2 + grow, Bounds.Y2 + grow);
    TRect l;
    FloatRectToRect(g, l);
    // The mapping can flip an axis, so the corners are put in order only after it.
    NormalizeRect(Canvas.LPtoDP(l), R);
}

void TElement::SetColor(TColor Color)
{
    // White parts stay white.
    if (LineColor != 0xFFFFFF) LineColor = Color;
    if (FillColor != 0xFFFFFF) FillColor = Color;
}

void TElement::LoadDefaults()
{
    LineColor = ShapeDefaults.LC;
    FillColor = ShapeDefaults.FC;
    LineWidth = ShapeDefaults.Breite;
    FillStyle = ShapeDefaults.Stil;
    NoLine = ShapeDefaults.NoLine;
    NoFill = ShapeDefaults.NoFill;
}

void TElement::ApplyPenBrush(TPen& Pen, TBrush& Brush) const
{
    Pen.Width = LineWidth;
    Pen.Color = LineColor;
    Pen.Style = psSolid;
    Brush.Color = FillColor;
    // FillStyle may be any byte read from a stream; values past bsDiagCross are held at it.
    Brush.Style = static_cast<TBrushStyle>(std::min<int>(FillStyle, bsDiagCross));
    // A bitmap left by an element drawn earlier would still count as a fill in FinishPath.
    Brush.Bitmap = QImage();
    // These come last because they override the styles set above.
    if (NoLine) Pen.Style = psClear;
    if (NoFill) Brush.Style = bsClear;
}

void TElement::WriteCommon(TStream& Stream) const
{
    // The order and widths must match ReadCommon: 1 + 1 + 4 + 4 + 1 + 3 + 4 + 1 + 3 + 1 = 23
    // bytes.
    WriteFields(Stream, NoLine, NoFill, LineWidth, static_cast<std::int32_t>(LineColor), LinePattern, Padding1,
                static_cast<std::int32_t>(FillColor), FillStyle, Padding2, Background);
}

void TElement::ReadCommon(TStream& Stream)
{
    TFieldReader<23> r(Stream);
    NoLine = r.Get<Byte>();
    NoFill = r.Get<Byte>();
    LineWidth = r.Get<std::int32_t>();
    LineColor = r.Get<std::int32_t>();
    LinePattern = r.Get<Byte>();
    r.GetBytes(Padding1.data(), 3);
    FillColor = r.Get<std::int32_t>();
    FillStyle = r.Get<Byte>();
    r.GetBytes(Padding2.data(), 3);
    const Byte bg = r.Get<Byte>();
    // System colours have no meaning in a file: they read as black.
    if (LineColor < 0) LineColor = 0;
    if (FillColor < 0) FillColor = 0;
    // Set through the virtual method, so that a type overriding it also acts on loading; a
    // non-zero byte counts as true.
    SetBackground(bg != 0);
}

bool TElement::BeginDraw(TCanvas& Canvas)
{
    // A hidden element leaves the canvas untouched.
    if (!Visible) return false;
    ApplyPenBrush(Canvas.Pen, Canvas.Brush);
    if (Selected) {
        Canvas.Pen.Color = SelectionColor;
        if (!NoFill) {
            // When selected, a black fill takes the selection colour, a white one stays white and
            // other fills are highlighted.
            if (FillColor == 0) Canvas.Brush.Color = SelectionColor;
            else if (FillColor != 0xFFFFFF) Canvas.Brush.Color = HighlightColor;
        }
    }
    if (Canvas.Pen.Mode == pmNotXor) {
        // The rubber-band image shows only an outline.
        if (NoLine) {
            // The brush is cleared below, so a clear pen would leave nothing to see.
            Canvas.Pen.Style = psSolid;
            Canvas.Pen.Width = 0;
            Canvas.Pen.Color = SelectionColor;
        }
        Canvas.Brush.Style = bsClear;
        Canvas.Brush.Bitmap = QImage();
    }
    // Comes after the pen is final, as its width is scaled in there.
    SwitchToDeviceUnits(Canvas);
    return true;
}

void TElement::SwitchToDeviceUnits(TCanvas& Canvas)
{
    Canvas.SetMapMode(MM_TEXT);
    Canvas.SetViewportOrgEx(0, 0);
    Canvas.SetWindowOrgEx(0, 0);
    // Scales whatever width the pen has now, so a second call without setting the pen again would
    // scale it twice.
    Canvas.Pen.Width = ScaleWidth(Canvas.Pen.Width);
}

void TElement::EndDraw()
{
    // The mapping changed by BeginDraw is not put back here; that is left to the hook.
    if (OnAfterDraw) OnAfterDraw(nullptr);
}

void TElement::FinishPath(TCanvas& Canvas)
{
    // A bitmap fills even when the style is bsClear, so both must be missing.
    const bool noBrush = Canvas.Brush.Style == bsClear && Canvas.Brush.Bitmap.isNull();
    if (noBrush) Canvas.StrokePath();
    else if (Canvas.Pen.Style == psClear) Canvas.FillPath();
    else Canvas.StrokeAndFillPath();
}

void TElement::AddWidenedPath(TCanvas& Canvas, TRegion& Rgn, const TPen& WidePen,
                              const std::function<void(TCanvas&)>& Trace)
{
    const TPen saved = Canvas.Pen;
    // Set before WidenPath, which widens by the pen current at that moment.
    Canvas.Pen = WidePen;
    Canvas.Pen.Style = psSolid;
    Canvas.BeginPath();
    Trace(Canvas);
    Canvas.EndPath();
    Canvas.WidenPath();
    Rgn = Rgn.Combined(Canvas.PathToRegion(), RGN_OR);
    Canvas.Pen = saved;
}

void TElement::AddFilledPath(TCanvas& Canvas, TRegion& Rgn, const std::function<void(TCanvas&)>& Trace)
{
    Canvas.BeginPath();
    Trace(Canvas);
    // Joins the last point to the start of the figure, so Trace need not do it.
    Canvas.CloseFigure();
    Canvas.EndPath();
    Rgn = Rgn.Combined(Canvas.PathToRegion(), RGN_OR);
}

TRegion TElement::DeviceSquareAround(TCanvas& Canvas, const TFloatPoint& P, int Half)
{
    TPoint q;
    FloatPointToPoint(P, q);
    const TPoint d = Canvas.LPtoDP(q);
    // Coordinates from a damaged file may sit at the integer limit.
    auto clamp = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
    // Summed in 64 bits, then cut: 2147483647 + 4 stays 2147483647 instead of wrapping to a
    // negative edge.
    return CreateRectRgn(clamp(std::int64_t(d.X) - Half), clamp(std::int64_t(d.Y) - Half),
                         clamp(std::int64_t(d.X) + Half), clamp(std::int64_t(d.Y) + Half));
}

void ApplyToPoints(TPointList& L, const std::function<void(TFloatPoint&)>& F)
{
    // F gets the stored point itself, so its changes land in the list.
    for (int i = 0; i < L.Count(); ++i) F(L[i]);
}
