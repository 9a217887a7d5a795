/*
 * Builds small components from fixed coordinates, without any random choice. MakeSymbol creates
 * the component, the shape helpers append lines, boxes, circles and triangles to its symbol, and
 * Labels then fills in prefix, description and the two texts. Most symbols run from x 0 to 200
 * with their leads at y 50; ground hangs from a lead at x 100. MakeSymbolPage strings the kinds
 * together in turn.
 */
#include "SymbolPage.h"

#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Kreis.h"
#include "schematic/objects/Polygon.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/Text.h"

namespace {

// Like the other shape helpers, it finishes the shape before moving it into the symbol, which then
// owns it; the local pointer is empty afterwards.
void Line(TBauteil& K, std::initializer_list<TFloatPoint> Points)
{
    auto l = std::make_unique<TPolyline>();
    for (const TFloatPoint& p : Points) l->Points.Add(p);
    l->LineWidth = 3;
    K.Symbol->Children.push_back(std::move(l));
}

void Box(TBauteil& K, float X1, float Y1, float X2, float Y2)
{
    auto r = std::make_unique<TRechteck>();
    r->SetRect(TFloatRect(X1, Y1, X2, Y2));
    r->LineWidth = 3;
    K.Symbol->Children.push_back(std::move(r));
}

// Takes centre and radius and passes on the enclosing square: 100, 50, 60 becomes 40 to 160 across
// and -10 to 110 down.
void Circle(TBauteil& K, float X, float Y, float R)
{
    auto c = std::make_unique<TKreis>();
    c->SetRect(TFloatRect(X - R, Y - R, X + R, Y + R));
    c->LineWidth = 3;
    K.Symbol->Children.push_back(std::move(c));
}

void Triangle(TBauteil& K, std::initializer_list<TFloatPoint> Points)
{
    auto p = std::make_unique<TPolygon>();
    for (const TFloatPoint& q : Points) p->Points.Add(q);
    p->LineWidth = 3;
    // Fill has to be switched on for the colour to count; the triangle is the one filled shape
    // here.
    p->NoFill = 0;
    p->FillColor = 0;
    K.Symbol->Children.push_back(std::move(p));
}

void Labels(TBauteil& K, const char* Prefix, const char* Value, const char* Description)
{
    K.Prefix = Prefix;
    K.Description = Description;
    K.AutoNumber = 1;
    TTextFont f;
    f.Name = "Arial";
    f.Height = 35;
    K.DesignatorLabel->SetTextFont(Prefix, f, 35, false);
    // The designator sits 35 above the value, one text height, and both lie above the symbol body.
    K.DesignatorLabel->SetPosition(TFloatPoint(0, -95));
    K.ValueLabel->SetTextFont(Value, f, 35, false);
    K.ValueLabel->SetPosition(TFloatPoint(0, -60));
    K.SetNumber(1);
}

} // namespace

std::unique_ptr<TBauteil> MakeSymbol(int Kind)
{
    auto k = std::make_unique<TBauteil>();
    // Kinds repeat after SymbolKinds. A remainder without a case of its own, a negative one
    // included, ends up as the LED.
    switch (Kind % SymbolKinds) {
    case 0:   // resistor
        Line(*k, {{0, 50}, {50, 50}});
        Box(*k, 50, 30, 150, 70);
        Line(*k, {{150, 50}, {200, 50}});
        Labels(*k, "R", "10k", "Widerstand");
        break;
    case 1:   // capacitor
        Line(*k, {{0, 50}, {90, 50}});
        Line(*k, {{90, 10}, {90, 90}});
        Line(*k, {{110, 10}, {110, 90}});
        Line(*k, {{110, 50}, {200, 50}});
        Labels(*k, "C", "100n", "Kondensator");
        break;
    case 2:   // diode
        Line(*k, {{0, 50}, {70, 50}});
        Triangle(*k, {{70, 20}, {70, 80}, {130, 50}});
        Line(*k, {{130, 20}, {130, 80}});
        Line(*k, {{130, 50}, {200, 50}});
        Labels(*k, "D", "1N4148", "Diode");
        break;
    case 3:   // inductor
        Line(*k, {{0, 50}, {40, 50}});
        Box(*k, 40, 35, 160, 65);
        Line(*k, {{40, 35}, {160, 35}});
        Line(*k, {{160, 50}, {200, 50}});
        Labels(*k, "L", "10u", "Spule");
        break;
    case 4:   // ground
        Line(*k, {{100, 0}, {100, 60}});
        Line(*k, {{50, 60}, {150, 60}});
        Line(*k, {{70, 80}, {130, 80}});
        Line(*k, {{90, 100}, {110, 100}});
        Labels(*k, "GND", "", "Masse");
        // Ground still gets its labels filled like the others; they are only marked as not shown,
        // after Labels has run.
        k->DesignatorShown = 0;
        k->ValueShown = 0;
        break;
    default:   // LED
        Line(*k, {{0, 50}, {70, 50}});
        Triangle(*k, {{70, 20}, {70, 80}, {130, 50}});
        Line(*k, {{130, 20}, {130, 80}});
        Line(*k, {{130, 50}, {200, 50}});
        Circle(*k, 100, 50, 60);
        Line(*k, {{120, 0}, {150, -30}});
        Line(*k, {{140, 5}, {170, -25}});
        Labels(*k, "LED", "rot", "Leuchtdiode");
        break;
    }
    return k;
}

TElementList MakeSymbolPage(int Count)
{
    TElementList page;
    // Each symbol keeps the coordinates MakeSymbol gave it, so they all lie on top of each other
    // until moved. A Count of 0 or less gives an empty page.
    for (int i = 0; i < Count; ++i) page.push_back(MakeSymbol(i));
    return page;
}
