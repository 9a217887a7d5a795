// Library folders and pages: the page list, page files written and read,
// new, renamed and deleted pages, copying components into the library,
// the folders and the management dialog, and a library entry dropped onto
// a sheet.
#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "platform/ProgramFiles.h"
#include "schematic/app/Bibo.h"
#include "schematic/app/BiboDialogs.h"
#include "schematic/app/Form1.h"
#include "schematic/app/InfoDlg.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/sheet/DocumentFile.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/ScrollBoxEx.h"

#include "../../common/TestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Builds a component whose symbol holds one 100 by 50 rectangle, so it has an extent that can be
// drawn and measured: the drop test reads its bounds and the repaint test compares its picture.
// The caller owns the result and can move it straight into an element list.
std::unique_ptr<TBauteil> Component(const char* Description)
{
    auto k = std::make_unique<TBauteil>();
    auto r = std::make_unique<TRechteck>();
    r->SetRect(TFloatRect(0, 0, 100, 50));
    k->Symbol->Children.push_back(std::move(r));
    k->Description = Description;
    return k;
}

// Writes a page file with the given page name and components.
void WritePage(const QString& File, const char* Name, int Components = 0)
{
    // The page name is kept inside the file and is independent of the file name, so a test can
    // pair them freely, such as "beta" in LIB1.LIB. Components adds that many equal components
    // with the description "R".
    TSheet page;
    page.SheetName = Name;
    for (int i = 0; i < Components; ++i) page.Elements.push_back(Component("R"));
    TMemoryStream m;
    WriteLibraryPage(m, page, 0, 0);
    // A fatal assertion returns from this helper and not from the test that called it, which is
    // why the helper has to be void. After a failed save the test carries on and reports later
    // mismatches as well.
    ASSERT_TRUE(m.SaveToFile(File));
}

// The page stored in a file.
std::unique_ptr<TSheet> PageOnDisk(const QString& File)
{
    TMemoryStream m;
    // A file that cannot be loaded gives an empty sheet instead of null. Callers can dereference
    // the result at once, and an expected count then fails as 0 against 3 instead of crashing.
    if (!m.LoadFromFile(File)) return std::make_unique<TSheet>();
    TDocumentData d = ReadContainer(m, TContainerRead::LibraryPage, TUserVariables());
    return std::move(d.Sheets.front());
}

// Writes raw bytes with no page format around them, to plant library files that are not pages. The
// file closes when f goes out of scope, so the content is on disk before the test reads the
// folder.
void WriteBytes(const QString& File, const QByteArray& Bytes)
{
    QFile f(File);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

// Gives each test its own temporary program folder with BIBO and BIBO/USER in it. Bibo ends in a
// slash, because the tests append file names to it directly.
class LibraryTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Bibo;
    void SetUp() override
    {
        SetProgramIdentity(QStringLiteral("tavlo60"));
        // The environment belongs to the whole process. It must be set before a test builds its
        // TForm1, which takes its standard library folders from below this directory.
        qputenv("TAVLO60_DIR", Dir.path().toLocal8Bit());
        Bibo = Dir.path() + QStringLiteral("/BIBO/");
        QDir().mkpath(Bibo + QStringLiteral("USER"));
    }
    void TearDown() override
    {
        qunsetenv("TAVLO60_DIR");
        // Language is a global that several tests leave at 1 or 2. Without the reset a later test
        // that expects German texts, such as "Neue Seite", would depend on the order of the run.
        Language = 0;
    }
    // Reads the page names in the order shown, as UTF-8 strings that compare with a plain vector
    // and print readably when a test fails.
    std::vector<std::string> Items(const TForm1& F)
    {
        std::vector<std::string> items;
        for (int i = 0; i < F.CB_Bibo->count(); ++i) items.push_back(F.CB_Bibo->itemText(i).toStdString());
        return items;
    }
};

TEST_F(LibraryTest, PageListSortedByNameSkippingFilesThatAreNoPages)
{
    WritePage(Bibo + "LIB1.LIB", "beta");
    WritePage(Bibo + "LIB2.lib", "Alpha");
    WritePage(Bibo + "zz.LIB", "alpha");
    // Three pages share a name apart from case, so the file name has to decide: aa.LIB, LIB2.lib,
    // zz.LIB. Case is ignored there too, since by plain character codes the capital L would come
    // before the small a.
    WritePage(Bibo + "aa.LIB", "alpha");
    WritePage(Bibo + "LIB9.LIB", "Alphabet");
    // Two kinds of non-page: eight bytes that end right after the leading text, and a file of 100
    // bytes that starts wrongly. The explicit size keeps the terminating zero of the literal out
    // of the file.
    WriteBytes(Bibo + "short.lib", QByteArray("\x07TAVLO62", 8));
    WriteBytes(Bibo + "other.lib", QByteArray(100, 'x'));
    // A valid page, so its extension alone must keep it out of the list.
    WritePage(Bibo + "page.txt", "not listed");
    const std::vector<TLibraryPageFile> pages = ListLibraryPages(Bibo);
    std::vector<std::string> names;
    for (const auto& p : pages) names.push_back((p.Name + "|" + QFileInfo(p.File).fileName()).toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"alpha|aa.LIB", "Alpha|LIB2.lib", "alpha|zz.LIB", "Alphabet|LIB9.LIB",
                                               "beta|LIB1.LIB"}));
    // An empty path is no folder: the working directory is never listed.
    EXPECT_TRUE(ListLibraryPages(QString()).empty());
    EXPECT_FALSE(LibraryFolderExists(QString()));
}

TEST_F(LibraryTest, FirstStartShowsTheStandardFoldersAndTheFirstPage)
{
    // The page name is stored in Windows-1252, where \xe4 is "ä", while the expected list holds
    // UTF-8. The comparison therefore also covers the conversion on the way into the combo box.
    WritePage(Bibo + "LIB1.LIB", "Widerst\xe4nde", 3);
    WritePage(Bibo + "LIB2.LIB", "Dioden", 1);
    TForm1 f;
    ASSERT_EQ(f.LibraryDirs.size(), 2u);
    EXPECT_EQ(f.LibraryDirs[0].Name, "Standard");
    EXPECT_EQ(f.LibraryDirs[0].Path, Bibo);
    EXPECT_EQ(f.LibraryDirs[1].Name, "User");
    EXPECT_EQ(f.LibraryDirs[1].Path, Bibo + "USER/");
    EXPECT_EQ(Items(f), (std::vector<std::string>{"Dioden", QStringLiteral("Widerstände").toStdString()}));
    EXPECT_EQ(f.CB_Bibo->currentIndex(), 0);
    // "Dioden" sorts first although it lies in LIB2.LIB, so the panel must show its one component
    // and not the three of LIB1.LIB.
    EXPECT_EQ(f.LibraryPanel->EntryCount(), 1);
    EXPECT_EQ(f.LibraryPanel->ColumnCount(), 2);
    EXPECT_FALSE(f.LibraryPanel->HintMode());
    EXPECT_EQ(f.LibrarySettings(), (TLibrarySettings{f.LibraryDirs, 0, 0, 2, false, f.Bibo_panel->width()}));
    TLibrarySettings s = f.LibrarySettings();
    // Forty columns is out of range and must be cut to 10. Page 1 is "Widerstände", whose three
    // components prove that applying the settings also loads the page.
    s.Columns = 40;
    s.ActivePage = 1;
    f.ApplyLibrarySettings(s);
    EXPECT_EQ(f.LibraryPanel->ColumnCount(), 10);
    EXPECT_EQ(f.LibraryPanel->EntryCount(), 3);
}

TEST_F(LibraryTest, MissingFolderMessageInThreeLanguages)
{
    const QString texts[] = {
        QStringLiteral("Das Bibliotheks-Vezeichnis \"%1\" ist nicht vorhanden."),
        QStringLiteral("The library-folder \"%1\" does not exist."),
        QStringLiteral("Le dossier de la librairie \"%1\" n´existe pas."),
    };
    TForm1 f;
    // The path is added without a closing slash, yet the message is expected to show "/gone/", so
    // the slash is supplied on the way. The entry gets index 2, behind the two standard folders.
    f.LibraryDirs.push_back({"Weg", Dir.path() + "/gone"});
    for (int language : {0, 1, 2}) {
        Language = static_cast<Byte>(language);
        TScriptedMessages m;
        // The same index is selected three times in a row, and the message must appear each time.
        // Choosing the entry that is already current is no reason to skip the check.
        f.SelectLibraryDirectory(2);
        ASSERT_EQ(m.Shown().size(), 1u);
        EXPECT_EQ(m.Shown()[0].Text, texts[language].arg(Dir.path() + "/gone/"));
        EXPECT_EQ(m.Shown()[0].Title, "Tavlo");
        EXPECT_EQ(m.Shown()[0].Type, mtInformation);
    }
    // A missing folder still becomes the current entry: the button shows its name, while the
    // disabled scroll box keeps the user from working on a page that is not there.
    EXPECT_EQ(f.SB_BiboEintrag->text(), "Weg");
    EXPECT_FALSE(f.ScrollBox_Bibo->isEnabled());
    // Outside the list nothing happens.
    TScriptedMessages m;
    f.SelectLibraryDirectory(3);
    f.SelectLibraryDirectory(-1);
    EXPECT_TRUE(m.Shown().empty());
    EXPECT_EQ(f.LibraryDirEntry, 2);
}

TEST_F(LibraryTest, MissingFolderMessageWaitsForTheStartScreen)
{
    TForm1 f;
    f.LibraryDirs.push_back({"Weg", Dir.path() + "/gone"});
    // As long as StartScreen is set, the message is held back. AfterSplashStart shows it and
    // clears the pointer, and the second call must not show it again.
    f.StartScreen = new TInfoDlg(&f);
    TScriptedMessages m;
    f.SelectLibraryDirectory(2);
    EXPECT_TRUE(m.Shown().empty());
    f.AfterSplashStart();
    ASSERT_EQ(m.Shown().size(), 1u);
    EXPECT_EQ(f.StartScreen, nullptr);
    f.AfterSplashStart();
    EXPECT_EQ(m.Shown().size(), 1u);
}

TEST_F(LibraryTest, NewPageTakesTheFirstFreeNumberAndIsWrittenAtOnce)
{
    WritePage(Bibo + "LIB1.LIB", "Eins");
    // Numbers 1 and 3 are taken, the latter by a lower-case name, so the new page must become
    // LIB2.LIB. LIB4.LIB is no page and must not turn up in the list.
    WritePage(Bibo + "lib3.lib", "Drei");
    WriteBytes(Bibo + "LIB4.LIB", "not a page");
    TForm1 f;
    TScriptedDialogs d;
    // The function stands in for the user: it gets the opened dialog, fills it in and returns the
    // button pressed. It uses EXPECT because a fatal assertion cannot be used in a function that
    // returns a value.
    d.Answer([](QDialog& D) {
        auto& dlg = dynamic_cast<TBiboDlg&>(D);
        EXPECT_EQ(dlg.E_Name->text(), "Neue Seite");
        dlg.E_Name->setText(QStringLiteral("Zener"));
        return static_cast<int>(mrOk);
    });
    f.NeueSeiteerstellen1Click();
    ASSERT_TRUE(QFile::exists(Bibo + "LIB2.LIB"));
    QString name;
    ASSERT_TRUE(ReadLibraryPageName(Bibo + "LIB2.LIB", name));
    EXPECT_EQ(name, "Zener");
    EXPECT_EQ(Items(f), (std::vector<std::string>{"Drei", "Eins", "Zener"}));
    // The new page is selected by its place after sorting, here the last of three. After the
    // rename to "Avalanche" the selection has to follow it from index 2 to index 0.
    EXPECT_EQ(f.CB_Bibo->currentText(), "Zener");
    // A rename keeps the file and sorts the list again.
    d.Answer([](QDialog& D) {
        dynamic_cast<TBiboDlg&>(D).E_Name->setText(QStringLiteral("Avalanche"));
        return static_cast<int>(mrOk);
    });
    f.Seiteumbenennen1Click();
    ASSERT_TRUE(ReadLibraryPageName(Bibo + "LIB2.LIB", name));
    EXPECT_EQ(name, "Avalanche");
    EXPECT_EQ(Items(f), (std::vector<std::string>{"Avalanche", "Drei", "Eins"}));
    EXPECT_EQ(f.CB_Bibo->currentIndex(), 0);
}

TEST_F(LibraryTest, DeletingPagesAndRefusingTheLast)
{
    WritePage(Bibo + "LIB1.LIB", "Eins");
    WritePage(Bibo + "LIB2.LIB", "Zwei");
    TForm1 f;
    // The list is sorted, so index 1 is "Zwei", and the question below must name that page.
    f.CB_Bibo->setCurrentIndex(1);
    f.CB_BiboChange();
    {
        TScriptedMessages m;
        m.Answer(mrNo);
        f.Seitelschen1Click();
        ASSERT_EQ(m.Shown().size(), 1u);
        EXPECT_EQ(m.Shown()[0].Text, "Seite \"Zwei\" ganz aus der Bibliothek löschen?");
        EXPECT_TRUE(QFile::exists(Bibo + "LIB2.LIB"));
    }
    {
        TScriptedMessages m;
        m.Answer(mrYes);
        f.Seitelschen1Click();
        EXPECT_FALSE(QFile::exists(Bibo + "LIB2.LIB"));
        EXPECT_EQ(Items(f), std::vector<std::string>{"Eins"});
        // The deleted page stood at index 1, which no longer exists, so the selection has to move
        // to the page that is left.
        EXPECT_EQ(f.CB_Bibo->currentIndex(), 0);
    }
    const QString texts[] = {QStringLiteral("Die letzte Bibliotheksseite kann nicht gelöscht werden."),
                             QStringLiteral("You can not delete the last page of the library."),
                             QStringLiteral("Vous ne pouvez pas effacer la dernière page de la librairie.")};
    for (int language : {0, 1, 2}) {
        Language = static_cast<Byte>(language);
        // No answer is scripted, because a refusal replaces the question. A count of exactly one
        // message shows that the user is not also asked whether to delete.
        TScriptedMessages m;
        f.Seitelschen1Click();
        ASSERT_EQ(m.Shown().size(), 1u);
        EXPECT_EQ(m.Shown()[0].Text, texts[language]);
    }
    EXPECT_TRUE(QFile::exists(Bibo + "LIB1.LIB"));
}

TEST_F(LibraryTest, CopyingAMixedSelectionAddsOnlyComponents)
{
    WritePage(Bibo + "LIB1.LIB", "Eins", 1);
    TForm1 f;
    TEditor* s = f.CurrentSheet;
    for (int i = 0; i < 2; ++i) s->Elements.push_back(Component("C"));
    // The rectangle is selected along with the two components but must be left out: one entry
    // already on the page plus two copies makes 3. The file is read back without a save call, so
    // copying has to write the page itself.
    s->Elements.push_back(std::make_unique<TRechteck>());
    for (auto& e : s->Elements) e->SetSelected(true);
    f.BauteilBiboCopyClick();
    EXPECT_EQ(f.LibraryPanel->EntryCount(), 3);
    EXPECT_EQ(LibraryCopyMode, 0);
    EXPECT_EQ(PageOnDisk(Bibo + "LIB1.LIB")->Elements.size(), 3u);
    // With no page chosen nothing goes anywhere.
    f.CB_Bibo->setCurrentIndex(-1);
    f.BauteilBiboCopyClick();
    EXPECT_EQ(f.LibraryPanel->EntryCount(), 3);
    f.SaveLibraryPage(f.LibraryPanel);
    EXPECT_EQ(PageOnDisk(Bibo + "LIB1.LIB")->Elements.size(), 3u);
}

TEST_F(LibraryTest, MoveOntoAnExistingNameAndAFailedCopy)
{
    const QString user = Bibo + "USER/";
    WritePage(Bibo + "LIB1.LIB", "Quelle");
    WritePage(user + "LIB1.LIB", "Ziel");
    // LIB1.LIB exists in the target, so the moved file takes the free name LIB2.LIB instead of
    // overwriting "Ziel". The new path is returned, and an empty string reports failure.
    const QString moved = MoveLibraryPage(Bibo + "LIB1.LIB", user);
    EXPECT_EQ(moved, user + "LIB2.LIB");
    EXPECT_FALSE(QFile::exists(Bibo + "LIB1.LIB"));
    QString name;
    ASSERT_TRUE(ReadLibraryPageName(user + "LIB1.LIB", name));
    EXPECT_EQ(name, "Ziel");
    ASSERT_TRUE(ReadLibraryPageName(moved, name));
    EXPECT_EQ(name, "Quelle");
    // Into a folder that is not there: the source stays.
    EXPECT_TRUE(MoveLibraryPage(moved, Dir.path() + "/gone/").isEmpty());
    EXPECT_TRUE(QFile::exists(moved));
}

TEST_F(LibraryTest, ManagementDialogCopiesMovesAndDeletesSelectedRows)
{
    WritePage(Bibo + "LIB1.LIB", "Eins");
    WritePage(Bibo + "LIB2.LIB", "Zwei");
    std::vector<TBiboEintrag> dirs = DefaultLibraryDirs(Bibo);
    TBiboVerwaltenDlg d(dirs);
    d.FillCombos();
    d.CB_Bibo2->setCurrentIndex(1);
    // The right-hand list is filled again after its combo box has been switched to the user
    // folder, which is still empty.
    d.FillSide(2);
    ASSERT_EQ(d.LB_Bibo1->topLevelItemCount(), 2);
    EXPECT_EQ(d.L_Dir1->toolTip(), Bibo);
    d.LB_Bibo1->topLevelItem(0)->setSelected(true);
    d.B_Copy12Click();
    EXPECT_EQ(d.LB_Bibo2->topLevelItemCount(), 1);
    d.LB_Bibo1->topLevelItem(1)->setSelected(true);
    // Row 0 was selected for the copy before. One row remaining on the left shows that the move
    // took "Zwei" alone, while the right side grows from 1 to 2.
    d.B_Move12Click();
    EXPECT_EQ(d.LB_Bibo1->topLevelItemCount(), 1);
    EXPECT_EQ(d.LB_Bibo2->topLevelItemCount(), 2);
    d.LB_Bibo2->selectAll();
    d.B_Delete2Click();
    EXPECT_EQ(d.LB_Bibo2->topLevelItemCount(), 0);
}

TEST_F(LibraryTest, FoldersDialogEditsTheListInPlace)
{
    std::vector<TBiboEintrag> dirs = DefaultLibraryDirs(Bibo);
    // The language has to be set before the dialog is built, as its title is checked straight
    // after construction. It also decides the name "New" given to a fresh entry.
    Language = 1;
    TBiboVerzeichnisDlg d(dirs);
    EXPECT_EQ(d.windowTitle(), "Library directories");
    d.FillList();
    d.LB1->setCurrentRow(1);
    d.E_Name->setText(QString(40, QLatin1Char('n')));
    d.E_NameChange();
    // Forty characters are cut to 30, and the caller's own vector changes at once, without the
    // dialog being confirmed.
    EXPECT_EQ(dirs[1].Name, std::string(30, 'n'));
    // A new entry whose browser is cancelled keeps an empty folder.
    TScriptedDialogs dialogs;
    d.B_NeuClick();
    ASSERT_EQ(dialogs.Shown(), std::vector<QString>{"BrowseDlg"});
    ASSERT_EQ(dirs.size(), 3u);
    EXPECT_EQ(dirs[2].Name, "New");
    EXPECT_EQ(dirs[2].Path, "");
    {
        TScriptedMessages m;
        m.Answer(mrYes);
        d.B_DeleteClick();
        EXPECT_EQ(m.Shown()[0].Text, "Delete entry \"New\" ?");
    }
    EXPECT_EQ(dirs.size(), 2u);
    // The deleted entry was the last, at index 2, so the selection steps back to the new last row.
    EXPECT_EQ(d.LB1->currentRow(), 1);
}

TEST_F(LibraryTest, EntryDroppedOnTheSheetAndReleasedElsewhere)
{
    WritePage(Bibo + "LIB1.LIB", "Eins", 2);
    TForm1 f;
    TEditor* s = f.CurrentSheet;
    TBibo* p = f.LibraryPanel;
    // These lines prepare what a drag out of the panel needs: the entry is written to the transfer
    // stream while it is selected, then deselected. The stream is filled once and serves both
    // rounds of the loop.
    p->Entry(1)->Highlighted = 1;
    p->Entry(1)->SetSelected(true);
    f.TransferStream.Clear();
    p->SaveElements(f.TransferStream, true);
    p->DeselectRecursive(p->Elements);
    // The first round releases over the sheet, the second over the panel. Both pointers are cast
    // because the braced list needs a single element type.
    for (QObject* target : {static_cast<QObject*>(s), static_cast<QObject*>(p)}) {
        const size_t before = s->Elements.size();
        const size_t undo = s->UndoSnapshots.size();
        bool accept = true;
        s->DragOver(p, 100, 100, dsDragEnter, accept);
        EXPECT_TRUE(accept);
        s->DragOver(p, 150, 120, dsDragMove, accept);
        // The element joins the sheet while the drag is still under way. Dropping on the sheet
        // keeps it, and releasing elsewhere has to take it out again, though the undo count rises
        // by one in both cases.
        EXPECT_EQ(s->Elements.size(), before + 1);
        s->DropFromLibrary(target);
        EXPECT_EQ(s->Elements.size(), target == s ? before + 1 : before);
        EXPECT_EQ(s->UndoSnapshots.size(), undo + 1);
        EXPECT_EQ(LibraryCopyMode, 0);
        if (target != s) continue;
        // The entry arrived centred under the last point, selected.
        TFloatRect b;
        s->Elements.back()->GetBounds(s->ActiveCanvas(), b);
        // 150 is the x of the last drag move, not the 100 of the entry. Dividing by Zoom turns the
        // pixel into a sheet coordinate, and the tolerance of 1 allows for rounding.
        EXPECT_NEAR((b.X1 + b.X2) / 2, 150 / s->Zoom, 1);
        EXPECT_TRUE(s->Elements.back()->Selected);
    }
    // While an element is drawn point by point the sheet refuses.
    s->Creating = 1;
    // Starts as true, so a false result can only have been set by DragOver.
    bool accept = true;
    s->DragOver(p, 100, 100, dsDragEnter, accept);
    EXPECT_FALSE(accept);
    s->Creating = 0;
}

} // namespace

TEST_F(LibraryTest, ShippedLibraryShowsItsSymbolsAtFirstStart)
{
    // The macro has to be a string literal, as it is joined with the relative path at compile
    // time.
    const QString shipped = QStringLiteral(TM_TEST_DATA "/../../data/BIBO/LIB1.LIB");
    ASSERT_TRUE(QFile::copy(shipped, Bibo + "LIB1.LIB"));
    TForm1 f;
    EXPECT_EQ(Items(f), std::vector<std::string>{"Grundelemente"});
    EXPECT_EQ(f.CB_Bibo->currentIndex(), 0);
    EXPECT_EQ(f.LibraryPanel->EntryCount(), 6);
    for (int i = 0; i < f.LibraryPanel->EntryCount(); ++i) EXPECT_FALSE(f.LibraryPanel->Entry(i)->Description.empty());
}

// The panel paints through a back buffer: the column and hint commands
// must repaint it, not show what it held.
TEST_F(LibraryTest, ColumnAndHintCommandsRepaintThePanel)
{
    WritePage(Bibo + "LIB1.LIB", "Seite", 4);
    TForm1 f;
    f.show();
    // Lets the pending show and paint events run, so the first picture is a painted one. The
    // copies are independent images, which later painting into the buffer cannot change.
    QCoreApplication::processEvents();
    const QImage two = f.LibraryPanel->BackBuffer().copy();
    ASSERT_FALSE(two.isNull());
    f.SB_BiboSpaltenPlusClick();
    EXPECT_EQ(f.LibraryPanel->ColumnCount(), 3);
    // Events are not processed between the command and this read, so the command has to repaint
    // before it returns. Merely scheduling an update would leave the old picture here.
    const QImage three = f.LibraryPanel->BackBuffer().copy();
    EXPECT_NE(three, two);
    f.SB_HintClick();
    const QImage hints = f.LibraryPanel->BackBuffer().copy();
    EXPECT_NE(hints, three);
    f.SB_BiboSpaltenMinusClick();
    EXPECT_EQ(f.LibraryPanel->ColumnCount(), 2);
    EXPECT_NE(f.LibraryPanel->BackBuffer(), hints);
}
