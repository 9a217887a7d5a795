// The main window with its settings file: a first start, a file with every
// key set, the recent files in the file menu, the library folders, the
// defaults dialog (preset and remember modes, Cancel, enabling, folders,
// fonts), and the text commands of the options menu.
#include "platform/Colors.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/ProgramFiles.h"
#include "schematic/app/ExTextDlg.h"
#include "schematic/app/Form1.h"
#include "schematic/app/UserTexteDlg.h"
#include "schematic/app/UserVariablenDlg.h"
#include "schematic/app/VorgabenDlg.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/PaintBox.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Each test gets a fresh fixture and so a temporary folder of its own, which stands in for the
// program folder. Put() lays down a settings file before a window is built, and FileBytes() and
// Value() read back what is on disk, never what a window still holds in memory. Settings such as
// Language, DocumentDir and the default fonts are globals that outlive a window, so a test that
// depends on one must load or set it first.
class SettingsWindow : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Folder;
    void SetUp() override
    {
        // The identity and the environment variable must both be set before ProgramFolder() is
        // asked. Folder ends in a slash: Ini() and the library expectations append names to it
        // directly.
        SetProgramIdentity(QStringLiteral("tavlo60"));
        qputenv("TAVLO60_DIR", Dir.path().toLocal8Bit());
        Folder = ProgramFolder();
        // The standard library folder is there, so that no missing-folder
        // message joins the ones a test counts.
        QDir().mkpath(Dir.path() + QStringLiteral("/BIBO/USER"));
    }
    void TearDown() override
    {
        qunsetenv("TAVLO60_DIR");
        // The dialog tests leave Language at 2. Tests that expect the German texts need it back at
        // 0, since the global carries over to the next test in the same process.
        Language = 0;
        DocumentModified = 0;
    }
    QString Ini() const { return Folder + QStringLiteral("TAVLO60.INI"); }
    // Takes raw bytes so that a test decides on line ends and on Latin-1 characters itself. The
    // file is closed when f goes out of scope, so the content is complete before a window opens
    // it. A failed ASSERT_TRUE here leaves only Put(), and the calling test runs on.
    void Put(const QByteArray& Bytes) const
    {
        QFile f(Ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Bytes);
    }
    // Opened without text translation, so CR LF pairs come through as stored. A file that cannot
    // be opened gives an empty array, which then fails the caller's comparison.
    QByteArray FileBytes() const
    {
        QFile f(Ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString Value(const char* Section, const char* Key) const
    {
        return TIniFile(Ini()).ReadString(QLatin1String(Section), QLatin1String(Key), QStringLiteral("<none>"));
    }
};

QByteArray Lines(std::initializer_list<const char*> L)
{
    QByteArray out;
    // Every line gets its CR LF, the last one too. An empty string therefore gives the blank line
    // that separates two sections.
    for (const char* l : L) out += QByteArray(l) + "\r\n";
    return out;
}

TEST_F(SettingsWindow, FirstStartUsesTheDefaultsAndClosesWithEveryKey)
{
    {
        // Nothing was put in the folder, so the values checked below come from the program's own
        // defaults.
        TForm1 f;
        EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
        EXPECT_TRUE(f.Lineale1->isChecked());
        EXPECT_TRUE(GridSnap && MoveConnectedEnds && ConnectionSnap && AntialiasText);
        // Angles are kept in tenths of a degree: 150 is shown as 15° on the button below, so 450
        // is 45°.
        EXPECT_EQ(AngleSnap, 450);
        EXPECT_EQ(RotateAngleSnap, 150);
        EXPECT_EQ(f.SB_Drehwinkelfang->text(), QStringLiteral("15\u00b0"));
        EXPECT_FALSE(f.AutoSaveTimer->isActive());
        // The interval is in milliseconds, so 300000 is five minutes. It is set even while the
        // timer is off, and AutospeichernMin stores the same millisecond value in spite of its
        // ending.
        EXPECT_EQ(f.AutoSaveTimer->interval(), 300000);
        ASSERT_EQ(f.LibraryDirs.size(), 2u);
        EXPECT_EQ(f.LibraryDirs[0].Name, "Standard");
        EXPECT_EQ(f.LibraryDirs[0].Path, Folder + QStringLiteral("BIBO/"));
        EXPECT_EQ(f.LibraryDirs[1].Name, "User");
        EXPECT_EQ(f.LibraryDirs[1].Path, Folder + QStringLiteral("BIBO/USER/"));
        int i = 0;
        for (const TDefaultFont* font : {&TextDefaultFont, &TextRectDefaultFont, &ContactDefaultFont, &ValueDefaultFont,
                                         &DesignatorDefaultFont}) {
            EXPECT_EQ(font->Name, "Arial");
            // The heights run parallel to the font list above: 40 for the two text fonts, 18 for
            // the contact font, 24 for value and designator. A change of order in one list needs
            // the same change in the other.
            EXPECT_EQ(font->Height, (std::array{40, 40, 18, 24, 24})[i++]);
        }
        EXPECT_EQ(DocumentDir, DocumentsFolder());
        EXPECT_EQ(BitmapDir, DocumentsFolder());
        EXPECT_TRUE(f.VerzMerken && f.FontMerken);
        // Closing is what writes the settings. The block then ends the window before the file is
        // read.
        EXPECT_TRUE(f.close());
    }
    // Every key of the tables, spelt and ordered as written.
    const TIniFile ini(Ini());
    // The lists are compared in order, so moving a section or key fails as surely as dropping one.
    // There is no [MRU] section, because no file has been used yet.
    EXPECT_EQ(ini.ReadSections(), (QStringList{"General", "BIBO", "Default", "Text-Default", "TextRect-Default",
                                               "TextKontakt-Default", "TextWert-Default", "TextBez-Default"}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("General")),
              (QStringList{"WindowX", "WindowY", "WindowW", "WindowH", "WindowMax", "Lineale", "Kontrast",
                           "Autospeichern", "AutospeichernMin", "WinkelFang", "DrehWinkelFang", "RasterFang",
                           "Gummiband", "AnschlussFang", "TextAntiAliasing", "TextoldStyle", "Bitmap_Verz",
                           "VerzMerken", "FontMerken", "TVL_Verz", "Export_Verz", "Formblatt_Verz"}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("BIBO")),
              (QStringList{"BIBONAME0", "BIBOPATH0", "BIBONAME1", "BIBOPATH1", "BIBOEINTRAGAKTIV", "BIBOAKTIV",
                           "BiboSpalten", "BiboHint", "BiboW"}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Default")),
              (QStringList{"LD_C1", "LD_C2", "LD_Breite", "LD_Stil", "LD_Zweifarbig", "LD_StartStyle", "LD_EndStyle",
                           "LD_PfeilGroesse", "FD_LC", "FD_FC", "FD_Breite", "FD_Stil", "FD_NoLine", "FD_NoFill"}));
    EXPECT_EQ(Value("General", "WindowMax"), QStringLiteral("1"));
    EXPECT_EQ(Value("General", "AutospeichernMin"), QStringLiteral("300000"));
    EXPECT_EQ(Value("General", "DrehWinkelFang"), QStringLiteral("150"));
    // Documents start in the user's documents folder.
    EXPECT_EQ(Value("General", "TVL_Verz"), DocumentsFolder());
    EXPECT_EQ(Value("General", "Bitmap_Verz"), DocumentsFolder());
    EXPECT_EQ(Value("BIBO", "BiboW"), QStringLiteral("190"));
    EXPECT_EQ(Value("Default", "LD_PfeilGroesse"), QStringLiteral("1"));
    // 16777215 is 0xFFFFFF, white.
    EXPECT_EQ(Value("Default", "FD_FC"), QStringLiteral("16777215"));
    EXPECT_EQ(Value("TextKontakt-Default", "Height"), QStringLiteral("18"));
}

// As the window writes it back: stored bounds on the screen, no library
// pages (so no page selected), recent files and library last.
const QByteArray kWindowFile =
    Lines({"[General]", "WindowX=20", "WindowY=30", "WindowW=500", "WindowH=300", "WindowMax=0", "Lineale=0",
           "Kontrast=1", "Autospeichern=1", "AutospeichernMin=120000", "WinkelFang=150", "DrehWinkelFang=900",
           "RasterFang=0", "Gummiband=0", "AnschlussFang=0", "TextAntiAliasing=0", "TextoldStyle=1",
           "Bitmap_Verz=/bilder/", "VerzMerken=1", "FontMerken=1", "TVL_Verz=/plaene/", "Export_Verz=/export/",
           "Formblatt_Verz=/formen/", "", "[Default]", "LD_C1=255", "LD_C2=65280", "LD_Breite=7", "LD_Stil=3",
           "LD_Zweifarbig=1", "LD_StartStyle=4", "LD_EndStyle=10", "LD_PfeilGroesse=2", "FD_LC=16711680",
           "FD_FC=12345", "FD_Breite=5", "FD_Stil=7", "FD_NoLine=1", "FD_NoFill=0", "", "[Text-Default]",
           "Name=Gr\xF6\xDF" "e", "Height=55", "Bold=1", "Italic=0", "Color=255", "", "[TextRect-Default]",
           "Name=Courier New", "Height=41", "Bold=0", "Italic=1", "Color=1", "", "[TextKontakt-Default]", "Name=Arial",
           "Height=19", "Bold=1", "Italic=1", "Color=2", "", "[TextWert-Default]", "Name=Arial", "Height=25", "Bold=0",
           "Italic=0", "Color=3", "", "[TextBez-Default]", "Name=Arial", "Height=26", "Bold=0", "Italic=0", "Color=4",
           "", "[MRU]", "MRU0=/a/neu.tvl", "MRU1=/a/b.tvl", "MRU2=/a/c.tvl", "MRU3=/a/alt.tvl", "", "[BIBO]",
           "BIBONAME0=Eigene", "BIBOPATH0=/lib/eigene/", "BIBONAME1=Fremd", "BIBOPATH1=/lib/fremd/",
           "BIBOEINTRAGAKTIV=1", "BIBOAKTIV=-1", "BiboSpalten=4", "BiboHint=1", "BiboW=250"});

// A round trip: the file is loaded, spot checks confirm that values reach their targets, and
// closing must give the same bytes again. Values such as Lineale=0 or Height=55 differ from those
// of a first start, so a key that is not read shows up as a default in the output. VerzMerken and
// FontMerken have to be 1 here, since in that mode the folders and fonts in use are the ones
// written back.
TEST_F(SettingsWindow, EveryKeyReachesItsTargetAndIsWrittenBackUnchanged)
{
    Put(kWindowFile);
    {
        TForm1 f;
        EXPECT_FALSE(f.windowState() & Qt::WindowMaximized);
        // The stored bounds count because WindowMax is 0. The rectangle has to fit on the screen
        // of the test machine, as bounds outside it are replaced.
        EXPECT_EQ(f.geometry(), QRect(20, 30, 500, 300));
        EXPECT_FALSE(f.Lineale1->isChecked());
        EXPECT_TRUE(f.PB_Vert->isHidden());
        EXPECT_TRUE(f.Panel_HLineal->isHidden());
        EXPECT_EQ(ContrastGrid, 1);
        EXPECT_TRUE(f.AutoSaveTimer->isActive());
        EXPECT_EQ(f.AutoSaveTimer->interval(), 120000);
        EXPECT_EQ(DocumentDir, QStringLiteral("/plaene/"));
        EXPECT_EQ(BitmapDir, QStringLiteral("/bilder/"));
        EXPECT_EQ(ExportDir, QStringLiteral("/export/"));
        EXPECT_EQ(FormSheetDir, QStringLiteral("/formen/"));
        EXPECT_EQ(AngleSnap, 150);
        EXPECT_EQ(RotateAngleSnap, 900);
        EXPECT_EQ(f.SB_Winkelfang->text(), QStringLiteral("15\u00b0"));
        // Joined with "or", so the check passes only if all four switches are off. The first-start
        // test joins them with "and" for the opposite reason.
        EXPECT_FALSE(GridSnap || MoveConnectedEnds || ConnectionSnap || AntialiasText);
        EXPECT_EQ(OldStyleText, 1);
        EXPECT_EQ(f.MRUList.Items(), (QStringList{"/a/neu.tvl", "/a/b.tvl", "/a/c.tvl", "/a/alt.tvl"}));
        ASSERT_EQ(f.LibraryDirs.size(), 2u);
        EXPECT_EQ(f.LibraryDirs[1].Path, QStringLiteral("/lib/fremd/"));
        // Index 1 is the second of the two folders and so in range. With BIBOEINTRAGAKTIV=5 and a
        // single folder the entry falls back to 0, as a later test shows.
        EXPECT_EQ(f.LibraryDirEntry, 1);
        EXPECT_EQ(LineDefaults.C2, 65280);
        EXPECT_EQ(LineDefaults.EndStyle, 10);
        EXPECT_EQ(ShapeDefaults.Stil, 7);
        // The literal is split before the final e because a hex escape takes in every hex digit
        // that follows: "\xDFe" would be read as one character that does not fit a byte.
        EXPECT_EQ(TextDefaultFont.Name, "Gr\xF6\xDF" "e");
        EXPECT_EQ(TextRectDefaultFont.Italic, 1);
        EXPECT_EQ(ContactDefaultFont.Height, 19);
        EXPECT_EQ(ValueDefaultFont.Color, 3);
        EXPECT_EQ(DesignatorDefaultFont.Height, 26);
        EXPECT_TRUE(f.close());
    }
    // Latin-1 maps each byte to exactly one character, so this compares the files byte for byte,
    // including line ends, key order and the keys not checked one by one above.
    EXPECT_EQ(QString::fromLatin1(FileBytes()), QString::fromLatin1(kWindowFile));
}

TEST_F(SettingsWindow, RecentFilesShowInTheFileMenuMostRecentFirst)
{
    // The keys are out of order on purpose: the number in the key decides the place in the list,
    // not the line's position in the file.
    Put(Lines({"[MRU]", "MRU2=/c.tvl", "MRU0=/a&b.tvl", "MRU1=/b.tvl"}));
    TForm1 f;
    QStringList shown;
    for (QAction* a : f.Datei1->actions()) {
        // The recent files have to stand before the Beenden1 item. Entries placed after it would
        // not be collected and the comparison would fail.
        if (a == f.Beenden1) break;
        if (a->objectName() == QStringLiteral("MRUList")) shown << a->text();
    }
    // A single ampersand in a menu text marks the shortcut letter, so it is doubled for display.
    // The list and the file keep the plain name, as the MRU1 check below shows.
    EXPECT_EQ(shown, (QStringList{"/a&&b.tvl", "/b.tvl", "/c.tvl"}));
    // Choosing an entry moves it to the front and shifts the others down: a&b, b, c becomes c,
    // a&b, b. The name is moved and not added again, so three entries are written and MRU3 stays
    // absent.
    f.MRUListClick(QStringLiteral("/c.tvl"));
    EXPECT_EQ(f.MRUList.Items().front(), QStringLiteral("/c.tvl"));
    EXPECT_TRUE(f.close());
    EXPECT_EQ(Value("MRU", "MRU0"), QStringLiteral("/c.tvl"));
    EXPECT_EQ(Value("MRU", "MRU1"), QStringLiteral("/a&b.tvl"));
    EXPECT_EQ(Value("MRU", "MRU2"), QStringLiteral("/b.tvl"));
    EXPECT_EQ(Value("MRU", "MRU3"), QStringLiteral("<none>"));
}

TEST_F(SettingsWindow, LibraryIndicesOutsideTheirRangeFallBack)
{
    // Only BIBONAME0 and BIBOPATH0 form a complete pair, which leaves 0 as the one valid folder
    // index.
    Put(Lines({"[BIBO]", "BIBONAME0=Eins", "BIBOPATH0=/l1/", "BIBOPATH1=/l2/", "BIBOEINTRAGAKTIV=5", "BIBOAKTIV=7"}));
    TForm1 f;
    ASSERT_EQ(f.LibraryDirs.size(), 1u);   // entry 1 has no name
    EXPECT_EQ(f.LibraryDirEntry, 0);
    EXPECT_EQ(f.CB_Bibo->currentIndex(), -1);   // no page 7: nothing selected
}

TEST_F(SettingsWindow, StoredValuesThatCannotWorkAreNotTaken)
{
    Put(Lines({"[General]", "WindowMax=0", "WindowX=90000", "WindowY=10", "WindowW=600", "WindowH=400",
               "Autospeichern=1", "AutospeichernMin=0"}));
    TForm1 f;
    // 90000 lies off the screen, and the window would open where nobody can reach it. X comes out
    // as 10 while the stored width and height are kept.
    EXPECT_EQ(f.geometry(), QRect(10, 10, 600, 400));
    // A QTimer with interval 0 fires on every pass of the event loop. The timer therefore stays
    // off although Autospeichern is 1.
    EXPECT_FALSE(f.AutoSaveTimer->isActive());
}

TEST_F(SettingsWindow, UnwritableSettingsFileReportedOnceNamingIt)
{
    // Has to exist before the window, so that the message is recorded here, and has to outlive it,
    // so that the count can be checked again after the window is gone.
    TScriptedMessages messages;
    {
        TForm1 f;
        const QString bad = Folder + QStringLiteral("weg/TAVLO60.INI");
        // The folder "weg" does not exist, so the file cannot be created. The object is swapped
        // only after the constructor has loaded its settings, which confines the failure to
        // saving. Title and language belong to the replaced object and must be set again.
        f.IniFile = std::make_unique<TIniFile>(bad);
        f.IniFile->MessageTitle = QStringLiteral("Tavlo");
        f.IniFile->MessageLanguage = Language;
        // A failed save does not keep the window open: close() still succeeds.
        EXPECT_TRUE(f.close());
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(bad));
        EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Tavlo"));
    }
    EXPECT_EQ(messages.Shown().size(), 1u);   // not again when the window goes
}

// ---- The defaults dialog

TDialogService::Handler Preset(std::function<void(TVorgabenDlg&)> Edit, int Result = mrOk)
{
    // Edit and Result are captured by value because the handler runs only when the dialog opens,
    // long after Preset() has returned. The cast to a reference throws if some other dialog comes
    // up, so a wrong dialog cannot pass unnoticed.
    return [=](QDialog& D) {
        Edit(dynamic_cast<TVorgabenDlg&>(D));
        return Result;
    };
}

TEST_F(SettingsWindow, PresetFoldersAreWrittenAtOnceAndNotOnClose)
{
    TScriptedDialogs dialogs;
    {
        TForm1 f;
        // This second start step comes before the dialog is used. After it the folder rows show
        // the folders in use, as the next check confirms.
        f.AfterSplashStart();
        EXPECT_EQ(f.VorgabenDlg->Verz_TVL->text(), DocumentsFolder());
        // The answer is queued before the command runs, because Vorgaben1Click() returns only when
        // the dialog is done. The handler plays the user in between.
        dialogs.Answer(Preset([](TVorgabenDlg& D) {
            D.RB_VerzSetzen->click();
            D.Verz_TVL->setText(QStringLiteral("/vorgabe/tvl/"));
            D.Verz_Export->setText(QStringLiteral("/vorgabe/export/"));
            D.Verz_Formblatt->setText(QStringLiteral("/vorgabe/form/"));
        }));
        f.Vorgaben1Click();
        // 0 means preset mode: the folders are fixed by the dialog and no longer follow the last
        // one used.
        EXPECT_EQ(f.VerzMerken, 0);
        EXPECT_EQ(DocumentDir, QStringLiteral("/vorgabe/tvl/"));
        // On disk before the window closes.
        EXPECT_EQ(Value("General", "TVL_Verz"), QStringLiteral("/vorgabe/tvl/"));
        EXPECT_EQ(Value("General", "Export_Verz"), QStringLiteral("/vorgabe/export/"));
        EXPECT_EQ(Value("General", "Formblatt_Verz"), QStringLiteral("/vorgabe/form/"));
        // A folder used later is not written on close.
        DocumentDir = QStringLiteral("/spaeter/");
        EXPECT_TRUE(f.close());
    }
    EXPECT_EQ(Value("General", "TVL_Verz"), QStringLiteral("/vorgabe/tvl/"));
    EXPECT_EQ(Value("General", "VerzMerken"), QStringLiteral("0"));
    // And the next start begins with them.
    TForm1 again;
    // The global still held /spaeter/ from the first window, so this value can only have come from
    // the file.
    EXPECT_EQ(DocumentDir, QStringLiteral("/vorgabe/tvl/"));
    EXPECT_EQ(again.VerzMerken, 0);
}

TEST_F(SettingsWindow, PresetFontsAreWrittenAtOnce)
{
    TScriptedDialogs dialogs;
    TForm1 f;
    f.AfterSplashStart();
    dialogs.Answer(Preset([](TVorgabenDlg& D) {
        D.RB_FontSetzen->click();
        // Changing the tab loads that font's record into the controls. The 24 below is the
        // designator's default height, and the 33 goes to this record alone.
        D.TC_Font->setCurrentIndex(TVorgabenDlg::ftDesignator);
        EXPECT_EQ(D.SE_Hoehe->value(), 24);
        D.SE_Hoehe->setValue(33);
    }));
    f.Vorgaben1Click();
    EXPECT_EQ(f.FontMerken, 0);
    EXPECT_EQ(DesignatorDefaultFont.Height, 33);
    EXPECT_EQ(ValueDefaultFont.Height, 24);
    EXPECT_EQ(Value("TextBez-Default", "Height"), QStringLiteral("33"));
    // The value font was not edited, yet its section is on disk. As no settings file existed
    // before, this shows that OK writes the untouched records as well.
    EXPECT_EQ(Value("TextWert-Default", "Height"), QStringLiteral("24"));
    EXPECT_EQ(Value("General", "FontMerken"), QStringLiteral("<none>"));   // that waits for the close
}

TEST_F(SettingsWindow, CancelChangesNothingButTheDialogKeepsItsEdits)
{
    TScriptedDialogs dialogs;
    TForm1 f;
    f.AfterSplashStart();
    const TDefaultFont before = TextDefaultFont;
    dialogs.Answer(Preset(
        [](TVorgabenDlg& D) {
            D.RB_VerzSetzen->click();
            D.RB_FontSetzen->click();
            D.Verz_TVL->setText(QStringLiteral("/abgebrochen/"));
            D.TC_Font->setCurrentIndex(TVorgabenDlg::ftText);
            D.SE_Hoehe->setValue(99);
        },
        mrCancel));
    f.Vorgaben1Click();
    EXPECT_EQ(f.VerzMerken, 1);
    EXPECT_EQ(f.FontMerken, 1);
    EXPECT_EQ(DocumentDir, DocumentsFolder());
    EXPECT_EQ(TextDefaultFont.Height, before.Height);
    // Neither the start nor a cancelled dialog creates the settings file. Without a close or an OK
    // nothing is written.
    EXPECT_FALSE(QFile::exists(Ini()));
    // Opened again: the radio buttons follow the switches, the edits stay.
    dialogs.Answer(Preset(
        [](TVorgabenDlg& D) {
            EXPECT_TRUE(D.RB_VerzMerken->isChecked());
            EXPECT_TRUE(D.RB_FontMerken->isChecked());
            EXPECT_EQ(D.Verz_TVL->text(), QStringLiteral("/abgebrochen/"));
            EXPECT_EQ(D.SE_Hoehe->value(), 99);
        },
        mrCancel));
    f.Vorgaben1Click();
    // The expectations inside a handler count only if the handler runs. Two dialogs shown proves
    // that both did.
    EXPECT_EQ(dialogs.Shown().size(), 2u);
}

TEST_F(SettingsWindow, DefaultsDialogEnablesThePresetControls)
{
    TVorgabenDlg d;
    const QWidget* folders[] = {d.Label1, d.Label2, d.Label3, d.Verz_TVL, d.Verz_Export, d.Verz_Formblatt,
                                d.B_TVL, d.B_Export, d.B_Formblatt};
    const QWidget* fonts[] = {d.Label4, d.Label5, d.SE_Hoehe, d.B_Font, d.P_Vorschau};
    // The sequence does not depend on which radio button a new dialog starts with. Clicking one
    // that is already checked changes nothing, but the second and third passes are real changes,
    // one in each direction.
    for (bool preset : {true, false, true}) {
        (preset ? d.RB_VerzSetzen : d.RB_VerzMerken)->click();
        for (const QWidget* w : folders) EXPECT_EQ(w->isEnabled(), preset) << w->objectName().toStdString();
        (preset ? d.RB_FontSetzen : d.RB_FontMerken)->click();
        for (const QWidget* w : fonts) EXPECT_EQ(w->isEnabled(), preset) << w->objectName().toStdString();
        // The tab texts turn grey in remember mode and black in preset mode, in step with the font
        // controls.
        for (int i = 0; i < d.TC_Font->count(); ++i)
            EXPECT_EQ(d.TC_Font->tabTextColor(i), preset ? QColor(0, 0, 0) : QColor(0xC0, 0xC0, 0xC0));
    }
    EXPECT_EQ(d.SE_Hoehe->minimum(), 1);
    EXPECT_EQ(d.SE_Hoehe->maximum(), 5000);
    EXPECT_EQ(TVorgabenDlg::HelpTopic, 7550);
}

TEST_F(SettingsWindow, FolderButtonsBrowseFromTheirRow)
{
    TScriptedDialogs dialogs;
    TVorgabenDlg d;
    // The handler can inspect the folder chooser because it is an ordinary QFileDialog run through
    // the dialog service. It returns OK without picking another folder.
    dialogs.Answer([&](QDialog& D) {
        auto& b = dynamic_cast<QFileDialog&>(D);
        EXPECT_EQ(b.windowTitle(), QStringLiteral("Bitte w\u00e4hlen Sie ein Arbeitsverzeichnis f\u00fcr Export-Dateien:"));
        // absolutePath() drops the trailing slash that the row carries, so both sides are brought
        // to the same form.
        EXPECT_EQ(b.directory().absolutePath(), QDir(Dir.path()).absolutePath());
        EXPECT_EQ(b.fileMode(), QFileDialog::Directory);
        return static_cast<int>(mrOk);
    });
    d.Verz_Export->setText(Dir.path() + QStringLiteral("/"));
    d.B_Export->click();
    // No other row changes.
    EXPECT_EQ(d.Verz_TVL->text(), QString());
    // Cancelled: the row stays.
    d.Verz_Export->setText(QStringLiteral("/bleibt/"));
    // No answer is queued for this second click, and the chooser then counts as cancelled.
    d.B_Export->click();
    EXPECT_EQ(d.Verz_Export->text(), QStringLiteral("/bleibt/"));
    EXPECT_EQ(d.B_TVL->property("Tag").toInt(), 1);
    EXPECT_EQ(d.B_Formblatt->property("Tag").toInt(), 3);
    // The caption in the other languages.
    Language = 1;
    // BrowseCaption() looks at Language when it is called and puts the row's label behind the
    // phrase for that language, so no new dialog is needed here.
    EXPECT_EQ(TVorgabenDlg::BrowseCaption(QStringLiteral("Tavlo files:")),
              QStringLiteral("Please select a default-directory for Tavlo files:"));
    Language = 2;
    EXPECT_EQ(TVorgabenDlg::BrowseCaption(QStringLiteral("Fichiers Tavlo:")),
              QStringLiteral("S\u00e9lectionnez s\u00b4il vous plait un r\u00e9pertoire par d\u00e9faut pour Fichiers Tavlo:"));
}

// The font buttons go through the font chooser the other dialogs use: it
// starts at size 24 with the record's name, colour and style and gives
// back all four; the height stays the spin edit's.
TEST_F(SettingsWindow, FontButtonTakesNameColourAndStyleButNotTheSize)
{
    TScriptedDialogs dialogs;
    TVorgabenDlg d;
    // The fields are name, height, bold, italic and colour, in the order of the keys in the
    // settings file.
    d.Fonts[TVorgabenDlg::ftContact] = TDefaultFont{"Arial", 18, 0, 0, 0x0000FF};
    d.TC_Font->setCurrentIndex(TVorgabenDlg::ftContact);
    // setCurrentIndex() signals only a real change of tab. The direct call makes the controls take
    // up the record just stored even if this tab was already the current one.
    d.TC_FontChange();
    EXPECT_EQ(d.P_Vorschau->text(), QStringLiteral("Kontakt"));
    TFontChoice offered;
    dialogs.AnswerFont([&offered](TFontChoice& F) {
        // The copy is taken before the fields are overwritten, so what the dialog passed in can be
        // checked separately from what it takes back.
        offered = F;
        F.Name = QStringLiteral("Liberation Serif");
        // 72 differs from both the offered 24 and the record's 18, so a size leaking into the
        // height would be seen.
        F.Size = 72;
        F.Bold = true;
        F.Italic = true;
        F.Color = 0x008000;
        return true;
    });
    d.B_FontClick();
    EXPECT_EQ(offered.Name, QStringLiteral("Arial"));
    EXPECT_EQ(offered.Size, 24);
    EXPECT_EQ(offered.Color, 0x0000FF);
    EXPECT_FALSE(offered.Bold);
    // A reference, not a copy: the check after the cancelled chooser below reads the live record
    // through it.
    const TDefaultFont& f = d.Fonts[TVorgabenDlg::ftContact];
    EXPECT_EQ(f.Name, "Liberation Serif");
    EXPECT_EQ(f.Bold, 1);
    EXPECT_EQ(f.Italic, 1);
    EXPECT_EQ(f.Height, 18);
    EXPECT_EQ(f.Color, 0x008000);
    EXPECT_EQ(d.P_Vorschau->font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(d.P_Vorschau->font().bold());
    // The preview is disabled in remember mode, and Qt then paints it with the Disabled colour
    // group. The font's colour has to be set there too, or the preview would show grey.
    EXPECT_EQ(d.P_Vorschau->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(0, 0x80, 0));
    // Cancelled: the record stays.
    dialogs.AnswerFont([](TFontChoice& F) {
        F.Color = 0xFF0000;
        return false;
    });
    d.B_FontClick();
    EXPECT_EQ(f.Color, 0x008000);
}

TEST_F(SettingsWindow, DefaultsDialogCaptionsInThreeLanguages)
{
    struct Case { int Language; const char16_t *Title, *Page1, *Remember, *Label3, *Tab0, *Tab4, *Font, *Cancel; } cases[] = {
        {0, u"Vorgaben", u"Arbeitsverzeichnisse", u"Zuletzt benutzte Verzeichnisse merken", u"Formbl\u00e4tter:", u"Text",
         u"Wert", u"&Schriftart...", u"&Abbrechen"},
        {1, u"Defaults", u"Directories", u"Remember last used directories", u"form files:", u"Label", u"Value",
         u"Font...", u"&Cancel"},
        {2, u"D\u00e9faut", u"R\u00e9pertoires", u"Rappeler dernier r\u00e9pertoire utilis\u00e9s", u"Fichiers Formes:",
         u"Texte", u"Valeur", u"Fonte...", u"&Annuler"},
    };
    for (const Case& c : cases) {
        // Language is set before the dialog is built, and each case builds a new one, so the
        // captions belong to that case's language.
        Language = static_cast<Byte>(c.Language);
        TVorgabenDlg d;
        EXPECT_EQ(d.windowTitle(), QString::fromUtf16(c.Title));
        EXPECT_EQ(d.PageControl1->tabText(0), QString::fromUtf16(c.Page1));
        EXPECT_EQ(d.RB_VerzMerken->text(), QString::fromUtf16(c.Remember));
        EXPECT_EQ(d.Label3->text(), QString::fromUtf16(c.Label3));
        EXPECT_EQ(d.TC_Font->tabText(0), QString::fromUtf16(c.Tab0));
        EXPECT_EQ(d.TC_Font->tabText(4), QString::fromUtf16(c.Tab4));
        EXPECT_EQ(d.B_Font->text(), QString::fromUtf16(c.Font));
        EXPECT_EQ(d.CancelBtn->text(), QString::fromUtf16(c.Cancel));
    }
}

// ---- The options menu's text commands

TEST_F(SettingsWindow, TextDialogsLiveWithTheWindowAndOpenFromTheMenu)
{
    // The file has to be complete before the window is built, since the rows are expected right
    // after construction. They come out sorted: "zwei", "eins" becomes "eins", "zwei".
    QFile texts(Folder + QStringLiteral("USERTEXT.DAT"));
    ASSERT_TRUE(texts.open(QIODevice::WriteOnly));
    texts.write("zwei\r\neins\r\n");
    texts.close();
    TScriptedDialogs dialogs;
    TForm1 f;
    ASSERT_NE(f.ExTextDlg, nullptr);
    EXPECT_EQ(f.UserTexteDlg->Rows(), (std::vector<AnsiString>{"eins", "zwei"}));
    f.UserVariables.Rows = {{"b", "2"}, {"a", "1"}};
    // Answers are used in the order they are queued, so this one serves the text dialog and the
    // next one the variables dialog. The triggers below must keep the same order.
    dialogs.Answer([](QDialog& D) { return static_cast<int>(mrOk); });
    bool changed = false;
    dialogs.Answer([&](QDialog& D) {
        // Its grid shows the document's rows; closing sorts them.
        auto& v = dynamic_cast<TUserVariablenDlg&>(D);
        // The handler calls accept() itself because the sorting happens there. The returned mrOk
        // then makes the window take the sorted rows back into UserVariables.
        v.accept();
        changed = v.Variables().Rows.front().Name == "a";
        return static_cast<int>(mrOk);
    });
    f.UserTexte1->trigger();
    f.UserVariablen1->trigger();
    EXPECT_EQ(dialogs.Shown(), (std::vector<QString>{"UserTexteDlg", "UserVariablenDlg"}));
    EXPECT_TRUE(changed);
    EXPECT_EQ(f.UserVariables.Rows.front().Name, "a");
    // The component editor keeps none of them.
    TForm1 editor(true);
    EXPECT_EQ(editor.ExTextDlg, nullptr);
    EXPECT_EQ(editor.VorgabenDlg, nullptr);
}

TEST_F(SettingsWindow, RulersFollowTheirTick)
{
    TForm1 f;
    f.Lineale1->trigger();
    EXPECT_FALSE(f.Lineale1->isChecked());
    // isHidden() reports whether the widget itself was hidden, so the check holds even if the
    // window is not on the screen. isVisible() would also depend on the parents.
    EXPECT_TRUE(f.PB_Vert->isHidden());
    EXPECT_TRUE(f.Panel_HLineal->isHidden());
    f.Lineale1->trigger();
    EXPECT_TRUE(f.Lineale1->isChecked());
    EXPECT_FALSE(f.PB_Vert->isHidden());
}

} // namespace
