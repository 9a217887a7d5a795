// TAVLO60.INI without a window: the bytes of a fresh file, every key read
// into its value and written back unchanged, the recent files, the library
// folders, and values from outside made usable.
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "schematic/app/TavloSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <climits>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Each test gets a fixture of its own, and so an empty temporary folder. No TAVLO60.INI exists
// until a test puts or writes one.
class TavloSettingsTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Path() const { return Dir.filePath(QStringLiteral("TAVLO60.INI")); }
    // Kept apart from Read because a gtest ASSERT can only stand in a function that returns void.
    // Truncate lets one test put several files in turn without bytes of a longer one staying
    // behind.
    void Put(const QByteArray& Bytes) const
    {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Bytes);
    }
    // A missing file and an empty one both come back as an empty array, so this can't tell them
    // apart.
    QByteArray FileBytes() const
    {
        QFile f(Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs the whole way in: the bytes go to disk, TIniFile reads them, and ReadTavloSettings
    // turns them into values. "/p/" stands for the program folder, which the folder settings take
    // when their key is absent.
    TTavloSettings Read(const QByteArray& Bytes) const
    {
        Put(Bytes);
        const TIniFile ini(Path());
        return ReadTavloSettings(ini, QStringLiteral("/p/"));
    }
};

// Each text gets its own CR LF. An empty text therefore gives the blank line that parts two
// sections.
QByteArray Lines(std::initializer_list<const char*> L)
{
    QByteArray out;
    for (const char* l : L) out += QByteArray(l) + "\r\n";
    return out;
}

// The five folder keys that hold "/p/" match the folder handed to ReadTavloSettings. Change one
// and the other has to follow, or the comparison of the fresh file fails.
const QByteArray kGeneralDefaults = Lines({"[General]", "WindowX=10", "WindowY=10", "WindowW=600", "WindowH=400",
                                           "WindowMax=1", "Lineale=1", "Kontrast=0", "Autospeichern=0",
                                           "AutospeichernMin=300000", "WinkelFang=450", "DrehWinkelFang=150",
                                           "RasterFang=1", "Gummiband=1", "AnschlussFang=1", "TextAntiAliasing=1",
                                           "TextoldStyle=0", "Bitmap_Verz=/p/", "VerzMerken=1", "FontMerken=1",
                                           "TVL_Verz=/p/", "Export_Verz=/p/", "Formblatt_Verz=/p/"});
const QByteArray kDefaultDefaults =
    Lines({"[Default]", "LD_C1=0", "LD_C2=255", "LD_Breite=2", "LD_Stil=0", "LD_Zweifarbig=0", "LD_StartStyle=0",
           "LD_EndStyle=0", "LD_PfeilGroesse=1", "FD_LC=0", "FD_FC=16777215", "FD_Breite=2", "FD_Stil=0",
           "FD_NoLine=0", "FD_NoFill=1"});

// Only the height differs between the five font defaults, so it is the one value passed in. The
// blank line between sections is added by the caller, which leaves none after the last section.
QByteArray FontSection(const char* Name, int Height)
{
    return "[" + QByteArray(Name) + "]\r\nName=Arial\r\nHeight=" + QByteArray::number(Height) +
           "\r\nBold=0\r\nItalic=0\r\nColor=0\r\n";
}

const QByteArray kFontDefaults = FontSection("Text-Default", 40) + "\r\n" + FontSection("TextRect-Default", 40) +
                                 "\r\n" + FontSection("TextKontakt-Default", 18) + "\r\n" +
                                 FontSection("TextWert-Default", 24) + "\r\n" + FontSection("TextBez-Default", 24);

TEST_F(TavloSettingsTest, FreshFileHoldsEveryKeyAtItsDefaultInWriteOrder)
{
    // Path() names a file that does not exist yet, so every value read here is a default.
    TTavloSettings s = ReadTavloSettings(TIniFile(Path()), QStringLiteral("/p/"));
    EXPECT_TRUE(s.WindowMax);
    EXPECT_EQ(s.WindowBounds, (TWindowBounds{10, 10, 600, 400}));
    EXPECT_EQ(s.AutospeichernMin, 300000);
    EXPECT_EQ(s.DrehWinkelFang, 150);
    EXPECT_TRUE(s.BiboDirs.empty());
    // The window puts its two standard folders in.
    s.BiboDirs = {{"Standard", QStringLiteral("/p/BIBO/")}, {"User", QStringLiteral("/p/BIBO/USER/")}};
    {
        TIniFile ini(Path());
        ASSERT_TRUE(WriteTavloSettings(ini, s));
    }
    // The comparison is byte for byte, so it fixes the order of sections and keys as well as the
    // values. There is no [MRU] section, because the list of recent files is empty.
    const QByteArray expected = kGeneralDefaults + "\r\n" +
                                Lines({"[BIBO]", "BIBONAME0=Standard", "BIBOPATH0=/p/BIBO/", "BIBONAME1=User",
                                       "BIBOPATH1=/p/BIBO/USER/", "BIBOEINTRAGAKTIV=0", "BIBOAKTIV=0",
                                       "BiboSpalten=2", "BiboHint=0", "BiboW=190"}) +
                                "\r\n" + kDefaultDefaults + "\r\n" + kFontDefaults;
    EXPECT_EQ(FileBytes(), expected);
}

// The order a file settles in once it has been written twice: the recent
// files and the library section are written anew, so they come last.
const QByteArray kEveryKeySet =
    Lines({"[General]", "WindowX=20", "WindowY=30", "WindowW=500", "WindowH=300", "WindowMax=0", "Lineale=0",
           "Kontrast=1", "Autospeichern=1", "AutospeichernMin=120000", "WinkelFang=150", "DrehWinkelFang=900",
           "RasterFang=0", "Gummiband=0", "AnschlussFang=0", "TextAntiAliasing=0", "TextoldStyle=1",
           "Bitmap_Verz=/bilder/", "VerzMerken=1", "FontMerken=1", "TVL_Verz=/plaene/", "Export_Verz=/export/",
           "Formblatt_Verz=/formen/", "", "[Default]", "LD_C1=255", "LD_C2=65280", "LD_Breite=7", "LD_Stil=3",
           "LD_Zweifarbig=1", "LD_StartStyle=4", "LD_EndStyle=10", "LD_PfeilGroesse=2", "FD_LC=16711680",
           "FD_FC=-16777201", "FD_Breite=5", "FD_Stil=7", "FD_NoLine=1", "FD_NoFill=0", "", "[Text-Default]",
           "Name=Gr\xF6\xDF" "e Schrift", "Height=55", "Bold=1", "Italic=0", "Color=255", "", "[TextRect-Default]",
           "Name=Courier New", "Height=41", "Bold=0", "Italic=1", "Color=1", "", "[TextKontakt-Default]",
           "Name=Arial", "Height=19", "Bold=1", "Italic=1", "Color=2", "", "[TextWert-Default]", "Name=Arial",
           "Height=25", "Bold=0", "Italic=0", "Color=3", "", "[TextBez-Default]", "Name=Arial", "Height=26",
           "Bold=0", "Italic=0", "Color=4", "", "[MRU]", "MRU0=/a/neu.tvl", "MRU1=/a/b.tvl", "MRU2=/a/c.tvl",
           "MRU3=/a/alt.tvl", "", "[BIBO]", "BIBONAME0=Eigene", "BIBOPATH0=/lib/eigene/", "BIBONAME1=Fremd",
           "BIBOPATH1=/lib/fremd/", "BIBOEINTRAGAKTIV=1", "BIBOAKTIV=3", "BiboSpalten=4", "BiboHint=1",
           "BiboW=250"});

TEST_F(TavloSettingsTest, EveryKeyReadAndWrittenBackUnchanged)
{
    // Nearly every value differs from its default, so a key that is skipped in reading shows up as
    // a wrong value instead of passing by chance.
    const TTavloSettings s = Read(kEveryKeySet);
    EXPECT_FALSE(s.WindowMax);
    EXPECT_EQ(s.WindowBounds, (TWindowBounds{20, 30, 500, 300}));
    EXPECT_FALSE(s.Lineale);
    EXPECT_TRUE(s.Kontrast);
    EXPECT_TRUE(s.Autospeichern);
    EXPECT_EQ(s.AutospeichernMin, 120000);
    EXPECT_EQ(s.TVL_Verz, QStringLiteral("/plaene/"));
    EXPECT_EQ(s.Bitmap_Verz, QStringLiteral("/bilder/"));
    EXPECT_EQ(s.Export_Verz, QStringLiteral("/export/"));
    EXPECT_EQ(s.Formblatt_Verz, QStringLiteral("/formen/"));
    EXPECT_EQ(s.WinkelFang, 150);
    EXPECT_EQ(s.DrehWinkelFang, 900);
    // One check for four switches: it fails as soon as any of them is read as true. All four
    // default to 1, and the file sets them to 0.
    EXPECT_FALSE(s.RasterFang || s.Gummiband || s.AnschlussFang || s.TextAntiAliasing);
    EXPECT_TRUE(s.TextOldStyle);   // read under "TextOldStyle"
    EXPECT_EQ(s.MRU, (QStringList{"/a/neu.tvl", "/a/b.tvl", "/a/c.tvl", "/a/alt.tvl"}));
    EXPECT_EQ(s.BiboDirs, (std::vector<TBiboDirSetting>{{"Eigene", "/lib/eigene/"}, {"Fremd", "/lib/fremd/"}}));
    EXPECT_EQ(s.BiboEintragAktiv, 1);
    EXPECT_EQ(s.BiboAktiv, 3);
    EXPECT_EQ(s.BiboSpalten, 4);
    EXPECT_TRUE(s.BiboHint);
    EXPECT_EQ(s.BiboW, 250);
    EXPECT_EQ(s.Line.C1, 255);
    EXPECT_EQ(s.Line.Stil, 3);
    EXPECT_EQ(s.Line.StartStyle, 4);
    EXPECT_EQ(s.Line.EndStyle, 10);
    EXPECT_EQ(s.Line.PfeilGroesse, 2);
    // Colours are kept as signed numbers. This one is FF00000F in 32 bits, and it must come back
    // as the same negative number to be written unchanged.
    EXPECT_EQ(s.Shape.FC, -16777201);
    EXPECT_EQ(s.Shape.Stil, 7);
    EXPECT_EQ(s.Shape.NoLine, 1);
    EXPECT_EQ(s.Shape.NoFill, 0);
    // Names stay in code-page bytes, one per character. The literal is split before the "e"
    // because a hex escape takes in every hex digit that follows, and "e" is one.
    EXPECT_EQ(s.Fonts[dfText].Name, "Gr\xF6\xDF" "e Schrift");
    EXPECT_EQ(s.Fonts[dfText].Height, 55);
    EXPECT_EQ(s.Fonts[dfTextRect].Italic, 1);
    EXPECT_EQ(s.Fonts[dfContact].Height, 19);
    EXPECT_EQ(s.Fonts[dfValue].Color, 3);
    EXPECT_EQ(s.Fonts[dfDesignator].Height, 26);

    {
        TIniFile ini(Path());
        ASSERT_TRUE(WriteTavloSettings(ini, s));
    }
    // Writing back has to give the same bytes, which also proves that the input already stands in
    // the order the writer settles on. A new key belongs in kEveryKeySet at the place where it is
    // written.
    EXPECT_EQ(FileBytes(), kEveryKeySet);
}

// Reading from the highest index down and putting each file on top gives the stored order: /d.tvl,
// then /c.tvl, nothing for index 1, then /a.tvl, which ends first. MRU7 lies outside the four
// places and is ignored. In the second list /a.tvl is read first and /A.TVL takes its place, so
// the spelling under index 0 wins.
TEST_F(TavloSettingsTest, RecentFilesReadFromThreeDownToZero)
{
    // Gaps are skipped; the entry under index 0 ends on top.
    const TTavloSettings s = Read(Lines({"[MRU]", "MRU3=/d.tvl", "MRU0=/a.tvl", "MRU2=/c.tvl", "MRU7=/x.tvl"}));
    EXPECT_EQ(s.MRU, (QStringList{"/a.tvl", "/c.tvl", "/d.tvl"}));
    // The same file twice (letter case ignored) is one entry.
    EXPECT_EQ(Read(Lines({"[MRU]", "MRU0=/A.TVL", "MRU1=/a.tvl"})).MRU, QStringList{"/A.TVL"});
}

TEST_F(TavloSettingsTest, RecentFileListKeepsFourMovesToTheTop)
{
    TRecentFiles l;
    // Five names go into a list of four. The newest stands first, and "/1", the oldest, falls off
    // the end.
    for (const char* n : {"/1", "/2", "/3", "/4", "/5"}) l.Add(QString::fromLatin1(n));
    EXPECT_EQ(l.Items(), (QStringList{"/5", "/4", "/3", "/2"}));
    // A file already in the list moves to the top. The others keep their order and nothing is
    // pushed out.
    l.Add(QStringLiteral("/3"));
    EXPECT_EQ(l.Items(), (QStringList{"/3", "/5", "/4", "/2"}));
    l.Add(QStringLiteral("/A/B.TVL"));
    // Names are compared without regard to case, but the newest spelling is the one kept. "/2" was
    // lost one step earlier, when "/A/B.TVL" came in as a fifth name.
    l.Add(QStringLiteral("/a/b.tvl"));
    EXPECT_EQ(l.Items(), (QStringList{"/a/b.tvl", "/3", "/5", "/4"}));
    l.Remove(QStringLiteral("/5"));
    EXPECT_EQ(l.Items(), (QStringList{"/a/b.tvl", "/3", "/4"}));
    EXPECT_EQ(TRecentFiles::Caption(QStringLiteral("/short.tvl")), QStringLiteral("/short.tvl"));
    const QString longName = QStringLiteral("/home/user/projects/amplifier/stage.tvl");
    // The long name has 39 characters. Over the limit the end is kept, since that holds the file
    // name: three dots and the last 27 characters make 30.
    EXPECT_EQ(TRecentFiles::Caption(longName), QStringLiteral("...") + longName.right(27));
    EXPECT_EQ(TRecentFiles::Caption(longName).size(), 30);
}

TEST_F(TavloSettingsTest, LibraryFoldersStopAtTheFirstMissingPair)
{
    // Pair 0 is complete. Pair 1 has a name but no path, so reading ends there, and pair 2 is not
    // taken although both its keys exist. Folders therefore have to be numbered without gaps.
    const TTavloSettings s = Read(Lines({"[BIBO]", "BIBONAME0=Ein sehr langer Name einer Bibliothek", "BIBOPATH0=/l0/",
                                         "BIBONAME1=Zwei", "BIBOPATH2=/l2/", "BIBONAME2=Drei"}));
    ASSERT_EQ(s.BiboDirs.size(), 1u);
    EXPECT_EQ(s.BiboDirs[0].Name, "Ein sehr langer Name einer Bib");   // 30 characters
    EXPECT_EQ(s.BiboDirs[0].Path, QStringLiteral("/l0/"));
}

TEST_F(TavloSettingsTest, OutsideValuesBecomeUsable)
{
    // Two kinds of repair are covered. Numbers out of range move to the nearest limit: columns
    // stay within 1 to 10, and a save interval below 1000 becomes 1000. An interval of 0 is kept,
    // and a negative one becomes 0. Text that is no number, such as "abc", gives the default, here
    // 450.
    struct Case { const char* Line; int TTavloSettings::*Field; int Expected; } ints[] = {
        {"[General]\r\nAutospeichernMin=0", &TTavloSettings::AutospeichernMin, 0},
        {"[General]\r\nAutospeichernMin=-5", &TTavloSettings::AutospeichernMin, 0},
        {"[General]\r\nAutospeichernMin=500", &TTavloSettings::AutospeichernMin, 1000},
        {"[General]\r\nAutospeichernMin=1000", &TTavloSettings::AutospeichernMin, 1000},
        {"[BIBO]\r\nBiboSpalten=0", &TTavloSettings::BiboSpalten, 1},
        {"[BIBO]\r\nBiboSpalten=-3", &TTavloSettings::BiboSpalten, 1},
        {"[BIBO]\r\nBiboSpalten=11", &TTavloSettings::BiboSpalten, 10},
        {"[BIBO]\r\nBiboSpalten=10", &TTavloSettings::BiboSpalten, 10},
        {"[General]\r\nWinkelFang=abc", &TTavloSettings::WinkelFang, 450},
    };
    for (const Case& c : ints) EXPECT_EQ(Read(QByteArray(c.Line) + "\r\n").*c.Field, c.Expected) << c.Line;

    // Style indices the drawing does not know take their defaults.
    const TTavloSettings bad = Read(Lines({"[Default]", "LD_Stil=7", "LD_StartStyle=11", "LD_EndStyle=-1",
                                           "LD_PfeilGroesse=3", "FD_Stil=8"}));
    // A bad style index is not moved to the nearest valid one, unlike the numbers above. An arrow
    // size of 3 gives the default 1, not the highest valid size 2.
    EXPECT_EQ(bad.Line.Stil, 0);
    EXPECT_EQ(bad.Line.StartStyle, 0);
    EXPECT_EQ(bad.Line.EndStyle, 0);
    EXPECT_EQ(bad.Line.PfeilGroesse, 1);
    EXPECT_EQ(bad.Shape.Stil, 0);
    // The counterpart: 6, 10 and 7 are the last valid indices, one below the values refused above.
    // Arrow size 0 differs from its default 1, so it also shows that a stored 0 is not mistaken
    // for a missing value.
    const TTavloSettings edge = Read(Lines({"[Default]", "LD_Stil=6", "LD_StartStyle=10", "LD_PfeilGroesse=0", "FD_Stil=7"}));
    EXPECT_EQ(edge.Line.Stil, 6);
    EXPECT_EQ(edge.Line.StartStyle, 10);
    EXPECT_EQ(edge.Line.PfeilGroesse, 0);
    EXPECT_EQ(edge.Shape.Stil, 7);

    // Font names are cut to 255 characters.
    const TTavloSettings font = Read("[Text-Default]\r\nName=" + QByteArray(300, 'n') + "\r\n");
    EXPECT_EQ(font.Fonts[dfText].Name, std::string(255, 'n'));
}

TEST_F(TavloSettingsTest, WindowBoundsOutOfSightGiveTheDefaults)
{
    // The screens stand side by side, covering x from 0 to 2879. The first is 1000 high and the
    // second 1024, so a window starting at y = 1024 is below both.
    const QList<QRect> screens = {QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)};
    const TWindowBounds fallback{10, 10, 600, 400};
    // A window is kept when some part of it overlaps a screen. At -590, -390 with 600 x 400, a
    // corner of 10 x 10 is left in view. At x = -600 the last column is -1, which only touches the
    // screen's edge and does not count. For the row full of INT_MAX the right edge does not fit in
    // an int, so the test also guards the arithmetic.
    struct Case { TWindowBounds Stored; bool Kept; } cases[] = {
        {{100, 50, 800, 600}, true},
        {{2000, 500, 300, 200}, true},          // on the second screen
        {{-590, -390, 600, 400}, true},         // a corner still shows
        {{-600, 10, 600, 400}, false},          // just left of the screens
        {{3000, 10, 600, 400}, false},
        {{10, 1024, 600, 400}, false},
        {{10, 10, 0, 400}, false},
        {{10, 10, 600, -1}, false},
        {{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, false},
        {{-5, 0, INT_MAX, 10}, true},           // the sum leaves 32 bits
    };
    // Bounds are taken whole or not at all: a window out of sight gets all four default values and
    // is not just moved back.
    for (const Case& c : cases)
        EXPECT_EQ(UsableWindowBounds(c.Stored, screens), c.Kept ? c.Stored : fallback)
            << c.Stored.X << "," << c.Stored.Y << " " << c.Stored.W << "x" << c.Stored.H;
}

TEST_F(TavloSettingsTest, FoldersAndFontsAtOnce)
{
    // One folder key already exists with another value. It must be replaced in its place, and the
    // two missing keys join the same section.
    Put(Lines({"[General]", "TVL_Verz=/alt/"}));
    TIniFile ini(Path());
    ASSERT_TRUE(WriteFolderSettings(ini, QStringLiteral("/t/"), QStringLiteral("/e/"), QStringLiteral("/f/")));
    // The file is read while ini is still alive, so the write has to be on disk by the time the
    // function returns.
    EXPECT_EQ(FileBytes(), Lines({"[General]", "TVL_Verz=/t/", "Export_Verz=/e/", "Formblatt_Verz=/f/"}));
    // Only the fonts are taken from these defaults, so the folder passed in can be empty.
    std::array<TDefaultFont, DefaultFontCount> fonts = TTavloSettings::Defaults(QString()).Fonts;
    ASSERT_TRUE(WriteFontSettings(ini, fonts));
    // The second write adds the font sections and leaves the folder keys as they were. The empty
    // text at the end of the list is the blank line before the first font section.
    EXPECT_EQ(FileBytes(), Lines({"[General]", "TVL_Verz=/t/", "Export_Verz=/e/", "Formblatt_Verz=/f/", ""}) +
                               kFontDefaults);
}

TEST_F(TavloSettingsTest, UnwritableFileKeptAndReportedOnce)
{
    // Created before anything can fail, so that the message is recorded here and can be counted.
    TScriptedMessages messages;
    const QString bad = Dir.filePath(QStringLiteral("no/such/folder/TAVLO60.INI"));
    {
        // The inner block ends the life of ini before the messages are counted. A second message
        // given while it is destroyed would be counted as well.
        TIniFile ini(bad);
        ini.MessageTitle = QStringLiteral("Tavlo");
        ini.MessageLanguage = 1;
        EXPECT_FALSE(WriteTavloSettings(ini, TTavloSettings::Defaults(QStringLiteral("/p/"))));
    }
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("The file \"%1\" can not be written.").arg(bad));
    EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Tavlo"));
    EXPECT_EQ(messages.Shown()[0].Type, mtInformation);
}

} // namespace
