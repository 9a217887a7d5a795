/*
 * Turns symbol descriptions into the drawing elements of a schematic library. Short functions such
 * as Ln, Box and Pin produce plain TShape values, which the tables collect in a TSymbolDef.
 * MakeLibraryPage passes each definition of a page to MakeSymbol, which has MakeShape create an
 * element per shape and sets designator and value aside for the part's own labels. Text, pins and
 * labels go through Place, which lays the text out before it moves it. A symbol must have a pin,
 * as its insertion point is taken from the first one.
 */
#include "Symbols.h"

#include "platform/Codec1252.h"
#include "platform/Numerics.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/Kreis.h"
#include "schematic/objects/Polygon.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/Text.h"

#include <stdexcept>

namespace libgen {

namespace {

constexpr TColor Black = 0;
constexpr TColor White = 0xFFFFFF;

// Fields that the calling function doesn't set keep the defaults of TShape.
TShape Shape(TShapeKind Kind, std::vector<TFloatPoint> Points)
{
    TShape s;
    s.Kind = Kind;
    s.Points = std::move(Points);
    return s;
}

// Every style field set here, none taken from the process-wide defaults:
// the shipped files must not depend on the settings of whoever makes them.
void Style(TElement& E, int Width, bool Filled)
{
    E.NoLine = 0;
    E.NoFill = Filled ? 0 : 1;
    E.LineWidth = Width;
    E.LineColor = Black;
    E.LinePattern = 0;
    E.FillColor = Filled ? Black : White;
    E.FillStyle = 0;
}

// The tables are written in UTF-8; files hold the code page's bytes.
AnsiString Ansi(const std::string& Utf8) { return QStringToAnsi(QString::fromStdString(Utf8)); }

TTextFont Arial(int Height)
{
    TTextFont f;
    f.Name = "Arial";
    f.Height = Height;
    f.Style = 0;
    f.Color = Black;
    return f;
}

// Lays T out with its text in Arial of height H, placed by Align at P.
void Place(TText& T, const std::string& Text, int H, char Align, TFloatPoint P)
{
    // The layout comes first because centring reads the corners of the finished text. Only 'c'
    // shifts it afterwards, and in both directions: a text 40 wide and 20 high moves by (-20,
    // -10).
    T.SetTextFont(Ansi(Text), Arial(H), H, Align == 'r');
    T.SetPosition(P);
    if (Align == 'c') {
        const float w = T.Corners[1].X - T.Corners[0].X, h = T.Corners[3].Y - T.Corners[0].Y;
        T.MoveBy(TFloatPoint(-w / 2, -h / 2));
    }
}

std::unique_ptr<TElement> MakeLine(const TShape& S)
{
    auto p = std::make_unique<TPolyline>();
    Style(*p, S.Width, false);
    p->Zweifarbig = 0;
    p->SecondColor = 0xFF;
    p->StartStyle = 0;
    p->EndStyle = S.EndArrow;
    // The head goes on the last point only; without an arrow the size is stored as 0, whatever the
    // shape holds.
    p->PfeilGroesse = S.EndArrow ? S.ArrowSize : 0;
    for (const TFloatPoint& q : S.Points) p->Points.Add(q);
    return p;
}

std::unique_ptr<TElement> MakeShape(const TShape& S, const TSymbolDef& Def)
{
    switch (S.Kind) {
    case TShapeKind::Line: return MakeLine(S);
    case TShapeKind::Polygon: {
        auto p = std::make_unique<TPolygon>();
        Style(*p, S.Width, S.Filled);
        for (const TFloatPoint& q : S.Points) p->Points.Add(q);
        return p;
    }
    case TShapeKind::Box: {
        auto r = std::make_unique<TRechteck>();
        Style(*r, S.Width, S.Filled);
        r->SetRect(TFloatRect(S.Points[0].X, S.Points[0].Y, S.Points[1].X, S.Points[1].Y));
        r->R = 0;
        r->GetRoundingPoint(r->RoundingPoint);
        return r;
    }
    case TShapeKind::Circle:
    case TShapeKind::Arc: {
        auto k = std::make_unique<TKreis>();
        Style(*k, S.Width, S.Filled);
        const TFloatPoint c = S.Points[0];
        k->SetRect(TFloatRect(c.X - S.Radius, c.Y - S.Radius, c.X + S.Radius, c.Y + S.Radius));
        // A full circle keeps the angles TKreis starts with. The tables count in degrees, the
        // element in radians: 270 becomes about 4.71. The end points are fetched after rectangle
        // and angles are set.
        if (S.Kind == TShapeKind::Arc) {
            k->StartAngle = static_cast<float>(S.Start * Pi / 180);
            k->EndAngle = static_cast<float>(S.End * Pi / 180);
        }
        k->GetArcPoint(1, k->ArcStart);
        k->GetArcPoint(2, k->ArcEnd);
        return k;
    }
    case TShapeKind::Text: {
        auto t = std::make_unique<TText>();
        Style(*t, 2, false);
        // A height of 0 stands for the symbol's own text height.
        Place(*t, S.Text, S.Height ? S.Height : Def.TextHeight, S.Align, S.Points[0]);
        return t;
    }
    case TShapeKind::Pin: {
        auto k = std::make_unique<TKontakt>();
        Style(*k, 2, false);
        const int h = Def.PinHeight;
        const TFloatPoint e = S.Points[0];
        // The number stands beside the lead, just off its end: above a
        // level lead, right of an upright one.
        switch (S.Lead) {
        // With a height of 10, a pin at (0, 0) gets its number at (5, -12), which leaves 2 between
        // text and lead.
        case TLead::Right: Place(*k, S.Text, h, 'l', TFloatPoint(e.X + 5, e.Y - h - 2)); break;
        case TLead::Left: Place(*k, S.Text, h, 'r', TFloatPoint(e.X - 5, e.Y - h - 2)); break;
        case TLead::Down: Place(*k, S.Text, h, 'l', TFloatPoint(e.X + 4, e.Y + 2)); break;
        case TLead::Up: Place(*k, S.Text, h, 'l', TFloatPoint(e.X + 4, e.Y - h - 2)); break;
        }
        // Net symbols have a name and an empty number; a plain resistor has it the other way
        // round, and its number serves as the name.
        k->PinName = Ansi(S.Name.empty() ? S.Text : S.Name);
        return k;
    }
    // Designator and value shapes don't get here, as MakeSymbol keeps them back. A new kind needs
    // its own case, because the result is stored unchecked.
    default: return nullptr;
    }
}

void PlaceLabel(TText& Label, const std::string& Text, int H, const TShape* At)
{
    Label.Font = Arial(H);
    // Without a shape for it the label goes to (0, -2 * H), for a height of 20 to (0, -40).
    Place(Label, Text, H, At ? At->Align : 'l', At ? At->Points[0] : TFloatPoint(0, -2 * H));
}

} // namespace

TShape Ln(std::vector<TFloatPoint> Points, int Width)
{
    TShape s = Shape(TShapeKind::Line, std::move(Points));
    s.Width = Width;
    return s;
}

TShape Arrow(std::vector<TFloatPoint> Points, int Width, int Size)
{
    TShape s = Ln(std::move(Points), Width);
    s.EndArrow = 2;
    s.ArrowSize = Size;
    return s;
}

TShape Outline(std::vector<TFloatPoint> Points, int Width)
{
    TShape s = Shape(TShapeKind::Polygon, std::move(Points));
    s.Width = Width;
    return s;
}

TShape Solid(std::vector<TFloatPoint> Points, int Width)
{
    TShape s = Shape(TShapeKind::Polygon, std::move(Points));
    s.Width = Width;
    s.Filled = true;
    return s;
}

TShape Box(float X1, float Y1, float X2, float Y2, int Width)
{
    TShape s = Shape(TShapeKind::Box, {{X1, Y1}, {X2, Y2}});
    s.Width = Width;
    return s;
}

TShape SolidBox(float X1, float Y1, float X2, float Y2)
{
    TShape s = Box(X1, Y1, X2, Y2, 1);
    s.Filled = true;
    return s;
}

TShape Circle(float X, float Y, float R, int Width)
{
    TShape s = Shape(TShapeKind::Circle, {{X, Y}});
    s.Radius = R;
    s.Width = Width;
    return s;
}

TShape Disc(float X, float Y, float R)
{
    TShape s = Circle(X, Y, R, 1);
    s.Filled = true;
    return s;
}

TShape Arc(float X, float Y, float R, float StartDeg, float EndDeg, int Width)
{
    // The angles are passed on as given, and the start may be above the end, as in the
    // transformer's arcs from 270 to 90.
    TShape s = Shape(TShapeKind::Arc, {{X, Y}});
    s.Radius = R;
    s.Start = StartDeg;
    s.End = EndDeg;
    s.Width = Width;
    return s;
}

TShape Txt(float X, float Y, std::string Text, int Height, char Align)
{
    TShape s = Shape(TShapeKind::Text, {{X, Y}});
    s.Text = std::move(Text);
    s.Height = Height;
    s.Align = Align;
    return s;
}

TShape Pin(float X, float Y, TLead Lead, std::string Number, std::string Name)
{
    TShape s = Shape(TShapeKind::Pin, {{X, Y}});
    s.Lead = Lead;
    s.Text = std::move(Number);
    s.Name = std::move(Name);
    return s;
}

TShape Ref(float X, float Y, char Align)
{
    TShape s = Shape(TShapeKind::Designator, {{X, Y}});
    s.Align = Align;
    return s;
}

TShape Val(float X, float Y, char Align)
{
    TShape s = Shape(TShapeKind::Value, {{X, Y}});
    s.Align = Align;
    return s;
}

void Add(std::vector<TShape>& Into, const std::vector<TShape>& Shapes)
{
    // Into and Shapes must be different vectors, since insert may not take its range from the
    // vector it grows.
    Into.insert(Into.end(), Shapes.begin(), Shapes.end());
}

std::unique_ptr<TBauteil> MakeSymbol(const TSymbolDef& Def)
{
    auto k = std::make_unique<TBauteil>();
    const TShape* designator = nullptr;
    const TShape* value = nullptr;
    const TShape* firstPin = nullptr;
    for (const TShape& s : Def.Shapes) {
        // The pointers lead into Def.Shapes, which stays unchanged during the call. If there are
        // several designators or values the last one counts, but of the pins the first.
        if (s.Kind == TShapeKind::Designator) designator = &s;
        else if (s.Kind == TShapeKind::Value) value = &s;
        else k->Symbol->Children.push_back(MakeShape(s, Def));
        if (s.Kind == TShapeKind::Pin && !firstPin) firstPin = &s;
    }
    // Checked before firstPin is used below; the half-built part is freed by its unique_ptr.
    if (!firstPin) throw std::logic_error("symbol without pins: " + Def.Description);
    k->Description = Ansi(Def.Description);
    k->Prefix = Ansi(Def.Prefix);
    k->AutoNumber = 1;
    k->AskValue = Def.AskValue ? 1 : 0;
    k->ValueShown = Def.ValueShown ? 1 : 0;
    k->DesignatorShown = Def.DesignatorShown ? 1 : 0;
    k->InPartsList = Def.InPartsList ? 1 : 0;
    k->EditorGrid = SymbolGrid;
    PlaceLabel(*k->DesignatorLabel, Def.Prefix + "0", Def.LabelHeight, designator);
    PlaceLabel(*k->ValueLabel, Def.Value, Def.LabelHeight, value);
    k->Number = 0;
    // The insertion point is the first pin's end.
    TFloatPoint ref;
    // Asked for once all children are in place. RefOffset leads from this point to the pin: a
    // reference point of (40, -15) and a pin at (0, 0) give (-40, 15).
    k->Symbol->GetRefPoint(ref);
    k->RefOffset = TFloatPoint(firstPin->Points[0].X - ref.X, firstPin->Points[0].Y - ref.Y);
    return k;
}

std::unique_ptr<TSheet> MakeLibraryPage(const TPageDef& Def)
{
    auto page = std::make_unique<TSheet>();
    page->SheetName = Ansi(Def.PageName);
    // Symbols keep the order of the definitions; an exception from MakeSymbol abandons the whole
    // page.
    for (const TSymbolDef& s : Def.Symbols) page->Elements.push_back(MakeSymbol(s));
    return page;
}

} // namespace libgen
