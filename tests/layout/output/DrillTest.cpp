// The drill file's text, byte for byte, and its failure path.
#include "common/TestSupport.h"
#include "layout/board/BoardTestSupport.h"
#include "layout/output/DrillExport.h"
#include "platform/Messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DrillExport, TextOfEachFormat)
{
    // The sizes are diameters in hundredths of a millimetre and come unsorted: tools are numbered
    // by rising size, so 60 becomes T1, while the holes of one tool keep their order here.
    const std::vector<TDrillHole> holes{{7000, 3000, 80}, {12345, 100, 60}, {5, 5, 80}};
    EXPECT_EQ(ExcellonText(holes, {false, false, false, true}),
              QByteArray("M48\n;FILE_FORMAT=3:2\nMETRIC,TZ\nT1C0.600\nT2C0.800\n%\n"
                         "T1\nX12345Y100\nT2\nX7000Y3000\nX5Y5\nM30\n"));
    // The third decimal multiplies the value by ten and LZ pads it to six digits: 100 becomes
    // 001000.
    EXPECT_EQ(ExcellonText(holes, {false, false, true, false}),
              QByteArray("M48\n;FILE_FORMAT=3:3\nMETRIC,LZ\nT1C0.600\nT2C0.800\n%\n"
                         "T1\nX123450Y001000\nT2\nX070000Y030000\nX000050Y000050\nM30\n"));
    // 12345 / 2.54 = 4860.2 mils; 0.6 mm = 0.0236 in.
    EXPECT_EQ(ExcellonText(holes, {false, true, true, false}),
              QByteArray("M48\n;FILE_FORMAT=3:3\nINCH,LZ\nT1C0.0236\nT2C0.0315\n%\n"
                         "T1\nX004860Y000039\nT2\nX002756Y001181\nX000002Y000002\nM30\n"));
}

TEST(DrillExport, NumbersKeepTheirSignAndAZero)
{
    const TDrillOptions tz{false, false, false, true}, lz{false, false, false, false};
    EXPECT_EQ(ExcellonNumber(0, tz), "0");
    EXPECT_EQ(ExcellonNumber(0, lz), "00000");
    // The sign does not count towards the padded width: -250 keeps five digits after the minus.
    EXPECT_EQ(ExcellonNumber(-250, tz), "-250");
    EXPECT_EQ(ExcellonNumber(-250, lz), "-00250");
}

TEST(DrillExport, HolesAreThroughHolePadsOncePerCentreAndSize)
{
    // Holes are measured from the bottom edge, so y = 4000 - 500 = 3500, and the diameter is twice
    // the pad's drill value, 40 giving 80. With true, x is mirrored across the board: 5000 - 1000
    // = 4000.
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    doc.BoardWidth = 5000;
    doc.BoardHeight = 4000;
    TObjektList& l = *doc.Objekte;
    l.push_back(MakePad({1000, -500}, 80, 40, 1));
    l.push_back(MakePad({1000, -500}, 80, 40, 3));   // its twin on side 2
    l.push_back(MakePad({1000, -500}, 80, 30, 3));   // same place, another drill
    l.push_back(MakePad({2000, -500}, 80, 0, 1));    // no drill
    l.push_back(MakeSmd({3000, -500}, 100, 50, 1));
    EXPECT_EQ(DrillHoles(doc, false), (std::vector<TDrillHole>{{1000, 3500, 80}, {1000, 3500, 60}}));
    EXPECT_EQ(DrillHoles(doc, true), (std::vector<TDrillHole>{{4000, 3500, 80}, {4000, 3500, 60}}));
}

TEST(DrillExport, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    QTemporaryDir dir;
    TScriptedMessages messages;
    EXPECT_FALSE(WriteDrillFile(doc, {}, dir.filePath(QStringLiteral("no/such/folder/x.drl")), 1));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_TRUE(messages.Shown()[0].Text.startsWith(QStringLiteral("The drill file\n")));
    EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Mobrik"));

    // The disk fills up part-way: the earlier file stays whole and the
    // message says so. A text this small sits whole in a write buffer, so
    // only the last flush meets the full disk.
    doc.Objekte->push_back(MakePad({1000, -500}, 80, 40, 1));
    const QString name = dir.filePath(QStringLiteral("Platine.DRL"));
    QFile old(name);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("M48\nM30\n");
    old.close();
    // Starts as true, so the false expected below can only come from the call.
    bool written = true;
    {
        // The limit holds only inside this block, so the checks afterwards run without it. The old
        // file's 8 bytes fit under 16, while the header of the new text alone does not.
        TFileSizeLimit full(16);
        written = WriteDrillFile(doc, {}, name, 0);
    }
    EXPECT_FALSE(written);
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_TRUE(messages.Shown()[1].Text.startsWith(QStringLiteral("Die Bohrdatei\n") + name + QStringLiteral("\nwurde nicht geschrieben.")));
    EXPECT_TRUE(messages.Shown()[1].Text.endsWith(QString::fromUtf8("Eine ältere Datei dieses Namens bleibt unverändert.")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("M48\nM30\n"));
    // The old file must be the only one in the folder, so a failed write may not leave a partial
    // or temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Platine.DRL")});
}
