#include "platform/Codec1252.h"
#include "platform/Colors.h"
#include "platform/Numerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(Numerics, RoundGoesHalfToEven)
{
    const struct { double In; int Out; } cases[] = {
        {24.5, 24}, {25.5, 26}, {-0.5, 0}, {-1.5, -2}, {0.49999, 0}, {2.5000001, 3}, {-2.6, -3}, {1e12, INT32_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(Round(c.In), c.Out) << c.In;
}

TEST(Numerics, TruncDivAndMod)
{
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Mod(-7, 3), -1);
    EXPECT_EQ(ModPos(-7, 8), 1);
    EXPECT_EQ(GdiRound(-0.5), 0);
    EXPECT_EQ(GdiRound(0.5), 1);
}

// Stored values may be anything: sums and roundings saturate at the
// integer limits instead of wrapping to the other sign.
TEST(Numerics, SaturationAtTheIntegerLimits)
{
    EXPECT_EQ(GdiRound(1e30), INT32_MAX);
    EXPECT_EQ(GdiRound(-1e30), INT32_MIN);
    EXPECT_EQ(GdiRound(std::nan("")), 0);
    EXPECT_EQ(GdiRound(2147483646.6), INT32_MAX);
    EXPECT_EQ(SatAdd(INT32_MAX, 20), INT32_MAX);
    EXPECT_EQ(SatAdd(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(SatAdd(5, -7), -2);
    EXPECT_EQ(SatSub(INT32_MAX, INT32_MIN), INT32_MAX);
    EXPECT_EQ(SatMul(INT32_MAX, 2), INT32_MAX);
    EXPECT_EQ(SatMul(INT32_MIN, 2), INT32_MIN);
    EXPECT_EQ(SatMul(-3, 4), -12);
}

TEST(Codec1252, HighBytesMapAndUnmappableBecomesQuestionMark)
{
    const std::string bytes = "\x80\x9F\xE4\xDF\x81";
    const QString s = AnsiToQString(bytes);
    EXPECT_EQ(s, QString::fromUtf8("€Ÿäß\xC2\x81"));
    EXPECT_EQ(QStringToAnsi(s), bytes);
    EXPECT_EQ(QStringToAnsi(QString::fromUtf8("Ω→x")), "??x");
    EXPECT_EQ(QStringToAnsi(QString::fromUtf8("😀")), "?");
}

// Every byte of the code page against the code page's own table, both
// ways. Bytes 0x00 to 0x7F and 0xA0 to 0xFF are their Unicode values;
// 0x80 to 0x9F are listed (the five unassigned ones keep their C1 value).
TEST(Codec1252, EveryByteMapsToItsLetterAndBack)
{
    const char16_t high[32] = {
        u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
        u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
        u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
        u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
    };
    std::string all;
    QString letters;
    for (int b = 0; b < 256; ++b) {
        const char16_t u = (b >= 0x80 && b < 0xA0) ? high[b - 0x80] : static_cast<char16_t>(b);
        EXPECT_EQ(AnsiCharToUnicode(static_cast<unsigned char>(b)), u) << "byte " << b;
        EXPECT_EQ(UnicodeToAnsiChar(u), b) << "byte " << b;
        all.push_back(static_cast<char>(b));
        letters.append(QChar(u));
    }
    EXPECT_EQ(AnsiToQString(all), letters);
    EXPECT_EQ(QStringToAnsi(letters), all);
}

TEST(Codec1252, CaseFolding)
{
    EXPECT_EQ(AnsiLowerCase("ABC\xC4\xD6\xDC.LIB"), "abc\xE4\xF6\xFC.lib");
    EXPECT_EQ(AnsiUpperCase("lib\xE4"), "LIB\xC4");
}

// One comparison serves names, sorting and placeholders: accented capitals
// match their small letters, the multiplication sign and sharp s stay
// themselves.
TEST(Codec1252, CaseInsensitiveComparison)
{
    struct Case { const char* A; const char* B; int Sign; } cases[] = {
        {"Gr\xD6\xDF" "E", "gr\xF6\xDF" "e", 0},   // GRÖßE = größe
        {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", 0},   // Š Œ Ž Ÿ = š œ ž ÿ
        {"\xD7", "\xF7", -1},                           // × and ÷ are no letters
        {"Gr\xF6\xDF" "e", "GR\xD6SSE", 1},             // ß is not "SS"
        {"a", "B", -1},
        {"abc", "ABCD", -1},
        {"Zebra", "apfel", 1},
    };
    for (const Case& c : cases) {
        const int r = AnsiCompareText(c.A, c.B);
        EXPECT_EQ((r > 0) - (r < 0), c.Sign) << c.A << " / " << c.B;
        EXPECT_EQ(AnsiSameText(c.A, c.B), c.Sign == 0) << c.A << " / " << c.B;
    }
    EXPECT_EQ(AnsiPosText("x <PROJEKT> <projekt>", "<Projekt>"), 2u);
    EXPECT_EQ(AnsiPosText("x <PROJEKT> <projekt>", "<Projekt>", 3), 12u);
    EXPECT_EQ(AnsiPosText("<\xC4>", "<\xE4>"), 0u);
    EXPECT_EQ(AnsiPosText("abc", ""), std::string::npos);
    EXPECT_EQ(AnsiPosText("ab", "abc"), std::string::npos);
}

TEST(Colors, ConverterKeepsByteOrderAndResolvesSystemColours)
{
    EXPECT_EQ(RGB(255, 0, 0), 0x0000FF);
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(FromQColor(QColor(1, 2, 3)), 0x030201);
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_TRUE(IsSystemColor(clBtnFace));
}
