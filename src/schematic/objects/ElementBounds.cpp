#include "schematic/objects/ElementBounds.h"

#include "schematic/objects/Geometry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

void AbortOnMissedBounds(const char* Message)
{
    std::fprintf(stderr, "%s\n", Message);
    std::abort();
}

bool Finite(const TFloatRect& R)
{
    return std::isfinite(R.X1) && std::isfinite(R.Y1) && std::isfinite(R.X2) && std::isfinite(R.Y2);
}

bool Within(const TFloatRect& Inner, const TFloatRect& Outer)
{
    return Outer.X1 <= Inner.X1 && Outer.Y1 <= Inner.Y1 && Inner.X2 <= Outer.X2 && Inner.Y2 <= Outer.Y2;
}

} // namespace

void (*OuterBoundsMissed)(const char* Message) = &AbortOnMissedBounds;

bool UniteElementBounds(TCanvas& Canvas, const TElementList& List, const std::function<bool(const TElement&)>& Wanted,
                        TFloatRect& R, int& Count)
{
    // A curve measures its bounds by widening its outline into a region,
    // which costs far more than any other element. One whose outer box
    // lies within the union of the rest cannot change that union, so such
    // elements come last and only those reaching beyond it are measured.
    // Minimum and maximum of finite values do not depend on the order, so
    // the answer stays that of the list order.
    std::vector<std::pair<TElement*, TFloatRect>> later;
    bool have = false, finite = true;
    Count = 0;
    for (const auto& e : List) {
        if (!Wanted(*e)) continue;
        ++Count;
        TFloatRect outer;
        if (e->GetOuterBounds(Canvas, outer)) {
            later.emplace_back(e.get(), outer);
            continue;
        }
        TFloatRect b;
        e->GetBounds(Canvas, b);
        finite = finite && Finite(b);
        UniteFloatRect(R, have, b);
    }
    if (later.empty()) return have;
    if (!finite) {
        // A damaged element's NaN makes the union depend on the order.
        have = false;
        for (const auto& e : List) {
            if (!Wanted(*e)) continue;
            TFloatRect b;
            e->GetBounds(Canvas, b);
            UniteFloatRect(R, have, b);
        }
        return have;
    }
    for (const auto& [e, outer] : later) {
        if (have && Within(outer, R)) {
#ifdef TM_CHECKED
            TFloatRect b;
            e->GetBounds(Canvas, b);
            if (!Within(b, outer)) {
                const std::string message = "GetOuterBounds of element type " + std::to_string(e->TypeCode) +
                                            " does not hold its bounds.";
                OuterBoundsMissed(message.c_str());
            }
#endif
            continue;
        }
        TFloatRect b;
        e->GetBounds(Canvas, b);
        UniteFloatRect(R, have, b);
    }
    return have;
}
