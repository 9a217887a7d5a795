// The pictures of the tool bar and of the pad shapes, drawn in code on the
// silver background that the image lists treat as transparent.
#include "layout/app/Glyphs.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>

#include <map>

namespace mobrik {

namespace {

// The alpha byte is 0 here. QColor ignores it when built from a QRgb, so Canvas still fills
// opaquely, but WithTransparentSilver compares whole 32-bit pixels and has to add 0xFF000000
// first.
constexpr QRgb kSilver = 0xC0C0C0;

// Both PadGlyph and ToolGlyph start from this. Whatever they leave unpainted keeps the exact
// silver value, and that is what WithTransparentSilver later removes.
QPixmap Canvas(int W, int H)
{
    QPixmap pm(W, H);
    pm.fill(QColor(kSilver));
    return pm;
}

// The outline of a pad of shape 1..9 inside a 18 x 18 picture.
QPainterPath PadOutline(int Shape)
{
    QPainterPath path;
    // Shapes 1 to 3 are as wide as high, 4 to 6 lie flat and 7 to 9 stand upright. All three
    // rectangles are centred on (9, 9), where PadGlyph puts the hole.
    const bool horizontal = Shape >= 4 && Shape <= 6, vertical = Shape >= 7;
    const QRectF r = horizontal ? QRectF(1, 5, 16, 8) : vertical ? QRectF(5, 1, 8, 16) : QRectF(2, 2, 14, 14);
    // The remainder picks the corner style within each group of three: shape 5 gives 4 % 3 = 1, an
    // octagon, in the flat 16 x 8 rectangle.
    switch ((Shape - 1) % 3) {
    case 0:   // round, or rounded at both ends
        // The radius 4 is half of the short side of 8, so each end becomes a full half circle.
        if (horizontal || vertical) path.addRoundedRect(r, 4, 4);
        else path.addEllipse(r);
        break;
    case 1: { // octagon
        // The cut is taken from the shorter side so that opposite cuts cannot meet: 14 gives 4.2,
        // and 8 gives 2.4, which leaves 3.2 of the short edge straight.
        const qreal c = std::min(r.width(), r.height()) * 0.3;
        path.moveTo(r.left() + c, r.top());
        path.lineTo(r.right() - c, r.top());
        path.lineTo(r.right(), r.top() + c);
        path.lineTo(r.right(), r.bottom() - c);
        path.lineTo(r.right() - c, r.bottom());
        path.lineTo(r.left() + c, r.bottom());
        path.lineTo(r.left(), r.bottom() - c);
        path.lineTo(r.left(), r.top() + c);
        path.closeSubpath();
        break;
    }
    default: path.addRect(r); break;
    }
    return path;
}

// Draws in two layers: first the green pad, then the white hole over its middle. The hole is
// painted white rather than left silver, so it stays opaque after masking.
QPixmap PadGlyph(int Shape, bool Plated)
{
    QPixmap pm = Canvas(18, 18);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 90, 0), 1));
    p.setBrush(QColor(0, 170, 0));
    p.drawPath(PadOutline(Shape));
    // A plated hole shows its copper sleeve in red.
    p.setPen(Plated ? QPen(Qt::red, 1.5) : Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(9, 9), 2.5, 2.5);
    return pm;
}

// Both barbs start at Tip, because setLength and setAngle keep a line's first point. They are 4
// pixels long and open 30 degrees to either side of the direction towards From, so From only sets
// the direction. The caller's current pen is used.
void Arrowhead(QPainter& P, QPointF Tip, QPointF From)
{
    const QLineF l(Tip, From);
    QLineF a = l, b = l;
    a.setLength(4);
    b.setLength(4);
    a.setAngle(l.angle() + 30);
    b.setAngle(l.angle() - 30);
    P.drawLine(a);
    P.drawLine(b);
}

void Page(QPainter& P)
{
    P.setPen(Qt::black);
    P.setBrush(Qt::white);
    P.drawPolygon(QPolygonF({{4, 2}, {12, 2}, {16, 6}, {16, 18}, {4, 18}}));
}

// Mark should be a single character, since it has to fit in the lens. The font size is set in
// pixels, so the screen's resolution does not change it.
void Magnifier(QPainter& P, const QString& Mark)
{
    P.setPen(QPen(Qt::black, 1.5));
    P.setBrush(QColor(220, 240, 255));
    P.drawEllipse(QPointF(8, 8), 5.5, 5.5);
    P.setPen(QPen(Qt::black, 2.5));
    P.drawLine(QPointF(12, 12), QPointF(18, 18));
    P.setPen(QPen(Qt::darkBlue, 1));
    QFont f = P.font();
    f.setPixelSize(7);
    f.setBold(true);
    P.setFont(f);
    // The text box is the lens's bounding square: centre 8 minus radius 5.5 gives 2.5, and the
    // side is 11.
    P.drawText(QRectF(2.5, 2.5, 11, 11), Qt::AlignCenter, Mark);
}

// Draws a guide line and two bars of different length that touch it or are centred on it. Sides 0,
// 1 and 4 have a horizontal line, the others a vertical one.
void AlignBars(QPainter& P, int Side)
{
    P.setPen(Qt::black);
    P.setBrush(QColor(0, 150, 0));
    // Side 0 top, 1 bottom, 2 left, 3 right, 4 centre across, 5 centre along.
    if (Side <= 1 || Side == 4) {
        const int y = Side == 0 ? 3 : Side == 1 ? 17 : 10;
        P.drawLine(1, y, 19, y);
        // The bar's far edge follows from start plus length: for the bottom side 9 + 7 = 16, just
        // above the line at 17; for the centre 6 + 8 / 2 = 10, on the line.
        P.drawRect(3, Side == 0 ? 4 : Side == 1 ? 9 : 6, 5, Side == 4 ? 8 : 7);
        P.drawRect(11, Side == 0 ? 4 : Side == 1 ? 12 : 8, 5, Side == 4 ? 4 : 4);
    } else {
        const int x = Side == 2 ? 3 : Side == 3 ? 17 : 10;
        P.drawLine(x, 1, x, 19);
        // The same numbers as in the horizontal case with x and y exchanged: for the right side 9
        // + 7 = 16, beside the line at 17.
        P.drawRect(Side == 2 ? 4 : Side == 3 ? 9 : 6, 3, Side == 5 ? 8 : 7, 5);
        P.drawRect(Side == 2 ? 4 : Side == 3 ? 12 : 8, 11, 4, 5);
    }
}

// Picks the drawing by comparing the name exactly, including case. Each branch paints on the same
// 20 x 20 canvas; a name without a branch gives a null picture, so a new entry in ToolGlyphNames
// also needs a branch here.
QPixmap ToolGlyph(const QString& Name)
{
    QPixmap pm = Canvas(20, 20);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const std::string n = Name.toStdString();
    if (n == "NEU") Page(p);
    else if (n == "OPEN2") {
        p.setPen(Qt::black);
        p.setBrush(QColor(230, 200, 90));
        p.drawPolygon(QPolygonF({{1, 6}, {7, 6}, {9, 8}, {18, 8}, {18, 17}, {1, 17}}));
        p.setBrush(QColor(250, 225, 120));
        p.drawPolygon(QPolygonF({{3, 10}, {19, 10}, {17, 17}, {1, 17}}));
    } else if (n == "SAVE") {
        p.setPen(Qt::black);
        p.setBrush(QColor(40, 60, 160));
        p.drawRect(2, 2, 16, 16);
        p.setBrush(Qt::white);
        p.drawRect(5, 3, 10, 6);
        p.setBrush(QColor(180, 180, 180));
        p.drawRect(6, 12, 8, 6);
    } else if (n == "PRINT") {
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(5, 2, 10, 7);
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(2, 8, 16, 7);
        p.setBrush(Qt::white);
        p.drawRect(5, 13, 10, 5);
    } else if (n == "CUT") {
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(6, 2, 13, 12);
        p.drawLine(14, 2, 7, 12);
        p.drawEllipse(QPointF(5.5, 15), 3, 3);
        p.drawEllipse(QPointF(14.5, 15), 3, 3);
    } else if (n == "COPY") {
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(2, 2, 10, 12);
        p.drawRect(8, 6, 10, 12);
    } else if (n == "PASTE") {
        p.setPen(Qt::black);
        p.setBrush(QColor(190, 140, 70));
        p.drawRect(2, 3, 12, 15);
        p.setBrush(Qt::white);
        p.drawRect(8, 8, 10, 11);
    } else if (n == "DELETE") {
        p.setPen(QPen(Qt::red, 3));
        p.drawLine(4, 4, 16, 16);
        p.drawLine(16, 4, 4, 16);
    } else if (n == "DUPLIZ") {
        p.setPen(Qt::black);
        p.setBrush(QColor(0, 170, 0));
        p.drawEllipse(QPointF(7, 7), 4.5, 4.5);
        p.drawEllipse(QPointF(13, 13), 4.5, 4.5);
    } else if (n == "ROTIEREN") {
        p.setPen(QPen(Qt::black, 1.5));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This
        // arc starts at the top, (10, 3), and runs three quarters round; the arrowhead sits on
        // that starting point.
        p.drawArc(QRectF(3, 3, 14, 14), 90 * 16, 270 * 16);
        Arrowhead(p, QPointF(10, 3), QPointF(6, 1));
    } else if (n == "SPIEG_H" || n == "SPIEG_V") {
        if (n == "SPIEG_V") {
            // Turns the coordinates by 90 degrees about the centre (10, 10), so the drawing below
            // serves both names. The axis end (10, 1) lands on (19, 10), which makes the axis
            // horizontal.
            p.translate(10, 10);
            p.rotate(90);
            p.translate(-10, -10);
        }
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawLine(10, 1, 10, 19);
        p.setPen(Qt::black);
        p.setBrush(QColor(0, 170, 0));
        p.drawPolygon(QPolygonF({{8, 4}, {8, 16}, {2, 16}}));
        p.setBrush(Qt::white);
        // The mirror image of the green triangle about x = 10: each x becomes 20 - x, so 8 turns
        // into 12 and 2 into 18.
        p.drawPolygon(QPolygonF({{12, 4}, {12, 16}, {18, 16}}));
    } else if (n == "AUSRICHTEN") AlignBars(p, 2);
    else if (n == "AUSRICHTEN2") {
        p.setPen(QColor(120, 120, 120));
        // Lines run at 2, 7, 12 and 17, so the pad drawn afterwards at (7, 7) sits exactly on a
        // crossing.
        for (int k = 2; k < 20; k += 5) {
            p.drawLine(k, 0, k, 19);
            p.drawLine(0, k, 19, k);
        }
        p.setPen(Qt::black);
        p.setBrush(QColor(0, 170, 0));
        p.drawEllipse(QPointF(7, 7), 3, 3);
    } else if (n == "GRUP_EIN" || n == "GRUP_AUS") {
        p.setPen(QPen(Qt::black, 1, n == "GRUP_EIN" ? Qt::SolidLine : Qt::DashLine));
        // Without a brush the inside of the frame stays silver and therefore becomes transparent.
        p.setBrush(Qt::NoBrush);
        p.drawRect(1, 1, 18, 18);
        p.setBrush(QColor(0, 170, 0));
        p.setPen(Qt::black);
        p.drawRect(4, 4, 5, 5);
        p.drawEllipse(QPointF(13.5, 13.5), 3, 3);
    } else if (n == "MAKRO") {
        p.setPen(Qt::black);
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(5, 3, 10, 14);
        p.setPen(QPen(QColor(200, 200, 200), 1.5));
        // Gives four pins on each side, at y = 5, 8, 11 and 14, that end at the body's edges x = 5
        // and x = 15.
        for (int y = 5; y <= 15; y += 3) {
            p.drawLine(2, y, 5, y);
            p.drawLine(15, y, 18, y);
        }
    } else if (n == "NEUZEICHNEN") {
        p.setPen(QPen(QColor(0, 120, 0), 2));
        // Leaves a gap of 60 degrees on the right, from 330 to 30 degrees. The arrowhead's tip at
        // (16, 6) lies close to the 30-degree end.
        p.drawArc(QRectF(3, 3, 14, 14), 30 * 16, 300 * 16);
        Arrowhead(p, QPointF(16, 6), QPointF(15, 11));
    } else if (n == "ZOOMPLATINE") Magnifier(p, QStringLiteral("P"));
    else if (n == "ZOOMOBJEKTE") Magnifier(p, QStringLiteral("O"));
    else if (n == "ZOOMMARKIERUNG") Magnifier(p, QStringLiteral("M"));
    else if (n == "ZOOMVORHER") Magnifier(p, QStringLiteral("<"));
    else if (n == "ZOOM") Magnifier(p, QStringLiteral("+"));
    else if (n == "VORLAGE") {
        p.setPen(Qt::black);
        p.setBrush(QColor(255, 255, 210));
        p.drawRect(2, 2, 16, 16);
        p.setPen(QColor(120, 120, 120));
        for (int y = 5; y < 18; y += 3) p.drawLine(4, y, 16, y);
    } else if (n == "CLEARCONNECTIONS") {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLine(4, 16, 16, 4);
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(4, 4, 16, 16);
    } else if (n == "UNDO" || n == "REDO") {
        if (n == "REDO") {
            // Mirrors the coordinates left to right, x becoming 20 - x, so the arrow tip at 4.5
            // moves to 15.5 and one drawing serves both directions.
            p.translate(20, 0);
            p.scale(-1, 1);
        }
        p.setPen(QPen(Qt::darkBlue, 2));
        p.drawArc(QRectF(4, 5, 13, 12), 0, 180 * 16);
        Arrowhead(p, QPointF(4.5, 12), QPointF(4.5, 8));
    } else if (n == "COLOR") {
        const QColor c[4] = {Qt::red, QColor(0, 170, 0), Qt::blue, Qt::yellow};
        p.setPen(Qt::black);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(c[i]);
            // The remainder gives the column and the quotient the row: i = 3 lands at (10, 10),
            // the lower right square.
            p.drawRect(2 + (i % 2) * 8, 2 + (i / 2) * 8, 7, 7);
        }
    } else if (n == "INFO") {
        p.setPen(Qt::black);
        p.setBrush(QColor(255, 255, 200));
        p.drawEllipse(QPointF(10, 10), 8, 8);
        QFont f = p.font();
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::darkBlue);
        p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("i"));
    } else if (n.rfind("A_", 0) == 0) {
        // The values are the Side numbers of AlignBars and must change together with them.
        const std::map<std::string, int> sides = {{"A_OBEN", 0},  {"A_UNTEN", 1}, {"A_LINKS", 2},
                                                  {"A_RECHTS", 3}, {"A_HMITTE", 4}, {"A_VMITTE", 5}};
        const auto s = sides.find(n);
        // A name that has the prefix but is not in the table counts as unknown, like those in the
        // last branch.
        if (s == sides.end()) return QPixmap();
        AlignBars(p, s->second);
    } else {
        return QPixmap();
    }
    return pm;
}

} // namespace

// The position in this list is the picture index that TForm1::LoadToolGlyphs writes as plain
// numbers for buttons and menu items, for example 13 for GRUP_EIN. Inserting or reordering names
// shifts those pictures; new ones belong at the end.
const std::vector<const char*>& ToolGlyphNames()
{
    static const std::vector<const char*> names = {
        "NEU",         "OPEN2",       "SAVE",     "PRINT",          "CUT",         "COPY",     "PASTE",
        "DELETE",      "DUPLIZ",      "ROTIEREN", "SPIEG_H",        "SPIEG_V",     "AUSRICHTEN", "GRUP_EIN",
        "GRUP_AUS",    "MAKRO",       "NEUZEICHNEN", "ZOOMPLATINE", "ZOOMOBJEKTE", "VORLAGE",  "CLEARCONNECTIONS",
        "ZOOMMARKIERUNG", "UNDO",     "REDO",     "ZOOMVORHER",     "COLOR",       "INFO",     "ZOOM",
        "A_OBEN",      "A_UNTEN",     "A_LINKS",  "A_RECHTS",       "A_HMITTE",    "A_VMITTE", "AUSRICHTEN2"};
    return names;
}

// GlyphBitmap works out shape and plating from the position alone, so the two halves must keep
// nine names each in the same order.
const std::vector<const char*>& PadGlyphNames()
{
    static const std::vector<const char*> names = {
        "CIRCLE",   "OCTA",     "SQUARE",     "Q_ROUND",    "Q_OCTA",     "Q_SQUARE",   "H_ROUND",   "H_OCTA",
        "H_SQUARE", "V_CIRCLE", "V_OCTA",     "V_SQUARE",   "V_Q_ROUND",  "V_Q_OCTA",   "V_Q_SQUARE", "V_H_ROUND",
        "V_H_OCTA", "V_H_SQUARE"};
    return names;
}

QPixmap GlyphBitmap(const QString& Name)
{
    // Pad names are tried first. V_H_ROUND at index 15 gives 15 % 9 + 1 = 7, the upright rounded
    // shape, and is plated because 15 is at least 9.
    const auto& pads = PadGlyphNames();
    for (size_t i = 0; i < pads.size(); ++i)
        if (Name == QLatin1String(pads[i])) return PadGlyph(static_cast<int>(i % 9) + 1, i >= 9);
    return ToolGlyph(Name);
}

// Only pixels of exactly the silver value are masked. Edges that antialiasing has blended with the
// background remain opaque, and a glyph painted in that same silver would get holes.
QPixmap WithTransparentSilver(const QPixmap& Picture)
{
    // A null picture, as GlyphBitmap returns for an unknown name, has no pixels to mask and is
    // passed through.
    if (Picture.isNull()) return Picture;
    QPixmap out = Picture;
    out.setMask(QBitmap::fromImage(
        Picture.toImage().createMaskFromColor(kSilver | 0xFF000000u, Qt::MaskInColor)));
    return out;
}

} // namespace mobrik
