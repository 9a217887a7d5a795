// The custom colours file of the colour chooser.
#include "shared/CustomColors.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(CustomColors, WrittenBytesAndReadBack)
{
    // The defaults are FFFFFF in each slot, which is why the expected text below shows white for
    // every slot the test does not set.
    TCustomColors c = DefaultCustomColors();
    c[0] = 0x000000;
    c[1] = 0x0000FF;
    // Slots map to letters in order, so slot 15 is written as ColorP. Together with slots 0 and 1
    // this covers both ends of the range.
    c[15] = 0xABCDEF;
    const QByteArray expected = "ColorA=000000\r\nColorB=0000FF\r\nColorC=FFFFFF\r\nColorD=FFFFFF\r\n"
                                "ColorE=FFFFFF\r\nColorF=FFFFFF\r\nColorG=FFFFFF\r\nColorH=FFFFFF\r\n"
                                "ColorI=FFFFFF\r\nColorJ=FFFFFF\r\nColorK=FFFFFF\r\nColorL=FFFFFF\r\n"
                                "ColorM=FFFFFF\r\nColorN=FFFFFF\r\nColorO=FFFFFF\r\nColorP=ABCDEF\r\n";
    EXPECT_EQ(CustomColorsText(c), expected);
    TCustomColors back;
    // No slot of c holds 0x123, so a slot the parser skipped would show up in the comparison with
    // c.
    back.fill(0x123);
    EXPECT_EQ(ParseCustomColors(expected, back), 16);
    EXPECT_EQ(back, c);
}

// A damaged file: only lines that are colours count, at most sixteen, each
// into its slot; the rest keep what they had.
TEST(CustomColors, HostileLinesAreSkipped)
{
    const struct {
        // A QByteArray lets the last case pass its length of 19 and so keep the zero byte after
        // "ColorD=".
        QByteArray Text;
        int Taken;
        // With -1 no index matches, so the loop below expects all sixteen slots to be white still.
        int Slot;
        TColor Value;
    } cases[] = {
        {"colorc = ff\n", 1, 2, 0xFF},
        {"ColorQ=123456\r\n", 0, -1, 0},
        {"ColorA=1000000\r\n", 0, -1, 0},
        {"ColorA=-1\r\n", 0, -1, 0},
        {"ColorA=\r\nColorA=zz\r\n=\r\nnoise\r\nColor=1\r\n", 0, -1, 0},
        {"ColorA=0000000FF\r\n", 0, -1, 0},
        {"ColorB=00FF00", 1, 1, 0x00FF00},
        {QByteArray("ColorD=\0\r\nColorD=12", 19), 1, 3, 0x12},
    };
    for (const auto& c : cases) {
        TCustomColors colors = DefaultCustomColors();
        EXPECT_EQ(ParseCustomColors(c.Text, colors), c.Taken) << c.Text.toStdString();
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(colors[i], i == c.Slot ? c.Value : 0xFFFFFF) << c.Text.toStdString() << " slot " << i;
    }
    QByteArray many;
    // All 40 lines name slot 0 with the hexadecimal loop counter. Sixteen are taken, so the last
    // to count is "ColorA=f", which leaves 15.
    for (int i = 0; i < 40; ++i) many += "ColorA=" + QByteArray::number(i, 16) + "\n";
    TCustomColors colors = DefaultCustomColors();
    EXPECT_EQ(ParseCustomColors(many, colors), 16);
    EXPECT_EQ(colors[0], 15);
}

TEST(CustomColors, FileSavedAndLoadedMissingLeavesColours)
{
    QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/COLORS.DAT");
    TCustomColors c = DefaultCustomColors();
    LoadCustomColors(name, c);
    EXPECT_EQ(c, DefaultCustomColors());
    c[7] = 0x010203;
    ASSERT_TRUE(SaveCustomColors(name, c));
    TCustomColors back = DefaultCustomColors();
    LoadCustomColors(name, back);
    EXPECT_EQ(back, c);
    // Nothing creates the folder "missing", so the file cannot be opened and the failure must
    // reach the caller.
    EXPECT_FALSE(SaveCustomColors(dir.path() + QStringLiteral("/missing/COLORS.DAT"), c));
}
