// Cursor pictures of the sheet editor: 32 x 32, black lines on a white
// halo, so that they show on the paper and on the grey background layer.
// The drawing tools point with a small cross at the top-left and show what
// they make beside it.
#include "schematic/editor/EditorCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

#include <functional>
#include <map>

namespace {

// Builds a mouse cursor on request by painting it into a small pixmap. EditorCursor settles the
// blank and arrow cases itself; for the rest it finds a TPicture in a table, runs its Draw on a
// cleared pixmap and joins the result with its HotSpot. The Draw functions gather lines in paths
// and hand them to Outline, sharing nothing but the painter. Coordinates are pixels of the square,
// and a point needs 1.5 pixels of room to each edge or its halo is cut off.
constexpr int kSize = 32;

// Strokes Path twice: a wide white halo, then the black line.
void Outline(QPainter& P, const QPainterPath& Path, bool Fill = false)
{
    // The halo is stroked without a brush, which also clears the black one a filled call leaves on
    // the painter. The whole path gets its halo before any black, so lines within one path never
    // whiten each other, while a later call does whiten what it crosses.
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.drawPath(Path);
    P.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (Fill) P.setBrush(Qt::black);
    P.drawPath(Path);
}

// The pointing cross of the drawing tools, its hot spot at (7, 7).
void PointerCross(QPainter& P)
{
    // A line one pixel wide centred on 7.5 covers exactly pixel 7, so it stays sharp under
    // antialiasing and the arms cross on the hot spot. Most coordinates below end in .5 for the
    // same reason.
    QPainterPath p;
    p.moveTo(7.5, 1.5);
    p.lineTo(7.5, 13.5);
    p.moveTo(1.5, 7.5);
    p.lineTo(13.5, 7.5);
    Outline(P, p);
}

// The head is two strokes at 45 degrees to the shaft, 4 back and 4 to either side. From (15.5,
// 15.5) to (15.5, 3.5), u is (0, -4) and n is (4, 0), so the strokes start at (19.5, 7.5) and
// (11.5, 7.5).
QPainterPath Arrow(QPointF From, QPointF To)
{
    QPainterPath p;
    p.moveTo(From);
    p.lineTo(To);
    const QPointF d = To - From;
    // The lower limit of 1 avoids dividing by zero when both ends coincide; the head then shrinks
    // to a point.
    const double len = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF u = d / len * 4.0, n(-u.y(), u.x());
    p.moveTo(To - u + n);
    p.lineTo(To);
    p.lineTo(To - u - n);
    return p;
}

// HotSpot is a pixel of the pixmap and must match what Draw paints there. Draw expects a
// transparent square and antialiasing already switched on.
struct TPicture {
    QPoint HotSpot;
    std::function<void(QPainter&)> Draw;
};

// The table is built at the first call and kept, so the returned reference stays valid. A cursor
// without an entry ends up as the arrow in EditorCursor.
const std::map<TEditorCursor, TPicture>& Pictures()
{
    static const std::map<TEditorCursor, TPicture> pictures = {
        {TEditorCursor::Lupe, {QPoint(12, 12), [](QPainter& P) {
             // The lens is centred on the middle of the hot spot pixel (12, 12). Its rim reaches
             // about 18.2 on the diagonal, so the handle starts just outside it.
             QPainterPath p;
             p.addEllipse(QPointF(12.5, 12.5), 8, 8);
             p.moveTo(18.5, 18.5);
             p.lineTo(28.5, 28.5);
             Outline(P, p);
             QPainterPath h;
             h.moveTo(19.5, 20.5);
             h.lineTo(27.5, 28.5);
             Outline(P, h);
         }}},
        {TEditorCursor::Linie, {QPoint(7, 7), [](QPainter& P) {
             PointerCross(P);
             QPainterPath p;
             p.moveTo(15.5, 28.5);
             p.lineTo(28.5, 15.5);
             Outline(P, p);
         }}},
        {TEditorCursor::Rechteck, {QPoint(7, 7), [](QPainter& P) {
             PointerCross(P);
             QPainterPath p;
             p.addRect(QRectF(14.5, 17.5, 14, 10));
             Outline(P, p);
         }}},
        {TEditorCursor::Kreis, {QPoint(7, 7), [](QPainter& P) {
             PointerCross(P);
             QPainterPath p;
             p.addEllipse(QRectF(14.5, 16.5, 14, 12));
             Outline(P, p);
         }}},
        {TEditorCursor::Polyline, {QPoint(7, 7), [](QPainter& P) {
             PointerCross(P);
             QPainterPath p;
             p.moveTo(14.5, 28.5);
             p.lineTo(18.5, 17.5);
             p.lineTo(24.5, 25.5);
             p.lineTo(29.5, 15.5);
             Outline(P, p);
         }}},
        {TEditorCursor::Polygon, {QPoint(7, 7), [](QPainter& P) {
             PointerCross(P);
             QPainterPath p;
             p.moveTo(15.5, 27.5);
             p.lineTo(18.5, 16.5);
             p.lineTo(29.5, 19.5);
             p.lineTo(25.5, 28.5);
             p.closeSubpath();
             Outline(P, p);
         }}},
        {TEditorCursor::Text, {QPoint(7, 7), [](QPainter& P) {
             PointerCross(P);
             QPainterPath p;
             p.moveTo(15.5, 16.5);
             p.lineTo(28.5, 16.5);
             p.moveTo(22.0, 16.5);
             p.lineTo(22.0, 29.5);
             Outline(P, p);
         }}},
        {TEditorCursor::Changer, {QPoint(15, 15), [](QPainter& P) {
             QPainterPath p;
             p.addPath(Arrow(QPointF(15.5, 15.5), QPointF(15.5, 3.5)));
             p.addPath(Arrow(QPointF(15.5, 15.5), QPointF(15.5, 27.5)));
             p.addPath(Arrow(QPointF(15.5, 15.5), QPointF(3.5, 15.5)));
             p.addPath(Arrow(QPointF(15.5, 15.5), QPointF(27.5, 15.5)));
             Outline(P, p);
             // Drawn in a second call so that its halo parts the four shafts where they cross the
             // edge of the box.
             QPainterPath box;
             box.addRect(QRectF(12.5, 12.5, 6, 6));
             Outline(P, box);
         }}},
        {TEditorCursor::Loetpunkt, {QPoint(7, 7), [](QPainter& P) {
             PointerCross(P);
             QPainterPath p;
             p.addEllipse(QPointF(22.5, 22.5), 5, 5);
             // Only the black pass fills, so the disc keeps a white rim.
             Outline(P, p, true);
         }}},
        {TEditorCursor::PixelBitmap, {QPoint(7, 7), [](QPainter& P) {
             PointerCross(P);
             QPainterPath frame;
             frame.addRect(QRectF(14.5, 16.5, 15, 12));
             Outline(P, frame);
             QPainterPath hill;
             hill.moveTo(15.5, 27.5);
             hill.lineTo(20.5, 21.5);
             hill.lineTo(23.5, 24.5);
             hill.lineTo(25.5, 22.5);
             hill.lineTo(28.5, 27.5);
             Outline(P, hill);
         }}},
        {TEditorCursor::TextRect, {QPoint(7, 7), [](QPainter& P) {
             PointerCross(P);
             QPainterPath p;
             p.addRect(QRectF(14.5, 15.5, 15, 14));
             for (double y : {19.5, 22.5, 25.5}) {
                 p.moveTo(17.5, y);
                 p.lineTo(26.5, y);
             }
             Outline(P, p);
         }}},
        {TEditorCursor::Vieleck, {QPoint(7, 7), [](QPainter& P) {
             PointerCross(P);
             QPainterPath p;
             const QPointF c(22.0, 22.0);
             for (int i = 0; i < 10; ++i) {
                 // Ten corners, 36 degrees apart and alternating between radius 7.5 and 3, make a
                 // five-pointed star. The start at -90 degrees points up because y grows
                 // downwards: corner 0 is (22, 14.5), corner 1 about (23.8, 19.6).
                 const double a = -M_PI / 2 + i * M_PI / 5;
                 const double r = i % 2 ? 3.0 : 7.5;
                 const QPointF q = c + QPointF(r * std::cos(a), r * std::sin(a));
                 if (i == 0) p.moveTo(q);
                 else p.lineTo(q);
             }
             p.closeSubpath();
             Outline(P, p);
         }}},
        {TEditorCursor::Drehen, {QPoint(15, 15), [](QPainter& P) {
             QPainterPath p;
             // Without this move, arcTo would first draw a line from the path's origin to the
             // start of the arc.
             p.arcMoveTo(QRectF(5.5, 5.5, 20, 20), 100);
             p.arcTo(QRectF(5.5, 5.5, 20, 20), 100, 250);
             // The arc runs anticlockwise from 100 to 350 degrees and ends near (25.3, 17.2). The
             // end is read before the arrow is added, since that moves the current position.
             const QPointF end = p.currentPosition();
             p.addPath(Arrow(end + QPointF(-3, -3), end));
             Outline(P, p);
         }}},
        {TEditorCursor::ScherenH, {QPoint(15, 15), [](QPainter& P) {
             // The upper edge sits 4 pixels right of the lower one, matching the arrows: right
             // above, left below.
             QPainterPath p;
             p.moveTo(9.5, 21.5);
             p.lineTo(13.5, 11.5);
             p.lineTo(23.5, 11.5);
             p.lineTo(19.5, 21.5);
             p.closeSubpath();
             p.addPath(Arrow(QPointF(15.5, 5.5), QPointF(28.5, 5.5)));
             p.addPath(Arrow(QPointF(15.5, 27.5), QPointF(2.5, 27.5)));
             Outline(P, p);
         }}},
        {TEditorCursor::ScherenV, {QPoint(15, 15), [](QPainter& P) {
             QPainterPath p;
             p.moveTo(10.5, 13.5);
             p.lineTo(20.5, 9.5);
             p.lineTo(20.5, 19.5);
             p.lineTo(10.5, 23.5);
             p.closeSubpath();
             p.addPath(Arrow(QPointF(5.5, 15.5), QPointF(5.5, 2.5)));
             p.addPath(Arrow(QPointF(27.5, 15.5), QPointF(27.5, 28.5)));
             Outline(P, p);
         }}},
    };
    return pictures;
}

} // namespace

QCursor EditorCursor(TEditorCursor Which)
{
    // Tested before the lookup, because None has no picture and would otherwise come out as the
    // arrow.
    if (Which == TEditorCursor::None) return QCursor(Qt::BlankCursor);
    const auto it = Pictures().find(Which);
    if (it == Pictures().end()) return QCursor(Qt::ArrowCursor);
    // Made anew each time: a tool change is rare, and a cursor kept past
    // the application would outlive its pixmap's system.
    QPixmap pix(kSize, kSize);
    // A new pixmap has undefined contents, so it is cleared before anything is painted.
    pix.fill(Qt::transparent);
    {
        // The inner block ends the painter before the cursor is made from the pixmap.
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing, true);
        it->second.Draw(p);
    }
    return QCursor(pix, it->second.HotSpot.x(), it->second.HotSpot.y());
}
