/*
 * Converts doubles to integers with defined results for out-of-range input, and combines or moves
 * rectangles. Round and Trunc settle the fraction first and leave the limits to SaturateToInt;
 * Round64 checks its own.
 */
#include "platform/Numerics.h"
#include "platform/Types.h"

#include <algorithm>
#include <limits>

int SaturateToInt(double x)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (x <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

int Round(double x)
{
    return SaturateToInt(std::nearbyint(x));
}

std::int64_t Round64(double x)
{
    if (std::isnan(x)) return 0;
    const double r = std::nearbyint(x);
    // The bound lies just under 2^63 (about 9.223e18), so the cast stays in range.
    if (r >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (r <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

int Trunc(double x)
{
    return SaturateToInt(std::trunc(x));
}

bool IntersectRect(TRect& Out, const TRect& A, const TRect& B)
{
    TRect r(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
            std::min(A.Bottom, B.Bottom));
    if (r.IsEmpty()) {
        Out = TRect();
        return false;
    }
    Out = r;
    return true;
}

bool UnionRect(TRect& Out, const TRect& A, const TRect& B)
{
    // An empty rectangle must not stretch the result: one at 0,0 joined with 50..60 would
    // otherwise give 0..60.
    if (A.IsEmpty()) { Out = B; return !B.IsEmpty(); }
    if (B.IsEmpty()) { Out = A; return true; }
    Out = TRect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                std::max(A.Bottom, B.Bottom));
    return true;
}

void InflateRect(TRect& R, int dx, int dy)
{
    R.Left -= dx; R.Top -= dy; R.Right += dx; R.Bottom += dy;
}

void OffsetRect(TRect& R, int dx, int dy)
{
    R.Left += dx; R.Top += dy; R.Right += dx; R.Bottom += dy;
}
