// Layers (visibility, active layer, moving objects between layers) and the
// file menu: new, open, recent files, save as and the autosave.
#include "MainFormTestSupport.h"

#include "common/FileProbes.h"
#include "layout/board/BoardTestSupport.h"
#include "layout/board/LayoutFile.h"
#include "layout/board/LayoutFileBytes.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

using namespace mobrik;

namespace {

class FileCommands : public MobrikWindow {
protected:
    TForm1* F = nullptr;
    void SetUp() override
    {
        MobrikWindow::SetUp();
        F = &Start();
    }
    TObjektList& List() const { return *F->Doc.Objekte; }
    QByteArray Read(const QString& Name) const
    {
        QFile f(Path(Name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The chooser answers with Name in the test folder.
    void Choose(const QString& Name)
    {
        Scripted.Service().ChooseFile = [this, Name](QWidget*, const TFileRequest&) { return Path(Name); };
    }
    void SaveAs(const QString& Name)
    {
        Choose(Name);
        F->SaveLayoutAs();
    }
};

} // namespace

TEST_F(FileCommands, TheActiveLayerIsNeverHiddenAndActivatingShows)
{
    F->SB_K1Click(1);
    F->SB2Click(1);
    EXPECT_TRUE(F->IsLayerVisible(1));
    F->SB_K1Click(3);
    EXPECT_FALSE(F->IsLayerVisible(3));
    F->RB_K1Click(3);
    EXPECT_TRUE(F->IsLayerVisible(3));
    EXPECT_TRUE(F->RB_K2->isChecked());
    EXPECT_TRUE(F->IsLayerVisible(5));
    // The layer menu shows the state when it opens.
    F->SB2Click(2);
    F->MenuLayerClick();
    EXPECT_TRUE(F->Item(QStringLiteral("K2"))->isChecked());
    EXPECT_FALSE(F->Item(QStringLiteral("K1"))->isChecked());
    EXPECT_FALSE(F->Item(QStringLiteral("SB1"))->isChecked());
    EXPECT_TRUE(F->Item(QStringLiteral("SK1"))->isChecked());
}

// Hiding layer 2 with its button deselects everything; with the menu
// item only the objects on layer 2.
TEST_F(FileCommands, HidingByButtonOrMenuDeselects)
{
    for (int layer : {1, 2, 3}) List().push_back(MakePad({1000 * layer, -1000}, 100, 40, layer));
    auto selectAll = [&] {
        for (auto& o : List()) o->Selected = 1;
    };
    selectAll();
    F->SB_K1Click(2);
    for (auto& o : List()) EXPECT_EQ(o->Selected, 0);
    EXPECT_FALSE(F->IsLayerVisible(2));
    F->SB2Click(2);
    selectAll();
    F->Item(QStringLiteral("SB1"))->trigger();
    EXPECT_FALSE(F->IsLayerVisible(2));
    EXPECT_EQ(List()[0]->Selected, 1);
    EXPECT_EQ(List()[1]->Selected, 0);
    EXPECT_EQ(List()[2]->Selected, 1);
}

// The macro preview follows the active side: 1 to 3 presses both switches
// and mirrors it, 3 to 2 releases them and gives it back.
TEST_F(FileCommands, ActiveSideTurnsTheMacroPreview)
{
    F->Doc.MakroObjekte.push_back(MakePad({500, -200}, 100, 40, 1));
    F->Doc.MakroObjekte.push_back(MakePad({900, -200}, 100, 40, 2));
    F->RB_K1Click(3);
    EXPECT_TRUE(F->SB_MakroSpiegeln->isChecked());
    EXPECT_TRUE(F->SB_MakroLayerChange->isChecked());
    EXPECT_EQ(F->Doc.MakroObjekte[0]->X, -500);
    EXPECT_EQ(F->Doc.MakroObjekte[0]->Layer, 3);
    EXPECT_EQ(F->Doc.MakroObjekte[1]->Layer, 4);
    F->B2Click(2);
    EXPECT_FALSE(F->SB_MakroSpiegeln->isChecked());
    EXPECT_FALSE(F->SB_MakroLayerChange->isChecked());
    EXPECT_EQ(F->Doc.MakroObjekte[0]->X, 500);
    EXPECT_EQ(F->Doc.MakroObjekte[0]->Layer, 1);
    EXPECT_EQ(F->Doc.MakroObjekte[1]->Layer, 2);
}

// "K1" on a twin pair puts the earlier pad on 1 and the later on 3; a
// single pad goes to 1. Changing the side twice gives every layer back.
TEST_F(FileCommands, SetToLayerKeepsTwinsApartAndSideChangeIsItsOwnInverse)
{
    List().push_back(MakePad({1000, -1000}, 100, 40, 3));
    List().push_back(MakePad({1000, -1000}, 100, 40, 1));
    List().push_back(MakePad({3000, -1000}, 100, 40, 4));
    List().push_back(MakeTrack({{0, 0}, {500, 0}}, 80, 2));
    List()[0]->Twin = List()[1].get();
    List()[1]->Twin = List()[0].get();
    for (auto& o : List()) o->Selected = 1;
    const size_t undos = F->Doc.UndoList->size();
    F->Item(QStringLiteral("K12"))->trigger();
    EXPECT_EQ(List()[0]->Layer, 1);
    EXPECT_EQ(List()[1]->Layer, 3);
    EXPECT_EQ(List()[2]->Layer, 1);
    EXPECT_EQ(List()[3]->Layer, 1);
    List()[3]->Layer = 2;
    F->Layerwechseln1Click();
    EXPECT_EQ(List()[0]->Layer, 3);
    EXPECT_EQ(List()[3]->Layer, 4);
    F->Item(QStringLiteral("Layerwechseln2"))->trigger();
    EXPECT_EQ(List()[0]->Layer, 1);
    EXPECT_EQ(List()[1]->Layer, 3);
    EXPECT_EQ(List()[3]->Layer, 2);
    EXPECT_EQ(F->Doc.UndoList->size(), undos + 3);
}

TEST_F(FileCommands, RecentFiles)
{
    for (const char* n : {"a.lay", "b.lay", "c.lay"}) F->AddToHistory(Path(QString::fromLatin1(n)));
    EXPECT_EQ(F->RecentFiles[0], Path("c.lay"));
    // An entry already listed, whatever its case, keeps its place.
    F->AddToHistory(Path("A.LAY"));
    EXPECT_EQ(F->RecentFiles[2], Path("a.lay"));
    F->AddToHistory(Path("backup.BAK"));
    EXPECT_EQ(F->RecentFiles[0], Path("c.lay"));
    EXPECT_EQ(F->History[0]->text(), QStringLiteral("&1 c.lay"));
    EXPECT_EQ(F->IniFile->ReadString(QStringLiteral("History"), QStringLiteral("D3"), QString()), Path("a.lay"));
    // An entry of one character hides its item; an empty first entry the separator too.
    F->RecentFiles = {QString(), QStringLiteral("x"), Path("c.lay"), QString()};
    F->Datei1Click();
    EXPECT_FALSE(F->History[0]->isVisible());
    EXPECT_FALSE(F->History[1]->isVisible());
    EXPECT_TRUE(F->History[2]->isVisible());
    EXPECT_FALSE(F->History[3]->isVisible());
    EXPECT_FALSE(F->HistoryTrenner->isVisible());
    // A recent file that is gone: the warning and nothing else.
    TScriptedMessages messages;
    F->RecentFiles[0] = Path("gone.lay");
    F->HistoryClick(1);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("Datei nicht gefunden"));
    EXPECT_EQ(messages.Shown()[0].Title, QString::fromUtf8("Öffnen"));
}

// New answered Cancel keeps the board, its objects and its state.
TEST_F(FileCommands, NewCancelledKeepsTheDocument)
{
    List().push_back(MakePad({1000, -1000}));
    F->Doc.Modified = 1;
    TScriptedMessages messages;
    messages.Answer(mrCancel);
    F->SB_NeuClick();
    EXPECT_EQ(List().size(), 1u);
    EXPECT_EQ(F->Doc.Modified, 1);
    EXPECT_EQ(messages.Shown().size(), 1u);
    // Answered No: a new empty board (its size dialog cancelled by script).
    messages.Answer(mrNo);
    F->SB_NeuClick();
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(F->TabSet->count(), 1);
    EXPECT_EQ(F->Doc.Modified, 0);
}

// Save as, open, and a damaged file opened over a modified project: it
// changes nothing and asks nothing.
TEST_F(FileCommands, OpenReadsAsideAndSaveAsEntersTheRecentList)
{
    List().push_back(MakePad({1000, -1000}));
    SaveAs(QStringLiteral("p.lay"));
    EXPECT_EQ(F->Doc.FileName, Path("p.lay"));
    EXPECT_EQ(F->RecentFiles[0], Path("p.lay"));
    EXPECT_EQ(F->Doc.Modified, 0);
    const QByteArray good = Read(QStringLiteral("p.lay"));
    WriteFile(QStringLiteral("broken.lay"), good.left(good.size() / 2));

    List().push_back(MakePad({2000, -1000}));
    F->Doc.Modified = 1;
    TScriptedMessages messages;
    Choose(QStringLiteral("broken.lay"));
    F->SB_LoadClick();
    ASSERT_EQ(messages.Shown().size(), 1u);   // the read error, no save question
    EXPECT_EQ(messages.Shown()[0].Type, mtError);
    EXPECT_EQ(List().size(), 2u);
    EXPECT_EQ(F->Doc.Modified, 1);
    EXPECT_EQ(F->Doc.FileName, Path("p.lay"));
    EXPECT_EQ(F->RecentFiles[0], Path("p.lay"));

    // A good file over the modified project: the question, then the file.
    messages.Answer(mrNo);
    F->LayoutDir.clear();
    Choose(QStringLiteral("p.lay"));
    F->SB_LoadClick();
    EXPECT_EQ(List().size(), 1u);
    EXPECT_EQ(F->LayoutDir, Dir.path() + QLatin1Char('/'));
    EXPECT_TRUE(F->windowTitle().endsWith(Path("p.lay") + QLatin1Char(']')));

    // Importing appends the boards and keeps the name.
    Choose(QStringLiteral("p.lay"));
    F->Platinennachladen1Click();
    EXPECT_EQ(F->TabSet->count(), 2);
    EXPECT_EQ(F->Doc.FileName, Path("p.lay"));
    EXPECT_EQ(F->Doc.AppendBoards, 0);
}

namespace {

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget* W) : QObject(W) { W->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* E) override
    {
        if (E->type() == QEvent::Paint) ++Count;
        return false;
    }
};

bool Busy() { return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor; }

} // namespace

// A project opened from the recent list repaints both rulers at its zoom,
// without waiting for the mouse.
TEST_F(FileCommands, RulersFollowAProjectFromTheRecentList)
{
    // Both zooms show the board larger than the window: the scroll bars
    // stay, so no resize of the view repaints the rulers by the way.
    F->SetZoom(0.2);
    SaveAs(QStringLiteral("p.lay"));
    F->SetZoom(0.5);
    QApplication::processEvents();
    TPaintCounter h(F->HScalePaintBox), v(F->VScalePaintbox);
    F->RecentFiles[0] = Path("p.lay");
    F->HistoryClick(1);
    EXPECT_DOUBLE_EQ(F->Doc.Zoom, 0.2);
    QApplication::processEvents();
    EXPECT_GT(h.Count, 0);
    EXPECT_GT(v.Count, 0);
}

// A project of versions 0 to 2 holds no view: it opens fitted to the
// window. Every project is read under the busy cursor, which is gone before
// any question or notice.
TEST_F(FileCommands, OldProjectsOpenFittedAndEveryProjectReadsBusy)
{
    // Version 2, 120 x 80 mm, one track of a single point (removed, which
    // repaints while the project is read).
    TRecordFields track;
    track.Kind = 6;
    track.Width = 20;
    TFileBytes old;
    old.I32(IdV2).I32(12000).I32(8000).I16(1);
    old.Raw(Record49(track)).I16(0).I16(1).I16(100).I16(-100);
    WriteFile(QStringLiteral("alt.lay"), old.D);
    F->SetZoom(1.0);
    std::vector<bool> busyAtRepaint, busyAtMessage;
    const auto repaint = F->Doc.PaintSurface.Repaint;
    F->Doc.PaintSurface.Repaint = [&] {
        busyAtRepaint.push_back(Busy());
        repaint();
    };
    const TMessageService::Handler previous = TMessageService::GetHandler();
    TMessageService::SetHandler([&](const TMessageRequest&) {
        busyAtMessage.push_back(Busy());
        return mrOk;
    });
    ASSERT_TRUE(F->LoadProject(Path("alt.lay")));
    TMessageService::SetHandler(previous);
    F->Doc.PaintSurface.Repaint = repaint;
    EXPECT_EQ(busyAtRepaint, std::vector<bool>{true});
    EXPECT_EQ(busyAtMessage, std::vector<bool>{false});   // the notice of the swapped copper layers
    EXPECT_FALSE(Busy());
    EXPECT_TRUE(List().empty());
    const QSize box = F->ScrollBoxEx1->size();
    EXPECT_DOUBLE_EQ(F->Doc.Zoom, std::min((box.width() - 10) / 12000.0, (box.height() - 10) / 8000.0));

    // A project of version 4 keeps the zoom its board was saved with.
    F->SetZoom(0.2);
    SaveAs(QStringLiteral("neu.lay"));
    F->SetZoom(1.0);
    ASSERT_TRUE(F->LoadProject(Path("neu.lay")));
    EXPECT_DOUBLE_EQ(F->Doc.Zoom, 0.2);
    EXPECT_FALSE(Busy());
}

// Files of 1.5 GB (holes, no disk) are refused from their first bytes: a
// foreign one as no Mobrik file, a project as larger than any Mobrik can
// open. Neither is read, nor asks to save the modified project.
TEST_F(FileCommands, HugeFilesAreRefusedUnread)
{
    constexpr qint64 huge = qint64{3} << 29;
    ASSERT_TRUE(MakeSparseFile(Path(QStringLiteral("Nullen.LAY")), QByteArray(), huge));
    ASSERT_TRUE(MakeSparseFile(Path(QStringLiteral("Riesig.LAY")), TFileBytes().I32(IdV4).I32(1).D, huge));
    List().push_back(MakePad({1000, -1000}));
    F->Doc.Modified = 1;
    const qint64 before = BytesReadSoFar();
    TScriptedMessages messages;
    for (const char* name : {"Nullen.LAY", "Riesig.LAY"}) {
        Choose(QString::fromLatin1(name));
        F->SB_LoadClick();
    }
    if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64{1} << 20);
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("\"Nullen.LAY\" ist keine Mobrik Datei."));
    EXPECT_EQ(messages.Shown()[1].Text,
              QString::fromUtf8("Die Datei \"Riesig.LAY\" kann nicht gelesen werden.\nDie Datei ist größer als 1 GB. "
                                "So große Layouts kann Mobrik nicht öffnen."));
    EXPECT_EQ(messages.Shown()[1].Type, mtError);
    EXPECT_EQ(List().size(), 1u);
    EXPECT_EQ(F->Doc.Modified, 1);
}

// The backup is what Save As would write, and the project's own state
// (title, Modified, SaveDone, undo, recent list) stays.
TEST_F(FileCommands, AutosaveWritesTheBackupAndChangesNothingElse)
{
    List().push_back(MakePad({1000, -1000}));
    SaveAs(QStringLiteral("my.proj.lay"));
    F->Doc.SaveUndo();
    List().push_back(MakePad({2000, -1000}));
    F->Doc.Modified = 1;
    F->Doc.SaveDone = 0;
    const QString title = F->windowTitle();
    const size_t undos = F->Doc.UndoList->size();
    const auto recent = F->RecentFiles;

    // Not during a gesture.
    F->Mouse.DrawingActive = 1;
    F->AutoSaveTimerTimer();
    EXPECT_FALSE(QFileInfo::exists(Path("my.proj.bak")));
    F->Mouse.DrawingActive = 0;

    F->AutoSaveTimerTimer();
    const QByteArray backup = Read(QStringLiteral("my.proj.bak"));
    EXPECT_EQ(F->windowTitle(), title);
    EXPECT_EQ(F->Doc.Modified, 1);
    EXPECT_EQ(F->Doc.SaveDone, 0);
    EXPECT_EQ(F->Doc.UndoList->size(), undos);
    EXPECT_EQ(F->RecentFiles, recent);
    EXPECT_EQ(F->L_Hilfetext->text(), QString());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    SaveAs(QStringLiteral("copy.lay"));
    EXPECT_EQ(backup, Read(QStringLiteral("copy.lay")));

    // A project opened from its backup is never autosaved over.
    F->Doc.FileName = Path("my.proj.bak");
    QFile::remove(Path("my.proj.bak"));
    F->AutoSaveTimerTimer();
    EXPECT_FALSE(QFileInfo::exists(Path("my.proj.bak")));
}

// A backup that cannot be written is reported once, not at every interval.
TEST_F(FileCommands, AutosaveFailureIsReportedOnce)
{
    SaveAs(QStringLiteral("q.lay"));
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("q.bak")));
    TScriptedMessages messages;
    F->AutoSaveTimerTimer();
    F->AutoSaveTimerTimer();
    EXPECT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FileCommands, WorkingFoldersAndAutosaveChoice)
{
    F->ApplyWorkingFolders({QStringLiteral("/l/"), QStringLiteral("/g/"), QStringLiteral("/b/"), QStringLiteral("/v/")});
    EXPECT_EQ(F->LayoutDir, QStringLiteral("/l/"));
    EXPECT_EQ(F->VorlageDir, QStringLiteral("/v/"));
    EXPECT_EQ(F->CurrentSettings().Gerber, QStringLiteral("/g/"));
    F->ApplyAutoSaveChoice(true, 3);
    EXPECT_TRUE(F->AutoSaveTimer->isActive());
    EXPECT_EQ(F->AutoSaveTimer->interval(), 180000);
}
