/*
 * Paints, hit-tests and stores a round dot given by its centre and a world radius. Painting maps
 * the centre to device units and scales the radius, while bounds and hit region start from the
 * world box around it. The stream holds the common fields, then the centre, and reading keeps that
 * order.
 */
#include "schematic/objects/LPunkt.h"

#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/RecordIO.h"

TLPunkt::TLPunkt()
{
    TypeCode = etLPunkt;
    Radius = 6;
    LineColor = 0;
    LineWidth = 2;
    LinePattern = 0;
    FillColor = 0;
    FillStyle = 0;
    NoLine = 1;
    NoFill = 0;
}

void TLPunkt::Draw(TCanvas& Canvas)
{
    if (!Visible) return;
    ApplyPenBrush(Canvas.Pen, Canvas.Brush);
    if (Selected) {
        Canvas.Pen.Color = SelectionColor;
        Canvas.Brush.Color = SelectionColor;
    }
    SwitchToDeviceUnits(Canvas);
    TFloatPoint d;
    WorldToDevice(Centre, d);
    const int rd = ScaleWidth(Radius);
    // The extra 1 makes the box 2 * rd + 1 wide: with d.X = 10 and rd = 3 it runs from 7 to 14.
    Canvas.Ellipse(Round(d.X - rd), Round(d.Y - rd), SatAdd(Round(d.X + rd), 1), SatAdd(Round(d.Y + rd), 1));
    Canvas.Pen.Style = psSolid;
    EndDraw();
}

TRegion TLPunkt::GetRegion(TCanvas& Canvas, bool Wide)
{
    TFloatRect b;
    GetBounds(Canvas, b);
    const float grow = static_cast<float>(SatAdd(HitTolerance(Canvas, Wide), Round(LineWidth / 2.0)));
    TRect l, d;
    FloatRectToRect(TFloatRect(b.X1 - grow, b.Y1 - grow, b.X2 + grow, b.Y2 + grow), l);
    NormalizeRect(Canvas.LPtoDP(l), d);
    return SurfaceEllipticRgn(Canvas, d);
}

void TLPunkt::GetBounds(TCanvas& Canvas, TFloatRect& R)
{
    R = TFloatRect(Centre.X - Radius, Centre.Y - Radius, Centre.X + Radius, Centre.Y + Radius);
}

void TLPunkt::SaveToStream(TStream& Stream)
{
    WriteCommon(Stream);
    WriteFloatPoint(Stream, Centre);
}

void TLPunkt::LoadFromStream(TStream& Stream)
{
    ReadCommon(Stream);
    Centre = ReadFloatPoint(Stream);
}
