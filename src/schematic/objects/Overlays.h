#pragma once
// Editing aids the sheet editor shows on top of the drawing: the selection
// frame with its eight handles, the vertex handles of the one selected
// element, the rubber band, magnet lines, the reference marker of the
// component editor, the crosshair and the connection-point markers. They
// are not elements: no record, no virtual operations.
#include "platform/Canvas.h"
#include "schematic/objects/FloatTypes.h"

#include <QImage>

#include <array>
#include <vector>

using Byte = std::uint8_t;

class TSizer {
public:
    TFloatRect Frame;
    TSizer();   // loads the eight handle pictures (Init)

    void GetHandleRect(TCanvas& Canvas, int Index, TRect& R, bool RotateMode) const;
    void Draw(TCanvas& Canvas, bool RotateMode) const;
    TRegion GetRegion(TCanvas& Canvas, bool RotateMode) const;
    int HandleAt(TCanvas& Canvas, int X, int Y, bool RotateMode) const;
    // The point of the opposite handle: the fixed point of a scaling drag.
    void GetAnchorPoint(int Index, TFloatPoint& P) const;
    void GetCenter(TFloatPoint& P) const;
    // World position of handle Index (corners and edge midpoints, clockwise
    // from the top-left corner).
    TFloatPoint HandlePoint(int Index) const;

private:
    std::array<QImage, 8> FPictures;
};

class TChanger {
public:
    int HalfSize = 4;
    TPointPtrList Points;   // the edited element's points, not owned

    void Clear() { Points.clear(); }
    void Draw(TCanvas& Canvas) const;
    TRegion GetRegion(TCanvas& Canvas) const;
    int HandleAt(TCanvas& Canvas, int X, int Y) const;

private:
    TRect Square(TCanvas& Canvas, const TFloatPoint& P) const;
};

class TSelector {
public:
    TFloatRect Frame;
    Byte Active = 0;
    Byte Drawn = 0;
    Byte Ellipse = 0;
    void Draw(TCanvas& Canvas) const;
};

// A vertical magnet line (THilfsl_H is the same with the axes exchanged).
class THilfsl_V {
public:
    float X = 500.0f;
    float PrevX = 500.0f;
    Byte Marked = 0;
    void Draw(TCanvas& Canvas) const;
    void DrawXor(TCanvas& Canvas) const;
    void GetDeviceRect(TCanvas& Canvas, TRect& R) const;
    bool HitTest(TCanvas& Canvas, int PX, int PY) const;

private:
    void DrawAt(TCanvas& Canvas, float Pos) const;
};

class THilfsl_H {
public:
    float Y = 500.0f;
    float PrevY = 500.0f;
    Byte Marked = 0;
    void Draw(TCanvas& Canvas) const;
    void DrawXor(TCanvas& Canvas) const;
    void GetDeviceRect(TCanvas& Canvas, TRect& R) const;
    bool HitTest(TCanvas& Canvas, int PX, int PY) const;

private:
    void DrawAt(TCanvas& Canvas, float Pos) const;
};

class TRPos {
public:
    int Radius = 5;   // device pixels
    TFloatPoint Point;
    TFloatPoint PrevPoint;
    TRPos() { PrevPoint = Point; }
    void Draw(TCanvas& Canvas) const;
    void DrawXor(TCanvas& Canvas) const;
    bool HitTest(TCanvas& Canvas, int X, int Y) const;
    void GetDeviceRect(TCanvas& Canvas, TRect& R) const;

private:
    void DrawAt(TCanvas& Canvas, const TFloatPoint& P) const;
};

class TFadenkreuz {
public:
    TFloatPoint Point;
    Byte Enabled = 0;
    Byte Drawn = 0;
    Byte Box = 0;
    void Draw(TCanvas& Canvas) const;
};

class TAnschluss_Marker {
public:
    TPointList First;    // connection points of the moving selection
    TPointList Second;   // the points they would snap to
    void Draw(TCanvas& Canvas, bool UseSecond) const;
    static void CopyPoints(const TPointList& Source, TPointList& Dest);
    static void ClearPoints(TPointList& List) { List.Clear(); }
    // Adds a copy of P unless a point at the same place is already there.
    static void AddPoint(TPointList& List, const TFloatPoint& P);
};

// Half size, in world units, of the crosshair box and connection markers:
// five device pixels, at least 3 units.
int MarkerHalfSize(TCanvas& Canvas);
