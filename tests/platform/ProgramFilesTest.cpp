// Where the programs read and write their files: shipped files beside the
// executable are only read; what a program writes goes to the user's XDG
// folders, whatever the executable's folder allows.
#include "platform/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Put(const QString& Path, const QByteArray& Bytes)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Path.toStdString();
    f.write(Bytes);
}

// A program of its own (so nothing another test made is found) with the
// user's folders in a temporary HOME; its shipped files go beside the test
// program, which is where a program run from the build tree has them, and
// are removed afterwards.
class ProgramFiles : public ::testing::Test {
protected:
    QTemporaryDir Home;
    QString Identity = QStringLiteral("pftest%1").arg(QCoreApplication::applicationPid());
    QString Shipped;   // the program's shipped folder BIBO
    QByteArray SavedHome = qgetenv("HOME"), SavedData = qgetenv("XDG_DATA_HOME"),
               SavedConfig = qgetenv("XDG_CONFIG_HOME");

    void SetUp() override
    {
        ASSERT_TRUE(Home.isValid());
        qputenv("HOME", Home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (Home.path() + "/data").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (Home.path() + "/config").toLocal8Bit());
        SetProgramIdentity(Identity);
        Shipped = ProgramFolder() + Identity + "-BIBO";
    }
    void TearDown() override
    {
        QDir(Shipped).removeRecursively();
        QFile::remove(ProgramFolder() + Identity + ".DAT");
        qputenv("HOME", SavedHome);
        qputenv("XDG_DATA_HOME", SavedData);
        qputenv("XDG_CONFIG_HOME", SavedConfig);
        SetProgramIdentity(QStringLiteral("tavlo60"));
    }
    QString UserData() const { return Home.path() + "/data/" + Identity + "/"; }
    QString UserCopy() const { return UserData() + Identity + "-BIBO"; }
};

} // namespace

TEST_F(ProgramFiles, WrittenFilesGoToTheUsersFoldersNeverBesideTheProgram)
{
    const QString exe = QDir(QCoreApplication::applicationDirPath()).absolutePath() + "/";
    // The build tree is writable, and still nothing is written there.
    ASSERT_TRUE(QFileInfo(exe).isWritable());
    EXPECT_EQ(ProgramFolder(), exe);
    EXPECT_EQ(UserDataFolder(), UserData());
    EXPECT_EQ(UserConfigFolder(), Home.path() + "/config/" + Identity + "/");
    EXPECT_EQ(WritableDataFile("C_USER1.DAT"), UserData() + "C_USER1.DAT");
    EXPECT_TRUE(QFileInfo(UserData()).isDir());
    EXPECT_EQ(SettingsFile("X.INI"), UserConfigFolder() + "X.INI");
    EXPECT_TRUE(QFileInfo(UserConfigFolder()).isDir());
    // A name already there keeps its letter case.
    Put(UserConfigFolder() + "x.ini", "");
    EXPECT_EQ(SettingsFile("X.INI"), UserConfigFolder() + "x.ini");

    // Without the variables (or with relative ones, which are to be
    // ignored) the folders are under HOME.
    qunsetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(UserDataFolder(), Home.path() + "/.local/share/" + Identity + "/");
    EXPECT_EQ(UserConfigFolder(), Home.path() + "/.config/" + Identity + "/");
}

TEST_F(ProgramFiles, ReadingLooksInTheUsersFolderFirstThenAtTheShippedFiles)
{
    const QString name = Identity + ".DAT";
    EXPECT_EQ(FindDataFile(name), QString());
    Put(ProgramFolder() + name, "shipped");
    EXPECT_EQ(ReadAll(FindDataFile(name.toLower())), "shipped");
    Put(UserData() + name.toLower(), "user");
    EXPECT_EQ(ReadAll(FindDataFile(name)), "user");

    // The language file: the config folder, then the shipped folder.
    EXPECT_EQ(FindSettingsFile(name), ProgramFolder() + name);
    Put(UserConfigFolder() + name, "config");
    EXPECT_EQ(ReadAll(FindSettingsFile(name)), "config");
}

TEST_F(ProgramFiles, DocumentsStartInTheDocumentsFolderOrElseAtHome)
{
    EXPECT_EQ(DocumentsFolder(), Home.path() + "/");
    ASSERT_TRUE(QDir(Home.path()).mkdir("Documents"));
    EXPECT_EQ(DocumentsFolder(), Home.path() + "/Documents/");
}

TEST_F(ProgramFiles, ShippedFilesAreCopiedOnceAndTheUsersChangesStay)
{
    Put(Shipped + "/LIB1.LIB", "page 1");
    Put(Shipped + "/Fam/IC.LMK", "macro");
    Put(Shipped + "/USER/.keep", "");
    // An installed file may be read-only; its copy is the user's to edit.
    QFile::setPermissions(Shipped + "/LIB1.LIB", QFileDevice::ReadOwner | QFileDevice::ReadOther);

    const QString copy = UserCopyOfShippedFolder(Identity + "-bibo");
    EXPECT_EQ(copy, UserCopy()) << "the new copy takes the shipped folder's letter case";
    EXPECT_EQ(ReadAll(copy + "/LIB1.LIB"), "page 1");
    EXPECT_EQ(ReadAll(copy + "/Fam/IC.LMK"), "macro");
    EXPECT_TRUE(QFileInfo(copy + "/USER").isDir());
    EXPECT_TRUE(QFileInfo(copy + "/LIB1.LIB").isWritable());
    EXPECT_EQ(ReadAll(copy + "/" + ShippedListName), "Fam/IC.LMK\nLIB1.LIB\nUSER/.keep\n");

    // The user edits one page and deletes the macro; the program then ships
    // a changed first page and new pages, one of a name the user has taken.
    Put(copy + "/LIB1.LIB", "edited");
    ASSERT_TRUE(QFile::remove(copy + "/Fam/IC.LMK"));
    QFile::setPermissions(Shipped + "/LIB1.LIB", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Put(Shipped + "/LIB1.LIB", "page 1, new");
    Put(Shipped + "/LIB2.LIB", "page 2");
    Put(Shipped + "/lib3.lib", "page 3");
    Put(copy + "/LIB3.LIB", "the user's own page 3");

    EXPECT_EQ(UserCopyOfShippedFolder(Identity + "-BIBO"), copy);
    EXPECT_EQ(ReadAll(copy + "/LIB1.LIB"), "edited");
    EXPECT_FALSE(QFile::exists(copy + "/Fam/IC.LMK"));
    EXPECT_EQ(ReadAll(copy + "/LIB2.LIB"), "page 2");
    EXPECT_EQ(ReadAll(copy + "/LIB3.LIB"), "the user's own page 3");
    EXPECT_FALSE(QFile::exists(copy + "/lib3.lib")) << "a name there in another letter case is the same page";
    EXPECT_EQ(ReadAll(copy + "/" + ShippedListName), "Fam/IC.LMK\nLIB1.LIB\nLIB2.LIB\nUSER/.keep\nlib3.lib\n");

    // A damaged list costs at most pages the user removed.
    Put(copy + "/" + ShippedListName, QByteArray(MaxShippedListBytes + 1, 'x'));
    UserCopyOfShippedFolder(Identity + "-BIBO");
    EXPECT_EQ(ReadAll(copy + "/Fam/IC.LMK"), "macro");
    EXPECT_EQ(ReadAll(copy + "/LIB1.LIB"), "edited");
}

TEST_F(ProgramFiles, WithoutShippedFilesNothingIsMade)
{
    const QString copy = UserCopyOfShippedFolder(Identity + "-BIBO");
    EXPECT_EQ(copy, UserCopy());
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST_F(ProgramFiles, TheTestFolderStandsForEveryFolderButTheDocuments)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    const QByteArray var = Identity.toUpper().toLatin1() + "_DIR";
    qputenv(var.constData(), dir.path().toLocal8Bit());
    Put(folder + "BIBO/LIB1.LIB", "page");
    EXPECT_EQ(ProgramFolder(), folder);
    EXPECT_EQ(UserDataFolder(), folder);
    EXPECT_EQ(UserConfigFolder(), folder);
    EXPECT_EQ(SettingsFile("A.INI"), folder + "A.INI");
    EXPECT_EQ(WritableDataFile("B.DAT"), folder + "B.DAT");
    EXPECT_EQ(DocumentsFolder(), Home.path() + "/");
    // The shipped folder is the user's: nothing to copy, no list written.
    EXPECT_EQ(UserCopyOfShippedFolder("bibo"), folder + "BIBO");
    EXPECT_FALSE(QFile::exists(folder + "BIBO/" + ShippedListName));
    qunsetenv(var.constData());
}

TEST(ShippedList, WritesOneSortedPathALineAndReadsAnyBytes)
{
    EXPECT_EQ(ShippedListBytes({"b/x.lmk", "A.LIB", "a.lib"}), "A.LIB\na.lib\nb/x.lmk\n");
    EXPECT_EQ(ParseShippedList("A.LIB\r\n\n  b/x.lmk \n"), (QSet<QString>{"A.LIB", "b/x.lmk"}));
    EXPECT_EQ(ParseShippedList(QByteArray("a\0b\n", 4)).size(), 1);
    EXPECT_TRUE(ParseShippedList(QByteArray(MaxShippedListBytes + 1, '\n')).isEmpty());
    EXPECT_EQ(ParseShippedList(ShippedListBytes({"x y/z", "\xc3\xa4.lib"})), (QSet<QString>{"x y/z", "\xc3\xa4.lib"}));
}
