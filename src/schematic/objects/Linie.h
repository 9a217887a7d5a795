#pragma once
// Straight line (type 0) of older files. It exists only while an element
// list is read; the list reader then replaces it by a two-point polyline.
#include "schematic/objects/Element.h"

class TLinie : public TElement {
public:
    TFloatPoint P1;
    TFloatPoint P2;

    TLinie();

    TRegion GetRegion(TCanvas& Canvas, bool Wide) override;
    void Draw(TCanvas& Canvas) override;
    void GetBounds(TCanvas& Canvas, TFloatRect& R) override;
    void GetPoints(TPointPtrList& List) override;
    // A line whose ends fall together is given a length again.
    void Scale(const TFloatPoint& C, double FX, double FY) override;
    void Shear(const TFloatPoint& C, double KX, double KY) override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;
    void GetRefPoint(TFloatPoint& P) override { P = P1; }
    bool SnapToPoint(TFloatPoint& P) override;
    void GetConnectionPoints(TPointPtrList& List) override;

protected:
    void ForEachPoint(const std::function<void(TFloatPoint&)>& F) override;

private:
    void KeepApart();
};
