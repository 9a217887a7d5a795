#include "platform/KeyState.h"
#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/Text.h"
#include "TextTestSupport.h"

#include <cmath>

// Liberation Sans (the test font) has 2048 units per em and a cell of
// 1854 + 434 units. At cell height 500 the em is 500 * 2048 / 2288 pixels,
// so the advances of T, e, x, t (1251, 1139, 1024, 569 units) are 273, 249,
// 224 and 124 pixels; "T" has A = 10 and C = 10. "Text" at height 100 is
// therefore (870 + 10 + 10) * 100 / 500 = 178 wide and 100 high.

namespace {

std::array<TFloatPoint, 4> Box(float x, float y, float w, float h)
{
    return {TFloatPoint(x, y), TFloatPoint(x + w, y), TFloatPoint(x + w, y + h), TFloatPoint(x, y + h)};
}

void ExpectCorners(const TText& T, const std::array<TFloatPoint, 4>& Want, float Tol = 0.01f)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(T.Corners[i].X, Want[i].X, Tol) << "corner " << i + 1;
        EXPECT_NEAR(T.Corners[i].Y, Want[i].Y, Tol) << "corner " << i + 1;
    }
}

} // namespace

TEST(TextFixedPoint, DoubleToFixedTakesTheFloorAndA65535thFraction)
{
    const FIXED a = DoubleToFixed(-0.25);
    EXPECT_EQ(a.value, -1);
    EXPECT_EQ(a.fract, 49151);   // Round(0.75 * 65535)
    const FIXED b = DoubleToFixed(1.5);
    EXPECT_EQ(b.value, 1);
    EXPECT_EQ(b.fract, 32768);   // 32767.5 goes to the even neighbour
    EXPECT_DOUBLE_EQ(FixedToDouble(b), 1.5);
    const FIXED c = DoubleToFixed(-2.0);
    EXPECT_EQ(c.value, -2);
    EXPECT_EQ(c.fract, 0);
    double x, y;
    PointFXToDouble(POINTFX{DoubleToFixed(3.0), DoubleToFixed(-1.0)}, x, y);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, -1.0);
}

TEST(TextFixedPoint, MultiplyMat2IsTheRowByColumnProduct)
{
    const MAT2 a{DoubleToFixed(2), DoubleToFixed(0), DoubleToFixed(0), DoubleToFixed(3)};
    const MAT2 b{DoubleToFixed(1), DoubleToFixed(0), DoubleToFixed(0.5), DoubleToFixed(1)};
    MAT2 r;
    MultiplyMat2(a, b, r);
    EXPECT_DOUBLE_EQ(FixedToDouble(r.eM11), 2.0);
    EXPECT_DOUBLE_EQ(FixedToDouble(r.eM12), 0.0);
    EXPECT_DOUBLE_EQ(FixedToDouble(r.eM21), 1.5);
    EXPECT_DOUBLE_EQ(FixedToDouble(r.eM22), 3.0);
}

TEST_F(TextFixture, PlaceholdersNeedBothBracketsAnywhere)
{
    const struct {
        const char* Text;
        bool Has;
    } cases[] = {
        {"", false}, {"a<b", false}, {"a>b", false}, {"<PAGENO>", true}, {"x > y < z", true}, {"<", false},
        {"Seite <PAGENO> von <PAGECOUNT>", true},
    };
    TText t;
    for (const auto& c : cases) {
        t.SetText(c.Text);
        EXPECT_EQ(t.HasPlaceholders(), c.Has) << c.Text;
    }
}

TEST_F(TextFixture, HyperlinksAreRecognisedByTheirFirstFourCharacters)
{
    const struct {
        const char* Display;
        bool Link;
    } cases[] = {
        {"www.example.com", true}, {"WWW.EXAMPLE.COM", true}, {"HTTP://x", true}, {"https://x", true},
        {"httpfoo", true},   // the display test only; opening checks the address (see TDesktop)
        {"http", true},      {"wwwx", false}, {"ftp://x", false}, {"htt", false}, {" http://x", false},
        {"", false},
    };
    TText t;
    for (const auto& c : cases) {
        t.SetText(c.Display);
        EXPECT_EQ(t.IsHyperlink(), c.Link) << c.Display;
    }
}

TEST_F(TextFixture, NewTextsReadTextLabelOrTexteByLanguage)
{
    const char* want[] = {"Text", "Label", "Texte"};
    for (Byte lang = 0; lang < 3; ++lang) {
        Language = lang;
        TText t;
        EXPECT_EQ(t.Text(), want[lang]);
        // Without a text-change hook the text shows what was typed.
        EXPECT_EQ(t.DisplayText, want[lang]);
        EXPECT_EQ(t.TypeCode, 3);
    }
    Language = 0;
    TText t;
    EXPECT_EQ(t.Font.Name, "Arial");
    EXPECT_EQ(t.Font.Height, 100);
    ExpectCorners(t, Box(0, 0, 178, 100));
    TFloatPoint ref;
    t.GetRefPoint(ref);
    EXPECT_EQ(ref, TFloatPoint(0, 0));
}

TEST_F(TextFixture, NewTextsTakeBoldAndItalicFromTheDefaultFont)
{
    TextDefaultFont.Bold = 1;
    TextDefaultFont.Italic = 1;
    TextDefaultFont.Color = 0xFF;
    TText t;
    EXPECT_EQ(t.Font.Style, fsBold | fsItalic);
    EXPECT_EQ(t.Font.Color, 0xFF);
}

TEST_F(TextFixture, MeasuresTheDisplayTextWithItsOuterBearings)
{
    TText t;
    double w, h;
    t.MeasureText(w, h);
    EXPECT_DOUBLE_EQ(w, 178.0);
    EXPECT_DOUBLE_EQ(h, 100.0);
    EXPECT_EQ(t.AWidth, 10);

    // "j" reaches left of its origin: A is negative and counts by its size.
    t.SetText("j");
    t.MeasureText(w, h);
    EXPECT_EQ(t.AWidth, -11);
    EXPECT_DOUBLE_EQ(w, (99 + 11 + 30) * 0.2);

    // An empty text measures as one blank (advance 569 units = 124 pixels).
    t.SetText("");
    t.MeasureText(w, h);
    EXPECT_DOUBLE_EQ(w, 124 * 0.2);
    EXPECT_DOUBLE_EQ(h, 100.0);

    // Both sizes are at least one unit.
    t.Font.Height = 0;
    t.MeasureText(w, h);
    EXPECT_EQ(w, 1.0);
    EXPECT_EQ(h, 1.0);
}

TEST_F(TextFixture, SetPositionAnchorsTheBoxAtCorner1OrCorner2)
{
    TText t;
    t.SetPosition(TFloatPoint(50, 20));
    ExpectCorners(t, Box(50, 20, 178, 100));
    t.RightAligned = 1;
    t.SetPosition(TFloatPoint(50, 20));
    ExpectCorners(t, Box(-128, 20, 178, 100));
    TFloatPoint ref;
    t.GetRefPoint(ref);
    EXPECT_EQ(ref, TFloatPoint(50, 20));
}

TEST_F(TextFixture, SetPositionQuadrantTurnsCounterClockwiseAboutTheAnchor)
{
    TText t;
    t.SetPositionQuadrant(TFloatPoint(0, 0), 1);   // reads upwards
    ExpectCorners(t, {TFloatPoint(0, 0), TFloatPoint(0, -178), TFloatPoint(100, -178), TFloatPoint(100, 0)}, 0.05f);
    t.SetPositionQuadrant(TFloatPoint(0, 0), 2);   // upside down
    ExpectCorners(t, {TFloatPoint(0, 0), TFloatPoint(-178, 0), TFloatPoint(-178, -100), TFloatPoint(0, -100)}, 0.05f);
    // Right-aligned: the anchor is corner 2.
    t.RightAligned = 1;
    t.SetPositionQuadrant(TFloatPoint(10, 10), 1);
    EXPECT_NEAR(t.Corners[1].X, 10, 0.05f);
    EXPECT_NEAR(t.Corners[1].Y, 10, 0.05f);
    EXPECT_NEAR(t.Corners[0].Y, 188, 0.05f);
}

TEST_F(TextFixture, HeightAndMirroringFollowTheBox)
{
    TText t;
    EXPECT_FALSE(t.IsMirrored());
    EXPECT_NEAR(t.GetHeight(), 100, 1e-6);
    {
        TScriptedKeys shift({VK_SHIFT});
        t.MirrorH(TFloatPoint(0, 0));
    }
    EXPECT_TRUE(t.IsMirrored());
    EXPECT_NEAR(t.GetHeight(), 100, 1e-6);
    t.ScaleToHeight(250);
    EXPECT_NEAR(t.GetHeight(), 250, 1e-3);
    EXPECT_NEAR(FloatDistance(t.Corners[0], t.Corners[1]), 178 * 2.5, 1e-3);
}

TEST_F(TextFixture, ScalingKeepsHeightsBetweenOneAnd5000)
{
    TextDefaultFont.Height = 3000;
    TText big;
    EXPECT_NEAR(big.GetHeight(), 3000, 1e-3);
    big.Scale(TFloatPoint(0, 0), 2.0, 2.0);
    EXPECT_EQ(big.Font.Height, 5000);
    EXPECT_NEAR(big.GetHeight(), 5000, 0.5);

    TText small;
    small.MoveBy(TFloatPoint(100, 100));
    small.Scale(TFloatPoint(0, 0), 0.0001, 0.0001);
    const TFloatPoint c = small.Corners[0];
    ExpectCorners(small, Box(c.X, c.Y, 1, 1), 1e-6f);
    EXPECT_EQ(small.Font.Height, 1);
    EXPECT_EQ(small.OutlineDirty, 1);
}

TEST_F(TextFixture, ShearingSetsTheFontHeightToTheBoxHeight)
{
    TText t;
    t.Shear(TFloatPoint(0, 0), 0.5, 0);   // base line stays level
    EXPECT_EQ(t.Font.Height, 100);
    TText u;
    u.Shear(TFloatPoint(0, 0), 0, 0.5);   // base line rises: 100 cos(atan 0.5)
    EXPECT_EQ(u.Font.Height, 89);
}

TEST_F(TextFixture, ShiftKeepsTextsFromTurning)
{
    TText t;
    {
        TScriptedKeys shift({VK_SHIFT});
        t.OutlineDirty = 0;
        t.Rotate(TFloatPoint(0, 0), Pi / 2);
        ExpectCorners(t, Box(0, 0, 178, 100));
        EXPECT_EQ(t.OutlineDirty, 1);
    }
    t.Rotate(TFloatPoint(0, 0), Pi / 2);   // clockwise on the screen
    ExpectCorners(t, {TFloatPoint(0, 0), TFloatPoint(0, 178), TFloatPoint(-100, 178), TFloatPoint(-100, 0)}, 0.01f);
}

TEST_F(TextFixture, MirrorHKeepsTheTextReadableUnlessShiftIsHeld)
{
    TText t;
    t.MirrorH(TFloatPoint(0, 0));
    // Readable and right-aligned, anchored where corner 1 was mirrored to.
    ExpectCorners(t, Box(-178, 0, 178, 100));
    EXPECT_EQ(t.RightAligned, 1);
    EXPECT_FALSE(t.IsMirrored());
    TFloatPoint ref;
    t.GetRefPoint(ref);
    EXPECT_EQ(ref, TFloatPoint(0, 0));

    TText m;
    TScriptedKeys shift({VK_SHIFT});
    m.MirrorH(TFloatPoint(0, 0));
    ExpectCorners(m, {TFloatPoint(0, 0), TFloatPoint(-178, 0), TFloatPoint(-178, 100), TFloatPoint(0, 100)});
    EXPECT_EQ(m.RightAligned, 1);
    EXPECT_TRUE(m.IsMirrored());
}

TEST_F(TextFixture, MirrorVKeepsTheTextUprightUnlessShiftIsHeld)
{
    TText t;
    t.MirrorV(TFloatPoint(0, 0));
    ExpectCorners(t, Box(0, -100, 178, 100));
    EXPECT_EQ(t.RightAligned, 0);
    TText m;
    TScriptedKeys shift({VK_SHIFT});
    m.MirrorV(TFloatPoint(0, 0));
    ExpectCorners(m, {TFloatPoint(0, 0), TFloatPoint(178, 0), TFloatPoint(178, -100), TFloatPoint(0, -100)});
}

TEST_F(TextFixture, LinkFramesWidenTheBoundsWithoutMovingTheBox)
{
    TRecordingCanvas canvas;
    TText t;
    TFloatRect r;
    t.GetBounds(canvas, r);
    EXPECT_EQ(r, TFloatRect(0, 0, 178, 100));
    // The frame's ends reach half the box height beyond the box.
    t.LinkTarget = "Ziel";
    t.GetBounds(canvas, r);
    EXPECT_NEAR(r.X2, 228, 1e-3);
    EXPECT_EQ(r.X1, 0);
    t.GetBounds(canvas, r);
    EXPECT_NEAR(r.X2, 228, 1e-3);   // asking twice gives the same
    ExpectCorners(t, Box(0, 0, 178, 100), 0);
    t.LinkFlag = 1;
    t.GetBounds(canvas, r);
    EXPECT_NEAR(r.X1, -50, 1e-3);
    EXPECT_NEAR(r.X2, 228, 1e-3);
    t.LinkTarget.clear();
    t.GetBounds(canvas, r);
    EXPECT_NEAR(r.X1, -50, 1e-3);
    EXPECT_EQ(r.X2, 178);
    ExpectCorners(t, Box(0, 0, 178, 100), 0);
}

TEST_F(TextFixture, SetTextFontKeepsTheAnchorSideAndTheStretch)
{
    TText t;
    t.SetTextFont("TextText", t.Font, 100, false);
    ExpectCorners(t, Box(0, 0, 352, 100));   // (2 * 870 + 20) / 5

    TText r;
    r.RightAligned = 1;
    r.SetPosition(TFloatPoint(400, 0));
    r.SetTextFont("TextText", r.Font, 100, true);
    ExpectCorners(r, Box(48, 0, 352, 100));

    // Twice the height doubles the box; a box stretched to twice its width
    // stays stretched.
    TText s;
    s.Scale(TFloatPoint(0, 0), 2.0, 1.0);
    s.SetTextFont("Text", s.Font, 200, false);
    ExpectCorners(s, Box(0, 0, 4 * 178, 200), 0.05f);
    EXPECT_EQ(s.Font.Height, 200);

    // A new font name marks the outline for rebuilding.
    TTextFont other = s.Font;
    other.Name = "Liberation Sans";
    s.OutlineDirty = 0;
    s.SetTextFont("Text", other, 200, false);
    EXPECT_EQ(s.OutlineDirty, 1);
}

TEST_F(TextFixture, TheTextChangeHookSetsTheDisplayText)
{
    TText t;
    std::vector<TElement*> senders;
    t.OnTextChange = [&](TElement* Sender) {
        senders.push_back(Sender);
        auto* tx = static_cast<TText*>(Sender);
        tx->DisplayText = tx->Text() == "<PAGENO>" ? "3" : tx->Text();
    };
    t.OutlineDirty = 0;
    t.SetText("<PAGENO>");
    EXPECT_EQ(t.DisplayText, "3");
    EXPECT_EQ(t.OutlineDirty, 1);
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], &t);
    // Same display text: the outline stays.
    t.OutlineDirty = 0;
    t.SetText("<PAGENO>");
    EXPECT_EQ(t.OutlineDirty, 0);
    t.SetText(AnsiString(300, 'x'));
    EXPECT_EQ(t.Text().size(), 255u);
    // A hook that expands nothing (a sheet without a main window behind it)
    // leaves the text as typed on display.
    t.OnTextChange = [](TElement*) {};
    t.SetText("R1");
    EXPECT_EQ(t.DisplayText, "R1");
}

TEST_F(TextFixture, GlyphMatrixFitsTheOutlinesIntoTheBox)
{
    TText t;
    MAT2 m;
    t.GetGlyphMatrix(m);
    EXPECT_EQ(FixedToDouble(m.eM11), 1.0);
    EXPECT_EQ(FixedToDouble(m.eM12), 0.0);
    EXPECT_EQ(FixedToDouble(m.eM21), 0.0);
    EXPECT_EQ(FixedToDouble(m.eM22), 1.0);

    t.Scale(TFloatPoint(0, 0), 2.0, 1.0);
    t.GetGlyphMatrix(m);
    EXPECT_EQ(FixedToDouble(m.eM11), 2.0);

    // Turned a quarter clockwise on the screen: the base line points down.
    TText r;
    r.Rotate(TFloatPoint(0, 0), Pi / 2);
    r.GetGlyphMatrix(m);
    EXPECT_NEAR(FixedToDouble(m.eM11), 0.0, 1e-4);
    EXPECT_NEAR(FixedToDouble(m.eM12), -1.0, 1e-4);
    EXPECT_NEAR(FixedToDouble(m.eM21), 1.0, 1e-4);
    EXPECT_NEAR(FixedToDouble(m.eM22), 0.0, 1e-4);

    // Slanted to the right by a shear: the upper points move right.
    TText s;
    s.Shear(TFloatPoint(0, 100), -0.25, 0);
    s.GetGlyphMatrix(m);
    EXPECT_NEAR(FixedToDouble(m.eM21), 0.25, 1e-4);
    EXPECT_NEAR(FixedToDouble(m.eM22), 1.0, 1e-4);
}

TEST_F(TextFixture, OutlinesAreWalkedAlongTheGlyphAdvances)
{
    TText t;
    TCanvas& c = MeasureBox();
    c.Font = ToCanvasFont(t.Font, 500);
    auto bounds = [](const TOutlineCache& O) {
        TFloatRect r(1e9f, 1e9f, -1e9f, -1e9f);
        for (const auto& poly : O)
            for (const TFloatPoint& p : poly) {
                r.X1 = std::min(r.X1, p.X);
                r.Y1 = std::min(r.Y1, p.Y);
                r.X2 = std::max(r.X2, p.X);
                r.Y2 = std::max(r.Y2, p.Y);
            }
        return r;
    };
    t.SetText("T");
    t.SetPosition(TFloatPoint(0, 0));   // the outline fills the box
    const TOutlineCache one = t.BuildOutline(c, "T", 0.2);
    ASSERT_EQ(one.size(), 1u);   // one contour, all straight
    const TFloatRect r1 = bounds(one);
    EXPECT_NEAR(r1.X1, 10, 0.5);
    EXPECT_NEAR(r1.Y1, 0, 1e-3);     // on the base line, y up
    EXPECT_NEAR(r1.Y2, 307.9, 0.1);  // cap height 1409 units
    t.SetText("TT");
    t.SetPosition(TFloatPoint(0, 0));   // the outline fills the box
    const TFloatRect r2 = bounds(t.BuildOutline(c, "TT", 0.2));
    EXPECT_NEAR(r2.X2 - r1.X2, 273, 1e-3);   // the second T one advance further

    // Curves are flattened: "o" has two closed contours of many points.
    t.SetText("o");
    t.SetPosition(TFloatPoint(0, 0));   // the outline fills the box
    const TOutlineCache o = t.BuildOutline(c, "o", 0.2);
    ASSERT_EQ(o.size(), 2u);
    EXPECT_GT(o[0].size(), 20u);

    // A glyph that reaches left of its origin is shifted back into the box.
    t.SetText("j");
    t.SetPosition(TFloatPoint(0, 0));   // the outline fills the box
    const TFloatRect rj = bounds(t.BuildOutline(c, "j", 0.2));
    EXPECT_NEAR(rj.X1, 0, 0.5);
    EXPECT_TRUE(t.BuildOutline(c, "", 0.2).empty());
}

TEST_F(TextFixture, PlainRenderingFillsTheGlyphsOnTheBaseLine)
{
    AntialiasText = 0;
    TRecordingCanvas canvas;
    TText t;
    t.SetText("T");
    t.SetPosition(TFloatPoint(0, 0));
    t.Font.Color = 0x0000FF;
    t.Draw(canvas);
    const auto polys = canvas.CallsOf(TDrawOp::PolyPolygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].Pen.Style, psClear);
    EXPECT_EQ(polys[0].Brush.Color, 0x0000FF);
    int minY = 1 << 30, maxY = -(1 << 30), minX = 1 << 30, maxX = -(1 << 30);
    for (const TPoint& p : polys[0].Points) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    // The base line lies one descent (95 / 5 = 19) above the bottom; the
    // bar of the T reaches 307.9 / 5 above it.
    EXPECT_EQ(maxY, 81);
    EXPECT_EQ(minY, 19);
    EXPECT_EQ(minX, 2);
    EXPECT_EQ(maxX, 53);

    // Selected texts are drawn in the selection colour.
    canvas.Clear();
    t.Selected = 1;
    t.Draw(canvas);
    ASSERT_EQ(canvas.CallsOf(TDrawOp::PolyPolygon).size(), 1u);
    EXPECT_EQ(canvas.CallsOf(TDrawOp::PolyPolygon)[0].Brush.Color, SelectionColor);

    // An empty text draws nothing.
    canvas.Clear();
    t.SetText("");
    t.Draw(canvas);
    EXPECT_TRUE(canvas.CallsOf(TDrawOp::PolyPolygon).empty());
}

TEST_F(TextFixture, DrawingReportsAndShowsItsFrames)
{
    AntialiasText = 0;
    TRecordingCanvas canvas;
    TText t;
    int drawn = 0;
    t.OnAfterDraw = [&](TElement* Sender) {
        EXPECT_EQ(Sender, nullptr);
        ++drawn;
    };
    // The rubber-band image is only the dotted box.
    canvas.Pen.Mode = pmNotXor;
    t.Draw(canvas);
    EXPECT_EQ(drawn, 0);
    EXPECT_TRUE(canvas.CallsOf(TDrawOp::PolyPolygon).empty());
    const auto lines = canvas.CallsOf(TDrawOp::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Pen.Style, psDot);
    EXPECT_EQ(lines[0].Points.size(), 5u);

    canvas.Clear();
    canvas.Pen.Mode = pmCopy;
    t.LinkTarget = "Ziel";
    t.Draw(canvas);
    EXPECT_EQ(drawn, 1);
    // Top and bottom edges, then the pointed end with its tip half the
    // height beyond the right side.
    const auto frame = canvas.CallsOf(TDrawOp::Polyline);
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_EQ(frame[2].Points, (std::vector<TPoint>{TPoint(178, 0), TPoint(228, 50), TPoint(178, 100)}));

    // A target that also points to one shows both ends; the swallow tail
    // reaches half the height beyond the left side.
    canvas.Clear();
    t.LinkFlag = 1;
    t.Draw(canvas);
    const auto both = canvas.CallsOf(TDrawOp::Polyline);
    ASSERT_EQ(both.size(), 4u);
    EXPECT_EQ(both[3].Points, (std::vector<TPoint>{TPoint(0, 0), TPoint(-50, 0), TPoint(0, 50), TPoint(-50, 100),
                                                   TPoint(0, 100)}));
    t.LinkFlag = 0;

    // A hyperlink is underlined with a pen of a twentieth of the height.
    canvas.Clear();
    t.LinkTarget.clear();
    t.SetText("www.example.com");
    t.Draw(canvas);
    const auto under = canvas.CallsOf(TDrawOp::LineTo);
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(under[0].Pen.Width, 5);
}

TEST_F(TextFixture, TextsWithPlaceholdersFollowTheirDisplayTextWhenDrawn)
{
    TRecordingCanvas canvas;
    TText t;
    AnsiString value = "Text";
    t.OnTextChange = [&](TElement* Sender) { static_cast<TText*>(Sender)->DisplayText = value; };
    t.SetTextFont("<X>", t.Font, 100, false);
    ExpectCorners(t, Box(0, 0, 178, 100));
    value = "TextText";
    t.Draw(canvas);
    ExpectCorners(t, Box(0, 0, 352, 100));
}

TEST_F(TextFixture, HitRegionIsTheBoxAndTheHandle)
{
    TRecordingCanvas canvas;
    TText t;
    t.MoveBy(TFloatPoint(10, 10));
    EXPECT_TRUE(t.HitTest(canvas, 100, 50));
    EXPECT_TRUE(t.HitTest(canvas, 9, 9));   // the handle square around corner 1
    EXPECT_FALSE(t.HitTest(canvas, 200, 50));
    TRect r;
    t.GetDeviceRect(canvas, r);
    // Bounds grown by the wide tolerance (2 + 1 + 18), no pen width.
    EXPECT_EQ(r, TRect(-11, -11, 209, 131));
}

TEST_F(TextFixture, SetColorAlsoColoursTheFont)
{
    TText t;
    t.SetColor(0x0000FF);
    EXPECT_EQ(t.Font.Color, 0x0000FF);
    EXPECT_EQ(t.LineColor, 0x0000FF);
    EXPECT_EQ(t.FillColor, 0xFFFFFF);
}
