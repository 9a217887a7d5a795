#pragma once
// The arithmetic of the print preview, without a window: the printer's
// metrics as the preview keeps them, where the paper and the printable
// page go in the page view, the scales, fitting, centring and the text of
// a page selection. Zero or missing metrics (no printer, a page view
// smaller than its margin) give zero sizes and scales, never a division by
// zero or a box below zero.
#include "platform/Printer.h"
#include "platform/Types.h"

#include <QString>

#include <vector>

namespace tavlo {

struct TPreviewMetrics {
    int DpiX = 0, DpiY = 0;
    int PrintableWidth = 0, PrintableHeight = 0;
    int PhysicalWidth = 0, PhysicalHeight = 0;
    // Printable width over height in inches (1 when the metrics lack one).
    double PageAspect = 1;
    // The paper size divided by each unprintable margin; 0 when there is
    // no paper size to divide.
    double LeftMarginDivisor = 0, RightMarginDivisor = 0, TopMarginDivisor = 0, BottomMarginDivisor = 0;
};

// The device capabilities as the preview reads them: an offset of 0 counts
// as 1 printer pixel; a right or bottom margin of 0 gives the paper size as
// its divisor (so the margin rounds to no pixel).
TPreviewMetrics ReadPreviewMetrics(const TPrinterMetrics& M);

// Bounds (left, top, width, height) of the page view's parts in the pixels
// of a page view of W x H.
struct TPreviewLayout {
    TRect Paper;    // SH_Papier
    TRect Shadow;   // SH_Shadow
    TRect Page;     // PB_Seite: the printable part of the paper
    TRect Frame;    // PB_Rahmen: the page grown by one pixel
};
// Rects hold Left, Top, Right, Bottom; Right - Left is the width.
TPreviewLayout LayoutPreviewPage(int W, int H, const TPreviewMetrics& M);

// Page-view pixels per world unit (0.1 mm) when the printable width (or
// height) fills PageExtent pixels; 0 when that cannot be said.
double PageViewScale(int PageExtent, int PrintableExtent, int Dpi);
// Printer pixels per world unit.
double PrinterScale(int Dpi);

// The percentage that fills 98 % of the limiting side of the printable area
// with a picture of PictureWidth x PictureHeight world units, held to 10
// to 400; 0 when there is nothing to fit (no picture width or height, no
// printable area).
int FitPercent(const TPreviewMetrics& M, double PictureWidth, double PictureHeight);
constexpr int MinPercent = 10;
constexpr int MaxPercent = 400;

// The offset (world units) that centres Extent world units at Scale pixels
// per unit in Room pixels, starting at Start; Inset pixels lie between the
// room's start and the printable area's.
double CentredOffset(double Start, double Extent, int Room, double Scale, int Inset);

// Page selections as the preview's field holds them: "1,3,5".
// Whether sheet Index (from 0) is named in Text.
bool SelectionNames(const QString& Text, int Index);
// The one-based numbers of the selected sheets, ascending, joined by ",".
QString SelectionText(const std::vector<bool>& Selected);

} // namespace tavlo
