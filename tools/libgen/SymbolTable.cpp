// The drawings of the shipped symbols, in the style of IEC 60617 (a
// resistor is a rectangle, logic gates are rectangles with their
// qualifying symbol). Pins carry their number on the sheet and their name
// (the function, or the number again) in the pin list.
#include "Symbols.h"

#include <cmath>

namespace libgen {

namespace {

using L = TLead;

// ---- pieces shared by several symbols

// The leads of a level two-terminal part from 0 to X1 and from X2 to 150.
std::vector<TShape> Leads(float X1, float X2)
{
    // Both leads lie on y 0, so the body between X1 and X2 has to be drawn around that line. Y
    // grows downwards in all the tables: a negative y is above the part.
    return {Ln({{0, 0}, {X1, 0}}), Ln({{X2, 0}, {150, 0}})};
}

// Pins 1 (left) and 2 (right) of a level two-terminal part.
std::vector<TShape> Pins12(std::string Name1 = std::string(), std::string Name2 = std::string())
{
    // The direction is the way the lead runs from the pin's free end towards the body, hence Right
    // for the left pin. Pin 1 comes first, which makes the left end the insertion point.
    return {Pin(0, 0, L::Right, "1", std::move(Name1)), Pin(150, 0, L::Left, "2", std::move(Name2))};
}

// Designator above, value below a level part.
std::vector<TShape> Labels(float Above = -60, float Below = 35, float X = 40)
{
    return {Ref(X, Above), Val(X, Below)};
}

// The order of the parts is kept, and it matters: the elements are created in this order, and the
// first pin in the result becomes the insertion point.
std::vector<TShape> Join(std::initializer_list<std::vector<TShape>> Parts)
{
    std::vector<TShape> out;
    for (const auto& p : Parts) Add(out, p);
    return out;
}

// Label and pin heights and the flags for what is shown, asked for and listed keep the defaults of
// TSymbolDef until a caller changes them.
TSymbolDef Sym(std::string Description, std::string Prefix, std::string Value, std::vector<TShape> Shapes)
{
    TSymbolDef d;
    d.Description = std::move(Description);
    d.Prefix = std::move(Prefix);
    d.Value = std::move(Value);
    d.Shapes = std::move(Shapes);
    return d;
}

// A symbol that only marks a net (power, ground, labels): no designator,
// not in the parts list.
TSymbolDef NetSym(std::string Description, std::string Prefix, std::string Value, std::vector<TShape> Shapes,
                  bool ShowValue, bool AskValue)
{
    TSymbolDef d = Sym(std::move(Description), std::move(Prefix), std::move(Value), std::move(Shapes));
    d.DesignatorShown = false;
    d.ValueShown = ShowValue;
    d.InPartsList = false;
    d.AskValue = AskValue;
    return d;
}

// ---- the basic page as it has always shipped, now with pins

std::vector<TSymbolDef> BasicSymbols()
{
    auto big = [](TSymbolDef D) {
        D.LabelHeight = 35;
        return D;
    };
    const std::vector<TShape> labels = {Ref(0, -95), Val(0, -60)};
    // Parts on this page are 200 long with their axis at y 50, not 150 long at y 0 as on the
    // passive page, so Leads and Pins12 don't fit here.
    const std::vector<TShape> pins = {Pin(0, 50, L::Right, "1"), Pin(200, 50, L::Left, "2")};
    const std::vector<TShape> diode = {Ln({{0, 50}, {70, 50}}), Solid({{70, 20}, {70, 80}, {130, 50}}, 3),
                                       Ln({{130, 20}, {130, 80}}), Ln({{130, 50}, {200, 50}})};
    // The cathode is listed first, so a diode from this page is inserted at its right end, (200,
    // 50), while a resistor is inserted at (0, 50).
    const std::vector<TShape> diodePins = {Pin(200, 50, L::Left, "1", "K"), Pin(0, 50, L::Right, "2", "A")};
    // The pin has a name but an empty number: no number appears on the sheet, and the pin list
    // still gets GND. As Sym is used and not NetSym, both labels have to be hidden by hand.
    TSymbolDef gnd = Sym("Masse", "GND", "",
                         {Ln({{100, 0}, {100, 60}}), Ln({{50, 60}, {150, 60}}), Ln({{70, 80}, {130, 80}}),
                          Ln({{90, 100}, {110, 100}}), Pin(100, 0, L::Down, "", "GND"), Ref(0, -95), Val(0, -60)});
    gnd.ValueShown = false;
    gnd.DesignatorShown = false;
    return {
        big(Sym("Widerstand", "R", "10k",
                Join({{Ln({{0, 50}, {50, 50}}), Box(50, 30, 150, 70), Ln({{150, 50}, {200, 50}})}, pins, labels}))),
        big(Sym("Kondensator", "C", "100n",
                Join({{Ln({{0, 50}, {90, 50}}), Ln({{90, 10}, {90, 90}}), Ln({{110, 10}, {110, 90}}),
                       Ln({{110, 50}, {200, 50}})},
                      pins, labels}))),
        big(Sym("Diode", "D", "1N4148", Join({diode, diodePins, labels}))),
        big(Sym("Spule", "L", "10u",
                Join({{Ln({{0, 50}, {40, 50}}), Box(40, 35, 160, 65), Ln({{40, 35}, {160, 35}}),
                       Ln({{160, 50}, {200, 50}})},
                      pins, labels}))),
        big(gnd),
        big(Sym("Leuchtdiode", "LED", "rot",
                Join({diode,
                      {Circle(100, 50, 60), Ln({{120, 0}, {150, -30}}), Ln({{140, 5}, {170, -25}})},
                      diodePins, labels}))),
    };
}

// ---- passive parts

std::vector<TShape> ResistorBody() { return Join({Leads(40, 110), {Box(40, -15, 110, 15)}}); }
std::vector<TShape> CapacitorBody()
{
    return Join({Leads(65, 85), {Ln({{65, -25}, {65, 25}}), Ln({{85, -25}, {85, 25}})}});
}
// The wiper of a potentiometer, its arrow touching the body from below.
std::vector<TShape> Wiper() { return {Arrow({{75, 75}, {75, 17}}, 3)}; }
std::vector<TShape> PotPins()
{
    // The wiper's pin sits where the line drawn by Wiper begins, so the two have to move together.
    // The body spans 40 to 110, which makes 75 its middle.
    return {Pin(0, 0, L::Right, "1"), Pin(75, 75, L::Up, "2"), Pin(150, 0, L::Left, "3")};
}

std::vector<TSymbolDef> PassiveSymbols()
{
    // Four half turns for a winding; Up bulges upwards, Right to the right.
    auto windingLevel = [](float X0) {
        // Centres are 20 apart with a radius of 10, so the arcs touch. From X0 = 35 they lie at
        // 45, 65, 85 and 105 and cover 35 to 115, exactly the gap between the coil's two leads.
        std::vector<TShape> s;
        for (int i = 0; i < 4; ++i) s.push_back(Arc(X0 + 10 + 20 * i, 0, 10, 0, 180));
        return s;
    };
    auto windingUpright = [](float X, bool Right) {
        // The centres at y 20, 40, 60 and 80 cover 10 to 90, the gap between the bent leads of the
        // transformer. For a bulge to the right the start, 270, is larger than the end, 90: the
        // arc runs through 0.
        std::vector<TShape> s;
        for (int i = 0; i < 4; ++i) s.push_back(Arc(X, 20 + 20 * i, 10, Right ? 270 : 90, Right ? 90 : 270));
        return s;
    };
    // Each of these symbols lists its pin at (0, 0) first and is inserted there. The trimmer's
    // short bar is centred on the end of the slanting line, (100, -30), and square to it: the
    // directions (50, -60) and (12.2, 10.2) give 610 - 612, nearly 0. The transformer's core lines
    // at 70 and 80 keep 10 clear of the windings, which reach 60 and 90.
    return {
        Sym("Widerstand", "R", "10k", Join({ResistorBody(), Pins12(), Labels(-50, 20)})),
        Sym("Potentiometer", "P", "10k", Join({ResistorBody(), Wiper(), PotPins(), {Ref(40, -50), Val(95, 25)}})),
        // The preset's mark: a slanting line ending in a short bar.
        Sym("Trimmer", "P", "10k",
            Join({ResistorBody(), Wiper(),
                  {Ln({{50, 30}, {100, -30}}, 2), Ln({{93.9f, -35.1f}, {106.1f, -24.9f}}, 2)}, PotPins(),
                  {Ref(0, -50), Val(95, 25)}})),
        Sym("Kondensator", "C", "100n", Join({CapacitorBody(), Pins12(), Labels()})),
        Sym("Elko", "C", "10µ",
            Join({Leads(60, 90),
                  {Box(60, -25, 70, 25), SolidBox(80, -25, 90, 25), Txt(48, -36, "+", 20, 'c')},
                  Pins12("+", "-"), {Ref(70, -62), Val(40, 35)}})),
        Sym("Drehko", "C", "500p",
            Join({CapacitorBody(), {Arrow({{45, 35}, {105, -35}}, 2)}, Pins12(), {Ref(0, -55), Val(110, 20)}})),
        Sym("Spule", "L", "10µ", Join({{Ln({{0, 0}, {35, 0}}), Ln({{115, 0}, {150, 0}})}, windingLevel(35), Pins12(),
                                       Labels(-50, 20)})),
        Sym("Transformator", "TR", "",
            Join({{Ln({{0, 0}, {50, 0}, {50, 10}}), Ln({{50, 90}, {50, 100}, {0, 100}}),
                   Ln({{150, 0}, {100, 0}, {100, 10}}), Ln({{100, 90}, {100, 100}, {150, 100}}),
                   Ln({{70, -5}, {70, 105}}), Ln({{80, -5}, {80, 105}})},
                  windingUpright(50, true), windingUpright(100, false),
                  {Pin(0, 0, L::Right, "1"), Pin(0, 100, L::Right, "2"), Pin(150, 0, L::Left, "3"),
                   Pin(150, 100, L::Left, "4"), Ref(40, -50), Val(40, 110)}})),
        Sym("Quarz", "Q", "16MHz",
            Join({Leads(55, 95),
                  {Ln({{55, -25}, {55, 25}}), Box(65, -30, 85, 30), Ln({{95, -25}, {95, 25}})}, Pins12(),
                  Labels(-65, 38)})),
        Sym("Sicherung", "F", "1A", Join({{Ln({{0, 0}, {150, 0}}), Box(40, -15, 110, 15)}, Pins12(), Labels(-50, 20)})),
    };
}

// ---- semiconductors

std::vector<TShape> DiodeBody() { return Join({Leads(50, 90), {Solid({{50, -20}, {50, 20}, {90, 0}})}}); }
// Cathode 1 on the right, anode 2 on the left.
std::vector<TShape> DiodePins() { return {Pin(150, 0, L::Left, "1", "K"), Pin(0, 0, L::Right, "2", "A")}; }

// A diode on the line from A (anode side) to B, centred between them.
std::vector<TShape> DiodeOn(TFloatPoint A, TFloatPoint B, float S)
{
    // A and B must differ, as the direction is divided by their distance. (ux, uy) points from A
    // to B and (nx, ny) is square to it, so the same formulas serve a line at any angle.
    const float dx = B.X - A.X, dy = B.Y - A.Y, len = std::sqrt(dx * dx + dy * dy);
    const float ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
    const TFloatPoint m((A.X + B.X) / 2, (A.Y + B.Y) / 2);
    // S is half the length and half the width of the triangle. From (50, 0) to (100, -50) with S
    // 10 the middle is (75, -25), the base centre about (67.9, -17.9) and the tip about (82.1,
    // -32.1), where the cathode's bar crosses.
    const TFloatPoint base(m.X - ux * S, m.Y - uy * S), tip(m.X + ux * S, m.Y + uy * S);
    return {Solid({{base.X + nx * S, base.Y + ny * S}, {base.X - nx * S, base.Y - ny * S}, tip}),
            Ln({{tip.X + nx * S, tip.Y + ny * S}, {tip.X - nx * S, tip.Y - ny * S}})};
}

// Transistors in a circle, the base or gate coming from the left.
std::vector<TShape> Bipolar(bool Npn)
{
    std::vector<TShape> s = {Circle(80, 0, 45), Ln({{0, 0}, {55, 0}}), Ln({{55, -25}, {55, 25}})};
    if (Npn) {
        // An arrowhead sits at the last point of its line, so the order of the points tells the
        // types apart: here the emitter line runs out from the bar, for PNP it runs in. The
        // collector is listed first in both, which puts the insertion point at (100, -75) for NPN
        // and at (100, 75) for PNP.
        Add(s, {Ln({{55, -12}, {100, -40}, {100, -75}}), Arrow({{55, 12}, {100, 40}}, 3), Ln({{100, 40}, {100, 75}}),
                Pin(100, -75, L::Down, "1", "C"), Pin(0, 0, L::Right, "2", "B"), Pin(100, 75, L::Up, "3", "E")});
    } else {
        Add(s, {Arrow({{100, -40}, {55, -12}}, 3), Ln({{100, -40}, {100, -75}}), Ln({{55, 12}, {100, 40}, {100, 75}}),
                Pin(100, 75, L::Up, "1", "C"), Pin(0, 0, L::Right, "2", "B"), Pin(100, -75, L::Down, "3", "E")});
    }
    Add(s, {Ref(135, -30), Val(135, 3)});
    return s;
}

// An enhancement MOSFET: N with the drain above, P with the source above.
std::vector<TShape> Mosfet(bool NChannel)
{
    // Multiplying y by d mirrors drain, source and gate lead together. For an N channel d is -1:
    // the drain ends at y -75, the source at 75, and the gate lead lies at 25, on the source's
    // side.
    const float d = NChannel ? -1 : 1;   // the drain's side
    std::vector<TShape> s = {Circle(80, 0, 45),
                             Ln({{0, -25 * d}, {45, -25 * d}}),
                             Ln({{45, -25}, {45, 25}}),
                             Ln({{60, -30}, {60, -15}}),
                             Ln({{60, -7}, {60, 7}}),
                             Ln({{60, 15}, {60, 30}}),
                             Ln({{60, 22 * d}, {100, 22 * d}, {100, 75 * d}}),
                             Ln({{60, -22 * d}, {100, -22 * d}, {100, -75 * d}}),
                             Ln({{100, 0}, {100, -22 * d}})};
    // The inner arrow points at the channel for N and away from it for P. Its tip stops 2 short of
    // the line it points at: 62 against 60, and 98 against 100.
    s.push_back(NChannel ? Arrow({{100, 0}, {62, 0}}, 2) : Arrow({{62, 0}, {98, 0}}, 2));
    Add(s, {Pin(100, 75 * d, NChannel ? L::Down : L::Up, "1", "D"), Pin(0, -25 * d, L::Right, "2", "G"),
            Pin(100, -75 * d, NChannel ? L::Up : L::Down, "3", "S"), Ref(135, -30), Val(135, 3)});
    return s;
}

std::vector<TSymbolDef> SemiconductorSymbols()
{
    // For parts whose gate lead leaves downwards: both texts go above, out of the way of that
    // lead.
    auto aboveBoth = [] { return std::vector<TShape>{Ref(40, -90), Val(40, -60)}; };
    // The bridge: minus left, plus right, the alternating inputs above and below.
    const TFloatPoint l(50, 0), t(100, -50), r(150, 0), b(100, 50);
    std::vector<TShape> bridge = {Ln({l, t, r, b, l}), Ln({{100, -50}, {100, -75}}), Ln({{100, 50}, {100, 75}}),
                                  Ln({{150, 0}, {175, 0}}), Ln({{50, 0}, {25, 0}})};
    // Each pair runs from anode to cathode. All four lead away from l and towards r, so inside the
    // bridge current flows from minus to plus, whichever input is the higher one.
    for (auto [a, c] : {std::pair{l, t}, std::pair{t, r}, std::pair{l, b}, std::pair{b, r}}) Add(bridge, DiodeOn(a, c, 10));
    Add(bridge, {Pin(175, 0, L::Left, "1", "+"), Pin(100, -75, L::Down, "2", "~"), Pin(100, 75, L::Up, "3", "~"),
                 Pin(25, 0, L::Right, "4", "-"), Ref(125, -75), Val(125, 50)});
    // The diode types share DiodeBody and DiodePins and differ in the stroke at the tip, x 90.
    // With the cathode listed first they are inserted at the right end, (150, 0), as is the
    // thyristor. The rays of the light emitting diode rise to -42, so its labels stand below the
    // body.
    return {
        Sym("Diode", "D", "1N4148", Join({DiodeBody(), {Ln({{90, -20}, {90, 20}})}, DiodePins(), Labels(-55, 30)})),
        Sym("Z-Diode", "D", "5V1",
            Join({DiodeBody(), {Ln({{82, -26}, {90, -20}, {90, 20}, {98, 26}})}, DiodePins(), Labels(-60, 33)})),
        Sym("Schottky-Diode", "D", "BAT43",
            Join({DiodeBody(), {Ln({{98, -14}, {98, -20}, {90, -20}, {90, 20}, {82, 20}, {82, 14}})}, DiodePins(),
                  Labels(-55, 30)})),
        Sym("Leuchtdiode", "LED", "rot",
            Join({DiodeBody(),
                  {Ln({{90, -20}, {90, 20}}), Arrow({{62, -22}, {82, -42}}, 2, 0), Arrow({{76, -22}, {96, -42}}, 2, 0)},
                  DiodePins(), {Ref(40, 28), Val(40, 55)}})),
        Sym("Gleichrichter", "B", "B80C1500", bridge),
        Sym("NPN-Transistor", "T", "BC547", Bipolar(true)),
        Sym("PNP-Transistor", "T", "BC557", Bipolar(false)),
        Sym("N-MOSFET", "T", "BS170", Mosfet(true)),
        Sym("P-MOSFET", "T", "BS250", Mosfet(false)),
        Sym("N-Kanal-JFET", "T", "BF245",
            {Circle(80, 0, 45), Ln({{60, -30}, {60, 30}}), Ln({{60, -20}, {100, -20}, {100, -75}}),
             Ln({{60, 20}, {100, 20}, {100, 75}}), Arrow({{0, 0}, {58, 0}}, 3), Pin(100, -75, L::Down, "1", "D"),
             Pin(100, 75, L::Up, "2", "S"), Pin(0, 0, L::Right, "3", "G"), Ref(135, -30), Val(135, 3)}),
        Sym("Thyristor", "TH", "TIC106",
            Join({DiodeBody(), {Ln({{90, -20}, {90, 20}}), Ln({{90, 12}, {100, 30}, {100, 50}})},
                  {Pin(150, 0, L::Left, "1", "K"), Pin(0, 0, L::Right, "2", "A"), Pin(100, 50, L::Up, "3", "G")},
                  aboveBoth()})),
        Sym("Triac", "TRI", "BT136",
            Join({Leads(55, 95),
                  {Ln({{55, -25}, {55, 25}}), Ln({{95, -25}, {95, 25}}), Solid({{55, -22}, {55, -2}, {95, -12}}),
                   Solid({{95, 2}, {95, 22}, {55, 12}}), Ln({{55, 18}, {75, 35}, {75, 50}})},
                  {Pin(0, 0, L::Right, "1", "MT1"), Pin(150, 0, L::Left, "2", "MT2"), Pin(75, 50, L::Up, "3", "G")},
                  aboveBoth()})),
        Sym("Optokoppler", "OK", "PC817",
            {Box(25, -75, 175, 75, 2), Ln({{0, -50}, {50, -50}, {50, -20}}), Solid({{35, -20}, {65, -20}, {50, 5}}),
             Ln({{35, 5}, {65, 5}}), Ln({{50, 5}, {50, 50}, {0, 50}}), Arrow({{72, -15}, {100, -15}}, 2, 0),
             Arrow({{72, 5}, {100, 5}}, 2, 0), Ln({{115, -25}, {115, 25}}),
             Ln({{115, -10}, {150, -35}, {150, -50}, {200, -50}}), Arrow({{115, 10}, {150, 35}}, 3),
             Ln({{150, 35}, {150, 50}, {200, 50}}), Pin(0, -50, L::Right, "1", "A"), Pin(0, 50, L::Right, "2", "K"),
             Pin(200, 50, L::Left, "3", "E"), Pin(200, -50, L::Left, "4", "C"), Ref(25, -110), Val(25, 80)}),
    };
}

// ---- integrated circuits

// The amplifier box: inputs at the left, output right, supplies above and below.
std::vector<TShape> AmplifierBox(bool Infinity)
{
    // Draws no pins, because their numbers differ between the parts that use the box. A caller has
    // to put them on the lead ends: (0, -25) for the inverting input, (0, 25) for the other, (200,
    // 0) for the output, (100, -75) and (100, 75) for the supplies.
    std::vector<TShape> s = {Box(50, -50, 150, 50),
                             Ln({{0, -25}, {50, -25}}),
                             Ln({{0, 25}, {50, 25}}),
                             Ln({{150, 0}, {200, 0}}),
                             Ln({{100, -50}, {100, -75}}),
                             Ln({{100, 50}, {100, 75}}),
                             Outline({{78, -40}, {78, -20}, {98, -30}}, 2),
                             Txt(62, -25, "–", 20, 'c'),
                             Txt(62, 25, "+", 20, 'c')};
    // Two circles of radius 5 with centres 10 apart touch at x 114 and form the infinity sign,
    // right of the triangle whose tip is at 98.
    if (Infinity) Add(s, {Circle(109, -30, 5, 2), Circle(119, -30, 5, 2)});
    Add(s, {Ref(125, -80), Val(125, 55)});
    return s;
}

// An IEC gate: a box with its qualifying symbol, two inputs (or one) and
// the output, inverted with a circle.
std::vector<TShape> Gate(std::vector<TShape> Qualifier, bool TwoInputs, bool Inverted, std::vector<TShape> Pins)
{
    // The pins passed in have to match the leads drawn here: inputs at (0, -25) and (0, 25), or
    // (0, 0) for a single one, and the output at (175, 0) in either case.
    std::vector<TShape> s = {Box(50, -50, 125, 50)};
    if (TwoInputs) Add(s, {Ln({{0, -25}, {50, -25}}), Ln({{0, 25}, {50, 25}})});
    else s.push_back(Ln({{0, 0}, {50, 0}}));
    // The circle of radius 6 around 131 touches the box at 125 and ends at 137, where the
    // shortened lead takes over. The outer end stays at 175, so inverted and plain gates are the
    // same size.
    if (Inverted) Add(s, {Circle(131, 0, 6), Ln({{137, 0}, {175, 0}})});
    else s.push_back(Ln({{125, 0}, {175, 0}}));
    Add(s, Qualifier);
    Add(s, Pins);
    Add(s, {Ref(50, -85), Val(50, 55)});
    return s;
}

std::vector<TShape> GatePins(const char* A, const char* B, const char* Y)
{
    // The inputs come before the output, so a gate using this list is inserted at input A. The NOR
    // gate, with its output on pin 1, and the inverter with its single input bring their own
    // lists.
    return {Pin(0, -25, L::Right, A, "A"), Pin(0, 25, L::Right, B, "B"), Pin(175, 0, L::Left, Y, "Y")};
}

std::vector<TShape> OrMark()
{
    // A wedge and a bar make up the greater-or-equal sign in front of the 1. Windows-1252 has no
    // such character, so it can't be part of the text.
    return {Ln({{76, -46}, {86, -41}, {76, -36}}, 2), Ln({{76, -32}, {86, -32}}, 2), Txt(89, -48, "1", 20)};
}

// A generic DIL box: pins 1 to n/2 down the left side, the rest up the right.
TSymbolDef DilBox(int Pins)
{
    // Pins has to be even, since the leads of both sides are drawn from half. With 14 pins half is
    // 7, the last lead lies at y 150 and the box ends one pitch of 25 below it, at 175.
    const int half = Pins / 2;
    std::vector<TShape> s = {Box(50, -25, 150, half * 25.0f), Arc(100, -25, 10, 180, 360)};
    for (int i = 0; i < half; ++i) s.push_back(Ln({{0, i * 25.0f}, {50, i * 25.0f}}));
    for (int i = 0; i < half; ++i) s.push_back(Ln({{150, i * 25.0f}, {200, i * 25.0f}}));
    for (int n = 1; n <= Pins; ++n) {
        const bool left = n <= half;
        // Runs down the left side and back up the right. With 14 pins, 7 lies at 6 * 25 = 150, 8
        // opposite it at (14 - 8) * 25 = 150, and 14 at 0, opposite pin 1.
        const float y = left ? (n - 1) * 25.0f : (Pins - n) * 25.0f;
        s.push_back(Pin(left ? 0 : 200, y, left ? L::Right : L::Left, std::to_string(n)));
    }
    Add(s, {Ref(50, -60), Val(50, half * 25.0f + 5)});
    TSymbolDef d = Sym("IC DIL-" + std::to_string(Pins), "IC", "", s);
    d.AskValue = true;
    return d;
}

std::vector<TSymbolDef> IcSymbols()
{
    std::vector<TShape> timer = {Box(50, -75, 225, 75)};
    for (float y : {-50.0f, 0.0f, 50.0f}) timer.push_back(Ln({{0, y}, {50, y}}));
    // Each function is written twice, as text inside the box and as the pin's name, and both have
    // to be changed together. Pins are listed by number but leads by side, so a moved pin needs
    // its lead looked up: pin 1 at (125, 100) ends the left one of the two lower leads.
    Add(timer, {Ln({{225, 0}, {275, 0}}), Ln({{125, -75}, {125, -100}}), Ln({{175, -75}, {175, -100}}),
                Ln({{125, 75}, {125, 100}}), Ln({{175, 75}, {175, 100}}), Txt(55, -59, "DIS", 16), Txt(55, -9, "THR", 16),
                Txt(55, 41, "TRIG", 16), Txt(220, -9, "OUT", 16, 'r'), Txt(125, -62, "VCC", 16, 'c'),
                Txt(175, -62, "R", 16, 'c'), Txt(125, 62, "GND", 16, 'c'), Txt(175, 62, "CV", 16, 'c'),
                Pin(125, 100, L::Up, "1", "GND"), Pin(0, 50, L::Right, "2", "TRIG"), Pin(275, 0, L::Left, "3", "OUT"),
                Pin(175, -100, L::Down, "4", "R"), Pin(175, 100, L::Up, "5", "CV"), Pin(0, 0, L::Right, "6", "THR"),
                Pin(0, -50, L::Right, "7", "DIS"), Pin(125, -100, L::Down, "8", "VCC"), Ref(50, -135), Val(50, 110)});
    // The first pin listed is the insertion point: input 2 at (0, -25) for the operational
    // amplifier, which has no pin 1 here, but the output at (200, 0) for the comparator.
    std::vector<TSymbolDef> out = {
        Sym("OPV", "IC", "TL071",
            Join({AmplifierBox(true),
                  {Pin(0, -25, L::Right, "2", "IN-"), Pin(0, 25, L::Right, "3", "IN+"), Pin(100, 75, L::Up, "4", "V-"),
                   Pin(200, 0, L::Left, "6", "OUT"), Pin(100, -75, L::Down, "7", "V+")}})),
        Sym("Komparator", "IC", "LM393",
            Join({AmplifierBox(false),
                  {Pin(200, 0, L::Left, "1", "OUT"), Pin(0, -25, L::Right, "2", "IN-"), Pin(0, 25, L::Right, "3", "IN+"),
                   Pin(100, 75, L::Up, "4", "GND"), Pin(100, -75, L::Down, "8", "V+")}})),
        Sym("Spg.-Regler", "IC", "7805",
            {Box(50, -25, 150, 50), Ln({{0, 0}, {50, 0}}), Ln({{150, 0}, {200, 0}}), Ln({{100, 50}, {100, 75}}),
             Txt(55, -10, "IN", 18), Txt(145, -10, "OUT", 18, 'r'), Txt(100, 36, "GND", 18, 'c'),
             Pin(0, 0, L::Right, "1", "IN"), Pin(100, 75, L::Up, "2", "GND"), Pin(200, 0, L::Left, "3", "OUT"),
             Ref(50, -85), Val(50, -55)}),
        Sym("Timer 555", "IC", "NE555", timer),
        Sym("UND-Gatter", "IC", "74HC08", Gate({Txt(87.5f, -38, "&", 20, 'c')}, true, false, GatePins("1", "2", "3"))),
        Sym("ODER-Gatter", "IC", "74HC32", Gate(OrMark(), true, false, GatePins("1", "2", "3"))),
        Sym("NAND-Gatter", "IC", "74HC00", Gate({Txt(87.5f, -38, "&", 20, 'c')}, true, true, GatePins("1", "2", "3"))),
        Sym("NOR-Gatter", "IC", "74HC02",
            Gate(OrMark(), true, true,
                 {Pin(175, 0, L::Left, "1", "Y"), Pin(0, -25, L::Right, "2", "A"), Pin(0, 25, L::Right, "3", "B")})),
        Sym("XOR-Gatter", "IC", "74HC86", Gate({Txt(87.5f, -38, "=1", 20, 'c')}, true, false, GatePins("1", "2", "3"))),
        Sym("NICHT-Gatter", "IC", "74HC04",
            Gate({Txt(87.5f, -38, "1", 20, 'c')}, false, true,
                 {Pin(0, 0, L::Right, "1", "A"), Pin(175, 0, L::Left, "2", "Y")})),
    };
    for (int n : {8, 14, 16, 18, 20, 24, 28, 40}) out.push_back(DilBox(n));
    return out;
}

// ---- electromechanics

std::vector<TShape> Actuator(float FromY)
{
    // FromY is where the rod meets the contact blade at x 75. The blade of the push button rises
    // from (50, 0) to (100, -28), so halfway along it is at -14, the value passed for it.
    return {Ln({{75, FromY}, {75, -50}}, 2), Ln({{63, -44}, {63, -50}, {87, -50}, {87, -44}}, 2)};
}

// A pin header drawn as a strip with its leads to the left (and right).
TSymbolDef Connector(int Rows, int Columns)
{
    std::vector<TShape> s;
    // The y of the last row: with 5 rows it is 100, and the strip reaches from -15 to 115.
    const float bottom = (Rows - 1) * 25.0f;
    s.push_back(Box(50, -15, Columns == 1 ? 80 : 100, bottom + 15));
    for (int i = 0; i < Rows; ++i) {
        s.push_back(Ln({{0, i * 25.0f}, {50, i * 25.0f}}));
        if (Columns == 2) s.push_back(Ln({{100, i * 25.0f}, {150, i * 25.0f}}));
    }
    for (int n = 1; n <= Rows * Columns; ++n) {
        // Two columns are numbered row by row, odd left and even right: n = 4 gives row 3 / 2 = 1
        // on the right, at (150, 25). Columns has to be 1 or 2.
        const int row = Columns == 1 ? n - 1 : (n - 1) / 2;
        const bool right = Columns == 2 && n % 2 == 0;
        s.push_back(Pin(right ? 150 : 0, row * 25.0f, right ? L::Left : L::Right, std::to_string(n)));
    }
    Add(s, {Ref(50, -45), Val(50, bottom + 20)});
    return Sym("Stecker " + std::to_string(Columns) + "x" + std::to_string(Rows), "X", "", s);
}

std::vector<TSymbolDef> ElectromechanicalSymbols()
{
    // The relay's blade runs from (175, 25) to (152, -22), next to contact 12. At y 0 its x is 175
    // - 23 * 25 / 47, about 163, and there the line from the coil ends, so moving the blade means
    // moving that end too. The labels are right-aligned at x 20, left of the coil box that starts
    // at 25.
    std::vector<TSymbolDef> out = {
        Sym("Schalter", "S", "",
            Join({Leads(50, 100), {Ln({{50, 0}, {100, -28}}), Ln({{100, 0}, {100, -12}})}, Pins12(), Labels(-65, 20)})),
        Sym("Umschalter", "S", "",
            {Ln({{0, 0}, {50, 0}}), Ln({{50, 0}, {102, -22}}), Ln({{100, -25}, {150, -25}}),
             Ln({{100, 25}, {150, 25}}), Ln({{100, 25}, {100, 15}}), Pin(0, 0, L::Right, "1"),
             Pin(150, -25, L::Left, "2"), Pin(150, 25, L::Left, "3"), Ref(40, -65), Val(40, 35)}),
        Sym("Taster", "S", "",
            Join({Leads(50, 100), {Ln({{50, 0}, {100, -28}}), Ln({{100, 0}, {100, -12}})}, Actuator(-14), Pins12(),
                  {Ref(100, -60), Val(40, 20)}})),
        Sym("Taster (Öffner)", "S", "",
            Join({{Ln({{0, 0}, {50, 0}}), Ln({{150, 0}, {100, 0}, {100, -15}}), Ln({{50, 0}, {108, -14}})},
                  Actuator(-7), Pins12(), {Ref(100, -60), Val(40, 20)}})),
        Sym("Relais", "K", "12V",
            {Box(25, -25, 75, 25), Ln({{50, -75}, {50, -25}}), Ln({{50, 25}, {50, 75}}), Ln({{175, 75}, {175, 25}}),
             Ln({{175, 25}, {152, -22}}), Ln({{150, -75}, {150, -25}}), Ln({{200, -75}, {200, -25}, {190, -25}}),
             Ln({{75, 0}, {163, 0}}, 2), Pin(50, -75, L::Down, "A1"), Pin(50, 75, L::Up, "A2"),
             Pin(175, 75, L::Up, "11"), Pin(150, -75, L::Down, "12"), Pin(200, -75, L::Down, "14"),
             Ref(20, -20, 'r'), Val(20, 5, 'r')}),
    };
    for (int n = 2; n <= 10; ++n) out.push_back(Connector(n, 1));
    out.push_back(Connector(5, 2));
    // The temporary vector lives until the loop ends, and the non-const reference lets each symbol
    // be moved out of it. The lamp's cross ends on its circle of radius 25: 25 * 0.707 is about
    // 17.7, so x runs from 75 - 17.7 = 57.3 to 92.7.
    for (TSymbolDef& d : std::vector<TSymbolDef>{
        Sym("Klinkenbuchse", "X", "3,5mm",
            {SolidBox(130, -70, 145, 25), Ln({{0, -50}, {95, -50}, {105, -40}, {115, -50}}),
             Ln({{0, 0}, {75, 0}, {85, 10}, {95, 0}}), Ln({{0, 50}, {137, 50}, {137, 25}}),
             Pin(0, -50, L::Right, "1", "T"), Pin(0, 0, L::Right, "2", "R"), Pin(0, 50, L::Right, "3", "S"),
             Ref(100, -100), Val(100, 60)}),
        Sym("Batterie", "BAT", "9V",
            Join({{Ln({{0, 0}, {65, 0}}), Ln({{65, -30}, {65, 30}}), SolidBox(82, -15, 88, 15), Ln({{85, 0}, {150, 0}}),
                   Txt(50, -38, "+", 20, 'c')},
                  Pins12("+", "-"), {Ref(75, -70), Val(40, 35)}})),
        Sym("Lampe", "LA", "12V",
            Join({Leads(50, 100),
                  {Circle(75, 0, 25), Ln({{57.3f, -17.7f}, {92.7f, 17.7f}}), Ln({{57.3f, 17.7f}, {92.7f, -17.7f}})},
                  Pins12(), Labels()})),
        Sym("Lautsprecher", "LS", "8 Ohm",
            {Ln({{0, -25}, {50, -25}}), Ln({{0, 25}, {50, 25}}), Box(50, -35, 70, 35),
             Outline({{70, -35}, {100, -65}, {100, 65}, {70, 35}}), Pin(0, -25, L::Right, "1"), Pin(0, 25, L::Right, "2"),
             Ref(110, -30), Val(110, 0)}),
        Sym("Motor", "M", "", Join({Leads(50, 100), {Circle(75, 0, 25), Txt(75, 0, "M", 25, 'c')}, Pins12(), Labels()})),
         })
        out.push_back(std::move(d));
    return out;
}

// ---- supply and signals

std::vector<TSymbolDef> SupplySymbols()
{
    // A fixed supply is described by its value, one that is asked for by a general name. The pin's
    // number is empty, so the value is the only text drawn, centred at y -63 above the arrow's tip
    // at -45.
    auto up = [](const char* Value, bool Ask) {
        return NetSym(Ask ? std::string("Versorgung") : std::string(Value), "PWR", Value,
                      {Arrow({{0, 0}, {0, -45}}, 3), Pin(0, 0, L::Up, "", Value), Val(0, -63, 'c')}, true, Ask);
    };
    // In each of the net symbols the pin's name equals the value, so a change to one needs the
    // same change to the other. The grounds hide their value and have no Val. The -12V symbol is
    // written out because up draws its arrow upwards.
    return {
        NetSym("Masse", "GND", "GND", {Ln({{0, 0}, {0, 25}}), SolidBox(-25, 25, 25, 31), Pin(0, 0, L::Down, "", "GND")},
               false, false),
        NetSym("Erde", "GND", "PE",
               {Ln({{0, 0}, {0, 25}}), Ln({{-25, 25}, {25, 25}}), Ln({{-16, 33}, {16, 33}}), Ln({{-7, 41}, {7, 41}}),
                Pin(0, 0, L::Down, "", "PE")},
               false, false),
        NetSym("Gehäusemasse", "GND", "GND",
               {Ln({{0, 0}, {0, 25}}), Ln({{-25, 25}, {25, 25}}), Ln({{-25, 25}, {-35, 40}}), Ln({{0, 25}, {-10, 40}}),
                Ln({{25, 25}, {15, 40}}), Pin(0, 0, L::Down, "", "GND")},
               false, false),
        up("+5V", false),
        up("+3,3V", false),
        up("+12V", false),
        NetSym("-12V", "PWR", "-12V", {Arrow({{0, 0}, {0, 45}}, 3), Pin(0, 0, L::Down, "", "-12V"), Val(0, 63, 'c')},
               true, false),
        up("+UB", true),
        NetSym("Netzname", "NET", "NET", {Ln({{0, 0}, {75, 0}}), Pin(0, 0, L::Right, "", "NET"), Val(5, -28)},
               true, true),
        NetSym("Eingang", "NET", "IN",
               {Outline({{0, -15}, {60, -15}, {75, 0}, {60, 15}, {0, 15}}, 2), Ln({{75, 0}, {100, 0}}),
                Pin(100, 0, L::Left, "", "IN"), Val(-5, -12, 'r')},
               true, true),
        NetSym("Ausgang", "NET", "OUT",
               {Ln({{0, 0}, {25, 0}}), Outline({{25, 0}, {40, -15}, {100, -15}, {100, 15}, {40, 15}}, 2),
                Pin(0, 0, L::Right, "", "OUT"), Val(105, -12)},
               true, true),
        [] {
            // Made with Sym and not NetSym, so the flags for designator and parts list keep their
            // defaults, and Ref gives the designator its place beside the circle.
            TSymbolDef d = Sym("Messpunkt", "TP", "",
                               {Ln({{0, 0}, {0, -25}}), Circle(0, -35, 10), Pin(0, 0, L::Up, "", "TP"), Ref(15, -58),
                                Val(15, -30)});
            return d;
        }(),
    };
}

} // namespace

std::vector<TPageDef> SymbolPages()
{
    return {
        {"LIB1.LIB", "Grundelemente", BasicSymbols()},
        {"LIB2.LIB", "Passive Bauelemente", PassiveSymbols()},
        {"LIB3.LIB", "Halbleiter", SemiconductorSymbols()},
        {"LIB4.LIB", "Integrierte Schaltungen", IcSymbols()},
        {"LIB5.LIB", "Elektromechanik", ElectromechanicalSymbols()},
        {"LIB6.LIB", "Versorgung und Signale", SupplySymbols()},
    };
}

} // namespace libgen
