/*
 * Does the print preview's arithmetic without keeping state. ReadPreviewMetrics turns the
 * printer's figures into a page aspect and margin divisors; LayoutPreviewPage needs just these
 * ratios to place paper, shadow, page and frame in a view of W x H pixels. The scale, fit and
 * centring functions work in world units of 0.1 mm, and the last two functions read and write page
 * selections as text.
 */
#include "schematic/app/PreviewRules.h"

#include "platform/Numerics.h"

#include <algorithm>
#include <cmath>

namespace tavlo {

namespace {
// Paper size over a margin; a margin of 0 takes the paper size itself, and
// a margin that does not fit the paper (a damaged driver's answer) none.
double Divisor(int Paper, int Margin)
{
    if (Paper <= 0 || Margin < 0) return 0;
    if (Margin == 0) return Paper;
    return static_cast<double>(Paper) / Margin;
}

// Pixels of a margin on an extent of Size pixels.
int MarginPixels(int Size, double DivisorValue)
{
    // Written as !(x > 0) so that NaN is caught as well.
    if (!(DivisorValue > 0) || !std::isfinite(DivisorValue) || Size <= 0) return 0;
    // Paper 4960 printer pixels wide with a margin of 124 has the divisor 40, so 400 view pixels
    // give a margin of 10.
    return std::clamp(Round(Size / DivisorValue), 0, Size);
}

TRect Bounds(int Left, int Top, int Width, int Height)
{
    return TRect(Left, Top, SatAdd(Left, Width), SatAdd(Top, Height));
}
} // namespace

TPreviewMetrics ReadPreviewMetrics(const TPrinterMetrics& M)
{
    TPreviewMetrics p;
    p.DpiX = M.DpiX;
    p.DpiY = M.DpiY;
    p.PrintableWidth = M.PrintableWidth;
    p.PrintableHeight = M.PrintableHeight;
    p.PhysicalWidth = M.PhysicalWidth;
    p.PhysicalHeight = M.PhysicalHeight;
    // Each side is divided by its own resolution: 4800 pixels at 600 dpi by 3000 at 300 dpi is 8
    // by 10 inches, aspect 0.8.
    if (M.DpiX > 0 && M.DpiY > 0 && M.PrintableWidth > 0 && M.PrintableHeight > 0)
        p.PageAspect = (static_cast<double>(M.PrintableWidth) / M.DpiX) / (static_cast<double>(M.PrintableHeight) / M.DpiY);
    const int ox = M.OffsetX == 0 ? 1 : M.OffsetX;
    const int oy = M.OffsetY == 0 ? 1 : M.OffsetY;
    p.LeftMarginDivisor = Divisor(M.PhysicalWidth, ox);
    p.TopMarginDivisor = Divisor(M.PhysicalHeight, oy);
    // The far margin is what the printable width and the left offset leave over. If the whole
    // paper is printable, the offset counted as 1 makes this -1, which Divisor turns into 0, so no
    // margin is drawn.
    p.RightMarginDivisor = Divisor(M.PhysicalWidth, M.PhysicalWidth - M.PrintableWidth - ox);
    p.BottomMarginDivisor = Divisor(M.PhysicalHeight, M.PhysicalHeight - M.PrintableHeight - oy);
    return p;
}

TPreviewLayout LayoutPreviewPage(int W, int H, const TPreviewMetrics& M)
{
    constexpr int margin = 30;
    const double aspect = M.PageAspect > 0 && std::isfinite(M.PageAspect) ? M.PageAspect : 1;
    const int roomW = std::max(0, W - margin), roomH = std::max(0, H - margin);
    int w, h;
    if (aspect >= 1) {
        w = roomW;
        h = Round(w / aspect);
        if (h > roomH) {
            h = roomH;
            w = Round(h * aspect);
        }
    } else {
        // A view of 330 x 530 leaves room for 300 x 500. At aspect 0.8 the full height would need
        // a width of 400, so the width is held to 300 and the height becomes 375.
        h = roomH;
        w = Round(h * aspect);
        if (w > roomW) {
            w = roomW;
            h = Round(w / aspect);
        }
    }
    const int left = (W - w) / 2, top = (H - h) / 2;
    TPreviewLayout l;
    l.Paper = Bounds(left, top, w, h);
    l.Shadow = Bounds(left + 4, top + 4, w, h);
    const int ml = MarginPixels(w, M.LeftMarginDivisor), mr = MarginPixels(w, M.RightMarginDivisor);
    const int mt = MarginPixels(h, M.TopMarginDivisor), mb = MarginPixels(h, M.BottomMarginDivisor);
    l.Page = Bounds(left + ml, top + mt, std::max(0, w - ml - mr), std::max(0, h - mt - mb));
    l.Frame = TRect(l.Page.Left - 1, l.Page.Top - 1, l.Page.Right + 1, l.Page.Bottom + 1);
    return l;
}

double PageViewScale(int PageExtent, int PrintableExtent, int Dpi)
{
    if (PrintableExtent <= 0 || Dpi <= 0) return 0;
    // At 254 dpi, 2000 printable pixels are 200 mm; on 400 view pixels that is 2 per mm, or 0.2
    // per unit.
    const double s = PageExtent / (PrintableExtent / (Dpi / 25.4)) / 10;
    return s > 0 ? s : 0;
}

double PrinterScale(int Dpi) { return Dpi / 25.4 / 10; }

int FitPercent(const TPreviewMetrics& M, double PictureWidth, double PictureHeight)
{
    if (!(PictureWidth > 0) || !(PictureHeight > 0) || M.DpiX <= 0 || M.DpiY <= 0) return 0;
    const double pw = static_cast<double>(M.PrintableWidth) / M.DpiX * 254;
    const double ph = static_cast<double>(M.PrintableHeight) / M.DpiY * 254;
    if (!(pw > 0) || !(ph > 0)) return 0;
    const double f = std::min(pw / PictureWidth, ph / PictureHeight);
    // A picture half as large as the page on its tighter side has f = 2 and gives 196. A very
    // large one stops at 10 and may still overrun the page.
    return std::clamp(Round(f * 98), MinPercent, MaxPercent);
}

double CentredOffset(double Start, double Extent, int Room, double Scale, int Inset)
{
    // Scale must not be 0. With Start 0, Extent 1000, Scale 0.2 and Room 400, the 200 free pixels
    // leave 100 on each side, which is -500 units; an Inset of 10 pixels makes it -450.
    return Start - (Room - Round(Extent * Scale)) / 2.0 / Scale + Inset / Scale;
}

bool SelectionNames(const QString& Text, int Index)
{
    // The commas around both sides keep 1 from matching in "11,12". Blanks are not skipped: "1, 3"
    // does not name sheet 3.
    return (QStringLiteral(",") + Text + QStringLiteral(",")).contains(QStringLiteral(",%1,").arg(Index + 1));
}

QString SelectionText(const std::vector<bool>& Selected)
{
    QStringList numbers;
    for (size_t i = 0; i < Selected.size(); ++i)
        if (Selected[i]) numbers << QString::number(i + 1);
    return numbers.join(QLatin1Char(','));
}

} // namespace tavlo
