#pragma once
// Geometry routines shared by every element type (world units unless said
// otherwise).
#include "platform/Region.h"
#include "platform/Types.h"
#include "schematic/objects/FloatTypes.h"

#include <initializer_list>
#include <vector>

class TCanvas;

void FloatPointToPoint(const TFloatPoint& P, TPoint& Q);
void FloatRectToRect(const TFloatRect& R, TRect& Q);
void NormalizeFloatRect(const TFloatRect& R, TFloatRect& Q);
void NormalizeRect(const TRect& R, TRect& Q);
void ScalePoint(const TFloatPoint& P, const TFloatPoint& C, TFloatPoint& R, double FX, double FY);
void ShearPoint(const TFloatPoint& P, const TFloatPoint& C, TFloatPoint& R, double KX, double KY);
// Angle in degrees; a positive angle turns clockwise on the screen.
void RotatePoint(const TFloatPoint& P, const TFloatPoint& C, TFloatPoint& R, double Angle);
void MirrorPointH(const TFloatPoint& P, const TFloatPoint& C, TFloatPoint& R);
void MirrorPointV(const TFloatPoint& P, const TFloatPoint& C, TFloatPoint& R);
void MidFloatPoint(const TFloatPoint& A, const TFloatPoint& B, TFloatPoint& M);
double FloatDistance(const TFloatPoint& A, const TFloatPoint& B);
// Angle of the vector from C to P counter-clockwise on the screen, 0 <= a < 2 pi.
double VectorAngle(const TFloatPoint& C, const TFloatPoint& P);
bool SameFloatPoint(const TFloatPoint& A, const TFloatPoint& B);
// Both coordinate distances below 10 device pixels at the drawing scale.
bool NearFloatPoint(const TFloatPoint& A, const TFloatPoint& B);
// Moves P onto the first candidate that is near it (NearFloatPoint); false
// when none is.
bool SnapToNearPoint(TFloatPoint& P, std::initializer_list<TFloatPoint> Candidates);
bool IntersectSegments(const TPoint& A1, const TPoint& A2, const TPoint& B1, const TPoint& B2, TPoint& P);
int HitTolerance(TCanvas& Canvas, bool Wide);
// Regions of device polygons and ellipses, scanned only in the rows near
// the canvas's surface (as paths are): a damaged element reaching far
// beyond the sheet must not cost a scan of its whole height.
TRegion SurfacePolygonRgn(TCanvas& Canvas, const std::vector<TPoint>& DevicePoints);
TRegion SurfaceEllipticRgn(TCanvas& Canvas, const TRect& DeviceBox);
int DeviceToWorldLength(TCanvas& Canvas, int Pixels);
void WorldToDevice(const TFloatPoint& P, TFloatPoint& D);
// A world point as a rounded device point at the drawing scale and origin.
TPoint WorldToDevicePoint(const TFloatPoint& P);
int ScaleWidth(int W);
// Widens R by B; the first rectangle (Have false) sets R.
void UniteFloatRect(TFloatRect& R, bool& Have, const TFloatRect& B);
// The normalized box around a set of points (the point P0 alone when empty).
TFloatRect BoundsOfPoints(const TFloatPoint* Points, int Count, const TFloatPoint& P0 = TFloatPoint());
