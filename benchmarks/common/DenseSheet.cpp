/*
 * Builds schematic sheets whose content follows from the arguments and a seeded generator.
 * MakeDenseSheet scatters mixed elements over grid points, MakeSchematicSheet lays wired parts out
 * in cells, and MakeTextSheet makes texts alone; MakeDocumentSheet adds a group and a picture to a
 * schematic sheet. The helpers append an empty element to a list and fill it through the returned
 * reference. Each sheet passes one TRng through its helpers, so an added, dropped or moved draw
 * changes everything generated after it.
 */
#include "DenseSheet.h"

#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/ElementList.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/Kreis.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/PixelBitmap.h"
#include "schematic/objects/Polygon.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Holds one 64-bit counter and nothing else. Next steps it by a constant and scrambles a copy,
// with unsigned arithmetic that wraps, so the sequence depends on the seed alone and a seed of 0
// works too.
class TRng {
public:
    explicit TRng(std::uint64_t Seed) : FState(Seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Both bounds are included: Int(-8, 8) takes the remainder by 17, 0 to 16, and adds -8. Hi
    // must not be below Lo; Hi = Lo - 1 would divide by zero. Each call uses up exactly one Next.
    int Int(int Lo, int Hi) { return Lo + static_cast<int>(Next() % static_cast<std::uint64_t>(Hi - Lo + 1)); }
    // A point on the 2.5 mm grid of the sheet.
    TFloatPoint GridPoint(float W, float H)
    {
        // A width of 4200 gives 168 steps, so x is drawn from 1 to 167 steps, 25 to 4175, and
        // stays off both edges. Width and height must be at least 50, or the range is empty. Only
        // the point is bounded; a shape drawn from it may pass the edge.
        return TFloatPoint(static_cast<float>(Int(1, static_cast<int>(W / 25) - 1) * 25),
                           static_cast<float>(Int(1, static_cast<int>(H / 25) - 1) * 25));
    }

private:
    std::uint64_t FState;
};

// The list owns the new element. The reference points at the element itself and not at its slot in
// the list, so it stays good when the list grows.
template <typename T>
T& Add(TElementList& L)
{
    L.push_back(std::make_unique<T>());
    return static_cast<T&>(*L.back());
}

void SetPoints(TPointList& L, std::initializer_list<TFloatPoint> Pts)
{
    for (const TFloatPoint& p : Pts) L.Add(p);
}

TTextFont FontOf(const char* Name, int Height, Byte Style = 0)
{
    TTextFont f;
    f.Name = Name;
    f.Height = Height;
    f.Style = Style;
    return f;
}

// Font and text are set before the position. Turns of 0 takes the plain SetPosition, other values
// place the text by quadrant.
void PlaceText(TText& T, const AnsiString& S, const TTextFont& F, TFloatPoint At, int Turns)
{
    T.SetTextFont(S, F, F.Height, false);
    if (Turns) T.SetPositionQuadrant(At, Turns);
    else T.SetPosition(At);
}

// A two-lead component: a body rectangle, two leads with pins at their
// ends, designator and value.
void AddComponent(TElementList& L, TRng& R, TFloatPoint P, int Number)
{
    static const char* const prefixes[] = {"R", "C", "L", "D", "U"};
    static const char* const values[] = {"10k", "100n", "4k7", "1N4148", "22p", "LM358"};
    // Body and leads reach 75 to each side of P, and everything but the labels goes into the
    // symbol's children. Pin 1 is on the left, pin 2 on the right.
    auto& b = Add<TBauteil>(L);
    Add<TRechteck>(b.Symbol->Children).SetRect(TFloatRect(P.X - 40, P.Y - 15, P.X + 40, P.Y + 15));
    SetPoints(Add<TPolyline>(b.Symbol->Children).Points, {{P.X - 75, P.Y}, {P.X - 40, P.Y}});
    SetPoints(Add<TPolyline>(b.Symbol->Children).Points, {{P.X + 40, P.Y}, {P.X + 75, P.Y}});
    for (int k = 0; k < 2; ++k) {
        auto& pin = Add<TKontakt>(b.Symbol->Children);
        pin.PinName = std::to_string(k + 1);
        PlaceText(pin, pin.PinName, FontOf("Arial", 15), TFloatPoint(P.X + (k ? 45 : -60), P.Y - 25), 0);
    }
    // The prefix follows the number, not a draw: number 1 gives C, number 5 gives R. The value is
    // drawn independently, so a resistor may carry a diode's value.
    b.Prefix = prefixes[Number % 5];
    b.AutoNumber = 1;
    PlaceText(*b.DesignatorLabel, b.Prefix, FontOf("Arial", 25, 1), TFloatPoint(P.X - 30, P.Y - 50), 0);
    b.SetNumber(Number);
    PlaceText(*b.ValueLabel, values[R.Int(0, 5)], FontOf("Arial", 20), TFloatPoint(P.X - 30, P.Y + 20), 0);
}

} // namespace

TElementList MakeDenseSheet(int Count, std::uint64_t Seed, float Width, float Height)
{
    TRng r(Seed);
    TElementList l;
    // Count must not be negative here: the cast would turn it into a huge size to reserve.
    l.reserve(static_cast<size_t>(Count));
    int numbers = 0;
    for (int i = 0; i < Count; ++i) {
        const TFloatPoint p = r.GridPoint(Width, Height);
        // Out of every twenty elements: eight wires, three components, three
        // junction dots, two net labels, and one each of frame, circle,
        // polygon and curve.
        switch (i % 20) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: {
            auto& w = Add<TPolyline>(l);
            // Both offsets are drawn even when the wire has one leg, so its shape doesn't shift
            // the later draws. They run from -200 to 200 in steps of 25, and a 0 puts two points
            // of the wire on the same spot.
            const float dx = static_cast<float>(r.Int(-8, 8) * 25), dy = static_cast<float>(r.Int(-8, 8) * 25);
            if (i % 3 == 0) SetPoints(w.Points, {p, {p.X + dx, p.Y}, {p.X + dx, p.Y + dy}});
            else SetPoints(w.Points, {p, {p.X + dx, p.Y}});
            break;
        }
        // The number is shared by all prefixes, so the first five components are C1, L2, D3, U4
        // and R5 by prefix and number.
        case 8: case 9: case 10: AddComponent(l, r, p, ++numbers); break;
        case 11: case 12: case 13: Add<TLPunkt>(l).Centre = p; break;
        case 14: case 15: {
            static const char* const nets[] = {"GND", "VCC", "SDA", "SCL", "RESET", "CLK", "D0", "A12"};
            PlaceText(Add<TText>(l), nets[r.Int(0, 7)], FontOf("Arial", 25), p, 0);
            break;
        }
        case 16: Add<TRechteck>(l).SetRect(TFloatRect(p.X, p.Y, p.X + r.Int(4, 20) * 25, p.Y + r.Int(4, 12) * 25)); break;
        case 17: Add<TKreis>(l).SetRect(TFloatRect(p.X, p.Y, p.X + r.Int(2, 8) * 25, p.Y + r.Int(2, 8) * 25)); break;
        case 18: SetPoints(Add<TPolygon>(l).Points, {p, {p.X + 100, p.Y}, {p.X + 50, p.Y + 75}}); break;
        default:
            SetPoints(Add<TBezier>(l).Points, {p, {p.X + 50, p.Y - 50}, {p.X + 100, p.Y + 50}, {p.X + 150, p.Y}});
            break;
        }
    }
    return l;
}

namespace {

// One part of a drawn schematic: a body between leads whose outer ends
// are the pins; four-pin parts have two leads a side. Designator above the
// body, value below it, pin numbers over the leads.
void AddPart(TElementList& L, TRng& R, TFloatPoint C, bool FourPins, int Kind, int Number)
{
    // Kind picks both the prefix and the row of values, so it must be 0 to 4 and the two tables
    // must keep the same order. Four-pin parts take their names from chips instead.
    static const char* const prefixes[] = {"R", "C", "D", "L", "Q"};
    static const char* const values[][3] = {{"10k", "4k7", "100R"}, {"100n", "22p", "10u"},
                                            {"1N4148", "BAT54", "LED"}, {"10uH", "BLM18", "2u2"},
                                            {"BC847", "2N7002", "BSS84"}};
    static const char* const chips[] = {"LM358", "NE555", "74HC00", "TL431"};
    auto& b = Add<TBauteil>(L);
    const float half = FourPins ? 35 : 10;
    Add<TRechteck>(b.Symbol->Children).SetRect(TFloatRect(C.X - 25, C.Y - half, C.X + 25, C.Y + half));
    // A two-pin part uses the first row only, on the centre line. A four-pin part has rows 25
    // above and below it, numbered left to right, then down: 1 and 2 on top, 3 and 4 below.
    const float rows[2] = {FourPins ? C.Y - 25 : C.Y, C.Y + 25};
    int pin = 0;
    for (int row = 0; row < (FourPins ? 2 : 1); ++row)
        for (int side = 0; side < 2; ++side) {
            // The outer ends lie 50 from the centre. MakeSchematicSheet starts its wires at the
            // same distance, so change both together.
            const float y = rows[row], inner = side ? C.X + 25 : C.X - 25, outer = side ? C.X + 50 : C.X - 50;
            SetPoints(Add<TPolyline>(b.Symbol->Children).Points, {{outer, y}, {inner, y}});
            auto& k = Add<TKontakt>(b.Symbol->Children);
            k.PinName = std::to_string(++pin);
            PlaceText(k, k.PinName, FontOf("Arial", 12), TFloatPoint(side ? C.X + 30 : C.X - 45, y - 14), 0);
        }
    b.Prefix = FourPins ? "U" : prefixes[Kind];
    b.AutoNumber = 1;
    PlaceText(*b.DesignatorLabel, b.Prefix, FontOf("Arial", 20, 1), TFloatPoint(C.X - 25, C.Y - half - 22), 0);
    b.SetNumber(Number);
    // Either branch makes one draw, so the pin count doesn't shift the random sequence for the
    // cells that follow.
    PlaceText(*b.ValueLabel, FourPins ? chips[R.Int(0, 3)] : values[Kind][R.Int(0, 2)], FontOf("Arial", 16),
              TFloatPoint(C.X - 25, C.Y + half + 2), 0);
}

} // namespace

TElementList MakeSchematicSheet(int Count, std::uint64_t Seed, float Width, float Height)
{
    static const char* const nets[] = {"GND", "VCC", "+3V3", "SDA", "SCL", "RESET", "CLK", "MISO", "MOSI", "EN"};
    static const char* const notes[] = {"DNP", "Rev. C", "see note 3", "3V3 only", "close to U1"};
    TRng r(Seed);
    TElementList l;
    l.reserve(static_cast<size_t>(std::max(0, Count)));
    // Six top-level elements a cell, laid out in a grid of cells that
    // fills the sheet inside a margin, on the 2.5 mm grid.
    const int cells = std::max(1, (Count + 5) / 6);
    // Weighting by the sheet's proportions keeps cells about square. 5000 elements on 5940 x 4200
    // need 834 cells: the root of 834 * 1.414 is 34.3, so 34 columns and, rounded up, 25 rows.
    const int cols = std::max(1, static_cast<int>(std::lround(std::sqrt(cells * Width / Height))));
    const int rowsOfCells = (cells + cols - 1) / cols;
    constexpr float margin = 100;
    auto cellSize = [](float Span, int N) {
        // Rounds down to the grid so that cell corners stay on it: 5740 / 34 is 168.8, which
        // becomes 150. The floor of 150 leaves room for a part and its wires, so with very many
        // cells the grid outgrows the sheet.
        return std::max(150.0f, std::floor((Span - 2 * margin) / static_cast<float>(N) / 25) * 25);
    };
    const float cw = cellSize(Width, cols), ch = cellSize(Height, rowsOfCells);
    // One counter per kind and a sixth for four-pin parts, so each prefix counts from 1 by itself.
    int numbers[6] = {};
    // Asked before each cell and between its elements, so the list ends at exactly Count even
    // within a cell: 8 elements are one whole cell plus the part and first wire of the next. A
    // Count of 0 or less gives an empty list.
    auto full = [&] { return static_cast<int>(l.size()) >= Count; };
    for (int i = 0; i < cells && !full(); ++i) {
        const float x0 = margin + static_cast<float>(i % cols) * cw;
        const float y0 = margin + static_cast<float>(i / cols) * ch;
        // With cells of 150 the centre lands 75 right and 50 down from the corner, and the rail
        // 125 down.
        const TFloatPoint c(x0 + std::round(cw / 2 / 25) * 25, y0 + std::round(ch * 0.35f / 25) * 25);
        const float rail = y0 + ch - 25;
        const bool four = i % 7 == 3;
        const int kind = r.Int(0, 4);
        AddPart(l, r, c, four, kind, ++numbers[four ? 5 : kind]);
        if (full()) break;
        // To the next cell's first pin.
        SetPoints(Add<TPolyline>(l).Points, {{c.X + 50, c.Y}, {c.X + cw - 50, c.Y}});
        if (full()) break;
        // Down from the first pin to the rail, some with a jog.
        if (i % 3 == 0) SetPoints(Add<TPolyline>(l).Points, {{c.X - 50, c.Y}, {c.X - 50, rail}});
        else SetPoints(Add<TPolyline>(l).Points, {{c.X - 50, c.Y}, {x0, c.Y}, {x0, rail}});
        if (full()) break;
        // Spans the full cell width, so the rails of neighbouring cells in a row meet end to end.
        SetPoints(Add<TPolyline>(l).Points, {{x0, rail}, {x0 + cw, rail}});
        if (full()) break;
        // The dot must repeat the choice made for the wire above, since a straight wire meets the
        // rail at c.X - 50 and a jogged one at x0. Every fifth cell has a note in place of the
        // dot, which keeps six elements a cell.
        if (i % 5 != 4) {
            Add<TLPunkt>(l).Centre = i % 3 == 0 ? TFloatPoint(c.X - 50, rail) : TFloatPoint(x0, rail);
        } else {
            PlaceText(Add<TText>(l), notes[r.Int(0, 4)], FontOf("Courier New", 16), TFloatPoint(c.X + 5, rail + 3),
                      0);
        }
        if (full()) break;
        PlaceText(Add<TText>(l), nets[r.Int(0, 9)], FontOf("Arial", 16), TFloatPoint(c.X + 5, rail - 20), 0);
    }
    return l;
}

TElementList MakeDocumentSheet(int Count, std::uint64_t Seed, bool Jpeg)
{
    // Leaves room for the group and the picture, so the total is Count from 2 upwards; a smaller
    // Count still gives those two.
    TElementList l = MakeSchematicSheet(std::max(0, Count - 2), Seed);
    auto& g = Add<TGruppe>(l);
    // Twelve elements stop short of the full mix of twenty: eight wires, three components and one
    // junction dot. The shifted seed gives the group draws of its own.
    g.Children = MakeDenseSheet(12, Seed + 100, 600, 400);
    auto& p = Add<TPixelBitmap>(l);
    QImage image(24, 16, QImage::Format_RGB32);
    // Red reaches 230 and green 225, within a byte. qRgb keeps the low eight bits of blue, so seed
    // 7 gives 280, stored as 24.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 10, y * 15, static_cast<int>(Seed) * 40));
    p.Bitmap = image;
    p.IsJpeg = Jpeg ? 1 : 0;
    // 240 x 160 units for 24 x 16 pixels: ten units a pixel both ways, so the picture isn't
    // distorted.
    p.SetRect(TFloatRect(200, 200, 440, 360));
    return l;
}

TElementList MakeTextSheet(int Count, std::uint64_t Seed, float Width, float Height)
{
    // The split literal ends the hex escape before the C, which would otherwise be read as another
    // hex digit.
    static const char* const words[] = {"Net label", "GND", "Supply 3V3", "R12", "100n", "Title block text",
                                        "Rev. C", "Input filter", "\xB5" "C PORTB", "\xC4" "nderung 7"};
    static const char* const fonts[] = {"Arial", "Times New Roman", "Courier New"};
    TRng r(Seed);
    TElementList l;
    l.reserve(static_cast<size_t>(Count));
    for (int i = 0; i < Count; ++i) {
        // The first test wins where both hold, as at i = 38. Words and fonts cycle with i too;
        // only height and position are drawn.
        const Byte style = static_cast<Byte>(i % 7 == 3 ? 1 : i % 11 == 5 ? 2 : 0);
        PlaceText(Add<TText>(l), words[i % 10], FontOf(fonts[i % 3], 20 + 5 * r.Int(0, 6), style),
                  r.GridPoint(Width, Height), i % 9 == 4 ? 1 : 0);
    }
    return l;
}

QByteArray ElementListBytes(const TElementList& List)
{
    TMemoryStream s;
    WriteElementList(s, List);
    return s.Data();
}
