/*
 * Checks how the layout document paints its objects, from the mapping of board units to pixels up
 * to whole boards. Most tests draw on a recording canvas and compare the calls it kept, with their
 * pens, brushes and device points, while the others paint into an image and read single pixels. A
 * canvas takes its mapping from the document's zoom, origin and photo view flags when
 * SetViewMapping is called, so the tests call it before drawing and again after changing one of
 * those where positions matter. Clear drops the recorded calls but leaves the mapping in force.
 */
#include "BoardTestSupport.h"

#include "platform/Numerics.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Returns a copy, so a result held in a variable stays valid after the canvas is cleared or drawn
// on again.
std::vector<TDrawCall> Calls(const TRecordingCanvas& C, TDrawOp Op) { return C.CallsOf(Op); }

// Converts to TColor so that a pixel compares directly with the document's colour table and with
// RGB values.
TColor Pixel(const QImage& Img, int X, int Y) { return FromQColor(QColor::fromRgb(Img.pixel(X, Y))); }

// With TM_SNAPSHOT_DIR set the picture is kept there for a look; a test
// run leaves nothing in the folder it runs in.
void KeepSnapshot(const QImage& Img, const char* Name)
{
    const QString dir = qEnvironmentVariable("TM_SNAPSHOT_DIR");
    if (dir.isEmpty()) return;
    // Saving an image does not create missing folders, so the path is made first.
    QDir().mkpath(dir);
    EXPECT_TRUE(Img.save(QDir(dir).filePath(QLatin1String(Name))));
}

} // namespace

// At the default zoom of 0.1 the origin is added in pixels after scaling: x is 1000 * 0.1 - 30 =
// 70, and y is turned over, 500 * 0.1 - 20 = 30.
TEST(ViewMapping, ZoomAndThePhotoViewOfSide2)
{
    TLayoutDocument doc;
    doc.PaintSurface.Origin = [] { return TPoint(-30, -20); };
    TRecordingCanvas c;
    doc.SetViewMapping(c);
    EXPECT_EQ(c.LPtoDP(TPoint(1000, -500)), TPoint(70, 30));   // y up, 10 units a pixel
    EXPECT_EQ(c.LPtoDP(TPoint(15, 0)), TPoint(-28, -20));      // 1.5 pixels: the window system rounds up
    EXPECT_DOUBLE_EQ(GetMappingScale(&c), 0.1);
    EXPECT_DOUBLE_EQ(GetMappingScale(nullptr), 1.0);

    doc.RealAnsicht = 1;
    doc.RealSide2 = 1;
    doc.SetViewMapping(c);
    // The board is mirrored about its vertical centre line.
    EXPECT_EQ(c.LPtoDP(TPoint(0, 0)), TPoint(1600 - 30, -20));
    // The far edge of the default board, 16000 wide, lands where x = 0 does unmirrored: (16000 -
    // 16000) * 0.1 - 30 = -30. The y axis is not affected by the mirroring.
    EXPECT_EQ(c.LPtoDP(TPoint(16000, -100)), TPoint(-30, -10));
    // The sign carries the mirroring, so code that derives a size from this scale has to take its
    // absolute value.
    EXPECT_DOUBLE_EQ(GetMappingScale(&c), -0.1);

    doc.RealSide2 = 0;   // side 1 of the photo view is not mirrored
    doc.Zoom = 0.5;
    doc.SetViewMapping(c);
    EXPECT_EQ(c.LPtoDP(TPoint(100, -100)), TPoint(20, 30));
}

// The styles differ in stripe width: 1, 2 or 4 pixels of each colour. Each of these periods
// divides 8, so the 8 x 8 tile repeats without a seam, and each row is the one above moved right
// by one pixel, which makes the stripes diagonal.
TEST(StripePatterns, RowsByStyle)
{
    // All three channels are equal, so the comparison does not depend on their order.
    const TColor a = 0x111111, b = 0x222222;
    auto row = [](const QImage& Img, int Y) {
        std::string s;
        for (int x = 0; x < 8; ++x) s += FromQColor(QColor::fromRgb(Img.pixel(x, Y))) == 0x222222 ? 'b' : 'a';
        return s;
    };
    const QImage two = MakePatternBitmap(a, b, 1);
    // Has to hold before the rows are read, since the helper reads eight pixels across.
    ASSERT_EQ(two.size(), QSize(8, 8));
    EXPECT_EQ(row(two, 0), "abbaabba");
    EXPECT_EQ(row(two, 1), "aabbaabb");
    EXPECT_EQ(row(two, 2), "baabbaab");
    EXPECT_EQ(row(MakePatternBitmap(a, b, 0), 0), "abababab");
    EXPECT_EQ(row(MakePatternBitmap(a, b, 2), 0), "abbbbaaa");
    // Row 0 moved right three times: abbbbaaa becomes aaaabbbb.
    EXPECT_EQ(row(MakePatternBitmap(a, b, 2), 3), "aaaabbbb");

    TLayoutDocument doc;
    // A new document already holds patterns that match its colour table.
    EXPECT_EQ(doc.TwinPattern, MakePatternBitmap(doc.Farben[2], doc.Farben[4], 1));
    EXPECT_EQ(doc.KeepOutPattern2, MakePatternBitmap(doc.Farben[4], doc.Farben[0], 1));
}

// The colour index is the layer plus one, so an unselected pad on layer 3 takes entry 4. Selected,
// it is bright magenta while layer 4 of its own side is active, and darker while layer 2 of the
// other side is.
TEST(ObjektDraw, ColoursByLayerAndSelection)
{
    TLayoutDocument doc;
    auto pad = MakePad(TPoint(0, 0), 100, 40, 3);
    TRecordingCanvas c;
    doc.SetViewMapping(c);
    doc.ObjektDraw(*pad, c, 2);
    EXPECT_EQ(Calls(c, TDrawOp::Ellipse).at(0).Pen.Color, doc.Farben[4]);
    pad->Selected = 1;
    for (const auto& [active, colour] : {std::pair{2, RGB(160, 0, 160)}, std::pair{4, TColor(0xFF00FF)}}) {
        // Without this the first ellipse found would still be the one from the pass before.
        c.Clear();
        doc.ObjektDraw(*pad, c, active);
        EXPECT_EQ(pad->DrawLayer, active);
        EXPECT_EQ(Calls(c, TDrawOp::Ellipse).at(0).Brush.Color, colour) << active;
    }
}

TEST(ObjektDraw, ThroughPlatedPadsAndPlainHoles)
{
    TLayoutDocument doc;
    TRecordingCanvas c;
    doc.SetViewMapping(c);
    auto pad = MakePad(TPoint(0, 0), 100, 40, 1);
    auto twin = MakePad(TPoint(0, 0), 100, 40, 3);
    // Linked one way only, which is enough here: the hatching depends on the drawn pad having a
    // twin.
    pad->Twin = twin.get();
    doc.ObjektDraw(*pad, c, 1);
    EXPECT_EQ(Calls(c, TDrawOp::Ellipse).at(0).Brush.Bitmap, doc.TwinPattern);
    // Selection wins over the hatching: the brush is plain magenta although the twin is still set.
    pad->Selected = 1;
    c.Clear();
    doc.ObjektDraw(*pad, c, 1);
    EXPECT_TRUE(Calls(c, TDrawOp::Ellipse).at(0).Brush.Bitmap.isNull());
    EXPECT_EQ(Calls(c, TDrawOp::Ellipse).at(0).Brush.Color, 0xFF00FF);
    pad->Selected = 0;
    pad->Layer = 2;   // component print: never hatched
    c.Clear();
    doc.ObjektDraw(*pad, c, 1);
    EXPECT_TRUE(Calls(c, TDrawOp::Ellipse).at(0).Brush.Bitmap.isNull());

    // A plain hole: a disc in white (through-plated: the other side's copper)
    // and a diagonal cross of half size round(R / 2).
    auto hole = MakePad(TPoint(0, 0), 100, 100, 1);
    c.Clear();
    doc.ObjektDraw(*hole, c, 1);
    // Outer size and drill are equal, so no copper remains and the disc is the only ellipse.
    ASSERT_EQ(Calls(c, TDrawOp::Ellipse).size(), 1u);
    EXPECT_EQ(Calls(c, TDrawOp::Ellipse)[0].Brush.Color, clWhite);
    const auto lines = Calls(c, TDrawOp::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{-5, -5}, {5, 5}}));
    hole->Twin = twin.get();
    c.Clear();
    doc.ObjektDraw(*hole, c, 1);
    EXPECT_EQ(Calls(c, TDrawOp::Ellipse)[0].Brush.Color, doc.Farben[4]);
}

// A selected pad has to print in the given colour, not in magenta, and must come back with its
// selection and print mode as they were.
TEST(ObjektDraw, PrintingInOneColour)
{
    TLayoutDocument doc;
    TRecordingCanvas c;
    doc.SetViewMapping(c);
    auto pad = MakePad(TPoint(0, 0), 100, 40, 1, pfSquare);
    pad->Selected = 1;
    doc.ObjektDrawColor(*pad, c, clBlack, false);
    EXPECT_EQ(pad->Selected, 1);
    EXPECT_EQ(pad->PrintMode, 0);
    ASSERT_EQ(Calls(c, TDrawOp::Rectangle).size(), 1u);
    EXPECT_EQ(Calls(c, TDrawOp::Rectangle)[0].Brush.Color, clBlack);
    // The drill hole comes last, in white.
    ASSERT_EQ(Calls(c, TDrawOp::Ellipse).size(), 1u);
    EXPECT_EQ(Calls(c, TDrawOp::Ellipse)[0].Brush.Color, clWhite);
    // The solder mask: enlarged, the hole covered.
    c.Clear();
    doc.ObjektDrawColor(*pad, c, clBlack, true);
    // The pad reaches 100 units from its centre, 10 pixels at this zoom; the mask opening reaches
    // 13.
    EXPECT_EQ(Calls(c, TDrawOp::Rectangle)[0].Points, (std::vector<TPoint>{{-13, -13}, {13, 13}}));
    EXPECT_EQ(Calls(c, TDrawOp::Ellipse)[0].Brush.Color, clBlack);
}

TEST(ObjektDraw, RoutedTrackGetsACentreLine)
{
    TLayoutDocument doc;
    TRecordingCanvas c;
    doc.SetViewMapping(c);
    auto t = MakeTrack({TPoint(0, 0), TPoint(1000, 0)}, 50);
    t->Autorouted = 1;
    doc.ObjektDraw(*t, c, 1);
    const auto lines = Calls(c, TDrawOp::Polyline);
    // The copper comes first at full width, 50 * 0.1 = 5 pixels, and the thin line second, on top
    // of it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Pen.Width, 5);
    EXPECT_EQ(lines[1].Pen.Width, 1);
    EXPECT_EQ(lines[1].Pen.Color, RGB(150, 150, 255));   // blue of layer 1, 150 lighter
    // Not while printing, nor for narrow tracks.
    c.Clear();
    doc.ObjektDrawColor(*t, c, clBlack, false);
    EXPECT_EQ(Calls(c, TDrawOp::Polyline).size(), 1u);
    t->Width = 20;
    c.Clear();
    doc.ObjektDraw(*t, c, 1);
    EXPECT_EQ(Calls(c, TDrawOp::Polyline).size(), 1u);
    // A light colour gets a darker line.
    doc.Farben[2] = RGB(200, 250, 100);
    t->Width = 50;
    c.Clear();
    doc.ObjektDraw(*t, c, 1);
    // Each channel is 150 darker and stops at zero: 200 gives 50, 250 gives 100, and 100 gives 0
    // instead of -50.
    EXPECT_EQ(Calls(c, TDrawOp::Polyline).at(1).Pen.Color, RGB(50, 100, 0));
}

TEST(ObjektDraw, AreasHandlesAndCutOuts)
{
    TLayoutDocument doc;
    TRecordingCanvas c;
    doc.SetViewMapping(c);
    auto one = MakeArea({TPoint(0, 0)});
    // An area with a single vertex draws nothing at all, not even a dot.
    doc.ObjektDraw(*one, c, 1);
    EXPECT_TRUE(c.Calls.empty());

    auto area = MakeArea({TPoint(0, 0), TPoint(1000, 0), TPoint(1000, -1000)}, 20);
    area->Selected = 1;
    doc.ObjektDraw(*area, c, 1);
    EXPECT_EQ(Calls(c, TDrawOp::Polygon).size(), 1u);
    EXPECT_EQ(Calls(c, TDrawOp::Ellipse).size(), 3u);   // a handle per vertex
    c.Clear();
    // DrawArea is called directly here, so the colours are set beforehand. The area is still
    // selected, which shows that the offset alone suppresses the handles.
    doc.SetObjektColor(*area, c);
    doc.DrawArea(*area, c, 5, 5);   // a ghost at an offset has no handles
    EXPECT_EQ(Calls(c, TDrawOp::Polygon).at(0).Points.at(0), TPoint(1, 0));   // (0.5, -0.5) pixels
    EXPECT_TRUE(Calls(c, TDrawOp::Ellipse).empty());

    // Cut-outs: enlarged by the clearance, but a keep-out area at its own size.
    area->Selected = 0;
    area->Freistanz = 100;
    c.Clear();
    doc.ObjektDrawFreistanz(*area, c, 1);
    // The pen is centred on the outline, so the clearance counts on both sides: (20 + 2 * 100) *
    // 0.1 = 22 pixels.
    EXPECT_EQ(Calls(c, TDrawOp::Polygon).at(0).Pen.Width, 22);
    EXPECT_EQ(Calls(c, TDrawOp::Polygon).at(0).Brush.Color, doc.Farben[0]);
    area->Sperrflaeche = 1;
    c.Clear();
    doc.ObjektDrawFreistanz(*area, c, 1);
    // The clearance of 100 is still set but ignored: 20 * 0.1 = 2 pixels.
    EXPECT_EQ(Calls(c, TDrawOp::Polygon).at(0).Pen.Width, 2);
    c.Clear();
    doc.ObjektDraw(*area, c, 1);
    EXPECT_EQ(Calls(c, TDrawOp::Polygon).at(0).Brush.Bitmap, doc.KeepOutPattern1);
    doc.RealAnsicht = 1;
    c.Clear();
    doc.ObjektDrawFreistanz(*area, c, 1);
    EXPECT_EQ(Calls(c, TDrawOp::Polygon).at(0).Brush.Color, doc.RealBoardColor);
}

TEST(ObjektDraw, HandlesKeepTheirSizeInTheMirroredView)
{
    TLayoutDocument doc;
    auto ring = MakeRing(TPoint(5000, -5000), 100, 60, 0, 90);
    ring->Selected = 1;
    for (Byte side2 : {0, 1}) {
        doc.RealAnsicht = side2;
        doc.RealSide2 = side2;
        TRecordingCanvas c;
        doc.SetViewMapping(c);
        doc.ObjektDraw(*ring, c, 1);
        const auto handles = Calls(c, TDrawOp::Ellipse);
        ASSERT_EQ(handles.size(), 2u);
        // Mirroring swaps the left and right corners, so only the absolute width can be compared.
        EXPECT_EQ(std::abs(handles[0].Points[1].X - handles[0].Points[0].X), 6) << int(side2);
    }
}

TEST(ObjektDraw, ArcsRunTheRightWayInBothViews)
{
    TLayoutDocument doc;
    // Puts the ring's centre on the mirror axis, at pixel 200 of 400, so that mirroring flips the
    // arc but does not move it.
    doc.BoardWidth = 4000;
    const auto arc = MakeRing(TPoint(2000, -2000), 1000, 800, 0, 90);
    const TColor blue = doc.Farben[2];
    for (Byte side2 : {0, 1}) {
        doc.RealAnsicht = side2;
        doc.RealSide2 = side2;
        QImage img(400, 400, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            TPainterCanvas c(&img);
            doc.SetViewMapping(c);
            doc.ObjektDraw(*arc, c, 1);
        }
        // The arc lies in the board's first quadrant: up and right, or up
        // and left where side 2 is seen mirrored.
        const int right = side2 ? 136 : 264, left = side2 ? 264 : 136;
        // The samples lie on the middle radius at 45 degrees: 900 * 0.707 is about 636 units or 64
        // pixels, hence 200 + 64 = 264 and 200 - 64 = 136.
        EXPECT_EQ(Pixel(img, right, 136), blue) << int(side2);
        EXPECT_EQ(Pixel(img, left, 136), clWhite) << int(side2);
        EXPECT_EQ(Pixel(img, left, 264), clWhite) << int(side2);
        EXPECT_EQ(Pixel(img, right, 264), clWhite) << int(side2);
    }
}

TEST(ObjektDraw, InvalidateObjektUsesTheBoundsPlusFivePixels)
{
    TLayoutDocument doc;
    TRect got;
    doc.PaintSurface.InvalidateRect = [&got](const TRect& R) { got = R; };
    TObjektList list;
    list.push_back(MakeTrack({TPoint(100, 200), TPoint(500, -300)}, 80));
    list[0]->Freistanz = 40;
    doc.InvalidateObjekt(0, list);
    // Half the width and the clearance add 40 + 40 units, 8 pixels, and the margin 5 more. So left
    // is 10 - 13 = -3, right 50 + 13 = 63, top -20 - 13 = -33 and bottom 30 + 13 = 43.
    EXPECT_EQ(got, TRect(-3, -33, 63, 43));
    // Emptied first, so that a rectangle left from the valid index cannot hide what index 1, just
    // past the end, does.
    got = TRect();
    doc.InvalidateObjekt(1, list);
    EXPECT_EQ(got, TRect());
}

// Renders a board with every kind of object, with the ground plane of
// side 1 on, and keeps the picture beside the test program for a look.
TEST(ObjektDraw, RenderedBoardOfEveryKind)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    doc.BoardWidth = 6000;
    doc.BoardHeight = 4000;
    doc.Zoom = 0.2;
    TObjektList& list = *doc.Objekte;
    // Gives a clearance to objects that have none. The returned pointer stays valid as the list
    // grows, because the list holds owning pointers and only those move.
    auto add = [&list](std::unique_ptr<TObjekt> O) {
        if (!O->Freistanz) O->Freistanz = 40;
        list.push_back(std::move(O));
        return list.back().get();
    };
    for (int f = 1; f <= 9; ++f) add(MakePad(TPoint(400 + (f - 1) * 600, -400), 100, 40, 1, f));
    TObjekt* a = add(MakePad(TPoint(400, -1000), 120, 50, 1));
    TObjekt* b = add(MakePad(TPoint(400, -1000), 120, 50, 3));
    a->Twin = b;
    b->Twin = a;
    add(MakePad(TPoint(1000, -1000), 80, 80, 1));   // a plain hole
    add(MakeSmd(TPoint(1600, -1000), 300, 150, 1));
    add(MakeSmd(TPoint(2200, -1000), 150, 300, 3));
    add(MakeRing(TPoint(3000, -1000), 250, 180, 0, 0, false, 1));
    add(MakeRing(TPoint(3700, -1000), 250, 180, 0, 90, false, 1));
    TObjekt* sel = add(MakeRing(TPoint(4400, -1000), 250, 180, 45, 315, false, 1));
    sel->Selected = 1;
    add(MakeRing(TPoint(5200, -1000), 250, 150, 90, 180, true, 2));
    add(MakeArea({TPoint(300, -1500), TPoint(1500, -1500), TPoint(1500, -2300), TPoint(300, -2300)}, 20, 1));
    TObjekt* keepOut =
        add(MakeArea({TPoint(1800, -1500), TPoint(2800, -1500), TPoint(2300, -2300)}, 20, 1));
    keepOut->Sperrflaeche = 1;
    add(MakeArea({TPoint(3100, -1500), TPoint(4000, -1500), TPoint(3500, -2300)}, 20, 3));
    add(MakeTrack({TPoint(4300, -1500), TPoint(5000, -1500), TPoint(5600, -2200)}, 80, 1));
    TObjekt* routed = add(MakeTrack({TPoint(4300, -1800), TPoint(4900, -2300)}, 100, 1));
    routed->Autorouted = 1;
    TObjekt* selTrack = add(MakeTrack({TPoint(300, -2600), TPoint(1200, -2600), TPoint(1200, -3000)}, 60, 3));
    selTrack->Selected = 1;
    auto line = std::make_unique<TObjekt>();
    line->Kind = okLine;
    line->X = 1500;
    line->Y = -2600;
    line->X2 = 2500;
    line->Y2 = -3000;
    line->Width = 40;
    line->Layer = 2;
    add(std::move(line));
    auto font = std::make_unique<TObjekt>();
    font->Kind = okFontText;
    font->X = 2700;
    font->Y = -2600;
    font->X2 = 4200;
    font->Y2 = -2900;
    font->Width = -300;
    font->Layer = 4;
    font->Text = "Font";
    add(std::move(font));
    auto text = std::make_unique<TObjekt>();
    TLineTextParams p;
    p.Text = "Mobrik \xC4\xD6\xDC 1.5";
    p.Height = 5.0;
    InitLineText(*text, TPoint(300, -3700), p.Text, 500, 1, 1, 0, 1, false, false);
    doc.ActiveLayer = 1;
    doc.BuildLineText(p, TPoint(300, -3700), text->Children);
    add(std::move(text));

    QImage img(Round(doc.BoardWidth * doc.Zoom), Round(doc.BoardHeight * doc.Zoom), QImage::Format_RGB32);
    img.fill(Qt::darkGray);
    {
        TPainterCanvas c(&img);
        doc.SetViewMapping(c);
        c.Brush.Color = doc.Farben[2];
        c.FillRect(TRect(0, 0, doc.BoardWidth, -doc.BoardHeight));
        // All cut-outs come after the copper fill and before the first object; mixed with the
        // drawing, the cut-out of one object could erase a neighbour already painted.
        for (auto& o : list)
            if (o->Layer == 1) doc.ObjektDrawFreistanz(*o, c, 1);
        for (int layer : {3, 1, 4, 2})
            for (auto& o : list)
                if (o->Layer == layer) doc.ObjektDraw(*o, c, 1);
    }
    KeepSnapshot(img, "board_objects.png");
    // The ground plane is copper; a cut-out around a pad is background; the
    // selected arc on side 1 is magenta; a pad on layer 1 is copper blue.
    EXPECT_EQ(Pixel(img, 10, 790), doc.Farben[2]);
    // The first pad is centred on pixel (80, 80) with a radius of 100 * 0.2 = 20. Its clearance
    // adds 40 * 0.2 = 8, so 22 pixels out is in the cut-out and 15 is on copper.
    EXPECT_EQ(Pixel(img, 80 - 22, 80), doc.Farben[0]);
    EXPECT_EQ(Pixel(img, 80, 80 - 15), doc.Farben[2]);
    // The stripes of the through-plated pad are aligned to device pixels.
    for (const TPoint& p : {TPoint(85, 195), TPoint(70, 204), TPoint(91, 210)})
        EXPECT_EQ(img.pixel(p.X, p.Y), doc.TwinPattern.pixel(p.X % 8, p.Y % 8));
    const TPoint onArc = TPoint(4400 + 0, -1000 - 215);   // the middle radius at 270 degrees
    EXPECT_EQ(Pixel(img, Round(onArc.X * 0.2), Round(-onArc.Y * 0.2)), TColor(0xFF00FF));

    // The same board in the photo view of side 2: mirrored, arcs included.
    doc.RealAnsicht = doc.RealSide2 = 1;
    img.fill(Qt::black);
    {
        TPainterCanvas c(&img);
        doc.SetViewMapping(c);
        for (auto& o : list) doc.ObjektDraw(*o, c, 3);
    }
    KeepSnapshot(img, "board_objects_side2.png");
    // The pixel is mirrored across the image width of 1200. Layer 3 is active now, so the selected
    // arc on layer 1 shows the darker magenta of the other side.
    EXPECT_EQ(Pixel(img, 1200 - Round(onArc.X * 0.2), Round(-onArc.Y * 0.2)), RGB(160, 0, 160));
}

// The full stop and the dots of the stroke font are strokes of no length.
TEST(ObjektDraw, ZeroLengthStrokesShowAsDots)
{
    TLayoutDocument doc;
    const auto dot = MakeTrack({TPoint(500, -500), TPoint(500, -500)}, 100);
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TPainterCanvas c(&img);
        doc.SetViewMapping(c);
        doc.ObjektDraw(*dot, c, 1);
    }
    // A width of 100 is 10 pixels, so the dot reaches 5 from its centre: 3 and 4 pixels away are
    // still copper, 7 is not.
    EXPECT_EQ(Pixel(img, 50, 50), doc.Farben[2]);
    EXPECT_EQ(Pixel(img, 53, 50), doc.Farben[2]);
    EXPECT_EQ(Pixel(img, 50, 46), doc.Farben[2]);
    EXPECT_EQ(Pixel(img, 57, 50), clWhite);
}
