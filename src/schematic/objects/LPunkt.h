#pragma once
// Junction dot: a black filled dot of fixed size on wire crossings.
#include "schematic/objects/Element.h"

class TLPunkt : public TElement {
public:
    int Radius = 6;   // world units; neither stored nor changed by transforms
    TFloatPoint Centre;

    TLPunkt();

    void Draw(TCanvas& Canvas) override;
    TRegion GetRegion(TCanvas& Canvas, bool Wide) override;
    void GetBounds(TCanvas& Canvas, TFloatRect& R) override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;
    void GetRefPoint(TFloatPoint& P) override { P = Centre; }

protected:
    void ForEachPoint(const std::function<void(TFloatPoint&)>& F) override { F(Centre); }
};
