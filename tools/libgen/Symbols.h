#pragma once
// The symbol pages the schematic editor ships: each symbol a component
// drawn from a short list of shapes (lines, boxes, circles, arcs, texts)
// with its pins and the places of its two labels. Coordinates are world
// units (0.1 mm, y down); every pin end lies on the 2.5 mm grid, and the
// first pin of a symbol is its insertion point, so that a symbol dropped
// onto a sheet with that grid has all its pins on the grid.
#include "schematic/objects/Bauteil.h"
#include "schematic/sheet/Sheet.h"

#include <memory>
#include <string>
#include <vector>

namespace libgen {

// The grid every pin end of a symbol lies on, and the component editor's
// grid for the shipped symbols.
constexpr int SymbolGrid = 25;

enum class TShapeKind { Line, Polygon, Box, Circle, Arc, Text, Pin, Designator, Value };

// Where a pin's lead runs from the pin's end into the symbol: the pin's
// number is written beside the lead, near its end.
enum class TLead { Right, Left, Down, Up };

struct TShape {
    TShapeKind Kind = TShapeKind::Line;
    std::vector<TFloatPoint> Points;   // lines and polygons; boxes two corners; the rest one point
    float Radius = 0;                  // circles and arcs
    float Start = 0, End = 0;          // arcs: degrees, counter-clockwise on the screen
    int Width = 3;                     // line width, world units
    bool Filled = false;               // polygons, boxes and circles filled in the line colour
    Byte EndArrow = 0;                 // line end style at the last point (2 filled arrow)
    int ArrowSize = 1;                 // 0 small, 1 medium
    std::string Text;                  // texts; a pin's shown number
    std::string Name;                  // a pin's name
    int Height = 0;                    // texts; 0 takes the symbol's text height
    char Align = 'l';                  // 'l' top-left at the point, 'r' top-right, 'c' centred on it
    TLead Lead = TLead::Right;         // pins
};

// ---- shapes
TShape Ln(std::vector<TFloatPoint> Points, int Width = 3);
// A line ending in a filled arrow head at its last point.
TShape Arrow(std::vector<TFloatPoint> Points, int Width = 2, int Size = 1);
TShape Outline(std::vector<TFloatPoint> Points, int Width = 3);
TShape Solid(std::vector<TFloatPoint> Points, int Width = 1);
TShape Box(float X1, float Y1, float X2, float Y2, int Width = 3);
TShape SolidBox(float X1, float Y1, float X2, float Y2);
TShape Circle(float X, float Y, float R, int Width = 3);
TShape Disc(float X, float Y, float R);
TShape Arc(float X, float Y, float R, float StartDeg, float EndDeg, int Width = 3);
TShape Txt(float X, float Y, std::string Text, int Height = 0, char Align = 'l');
// A pin whose lead ends at (X, Y); Number is what the sheet shows there,
// Name the pin's name (the number again where the part names none).
TShape Pin(float X, float Y, TLead Lead, std::string Number, std::string Name = std::string());
// Where the designator and value labels go (top-left, or top-right with 'r').
TShape Ref(float X, float Y, char Align = 'l');
TShape Val(float X, float Y, char Align = 'l');

// Appends Shapes to Into.
void Add(std::vector<TShape>& Into, const std::vector<TShape>& Shapes);

struct TSymbolDef {
    std::string Description;   // the caption in the library
    std::string Prefix;        // designator prefix
    std::string Value;         // the value a new part starts with
    std::vector<TShape> Shapes;
    bool ValueShown = true;
    bool DesignatorShown = true;
    bool InPartsList = true;
    bool AskValue = false;
    int LabelHeight = 25;      // the designator and value labels
    int TextHeight = 20;       // texts inside the symbol
    int PinHeight = 18;        // pin numbers
};

struct TPageDef {
    std::string FileName;      // in the library folder
    std::string PageName;      // at most 30 characters
    std::vector<TSymbolDef> Symbols;
};

// The shipped pages, in file order.
std::vector<TPageDef> SymbolPages();

// The component of one symbol: numbered 0 as a library entry is.
std::unique_ptr<TBauteil> MakeSymbol(const TSymbolDef& Def);
// A library page holding the page's symbols in order.
std::unique_ptr<TSheet> MakeLibraryPage(const TPageDef& Def);

} // namespace libgen
