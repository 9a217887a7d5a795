#pragma once
// The main window of the schematic editor. It owns the document: the sheet
// editors in tab order, one of them current and shown above the tab strip,
// and the library panel at the left. The same class, made with
// IsComponentEditor, is the component editor: a second, modal window that
// shows one sheet.
//
// The code is spread over one file per concern:
// - Form1.cpp: start-up, the first show, closing and resizing;
// - Form1Layout.cpp: the controls (menus, tool bars, rulers, tabs, status
//   line, library panel);
// - Form1Sheets.cpp: adding, selecting, deleting, copying and moving
//   sheets, the save question;
// - Form1ToolModes.cpp: tool modes, the enabled state of the commands,
//   locking while an element is drawn, the hint labels;
// - Form1Captions.cpp: the texts of the controls in the three languages;
// - Form1ToolBitmaps.cpp: the pictures of the buttons;
// - Form1Rulers.cpp: the rulers, their markers and the origin;
// - Form1Status.cpp: the status line;
// - Form1Commands.cpp: menu and tool-bar commands forwarded to the sheet,
//   the zoom, grid, magnet-line and option commands, the command lock;
// - Form1Keys.cpp: the keys the window takes before menus and controls,
//   the space key's zoom tool and the mouse wheel;
// - Form1Placeholders.cpp: display texts; Form1AutoNum.cpp: renumbering
//   components across sheets;
// - Form1Document.cpp: the document file, the sheet record, the user
//   variables;
// - Form1Settings.cpp: the settings file, the defaults dialog, the text
//   constants and user-variables commands, the recent-file list;
// - Form1Links.cpp: the link targets and extended text editor the text
//   dialogs reach through TTextDialogsState, following links;
// - Form1Print.cpp: the print command and the preview's print settings;
// - Form1Help.cpp: help, the about box, the inscription fonts command.
// Rules that need no window live in MainWindowTexts and MenuState.
#include "platform/IniFile.h"
#include "platform/Streams.h"
#include "schematic/app/FileDialogs.h"
#include "schematic/app/LibraryPages.h"
#include "schematic/app/TavloSettings.h"
#include "schematic/editor/Editor.h"
#include "schematic/editor/TextDlg.h"
#include "schematic/sheet/SheetPlaceholders.h"
#include "schematic/sheet/UserVariables.h"

#include <QFont>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMainWindow>

#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class TComponentStatusBar;
class TText;
class TPrinterService;
class TPaintBox;
class TScrollBoxEx;
class TTabSet;

namespace tavlo {

class TBibo;
class TDruckVorschau;
class TExportDlg;
class TExTextDlg;
class TPreviewOwner;
class TSListForm;
class TInfoDlg;
class TF_Suchen;
class TKontaktListeDlg;
class TLinkListeDlg;
class TUserTexteDlg;
class TUserVariablenDlg;
class TVorgabenDlg;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The component editor shows no tabs, reads no settings and asks
    // nothing when it closes.
    explicit TForm1(bool IsComponentEditor = false, QWidget* Parent = nullptr);
    ~TForm1() override;

    // ---- Document and window state.
    std::unique_ptr<TIniFile> IniFile;
    // 12-pixel Arial, turned by 90 degrees, for the vertical ruler.
    TFont RulerFont;
    TMemoryStream TransferStream;   // the library drag's elements
    // The special-form dialog's settings for the run; every sheet reads them.
    TSpecialFormSettings SpecialForms;
    TBibo* LibraryPanel = nullptr;
    int MarkerX = 0;
    int MarkerY = 0;
    Byte MarkersShown = 0;
    QString LibraryDir;
    std::vector<TBiboEintrag> LibraryDirs;
    int LibraryDirEntry = 0;
    Byte SavedCrosshairEnabled = 0;
    Byte SpaceSavedTool = 0;
    Byte SpaceZoomActive = 0;
    Byte PopupForAngleSnap = 0;
    Byte IsComponentEditor = 0;
    Byte Loading = 0;
    Byte OriginDragging = 0;
    Byte OriginMarkerPending = 0;
    Byte FirstShow = 1;
    Byte VerzMerken = 0;
    Byte FontMerken = 0;
    QImage SplitterPattern;
    int LoadingLastIndex = -1;
    std::vector<TEditor*> Sheets;   // owned, in tab order
    TEditor* CurrentSheet = nullptr;
    // The MIME type of the program's own clipboard contents.
    QString ClipboardFormat;
    // The command line's arguments (without the program).
    QStringList CommandLine;

    // ---- Controls (named as the window's form names them).
    QMenuBar* MainMenu1;
    QMenu *Datei1, *Bearbeiten1, *Blatt1, *Optionen1, *Funktionen1, *Magnetlinien1, *Optionen2, *Bauteil1,
        *Einstellungen1, *Hilfe1;
    QAction *Neu1, *Oeffnen, *Speichern, *Speichernunter, *AutoSpeichern1, *BitmapExport1, *Drucken1, *Beenden1;
    QAction *Undo, *Redo, *Ausschneiden1, *Kopieren1, *Einfuegen1, *Duplizieren1, *Loeschen1, *Allesmarkieren1,
        *Bauteilesuchen1;
    QAction *NeuesBlatt1, *Blattkopieren2, *Blattlschen1, *Blatteinrichten1, *Blattnachlinks2, *Blattnachrechts2,
        *Blatteinsnachlinks2, *Blatteinsnachrechts2, *Blattladen1, *Blattspeichernunter1;
    QAction *Hintergrundbearbeiten, *Hintergrundladen1, *Hintergrundspeichern1, *Formblattentfernen1;
    QAction *Nachvornestellen1, *Nachhintenstellen1, *Rotieren3, *Rotieren1, *Skalieren2, *Horizontalspiegeln1,
        *Vertikalspiegeln1, *Gruppebilden1, *Gruppeauflsen1, *NeueHilfslinie1, *NeueHilfslinieHorizontal1,
        *Magnetlinienfixieren1, *Magnetlinienausblenden1, *Bauteilenumerieren1, *Stcklisteerstellen1,
        *Kontaktlisteerstellen1, *Linklisteerstellen1, *Einfrben1, *Strichstaerkeveraendern1;
    QAction *BlaetterNumerieren, *PageNoBauteile, *Textgltten1, *Lineale1, *Rasterfang1, *Gummiband1,
        *Anschlussfang1, *Rastereinstellen1, *UserTexte1, *UserVariablen1, *LinienVoreinstellung1,
        *FlchenVoreinstellung1, *Vorgaben1;
    QAction *Bauteilerstellen1, *Bauteilauflsen1, *BauteilBiboCopy, *Beschriftung1;
    QAction *NeuesBauteilerstellen1, *NeueSeiteerstellen1, *Seiteumbenennen1, *Seitelschen1, *M_NachOben,
        *M_NachUnten, *M_EinsNachOben, *M_EinsNachUnten, *M_Bearbeiten, *M_Loeschen, *Information1;
    QAction *Inhalt1, *InternetUpdate1, *Info1;
    // Pop-up menus.
    QMenu *Plan_Popup, *Knoten_Popup, *Popup_Zoom, *Popup_Raster, *Popup_Ausrichten, *Popup_Tab, *Bibo_Popup,
        *Popup_Winkel, *Popup_KoordinatenUrsprung;
    QAction *Eigenschaften1, *Ausschneiden2, *Kopieren2, *Einfgen1, *Duplizieren2, *Lschen1, *Nachvornestellen2,
        *Nachhintenstellen2, *Rotieren2, *Skalieren1, *Horizontalspiegeln2, *Vertikalspiegeln2, *Gruppebilden2,
        *Gruppeauflsen2, *Elementeeinfrben1, *LinkFolgen1;
    QAction *NeuerKnoten1, *Knotenentfernen1, *Trennen1;
    QAction *ZoomBlatt1, *ZoomElemente1, *ZoommarkierteElemente1;
    QAction *Obenausrichten1, *Untenausrichten1, *Linksausrichten1, *Rechtsausrichten1,
        *HorizontalMittigausrichten1, *VertikalMittigausrichten1;
    QAction *NeuesBlatt2, *Blattkopieren1, *Blattlschen2, *Blatteinrichten2, *Blattnachlinks1, *Blattnachrechts1,
        *Blatteinsnachlinks1, *Blatteinsnachrechts1;
    QAction *Neu2, *Bearbeiten2, *Nachoben1, *NachUnten1, *Loeschen2, *Einsnachoben1, *Einsnachunten1;
    QAction *NEditWinkelFang, *Aus1;
    QAction *Obenlinks1, *Untenlinks1, *Obenrechts1, *Untenrechts1;
    // Main tool bar.
    QWidget* Panel4;
    QWidget* PageScroller1;
    QToolBar* ToolBar1;
    QToolButton *TB_Neu, *TB_Open, *TB_Save, *TB_Print, *TB_Undo, *TB_Redo, *TB_Cut, *TB_Copy, *TB_Paste,
        *TB_Duplizieren, *TB_Delete, *TB_NachVorn, *TB_NachHinten, *TB_Rotieren, *TB_SpiegelnH, *TB_SpiegelnV,
        *TB_Ausrichten, *TB_GruppEin, *TB_GruppAus, *TB_AutoNum, *TB_SList, *TB_Suche, *TB_Raster,
        *TB_ZoomFunction;
    // Tool-mode bar and library panel at the left.
    QWidget* P_Modus;
    QToolBar* TB_Modus;
    QToolButton *TB_Standard, *TB_Rect, *TB_Circle, *TB_Polygon, *TB_Polyline, *TB_Text, *TB_Zoom, *TB_Loetpunkt,
        *TB_PixelBitmap, *TB_TextRect, *TB_Vieleck, *TB_Bezier;
    QWidget* Bibo_panel;
    QWidget* Panel2;
    QComboBox* CB_Bibo;
    TScrollBoxEx* ScrollBox_Bibo;
    QWidget* Panel6;
    QToolButton *SB_BiboSpaltenPlus, *SB_BiboSpaltenMinus, *SB_Hint, *SB_BiboSeiteUp, *SB_BiboSeiteDown,
        *SB_BiboEintrag;
    QSplitter* MainSplitter;
    QWidget* Splitter1;   // the splitter's bar
    // Sheet area.
    QWidget* Panel1;
    QLabel* Panel_Formblatt;
    QWidget* Panel_HLineal;
    QWidget* Panel3;
    TPaintBox* PB_Center;
    QToolButton* SB_Nullpunkt;
    TPaintBox* PB_Horz;
    TPaintBox* PB_Vert;
    TScrollBoxEx* ScrollBox_Editor;
    TTabSet* Blatt_Tabs;
    // Status line.
    TComponentStatusBar* StatusBar;
    QLabel *L_KX, *L_KY, *L_DX, *L_DY, *L_Raster, *L_Zoomfaktor, *L_Bezeichner, *L_Wert, *L_Hint1, *L_Hint2;
    QToolButton *SB_Rasterfang, *SB_Gummiband, *SB_AnschlussFang, *SB_Winkelfang, *SB_Drehwinkelfang,
        *SB_LineDefault, *SB_FillDefault;
    QTimer* SplashTimer;
    QTimer* AutoSaveTimer;
    // Button images by index.
    std::vector<QIcon> IL_Tools;
    std::vector<QIcon> IL_Modi;
    // The file dialogs; the language texts choose their filter entry.
    TFileDialog OpenDialog = DocumentDialog(false), SaveDialog = DocumentDialog(true);
    TFileDialog OpenDialog_Blatt = SheetDialog(false), SaveDialog_Blatt = SheetDialog(true);
    TFileDialog OpenDialog_BK = FormDialog(false), SaveDialog_BK = FormDialog(true);
    // The previews of the default line and fill on SB_LineDefault and
    // SB_FillDefault.
    QImage LineDefaultGlyph;
    QImage FillDefaultGlyph;
    // The start screen while the program starts.
    TInfoDlg* StartScreen = nullptr;

    // A control or menu item by its name; nullptr when there is none.
    QObject* Control(const QString& Name) const;

    // ---- Start-up, show and close (Form1.cpp).
    void FormCreate();
    void FormShow();
    void SplashTimerTimer();
    void AfterSplashStart();
    void ShowSplash();
    void CheckColorDepth();
    void OpenFromCommandLine();
    void UpdateTitleBar();
    bool FormCloseQuery();
    void FormClose();
    void FormCanResize();
    void FormResize();
    void CreateSplitterPattern();
    void Splitter1Paint(QPainter& Painter);
    void RestoreAfterComponentEdit(TEditor* Sender);
    // What the idle handler did: the pointer left the sheet area (erase
    // the crosshair and the ruler markers) or the library panel (hide the
    // description hint).
    void ScrollBox_EditorMouseLeave();
    void ScrollBox_BiboMouseLeave();

    // ---- Sheets (Form1Sheets.cpp).
    void AddSheet(const AnsiString& Name);
    void DeleteSheet(int Index);
    void SelectSheet(int Index);
    void Blatt_TabsChange(int NewTab, bool& AllowChange);
    void UpdateTabCaptions();
    void UpdateGridLabel(int Index);
    void SheetSetupDialog(int Index);
    void Blatt_TabsMouseDown(Qt::MouseButton Button, int X, int Y);
    void NeuesBlatt1Click();
    void Blattlschen1Click();
    void Blatteinrichten1Click();
    void Blattkopieren1Click();
    void Blattnachlinks1Click();
    void Blattnachrechts1Click();
    void Blatteinsnachlinks1Click();
    void Blatteinsnachrechts1Click();
    void BlaetterNumerierenClick();
    // The save question; true means go on (the changes are saved or may go).
    bool WillsteNeu();
    // Selects a tab as the program does (the change handler runs first).
    void SetTabIndex(int Index);
    // Index of the selected tab; -1 when none is.
    int TabIndex() const;

    // ---- Tool modes, command state, hints (Form1ToolModes.cpp).
    void SelectStandardTool();
    // AskSpecialForm: the special form's tool asks for its shape (not
    // when the space zoom gives the tool back).
    void TB_ModeClick(QToolButton* Sender, bool AskSpecialForm = true);
    void UpdateMenuState(TEditor* Sheet);
    void EnableMainControls(TEditor* Sender);
    void SetHintLabels(TEditor* Sender, const QString& Ident, const QString& Value, TColor Color);
    void LoadToolBitmaps();
    void SetLanguageCaptions();
    void Bearbeiten1Click();
    void Bauteil1Click();
    void Optionen1Click();

    // ---- Rulers and the origin (Form1Rulers.cpp).
    void EditorScrolled(TEditor* Sender, bool Horz, bool Vert);
    void DrawRulerMarkers(bool Horz, bool Vert);
    void ScrollBox_EditorScroll(bool Horizontal);
    void PB_HorzPaint(TCanvas& Canvas);
    void PB_VertPaint(TCanvas& Canvas);
    void PB_CenterPaint(TCanvas& Canvas);
    // Both rulers painted again (their markers stay).
    void RepaintRulers();
    // The origin drag with SB_Nullpunkt (left button; Global is the mouse
    // in screen coordinates). Losing the window's focus ends it as a
    // release would.
    void SB_NullpunktMouseDown(Qt::MouseButton Button);
    void SB_NullpunktMouseMove(const QPoint& Global);
    void SB_NullpunktMouseUp(Qt::MouseButton Button);
    // The origin menu's items, by their Tag.
    void Untenrechts1Click(QObject* Sender);
    void ConnectRulerHandlers();

    // ---- Status line (Form1Status.cpp).
    void EditorStatusInfo(TEditor* Sender, const QString& KX, const QString& KY, const QString& DX,
                          const QString& DY, float Zoom, const TPoint& Pt);
    void L_RasterMouseEnter();
    void L_RasterMouseExit();
    void L_RasterClick();
    void L_ZoomfaktorMouseEnter();
    void L_ZoomfaktorMouseExit();
    void L_ZoomfaktorClick();
    void SB_RasterfangClick();
    void SB_GummibandClick();
    void SB_AnschlussFangClick();
    void UpdateGridSnapGlyph();
    void UpdateRubberBandGlyph();
    void UpdateConnectionSnapGlyph();
    void SB_WinkelfangMouseDown();
    void SB_DrehwinkelfangMouseDown();
    void Popup_WinkelPopup();
    void Popup_WinkelfangClick(QObject* Sender);
    void NEditWinkelFangClick();
    void UpdateAngleSnapCaption();
    void UpdateRotationSnapCaption();
    void SB_LineDefaultClick();
    void SB_FillDefaultClick();
    void UpdateLineDefaultGlyph();
    void UpdateFillDefaultGlyph();
    void ConnectStatusHandlers();

    // ---- Commands forwarded to the sheet, and the zoom, grid, magnet-line
    // and option commands (Form1Commands.cpp).
    void UndoClick();
    void TB_RedoClick();
    void Loeschen1Click();
    void Eigenschaften1Click();
    void Nachvornestellen1Click();
    void Nachhintenstellen1Click();
    void Gruppebilden1Click();
    void Gruppeauflsen1Click();
    // The alignment of the item's Tag (1 to 6).
    void Popup_AusrichtenClick(QObject* Sender);
    void Bauteilerstellen1Click();
    void Bauteilauflsen1Click();
    void Einfrben1Click();
    void NeuerKnoten1Click();
    void Knotenentfernen1Click();
    void Trennen1Click();
    void TB_RasterClick();
    // The grid spacing of the item's Tag (in 0.1 mm).
    void PopupRasterClick(QObject* Sender);
    void Popup_RasterPopup();
    void ZoomBlatt1Click();
    void ZoomElemente1Click();
    void ZoommarkierteElemente1Click();
    void NeueHilfslinie1Click();
    void NeueHilfslinieHorizontal1Click();
    void Magnetlinien1Click();
    void Magnetlinienfixieren1Click();
    void Magnetlinienausblenden1Click();
    void Optionen2Click();
    void Textgltten1Click();
    void Strichstaerkeveraendern1Click();
    void ConnectForwardHandlers();
    // True while no command may reach the sheet: an element is drawn point
    // by point, the mouse holds a gesture on it, a label is grabbed, a
    // paste floats, or the origin is dragged. Shortcuts are swallowed then.
    bool CommandsLocked() const;
    // Puts every action of the window (and the menu bar's letters) under
    // that lock; actions made later are taken in on the next call.
    void InstallCommandLock();
    // The sheet of the selected tab; nullptr without one.
    TEditor* TabSheet() const;

    // ---- Keys and the mouse wheel (Form1Keys.cpp). A filter on the
    // application hands these every key and wheel event of the window's
    // controls before the menus' shortcuts and the control see it.
    // Key is a virtual-key code. Handled: the key goes no further.
    void FormShortCut(int Key, TShiftState Shift, bool& Handled);
    void FormKeyDown(QObject* Sender, int& Key, TShiftState Shift);
    void FormKeyUp(QObject* Sender, int& Key, TShiftState Shift);
    // One call per notch; MousePos in screen coordinates.
    void FormMouseWheelUp(QObject* Sender, TShiftState Shift, const QPoint& MousePos, bool& Handled);
    void FormMouseWheelDown(QObject* Sender, TShiftState Shift, const QPoint& MousePos, bool& Handled);
    // A gesture runs on Sheet: a mouse action, an element drawn point by
    // point, a label or the origin dragged, or a paste floating.
    bool GestureRuns(const TEditor* Sheet) const;
    // Installs the filter and takes the focus from the tool buttons.
    void ConnectKeyHandlers();
    // Buttons never take the keyboard focus, so that space never clicks one.
    void ToolButtonsTakeNoFocus();
    // What the filter does with an event of Watched; true: swallowed.
    bool KeyPreview(QObject* Watched, QEvent* Event);
    // Wheel deltas not yet a whole notch of 120 (the sign is the
    // direction).
    int WheelRest = 0;

    // ---- Internet update (Form1Updater.cpp).
    void InternetUpdate1Click();
    void ConnectUpdaterHandlers();

    // ---- Cut, copy, paste and duplicate (Form1Commands.cpp).
    void Ausschneiden1Click();
    void Kopieren1Click();
    void Einfuegen1Click();
    void Duplizieren1Click();

    // ---- Selecting and transforming the selection (Form1Commands.cpp).
    void Allesmarkieren1Click();
    void TB_RotierenClick();
    void Rotieren1Click();
    void Skalieren1Click();
    void TB_SpiegelnHClick();
    void TB_SpiegelnVClick();

    // ---- Library panel, pages and folders (Form1Library.cpp).
    // The check box that sets the hint mode (kept out of sight).
    QCheckBox* CB_BiboHint = nullptr;
    // The missing-folder message while the start screen is up: shown once
    // the start screen is gone.
    QString PendingLibraryMessage;
    void FillLibraryPageList();
    void CB_BiboChange();
    void CB_BiboDropDown();
    // Writes the panel's page to the file of the selected page; nothing
    // without one.
    void SaveLibraryPage(TEditor* Sender);
    // Index of the page of that name in CB_Bibo; -1 when none.
    int FindLibraryPage(const QString& Name) const;
    void BiboEndDrag(TBibo* Sender, QObject* Target, int X, int Y);
    // The rulers start magnet-line drags; their end goes to the current
    // sheet (Form1Library.cpp).
    void RulerMouseDown(TPaintBox* Sender, Qt::MouseButton Button, const QPoint& Global);
    void PB_HorzEndDrag(QObject* Sender, QObject* Target, int X, int Y);
    // The panel's commands by the item's Tag (1 to 7).
    void BiboPopupClick(QObject* Sender);
    void BauteilBiboCopyClick();
    void NeueSeiteerstellen1Click();
    void Seiteumbenennen1Click();
    void Seitelschen1Click();
    void SB_BiboSeiteUpClick();
    void SB_BiboSeiteDownClick();
    void SB_BiboSpaltenPlusClick();
    void SB_BiboSpaltenMinusClick();
    void SB_HintClick();
    void CB_BiboHintClick();
    void UpdateHintButtonGlyph();
    void SB_BiboEintragClick();
    void SelectLibraryDirectory(int Index);
    void ScrollBox_BiboResize();
    void Bibo_PopupPopup();
    void Einstellungen1Click();
    void UpdateLibraryPopup();
    void Information1Click();
    // The library part of the settings, as the settings file keeps it.
    TLibrarySettings LibrarySettings() const;
    // Takes them over at start-up: folders (the two standard folders when
    // there are none), the active folder and page, columns, hint mode and
    // panel width.
    void ApplyLibrarySettings(const TLibrarySettings& Settings);

    // ---- Settings and the text helpers (Form1Settings.cpp).
    // The dialogs the program keeps (main window only; nullptr in the
    // component editor).
    TUserVariablenDlg* UserVariablenDlg = nullptr;
    TExTextDlg* ExTextDlg = nullptr;
    TUserTexteDlg* UserTexteDlg = nullptr;
    TVorgabenDlg* VorgabenDlg = nullptr;
    // The recent files, the most recent first; shown in the file menu
    // before Beenden1.
    TRecentFiles MRUList;
    void ReadIni();
    void WriteIni();
    void WriteVerzToIni();
    void WriteFontToIni();
    // The settings as WriteIni writes them.
    TTavloSettings CurrentSettings() const;
    void Vorgaben1Click();
    void UserTexte1Click();
    void UserVariablen1Click();
    void UserVariablesChanged(QObject* Sender);
    void Lineale1Click();
    // The recent-file items of the file menu follow MRUList.
    void UpdateMRUMenu();
    // A recent file chosen (its entry then moves to the top).
    void MRUListClick(const QString& FileName);

    // ---- The text dialogs' link targets and extended editor (Form1Links.cpp).
    // What the text and text-block dialogs keep between uses, and their
    // way to this window (main window only).
    TTextDialogsState TextDialogs;
    void ConnectTextDialogs();
    void DisconnectTextDialogs();
    // Adds "Blatt n: " (English and French "Page n: ") and the text for
    // every text of a sheet's own list marked as a link target, sheets in
    // tab order; Targets is not cleared.
    void WMCollectLinkTargets(std::vector<AnsiString>& Targets);
    // The text marked as link target whose text is Name exactly (letter
    // case counts), looked for through groups and components on every
    // sheet; when several sheets hold one, the last sheet's. False (and
    // the arguments untouched) for an empty Name or no such text.
    bool FindLinkTarget(const AnsiString& Name, int& SheetIndex, TText*& Element) const;
    // F8: a selected web address opens in the browser; a selected text
    // pointing to a target shows the target's sheet with it selected, or
    // says the link was not found.
    void LinkFolgen1Click();
    void ConnectLinkHandlers();

    // ---- Display texts (Form1Placeholders.cpp).
    // Sets a text's display text from what was typed: the handler of
    // OnElementNotify of every sheet and of the library panel.
    void UpdateDisplayText(TElement* Sender);
    // The same for a text that Reporter's hook reported: that sheet is
    // looked at first.
    void UpdateDisplayTextFrom(const TSheet* Reporter, TElement* Sender);
    // What the expansion reads, brought up to date for each text; tests
    // set its clock and locale.
    TPlaceholderContext Placeholders;
    // While a document is read: the sheet being read.
    const TSheet* LoadingSheet = nullptr;

    // ---- Renumbering across sheets (Form1AutoNum.cpp).
    void ConnectAutoNumHandlers();
    void TB_AutoNumClick();
    void PageNoBauteileClick();

    // ---- File and form commands, autosave (Form1Files.cpp, Form1AutoSave.cpp).
    void ConnectFileHandlers();
    void Neu1Click();
    void OeffnenClick();
    // Both save commands: true when the document was written.
    bool SpeichernClick();
    bool SpeichernunterClick();
    // Saves the document as the save command does; true when it was
    // written. The save question counts anything else as Cancel.
    bool SaveChanges();
    void Datei1Click();
    void Beenden1Click();
    void Blattspeichernunter1Click();
    void Blattladen1Click();
    void Hintergrundspeichern1Click();
    void Hintergrundladen1Click();
    void Formblattentfernen1Click();
    void HintergrundbearbeitenClick();
    void Panel_FormblattDblClick();
    void AutoSpeichern1Click();
    void AutoSaveTimerTimer();
    // A gesture, a modal window or a backup already being written: the
    // backup waits for the next interval.
    bool AutoSaveMustWait() const;
    // The last backup failed (and said so).
    bool AutoSaveFailed = false;
    // Reads FileName as the document; on success it becomes the
    // document's name, unmodified. A refused file changes nothing.
    bool OpenDocument(const QString& FileName);
    // OpenDocument, and a file that read joins the recent files (the open
    // command and the command line).
    bool OpenAndRemember(const QString& FileName);

    // ---- The document file (Form1Document.cpp).
    // The document's user variables: the rows of the user-variables
    // dialog's grid.
    TUserVariables UserVariables;
    // While sheet records are read (Loading set): the index in Sheets the
    // sheet being read will have (-1 for a library page) and the variables
    // the file brings, for the display texts of what is read.
    int LoadingSheetIndex = -1;
    const TUserVariables* LoadingVariables = nullptr;
    // Writes the document (no switch), the current sheet's form
    // (IsForm), the current sheet alone (IsSingleSheet) or the library
    // panel's page (IsLibrary). True when the file was committed; a
    // failure shows its message and changes nothing. Only a document save
    // clears the undo histories and the modified flag.
    bool SaveDocumentFile(const QString& Name, bool IsLibrary, bool IsSingleSheet, bool IsForm);
    // The autosave's copy of the document: the same bytes, no state
    // changed. A failure is shown unless ShowFailure is false.
    bool SaveDocumentCopy(const QString& Name, bool ShowFailure = true);
    // Reads a document (no switch; it replaces the sheets), single sheets
    // appended (Append), a form into the current sheet, replacing its form
    // (IsForm), or a library page into the library panel (IsLibrary). True
    // when read; a refused file shows its message and changes nothing.
    bool LoadDocumentFile(const QString& Name, bool IsLibrary, bool Append, bool IsForm);
    // A library page into the panel, components only.
    bool LoadLibraryPage(const QString& Name);
    // The record of sheet Index (the library panel's page when IsLibrary).
    void WriteSheetRecord(TStream& Stream, int Index, bool IsLibrary);
    // Reads a record into a new last sheet (or the library panel); a
    // damaged record raises EReadError and adds nothing.
    void ReadSheetRecord(TStream& Stream, bool IsLibrary);
    void WriteUserVariables(TStream& Stream);
    void ReadUserVariables(TStream& Stream);
    bool MergeUserVariable(const AnsiString& Name, const AnsiString& Value);

    // ---- The parts list (Form1PartsList.cpp).
    // The parts list window, made on first use (its captions need the
    // language) and kept, so that its options stay between uses.
    TSListForm* SListForm = nullptr;
    TSListForm& PartsListForm();
    void ConnectPartsListHandlers();
    // Picks the sheets and shows the parts list of their components.
    void TB_SListClick();

    // ---- Printing (Form1Print.cpp).
    // The printer: the installed default, or a PDF file in the documents
    // folder when none is installed. Made on first use.
    TPrinterService& Printer();
    // The print preview, made on first use and kept (hidden, not freed,
    // between uses); the print command fills and shows it.
    TDruckVorschau& Vorschau();
    TDruckVorschau* DruckVorschau = nullptr;
    void ConnectPrintHandlers();
    // Ctrl+P: the preview over every sheet, the selected one shown, with
    // the main window hidden until it closes.
    void TB_PrintClick();
    // The preview's tab change: the sheet left takes the preview's
    // settings, the new one gives it its own.
    void PreviewTabsChange(int NewTab, bool& AllowChange);
    // Sheet OldIndex takes the preview's settings (when the preview shows
    // a tab) and sheet NewIndex gives its own to the preview; -1: none.
    void ExchangePrintSettings(int OldIndex, int NewIndex);
    // The preview's "apply to all pages": every sheet takes its settings.
    void ApplyPrintSettingsToAll(QObject* Sender);

    // ---- Component search, pin list and link list (Form1Suchen.cpp).
    // Made at start (main window only; nullptr in the component editor).
    TF_Suchen* F_Suchen = nullptr;
    TKontaktListeDlg* KontaktListeDlg = nullptr;
    TLinkListeDlg* LinkListeDlg = nullptr;
    void CreateSearchWindows();
    void FreeSearchWindows();
    void TB_SucheClick();
    void SearchComponents();
    void ShowFoundComponent();
    void FoundValueChange();
    // The sheet and component the search window's event row names; false,
    // after the not-present message, when either is gone.
    bool LocateFoundComponent(TEditor*& Sheet, TBauteil*& Component);
    void Kontaktlisteerstellen1Click();
    void Linklisteerstellen1Click();

    // ---- Help, about box, inscription fonts (Form1Help.cpp).
    void ConnectHelpHandlers();
    // F1: the table of contents of the help.
    void Inhalt1Click();
    // A window asks for help on Topic (its THelpRequestEvent or the shared
    // help handler): the topic's page of the help folder opens in the
    // browser; nothing without the folder, the map or the page.
    void WMHelpContext(int Topic);
    void Info1Click();
    void Beschriftung1Click();
    // The screen's colour depth; tests set ScreenDepthOverride.
    int ScreenBitsPerPixel() const;
    int ScreenDepthOverride = 0;

    // ---- Picture export (Form1Export.cpp).
    // The export options, made on first use and kept while the program
    // runs, so the choices stay.
    TExportDlg* ExportDlg = nullptr;
    TExportDlg& ExportDialog();
    void BitmapExport1Click();
    void ConnectExportHandlers();

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    // Form1Layout.cpp.
    void CreateControls();
    void CreateMenus();
    void CreateToolBars();
    void CreateLeftPanel();
    void CreateSheetArea();
    void CreateStatusLine();
    QAction* Item(QMenu* Menu, const char* Name, const QKeySequence& Shortcut = {});
    QMenu* SubMenu(QMenu* Parent, const char* Name);
    QToolButton* ToolButton(QToolBar* Bar, const char* Name, int Image);
    void Register(QObject* Control, const char* Name);
    void ConnectHandlers();
    void ConnectLibraryHandlers();
    // The German text of a control as the form gives it.
    static QString FormCaption(const char* Name);
    void SetCaption(QObject* Control, const QString& Text);

    // Form1Sheets.cpp: showing one sheet in the scroll box.
    void ShowSheet(TEditor* Sheet);
    void HideSheet(TEditor* Sheet);
    void MoveSheet(int From, int To);
    void KeepTabOffEdges(int NewTab);
    void StoreScrollPosition();
    // Asks where a new sheet goes: its index, or -1 when cancelled. Keeps
    // the current sheet's scroll position for the switch that follows.
    int AskInsertPosition();
    // Adds a sheet (new or copied) where the insert-position dialog says.
    void InsertSheet(bool Copy);

    // Form1Document.cpp.
    QByteArray DocumentFileBytes(bool IsLibrary, bool IsSingleSheet, bool IsForm);
    // Each read sheet becomes a new last sheet.
    void TakeOverSheets(std::vector<std::unique_ptr<TSheet>>& Read);

    // Form1Settings.cpp.
    void CreateTextDialogs();
    void ConnectSettingsHandlers();
    // The library panel's part of the settings (folders, active folder and
    // page, columns, hint mode, panel width).
    void ApplyBiboSettings(const TTavloSettings& S);
    void StoreBiboSettings(TTavloSettings& S) const;
    // The panel's width as read, until the window is shown.
    int FBiboWidth = 190;
    std::vector<QAction*> FMRUItems;

    // Form1ToolModes.cpp.
    void PressToolButton(Byte Mode);
    bool ClipboardUsable() const;

    // The sheet of the tab that was selected before a change: Qt's tab
    // strip reports a change after it happened, so the old sheet is kept
    // here (a pointer, so that moving and deleting tabs cannot make it
    // name another sheet).
    TEditor* FTabSheet = nullptr;
    // The sheet whose element the hint labels name: when it goes, so does
    // the hint.
    TEditor* FHintSheet = nullptr;
    // Set while the program itself changes the tabs.
    int FTabUpdate = 0;
    QHash<QString, QObject*> FControls;
    std::vector<QToolButton*> FModeButtons;

    // Form1Keys.cpp.
    QObject* FKeyFilter = nullptr;
    // The space key went up while a gesture ran: the tool comes back
    // when the gesture has ended.
    bool FSpaceReturnPending = false;
    void ReturnFromSpaceZoom();
    void CheckSpaceReturn();
    // The cursor set to its own position: a mouse move over the sheet.
    void RefreshSheetCursor();
    void WheelOverEditor(bool Up, TShiftState Shift, const QPoint& MousePos);
    void WheelZoom(bool Up, const QPoint& MousePos);
    void WheelEvent(QObject* Sender, const QPoint& Global, int Delta, TShiftState Shift);

    // Form1AutoSave.cpp: set while a backup is written.
    bool FAutoSaving = false;

    // Form1Print.cpp.
    std::unique_ptr<TPrinterService> FPrinter;
    std::unique_ptr<TPreviewOwner> FPreviewOwner;
    void TakePreviewSettings(TSheet& Sheet) const;
};

// "TAVLO60.MAP": the help folder's map of topics to pages.
QString HelpMapName();

// Invalidates the whole view of S and asks for its repaint.
void RepaintSheet(TEditor* S);

} // namespace tavlo
