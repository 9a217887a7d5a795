// The colour command: the scheme dialog with its live preview, the user
// scheme files and the colour chooser's custom colours.
#include "MainFormTestSupport.h"

#include "common/TestSupport.h"

#include "layout/app/Color_Dlg.h"
#include "layout/app/HelpRequest.h"
#include "layout/board/BoardTestSupport.h"
#include "layout/output/Connectivity.h"
#include "platform/Colors.h"
#include "shared/widgets/BufferedView.h"
#include "shared/widgets/DialogService.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <cerrno>
#include <cstring>

using namespace mobrik;

namespace {

class ColorDialog : public MobrikWindow {
protected:
    TForm1* F = nullptr;
    ::TScriptedDialogs Colours;   // the colour chooser

    TForm1& Open()
    {
        F = &Start();
        F->SetZoom(1.0);
        F->FormActivate();
        return *F;
    }
    // Runs the colour command with Act playing the user in the dialog.
    void Command(const std::function<void(TColor_Dlg&)>& Act)
    {
        Scripted.Service().Exec = [&Act](QDialog& D) {
            auto& dlg = static_cast<TColor_Dlg&>(D);
            dlg.FormShow();
            Act(dlg);
            return dlg.result();
        };
        F->Item(QStringLiteral("Farbendefinieren1"))->trigger();
    }
    static void Choose(TColor_Dlg& D, int Scheme)
    {
        D.CB_Farben->setCurrentIndex(Scheme);
        D.CB_FarbenChange();
    }
    QByteArray Read(const QString& Name) const
    {
        QFile f(Path(Name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The back buffer's colour under a board point.
    TColor PixelAt(TPoint Board) const
    {
        F->PaintBox1->UpdateNow();
        const TPoint p = BoardToPaintBox(F->Doc, Board);
        const QImage& img = F->PaintBox1->BackBuffer();
        return FromQColor(QColor(img.pixel(p.X - F->ScrollX(), p.Y - F->ScrollY())));
    }
    static TFarbTabelle Table(TColor Base)
    {
        TFarbTabelle t{};
        for (size_t i = 0; i < t.size(); ++i) t[i] = Base + static_cast<TColor>(i);
        return t;
    }
};

bool PatternHolds(const QImage& Pattern, TColor C)
{
    for (int y = 0; y < Pattern.height(); ++y)
        for (int x = 0; x < Pattern.width(); ++x)
            if (FromQColor(QColor(Pattern.pixel(x, y))) == C) return true;
    return false;
}

} // namespace

// A new side-1 copper colour shows at once, on the objects and in the
// stripes of through-plated pads; Cancel takes colours and scheme back.
TEST_F(ColorDialog, PickedColourShowsAtOnceAndCancelRestores)
{
    Open();
    const QSize c = F->ClientSize();
    const TPoint mid = F->ScreenToBoard(F->ScrollX() + c.width() / 2, F->ScrollY() + c.height() / 2, false);
    F->Doc.Objekte->push_back(MakeSmd(mid, 400, 400, 1));
    F->Doc.ObjekteChanged();
    const TFarbTabelle before = F->Doc.Farben;
    ASSERT_EQ(PixelAt(mid), before[2]);

    Colours.AnswerColor(0x123456);
    bool seen = false;
    Command([&](TColor_Dlg& D) {
        Choose(D, 1);
        EXPECT_EQ(F->Doc.Farben, TFarbTabelle{});   // no file: a black scheme
        EXPECT_TRUE(D.K1->isEnabled());
        D.BKMouseDown(D.K1);
        EXPECT_EQ(F->Doc.Farben[2], 0x123456);
        EXPECT_EQ(PixelAt(mid), 0x123456);
        EXPECT_TRUE(PatternHolds(F->Doc.TwinPattern, 0x123456));
        EXPECT_TRUE(D.Changed);
        seen = true;
        D.CancelBtn->click();
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(Colours.ColorRequests(), std::vector<TColor>{0});
    EXPECT_EQ(F->Doc.Farben, before);
    EXPECT_EQ(F->Color_Dlg->CB_Farben->currentIndex(), 0);
    EXPECT_EQ(PixelAt(mid), before[2]);
    EXPECT_FALSE(PatternHolds(F->Doc.TwinPattern, 0x123456));
    // Cancel wrote no scheme; the custom colours were kept on the pick.
    EXPECT_FALSE(QFile::exists(Path(SchemeFileName(1))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("COLORS.DAT"))));
}

// Leaving an edited scheme asks first; Yes writes it before the next
// scheme is read, so the next one may be the file just written.
TEST_F(ColorDialog, EditedSchemeIsSavedBeforeTheNextIsRead)
{
    WriteFile(SchemeFileName(2), SchemeBytes(Table(0x100)));
    WriteFile(SchemeFileName(3), SchemeBytes(Table(0x300)));
    Open();
    struct TCase {
        TModalResult Answer;
        bool Written;
    };
    for (const TCase& k : {TCase{mrNo, false}, TCase{mrYes, true}}) {
        TScriptedMessages messages;
        messages.Answer(k.Answer);
        Colours.AnswerColor(0xABCDEF);
        Command([&](TColor_Dlg& D) {
            Choose(D, 2);
            EXPECT_EQ(F->Doc.Farben, Table(0x100));
            D.BKMouseDown(D.Luftlinie);
            Choose(D, 3);
            EXPECT_EQ(F->Doc.Farben, Table(0x300));
            EXPECT_FALSE(D.Changed);
            D.OKBtnClick();
        });
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text,
                  QString::fromUtf8("Sie haben das Farbschema verändert.\nSollen die Änderungen gespeichert werden?"));
        EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Mobrik"));
        EXPECT_EQ(messages.Shown()[0].Buttons, mbYesNo);
        TFarbTabelle edited = Table(0x100);
        edited[7] = 0xABCDEF;
        TFarbTabelle stored{};
        ASSERT_TRUE(ReadSchemeBytes(Read(SchemeFileName(2)), stored));
        EXPECT_EQ(stored, k.Written ? edited : Table(0x100));
        EXPECT_EQ(F->Doc.Farben, Table(0x300));
        EXPECT_EQ(F->Color_Dlg->CB_Farben->currentIndex(), 3);
    }
}

// OK writes the scheme shown as 36 bytes, even unchanged; the standard
// scheme's panels cannot be pressed.
TEST_F(ColorDialog, OkWritesTheSchemeAndStandardCannotBeEdited)
{
    Open();
    Colours.AnswerColor(0x0000FF);
    Command([&](TColor_Dlg& D) {
        for (QFrame* p : D.Panels()) EXPECT_FALSE(p->isEnabled());
        D.BKMouseDown(D.BK);   // refused: no chooser
        Choose(D, 1);
        D.BKMouseDown(D.BK);
        D.OKBtnClick();
    });
    EXPECT_EQ(Colours.ColorRequests().size(), 1u);
    EXPECT_EQ(Read(SchemeFileName(1)).toHex(), QByteArray("ff000000" "00000000" "00000000" "00000000" "00000000"
                                                          "00000000" "00000000" "00000000" "00000000"));
    EXPECT_EQ(F->Doc.Farben[0], 0x0000FF);
    EXPECT_EQ(F->Color_Dlg->CB_Farben->currentIndex(), 1);
    EXPECT_EQ(F->P_LayerBK->palette().color(QPalette::Window), QColor(255, 0, 0));
}

// A scheme that cannot be written says so and leaves everything as it was.
TEST_F(ColorDialog, SchemeThatCannotBeWrittenChangesNothing)
{
    Open();
    ASSERT_TRUE(QDir(Dir.path()).mkdir(SchemeFileName(1)));   // a folder where the file would go
    TScriptedMessages messages;
    messages.Answer(mrYes);
    Colours.AnswerColor(0x00FF00);
    Command([&](TColor_Dlg& D) {
        Choose(D, 1);
        D.BKMouseDown(D.K2);
        Choose(D, 2);
        EXPECT_EQ(D.CB_Farben->currentIndex(), 1);
        EXPECT_TRUE(D.Changed);
        EXPECT_EQ(F->Doc.Farben[4], 0x00FF00);
        D.OKBtnClick();
        EXPECT_EQ(D.result(), QDialog::Rejected);   // still open
        D.CancelBtn->click();
    });
    ASSERT_EQ(messages.Shown().size(), 3u);   // the question, then two failures
    EXPECT_EQ(messages.Shown()[1].Type, mtError);
    EXPECT_TRUE(messages.Shown()[1].Text.contains(SchemeFileName(1)));
    EXPECT_EQ(F->Doc.Farben, StandardFarben);
}

// The disk fills up while a colour file is written: the custom colours
// after a colour is picked, the scheme on OK. The file that was there stays
// whole and the failure is said with the system's reason; the picked colour
// stays picked and the dialog stays open.
TEST_F(ColorDialog, ColourFilesWrittenOnAFullDiskKeepTheOldFile)
{
    WriteFile(SchemeFileName(1), SchemeBytes(Table(0x100)));
    WriteFile(QStringLiteral("COLORS.DAT"), "ColorA=0000FF\r\n");
    Open();
    TScriptedMessages messages;
    Colours.AnswerColor(0x00FF00);
    Command([&](TColor_Dlg& D) {
        Choose(D, 1);
        {
            TFileSizeLimit full(16);
            D.BKMouseDown(D.K2);
            EXPECT_EQ(F->Doc.Farben[4], 0x00FF00);
            EXPECT_TRUE(D.Changed);
            D.OKBtnClick();
        }
        EXPECT_EQ(D.result(), QDialog::Rejected);
        D.CancelBtn->click();
    });
    // The custom colours are a convenience and cost no message; the
    // scheme the user saves names the file and the system's reason.
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Type, mtError);
    EXPECT_EQ(messages.Shown()[0].Text, QString::fromUtf8("Die Datei \"%1\" kann nicht erstellt werden.\n")
                                            .arg(QFileInfo(Path(SchemeFileName(1))).absoluteFilePath()) +
                                        QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(Read(SchemeFileName(1)), SchemeBytes(Table(0x100)));
    EXPECT_EQ(Read(QStringLiteral("COLORS.DAT")), "ColorA=0000FF\r\n");
}

// The chooser starts with the custom colours of COLORS.DAT (lines that are
// no colours skipped) and what the user did to them is written back.
TEST_F(ColorDialog, CustomColoursComeFromAndGoToTheirFile)
{
    WriteFile(QStringLiteral("COLORS.DAT"), "ColorA=0000FF\r\nnonsense\r\nColorC=00FF00\r\n");
    Open();
    TCustomColors seen{};
    Colours.AnswerColor([&](TColor& C, TCustomColors& Custom) {
        seen = Custom;
        Custom[1] = 0x445566;
        C = 0x010203;
        return true;
    });
    Command([&](TColor_Dlg& D) {
        Choose(D, 3);
        D.BKMouseDown(D.Raster);
        D.CancelBtn->click();
    });
    EXPECT_EQ(seen[0], 0x0000FF);
    EXPECT_EQ(seen[1], 0xFFFFFF);
    EXPECT_EQ(seen[2], 0x00FF00);
    TCustomColors back = DefaultCustomColors();
    EXPECT_EQ(ParseCustomColors(Read(QStringLiteral("COLORS.DAT")), back), 16);
    EXPECT_EQ(back[1], 0x445566);
}

TEST_F(ColorDialog, EnglishTextsAndHelpTopic)
{
    SetLanguage(1);
    Open();
    TColor_Dlg& d = *F->Color_Dlg;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Define colors"));
    const std::vector<QString> labels = {d.L_BK->text(), d.L_Raster->text(), d.L_K1->text(), d.L_B1->text(),
                                         d.L_K2->text(), d.L_B2->text(), d.L_Luftlinie->text()};
    EXPECT_EQ(labels, (std::vector<QString>{"Background", "Grid", "Copper (Side 1)", "Silkscreen (Side 1)",
                                            "Copper (Side 2)", "Silkscreen (Side 2)", "Connections"}));
    EXPECT_EQ(d.CB_Farben->itemText(0), QStringLiteral("Default"));
    EXPECT_EQ(d.CB_Farben->itemText(1), QStringLiteral("User 1"));
    EXPECT_EQ(d.CancelBtn->text(), QStringLiteral("&Cancel"));
    int topic = 0;
    const THelpHandler saved = HelpHandler();
    HelpHandler() = [&topic](int T) { topic = T; };
    d.WMSysCommand();
    HelpHandler() = saved;
    EXPECT_EQ(topic, 35200);
}

// The program as installed: the shipped files beside it (the test
// program's own folder here), the user's files in a fresh data folder of
// their own.
class ShippedSchemes : public ColorDialog {
protected:
    QTemporaryDir UserData;
    QByteArray SavedData = qgetenv("XDG_DATA_HOME");
    QStringList Copied;

    void TearDown() override
    {
        for (const QString& f : Copied) QFile::remove(f);
        qputenv("XDG_DATA_HOME", SavedData);
        ColorDialog::TearDown();
    }
    void Install()
    {
        qunsetenv("MOBRIK40_DIR");
        qputenv("XDG_DATA_HOME", UserData.path().toLocal8Bit());
        for (int n = 1; n <= 3; ++n) {
            const QString to = ProgramFolder() + SchemeFileName(n);
            QFile::remove(to);
            ASSERT_TRUE(QFile::copy(Shipped(n), to)) << to.toStdString();
            Copied << to;
        }
    }
    static QString Shipped(int Scheme)
    {
        return QStringLiteral(TM_TEST_DATA "/../../apps/mobrik40/data/") + SchemeFileName(Scheme);
    }
    static TFarbTabelle ShippedScheme(int Scheme)
    {
        QFile f(Shipped(Scheme));
        TFarbTabelle t{};
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && ReadSchemeBytes(f.readAll(), t)) << Scheme;
        return t;
    }
};

// Each user scheme starts as its shipped file, so choosing one never
// blanks the board; a scheme file of the user's own is read first.
TEST_F(ShippedSchemes, UserSchemesStartAsTheShippedFilesAndTheUsersOwnWin)
{
    Open();
    Install();
    const QSize c = F->ClientSize();
    const TPoint free = F->ScreenToBoard(F->ScrollX() + c.width() / 2, F->ScrollY() + c.height() / 2, false);
    Command([&](TColor_Dlg& D) {
        for (int n = 1; n <= 3; ++n) {
            Choose(D, n);
            EXPECT_EQ(F->Doc.Farben, ShippedScheme(n)) << n;
            EXPECT_NE(F->Doc.Farben, TFarbTabelle{}) << n;
            EXPECT_EQ(PixelAt(free), F->Doc.Farben[0]) << n;
        }
        D.CancelBtn->click();
    });
    // The standard colours, a light one close to a printout, and one of
    // high contrast.
    EXPECT_EQ(ShippedScheme(1), StandardFarben);
    EXPECT_EQ(ShippedScheme(2)[0], RGB(255, 255, 255));
    EXPECT_EQ(ShippedScheme(3)[0], RGB(0, 0, 0));

    ASSERT_TRUE(QDir().mkpath(UserData.path() + "/mobrik40"));
    QFile own(UserData.path() + "/mobrik40/" + SchemeFileName(2));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(SchemeBytes(Table(0x100)));
    own.close();
    Command([&](TColor_Dlg& D) {
        Choose(D, 2);
        EXPECT_EQ(F->Doc.Farben, Table(0x100));
        Choose(D, 3);
        EXPECT_EQ(F->Doc.Farben, ShippedScheme(3));
        D.CancelBtn->click();
    });
}
