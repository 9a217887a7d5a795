#include "shared/Language.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
void WriteIni(const QString& Dir, const char* Name, const QByteArray& Text)
{
    QFile f(Dir + "/" + Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Text);
}
} // namespace

TEST(Language, ReadsTheLanguageByteAndFallsBackToGerman)
{
    QTemporaryDir dir;
    EXPECT_EQ(ReadLanguageFrom(dir.path()), 0);   // no file
    WriteIni(dir.path(), "SPRACHE.INI", "[Sprache]\r\nSprache=1\r\n");
    EXPECT_EQ(ReadLanguageFrom(dir.path()), 1);
    WriteIni(dir.path(), "SPRACHE.INI", "[Sprache]\r\nSprache=2\r\n");
    EXPECT_EQ(ReadLanguageFrom(dir.path()), 2);
    // Out-of-range values would index past every text table.
    WriteIni(dir.path(), "SPRACHE.INI", "[Sprache]\r\nSprache=7\r\n");
    EXPECT_EQ(ReadLanguageFrom(dir.path()), 0);
    WriteIni(dir.path(), "SPRACHE.INI", "[Sprache]\r\nSprache=-1\r\n");
    EXPECT_EQ(ReadLanguageFrom(dir.path()), 0);
    WriteIni(dir.path(), "SPRACHE.INI", "[Other]\r\nSprache=1\r\n");
    EXPECT_EQ(ReadLanguageFrom(dir.path()), 0);
}

TEST(Language, FileNameMatchesWithoutRegardToCase)
{
    QTemporaryDir dir;
    WriteIni(dir.path(), "sprache.ini", "[Sprache]\nSprache=1\n");
    EXPECT_EQ(ReadLanguageFrom(dir.path()), 1);
    qputenv("TAVLO60_DIR", dir.path().toLocal8Bit());
    EXPECT_EQ(ReadLanguage(), 1);
    qunsetenv("TAVLO60_DIR");
}
