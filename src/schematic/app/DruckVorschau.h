#pragma once
// The print preview: one sheet at a time on a picture of the current
// printer's paper. The user places the drawing (drag, centre, fit),
// chooses 1:1 or a free percentage and the orientation, changes the
// printer and prints the current sheet, all sheets or a chosen set. The
// preview draws no sheet itself: OnPrint (the shown sheet's PrintTo) draws
// it on the page view and on the printer.
//
// The owner (the main window) keeps one preview, hidden between uses. It
// fills Tabs through SetTabCaptions, answers OnTabsChange by exchanging the
// per-sheet settings (OnPrint, the offsets, scale, orientation,
// PictureBounds, DocPortrait), sets OnApplyToAll and the page picker, and
// gives the printer and the document's name through TPreviewOwner.
//
// The page view is one canvas over P_Seite's pixels through a back
// buffer; the paper, its shadow, the frame marker and the printable page
// PB_Seite are rectangles on it (child widgets that hold their bounds; the
// page takes the mouse).
#include "platform/Canvas.h"
#include "platform/Printer.h"
#include "schematic/app/BiboDialogs.h"
#include "schematic/app/PreviewRules.h"
#include "schematic/sheet/Sheet.h"
#include "shared/widgets/BackBuffer.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QToolButton;
class TTabSet;

namespace tavlo {

class TAutoNumDlg;
class TDruckVorschau;

constexpr int HelpTopicPrintPreview = 5800;

// What the preview needs of the window that owns it.
class TPreviewOwner {
public:
    virtual ~TPreviewOwner() = default;
    virtual TPrinterService& Printer() = 0;
    // The document's file name for the print job's title.
    virtual QString DocumentFileName() const = 0;
};

// A rectangle of the page view that holds bounds and nothing else (the
// shapes and the frame); the page view paints them.
class TPreviewBox : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewBox(QWidget* Parent, bool TakesMouse = false);
    std::function<void(QMouseEvent*)> OnMouseDown, OnMouseMove, OnMouseUp;

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
};

// P_Seite: the page view's pixels.
class TPreviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewPanel(QWidget* Parent);
    ~TPreviewPanel() override;
    TBackBuffer::TPaintEvent OnPaint;
    std::function<void()> OnResize;
    // The buffer fitted to the panel; false while it is not shown.
    bool PlaceBuffer();
    // Paints everything now and shows it.
    void Repaint();
    // The pixels as shown (null while not shown).
    const QImage& Image();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    TBackBuffer FView;
};

class TDruckVorschau : public QDialog, public TPrintPaper {
    Q_OBJECT
public:
    using TPrintEvent = std::function<void(TCanvas& Canvas, const TPoint& At, float ScaleX, float ScaleY,
                                           const TPoint& Shift, bool ShowPaper, bool Preview, TPrintPaper* Paper)>;
    using TTabsChangeEvent = std::function<void(TDruckVorschau* Sender, int NewTab, bool& AllowChange)>;

    explicit TDruckVorschau(TPreviewOwner& Owner, QWidget* Parent = nullptr);
    ~TDruckVorschau() override;

    // ---- Controls.
    QWidget* Panel1;
    QPushButton* B_Setup;
    QPushButton* B_Print;
    QPushButton* B_Close;
    QGroupBox* GroupBox1;
    QRadioButton* RB_1zu1;
    QRadioButton* RB_Frei;
    QSlider* TB_Prozent;
    QSpinBox* SE_Prozent;
    QLabel* Label1;
    QPushButton* B_Zentrieren;
    QPushButton* B_Anpassen;
    QGroupBox* GroupBox2;
    QRadioButton* RB_Hoch;
    QRadioButton* RB_Quer;
    QGroupBox* GroupBox3;
    QRadioButton* RB_Aktuell;
    QRadioButton* RB_All;
    QRadioButton* RB_Auswahl;
    QLineEdit* E_Auswahl;
    QPushButton* B_Auswahl;
    QPushButton* B_AllPages;
    QCheckBox* cb_Blattanzeigen;
    QWidget* Panel2;
    TPreviewPanel* P_Seite;
    TPreviewBox* SH_Shadow;
    TPreviewBox* SH_Papier;
    TPreviewBox* PB_Rahmen;
    TPreviewBox* PB_Seite;
    QToolButton* SpeedButton1;
    TTabSet* Tabs;

    // ---- Fields.
    int DpiX = 0, DpiY = 0;
    int PrintableWidth = 0, PrintableHeight = 0;
    int PhysicalWidth = 0, PhysicalHeight = 0;
    double PageAspect = 1;
    bool MetricsValid = false;
    TPrintEvent OnPrint;
    bool PreviewDragging = false;
    TPoint DragPoint;
    double LeftMarginDivisor = 0, RightMarginDivisor = 0, TopMarginDivisor = 0, BottomMarginDivisor = 0;
    bool PreviewPrinting = false;
    std::function<void(QObject* Sender)> OnApplyToAll;
    double PreviewOffsetX = 0, PreviewOffsetY = 0;
    TFloatRect PictureBounds;
    bool DocPortrait = false;
    double PreviewScaleX = 0, PreviewScaleY = 0;
    // The page picker for a selection print; not owned, none without one.
    TAutoNumDlg* PagePicker = nullptr;
    // Before the shown tab changes (by a click or from code): the owner
    // switches OnPrint and the sheet's settings. TabIndex() is still the
    // sheet being left.
    TTabsChangeEvent OnTabsChange;

    // ---- Tabs.
    // Replaces the tabs (one per sheet); none is shown until SelectTab.
    void SetTabCaptions(const QStringList& Captions);
    // The tab whose sheet the preview shows (-1: none).
    int TabIndex() const { return FShownTab; }
    int TabCount() const;
    // Selects a tab as a click does: OnTabsChange first.
    void SelectTab(int Index);

    // ---- Operations.
    void FormCreate();
    void FormActivate();
    void CheckOrientation();
    void ReadPrinterMetrics();
    void LayoutPage();
    void PB_RahmenPaint();
    void PaintPage();
    // Returns false when the printer refused the document (the user has
    // been told).
    bool PrintPage(bool ToPrinter);

    // ---- Handlers.
    void P_SeiteResize();
    void PB_SeiteMouseDown(int X, int Y);
    void PB_SeiteMouseMove(int X, int Y);
    void PB_SeiteMouseUp(int X, int Y);
    void RB_1zu1Click();
    void RB_FreiClick();
    void TB_ProzentChange();
    void SE_ProzentChange();
    void SE_ProzentAfterExit();
    void B_ZentrierenClick();
    void B_AnpassenClick();
    void RB_HochClick();
    void RB_QuerClick();
    void CB_BlattAnzeigenClick();
    void RB_AktuellClick();
    void RB_AuswahlClick();
    void B_AuswahlClick();
    void B_PrintClick();
    void B_SetupClick();
    void B_AllPagesClick();
    void SpeedButton1Click();

    // ---- TPrintPaper: what PrintTo paints round the page view.
    TRect PageRect() const override;
    TRect PaperRect() const override;
    void PaintFrame() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void SetLanguageCaptions();
    // Paints the page view: panel, shadow, paper, frame and the page.
    void PaintPanel(TCanvas& Canvas);
    void ComputePageScales();
    // Scales the scales by the percentage when the scale is free.
    void ApplyFreeScale();
    // The printer metrics as the fields hold them.
    TPreviewMetrics Metrics() const;
    // Tells the user that the printer (or file) refused the document.
    void ShowPrintFailure(TPrinterService& Printer);
    bool PrintSheets(const std::vector<int>& Tabs, bool ReturnToShown);
    void TabBarChanged(int Index);

    TPreviewOwner& FOwner;
    int FShownTab = -1;
    // The canvas of the page view while it paints (PB_Seite's canvas).
    TCanvas* FPageCanvas = nullptr;
    bool FTabsUpdating = false;
};

} // namespace tavlo
