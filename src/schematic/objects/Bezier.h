#pragma once
// Bezier curve (type 12): a chain of cubic pieces through 4 + 3k control
// points (start, two control points, end = start of the next piece, ...).
// It has the line ends of polylines; pattern and two-colour fields are
// kept in the record but curves are drawn solid in one colour.
#include "schematic/objects/Polyline.h"

class TBezier : public TElement, public TLineStyle {
public:
    TPointList Points;          // control points; surplus ones after the last whole piece are not drawn

    TBezier();

    TRegion GetRegion(TCanvas& Canvas, bool Wide) override;
    void Draw(TCanvas& Canvas) override;
    void GetBounds(TCanvas& Canvas, TFloatRect& R) override;
    bool GetOuterBounds(TCanvas& Canvas, TFloatRect& R) override;
    void GetDeviceRect(TCanvas& Canvas, TRect& R) override;
    void GetPoints(TPointPtrList& List) override;
    TRegion GetHandleRegion(TCanvas& Canvas) override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;
    void GetRefPoint(TFloatPoint& P) override;
    // Takes the style of new lines from LineDefaults.
    void LoadDefaults() override;
    bool SnapToPoint(TFloatPoint& P) override;
    void GetConnectionPoints(TPointPtrList& List) override;

    // The curve and its line ends in device units with the canvas's pen,
    // then OnAfterDraw.
    void DrawCurve(TCanvas& Canvas);

protected:
    void ForEachPoint(const std::function<void(TFloatPoint&)>& F) override;

private:
    // Number of control points that make whole pieces (0 below 4).
    int DrawnCount() const;
    void TraceCurve(TCanvas& Canvas);
};
