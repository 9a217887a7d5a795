// The main window's help (the help folder beside the program, its map and
// the desktop's browser), the about box and the inscription fonts command.
#include "platform/BmpFile.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "schematic/app/AutoNumDlg.h"
#include "schematic/app/BlattEinrichtenDlg.h"
#include "schematic/app/ExTextDlg.h"
#include "schematic/app/UserTexteDlg.h"
#include "schematic/app/UserVariablenDlg.h"
#include "schematic/app/VorgabenDlg.h"
#include "schematic/app/Form1.h"
#include "schematic/app/InfoDlg.h"
#include "TavloProgramTest.h"
#include "schematic/editor/BTFontDlg.h"
#include "schematic/editor/BauteilDlg.h"
#include "schematic/editor/KontaktDlg.h"
#include "schematic/editor/LineDlg.h"
#include "schematic/editor/LuFDlg.h"
#include "schematic/editor/SmallDialogs.h"
#include "schematic/editor/StrichstaerkeDlg.h"
#include "schematic/editor/TextDlg.h"
#include "schematic/editor/TextRectDlg.h"
#include "schematic/editor/VieleckDlg.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Text.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/HelpRequest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using namespace tavlo;

namespace {

class HelpAbout : public TavloProgramTest {
protected:
    void WriteFile(const QString& Name, const QByteArray& Bytes)
    {
        QFile f(Dir.path() + QLatin1Char('/') + Name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
    }
    // The pages handed to the browser, by file name, with their folder
    // checked to be the help folder.
    QStringList Opened;
    bool BrowserThere = true;
    void SetUp() override
    {
        TavloProgramTest::SetUp();
        HelpOpener() = [this](const QString& Page, const THelpFailure&) {
            const QFileInfo info(Page);
            EXPECT_EQ(info.absolutePath(), QFileInfo(Dir.path() + QStringLiteral("/help")).absoluteFilePath());
            Opened << info.fileName();
            return BrowserThere;
        };
    }
    void TearDown() override
    {
        HelpOpener() = nullptr;
        HelpHandler() = nullptr;
        TDesktop::SetOpener({});
        TavloProgramTest::TearDown();
    }
};

TBauteil* AddComponent(TEditor& S, int DesignatorHeight, int ValueHeight, bool Selected)
{
    auto b = std::make_unique<TBauteil>();
    b->Prefix = "R";
    b->DesignatorLabel->Font.Height = DesignatorHeight;
    b->ValueLabel->Font.Height = ValueHeight;
    TBauteil* raw = b.get();
    S.InstallHooks(raw);
    S.Elements.push_back(std::move(b));
    if (Selected) S.SetElementSelected(raw, true);
    return raw;
}

} // namespace

// A topic reaches the browser with its page of the help folder beside the
// program: from the window, from a dialog's F1 and through the shared
// handler; F1 in the window opens the contents. Without the folder, for an
// unknown topic, and for a map naming anything outside the folder, nothing
// opens and a message says so.
TEST_F(HelpAbout, HelpTopicOpensItsPageOfTheHelpFolder)
{
    TForm1 f;
    TScriptedMessages msgs;
    f.WMHelpContext(6200);
    f.Inhalt1Click();
    EXPECT_TRUE(Opened.isEmpty());   // no help folder
    EXPECT_EQ(msgs.Shown().size(), 2u);

    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("help")));
    WriteFile(QStringLiteral("help/tavlo60.map"),
              "; topics\r\n6200=autosave.html\r\n5600=numbering.html\n99=../secret.html\n98=/etc/passwd\n"
              "97=sub/page.html\n96=missing.html\n");
    for (const char* page : {"help/autosave.html", "help/numbering.html", "help/index.html", "secret.html"})
        WriteFile(QString::fromLatin1(page), "<html/>");
    f.WMHelpContext(6200);
    EXPECT_EQ(f.Inhalt1->shortcut(), QKeySequence(Qt::Key_F1));
    f.Inhalt1->trigger();
    for (const int topic : {99, 98, 97, 96, 777}) f.WMHelpContext(topic);
    EXPECT_EQ(Opened, (QStringList{"autosave.html", "index.html"}));
    EXPECT_EQ(msgs.Shown().size(), 7u);

    // A dialog's F1 goes up to its main window.
    Opened.clear();
    TAutoNum2Dlg options(&f);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&options, &f1);
    QApplication::processEvents();
    RequestHelp(6200);
    EXPECT_EQ(Opened, (QStringList{"numbering.html", "autosave.html"}));
}

// Help that opens nothing says why, in the user's language: no page for
// the topic (the folder named), or no browser to show the page.
TEST_F(HelpAbout, HelpThatOpensNothingSaysWhy)
{
    TForm1 f;
    TScriptedMessages msgs;
    const QString folder = Dir.path() + QStringLiteral("/help");
    const QString page = folder + QStringLiteral("/autosave.html");
    const struct {
        int Language;
        const char *NoPage, *NoBrowser;
    } cases[] = {
        {0, "Zu diesem Thema gibt es keine Hilfeseite.\nDie Hilfe wird im Ordner \"%1\" erwartet.",
         "Die Hilfeseite \"%1\" konnte nicht geöffnet werden: Es ist kein Browser eingerichtet."},
        {1, "There is no help page for this topic.\nThe help is expected in the folder \"%1\".",
         "The help page \"%1\" could not be opened: no web browser is set up."},
        {2, "Il n´y a pas de page d´aide pour ce sujet.\nL´aide est attendue dans le dossier \"%1\".",
         "La page d´aide \"%1\" n´a pas pu être ouverte : aucun navigateur n´est configuré."},
    };
    for (const auto& c : cases) {
        Language = c.Language;
        QDir(folder).removeRecursively();
        RequestHelp(6200);
        ASSERT_FALSE(msgs.Shown().empty());
        EXPECT_EQ(msgs.Shown().back().Text, QString::fromUtf8(c.NoPage).arg(folder));
        EXPECT_EQ(msgs.Shown().back().Title, QStringLiteral("Tavlo"));
        EXPECT_EQ(msgs.Shown().back().Type, mtInformation);

        ASSERT_TRUE(QDir().mkpath(folder));
        WriteFile(QStringLiteral("help/TAVLO60.MAP"), "6200=autosave.html\n");
        WriteFile(QStringLiteral("help/autosave.html"), "<html/>");
        BrowserThere = false;
        const size_t before = msgs.Shown().size();
        f.WMHelpContext(6200);
        ASSERT_EQ(msgs.Shown().size(), before + 1);
        EXPECT_EQ(msgs.Shown().back().Text, QString::fromUtf8(c.NoBrowser).arg(page));
        BrowserThere = true;
        f.WMHelpContext(6200);
        EXPECT_EQ(msgs.Shown().size(), before + 1);
    }
}

// The desktop's opener is run on the page; when it ends in a failure (it
// found no browser), the message follows once it has ended.
TEST_F(HelpAbout, DesktopOpenerThatFindsNoBrowserIsReported)
{
    TForm1 f;
    TScriptedMessages msgs;
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("help")));
    WriteFile(QStringLiteral("help/index.html"), "<html/>");
    const QString page = QFileInfo(Dir.path() + QStringLiteral("/help/index.html")).absoluteFilePath();
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("bin")));
    const QString marker = Dir.path() + QStringLiteral("/opened");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(Dir.path() + QStringLiteral("/bin:")) + path);
    HelpOpener() = DesktopHelpOpener();
    // Events for at most Turns x 30 ms, until Done.
    const auto waitFor = [](const std::function<bool()>& Done, int Turns = 500) {
        for (int i = 0; i < Turns && !Done(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
        return Done();
    };
    for (const int code : {0, 3}) {
        QFile::remove(marker);
        // Written aside and renamed: the redirection makes the marker empty
        // before printf fills it, and a loaded machine reads it in between.
        const QByteArray m8 = QFile::encodeName(marker);
        WriteFile(QStringLiteral("bin/xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" > \"" + m8 + ".part\" && mv \"" + m8 +
                                                      ".part\" \"" + m8 + "\"\nexit " + QByteArray::number(code) + "\n");
        QFile::setPermissions(Dir.path() + QStringLiteral("/bin/xdg-open"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        f.Inhalt1Click();
        EXPECT_TRUE(msgs.Shown().empty()) << code;   // not before the opener has ended
        ASSERT_TRUE(waitFor([&] { return QFile::exists(marker); })) << code;
        QFile m(marker);
        ASSERT_TRUE(m.open(QIODevice::ReadOnly));
        EXPECT_EQ(QFile::decodeName(m.readAll()), page);
        if (code == 0) {
            waitFor([] { return false; }, 40);   // time to end, and to say nothing
            EXPECT_TRUE(msgs.Shown().empty());
        } else {
            ASSERT_TRUE(waitFor([&] { return !msgs.Shown().empty(); }));
            EXPECT_EQ(msgs.Shown()[0].Text,
                      QStringLiteral("Die Hilfeseite \"%1\" konnte nicht geöffnet werden: Es ist kein Browser "
                                     "eingerichtet.")
                          .arg(page));
        }
    }
    qputenv("PATH", path);
}

// Every dialog with a page of its own asks for it on F1 (our title bars
// have no help button).
TEST_F(HelpAbout, DialogsAskForTheirPageOnF1)
{
    std::vector<int> asked;
    HelpHandler() = [&asked](int Topic) { asked.push_back(Topic); };
    TUserVariables variables;
    TUserVariablenDlg userVariables(variables);
    TUserTexteDlg userTexts{QString(), QString()};
    TExTextDlg exText(userVariables, userTexts);
    TLineDlg line;
    TTextRectDlg textRect;
    TRasterDlg grid;
    TTextDlg text;
    TLuFDlg lineAndFill;
    TKontaktDlg pin;
    TStrichstaerkeDlg lineWidth;
    TBTFontDlg labelFonts;
    TBauteilDlg component;
    TVieleckDlg polygon;
    TBlattEinrichten_Dlg sheetSetup;
    TVorgabenDlg defaults;
    const std::pair<QWidget*, int> dialogs[] = {
        {&line, 3000},      {&textRect, 3200},   {&grid, 1500},        {&text, 3100},
        {&lineAndFill, 2900}, {&pin, 7000},      {&lineWidth, 3000},   {&labelFonts, 4510},
        {&component, 4200}, {&polygon, 2100},    {&userTexts, 6740},   {&sheetSetup, 1400},
        {&defaults, 7550},  {&userVariables, 6750}, {&exText, 6730},
    };
    for (const auto& [dialog, topic] : dialogs) {
        asked.clear();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(dialog, &f1);
        EXPECT_EQ(asked, std::vector<int>{topic}) << dialog->metaObject()->className();
    }
    HelpHandler() = nullptr;
}

// The folder shipped beside the program has a page for every topic the
// dialogs ask for, and its contents page.
TEST(TavloHelpFolder, EveryTopicHasItsPage)
{
    const QString folder = QStringLiteral(TM_TEST_DATA "/../../data/help");
    for (const int topic : {0, 1400, 1500, 2100, 2900, 3000, 3100, 3200, 4200, 4510, 5200, 5600, 5700, 5800, 5900,
                            6200, 6600, 6730, 6740, 6750, 6900, 7000, 7550})
        EXPECT_FALSE(HelpPage(folder, HelpMapName(), topic).isEmpty()) << topic;
}

// The about box: the picture beside the program, the labels centred, the
// web label 10 pixels below the address, OK 34 below the web label, the
// box 65 pixels taller than OK's top; hovering underlines the web label,
// a click opens the maker's web page (an https address, nothing local).
TEST_F(HelpAbout, AboutBoxLayoutAndWebLabel)
{
    QImage title(420, 150, QImage::Format_RGB32);
    title.fill(Qt::darkGreen);
    WriteFile(QStringLiteral("TITEL.BMP"), EncodeBmp(title));
    TForm1 f;
    delete f.StartScreen;
    f.StartScreen = nullptr;
    QList<QUrl> web;
    TDesktop::SetOpener([&](const QUrl& U) {
        web << U;
        return true;
    });
    TScriptedDialogs dialogs;
    dialogs.Answer([&](QDialog& D) -> int {
        auto& d = dynamic_cast<TInfoDlg&>(D);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Info"));
        EXPECT_EQ(d.Titel->pixmap().size(), QSize(420, 150));
        const int w = d.width();
        EXPECT_GE(w, d.P_Image->x() + d.P_Image->width());
        EXPECT_EQ(d.L_Adresse->x(), (w - d.L_Adresse->width()) / 2);
        EXPECT_EQ(d.WebLabel->x(), (w - d.WebLabel->width()) / 2);
        EXPECT_GT(d.L_Adresse->y(), d.P_Image->y() + d.P_Image->height());
        EXPECT_EQ(d.WebLabel->y(), d.L_Adresse->y() + d.L_Adresse->height() + 10);
        EXPECT_EQ(d.OKBtn->y(), d.WebLabel->y() + 34);
        EXPECT_EQ(d.height(), d.OKBtn->y() + 65);
        EXPECT_TRUE(d.OKBtn->isDefault());

        QEvent enter(QEvent::Enter), leave(QEvent::Leave);
        QApplication::sendEvent(d.WebLabel, &enter);
        EXPECT_TRUE(d.WebLabel->font().underline());
        QApplication::sendEvent(d.WebLabel, &leave);
        EXPECT_FALSE(d.WebLabel->font().underline());
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(d.WebLabel, &up);
        return static_cast<int>(mrOk);
    });
    f.Info1->trigger();
    EXPECT_EQ(dialogs.Shown(), (std::vector<QString>{QStringLiteral("InfoDlg")}));
    ASSERT_EQ(web.size(), 1);
    EXPECT_EQ(web[0], QUrl(TInfoDlg::WebAddress()));
    EXPECT_EQ(web[0].scheme(), QStringLiteral("https"));

    // Without the picture the box still opens.
    QFile::remove(Dir.path() + QStringLiteral("/TITEL.BMP"));
    dialogs.Answer([](QDialog& D) -> int {
        EXPECT_TRUE(dynamic_cast<TInfoDlg&>(D).Titel->pixmap().isNull());
        return static_cast<int>(mrOk);
    });
    f.Info1Click();

    // On a screen of 256 colours the sheet is repainted afterwards, its
    // selection frame shown anew; on a true-colour screen nothing is.
    TBauteil* k = AddComponent(*f.CurrentSheet, 24, 24, true);
    ASSERT_TRUE(k->Selected);
    for (const int depth : {24, 8}) {
        f.ScreenDepthOverride = depth;
        f.Info1Click();
        EXPECT_EQ(f.CurrentSheet->FrameShown, depth == 8 ? 1 : 0) << depth;
    }
}

// The last selected component proposes the heights; OK applies them by
// the chosen scope: every sheet, the sheet, or its selected components.
TEST_F(HelpAbout, InscriptionFontsByScope)
{
    struct {
        const char* Scope;
        int Changed[3];   // sheet 1 selected, sheet 1 other, sheet 2
    } cases[] = {{"RB_Alles", {50, 50, 50}}, {"RB_Seite", {50, 50, 20}}, {"RB_Markierte", {50, 20, 20}}};
    for (const auto& c : cases) {
        TForm1 f;
        f.AddSheet("Zwei");
        f.SetTabIndex(0);
        TEditor& one = *f.Sheets[0];
        TBauteil* first = AddComponent(one, 24, 24, true);
        TBauteil* other = AddComponent(one, 20, 20, false);
        TBauteil* last = AddComponent(one, 30, 40, true);
        TBauteil* two = AddComponent(*f.Sheets[1], 20, 20, false);
        TScriptedDialogs dialogs;
        dialogs.Answer([&](QDialog& D) -> int {
            auto& d = dynamic_cast<TBTFontDlg&>(D);
            EXPECT_EQ(d.SE_Bez_mmHoehe->value(), 30);
            EXPECT_EQ(d.SE_Wert_mmHoehe->value(), 40);
            d.SE_Bez_mmHoehe->setValue(50);
            d.SE_Wert_mmHoehe->setValue(50);
            d.findChild<QRadioButton*>(QString::fromLatin1(c.Scope))->setChecked(true);
            return static_cast<int>(mrOk);
        });
        f.Beschriftung1->trigger();
        EXPECT_EQ(first->DesignatorLabel->Font.Height, c.Changed[0]) << c.Scope;
        EXPECT_EQ(last->ValueLabel->Font.Height, c.Changed[0]) << c.Scope;
        EXPECT_EQ(other->DesignatorLabel->Font.Height, c.Changed[1]) << c.Scope;
        EXPECT_EQ(two->DesignatorLabel->Font.Height, c.Changed[2]) << c.Scope;
    }
    // Cancel changes nothing.
    TForm1 f;
    TBauteil* k = AddComponent(*f.Sheets[0], 30, 40, true);
    TScriptedDialogs dialogs;
    f.Beschriftung1Click();
    EXPECT_EQ(k->DesignatorLabel->Font.Height, 30);
    EXPECT_EQ(dialogs.Shown(), (std::vector<QString>{QStringLiteral("BTFontDlg")}));
}

// The library page lookup compares exactly: letter case counts.
TEST_F(HelpAbout, LibraryPageLookupIsExact)
{
    TForm1 f;
    f.CB_Bibo->clear();
    f.CB_Bibo->addItems({QStringLiteral("Widerstände"), QStringLiteral("Dioden")});
    EXPECT_EQ(f.FindLibraryPage(QStringLiteral("Dioden")), 1);
    EXPECT_EQ(f.FindLibraryPage(QStringLiteral("dioden")), -1);
    EXPECT_EQ(f.FindLibraryPage(QStringLiteral("Diode")), -1);
}
