#pragma once
// The main window of the layout editor. It owns the open project (one
// TLayoutDocument), shows the current board in PaintBox1 inside the scroll
// box ScrollBoxEx1 with a tab per board below, and carries the menus, the
// tool bar, the tool panel with the tool buttons and size fields, the
// macro panel and the status bar.
//
// The class is spread over one source file per subject:
//   MainFormControls.cpp  building the window's controls
//   MainMenus.cpp         the menus and their captions in both languages
//   StartUp.cpp           start-up, settings and shutdown
//   Boards.cpp            boards, tabs, switching, board size, closing the document
//   Painting.cpp          board painting and redrawing
//   Viewport.cpp          zoom, centring, grid, rulers and overview
//   LayersFiles.cpp       active and visible layers, saving, recent files, autosave
//   EditCommands.cpp      the command state that follows the selection
//   Form1Export.cpp       the Gerber export command
//   Form1AutoRoute.cpp    the autoroute tool and its tool window
//   MouseFrame.cpp        the paint box's mouse events, tool selection, board points
//   MouseTools.cpp        one class per tool mode (MouseTools.h)
//   Feedback.cpp          the feedback figures and the measuring panel
//   EditTool.cpp          the hit test and the rubber-band rectangle of the edit tool
//   EditGestures.cpp      the edit tool's gestures, figures, move and vertex commands
//   ViewCommands.cpp      fits, zoom history, zoom tool, wheel, rulers, origin, overview
//   ViewMath.cpp          the view's arithmetic (ViewMath.h)
//   Form1Connections.cpp  the connectivity test, ground planes, removing realised rubber bands
//   Form1Colors.cpp       the colour schemes and the colour command
//   FileCommands.cpp      the layer commands and the file menu's commands
//   Keyboard.cpp          the shortcut handler, arrow moves, the space key's zoom
//   Hints.cpp             hints, the status line's hint label, fonts
//   HelpAbout.cpp         help pages, about box, start screen, tool pictures
//   MakroPanel.cpp        the macro library panel and macro drags
// Controls carry the names the commands know them by, also as their Qt
// object names.
#include "layout/app/BoardPainter.h"
#include "layout/app/ColorSchemes.h"
#include "layout/app/Settings.h"
#include "layout/board/LayoutDocument.h"
#include "layout/board/LayoutRepairs.h"
#include "shared/widgets/DragManager.h"

#include <QMainWindow>
#include <QPointer>
#include <QCursor>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>
#include <QPixmap>

class QAbstractButton;
class QAction;
class QActionGroup;
class QButtonGroup;
class QFontMetrics;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class QLineEdit;
class QPainter;
class TBufferedView;
struct TAutoRouteSettings;
class TIniFile;
class TScrollBoxEx;

class TPrinterService;

namespace mobrik {

class TAutoRouter;
class TColor_Dlg;
class TGerberDlg;
class TKachel_Dlg;
class TKorrekturDlg;
class TL_Groesse;
class TLaySpinEdit;
class TLinienText_Dlg;
class TLochDlg;
class TPrint_Dlg;
class TProjektInfoDlg;
class TRasterDlg;
class TRealAnsichtDlg;
class TTXT_Dlg;
class TVielEckDlg;
class TVorlageDlg;
struct TFileRequest;
struct TCommandState;

// What the mouse tools keep between events (board units, y up).
struct TMouseState {
    TPoint LastPoint, ClickPoint, CurrentPoint, NewPoint, BendPoint;
    int BendMode = 0;
    Byte DrawingActive = 0;
    int ConnectHover = -1;
    int ConnectFirst = -1;
    TPoint MoveOffset;
    Byte MoveCtrlHeld = 0;
    TRect SelectionRect;
    TPoint MacroDropOffset;
    // Set while a macro is dragged from its preview or list onto the board:
    // the move figure then shows the macro's objects.
    Byte MakroDragging = 0;
    Byte MovingSelection = 0;
    Byte NodeEditing = 0;
    // The edit tool's reshaping: the object (and its address, checked
    // before use), the vertex or arc end, and whether the undo snapshot of
    // the drag is still to be taken.
    int NodeObjekt = -1;
    int NodeIndex = -1;
    Byte NodeUndoPending = 0;
    const TObjekt* NodeObjektPtr = nullptr;
    // Ctrl with the latest event (the move figure snaps unless it is held).
    bool CtrlDown = false;
    // What the indexes above and the track or area being drawn named when
    // they were taken: an undo or a delete in between must not make them
    // name another object.
    const TObjekt* ConnectHoverObjekt = nullptr;
    const TObjekt* ConnectFirstObjekt = nullptr;
    const TObjekt* DrawingObjekt = nullptr;
    // The layout text tool's trial text, which follows the cursor until a
    // press places it (null while none floats).
    const TObjekt* LineTextTrial = nullptr;
};

// The shown flags of the feedback figures (their addresses are the figures'
// keys in the paint box's back buffer).
struct TFigureFlags {
    std::uint8_t Bend = 0, Move = 0, Node = 0, Frame = 0, RubberBand = 0, Text = 0, Polygon = 0, Pad = 0, Dot = 0,
                 Measure = 0, Ring = 0, Smd = 0, ArcEnd = 0;
};

// The keys held with a mouse event.
struct TShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Left = false;     // the left button is held
};

// One mouse event as the tools see it: the paint-box point and the board
// point under it, exact and snapped to the grid (unless Ctrl is held).
struct TToolEvent {
    int X = 0, Y = 0;
    TShiftState Keys;
    TPoint Exact;
    TPoint Snapped;
};

class TMouseTool;

// A menu item's Tag (the number that tells items of one group apart).
int Tag(const QAction* Item);
void SetTag(QAction* Item, int Value);
class TForm1;
struct TMovePicture;
// Lets the window see every key of its controls first (Keyboard.cpp).
void InstallKeyPreview(TForm1& Form);
// The open command's message for a name of no file; WithMark: the English
// text ends in "!" (FileCommands.cpp).
void FileNotFound(bool WithMark);

class TForm1 : public QMainWindow, public TDragTarget {
    Q_OBJECT
public:
    // Creates the window and runs its start-up (FormCreate). CommandLine:
    // the program's arguments, opened when the window is first shown.
    explicit TForm1(const QStringList& CommandLine = {}, QWidget* Parent = nullptr);
    ~TForm1() override;

    // ---------------------------------------------------------------- the project
    TLayoutDocument Doc;
    QString ProgramDir;                    // the program's own files (the user's data folder), with a separator
    std::unique_ptr<TIniFile> IniFile;
    QStringList CommandLine;

    // ---------------------------------------------------------------- forms made at program start
    TTXT_Dlg* TXT_Dlg = nullptr;
    TPrint_Dlg* Print_Dlg = nullptr;
    TL_Groesse* L_Groesse = nullptr;
    TGerberDlg* GerberDlg = nullptr;
    TKorrekturDlg* KorrekturDlg = nullptr;
    TLinienText_Dlg* LinienText_Dlg = nullptr;
    TKachel_Dlg* Kachel_Dlg = nullptr;
    TLochDlg* LochDlg = nullptr;
    TVorlageDlg* VorlageDlg = nullptr;
    TRasterDlg* RasterDlg = nullptr;
    TVielEckDlg* VielEckDlg = nullptr;
    TColor_Dlg* Color_Dlg = nullptr;
    TRealAnsichtDlg* RealAnsichtDlg = nullptr;
    TAutoRouter* AutoRouter = nullptr;
    TProjektInfoDlg* ProjektInfoDlg = nullptr;

    // ---------------------------------------------------------------- window state
    std::array<QString, 4> RecentFiles;
    QString LayoutDir, GerberDir, BitmapDir, VorlageDir;   // where the file dialogs start
    TMobrikSettings Remembered;            // the folders as the settings file keeps them
    QString MakroRoot;
    int GridMarks = 4;                     // every n-th grid line bold, 0 none
    bool ShowHint = true;
    bool InchUnits = false;
    Byte ClosingDocument = 0;
    Byte SpaceZoomActive = 0;
    TFarbschemata Farbschemata{};
    TMouseState Mouse;
    // Tool values of the pads and SMD pads (1/100 mm; the pad values are radii).
    std::int32_t PadOuterRadius = 90, PadDrillRadius = 30, SmdWidth = 90, SmdHeight = 180;
    // What the size fields show again when nothing is selected (diameters).
    std::int32_t SavedTrackWidth = 80, SavedDrillDiameter = 60, SavedOuterDiameter = 180;
    std::int32_t SavedSmdWidth = 90, SavedSmdHeight = 180;
    // The text-placement ghost's size and the rotate command's step.
    std::int32_t TextGhostSize = 300, RotateStep = 0;
    std::array<TTwoColourCache, 2> TemplateCache;

    // ---------------------------------------------------------------- start-up and shutdown
    void FormCreate();
    void FormShow();
    void FormActivate();
    bool FormCloseQuery();
    void FormClose();
    // The mouse left the drawing area: figures and ruler markers go.
    void IdleHandler();
    void UpdateCaption();
    void ReadHistory();
    void WriteHistory();
    // The settings as the window holds them now (what FormClose writes).
    TMobrikSettings CurrentSettings() const;
    void ApplySettings(const TMobrikSettings& S);
    bool FirstActivationDone() const { return FActivated; }

    // ---------------------------------------------------------------- boards
    void AddBoard(const QString& Name);
    void StoreBoard();
    void RestoreBoard();
    void SwitchBoard(int Index);
    void TabSetChange(int Index);
    void DeleteBoard(int Index);
    void EditBoardSize();
    void BoardSizeChanged();
    void ShowBoardSize();
    bool CloseDocument();
    // Moves the current board to another tab position (its record, tab and
    // histories together) and keeps it current.
    void MoveBoard(int To);
    // The tabs again from the boards' names (after a project was read).
    void SyncTabs();
    QString BoardName(int Index) const;

    void NeuePlatine1Click();
    void Platinelschen1Click();
    void Layoutgroesse1Click() { EditBoardSize(); }
    void SB_Layoutgroesse2Click() { EditBoardSize(); }
    void Platinenachrechts1Click();
    void Platineeinsnachrechts1Click();
    void Platinenachlinks1Click();
    void Platineeinsnachlinks1Click();

    // ---------------------------------------------------------------- painting
    void PaintBox1Paint(TCanvas& C);
    void PaintBoardBackground(TCanvas& C);
    void PaintFreistanz(TCanvas& C);
    void PaintVorlage(TCanvas& C);
    void PaintGrid(TCanvas& C);
    void PaintLayers(TCanvas& C, TObjektList& List, bool OnlyMarked);
    void PaintConnections(TCanvas& C, TObjekt& O, int DX, int DY,
                          TBoardPainter::TBands Which = TBoardPainter::TBands::All);
    bool ObjektInRect(int Index, const TRect& R, const TObjektList& List) const;
    // What the painter needs of the window's controls, now.
    TBoardPaintView PaintView();
    void Redraw();
    // Erases every feedback figure shown on the board.
    void EraseFeedback();
    TFigureFlags Shown;
    // The figures: each draws itself when hidden and erases itself when shown.
    void ToggleBendFigure();
    void ToggleDotFigure();
    void TogglePadFigure();
    void ToggleSmdFigure();
    void ToggleTextFigure();
    void TogglePolygonFigure();
    void ToggleRingFigure();
    void ToggleMeasureFigure();
    void ToggleFrameFigure();
    void ToggleRubberBandFigure();
    // The measuring panel's texts for the points (L_DX, L_DY, L_Abstand, L_Winkel).
    void FillMeasurePanel(TPoint Last, TPoint Current);
    // Places the measuring panel beside the paint-box point.
    void PlaceMeasurePanel(int X, int Y);
    // Resets the mouse tools' state and the figures' flags.
    void ResetMouseState();

    // ---------------------------------------------------------------- viewport
    void SetZoom(double Z);
    // Scrolls so that the view point (board x, board y downward) is in the middle.
    void CenterViewOn(TPoint P);
    void SetRaster(double Pitch);
    void RepaintRuler(bool Horizontal);
    void SizeBoardOverview();
    void UpdateOverviewRect();
    void ShowBoardOverview(bool Shown);
    void PlaceOriginMarker(TPoint P);
    int ScrollX() const;
    int ScrollY() const;
    void SetScroll(int X, int Y);
    QSize ClientSize() const;

    // ---------------------------------------------------------------- layers and files
    bool IsLayerVisible(int Layer) const;
    void SetViewLayer(int Layer);
    void SetActiveLayer(int Layer);
    // Shows the active layer on its controls and the ground-plane button;
    // the macro preview follows its side.
    void ApplyActiveLayer();
    Byte GroundPlaneOn(int Layer) const;
    void ShowGroundPlaneControls();
    void UpdateLayerButtonColors();
    void SB_SaveClick();
    void SaveLayoutAs();
    void AddToHistory(const QString& FileName);
    // Reads a project (the open check first) with the window's hooks; false
    // when it could not be read (the document is then unchanged).
    bool LoadProject(const QString& FileName);
    // Whether a project named by the user may be read: a name of nothing
    // (or of a folder) gets "not found", a regular file the open check of
    // its identifier. A pipe or device is read once, by LoadProject, whose
    // reader checks the identifier of what it read.
    bool MayReadProject(const QString& FileName, bool WithMark);
    TLayoutFileHooks FileHooks();
    void AutoSaveTimerTimer();
    void SetAutoSave(bool On, int Milliseconds);
    bool AutoSaveOn() const { return FAutoSaveOn; }
    int AutoSaveMilliseconds() const { return FAutoSaveTime; }
    // The macro preview follows the active side (the macro panel fills these in).
    void MirrorMakro(bool On);
    void SwapMakroSide(bool On);
    void RebuildMakroMenu();

    // ---------------------------------------------------------------- layer and file commands (LayersFiles.cpp, FileCommands.cpp)
    void SB_K1Click(int Layer);           // a layer's visibility button
    void SB2Click(int Layer);             // a layer's visibility menu item
    void RB_K1Click(int Layer);           // a layer's radio button
    void B2Click(int Layer);              // an active-layer menu item
    void MenuLayerClick();
    void Layerwechseln1Click();
    void SetzeAufLayerClick(int Target);
    void SB_NeuClick();
    void SB_LoadClick();
    void Platinennachladen1Click();
    void Speichernals1Click() { SaveLayoutAs(); }
    void Autospeichern1Click();
    // What the autosave dialog's OK sets: on or off and the interval in minutes.
    void ApplyAutoSaveChoice(bool On, int Minutes);
    void Arbeitsverzeichnisse1Click();
    // What the working-folders dialog's OK sets: layout, Gerber, picture and template folder.
    void ApplyWorkingFolders(const std::array<QString, 4>& Folders);
    void HistoryClick(int N);
    void Datei1Click();
    void Beenden1Click();
    void TB_InfoClick();
    TFileRequest OpenDialog() const;
    TFileRequest SaveDialog() const;
    // The autosave waits while a gesture, a drag or a modal dialog is under way.
    bool AutoSaveMustWait() const;
    // The last autosave failed and said so; the next failure stays quiet.
    bool AutoSaveFailed = false;

    // ---------------------------------------------------------------- keyboard, hints, texts, help (Keyboard.cpp, Hints.cpp, HelpAbout.cpp)
    // Virtual-key codes (KeyState.h). True when the key was handled.
    bool FormShortCut(int Key);
    void FormKeyDown(int Key, bool AutoRepeat);
    void FormKeyUp(int Key);
    void MoveSelectionByKey(int Direction);
    Byte SpaceSavedTool = 0;
    void ApplicationHint(const QString& Hint);
    void PlaceHintLabel();
    void Hinweistexte1Click();
    void Optionen1Click();
    void ApplyHints();
    void ApplyFonts(double PixelsPerInch);
    void LoadToolGlyphs();
    std::vector<QPixmap> IL_Tools, IL_LAForms;
    // Picture Index of IL_LAForms (shape Index + 1, through-plated from 9
    // on); none before the pictures are loaded.
    QIcon PadShapePicture(int Index) const;
    void WMHelp(int Topic);
    void Index1Click();
    void Info2Click();
    void ShowStartScreen();

    // ---------------------------------------------------------------- macro panel (MakroPanel.cpp)
    void SB_MakrofensterClick();
    void LB_MakroChange();
    void PB_MakroPaint(TCanvas& C);
    void PaintMakro(TCanvas& C);
    // Board drags: Over true when the board takes the macro; Drop at the paint-box point.
    void PaintBox1DragOver(QObject* Source, int X, int Y, bool& Accept);
    void PaintBox1DragDrop(QObject* Source, int X, int Y);
    void Makrospeichern1Click();
    void B_MakroLoeschenClick();
    void SB_MakroSpiegelnClick();
    void SB_MakroLayerChangeClick();
    void SB_MakroDurchkontaktierenClick();
    void ThroughPlateMakro(bool On);
    void E_Makrotext1Change();
    void P_MakroTextResize();
    void MakroVerzeichnis1Click();
    void BuildMakroFolderMenu(QMenu* Parent, const QString& Folder);
    void SortMakroMenu(QMenu* Menu);
    void MakroFolderClick(QAction* Item);
    TRect ListBounds(const TObjektList& List) const;
    // Writes the loaded macro again when its lines were edited (also at exit).
    void FlushMakroTexts();
    // Starts a drag of the macro from its preview or list (press at the global point).
    void BeginMakroDrag(QWidget* Source, QPoint At);
    bool MakroTexteEdited = false;
    // The through-plating switch applied to the preview: its pads without a twin get one when dropped.
    bool MakroThroughPlated = false;
    void ConnectMakroPanel();
    // The board takes macro drags (TDragTarget; window coordinates).
    void DragOver(QObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DragDrop(QObject* Source, int X, int Y) override;
    QString MakroFile;                     // the macro file loaded into the preview

    // ---------------------------------------------------------------- edit commands
    void UpdateSelectionState();
    // Deletes the selected objects with one undo step.
    void DeleteSelection();
    // Makes a through-hole pad through-plated (a twin on the other side).
    void MakeTwinPad(int Index, TObjektList& List);
    void DeleteObjekt(int Index, TObjektList& List);
    // Releases the newest undo snapshot.
    void DropLastUndo();
    // The edit tool's hit test: the object under a paint-box point, or -1.
    int ObjektAtPoint(int X, int Y, bool CopperOnly);
    // Device rectangle of the selected pads and their rubber bands.
    TRect ConnectionRect();

    // ---------------------------------------------------------------- edit tool (EditGestures.cpp)
    std::array<Byte, 4> VisibleLayers() const;
    void SelectInRect(TPoint A, TPoint B);
    void ToggleMoveFigure();
    // The drag image of a selection of at least MovePictureFrom objects is
    // laid from a picture painted once per gesture (EditGestures.cpp);
    // DropMovePicture ends it.
    std::shared_ptr<TMovePicture> MovePicture;
    size_t MovePictureFrom = 1000;
    // How many parts the picture is painted in at once (0: one a core, up
    // to eight).
    int MovePictureParts = 0;
    void DropMovePicture();
    bool LayMovePicture(const std::vector<std::pair<TObjekt*, bool>>& Drawn, const TRect& Box, TPoint D,
                        std::uint64_t Signature);
    void ToggleNodeFigure();
    void ToggleArcEndFigure();
    void ApplyMove();
    void PaintSelectedConnections();
    int RingAngleAt(const TObjekt& Ring, TPoint P) const;
    void PopupMenuPopup();
    void Knotenentfernen1Click();
    void NeuerKnoten1Click();
    void AmRasterausrichten2Click();
    void Trennen1Click();
    void ConnectEditTool();
    // Where the context menu opened (screen pixels): the set-origin command's point.
    QPoint OriginDragPoint;

    // ---------------------------------------------------------------- view commands (ViewCommands.cpp)
    void ZoomBoard();
    void ZoomObjects();
    void ZoomSelection();
    // Fits the board rectangle R (objects under 0.5 mm either way: nothing).
    void ZoomToRect(const TRect& R);
    void PushZoomHistory();
    void PopZoomHistory();
    void ScrollBoxEx1MouseWheel(int Delta, QPoint PaintBoxPoint);
    void PaintRuler(bool Horizontal, QPainter& P);
    void SetInchUnits(bool Inch);
    void SetOrigin(TPoint P);
    void Nullpunktsetzen1Click();
    // The overview's view rectangle dragged to (Left, Top), and released.
    void DragOverviewTo(int Left, int Top);
    void OverviewRelease(Qt::MouseButton Button);
    void ConnectViewport();
    void Vorlage1Click();
    // The double-click handler sets it: the press of a double click is ignored.
    Byte SkipNextMouseDown = 0;

    // ---------------------------------------------------------------- mouse tools
    // The paint box's mouse events (paint-box pixels).
    void PaintBox1MouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void PaintBox1MouseMove(TShiftState Shift, int X, int Y);
    void PaintBox1MouseUp(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    // The board point under a paint-box point, snapped to the grid when Snap.
    TPoint ScreenToBoard(int X, int Y, bool Snap);
    TPoint SnapToRaster(TPoint P) const;
    // The event the tools get for a paint-box point (clamped to the visible
    // area while the cursor is confined).
    TToolEvent ToolEvent(int X, int Y, TShiftState Shift);
    // The tool of a mode, and of the current mode.
    TMouseTool& Tool(int Mode);
    TMouseTool& CurrentTool() { return Tool(Doc.ToolMode); }
    // Keeps the mouse on the drawing area (a grab with the point clamped).
    void ConfineCursor();
    void ReleaseCursor();
    bool CursorConfined() const { return FCursorConfined; }
    // The grab hands the paint box every press, also one on a tool button
    // beside the drawing area. A left press outside the area while the
    // cursor is confined ends the grab and goes, with its release, to the
    // control under the cursor; true when the event was handed on (or
    // dropped: nothing of the program's lies there).
    bool PassPressOutside(const QMouseEvent& E);
    bool PassReleaseOutside(const QMouseEvent& E);
    void AutoScroll(int X, int Y);
    void ShowCoordinates(TPoint P);
    void SetModeHintGerman();
    void SetModeHintEnglish();
    QString PaintBoxHint;               // "|" and the mode hint
    bool VertexCursorShown = false;     // the paint box shows the vertex cursor (edit tool)
    // Whether the object index I still is the object O (an undo or delete
    // may have removed it).
    bool ObjektStillAt(int I, const TObjekt* O) const;

    // Tool buttons.
    void SB_StandardClick();
    void SB_LineClick();
    void SB_CircleClick();
    void SB_ZoomClick();
    void SB_POLYGONClick();
    void SB_RingClick();
    void SB_LineTextClick();
    void SB_TestClick();
    void SB_ConnectClick();
    void SB_VieleckClick();
    void SB_MessenClick();
    void SB_SMDPadClick();
    void SB_RealAnsichtClick();
    // SB_Standard pressed and its click: back to the edit tool.
    void SelectEditTool();

    // Creators of the tools (the values from the tool panel and the dialogs).
    int CreateArea();
    int CreatePad(TPoint P, int OuterRadius, int DrillRadius);
    int CreateSmdPad(TPoint P, int Width, int Height);
    int CreateRing(TPoint Centre, int OuterRadius, int InnerRadius);
    int CreateLineText(TObjektList& List, TPoint P);
    int CreateRegularPolygon(TPoint P);
    TPoint PolygonVertex(int I) const;
    void FinishArea();
    // Shows the layout-text dialog and builds the trial text; false when
    // cancelled or when the text has no strokes.
    bool ShowLineTextDialog();
    // Whether the text tool's trial text floats on the cursor: it is in the
    // current board's list, selected.
    bool TextFloats() const;
    // Where the floating trial text stands in the current board's list; -1
    // when none floats.
    int FloatingTextIndex() const;
    // Takes the trial text, and nothing else, off the board (no undo step).
    void DropFloatingText();
    // A floating text is not placed, and nothing works on a board that
    // holds it: every command of a menu, a tool-bar or status-bar button or
    // a key ends the text tool first, as its right click does, and so do
    // the other ways in (closing the window, another board's tab, a macro
    // dropped, a clearance typed in). So what a command writes, changes or
    // keeps for undo is the board as the user sees it.
    void EndFloatingText();
    // Connects EndFloatingText to the control's command. Connected before
    // the command itself, it runs first.
    void EndFloatingTextFirst(QAction* Command);
    void EndFloatingTextFirst(QAbstractButton* Command);

    // ---------------------------------------------------------------- tool panel
    void SetTrackWidth(std::int32_t W);
    void SetPadOuter(std::int32_t D);
    void SetPadDrill(std::int32_t D);
    void SetPadShape(int S);
    void SetSmdX(std::int32_t W);
    void SetSmdY(std::int32_t H);
    // The tool fields take over the values common to the selection.
    void LoadToolValuesFromSelection();

    // ---------------------------------------------------------------- selection commands (Form1Selection.cpp)
    Byte ClipLayer = 1;                    // ActiveLayer when the clipboard was last filled
    void SB_DelClick() { DeleteSelection(); }
    void SB_CopyClick();
    void SB_CutClick();
    void SB_InsertClick() { StartPaste(); }
    void Duplizieren1Click();
    void SB_RotateClick() { RotateSelection(); }
    void SB_HSpiegelnClick();
    void SB_VSpiegelnClick();
    void Ausrichten1Click(int Side);
    void SB_AusrichtenClick() { SnapSelectionToGrid(); }
    void SB_GruppierenClick();
    void SB_GruppeAufloesenClick();
    void Allesmarkieren1Click() { SelectAll(); }
    void TB_UndoClick();
    void TB_RedoClick();
    void Kreisbogen1Click();
    void LscheElementeausserhalb1Click();
    void PaintBox1DblClick();
    void SB_LayerInfoClick();
    void CopySelection();
    void ClearClipboard();
    void StartPaste();
    void PlaceClipboard();
    void RotateSelection();
    void SnapSelectionToGrid();
    void SelectAll();
    void DeleteOutsideBoard();
    TPoint SelectionCentre() const;
    bool RemoveTwinPad(int Index, TObjektList& List);
    // The selection (or the whole board) as an enhanced metafile.
    QByteArray MakeClipboardPicture(bool OnlySelected);
    // The extent of Text and a blank in the font of Metrics, turned by Rotation (0, 90, 180, 270).
    static TPoint FontTextExtent(const QFontMetrics& Metrics, const AnsiString& Text, int Rotation);
    void ConnectSelectionCommands();

    // ---------------------------------------------------------------- tool fields and presets (ToolPanel.cpp, Presets.cpp)
    Byte ToolEditPending = 0;
    // Set while code shows values in the fields: their change handlers then
    // only take over the value and change no object.
    int ShowingToolValues = 0;
    bool SelectionHasWidthObject() const;
    bool SelectionHasPadOrRing() const;
    bool SelectionHasPad() const;
    bool SelectionHasSmd() const;
    void ApplyToSelection(Byte Code);
    void HighlightEdit(TLaySpinEdit* Field, bool On);
    // The end of UpdateSelectionState: highlighting and the saved values.
    void ToolPanelFollowSelection(const TCommandState& S);
    void ShiftPadShapeImages();
    void SE_Enter();
    void SE_BreiteChange();
    void SE_AussenChange();
    void SE_InnenChange();
    void SE_SMDPad_XChange();
    void SE_SMDPad_YChange();
    void LAForm_PopupClick(QAction* Item);
    void Durchkontaktierung1Click();
    void SB_LineMouseEnter();
    void SB_CircleMouseEnter();
    void SB_SMDPadMouseEnter();
    void SB_LineMouseExit() { UpdateSelectionState(); }
    void Tool_ScrollBoxResize();
    void ConnectToolPanel();
    static std::int32_t PresetFirstValue(const QString& Caption);
    static std::int32_t PresetSecondValue(const QString& Caption);
    void L_HinzufuegenClick();
    void L_EntfernenClick();
    void LinienPopupPopup();
    void LinePresetClick(QAction* Item);
    void LA_HinzufuegenClick();
    void LA_EntfernenClick();
    void LA_PopupPopup();
    void PadPresetClick(QAction* Item);
    void SMD_HinzufuegenClick();
    void SMD_EntfernenClick();
    void SMD_PopupPopup();
    void SmdPresetClick(QAction* Item);
    void R_HinzufuegenClick();
    void R_EntfernenClick();
    void RasterPopupPopup();
    void GridPresetClick(QAction* Item);
    void ReadLinePresets();
    void ReadGridPresets();
    void ReadPadPresets();
    void ReadSmdPresets();
    void WriteLinePresets();
    void WriteGridPresets();
    void WritePadPresets();
    void WriteSmdPresets();
    void ConnectPresets();

    // ---------------------------------------------------------------- exports
    void Gerber274Xerzeugen1Click();
    // What the save chooser of the Gerber export is asked.
    TFileRequest SaveGerberDialog() const;
    // Drill data: the options, the file, the Excellon file (Form1Export.cpp).
    void Bohrdaten1Click();
    TFileRequest SaveDrillDlg() const;
    // Pictures of the visible layers (Form1Pictures.cpp).
    void ShowExportDialog(bool Gif);
    void N1Click() { ShowExportDialog(false); }
    void GIFExport1Click() { ShowExportDialog(true); }
    void EMFExport1Click();
    TFileRequest SavePictureDialog(const QString& Filter, const QString& Ext) const;
    // Printing (Form1Print.cpp). The printer service is made when first
    // needed; tests put in their own.
    void SB_PrintClick();
    void Druckereinrichten1Click();
    TPrinterService& Printer();
    std::unique_ptr<TPrinterService> PrinterService;
    // A project that is loaded starts its prints at the top left again.
    void ResetPrintPosition();

    // ---------------------------------------------------------------- the autoroute tool (mode 11)
    // Paint-box points; the router's entry points with the window as view.
    int AutoRouteHitTest(int X, int Y);
    void AutoRoute();
    void ResolveAutoRoute();
    void SB_AutoRouteClick();
    // Another tool was chosen: the tool window goes.
    void LeaveAutoRouteTool();
    // The tool window's width and clearance, and the language.
    TAutoRouteSettings AutoRouteSettings() const;
    // What the last mouse move found: 0 nothing, 1 a rubber band, 2 a routed track.
    int AutoRouteHover = 0;

    // ---------------------------------------------------------------- connectivity and ground planes
    // The test tool's click at a paint-box point.
    void TestConnections(int X, int Y);
    void MarkConnected(int Index);
    bool InsideCutout(const TObjekt& O);
    // "Luftlinien entfernen".
    void TB_ClearConnectionsClick();
    void SB_AutoMasseClick();
    void M_AutoMasseClick();
    void SB_SperrflaecheClick();
    void SE_FreistanzOffsetEnter();
    void SE_FreistanzOffsetExit();
    void SE_FreistanzOffsetChange();
    // Status panel 3: the ground-plane button, the clearance and the keep-out button.
    QWidget* P_AutoMasse = nullptr;

    // ---------------------------------------------------------------- colour schemes
    // Farbschemata anew: the standard scheme and the user schemes' files.
    void LoadColorSchemes();
    void Farbendefinieren1Click();
    // The colour dialog's callbacks: a colour was picked, the scheme box changed.
    void ColorChanged();
    void SchemeChanged();

    // ---------------------------------------------------------------- callbacks of the tool windows
    void RealAnsichtChanged();
    void RealAnsichtClosed();
    void AutoRouterClosed();
    void VorlageChanged();

    // ---------------------------------------------------------------- controls
    QMenuBar* MainMenu1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QWidget* ToolPanel = nullptr;
    QScrollArea* Tool_ScrollBox = nullptr;
    QButtonGroup* ToolButtons = nullptr;
    QToolButton *SB_Standard = nullptr, *SB_Zoom = nullptr, *SB_Line = nullptr, *SB_Circle = nullptr,
                *SB_SMDPad = nullptr, *SB_Ring = nullptr, *SB_Polygon = nullptr, *SB_Vieleck = nullptr,
                *SB_LineText = nullptr, *SB_Connect = nullptr, *SB_Test = nullptr, *SB_AutoRoute = nullptr,
                *SB_Messen = nullptr, *SB_RealAnsicht = nullptr, *SB_Raster = nullptr;
    QFrame *SB_LineContainer = nullptr, *SB_LoetaugenContainer = nullptr, *SB_SMDContainer = nullptr;
    QToolButton *SB_LineArrow = nullptr, *SB_LoetaugenArrow = nullptr, *SB_SMDArrow = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    TLaySpinEdit *SE_Breite = nullptr, *SE_Aussen = nullptr, *SE_Innen = nullptr, *SE_SMDPad_X = nullptr,
                 *SE_SMDPad_Y = nullptr, *SE_FreistanzOffset = nullptr;
    QFrame *BV_PlatinenZoom = nullptr, *BV_Platine = nullptr, *SH_Platine = nullptr, *SH_Zoom = nullptr;

    QSplitter* Splitter1 = nullptr;
    QWidget* P_Board = nullptr;
    QWidget* HScalePaintBox = nullptr;
    QWidget* VScalePaintbox = nullptr;
    QFrame *HMarker = nullptr, *VMarker = nullptr, *K0_Shape = nullptr;
    TScrollBoxEx* ScrollBoxEx1 = nullptr;
    TBufferedView* PaintBox1 = nullptr;
    QTabBar* TabSet = nullptr;
    QFrame* P_Messen = nullptr;
    QLabel *L_DX = nullptr, *L_DY = nullptr, *L_Abstand = nullptr, *L_Winkel = nullptr, *L_Abstand1 = nullptr,
           *L_Winkel1 = nullptr;

    QFrame* P_Makro = nullptr;
    QLabel* Panel6 = nullptr;              // the panel's title bar, with SpeedButton1 on it
    QToolButton *SB_MakroDir = nullptr, *SB_MakroDirSelect = nullptr, *SB_MakroSave = nullptr,
                *SB_MakroDelete = nullptr, *SB_MakroSpiegeln = nullptr, *SB_MakroLayerChange = nullptr,
                *SB_MakroDurchkontaktieren = nullptr, *SpeedButton1 = nullptr;
    QListWidget* LB_Makro = nullptr;
    QFrame* P_MakroVorschau = nullptr;
    QWidget* PB_Makro = nullptr;
    QWidget* P_MakroText = nullptr;
    QLineEdit *E_Makrotext1 = nullptr, *E_Makrotext2 = nullptr;
    QString MakroListFolder;               // the folder LB_Makro lists

    QStatusBar* Statuszeile = nullptr;
    QToolButton* SB_Layoutgroesse = nullptr;
    QFrame* P_LayerBK = nullptr;
    QToolButton *SB_K1 = nullptr, *SB_B1 = nullptr, *SB_K2 = nullptr, *SB_B2 = nullptr;
    QRadioButton *RB_K1 = nullptr, *RB_B1 = nullptr, *RB_K2 = nullptr, *RB_B2 = nullptr;
    QToolButton *SB_AutoMasse = nullptr, *SB_Sperrflaeche = nullptr, *SB_Einheit = nullptr, *SB_LayerInfo = nullptr;
    QLabel *L_XPos = nullptr, *L_YPos = nullptr, *L_Hilfetext = nullptr;
    QTimer* AutoSaveTimer = nullptr;

    // The tool-bar buttons.
    QToolButton *TB_Neu = nullptr, *TB_Open = nullptr, *TB_Save = nullptr, *TB_Print = nullptr, *TB_Undo = nullptr,
                *TB_Redo = nullptr, *TB_Cut = nullptr, *TB_Copy = nullptr, *TB_Paste = nullptr, *TB_Delete = nullptr,
                *TB_Duplizieren = nullptr, *TB_Rotieren = nullptr, *TB_HSpiegeln = nullptr, *TB_VSpiegeln = nullptr,
                *TB_Ausrichten = nullptr, *TB_AmRasterAusrichten = nullptr, *TB_ClearConnections = nullptr,
                *TB_Gruppieren = nullptr, *TB_GruppeAufloesen = nullptr, *TB_Zoom = nullptr,
                *TB_Neuzeichnen = nullptr, *TB_Vorlage = nullptr, *TB_Makro = nullptr, *TB_Info = nullptr;

    // Menus and pop-up menus.
    QMenu *Datei1 = nullptr, *Exportieren1 = nullptr, *Bearbeiten1 = nullptr, *Platine1 = nullptr,
          *Funktionen1 = nullptr, *SetzeaufLayer1 = nullptr, *L1 = nullptr, *AktiverLayer1 = nullptr,
          *SichtbareLayer1 = nullptr, *Optionen1 = nullptr, *Linealeinheit1 = nullptr, *Info1 = nullptr;
    QMenu *PopupMenu = nullptr, *AufLayer1 = nullptr, *PlatinenPopup = nullptr, *RasterPopup = nullptr,
          *Rastermarkierung1 = nullptr, *LAForm_Popup = nullptr, *LinienPopup = nullptr, *LA_Popup = nullptr,
          *SMD_Popup = nullptr, *Zoom_Popup = nullptr, *AusrichtenPopup = nullptr, *KnotenPopup = nullptr,
          *MakroPopup = nullptr;
    std::array<QAction*, 4> History{};
    QAction* HistoryTrenner = nullptr;
    std::array<QAction*, 5> RM_Items{};    // RM_Aus, RM_2, RM_4, RM_5, RM_10
    QAction *Rastersichtbar1 = nullptr, *M_PlatinenZoom = nullptr, *Hinweistexte1 = nullptr,
            *Makrofenster1 = nullptr, *M_AutoMasse = nullptr, *E_MM = nullptr, *E_Zoll = nullptr,
            *Durchkontaktierung1 = nullptr;
    // Every menu item by its name.
    QAction* Item(const QString& Name) const;

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateControls();
    void CreateToolPanel();
    void CreateBoardArea();
    void CreateMakroPanel();
    void CreateStatusBar();
    void CreateToolBar();
    void CreateMenus();
    void ConnectMenus();
    void ConnectLayerFileMenus();
    void ApplyEnglishTexts();
    QToolButton* ToolButton(QWidget* Parent, const char* Name, const QString& Caption, int Mode);
    void ListMakroFolder();
    void OpenCommandLineFile();

    void SelectTool(int Mode, const QCursor& Cursor);
    void ConnectMouseTools();

    std::array<std::unique_ptr<TMouseTool>, 15> FTools;
    QPoint FOverviewStart;
    bool FOverviewMoved = false;
    bool FOriginDragging = false;
    TPoint FOriginDragBoard;
    bool FCursorConfined = false;
    bool FPressPassed = false;
    QPointer<QWidget> FPressPassedTo;
    int FPressPassedMode = -1;
    bool FShown = false;
    bool FActivated = false;
    bool FClosed = false;
    bool FAutoSaveOn = false;
    int FAutoSaveTime = 300000;
    int FFarbschemaRead = 0;
    bool FFreistanzSpan = false;          // the clearance edit's visit has not taken its snapshot yet
    int FTabsSyncing = 0;
    // Closed by its timer (and deleted then) or before the first message.
    QPointer<QWidget> FStartScreen;
};

} // namespace mobrik
