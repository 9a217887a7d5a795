// The sheet model without a window: defaults, mapping and arithmetic, the
// grid, painting onto a recording canvas, hit tests on the measuring
// canvas, swapping a freshly read sheet in, and the checks of stored
// settings.
#include "common/TestSupport.h"
#include "platform/FontService.h"
#include "platform/Numerics.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementList.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/Text.h"
#include "schematic/sheet/Sheet.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// An element that only counts how often it is drawn.
class TProbe : public TLPunkt {
public:
    int Draws = 0;
    void Draw(TCanvas& Canvas) override
    {
        ++Draws;
        TLPunkt::Draw(Canvas);
    }
};

TProbe* AddProbe(TSheet& S, float X, float Y, bool Background = false)
{
    auto p = std::make_unique<TProbe>();
    p->Centre = TFloatPoint(X, Y);
    p->Background = Background ? 1 : 0;
    S.InstallHooks(p.get());
    TProbe* raw = p.get();
    S.Elements.push_back(std::move(p));
    return raw;
}

// A sheet that paints onto a recording canvas of the given size, the
// visible area of a view scrolled to Scroll.
class TRecordedSheet : public TSheet {
public:
    explicit TRecordedSheet(TSize Size = TSize{3000, 2000}) : Recording(Size) {}
    TRecordingCanvas Recording;
    TPoint Scroll;
    TCanvas& ActiveCanvas() override { return Recording; }
    TPoint SheetOrigin() const override { return TPoint(-Scroll.X, -Scroll.Y); }
    TSize ClientSize() const override { return Recording.DeviceSize(); }
};

std::vector<TDrawCall> GridLines(TCanvas& C, TSheet& S, bool Vertical)
{
    auto& rec = static_cast<TRecordingCanvas&>(C);
    rec.Clear();
    S.DrawGrid(C);
    std::vector<TDrawCall> out;
    for (const TDrawCall& call : rec.CallsOf(TDrawOp::LineTo))
        if ((call.Points[0].X == call.Points[1].X) == Vertical) out.push_back(call);
    return out;
}

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DrawScaleX = DrawScaleY = 0;
        DrawOriginX = DrawOriginY = 0;
        PrintRender = ExportRender = 0;
    }
    void TearDown() override
    {
        DrawScaleX = DrawScaleY = 0;
        DrawOriginX = DrawOriginY = 0;
    }
};

} // namespace

TEST_F(SheetTest, NewSheetIsA4LandscapeAtZoomPointTwo)
{
    TSheet s;
    EXPECT_EQ(s.SheetPixelWidth(), 594);
    EXPECT_EQ(s.SheetPixelHeight(), 420);
    EXPECT_EQ(s.PaperFormat, 2);
    EXPECT_EQ(s.GridSize, 10);
    EXPECT_EQ(s.UndoDepth, 30);
    // Without a view the visible area is the whole sheet.
    EXPECT_EQ(s.ClientSize(), (TSize{594, 420}));
    s.SetZoom(0.25f);
    EXPECT_EQ(s.SheetPixelWidth(), 742);
    EXPECT_EQ(s.SheetPixelHeight(), 525);
    EXPECT_EQ(DrawScaleX, 0.25);
}

TEST_F(SheetTest, ScreenAndWorldConversions)
{
    TSheet s;
    s.SetZoom(1);
    TPoint p;
    s.WorldToScreen(TFloatPoint(12.5f, 13.5f), p);
    EXPECT_EQ(p, TPoint(12, 14));
    TFloatPoint w;
    s.SetZoom(0.2f);
    s.ScreenToWorld(TPoint(10, 20), w);
    EXPECT_NEAR(w.X, 50, 1e-4);
    EXPECT_NEAR(w.Y, 100, 1e-4);
}

// Each sheet prepares its canvas with its own scale: a second sheet at
// another zoom does not leave its scale behind for the first one's
// snapping.
TEST_F(SheetTest, TwoSheetsSnapEachWithItsOwnScale)
{
    TSheet coarse, fine;
    coarse.SetZoom(0.1f);
    fine.SetZoom(1.0f);
    // 50 world units: 5 pixels at zoom 0.1 (near), 50 pixels at zoom 1.
    const TFloatPoint target(1000, 1000), probe(1050, 1000);
    coarse.PrepareCanvas();
    EXPECT_EQ(DrawScaleX, 0.1f);
    EXPECT_TRUE(NearFloatPoint(probe, target));
    fine.PrepareCanvas();
    EXPECT_EQ(DrawScaleY, 1.0);
    EXPECT_FALSE(NearFloatPoint(probe, target));
    // Hit tests and element snapping go through PrepareCanvas as well.
    TPolyline* wire = nullptr;
    {
        auto p = std::make_unique<TPolyline>();
        p->Points.Add(target);
        p->Points.Add(TFloatPoint(2000, 1000));
        wire = p.get();
        coarse.Elements.push_back(std::move(p));
    }
    fine.PrepareCanvas();
    coarse.ElementAt(TPoint(100, 100));   // prepares the coarse sheet's canvas
    TFloatPoint q = probe;
    EXPECT_TRUE(wire->SnapToPoint(q));
    EXPECT_EQ(q, target);
    fine.ElementAt(TPoint(0, 0));
    q = probe;
    EXPECT_FALSE(wire->SnapToPoint(q));
}

TEST_F(SheetTest, PrintingPreparesThePrinterScale)
{
    TSheet s;
    TRecordingCanvas printer;
    s.PrintCanvas = &printer;
    s.PrintScaleX = s.PrintScaleY = 2.5;
    s.PrintAt = TPoint(100, 50);
    s.PrintShift = TPoint(10, 20);
    PrintRender = 1;
    EXPECT_EQ(&s.ActiveCanvas(), &printer);
    s.PrepareCanvas();
    PrintRender = 0;
    EXPECT_EQ(DrawScaleX, 2.5);
    EXPECT_EQ(DrawOriginX, 90);
    EXPECT_EQ(DrawOriginY, 30);
    EXPECT_EQ(printer.LPtoDP(TPoint(10, 10)), TPoint(115, 55));
}

TEST_F(SheetTest, GridNeedsFivePixelsPerStep)
{
    TRecordedSheet s;
    s.SetZoom(0.4f);
    EXPECT_TRUE(GridLines(s.Recording, s, true).empty());
    s.SetZoom(0.5f);
    // 297 mm in 1 mm steps, one line may lie a step beyond the edge.
    EXPECT_EQ(GridLines(s.Recording, s, true).size(), 299u);
    EXPECT_FALSE(GridLines(s.Recording, s, false).empty());
}

TEST_F(SheetTest, GridFollowsTheOriginRemainder)
{
    TRecordedSheet s;
    s.SetZoom(1);
    // A canvas whose surface begins left of the sheet shows the line that
    // lies before it.
    s.Recording.SetViewportOrgEx(50, 50);
    auto xs = [&] {
        std::vector<int> out;
        for (const TDrawCall& c : GridLines(s.Recording, s, true)) out.push_back(c.Points[0].X - 50);
        return out;
    };
    s.OriginX = 23;
    auto x = xs();
    ASSERT_GE(x.size(), 3u);
    EXPECT_EQ(x[0], 3);
    EXPECT_EQ(x[1], 13);
    EXPECT_EQ(x[2], 23);
    s.OriginX = -23;
    x = xs();
    ASSERT_GE(x.size(), 3u);
    EXPECT_EQ(x[0], -3);
    EXPECT_EQ(x[1], 7);
    EXPECT_EQ(x[2], 17);
}

// A repaint of a few pixels draws the grid lines of those pixels only,
// also on the largest sheet at a high zoom; the lines it draws are the
// ones a whole repaint draws there.
TEST_F(SheetTest, GridWalksOnlyThePaintedArea)
{
    TRecordedSheet s(TSize{1600, 1000});
    s.SheetWidth = s.SheetHeight = 999;
    s.GridSize = 10;
    s.SetZoom(3);
    s.Scroll = TPoint(12000, 9000);
    s.PrepareCanvas();
    const std::vector<TDrawCall> all = GridLines(s.Recording, s, true);
    ASSERT_GT(all.size(), 40u);
    const TRegion strip = CreateRectRgn(700, 0, 710, 1000);
    s.Recording.SetSystemClip(&strip);
    const std::vector<TDrawCall> part = GridLines(s.Recording, s, true);
    EXPECT_LE(part.size(), 2u);
    EXPECT_LE(GridLines(s.Recording, s, false).size(), 34u);
    for (const TDrawCall& c : part) {
        bool found = false;
        for (const TDrawCall& a : all) found = found || a.Points == c.Points;
        EXPECT_TRUE(found);
    }
    // The 30-pixel grid has a line within any 30 columns.
    const TRegion wider = CreateRectRgn(700, 0, 731, 10);
    s.Recording.SetSystemClip(&wider);
    EXPECT_GE(GridLines(s.Recording, s, true).size(), 1u);
    EXPECT_LE(GridLines(s.Recording, s, false).size(), 1u);
}

// On a painter the grid's lines are filled as runs of pixels: the pixels
// are those of the lines drawn one by one, whatever the zoom, origin,
// scroll position, colour and clip.
TEST_F(SheetTest, GridRunsShowTheLinesPixelForPixel)
{
    const struct {
        float Zoom;
        int Grid;
        float OriginX, OriginY;
        TPoint Scroll;
        bool Contrast;
        TRect Clip;
    } cases[] = {
        {1.0f, 10, 0, 0, {0, 0}, false, {}},
        {0.7f, 10, 23, -17, {35, 12}, true, {}},
        {3.0f, 25, 1003, 7, {1200, 900}, false, {100, 40, 251, 199}},
        {6.3f, 10, -5, 4, {9000, 6000}, true, {}},
        {0.5f, 10, 0.5f, 0, {0, 0}, false, {}},
    };
    const TSize size{410, 290};
    const Byte contrast = ContrastGrid;
    for (const auto& c : cases) {
        TRecordedSheet s(size);
        s.GridSize = c.Grid;
        s.OriginX = c.OriginX;
        s.OriginY = c.OriginY;
        ContrastGrid = c.Contrast ? 1 : 0;
        s.Scroll = c.Scroll;
        s.SetZoom(c.Zoom);
        const TRegion clip = CreateRectRgn(c.Clip.Left, c.Clip.Top, c.Clip.Right, c.Clip.Bottom);
        const bool clipped = !c.Clip.IsEmpty();
        // The lines as a recording canvas keeps them, drawn one by one.
        s.PrepareCanvas();
        if (clipped) s.Recording.SetSystemClip(&clip);
        s.Recording.Clear();
        s.DrawGrid(s.Recording);
        QImage want(size.cx, size.cy, QImage::Format_RGB32);
        want.fill(Qt::white);
        {
            TPainterCanvas p(&want);
            if (clipped) p.SetSystemClip(&clip);
            p.SelectPalette(&ScreenPalette);
            for (const TDrawCall& l : s.Recording.CallsOf(TDrawOp::LineTo)) {
                p.Pen = l.Pen;
                p.MoveTo(l.Points[0].X, l.Points[0].Y);
                p.LineTo(l.Points[1].X, l.Points[1].Y);
            }
        }
        ASSERT_FALSE(s.Recording.CallsOf(TDrawOp::LineTo).empty());
        // The same grid painted straight onto a painter.
        QImage got(size.cx, size.cy, QImage::Format_RGB32);
        got.fill(Qt::white);
        {
            TPainterCanvas p(&got);
            if (clipped) p.SetSystemClip(&clip);
            p.SelectPalette(&ScreenPalette);
            p.SetMapMode(MM_ISOTROPIC);
            p.SetWindowExtEx(1000, 1000);
            p.SetViewportExtEx(Round(1000.0 * c.Zoom), Round(1000.0 * c.Zoom));
            p.SetViewportOrgEx(s.SheetLeft(), s.SheetTop());
            s.DrawGrid(p);
        }
        EXPECT_EQ(got, want) << c.Zoom << " " << c.Grid;
    }
    ContrastGrid = contrast;
}

TEST_F(SheetTest, PaintLeavesOutOtherLayerAndTheElementBeingCreated)
{
    TRecordedSheet s(TSize{600, 420});
    s.SetZoom(1);
    TProbe* a = AddProbe(s, 50, 50);
    TProbe* form = AddProbe(s, 100, 50, true);
    TProbe* last = AddProbe(s, 150, 50);
    s.Creating = 1;
    s.Paint();
    EXPECT_EQ(a->Draws, 1);
    EXPECT_EQ(form->Draws, 1);
    EXPECT_EQ(last->Draws, 0);
    s.Creating = 0;
    s.EditBackground = 1;
    s.Paint();
    EXPECT_EQ(a->Draws, 1);
    EXPECT_EQ(form->Draws, 2);
    // Only the elements whose device rectangle meets the painted area.
    s.EditBackground = 0;
    const TRegion around = CreateRectRgn(40, 40, 60, 60);
    s.Recording.SetSystemClip(&around);
    s.Paint();
    EXPECT_EQ(a->Draws, 2);
    EXPECT_EQ(last->Draws, 0);
    EXPECT_EQ(form->Draws, 2);
}

TEST_F(SheetTest, ElementAtFindsTheTopmostOfTheCurrentLayer)
{
    TSheet s;
    s.SetZoom(1);
    TProbe* lower = AddProbe(s, 50, 50);
    TProbe* upper = AddProbe(s, 52, 50);
    TProbe* form = AddProbe(s, 51, 50, true);
    EXPECT_EQ(s.ElementAt(TPoint(51, 50)), upper);
    EXPECT_EQ(s.ElementAt(TPoint(41, 50)), lower);
    EXPECT_EQ(s.ElementAt(TPoint(200, 200)), nullptr);
    s.EditBackground = 1;
    EXPECT_EQ(s.ElementAt(TPoint(51, 50)), form);
}

TEST_F(SheetTest, SelectionFrameAndNodeHandlesWithoutAView)
{
    TSheet s;
    s.SetZoom(1);
    s.RotationCentreFixed = 1;
    s.ShowSelectionFrame();
    EXPECT_EQ(s.FrameShown, 0);
    EXPECT_EQ(s.RotationCentreFixed, 0);
    AddProbe(s, 50, 50)->Selected = 1;
    AddProbe(s, 100, 80)->Selected = 1;
    EXPECT_EQ(s.ComputeSelectionFrame(), 2);
    EXPECT_EQ(s.Sizer->Frame, TFloatRect(44, 44, 106, 86));
    s.ShowSelectionFrame();
    EXPECT_EQ(s.FrameShown, 1);
    s.HideSelectionFrame();
    EXPECT_EQ(s.FrameShown, 0);
    // Node handles only for a single selected element.
    s.ShowNodeHandles();
    EXPECT_EQ(s.NodeHandlesShown, 0);
    EXPECT_TRUE(s.Changer->Points.empty());
    for (auto& e : s.Elements) e->Selected = 0;
    auto r = std::make_unique<TRechteck>();
    r->SetRect(TFloatRect(10, 10, 100, 60));
    r->Selected = 1;
    s.Elements.push_back(std::move(r));
    s.ShowNodeHandles();
    EXPECT_EQ(s.NodeHandlesShown, 1);
    EXPECT_EQ(s.Changer->Points.size(), 1u);
    s.HideNodeHandles();
    EXPECT_EQ(s.NodeHandlesShown, 0);
}

// Read into a fresh sheet, swapped in on success: the sheet takes the
// record's content, the elements' hooks follow them, and the fresh sheet
// (with the old content) can go without leaving hooks behind.
TEST_F(SheetTest, SwapTakesOverAFreshlyReadSheet)
{
    TSheet sheet;
    {
        auto r = std::make_unique<TRechteck>();
        r->SetRect(TFloatRect(10, 10, 100, 60));
        r->Selected = 1;
        sheet.Elements.push_back(std::move(r));
    }
    sheet.ShowNodeHandles();
    ASSERT_EQ(sheet.NodeHandlesShown, 1);
    sheet.UndoSnapshots.push_back(std::make_unique<TMemoryStream>());
    int notified = 0;
    sheet.OnElementNotify = [&](TElement*) { ++notified; };

    TMemoryStream record;
    {
        TElementList l;
        auto t = std::make_unique<TText>();
        t->SetText("A1");
        l.push_back(std::move(t));
        auto b = std::make_unique<TBauteil>();
        auto line = std::make_unique<TPolyline>();
        line->Points.Add(TFloatPoint(0, 0));
        line->Points.Add(TFloatPoint(0, 10));
        b->Symbol->Children.push_back(std::move(line));
        l.push_back(std::move(b));
        WriteElementList(record, l);
    }
    record.SetPosition(0);
    {
        TSheet fresh;
        fresh.SheetName = "Blatt 2";
        fresh.SheetWidth = 420;
        fresh.SheetHeight = 297;
        fresh.GridSize = 25;
        fresh.Zoom = 0.5f;
        fresh.OriginX = 7;
        ReadElementList(record, fresh.Elements, fresh.TextChangeHook(), fresh.AfterDrawHook());
        ASSERT_TRUE(TSheet::SheetSettingsValid(fresh.SheetWidth, fresh.SheetHeight, fresh.GridSize, fresh.Zoom));
        sheet.Swap(fresh);
        EXPECT_EQ(fresh.Elements.size(), 1u);   // the old content, on its way out
    }
    EXPECT_EQ(sheet.SheetName, "Blatt 2");
    EXPECT_EQ(sheet.SheetWidth, 420);
    EXPECT_EQ(sheet.GridSize, 25);
    EXPECT_EQ(sheet.Zoom, 0.5f);
    EXPECT_EQ(sheet.OriginX, 7);
    EXPECT_EQ(sheet.UndoSnapshots.size(), 1u);   // history stays with the sheet
    EXPECT_EQ(sheet.NodeHandlesShown, 0);
    EXPECT_TRUE(sheet.Changer->Points.empty());
    ASSERT_EQ(sheet.Elements.size(), 2u);
    // The hooks now report to this sheet: the text's and the component's
    // labels'.
    static_cast<TText&>(*sheet.Elements[0]).SetText("A2");
    EXPECT_EQ(notified, 1);
    static_cast<TBauteil&>(*sheet.Elements[1]).ValueLabel->SetText("10k");
    EXPECT_EQ(notified, 2);
    // Drawing reports back to this sheet's mapping (a dead sheet would trip
    // the address sanitizer here).
    TRecordingCanvas c;
    sheet.Elements[0]->Draw(c);
}

TEST_F(SheetTest, StoredSettingsAreChecked)
{
    const struct { int W, H, Grid; float Zoom; bool Valid; } cases[] = {
        {297, 210, 10, 0.2f, true},
        {50, 999, 1, 10.0f, true},
        {9999, 1, 100000, 0.05f, true},
        {10000, 210, 10, 0.2f, false},
        {0, 210, 10, 0.2f, false},
        {297, -210, 10, 0.2f, false},
        {10001, 210, 10, 0.2f, false},
        {INT32_MAX, INT32_MAX, 10, 0.2f, false},
        {297, 210, 0, 0.2f, false},
        {297, 210, INT32_MIN, 0.2f, false},
        {297, 210, 10, 0.0f, false},
        {297, 210, 10, -1.0f, false},
        {297, 210, 10, std::numeric_limits<float>::quiet_NaN(), false},
        {297, 210, 10, std::numeric_limits<float>::infinity(), false},
        {297, 210, 10, FLT_MAX, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSheet::SheetSettingsValid(c.W, c.H, c.Grid, c.Zoom), c.Valid) << c.W << " " << c.H << " " << c.Grid
                                                                               << " " << c.Zoom;
    // Unchecked values in memory still cannot make the grid run away.
    TRecordedSheet s;
    s.SheetWidth = INT32_MAX;
    s.SheetHeight = INT32_MIN;
    s.GridSize = 1;
    s.SetZoom(5);
    const TRegion small = CreateRectRgn(0, 0, 20, 20);
    s.Recording.SetSystemClip(&small);
    EXPECT_LT(GridLines(s.Recording, s, true).size(), 30u);
    // Nor can an origin far off the sheet.
    s.SheetWidth = s.SheetHeight = 100;
    for (float o : {-3e38f, 3e38f, -1e10f}) {
        s.OriginX = o;
        s.OriginY = -o;
        EXPECT_LT(GridLines(s.Recording, s, true).size(), 30u) << o;
        EXPECT_LT(GridLines(s.Recording, s, false).size(), 30u) << o;
    }
}

// Text on a canvas (a ruler's labels, the status of a board) measures as the
// text elements measure: one font engine.
TEST_F(SheetTest, ATextAndItsRulerLabelMeasureTheSame)
{
    ASSERT_EQ(TFontService::AddFontFile(TestDataPath("LiberationSans-Regular.ttf"), "Arial"), "Liberation Sans");
    TText t;
    t.Font.Name = "Arial";
    t.Font.Height = 500;
    t.SetText("120 mm");
    double w = 0, h = 0;
    t.MeasureText(w, h);
    TRecordingCanvas ruler;
    ruler.Font.Name = "Arial";
    ruler.Font.Height = 500;
    const TSize label = ruler.TextExtent("120 mm");
    EXPECT_EQ(label.cy, 500);
    // The element adds the overhangs of its first character to the advance.
    ABC abc;
    ASSERT_TRUE(GetCharABCWidths(ruler, '1', abc));
    EXPECT_NEAR(w, label.cx + std::abs(abc.abcA) + std::abs(abc.abcC), 1e-9);
    TFontService::ClearFontFiles();
}
