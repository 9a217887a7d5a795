#pragma once
// Rectangle with optionally rounded corners. Transforms move the four
// corners freely, so the shape is any parallelogram; the rounding point is
// the handle that sets the corner rounding.
#include "schematic/objects/Element.h"

class TRechteck : public TElement {
public:
    TFloatPoint Corners[4];     // corners 1 to 4: top-left, top-right, bottom-right, bottom-left
    TFloatPoint RoundingPoint;
    float R = 0;                // rounding; each corner is cut at R / 2 along both sides

    TRechteck();

    void Draw(TCanvas& Canvas) override;
    TRegion GetRegion(TCanvas& Canvas, bool Wide) override;
    void GetBounds(TCanvas& Canvas, TFloatRect& Bounds) override;
    void GetPoints(TPointPtrList& List) override;
    void RecalcGeometry() override;
    TRegion GetHandleRegion(TCanvas& Canvas) override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;
    void GetRefPoint(TFloatPoint& P) override;

    void SetRect(const TFloatRect& Rect);
    // The point on side 1-4 at distance R / 2 from corner 1.
    void GetRoundingPoint(TFloatPoint& P) const;
    // R from the rounding point, limited by ClampRadius.
    double CalcRadius() const;
    double ClampRadius(double Radius) const;
    TPen CreateOutlinePen(TColor Color, int Width, TPenStyle Style) const;
    void BuildPath(TCanvas& Canvas, double OX, double OY, double SX, double SY, bool Chamfer) const;

protected:
    void ForEachPoint(const std::function<void(TFloatPoint&)>& F) override;
};
