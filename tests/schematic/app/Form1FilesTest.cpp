// The file and form commands and the autosave: names and letter case, the
// recent list, refused files that leave the document alone, sheet and form
// files, the backup and its dialog. Choosers, dialogs and message boxes are
// answered by script.
#include "common/TestSupport.h"
#include "platform/Messages.h"
#include "schematic/app/AutoSaveDlg.h"
#include "schematic/app/BlattEinfuegenDlg.h"
#include "schematic/app/Form1.h"
#include "schematic/objects/LPunkt.h"
#include "shared/BackupName.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/TabSet.h"
#include "TavloProgramTest.h"
#include "SheetFileHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace tavlo;

namespace {

// Each test builds a TForm1, queues answers in TScriptedDialogs and TScriptedMessages, calls a
// command directly and compares the form, the document's name, flag and folders, and the files
// written under Dir. An answer has to be queued before the command that asks for it, because the
// command runs to its end within the call. The document's name, modified flag and start folders
// are not members of the form, so they outlive it, and a test can set them up or read them without
// it. TearDown empties the two start folders, so that the choosers of the next test do not start
// in a folder of this one.
class Form1Files : public TavloProgramTest {
protected:
    void TearDown() override
    {
        TavloProgramTest::TearDown();
        DocumentDir.clear();
        FormSheetDir.clear();
    }
    QString Path(const QString& Name) const { return Dir.filePath(Name); }
};

// The dots of a sheet as (X, background) in list order.
std::vector<std::pair<float, int>> Dots(const TEditor* S)
{
    // The cast is unchecked, so the sheet may hold nothing but TLPunkt elements; any other element
    // here would be undefined behaviour. Since list order is kept, a comparison also covers the
    // stacking of sheet and form elements.
    std::vector<std::pair<float, int>> d;
    for (const auto& e : S->Elements) d.emplace_back(static_cast<TLPunkt&>(*e).Centre.X, e->Background);
    return d;
}

std::vector<std::string> Names(const TForm1& F)
{
    std::vector<std::string> n;
    for (const TEditor* s : F.Sheets) n.push_back(s->SheetName);
    return n;
}

// A document of one sheet named SheetName holding a dot at X.
void MakeDocument(const QString& Name, const char* SheetName, float X)
{
    // The document is built in a form of its own that is gone on return, so a form under test
    // never holds these sheets and has to read them from the file.
    TForm1 f;
    f.CurrentSheet->SheetName = SheetName;
    AddDot(f.CurrentSheet, X);
    // In a helper, ASSERT_TRUE returns only from the helper. If the save fails, the failure is
    // recorded but the calling test runs on without its file.
    ASSERT_TRUE(f.SaveDocumentFile(Name, false, false, false));
}

QStringList MenuItems(const TForm1& F)
{
    // Separators are kept as "-" so that an index into the list equals the position in the menu;
    // RecentList counts back from an item and relies on this.
    QStringList t;
    for (QAction* a : F.Datei1->actions()) t << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
}

} // namespace

// The document first gets a second sheet, a dot, a tool mode, a variable row, a name and the
// modified flag. Each of them differs from a new document, so every reset that New has to make can
// be seen.
TEST_F(Form1Files, NewDocumentInEachLanguage)
{
    for (const auto& [lang, sheet] : {std::pair{0, "Blatt 1"}, {1, "Page 1"}, {2, "Page 1"}}) {
        SetLanguage(lang);
        TForm1 f;
        f.AddSheet("Zwei");
        AddDot(f.CurrentSheet, 4);
        f.CurrentSheet->ToolMode = 2;
        f.UserVariables.Rows = {{"a", "1"}};
        DocumentFileName = Path("Alt.tvl");
        DocumentModified = 1;
        TScriptedMessages msgs;
        // The modified flag makes New ask whether to save; No discards the document without
        // opening a file chooser, for which nothing is scripted here.
        msgs.Answer(mrNo);
        f.Neu1Click();
        EXPECT_EQ(msgs.Shown().size(), 1u);
        EXPECT_EQ(Names(f), std::vector<std::string>{sheet}) << lang;
        EXPECT_TRUE(f.CurrentSheet->Elements.empty());
        EXPECT_EQ(f.CurrentSheet->ToolMode, 0);
        // An empty grid: one empty row.
        EXPECT_EQ(f.UserVariables.Rows, std::vector<TUserVariableRow>(1));
        EXPECT_TRUE(DocumentFileName.isEmpty());
        EXPECT_EQ(DocumentModified, 0);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tavlo 6.0"));
        // Cancel keeps everything.
        f.CurrentSheet->SheetName = "Bleibt";
        DocumentModified = 1;
        // The sheet was renamed to something no language uses for a first sheet, so an unwanted
        // reset would show in the name as well as in the flag.
        msgs.Answer(mrCancel);
        f.Neu1Click();
        EXPECT_EQ(Names(f), std::vector<std::string>{"Bleibt"});
        EXPECT_EQ(DocumentModified, 1);
    }
}

// The typed extension is upper case all the way through: file on disk, document name, title and
// recent entry must each repeat it exactly, without any folding to lower case.
TEST_F(Form1Files, SaveAsKeepsTheTypedLetterCaseAndChangesNamesOnlyOnceWritten)
{
    QDir().mkpath(Path("Plans"));
    TForm1 f;
    AddDot(f.CurrentSheet, 3);
    DocumentModified = 1;
    DocumentDir = Path("Plans");
    TScriptedDialogs dialogs;
    TScriptedMessages msgs;

    // Ctrl+S on a new document asks for a name, proposing none.
    const QString typed = Path("Plans/New.TVL");
    dialogs.AnswerFile(typed);
    EXPECT_TRUE(f.SpeichernClick());
    ASSERT_EQ(dialogs.FileRequests().size(), 1u);
    const TOpenFileRequest& r = dialogs.FileRequests()[0];
    EXPECT_TRUE(r.Save);
    EXPECT_TRUE(r.FileName.isEmpty());
    EXPECT_EQ(r.DefaultExt, QStringLiteral("*.TVL"));
    EXPECT_EQ(r.InitialDir, Path("Plans"));
    EXPECT_TRUE(QFileInfo::exists(typed));
    EXPECT_EQ(DocumentFileName, typed);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tavlo 6.0 - [%1]").arg(typed));
    EXPECT_EQ(f.MRUList.Items(), QStringList{typed});
    EXPECT_EQ(DocumentModified, 0);

    // A second save writes the same file without asking.
    AddDot(f.CurrentSheet, 5);
    // The dot at 5 was added after the first save, so the bytes on disk differ afterwards only if
    // the second save really wrote the file.
    const QByteArray before = FileBytes(typed);
    EXPECT_TRUE(f.SpeichernClick());
    EXPECT_EQ(dialogs.FileRequests().size(), 1u);
    EXPECT_NE(FileBytes(typed), before);
    // Exactly one file may be left. A copy under another letter case or a temporary file left by
    // the save would add an entry.
    EXPECT_EQ(QDir(Path("Plans")).entryList(QDir::Files), QStringList{"New.TVL"});

    // Save as proposes the name part; a save that fails changes no name,
    // title or recent entry, and a cancelled chooser nothing at all.
    const QString title = f.windowTitle();
    // The folder does not exist, so the file cannot be created: the command returns false and
    // shows one message. The empty answer further down stands for a cancelled chooser.
    dialogs.AnswerFile(Path("missing folder/Other.tvl"));
    EXPECT_FALSE(f.SpeichernunterClick());
    EXPECT_EQ(dialogs.FileRequests().back().FileName, QStringLiteral("New.TVL"));
    EXPECT_EQ(msgs.Shown().size(), 1u);
    dialogs.AnswerFile(QString());
    EXPECT_FALSE(f.SpeichernunterClick());
    EXPECT_EQ(DocumentFileName, typed);
    EXPECT_EQ(f.windowTitle(), title);
    EXPECT_EQ(f.MRUList.Items(), QStringList{typed});
}

TEST_F(Form1Files, RefusedOpenLeavesTheDocumentAndItsChanges)
{
    const QString good = Path("Amp.TVL");
    MakeDocument(good, "Verstaerker", 7);
    const QString cut = Path("Kurz.tvl");
    // Dropping the last three bytes gives a file that begins like a proper document and ends too
    // early, so reading fails only after much of it has been accepted.
    WriteFile(cut, FileBytes(good).chopped(3));

    TForm1 f;
    f.CurrentSheet->SheetName = "Mein Blatt";
    AddDot(f.CurrentSheet, 1);
    DocumentFileName = Path("Mine.tvl");
    DocumentModified = 1;
    TScriptedDialogs dialogs;
    TScriptedMessages msgs;
    // Answered No to the save question, then the file does not read.
    msgs.Answer(mrNo);
    dialogs.AnswerFile(cut);
    f.OeffnenClick();
    // Two messages are expected: the save question, answered No, and then the report about the
    // unreadable file.
    ASSERT_EQ(msgs.Shown().size(), 2u);
    EXPECT_EQ(Names(f), std::vector<std::string>{"Mein Blatt"});
    EXPECT_EQ(DocumentFileName, Path("Mine.tvl"));
    // No to the save question must not clear the flag by itself. Only a document read completely
    // may do that; otherwise the next close would lose the changes without asking.
    EXPECT_EQ(DocumentModified, 1);
    EXPECT_TRUE(f.MRUList.Items().isEmpty());
    EXPECT_EQ(dialogs.FileRequests()[0].Save, false);

    // Closing still asks.
    msgs.Answer(mrCancel);
    EXPECT_FALSE(f.close());
    EXPECT_EQ(msgs.Shown().size(), 3u);

    // The file is read under the name chosen, and the title shows that
    // name; the document is unchanged afterwards.
    msgs.Answer(mrNo);
    dialogs.AnswerFile(good);
    f.OeffnenClick();
    EXPECT_EQ(Names(f), std::vector<std::string>{"Verstaerker"});
    EXPECT_EQ(DocumentFileName, good);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tavlo 6.0 - [%1]").arg(good));
    EXPECT_EQ(f.MRUList.Items(), QStringList{good});
    EXPECT_EQ(DocumentModified, 0);
}

// However a document arrives, the commands are enabled for what it holds
// before any menu has been opened, and the name joins the recent files
// under the letter case it has on disk.
TEST_F(Form1Files, EveryWayOfOpeningLeavesMenusCurrentAndTheNameRemembered)
{
    const QString name = Path("Blinker.TVL");
    MakeDocument(name, "Blinker", 3);
    // Each entry opens the same file by another route, on a fresh form. The form and the scripted
    // dialogs are passed in, so a route that needs the chooser can queue its answer first.
    const std::pair<const char*, std::function<void(TForm1&, TScriptedDialogs&)>> ways[] = {
        {"open", [&](TForm1& F, TScriptedDialogs& D) {
             D.AnswerFile(name);
             F.OeffnenClick();
         }},
        {"recent list", [&](TForm1& F, TScriptedDialogs&) { F.MRUListClick(name); }},
        {"command line", [&](TForm1& F, TScriptedDialogs&) {
             F.CommandLine = {name};
             F.OpenFromCommandLine();
         }},
    };
    for (const auto& [way, open] : ways) {
        TForm1 f;
        TScriptedDialogs dialogs;
        // The new form's sheet is empty and its export item disabled. Without this check, finding
        // the item enabled later would prove nothing.
        ASSERT_FALSE(f.BitmapExport1->isEnabled()) << way;
        open(f, dialogs);
        // Anything the opening left in the event queue is delivered here. No menu is opened, so
        // the enabled states checked below cannot come from a menu's own update.
        QCoreApplication::processEvents();
        ASSERT_EQ(Names(f), std::vector<std::string>{"Blinker"}) << way;
        EXPECT_TRUE(f.BitmapExport1->isEnabled()) << way;
        EXPECT_TRUE(f.Allesmarkieren1->isEnabled()) << way;
        EXPECT_EQ(f.MRUList.Items(), QStringList{name}) << way;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tavlo 6.0 - [%1]").arg(name)) << way;
        // The menu may shorten a long path to its last 27 characters. The 12 characters of
        // "/Blinker.TVL" survive that, so the filter finds the entry either way, and only in this
        // letter case.
        EXPECT_EQ(MenuItems(f).filter(QStringLiteral("/Blinker.TVL"), Qt::CaseSensitive).size(), 1) << way;
    }
}

TEST_F(Form1Files, RecentList)
{
    QStringList docs;
    for (int i = 1; i <= 5; ++i) {
        // The "&" in the file name matters: a menu takes a single one as the mark of a shortcut
        // letter, so the item's text has to double it.
        docs << Path(QStringLiteral("Plan&%1.tvl").arg(i));
        MakeDocument(docs.back(), "x", float(i));
    }
    TForm1 f;
    TScriptedDialogs dialogs;
    TScriptedMessages msgs;
    for (const QString& d : docs) {
        dialogs.AnswerFile(d);
        f.OeffnenClick();
    }
    // Four kept, the most recent first, as items before Beenden1: at most
    // 30 characters, "&" shown as it is.
    EXPECT_EQ(f.MRUList.Items(), (QStringList{docs[4], docs[3], docs[2], docs[1]}));
    const QStringList items = MenuItems(f);
    const qsizetype exit = items.indexOf(f.Beenden1->text());
    ASSERT_GE(exit, 4);
    // With four entries in front of Beenden1, the newest is at exit - 4. "&&" is turned back into
    // the "&" the user sees before the length is compared: three dots and 27 characters make 30.
    const QString shown = QString(items[exit - 4]).replace(QStringLiteral("&&"), QStringLiteral("&"));
    EXPECT_EQ(shown, QStringLiteral("...") + docs[4].right(27));

    // An entry already there moves to the top.
    f.MRUListClick(docs[2]);
    EXPECT_EQ(f.MRUList.Items().front(), docs[2]);
    EXPECT_EQ(DocumentFileName, docs[2]);
    EXPECT_EQ(f.CurrentSheet->Elements.size(), 1u);

    // A file deleted meanwhile: clicked, it is ignored (and still moves up);
    // the file menu opening drops it.
    QFile::remove(docs[1]);
    // The order by index is now 2, 4, 3, 1. Clicking the missing file makes it 1, 2, 4, 3, and the
    // file menu then drops 1, which leaves 2, 4, 3.
    f.MRUListClick(docs[1]);
    EXPECT_EQ(DocumentFileName, docs[2]);
    EXPECT_EQ(f.MRUList.Items().front(), docs[1]);
    f.Datei1Click();
    EXPECT_EQ(f.MRUList.Items(), (QStringList{docs[2], docs[4], docs[3]}));
    // Neither the missing file nor its removal from the list is reported, and as no document was
    // changed, no save question came up either.
    EXPECT_TRUE(msgs.Shown().empty());
}

TEST_F(Form1Files, SheetFileGoesWhereTheDialogSays)
{
    const QString blt = Path("Teil.BLT");
    {
        TForm1 f;
        f.CurrentSheet->SheetName = "Teil";
        AddDot(f.CurrentSheet, 2);
        TScriptedDialogs dialogs;
        dialogs.AnswerFile(blt);
        DocumentFileName = Path("Doc.tvl");
        f.Blattspeichernunter1Click();
        // Saving a sheet is not saving the document: the document keeps its name and the sheet
        // file does not join the recent files.
        EXPECT_EQ(DocumentFileName, Path("Doc.tvl"));
        EXPECT_TRUE(f.MRUList.Items().isEmpty());
    }
    const QString foreign = Path("Brief.BLT");
    WriteFile(foreign, "kein Blatt");
    TForm1 f;
    TScriptedDialogs dialogs;
    TScriptedMessages msgs;
    f.CurrentSheet->SheetName = "A";
    // The answer is a function that works the dialog's controls before closing it. The cast to a
    // reference throws if another dialog than the expected one opens, so a wrong dialog cannot
    // pass unnoticed.
    dialogs.Answer([](QDialog& D) {
        dynamic_cast<TBlattEinfuegenDlg&>(D).RB_Ende->click();
        return static_cast<int>(mrOk);
    });
    f.NeuesBlatt1Click();
    f.CurrentSheet->SheetName = "B";
    // Loading a sheet needs two answers, one for the position dialog and one for the file chooser,
    // so both are queued before the command runs. Any choice other than First is clicked as the
    // end.
    auto choose = [&](TInsertChoice C, int Page, const QString& File) {
        dialogs.Answer([=](QDialog& D) {
            auto& d = dynamic_cast<TBlattEinfuegenDlg&>(D);
            (C == TInsertChoice::First ? d.RB_Anfang : d.RB_Ende)->click();
            d.SE_Blatt->setValue(Page);
            return static_cast<int>(mrOk);
        });
        dialogs.AnswerFile(File);
        f.Blattladen1Click();
    };
    choose(TInsertChoice::First, 1, blt);
    EXPECT_EQ(Names(f), (std::vector<std::string>{"Teil", "A", "B"}));
    EXPECT_EQ(f.TabIndex(), 0);
    choose(TInsertChoice::Last, 1, blt);
    EXPECT_EQ(Names(f), (std::vector<std::string>{"Teil", "A", "B", "Teil"}));
    EXPECT_EQ(f.TabIndex(), 3);
    // A refused file adds, moves and selects nothing.
    f.SetTabIndex(1);
    // Tab 1 was selected beforehand because a successful insertion at the start would select tab
    // 0, as the first call showed; an unchanged index therefore proves that nothing was selected.
    choose(TInsertChoice::First, 1, foreign);
    EXPECT_EQ(Names(f), (std::vector<std::string>{"Teil", "A", "B", "Teil"}));
    EXPECT_EQ(f.TabIndex(), 1);
    EXPECT_EQ(msgs.Shown().size(), 1u);
}

TEST_F(Form1Files, FormFileReplacesTheFormOnlyOnceRead)
{
    QDir().mkpath(Path("Forms"));
    const QString frq = Path("Forms/Rahmen.FRQ");
    {
        TForm1 f;
        // The third argument puts the dot on the form layer, which Dots reports as background 1.
        // Both dots have to be there for the form file to carry them.
        AddDot(f.CurrentSheet, 1, true);
        AddDot(f.CurrentSheet, 2, true);
        TScriptedDialogs dialogs;
        FormSheetDir = Path("Forms");
        dialogs.AnswerFile(frq);
        f.Hintergrundspeichern1Click();
        EXPECT_EQ(dialogs.FileRequests()[0].DefaultExt, QStringLiteral("*.FRQ"));
        EXPECT_EQ(dialogs.FileRequests()[0].InitialDir, Path("Forms"));
    }
    const QString foreign = Path("Brief.FRQ");
    WriteFile(foreign, "kein Formblatt");
    TForm1 f;
    AddDot(f.CurrentSheet, 9, true);
    AddDot(f.CurrentSheet, 8);
    TScriptedDialogs dialogs;
    TScriptedMessages msgs;
    dialogs.AnswerFile(foreign);
    f.Hintergrundladen1Click();
    EXPECT_EQ(Dots(f.CurrentSheet), (std::vector<std::pair<float, int>>{{9, 1}, {8, 0}}));
    EXPECT_EQ(DocumentModified, 0);
    dialogs.AnswerFile(frq);
    f.Hintergrundladen1Click();
    // Only the old form dot 9 is gone. The sheet's own dot 8 stays and the form's dots 1 and 2
    // follow it in the order of the file.
    EXPECT_EQ(Dots(f.CurrentSheet), (std::vector<std::pair<float, int>>{{8, 0}, {1, 1}, {2, 1}}));
    EXPECT_EQ(DocumentModified, 1);
    EXPECT_TRUE(f.Formblattentfernen1->isEnabled());

    // Removing asks; No keeps the form, Yes takes only the form away.
    msgs.Answer(mrNo);
    f.Formblattentfernen1Click();
    EXPECT_EQ(f.CurrentSheet->Elements.size(), 3u);
    msgs.Answer(mrYes);
    f.Formblattentfernen1Click();
    EXPECT_EQ(Dots(f.CurrentSheet), (std::vector<std::pair<float, int>>{{8, 0}}));
    EXPECT_EQ(msgs.Shown().back().Text, QStringLiteral("Soll das Formblatt wirklich vom Schaltplan entfernt werden?"));
    EXPECT_FALSE(f.Formblattentfernen1->isEnabled());
}

TEST_F(Form1Files, EditingTheFormLayerFromTheMenuAndThePanel)
{
    TForm1 f;
    f.Hintergrundbearbeiten->trigger();
    EXPECT_EQ(f.CurrentSheet->EditBackground, 1);
    EXPECT_TRUE(f.Hintergrundbearbeiten->isChecked());
    // isHidden reports the panel's own state. isVisible would be false for any child as long as
    // the window itself is not on screen.
    EXPECT_FALSE(f.Panel_Formblatt->isHidden());
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(f.Panel_Formblatt, &dbl);
    EXPECT_EQ(f.CurrentSheet->EditBackground, 0);
    EXPECT_FALSE(f.Hintergrundbearbeiten->isChecked());
    EXPECT_TRUE(f.Panel_Formblatt->isHidden());
}

// Every chooser is cancelled, so no document is opened and the three requests differ only by the
// folder set before them: a missing one, an existing one and the missing one again.
TEST_F(Form1Files, FileDialogsStartInExistingFoldersWithTheLanguagesFilter)
{
    SetLanguage(2);
    TForm1 f;
    TScriptedDialogs dialogs;
    DocumentDir = Path("gone");
    dialogs.AnswerFile(QString());
    f.OeffnenClick();
    DocumentDir = Dir.path();
    dialogs.AnswerFile(QString());
    f.OeffnenClick();
    DocumentDir = Path("gone");
    dialogs.AnswerFile(QString());
    f.OeffnenClick();
    ASSERT_EQ(dialogs.FileRequests().size(), 3u);
    EXPECT_TRUE(dialogs.FileRequests()[0].InitialDir.isEmpty());
    EXPECT_EQ(dialogs.FileRequests()[1].InitialDir, Dir.path());
    // A folder that went away: the dialog starts where it did last.
    EXPECT_EQ(dialogs.FileRequests()[2].InitialDir, Dir.path());
    // The filter index counts from 1, so language 2 gives 3; the split list below counts from 0
    // and holds the same filter at 2.
    EXPECT_EQ(dialogs.FileRequests()[2].FilterIndex, 3);
    // Upper-case names are listed too.
    const QString french = QtNameFilters(dialogs.FileRequests()[2].Filter).split(QStringLiteral(";;"))[2];
    // Takes what stands between the last opening bracket and the closing one, which is the bare
    // file pattern.
    const QString pattern = french.mid(french.lastIndexOf(QLatin1Char('(')) + 1).chopped(1);
    // The expression matches whole names and minds letter case by default, so the pattern itself
    // has to allow for upper case.
    EXPECT_TRUE(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
                    .match(QStringLiteral("AMP.TVL"))
                    .hasMatch());
}

TEST(BackupName, ExtensionBecomesBak)
{
    // Only a dot after the last separator, slash or backslash, starts an extension:
    // "/plans.v2/amp" gets ".bak" appended, and "amp.old.tvl" loses only ".tvl". A name already
    // ending in "bak", in any letter case, gives an empty name, which means no backup.
    const std::pair<const char*, const char*> cases[] = {
        {"/plans/amp.tvl", "/plans/amp.bak"},
        {"/Plans/Amp.TVL", "/Plans/Amp.bak"},
        {"/plans.v2/amp", "/plans.v2/amp.bak"},
        {"c:\\plans.v2\\amp", "c:\\plans.v2\\amp.bak"},
        {"/plans/amp.old.tvl", "/plans/amp.old.bak"},
        {"/plans/amp.bak", ""},
        {"/plans/AMP.Bak", ""},
        {"", ""},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(BackupFileName(name), QString::fromLatin1(want)) << name;
}

TEST_F(Form1Files, AutosaveChangesNothingOfTheDocument)
{
    const QString doc = Path("Amp.TVL");
    TForm1 f;
    TScriptedDialogs dialogs;
    TScriptedMessages msgs;
    // Unnamed: nothing written.
    AddDot(f.CurrentSheet, 1);
    f.AutoSaveTimerTimer();
    EXPECT_TRUE(QDir(Dir.path()).entryList({"*.bak"}).isEmpty());

    dialogs.AnswerFile(doc);
    ASSERT_TRUE(f.SpeichernunterClick());
    // One undo step, a selected dot, a set flag and an unrelated folder are prepared so that a
    // side effect of the autosave on any of them would show below.
    f.CurrentSheet->PushUndo();
    AddDot(f.CurrentSheet, 2)->SetSelected(true);
    DocumentModified = 1;
    DocumentDir = QStringLiteral("/elsewhere/");
    const QString title = f.windowTitle();
    f.AutoSaveTimerTimer();
    const QString bak = Path("Amp.bak");
    ASSERT_TRUE(QFileInfo::exists(bak));
    EXPECT_EQ(f.CurrentSheet->UndoSnapshots.size(), 1u);
    EXPECT_EQ(DocumentModified, 1);
    EXPECT_EQ(DocumentDir, "/elsewhere/");
    EXPECT_EQ(DocumentFileName, doc);
    EXPECT_EQ(f.windowTitle(), title);
    EXPECT_EQ(f.MRUList.Items(), QStringList{doc});
    EXPECT_EQ(f.CurrentSheet->Elements.back()->Selected, 1);
    // The backup holds what a save would write.
    ASSERT_TRUE(f.SaveDocumentFile(doc, false, false, false));
    // The document was saved after the backup was taken and without edits in between, so equal
    // bytes mean that both hold the same content.
    EXPECT_EQ(FileBytes(bak), FileBytes(doc));

    // It waits while a gesture runs.
    const QByteArray kept = FileBytes(bak);
    AddDot(f.CurrentSheet, 3);
    for (int i = 0; i < 5; ++i) {
        TEditor& s = *f.CurrentSheet;
        // Pointers let the sheet's four flags and the form's own be tested alike. Index 3 is the
        // tool mode, which needs the value 10 to count as a gesture; the others need only be set.
        // Each is cleared again, so just one is active at a time.
        Byte* flags[] = {&s.Busy, &s.Creating, &s.LabelGrabbed, &s.ToolMode, &f.OriginDragging};
        *flags[i] = i == 3 ? 10 : 1;
        f.AutoSaveTimerTimer();
        *flags[i] = 0;
        EXPECT_EQ(FileBytes(bak), kept) << i;
    }

    // A failing backup says so once and keeps the old one; working again,
    // it says the next failure again.
    {
        // The limit holds until the end of the block. Both attempts in it fail, yet only the first
        // may show a message.
        TFileSizeLimit limit(16);
        f.AutoSaveTimerTimer();
        f.AutoSaveTimerTimer();
    }
    EXPECT_EQ(msgs.Shown().size(), 1u);
    EXPECT_EQ(FileBytes(bak), kept);
    f.AutoSaveTimerTimer();
    // The dot at 3 was added after the last good backup, so the new file must differ. This success
    // also makes the next failure be reported again, which brings the count to 2.
    EXPECT_NE(FileBytes(bak), kept);
    {
        TFileSizeLimit limit(16);
        f.AutoSaveTimerTimer();
    }
    EXPECT_EQ(msgs.Shown().size(), 2u);

    // A document opened from its backup is not backed up again.
    QFile::remove(bak);
    // For this name BackupFileName returns an empty name, whatever the letter case. The old backup
    // was removed first, so any file found afterwards would be a new one.
    DocumentFileName = Path("Amp.BAK");
    f.AutoSaveTimerTimer();
    EXPECT_TRUE(QDir(Dir.path()).entryList({"*.bak", "*.BAK"}).isEmpty());
}

TEST_F(Form1Files, AutosaveDialog)
{
    TForm1 f;
    f.AutoSaveTimer->stop();
    // The timer counts in milliseconds and the dialog in minutes: 300000 is shown as 5, and 12
    // entered below comes back as 720000. The stopped timer is what leaves the option unchecked.
    f.AutoSaveTimer->setInterval(300000);
    TScriptedDialogs dialogs;
    dialogs.Answer([](QDialog& D) {
        auto& d = dynamic_cast<TAutoSaveDlg&>(D);
        EXPECT_FALSE(d.RB_AutoSave->isChecked());
        EXPECT_EQ(d.SE_Zyklus->value(), 5);
        EXPECT_FALSE(d.SE_Zyklus->isEnabled());
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // The press goes straight to the label, which has to switch the option on just as a click
        // on the button would.
        QCoreApplication::sendEvent(d.Label1, &press);
        EXPECT_TRUE(d.RB_AutoSave->isChecked());
        EXPECT_TRUE(d.SE_Zyklus->isEnabled() && d.L_Zyklus->isEnabled());
        d.SE_Zyklus->setValue(12);
        return static_cast<int>(mrOk);
    });
    f.AutoSpeichern1Click();
    EXPECT_TRUE(f.AutoSaveTimer->isActive());
    EXPECT_EQ(f.AutoSaveTimer->interval(), 720000);
    // Cancel changes nothing; unchecking disables the interval.
    dialogs.Answer([](QDialog& D) {
        auto& d = dynamic_cast<TAutoSaveDlg&>(D);
        // The timer runs by now, so the dialog opens with the option checked and this click turns
        // it off. Had Cancel been ignored, the timer would be stopped or set to 180000.
        d.RB_AutoSave->click();
        EXPECT_FALSE(d.SE_Zyklus->isEnabled());
        d.SE_Zyklus->setValue(3);
        return static_cast<int>(mrCancel);
    });
    f.AutoSpeichern1Click();
    EXPECT_TRUE(f.AutoSaveTimer->isActive());
    EXPECT_EQ(f.AutoSaveTimer->interval(), 720000);
}

TEST_F(Form1Files, AutosaveDialogTexts)
{
    const char* want[][4] = {{"Autospeichern", "Optionen", "Speicherzyklus:", "&Abbrechen"},
                             {"AutoSave", "Options", "Interval:", "&Cancel"},
                             {"Sauvegarde auto", "Options", "intervalle:", "&Annuler"}};
    for (int lang = 0; lang < 3; ++lang) {
        // The language has to be set before the dialog is constructed, since the texts are
        // compared straight after construction.
        Language = static_cast<Byte>(lang);
        TAutoSaveDlg d;
        EXPECT_EQ(QStringList({d.windowTitle(), d.GroupBox1->title(), d.L_Zyklus->text(), d.CancelBtn->text()}),
                  QStringList({want[lang][0], want[lang][1], want[lang][2], want[lang][3]}));
    }
}
