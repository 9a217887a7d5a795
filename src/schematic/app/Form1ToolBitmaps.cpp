// The pictures of the tool buttons and menu items: two image lists in the
// order the buttons index them. They are drawn here, 16 by 16 pixels, so
// the program needs no picture files.
#include "schematic/app/Form1.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <cstring>
#include <functional>

namespace tavlo {

namespace {

using TDraw = std::function<void(QPainter&)>;

// Default pen colour of every picture and default colour of Letters.
const QColor Ink(0x20, 0x20, 0x20);
const QColor Blue(0x10, 0x40, 0xC0);
const QColor Red(0xC0, 0x20, 0x20);
const QColor Green(0x20, 0x90, 0x30);
const QColor Paper(0xFF, 0xFF, 0xF0);

// Each picture gets a fresh painter with smooth edges, an Ink pen 1.2 wide and no brush. Pen and
// brush changes thus cannot leak into the next picture, and shapes stay hollow until a drawing
// sets a brush.
QIcon Picture(const TDraw& Draw)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Ink, 1.2));
    Draw(p);
    return QIcon(pm);
}

// Returns a drawing to be run later. It keeps the pointer and not the characters, so Text has to
// live as long as the drawing does, as a literal does.
TDraw Letters(const char* Text, QColor Color = Ink)
{
    return [Text, Color](QPainter& P) {
        QFont f(QStringLiteral("Liberation Sans"));
        // Text of more than one byte gets the smaller size: "123" is set at 9 pixels to fit the
        // width, a single "A" at 13.
        f.setPixelSize(std::strlen(Text) > 1 ? 9 : 13);
        f.setBold(true);
        P.setFont(f);
        P.setPen(Color);
        P.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromUtf8(Text));
    };
}

// A page with its upper right corner cut off. It leaves the Paper brush set, so a caller that
// fills something else afterwards has to set its own.
void Sheet(QPainter& P)
{
    P.setBrush(Paper);
    P.drawPolygon(QPolygonF({QPointF(3, 1.5), QPointF(10, 1.5), QPointF(13, 4.5), QPointF(13, 14.5), QPointF(3, 14.5)}));
}

// Draws the shaft and a filled head with its tip at To, 4 long and 5 wide. From (14, 8) to (2, 8)
// the direction u is (-1, 0), so the base corners lie at (6, 5.5) and (6, 10.5). Pen and brush are
// left in colour C.
void Arrow(QPainter& P, QPointF From, QPointF To, QColor C)
{
    P.setPen(QPen(C, 1.6));
    P.drawLine(From, To);
    const QPointF d = To - From;
    // The lower limit of 1 prevents a division by zero when both points are the same; the head
    // then shrinks to a point.
    const double len = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF u = d / len, n(-u.y(), u.x());
    P.setBrush(C);
    P.drawPolygon(QPolygonF({To, To - u * 4 + n * 2.5, To - u * 4 - n * 2.5}));
}

// Line is the place of the red guide, as x when Vertical is set and as y otherwise. A long and a
// short box are placed beside it.
void Align(QPainter& P, bool Vertical, int Line)
{
    P.setPen(QPen(Red, 1.4));
    if (Vertical) P.drawLine(Line, 1, Line, 15);
    else P.drawLine(1, Line, 15, Line);
    P.setPen(QPen(Ink, 1));
    P.setBrush(QColor(0xB0, 0xC8, 0xF0));
    if (Vertical) {
        // A guide on the left has the boxes starting 1 pixel to its right. With the guide at 14
        // they end 1 pixel before it: the long one runs from 4 to 13, the short one from 8 to 13.
        P.drawRect(QRectF(Line < 8 ? Line + 1 : Line - 10, 3, 9, 4));
        P.drawRect(QRectF(Line < 8 ? Line + 1 : Line - 6, 9, 5, 4));
    } else {
        // The same two boxes with x and y exchanged.
        P.drawRect(QRectF(3, Line < 8 ? Line + 1 : Line - 10, 4, 9));
        P.drawRect(QRectF(9, Line < 8 ? Line + 1 : Line - 6, 4, 5));
    }
}

void Snap(QPainter& P, bool On)
{
    P.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    // Lines at 3, 8 and 13 in both directions; the dot below sits on the middle crossing at (8,
    // 8).
    for (int i = 3; i <= 13; i += 5) {
        P.drawLine(i, 1, i, 15);
        P.drawLine(1, i, 15, i);
    }
    P.setBrush(On ? Green : QColor(0xA0, 0xA0, 0xA0));
    P.setPen(Qt::NoPen);
    P.drawEllipse(QPointF(8, 8), 2.8, 2.8);
    // The off state is marked twice, by the grey dot and by the red stroke, which comes last so
    // that it lies on top. RubberBand and Connection do the same.
    if (!On) {
        P.setPen(QPen(Red, 1.6));
        P.drawLine(2, 14, 14, 2);
    }
}

// Both lines start at (6.5, 8), the middle of the box's right edge, and spread evenly up and down
// to the picture's edge.
void RubberBand(QPainter& P, bool On)
{
    P.setBrush(QColor(0xB0, 0xC8, 0xF0));
    P.drawRect(QRectF(1.5, 5.5, 5, 5));
    P.setPen(QPen(On ? Green : QColor(0xA0, 0xA0, 0xA0), 1.4));
    P.drawLine(QPointF(6.5, 8), QPointF(14.5, 3));
    P.drawLine(QPointF(6.5, 8), QPointF(14.5, 13));
    if (!On) {
        P.setPen(QPen(Red, 1.6));
        P.drawLine(2, 14, 14, 2);
    }
}

void Connection(QPainter& P, bool On)
{
    P.setPen(QPen(Ink, 1.2));
    // The two wires leave a gap from 7 to 9. The circle, drawn afterwards with a radius of 2.5,
    // covers it and the wire ends.
    P.drawLine(1, 8, 7, 8);
    P.drawLine(9, 8, 15, 8);
    P.setBrush(On ? Green : QColor(0xA0, 0xA0, 0xA0));
    P.drawEllipse(QPointF(8, 8), 2.5, 2.5);
    if (!On) {
        P.setPen(QPen(Red, 1.6));
        P.drawLine(2, 14, 14, 2);
    }
}

// LoadToolBitmaps reads only Draw. A picture is addressed by its place in the list, while Name
// merely labels the row.
struct TPictureRow {
    const char* Name;
    TDraw Draw;
};

// The order is fixed: the place of a row, counted from 0, is the ImageIndex of buttons and menu
// items, and the snap glyph methods rely on 27, 28 and 36 to 39. A new picture belongs at the end,
// after KONTAKTLISTE at 40, as one inserted earlier would shift all that follow.
std::vector<TPictureRow> ToolPictures()
{
    return {
        {"NEU", [](QPainter& P) { Sheet(P); }},
        {"OPEN",
         [](QPainter& P) {
             P.setBrush(QColor(0xF0, 0xD0, 0x60));
             P.drawPolygon(QPolygonF({QPointF(1.5, 4.5), QPointF(6, 4.5), QPointF(7.5, 6), QPointF(14.5, 6),
                                      QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
         }},
        {"SAVE",
         [](QPainter& P) {
             P.setBrush(QColor(0x40, 0x60, 0xB0));
             P.drawRect(QRectF(2.5, 2.5, 11, 11));
             P.setBrush(Qt::white);
             P.drawRect(QRectF(4.5, 2.5, 7, 4));
         }},
        {"PRINT",
         [](QPainter& P) {
             P.setBrush(Qt::white);
             P.drawRect(QRectF(4.5, 1.5, 7, 5));
             P.setBrush(QColor(0xA0, 0xA0, 0xA0));
             P.drawRect(QRectF(1.5, 6.5, 13, 6));
         }},
        {"CUT",
         [](QPainter& P) {
             P.drawLine(QPointF(4, 2), QPointF(10, 11));
             P.drawLine(QPointF(12, 2), QPointF(6, 11));
             P.drawEllipse(QPointF(5, 12.5), 2, 2);
             P.drawEllipse(QPointF(11, 12.5), 2, 2);
         }},
        {"COPY",
         [](QPainter& P) {
             P.setBrush(Paper);
             P.drawRect(QRectF(1.5, 1.5, 8, 10));
             // The second page is drawn over the first and, being filled, hides the overlap.
             P.drawRect(QRectF(6.5, 4.5, 8, 10));
         }},
        {"PASTE",
         [](QPainter& P) {
             P.setBrush(QColor(0xC0, 0x90, 0x50));
             P.drawRect(QRectF(2.5, 2.5, 9, 12));
             P.setBrush(Paper);
             P.drawRect(QRectF(7.5, 6.5, 7, 8));
         }},
        {"DELETE",
         [](QPainter& P) {
             P.setPen(QPen(Red, 2.2));
             P.drawLine(3, 3, 13, 13);
             P.drawLine(13, 3, 3, 13);
         }},
        {"ROTIEREN",
         [](QPainter& P) {
             P.setPen(QPen(Blue, 1.6));
             // Qt counts arc angles in sixteenths of a degree, counterclockwise from three
             // o'clock. This arc starts at the top and runs by way of left and bottom to the
             // right; the arrowhead sits at its start.
             P.drawArc(QRectF(2.5, 2.5, 11, 11), 90 * 16, 270 * 16);
             P.setBrush(Blue);
             P.drawPolygon(QPolygonF({QPointF(8, 0.5), QPointF(11, 3), QPointF(8, 5.5)}));
         }},
        {"SPIEG_H",
         [](QPainter& P) {
             P.setBrush(QColor(0xB0, 0xC8, 0xF0));
             // The two triangles mirror each other about x = 8: each pair of x values adds up to
             // 16, such as 1.5 and 14.5.
             P.drawPolygon(QPolygonF({QPointF(1.5, 13), QPointF(6.5, 3), QPointF(6.5, 13)}));
             P.drawPolygon(QPolygonF({QPointF(14.5, 13), QPointF(9.5, 3), QPointF(9.5, 13)}));
         }},
        {"SPIEG_V",
         [](QPainter& P) {
             P.setBrush(QColor(0xB0, 0xC8, 0xF0));
             // Here the mirror line is y = 8, and the y values add up to 16 instead.
             P.drawPolygon(QPolygonF({QPointF(3, 1.5), QPointF(13, 6.5), QPointF(3, 6.5)}));
             P.drawPolygon(QPolygonF({QPointF(3, 14.5), QPointF(13, 9.5), QPointF(3, 9.5)}));
         }},
        {"GRUP_EIN",
         [](QPainter& P) {
             P.setPen(QPen(Ink, 1, Qt::DotLine));
             P.drawRect(QRectF(1.5, 1.5, 13, 13));
             // Back to a solid pen, or the circle and the square would be dotted like the frame.
             P.setPen(QPen(Ink, 1));
             P.drawEllipse(QRectF(3.5, 3.5, 5, 5));
             P.drawRect(QRectF(8.5, 8.5, 4, 4));
         }},
        {"GRUP_AUS",
         [](QPainter& P) {
             P.drawEllipse(QRectF(1.5, 1.5, 5, 5));
             P.drawRect(QRectF(9.5, 9.5, 5, 5));
             P.setPen(QPen(Red, 1.2));
             P.drawLine(3, 13, 13, 3);
         }},
        {"NEUNUM", Letters("123", Blue)},
        {"SLIST",
         [](QPainter& P) {
             Sheet(P);
             // Gives three text lines, at y = 5, 8 and 11.
             for (int y = 5; y <= 12; y += 3) P.drawLine(5, y, 11, y);
         }},
        {"RASTER",
         [](QPainter& P) {
             P.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
             // Four lines each way, at 2, 6, 10 and 14.
             for (int i = 2; i <= 14; i += 4) {
                 P.drawLine(i, 1, i, 15);
                 P.drawLine(1, i, 15, i);
             }
         }},
        {"NACHVORN",
         [](QPainter& P) {
             P.setBrush(QColor(0xC0, 0xC0, 0xC0));
             P.drawRect(QRectF(1.5, 1.5, 8, 8));
             // The blue square is drawn last and so lies in front of the grey one. NACHHINT
             // reverses this by drawing the blue square first.
             P.setBrush(QColor(0x50, 0x80, 0xE0));
             P.drawRect(QRectF(6.5, 6.5, 8, 8));
         }},
        {"NACHHINT",
         [](QPainter& P) {
             P.setBrush(QColor(0x50, 0x80, 0xE0));
             P.drawRect(QRectF(1.5, 1.5, 8, 8));
             P.setBrush(QColor(0xC0, 0xC0, 0xC0));
             P.drawRect(QRectF(6.5, 6.5, 8, 8));
         }},
        {"RUECKGNG",
         [](QPainter& P) {
             P.setPen(QPen(Blue, 1.6));
             // The negative span turns clockwise: from the left end over the top and 20 degrees
             // past the right end. The head sits at the left end and points down.
             P.drawArc(QRectF(3.5, 4.5, 10, 9), 180 * 16, -200 * 16);
             P.setBrush(Blue);
             P.drawPolygon(QPolygonF({QPointF(1, 8), QPointF(7, 8), QPointF(4, 12)}));
         }},
        {"DUPLIZ",
         [](QPainter& P) {
             P.setBrush(QColor(0xB0, 0xC8, 0xF0));
             P.drawRect(QRectF(1.5, 1.5, 8, 8));
             P.drawRect(QRectF(6.5, 6.5, 8, 8));
         }},
        {"CANCEL2", [](QPainter& P) { Arrow(P, QPointF(14, 8), QPointF(2, 8), Red); }},
        {"OK",
         [](QPainter& P) {
             P.setPen(QPen(Green, 2.2));
             P.drawPolyline(QPolygonF({QPointF(2, 8), QPointF(6, 12), QPointF(14, 3)}));
         }},
        {"FZOOMBLATT",
         [](QPainter& P) {
             Sheet(P);
             // Arrow sets its own pen and brush, so what Sheet left behind does not matter.
             Arrow(P, QPointF(8, 8), QPointF(13, 13), Blue);
         }},
        {"FZOOMELEMENTE",
         [](QPainter& P) {
             P.drawEllipse(QRectF(2.5, 2.5, 6, 6));
             P.drawRect(QRectF(7.5, 7.5, 6, 6));
         }},
        {"FZOOMMARKIERTEELEMENTE",
         [](QPainter& P) {
             // The same shapes as in FZOOMELEMENTE; only the pen colour tells the two pictures
             // apart.
             P.setPen(QPen(QColor(240, 40, 240), 1.4));
             P.drawEllipse(QRectF(2.5, 2.5, 6, 6));
             P.drawRect(QRectF(7.5, 7.5, 6, 6));
         }},
        {"SUCHEN",
         [](QPainter& P) {
             P.setPen(QPen(Ink, 1.6));
             P.drawEllipse(QRectF(2, 2, 8, 8));
             // The handle starts at (9, 9), just outside the circle of radius 4 around (6, 6).
             P.drawLine(QPointF(9, 9), QPointF(14, 14));
         }},
        {"ANTIRUECK",
         [](QPainter& P) {
             P.setPen(QPen(Blue, 1.6));
             // The mirror image of the RUECKGNG arc: it starts at the right and turns
             // counterclockwise over the top, with the head at the right end.
             P.drawArc(QRectF(2.5, 4.5, 10, 9), 0, 200 * 16);
             P.setBrush(Blue);
             P.drawPolygon(QPolygonF({QPointF(15, 8), QPointF(9, 8), QPointF(12, 12)}));
         }},
        {"RASTERFANG", [](QPainter& P) { Snap(P, true); }},
        {"RASTERFANGAUS", [](QPainter& P) { Snap(P, false); }},
        {"A_OBEN", [](QPainter& P) { Align(P, false, 2); }},
        {"A_UNTEN", [](QPainter& P) { Align(P, false, 14); }},
        {"A_LINKS", [](QPainter& P) { Align(P, true, 2); }},
        {"A_RECHTS", [](QPainter& P) { Align(P, true, 14); }},
        {"A_HMITTE", [](QPainter& P) { Align(P, true, 8); }},
        {"A_VMITTE", [](QPainter& P) { Align(P, false, 8); }},
        {"AUSRICHTEN", [](QPainter& P) { Align(P, true, 2); }},
        {"GUMMI_EIN", [](QPainter& P) { RubberBand(P, true); }},
        {"GUMMI_AUS", [](QPainter& P) { RubberBand(P, false); }},
        {"ANSCHLUSS_EIN", [](QPainter& P) { Connection(P, true); }},
        {"ANSCHLUSS_AUS", [](QPainter& P) { Connection(P, false); }},
        {"KONTAKTLISTE",
         [](QPainter& P) {
             Sheet(P);
             P.setBrush(Ink);
             // Dots in the rows where SLIST has lines, at y = 5, 8 and 11.
             for (int y = 5; y <= 12; y += 3) P.drawEllipse(QPointF(6, y), 1, 1);
         }},
    };
}

// A list with its own count from 0, used by the buttons of TB_Modus. The same number means a
// different picture here than in ToolPictures, and the order is just as fixed.
std::vector<TPictureRow> ModePictures()
{
    return {
        {"PFEIL",
         [](QPainter& P) {
             P.setBrush(Qt::white);
             P.drawPolygon(QPolygonF({QPointF(4, 1.5), QPointF(4, 13), QPointF(7, 10), QPointF(9.5, 14.5),
                                      QPointF(11, 13.5), QPointF(8.5, 9.5), QPointF(12, 9.5)}));
         }},
        {"LINE", [](QPainter& P) { P.drawLine(QPointF(2, 14), QPointF(14, 2)); }},
        {"RECT",
         [](QPainter& P) {
             P.setPen(QPen(Ink, 1.4));
             P.drawRect(QRectF(2.5, 4.5, 11, 8));
         }},
        {"CIRCLE",
         [](QPainter& P) {
             P.setPen(QPen(Ink, 1.4));
             P.drawEllipse(QRectF(2.5, 2.5, 11, 11));
         }},
        {"POLYGON",
         [](QPainter& P) {
             P.setBrush(QColor(0xB0, 0xC8, 0xF0));
             P.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(5, 3), QPointF(13, 5), QPointF(11, 14)}));
         }},
        {"POLYLINE",
         [](QPainter& P) {
             P.setPen(QPen(Ink, 1.4));
             P.drawPolyline(QPolygonF({QPointF(1.5, 13), QPointF(5.5, 4), QPointF(10.5, 11), QPointF(14.5, 3)}));
         }},
        {"TEXT", Letters("A")},
        {"ZOOM",
         [](QPainter& P) {
             P.setPen(QPen(Ink, 1.6));
             P.drawEllipse(QRectF(2, 2, 8, 8));
             P.drawLine(QPointF(9, 9), QPointF(14, 14));
             // The two short strokes cross at (6, 6), the centre of the lens, and form a plus
             // sign.
             P.drawLine(QPointF(4, 6), QPointF(8, 6));
             P.drawLine(QPointF(6, 4), QPointF(6, 8));
         }},
        {"LPUNKT",
         [](QPainter& P) {
             P.drawLine(1, 8, 15, 8);
             P.drawLine(8, 8, 8, 15);
             // The dot is drawn after the wires and covers the place where they meet.
             P.setBrush(Ink);
             P.drawEllipse(QPointF(8, 8), 2.6, 2.6);
         }},
        {"PIXELBITMAP",
         [](QPainter& P) {
             P.setBrush(QColor(0xA0, 0xD0, 0xF0));
             P.drawRect(QRectF(1.5, 2.5, 13, 11));
             P.setBrush(Green);
             P.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(7, 7), QPointF(10, 10), QPointF(14, 6), QPointF(14, 13)}));
         }},
        {"TEXTRECT",
         [](QPainter& P) {
             P.drawRect(QRectF(1.5, 1.5, 13, 13));
             for (int y = 5; y <= 11; y += 3) P.drawLine(4, y, 12, y);
         }},
        {"VIELECK",
         [](QPainter& P) {
             QPolygonF star;
             for (int i = 0; i < 10; ++i) {
                 // Ten corners, 36 degrees apart, lie in turn 7 and 3 from the centre (8, 8.5),
                 // which makes a star of five points. Subtracting a quarter turn puts the first
                 // tip straight up, at (8, 1.5); corner 5 is the notch below, at (8, 11.5).
                 const double a = i * M_PI / 5 - M_PI / 2, r = i % 2 ? 3.0 : 7.0;
                 star << QPointF(8 + r * std::cos(a), 8.5 + r * std::sin(a));
             }
             P.setBrush(QColor(0xF0, 0xD0, 0x60));
             P.drawPolygon(star);
         }},
        {"KONTAKT",
         [](QPainter& P) {
             P.drawLine(2, 8, 14, 8);
             P.setPen(QPen(Red, 1.4));
             P.drawLine(QPointF(10, 5), QPointF(14, 8));
             P.drawLine(QPointF(10, 11), QPointF(14, 8));
         }},
        {"BEZIER",
         [](QPainter& P) {
             QPainterPath path(QPointF(1.5, 13));
             // The control points reach the upper and lower edge of the picture, but the curve
             // only bends towards them and stays inside. Without a brush the path is stroked and
             // not filled.
             path.cubicTo(QPointF(4, 0), QPointF(11, 16), QPointF(14.5, 3));
             P.setPen(QPen(Ink, 1.4));
             P.drawPath(path);
         }},
    };
}

} // namespace

// Builds both lists and hands the pictures to toolbars and menus by their ImageIndex property. It
// has to run after those exist and before anything reads IL_Tools.
void TForm1::LoadToolBitmaps()
{
    // Emptied first, so that a second call rebuilds the list. Appending would keep the old
    // pictures at the low numbers.
    IL_Tools.clear();
    for (const TPictureRow& r : ToolPictures()) IL_Tools.push_back(Picture(r.Draw));
    IL_Modi.clear();
    for (const TPictureRow& r : ModePictures()) IL_Modi.push_back(Picture(r.Draw));
    auto apply = [](QToolBar* Bar, const std::vector<QIcon>& List) {
        for (QToolButton* b : Bar->findChildren<QToolButton*>()) {
            // A button without the property gives an invalid value, which toInt() would turn into
            // 0. The isValid() test keeps such a button from getting the first picture.
            const QVariant i = b->property("ImageIndex");
            // An index outside the list is skipped and the button keeps the icon it has. Valid are
            // 0 to 40 for the tools and 0 to 13 for the modes.
            if (i.isValid() && i.toInt() >= 0 && i.toInt() < static_cast<int>(List.size()))
                b->setIcon(List[static_cast<size_t>(i.toInt())]);
        }
    };
    apply(ToolBar1, IL_Tools);
    apply(TB_Modus, IL_Modi);
    for (QMenu* m : {Popup_Zoom, Popup_Ausrichten})
        for (QAction* a : m->actions()) {
            // The entries of these two menus take their pictures from the tool list, under the
            // same conditions as the buttons.
            const QVariant i = a->property("ImageIndex");
            if (i.isValid() && i.toInt() >= 0 && i.toInt() < static_cast<int>(IL_Tools.size()))
                a->setIcon(IL_Tools[static_cast<size_t>(i.toInt())]);
        }
}

} // namespace tavlo
