#include "schematic/objects/CoverageFill.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The cells of the picture, a row of W + 2 per pixel row: an edge leaves in
// each cell how much the coverage changes from the pixel before to this
// one, so that the coverage of a pixel is the sum of its row's cells up to
// it. The two cells past the last pixel take what edges on the right edge
// leave and are never read.
class TCells {
public:
    TCells(float* Cells, int W, int H) : FCells(Cells), FW(W), FH(H), FStride(W + 2) {}

    // An edge from (X0, Y0) to (X1, Y1) in picture pixels, cut to the
    // picture: above and below it nothing counts; left of it, all of an
    // edge's cover falls to the first pixel of its rows, as a vertical
    // edge at the left edge; right of it, nothing shows.
    void Edge(double X0, double Y0, double X1, double Y1)
    {
        const double w = FW;
        // Within the columns, as nearly every edge of a text is in the
        // picture of its box: what the cuts below come to, without them.
        if (X0 >= 0 && X0 <= w && X1 >= 0 && X1 <= w && std::isfinite(Y0) && std::isfinite(Y1)) {
            if (Y0 != Y1 && (X0 + X1) / 2 < w) Inside(X0, Y0, X1, Y1);
            return;
        }
        if (!(std::isfinite(X0) && std::isfinite(Y0) && std::isfinite(X1) && std::isfinite(Y1))) return;
        if (Y0 == Y1) return;
        // Cut where the edge crosses the left and right edges, so that
        // each piece lies on one side of them.
        double cuts[4] = {0, 1, 1, 1};
        int n = 1;
        for (double x : {0.0, w})
            if ((X0 < x) != (X1 < x)) cuts[n++] = (x - X0) / (X1 - X0);
        if (n == 3 && cuts[2] < cuts[1]) std::swap(cuts[1], cuts[2]);
        cuts[n++] = 1;
        for (int i = 0; i + 1 < n; ++i) {
            const double t0 = cuts[i], t1 = cuts[i + 1];
            if (t1 <= t0) continue;
            const double ax = i == 0 ? X0 : X0 + (X1 - X0) * t0, ay = i == 0 ? Y0 : Y0 + (Y1 - Y0) * t0;
            const double bx = i + 2 == n ? X1 : X0 + (X1 - X0) * t1, by = i + 2 == n ? Y1 : Y0 + (Y1 - Y0) * t1;
            const double mid = (ax + bx) / 2;
            if (mid >= w) continue;
            if (mid <= 0) Inside(0, ay, 0, by);
            else Inside(std::clamp(ax, 0.0, w), ay, std::clamp(bx, 0.0, w), by);
        }
    }

    // The coverage of every pixel into the picture.
    void Resolve(QImage& Image, QRgb Color) const
    {
        const float alpha = static_cast<float>(qAlpha(Color));
        const unsigned r = qRed(Color), g = qGreen(Color), b = qBlue(Color);
        for (int y = 0; y < FH; ++y) {
            const float* cell = FCells + static_cast<std::ptrdiff_t>(y) * FStride;
            auto* out = reinterpret_cast<QRgb*>(Image.scanLine(y));
            float sum = 0;
            for (int x = 0; x < FW; ++x) {
                sum += cell[x];
                const float cover = std::min(std::abs(sum), 1.0f);
                const unsigned a = static_cast<unsigned>(cover * alpha + 0.5f);
                out[x] = a == 0 ? 0u
                                : qRgba(static_cast<int>((r * a + 127) / 255), static_cast<int>((g * a + 127) / 255),
                                        static_cast<int>((b * a + 127) / 255), static_cast<int>(a));
            }
        }
    }

    // An edge within the picture (0 <= X <= W, 0 <= Y <= H), as nearly
    // every edge of a text is: the edges of a text a few pixels high are
    // tiny, thousands of them to a zoom step, and single precision with
    // no cuts to make takes them in half the time. Rounding differs from
    // the double path by far less than a shade of the picture.
    void Within(float X0, float Y0, float X1, float Y1)
    {
        if (Y0 == Y1) return;
        float dir = 1;
        if (Y0 > Y1) {
            std::swap(X0, X1);
            std::swap(Y0, Y1);
            dir = -1;
        }
        int row = static_cast<int>(Y0);   // not negative: truncation is floor
        float* cells = FCells + static_cast<std::ptrdiff_t>(row) * FStride;
        float next = static_cast<float>(row + 1);
        if (Y1 <= next) {
            Row(cells, X0, X1, dir * (Y1 - Y0));
            return;
        }
        const float dxdy = (X1 - X0) / (Y1 - Y0), w = static_cast<float>(FW);
        float x = X0, y = Y0;
        for (;;) {
            if (Y1 <= next) {
                Row(cells, x, X1, dir * (Y1 - y));
                return;
            }
            const float nx = std::clamp(X0 + dxdy * (next - Y0), 0.0f, w);
            Row(cells, x, nx, dir * (next - y));
            x = nx;
            y = next;
            next += 1;
            cells += FStride;
        }
    }

private:
    // An edge within the picture's columns (0 <= X <= W).
    void Inside(double X0, double Y0, double X1, double Y1)
    {
        float dir = 1;
        if (Y0 > Y1) {
            std::swap(X0, X1);
            std::swap(Y0, Y1);
            dir = -1;
        }
        if (Y1 <= 0 || Y0 >= FH) return;
        const double dxdy = (X1 - X0) / (Y1 - Y0);
        const double top = std::max(Y0, 0.0), bottom = std::min(Y1, static_cast<double>(FH));
        const double w = FW;
        double x = std::clamp(X0 + dxdy * (top - Y0), 0.0, w);
        for (int row = static_cast<int>(std::floor(top)); row < FH && row < bottom; ++row) {
            const double from = std::max(top, static_cast<double>(row));
            const double to = std::min(bottom, static_cast<double>(row) + 1);
            if (to <= from) continue;
            const double next = std::clamp(to == Y1 ? X1 : X0 + dxdy * (to - Y0), 0.0, w);
            Row(FCells + static_cast<std::ptrdiff_t>(row) * FStride, x, next, dir * static_cast<float>(to - from));
            x = next;
        }
    }

    // The part of an edge within one pixel row, from XA to XB (neither
    // negative: truncation is floor), covering D of the row's height
    // (negative going up); in the precision of the edge's path.
    template <typename T>
    __attribute__((always_inline)) static void Row(float* Cells, T XA, T XB, float D)
    {
        const T left = std::min(XA, XB), right = std::max(XA, XB);
        const int first = static_cast<int>(left);
        int last = static_cast<int>(right);
        if (static_cast<T>(last) < right) ++last;
        const T leftFloor = static_cast<T>(first);
        if (last <= first + 1) {
            // Within one pixel column: the pixel gets the part right of
            // the edge's middle, every pixel after it all of D.
            const float into = static_cast<float>((XA + XB) / 2 - leftFloor);
            Cells[first] += D * (1 - into);
            Cells[first + 1] += D * into;
            return;
        }
        // Across several columns: the area right of the edge in each,
        // as a share of D (the shares add up to one).
        const T perColumn = 1 / (right - left);
        const T leftPart = left - leftFloor;
        const T firstShare = T(0.5) * perColumn * (1 - leftPart) * (1 - leftPart);
        const T rightPart = right - static_cast<T>(last) + 1;
        const T lastShare = T(0.5) * perColumn * rightPart * rightPart;
        Cells[first] += D * static_cast<float>(firstShare);
        if (last == first + 2) {
            Cells[first + 1] += D * static_cast<float>(1 - firstShare - lastShare);
        } else {
            const T upToSecond = perColumn * (T(1.5) - leftPart);
            Cells[first + 1] += D * static_cast<float>(upToSecond - firstShare);
            const float whole = D * static_cast<float>(perColumn);
            for (int c = first + 2; c < last - 1; ++c) Cells[c] += whole;
            const T upToLast = upToSecond + static_cast<T>(last - first - 3) * perColumn;
            Cells[last - 1] += D * static_cast<float>(1 - upToLast - lastShare);
        }
        Cells[last] += D * static_cast<float>(lastShare);
    }

    float* FCells;
    int FW, FH, FStride;
};

// Pictures up to this many cells are filled in cells each thread keeps;
// larger ones (a text shown huge) take cells of their own for the time.
constexpr std::size_t kKeptCells = std::size_t(1) << 18;

} // namespace

QImage FillCoverage(const TDeviceOutline& Outline, double ShiftX, double ShiftY, int W, int H, QRgb Color)
{
    if (W <= 0 || H <= 0) return QImage();
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    const std::size_t count = static_cast<std::size_t>(W + 2) * static_cast<std::size_t>(H);
    thread_local std::vector<float> kept;
    std::vector<float> own;
    std::vector<float>& cells = count <= kKeptCells ? kept : own;
    cells.assign(count, 0.0f);
    TCells c(cells.data(), W, H);
    // A text's outline lies within its picture: then no edge needs a cut,
    // nor a look at whether it does.
    // (A point that is not a number fails every comparison, and leaves it
    // to the cuts below.)
    bool within = true;
    for (const QPointF& p : Outline.Points) {
        const double x = p.x() - ShiftX, y = p.y() - ShiftY;
        if (!(x >= 0 && x <= W && y >= 0 && y <= H)) {
            within = false;
            break;
        }
    }
    if (within) {
        std::size_t start = 0;
        for (const std::uint32_t end : Outline.Ends) {
            const std::size_t stop = std::min<std::size_t>(end, Outline.Points.size());
            if (stop > start + 1) {
                const QPointF& last = Outline.Points[stop - 1];
                float px = static_cast<float>(last.x() - ShiftX), py = static_cast<float>(last.y() - ShiftY);
                for (std::size_t i = start; i < stop; ++i) {
                    const QPointF& p = Outline.Points[i];
                    const float x = static_cast<float>(p.x() - ShiftX), y = static_cast<float>(p.y() - ShiftY);
                    c.Within(px, py, x, y);
                    px = x;
                    py = y;
                }
            }
            start = std::max(start, stop);
        }
        c.Resolve(image, Color);
        return image;
    }
    std::size_t start = 0;
    for (const std::uint32_t end : Outline.Ends) {
        const std::size_t stop = std::min<std::size_t>(end, Outline.Points.size());
        if (stop > start + 1) {
            QPointF prev = Outline.Points[stop - 1];
            for (std::size_t i = start; i < stop; ++i) {
                const QPointF& p = Outline.Points[i];
                c.Edge(prev.x() - ShiftX, prev.y() - ShiftY, p.x() - ShiftX, p.y() - ShiftY);
                prev = p;
            }
        }
        start = std::max(start, stop);
    }
    c.Resolve(image, Color);
    return image;
}
