#pragma once
// The footprint macros the layout editor ships, made from a table of
// package dimensions. Board units are 1/100 mm, y up. Every macro lies on
// side 1: pads on the copper layer (layer 1), its outline on the component
// print (layer 2); the leads of through-hole parts are plated through, each
// pad followed by its twin on the copper of side 2 (layer 3); plain holes
// are not. Pad 1 is at the origin, so that pads of a package on the 2.54,
// 1.27 or 0.635 mm grid stay on the board's grid when the macro is dragged
// there. Pads are listed in pin order.
//
// The lands of surface-mounted parts are worked out here, by the formulas
// of IPC-7351 at the nominal density, from the package dimensions of the
// public package standards (JEDEC outlines, EIA chip sizes).
#include "layout/board/Objekt.h"

#include <string>
#include <vector>

namespace libgen {

struct TPadDef {
    TPoint At;
    Byte Kind = okPad;   // okPad or okSmdPad
    int Outer = 0;       // through-hole: outer radius; SMD: width
    int Drill = 0;       // through-hole: drill radius (equal to Outer: a plain hole); SMD: height
    Byte Form = pfRound; // through-hole pads
};

// An outline piece on the component print: a track through Points, or a
// ring (Radius > 0) about Points[0], an arc from Start to End degrees when
// they differ.
struct TPrintDef {
    std::vector<TPoint> Points;
    int Radius = 0;
    int Start = 0, End = 0;
};

struct TPackageDef {
    std::string Folder;     // below the macro root, "/" between levels
    std::string FileName;
    std::string Line1, Line2;   // the description lines (UTF-8), at most 50 characters each
    std::vector<TPadDef> Pads;
    std::vector<TPrintDef> Print;
};

// The lands of IPC-7351 for a part whose terminations span L (Lmin..Lmax)
// with terminations T long and W wide (all mm), with the toe, heel and side
// goals of the part's family: land length Y and width X, and C, the
// distance between the centres of opposite lands (mm, on 0.05 mm).
struct TLand {
    double C = 0, Y = 0, X = 0;
};
struct TFilletGoals {
    double Toe = 0, Heel = 0, Side = 0;
};
TLand IpcLand(double Lmin, double Lmax, double Tmin, double Tmax, double Wmin, double Wmax, TFilletGoals Goals);

// Every shipped macro, in a fixed order.
std::vector<TPackageDef> Packages();

// The macro's objects, as the macro file holds them.
TObjektList MakeMakro(const TPackageDef& Def);

// The width of outline tracks on the component print, and the ground-plane
// clearance of every object.
constexpr int PrintWidth = 20;
constexpr int Clearance = 40;

} // namespace libgen
