#include "layout/app/BoardPainter.h"
#include "layout/board/BoardTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace mobrik;

namespace {

// One board of 160 x 100 mm at zoom 0.1, seen from its top-left corner in
// a drawing area of 1000 x 800 pixels.
struct TPaintFixture {
    TLayoutDocument Doc;
    TBoardPaintView View;
    TPaintFixture()
    {
        Doc.AddBoardEntry(NewPlatine());
        Doc.MakeBoardCurrent(0);
        Doc.Zoom = 0.1;
        View.Client = QSize(1000, 800);
    }
    TObjektList& List() { return *Doc.Objekte; }
    TObjekt& Add(std::unique_ptr<TObjekt> O)
    {
        List().push_back(std::move(O));
        return *List().back();
    }
    void Paint(TCanvas& C)
    {
        TBoardPainter p(Doc, View);
        p.Paint(C);
    }
};

std::vector<TDrawCall> Coloured(const TRecordingCanvas& C, TDrawOp Op, TColor Colour)
{
    std::vector<TDrawCall> out;
    for (const TDrawCall& c : C.CallsOf(Op))
        if (c.Pen.Color == Colour) out.push_back(c);
    return out;
}

// The vertical grid lines as drawn: (device x, pen width in pixels).
std::vector<std::pair<int, int>> VerticalLines(const TRecordingCanvas& C, TColor Grid)
{
    std::vector<std::pair<int, int>> out;
    for (const TDrawCall& c : Coloured(C, TDrawOp::LineTo, Grid))
        if (c.Points.size() == 2 && c.Points[0].X == c.Points[1].X) out.emplace_back(c.Points[0].X, c.Pen.Width);
    return out;
}

QRgb Pixel(const QImage& I, int X, int Y) { return I.pixel(X, Y) & 0xFFFFFF; }
QRgb Rgb(TColor C) { return ToQColor(C).rgb() & 0xFFFFFF; }

} // namespace

// 0.635 mm is 6.35 pixels at zoom 0.1: drawn; 3.2 pixels at zoom 0.05: not.
TEST(BoardPainter, GridOnlyWhereLinesAreMoreThanFourPixelsApart)
{
    TPaintFixture f;
    f.Doc.Raster = 63.5;
    f.View.GridMarks = 0;
    TRecordingCanvas c(TSize{1000, 800});
    f.Doc.SetViewMapping(c);
    TBoardPainter(f.Doc, f.View).PaintGrid(c);
    const auto lines = VerticalLines(c, f.Doc.Farben[1]);
    ASSERT_GT(lines.size(), 100u);
    // Lines at round(i x 63.5) units: 64, 127, 190, ... (6, 13, 19 pixels).
    EXPECT_EQ(lines[0].first, 6);
    EXPECT_EQ(lines[1].first, 13);
    EXPECT_EQ(lines[2].first, 19);
    // Only what the visible span and the clip box reach, not the whole board.
    EXPECT_LE(lines.back().first, 1001);
    const auto horizontal = Coloured(c, TDrawOp::LineTo, f.Doc.Farben[1]).size() - lines.size();
    EXPECT_GT(horizontal, 100u);
    EXPECT_LT(horizontal, 130u);

    f.Doc.Zoom = 0.05;
    TRecordingCanvas far(TSize{1000, 800});
    f.Doc.SetViewMapping(far);
    TBoardPainter(f.Doc, f.View).PaintGrid(far);
    EXPECT_TRUE(far.Calls.empty());
    // Nor when the grid is switched off.
    f.Doc.Zoom = 0.1;
    f.View.GridVisible = false;
    TRecordingCanvas off(TSize{1000, 800});
    f.Doc.SetViewMapping(off);
    TBoardPainter(f.Doc, f.View).PaintGrid(off);
    EXPECT_TRUE(off.Calls.empty());
}

TEST(BoardPainter, EveryFifthGridLineIsTwoPixelsWide)
{
    TPaintFixture f;
    f.Doc.Raster = 254;
    f.View.GridMarks = 5;
    TRecordingCanvas c(TSize{1000, 800});
    f.Doc.SetViewMapping(c);
    TBoardPainter(f.Doc, f.View).PaintGrid(c);
    const auto lines = VerticalLines(c, f.Doc.Farben[1]);
    ASSERT_GE(lines.size(), 10u);
    std::vector<int> widths;
    for (size_t i = 0; i < 10; ++i) widths.push_back(lines[i].second);
    EXPECT_EQ(widths, (std::vector<int>{1, 1, 1, 1, 2, 1, 1, 1, 1, 2}));
    // Counted from the board's left edge: the 5th line is at 12.7 mm.
    EXPECT_EQ(lines[4].first, 127);
}

// Active layer 1 with the ground plane of side 1: the board is side 1's
// copper, layer-1 objects keep a background-coloured gap of their
// clearance, keep-out areas of layer 1 are background, side 2 shows no plane.
TEST(BoardPainter, GroundPlaneOfTheActiveSide)
{
    TPaintFixture f;
    f.Doc.AutoMasse1 = 1;
    f.Doc.AutoMasse2 = 1;
    f.View.GridVisible = false;
    TObjekt& track = f.Add(MakeTrack({{1000, -1000}, {3000, -1000}}, 80, 1));
    track.Freistanz = 100;
    auto keepOut = MakeArea({{500, -2000}, {1500, -2000}, {1500, -2800}, {500, -2800}}, 20, 1);
    keepOut->Sperrflaeche = 1;
    keepOut->Closed = 1;
    f.Add(std::move(keepOut));
    TObjekt& other = f.Add(MakeTrack({{1000, -500}, {3000, -500}}, 80, 3));
    other.Freistanz = 100;

    QImage img(400, 300, QImage::Format_RGB32);
    {
        TPainterCanvas c(&img);
        f.Paint(c);
    }
    const QRgb plane = Rgb(f.Doc.Farben[2]), background = Rgb(f.Doc.Farben[0]);
    EXPECT_EQ(Pixel(img, 380, 200), plane);                 // free board
    EXPECT_EQ(Pixel(img, 200, 100), plane);                 // the track itself
    EXPECT_EQ(Pixel(img, 200, 109), background);            // its clearance
    EXPECT_EQ(Pixel(img, 100, 240), background);            // inside the keep-out area
    EXPECT_EQ(Pixel(img, 200, 50), Rgb(f.Doc.Farben[4]));   // the layer-3 track
    EXPECT_EQ(Pixel(img, 200, 59), plane);                  // no gap around it

    // Without the plane the board is background and the keep-out area striped.
    f.Doc.AutoMasse1 = 0;
    QImage plain(400, 300, QImage::Format_RGB32);
    {
        TPainterCanvas c(&plain);
        f.Paint(c);
    }
    EXPECT_EQ(Pixel(plain, 380, 200), background);
    std::set<QRgb> stripes;
    for (int x = 90; x < 98; ++x) stripes.insert(Pixel(plain, x, 240));
    EXPECT_EQ(stripes.size(), 2u);
}

// The active side on top: 3, 1, 4, 2 for side 1; 1, 3, 2, 4 for side 2.
// Pads come after the other objects of their layer, then the drill holes.
TEST(BoardPainter, LayerOrderFollowsTheActiveSide)
{
    TPaintFixture f;
    for (int layer : {1, 2, 3, 4}) f.Add(MakeTrack({{1000, -1000 * layer}, {3000, -1000 * layer}}, 80, layer));
    f.Add(MakePad({2000, -500}, 100, 40, 3));
    f.Add(MakeTrack({{1000, -600}, {3000, -600}}, 80, 3));
    auto order = [&](int Active) {
        f.Doc.ActiveLayer = static_cast<Byte>(Active);
        TRecordingCanvas c(TSize{1000, 800});
        f.View.GridVisible = false;
        f.Paint(c);
        std::vector<std::string> seen;
        for (const TDrawCall& call : c.Calls) {
            std::string what;
            for (int l = 1; l <= 4; ++l)
                if (call.Brush.Color == f.Doc.Farben[static_cast<size_t>(l + 1)] && call.Op != TDrawOp::FillRect)
                    what = (call.Op == TDrawOp::Ellipse ? "pad" : "L") + std::to_string(l);
            if (call.Op == TDrawOp::Ellipse && call.Brush.Color == clWhite) what = "hole";
            if (!what.empty() && (seen.empty() || seen.back() != what)) seen.push_back(what);
        }
        return seen;
    };
    EXPECT_EQ(order(1), (std::vector<std::string>{"L3", "pad3", "L1", "L4", "L2", "hole"}));
    EXPECT_EQ(order(3), (std::vector<std::string>{"L1", "L3", "pad3", "L2", "L4", "hole"}));
}

// 1200 x 600 pixels at 600 dpi cover 50.8 x 25.4 mm from the top-left
// corner, moved right and down by the offsets (1/10 mm); white is the
// background, black the side's colour.
TEST(BoardPainter, TemplateOfTheActiveSide)
{
    TPaintFixture f;
    QImage scan(1200, 600, QImage::Format_RGB32);
    scan.fill(Qt::white);
    scan.setPixel(0, 0, qRgb(0, 0, 0));
    for (int y = 300; y < 600; ++y)
        for (int x = 600; x < 1200; ++x) scan.setPixel(x, y, qRgb(10, 10, 10));
    f.View.Vorlage[0] = TTemplateView{&scan, true, 600, 10, 20, clLime};
    TRecordingCanvas c(TSize{1000, 800});
    f.Doc.SetViewMapping(c);
    TBoardPainter(f.Doc, f.View).PaintVorlage(c);
    const auto images = c.CallsOf(TDrawOp::DrawImage);
    ASSERT_EQ(images.size(), 1u);
    // 5080 x 2540 units at zoom 0.1, shifted by 1 mm and 2 mm.
    EXPECT_EQ(images[0].Points, (std::vector<TPoint>{{10, 20}, {518, 274}}));

    QImage img(600, 300, QImage::Format_RGB32);
    img.fill(Qt::gray);
    {
        TPainterCanvas p(&img);
        f.Doc.SetViewMapping(p);
        TBoardPainter(f.Doc, f.View).PaintVorlage(p);
    }
    EXPECT_EQ(Pixel(img, 100, 100), Rgb(f.Doc.Farben[0]));
    EXPECT_EQ(Pixel(img, 400, 250), Rgb(clLime));

    // Side 2's template belongs to layers 3 and 4; a hidden one is not drawn.
    f.Doc.ActiveLayer = 3;
    TRecordingCanvas other(TSize{1000, 800});
    f.Doc.SetViewMapping(other);
    TBoardPainter(f.Doc, f.View).PaintVorlage(other);
    EXPECT_TRUE(other.Calls.empty());
}

// The photo view of side 2 with X-ray: side 1 shows through in the base
// material's colour under side 2's copper; the colour table and the font
// texts are as before afterwards.
TEST(BoardPainter, PhotoViewOfSide2WithXRay)
{
    TPaintFixture f;
    f.Doc.RealAnsicht = 1;
    f.Doc.RealSide2 = 1;
    f.View.Photo = TPhotoOptions{true, true, true};
    // The mirrored view shows the board's right part at the left.
    f.Add(MakeTrack({{13000, -1000}, {15000, -1000}}, 80, 1));
    f.Add(MakeTrack({{13000, -2000}, {15000, -2000}}, 80, 3));
    auto text = std::make_unique<TObjekt>();
    text->Kind = okFontText;
    text->Layer = 3;
    text->X = 13000, text->Y = -3000, text->X2 = 14000, text->Y2 = -3200;
    text->Width = -100;
    text->Text = "AB";
    TObjekt& font = f.Add(std::move(text));
    TObjekt& ring = f.Add(MakeRing({12000, -5000}, 300, 200, 0, 90, false, 3));
    const auto farben = f.Doc.Farben;

    TRecordingCanvas c(TSize{1000, 800});
    f.Paint(c);
    const auto tracks = c.CallsOf(TDrawOp::Polyline);
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].Pen.Color, RGB(30, 126, 30));   // side 1, below
    EXPECT_EQ(tracks[1].Pen.Color, f.Doc.RealCopperColor);
    // The font text starts at its other corner in the mirrored view.
    const auto texts = c.CallsOf(TDrawOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    TRecordingCanvas m(TSize{1, 1});
    f.Doc.SetViewMapping(m);
    EXPECT_EQ(texts[0].Points.front(), m.LPtoDP(TPoint(14000, -3000)));

    EXPECT_EQ(f.Doc.Farben, farben);
    EXPECT_EQ(font.X, 13000);
    EXPECT_EQ(font.Y, -3000);
    EXPECT_EQ(ring.Angle, 0);
    EXPECT_EQ(ring.Width, 90);
    // No grid and no rubber bands in the photo view; a ground plane on the
    // viewed side makes the base material lighter.
    f.Doc.AutoMasse2 = 1;
    TRecordingCanvas lit(TSize{1000, 800});
    f.Paint(lit);
    EXPECT_EQ(f.Doc.RealBaseColor, RGB(20, 170, 20));
}

TEST(BoardPainter, NothingIsDrawnForObjectsOutsideTheClip)
{
    TPaintFixture f;
    f.Add(MakeTrack({{100, -100}, {500, -100}}, 80, 2));
    f.Add(MakeTrack({{9000, -9000}, {9500, -9000}}, 80, 4));
    f.Add(MakePad({9000, -8000}, 100, 40, 1));
    TRecordingCanvas c(TSize{1000, 800});
    const TRegion clip(QRegion(0, 0, 100, 100));
    c.SetSystemClip(&clip);
    f.Paint(c);
    EXPECT_FALSE(Coloured(c, TDrawOp::Polyline, f.Doc.Farben[3]).empty());
    for (const TDrawCall& call : c.Calls) {
        EXPECT_NE(call.Pen.Color, f.Doc.Farben[5]) << DrawOpName(call.Op);
        EXPECT_NE(call.Brush.Color, f.Doc.Farben[2]) << DrawOpName(call.Op);
    }
    EXPECT_TRUE(c.CallsOf(TDrawOp::Ellipse).empty());
    EXPECT_TRUE(TBoardPainter::ObjektInRect(0, TRect(0, -200, 200, 0), f.List()));
    EXPECT_FALSE(TBoardPainter::ObjektInRect(1, TRect(0, -200, 200, 0), f.List()));
}

TEST(BoardPainter, RubberBandsAndTheirGhosts)
{
    TPaintFixture f;
    TObjekt& a = f.Add(MakePad({1000, -1000}, 100, 40, 1));
    TObjekt& b = f.Add(MakeSmd({3000, -1000}, 100, 200, 1));
    a.Connections.push_back(&b);
    b.Connections.push_back(&a);
    f.View.GridVisible = false;
    TRecordingCanvas c(TSize{1000, 800});
    f.Paint(c);
    // Drawn from both ends, in the rubber-band colour.
    EXPECT_EQ(Coloured(c, TDrawOp::LineTo, f.Doc.Farben[7]).size(), 2u);

    // The autoroute tool shows a band between two selected pads in magenta.
    a.Selected = b.Selected = 1;
    f.Doc.ToolMode = 11;
    TRecordingCanvas routed(TSize{1000, 800});
    f.Paint(routed);
    EXPECT_EQ(Coloured(routed, TDrawOp::LineTo, 0xFF00FF).size(), 2u);

    // An inverting ghost draws a band between two moved pads once, from
    // the later pad; a band to a pad that stays keeps that end.
    f.Doc.ToolMode = 0;
    TRecordingCanvas ghost(TSize{1000, 800});
    f.Doc.SetViewMapping(ghost);
    ghost.Pen.Mode = pmNotXor;
    TBoardPainter p(f.Doc, f.View);
    p.PaintConnections(ghost, a, 100, 0);
    p.PaintConnections(ghost, b, 100, 0);
    ASSERT_EQ(ghost.CallsOf(TDrawOp::LineTo).size(), 1u);
    EXPECT_EQ(ghost.CallsOf(TDrawOp::LineTo)[0].Mode, pmNotXor);
    b.Selected = 0;
    TRecordingCanvas half(TSize{1000, 800});
    f.Doc.SetViewMapping(half);
    half.Pen.Mode = pmNotXor;
    p.PaintConnections(half, a, 100, 0);
    const auto line = half.CallsOf(TDrawOp::LineTo);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].Points.back(), half.LPtoDP(TPoint(3000, -1000)));
}

TEST(BoardPainter, DrillHoles)
{
    TPaintFixture f;
    TObjekt& a = f.Add(MakePad({1000, -1000}, 100, 40, 1));
    TObjekt& b = f.Add(MakePad({1000, -1000}, 100, 40, 3));
    a.Twin = &b;
    b.Twin = &a;
    TObjekt& hole = f.Add(MakePad({3000, -1000}, 60, 60, 1));
    f.View.GridVisible = false;
    TRecordingCanvas c(TSize{1000, 800});
    f.Paint(c);
    // The drill holes come last: white discs, outlined red for a pad with a twin.
    std::vector<TColor> outlines;
    const auto discs = c.CallsOf(TDrawOp::Ellipse);
    for (size_t i = discs.size() - 3; i < discs.size(); ++i) outlines.push_back(discs[i].Pen.Color);
    EXPECT_EQ(outlines, (std::vector<TColor>{clRed, clRed, clWhite}));
    for (size_t i = discs.size() - 3; i < discs.size(); ++i) EXPECT_EQ(discs[i].Brush.Color, clWhite);
    // A plain hole gets a black cross of half size round(R x 0.5) = 30 on top.
    const auto cross = c.CallsOf(TDrawOp::LineTo);
    ASSERT_GE(cross.size(), 2u);
    EXPECT_EQ(cross.back().Pen.Color, clBlack);
    EXPECT_EQ(cross[cross.size() - 2].Points.front(), c.LPtoDP(TPoint(2970, -970)));
    hole.Selected = 1;
    TRecordingCanvas selected(TSize{1000, 800});
    f.Paint(selected);
    EXPECT_EQ(selected.CallsOf(TDrawOp::LineTo).back().Pen.Color, 0xFF00FF);
}
