// Start-up, the first show, closing and resizing of the main window.
#include "schematic/app/Form1.h"

#include "platform/Codec1252.h"
#include "platform/Colors.h"
#include "platform/Messages.h"
#include "platform/ProgramFiles.h"
#include "schematic/app/BauteilEditor.h"
#include "schematic/app/Bibo.h"
#include "schematic/app/DruckVorschau.h"
#include "schematic/app/ExTextDlg.h"
#include "schematic/app/InfoDlg.h"
#include "schematic/app/MainWindowTexts.h"
#include "schematic/app/UserTexteDlg.h"
#include "schematic/app/UserVariablenDlg.h"
#include "schematic/app/VorgabenDlg.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/CommandLine.h"
#include "shared/Language.h"
#include "shared/widgets/PaintBox.h"
#include "shared/widgets/ScrollBoxEx.h"
#include "shared/widgets/TabSet.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace tavlo {

namespace {

// Without a primary screen 24 bits are assumed, so CheckColorDepth gives no warning.
int ScreenDepth()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->depth() : 24;
}

} // namespace

// The kind of window is settled first, because the object name and much of FormCreate depend on
// it. The controls must exist before FormCreate, which sizes images by them and fills them.
TForm1::TForm1(bool AsComponentEditor, QWidget* Parent) : QMainWindow(Parent)
{
    IsComponentEditor = AsComponentEditor ? 1 : 0;
    setObjectName(IsComponentEditor ? QStringLiteral("BauteilEditor") : QStringLiteral("Form1"));
    CreateControls();
    FormCreate();
    ConnectKeyHandlers();
}

TForm1::~TForm1()
{
    // No key or wheel event reaches a window being taken apart.
    delete FKeyFilter;
    FKeyFilter = nullptr;
    // The sheets go while the window's fields they refer to still exist,
    // and no tab change reaches a sheet being freed.
    ++FTabUpdate;
    DisconnectTextDialogs();
    FreeSearchWindows();
    // The kept dialogs go first: the user-variables dialog shows the
    // document's rows.
    delete ExTextDlg;
    delete UserTexteDlg;
    delete UserVariablenDlg;
    delete VorgabenDlg;
    delete DruckVorschau;
    DruckVorschau = nullptr;
    ExTextDlg = nullptr;
    UserTexteDlg = nullptr;
    UserVariablenDlg = nullptr;
    VorgabenDlg = nullptr;
    // The pointers are cleared and the list is emptied before the first sheet is freed, so code
    // reached from a sheet's destructor finds no sheet that is already gone.
    CurrentSheet = nullptr;
    FTabSheet = nullptr;
    std::vector<TEditor*> sheets;
    sheets.swap(Sheets);
    // A scroll area owns the widget it shows. Taking the sheet back leaves its deletion to the
    // loop below alone.
    if (ScrollBox_Editor->widget()) ScrollBox_Editor->takeWidget();
    for (TEditor* s : sheets) delete s;
    delete LibraryPanel;
    LibraryPanel = nullptr;
    delete StartScreen;
}

// The order matters throughout: the language comes before every text, the built-in defaults before
// ReadIni, and the button pictures that show those settings after it.
void TForm1::FormCreate()
{
    Language = static_cast<Byte>(ReadLanguage(TLanguages::GermanEnglishFrench));
    // Qt's own dialogs and buttons speak it too.
    InstallQtTranslations(Language);
    ControlPointBounds = 0;
    FirstShow = 1;
    LoadingLastIndex = -1;
    // The picture takes the button's size, so the controls must have been made by now.
    LineDefaultGlyph = QImage(SB_LineDefault->size(), QImage::Format_RGB32);
    LineDefaultGlyph.fill(palette().color(QPalette::Button));
    FillDefaultGlyph = QImage(21, 17, QImage::Format_RGB32);
    FillDefaultGlyph.fill(palette().color(QPalette::Button));
    SchematicFileVersion = 62;
    SetLanguageCaptions();
    // The program's own files (colours, user texts, the library copy) go to
    // the user's data folder, the settings to the user's config folder.
    ProgramDir = UserDataFolder();
    QDir().mkpath(ProgramDir);
    IniFile = std::make_unique<TIniFile>(SettingsFile(QStringLiteral("TAVLO60.INI")));
    IniFile->MessageTitle = QStringLiteral("Tavlo");
    IniFile->MessageLanguage = Language;
    MarkersShown = 0;
    if (!IsComponentEditor) ShowSplash();
    SchematicFileMagic = "TAVLO62";
    LoadToolBitmaps();

    // Many of these values are not members of the window. Only the main window sets them, so
    // opening a component editor does not reset what the user has chosen in the meantime.
    if (!IsComponentEditor) {
        PreviewFirstShow = 1;
        ComponentsWithPageNumber = 0;
        DocumentFileName.clear();
        LibraryCopyMode = 0;
        LastRotateAngle = 90.0;
        LastScalePercent = 100.0;
        GridSnap = 1;
        MoveConnectedEnds = 1;
        ConnectionSnap = 1;
        AntialiasText = 1;
        AngleSnap = 450;
        RotateAngleSnap = 450;
        LineDefaults.C1 = 0;
        LineDefaults.C2 = 0xFF;
        LineDefaults.Breite = 2;
        LineDefaults.Stil = 0;
        LineDefaults.Zweifarbig = 0;
        LineDefaults.StartStyle = 0;
        LineDefaults.EndStyle = 0;
        ShapeDefaults.LC = 0;
        ShapeDefaults.FC = 0xFFFFFF;
        ShapeDefaults.Breite = 2;
        ShapeDefaults.Stil = 0;
        ShapeDefaults.NoLine = 0;
        ShapeDefaults.NoFill = 1;
        ExportRender = 0;
        ScreenPalette = CreateSheetPalette(ScreenDepth());
        DocumentModified = 0;
        OriginDragging = 0;
        OriginMarkerPending = 1;
        ClipboardFormat = QStringLiteral("application/x-tavlo-elements");
        CreateSplitterPattern();
        BauteilDlgContactsShown = 0;
        SelectionColor = RGB(240, 40, 240);
        HighlightColor = RGB(200, 40, 200);
        MagnetLinesHidden = 0;
        MagnetLinesFixed = 0;
    }

    LibraryDir = StandardLibraryDir();
    LibraryDirs.clear();
    LibraryDirEntry = 0;
    TransferStream.Clear();
    Sheets.clear();
    // The window starts with one sheet, named in the language read above.
    AddSheet(QStringToAnsi(StartSheetName(Language)));

    RulerFont = TFont();
    RulerFont.Name = QStringLiteral("Arial");
    RulerFont.Height = 12;
    // The angle counts in tenths of a degree: 900 is a quarter turn.
    RulerFont.Escapement = 900;

    LibraryPanel = new TBibo(ScrollBox_Bibo);
    ScrollBox_Bibo->setWidget(LibraryPanel);
    // The handlers capture this window, so the panel must not outlive it; the destructor deletes
    // the panel explicitly.
    LibraryPanel->OnEntryEndDrag = [this](TBibo* S, QObject* T, int X, int Y) { BiboEndDrag(S, T, X, Y); };
    LibraryPanel->OnPageChanged = [this](TEditor* S) { SaveLibraryPage(S); };
    LibraryPanel->OnElementNotify = [this](TElement* E) { UpdateDisplayTextFrom(LibraryPanel, E); };
    LibraryPanel->OnHintText = [this](TEditor* S, const QString& I, const QString& V, TColor C) {
        SetHintLabels(S, I, V, C);
    };
    LibraryPanel->OnComponentEdited = [this](TEditor* S) { RestoreAfterComponentEdit(S); };
    // The panel gets the address of the window's own stream, so both work on the same drag
    // contents.
    LibraryPanel->TransferStream = &TransferStream;
    if (!IsComponentEditor) FillLibraryPageList();
    LibraryPanel->PopupMenu = Bibo_Popup;

    UpdateTitleBar();
    // The size the window has when it is not maximized (and where no
    // window manager maximizes it).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Four fifths of the free area: 1920 x 1040 gives 1536 x 832.
        const QRect room = screen->availableGeometry();
        resize(room.width() * 4 / 5, room.height() * 4 / 5);
    }
    setWindowState(Qt::WindowMaximized);
    if (!IsComponentEditor) {
        CreateTextDialogs();
        CreateSearchWindows();
        InstallComponentEditorRun();
    }
    ReadIni();
    // These updates follow ReadIni, so the buttons show the settings now in force and not the
    // defaults assigned earlier.
    UpdateHintButtonGlyph();
    UpdateGridSnapGlyph();
    UpdateRubberBandGlyph();
    UpdateConnectionSnapGlyph();
    UpdateAngleSnapCaption();
    UpdateRotationSnapCaption();
    UpdateLineDefaultGlyph();
    UpdateFillDefaultGlyph();
    Nachvornestellen1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    Nachhintenstellen1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    L_Bezeichner->clear();
    L_Wert->clear();
    SelectStandardTool();
    SpaceSavedTool = 0;
    SpaceZoomActive = 0;
    Loading = 0;
}

// Qt sends this on every show, also after hiding; FormShow sorts out the first one by FirstShow.
void TForm1::showEvent(QShowEvent* Event)
{
    QMainWindow::showEvent(Event);
    FormShow();
}

void TForm1::FormShow()
{
    if (!FirstShow) return;
    // The sheet stays hidden until the start-up timer has fitted it, so it
    // is never seen at its creation size.
    if (CurrentSheet) HideSheet(CurrentSheet);
    // Only the main window starts the timer and clears FirstShow. In the component editor
    // FirstShow stays set, so each show event hides the current sheet again.
    if (!IsComponentEditor) {
        SplashTimer->start();
        FirstShow = 0;
    }
}

void TForm1::SplashTimerTimer()
{
    // A QTimer repeats unless told otherwise; stopping it makes this start-up step run once.
    SplashTimer->stop();
    if (CurrentSheet) CurrentSheet->PaintSuppressed = 0;
    ZoomBlatt1Click();
    AfterSplashStart();
    // CurrentSheet is read again, because AfterSplashStart may have opened a document that
    // replaced the sheets.
    if (CurrentSheet) ShowSheet(CurrentSheet);
    RepaintRulers();
}

void TForm1::AfterSplashStart()
{
    // The start screen stays on top: it goes before anything can ask or
    // report, or it would hide the message.
    delete StartScreen;
    StartScreen = nullptr;
    OpenFromCommandLine();
    if (!PendingLibraryMessage.isEmpty()) {
        // Copied and cleared before the message shows: the message box handles events while it
        // waits, and the text must not be pending any more if this code is reached again.
        const QString text = PendingLibraryMessage;
        PendingLibraryMessage.clear();
        TMessageService::Show(text, QStringLiteral("Tavlo"), mtInformation, mbOK);
    }
    CheckColorDepth();
    if (VorgabenDlg) VorgabenDlg->LoadSettings();
}

// StartScreen is set only once the picture has loaded; with the file missing or unreadable it
// stays null, which the later delete accepts.
void TForm1::ShowSplash()
{
    update();
    const QString file = FindDataFile(QStringLiteral("TITEL.BMP"));
    if (file.isEmpty()) return;
    auto* s = new TInfoDlg(this);
    // Without its picture the start screen would be an empty box.
    if (!s->LoadPicture(file)) {
        delete s;
        return;
    }
    s->MakeStartScreen();
    s->show();
    // The window is still being constructed and no events are handled yet, so the picture is
    // painted at once instead of waiting for the event loop.
    s->repaint();
    StartScreen = s;
}

void TForm1::CheckColorDepth()
{
    // 8 bits a pixel means at most 256 colours; the warning appears at that depth and below.
    if (ScreenDepth() > 8) return;
    TMessageService::Show(ColorDepthText(Language), QStringLiteral("Tavlo"), mtWarning, mbOK);
}

void TForm1::OpenFromCommandLine()
{
    // This runs from the start-up timer after the first show, so CommandLine can still be set
    // between constructing and showing the window.
    const QString name = CommandLineFileName(CommandLine);
    if (name.isEmpty()) return;
    // Opened as the open command opens: a file that is missing or refused
    // gets its message and leaves the window as it was; one that reads
    // joins the recent files.
    OpenAndRemember(name);
    UpdateTitleBar();
}

void TForm1::UpdateTitleBar()
{
    // The component editor's title is not tied to the document's file name.
    if (IsComponentEditor) return;
    setWindowTitle(TitleText(DocumentFileName));
}

bool TForm1::FormCloseQuery() { return WillsteNeu(); }

void TForm1::closeEvent(QCloseEvent* Event)
{
    // A refusal ends here, before FormClose, so the settings are not written and the window keeps
    // its state.
    if (!FormCloseQuery()) {
        Event->ignore();
        return;
    }
    FormClose();
    Event->accept();
}

void TForm1::FormClose()
{
    TransferStream.Clear();
    // The settings include the library folders, so they are written before the list is cleared.
    WriteIni();
    LibraryDirs.clear();
}

// The crosshair's state is saved before Qt handles the resize and put back afterwards, so the
// resize cannot leave it switched on or off.
void TForm1::resizeEvent(QResizeEvent* Event)
{
    FormCanResize();
    QMainWindow::resizeEvent(Event);
    FormResize();
}

void TForm1::FormCanResize()
{
    if (CurrentSheet) SavedCrosshairEnabled = CurrentSheet->Crosshair->Enabled;
}

void TForm1::FormResize()
{
    // Without a sheet FormCanResize has saved nothing, so there is nothing to restore either.
    if (!CurrentSheet) return;
    CurrentSheet->update();
    CurrentSheet->Crosshair->Enabled = SavedCrosshairEnabled;
}

void TForm1::CreateSplitterPattern()
{
    SplitterPattern = QImage(8, 8, QImage::Format_RGB32);
    SplitterPattern.fill(palette().color(QPalette::Button));
    // Four white dots, each with a grey one a pixel to the right and below as its shadow: (1,0)
    // goes with (2,1). The 8 x 8 tile repeats along the bar.
    for (const auto& [x, y] : {std::pair{1, 0}, {1, 4}, {4, 2}, {4, 6}}) SplitterPattern.setPixel(x, y, 0xFFFFFFFF);
    for (const auto& [x, y] : {std::pair{2, 1}, {2, 5}, {5, 3}, {5, 7}}) SplitterPattern.setPixel(x, y, 0xFF808080);
}

void TForm1::Splitter1Paint(QPainter& Painter)
{
    // FormCreate makes the pattern for the main window only; a component editor makes it here at
    // its first paint.
    if (SplitterPattern.isNull()) CreateSplitterPattern();
    // The origin follows the bar, so the dots stay put when it moves.
    Painter.setBrushOrigin(Splitter1->x() % 8 - 1, 1);
    Painter.fillRect(Splitter1->rect(), QBrush(SplitterPattern));
}

// Brings the drawing scale back to the current sheet's zoom and redraws the buttons, since their
// settings may have changed in the component editor.
void TForm1::RestoreAfterComponentEdit(TEditor* Sender)
{
    if (CurrentSheet) DrawScaleX = DrawScaleY = CurrentSheet->Zoom;
    UpdateGridSnapGlyph();
    UpdateRubberBandGlyph();
    UpdateConnectionSnapGlyph();
    UpdateAngleSnapCaption();
    UpdateRotationSnapCaption();
    UpdateLineDefaultGlyph();
    UpdateFillDefaultGlyph();
}

bool TForm1::eventFilter(QObject* Watched, QEvent* Event)
{
    // The viewport is watched rather than the scroll box, since its size also changes when a
    // scroll bar appears or goes.
    if (Event->type() == QEvent::Resize && ScrollBox_Bibo && Watched == ScrollBox_Bibo->viewport())
        ScrollBox_BiboResize();
    if (Event->type() == QEvent::Leave) {
        if (Watched == ScrollBox_Editor) ScrollBox_EditorMouseLeave();
        else if (Watched == ScrollBox_Bibo) ScrollBox_BiboMouseLeave();
    }
    // The events are only observed: the base class decides the result, so they still reach their
    // controls.
    return QMainWindow::eventFilter(Watched, Event);
}

void TForm1::ScrollBox_EditorMouseLeave()
{
    // During an origin drag the pointer may leave the area while the crosshair and markers are
    // still needed, so they stay.
    if (OriginDragging || Sheets.empty() || !CurrentSheet) return;
    if (CurrentSheet->Crosshair->Drawn) {
        CurrentSheet->PrepareCanvas();
        // Drawing the crosshair once more at the same place erases it. That works only while it is
        // on screen, hence the test of Drawn before and its reset after.
        CurrentSheet->DrawCrosshair();
        CurrentSheet->Crosshair->Drawn = 0;
    }
    if (MarkersShown) DrawRulerMarkers(true, true);
}

void TForm1::ScrollBox_BiboMouseLeave()
{
    if (OriginDragging) return;
    if (LibraryPanel) LibraryPanel->HideDescriptionHint();
}

} // namespace tavlo
