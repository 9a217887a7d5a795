#pragma once
// Circle, ellipse or arc: a smooth curve through 32 control points running
// counter-clockwise on the screen, with an arc start and end given as
// angles about the centre.
#include "schematic/objects/Element.h"

class TKreis : public TElement {
public:
    TPointList Points;          // control points
    TFloatPoint Centre;
    TFloatPoint ArcStart;       // arc handles; equal for a closed curve
    TFloatPoint ArcEnd;
    float StartAngle = 0;       // radians, counter-clockwise on the screen
    float EndAngle = 0;

    TKreis();

    void Draw(TCanvas& Canvas) override;
    TRegion GetRegion(TCanvas& Canvas, bool Wide) override;
    void GetBounds(TCanvas& Canvas, TFloatRect& R) override;
    void GetPoints(TPointPtrList& List) override;
    void Scale(const TFloatPoint& C, double FX, double FY) override;
    void Shear(const TFloatPoint& C, double KX, double KY) override;
    void Rotate(const TFloatPoint& C, double Angle) override;
    void MirrorH(const TFloatPoint& C) override;
    void MirrorV(const TFloatPoint& C) override;
    void RecalcGeometry() override;
    TRegion GetHandleRegion(TCanvas& Canvas) override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;
    void GetRefPoint(TFloatPoint& P) override;
    bool SnapToPoint(TFloatPoint& P) override;
    void GetConnectionPoints(TPointPtrList& List) override;

    // The ellipse inscribed in R (normalized); nothing for an empty R.
    void SetRect(const TFloatRect& R);
    // Which: 1 start, 2 end.
    void GetArcPoint(int Which, TFloatPoint& P);
    // Where the ray from the centre at Angle crosses the control polygon.
    void PointAtAngle(TFloatPoint& P, double Angle);
    float AngleOfPoint(const TFloatPoint& P) const;
    // Copies of the points that describe the drawn part of the curve.
    std::vector<TFloatPoint> ArcControlPoints();
    // The curve flattened into integer points.
    static std::vector<TPoint> BuildCurve(const std::vector<TFloatPoint>& Pts, bool Closed);
    void DrawCurve(TCanvas& Canvas, double OX, double OY, double SX, double SY);
    // A span below 0.05 radians draws the whole ellipse.
    bool IsClosed() const;

protected:
    void ForEachPoint(const std::function<void(TFloatPoint&)>& F) override;
};
