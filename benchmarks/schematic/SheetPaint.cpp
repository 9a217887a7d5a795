/*
 * Draws a list of elements with plain QPainter calls, as the side the sheet's own repaint is timed
 * against. PaintSheetBare clears the image and hands each element to DrawBare, which chooses the
 * drawing by type code and calls itself for the children of a group and the symbol of a component.
 * One zoom factor turns world points into pixels. One point buffer travels down the calls and is
 * refilled for each polyline and polygon, so nothing may rely on its content after that element is
 * drawn.
 */
#include "SheetPaint.h"

#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Kreis.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Polygon.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/PointLists.h"
#include "schematic/objects/Text.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <map>
#include <tuple>

namespace {

// The lowest byte is red and the third is blue, so 0x0000FF is pure red.
QColor Q(TColor C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

struct TMap {
    double S;
    QPointF F(const TFloatPoint& P) const { return QPointF(P.X * S, P.Y * S); }
    // Rounds to whole pixels, halves away from zero: 5 units at zoom 0.5 give 2.5 and so pixel 3.
    QPoint I(const TFloatPoint& P) const
    {
        return QPoint(static_cast<int>(std::lround(P.X * S)), static_cast<int>(std::lround(P.Y * S)));
    }
};

void Pen(QPainter& P, const TMap& M, const TElement& E)
{
    if (E.NoLine) {
        P.setPen(Qt::NoPen);
    } else {
        const int w = static_cast<int>(std::lround(E.LineWidth * M.S));
        // Width 0 is Qt's cosmetic pen, one pixel wide under any transform. A line of 2 units at
        // zoom 0.3 rounds to 1 and takes it.
        P.setPen(QPen(Q(E.LineColor), w <= 1 ? 0 : w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    if (E.NoFill) P.setBrush(Qt::NoBrush);
    else P.setBrush(Q(E.FillColor));
}

void Points(const TPointList& L, const TMap& M, std::vector<QPoint>& Out)
{
    // clear() keeps the capacity, so the buffer stops allocating once it has held the longest
    // list.
    Out.clear();
    for (int i = 0; i < L.Count(); ++i) Out.push_back(M.I(L[i]));
}

void DrawText(QPainter& P, const TMap& M, const TText& T)
{
    if (T.DisplayText.empty()) return;
    const double cell = T.Font.Height * M.S;
    // Leaves before a font is looked up. At exactly 0.5 the size below would round to 0, which
    // setPixelSize does not accept, hence its minimum of 1.
    if (cell < 0.5) return;
    // Fonts are resolved once and kept, as a program drawing its texts
    // with QPainter would keep them. Arial's em is about 0.89 of its cell.
    const int px = std::max(1, static_cast<int>(std::lround(cell * 0.89)));
    static std::map<std::tuple<AnsiString, int, int>, QFont> fonts;
    // Only the two style bits used for bold and italic enter the key; texts differing in other
    // bits share a font.
    auto key = std::make_tuple(T.Font.Name, px, T.Font.Style & 3);
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        QFont f(QString::fromLatin1(T.Font.Name.c_str()));
        f.setPixelSize(px);
        f.setBold(T.Font.Style & 1);
        f.setItalic(T.Font.Style & 2);
        it = fonts.emplace(key, f).first;
    }
    P.setFont(it->second);
    P.setPen(Q(T.Font.Color));
    const QPointF base = M.F(T.Corners[3]);
    const double angle = std::atan2(T.Corners[2].Y - T.Corners[3].Y, T.Corners[2].X - T.Corners[3].X);
    const QString text = QString::fromLatin1(T.DisplayText.c_str());
    // Corners[3] is the bottom of the text cell, but drawText wants the base line, so the text is
    // lifted: a cell of 20 pixels by 4.2.
    const double descent = cell * 0.21;
    if (std::abs(angle) < 1e-6) {
        P.drawText(QPointF(base.x(), base.y() - descent), text);
        return;
    }
    // Without the restore below, the elements drawn next would be moved and turned too.
    P.save();
    P.translate(base);
    P.rotate(angle * 180 / 3.14159265358979);
    P.drawText(QPointF(0, -descent), text);
    P.restore();
}

void DrawBare(QPainter& P, const TMap& M, const TElement& E, std::vector<QPoint>& Buf)
{
    if (!E.Visible) return;
    switch (E.TypeCode) {
    case etPolyline:
        Pen(P, M, E);
        P.setBrush(Qt::NoBrush);
        Points(static_cast<const TPolyline&>(E).Points, M, Buf);
        P.drawPolyline(Buf.data(), static_cast<int>(Buf.size()));
        return;
    case etPolygon:
        Pen(P, M, E);
        Points(static_cast<const TPolygon&>(E).Points, M, Buf);
        P.drawPolygon(Buf.data(), static_cast<int>(Buf.size()));
        return;
    case etBezier: {
        const TPointList& pts = static_cast<const TBezier&>(E).Points;
        if (pts.Count() < 4) return;
        Pen(P, M, E);
        // drawPath would fill the open curve with the brush Pen has just set.
        P.setBrush(Qt::NoBrush);
        QPainterPath path(M.I(pts[0]));
        // Each curve takes three more points: 4 points give one curve, 7 give two, and a remainder
        // of one or two is ignored.
        for (int i = 1; i + 2 < pts.Count(); i += 3) path.cubicTo(M.I(pts[i]), M.I(pts[i + 1]), M.I(pts[i + 2]));
        P.drawPath(path);
        return;
    }
    case etRechteck: {
        const auto& r = static_cast<const TRechteck&>(E);
        Pen(P, M, E);
        const QPoint q[4] = {M.I(r.Corners[0]), M.I(r.Corners[1]), M.I(r.Corners[2]), M.I(r.Corners[3])};
        P.drawPolygon(q, 4);
        return;
    }
    case etKreis: {
        const auto& k = static_cast<const TKreis&>(E);
        TFloatRect b = PointListBounds(k.Points);
        Pen(P, M, E);
        P.drawEllipse(QRectF(M.F(TFloatPoint(b.X1, b.Y1)), M.F(TFloatPoint(b.X2, b.Y2))));
        return;
    }
    case etLPunkt: {
        const auto& d = static_cast<const TLPunkt&>(E);
        const double r = d.Radius * M.S;
        P.setPen(Q(d.LineColor));
        P.setBrush(Q(d.FillColor));
        P.drawEllipse(M.F(d.Centre), r, r);
        return;
    }
    case etText:
    case etKontakt: DrawText(P, M, static_cast<const TText&>(E)); return;
    case etGruppe:
        for (const auto& c : static_cast<const TGruppe&>(E).Children) DrawBare(P, M, *c, Buf);
        return;
    case etBauteil: {
        const auto& b = static_cast<const TBauteil&>(E);
        // The symbol comes first, so the labels lie on top of it.
        DrawBare(P, M, *b.Symbol, Buf);
        if (b.DesignatorShown) DrawText(P, M, *b.DesignatorLabel);
        if (b.ValueShown) DrawText(P, M, *b.ValueLabel);
        return;
    }
    default: return;
    }
}

} // namespace

void PaintSheetBare(const TElementList& List, double Zoom, QImage& Target)
{
    QPainter p(&Target);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The caller reuses the image, so the last repaint would otherwise show through.
    p.fillRect(Target.rect(), Qt::white);
    const TMap m{Zoom};
    std::vector<QPoint> buf;
    for (const auto& e : List) DrawBare(p, m, *e, buf);
}
