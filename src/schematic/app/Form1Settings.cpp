// The settings file TAVLO60.INI, the defaults dialog, the text-constants
// and user-variables commands and the recent-file list of the main window.
#include "schematic/app/Form1.h"

#include "platform/Codec1252.h"
#include "platform/ProgramFiles.h"
#include "schematic/app/ExTextDlg.h"
#include "schematic/app/UserTexteDlg.h"
#include "schematic/app/UserTexts.h"
#include "schematic/app/UserVariablenDlg.h"
#include "schematic/app/VorgabenDlg.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/PaintBox.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>

namespace tavlo {

namespace {

// The default fonts in the order of their sections.
std::array<TDefaultFont*, DefaultFontCount> DefaultFonts()
{
    // Index i here and Fonts[i] in the settings mean the same font: ReadIni writes through these
    // pointers, CurrentSettings and WriteFontToIni copy out of them. Another order would load a
    // stored font into the wrong default.
    return {&TextDefaultFont, &TextRectDefaultFont, &ContactDefaultFont, &ValueDefaultFont, &DesignatorDefaultFont};
}

QList<QRect> ScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen* s : QGuiApplication::screens()) areas << s->geometry();
    return areas;
}

} // namespace

void TForm1::CreateTextDialogs()
{
    UserVariablenDlg = new TUserVariablenDlg(UserVariables, this);
    UserTexteDlg = new TUserTexteDlg(UserTextFileToRead(), UserTextFileToWrite(), this);
    // ExTextDlg is handed references to the two dialogs made above, so they have to exist first.
    ExTextDlg = new TExTextDlg(*UserVariablenDlg, *UserTexteDlg, this);
    VorgabenDlg = new TVorgabenDlg(this);
    ConnectTextDialogs();
}

void TForm1::ConnectSettingsHandlers()
{
    connect(Vorgaben1, &QAction::triggered, this, [this] { Vorgaben1Click(); });
    connect(UserTexte1, &QAction::triggered, this, [this] { UserTexte1Click(); });
    connect(UserVariablen1, &QAction::triggered, this, [this] { UserVariablen1Click(); });
    // The item ticks itself when chosen; Lineale1Click does the toggling.
    connect(Lineale1, &QAction::triggered, this, [this] {
        // A checkable action has already flipped its tick when triggered arrives. Undoing that
        // leaves one net flip: off, on by Qt, off here, on in Lineale1Click, which then shows the
        // rulers. ReadIni calls Lineale1Click without a click before it, so the correction belongs
        // here and not there.
        Lineale1->setChecked(!Lineale1->isChecked());
        Lineale1Click();
    });
}

void TForm1::ReadIni()
{
    if (IsComponentEditor) return;
    const TTavloSettings s = ReadTavloSettings(*IniFile, DocumentsFolder());

    if (s.WindowMax) {
        setWindowState(Qt::WindowMaximized);
    } else {
        setWindowState(Qt::WindowNoState);
        // Bounds that would put the window out of sight are not taken.
        const TWindowBounds b = UsableWindowBounds(s.WindowBounds, ScreenAreas());
        setGeometry(b.X, b.Y, b.W, b.H);
    }
    // Lineale1Click toggles rather than sets, so it runs just when the stored state differs from
    // the tick.
    if (s.Lineale != Lineale1->isChecked()) Lineale1Click();
    ContrastGrid = s.Kontrast ? 1 : 0;
    // The number goes to QTimer unconverted, thus as milliseconds, and CurrentSettings reads it
    // back from interval() the same way. An interval of zero would fire whenever the event loop is
    // idle, so a start needs a value above zero.
    AutoSaveTimer->setInterval(s.AutospeichernMin);
    if (s.Autospeichern && s.AutospeichernMin > 0) AutoSaveTimer->start();
    else AutoSaveTimer->stop();

    VerzMerken = s.VerzMerken ? 1 : 0;
    FontMerken = s.FontMerken ? 1 : 0;
    DocumentDir = s.TVL_Verz;
    BitmapDir = s.Bitmap_Verz;
    ExportDir = s.Export_Verz;
    FormSheetDir = s.Formblatt_Verz;
    AngleSnap = s.WinkelFang;
    RotateAngleSnap = s.DrehWinkelFang;
    UpdateAngleSnapCaption();
    UpdateRotationSnapCaption();
    GridSnap = s.RasterFang ? 1 : 0;
    MoveConnectedEnds = s.Gummiband ? 1 : 0;
    ConnectionSnap = s.AnschlussFang ? 1 : 0;
    AntialiasText = s.TextAntiAliasing ? 1 : 0;
    OldStyleText = s.TextOldStyle ? 1 : 0;

    MRUList.Clear();
    // Added back to front, so that the first stored name is added last, as the most recent file: a
    // stored A, B, C is added as C, B, A.
    for (qsizetype i = s.MRU.size() - 1; i >= 0; --i) MRUList.Add(s.MRU[i]);
    UpdateMRUMenu();

    ApplyBiboSettings(s);

    LineDefaults = s.Line;
    ShapeDefaults = s.Shape;
    const auto fonts = DefaultFonts();
    for (int i = 0; i < DefaultFontCount; ++i) *fonts[i] = s.Fonts[i];
}

TTavloSettings TForm1::CurrentSettings() const
{
    TTavloSettings s = TTavloSettings::Defaults(DocumentsFolder());
    s.WindowMax = isMaximized();
    // A maximized or full-screen window has the screen's geometry. normalGeometry is the size it
    // returns to, and that is what ReadIni needs when it opens the window in its normal state.
    const QRect r = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    s.WindowBounds = {r.x(), r.y(), r.width(), r.height()};
    s.Lineale = Lineale1->isChecked();
    s.Kontrast = ContrastGrid != 0;
    s.Autospeichern = AutoSaveTimer->isActive();
    s.AutospeichernMin = AutoSaveTimer->interval();
    s.VerzMerken = VerzMerken != 0;
    s.FontMerken = FontMerken != 0;
    s.TVL_Verz = DocumentDir;
    s.Bitmap_Verz = BitmapDir;
    s.Export_Verz = ExportDir;
    s.Formblatt_Verz = FormSheetDir;
    s.WinkelFang = AngleSnap;
    s.DrehWinkelFang = RotateAngleSnap;
    s.RasterFang = GridSnap != 0;
    s.Gummiband = MoveConnectedEnds != 0;
    s.AnschlussFang = ConnectionSnap != 0;
    s.TextAntiAliasing = AntialiasText != 0;
    s.TextOldStyle = OldStyleText != 0;
    s.MRU = MRUList.Items();
    StoreBiboSettings(s);
    s.Line = LineDefaults;
    s.Shape = ShapeDefaults;
    const auto fonts = DefaultFonts();
    for (int i = 0; i < DefaultFontCount; ++i) s.Fonts[i] = *fonts[i];
    return s;
}

void TForm1::WriteIni()
{
    // ReadIni was skipped for such a window, so what it holds did not come from the file and would
    // overwrite the stored settings.
    if (IsComponentEditor) return;
    // One update: the file is replaced whole or stays as it was, and a
    // failure is reported once, naming the file.
    WriteTavloSettings(*IniFile, CurrentSettings());
}

void TForm1::WriteVerzToIni() { WriteFolderSettings(*IniFile, DocumentDir, ExportDir, FormSheetDir); }

void TForm1::WriteFontToIni()
{
    std::array<TDefaultFont, DefaultFontCount> fonts;
    const auto current = DefaultFonts();
    for (int i = 0; i < DefaultFontCount; ++i) fonts[i] = *current[i];
    WriteFontSettings(*IniFile, fonts);
}

void TForm1::ApplyBiboSettings(const TTavloSettings& S)
{
    TLibrarySettings l;
    for (const TBiboDirSetting& d : S.BiboDirs) l.Dirs.push_back({d.Name, d.Path});
    l.ActiveDir = S.BiboEintragAktiv;
    l.ActivePage = S.BiboAktiv;
    l.Columns = S.BiboSpalten;
    l.Hint = S.BiboHint;
    l.Width = S.BiboW;
    // Remembered as well as applied: StoreBiboSettings gives this width back if the window is not
    // visible when the settings are gathered, so a run without a shown window leaves the stored
    // width as it was.
    FBiboWidth = S.BiboW;
    ApplyLibrarySettings(l);
}

void TForm1::StoreBiboSettings(TTavloSettings& S) const
{
    const TLibrarySettings l = LibrarySettings();
    // CurrentSettings passes S filled from the defaults; folders already in it would otherwise
    // stand before the panel's own.
    S.BiboDirs.clear();
    for (const TBiboEintrag& e : l.Dirs) S.BiboDirs.push_back({e.Name, e.Path});
    S.BiboEintragAktiv = l.ActiveDir;
    S.BiboAktiv = l.ActivePage;
    S.BiboSpalten = l.Columns;
    S.BiboHint = l.Hint;
    // A window never shown has not laid its panel out.
    S.BiboW = isVisible() ? l.Width : FBiboWidth;
}

void TForm1::Vorgaben1Click()
{
    if (!VorgabenDlg) return;
    TVorgabenDlg& d = *VorgabenDlg;
    (VerzMerken ? d.RB_VerzMerken : d.RB_VerzSetzen)->setChecked(true);
    (FontMerken ? d.RB_FontMerken : d.RB_FontSetzen)->setChecked(true);
    d.TC_FontChange();
    d.FormShow();
    if (TDialogService::Execute(d) != mrOk) return;
    VerzMerken = d.RB_VerzMerken->isChecked() ? 1 : 0;
    // With remembering off, the folders chosen in the dialog are stored and go to the file at
    // once. With it on, nothing is written here. The flag itself is not among the values written
    // and waits for WriteIni. The fonts below follow the same pattern.
    if (!VerzMerken) {
        d.StoreFolders();
        WriteVerzToIni();
    }
    FontMerken = d.RB_FontMerken->isChecked() ? 1 : 0;
    if (!FontMerken) {
        d.StoreFonts();
        WriteFontToIni();
    }
}

void TForm1::UserTexte1Click()
{
    if (UserTexteDlg) TDialogService::Execute(*UserTexteDlg);
}

void TForm1::UserVariablen1Click()
{
    if (!UserVariablenDlg) return;
    // Set before the dialog runs, so that a change reported while it is still open refreshes the
    // current sheet.
    UserVariablenDlg->OnChange = [this](QObject* Sender) { UserVariablesChanged(Sender); };
    TDialogService::Execute(*UserVariablenDlg);
}

void TForm1::UserVariablesChanged(QObject* Sender)
{
    // Texts with placeholders show the new values.
    if (CurrentSheet) CurrentSheet->RefreshFrames();
}

void TForm1::Lineale1Click()
{
    Lineale1->setChecked(!Lineale1->isChecked());
    PB_Vert->setVisible(Lineale1->isChecked());
    Panel_HLineal->setVisible(Lineale1->isChecked());
}

void TForm1::UpdateMRUMenu()
{
    // FMRUItems holds just the entries put in below, so the menu's fixed items survive the
    // rebuild.
    for (QAction* a : FMRUItems) {
        Datei1->removeAction(a);
        delete a;
    }
    FMRUItems.clear();
    for (const QString& name : MRUList.Items()) {
        // Shown as it is on disk, like the title; "&" doubled, so the item
        // shows the name as it is.
        auto* a = new QAction(TRecentFiles::Caption(name).replace(QLatin1Char('&'), QLatin1String("&&")),
                              Datei1);
        a->setObjectName(QStringLiteral("MRUList"));
        a->setData(name);
        connect(a, &QAction::triggered, this, [this, name] { MRUListClick(name); });
        // Inserting before the same item each time keeps the list's order: A, then B, gives A, B,
        // Beenden1.
        Datei1->insertAction(Beenden1, a);
        FMRUItems.push_back(a);
    }
}

} // namespace tavlo
