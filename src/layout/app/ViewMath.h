#pragma once
// The arithmetic of the board's view, apart from any window: zoom limits
// and fits, the zoom tool's decision, the rulers' ticks, the grid button's
// text and the board overview.
#include "platform/Types.h"

#include <QString>

#include <vector>

namespace mobrik {

// From 0.01 to 1 pixel per board unit; anything else (also NaN) clamped.
double ClampZoom(double Z);

// The zoom that fits a W x H extent (board units) into a client of
// ClientW x ClientH pixels less Margin, or 0 when the extent is under
// 0.5 mm in either direction (the fit then changes nothing).
double FitZoom(long long W, long long H, int ClientW, int ClientH, int Margin);

// The zoom tool's release: the zoom that fits the frame from A to B (board
// units) into the client when the frame is more than 8 pixels both ways
// at Zoom; 0 when it is not (the click then zooms in by 1.4).
double ZoomFrameZoom(TPoint A, TPoint B, double Zoom, int ClientW, int ClientH);

// One ruler tick: its pixel position along the ruler, its length (14, 8 or
// 4) and, for long ticks, the label.
struct TRulerTick {
    int Pos = 0;
    int Length = 0;
    bool Labelled = false;
    QString Label;
};
// The ticks of the horizontal ruler (board x = Origin.X + i * unit for i
// over +-30000 units) or the vertical one (board y = Origin.Y - i * unit
// over +-BoardHeight). Scroll is the scroll position along the ruler;
// Offset the ruler's start against the drawing area (the horizontal ruler:
// the scroll box's left; the vertical: 2). Only ticks within 0..Length
// pixels are listed.
std::vector<TRulerTick> RulerTicks(bool Horizontal, double Zoom, bool Inch, TPoint Origin, int Scroll, int Offset,
                                   std::int32_t BoardHeight, int Length);

// The grid button's text: the pitch in mm with up to 8 significant digits,
// " mm", padded on the left to 9 characters.
QString RasterText(double Pitch);
// The pitch of a grid menu item: its Tag, or Tag / 10000 above 10000.
double RasterFromTag(int Tag);

// The overview: board units per overview pixel (the longer side is 80).
double OverviewScale(std::int32_t BoardWidth, std::int32_t BoardHeight);
// A drag of the view rectangle keeps it within the board's picture.
int OverviewClamp(int Pos, int Size, int Limit);

} // namespace mobrik
