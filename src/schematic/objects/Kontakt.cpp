/*
 * Draws, saves and loads a text with a pin name, in each case running the TText part first and
 * then adding the outline or the name.
 */
#include "schematic/objects/Kontakt.h"

#include "schematic/objects/Geometry.h"
#include "schematic/objects/RecordIO.h"

TKontakt::TKontakt()
{
    TypeCode = etKontakt;
    Frame = 0;
    Font.Height = 18;
    // The box follows the pin's own height.
    SetPosition(TFloatPoint(0, 0));
}

TKontakt::TKontakt(TForReading Tag) : TText(Tag)
{
    TypeCode = etKontakt;
    Frame = 0;
    Font.Height = 18;
}

void TKontakt::Draw(TCanvas& Canvas)
{
    TText::Draw(Canvas);
    if (!Visible || !Frame) return;
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Width = 0;
    Canvas.Pen.Color = Canvas.Font.Color;
    std::vector<TPoint> box;
    // The fifth point repeats the first corner, because Polyline does not close the figure.
    for (int i = 0; i <= 4; ++i) {
        TPoint q;
        FloatPointToPoint(Corners[i % 4], q);
        box.push_back(q);
    }
    Canvas.Polyline(box);
}

void TKontakt::SaveToStream(TStream& Stream)
{
    TText::SaveToStream(Stream);
    // The name follows the text's record, and LoadFromStream must read both in this order.
    WriteCountedString(Stream, PinName);
}

void TKontakt::LoadFromStream(TStream& Stream)
{
    TText::LoadFromStream(Stream);
    ReadCountedStringTo(Stream, PinName);
}
