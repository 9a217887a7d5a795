/*
 * Computes the zoom factors, ruler ticks, grid pitch and overview scale of the board view from
 * plain values, keeping no state between calls. The two fit functions return 0 when the extent is
 * too small, and the caller then chooses what to do.
 */
#include "layout/app/ViewMath.h"

#include "layout/app/Numbers.h"
#include "platform/Numerics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mobrik {

double ClampZoom(double Z)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also ends at
    // 0.01.
    if (!(Z >= 0.01)) return 0.01;
    return Z > 1.0 ? 1.0 : Z;
}

double FitZoom(long long W, long long H, int ClientW, int ClientH, int Margin)
{
    W = std::llabs(W);
    H = std::llabs(H);
    if (W < 50 || H < 50) return 0;
    return std::min(std::abs((ClientW - Margin) / static_cast<double>(W)),
                    std::abs((ClientH - Margin) / static_cast<double>(H)));
}

double ZoomFrameZoom(TPoint A, TPoint B, double Zoom, int ClientW, int ClientH)
{
    const double dx = std::abs(static_cast<double>(A.X) - B.X), dy = std::abs(static_cast<double>(A.Y) - B.Y);
    if (!(dx * Zoom > 8 && dy * Zoom > 8)) return 0;
    // A frame of 4000 x 2000 units in an 800 x 600 client gives min(0.2, 0.3) = 0.2.
    return std::min(std::abs(ClientW / dx), std::abs(ClientH / dy));
}

std::vector<TRulerTick> RulerTicks(bool Horizontal, double Zoom, bool Inch, TPoint Origin, int Scroll, int Offset,
                                   std::int32_t BoardHeight, int Length)
{
    std::vector<TRulerTick> out;
    const int u = Inch ? 254 : 100;
    const double s = u * Zoom;
    // Long ticks spread out as units get narrower: in millimetres at zoom 0.1 a unit is 10 pixels,
    // so every 10th is labelled, 100 pixels apart.
    const int k = s < 3 ? 25 : s > 40 ? 1 : 10;
    const int n = Horizontal ? Round(30000.0 / u) : Round(std::abs(static_cast<double>(BoardHeight)) / u);
    for (int i = -n; i <= n; ++i) {
        const double at = Horizontal ? i * s - (Scroll - Offset) + Origin.X * Zoom
                                     : i * s - (Origin.Y * Zoom + Scroll - Offset);
        const int pos = Round(at);
        if (pos < 0 || pos > Length) continue;
        TRulerTick t;
        t.Pos = pos;
        if (i % k == 0) {
            t.Length = 14;
            t.Labelled = true;
            // An inch unit is 254 board units, a tenth of an inch, so i = 15 reads 1.5.
            t.Label = GeneralText(Inch ? i / 10.0 : i, 3);
        } else if ((2 * i) % k == 0 && (!Horizontal || s > 4)) {
            t.Length = 8;
        } else if (s > 4) {
            t.Length = 4;
        } else {
            continue;
        }
        out.push_back(t);
    }
    return out;
}

QString RasterText(double Pitch)
{
    return (GeneralText(Pitch / 100, 8) + QStringLiteral(" mm")).rightJustified(9, QLatin1Char(' '));
}

double RasterFromTag(int Tag) { return Tag > 10000 ? Tag / 10000.0 : Tag; }

double OverviewScale(std::int32_t BoardWidth, std::int32_t BoardHeight)
{
    return std::max(BoardWidth, BoardHeight) / 80.0;
}

int OverviewClamp(int Pos, int Size, int Limit) { return std::clamp(Pos, 0, std::max(0, Limit - Size)); }

} // namespace mobrik
