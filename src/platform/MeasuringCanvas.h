#pragma once
// A canvas without pixels: mapping, regions, paths, clipping and text
// metrics work as on any canvas, drawing calls go nowhere. Hit tests,
// bounds and text measuring of a view that is not shown use one, so that
// only the shown view holds a back buffer. Its device size stands for the
// size of the view's visible area (regions are scanned near it).
#include "platform/Canvas.h"

class TMeasuringCanvas : public TCanvas {
public:
    explicit TMeasuringCanvas(TSize Size = TSize{1, 1}) : FSize(Size) {}
    TSize DeviceSize() const override { return FSize; }
    void SetDeviceSize(TSize Size) { FSize = TSize{Size.cx < 1 ? 1 : Size.cx, Size.cy < 1 ? 1 : Size.cy}; }

private:
    TSize FSize;
};
