#pragma once
// Where the rulers put their ticks and numbers: millimetres counted from
// the sheet's origin, at the current zoom and scroll position.
#include <vector>

namespace tavlo {

struct TRulerTick {
    int Value;    // millimetres from the origin (the label shows |Value|)
    int Pos;      // pixel along the ruler
    bool Label;   // a numbered, longer tick
};

// The tick step in millimetres for a drawing scale (pixels per 0.1 mm).
int RulerStep(double Scale);

// The ticks of a ruler Length pixels long, for the drawing scale, the
// scroll position ScrollPos (pixels) and the origin (0.1 mm) along it.
std::vector<TRulerTick> RulerTicks(double Scale, int ScrollPos, double Origin, int Length);

} // namespace tavlo
