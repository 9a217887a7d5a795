#pragma once
// The print dialog of a board: which layers and special layers, in which
// colours, mirrored, negative, with targets, outline and templates, at true
// or free scale, repeated as tiles; a live preview of the printable area of
// the page on which the board is dragged into place.
//
// Created at program start and kept while the program runs, so that its
// values carry over from one use to the next; the print command hands in
// the board, its objects, the ground-plane flags and the templates anew.
// The same renderer draws the preview, the printed page and the clipboard
// picture.
#include "layout/board/LayoutDocument.h"
#include "platform/Printer.h"

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRectF>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolButton;
class QWidget;

namespace mobrik {

class TKachel_Dlg;
class TKorrekturDlg;

// Where the page, the printable area and the rulers sit in the preview panel.
struct TPreviewLayout {
    bool Valid = false;                // false: the panel is too small for the page
    int PageWidthMM = 0, PageHeightMM = 0;
    int PrintableWidthMM = 0, PrintableHeightMM = 0;
    double F = 0;                      // mm per preview pixel
    QRect Page;                        // SH_Blatt
    QRect PaintBox;                    // the printable area, PaintBox1
};
// The page fitted into a panel of that size, less 40 pixels each way.
TPreviewLayout LayoutPreview(const TPrinterMetrics& M, QSize Panel);

// The printer mapping: one board unit prints as H / Scale hundredths of a
// millimetre across and V / Scale down; mirrored negates the x extent.
void SetPrintMapping(TCanvas& C, int DpiX, int DpiY, double Scale, double H, double V, bool Mirror);

// The tiles as the printer mapping puts them on the page, in printer
// pixels from the printable area's top left corner: Position is the board
// point at that corner, Group the size of all tiles with their distances
// (board units). Mirrored or not, they cover the same place.
QRectF PrintedTiles(int DpiX, int DpiY, double Scale, double H, double V, TPoint Position, QSizeF Group);

class TPrint_Dlg : public QDialog {
    Q_OBJECT
public:
    explicit TPrint_Dlg(QWidget* Parent = nullptr);
    ~TPrint_Dlg() override;
    static constexpr int HelpTopic = 30000;

    // The services the dialog works with; set by the program.
    TLayoutDocument* Doc = nullptr;
    TPrinterService* Printer = nullptr;
    TKorrekturDlg* KorrekturDlg = nullptr;
    TKachel_Dlg* Kachel_Dlg = nullptr;
    QString ColorsFile;                // COLORS.DAT in the program folder

    // ---- controls
    QWidget *P_Left = nullptr, *P_Preview = nullptr;
    QGroupBox *GroupBox1, *GroupBox4, *GroupBox2, *GroupBox3;
    QCheckBox *CB_K1, *CB_B1, *CB_K2, *CB_B2;
    QFrame *P_K1, *P_B1, *P_K2, *P_B2;
    QCheckBox *CB_Loetstop1, *CB_Loetstop2, *CB_Bohrplan1, *CB_Bohrplan2;
    QFrame *P_Loetstop1, *P_Loetstop2, *P_Bohrplan1, *P_Bohrplan2;
    QPushButton* B_Options;
    QCheckBox *Spiegeln, *Passkreuze, *Rahmen, *CB_Vorlage, *CB_Negativ;
    QRadioButton *S_1zu1, *S_Frei;
    QScrollBar* S_Wert;
    QLabel* L_Scale;
    QPushButton *B_Zentrieren, *B_Clipboard, *KachelBtn, *KorrekturBtn, *SetupBtn, *OKBtn, *CancelBtn;
    QToolButton* SB_Help;
    QFrame *SH_Blatt, *SH_Shadow, *SH_HRuler, *SH_VRuler;
    QWidget *PaintBox1, *PB_HRuler, *PB_VRuler;

    // ---- fields
    QPoint DragStart, DragPoint;
    std::uint8_t Dragging = 0;
    int PrintableWidth = 0, PrintableHeight = 0;   // mm
    int TilesX = 1, TilesY = 1;
    int TileDistance = 0;                          // 1/100 mm
    int DrillTextHeight = 100;                     // 1/100 mm
    std::uint8_t MaskPads = 1, MaskSmdPads = 1;
    TObjektList* Objects = nullptr;
    double Scale = 1.0;
    int BoardWidth = 0, BoardHeight = 0;
    int PosX = -100, PosY = 100;
    TSize PreviewWindowExt;
    TPoint TileOrigin;
    std::uint8_t GroundPlane1 = 0, GroundPlane2 = 0;
    const QImage* Template1 = nullptr;
    const QImage* Template2 = nullptr;
    // The template dialog's placement of each side (dpi, offsets in 0.1 mm).
    int TemplateDpi[2] = {600, 600};
    int TemplateOffsetX[2] = {0, 0}, TemplateOffsetY[2] = {0, 0};
    TPreviewLayout Layout;

    void FormCreate();
    void SetEnglishTexts();
    void SchriftartAnpassen(int ScreenDpi);
    void UpdatePreview();
    void PaintBox1Paint(TCanvas& C);
    void RenderBoard(TCanvas& C, TObjektList& List);
    void S1Click();
    void S_WertChange();
    void SetupClick();
    void OnFarbeClick(QFrame* Panel);
    void PaintBox1MouseDown(QPoint P);
    void PaintBox1MouseMove(QPoint P, bool LeftDown);
    void PaintBox1MouseUp();
    void KorrekturBtnClick();
    void KachelBtnClick();
    void B_ZentrierenClick();
    void B_OptionsClick();
    void B_ClipboardClick();
    void PB_HRulerPaint(TCanvas& C);
    void PB_VRulerPaint(TCanvas& C);
    void SB_HelpClick();
    void MoveRulerMarks(QPoint P);

    // The picture the clipboard gets: 300 dpi at true size, first tile only.
    QImage ClipboardPicture();
    // Prints on the printer with the dialog's settings; a job that cannot
    // start or finish is reported. True when it was printed.
    bool PrintBoard();
    // Whether all tiles lie within the printable area of the page.
    bool PrintFitsPage();
    // "Drucken": a print that does not fit its page is said first, and the
    // user may go back to the dialog.
    void OKBtnClick();
    // The calibration factors, 1.0 without the calibration dialog.
    double FactorH() const;
    double FactorV() const;

    static TColor PanelColor(const QFrame* Panel);
    static void SetPanelColor(QFrame* Panel, TColor Colour);

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void DrawTarget(TCanvas& C, int X, int Y);
    void DrawTargets(TCanvas& C);
    void DrawOutline(TCanvas& C);
    void DrawTemplates(TCanvas& C);
    void DrawLayer(TCanvas& C, TObjektList& List, int Layer);
    void DrawSolderMask(TCanvas& C, TObjektList& List, int Layer);
    void DrawDrillPlan(TCanvas& C, TObjektList& List, int Layer);
    bool Mirrored() const;
    void UpdateTileOrigin();
    TPoint TileOriginAt(int X, int Y) const;
};

} // namespace mobrik
