#include "platform/Codec1252.h"
#include "platform/Colors.h"
#include "platform/Numerics.h"

#include <gtest/gtest.h>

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

TEST(Codec1252, HighBytesMapAndUnmappableBecomesQuestionMark)
{
    const std::string bytes = "\x80\x9F\xE4\xDF\x81";
    const QString s = AnsiToQString(bytes);
    EXPECT_EQ(s, QString::fromUtf8("€Ÿäß\xC2\x81"));
    EXPECT_EQ(QStringToAnsi(s), bytes);
    EXPECT_EQ(QStringToAnsi(QString::fromUtf8("Ω→x")), "??x");
    EXPECT_EQ(QStringToAnsi(QString::fromUtf8("😀")), "?");
}

TEST(Codec1252, CaseFolding)
{
    EXPECT_EQ(AnsiLowerCase("ABC\xC4\xD6\xDC.LIB"), "abc\xE4\xF6\xFC.lib");
    EXPECT_EQ(AnsiUpperCase("lib\xE4"), "LIB\xC4");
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
