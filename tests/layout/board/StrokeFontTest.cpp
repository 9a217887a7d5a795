/*
 * Checks the stroke font from its raw glyph cells up to finished text. The first test reads
 * strings, points and widths of single glyphs; the LineTextBuilder tests let a document turn text
 * into tracks and compare points, extents and the settings left behind. All but one of those use
 * height 9.0, where the scale s is 10, so a stroke's x is the glyph's x times 10 times the style's
 * width factor, plus the advances before it.
 */
#include "BoardTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Fields not set here keep their defaults, and the expected numbers depend on those.
TLineTextParams Params(const AnsiString& Text, double Height)
{
    TLineTextParams p;
    p.Text = Text;
    p.Height = Height;
    return p;
}

// One inner vector per track, in list order, so a single comparison covers the number of strokes
// and their points.
std::vector<std::vector<TPoint>> Strokes(const TObjektList& L)
{
    std::vector<std::vector<TPoint>> s;
    for (const auto& t : L) s.emplace_back(t->Points.begin(), t->Points.end());
    return s;
}

} // namespace

TEST(StrokeFont, GlyphCells)
{
    // Cells are six characters: XXXXXX lifts the pen, ZZZZZZ ends the glyph, others hold a signed
    // x and y. In 'A', cells 1 to 3 are the first stroke and 5 and 6 the crossbar; an index past
    // the end also gives GlyphEnd.
    EXPECT_EQ(GlyphPoint('A', 0), GlyphPenUp);
    EXPECT_EQ(GlyphPoint('A', 1), TPoint(0, 0));
    EXPECT_EQ(GlyphPoint('A', 2), TPoint(25, -80));
    EXPECT_EQ(GlyphPoint('A', 4), GlyphPenUp);
    EXPECT_EQ(GlyphPoint('A', 7), GlyphEnd);
    EXPECT_EQ(GlyphPoint('A', 500), GlyphEnd);
    EXPECT_EQ(GlyphPoint('g', 1), TPoint(0, 15));   // a descender
    EXPECT_EQ(GlyphPoint(0xC4, 8), TPoint(5, -85)); // the dots of the umlaut
    EXPECT_EQ(GlyphString('@'), "ZZZZZZ");
    EXPECT_EQ(GlyphString(200), "ZZZZZZ");
    EXPECT_EQ(GlyphString('0'), GlyphString('O'));
    EXPECT_EQ(GlyphString('I'), GlyphString('l'));
    EXPECT_EQ(GlyphString('.'), "XXXXXX+00+00+00+00ZZZZZZ");

    EXPECT_EQ(GlyphWidth('A'), 50);
    EXPECT_EQ(GlyphWidth('1'), 25);
    EXPECT_EQ(GlyphWidth('j'), 10);
    EXPECT_EQ(GlyphWidth(' '), 1);
    EXPECT_EQ(GlyphWidth('@'), 0);

    // Every covered character: a glyph that starts with a pen-up cell.
    int covered = 0;
    // The counter must be an int: an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int ch = 0; ch < 256; ++ch)
        if (GlyphString(static_cast<unsigned char>(ch)) != "ZZZZZZ") {
            ++covered;
            EXPECT_EQ(GlyphPoint(static_cast<unsigned char>(ch), 0), GlyphPenUp) << ch;
        }
    EXPECT_EQ(covered, 88);
}

TEST(LineTextBuilder, CapitalAAtFiveMillimetres)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    doc.ActiveLayer = 4;
    doc.FreistanzOffset = 30;
    // Differs from the stroke width of 56, so a builder that left its own width behind would show
    // up below.
    doc.TrackWidth = 80;
    doc.TextCounter = 3;
    const TLineTextParams p = Params("A", 5.0);
    EXPECT_EQ(LineTextStrokeWidth(p), 56);
    EXPECT_NEAR(LineTextScale(p), 5.5556, 1e-4);
    TObjektList children;
    // The tip, glyph point (25, -80), lands at x = 1000 + 25 x 1.2 x 5.5556 = 1167 and y = -2000 +
    // 80 x 5.5556 = -1556.
    doc.BuildLineText(p, TPoint(1000, -2000), children);
    // Built upward from the baseline: the capital is 444 units high.
    EXPECT_EQ(Strokes(children), (std::vector<std::vector<TPoint>>{
                                     {{1000, -2000}, {1167, -1556}, {1333, -2000}},
                                     {{1067, -1833}, {1267, -1833}},
                                 }));
    for (const auto& t : children) {
        EXPECT_EQ(t->Kind, okTrack);
        EXPECT_EQ(t->Width, 56);
        EXPECT_EQ(t->Layer, 4);
        EXPECT_EQ(t->Freistanz, 30);
    }
    EXPECT_EQ(doc.TrackWidth, 80);
    EXPECT_EQ(doc.TextCounter, 3);
    EXPECT_TRUE(doc.UndoList->empty());   // strokes take no snapshots
    EXPECT_EQ(doc.SuppressUndo, 0);
}

TEST(LineTextBuilder, AdvancesDotsBlanksAndMissingGlyphs)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    TObjektList l;
    doc.BuildLineText(Params("1.", 9.0), TPoint(0, 0), l);   // s = 10
    ASSERT_EQ(l.size(), 2u);
    // The advance over the '1' is 25 x 10 x 1.2 + 220 = 520.
    EXPECT_EQ(l[1]->Points, (std::vector<TPoint>{{520, 0}, {520, 0}}));   // the full stop is a dot

    struct Case {
        const char* Text;
        int StartOfA;
    } cases[] = {
        {"@A", 220},        // no glyph: only the spacing
        {" A", 12 + 220},   // a blank: round(s x f) plus the spacing
    };
    for (const Case& c : cases) {
        TObjektList m;
        doc.BuildLineText(Params(c.Text, 9.0), TPoint(0, 0), m);
        ASSERT_EQ(m.size(), 2u) << c.Text;
        // 'A' begins at glyph point (0, 0), so its first x is exactly the advance before it.
        EXPECT_EQ(m[0]->Points[0], TPoint(c.StartOfA, 0)) << c.Text;
    }

    // Thin and narrow: stroke round(s / 1.8 x 10), spacing 16 s, factor 0.8.
    TLineTextParams thin = Params("AA", 9.0);
    thin.Strength = 0;
    thin.Style = 0;
    TObjektList n;
    doc.BuildLineText(thin, TPoint(0, 0), n);
    EXPECT_EQ(n[0]->Width, 56);
    // Each 'A' gives two tracks, so index 2 starts the second letter.
    EXPECT_EQ(n[2]->Points[0], TPoint(400 + 160, 0));
}

TEST(LineTextBuilder, RunningNumberAndUndoSetting)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    doc.TextCounter = 7;
    TLineTextParams p = Params("R", 9.0);
    p.AppendNumber = true;
    EXPECT_EQ(doc.LineTextString(p), "R7");
    // The extent leaves out the width factor 1.2: each character counts 40 x 10. Measuring does
    // not use up the number, building does.
    EXPECT_EQ(doc.LineTextExtent(p).cx, 400 + 400 + 17);   // R and 7 are 40 wide
    EXPECT_EQ(doc.TextCounter, 7);
    TObjektList l;
    doc.SuppressUndo = 1;
    doc.BuildLineText(p, TPoint(0, 0), l);
    EXPECT_EQ(doc.TextCounter, 8);
    EXPECT_EQ(l.size(), 3u);   // R has two strokes, 7 one
    EXPECT_EQ(doc.SuppressUndo, 1);   // the caller's setting survives
}

TEST(LineTextBuilder, ExtentByOrientation)
{
    TLayoutDocument doc;
    TLineTextParams p = Params("AB", 9.0);
    const int w = 500 + 400 + 17, h = 80;
    // Each quarter turn takes (x, y) to (y, -x): (917, 80) becomes (80, -917).
    const TSize expected[] = {{w, h}, {h, -w}, {-w, -h}, {-h, w}};
    for (int q = 0; q < 4; ++q) {
        p.QuarterTurns = q;
        EXPECT_EQ(doc.LineTextExtent(p), expected[q]) << q;
    }
}
