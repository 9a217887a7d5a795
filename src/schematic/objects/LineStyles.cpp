#include "schematic/objects/LineStyles.h"

#include "platform/Colors.h"
#include "platform/Numerics.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Pieces one call paints at most; the rest of the line is drawn plain. A
// sheet at the largest zoom is about 30000 pixels wide, so even a dotted
// frame around all of it stays below; coordinates from a damaged file
// could otherwise keep the painter busy for hours (and a Single position
// stops advancing beyond 2^24 pixels).
constexpr int MaxPatternPieces = 1 << 18;

void ToDeviceUnits(TCanvas& Canvas)
{
    Canvas.SetMapMode(MM_TEXT);
    Canvas.SetViewportOrgEx(0, 0);
    Canvas.SetWindowOrgEx(0, 0);
}

// R lies beyond B, seen from A.
bool PassedEnd(const TPoint& R, const TPoint& A, const TPoint& B)
{
    const double dot = (static_cast<double>(R.X) - B.X) * (static_cast<double>(B.X) - A.X) +
                       (static_cast<double>(R.Y) - B.Y) * (static_cast<double>(B.Y) - A.Y);
    return dot > 0;
}

// Moves and lines of a pattern painter: pieces that lie wholly outside the
// area being painted are not handed to the canvas (a damaged line may run
// through hundreds of thousands of pieces far off the sheet); the next
// piece that shows starts with a move to where the pen would be.
class TPatternPen {
public:
    TPatternPen(TCanvas& Canvas, int Width) : FCanvas(Canvas)
    {
        FBox = Canvas.GetClipBox();
        InflateRect(FBox, Width + 2, Width + 2);
    }
    void MoveTo(const TPoint& P)
    {
        FPos = P;
        FSynced = PtInRect(FBox, P);
        if (FSynced) FCanvas.MoveTo(P.X, P.Y);
    }
    void LineTo(const TPoint& P)
    {
        if (Shows(FPos, P)) {
            if (!FSynced) FCanvas.MoveTo(FPos.X, FPos.Y);
            FCanvas.LineTo(P.X, P.Y);
            FSynced = true;
        } else {
            FSynced = false;
        }
        FPos = P;
    }

private:
    bool Shows(const TPoint& A, const TPoint& B) const
    {
        return std::max(A.X, B.X) >= FBox.Left && std::min(A.X, B.X) < FBox.Right &&
               std::max(A.Y, B.Y) >= FBox.Top && std::min(A.Y, B.Y) < FBox.Bottom;
    }
    TCanvas& FCanvas;
    TRect FBox;
    TPoint FPos;
    bool FSynced = false;
};

void PaintPattern(TCanvas& Canvas, const TPointList& Points, int Width, int Pattern, bool TwoColor, TColor Second)
{
    std::vector<TPoint> pts;
    pts.reserve(static_cast<size_t>(Points.Count()));
    for (int k = 0; k < Points.Count(); ++k) pts.push_back(WorldToDevicePoint(Points[k]));
    // The pattern unit grows with the pen; a stored width far beyond any
    // drawing (a damaged record) must not overflow the piece lengths.
    const int u = std::clamp(ScaleWidth(Width), 0, 1 << 24) + 1;
    const std::vector<int> pieces = LinePatternPieces(Pattern, u, TwoColor);
    ToDeviceUnits(Canvas);
    if (pieces.empty() || pts.size() < 2) return;
    const TColor first = Canvas.Pen.Color;
    const int n = static_cast<int>(pieces.size());
    int i = 0;
    bool flag = true;   // drawing (one colour) or first colour (two colours)
    float d = 0;
    int budget = MaxPatternPieces;
    TPatternPen pen(Canvas, u);
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
        const TPoint a = pts[k], b = pts[k + 1];
        if (a == b) continue;
        Canvas.Pen.Width = u - 1;
        if (budget <= 0) {
            // Out of budget: the rest is drawn plain.
            Canvas.Pen.Color = first;
            pen.MoveTo(a);
            pen.LineTo(b);
            continue;
        }
        pen.MoveTo(a);
        TPoint r, c;
        for (;;) {
            d += static_cast<float>(pieces[static_cast<size_t>(i)]);
            PointAlongSegment(a, b, r, d);
            ClampToSegment(r, a, b, c);
            if (TwoColor) {
                Canvas.Pen.Color = flag ? first : Second;
                pen.LineTo(c);
            } else if (flag) {
                pen.LineTo(c);
            } else {
                pen.MoveTo(c);
            }
            if (PassedEnd(r, a, b)) break;
            i = (i + 1) % n;
            flag = !flag;
            if (--budget <= 0) {
                Canvas.Pen.Color = first;
                pen.LineTo(b);
                break;
            }
        }
        // The rest of the unfinished piece goes on along the next segment.
        const double rx = static_cast<double>(r.X) - c.X, ry = static_cast<double>(r.Y) - c.Y;
        d = static_cast<float>(std::sqrt(rx * rx + ry * ry)) - static_cast<float>(pieces[static_cast<size_t>(i)]);
    }
    Canvas.Pen.Color = first;
}

} // namespace

std::vector<int> LinePatternPieces(int Pattern, int U, bool TwoColor)
{
    const int u = U;
    if (!TwoColor) {
        switch (Pattern) {
        case 1: return {u, 2 * u};
        case 2: return {5 * u, 2 * u};
        case 3: return {u, 2 * u, 5 * u, 2 * u};
        case 4: return {u, 2 * u, u, 2 * u, 5 * u, 2 * u};
        case 5: return {1, u};
        case 6: return {1, 2 * u};
        default: return {};
        }
    }
    switch (Pattern) {
    case 1: return {2 * u, 2 * u};
    case 2: return {6 * u, 2 * u};
    case 3: return {2 * u, 2 * u, 6 * u, 2 * u};
    case 4: return {2 * u, 2 * u, 2 * u, 2 * u, 6 * u, 2 * u};
    case 5: return {u, u};
    case 6: return {u, 2 * u};
    default: return {};
    }
}

void DrawPatternLine(TCanvas& Canvas, const TPointList& Points, int Width, int Pattern)
{
    PaintPattern(Canvas, Points, Width, Pattern, false, 0);
}

void DrawPatternLine2(TCanvas& Canvas, const TPointList& Points, int Width, TColor SecondColor, int Pattern)
{
    PaintPattern(Canvas, Points, Width, Pattern, true, SecondColor);
}

void PointAlongSegment(const TPoint& A, const TPoint& B, TPoint& R, float Dist)
{
    const double dx = static_cast<double>(B.X) - A.X, dy = static_cast<double>(B.Y) - A.Y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0) {
        R = A;
        return;
    }
    R = TPoint(Round(A.X + dx / len * Dist), Round(A.Y + dy / len * Dist));
}

void ClampToSegment(const TPoint& P, const TPoint& A, const TPoint& B, TPoint& R)
{
    R = TPoint(std::clamp(P.X, std::min(A.X, B.X), std::max(A.X, B.X)),
               std::clamp(P.Y, std::min(A.Y, B.Y), std::max(A.Y, B.Y)));
}

double LineEndLength(int Width, int Size)
{
    double l = 2.0 * Width + 2.0;
    if (Size == 0) l /= 2;
    else if (Size == 2) l *= 2;
    return l;
}

namespace {

struct TVec {
    double X = 0, Y = 0;
};
TVec operator+(TVec A, TVec B) { return {A.X + B.X, A.Y + B.Y}; }
TVec operator-(TVec A, TVec B) { return {A.X - B.X, A.Y - B.Y}; }
TVec operator*(TVec A, double F) { return {A.X * F, A.Y * F}; }

// Unit vector from N towards T and the one a quarter turn clockwise on the
// screen from it; false when the points coincide.
bool Directions(const TFloatPoint& N, const TFloatPoint& T, TVec& U, TVec& P)
{
    const double dx = static_cast<double>(T.X) - N.X, dy = static_cast<double>(T.Y) - N.Y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0 || !std::isfinite(len)) return false;
    U = {dx / len, dy / len};
    P = {-U.Y, U.X};
    return true;
}

TPoint Dev(TVec W)
{
    return TPoint(Round(W.X * DrawScaleX + DrawOriginX), Round(W.Y * DrawScaleY + DrawOriginY));
}

TFloatPoint F(TVec W) { return TFloatPoint(static_cast<float>(W.X), static_cast<float>(W.Y)); }

} // namespace

void DrawLineEnd(TCanvas& Canvas, int Style, int Width, int Size, const TFloatPoint& T, const TFloatPoint& N)
{
    if (Style < 1 || Style > LineEndStyleCount) return;
    TVec u, p;
    if (!Directions(N, T, u, p)) return;
    const double l = LineEndLength(Width, Size);
    const TVec t{T.X, T.Y};
    const TVec e = t + u;
    const TPen savedPen = Canvas.Pen;
    const TBrush savedBrush = Canvas.Brush;
    ToDeviceUnits(Canvas);
    Canvas.Pen.Width = ScaleWidth(Width);
    const bool open = Style == 1 || Style == 4 || Style == 6 || Style == 8;
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Bitmap = QImage();
    Canvas.Brush.Color = open ? clWhite : Canvas.Pen.Color;
    switch (Style) {
    case 1:
    case 2:
    case 3: {
        const TVec b = t - u * (3.4 * l);
        const std::vector<TPoint> tri = {Dev(b + p * (0.9 * l)), Dev(t), Dev(b - p * (0.9 * l))};
        if (Style == 3) Canvas.Polyline(tri);
        else Canvas.Polygon(tri);
        break;
    }
    case 4:
    case 5: {
        const TVec c = e - u * l;
        const TPoint a = Dev(c - TVec{l, l}), b = Dev(c + TVec{l, l});
        Canvas.Ellipse(a.X, a.Y, b.X, b.Y);
        break;
    }
    case 6:
    case 7:
        Canvas.Polygon({Dev(e - u * (2 * l)), Dev(e - u * l + p * l), Dev(e), Dev(e - u * l - p * l)});
        break;
    case 8:
    case 9:
        Canvas.Polygon({Dev(e - u * (2 * l) + p * l), Dev(e - u * (2 * l) - p * l), Dev(e - p * l), Dev(e + p * l)});
        break;
    case 10: {
        const TPoint a = Dev(e + p * l), b = Dev(e - p * l);
        Canvas.MoveTo(a.X, a.Y);
        Canvas.LineTo(b.X, b.Y);
        break;
    }
    }
    Canvas.Pen = savedPen;
    Canvas.Brush = savedBrush;
}

void LineEndOutline(const TFloatPoint& N, const TFloatPoint& T, int Style, std::array<TFloatPoint, 4>& Pts, int Size,
                    int Width)
{
    TVec u, p;
    if (!Directions(N, T, u, p)) {
        Pts.fill(T);
        return;
    }
    const double h = Width / 2.0 + LineEndLength(Width, Size);
    const double k = Style >= 1 && Style <= 3 ? 3.4 : 2.0;
    const TVec e = TVec{T.X, T.Y} + u * (Width / 2.0 + 1);
    const TVec b = e - u * (k * h);
    Pts = {F(b + p * h), F(b - p * h), F(e - p * h), F(e + p * h)};
}

int LineEndNeighbour(const TPointList& Points, int End, int Count)
{
    const int step = End == 0 ? 1 : -1;
    for (int k = End + step; k >= 0 && k < Count; k += step)
        if (!(Points[k] == Points[End])) return k;
    return End;
}
