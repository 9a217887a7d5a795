/*
 * Paints a whole board in two ways that can be timed against each other: through the document's
 * own ObjektDraw on a TCanvas, and directly with QPainter calls. Both fill the background, go
 * through the layers in kLayerOrder with the pads after the other objects of a layer, and put the
 * drill holes on top at the end. The canvas way first asks the document for the objects in the
 * clip box, while the bare way walks the full list and maps coordinates itself. Both read zoom and
 * colours from the document, so these must be set beforehand.
 */
#include "BoardPaint.h"

#include "platform/Numerics.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Painted from left to right, later layers over earlier ones. Objects on a layer not listed here
// are not drawn, though the holes of their pads are.
constexpr int kLayerOrder[] = {3, 1, 4, 2};   // active layer 1: the other side below

} // namespace

double FitZoom(int W, int H, QSize Size)
{
    // The smaller ratio makes both sides fit: 16000 x 8000 units in 1600 x 1000 pixels give 0.1
    // and 0.125, hence 0.095. Without the cast the integer division would yield 0.
    return 0.95 * std::min(Size.width() / static_cast<double>(W), Size.height() / static_cast<double>(H));
}

void PaintBoardThroughCanvas(TLayoutDocument& Doc, TCanvas& C)
{
    Doc.SetViewMapping(C);
    C.Brush.Style = bsSolid;
    C.Brush.Color = Doc.Farben[0];
    // Two pixels in board units, 20 at zoom 0.1, added at the right and lower edges.
    const int e = Round(2 / Doc.Zoom);
    C.FillRect(TRect(0, 0, Doc.BoardWidth + e, -Doc.BoardHeight - e));
    // The objects whose bounds reach into the clip box, in list order.
    std::vector<int> visible;
    Doc.ObjekteIn(C.GetClipBox(), visible);
    TObjektList& list = *Doc.Objekte;
    for (int layer : kLayerOrder) {
        for (int i : visible) {
            TObjekt& o = *list[static_cast<size_t>(i)];
            if (o.Layer == layer && o.Kind != okPad && !(o.Kind == okArea && o.Sperrflaeche))
                Doc.ObjektDraw(o, C, Doc.ActiveLayer);
        }
        for (int i : visible) {
            TObjekt& o = *list[static_cast<size_t>(i)];
            if (o.Layer == layer && o.Kind == okPad) Doc.ObjektDraw(o, C, Doc.ActiveLayer);
        }
    }
    // Drill holes.
    C.Pen.Width = 0;
    C.Pen.Style = psSolid;
    // A pass of its own after all layers, so that no copper covers a hole.
    for (int i : visible) {
        const TObjekt& o = *list[static_cast<size_t>(i)];
        if (o.Kind != okPad) continue;
        C.Pen.Color = o.Twin ? 0x0000FF : clWhite;
        C.Brush.Style = bsSolid;
        C.Brush.Color = clWhite;
        const long long r = o.Y2;
        C.Ellipse(static_cast<int>(o.X - r), static_cast<int>(o.Y + r), static_cast<int>(o.X + r),
                  static_cast<int>(o.Y - r));
    }
}

namespace {

// The view mapping by hand: isotropic, y up, the viewport extent rounded
// to whole pixels as the canvas has it.
struct TMap {
    double S;
    QPoint O;
    QPoint Map(long long X, long long Y) const
    {
        // floor(v + 0.5) rounds halves upwards for negative values too. With S = 0.1, y = -100
        // lands 10 pixels below the origin.
        return QPoint(static_cast<int>(std::floor(X * S + 0.5)) + O.x(), static_cast<int>(std::floor(-Y * S + 0.5)) + O.y());
    }
    int Px(long long W) const { return static_cast<int>(std::floor(std::abs(W * S) + 0.5)); }
};

QColor Q(TColor C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

void Poly(QPainter& P, const TMap& M, const TPoint* Pts, size_t N, bool Closed)
{
    // Up to 256 points stay on the stack and need no allocation; big is declared out here because
    // q may point into it until the drawing is done.
    QPoint buf[256];
    std::vector<QPoint> big;
    QPoint* q = buf;
    if (N > 256) {
        big.resize(N);
        q = big.data();
    }
    for (size_t i = 0; i < N; ++i) q[i] = M.Map(Pts[i].X, Pts[i].Y);
    if (Closed) P.drawPolygon(q, static_cast<int>(N));
    else P.drawPolyline(q, static_cast<int>(N));
}

void StrokePen(QPainter& P, const TMap& M, QColor C, int Width)
{
    const int w = M.Px(Width);
    // Width 0 is Qt's cosmetic pen, one pixel wide. At S = 0.095 a width of 10 becomes 1 and takes
    // it; a width of 40 becomes 4 with round ends.
    QPen pen(C, w <= 1 ? 0 : w, Qt::SolidLine, w <= 1 ? Qt::FlatCap : Qt::RoundCap,
             w <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
    P.setPen(pen);
}

void DrawBare(QPainter& P, const TMap& M, const TObjekt& O, QColor C)
{
    switch (O.Kind) {
    case okTrack:
        if (O.Points.size() < 2) return;
        StrokePen(P, M, C, O.Width);
        P.setBrush(Qt::NoBrush);
        Poly(P, M, O.Points.data(), O.Points.size(), false);
        return;
    case okArea:
        if (O.Points.size() < 2) return;
        StrokePen(P, M, C, O.Width);
        P.setBrush(C);
        Poly(P, M, O.Points.data(), O.Points.size(), true);
        return;
    case okLineText:
        for (const auto& c : O.Children) DrawBare(P, M, *c, C);
        return;
    case okSmdPad: {
        const QPoint a = M.Map(O.X - O.X2 / 2, O.Y + O.Y2 / 2), b = M.Map(O.X + O.X2 / 2, O.Y - O.Y2 / 2);
        P.fillRect(QRect(a, b), C);
        return;
    }
    case okPad: {
        P.setPen(C);
        P.setBrush(C);
        const long long R = O.X2;
        // Relies on the order of the form constants. A wide or tall pad is twice as long in that
        // direction: 4R by 2R.
        const bool wide = O.Form >= pfOblongH && O.Form <= pfRectH, tall = O.Form >= pfOblongV && O.Form <= pfRectV;
        const QPoint a = M.Map(O.X - (wide ? 2 * R : R), O.Y + (tall ? 2 * R : R));
        const QPoint b = M.Map(O.X + (wide ? 2 * R : R), O.Y - (tall ? 2 * R : R));
        if (O.Form == pfRound || O.Form == pfOctagon) P.drawEllipse(QRect(a, b));
        else if (O.Form == pfOblongH || O.Form == pfOblongV) P.drawRoundedRect(QRect(a, b), 40, 40, Qt::RelativeSize);
        else P.drawRect(QRect(a, b));
        return;
    }
    case okRing: {
        // The pen runs along the middle radius: R = 100 and r = 60 give m = 80 and a 40 wide
        // stroke, covering 60 to 100.
        const long long R = O.X2, r = O.Y2, m = R - (R - r) / 2;
        StrokePen(P, M, C, static_cast<int>(R - r));
        P.setBrush(Qt::NoBrush);
        const QRect box(M.Map(O.X - m, O.Y + m), M.Map(O.X + m, O.Y - m));
        // For a ring, Angle and Width are the start and end angles. Equal ones mean a full circle,
        // which drawArc would get as a span of 0.
        if (ModPos(O.Angle, 360) == ModPos(O.Width, 360)) P.drawEllipse(box);
        else P.drawArc(box, O.Angle * 16, ModPos(O.Width - O.Angle, 360) * 16);
        return;
    }
    default: return;
    }
}

} // namespace

void PaintBoardBare(const TLayoutDocument& Doc, QImage& Target)
{
    QPainter p(&Target);
    p.setRenderHint(QPainter::Antialiasing, false);
    const TPoint o = Doc.PaintSurface.Origin ? Doc.PaintSurface.Origin() : TPoint();
    // The scale goes in steps of 1/10000, so 0.09504 becomes 0.095; max keeps it from reaching 0.
    const TMap m{std::max(1, Round(10000 * Doc.Zoom)) / 10000.0, QPoint(o.X, o.Y)};
    p.fillRect(QRect(m.Map(0, 0), m.Map(Doc.BoardWidth, -Doc.BoardHeight)), Q(Doc.Farben[0]));
    const TObjektList& list = *Doc.Objekte;
    for (int layer : kLayerOrder) {
        // Farben[0] is the background, so layer 1 takes its colour from entry 2.
        const QColor c = Q(Doc.Farben[static_cast<size_t>(layer) + 1]);
        for (const auto& o : list)
            if (o->Layer == layer && o->Kind != okPad && !(o->Kind == okArea && o->Sperrflaeche)) DrawBare(p, m, *o, c);
        for (const auto& o : list)
            if (o->Layer == layer && o->Kind == okPad) DrawBare(p, m, *o, c);
    }
    p.setBrush(Qt::white);
    for (const auto& o : list) {
        if (o->Kind != okPad) continue;
        p.setPen(o->Twin ? Qt::red : Qt::white);
        p.drawEllipse(QRect(m.Map(o->X - o->Y2, o->Y + o->Y2), m.Map(o->X + o->Y2, o->Y - o->Y2)));
    }
}
