// Layers (visibility, active layer, moving objects between layers) and the
// file menu: new, open, recent files, save as and the autosave.
#include "MainFormTestSupport.h"

#include "common/FakePrinter.h"
#include "common/FileProbes.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/board/BoardTestSupport.h"
#include "layout/board/LayoutFile.h"
#include "layout/board/LayoutFileBytes.h"
#include "platform/KeyState.h"
#include "shared/widgets/HelpRequest.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <set>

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

// ---------------------------------------------------------------- a text floating on the cursor

namespace {

// The board's objects as the project file holds them.
size_t ProjectObjects(const QByteArray& Bytes)
{
    TMemoryStream s(Bytes);
    TLayoutProject p;
    ReadLayoutProject(s, p);
    return p.Boards.empty() ? 0 : p.Boards[0]->Objekte->size();
}

QByteArray PageBytes(const QImage& Page)
{
    return {reinterpret_cast<const char*>(Page.constBits()), static_cast<qsizetype>(Page.sizeInBytes())};
}

} // namespace

// A text that hangs on the cursor is not placed. Every command that writes
// the board ends the text tool first, as its right click does, and writes
// what it wrote before the text was taken up: the board on screen and the
// output agree. Each output is written once as the reference, then again
// while a text floats.
TEST_F(FileCommands, ATextFloatingOnTheCursorIsWrittenNowhere)
{
    F->GerberDir = F->BitmapDir = Dir.path() + QLatin1Char('/');
    auto printer = std::make_unique<TFakePrinter>(TPrinterMetrics{100, 100, 850, 1100, 800, 1050, 25, 25},
                                                  TFakePrinter::PicturePages);
    TFakePrinter& pages = *printer;
    F->PrinterService = std::move(printer);
    List().push_back(MakePad({1000, -1000}, 80, 40, 1));
    List().push_back(MakeTrack({{500, -1500}, {3000, -1500}}, 50, 1));
    SaveAs(QStringLiteral("p.lay"));
    F->SetZoom(1.0);
    const TPoint mid = ViewMiddle(*F, true);
    Scripted.Service().Exec = [](QDialog& D) {
        if (qobject_cast<TLinienText_Dlg*>(&D)) return AcceptLineText(D, QStringLiteral("TT"));
        // Every other dialog of these commands is taken as it opens.
        D.accept();
        return D.result();
    };
    TScriptedMessages messages;
    messages.Answer(mrYes);   // a macro of the whole board
    const auto file = [&](const char* Name, std::function<void()> Command) {
        return [this, Name, Command] {
            Choose(QString::fromLatin1(Name));
            Command();
            return Read(QString::fromLatin1(Name));
        };
    };
    struct TCase {
        const char* Name;
        std::function<QByteArray()> Write;
    };
    const TCase cases[] = {
        {"Save", [&] {
             F->Item(QStringLiteral("Speichern1"))->trigger();
             return Read(QStringLiteral("p.lay"));
         }},
        {"Save button", [&] {
             F->TB_Save->click();
             return Read(QStringLiteral("p.lay"));
         }},
        {"Save as", file("as.lay", [&] { F->Item(QStringLiteral("Speichernals1"))->trigger(); })},
        {"Gerber", file("k1.gbr", [&] { F->Item(QStringLiteral("GerberFormat1"))->trigger(); })},
        {"Drill data", file("d.drl", [&] { F->Item(QStringLiteral("BohrDatenExcellon1"))->trigger(); })},
        {"Bitmap", file("b.bmp", [&] { F->Item(QStringLiteral("N1"))->trigger(); })},
        {"GIF", file("b.gif", [&] { F->Item(QStringLiteral("GIFExport1"))->trigger(); })},
        {"EMF", file("b.emf", [&] { F->Item(QStringLiteral("EMFExport1"))->trigger(); })},
        {"Macro", file("m.lmk", [&] { F->Item(QStringLiteral("Makrospeichern1"))->trigger(); })},
        {"Print", [&] {
             pages.Pages.clear();
             F->Item(QStringLiteral("Drucken1"))->trigger();
             return pages.Pages.size() == 1 ? PageBytes(pages.Pages[0].Picture) : QByteArray();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        F->SB_Standard->click();
        ASSERT_EQ(List().size(), 2u);
        const QByteArray reference = c.Write();
        ASSERT_FALSE(reference.isEmpty());
        const size_t undos = F->Doc.UndoList->size();
        F->SB_LineText->click();
        const TPoint p = BoardToPaintBox(F->Doc, mid);
        F->PaintBox1MouseMove(TShiftState{}, p.X, p.Y);
        ASSERT_EQ(F->Doc.ToolMode, 7);
        ASSERT_EQ(List().size(), 3u);
        EXPECT_EQ(c.Write(), reference);
        EXPECT_EQ(F->Doc.ToolMode, 0);
        EXPECT_EQ(List().size(), 2u);
        EXPECT_EQ(F->Doc.UndoList->size(), undos);
        EXPECT_FALSE(F->CursorConfined());
        EXPECT_TRUE(F->PaintBox1->Buffer().Figures().Empty());
    }
    EXPECT_EQ(ProjectObjects(Read(QStringLiteral("p.lay"))), List().size());
    EXPECT_EQ(ProjectObjects(Read(QStringLiteral("as.lay"))), List().size());
}

// The autosave never ends a tool: while a text floats it waits, also when
// the cursor is free (a press beside the board went to a menu, whose
// release never came back). Once the text is placed, the backup holds it
// where it was placed.
TEST_F(FileCommands, TheAutosaveWaitsWhileATextFloats)
{
    List().push_back(MakePad({1000, -1000}, 80, 40, 1));
    SaveAs(QStringLiteral("p.lay"));
    F->SetZoom(1.0);
    const TPoint mid = ViewMiddle(*F, true);
    Scripted.Service().Exec = [](QDialog& D) { return AcceptLineText(D, QStringLiteral("TT")); };
    F->SB_LineText->click();
    const TPoint p = BoardToPaintBox(F->Doc, mid);
    F->PaintBox1MouseMove(TShiftState{}, p.X, p.Y);
    const QPointF global = F->L_Hilfetext->mapToGlobal(QPointF(2, 2));
    QMouseEvent press(QEvent::MouseButtonPress, F->PaintBox1->mapFromGlobal(global), global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    F->PaintBox1->OnMouseDown(&press);
    ASSERT_FALSE(F->CursorConfined());
    ASSERT_EQ(F->Doc.ToolMode, 7);
    ASSERT_EQ(List().size(), 2u);
    F->AutoSaveTimerTimer();
    EXPECT_FALSE(QFileInfo::exists(Path("p.bak")));

    Scripted.Service().Exec = [](QDialog&) { return QDialog::Rejected; };
    F->PaintBox1MouseDown(Qt::LeftButton, TShiftState{}, p.X, p.Y);
    ASSERT_EQ(List().size(), 2u);
    F->AutoSaveTimerTimer();
    const QByteArray backup = Read(QStringLiteral("p.bak"));
    EXPECT_EQ(ProjectObjects(backup), 2u);
    SaveAs(QStringLiteral("placed.lay"));
    EXPECT_EQ(backup, Read(QStringLiteral("placed.lay")));
}

// ---------------------------------------------------------------- every command while a text floats

namespace {

// What a project file holds of one object: its record with its points and
// strokes, its kind and its place.
struct TObjektSeen {
    std::string Record;
    int Kind = 0;
    TPoint At;
};
using TProjectSeen = std::vector<std::vector<TObjektSeen>>;

TProjectSeen ProjectSeen(const QByteArray& Bytes)
{
    TMemoryStream s(Bytes);
    TLayoutProject p;
    ReadLayoutProject(s, p);
    TProjectSeen seen;
    for (const auto& b : p.Boards) {
        seen.emplace_back();
        for (const auto& o : *b->Objekte) seen.back().push_back({Snapshot(*o), o->Kind, TPoint(o->X, o->Y)});
    }
    return seen;
}

std::vector<std::string> Records(const std::vector<TObjektSeen>& Board)
{
    std::vector<std::string> r;
    for (const TObjektSeen& o : Board) r.push_back(o.Record);
    return r;
}

// Seen holds what Reference holds and, when Placed, a layout text at At
// on one of its boards besides.
void ExpectAsReference(const TProjectSeen& Seen, const TProjectSeen& Reference, bool Placed, TPoint At)
{
    ASSERT_EQ(Seen.size(), Reference.size());
    int texts = 0;
    for (size_t b = 0; b < Seen.size(); ++b) {
        std::vector<TObjektSeen> board = Seen[b];
        if (Placed && board.size() == Reference[b].size() + 1) {
            EXPECT_EQ(board.back().Kind, okLineText);
            EXPECT_EQ(board.back().At, At);
            board.pop_back();
            ++texts;
        }
        EXPECT_EQ(Records(board), Records(Reference[b])) << "board " << b;
    }
    EXPECT_EQ(texts, Placed ? 1 : 0);
}

// Delivers a shortcut to an action as the shortcut map does.
void FireShortcut(QAction* A)
{
    QShortcutEvent e(A->shortcut(), 0);
    QCoreApplication::sendEvent(A, &e);
}

} // namespace

// A command while a text floats works on the board as the user sees it:
// the text ends first, as the text tool's right click ends it, unless the
// command changes only the view or the tool values, when the next press
// places it. Every item of every menu, every button of the tool bar and
// the status line, the keys and the other ways onto the board run twice
// from the same project of two boards: as the reference, and while "TT"
// floats. Then a press on the board, undo and redo, the project saved
// after each: the files hold the reference's objects and at most the one
// text, where the press was; undone, not even that.
TEST_F(FileCommands, EveryCommandWhileATextFloatsWorksOnTheBoardAsSeen)
{
    F->PrinterService = std::make_unique<TFakePrinter>(TPrinterMetrics{100, 100, 850, 1100, 800, 1050, 25, 25},
                                                       TFakePrinter::PicturePages);
    F->GerberDir = F->BitmapDir = Dir.path() + QLatin1Char('/');
    QStringList helpOpened;
    HelpOpener() = [&](const QString& Page, const THelpFailure&) {
        helpOpened << Page;
        return true;
    };
    List().push_back(MakeSmd({3000, -3000}, 100, 200, 1));
    SaveAs(QStringLiteral("other.lay"));
    List().clear();
    List().push_back(MakePad({2000, -2000}, 80, 40, 1));
    List().push_back(MakePad({4000, -2000}, 80, 40, 1));
    List()[0]->Connections = {List()[1].get()};
    List()[1]->Connections = {List()[0].get()};
    List().push_back(MakeTrack({{1000, -8000}, {5000, -8000}}, 50, 1));
    List().push_back(MakeRing({12000, -2000}, 300, 200, 0, 0));
    List()[2]->Groups = {1};
    List()[3]->Groups = {1};
    List().push_back(MakePad({-3000, 1000}, 80, 40, 1));   // beside the board
    F->AddBoard(QStringLiteral("Platine 2"));
    List().push_back(MakePad({6000, -6000}, 80, 40, 3));
    F->TabSet->setCurrentIndex(0);
    F->SetZoom(1.0);
    SaveAs(QStringLiteral("start.lay"));

    int textDialogs = 0;   // the text tool's dialog: "TT" the first time, then cancelled
    Scripted.Service().Exec = [&](QDialog& D) {
        if (qobject_cast<TLinienText_Dlg*>(&D))
            return textDialogs++ == 0 ? AcceptLineText(D, QStringLiteral("TT")) : int(QDialog::Rejected);
        D.accept();
        return D.result();
    };
    Scripted.Service().ChooseFile = [this](QWidget*, const TFileRequest& R) {
        if (R.ChooseFolder) return QString();
        return R.Save ? Path(QStringLiteral("out.") + R.DefaultExt.toLower()) : Path(QStringLiteral("other.lay"));
    };
    TScriptedMessages restored;
    TModalResult saveAnswer = mrNo;
    TMessageService::SetHandler([&](const TMessageRequest& R) {
        if (R.Text.startsWith(QString::fromUtf8("Möchten Sie das aktuelle Layout speichern"))) return saveAnswer;
        if (R.Buttons & mbYes) return mrYes;
        if (R.Buttons & mbOK) return mrOk;
        return R.DefaultResult;
    });

    struct TRow {
        QString Name;
        std::function<void()> Run;
        TModalResult SaveAnswer = mrNo;
    };
    std::vector<TRow> rows;
    std::set<QString> named;
    for (QMenu* m : F->findChildren<QMenu*>())
        for (QAction* a : m->actions()) {
            const QString name = a->objectName();
            if (a->isSeparator() || a->menu() || name.isEmpty() || !named.insert(name).second) continue;
            // Looked up when run: a command may remove another's item.
            rows.push_back({name, [this, name] {
                                QAction* item = F->Item(name);
                                ASSERT_NE(item, nullptr);
                                item->setEnabled(true);
                                item->trigger();
                            }});
        }
    for (QWidget* bar : {static_cast<QWidget*>(F->ToolBar1), static_cast<QWidget*>(F->Statuszeile)})
        for (QAbstractButton* b : bar->findChildren<QAbstractButton*>()) {
            const QString name = b->objectName();
            if (!name.startsWith(QLatin1String("TB_")) && !name.startsWith(QLatin1String("SB_")) &&
                !name.startsWith(QLatin1String("RB_")))
                continue;
            // A button that only opens its menu: the menu's items are rows.
            const auto* t = qobject_cast<QToolButton*>(b);
            if (t && t->menu() && t->popupMode() == QToolButton::InstantPopup) continue;
            rows.push_back({name, [b] {
                                b->setEnabled(true);
                                b->click();
                            }});
        }
    ASSERT_GT(rows.size(), 150u);
    for (TRow& r : rows)
        if (r.Name == QLatin1String("Beenden1")) r.SaveAnswer = mrCancel;
    const auto key = [this](int Key) {
        return [this, Key] {
            F->ScrollBoxEx1->setFocus();
            EXPECT_TRUE(F->FormShortCut(Key));
        };
    };
    const std::vector<TRow> more = {
        {QStringLiteral("Ctrl+A"), [this] { FireShortcut(F->Item(QStringLiteral("Allesmarkieren1"))); }},
        {QStringLiteral("Del"), key(VK_DELETE)},
        {QStringLiteral("Right"), key(VK_RIGHT)},
        {QStringLiteral("F3"), key(VK_F1 + 2)},
        {QStringLiteral("F6"), key(VK_F1 + 5)},
        {QStringLiteral("the second board's tab"), [this] { F->TabSet->setCurrentIndex(1); }},
        {QStringLiteral("clearance typed in"),
         [this] {
             F->SE_FreistanzOffsetEnter();
             F->SE_FreistanzOffset->SetValue(0.7f);
             F->SE_FreistanzOffsetExit();
         }},
        {QStringLiteral("the macro panel's save button"), [this] { F->SB_MakroSave->click(); }},
        {QStringLiteral("a macro dropped"),
         [this] {
             F->Doc.MakroObjekte.clear();
             F->Doc.MakroObjekte.push_back(MakePad({0, 0}, 80, 40, 1));
             const TPoint m = BoardToPaintBox(F->Doc, ViewMiddle(*F, true));
             const TPoint p(m.X + 150, m.Y + 100);
             bool accept = false;
             F->PaintBox1DragOver(F->PB_Makro, p.X, p.Y, accept);
             ASSERT_TRUE(accept);
             F->PaintBox1DragDrop(F->PB_Makro, p.X, p.Y);
         }},
        {QStringLiteral("the window closed"), [this] { EXPECT_FALSE(F->close()); }, mrCancel},
    };
    rows.insert(rows.end(), more.begin(), more.end());

    // Where a command leaves the text to be placed: the view and the tool
    // values (grid, pad shape, presets). Every other way onto the board
    // ends it.
    const QStringList keepsText = QStringLiteral(
        "Makrofenster1 E_MM E_Zoll M_PlatinenZoom ZoomPlatine1 Zoomvorher1 Neuzeichnen1 Hinweistexte1 "
        "Index1 Info2 N0079375mm132RM1 N015875mm116RM1 N03175mm18RM1 N0635mm1401 r127 R254 R635 "
        "R_Hinzufuegen R_Entfernen RM_Aus RM_2 RM_4 RM_5 RM_10 Rastersichtbar1 rund1 Octagon1 Quadrat1 "
        "Abegrundetquer1 Octagonquer1 Rechteckquer1 Abgerundethoch1 Octagonhoch1 Rechteckhoch1 "
        "Durchkontaktierung1 L_Hinzufuegen L_Entfernen LA_Hinzufuegen LA_Entfernen SMD_Hinzufuegen "
        "SMD_Entfernen Zoomalles1 Zoomvorher2 TB_Neuzeichnen TB_Makro SB_Einheit SB_LayerInfo")
                                      .split(QLatin1Char(' '));

    struct TRun {
        std::array<TProjectSeen, 3> Saved;   // after the press, undone, redone
        bool Floats = false;                 // the text still floated after the command
        TPoint At;                           // where the press was, on the grid
    };
    // The project as saved, its file the one open, "TT" floating if asked.
    const auto begin = [&](bool Floating) {
        F->SelectEditTool();
        F->Doc.Modified = 0;
        QFile::remove(Path(QStringLiteral("run.lay")));
        EXPECT_TRUE(QFile::copy(Path(QStringLiteral("start.lay")), Path(QStringLiteral("run.lay"))));
        EXPECT_TRUE(F->LoadProject(Path(QStringLiteral("run.lay"))));
        F->Doc.FileName = Path(QStringLiteral("run.lay"));
        F->Doc.Modified = 1;   // a close always asks
        F->ClearClipboard();
        F->SE_FreistanzOffset->SetValue(0.4f);
        F->RecentFiles = {Path(QStringLiteral("other.lay")), QString(), QString(), QString()};
        textDialogs = 0;
        if (Floating) {
            F->SB_LineText->click();
            const TPoint p = BoardToPaintBox(F->Doc, ViewMiddle(*F, true));
            F->PaintBox1MouseMove(TShiftState{}, p.X, p.Y);
            EXPECT_TRUE(F->TextFloats());
        }
    };
    const auto run = [&](const TRow& Row, bool Floating) {
        TRun r;
        begin(Floating);
        saveAnswer = Row.SaveAnswer;
        Row.Run();
        r.Floats = F->TextFloats();
        // A text tool without its text would place one nobody saw.
        EXPECT_TRUE(F->Doc.ToolMode != 7 || r.Floats);
        r.At = ViewMiddle(*F, true);
        const TPoint p = BoardToPaintBox(F->Doc, r.At);
        F->PaintBox1MouseMove(TShiftState{}, p.X, p.Y);
        F->PaintBox1MouseDown(Qt::LeftButton, TShiftState{}, p.X, p.Y);
        F->PaintBox1MouseUp(Qt::LeftButton, TShiftState{}, p.X, p.Y);
        const auto save = [&](size_t I) {
            EXPECT_TRUE(SaveLayoutFile(F->Doc, Path(QStringLiteral("seen.lay")), F->FileHooks()));
            r.Saved[I] = ProjectSeen(Read(QStringLiteral("seen.lay")));
        };
        save(0);
        for (const char* step : {"Undo", "Redo"}) {
            QAction* a = F->Item(QString::fromLatin1(step));
            a->setEnabled(true);
            a->trigger();
            save(step[0] == 'U' ? 1 : 2);
        }
        return r;
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name.toStdString());
        const TRun reference = run(row, false);
        const TRun floating = run(row, true);
        EXPECT_EQ(floating.Floats, keepsText.contains(row.Name));
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i == 0 ? "pressed" : i == 1 ? "undone" : "redone");
            ExpectAsReference(floating.Saved[i], reference.Saved[i], floating.Floats && i != 1, floating.At);
        }
    }
    HelpOpener() = nullptr;

    // Closed by the window system, the project saved on the way out: the
    // file holds the board without the text.
    begin(true);
    saveAnswer = mrYes;
    EXPECT_TRUE(F->close());
    ExpectAsReference(ProjectSeen(Read(QStringLiteral("run.lay"))), ProjectSeen(Read(QStringLiteral("start.lay"))),
                      false, TPoint());
}
