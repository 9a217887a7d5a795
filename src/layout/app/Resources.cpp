/*
 * Paints the editor's small pictures and cursors with QPainter instead of loading image files.
 * ResourceBitmap and ResourceCursor choose a drawing function by name and draw anew on each call.
 * LoadCursor keeps such a cursor in a table under a slot number, from which Cursor hands it out.
 * The cursor functions share a transparent canvas and Outlined, which makes the lines visible on
 * light and dark ground.
 */
#include "layout/app/Resources.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>

#include <map>

namespace mobrik {

namespace {

// A small filled triangle pointing up or down, for the spin buttons.
QPixmap Arrow(bool Up)
{
    QPixmap pm(7, 4);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The corners lie on the outer edges of the 7 x 4 picture, so the triangle fills its full
    // width and height; a change of the pixmap size needs new corners.
    const QPointF up[3] = {{0, 4}, {7, 4}, {3.5, 0}};
    const QPointF down[3] = {{0, 0}, {7, 0}, {3.5, 4}};
    p.drawPolygon(Up ? up : down, 3);
    return pm;
}

// The value wheel: a ribbed drum seen from the side, lit when Hot.
QPixmap Wheel(bool Hot)
{
    QPixmap pm(11, 13);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 11, 0);
    g.setColorAt(0, Hot ? QColor(120, 150, 210) : QColor(110, 110, 110));
    g.setColorAt(0.45, Hot ? QColor(225, 235, 255) : QColor(225, 225, 225));
    g.setColorAt(1, Hot ? QColor(90, 110, 170) : QColor(80, 80, 80));
    p.setPen(QColor(40, 40, 40));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 10, 12), 3, 3);
    p.setPen(QColor(60, 60, 60, 170));
    // Draws four ribs, at y = 3, 5, 7 and 9, half transparent so that the gradient shows through.
    for (int y = 3; y <= 10; y += 2) p.drawLine(2, y, 8, y);
    return pm;
}

// Cursors are drawn black with a white outline on 32 x 32 pixels.
QPixmap CursorCanvas() { QPixmap pm(32, 32); pm.fill(Qt::transparent); return pm; }

void Outlined(QPainter& P, const QPainterPath& Path, qreal Width)
{
    P.setRenderHint(QPainter::Antialiasing, true);
    // The whole path is stroked in white before any black is drawn; otherwise the outline of one
    // line would cut through another where they cross. The extra 2 gives one white pixel on each
    // side: a width of 2.5 lies on a white line of 4.5.
    P.strokePath(Path, QPen(Qt::white, Width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.strokePath(Path, QPen(Qt::black, Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

QCursor MakeLupe()
{
    QPixmap pm = CursorCanvas();
    QPainter p(&pm);
    QPainterPath path;
    path.addEllipse(QPointF(12, 12), 8, 8);
    path.moveTo(18, 18);
    path.lineTo(28, 28);
    Outlined(p, path, 2.5);
    QPainterPath plus;
    plus.moveTo(8, 12);
    plus.lineTo(16, 12);
    plus.moveTo(12, 8);
    plus.lineTo(12, 16);
    Outlined(p, plus, 1.5);
    // The hot spot is the centre of the lens, so a click acts on the point under the plus sign.
    return QCursor(pm, 12, 12);
}

// A cross-hair with a small symbol beside it: where the click acts is the
// cross's centre.
QCursor CrossWith(void (*Symbol)(QPainterPath&))
{
    QPixmap pm = CursorCanvas();
    QPainter p(&pm);
    QPainterPath cross;
    cross.moveTo(8, 0);
    cross.lineTo(8, 16);
    cross.moveTo(0, 8);
    cross.lineTo(16, 8);
    Outlined(p, cross, 1);
    // The cross takes up the top left 16 x 16 pixels. A symbol draws in the coordinates of the
    // same canvas, so it has to keep to the lower right, from about 16 onwards, to leave the cross
    // readable.
    QPainterPath s;
    Symbol(s);
    Outlined(p, s, 1.5);
    return QCursor(pm, 8, 8);
}

void TestSymbol(QPainterPath& S)   // a probe tip
{
    S.moveTo(17, 17);
    S.lineTo(29, 29);
    S.addEllipse(QPointF(18, 18), 2, 2);
}

void ConnectSymbol(QPainterPath& S)   // two pads joined by a line
{
    S.addEllipse(QPointF(18, 19), 2.5, 2.5);
    S.addEllipse(QPointF(28, 28), 2.5, 2.5);
    S.moveTo(20, 21);
    S.lineTo(26, 26);
}

void AutoRouteSymbol(QPainterPath& S)   // a routed bend
{
    S.moveTo(16, 18);
    S.lineTo(22, 18);
    S.lineTo(28, 24);
    S.lineTo(28, 30);
}

void RingSymbol(QPainterPath& S) { S.addEllipse(QPointF(23, 23), 6, 6); }

QCursor MakeChanger()
{
    // A node handle under a four-way arrow.
    QPixmap pm = CursorCanvas();
    QPainter p(&pm);
    QPainterPath path;
    path.moveTo(12, 2);
    path.lineTo(12, 22);
    path.moveTo(2, 12);
    path.lineTo(22, 12);
    // Each entry is an arrow tip and the direction back along its shaft. The tips with x = 12
    // belong to the vertical shaft and use just dy, the others just dx. For {12, 2, 1, 1} the
    // barbs end at (9, 5) and (15, 5); for {22, 12, -1, 1} at (19, 9) and (19, 15).
    for (const auto& [x, y, dx, dy] : {std::array<int, 4>{12, 2, 1, 1}, {12, 22, 1, -1}, {2, 12, 1, 1}, {22, 12, -1, 1}}) {
        const bool vertical = x == 12;
        path.moveTo(x, y);
        path.lineTo(vertical ? x - 3 : x + 3 * dx, vertical ? y + 3 * dy : y - 3);
        path.moveTo(x, y);
        path.lineTo(vertical ? x + 3 : x + 3 * dx, vertical ? y + 3 * dy : y + 3);
    }
    Outlined(p, path, 1.5);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // Outlined leaves antialiasing on; without it the handle gets sharp edges. The square runs
    // from 9 to 15 and so is centred on the hot spot.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(9, 9, 6, 6);
    return QCursor(pm, 12, 12);
}

QCursor MakeSpinCursor()
{
    // An up and down arrow: the wheel is dragged vertically.
    QPixmap pm = CursorCanvas();
    QPainter p(&pm);
    QPainterPath path;
    path.moveTo(8, 1);
    path.lineTo(8, 15);
    path.moveTo(4, 5);
    path.lineTo(8, 1);
    path.lineTo(12, 5);
    path.moveTo(4, 11);
    path.lineTo(8, 15);
    path.lineTo(12, 11);
    Outlined(p, path, 1.5);
    return QCursor(pm, 8, 8);
}

std::map<int, QCursor>& CursorTable()
{
    static std::map<int, QCursor> table;
    return table;
}

} // namespace

QPixmap ResourceBitmap(const QString& Name)
{
    if (Name == QLatin1String("MySpinUp")) return Arrow(true);
    if (Name == QLatin1String("MySpinDown")) return Arrow(false);
    if (Name == QLatin1String("RAD1")) return Wheel(false);
    if (Name == QLatin1String("RAD2")) return Wheel(true);
    return QPixmap();
}

QCursor ResourceCursor(const QString& Name)
{
    if (Name == QLatin1String("SE_CURSOR")) return MakeSpinCursor();
    if (Name == QLatin1String("LUPE")) return MakeLupe();
    if (Name == QLatin1String("TEST")) return CrossWith(TestSymbol);
    if (Name == QLatin1String("CHANGER")) return MakeChanger();
    if (Name == QLatin1String("CONNECT")) return CrossWith(ConnectSymbol);
    if (Name == QLatin1String("AUTOROUTE")) return CrossWith(AutoRouteSymbol);
    if (Name == QLatin1String("RING")) return CrossWith(RingSymbol);
    return QCursor(Qt::ArrowCursor);
}

// Loading a slot again replaces its cursor, and an unknown name stores the arrow.
void LoadCursor(int Slot, const QString& Name) { CursorTable()[Slot] = ResourceCursor(Name); }

QCursor Cursor(int Slot)
{
    // find is used because operator[] would add an entry for each unknown slot asked for.
    const auto it = CursorTable().find(Slot);
    return it == CursorTable().end() ? QCursor(Qt::ArrowCursor) : it->second;
}

} // namespace mobrik
