#pragma once
// Dash patterns and line ends of polylines and Bezier curves.
//
// Patterns are painted piece by piece by hand: the window system's dash
// styles apply to one-pixel pens only and restart at every vertex, while a
// pattern here scales with the line width and runs on across corners.
#include "platform/Canvas.h"
#include "schematic/objects/FloatTypes.h"

#include <array>
#include <vector>

constexpr int LinePatternCount = 6;    // patterns 1 to 6; 0 is solid
constexpr int LineEndStyleCount = 10;  // line ends 1 to 10; 0 is none

// Piece lengths in device pixels of a pattern at unit U (ScaleWidth of the
// line width plus 1), starting with a drawn piece; empty for patterns
// outside 1 to 6.
std::vector<int> LinePatternPieces(int Pattern, int U, bool TwoColor);

// Draw a polyline of world points in device units with a pattern: gaps
// left open (DrawPatternLine) or painted in SecondColor (DrawPatternLine2).
// The pen's colour, style and mode are the caller's; its width is set.
void DrawPatternLine(TCanvas& Canvas, const TPointList& Points, int Width, int Pattern);
void DrawPatternLine2(TCanvas& Canvas, const TPointList& Points, int Width, TColor SecondColor, int Pattern);

// A + (B - A) / |B - A| * Dist, rounded; A when A = B.
void PointAlongSegment(const TPoint& A, const TPoint& B, TPoint& R, float Dist);
// P limited, coordinate by coordinate, to the range between A and B.
void ClampToSegment(const TPoint& P, const TPoint& A, const TPoint& B, TPoint& R);

// Length L of a line end in world units: 2 Width + 2, halved for size 0
// (small) and doubled for size 2 (large).
double LineEndLength(int Width, int Size);

// One line end at T, pointing away from N, in device units (world points
// mapped with the drawing scale and origin), outlined with the canvas's pen
// at ScaleWidth(Width) and filled with the pen colour, or white for the
// open shapes (1, 4, 6, 8). Nothing is drawn when T and N coincide or the
// style is not 1 to 10. Pen and brush are left as they were.
void DrawLineEnd(TCanvas& Canvas, int Style, int Width, int Size, const TFloatPoint& T, const TFloatPoint& N);

// The quadrilateral (world units) that covers a line end, for bounds and
// regions. All four corners are T when T and N coincide.
void LineEndOutline(const TFloatPoint& N, const TFloatPoint& T, int Style, std::array<TFloatPoint, 4>& Pts, int Size,
                    int Width);

// The neighbour that orients the line end at point End (0 or Count - 1):
// the next point inwards that differs from it, so that a repeated end point
// does not leave the end without a direction. End itself when all coincide.
int LineEndNeighbour(const TPointList& Points, int End, int Count);
