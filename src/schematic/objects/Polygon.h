#pragma once
// Polygon (type 5): a closed chain of straight segments, optionally
// filled. Takes the style of new shapes (ShapeDefaults).
#include "schematic/objects/Element.h"

class TPolygon : public TElement {
public:
    TPointList Points;   // implicitly closed

    TPolygon();

    TRegion GetRegion(TCanvas& Canvas, bool Wide) override;
    void Draw(TCanvas& Canvas) override;
    void GetBounds(TCanvas& Canvas, TFloatRect& R) override;
    void GetPoints(TPointPtrList& List) override;
    TRegion GetHandleRegion(TCanvas& Canvas) override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;
    void GetRefPoint(TFloatPoint& P) override;
    // The segment under P (device pixels), the closing one included; -1
    // with fewer than 3 points.
    int SegmentAt(TCanvas& Canvas, const TPoint& P) override;
    TRegion GetSegmentRegion(TCanvas& Canvas, bool Wide, int Index) override;

protected:
    void ForEachPoint(const std::function<void(TFloatPoint&)>& F) override;
};
