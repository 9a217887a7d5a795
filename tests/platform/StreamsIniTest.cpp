#include "common/TestSupport.h"
#include "platform/IniFile.h"
#include "platform/Streams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Streams, LittleEndianValuesByteForByte)
{
    TMemoryStream s;
    s.WriteInt32(-2);
    s.WriteByte(7);
    s.WriteSingle(1.5f);
    s.WriteShortString("AB", 4);
    s.WriteLongString("xyz");
    EXPECT_EQ(s.Data(), LE32(-2) + Bytes({7}) + LEFloat(1.5f) + Bytes({2, 'A', 'B', 0, 0}) + LE32(3) +
                            QByteArray("xyz"));
    s.SetPosition(0);
    EXPECT_EQ(s.ReadInt32(), -2);
    EXPECT_EQ(s.ReadByte(), 7);
    EXPECT_EQ(s.ReadSingle(), 1.5f);
    EXPECT_EQ(s.ReadShortString(4), "AB");
    EXPECT_EQ(s.ReadLongString(255), "xyz");
    EXPECT_EQ(s.Remaining(), 0);
}

TEST(Streams, ShortAndHostileInputRaisesReadError)
{
    TMemoryStream s(Bytes({1, 2, 3}));
    EXPECT_THROW(s.ReadInt32(), EReadError);
    EXPECT_EQ(s.Position(), 0);   // nothing consumed on a failed read
    EXPECT_THROW(s.ReadBytes(4), EReadError);
    EXPECT_THROW(s.CheckCount(2, 2), EReadError);
    EXPECT_NO_THROW(s.CheckCount(3, 1));
    EXPECT_THROW(s.CheckCount(-1, 1), EReadError);

    TMemoryStream big(LE32(1000000) + QByteArray("abc"));
    EXPECT_THROW(big.ReadLongString(255), EReadError);
    TMemoryStream neg(LE32(-5));
    EXPECT_THROW(neg.ReadLongString(255), EReadError);
}

TEST(Streams, ShortStringLengthAboveWidthIsClamped)
{
    TMemoryStream s(Bytes({200, 'a', 'b', 'c'}));
    EXPECT_EQ(s.ReadShortString(3), "abc");
    EXPECT_EQ(s.Remaining(), 0);
}

TEST(Streams, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("doc.bin");
    TMemoryStream a(QByteArray("old"));
    ASSERT_TRUE(a.SaveToFile(name));
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TMemoryStream b(QByteArray("new contents"));
    QString err;
    const bool saved = b.SaveToFile(name, &err);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!saved) {
        EXPECT_FALSE(err.isEmpty());
    }
    TMemoryStream c;
    ASSERT_TRUE(c.LoadFromFile(name));
    // Running as root the directory stays writable; either way the file is
    // whole: the old or the new contents, never a mix.
    EXPECT_TRUE(c.Data() == "old" || (saved && c.Data() == "new contents"));
}

TEST(IniFile, ProfileRules)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("SPRACHE.INI");
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; comment\r\n[Sprache]\r\n Sprache = 1 \r\nName=\"quoted \"\r\nHex=$1F\r\nHex2=0x10\r\nBad=12abc\r\n"
                "Neg=-7\r\nUml=\xE4\r\n");
    }
    TIniFile ini(name);
    EXPECT_EQ(ini.ReadInteger("SPRACHE", "sprache", 0), 1);
    EXPECT_EQ(ini.ReadString("Sprache", "Name", ""), "quoted ");
    EXPECT_EQ(ini.ReadInteger("Sprache", "Hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("Sprache", "Hex2", 0), 16);
    EXPECT_EQ(ini.ReadInteger("Sprache", "Bad", 5), 5);
    EXPECT_EQ(ini.ReadInteger("Sprache", "Neg", 0), -7);
    EXPECT_EQ(ini.ReadInteger("Sprache", "Missing", 9), 9);
    EXPECT_EQ(ini.ReadString("Sprache", "Uml", ""), QString::fromUtf8("ä"));
    EXPECT_TRUE(ini.ReadBool("Sprache", "Sprache", false));
}

TEST(IniFile, WritesAndReadsBack)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("T.INI");
    {
        TIniFile ini(name);
        ini.WriteInteger("A", "X", 42);
        ini.WriteFloat("A", "F", 2.5);
        ini.WriteString("B", "S", QString::fromUtf8("ä"));
        ASSERT_TRUE(ini.UpdateFile());
    }
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[A]\r\nX=42\r\nF=2.5\r\n\r\n[B]\r\nS=\xE4\r\n"));
    TIniFile back(name);
    EXPECT_EQ(back.ReadInteger("a", "x", 0), 42);
    EXPECT_DOUBLE_EQ(back.ReadFloat("A", "F", 0), 2.5);
    EXPECT_EQ(back.ReadSection("A"), QStringList({"X", "F"}));
}
