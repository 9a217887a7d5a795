#pragma once
// What an independent reader makes of a photoplot file: its complaints, its
// primitives and its rendering. The reader's own headers stay in
// GerbvReader.cpp (they clash with Qt's keywords).
#include <cstdint>
#include <string>
#include <vector>

struct TGerbvPoint {
    long long X = 0;   // 1/100 mm
    long long Y = 0;
    friend bool operator==(const TGerbvPoint&, const TGerbvPoint&) = default;
};

// One drawn thing, in 1/100 mm.
struct TGerbvPrim {
    enum TKind { Draw, Flash, Region, Arc } Kind = Draw;
    bool Clear = false;
    // The aperture: 'C' circle (Width is the diameter), 'R' rectangle,
    // '-' none (regions), '?' anything else.
    char Aperture = '-';
    long long Width = 0, Height = 0;
    // Draw: start, end. Flash: the position. Region: the vertices. Arc:
    // start, end, centre (counter-clockwise).
    std::vector<TGerbvPoint> Points;
    bool Clockwise = false;
};

struct TGerbvResult {
    bool Loaded = false;
    std::vector<std::string> Errors;     // errors and fatal entries, odd counters
    std::vector<std::string> Warnings;
    std::vector<TGerbvPrim> Prims;
    int ApertureCount = 0;
    bool Millimetres = false;
};

TGerbvResult GerbvRead(const std::string& Path);

// Renders the file black on white: PixelsPerUnit pixels per 1/100 mm, the
// image's lower left corner at board units (Left, Bottom). Returns W x H
// grey values, 0 black, 255 white, top row first; empty when it failed.
std::vector<std::uint8_t> GerbvRender(const std::string& Path, double PixelsPerUnit, double Left, double Bottom,
                                      int W, int H);

// What the reader makes of a drill file: its complaints, and every hole
// with its tool diameter, in 1/100 mm.
struct TGerbvHole {
    long long X = 0, Y = 0, Diameter = 0;
    friend bool operator==(const TGerbvHole&, const TGerbvHole&) = default;
};
struct TGerbvDrill {
    bool Loaded = false;
    bool IsDrill = false;
    std::vector<std::string> Errors;
    std::vector<TGerbvHole> Holes;
};
TGerbvDrill GerbvReadDrill(const std::string& Path);
