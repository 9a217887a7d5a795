#include "schematic/app/RulerScale.h"

#include "platform/Numerics.h"

namespace tavlo {

int RulerStep(double Scale)
{
    if (Scale > 0.7) return 1;
    if (Scale > 0.4) return 2;
    if (Scale > 0.1) return 10;
    return 20;
}

std::vector<TRulerTick> RulerTicks(double Scale, int ScrollPos, double Origin, int Length)
{
    std::vector<TRulerTick> ticks;
    const int s = RulerStep(Scale);
    const double k = Scale * 10;   // pixels per millimetre
    if (!(k > 0)) return ticks;
    int first = Round(ScrollPos / k - Origin / 10);
    const int last = Round(Length / k) + first;
    // The origin itself gets no tick: its 0 would sit on the ruler's edge.
    if (first == 0) first = 1;
    for (int v = first; v <= last; ++v) {
        if (v % s != 0) continue;
        const int pos = Round((v + Origin / 10) * k) - ScrollPos + 2;
        // At exactly 40 pixels per millimetre neither rule applies: no labels.
        const bool label = (k < 40 && v % (5 * s) == 0) || k > 40;
        ticks.push_back({v, pos, label});
    }
    return ticks;
}

} // namespace tavlo
