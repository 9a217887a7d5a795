// A sheet drawn onto a foreign canvas at the caller's scale and offset, as
// the print preview and the printer take it.
#include "platform/Canvas.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Polyline.h"
#include "schematic/sheet/Sheet.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TPolyline* AddLine(TSheet& S, TFloatPoint A, TFloatPoint B, bool Background = false)
{
    auto p = std::make_unique<TPolyline>();
    p->Points.Add(A);
    p->Points.Add(B);
    p->NoLine = 0;
    p->LineWidth = 0;
    p->Background = Background ? 1 : 0;
    S.InstallHooks(p.get());
    TPolyline* raw = p.get();
    S.Elements.push_back(std::move(p));
    return raw;
}

std::vector<TPoint> LineStarts(const TRecordingCanvas& C)
{
    std::vector<TPoint> out;
    for (const TDrawCall& c : C.CallsOf(TDrawOp::MoveTo)) out.push_back(c.Points.at(0));
    return out;
}

class TThrowing : public TPolyline {
public:
    void Draw(TCanvas&) override { throw std::runtime_error("drawing failed"); }
};

class TFakePaper : public TPrintPaper {
public:
    TRect Page{100, 80, 300, 280};
    TRect Paper{90, 60, 320, 300};
    int FramePaints = 0;
    TRect PageRect() const override { return Page; }
    TRect PaperRect() const override { return Paper; }
    void PaintFrame() override { ++FramePaints; }
};

} // namespace

TEST(SheetPrint, ElementsLandAtAtMinusShiftPlusWorldTimesScale)
{
    TSheet s;
    s.EditBackground = 1;   // printing ignores the layer being edited
    AddLine(s, TFloatPoint(100, 50), TFloatPoint(1100, 50));
    AddLine(s, TFloatPoint(0, 0), TFloatPoint(10, 10), true);
    TRecordingCanvas c;
    s.PrintTo(c, TPoint(30, 40), 2.362f, 2.362f, TPoint(10, 5), false, false);
    // (30 - 10 + 100 x 2.362, 40 - 5 + 50 x 2.362); the sheet's origin at
    // At - Shift.
    const std::vector<TPoint> starts = LineStarts(c);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], TPoint(256, 153));
    EXPECT_EQ(starts[1], TPoint(20, 35));
    const TDrawCall first = c.CallsOf(TDrawOp::LineTo).at(0);
    EXPECT_EQ(first.Points.at(1), TPoint(2618, 153));   // 100 mm is 2362 pixels at 600 dpi
    EXPECT_FLOAT_EQ(s.PrintScaleX, 2.362f);
    EXPECT_FLOAT_EQ(static_cast<float>(DrawScaleY), 2.362f);
    EXPECT_EQ(PrintRender, 0);

    // Without the paper nothing but the elements: no fill, no outline.
    for (const TDrawCall& call : c.Calls)
        EXPECT_TRUE(call.Op == TDrawOp::MoveTo || call.Op == TDrawOp::LineTo) << DrawOpName(call.Op);

    // Unequal scales map each axis by its own.
    TRecordingCanvas d;
    s.PrintTo(d, TPoint(0, 0), 2.0f, 1.0f, TPoint(0, 0), false, false);
    EXPECT_EQ(LineStarts(d).at(0), TPoint(200, 50));
}

TEST(SheetPrint, PrintRenderIsClearedWhenAnElementThrows)
{
    TSheet s;
    auto e = std::make_unique<TThrowing>();
    s.InstallHooks(e.get());
    s.Elements.push_back(std::move(e));
    TRecordingCanvas c;
    EXPECT_THROW(s.PrintTo(c, TPoint(0, 0), 1, 1, TPoint(0, 0), false, true), std::runtime_error);
    EXPECT_EQ(PrintRender, 0);
}

TEST(SheetPrint, PaperIsPaintedWithinThePaperShapeAndTheClipKept)
{
    TSheet s;
    s.SheetWidth = 100;
    s.SheetHeight = 50;
    AddLine(s, TFloatPoint(0, 0), TFloatPoint(40, 0));
    TRecordingCanvas c;
    TFakePaper paper;
    const TRegion pageClip = CreateRectRgn(paper.Page.Left, paper.Page.Top, paper.Page.Right, paper.Page.Bottom);
    c.SelectClipRgn(&pageClip);
    // Scale 0.25 with the sheet's origin at (100, 80): logical and device
    // units convert without rounding.
    s.PrintTo(c, TPoint(100, 80), 0.25f, 0.25f, TPoint(0, 0), true, true, &paper);

    const std::vector<TDrawCall> fills = c.CallsOf(TDrawOp::FillRect);
    ASSERT_EQ(fills.size(), 2u);
    // White over the paper shape less one pixel all round.
    EXPECT_EQ(fills[0].Points, (std::vector<TPoint>{TPoint(91, 61), TPoint(319, 299)}));
    EXPECT_EQ(fills[0].Brush.Color, clWhite);
    // The sheet (1000 x 500 world units) in palette entry 1.
    EXPECT_EQ(fills[1].Points, (std::vector<TPoint>{TPoint(100, 80), TPoint(350, 205)}));
    EXPECT_EQ(fills[1].Brush.Color, PaletteIndex(1));
    const std::vector<TDrawCall> outline = c.CallsOf(TDrawOp::Rectangle);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0].Pen.Style, psDot);
    EXPECT_EQ(outline[0].Pen.Color, TColor(0xC0C0C0));
    EXPECT_EQ(outline[0].Brush.Style, bsClear);
    EXPECT_EQ(paper.FramePaints, 1);
    // The paper comes before the elements, which are drawn after it.
    EXPECT_EQ(c.Calls.back().Op, TDrawOp::LineTo);

    TRegion after;
    ASSERT_TRUE(c.GetClipRgn(after));
    EXPECT_EQ(after, pageClip);
    EXPECT_EQ(PrintRender, 0);

    // No clip before: none after.
    TRecordingCanvas d;
    s.PrintTo(d, TPoint(100, 80), 0.25f, 0.25f, TPoint(0, 0), true, true, &paper);
    TRegion none;
    EXPECT_FALSE(d.GetClipRgn(none));
}
