#include "common/TestSupport.h"
#include "platform/Canvas.h"
#include "platform/Codec1252.h"
#include "platform/Desktop.h"
#include "platform/FontService.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

class FontServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Family = TFontService::AddFontFile(TestDataPath(QStringLiteral("LiberationSans-Regular.ttf")));
        ASSERT_EQ(Family, QStringLiteral("Liberation Sans"));
    }
    void TearDown() override { TFontService::ClearFontFiles(); }
    QString Family;
};

double Fx(const FIXED& F) { return F.value + F.fract / 65536.0; }

MAT2 Scaled(double S)
{
    auto fx = [](double v) {
        const auto raw = static_cast<std::int32_t>(v * 65536.0);   // whole multiples only
        return FIXED{static_cast<std::uint16_t>(raw & 0xFFFF), static_cast<std::int16_t>(raw >> 16)};
    };
    return MAT2{fx(S), fx(0), fx(0), fx(S)};
}

} // namespace

// The font's cell is 1854 + 434 units of 2048: a positive (cell) height of
// 500 is an em of 447.55 pixels, a negative (em) height of 500 a cell of
// 559.
TEST_F(FontServiceTest, PositiveHeightsAreCellHeightsNegativeOnesEmHeights)
{
    TRecordingCanvas c;
    c.Font.Name = Family;
    c.Font.Height = 500;
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(c, tm));
    EXPECT_EQ(tm.tmHeight, 500);
    EXPECT_EQ(tm.tmAscent, 405);
    EXPECT_EQ(tm.tmDescent, 95);
    c.Font.Height = -500;
    ASSERT_TRUE(GetTextMetrics(c, tm));
    EXPECT_EQ(tm.tmAscent, 453);
    EXPECT_EQ(tm.tmDescent, 106);
    EXPECT_EQ(tm.tmHeight, 559);
}

TEST_F(FontServiceTest, ExtentsAndWidthsFollowTheMapping)
{
    TRecordingCanvas c;
    c.Font.Name = Family;
    c.Font.Height = 500;
    // Advances 1251 and 1139 units: 273 and 249 pixels.
    EXPECT_EQ(GetTextExtentPoint(c, "Te"), (TSize{522, 500}));
    ABC abc;
    ASSERT_TRUE(GetCharABCWidths(c, 'T', abc));
    EXPECT_EQ(abc.abcA + abc.abcB + abc.abcC, 273);
    EXPECT_EQ(abc.abcA, 10);
    ASSERT_TRUE(GetCharABCWidths(c, 'j', abc));
    EXPECT_LT(abc.abcA, 0);
    // Two logical units per pixel: the same font is 1000 units high.
    c.SetMapMode(MM_ISOTROPIC);
    c.SetWindowExtEx(2, 2);
    c.SetViewportExtEx(1, 1);
    c.Font.Height = 1000;
    EXPECT_EQ(GetTextExtentPoint(c, "Te"), (TSize{1044, 1000}));
}

TEST_F(FontServiceTest, OutlinesFollowTheMatrix)
{
    TRecordingCanvas c;
    c.Font.Name = Family;
    c.Font.Height = 500;
    GLYPHMETRICS gm1, gm2;
    TGlyphOutline o1, o2;
    ASSERT_TRUE(GetGlyphOutline(c, 'o', Scaled(1.0), gm1, o1));
    ASSERT_TRUE(GetGlyphOutline(c, 'o', Scaled(2.0), gm2, o2));
    EXPECT_EQ(gm1.gmCellIncX, 249);   // 1139 units
    EXPECT_EQ(gm1.gmCellIncY, 0);
    EXPECT_EQ(gm2.gmCellIncX, 498);
    ASSERT_EQ(o1.size(), 2u);
    ASSERT_EQ(o2.size(), 2u);
    ASSERT_FALSE(o1[0].Curves.empty());
    // An "o" is made of quadratic pieces.
    EXPECT_EQ(o1[0].Curves[0].wType, TT_PRIM_QSPLINE);
    EXPECT_NEAR(Fx(o2[0].pfxStart.x), 2 * Fx(o1[0].pfxStart.x), 1e-4);
    EXPECT_NEAR(Fx(o2[0].pfxStart.y), 2 * Fx(o1[0].pfxStart.y), 1e-4);
    // A blank has no contours but an advance.
    ASSERT_TRUE(GetGlyphOutline(c, ' ', Scaled(1.0), gm1, o1));
    EXPECT_TRUE(o1.empty());
    EXPECT_EQ(gm1.gmCellIncX, 124);
}

// The outlines (and glyph images) a face keeps are the ones it gives,
// whatever the height, the matrix, the style (synthesised ones too) and
// the character; each is taken once and handed out again, and another key
// is another outline.
TEST_F(FontServiceTest, KeptOutlinesAreTheFaceOwn)
{
    const MAT2 turned{{0x0000, 0}, {0x0000, 1}, {0x0000, -1}, {0x0000, 0}};   // a quarter turn
    const MAT2 slanted{{0x0000, 1}, {0x0000, 0}, {0x4000, 0}, {0x8000, 0}};
    struct TCase {
        bool Bold, Italic;
        unsigned char C;
        double Height;
        MAT2 M;
    } cases[] = {{false, false, 'o', 500, Scaled(1.0)}, {false, false, 'o', 500, turned},
                 {false, false, 'o', 37.5, slanted},    {true, true, 'g', 500, Scaled(1.0)},
                 {false, true, 0xE4, -120, turned},     {false, false, ' ', 500, Scaled(1.0)},
                 {false, false, 0x81, 500, Scaled(1.0)}};   // no character at 0x81
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.C) << " " << c.Height << " " << c.Bold << c.Italic);
        const TFontFaceRef f = TFontService::Find(Family, c.Bold, c.Italic);
        ASSERT_TRUE(f);
        GLYPHMETRICS gm;
        TGlyphOutline o;
        const bool ok = f->CharOutline(c.C, c.Height, c.M, gm, o);
        const TKeptGlyphRef kept = f->KeptCharOutline(c.C, c.Height, c.M);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->Ok, ok);
        EXPECT_EQ(kept->GM.gmCellIncX, gm.gmCellIncX);
        EXPECT_EQ(kept->GM.gmCellIncY, gm.gmCellIncY);
        EXPECT_EQ(kept->GM.gmBlackBoxX, gm.gmBlackBoxX);
        EXPECT_EQ(kept->GM.gmptGlyphOrigin, gm.gmptGlyphOrigin);
        ASSERT_EQ(kept->Outline.size(), o.size());
        for (size_t i = 0; i < o.size(); ++i) {
            EXPECT_EQ(Fx(kept->Outline[i].pfxStart.x), Fx(o[i].pfxStart.x));
            ASSERT_EQ(kept->Outline[i].Curves.size(), o[i].Curves.size());
            for (size_t k = 0; k < o[i].Curves.size(); ++k) {
                const TTPOLYCURVE &a = kept->Outline[i].Curves[k], &b = o[i].Curves[k];
                ASSERT_EQ(a.wType, b.wType);
                ASSERT_EQ(a.apfx.size(), b.apfx.size());
                for (size_t j = 0; j < a.apfx.size(); ++j) {
                    EXPECT_EQ(Fx(a.apfx[j].x), Fx(b.apfx[j].x));
                    EXPECT_EQ(Fx(a.apfx[j].y), Fx(b.apfx[j].y));
                }
            }
        }
        EXPECT_EQ(f->KeptCharOutline(c.C, c.Height, c.M), kept);
        EXPECT_NE(f->KeptCharOutline(c.C, c.Height + 1, c.M), kept);
    }
    // So are the glyph images of text output.
    for (const TCase& c : cases) {
        const double height = std::abs(c.Height) > 200 ? 12 : c.Height;
        SCOPED_TRACE(testing::Message() << "image " << int(c.C) << " " << height << " " << c.Bold << c.Italic);
        const TFontFaceRef f = TFontService::Find(Family, c.Bold, c.Italic);
        ASSERT_TRUE(f);
        std::vector<TPixelSpan> runs;
        const bool ok = f->CharImage(c.C, height, runs);
        const TKeptGlyphImageRef kept = f->KeptCharImage(c.C, height);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->Ok, ok);
        ASSERT_EQ(kept->Runs.size(), runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(kept->Runs[i].Y, runs[i].Y);
            EXPECT_EQ(kept->Runs[i].X0, runs[i].X0);
            EXPECT_EQ(kept->Runs[i].X1, runs[i].X1);
        }
        EXPECT_EQ(f->KeptCharImage(c.C, height), kept);
        EXPECT_NE(f->KeptCharImage(c.C, height + 1), kept);
    }
    // Off, every call asks FreeType again.
    const TFontFaceRef f = TFontService::Find(Family, false, false);
    TFontService::SetKeepOutlines(false);
    EXPECT_NE(f->KeptCharOutline('o', 500, Scaled(1.0)), f->KeptCharOutline('o', 500, Scaled(1.0)));
    EXPECT_NE(f->KeptCharImage('o', 12), f->KeptCharImage('o', 12));
    TFontService::SetKeepOutlines(true);
}

TEST_F(FontServiceTest, CodePageBytesFindTheirCharacters)
{
    const TFontFaceRef f = TFontService::Find(Family, false, false);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->IsSymbolFont());
    EXPECT_EQ(f->GlyphOfChar('a'), f->GlyphOfUnicode(U'a'));
    EXPECT_EQ(f->GlyphOfChar(0x80), f->GlyphOfUnicode(U'\u20AC'));   // the euro sign of the code page
    EXPECT_EQ(f->GlyphOfChar(0xE4), f->GlyphOfUnicode(U'\u00E4'));
    EXPECT_NE(f->GlyphOfChar(0x80), 0u);
}

// A text in the classic symbol font means Greek letters and signs: where
// the symbol font itself is replaced by a Unicode font, its code page is
// mapped to the Unicode characters.
TEST_F(FontServiceTest, SymbolFontBytesAreGreekLettersAndSigns)
{
    TFontService::AddFontFile(TestDataPath(QStringLiteral("LiberationSans-Regular.ttf")), QStringLiteral("Symbol"));
    const TFontFaceRef s = TFontService::Find(QStringLiteral("Symbol"), false, false);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->IsSymbolFont());
    const struct {
        unsigned char Byte;
        char32_t Unicode;
    } cases[] = {
        {'a', U'\u03B1'}, {'m', U'\u03BC'}, {'W', U'\u03A9'}, {'p', U'\u03C0'}, {'D', U'\u0394'},
        {0xB0, U'\u00B0'}, {0xB1, U'\u00B1'}, {0xA3, U'\u2264'}, {'1', U'1'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s->GlyphOfChar(c.Byte), s->GlyphOfUnicode(c.Unicode)) << int(c.Byte);
        EXPECT_NE(s->GlyphOfChar(c.Byte), 0u) << int(c.Byte);
    }
}

TEST_F(FontServiceTest, MissingStylesAreSynthesised)
{
    const TFontFaceRef plain = TFontService::Find(Family, false, false);
    const TFontFaceRef bold = TFontService::Find(Family, true, false);
    ASSERT_TRUE(plain && bold);
    EXPECT_FALSE(plain->SyntheticBold());
    EXPECT_TRUE(bold->SyntheticBold());
    EXPECT_GT(bold->CharAdvance('T', 500), plain->CharAdvance('T', 500));
    const TFontFaceRef italic = TFontService::Find(Family, false, true);
    EXPECT_TRUE(italic->SyntheticItalic());
    EXPECT_GT(italic->CharABC('l', 500).abcA + italic->CharABC('l', 500).abcB,
              plain->CharABC('l', 500).abcA + plain->CharABC('l', 500).abcB);
}

// Faces asked for again are answered from what the thread remembers; adding
// or forgetting fonts must show at once all the same.
TEST_F(FontServiceTest, RememberedFacesFollowAddedAndForgottenFonts)
{
    const QString alias = QStringLiteral("Tavlo Test Alias");
    const QString file = TestDataPath(QStringLiteral("LiberationSans-Regular.ttf"));
    const TFontFaceRef before = TFontService::Find(alias, false, false);
    EXPECT_TRUE(!before || before->FileName() != file);
    const unsigned generation = TFontService::Generation();

    ASSERT_EQ(TFontService::AddFontFile(file, alias), Family);
    EXPECT_NE(TFontService::Generation(), generation);
    const TFontFaceRef added = TFontService::Find(alias, false, false);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->FileName(), file);
    EXPECT_EQ(TFontService::Find(alias, false, false), added);
    EXPECT_EQ(TFontService::Find(QStringLiteral(" tavlo TEST alias "), false, false), added);
    EXPECT_NE(TFontService::Find(alias, true, false), added);   // another style, another face

    TFontService::ClearFontFiles();
    const TFontFaceRef after = TFontService::Find(alias, false, false);
    EXPECT_TRUE(!after || after->FileName() != file);
}

TEST_F(FontServiceTest, FilesThatAreNoFontsAreRefused)
{
    EXPECT_TRUE(TFontService::AddFontFile(QStringLiteral("/nonexistent/font.ttf")).isEmpty());
    EXPECT_TRUE(TFontService::AddFontFile(TestDataPath(QStringLiteral("LiberationSans-Regular.LICENSE.txt"))).isEmpty());
}

// The window system's core fonts resolve to their metric twins when the
// Liberation fonts are installed.
TEST(SystemFonts, CoreFontsFindTheirMetricTwins)
{
    const struct {
        const char* Asked;
        const char* Twin;
    } cases[] = {{"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"}};
    for (const auto& c : cases) {
        const TFontFaceRef f = TFontService::Find(QString::fromLatin1(c.Asked), false, false);
        ASSERT_TRUE(f) << c.Asked;
        if (!f->FileName().contains(QLatin1String("iberation")))
            GTEST_SKIP() << "the Liberation fonts are not installed";
        EXPECT_EQ(f->FamilyName(), QString::fromLatin1(c.Twin));
    }
}

// Whatever font stands in for the symbol font, its "a" is an alpha.
TEST(SystemFonts, TheSymbolFontShowsGreekLetters)
{
    const TFontFaceRef f = TFontService::Find(QStringLiteral("Symbol"), false, false);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->IsSymbolFont());
    const unsigned alpha = f->GlyphOfChar('a');
    EXPECT_NE(alpha, 0u);
    const QString name = f->GlyphName(alpha);
    if (!name.isEmpty()) {
        EXPECT_EQ(name.toStdString(), "alpha") << f->FileName().toStdString();
    }
}

TEST(Desktop, OnlyAbsoluteWebAddressesAreHandedOn)
{
    const struct {
        const char* Address;
        const char* Url;   // empty: refused
    } cases[] = {
        {"www.example.com", "http://www.example.com"},
        {"WWW.Example.com/a?b=1", "http://www.example.com/a?b=1"},
        {"http://example.com", "http://example.com"},
        {"HTTPS://example.com/x", "https://example.com/x"},
        {"  https://example.com  ", "https://example.com"},
        {"httpfoo", ""},
        {"http:relative", ""},
        {"http://", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"http://exa mple.com", ""},
        {"www.example .com", ""},
        {"/usr/bin/xterm", ""},
        {"", ""},
    };
    std::vector<QUrl> opened;
    TDesktop::SetOpener([&](const QUrl& U) {
        opened.push_back(U);
        return true;
    });
    for (const auto& c : cases) {
        opened.clear();
        const bool ok = TDesktop::OpenWebAddress(QString::fromLatin1(c.Address));
        EXPECT_EQ(ok, *c.Url != 0) << c.Address;
        if (*c.Url) {
            ASSERT_EQ(opened.size(), 1u) << c.Address;
            EXPECT_EQ(opened[0].toString().toStdString(), c.Url) << c.Address;
        } else {
            EXPECT_TRUE(opened.empty()) << c.Address;
        }
    }
    TDesktop::SetOpener({});
}

namespace {
QRect InkBox(const QImage& Img)
{
    QRect box;
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x)
            if (Img.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return box;
}
} // namespace

// The canvas measures and draws its text through the font service, the
// engine that lays out the drawing's texts: its extent is the service's,
// and the ink of what it draws lies inside that extent at the alignment.
TEST_F(FontServiceTest, CanvasTextGoesThroughTheFontService)
{
    QImage img(400, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    TPainterCanvas c(&img);
    c.Font.Name = Family;
    c.Font.Height = 50;
    c.Brush.Style = bsClear;
    EXPECT_EQ(c.TextExtent("Te"), GetTextExtentPoint(c, "Te"));
    EXPECT_EQ(c.TextExtent(QString::fromUtf8("€x")), GetTextExtentPoint(c, "\x80x"));
    const TSize ext = c.TextExtent("HH");
    EXPECT_EQ(ext.cy, 50);
    c.TextOut(100, 20, "HH");
    QRect ink = InkBox(img);
    EXPECT_GE(ink.left(), 100);
    EXPECT_LE(ink.right(), 100 + ext.cx);
    EXPECT_GE(ink.top(), 20);
    EXPECT_LE(ink.bottom(), 20 + ext.cy);
    // "H" has a cap height of 1409 units: 31 pixels from the base line at
    // ascent 41.
    EXPECT_EQ(ink.bottom(), 20 + 40);
    EXPECT_NEAR(ink.height(), 31, 1);
    // Right-aligned on the base line.
    img.fill(Qt::white);
    c.SetTextAlign(TA_RIGHT | TA_BASELINE);
    c.TextOut(300, 100, "HH");
    ink = InkBox(img);
    EXPECT_LE(ink.right(), 299);
    EXPECT_GE(ink.left(), 300 - ext.cx);
    EXPECT_EQ(ink.bottom(), 99);
    // Turned a quarter counter-clockwise: the text runs upward.
    img.fill(Qt::white);
    c.SetTextAlign(TA_LEFT | TA_BASELINE);
    c.Font.Escapement = 900;
    c.TextOut(200, 150, "HH");
    ink = InkBox(img);
    EXPECT_LE(ink.bottom(), 150);
    EXPECT_GE(ink.top(), 150 - ext.cx);
    EXPECT_LE(ink.right(), 199);
}

// Small text drawn without smoothing keeps every stroke, turned or not: a
// stroke thinner than a pixel still sets the pixel nearest to it, so a
// "1" stays one piece and a "0" a closed ring, and "100" has as much ink
// turned as upright. (Upright is taken a tenth of a degree off, where the
// text is filled from its outline as at any other turn: at whole quarter
// turns it is drawn from the font's glyph images.)
TEST_F(FontServiceTest, SmallTurnedTextKeepsItsStrokesWhole)
{
    auto draw = [this](const char* Text, int Escapement) {
        QImage img(80, 80, QImage::Format_RGB32);
        img.fill(Qt::white);
        TPainterCanvas c(&img);
        c.Font.Name = Family;
        c.Font.Height = 12;
        c.Font.Escapement = Escapement;
        c.SetBkMode(TRANSPARENT);
        c.TextOut(40, 40, Text);
        c.End();
        return InkShapeOf(img);
    };
    const TInkShape upright = draw("100", 1);
    for (int escapement : {0, 900, 1800, 2700, 450, 1234}) {
        SCOPED_TRACE(escapement);
        const TInkShape one = draw("1", escapement), zero = draw("0", escapement);
        EXPECT_EQ(one.Pieces, 1);
        EXPECT_EQ(one.Holes, 0);
        EXPECT_EQ(zero.Pieces, 1);
        EXPECT_GE(zero.Holes, 1);   // a turned ring may pinch its hole in two
        EXPECT_NEAR(draw("100", escapement).Pixels, upright.Pixels, upright.Pixels / 20);
    }
}

namespace {

// The ink of a picture: every pixel that is not white, row by row.
std::vector<QPoint> InkPixels(const QImage& Image)
{
    std::vector<QPoint> ink;
    for (int y = 0; y < Image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
        for (int x = 0; x < Image.width(); ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF) ink.emplace_back(x, y);
    }
    return ink;
}

// How far a device point lies along a line of text turned by Escapement
// (a whole quarter turn), and how far up from its base line.
int Along(const QPoint& P, int Escapement)
{
    return Escapement == 900 ? -P.y() : Escapement == 1800 ? -P.x() : Escapement == 2700 ? P.y() : P.x();
}

int Up(const QPoint& P, int Escapement)
{
    return Escapement == 900 ? -P.x() : Escapement == 1800 ? P.y() : Escapement == 2700 ? P.x() : -P.y();
}

} // namespace

// Small text output without smoothing, upright or turned by quarters, is
// each glyph's own picture at its pen position: the dots of umlauts, i, j
// and punctuation have ink, the counters of 0, 6, 8 and e stay open,
// neighbouring digits keep an empty column between them (an empty row,
// turned), and a turned line is the upright one turned pixel for pixel.
TEST(TextOutput, SmallPlainTextKeepsItsDotsCountersAndGaps)
{
    const AnsiString text = "Geh\xE4usemasse 0123456789 \xE4\xF6\xFCij.:";
    const QString fonts[] = {TestDataPath(QStringLiteral("LiberationSans-Regular.ttf")),
                             QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")};
    for (const QString& file : fonts) {
        if (!QFileInfo::exists(file)) {
            ADD_FAILURE() << "missing font " << file.toStdString();
            continue;
        }
        const QString family = TFontService::AddFontFile(file);
        ASSERT_FALSE(family.isEmpty());
        for (int px = 8; px <= 14; ++px) {
            std::vector<QPoint> upright;
            for (int escapement : {0, 900, 1800, 2700}) {
                SCOPED_TRACE(testing::Message() << family.toStdString() << " " << px << " px, escapement " << escapement);
                // The line starts far enough back for the whole of it to fit.
                const QPoint start = escapement == 0      ? QPoint(10, 160)
                                     : escapement == 900  ? QPoint(160, 310)
                                     : escapement == 1800 ? QPoint(310, 160)
                                                          : QPoint(160, 10);
                // S with the pen at Pen along the line, in a picture of the
                // given size about the pen (the whole line: the whole area);
                // Corner is where the picture lies.
                auto draw = [&](const AnsiString& S, int Pen, int Size, QPoint& Corner) {
                    const QPoint at = start + (escapement == 0      ? QPoint(Pen, 0)
                                               : escapement == 900  ? QPoint(0, -Pen)
                                               : escapement == 1800 ? QPoint(-Pen, 0)
                                                                    : QPoint(0, Pen));
                    Corner = Size >= 320 ? QPoint(0, 0) : at - QPoint(Size / 2, Size / 2);
                    QImage img(Size, Size, QImage::Format_RGB32);
                    img.fill(Qt::white);
                    TPainterCanvas c(&img);
                    c.Font.Name = family;
                    c.Font.Height = -px;
                    c.Font.Escapement = escapement;
                    c.SetBkMode(TRANSPARENT);
                    c.SetTextAlign(TA_LEFT | TA_BASELINE);
                    c.TextOutA(at.x() - Corner.x(), at.y() - Corner.y(), S);
                    c.End();
                    return img;
                };
                // One character's ink, where it lies on the whole area.
                auto glyph = [&](char C, int Pen, TInkShape* Shape = nullptr) {
                    QPoint corner;
                    const QImage img = draw(AnsiString(1, C), Pen, 48, corner);
                    if (Shape) *Shape = InkShapeOf(img);
                    std::vector<QPoint> ink = InkPixels(img);
                    for (QPoint& p : ink) p += corner;
                    return ink;
                };
                TRecordingCanvas measure;
                measure.Font.Name = family;
                measure.Font.Height = -px;
                std::vector<int> pens;
                std::vector<std::vector<QPoint>> glyphs;
                std::vector<TInkShape> shapes;
                std::vector<QPoint> united;
                int pen = 0;
                for (char c : text) {
                    pens.push_back(pen);
                    shapes.emplace_back();
                    glyphs.push_back(glyph(c, pen, &shapes.back()));
                    united.insert(united.end(), glyphs.back().begin(), glyphs.back().end());
                    pen += measure.TextWidth(AnsiToQString(AnsiString(1, c)));
                }
                // The line is its glyphs, each at its pen position.
                QPoint whole;
                const std::vector<QPoint> line = InkPixels(draw(text, 0, 320, whole));
                auto sorted = [](std::vector<QPoint> V) {
                    std::sort(V.begin(), V.end(), [](const QPoint& A, const QPoint& B) {
                        return A.y() != B.y() ? A.y() < B.y() : A.x() < B.x();
                    });
                    V.erase(std::unique(V.begin(), V.end()), V.end());
                    return V;
                };
                EXPECT_EQ(sorted(united), line);
                // Turned, the upright pixels turned about the start: the
                // pixel at (x, y) from it goes to (y, -x - 1) a quarter turn on.
                if (escapement == 0) {
                    upright = line;
                } else {
                    std::vector<QPoint> turned;
                    for (const QPoint& p : upright) {
                        QPoint d = p - QPoint(10, 160);
                        for (int q = 0; q < escapement / 900; ++q) d = QPoint(d.y(), -d.x() - 1);
                        turned.push_back(start + d);
                    }
                    EXPECT_EQ(sorted(turned), line);
                }

                const auto index = [&](char C) { return static_cast<size_t>(text.find(C)); };
                const auto top = [&](const std::vector<QPoint>& Ink) {
                    int t = INT_MIN;
                    for (const QPoint& p : Ink) t = std::max(t, Up(p, escapement));
                    return t;
                };
                // Dots: ink above the letter without them (above the x-height).
                const struct {
                    char Dotted, Plain;
                } dotted[] = {{'\xE4', 'a'}, {'\xF6', 'o'}, {'\xFC', 'u'}, {'i', 'u'}, {'j', 'u'}};
                for (const auto& d : dotted) {
                    const size_t i = index(d.Dotted);
                    EXPECT_GT(top(glyphs[i]), top(glyph(d.Plain, pens[i]))) << d.Dotted;
                }
                EXPECT_GT(shapes[index('.')].Pixels, 0);
                EXPECT_EQ(shapes[index(':')].Pieces, 2);
                // Counters. At 8 pixels DejaVu Sans's own hints give the "e"
                // four rows: the bar closes its counter.
                const bool eClosedByTheFont = px == 8 && family == QLatin1String("DejaVu Sans");
                EXPECT_GE(shapes[index('0')].Holes, 1);
                EXPECT_GE(shapes[index('6')].Holes, 1);
                EXPECT_GE(shapes[index('8')].Holes, 2);
                if (!eClosedByTheFont) {
                    EXPECT_GE(shapes[index('e')].Holes, 1);
                }
                // An empty column (row) between neighbouring digits.
                for (char d = '0'; d < '9'; ++d) {
                    int last = INT_MIN, first = INT_MAX;
                    for (const QPoint& p : glyphs[index(d)]) last = std::max(last, Along(p, escapement));
                    for (const QPoint& p : glyphs[index(char(d + 1))]) first = std::min(first, Along(p, escapement));
                    EXPECT_GT(first - last, 1) << d << char(d + 1);
                }
            }
        }
        TFontService::ClearFontFiles();
    }
}
