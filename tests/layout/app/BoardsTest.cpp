#include "MainFormTestSupport.h"

#include "layout/app/CommandState.h"
#include "layout/app/L_Groesse.h"
#include "layout/app/ProjektInfoDlg.h"
#include "layout/app/VorlageDlg.h"
#include "layout/board/BoardTestSupport.h"
#include "layout/board/LayoutFile.h"
#include "platform/BmpFile.h"
#include "platform/Codec1252.h"
#include "common/FileProbes.h"

#include "shared/widgets/BufferedView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QCheckBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>

#include <csignal>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mobrik;

namespace {

// A scanned template: 120 x 60 pixels at 600 dpi (23622 pixels per metre).
QByteArray TemplateBmp(QRgb Colour)
{
    QImage img(120, 60, QImage::Format_RGB32);
    img.fill(Colour);
    return EncodeBmp(img, 23622, 23622);
}

// Answers the board-size dialog with these texts (OK) or cancels it.
void AnswerSize(const QString& W, const QString& H, const QString& Name = QString())
{
    Dialogs().Exec = [=](QDialog& D) {
        auto* d = qobject_cast<TL_Groesse*>(&D);
        if (!d) return static_cast<int>(QDialog::Rejected);
        d->FormActivate();
        d->Breite->setText(W);
        d->Hoehe->setText(H);
        if (!Name.isNull()) d->E_Name->setText(Name);
        d->Button1->click();
        return d->result();
    };
}

} // namespace

// Switching from A to B and back brings A's view, layers, ground planes,
// origin and templates back exactly; A's undo history stays, and switching
// neither takes a snapshot nor marks the project modified.
TEST_F(MobrikWindow, SwitchingBoardsRestoresEverything)
{
    WriteFile(QStringLiteral("side1.bmp"), TemplateBmp(qRgb(0, 0, 0)));
    TForm1& f = Start();
    f.Doc.Objekte->push_back(MakeTrack({{1000, -1000}, {9000, -6000}}, 80, 1));
    f.Doc.SaveUndo();
    f.Doc.SaveUndo();
    f.SetZoom(0.5);
    f.SetScroll(3000, 2000);
    f.SetRaster(63.5);
    f.SetActiveLayer(3);
    f.SetViewLayer(2);
    f.Doc.AutoMasse2 = 1;
    f.Doc.Origin = TPoint(500, -700);
    TVorlageDlg& v = *f.VorlageDlg;
    v.Datei1 = Path(QStringLiteral("side1.bmp"));
    ASSERT_TRUE(v.DateiLaden(1));
    v.SE_DPI1->setValue(300);
    v.SE_XOffset1->setValue(15);
    v.SetFarbe(1, clRed);
    f.Doc.Modified = 0;
    const int h = f.ScrollX(), vpos = f.ScrollY();
    ASSERT_GT(h, 0);

    f.AddBoard(QStringLiteral("B"));
    ASSERT_EQ(f.Doc.CurrentBoard, 1);
    // B has a new board's settings.
    EXPECT_DOUBLE_EQ(f.Doc.Zoom, 0.1);
    EXPECT_DOUBLE_EQ(f.Doc.Raster, 254.0);
    EXPECT_EQ(f.Doc.ActiveLayer, 1);
    for (int l = 1; l <= 4; ++l) EXPECT_TRUE(f.IsLayerVisible(l)) << l;
    EXPECT_TRUE(v.Datei1.isEmpty());
    EXPECT_TRUE(v.Bitmap1.isNull());
    EXPECT_FALSE(v.CB_Vorlage1->isChecked());
    EXPECT_EQ(f.Doc.Origin, TPoint(0, 0));
    EXPECT_EQ(f.Doc.AutoMasse2, 0);

    f.TabSet->setCurrentIndex(0);
    EXPECT_EQ(f.Doc.CurrentBoard, 0);
    EXPECT_DOUBLE_EQ(f.Doc.Zoom, 0.5);
    EXPECT_EQ(f.ScrollX(), h);
    EXPECT_EQ(f.ScrollY(), vpos);
    EXPECT_DOUBLE_EQ(f.Doc.Raster, 63.5);
    EXPECT_EQ(f.SB_Raster->text(), QStringLiteral(" 0.635 mm"));
    EXPECT_EQ(f.Doc.ActiveLayer, 3);
    EXPECT_TRUE(f.RB_K2->isChecked());
    EXPECT_FALSE(f.IsLayerVisible(2));
    EXPECT_TRUE(f.IsLayerVisible(1));
    EXPECT_EQ(f.Doc.AutoMasse2, 1);
    EXPECT_TRUE(f.SB_AutoMasse->isChecked());
    EXPECT_EQ(f.Doc.Origin, TPoint(500, -700));
    EXPECT_EQ(v.Datei1, Path(QStringLiteral("side1.bmp")));
    EXPECT_EQ(v.L_Dateiname1->text(), QStringLiteral("side1.bmp"));
    EXPECT_EQ(v.Bitmap1.size(), QSize(120, 60));
    EXPECT_TRUE(v.CB_Vorlage1->isChecked());
    EXPECT_EQ(v.SE_DPI1->value(), 300);
    EXPECT_EQ(v.SE_XOffset1->value(), 15);
    EXPECT_EQ(v.Farbe(1), clRed);
    EXPECT_EQ(f.Doc.UndoList->size(), 2u);
    EXPECT_EQ(f.Doc.Objekte->size(), 1u);
    EXPECT_EQ(f.Doc.Modified, 0);
}

// A template that cannot be loaded when its board is entered is dropped
// from that board; the board does not get the picture loaded last.
TEST_F(MobrikWindow, TemplateThatFailsToLoadIsDroppedFromItsBoard)
{
    WriteFile(QStringLiteral("good.bmp"), TemplateBmp(qRgb(0, 0, 0)));
    TForm1& f = Start();
    f.VorlageDlg->Datei1 = Path(QStringLiteral("good.bmp"));
    ASSERT_TRUE(f.VorlageDlg->DateiLaden(1));
    f.AddBoard(QStringLiteral("B"));
    f.TabSet->setCurrentIndex(0);
    // B's record as a file left it.
    TPlatine& b = *f.Doc.Platinen[1];
    b.Vorlage1File = QStringToAnsi(Path(QStringLiteral("fehlt.bmp")));
    b.Vorlage1Show = 1;

    TScriptedMessages messages;
    f.TabSet->setCurrentIndex(1);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Text,
              QStringLiteral("Vorlagen-Datei ") + Path(QStringLiteral("fehlt.bmp")) + QStringLiteral(" kann nicht geladen werden."));
    TVorlageDlg& v = *f.VorlageDlg;
    EXPECT_TRUE(v.Datei1.isEmpty());
    EXPECT_TRUE(v.L_Dateiname1->text().isEmpty());
    EXPECT_TRUE(v.Bitmap1.isNull());
    EXPECT_FALSE(v.CB_Vorlage1->isChecked());
    EXPECT_TRUE(b.Vorlage1File.empty());
    EXPECT_EQ(b.Vorlage1Show, 0);
    // Board A still has its own.
    f.TabSet->setCurrentIndex(0);
    EXPECT_EQ(v.Datei1, Path(QStringLiteral("good.bmp")));
    EXPECT_TRUE(v.CB_Vorlage1->isChecked());
}

// A board record's values are made usable when the board is entered.
TEST_F(MobrikWindow, BoardValuesFromAFileAreMadeSafe)
{
    TForm1& f = Start();
    f.AddBoard(QStringLiteral("B"));
    TPlatine& b = *f.Doc.Platinen[0];
    b.Zoom = 5.0;
    b.Raster = -3;
    b.Width = 0;
    b.Height = -5;
    b.Vorlage1Dpi = 5;
    b.Vorlage2Dpi = 9000;
    f.TabSet->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(f.Doc.Zoom, 1.0);
    EXPECT_DOUBLE_EQ(f.Doc.Raster, 254.0);
    EXPECT_EQ(f.Doc.BoardWidth, 100);
    EXPECT_EQ(f.Doc.BoardHeight, 100);
    EXPECT_EQ(f.SB_Layoutgroesse->text(), QStringLiteral("1 x 1 mm"));
    EXPECT_EQ(f.VorlageDlg->SE_DPI1->value(), 20);
    EXPECT_EQ(f.VorlageDlg->SE_DPI2->value(), 2400);
    f.TabSet->setCurrentIndex(1);
    f.Doc.Platinen[0]->Zoom = 0.0001;
    f.TabSet->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(f.Doc.Zoom, 0.01);
}

TEST_F(MobrikWindow, LastBoardCannotBeDeleted)
{
    for (const int language : {0, 1}) {
        SetLanguage(language);
        TForm1& f = Start();
        TScriptedMessages messages;
        f.Platinelschen1Click();
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text, language == 0 ? QStringLiteral("Die letzte Platine kann nicht gelöscht werden.")
                                                           : QStringLiteral("A project must at least contains one board."));
        EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Mobrik"));
        EXPECT_EQ(f.Doc.Platinen.size(), 1u);

        // With two boards the question names the current one; Cancel keeps it.
        f.NeuePlatine1Click();
        messages.Answer(mrCancel);
        f.Platinelschen1Click();
        ASSERT_EQ(messages.Shown().size(), 2u);
        EXPECT_EQ(messages.Shown()[1].Text, language == 0 ? QStringLiteral("Möchten Sie die Platine \"Platine 2\" wirklich löschen?")
                                                           : QStringLiteral("Delete board \"Board 2\" ?"));
        EXPECT_EQ(messages.Shown()[1].Buttons, mbOKCancel);
        EXPECT_EQ(f.Doc.Platinen.size(), 2u);
        messages.Answer(mrOk);
        f.Platinelschen1Click();
        EXPECT_EQ(f.Doc.Platinen.size(), 1u);
        EXPECT_EQ(f.TabSet->count(), 1);
        EXPECT_EQ(f.Doc.CurrentBoard, 0);
        EXPECT_EQ(f.Doc.Modified, 1);
        Form.reset();
    }
}

// A new board has the defaults; the size dialog takes decimal sizes.
TEST_F(MobrikWindow, NewBoardAndItsSize)
{
    TForm1& f = Start();
    f.NeuePlatine1Click();   // the size dialog is cancelled
    ASSERT_EQ(f.TabSet->count(), 2);
    EXPECT_EQ(f.TabSet->tabText(1), QStringLiteral("Platine 2"));
    EXPECT_EQ(f.Doc.CurrentBoard, 1);
    EXPECT_EQ(f.SB_Layoutgroesse->text(), QStringLiteral("160 x 100 mm"));
    EXPECT_EQ(f.Doc.Modified, 1);

    AnswerSize(QStringLiteral("12.5"), QStringLiteral("300"), QStringLiteral("Oberseite mit einem sehr langen Namen"));
    f.EditBoardSize();
    EXPECT_EQ(f.Doc.BoardWidth, 1250);
    EXPECT_EQ(f.Doc.BoardHeight, 30000);
    EXPECT_EQ(f.SB_Layoutgroesse->text(), QStringLiteral("12 x 300 mm"));
    // The name holds at most 30 characters.
    EXPECT_EQ(f.TabSet->tabText(1), QStringLiteral("Oberseite mit einem sehr lange"));
    EXPECT_EQ(f.Doc.Platinen[1]->Name, "Oberseite mit einem sehr lange");
    EXPECT_EQ(f.PaintBox1->size(), QSize(126, 3001));
    // The dialog shows whole millimetres.
    Dialogs().Exec = [](QDialog& D) {
        auto* d = qobject_cast<TL_Groesse*>(&D);
        EXPECT_EQ(d->Breite->text(), QStringLiteral("12"));
        EXPECT_EQ(d->Hoehe->text(), QStringLiteral("300"));
        return static_cast<int>(QDialog::Rejected);
    };
    f.EditBoardSize();
}

// The size check: 1 to 300 mm, both ends included.
TEST(BoardSizeDialog, AcceptsOneTo300Millimetres)
{
    struct TCase {
        const char* W;
        const char* H;
        bool Ok;
    };
    const TCase cases[] = {
        {"1", "300", true},   {"300", "1", true},    {"12.5", "99.99", true}, {"300.5", "100", false},
        {"0.5", "100", false}, {"100", "0", false},   {"abc", "100", false},   {"", "100", false},
        {"-5", "100", false},  {"1e2", "100", true},
    };
    for (const TCase& c : cases) {
        double w = 0, h = 0;
        EXPECT_EQ(TL_Groesse::SizeValid(QString::fromLatin1(c.W), QString::fromLatin1(c.H), w, h), c.Ok) << c.W << " " << c.H;
    }
    for (const int language : {0, 1, 2}) {
        Language = static_cast<std::uint8_t>(language);
        TL_Groesse d;
        TScriptedMessages messages;
        d.FormActivate();
        d.Breite->setText(QStringLiteral("300.5"));
        d.Hoehe->setText(QStringLiteral("10"));
        d.Button1->click();
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.OkPressed);
        EXPECT_EQ(d.Breite->text(), QStringLiteral("300.5"));
        // Languages without German texts read the English message.
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text, language == 0 ? QStringLiteral("Der Wert muß zwischen 1..300 mm liegen.")
                                                          : QStringLiteral("Please enter values from 1 mm to 300 mm."));
        EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Mobrik"));
        EXPECT_EQ(messages.Shown()[0].Type, mtInformation);
        // Cancel never checks.
        d.Button2->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(messages.Shown().size(), 1u);
    }
    Language = 0;
}

// Boards A, B, C with A moved one place right: saved as B, A, C with A
// current, its undo history with it.
TEST_F(MobrikWindow, MovingTabsMovesBoardsWithTheirHistories)
{
    TForm1& f = Start();
    f.Doc.Platinen[0]->Name = "A";
    f.SyncTabs();
    f.AddBoard(QStringLiteral("B"));
    f.AddBoard(QStringLiteral("C"));
    f.TabSet->setCurrentIndex(0);
    f.Doc.Objekte->push_back(MakePad({1000, -1000}));
    for (int i = 0; i < 3; ++i) f.Doc.SaveUndo();
    f.Doc.Modified = 0;

    f.Platineeinsnachrechts1Click();
    const auto names = [&f] {
        QStringList n;
        for (int i = 0; i < f.TabSet->count(); ++i) n << f.TabSet->tabText(i) + QLatin1Char('/') + f.BoardName(i);
        return n.join(QLatin1Char(' '));
    };
    EXPECT_EQ(names(), QStringLiteral("B/B A/A C/C"));
    EXPECT_EQ(f.Doc.CurrentBoard, 1);
    EXPECT_EQ(f.TabSet->currentIndex(), 1);
    EXPECT_EQ(f.Doc.UndoList->size(), 3u);
    EXPECT_EQ(f.Doc.Objekte->size(), 1u);
    EXPECT_EQ(f.Doc.Modified, 1);

    f.Doc.FileName = Path(QStringLiteral("moved.lay"));
    f.SB_SaveClick();
    QFile file(f.Doc.FileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TMemoryStream s(file.readAll());
    TLayoutProject p;
    ReadLayoutProject(s, p);
    ASSERT_EQ(p.Boards.size(), 3u);
    EXPECT_EQ(p.Boards[0]->Name, "B");
    EXPECT_EQ(p.Boards[1]->Name, "A");
    EXPECT_EQ(p.Boards[2]->Name, "C");
    EXPECT_EQ(p.ActiveBoard, 1);
    EXPECT_EQ(p.Boards[1]->Objekte->size(), 1u);

    // The other moves; nothing happens at the ends.
    f.Platinenachrechts1Click();
    EXPECT_EQ(names(), QStringLiteral("B/B C/C A/A"));
    f.Platineeinsnachrechts1Click();
    EXPECT_EQ(names(), QStringLiteral("B/B C/C A/A"));
    f.Platinenachlinks1Click();
    EXPECT_EQ(names(), QStringLiteral("A/A B/B C/C"));
    f.Platineeinsnachlinks1Click();
    EXPECT_EQ(names(), QStringLiteral("A/A B/B C/C"));
    EXPECT_EQ(f.Doc.CurrentBoard, 0);
    EXPECT_EQ(f.Doc.UndoList->size(), 3u);
    // The other boards keep their own histories.
    f.TabSet->setCurrentIndex(1);
    EXPECT_EQ(f.Doc.UndoList->size(), 0u);
}

// Closing the document: the save question only for a modified document that
// holds something; Yes and then a cancelled Save As keeps everything.
TEST_F(MobrikWindow, SaveQuestionWhenClosing)
{
    TForm1& f = Start();
    TScriptedMessages messages;
    // Empty and modified: nothing to lose, no question.
    f.Doc.Modified = 1;
    f.ProjektInfoDlg->E_Titel->setText(QStringLiteral("Titel"));
    EXPECT_TRUE(f.CloseDocument());
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(f.Doc.Platinen.empty());
    EXPECT_TRUE(f.ProjektInfoDlg->E_Titel->text().isEmpty());
    f.AddBoard(QStringLiteral("Platine 1"));

    f.Doc.Objekte->push_back(MakePad({1000, -1000}));
    f.Doc.Modified = 1;
    messages.Answer(mrYes);   // and the Save As chooser is cancelled
    EXPECT_FALSE(f.CloseDocument());
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("Möchten Sie das aktuelle Layout speichern ?"));
    EXPECT_EQ(messages.Shown()[0].Buttons, mbYesNoCancel);
    EXPECT_EQ(f.Doc.Platinen.size(), 1u);
    EXPECT_EQ(f.Doc.Objekte->size(), 1u);
    EXPECT_EQ(f.Doc.Modified, 1);
    // The window's close is refused the same way.
    messages.Answer(mrCancel);
    EXPECT_FALSE(Close());
    EXPECT_TRUE(f.isVisible());

    // Yes with a file chosen saves, then closes.
    Dialogs().ChooseFile = [this](QWidget*, const TFileRequest& R) {
        EXPECT_TRUE(R.Save);
        return Path(QStringLiteral("gesichert.lay"));
    };
    messages.Answer(mrYes);
    EXPECT_TRUE(f.CloseDocument());
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("gesichert.lay"))));
    EXPECT_EQ(f.Doc.FileName, Path(QStringLiteral("gesichert.lay")));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mobrik 4.0 - [") + Path(QStringLiteral("gesichert.lay")) + QLatin1Char(']'));
}

// A project named on the command line (its blanks split it into several
// arguments) is opened when the window is first shown, its name shown as it
// is on disk; one that cannot be read leaves the start document as it was.
TEST_F(MobrikWindow, CommandLineProject)
{
    {
        TLayoutDocument d;
        d.AddBoardEntry(NewPlatine());
        d.Platinen[0]->Name = "Haupt";
        d.Platinen[0]->Objekte->push_back(MakePad({1000, -1000}));
        d.MakeBoardCurrent(0);
        ASSERT_TRUE(SaveLayoutFile(d, Path(QStringLiteral("Mit Blank.LAY")), {}));
        QFile good(Path(QStringLiteral("Mit Blank.LAY")));
        ASSERT_TRUE(good.open(QIODevice::ReadOnly));
        // Cut short after the identifier: it passes the open check but does not read.
        WriteFile(QStringLiteral("kaputt.lay"), good.readAll().left(40));
    }
    {
        TScriptedMessages messages;
        TForm1& f = Start({Path(QStringLiteral("kaputt.lay"))});
        EXPECT_EQ(messages.Shown().size(), 1u);
        ASSERT_EQ(f.Doc.Platinen.size(), 1u);
        EXPECT_EQ(f.TabSet->tabText(0), QStringLiteral("Platine 1"));
        EXPECT_TRUE(f.Doc.Objekte->empty());
        EXPECT_TRUE(f.Doc.FileName.isEmpty());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Mobrik 4.0"));
        Form.reset();
    }
    const QString name = Path(QStringLiteral("Mit Blank.LAY"));
    TForm1& f = Start(name.split(QLatin1Char(' ')));
    ASSERT_EQ(f.Doc.Platinen.size(), 1u);
    EXPECT_EQ(f.TabSet->tabText(0), QStringLiteral("Haupt"));
    EXPECT_EQ(f.Doc.Objekte->size(), 1u);
    EXPECT_EQ(f.Doc.FileName, name);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mobrik 4.0 - [") + name + QLatin1Char(']'));
    EXPECT_EQ(f.RecentFiles[0], name);
    EXPECT_EQ(f.History[0]->text(), QStringLiteral("&1 Mit Blank.LAY"));
    EXPECT_EQ(f.Doc.Modified, 0);
}

// A start screen still up when a message comes would hide it; each message
// is kept with whether one was showing.
class TMessagesOverStartScreen {
public:
    std::vector<std::pair<QString, bool>> Seen;
    TMessagesOverStartScreen() : FPrevious(TMessageService::GetHandler())
    {
        TMessageService::SetHandler([this](const TMessageRequest& R) {
            bool covered = false;
            for (const QWidget* w : QApplication::topLevelWidgets())
                covered = covered || (w->isVisible() && w->windowType() == Qt::SplashScreen);
            Seen.emplace_back(R.Text, covered);
            return R.DefaultResult == mrNone ? mrOk : R.DefaultResult;
        });
    }
    ~TMessagesOverStartScreen() { TMessageService::SetHandler(FPrevious); }

private:
    TMessageService::Handler FPrevious;
};

// From the command line, a missing project says so as the open command
// does, a damaged one's message is not under the start screen, and a
// relative name is remembered absolute (the recent list works from any
// folder).
TEST_F(MobrikWindow, CommandLineMessagesAndRelativeNames)
{
    QImage title(120, 80, QImage::Format_RGB32);
    title.fill(Qt::darkBlue);
    WriteFile(QStringLiteral("TITEL.BMP"), EncodeBmp(title));
    {
        TLayoutDocument d;
        d.AddBoardEntry(NewPlatine());
        d.MakeBoardCurrent(0);
        ASSERT_TRUE(SaveLayoutFile(d, Path(QStringLiteral("Gut.lay")), {}));
        QFile good(Path(QStringLiteral("Gut.lay")));
        ASSERT_TRUE(good.open(QIODevice::ReadOnly));
        WriteFile(QStringLiteral("kaputt.lay"), good.readAll().left(40));
    }
    for (const char* name : {"kaputt.lay", "fehlt.lay"}) {
        SCOPED_TRACE(name);
        TMessagesOverStartScreen messages;
        Start({Path(QString::fromLatin1(name))});
        ASSERT_EQ(messages.Seen.size(), 1u);
        EXPECT_FALSE(messages.Seen[0].second);
        if (QByteArray(name) == "fehlt.lay") {
            EXPECT_EQ(messages.Seen[0].first, QStringLiteral("Datei nicht gefunden"));
        }
        EXPECT_TRUE(Form->Doc.FileName.isEmpty());
        Form.reset();
    }
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    TForm1& f = Start({QStringLiteral("./Gut.lay")});
    QDir::setCurrent(before);
    const QString name = QDir(Dir.path()).canonicalPath() + QStringLiteral("/Gut.lay");
    EXPECT_EQ(QFileInfo(f.Doc.FileName).canonicalFilePath(), name);
    EXPECT_TRUE(QFileInfo(f.Doc.FileName).isAbsolute());
    EXPECT_FALSE(f.Doc.FileName.contains(QStringLiteral("./")));
    EXPECT_EQ(f.RecentFiles[0], f.Doc.FileName);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mobrik 4.0 - [") + f.Doc.FileName + QLatin1Char(']'));
}

namespace {

// A named pipe that hands its bytes, a few at a time, to the first reader,
// from a thread of its own.
class TPipeWriter {
public:
    TPipeWriter(const QString& Path, const QByteArray& Bytes) : FPath(Path.toLocal8Bit())
    {
        // A reader that stops after the head must not end the test process.
        std::signal(SIGPIPE, SIG_IGN);
        Made = ::mkfifo(FPath.constData(), 0600) == 0;
        if (!Made) return;
        FThread = std::thread([this, Bytes] {
            const int fd = ::open(FPath.constData(), O_WRONLY);   // waits for the reader
            if (fd < 0) return;
            for (qsizetype at = 0; at < Bytes.size();) {
                const ssize_t n = ::write(fd, Bytes.constData() + at, std::min<qsizetype>(1000, Bytes.size() - at));
                if (n <= 0) break;
                at += n;
            }
            ::close(fd);
        });
    }
    ~TPipeWriter()
    {
        if (!FThread.joinable()) return;
        // A reader that never came: this one lets the writer's open return.
        // The bytes fit the pipe, so its writes do not wait.
        const int fd = ::open(FPath.constData(), O_RDONLY | O_NONBLOCK);
        FThread.join();
        if (fd >= 0) ::close(fd);
    }
    bool Made = false;

private:
    QByteArray FPath;
    std::thread FThread;
};

} // namespace

// A project handed through a named pipe opens from the command line and
// with File > Öffnen: read once, under the limit every file is read under,
// with the open check made on what was read. A pipe holding no project
// gets that check's message, not "not found".
TEST_F(MobrikWindow, ProjectsFromAPipeOpen)
{
    TLayoutDocument d;
    d.AddBoardEntry(NewPlatine());
    d.Platinen[0]->Name = "Rohrpost";
    for (int i = 0; i < 200; ++i) d.Platinen[0]->Objekte->push_back(MakePad({1000 + 100 * i, -1000}));
    d.MakeBoardCurrent(0);
    const QByteArray project = LayoutProjectBytes(d, {});
    ASSERT_GT(project.size(), 10000);
    ASSERT_LT(project.size(), 60000);   // within a pipe's buffer

    TScriptedMessages messages;
    {
        TPipeWriter pipe(Path(QStringLiteral("rohr.lay")), project);
        ASSERT_TRUE(pipe.Made);
        Start({Path(QStringLiteral("rohr.lay"))});
    }
    EXPECT_TRUE(messages.Shown().empty()) << messages.Shown()[0].Text.toStdString();
    EXPECT_EQ(Form->TabSet->tabText(0), QStringLiteral("Rohrpost"));
    EXPECT_EQ(Form->Doc.Objekte->size(), 200u);
    EXPECT_EQ(Form->Doc.FileName, Path(QStringLiteral("rohr.lay")));

    Form->SB_NeuClick();
    ASSERT_TRUE(Form->Doc.Objekte->empty());
    Scripted.Service().ChooseFile = [this](QWidget*, const TFileRequest&) { return Path(QStringLiteral("zwei.lay")); };
    {
        TPipeWriter pipe(Path(QStringLiteral("zwei.lay")), project);
        Form->SB_LoadClick();
    }
    EXPECT_TRUE(messages.Shown().empty()) << messages.Shown()[0].Text.toStdString();
    EXPECT_EQ(Form->Doc.Objekte->size(), 200u);
    EXPECT_EQ(Form->Doc.FileName, Path(QStringLiteral("zwei.lay")));

    Scripted.Service().ChooseFile = [this](QWidget*, const TFileRequest&) { return Path(QStringLiteral("fremd.lay")); };
    {
        TPipeWriter pipe(Path(QStringLiteral("fremd.lay")), QByteArray("PK\x03\x04 kein Layout"));
        Form->SB_LoadClick();
    }
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("\"fremd.lay\" ist keine Mobrik Datei."));
    EXPECT_EQ(Form->Doc.FileName, Path(QStringLiteral("zwei.lay")));
}

// A named pipe that stays silent, with no writer, with one that sends
// nothing, or with one that sends the identifier and stalls, is given up
// after the silence a pipe is allowed (5 s; shortened here) as an
// incomplete file, and the open project stays.
TEST_F(MobrikWindow, StalledPipesAreRefusedAsIncomplete)
{
    const TShortPipeSilence shortened(300);
    TForm1& f = Start();
    f.Doc.Objekte->push_back(MakePad({1000, -1000}));
    const QString project = Path(QStringLiteral("offen.lay"));
    f.Doc.FileName = project;
    const QByteArray id("\x04\x33\xAA\xFF", 4);
    const struct {
        const char* Name;
        bool Writer;
        qint64 Bytes;
    } cases[] = {{"ohne.lay", false, 0}, {"stumm.lay", true, 0}, {"kopf.lay", true, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString fifo = Path(QString::fromLatin1(c.Name));
        std::optional<TPipeFeed> feed;
        if (c.Writer) {
            feed.emplace(fifo, id, c.Bytes, TPipePace{.HoldMs = 30000});
        } else {
            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        }
        TScriptedMessages messages;
        Scripted.Service().ChooseFile = [&fifo](QWidget*, const TFileRequest&) { return fifo; };
        QElapsedTimer clock;
        clock.start();
        f.SB_LoadClick();
        EXPECT_LT(clock.elapsed(), 10000);
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("Die Datei \"") + QString::fromLatin1(c.Name) +
                                                QStringLiteral("\" kann nicht gelesen werden.\nDie Datei ist "
                                                               "unvollständig oder beschädigt."));
        EXPECT_EQ(f.Doc.FileName, project);
        EXPECT_EQ(f.Doc.Objekte->size(), 1u);
    }
}

// The command state: one pass over the board decides which commands apply.
TEST(CommandState, FollowsTheSelection)
{
    TLayoutDocument d;
    d.AddBoardEntry(NewPlatine());
    d.MakeBoardCurrent(0);
    TCommandState s = CommandState(d);
    EXPECT_FALSE(s.AnySelected || s.BoardHasObjects || s.CanGroup || s.CanUndo);
    auto add = [&d](std::unique_ptr<TObjekt> O, bool Selected, std::int32_t Group) {
        O->Selected = Selected ? 1 : 0;
        if (Group) ObjektAddGroup(*O, Group);
        d.Objekte->push_back(std::move(O));
    };
    add(MakePad({0, 0}), true, 5);
    add(MakeTrack({{0, 0}, {10, 0}}), true, 5);
    s = CommandState(d);
    // One group selected: nothing to group, something to ungroup.
    EXPECT_TRUE(s.AnySelected && s.GroupSelected && s.PadSelected && s.WidthSelected);
    EXPECT_FALSE(s.CanGroup);
    add(MakeRing({0, 0}, 30, 20, 0, 0), true, 0);
    s = CommandState(d);
    EXPECT_TRUE(s.CanGroup && s.RingSelected);
    add(MakeSmd({0, 0}, 10, 10), false, 0);
    d.Objekte->back()->Connections.push_back(d.Objekte->front().get());
    d.SaveUndo();
    s = CommandState(d);
    EXPECT_TRUE(s.HasConnections && s.CanUndo && s.BoardHasObjects);
    EXPECT_FALSE(s.SmdSelected || s.CanRedo || s.ClipboardFilled);
}
