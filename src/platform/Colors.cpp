/*
 * Resolves a stored colour to plain RGB and converts it to and from Qt's colour type; ToQColor
 * goes through ColorToRGB first, so system colours arrive in Qt already looked up.
 */
#include "platform/Colors.h"

#include <array>

namespace {
// The classic desktop scheme; it decides only how system colours look.
constexpr std::array<TColor, 31> kSystem = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219),
    RGB(240, 240, 240), RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),
    RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(180, 180, 180), RGB(244, 247, 252),
    RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255), RGB(240, 240, 240),
    RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),
    RGB(255, 255, 225), RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234),
    RGB(215, 228, 242), RGB(0, 120, 215),   RGB(240, 240, 240),
};
} // namespace

TColor ColorToRGB(TColor c)
{
    if (c < 0) {
        const int idx = c & 0xFF;
        // An index past the 31 entries gives black; clInfoBk has index 24 and gives RGB(255, 255,
        // 225).
        return idx < static_cast<int>(kSystem.size()) ? kSystem[idx] : clBlack;
    }
    if (IsPaletteIndex(c)) return clBlack;
    return c & 0xFFFFFF;
}

QColor ToQColor(TColor c)
{
    const TColor v = ColorToRGB(c);
    return QColor(GetRValue(v), GetGValue(v), GetBValue(v));
}

TColor FromQColor(const QColor& c)
{
    const QColor rgb = c.toRgb();
    // Alpha is dropped, and the result is never negative, so it cannot name a system colour.
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}
