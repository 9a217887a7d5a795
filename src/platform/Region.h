#pragma once
// Regions as the window system builds them for hit tests: sets of whole
// pixels (or whole board units) made from rectangles, ellipses, rounded
// rectangles and polygons, combined with and, or, xor and difference.
// A pixel belongs to a filled shape when its centre lies inside, which also
// leaves out the right and bottom edges of rectangles.
#include "platform/Types.h"

#include <QList>
#include <QPolygonF>
#include <QRegion>

#include <vector>

enum TPolyFillMode { ALTERNATE = 1, WINDING = 2 };
enum TRegionCombine { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum TRegionKind { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

class TRegion {
public:
    TRegion() = default;
    explicit TRegion(const QRegion& R) : FRgn(R) {}

    bool IsEmpty() const { return FRgn.isEmpty(); }
    bool Contains(int X, int Y) const { return FRgn.contains(QPoint(X, Y)); }
    // True when any pixel of the rectangle (right and bottom excluded) is in.
    bool IntersectsRect(const TRect& R) const;
    TRect Bounds() const;
    int RectCount() const { return FRgn.rectCount(); }
    std::vector<TRect> Rects() const;

    TRegion Combined(const TRegion& Other, TRegionCombine Mode) const;
    void Offset(int DX, int DY) { FRgn.translate(DX, DY); }

    const QRegion& Q() const { return FRgn; }
    friend bool operator==(const TRegion& A, const TRegion& B) { return A.FRgn == B.FRgn; }

private:
    QRegion FRgn;
};

// Region coordinates lie within +-kRegionLimit; builders clamp to it.
constexpr int kRegionLimit = 1 << 29;

// Builders. The rectangle-based ones exclude the right and bottom edges.
TRegion CreateRectRgn(int Left, int Top, int Right, int Bottom);
TRegion CreateEllipticRgn(int Left, int Top, int Right, int Bottom);
// W and H are the full width and height of the corner ellipse.
TRegion CreateRoundRectRgn(int Left, int Top, int Right, int Bottom, int W, int H);
TRegion CreatePolygonRgn(const TPoint* Points, int Count, TPolyFillMode Mode);
TRegion CreatePolygonRgn(const std::vector<TPoint>& Points, TPolyFillMode Mode);
TRegion CreatePolyPolygonRgn(const std::vector<std::vector<TPoint>>& Polygons, TPolyFillMode Mode);
// The same shapes, only for the pixel rows RowMin <= y < RowMax: the rows
// are exactly those the whole shape has there. Hit tests build no more
// than the rows of their tolerance square, and drawings no more than the
// rows near their surface.
TRegion CreateEllipticRgn(int Left, int Top, int Right, int Bottom, int RowMin, int RowMax);
TRegion CreateRoundRectRgn(int Left, int Top, int Right, int Bottom, int W, int H, int RowMin, int RowMax);
TRegion CreatePolygonRgn(const TPoint* Points, int Count, TPolyFillMode Mode, int RowMin, int RowMax);
TRegion CreatePolygonRgn(const std::vector<TPoint>& Points, TPolyFillMode Mode, int RowMin, int RowMax);
TRegion CreatePolyPolygonRgn(const std::vector<std::vector<TPoint>>& Polygons, TPolyFillMode Mode, int RowMin,
                             int RowMax);
// Whether the region the polygon(s) would make holds a pixel of R (right and
// bottom excluded), scanning no more than R's rows and stopping at the
// first such pixel: the same answer as building the region and asking
// RectInRegion.
bool PolygonIntersectsRect(const TPoint* Points, int Count, TPolyFillMode Mode, const TRect& R);
bool PolyPolygonIntersectsRect(const std::vector<std::vector<TPoint>>& Polygons, TPolyFillMode Mode, const TRect& R);
// The same for Polygons polygons laid end to end in Points, Counts[k]
// points each.
bool PolyPolygonIntersectsRect(const TPoint* Points, const int* Counts, int Polygons, TPolyFillMode Mode,
                               const TRect& R);
// Closed polygons with fractional vertices (flattened paths).
TRegion RegionFromPolygons(const QList<QPolygonF>& Polygons, TPolyFillMode Mode);
// The same, only for the pixel rows RowMin <= y < RowMax.
TRegion RegionFromPolygons(const QList<QPolygonF>& Polygons, TPolyFillMode Mode, int RowMin, int RowMax);

// Pixels X0 <= x < X1 of row Y.
struct TPixelSpan {
    int Y = 0, X0 = 0, X1 = 0;
};
// The region of spans given in any order, overlapping or not.
TRegion RegionFromSpans(std::vector<TPixelSpan> Spans);

// The pixels of glyph outlines (closed polygons with fractional vertices)
// as outline fonts are scan-converted for a device without smoothing: the
// pixels whose centres lie inside, and wherever a stroke thinner than a
// pixel passes between two pixel centres of a row or of a column without
// holding one, the one of the two nearer its middle, unless the other is
// set already or the stroke ends before the next row (column) there. So
// no stroke of a small or turned text breaks up, and none grows thicker.
// Those pixels only mend: a run of them is kept where it joins pieces of
// one mark that the centres leave apart, closes a ring of it or reaches
// beyond them; never where it would touch another mark the centres keep
// apart (a mark: a contour with those inside it, as a letter with its
// counters) or fill the last free pixel of a counter the centres leave
// open (a hole of theirs, or a contour inside another);
// where the centres break no stroke, their pixels are all. A mark too
// small to hold a centre or pass one gets the pixel at the middle of its
// box. Only pixels within Area (right and bottom excluded); which ones
// does not depend on Area, but for outlines of more than a million pixels
// (strokes far wider than a pixel), which are scanned within Area alone.
TRegion GlyphRegionFromPolygons(const QList<QPolygonF>& Polygons, TPolyFillMode Mode, const TRect& Area);

// The window system's calling shapes.
TRegionKind CombineRgn(TRegion& Dest, const TRegion& A, const TRegion& B, TRegionCombine Mode);
inline bool PtInRegion(const TRegion& R, int X, int Y) { return R.Contains(X, Y); }
inline bool RectInRegion(const TRegion& R, const TRect& Rect) { return R.IntersectsRect(Rect); }
TRegionKind GetRgnBox(const TRegion& R, TRect& Box);
inline void OffsetRgn(TRegion& R, int DX, int DY) { R.Offset(DX, DY); }
