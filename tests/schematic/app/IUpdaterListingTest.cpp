// The updater's reading of a server listing, its size text, the
// signature's name and its settings.
#include "platform/IniFile.h"
#include "schematic/app/IUpdater.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Tests the updater's text handling without a server: listing lines, dates and sizes are fed in as
// literals. FindInstallerInListing gets the lines and a file name and fills a TListedInstaller,
// whose Size SizeInKB turns into display text. The same installer name yields the manifest and
// signature names. The settings test calls ReadUpdateServer first without an ini file, then with a
// temporary one, so defaults and overrides are compared in one place.
const QString kName = QStringLiteral("Tavlo60(Update).exe");
// The DOS form: date, two blanks, time, the size right-aligned so that it
// ends one blank before the name.
const QString kDosLine = QStringLiteral("01-15-08  03:22PM              5242880 Tavlo60(Update).exe");

// The date reads month first, so 01-15-08 is 15 January 2008, and 5242880 / 1024 gives exactly
// 5120 kB.
TEST(UpdaterListing, DosLineGivesDateAndSize)
{
    TListedInstaller f;
    ASSERT_TRUE(FindInstallerInListing({kDosLine}, kName, f));
    EXPECT_EQ(f.Date, QDate(2008, 1, 15));
    EXPECT_EQ(f.Size, 5242880);
    EXPECT_EQ(SizeInKB(f.Size), QStringLiteral("5120 kB"));
}

TEST(UpdaterListing, NameMatchingAndFirstLineWins)
{
    // The "_FR" stands between the closing parenthesis and ".exe", which breaks up the German name
    // as a substring.
    const QString fr = QStringLiteral("02-01-09  10:00AM              1000000 Tavlo60(Update)_FR.exe");
    const QString upper = QStringLiteral("03-04-10  10:00AM                 2048 TAVLO60(UPDATE).EXE");
    const QString later = QStringLiteral("05-06-11  10:00AM                 4096 tavlo60(update).exe");
    // One result is reused by the calls below, so its fields are checked only after a call that
    // returned true.
    TListedInstaller f;
    // The French installer's name does not contain the German one's.
    EXPECT_FALSE(FindInstallerInListing({fr}, kName, f));
    // The French line is passed over and the capitals match regardless of case. Size 2048 rather
    // than 4096 shows that the later match did not overwrite the first.
    ASSERT_TRUE(FindInstallerInListing({fr, upper, later}, kName, f));
    EXPECT_EQ(f.Date, QDate(2010, 3, 4));
    EXPECT_EQ(f.Size, 2048);
    // The name anywhere in the line; the signature's line never matches.
    const QString sig = QStringLiteral("03-04-10  10:00AM                   64 Tavlo60(Update).sig");
    EXPECT_FALSE(FindInstallerInListing({sig}, kName, f));
    // The ".bak" line still counts because it contains the whole installer name; its size column
    // ends just before that name.
    ASSERT_TRUE(FindInstallerInListing({sig, QStringLiteral("07-08-09  01:00PM                  123 Tavlo60(Update).exe.bak")},
                                       kName, f));
    EXPECT_EQ(f.Size, 123);
    // French looks for its own installer.
    ASSERT_TRUE(FindInstallerInListing({kDosLine, fr}, QStringLiteral("Tavlo60(Update)_FR.exe"), f));
    EXPECT_EQ(f.Date, QDate(2009, 2, 1));
}

TEST(UpdaterListing, YearIsTwoThousandPlus)
{
    TListedInstaller f;
    // Year 99 tells the two readings apart: a pivot to the last century would give 1999 here.
    ASSERT_TRUE(FindInstallerInListing({QStringLiteral("12-31-99  11:59PM                 1024 Tavlo60(Update).exe")}, kName, f));
    EXPECT_EQ(f.Date, QDate(2099, 12, 31));
}

// A first matching line that does not read counts as not found, even
// when a later line would read: only the first naming line is looked at.
TEST(UpdaterListing, UnreadableFirstMatchIsNotFound)
{
    // Each line contains the installer's name, so it is the one chosen, and then fails on its date
    // or size column. For instance, 99999999999 is above 2147483647, the largest 32-bit signed
    // value.
    const struct {
        const char* Line;
        const char* Why;
    } cases[] = {
        {"13-15-08  03:22PM              5242880 Tavlo60(Update).exe", "month 13"},
        {"02-30-08  03:22PM              5242880 Tavlo60(Update).exe", "30 February"},
        {"Jan 15 2008 03:22              5242880 Tavlo60(Update).exe", "no numeric date"},
        {"-1-15-08  03:22PM              5242880 Tavlo60(Update).exe", "a sign in the month"},
        {"01-15-08  03:22PM                <DIR> Tavlo60(Update).exe", "a folder"},
        {"01-15-08  03:22PM              -524288 Tavlo60(Update).exe", "a negative size"},
        {"01-15-08  03:22PM          99999999999 Tavlo60(Update).exe", "beyond an Integer"},
        {"01-15-08  03:22PM                      Tavlo60(Update).exe", "blanks where the size belongs"},
        {"01-15-08  03:22PM             52428x80 Tavlo60(Update).exe", "a letter in the size"},
        {"01-15-08 Tavlo60(Update).exe", "no size at all"},
        {"Tavlo60(Update).exe", "the name alone"},
    };
    // Readable by itself, and placed after the bad line: a search that went on past a failure
    // would return true and fail the test.
    const QString good = QStringLiteral("01-15-08  03:22PM                 1024 Tavlo60(Update).exe");
    for (const auto& c : cases) {
        TListedInstaller f;
        EXPECT_FALSE(FindInstallerInListing({QString::fromLatin1(c.Line), good}, kName, f)) << c.Why;
    }
    TListedInstaller f;
    // An empty listing and one naming only another file end the same way, as not found.
    EXPECT_FALSE(FindInstallerInListing({}, kName, f));
    EXPECT_FALSE(FindInstallerInListing({QStringLiteral("01-15-08  03:22PM       1024 other.exe")}, kName, f));
}

TEST(UpdaterListing, KilobytesRoundHalvesToEven)
{
    // The halves decide it: 512 is 0.5 and goes to 0, 1536 is 1.5 and goes to 2, 2560 is 2.5 and
    // goes down to 2, 3584 is 3.5 and goes up to 4. One byte over a half, 513, gives 1.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 kB"}, {511, "0 kB"}, {512, "0 kB"}, {513, "1 kB"}, {1536, "2 kB"},
        {2560, "2 kB"}, {3584, "4 kB"}, {5242880, "5120 kB"}, {0x7FFFFFFF, "2097152 kB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeInKB(bytes), QString::fromLatin1(text)) << bytes;
}

TEST(UpdaterListing, ManifestNamesReplaceTheExtension)
{
    EXPECT_EQ(ManifestName(kName), QStringLiteral("Tavlo60(Update).manifest"));
    EXPECT_EQ(ManifestSignatureName(kName), QStringLiteral("Tavlo60(Update).manifest.sig"));
    EXPECT_EQ(ManifestName(QStringLiteral("Tavlo60(Update)_FR.exe")), QStringLiteral("Tavlo60(Update)_FR.manifest"));
    // With no extension to replace, the new one is simply appended.
    EXPECT_EQ(ManifestName(QStringLiteral("setup")), QStringLiteral("setup.manifest"));
}

TEST(UpdaterSettings, AccountDefaultsAndOverrides)
{
    // A null ini file is allowed and yields the built-in account.
    const TUpdateServer d = ReadUpdateServer(nullptr);
    EXPECT_EQ(d.User, QStringLiteral("Software-Update"));
    EXPECT_EQ(d.Password, QStringLiteral("KELMIR71"));
    EXPECT_EQ(d.Port, 21);
    EXPECT_TRUE(d.CAFile.isEmpty());
    EXPECT_FALSE(d.Host.isEmpty());

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("TAVLO60.INI"));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Update]\r\nHost=ftp.example.org\r\nPort=2121\r\nUser=me\r\nPassword=secret\r\nCAFile=/etc/ca.pem\r\n");
    // QFile buffers its writes, so the file must be closed before the ini reader opens it by name.
    f.close();
    TIniFile ini(name);
    const TUpdateServer s = ReadUpdateServer(&ini);
    EXPECT_EQ(s.Host, QStringLiteral("ftp.example.org"));
    EXPECT_EQ(s.Port, 2121);
    EXPECT_EQ(s.User, QStringLiteral("me"));
    EXPECT_EQ(s.Password, QStringLiteral("secret"));
    EXPECT_EQ(s.CAFile, QStringLiteral("/etc/ca.pem"));

    // A port out of range falls back to FTP's own.
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("Update"), QStringLiteral("Port"), 70000));
    // 70000 is above 65535, the highest TCP port. The result is 21, not the 2121 read earlier from
    // the same file.
    EXPECT_EQ(ReadUpdateServer(&ini).Port, 21);
}

} // namespace
