#include "schematic/sheet/SheetPaintIndex.h"

#include "schematic/objects/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

void AbortOnStalePaintIndex(const char* Message)
{
    std::fprintf(stderr, "%s\n", Message);
    std::abort();
}

// Device coordinates beyond this may have been cut at the integer limits
// (a damaged file): such an element is asked on every repaint.
constexpr int FarDevice = 1 << 28;
// An element spanning more cells than this (a frame round the sheet) is
// asked on every repaint rather than listed in each of them.
constexpr std::int64_t MaxCellsPerElement = 256;

} // namespace

void (*SheetPaintIndexStale)(const char* Message) = &AbortOnStalePaintIndex;

void TSheetPaintIndex::Build(const TElementList& List, TCanvas& Canvas, const TPoint& Origin, double Scale)
{
    const size_t n = List.size();
    FElements.resize(n);
    FAlways.clear();
    FBoxes.assign(n, TBox{0, 0, -1, -1});
    FSeen.assign(n, 0);
    FStamp = 0;
    FTolerance = HitTolerance(Canvas, true);
    FScale = Scale;
    bool have = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    for (size_t i = 0; i < n; ++i) {
        TElement* e = List[i].get();
        FElements[i] = e;
        TRect r;
        e->GetDeviceRect(Canvas, r);
        if (r.IsEmpty() || std::abs(r.Left) > FarDevice || std::abs(r.Right) > FarDevice ||
            std::abs(r.Top) > FarDevice || std::abs(r.Bottom) > FarDevice) {
            FAlways.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        const TBox b{(r.Left - Origin.X) / Scale, (r.Top - Origin.Y) / Scale, (r.Right - Origin.X) / Scale,
                     (r.Bottom - Origin.Y) / Scale};
        FBoxes[i] = b;
        if (!have) {
            x1 = b.X1, y1 = b.Y1, x2 = b.X2, y2 = b.Y2;
            have = true;
        } else {
            x1 = std::min(x1, b.X1), y1 = std::min(y1, b.Y1);
            x2 = std::max(x2, b.X2), y2 = std::max(y2, b.Y2);
        }
    }
    // About one cell per element over the area the elements cover: a view
    // zoomed in asks a handful of cells.
    const double side = std::max({x2 - x1, y2 - y1, 1.0});
    const double across = std::clamp(std::sqrt(static_cast<double>(n)), 1.0, 256.0);
    FCell = side / across;
    FX0 = x1;
    FY0 = y1;
    FCols = have ? std::clamp(static_cast<int>((x2 - x1) / FCell) + 1, 1, 512) : 0;
    FRows = have ? std::clamp(static_cast<int>((y2 - y1) / FCell) + 1, 1, 512) : 0;
    const size_t cells = static_cast<size_t>(FCols) * static_cast<size_t>(FRows);
    FStart.assign(cells + 1, 0);
    FItems.clear();
    if (!have) return;
    // Two passes: count each cell's elements, then place them.
    auto each = [&](auto&& Visit) {
        for (size_t i = 0; i < n; ++i) {
            const TBox& b = FBoxes[i];
            if (b.X2 < b.X1) continue;
            const int cx1 = CellX(b.X1), cx2 = CellX(b.X2), cy1 = CellY(b.Y1), cy2 = CellY(b.Y2);
            if (std::int64_t(cx2 - cx1 + 1) * (cy2 - cy1 + 1) > MaxCellsPerElement) {
                Visit(i, -1, -1);
                continue;
            }
            for (int y = cy1; y <= cy2; ++y)
                for (int x = cx1; x <= cx2; ++x) Visit(i, x, y);
        }
    };
    each([&](size_t i, int x, int y) {
        if (x < 0) FAlways.push_back(static_cast<std::uint32_t>(i));
        else ++FStart[static_cast<size_t>(y) * FCols + x + 1];
    });
    for (size_t c = 0; c < cells; ++c) FStart[c + 1] += FStart[c];
    FItems.resize(FStart[cells]);
    std::vector<std::uint32_t> fill(FStart.begin(), FStart.end() - 1);
    each([&](size_t i, int x, int y) {
        if (x >= 0) FItems[fill[static_cast<size_t>(y) * FCols + x]++] = static_cast<std::uint32_t>(i);
    });
}

int TSheetPaintIndex::CellX(double X) const
{
    return static_cast<int>(std::clamp(std::floor((X - FX0) / FCell), 0.0, static_cast<double>(FCols - 1)));
}

int TSheetPaintIndex::CellY(double Y) const
{
    return static_cast<int>(std::clamp(std::floor((Y - FY0) / FCell), 0.0, static_cast<double>(FRows - 1)));
}

bool TSheetPaintIndex::Matches(const TElementList& List) const
{
    if (List.size() != FElements.size()) return false;
    for (size_t i = 0; i < List.size(); ++i)
        if (List[i].get() != FElements[i]) return false;
    return true;
}

void TSheetPaintIndex::Candidates(const TRect& DeviceClip, TCanvas& Canvas, const TPoint& Origin, double Scale,
                                  std::vector<std::uint32_t>& Out)
{
    Out.clear();
    if (++FStamp == 0) {
        std::fill(FSeen.begin(), FSeen.end(), 0);
        FStamp = 1;
    }
    auto take = [&](std::uint32_t i) {
        if (FSeen[i] == FStamp) return;
        FSeen[i] = FStamp;
        Out.push_back(i);
    };
    for (std::uint32_t i : FAlways) take(i);
    if (FCols > 0 && !DeviceClip.IsEmpty()) {
        // A rectangle measured at another zoom differs by the change of the
        // hit tolerance (world units) and by a device pixel's rounding at
        // either zoom, plus a world unit's.
        const double tolerance = HitTolerance(Canvas, true);
        const double slack = std::max(0.0, tolerance - FTolerance) + 3.0 / Scale + 3.0 / FScale + 3.0;
        const TBox q{(DeviceClip.Left - Origin.X) / Scale - slack, (DeviceClip.Top - Origin.Y) / Scale - slack,
                     (DeviceClip.Right - Origin.X) / Scale + slack, (DeviceClip.Bottom - Origin.Y) / Scale + slack};
        const int cx1 = CellX(q.X1), cx2 = CellX(q.X2), cy1 = CellY(q.Y1), cy2 = CellY(q.Y2);
        for (int y = cy1; y <= cy2; ++y)
            for (int x = cx1; x <= cx2; ++x) {
                const size_t c = static_cast<size_t>(y) * FCols + x;
                for (std::uint32_t k = FStart[c]; k < FStart[c + 1]; ++k) {
                    const std::uint32_t i = FItems[k];
                    const TBox& b = FBoxes[i];
                    if (b.X2 >= q.X1 && b.X1 <= q.X2 && b.Y2 >= q.Y1 && b.Y1 <= q.Y2) take(i);
                }
            }
    }
    std::sort(Out.begin(), Out.end());
}
