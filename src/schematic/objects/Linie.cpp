/*
 * Handles a straight segment between two world points: painting, hit band, bounds, snapping and
 * storage. The base class transforms both ends through ForEachPoint, and Scale and Shear then call
 * KeepApart, since either can collapse the segment. The stream holds the common fields, then P1
 * and P2.
 */
#include "schematic/objects/Linie.h"

#include "schematic/objects/Geometry.h"
#include "schematic/objects/RecordIO.h"
#include "schematic/objects/SegmentBand.h"

#include <algorithm>

TLinie::TLinie() { TypeCode = etLinie; }

void TLinie::ForEachPoint(const std::function<void(TFloatPoint&)>& F)
{
    F(P1);
    F(P2);
}

// Drawn in the canvas's own mapping, without switching to device units.
void TLinie::Draw(TCanvas& Canvas)
{
    if (!Visible) return;
    ApplyPenBrush(Canvas.Pen, Canvas.Brush);
    if (Selected) Canvas.Pen.Color = SelectionColor;
    TPoint a, b;
    FloatPointToPoint(P1, a);
    FloatPointToPoint(P2, b);
    Canvas.MoveTo(a.X, a.Y);
    // The way back below is limited to pmCopy because in an exclusive-or mode a second pass would
    // erase the first.
    Canvas.LineTo(b.X, b.Y);
    // A line leaves out its last pixel; drawing it back sets both ends.
    if (Canvas.Pen.Mode == pmCopy) Canvas.LineTo(a.X, a.Y);
}

TRegion TLinie::GetRegion(TCanvas& Canvas, bool Wide) { return SegmentBand(Canvas, Wide, LineWidth, P1, P2); }

void TLinie::GetBounds(TCanvas& Canvas, TFloatRect& R) { NormalizeFloatRect(TFloatRect(P1.X, P1.Y, P2.X, P2.Y), R); }

void TLinie::GetPoints(TPointPtrList& List)
{
    // The list receives the addresses of the members, so writing through it moves the line.
    List.push_back(&P1);
    List.push_back(&P2);
}

void TLinie::GetConnectionPoints(TPointPtrList& List) { GetPoints(List); }

void TLinie::KeepApart()
{
    // Ends that coincide at (5, 5) become (5, 5) and (6, 6); P1 stays, as it is the reference
    // point.
    if (P1 == P2) P2 = TFloatPoint(P2.X + 1, P2.Y + 1);
}

void TLinie::Scale(const TFloatPoint& C, double FX, double FY)
{
    TElement::Scale(C, FX, FY);
    KeepApart();
}

void TLinie::Shear(const TFloatPoint& C, double KX, double KY)
{
    TElement::Shear(C, KX, KY);
    KeepApart();
}

bool TLinie::SnapToPoint(TFloatPoint& P)
{
    if (SnapLineEndsOnly) return false;
    return SnapToNearPoint(P, {P1, P2});
}

void TLinie::SaveToStream(TStream& Stream)
{
    WriteCommon(Stream);
    WriteFloatPoint(Stream, P1);
    WriteFloatPoint(Stream, P2);
}

void TLinie::LoadFromStream(TStream& Stream)
{
    ReadCommon(Stream);
    P1 = ReadRoundedFloatPoint(Stream);
    P2 = ReadRoundedFloatPoint(Stream);
}
