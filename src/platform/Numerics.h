#pragma once
// Numeric rules of the original development system: "round" goes half to
// even, "div" truncates toward zero, "mod" keeps the sign of the dividend.
#include <cmath>
#include <cstdint>

// Round half to even, as the file formats and drawing rules expect
// (24.5 -> 24, 25.5 -> 26). Values beyond the 32-bit range saturate.
int Round(double x);
std::int64_t Round64(double x);
// Truncation toward zero.
int Trunc(double x);
// Integer division truncating toward zero (C++ already does; named for
// readability where the rules say "div").
constexpr int Div(int a, int b) { return a / b; }
// Remainder with the sign of the dividend ("mod").
constexpr int Mod(int a, int b) { return a % b; }
// Remainder taken non-negative, for indexing patterns.
constexpr int ModPos(int a, int b) { int m = a % b; return m < 0 ? m + b : m; }
// Clamp a double into the int range before converting (NaN gives 0).
int SaturateToInt(double x);
// The window system's own coordinate rounding (halves up), used only by the
// mapping-mode emulation. Values beyond the 32-bit range saturate, as Round
// does: a pen width of 1e30 is the widest pen, not a negative one.
inline int GdiRound(double x) { return SaturateToInt(std::floor(x + 0.5)); }
// Integer sums and products that saturate at the 32-bit limits instead of
// overflowing: stored widths and coordinates may hold any value.
inline int SatAdd(int a, int b)
{
    const std::int64_t s = static_cast<std::int64_t>(a) + b;
    return s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : static_cast<int>(s);
}
inline int SatSub(int a, int b)
{
    const std::int64_t s = static_cast<std::int64_t>(a) - b;
    return s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : static_cast<int>(s);
}
inline int SatMul(int a, int b)
{
    const std::int64_t s = static_cast<std::int64_t>(a) * b;
    return s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : static_cast<int>(s);
}

constexpr double Pi = 3.14159265358979323846;
