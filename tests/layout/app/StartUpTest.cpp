#include "MainFormTestSupport.h"

#include "common/FileProbes.h"

#include "layout/app/Color_Dlg.h"
#include "layout/app/ColorSchemes.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/app/Settings.h"
#include "layout/board/LayoutFile.h"
#include "shared/widgets/BufferedView.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFrame>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

using namespace mobrik;

// The first start: every setting at its default, and every key written
// back on close.
TEST_F(MobrikWindow, FirstStartWithoutSettingsWritesEveryDefault)
{
    TForm1& f = Start();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mobrik 4.0"));
    EXPECT_TRUE(f.ShowHint);
    EXPECT_TRUE(f.P_Makro->isHidden());
    EXPECT_FALSE(f.AutoSaveTimer->isActive());
    EXPECT_EQ(f.AutoSaveTimer->interval(), 300000);
    EXPECT_EQ(f.Doc.Farben, StandardFarben);
    EXPECT_TRUE(f.M_PlatinenZoom->isChecked());
    EXPECT_EQ(f.GridMarks, 4);
    EXPECT_TRUE(f.Item(QStringLiteral("RM_4"))->isChecked());
    EXPECT_TRUE(f.Rastersichtbar1->isChecked());
    // Documents start in the user's documents folder.
    EXPECT_EQ(f.LayoutDir, DocumentsFolder());
    EXPECT_EQ(f.GerberDir, DocumentsFolder());
    // Without a "Makros" folder the macro root is the program folder.
    EXPECT_EQ(f.MakroRoot, f.ProgramDir);
    EXPECT_EQ(f.SB_MakroDir->text(), QStringLiteral("..."));
    // One empty board and the window's start values.
    ASSERT_EQ(f.TabSet->count(), 1);
    EXPECT_EQ(f.TabSet->tabText(0), QStringLiteral("Platine 1"));
    EXPECT_GT(f.TabSet->height(), 10);   // the tab made before the window was shown shows
    EXPECT_EQ(f.SB_Layoutgroesse->text(), QStringLiteral("160 x 100 mm"));
    EXPECT_EQ(f.SB_Raster->text(), QStringLiteral("  2.54 mm"));
    EXPECT_DOUBLE_EQ(f.Doc.Zoom, 0.1);
    EXPECT_EQ(f.Doc.ActiveLayer, 1);
    EXPECT_EQ(f.Doc.Modified, 0);
    EXPECT_EQ(f.SE_Breite->Text(), QStringLiteral("0.8"));
    EXPECT_EQ(f.SE_Aussen->Text(), QStringLiteral("1.8"));
    EXPECT_EQ(f.SE_Innen->Text(), QStringLiteral("0.6"));
    EXPECT_EQ(f.SE_SMDPad_X->Text(), QStringLiteral("0.90"));
    EXPECT_EQ(f.SE_SMDPad_Y->Text(), QStringLiteral("1.80"));
    EXPECT_EQ(f.SE_FreistanzOffset->Text(), QStringLiteral("0.4"));
    EXPECT_EQ(f.SB_Einheit->text(), QStringLiteral("M"));

    // Closing an unmodified project asks nothing.
    TScriptedMessages messages;
    EXPECT_TRUE(Close());
    EXPECT_TRUE(messages.Shown().empty());
    const TIniFile ini(Path(QStringLiteral("MOBRIK40.INI")));
    const QString dir = Dir.path() + QLatin1Char('/');
    const QString docs = DocumentsFolder();
    const std::vector<std::tuple<const char*, const char*, QString>> keys = {
        {"Optionen", "Kurzhilfe", "1"},          {"Optionen", "Makro", "0"},
        {"Optionen", "AutoSave", "0"},           {"Optionen", "AutoSaveTime", "300000"},
        {"Optionen", "Farbschema", "0"},         {"Optionen", "PlatinenZoom", "1"},
        {"Optionen", "RasterMarkierung", "4"},   {"Optionen", "RasterSichtbar", "1"},
        {"Ordner", "Layout", docs},              {"Ordner", "Gerber", docs},
        {"Ordner", "Bitmap", docs},              {"Ordner", "Vorlage", docs},
        {"Ordner", "Makro", dir},                {"Ordner", "MakroOrdner", "..."},
        {"History", "D1", ""},                   {"History", "D4", ""},
    };
    for (const auto& [section, key, value] : keys) {
        EXPECT_TRUE(ini.ValueExists(QString::fromLatin1(section), QString::fromLatin1(key))) << key;
        EXPECT_EQ(ini.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("?")), value)
            << key;
    }
}

TEST_F(MobrikWindow, MacroRootIsTheProgramsMakrosFolderWhenItExists)
{
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("Makros/Bauteile")));
    WriteFile(QStringLiteral("Makros/Bauteile/DIL8.LMK"), QByteArray(8, '\0'));
    WriteFile(QStringLiteral("MOBRIK40.INI"), "[Ordner]\r\nMakroOrdner=Bauteile\r\n");
    TForm1& f = Start();
    EXPECT_EQ(f.MakroRoot, f.ProgramDir + QStringLiteral("Makros"));
    EXPECT_EQ(f.SB_MakroDir->text(), QStringLiteral("Bauteile"));
    EXPECT_EQ(f.MakroListFolder, f.MakroRoot + QStringLiteral("/Bauteile"));
}

// Values of the settings file as they are used and written back; sections
// the window does not own stay as they were.
TEST_F(MobrikWindow, SettingsAreUsedAndWrittenBack)
{
    WriteFile(QStringLiteral("MOBRIK40.INI"),
              "[Optionen]\r\nKurzhilfe=0\r\nMakro=1\r\nAutoSave=1\r\nAutoSaveTime=500\r\nFarbschema=7\r\n"
              "PlatinenZoom=0\r\nRasterMarkierung=3\r\nRasterSichtbar=0\r\n"
              "[Ordner]\r\nLayout=/nirgends/\r\nMakro=/auch/nicht\r\nMakroOrdner=fehlt\r\n"
              "[L_POPUP]\r\nT0=40\r\nS0=0.4 mm\r\n[R_POPUP]\r\nT8=50\r\nS8=      0.50 mm\r\n"
              "[LA_POPUP]\r\nS0=1.8 x 0.6 mm\r\n[SMD_POPUP]\r\nS0=0.90 x 1.80 mm\r\n");
    TForm1& f = Start();
    EXPECT_FALSE(f.ShowHint);
    EXPECT_FALSE(f.P_Makro->isHidden());
    // Timers from settings run at least once a second.
    EXPECT_TRUE(f.AutoSaveTimer->isActive());
    EXPECT_EQ(f.AutoSaveTimer->interval(), 1000);
    // Four schemes exist; another number is the standard scheme.
    EXPECT_EQ(f.Doc.Farben, StandardFarben);
    EXPECT_FALSE(f.M_PlatinenZoom->isChecked());
    EXPECT_EQ(f.GridMarks, 3);
    for (QAction* a : f.RM_Items) EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
    EXPECT_FALSE(f.Rastersichtbar1->isChecked());
    // Folders that do not exist are kept; a missing macro root is the program folder.
    EXPECT_EQ(f.LayoutDir, QStringLiteral("/nirgends/"));
    EXPECT_EQ(f.MakroRoot, f.ProgramDir);
    EXPECT_EQ(f.SB_MakroDir->text(), QStringLiteral("..."));
    f.FormActivate();
    EXPECT_EQ(f.Color_Dlg->CB_Farben->currentIndex(), 0);

    ASSERT_TRUE(Close());
    const TIniFile ini(Path(QStringLiteral("MOBRIK40.INI")));
    const QString o = QStringLiteral("Optionen");
    EXPECT_EQ(ini.ReadInteger(o, QStringLiteral("RasterMarkierung"), 0), 3);
    EXPECT_EQ(ini.ReadInteger(o, QStringLiteral("AutoSaveTime"), 0), 500);
    EXPECT_EQ(ini.ReadInteger(o, QStringLiteral("Farbschema"), -1), 0);
    EXPECT_EQ(ini.ReadString(o, QStringLiteral("Kurzhilfe"), QString()), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Ordner"), QStringLiteral("Layout"), QString()), QStringLiteral("/nirgends/"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("L_POPUP"), QStringLiteral("S0"), QString()), QStringLiteral("0.4 mm"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("R_POPUP"), QStringLiteral("T8"), 0), 50);
    EXPECT_EQ(ini.ReadString(QStringLiteral("LA_POPUP"), QStringLiteral("S0"), QString()), QStringLiteral("1.8 x 0.6 mm"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("SMD_POPUP"), QStringLiteral("S0"), QString()),
              QStringLiteral("0.90 x 1.80 mm"));
}

// A user scheme: its file's nine colours (a negative one black); the scheme
// box shows it from the first activation on, and its index is written back.
TEST_F(MobrikWindow, UserColourSchemeFromItsFile)
{
    TFarbTabelle user{};
    for (size_t i = 0; i < user.size(); ++i) user[i] = static_cast<TColor>(0x010101 * (i + 1));
    user[1] = -1;
    WriteFile(SchemeFileName(2), SchemeBytes(user));
    WriteFile(SchemeFileName(3), QByteArray(35, '\x11'));   // not a scheme
    WriteFile(QStringLiteral("MOBRIK40.INI"), "[Optionen]\r\nFarbschema=2\r\n");
    TForm1& f = Start();
    TFarbTabelle expected = user;
    expected[1] = 0;
    EXPECT_EQ(f.Doc.Farben, expected);
    EXPECT_EQ(f.Farbschemata[3], TFarbTabelle{});
    f.FormActivate();
    EXPECT_EQ(f.Color_Dlg->CB_Farben->currentIndex(), 2);
    ASSERT_TRUE(Close());
    const TIniFile ini(Path(QStringLiteral("MOBRIK40.INI")));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Optionen"), QStringLiteral("Farbschema"), -1), 2);
}

TEST(ColorSchemes, FileBytes)
{
    TFarbTabelle t{};
    ASSERT_TRUE(ReadSchemeBytes(QByteArray::fromHex("0000ff00" "ffffffff" "6e6e6e00" "00000000" "00000000"
                                                    "00000000" "00000000" "00ff0000" "ff000000"),
                                t));
    EXPECT_EQ(t[0], 0xFF0000);
    EXPECT_EQ(t[1], 0);          // negative
    EXPECT_EQ(t[2], RGB(110, 110, 110));
    EXPECT_EQ(t[7], 0x00FF00);
    EXPECT_EQ(SchemeBytes(t).toHex(), QByteArray("0000ff00" "00000000" "6e6e6e00" "00000000" "00000000" "00000000"
                                                 "00000000" "00ff0000" "ff000000"));
    EXPECT_FALSE(ReadSchemeBytes(QByteArray(37, '\0'), t));
}

// The window paints the board into a buffer of the visible area, not of
// the board.
TEST_F(MobrikWindow, BoardIsPaintedIntoABufferOfTheVisibleArea)
{
    TForm1& f = Start();
    const QImage& img = f.PaintBox1->BackBuffer();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), f.ScrollBoxEx1->viewport()->size());
    EXPECT_EQ(f.PaintBox1->size(), QSize(1601, 1001));
    // Free board at the top-left corner, the grid at 2.54 mm (25 pixels).
    EXPECT_EQ(img.pixel(3, 3) & 0xFFFFFF, ToQColor(f.Doc.Farben[0]).rgb() & 0xFFFFFF);
    EXPECT_EQ(img.pixel(25, 3) & 0xFFFFFF, ToQColor(f.Doc.Farben[1]).rgb() & 0xFFFFFF);
}

// The timers' settings value: at least one second, 0 or less is off.
TEST(Settings, AutoSaveInterval)
{
    EXPECT_EQ(AutoSaveInterval(300000), 300000);
    EXPECT_EQ(AutoSaveInterval(999), 1000);
    EXPECT_EQ(AutoSaveInterval(1), 1000);
    EXPECT_EQ(AutoSaveInterval(0), 0);
    EXPECT_EQ(AutoSaveInterval(-5), 0);
}

// The mouse leaving the drawing area takes the feedback figures and the
// ruler markers away.
TEST_F(MobrikWindow, LeavingTheDrawingAreaErasesTheFigures)
{
    TForm1& f = Start();
    const QImage before = f.PaintBox1->BackBuffer();
    std::uint8_t shown = 0;
    f.PaintBox1->ToggleFigure(&shown, [&f](TCanvas& C) {
        f.Doc.SetViewMapping(C);
        C.Pen.Mode = pmNotXor;
        C.Pen.Color = clBlack;
        C.Rectangle(100, -100, 3000, -2000);
    }, &shown);
    ASSERT_EQ(shown, 1);
    f.HMarker->show();
    QCursor::setPos(f.mapToGlobal(QPoint(-50, -50)));
    f.IdleHandler();
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(f.HMarker->isHidden());
    EXPECT_EQ(f.PaintBox1->BackBuffer(), before);
}

// SPRACHE.INI with language 1: the window in English; any other value keeps
// the German texts.
TEST_F(MobrikWindow, EnglishTexts)
{
    SetLanguage(1);
    TForm1& f = Start();
    EXPECT_EQ(f.Item(QStringLiteral("Datei1"))->text(), QStringLiteral("&File"));
    EXPECT_EQ(f.Item(QStringLiteral("Platinennachladen1"))->text(), QStringLiteral("&Import boards from file..."));
    EXPECT_EQ(f.Item(QStringLiteral("K12"))->text(), QStringLiteral("C1"));
    EXPECT_EQ(f.Item(QStringLiteral("R_Hinzufuegen"))->text(), QStringLiteral("Add new grid value..."));
    EXPECT_EQ(f.SB_Standard->text(), QStringLiteral("Edit"));
    EXPECT_EQ(f.SB_Circle->text(), QStringLiteral("Pad"));
    EXPECT_EQ(f.SB_K1->text(), QStringLiteral("C1"));
    EXPECT_EQ(f.TabSet->tabText(0), QStringLiteral("Board 1"));
    // Qt's own buttons (message boxes, file and print dialogs) follow.
    const auto buttons = [] {
        const QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Yes)->text() + QLatin1Char('|') +
               box.button(QDialogButtonBox::Cancel)->text();
    };
    EXPECT_EQ(buttons(), QStringLiteral("&Yes|Cancel"));
    Form.reset();
    SetLanguage(2);
    TForm1& g = Start();
    EXPECT_EQ(g.Item(QStringLiteral("Datei1"))->text(), QStringLiteral("&Datei"));
    EXPECT_EQ(g.SB_Standard->text(), QStringLiteral("Standard"));
    EXPECT_EQ(g.TabSet->tabText(0), QStringLiteral("Platine 1"));
    if (QtTranslationsFound()) {
        EXPECT_EQ(buttons(), QStringLiteral("&Ja|Abbrechen"));
    }
}
