/*
 * Checks how a text rectangle splits into line elements, places them by alignment, and keeps them
 * in place through turning, scaling and mirroring. Lines holds the strings, BuildLines makes one
 * TText from each, and LayoutLines sets their corners; changed strings or hooks therefore need
 * BuildLines again, a changed alignment needs LayoutLines. Drawing tests look at recorded canvas
 * calls or at the pixels of an image. Language, AntialiasText and PrintRender are globals that
 * change the result. The last test covers the frame of a pin.
 */
#include "platform/KeyState.h"
#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/TextRect.h"
#include "TextTestSupport.h"

#include <QImage>

namespace {

// Line widths at height 100 in the test font: "Text" 178, "TextText" 352,
// "T" (273 + 10 + 10) / 5 = 58.6.
class TextRectFixture : public TextFixture {
protected:
    // The base fixture comes first, as the lines need its test font. LayoutLines is left to the
    // tests, so that they can choose an alignment or hooks beforehand.
    void SetUp() override
    {
        TextFixture::SetUp();
        R = std::make_unique<TTextRect>();
        R->SetRect(TFloatRect(0, 0, 500, 300));
        R->Lines = {"Text", "TextText", "T"};
        R->BuildLines();
    }
    void ExpectLine(int I, const TFloatPoint& C1, const TFloatPoint& C2)
    {
        const TText& t = *R->LineElements[static_cast<size_t>(I)];
        EXPECT_NEAR(t.Corners[0].X, C1.X, 0.01) << "line " << I;
        EXPECT_NEAR(t.Corners[0].Y, C1.Y, 0.01) << "line " << I;
        EXPECT_NEAR(t.Corners[1].X, C2.X, 0.01) << "line " << I;
        EXPECT_NEAR(t.Corners[1].Y, C2.Y, 0.01) << "line " << I;
    }
    // After a quarter turn clockwise about (0, 0) a point (x, y) lies at
    // (-y, x).
    static TFloatPoint Turned(const TFloatPoint& P) { return TFloatPoint(-P.Y, P.X); }
    std::unique_ptr<TTextRect> R;
};

} // namespace

TEST_F(TextFixture, NewTextRectanglesHoldOneLineByLanguage)
{
    const char* want[] = {"Text...", "Text...", "Texte..."};
    for (Byte lang = 0; lang < 3; ++lang) {
        // The constructor picks the default text, so the language has to be set before the
        // rectangle is made.
        Language = lang;
        TTextRect r;
        ASSERT_EQ(r.Lines.size(), 1u);
        EXPECT_EQ(r.Lines[0], want[lang]);
        EXPECT_EQ(r.TypeCode, 10);
        EXPECT_EQ(r.Alignment, 0);
        EXPECT_TRUE(r.LineElements.empty());
    }
}

TEST_F(TextRectFixture, LeftAlignedLinesStackDownTheLeftSide)
{
    R->LayoutLines();
    ExpectLine(0, TFloatPoint(0, 0), TFloatPoint(178, 0));
    ExpectLine(1, TFloatPoint(0, 100), TFloatPoint(352, 100));
    ExpectLine(2, TFloatPoint(0, 200), TFloatPoint(58.6f, 200));
    // Three lines of height 100 fill the rectangle exactly; the last one's lower left corner is
    // the rectangle's.
    EXPECT_EQ(R->LineElements[2]->Corners[3], TFloatPoint(0, 300));
}

TEST_F(TextRectFixture, RightAlignedLinesEndOnTheRightSideAlsoWhenTurned)
{
    R->Alignment = 1;
    R->LayoutLines();
    // Each line starts at 500 less its width: 500 - 178 = 322, 500 - 352 = 148, 500 - 58.6 =
    // 441.4.
    ExpectLine(0, TFloatPoint(322, 0), TFloatPoint(500, 0));
    ExpectLine(1, TFloatPoint(148, 100), TFloatPoint(500, 100));
    ExpectLine(2, TFloatPoint(441.4f, 200), TFloatPoint(500, 200));

    // Rotate lays the lines out again by itself; no LayoutLines call follows.
    R->Rotate(TFloatPoint(0, 0), Pi / 2);
    EXPECT_NEAR(R->Corners[1].X, 0, 1e-3);
    EXPECT_NEAR(R->Corners[1].Y, 500, 1e-3);
    // The first line's corner 2 is the rectangle's, each next one's is the
    // corner 3 of the line before.
    ExpectLine(0, Turned(TFloatPoint(322, 0)), Turned(TFloatPoint(500, 0)));
    ExpectLine(1, Turned(TFloatPoint(148, 100)), Turned(TFloatPoint(500, 100)));
    ExpectLine(2, Turned(TFloatPoint(441.4f, 200)), Turned(TFloatPoint(500, 200)));
    EXPECT_EQ(R->LineElements[1]->Corners[1], R->LineElements[0]->Corners[2]);
}

TEST_F(TextRectFixture, CentredLinesAreCentredAlsoWhenTurned)
{
    R->Alignment = 2;
    R->LayoutLines();
    // The free width is split evenly: (500 - 178) / 2 = 161, and the line ends at 161 + 178 = 339.
    ExpectLine(0, TFloatPoint(161, 0), TFloatPoint(339, 0));
    ExpectLine(1, TFloatPoint(74, 100), TFloatPoint(426, 100));
    ExpectLine(2, TFloatPoint(220.7f, 200), TFloatPoint(279.3f, 200));

    R->Rotate(TFloatPoint(0, 0), Pi / 2);
    ExpectLine(0, Turned(TFloatPoint(161, 0)), Turned(TFloatPoint(339, 0)));
    ExpectLine(1, Turned(TFloatPoint(74, 100)), Turned(TFloatPoint(426, 100)));
    ExpectLine(2, Turned(TFloatPoint(220.7f, 200)), Turned(TFloatPoint(279.3f, 200)));
}

TEST_F(TextRectFixture, ShiftKeepsTheRectangleFromTurning)
{
    R->LayoutLines();
    // The simulated Shift key has to be in place before Rotate, which then leaves rectangle and
    // lines alone.
    TScriptedKeys shift({VK_SHIFT});
    R->Rotate(TFloatPoint(0, 0), Pi / 2);
    EXPECT_EQ(R->Corners[1], TFloatPoint(500, 0));
    ExpectLine(1, TFloatPoint(0, 100), TFloatPoint(352, 100));
}

TEST_F(TextRectFixture, ScalingKeepsTheFontHeightAndTheLineWidths)
{
    R->LayoutLines();
    R->Scale(TFloatPoint(0, 0), 2.0, 2.0);
    EXPECT_EQ(R->Corners[2], TFloatPoint(1000, 600));
    EXPECT_EQ(R->Font.Height, 100);
    // The lines keep 352 and their spacing of 100, although the rectangle has doubled.
    ExpectLine(1, TFloatPoint(0, 100), TFloatPoint(352, 100));
}

TEST_F(TextRectFixture, MirroringKeepsTheBlockReadable)
{
    R->LayoutLines();
    R->MirrorH(TFloatPoint(0, 0));
    // The corners are renumbered after mirroring so that corner 0 is again the upper left one.
    // Otherwise the lines would run from right to left.
    EXPECT_EQ(R->Corners[0], TFloatPoint(-500, 0));
    EXPECT_EQ(R->Corners[1], TFloatPoint(0, 0));
    ExpectLine(0, TFloatPoint(-500, 0), TFloatPoint(-322, 0));
    R->MirrorV(TFloatPoint(0, 0));
    EXPECT_EQ(R->Corners[0], TFloatPoint(-500, -300));
    ExpectLine(0, TFloatPoint(-500, -300), TFloatPoint(-322, -300));
    TFloatPoint ref;
    R->GetRefPoint(ref);
    EXPECT_EQ(ref, TFloatPoint(-500, -300));
}

TEST_F(TextRectFixture, LinesGetTheHooksOfTheRectangle)
{
    int changes = 0, drawn = 0;
    R->OnTextChange = [&](TElement* Sender) {
        ++changes;
        static_cast<TText*>(Sender)->DisplayText = "x" + static_cast<TText*>(Sender)->Text();
    };
    R->OnAfterDraw = [&](TElement*) { ++drawn; };
    // SetUp built the lines before the hooks were set. They are built anew here, because a line
    // gets the rectangle's hooks when it is made.
    R->BuildLines();
    R->LayoutLines();
    // The text hook runs once for each of the three lines, over building and layout together.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(R->LineElements[0]->DisplayText, "xText");
    TRecordingCanvas canvas;
    R->Draw(canvas);
    EXPECT_EQ(drawn, 4);   // each line and the rectangle
}

TEST_F(TextRectFixture, TheDottedOutlineIsOnlyAnEditingAid)
{
    // With antialiasing off, a line of text is recorded as one PolyPolygon call, which makes the
    // lines countable.
    AntialiasText = 0;
    R->LayoutLines();
    TRecordingCanvas canvas;
    R->Draw(canvas);
    auto dotted = canvas.CallsOf(TDrawOp::Polyline);
    ASSERT_EQ(dotted.size(), 1u);
    EXPECT_EQ(dotted[0].Pen.Style, psDot);
    // Four corners and the first one again, to close the outline.
    EXPECT_EQ(dotted[0].Points.size(), 5u);
    EXPECT_EQ(canvas.CallsOf(TDrawOp::PolyPolygon).size(), 3u);

    canvas.Clear();
    PrintRender = 1;
    R->Draw(canvas);
    EXPECT_TRUE(canvas.CallsOf(TDrawOp::Polyline).empty());
    EXPECT_EQ(canvas.CallsOf(TDrawOp::PolyPolygon).size(), 3u);
    // Back to screen drawing, as the next case expects the outline.
    PrintRender = 0;

    // The rubber-band image shows only the outline.
    canvas.Clear();
    canvas.Pen.Mode = pmNotXor;
    R->Draw(canvas);
    EXPECT_EQ(canvas.CallsOf(TDrawOp::Polyline).size(), 1u);
    EXPECT_TRUE(canvas.CallsOf(TDrawOp::PolyPolygon).empty());
}

TEST_F(TextFixture, LinesAreCutAtTheEdgeOfTheRectangle)
{
    QImage img(300, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    TPainterCanvas canvas(&img);
    TTextRect r;
    r.Font.Height = 40;
    r.SetRect(TFloatRect(10, 10, 110, 60));
    // Four times "Text" at height 40 is about 280 wide, nearly three times the rectangle but still
    // within the image, so uncut text would leave pixels outside.
    r.Lines = {"TextTextTextText"};
    r.BuildLines();
    r.LayoutLines();
    r.Draw(canvas);
    // Painting has to end before the pixels are read.
    canvas.End();
    int inside = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixel(x, y) == qRgb(255, 255, 255)) continue;
            // One pixel of tolerance around the rectangle leaves room for the outline.
            if (x >= 9 && x <= 111 && y >= 9 && y <= 61) ++inside;
            else ++outside;
        }
    // Guards against passing with nothing drawn at all.
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

TEST_F(TextFixture, PinsTakeHeight18AndMayShowAFrame)
{
    TKontakt k;
    EXPECT_EQ(k.TypeCode, 11);
    EXPECT_EQ(k.Font.Height, 18);
    EXPECT_EQ(k.Text(), "Text");
    TRecordingCanvas canvas;
    k.Draw(canvas);
    EXPECT_TRUE(canvas.CallsOf(TDrawOp::Polyline).empty());
    k.Frame = 1;
    // The canvas is not cleared in between: the first drawing left no polyline, so the single one
    // found belongs to the frame.
    k.Draw(canvas);
    const auto frame = canvas.CallsOf(TDrawOp::Polyline);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].Pen.Style, psSolid);
    EXPECT_EQ(frame[0].Points.size(), 5u);
    EXPECT_EQ(frame[0].Points[2], TPoint(32, 18));   // 890 * 18 / 500 = 32.04 wide
}
