/*
 * Checks how the language number (0 German, 1 English, 2 French) is read from SPRACHE.INI, chosen
 * from the locale when there is no file, and applied to Qt's own texts. The tests write small
 * files into temporary directories and read them back, either by naming the directory or through
 * the environment variable TAVLO60_DIR. That variable and the installed Qt translations belong to
 * the whole process, so the tests that change them unset the variable or switch to English at
 * their end.
 */
#include "common/FileProbes.h"
#include "shared/Language.h"

#include <QCoreApplication>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Opening with WriteOnly empties an existing file, so each call replaces the previous contents.
// The file is closed when f goes out of scope, so the text is on disk before a reader looks.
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
    // The value is valid but stands under another section, so it must not count.
    WriteIni(dir.path(), "SPRACHE.INI", "[Other]\r\nSprache=1\r\n");
    EXPECT_EQ(ReadLanguageFrom(dir.path()), 0);
}

TEST(Language, FileNameMatchesWithoutRegardToCase)
{
    QTemporaryDir dir;
    // On a case-sensitive file system an exact lookup of SPRACHE.INI would miss this name. The
    // text also ends its lines with a bare line feed.
    WriteIni(dir.path(), "sprache.ini", "[Sprache]\nSprache=1\n");
    EXPECT_EQ(ReadLanguageFrom(dir.path()), 1);
    qputenv("TAVLO60_DIR", dir.path().toLocal8Bit());
    EXPECT_EQ(ReadLanguage(), 1);
    qunsetenv("TAVLO60_DIR");
}

// Qt's own texts follow the language byte; each call replaces the last.
TEST(Language, QtsOwnTextsFollowTheLanguageByte)
{
    if (!QtTranslationsFound()) GTEST_SKIP() << "Qt's translations are not installed";
    const struct {
        int Language;
        const char* Yes;
        const char* Cancel;
    } cases[] = {{0, "&Ja", "Abbrechen"}, {2, "&Oui", "Annuler"}, {1, "&Yes", "Cancel"}, {0, "&Ja", "Abbrechen"}};
    // German comes first and again last, and English follows French, so texts left over from an
    // earlier round would be noticed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        EXPECT_TRUE(InstallQtTranslations(c.Language));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8(c.Yes));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.Cancel));
    }
    InstallQtTranslations(1);
}

TEST(Language, TheLocaleChoosesTheLanguageOfEachProgram)
{
    const struct {
        const char* Locale;
        // Schematic is the result for a program with three languages, Layout for one with two.
        // French gives 2 in the first and 1 in the second; Italian and "C" fall back to 0 in both.
        int Schematic;
        int Layout;
    } cases[] = {{"en_US", 1, 1}, {"en_GB", 1, 1}, {"fr_FR", 2, 1}, {"fr_CA", 2, 1},
                 {"de_DE", 0, 0}, {"de_AT", 0, 0}, {"it_IT", 0, 0}, {"C", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Locale);
        const QLocale locale(QString::fromLatin1(c.Locale));
        EXPECT_EQ(LanguageForLocale(locale, TLanguages::GermanEnglishFrench), c.Schematic);
        EXPECT_EQ(LanguageForLocale(locale, TLanguages::GermanEnglish), c.Layout);
    }
}

// The first start writes the language it chose where the reader looks; a
// file that is there wins over the locale.
TEST(Language, FirstStartWritesTheLocalesLanguage)
{
    QTemporaryDir dir;
    qputenv("TAVLO60_DIR", dir.path().toLocal8Bit());
    EXPECT_EQ(ReadLanguage(TLanguages::GermanEnglishFrench, QLocale(QStringLiteral("fr_FR"))), 2);
    QFile f(dir.path() + "/SPRACHE.INI");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[Sprache]\r\nSprache=2\r\n"));
    f.close();
    // The locale alone would give 1; the answer 2 comes from the file written by the call before.
    EXPECT_EQ(ReadLanguage(TLanguages::GermanEnglishFrench, QLocale(QStringLiteral("en_US"))), 2);

    WriteIni(dir.path(), "SPRACHE.INI", "[Sprache]\r\nSprache=0\r\n");
    // A stored 0 must be told apart from a missing file, or this locale would turn it into 1.
    EXPECT_EQ(ReadLanguage(TLanguages::GermanEnglishFrench, QLocale(QStringLiteral("en_US"))), 0);

    // A fresh directory is needed, as the first one already holds a file that would win. French is
    // not offered here, so the French locale gives 1, and that is what gets written.
    QTemporaryDir other;
    qputenv("TAVLO60_DIR", other.path().toLocal8Bit());
    EXPECT_EQ(ReadLanguage(TLanguages::GermanEnglish, QLocale(QStringLiteral("fr_FR"))), 1);
    QFile g(other.path() + "/SPRACHE.INI");
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), QByteArray("[Sprache]\r\nSprache=1\r\n"));
    qunsetenv("TAVLO60_DIR");
}
