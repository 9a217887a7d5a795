// Start-up, settings and shutdown of the main window.
#include "layout/app/AppCommon.h"
#include "layout/app/AutoRouterDlg.h"
#include "layout/app/Color_Dlg.h"
#include "layout/app/GerberDlg.h"
#include "layout/app/HelpRequest.h"
#include "layout/app/Kachel_Dlg.h"
#include "layout/app/KorrekturDlg.h"
#include "layout/app/L_Groesse.h"
#include "layout/app/LinienText_Dlg.h"
#include "layout/app/LochDlg.h"
#include "layout/app/Print_Dlg.h"
#include "platform/Printer.h"
#include "layout/app/ProjektInfoDlg.h"
#include "layout/app/RasterDlg.h"
#include "layout/app/LaySpinEdit.h"
#include "layout/app/MainForm.h"
#include "layout/app/MouseTools.h"
#include "layout/app/RealAnsichtDlg.h"
#include "layout/app/Resources.h"
#include "layout/app/TXT_Dlg.h"
#include "layout/app/VielEckDlg.h"
#include "layout/app/VorlageDlg.h"
#include "layout/board/LayoutFile.h"
#include "platform/BmpFile.h"
#include "platform/IniFile.h"
#include "platform/ProgramFiles.h"
#include "shared/CommandLine.h"
#include "shared/Language.h"
#include "shared/widgets/BufferedView.h"
#include "shared/widgets/CoarseRegion.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace mobrik {

namespace {

const QString kHistory = QStringLiteral("History");

// "..." (and "..") name no macro sub-folder.
bool NoMakroFolder(const QString& Caption) { return Caption == QLatin1String("...") || Caption == QLatin1String(".."); }

} // namespace

TForm1::TForm1(const QStringList& Args, QWidget* Parent) : QMainWindow(Parent), CommandLine(Args) { FormCreate(); }

TForm1::~TForm1()
{
    // The dialogs report to the window and the document (the photo view
    // clears its flag when it is hidden): they go while both still exist.
    for (QWidget* d : std::initializer_list<QWidget*>{TXT_Dlg, Print_Dlg, L_Groesse, GerberDlg, KorrekturDlg,
                                                     LinienText_Dlg, Kachel_Dlg, LochDlg, VorlageDlg, RasterDlg,
                                                     VielEckDlg, Color_Dlg, RealAnsichtDlg, AutoRouter,
                                                     ProjektInfoDlg})
        delete d;
    // The view goes before the document it paints.
    Doc.PaintSurface = TPaintSurface();
    Doc.OnDocChange = nullptr;
    if (PaintBox1) PaintBox1->OnPaint = nullptr;
    HelpHandler() = nullptr;
}

void TForm1::FormCreate()
{
    // 1. The language and the window in it.
    Language = static_cast<std::uint8_t>(ReadLanguage(TLanguages::GermanEnglish));
    // Qt's own dialogs and buttons speak it too; any byte but English is German here.
    InstallQtTranslations(Language == 1 ? 1 : 0);
    CreateControls();

    // 2. The program's own files (settings apart) go to the user's data
    // folder; the shipped macros are copied there.
    ProgramDir = UserDataFolder();
    QDir().mkpath(ProgramDir);
    UserCopyOfShippedFolder(QStringLiteral("Makros"));
    ShowStartScreen();
    LoadToolGlyphs();
    ApplyFonts(logicalDpiX());
    // Other windows ask this one for help by topic.
    HelpHandler() = [this](int Topic) { WMHelp(Topic); };
    UpdateCaption();

    // 3. The first board.
    Doc.NoRepaint = 0;
    Doc.PaintSurface.Origin = [this] { return TPoint(-ScrollX(), -ScrollY()); };
    Doc.PaintSurface.InvalidateRect = [this](const TRect& R) {
        PaintBox1->InvalidateDevice(QRegion(QRect(QPoint(R.Left, R.Top), QPoint(R.Right - 1, R.Bottom - 1))));
    };
    Doc.PaintSurface.InvalidateRects = [this](const std::vector<TRect>& R) {
        // Few rectangles as they are; many as the coarse area they cover,
        // made at once.
        std::vector<QRect> rects;
        rects.reserve(R.size());
        for (const TRect& r : R) rects.emplace_back(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
        if (rects.size() <= 16) {
            for (const QRect& r : rects) PaintBox1->InvalidateDevice(QRegion(r));
            return;
        }
        PaintBox1->InvalidateDevice(CoarseRegion(rects, QRect(QPoint(0, 0), ClientSize())));
    };
    Doc.PaintSurface.Repaint = [this] {
        PaintBox1->InvalidateAll();
        PaintBox1->UpdateNow();
    };
    Doc.OnDocChange = [this] { UpdateSelectionState(); };
    Doc.CurrentBoard = -1;
    AddBoard(Txt("Platine 1", "Board 1"));
    ++FTabsSyncing;
    TabSet->setCurrentIndex(0);
    --FTabsSyncing;

    // 5. The mouse leaving the drawing area is watched by the event filter.
    // 6.
    Doc.ActiveLayer = 1;
    Doc.ToolMode = 0;
    ShowBoardSize();
    ResetMouseState();

    // 7.
    Doc.ClipObjekte.clear();
    Doc.MakroObjekte.clear();
    SetRaster(254.0);
    Doc.PadForm = 1;
    Doc.Zoom = 0.1;
    TextGhostSize = 300;
    RotateStep = 0;

    // 8. The tool cursors.
    const char* cursors[6] = {"LUPE", "TEST", "CHANGER", "CONNECT", "AUTOROUTE", "RING"};
    for (int i = 0; i < 6; ++i) LoadCursor(i + 1, QString::fromLatin1(cursors[i]));

    // 10. The autosave timer: off until the settings say otherwise.
    AutoSaveTimer->stop();
    AutoSaveTimer->setInterval(300000);

    // 11.
    LoadColorSchemes();
    Doc.Farben = Farbschemata[0];

    // 12. Settings.
    IniFile = std::make_unique<TIniFile>(SettingsFile(QStringLiteral("MOBRIK40.INI")));
    IniFile->MessageLanguage = Language;
    IniFile->MessageTitle = MobrikTitle();
    const TMobrikSettings settings = ReadMobrikSettings(*IniFile, ProgramDir, DocumentsFolder());
    ApplySettings(settings);
    ReadHistory();
    ReadLinePresets();
    ReadGridPresets();
    ReadPadPresets();
    ReadSmdPresets();

    // 13. The file dialogs start in the folders read.
    LayoutDir = settings.Layout;
    GerberDir = settings.Gerber;
    BitmapDir = settings.Bitmap;
    VorlageDir = settings.Vorlage;

    // 14. Tool values and what an empty selection shows.
    Doc.TrackWidth = 80;
    PadDrillRadius = 30;
    PadOuterRadius = 90;
    SmdWidth = 90;
    SmdHeight = 180;
    SavedTrackWidth = 80;
    SavedDrillDiameter = 60;
    SavedOuterDiameter = 180;
    SavedSmdWidth = 90;
    SavedSmdHeight = 180;
    SE_Breite->SetValue(0.8f);
    SE_Innen->SetValue(0.6f);
    SE_Aussen->SetValue(1.8f);
    SE_SMDPad_X->SetValue(0.9f);
    SE_SMDPad_Y->SetValue(1.8f);

    // 15.
    InchUnits = false;
    SB_Einheit->setText(QStringLiteral("M"));
    Doc.SuppressUndo = 0;
    Doc.Origin = TPoint(0, 0);
    SE_FreistanzOffset->SetValue(0.4f);
    Doc.AutoMasse1 = 0;
    Doc.AutoMasse2 = 0;
    Doc.FreistanzOffset = 40;
    Doc.AppendBoards = 0;
    ShowGroundPlaneControls();

    // 16.
    Doc.RealAnsicht = 0;
    UpdateLayerButtonColors();
    Doc.SingleColorOn = 0;
    Doc.MakePatterns();

    // 17.
    Doc.Modified = 0;
    UpdateSelectionState();
    if (FStartScreen) QTimer::singleShot(1000, FStartScreen, &QWidget::close);
}

void TForm1::ApplySettings(const TMobrikSettings& S)
{
    ShowHint = S.Kurzhilfe;
    P_Makro->setVisible(S.Makro);
    SetAutoSave(S.AutoSave, S.AutoSaveTime);
    FFarbschemaRead = S.Farbschema;
    Doc.Farben = Farbschemata[static_cast<size_t>(S.Farbschema)];
    M_PlatinenZoom->setChecked(S.PlatinenZoom);
    ShowBoardOverview(S.PlatinenZoom);
    // Any value is used and written back; only these have an item to check.
    GridMarks = S.RasterMarkierung;
    for (QAction* a : RM_Items) a->setChecked(Tag(a) == GridMarks);
    Rastersichtbar1->setChecked(S.RasterSichtbar);

    Remembered = S;
    MakroRoot = S.MakroRoot;
    SB_MakroDir->setText(S.MakroOrdner);
    RebuildMakroMenu();
    const QString folder = MakroRoot + QLatin1Char('/') + S.MakroOrdner;
    if (!NoMakroFolder(S.MakroOrdner) && QFileInfo(folder).isDir()) {
        MakroListFolder = folder;
    } else {
        SB_MakroDir->setText(QStringLiteral("..."));
        MakroListFolder = MakroRoot;
    }
    ListMakroFolder();
}

void TForm1::ListMakroFolder()
{
    LB_Makro->clear();
    QDir dir(MakroListFolder);
    const QStringList files = dir.entryList({QStringLiteral("*.lmk")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    LB_Makro->addItems(files);
}

TMobrikSettings TForm1::CurrentSettings() const
{
    TMobrikSettings s = Remembered;
    s.Kurzhilfe = ShowHint;
    s.Makro = !P_Makro->isHidden();
    s.AutoSave = FAutoSaveOn;
    s.AutoSaveTime = FAutoSaveTime;
    s.RasterMarkierung = GridMarks;
    s.RasterSichtbar = Rastersichtbar1->isChecked();
    // Before the first activation the scheme box does not show the
    // setting yet: the setting stands.
    s.Farbschema = FActivated && Color_Dlg ? Color_Dlg->CB_Farben->currentIndex() : FFarbschemaRead;
    s.PlatinenZoom = M_PlatinenZoom->isChecked();
    s.MakroRoot = MakroRoot;
    s.MakroOrdner = SB_MakroDir->text();
    return s;
}

void TForm1::SetAutoSave(bool On, int Milliseconds)
{
    FAutoSaveOn = On;
    FAutoSaveTime = Milliseconds;
    const int interval = AutoSaveInterval(Milliseconds);
    if (interval > 0) AutoSaveTimer->setInterval(interval);
    if (On && interval > 0) AutoSaveTimer->start();
    else AutoSaveTimer->stop();
}

void TForm1::UpdateCaption()
{
    QString caption = QStringLiteral("Mobrik 4.0");
    if (!Doc.FileName.isEmpty()) caption += QStringLiteral(" - [") + Doc.FileName + QLatin1Char(']');
    setWindowTitle(caption);
}

void TForm1::ReadHistory()
{
    for (int i = 0; i < 4; ++i)
        RecentFiles[static_cast<size_t>(i)] = IniFile->ReadString(kHistory, QStringLiteral("D%1").arg(i + 1), QString());
    WriteHistory();
}

void TForm1::WriteHistory()
{
    IniFile->BeginUpdate();
    for (int i = 0; i < 4; ++i) {
        const QString& entry = RecentFiles[static_cast<size_t>(i)];
        History[static_cast<size_t>(i)]->setText(QStringLiteral("&%1 ").arg(i + 1) + QFileInfo(entry).fileName());
        IniFile->WriteString(kHistory, QStringLiteral("D%1").arg(i + 1), entry);
    }
    IniFile->EndUpdate();
}

// ---------------------------------------------------------------- showing and activation

void TForm1::showEvent(QShowEvent* Event)
{
    QMainWindow::showEvent(Event);
    if (FShown) return;
    FShown = true;
    FormShow();
}

void TForm1::FormShow()
{
    // Tabs added while the window was hidden did not tell the layout their size.
    TabSet->updateGeometry();
    SetZoom(0.1);
    OpenCommandLineFile();
    if (AutoRouter) {
        AutoRouter->SE_AutoWidth->SetValue(0.4f);
        AutoRouter->SE_AutoAbstand->SetValue(0.2f);
    }
    ScrollBoxEx1->setFocus();
    if (RealAnsichtDlg) {
        RealAnsichtDlg->OnChanged = [this](TRealAnsichtDlg*) { RealAnsichtChanged(); };
        RealAnsichtDlg->OnClosed = [this](TRealAnsichtDlg*) { RealAnsichtClosed(); };
    }
    if (AutoRouter) AutoRouter->OnClosed = [this](TAutoRouter*) { AutoRouterClosed(); };
}

void TForm1::OpenCommandLineFile()
{
    const QString name = CommandLineFileName(CommandLine);
    if (name.isEmpty()) return;
    // The start screen would hide any message the file gets.
    if (FStartScreen) FStartScreen->close();
    if (!MayReadProject(name, true)) return;
    if (!LoadProject(name)) return;
    Doc.FileName = name;
    UpdateCaption();
}

void TForm1::changeEvent(QEvent* Event)
{
    QMainWindow::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TForm1::FormActivate()
{
    PlaceHintLabel();
    if (VorlageDlg) VorlageDlg->OnChanged = [this](TVorlageDlg*) { VorlageChanged(); };
    if (FActivated) return;
    FActivated = true;
    if (Color_Dlg) Color_Dlg->CB_Farben->setCurrentIndex(FFarbschemaRead);
}

bool TForm1::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == ScrollBoxEx1->viewport() && Event->type() == QEvent::Leave) IdleHandler();
    return QMainWindow::eventFilter(Watched, Event);
}

void TForm1::IdleHandler()
{
    const QWidget* area = ScrollBoxEx1->viewport();
    if (area->rect().contains(area->mapFromGlobal(QCursor::pos()))) return;
    EraseFeedback();
    HMarker->hide();
    VMarker->hide();
}

// ---------------------------------------------------------------- closing

bool TForm1::FormCloseQuery()
{
    // Closing the window comes from the window system, not from a command:
    // the save it may ask for must not find a floating text either.
    EndFloatingText();
    return CloseDocument();
}

void TForm1::closeEvent(QCloseEvent* Event)
{
    if (FClosed) {
        Event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        Event->ignore();
        return;
    }
    FormClose();
    Event->accept();
}

void TForm1::FormClose()
{
    if (FClosed) return;
    FClosed = true;
    if (RealAnsichtDlg) {
        RealAnsichtDlg->OnChanged = nullptr;
        RealAnsichtDlg->OnClosed = nullptr;
    }
    if (AutoRouter) AutoRouter->OnClosed = nullptr;
    Doc.TwinPattern = QImage();
    Doc.KeepOutPattern1 = QImage();
    Doc.KeepOutPattern2 = QImage();
    // The boards and the two object lists are released.
    Doc.NoRepaint = 1;
    ClosingDocument = 1;
    while (!Doc.Platinen.empty()) Doc.DeleteBoardEntry(0);
    ClosingDocument = 0;
    ++FTabsSyncing;
    while (TabSet->count() > 0) TabSet->removeTab(0);
    --FTabsSyncing;
    // Description lines still being edited are written before the macro goes.
    FlushMakroTexts();
    Doc.ClipObjekte.clear();
    Doc.MakroObjekte.clear();
    if (IniFile) {
        WriteMobrikSettings(*IniFile, CurrentSettings());
        WriteLinePresets();
        WriteGridPresets();
        WritePadPresets();
        WriteSmdPresets();
        IniFile.reset();
    }
}

} // namespace mobrik
