// The main window's document file: what each save writes and changes,
// opening, appending, form sheets, library pages, and refused files that
// leave the window as it was. Message boxes are answered by script.
#include "common/FileProbes.h"
#include "common/TestSupport.h"
#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "platform/ProgramFiles.h"
#include "schematic/app/Bibo.h"
#include "schematic/app/Form1.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Text.h"
#include "schematic/sheet/DocumentFile.h"
#include "shared/widgets/ScrollBoxEx.h"
#include "shared/widgets/TabSet.h"
#include "DenseSheet.h"
#include "SheetFileHelpers.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QToolButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include <sys/stat.h>

using namespace tavlo;

namespace {

// Shared setup for the tests below. Each test gets its own temporary directory, and the program
// globals that a save or load changes are put back afterwards, because they live outside TForm1
// and survive the window.
class Form1Document : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    void SetUp() override
    {
        // Identity and environment variable are set here so that they are in place before a test
        // body constructs its first TForm1.
        SetProgramIdentity(QStringLiteral("tavlo60"));
        qputenv("TAVLO60_DIR", Dir.path().toLocal8Bit());
    }
    void TearDown() override
    {
        // Without these resets a later test in the same process would start with the previous
        // test's directories, file name or modified flag, and checks such as DocumentModified
        // being 0 would depend on test order.
        qunsetenv("TAVLO60_DIR");
        Language = 0;
        DocumentModified = 0;
        ComponentsWithPageNumber = 0;
        DocumentFileName.clear();
        DocumentDir.clear();
        FormSheetDir.clear();
    }
    QString Path(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)); }
};

// Appends a component whose symbol is a single line from (0,0) to (0,100). Number 4 is
// deliberately not zero: the library page test relies on it to see that the number comes back as
// 0.
void AddComponent(TSheet& S)
{
    auto b = std::make_unique<TBauteil>();
    auto line = std::make_unique<TPolyline>();
    line->Points.Add(TFloatPoint(0, 0));
    line->Points.Add(TFloatPoint(0, 100));
    b->Symbol->Children.push_back(std::move(line));
    b->Prefix = "R";
    b->AutoNumber = 1;
    b->SetNumber(4);
    // Hooks go in while b still owns the component; after the move below, b is null.
    S.InstallHooks(b.get());
    S.Elements.push_back(std::move(b));
}

std::vector<std::string> Names(const TForm1& F)
{
    std::vector<std::string> n;
    for (const TEditor* s : F.Sheets) n.push_back(s->SheetName);
    return n;
}

// Scroll positions and zoom of the record at Offset, which the view sets.
QByteArray MaskView(QByteArray B, qsizetype RecordAt)
{
    // Offset 45 is the 31 name bytes, two 4-byte sizes, 2 bytes and one more 4-byte value: 31 + 8
    // + 2 + 4. The next 12 bytes depend on the view, so they are zeroed before comparing. B is a
    // copy, so the caller's bytes stay as they were.
    B.replace(RecordAt + 45, 12, QByteArray(12, '\0'));
    return B;
}

// Compares a fresh document byte by byte, then runs the save kinds in turn to separate their side
// effects. The steps build on each other: the undo snapshot and modified flag set in the middle
// must survive until the last full save clears them.
TEST_F(Form1Document, NewDocumentSavedAtOnceAndWhatEachSaveChanges)
{
    TForm1 f;
    const QString name = Path("Neu.TVL");
    // The three flags choose the kind of file: the first is a library page, the second a single
    // sheet, the third a form sheet. All false writes the whole document. LoadDocumentFile takes
    // them in the same order, with the second meaning append.
    ASSERT_TRUE(f.SaveDocumentFile(name, false, false, false));
    // Header, no variables, two option bytes, active 0, last 0, the empty
    // A4 landscape sheet: 210 before 297, element count -1, magnet lines
    // -1 and -1, the origin.
    QByteArray name31(31, '\0');
    // The name field has a fixed 31 bytes: a length byte, here 11 for "Neues Blatt", then the
    // characters, with zeros filling the rest.
    name31[0] = 11;
    name31.replace(1, 11, "Neues Blatt");
    // The sheet record starts at offset 25: 11 header bytes (length 7, seven characters, three
    // zeros), 4 for the variables, 2 option bytes, then 4 each for the active and last sheet
    // index. Counts are stored as last index, so one sheet gives 0 and no elements give -1.
    const QByteArray want = Bytes({7}) + "TAVLO62" + Bytes({0, 0, 0}) + LE32(0) + Bytes({0, 0}) + LE32(0) + LE32(0) +
                            name31 + LE32(210) + LE32(297) + Bytes({2, 0}) + LE32(10) + QByteArray(12, '\0') +
                            LE32(-1) + LE32(-1) + LE32(-1) + LEFloat(0) + LEFloat(0);
    EXPECT_EQ(Hex(MaskView(FileBytes(name), 25)), Hex(want));
    EXPECT_EQ(DocumentDir, Dir.path() + "/");

    // A document save clears every sheet's undo and the modified flag.
    AddDot(f.CurrentSheet, 5, true);
    f.CurrentSheet->PushUndo();
    DocumentModified = 1;
    const QString sub = Path("Unter Ordner");
    // The folder has to exist first, since a save into a missing folder fails, as the next test
    // shows.
    QDir().mkpath(sub);
    ASSERT_TRUE(f.SaveDocumentFile(sub + "/Blatt.BLT", false, true, false));
    ASSERT_TRUE(f.SaveDocumentFile(sub + "/Form.FRQ", false, false, true));
    // A single sheet or a form sheet clears neither.
    EXPECT_EQ(f.CurrentSheet->UndoSnapshots.size(), 1u);
    // The flag stays set because the document itself has not been written yet, although both saves
    // did move their remembered directories.
    EXPECT_EQ(DocumentModified, 1);
    EXPECT_EQ(DocumentDir, sub + "/");
    EXPECT_EQ(FormSheetDir, sub + "/");
    // A form sheet begins with the number -62 where a document has its length byte and tag.
    EXPECT_EQ(FileBytes(sub + "/Form.FRQ").left(8), LE32(-62) + LE32(0));

    // The autosave's copy: the document's bytes, nothing else changes.
    ASSERT_TRUE(f.SaveDocumentCopy(Path("Neu.BAK")));
    EXPECT_EQ(f.CurrentSheet->UndoSnapshots.size(), 1u);
    EXPECT_EQ(DocumentModified, 1);
    // The copy went to the top directory, so a DocumentDir still naming the subfolder proves that
    // the copy did not touch it.
    EXPECT_EQ(DocumentDir, sub + "/");

    ASSERT_TRUE(f.SaveDocumentFile(name, false, false, false));
    // No masking is needed here: both files come from the same window with nothing changed in
    // between, so even the view bytes must agree.
    EXPECT_EQ(FileBytes(name), FileBytes(Path("Neu.BAK")));
    EXPECT_TRUE(f.CurrentSheet->UndoSnapshots.empty());
    EXPECT_EQ(DocumentModified, 0);
    EXPECT_FALSE(f.TB_Undo->isEnabled());
    EXPECT_EQ(DocumentDir, Dir.path() + "/");
}

// Provokes two failures, a write that hits a size limit and a folder that does not exist, and
// checks that neither loses the old file, the undo history or the modified flag.
TEST_F(Form1Document, FailedSaveKeepsFileUndoAndModified)
{
    TForm1 f;
    const QString name = Path("Plan.tvl");
    WriteFile(name, "the old file");
    AddDot(f.CurrentSheet, 5);
    f.CurrentSheet->PushUndo();
    DocumentModified = 1;
    DocumentDir = "/before/";
    TScriptedMessages msgs;
    {
        // An empty document already takes 102 bytes, 25 before the record and 77 in it, so a limit
        // of 16 is sure to stop the write. The block ends the limit before anything else is
        // written.
        TFileSizeLimit limit(16);
        EXPECT_FALSE(f.SaveDocumentFile(name, false, false, false));
    }
    const QString missing = Path("no folder") + "/Plan.tvl";
    EXPECT_FALSE(f.SaveDocumentFile(missing, false, false, false));
    ASSERT_EQ(msgs.Shown().size(), 2u);
    // The message names the system's reason on its second line.
    EXPECT_EQ(msgs.Shown()[0].Text, QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.\n").arg(name) +
                                        QString::fromLocal8Bit(std::strerror(EFBIG)));
    // Only the start is compared, so the system's reason for the missing folder is left open here.
    EXPECT_TRUE(msgs.Shown()[1].Text.startsWith(
        QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.\n").arg(missing)));
    EXPECT_EQ(msgs.Shown()[1].Type, mtError);
    // The old contents must survive a write that broke off part way, so a save may not empty the
    // target before the new bytes are completely written.
    EXPECT_EQ(FileBytes(name), "the old file");
    EXPECT_EQ(f.CurrentSheet->UndoSnapshots.size(), 1u);
    EXPECT_EQ(DocumentModified, 1);
    EXPECT_EQ(DocumentDir, "/before/");
}

// Saves two sheets from one window and reads them into a second, so that what is checked must have
// travelled through the file. A third window then opens the same file through its command line.
TEST_F(Form1Document, TwoSheetDocumentOpensWithItsTabsOptionsAndVariables)
{
    // The space in the name matters for the command line part at the end, where it splits the path
    // into two arguments.
    const QString name = Path("Zwei Blaetter.TVL");
    {
        TForm1 f;
        f.CurrentSheet->SheetName = "Eingang";
        AddComponent(*f.CurrentSheet);
        // AddSheet also makes the new sheet current, so the dot and the grid below belong to
        // "Ausgang", and the file is saved with the second sheet active.
        f.AddSheet("Ausgang");
        AddDot(f.CurrentSheet, 10);
        f.CurrentSheet->GridSize = 25;
        f.UserVariables.Rows = {{"Projekt", "Netzteil"}};
        ComponentsWithPageNumber = 1;
        f.BlaetterNumerieren->setChecked(true);
        ASSERT_TRUE(f.SaveDocumentFile(name, false, false, false));
        // The option is a global, so it is cleared after saving; the 1 expected later can then
        // only come from the file.
        ComponentsWithPageNumber = 0;
    }
    TForm1 g;
    DocumentModified = 0;
    ASSERT_TRUE(g.LoadDocumentFile(name, false, false, false));
    EXPECT_EQ(Names(g), (std::vector<std::string>{"Eingang", "Ausgang"}));
    EXPECT_EQ(g.Blatt_Tabs->tabText(0), QStringLiteral("1: Eingang"));
    EXPECT_EQ(g.TabIndex(), 1);
    EXPECT_EQ(g.CurrentSheet, g.Sheets[1]);
    EXPECT_EQ(g.ScrollBox_Editor->widget(), g.Sheets[1]);
    // The grid is held in tenths of a millimetre: 25 is shown as 2.5 mm.
    EXPECT_EQ(g.L_Raster->text(), QStringLiteral("Raster: 2.5 mm"));
    EXPECT_EQ(g.Sheets[0]->Elements.size(), 1u);
    EXPECT_EQ(ComponentsWithPageNumber, 1);
    EXPECT_TRUE(g.PageNoBauteile->isChecked());
    EXPECT_TRUE(g.BlaetterNumerieren->isChecked());
    EXPECT_EQ(g.UserVariables.Rows, (std::vector<TUserVariableRow>{{"Projekt", "Netzteil"}}));
    for (const TEditor* s : g.Sheets) EXPECT_TRUE(s->UndoSnapshots.empty());
    EXPECT_EQ(DocumentModified, 0);
    EXPECT_EQ(DocumentDir, Dir.path() + "/");
    // After a load the loading state must be back at rest: the version at 62, Loading at 0 and
    // both indexes at -1.
    EXPECT_EQ(std::tuple(SchematicFileVersion, g.Loading, g.LoadingLastIndex, g.LoadingSheetIndex),
              std::tuple(62, Byte(0), -1, -1));
    // isVisibleTo asks whether the scroll box would show if the window did, so the window need not
    // be on screen.
    EXPECT_TRUE(g.ScrollBox_Editor->isVisibleTo(&g));

    // From the command line: the name keeps its letter case.
    TForm1 h;
    // The shell would split the unquoted path at its space; OpenFromCommandLine has to join the
    // parts with a space again to find the file.
    h.CommandLine = {Dir.path() + "/Zwei", "Blaetter.TVL"};
    h.OpenFromCommandLine();
    EXPECT_EQ(h.Sheets.size(), 2u);
    EXPECT_EQ(DocumentFileName, name);
    EXPECT_TRUE(h.windowTitle().endsWith(" - [" + name + "]"));
}

// Sends a foreign text file and a truncated document through opening, appending, form sheet,
// library page and command line, and expects one message for each refusal and no other effect.
TEST_F(Form1Document, RefusedFilesLeaveTheWindowAsItWas)
{
    const QString foreign = Path("Brief.txt");
    WriteFile(foreign, "Sehr geehrte Damen und Herren,");
    const QString good = Path("Gut.tvl");
    {
        TForm1 f;
        AddDot(f.CurrentSheet, 1);
        ASSERT_TRUE(f.SaveDocumentFile(good, false, false, false));
    }
    const QString cut = Path("Kurz.tvl");
    // Dropping the last 3 bytes leaves the header whole, so this file passes as a Tavlo file and
    // is refused as damaged, not as foreign.
    WriteFile(cut, FileBytes(good).chopped(3));

    TForm1 f;
    // These values differ from what an empty window or a successful load would leave, so any
    // partial change shows. The title is refreshed and recorded only after the file name is set.
    f.UserVariables.Rows = {{"a", "1"}};
    DocumentDir = "/vorher/";
    DocumentFileName = "/alt/Plan.tvl";
    f.UpdateTitleBar();
    const QString title = f.windowTitle();
    TScriptedMessages msgs;
    for (bool append : {false, true}) {
        EXPECT_FALSE(f.LoadDocumentFile(foreign, false, append, false));
        EXPECT_FALSE(f.LoadDocumentFile(cut, false, append, false));
    }
    EXPECT_FALSE(f.LoadDocumentFile(foreign, false, false, true));
    EXPECT_FALSE(f.LoadLibraryPage(foreign));
    f.CommandLine = {foreign};
    f.OpenFromCommandLine();
    // Two files times two modes make 4 messages; the form sheet, the library page and the command
    // line add one each.
    ASSERT_EQ(msgs.Shown().size(), 7u);
    EXPECT_EQ(msgs.Shown()[0].Text, QStringLiteral("Brief.txt ist keine Tavlo Datei"));
    EXPECT_EQ(msgs.Shown()[0].Type, mtError);
    EXPECT_EQ(msgs.Shown()[1].Text, ContainerDamagedText(cut, 0));
    // No fallback sheet, nothing else touched.
    EXPECT_EQ(Names(f), std::vector<std::string>{"Neues Blatt"});
    EXPECT_EQ(f.UserVariables.Rows, (std::vector<TUserVariableRow>{{"a", "1"}}));
    EXPECT_EQ(DocumentFileName, "/alt/Plan.tvl");
    EXPECT_EQ(f.windowTitle(), title);
    EXPECT_EQ(DocumentModified, 0);
    EXPECT_EQ(DocumentDir, "/vorher/");
    EXPECT_EQ(std::tuple(SchematicFileVersion, f.Loading, f.LoadingLastIndex), std::tuple(62, Byte(0), -1));
    // An override cursor set during a load must also be taken back on the refusing paths, or the
    // whole application would keep it.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Files of 1.5 GB (holes, no disk) are judged by their first bytes and
// never read whole: one without the product tag is no Tavlo file, one with
// it (and any form sheet, which carries no tag) is larger than Tavlo opens.
TEST_F(Form1Document, HugeFilesAreRefusedFromTheirHeader)
{
    constexpr qint64 huge = qint64{3} << 29;
    const QString zeros = Path("Nullen.TVL");
    const QString tagged = Path("Riesig.TVL");
    const QString form = Path("Riesig.FRQ");
    ASSERT_TRUE(MakeSparseFile(zeros, QByteArray(), huge));
    ASSERT_TRUE(MakeSparseFile(tagged, QByteArray("\x07TAVLO62"), huge));
    ASSERT_TRUE(MakeSparseFile(form, QByteArray(), huge));
    TForm1 f;
    AddDot(f.CurrentSheet, 1);
    const qint64 before = BytesReadSoFar();
    TScriptedMessages msgs;
    EXPECT_FALSE(f.LoadDocumentFile(zeros, false, false, false));
    EXPECT_FALSE(f.LoadDocumentFile(tagged, false, false, false));
    EXPECT_FALSE(f.LoadDocumentFile(tagged, false, true, false));
    EXPECT_FALSE(f.LoadLibraryPage(tagged));
    EXPECT_FALSE(f.LoadDocumentFile(form, false, false, true));
    // The limit of 1 MiB covers all five attempts together. A negative reading means the byte
    // counter is not available, and the check is then skipped.
    if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64{1} << 20);
    ASSERT_EQ(msgs.Shown().size(), 5u);
    EXPECT_EQ(msgs.Shown()[0].Text, QStringLiteral("Nullen.TVL ist keine Tavlo Datei"));
    for (int i : {1, 2, 3}) EXPECT_EQ(msgs.Shown()[static_cast<size_t>(i)].Text, ContainerTooLargeText(tagged, 0));
    EXPECT_EQ(msgs.Shown()[4].Text, ContainerTooLargeText(form, 0));
    EXPECT_EQ(msgs.Shown()[4].Type, mtError);
    EXPECT_EQ(Names(f), std::vector<std::string>{"Neues Blatt"});
    EXPECT_EQ(f.CurrentSheet->Elements.size(), 1u);
}

// A named pipe that stays silent, with no writer, with one that sends
// nothing, or with one that sends the head and stalls, is given up after
// the silence a pipe is allowed (5 s; shortened here) as an incomplete
// file, in the words of a damaged one, and the window stays as it was.
TEST_F(Form1Document, StalledPipesAreRefusedAsDamaged)
{
    const TShortPipeSilence shortened(300);
    TForm1 f;
    AddDot(f.CurrentSheet, 1);
    const struct {
        const char* Name;
        bool Writer;
        qint64 Bytes;
    } cases[] = {{"ohne.tvl", false, 0}, {"stumm.tvl", true, 0}, {"kopf.tvl", true, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString fifo = Path(c.Name);
        // The feed exists only in the cases with a writer and is destroyed at the end of each
        // round, after the load has returned.
        std::optional<TPipeFeed> feed;
        if (c.Writer) {
            // The writer holds the pipe open for 30 s, longer than the 10 s allowed below, so a
            // load that waited for the writer to close would fail the time check.
            feed.emplace(fifo, QByteArray("\x07TAVLO62\0\0\0"), c.Bytes, TPipePace{.HoldMs = 30000});
        } else {
            // An ordinary blocking open of a pipe for reading waits until a writer appears, so
            // this case also covers the opening itself.
            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        }
        TScriptedMessages msgs;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(f.LoadDocumentFile(fifo, false, false, false));
        EXPECT_LT(clock.elapsed(), 10000);
        ASSERT_EQ(msgs.Shown().size(), 1u);
        EXPECT_EQ(msgs.Shown()[0].Text, ContainerDamagedText(fifo, 0));
        EXPECT_EQ(msgs.Shown()[0].Type, mtError);
    }
    EXPECT_EQ(Names(f), std::vector<std::string>{"Neues Blatt"});
    EXPECT_EQ(f.CurrentSheet->Elements.size(), 1u);
}

// Writes one sheet both as a single sheet and as a form sheet, then appends the first to another
// window and lays the second over that window's first sheet.
TEST_F(Form1Document, AppendedSheetAndFormSheet)
{
    const QString blt = Path("Teil.BLT");
    const QString frq = Path("Rahmen.FRQ");
    {
        TForm1 f;
        f.CurrentSheet->SheetName = "Teil";
        AddDot(f.CurrentSheet, 1, true);
        AddDot(f.CurrentSheet, 2, true);
        // Dots 1 and 2 are background, dot 3 is not. The single sheet carries all three, the form
        // sheet only the first two.
        AddDot(f.CurrentSheet, 3);
        f.UserVariables.Rows = {{"PROJEKT", "Neu"}, {"Datum", "heute"}};
        ASSERT_TRUE(f.SaveDocumentFile(blt, false, true, false));
        ASSERT_TRUE(f.SaveDocumentFile(frq, false, false, true));
    }
    TForm1 g;
    g.UserVariables.Rows = {{"Projekt", "Alt"}};
    AddDot(g.CurrentSheet, 9, true);
    AddDot(g.CurrentSheet, 8);
    TScriptedMessages msgs;
    msgs.Answer(mrNo);
    ASSERT_TRUE(g.LoadDocumentFile(blt, false, true, false));
    EXPECT_EQ(msgs.Shown().size(), 1u);
    EXPECT_EQ(Names(g), (std::vector<std::string>{"Neues Blatt", "Teil"}));
    EXPECT_EQ(g.TabIndex(), 1);
    EXPECT_EQ(g.Sheets[1]->Elements.size(), 3u);
    // Names are matched without regard to case: PROJEKT meets the existing Projekt, which keeps
    // "Alt" after the answer No, while the unknown Datum is added.
    EXPECT_EQ(g.UserVariables.Rows, (std::vector<TUserVariableRow>{{"Projekt", "Alt"}, {"Datum", "heute"}}));
    EXPECT_EQ(DocumentModified, 1);

    // A form replaces the current sheet's form and keeps the rest.
    DocumentModified = 0;
    // Appending made the new sheet current, and a form goes to the current sheet, so the first tab
    // has to be chosen again.
    g.SetTabIndex(0);
    msgs.Answer(mrNo);
    ASSERT_TRUE(g.LoadDocumentFile(frq, false, false, true));
    std::vector<std::pair<float, Byte>> dots;
    for (const auto& e : g.Sheets[0]->Elements) dots.emplace_back(static_cast<TLPunkt&>(*e).Centre.X, e->Background);
    // Background dot 9 is gone, the window's own dot 8 stays in front, and the form's dots 1 and 2
    // follow as background.
    EXPECT_EQ(dots, (std::vector<std::pair<float, Byte>>{{8, 0}, {1, 1}, {2, 1}}));
    EXPECT_EQ(DocumentModified, 1);
    EXPECT_EQ(FormSheetDir, Dir.path() + "/");
}

// A real-size document (four sheets, 600 elements with components, texts,
// groups and pictures), a library page and a form sheet, zeroed from a few
// places or with bytes after their end: opening, appending or reading them
// shows the damaged-file message and leaves the window, its library panel
// and the settings as they were.
TEST_F(Form1Document, ZeroedOrPaddedFilesLeaveTheWindowAsItWas)
{
    const QString real = Path("Gross.tvl"), page = Path("LIB1.LIB"), form = Path("Rahmen.FRQ");
    {
        TForm1 f;
        for (int i = 0; i < 4; ++i) {
            if (i > 0) f.AddSheet("Seite " + std::to_string(i + 1));
            // Assigning Elements directly skips the hooks, so the loop below installs them. With
            // 150 elements on each of four sheets the document holds 600.
            f.CurrentSheet->Elements = MakeDocumentSheet(150, static_cast<std::uint64_t>(i + 1), i % 2 == 1);
            for (auto& e : f.CurrentSheet->Elements) f.CurrentSheet->InstallHooks(e.get());
        }
        f.UserVariables.Rows = {{"Projekt", "Netzteil"}};
        ASSERT_TRUE(f.SaveDocumentFile(real, false, false, false));
        for (int i = 0; i < 5; ++i) AddComponent(*f.LibraryPanel);
        ASSERT_TRUE(f.SaveDocumentFile(page, true, false, false));
        // The elements become background only after the document was saved, so the form sheet gets
        // a full sheet of them while the document file keeps its mix.
        for (auto& e : f.CurrentSheet->Elements) e->SetBackground(true);
        ASSERT_TRUE(f.SaveDocumentFile(form, false, false, true));
    }
    const QByteArray doc = FileBytes(real);
    ASSERT_GT(doc.size(), 100000);
    // Keeps the length and zeroes the tail: 100000 bytes with From 0.5 keep the first 50000. The
    // file size therefore gives nothing away, and the contents have to reveal the damage.
    auto zeroed = [](QByteArray B, double From) {
        const qsizetype at = static_cast<qsizetype>(static_cast<double>(B.size()) * From);
        return B.replace(at, B.size() - at, QByteArray(B.size() - at, '\0'));
    };

    TForm1 g;
    AddDot(g.CurrentSheet, 1);
    g.AddSheet("Zwei");
    AddDot(g.CurrentSheet, 2, true);
    AddComponent(*g.LibraryPanel);
    g.UserVariables.Rows = {{"a", "1"}};
    ComponentsWithPageNumber = 1;
    DocumentFileName = "/alt/Plan.tvl";
    DocumentDir = "/vorher/";
    FormSheetDir = "/formen/";
    const QString damaged = Path("Kaputt.tvl");
    TScriptedMessages msgs;
    size_t expected = 0;
    // Each attempt overwrites the same path, so the expected text stays the same, and the running
    // count proves exactly one new message per refusal. The ASSERT leaves only this lambda, not
    // the test.
    auto refused = [&](const QByteArray& Bytes, const std::function<bool()>& Read) {
        WriteFile(damaged, Bytes);
        EXPECT_FALSE(Read());
        ++expected;
        ASSERT_EQ(msgs.Shown().size(), expected);
        EXPECT_EQ(msgs.Shown().back().Text, ContainerDamagedText(damaged, 0));
        EXPECT_EQ(msgs.Shown().back().Type, mtError);
    };
    // Besides the three zeroed tails, two files are complete but go on too long, one with 8 zero
    // bytes and one with its own last 300 bytes repeated. Bytes left over after the end count as
    // damage.
    for (const QByteArray& bad : {zeroed(doc, 0.1), zeroed(doc, 0.45), zeroed(doc, 0.9), doc + QByteArray(8, '\0'),
                                  doc + doc.right(300)}) {
        SCOPED_TRACE(bad.size());
        refused(bad, [&] { return g.LoadDocumentFile(damaged, false, false, false); });
        refused(bad, [&] { return g.LoadDocumentFile(damaged, false, true, false); });
    }
    for (const QByteArray& bad : {zeroed(FileBytes(page), 0.5), FileBytes(page) + "x"})
        refused(bad, [&] { return g.LoadLibraryPage(damaged); });
    for (const QByteArray& bad : {zeroed(FileBytes(form), 0.5), FileBytes(form) + FileBytes(form).right(40)})
        refused(bad, [&] { return g.LoadDocumentFile(damaged, false, false, true); });

    EXPECT_EQ(Names(g), (std::vector<std::string>{"Neues Blatt", "Zwei"}));
    EXPECT_EQ(g.Sheets[0]->Elements.size(), 1u);
    EXPECT_EQ(g.Sheets[1]->Elements.size(), 1u);
    EXPECT_EQ(g.LibraryPanel->Elements.size(), 1u);
    EXPECT_EQ(g.UserVariables.Rows, (std::vector<TUserVariableRow>{{"a", "1"}}));
    EXPECT_EQ(std::tuple(DocumentFileName, DocumentDir, FormSheetDir),
              std::tuple(QString("/alt/Plan.tvl"), QString("/vorher/"), QString("/formen/")));
    EXPECT_EQ(DocumentModified, 0);
    // The document was saved with this option at 0 and the window has it at 1, so a refused load
    // that had already applied the options would show here.
    EXPECT_EQ(std::tuple(SchematicFileVersion, ComponentsWithPageNumber, g.Loading, g.LoadingLastIndex),
              std::tuple(62, Byte(1), Byte(0), -1));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The whole files still open.
    ASSERT_TRUE(g.LoadDocumentFile(real, false, false, false));
    size_t n = 0;
    for (const TEditor* s : g.Sheets) n += s->Elements.size();
    // Exactly 600 also means that the window's two earlier sheets, with one dot each, were
    // replaced and not kept.
    EXPECT_EQ(n, 600u);
}

// Puts a component and a dot on the library panel, saves the page and loads it in another window,
// where only the component may arrive.
TEST_F(Form1Document, LibraryPageHoldsComponentsOnly)
{
    TForm1 f;
    const QString lib = Path("LIB1.LIB");
    f.LibraryPanel->SheetName = "Widerstaende";
    AddComponent(*f.LibraryPanel);
    AddDot(f.LibraryPanel, 3);
    ASSERT_TRUE(f.SaveDocumentFile(lib, true, false, false));
    // No variables, no options, a record without magnet lines and origin.
    EXPECT_EQ(FileBytes(lib).mid(11, 8), LE32(0) + LE32(0));

    TForm1 g;
    DocumentDir = "/docs/";
    ASSERT_TRUE(g.LoadLibraryPage(lib));
    EXPECT_EQ(g.LibraryPanel->SheetName, "Widerstaende");
    // This must stop the test on failure, because the next check indexes the list and casts its
    // element to a component.
    ASSERT_EQ(g.LibraryPanel->Elements.size(), 1u);
    // The component was saved from a panel where it had number 4; on a library page it arrives
    // without one.
    EXPECT_EQ(static_cast<TBauteil&>(*g.LibraryPanel->Elements[0]).Number, 0);
    EXPECT_EQ(g.Sheets.size(), 1u);
    // Loading a library page neither adds a sheet nor moves the document directory.
    EXPECT_EQ(DocumentDir, "/docs/");
}

} // namespace
