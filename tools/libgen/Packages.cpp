#include "Packages.h"

#include "layout/board/BoardCreators.h"
#include "layout/board/LayoutDocument.h"

#include <QString>

#include <cmath>
#include <cstdio>

namespace libgen {

namespace {

int U(double Mm) { return static_cast<int>(std::nearbyint(Mm * 100)); }

// A length in mm as the description shows it: German decimal comma, two
// places, or fewer where they are zeros ("2,54", "7,5", "10").
std::string Mm(double V)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", V);
    std::string s = b;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

// A pitch in a file name: at least one decimal ("2,0", "12,7", "7,62").
std::string Pitch(double V)
{
    std::string s = Mm(V);
    return s.find(',') == std::string::npos ? s + ",0" : s;
}

// A size in a file name that is compared with others of the folder: a
// single digit before the comma gets a leading zero, so that the macro
// list, sorted by name, runs by size ("07,62" before "10,16", "D05" before
// "D10").
std::string Sized(const std::string& S)
{
    const size_t digits = S.find_first_not_of("0123456789");
    return (digits == std::string::npos ? S.size() : digits) == 1 ? "0" + S : S;
}

// ---- outline pieces on the component print

TPrintDef Track(std::vector<TPoint> Points) { return TPrintDef{std::move(Points), 0, 0, 0}; }

TPrintDef Line(int X1, int Y1, int X2, int Y2) { return Track({{X1, Y1}, {X2, Y2}}); }

TPrintDef Rect(int X1, int Y1, int X2, int Y2)
{
    return Track({{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}, {X1, Y1}});
}

// The rectangle with its lower left corner cut off: the side of pin 1.
TPrintDef ChamferedRect(int X1, int Y1, int X2, int Y2, int Cut)
{
    return Track({{X1 + Cut, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}, {X1, Y1 + Cut}, {X1 + Cut, Y1}});
}

TPrintDef Ring(int X, int Y, int R, int Start = 0, int End = 0)
{
    TPrintDef d;
    d.Points = {{X, Y}};
    d.Radius = R;
    d.Start = Start;
    d.End = End;
    return d;
}

TPrintDef Plus(int X, int Y, int Half) { return Track({{X - Half, Y}, {X + Half, Y}}); }
TPrintDef PlusBar(int X, int Y, int Half) { return Track({{X, Y - Half}, {X, Y + Half}}); }

TPadDef ThtPad(int X, int Y, int Outer, int Drill, Byte Form) { return TPadDef{{X, Y}, okPad, Outer, Drill, Form}; }
TPadDef SmdPad(int X, int Y, int W, int H) { return TPadDef{{X, Y}, okSmdPad, W, H, 0}; }

// Pin 1 of a through-hole part: square (or rectangular for oblong pads).
Byte FirstForm(Byte Form)
{
    if (Form == pfOblongV) return pfRectV;
    if (Form == pfOblongH) return pfRectH;
    return pfSquare;
}

struct TBounds {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool Has = false;
    void Add(int A1, int B1, int A2, int B2)
    {
        if (!Has) {
            X1 = A1, Y1 = B1, X2 = A2, Y2 = B2, Has = true;
            return;
        }
        X1 = std::min(X1, A1), Y1 = std::min(Y1, B1), X2 = std::max(X2, A2), Y2 = std::max(Y2, B2);
    }
};

// The box of every pad (and of the body, centred on Centre) grown by the
// courtyard excess of the nominal density, 0.25 mm.
TBounds Courtyard(const std::vector<TPadDef>& Pads, TPoint Centre, int BodyX, int BodyY)
{
    TBounds b;
    for (const TPadDef& p : Pads) b.Add(p.At.X - p.Outer / 2, p.At.Y - p.Drill / 2, p.At.X + p.Outer / 2, p.At.Y + p.Drill / 2);
    b.Add(Centre.X - BodyX / 2, Centre.Y - BodyY / 2, Centre.X + BodyX / 2, Centre.Y + BodyY / 2);
    b.X1 -= 25, b.Y1 -= 25, b.X2 += 25, b.Y2 += 25;
    return b;
}

// ================================================================ tables

// Axial parts lying on the board: body length and diameter (largest, mm),
// lead pitches, drill and pad diameter.
struct TAxial {
    const char* Name;       // "0207", "DO-35"
    const char* File;       // file name stem
    const char* Folder;
    const char* What;       // the first description line's start
    double BodyL, BodyD;
    std::vector<double> Pitches;
    double Drill, Pad;
    bool Cathode;           // a diode: pin 1 is the cathode, marked by a band
};
const TAxial AxialParts[] = {
    {"0204", "0204", "Widerstaende", "Widerstand", 3.8, 1.8, {7.62}, 0.8, 1.8, false},
    {"0207", "0207", "Widerstaende", "Widerstand", 6.5, 2.5, {10.16, 12.70}, 0.8, 1.8, false},
    {"0309", "0309", "Widerstaende", "Widerstand", 9.2, 3.3, {12.70, 15.24}, 1.0, 2.0, false},
    {"DO-35", "DO35", "Dioden", "Diode", 4.2, 2.1, {7.62, 10.16}, 0.8, 1.8, true},
    {"DO-41", "DO41", "Dioden", "Diode", 5.2, 2.7, {10.16, 12.70}, 1.1, 2.2, true},
};

// Ceramic capacitors: the outline's size (mm), pitch, drill and pad.
struct TCeramic {
    double Pitch, BodyL, BodyW, Drill, Pad;
};
const TCeramic CeramicParts[] = {{2.54, 4.6, 2.5, 0.8, 1.6}, {5.08, 7.5, 3.0, 0.8, 1.8}};

// Radial electrolytic capacitors: diameter, pitch, drill and pad.
struct TRadial {
    double D, Pitch, Drill, Pad;
};
const TRadial RadialParts[] = {
    {5.0, 2.0, 0.8, 1.4}, {6.3, 2.5, 0.8, 1.6}, {8.0, 3.5, 0.9, 1.8}, {10.0, 5.0, 1.0, 2.0}, {16.0, 7.5, 1.0, 2.4},
};

// Dual in-line packages: pin count and row spacing (mm).
struct TDil {
    int Pins;
    double Rows;
};
const TDil DilParts[] = {{8, 7.62},  {14, 7.62}, {16, 7.62}, {18, 7.62}, {20, 7.62}, {24, 7.62},
                         {28, 7.62}, {24, 15.24}, {28, 15.24}, {32, 15.24}, {40, 15.24}};
constexpr double DilDrill = 0.8;
constexpr double DilPadW = 1.5;   // oblong pads 1.5 mm wide, 3 mm long

// Pin headers at 2.54 mm: single rows of 2 to 20, shrouded double rows.
constexpr double HeaderDrill = 1.0, HeaderPad = 1.7;
const int BoxHeaderRows[] = {5, 7, 8, 10, 13, 17, 20};
constexpr double BoxHeaderWidth = 8.9;       // across the rows
constexpr double BoxHeaderExtra = 10.16;     // length beyond the first and last pins together
constexpr double BoxHeaderKey = 4.5;         // the coding notch

// Chip parts and other two-terminal SMD parts: the span of the
// terminations (L), their length (T) and width (W), each min and max (mm).
struct TChip {
    const char* Name;
    const char* File;
    const char* Folder;
    const char* What;
    double Lmin, Lmax, Tmin, Tmax, Wmin, Wmax;
    TFilletGoals Goals;
    double BodyL, BodyW;     // nominal, for the outline
    bool Cathode;
};
// Fillet goals of IPC-7351, nominal density: chips from 0603 up, chips
// below 0603, cylindrical end caps, gull-wing leads above 0.625 mm pitch.
constexpr TFilletGoals ChipGoals{0.35, 0.00, 0.00};
constexpr TFilletGoals SmallChipGoals{0.10, 0.00, 0.00};
constexpr TFilletGoals MelfGoals{0.40, 0.10, 0.05};
constexpr TFilletGoals GullWingGoals{0.35, 0.35, 0.03};

const TChip ChipParts[] = {
    {"0402", "0402", "SMD/Chip", "Chipbauteil 0402 (1005 metrisch)", 0.95, 1.05, 0.15, 0.35, 0.45, 0.55, SmallChipGoals, 1.0, 0.5, false},
    {"0603", "0603", "SMD/Chip", "Chipbauteil 0603 (1608 metrisch)", 1.50, 1.70, 0.15, 0.45, 0.70, 0.90, ChipGoals, 1.6, 0.8, false},
    {"0805", "0805", "SMD/Chip", "Chipbauteil 0805 (2012 metrisch)", 1.90, 2.10, 0.20, 0.60, 1.15, 1.35, ChipGoals, 2.0, 1.25, false},
    {"1206", "1206", "SMD/Chip", "Chipbauteil 1206 (3216 metrisch)", 3.00, 3.20, 0.25, 0.65, 1.50, 1.70, ChipGoals, 3.2, 1.6, false},
    {"1210", "1210", "SMD/Chip", "Chipbauteil 1210 (3225 metrisch)", 3.00, 3.20, 0.25, 0.75, 2.35, 2.65, ChipGoals, 3.2, 2.5, false},
    {"MELF", "MELF", "SMD/Dioden", "MELF (DO-213AB), Kathode an Pad 1", 4.80, 5.20, 0.40, 0.60, 2.40, 2.60, MelfGoals, 5.0, 2.5, true},
    {"SOD-123", "SOD123", "SMD/Dioden", "SOD-123, Kathode an Pad 1", 3.55, 3.85, 0.30, 0.55, 0.45, 0.65, GullWingGoals, 2.7, 1.6, true},
    {"SOD-323", "SOD323", "SMD/Dioden", "SOD-323, Kathode an Pad 1", 2.30, 2.70, 0.20, 0.40, 0.25, 0.40, GullWingGoals, 1.7, 1.3, true},
};

// Gull-wing packages with two rows: lead span E, foot length L, lead width
// b (min and max, mm), pitch and the leads of each row.
struct TGullWing {
    const char* Name;
    const char* File;
    const char* Folder;
    const char* Standard;
    double Emin, Emax, Lmin, Lmax, Bmin, Bmax;
    double Pitch;
    int Pins;
    double BodyL, BodyW;
};
const TGullWing GullWingParts[] = {
    {"SOIC-8", "SOIC08", "SMD/SOIC", "JEDEC MS-012", 5.80, 6.20, 0.40, 1.27, 0.31, 0.51, 1.27, 8, 4.9, 3.9},
    {"SOIC-14", "SOIC14", "SMD/SOIC", "JEDEC MS-012", 5.80, 6.20, 0.40, 1.27, 0.31, 0.51, 1.27, 14, 8.65, 3.9},
    {"SOIC-16", "SOIC16", "SMD/SOIC", "JEDEC MS-012", 5.80, 6.20, 0.40, 1.27, 0.31, 0.51, 1.27, 16, 9.9, 3.9},
    {"TSSOP-14", "TSSOP14", "SMD/TSSOP", "JEDEC MO-153", 6.20, 6.60, 0.45, 0.75, 0.19, 0.30, 0.65, 14, 5.0, 4.4},
    {"TSSOP-16", "TSSOP16", "SMD/TSSOP", "JEDEC MO-153", 6.20, 6.60, 0.45, 0.75, 0.19, 0.30, 0.65, 16, 5.0, 4.4},
    {"TSSOP-20", "TSSOP20", "SMD/TSSOP", "JEDEC MO-153", 6.20, 6.60, 0.45, 0.75, 0.19, 0.30, 0.65, 20, 6.5, 4.4},
};

// The SOT packages: leads per side differ.
const TGullWing Sot23{"SOT-23", "SOT23", "SMD/SOT", "JEDEC TO-236", 2.10, 2.64, 0.30, 0.60, 0.30, 0.50, 0.95, 3, 2.9, 1.3};
const TGullWing Sot23_5{"SOT-23-5", "SOT23-5", "SMD/SOT", "JEDEC MO-178", 2.60, 3.00, 0.30, 0.60, 0.30, 0.50, 0.95, 5, 2.9, 1.6};
const TGullWing Sot223{"SOT-223", "SOT223", "SMD/SOT", "JEDEC TO-261", 6.70, 7.30, 0.80, 1.10, 0.66, 0.84, 2.30, 4, 6.5, 3.5};
constexpr double Sot223TabMin = 2.90, Sot223TabMax = 3.10;

// ================================================================ families

std::string RowText(double V) { return "Rastermaß " + Pitch(V) + " mm"; }

std::string DrillText(double Drill) { return "Bohrung " + Pitch(Drill) + " mm"; }

void Axial(std::vector<TPackageDef>& Out, const TAxial& A)
{
    for (double pitch : A.Pitches) {
        TPackageDef d;
        d.Folder = A.Folder;
        d.FileName = std::string(A.File) + "-RM" + Sized(Pitch(pitch)) + ".LMK";
        d.Line1 = std::string(A.What) + " " + A.Name + ", liegend" + (A.Cathode ? ", Kathode an Pad 1" : "");
        d.Line2 = RowText(pitch) + ", " + DrillText(A.Drill);
        const int p = U(pitch), pad = U(A.Pad) / 2, drill = U(A.Drill) / 2;
        d.Pads = {ThtPad(0, 0, pad, drill, A.Cathode ? pfSquare : pfRound), ThtPad(p, 0, pad, drill, pfRound)};
        // The body with 0.1 mm to spare; the leads up to 0.25 mm short of the pads.
        const int half = U(A.BodyL + 0.2) / 2, r = U(A.BodyD + 0.2) / 2, x1 = p / 2 - half, x2 = p / 2 + half;
        d.Print.push_back(Rect(x1, -r, x2, r));
        if (x1 - (pad + 25) >= 30) {
            d.Print.push_back(Line(pad + 25, 0, x1, 0));
            d.Print.push_back(Line(x2, 0, p - pad - 25, 0));
        }
        if (A.Cathode) {
            const int band = std::max(30, (x2 - x1) / 8);
            d.Print.push_back(Line(x1 + band, -r, x1 + band, r));
            d.Print.push_back(Line(x1 + band + 20, -r, x1 + band + 20, r));
        }
        Out.push_back(std::move(d));
    }
}

void Ceramic(std::vector<TPackageDef>& Out, const TCeramic& C)
{
    TPackageDef d;
    d.Folder = "Kondensatoren";
    d.FileName = "KERKO-RM" + Pitch(C.Pitch) + ".LMK";
    d.Line1 = "Keramikkondensator, " + RowText(C.Pitch);
    d.Line2 = DrillText(C.Drill);
    const int p = U(C.Pitch), pad = U(C.Pad) / 2, drill = U(C.Drill) / 2;
    d.Pads = {ThtPad(0, 0, pad, drill, pfRound), ThtPad(p, 0, pad, drill, pfRound)};
    const int hl = U(C.BodyL) / 2, hw = U(C.BodyW) / 2;
    d.Print.push_back(Rect(p / 2 - hl, -hw, p / 2 + hl, hw));
    Out.push_back(std::move(d));
}

void Radial(std::vector<TPackageDef>& Out, const TRadial& R)
{
    TPackageDef d;
    d.Folder = "Kondensatoren";
    d.FileName = "ELKO-D" + Sized(Mm(R.D)) + "-RM" + Pitch(R.Pitch) + ".LMK";
    d.Line1 = "Elektrolytkondensator radial, D " + Mm(R.D) + " mm";
    d.Line2 = RowText(R.Pitch) + ", " + DrillText(R.Drill) + ", + an Pad 1";
    const int p = U(R.Pitch), pad = U(R.Pad) / 2, drill = U(R.Drill) / 2;
    d.Pads = {ThtPad(0, 0, pad, drill, pfSquare), ThtPad(p, 0, pad, drill, pfRound)};
    const int r = U(R.D) / 2 + 10;
    d.Print.push_back(Ring(p / 2, 0, r));
    // The plus sign just outside the body, above pad 1.
    const int at = static_cast<int>(std::nearbyint((r + 80) * std::sqrt(0.5)));
    d.Print.push_back(Plus(p / 2 - at, at, 50));
    d.Print.push_back(PlusBar(p / 2 - at, at, 50));
    Out.push_back(std::move(d));
}

void Dil(std::vector<TPackageDef>& Out, const TDil& D)
{
    const int n = D.Pins, half = n / 2, row = U(D.Rows), pitch = 254;
    TPackageDef d;
    d.Folder = "DIL";
    char name[32];
    std::snprintf(name, sizeof name, "DIL%02d-%d.LMK", n, D.Rows > 10 ? 600 : 300);
    d.FileName = name;
    d.Line1 = "DIL-" + std::to_string(n) + " (DIP-" + std::to_string(n) + "), Raster 2,54 mm";
    d.Line2 = "Reihenabstand " + Mm(D.Rows) + " mm (" + (D.Rows > 10 ? "600" : "300") + " mil), " + DrillText(DilDrill);
    // Seen from the parts' side pin 1 is bottom left and the pins count
    // counter-clockwise: along the lower row, then back along the upper.
    const int r = U(DilPadW) / 2, drill = U(DilDrill) / 2;
    for (int i = 0; i < n; ++i) {
        const bool lower = i < half;
        const int x = lower ? i * pitch : (n - 1 - i) * pitch;
        d.Pads.push_back(ThtPad(x, lower ? 0 : row, r, drill, i == 0 ? FirstForm(pfOblongV) : Byte(pfOblongV)));
    }
    // The body between the rows, clear of the pads (2 r long across the rows).
    const int x1 = -190, x2 = (half - 1) * pitch + 190, y1 = 2 * r + 25, y2 = row - 2 * r - 25;
    d.Print.push_back(Rect(x1, y1, x2, y2));
    d.Print.push_back(Ring(x1, row / 2, 100, 270, 90));
    Out.push_back(std::move(d));
}

void Header(std::vector<TPackageDef>& Out, int Pins)
{
    TPackageDef d;
    d.Folder = "Stiftleisten";
    char name[32];
    std::snprintf(name, sizeof name, "SIL1x%02d.LMK", Pins);
    d.FileName = name;
    d.Line1 = "Stiftleiste 1x" + std::to_string(Pins) + ", Raster 2,54 mm";
    d.Line2 = DrillText(HeaderDrill);
    const int pad = U(HeaderPad) / 2, drill = U(HeaderDrill) / 2;
    for (int i = 0; i < Pins; ++i) d.Pads.push_back(ThtPad(i * 254, 0, pad, drill, i == 0 ? pfSquare : pfRound));
    d.Print.push_back(Rect(-127, -127, (Pins - 1) * 254 + 127, 127));
    Out.push_back(std::move(d));
}

void BoxHeader(std::vector<TPackageDef>& Out, int PerRow)
{
    TPackageDef d;
    d.Folder = "Wannenstecker";
    char name[32];
    std::snprintf(name, sizeof name, "WS2x%02d.LMK", PerRow);
    d.FileName = name;
    d.Line1 = "Wannenstecker 2x" + std::to_string(PerRow) + " (" + std::to_string(2 * PerRow) + "-polig), Raster 2,54";
    d.Line2 = DrillText(HeaderDrill) + ", Kodierung auf der Seite von Pin 1";
    const int pad = U(HeaderPad) / 2, drill = U(HeaderDrill) / 2;
    // Odd pins on the lower row, even pins above them.
    for (int i = 0; i < 2 * PerRow; ++i)
        d.Pads.push_back(ThtPad((i / 2) * 254, (i % 2) * 254, pad, drill, i == 0 ? pfSquare : pfRound));
    const int cx = (PerRow - 1) * 127, hl = ((PerRow - 1) * 254 + U(BoxHeaderExtra)) / 2, hw = U(BoxHeaderWidth) / 2;
    const int x1 = cx - hl, x2 = cx + hl, y1 = 127 - hw, y2 = 127 + hw, key = U(BoxHeaderKey) / 2;
    d.Print.push_back(Track({{x1, y1},
                             {cx - key, y1},
                             {cx - key, y1 + 100},
                             {cx + key, y1 + 100},
                             {cx + key, y1},
                             {x2, y1},
                             {x2, y2},
                             {x1, y2},
                             {x1, y1}}));
    Out.push_back(std::move(d));
}

// Three leads in a line at 2.54 mm.
TPackageDef ThreeInLine(const char* Folder, const char* File, std::string Line1, std::string Line2, double Drill,
                        double Pad)
{
    TPackageDef d;
    d.Folder = Folder;
    d.FileName = File;
    d.Line1 = std::move(Line1);
    d.Line2 = std::move(Line2);
    const int pad = U(Pad) / 2, drill = U(Drill) / 2;
    for (int i = 0; i < 3; ++i) d.Pads.push_back(ThtPad(i * 254, 0, pad, drill, i == 0 ? pfSquare : pfRound));
    return d;
}

void Transistors(std::vector<TPackageDef>& Out)
{
    // TO-92, the leads bent to 2.54 mm: the flat front below, the round
    // back above, open where the pads are.
    TPackageDef to92 = ThreeInLine("Transistoren", "TO92.LMK", "TO-92, Anschlüsse auf 2,54 mm gebogen",
                                   "Flache Seite unten, " + DrillText(0.8), 0.8, 1.6);
    to92.Print.push_back(Ring(254, 0, 240, 25, 155));
    to92.Print.push_back(Line(100, -144, 408, -144));
    Out.push_back(std::move(to92));

    // TO-220 upright: the plastic in front, the tab behind the leads.
    TPackageDef up = ThreeInLine("Transistoren", "TO220-stehend.LMK", "TO-220, stehend, Raster 2,54 mm",
                                 "Kühlfahne oben, " + DrillText(1.1), 1.1, 1.8);
    up.Print.push_back(Rect(-246, -180, 754, 270));
    up.Print.push_back(Line(-246, 140, 754, 140));
    Out.push_back(std::move(up));

    // TO-220 lying on the board, the leads bent down 3 mm from the body;
    // the tab's hole for an M3 screw.
    TPackageDef flat = ThreeInLine("Transistoren", "TO220-liegend.LMK", "TO-220, liegend, Raster 2,54 mm",
                                   "Befestigungsloch 3,2 mm, " + DrillText(1.1), 1.1, 1.8);
    flat.Pads.push_back(ThtPad(254, 1570, 160, 160, pfRound));
    flat.Print.push_back(Rect(-246, 300, 754, 1850));
    flat.Print.push_back(Line(-246, 1200, 754, 1200));
    Out.push_back(std::move(flat));
}

void Crystals(std::vector<TPackageDef>& Out)
{
    // HC-49/U: 11.05 by 4.65 mm with round ends, leads 4.88 mm apart.
    TPackageDef d;
    d.Folder = "Quarze";
    d.FileName = "HC49U.LMK";
    d.Line1 = "Quarz HC-49/U, Rastermaß 4,88 mm";
    d.Line2 = DrillText(0.8);
    d.Pads = {ThtPad(0, 0, 80, 40, pfRound), ThtPad(488, 0, 80, 40, pfRound)};
    const int r = 232, left = 244 - 552 + r, right = 244 + 552 - r;
    d.Print.push_back(Line(left, -r, right, -r));
    d.Print.push_back(Line(left, r, right, r));
    d.Print.push_back(Ring(left, 0, r, 90, 270));
    d.Print.push_back(Ring(right, 0, r, 270, 90));
    Out.push_back(std::move(d));
}

void Trimmers(std::vector<TPackageDef>& Out)
{
    // Lying trimmers: the ends 5.08 or 10.16 mm apart, the wiper half
    // that above their middle; the body drawn clear of the pads.
    struct TLying {
        const char* File;
        const char* Name;
        int Pitch, Pad, Drill, Half;
    };
    for (const TLying& t : {TLying{"Trimmer-06mm-liegend.LMK", "Trimmer 6 mm, liegend", 508, 80, 40, 360},
                            TLying{"Trimmer-10mm-liegend.LMK", "Trimmer 10 mm, liegend", 1016, 90, 50, 625}}) {
        TPackageDef d;
        d.Folder = "Trimmer";
        d.FileName = t.File;
        d.Line1 = std::string(t.Name) + ", Raster " + Mm(t.Pitch / 100.0) + " x " + Mm(t.Pitch / 200.0) + " mm";
        d.Line2 = "Schleifer an Pad 2, " + DrillText(t.Drill / 50.0);
        d.Pads = {ThtPad(0, 0, t.Pad, t.Drill, pfSquare), ThtPad(t.Pitch / 2, t.Pitch / 2, t.Pad, t.Drill, pfRound),
                  ThtPad(t.Pitch, 0, t.Pad, t.Drill, pfRound)};
        const int cx = t.Pitch / 2, cy = t.Pitch / 4;
        d.Print.push_back(Rect(cx - t.Half, cy - t.Half, cx + t.Half, cy + t.Half));
        Out.push_back(std::move(d));
    }
    // The multi-turn trimmer 3296W: 9.53 by 4.83 mm, the screw at one end.
    TPackageDef w = ThreeInLine("Trimmer", "Spindeltrimmer-3296W.LMK", "Spindeltrimmer 3296W, Raster 2,54 mm",
                                "Einstellschraube rechts, " + DrillText(0.8), 0.8, 1.6);
    w.Print.push_back(Rect(-222, -241, 730, 241));
    w.Print.push_back(Ring(650, 160, 50));
    Out.push_back(std::move(w));
}

void TerminalBlocks(std::vector<TPackageDef>& Out)
{
    for (int n = 2; n <= 4; ++n) {
        TPackageDef d;
        d.Folder = "Klemmen";
        d.FileName = "Schraubklemme-" + std::to_string(n) + "pol-RM5,08.LMK";
        d.Line1 = "Schraubklemme " + std::to_string(n) + "-polig, Rastermaß 5,08 mm";
        d.Line2 = DrillText(1.3) + ", Drahteinführung unten";
        for (int i = 0; i < n; ++i) d.Pads.push_back(ThtPad(i * 508, 0, 130, 65, i == 0 ? pfSquare : pfRound));
        const int x2 = (n - 1) * 508 + 254;
        d.Print.push_back(Rect(-254, -400, x2, 400));
        d.Print.push_back(Line(-254, -250, x2, -250));
        Out.push_back(std::move(d));
    }
}

void PushButton(std::vector<TPackageDef>& Out)
{
    // The 6 by 6 mm tact switch: leads 6.5 mm along, 4.5 mm across; pins
    // 1 and 2 are joined inside, and so are 3 and 4.
    TPackageDef d;
    d.Folder = "Taster";
    d.FileName = "Taster-6x6.LMK";
    d.Line1 = "Kurzhubtaster 6 x 6 mm, Raster 6,5 x 4,5 mm";
    d.Line2 = "Pads 1-2 und 3-4 verbunden, " + DrillText(1.0);
    for (TPoint p : {TPoint(0, 0), TPoint(650, 0), TPoint(0, 450), TPoint(650, 450)})
        d.Pads.push_back(ThtPad(p.X, p.Y, 90, 50, d.Pads.empty() ? pfSquare : pfRound));
    // The body's edges where they pass between the pads.
    d.Print.push_back(Line(25, 115, 25, 335));
    d.Print.push_back(Line(625, 115, 625, 335));
    d.Print.push_back(Line(115, -75, 535, -75));
    d.Print.push_back(Line(115, 525, 535, 525));
    d.Print.push_back(Ring(325, 225, 175));
    Out.push_back(std::move(d));
}

std::string LandText(const TLand& L) { return "IPC-7351 nominal, Pads " + Mm(L.Y) + " x " + Mm(L.X) + " mm"; }

void Chip(std::vector<TPackageDef>& Out, const TChip& C)
{
    const TLand land = IpcLand(C.Lmin, C.Lmax, C.Tmin, C.Tmax, C.Wmin, C.Wmax, C.Goals);
    TPackageDef d;
    d.Folder = C.Folder;
    d.FileName = std::string(C.File) + ".LMK";
    d.Line1 = C.What;
    d.Line2 = LandText(land);
    const int c = U(land.C), w = U(land.Y), h = U(land.X);
    d.Pads = {SmdPad(0, 0, w, h), SmdPad(c, 0, w, h)};
    const TBounds b = Courtyard(d.Pads, TPoint(c / 2, 0), U(C.BodyL), U(C.BodyW));
    d.Print.push_back(Rect(b.X1, b.Y1, b.X2, b.Y2));
    if (C.Cathode) d.Print.push_back(Line(b.X1 - 25, b.Y1, b.X1 - 25, b.Y2));
    Out.push_back(std::move(d));
}

TLand GullWingLand(const TGullWing& G, double Bmin, double Bmax)
{
    return IpcLand(G.Emin, G.Emax, G.Lmin, G.Lmax, Bmin, Bmax, GullWingGoals);
}

TPackageDef GullWingDef(const TGullWing& G, const TLand& Land)
{
    TPackageDef d;
    d.Folder = G.Folder;
    d.FileName = std::string(G.File) + ".LMK";
    d.Line1 = std::string(G.Name) + ", Raster " + Mm(G.Pitch) + " mm (" + G.Standard + ")";
    d.Line2 = LandText(Land);
    return d;
}

void Outline(TPackageDef& D, int BodyCentreX, int Row, const TGullWing& G)
{
    const TBounds b = Courtyard(D.Pads, TPoint(BodyCentreX, Row / 2), U(G.BodyL), U(G.BodyW));
    D.Print.push_back(ChamferedRect(b.X1, b.Y1, b.X2, b.Y2, 50));
}

void DualRow(std::vector<TPackageDef>& Out, const TGullWing& G)
{
    const TLand land = GullWingLand(G, G.Bmin, G.Bmax);
    TPackageDef d = GullWingDef(G, land);
    const int half = G.Pins / 2, pitch = U(G.Pitch), row = U(land.C), w = U(land.X), h = U(land.Y);
    for (int i = 0; i < G.Pins; ++i) {
        const bool lower = i < half;
        d.Pads.push_back(SmdPad((lower ? i : G.Pins - 1 - i) * pitch, lower ? 0 : row, w, h));
    }
    Outline(d, (half - 1) * pitch / 2, row, G);
    Out.push_back(std::move(d));
}

void Sots(std::vector<TPackageDef>& Out)
{
    {
        const TLand land = GullWingLand(Sot23, Sot23.Bmin, Sot23.Bmax);
        TPackageDef d = GullWingDef(Sot23, land);
        const int p = U(Sot23.Pitch), row = U(land.C), w = U(land.X), h = U(land.Y);
        d.Pads = {SmdPad(0, 0, w, h), SmdPad(2 * p, 0, w, h), SmdPad(p, row, w, h)};
        Outline(d, p, row, Sot23);
        Out.push_back(std::move(d));
    }
    {
        const TLand land = GullWingLand(Sot23_5, Sot23_5.Bmin, Sot23_5.Bmax);
        TPackageDef d = GullWingDef(Sot23_5, land);
        const int p = U(Sot23_5.Pitch), row = U(land.C), w = U(land.X), h = U(land.Y);
        d.Pads = {SmdPad(0, 0, w, h), SmdPad(p, 0, w, h), SmdPad(2 * p, 0, w, h), SmdPad(2 * p, row, w, h),
                  SmdPad(0, row, w, h)};
        Outline(d, p, row, Sot23_5);
        Out.push_back(std::move(d));
    }
    {
        const TLand land = GullWingLand(Sot223, Sot223.Bmin, Sot223.Bmax);
        const TLand tab = GullWingLand(Sot223, Sot223TabMin, Sot223TabMax);
        TPackageDef d = GullWingDef(Sot223, land);
        d.Line2 = "IPC-7351 nominal, Pads " + Mm(land.Y) + "x" + Mm(land.X) + ", Fahne " + Mm(tab.Y) + "x" + Mm(tab.X);
        const int p = U(Sot223.Pitch), row = U(land.C), w = U(land.X), h = U(land.Y);
        d.Pads = {SmdPad(0, 0, w, h), SmdPad(p, 0, w, h), SmdPad(2 * p, 0, w, h), SmdPad(p, row, U(tab.X), U(tab.Y))};
        Outline(d, p, row, Sot223);
        Out.push_back(std::move(d));
    }
}

double RoundUp(double V, double Step) { return std::ceil(V / Step - 1e-9) * Step; }
double RoundDown(double V, double Step) { return std::floor(V / Step + 1e-9) * Step; }

} // namespace

TLand IpcLand(double Lmin, double Lmax, double Tmin, double Tmax, double Wmin, double Wmax, TFilletGoals Goals)
{
    // Fabrication and placement tolerances.
    constexpr double F = 0.05, P = 0.025;
    const double cl = Lmax - Lmin, ct = Tmax - Tmin, cw = Wmax - Wmin;
    // The inner span of the terminations, its tolerance taken as the root
    // of the squares (RMS) of the tolerances that make it.
    const double smin = Lmin - 2 * Tmax, smax = Lmax - 2 * Tmin;
    const double cs = std::sqrt(cl * cl + 2 * ct * ct);
    const double smaxRms = smax - ((smax - smin) - cs) / 2;
    const double z = Lmin + 2 * Goals.Toe + std::sqrt(cl * cl + F * F + P * P);
    const double g = smaxRms - 2 * Goals.Heel - std::sqrt(cs * cs + F * F + P * P);
    const double x = Wmin + 2 * Goals.Side + std::sqrt(cw * cw + F * F + P * P);
    // Outer span up and inner span down to 0.1 mm, width up to 0.05 mm.
    const double zr = RoundUp(z, 0.1), gr = RoundDown(g, 0.1), xr = RoundUp(x, 0.05);
    TLand l;
    l.C = std::nearbyint((zr + gr) / 2 * 1000) / 1000;
    l.Y = std::nearbyint((zr - gr) / 2 * 1000) / 1000;
    l.X = std::nearbyint(xr * 1000) / 1000;
    return l;
}

std::vector<TPackageDef> Packages()
{
    std::vector<TPackageDef> out;
    for (const TAxial& a : AxialParts) Axial(out, a);
    for (const TCeramic& c : CeramicParts) Ceramic(out, c);
    for (const TRadial& r : RadialParts) Radial(out, r);
    for (const TDil& d : DilParts) Dil(out, d);
    for (int n = 2; n <= 20; ++n) Header(out, n);
    for (int n : BoxHeaderRows) BoxHeader(out, n);
    Transistors(out);
    Crystals(out);
    Trimmers(out);
    TerminalBlocks(out);
    PushButton(out);
    for (const TChip& c : ChipParts) Chip(out, c);
    Sots(out);
    for (const TGullWing& g : GullWingParts) DualRow(out, g);
    return out;
}

TObjektList MakeMakro(const TPackageDef& Def)
{
    TObjektList list;
    TLayoutDocument doc;
    for (const TPadDef& p : Def.Pads) {
        auto o = std::make_unique<TObjekt>();
        if (p.Kind == okSmdPad) InitSmdPad(*o, p.At, p.Outer, p.Drill, lyCopper1);
        else InitPad(*o, p.At, p.Outer, p.Drill, lyCopper1, p.Form);
        o->Freistanz = Clearance;
        o->Closed = 1;
        const bool lead = p.Kind == okPad && p.Drill < p.Outer;
        list.push_back(std::move(o));
        // A lead's hole is plated through, as the pad tool makes it with
        // its plating switch on: the twin on side 2 follows the pad, so a
        // track on either side meets copper there.
        if (lead) MakeTwinPad(doc, static_cast<int>(list.size()) - 1, list);
    }
    for (const TPrintDef& d : Def.Print) {
        auto o = std::make_unique<TObjekt>();
        if (d.Radius > 0) {
            InitRing(*o, d.Points[0], d.Radius + PrintWidth / 2, d.Radius - PrintWidth / 2, lyPrint1, pfRound);
            o->Angle = d.Start;
            o->Width = d.End;
        } else {
            InitTrack(*o, PrintWidth, lyPrint1);
            for (TPoint q : d.Points) ObjektAppendPoint(*o, q);
        }
        o->Freistanz = Clearance;
        o->Closed = 1;
        list.push_back(std::move(o));
    }
    return list;
}

} // namespace libgen
