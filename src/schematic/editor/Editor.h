#pragma once
// The drawing surface of one schematic sheet. It owns the sheet's elements
// in painting order, its magnet lines, undo history and editing overlays,
// and holds the sheet settings the document stores. It is always as large
// as the sheet at the current zoom and lies inside a scroll box; it paints
// through a back buffer the size of the scroll box's visible area, so its
// device coordinates are pixels of that visible area.
#include "platform/Canvas.h"
#include "schematic/objects/Element.h"
#include "schematic/objects/Overlays.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMenu;

class TEditor : public QWidget {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TEditor* Sender)>;
    using TScrolledEvent = std::function<void(TEditor* Sender, bool Horz, bool Vert)>;
    using TStatusInfoEvent = std::function<void(TEditor* Sender, const QString& KX, const QString& KY,
                                                const QString& DX, const QString& DY, float Zoom, const TPoint& Pt)>;
    using THintTextEvent = std::function<void(TEditor* Sender, const QString& Ident, const QString& Value, TColor Color)>;
    using TElementNotifyEvent = std::function<void(TElement* Sender)>;

    // Sheet settings (stored with the sheet).
    AnsiString SheetName;   // string[30]
    int SheetWidth = 297;   // mm
    int SheetHeight = 210;  // mm
    Byte PaperFormat = 2;
    Byte Portrait = 0;
    int GridSize = 10;      // world units
    int ScrollPosX = 0;
    int ScrollPosY = 0;
    float Zoom = 0.2f;      // device pixels per world unit
    TElementList Elements;
    std::vector<std::unique_ptr<THilfsl_V>> VMagnetLines;
    std::vector<std::unique_ptr<THilfsl_H>> HMagnetLines;
    float OriginX = 0;
    float OriginY = 0;

    // Display settings (not stored).
    Byte GridVisible = 1;
    Byte PaperColorIndex = 0;
    Byte GridColorIndex = 1;

    // Print settings of this sheet (not stored in files).
    double PrintOffsetX = 0;
    double PrintOffsetY = 0;
    int PrintPercent = 100;
    Byte PrintPortrait = 0;
    Byte PrintFreeScale = 1;
    // Set while the sheet prints: the printer's canvas, scale and position.
    TCanvas* PrintCanvas = nullptr;
    double PrintScaleX = 1;
    double PrintScaleY = 1;
    TPoint PrintAt;
    TPoint PrintShift;

    // Owned overlays and references.
    std::unique_ptr<TSizer> Sizer;
    std::unique_ptr<TChanger> Changer;
    std::unique_ptr<TSelector> Selector;
    std::unique_ptr<TFadenkreuz> Crosshair;
    std::unique_ptr<TAnschluss_Marker> ConnectionMarkers;
    TRPos* RefMarker = nullptr;   // component editor only; not owned
    std::vector<std::unique_ptr<TMemoryStream>> UndoSnapshots;
    std::vector<std::unique_ptr<TMemoryStream>> RedoSnapshots;
    std::unique_ptr<TMemoryStream> ChangeSnapshot;
    int UndoDepth = 30;
    TStream* TransferStream = nullptr;   // the main window's library-drag stream; not owned
    QString* DocumentName = nullptr;
    QMenu* NodePopup = nullptr;

    // Editing state.
    Byte ToolMode = 0;
    Byte Busy = 0;
    Byte Creating = 0;
    Byte EditBackground = 0;
    Byte IsLibrary = 0;
    Byte PaintSuppressed = 0;
    Byte FrameShown = 0;
    Byte NodeHandlesShown = 0;
    Byte RefMarkerShown = 0;
    Byte RotateMode = 0;
    Byte RotationCentreFixed = 0;
    Byte MetafileMode = 0;
    Byte DropSnapping = 0;
    Byte NumberingOrder = 0;
    int NumberingBand = 100;
    Byte LabelGrabbed = 0;
    Byte TextFontPending = 1;
    Byte TextRectFontPending = 1;
    Byte DoubleClicked = 0;
    int DragVertex = -1;
    int DragHandle = -1;
    int DragVLine = -1;
    int DragHLine = -1;
    int DragSegment = -1;
    Byte EdgeHandle = 0;
    TElement* SegmentElement = nullptr;

    // Events (the main window sets them).
    TScrolledEvent OnScrolled;
    TNotifyEvent OnToolDone;
    TStatusInfoEvent OnStatusInfo;
    TNotifyEvent OnChange;
    TNotifyEvent OnCreatingChange;
    THintTextEvent OnHintText;
    TElementNotifyEvent OnElementNotify;
    TNotifyEvent OnComponentEdited;
    // The picture export sets its own mapping while MetafileMode or
    // ExportRender is set.
    std::function<void(TEditor* Sender, TCanvas& Canvas)> OnExportMapping;

    explicit TEditor(QWidget* Owner = nullptr);
    ~TEditor() override;

    virtual void PrepareCanvas();
    virtual void ShowSelectionFrame();
    virtual void ShowNodeHandles();
    virtual void HideDropMarker() {}

    // Paints paper, grid, elements and overlays into the back buffer.
    void Paint();
    void SetZoom(float Z);
    void ScreenToWorld(const TPoint& P, TFloatPoint& W) const;
    void WorldToScreen(const TFloatPoint& W, TPoint& P) const;
    void InvalidateElement(TElement* E);
    TElement* ElementAt(const TPoint& P);
    int ComputeSelectionFrame();
    void HideSelectionFrame();
    void HideNodeHandles();
    void DrawGrid(TCanvas& Canvas);
    // The element hooks.
    void ElementDrawn(TElement* Sender);
    void ElementTextChanged(TElement* Sender);
    // Installs both hooks in an element the sheet made or read.
    void InstallHooks(TElement* E);

    // The canvas of the back buffer (device units: pixels of the visible area).
    TCanvas& Canvas();
    // The canvas PrepareCanvas applies to: the printer's while printing.
    TCanvas& ActiveCanvas();
    // Position of the sheet in its host (not positive when scrolled).
    int SheetLeft() const;
    int SheetTop() const;
    // The host's scroll position and visible size.
    int HostScrollX() const { return -SheetLeft(); }
    int HostScrollY() const { return -SheetTop(); }
    QSize HostClientSize() const;
    // Marks a device rectangle for repainting (without erasing) and shows
    // the result.
    void InvalidateDeviceRect(const TRect& R);
    void InvalidateDeviceRegion(const TRegion& R);
    // Repaints what is pending into the buffer at once.
    void UpdateNow();
    // Shows the buffer on the screen (after inverting figures were drawn).
    void FlushDeviceRect(const TRect& R);
    const QImage& BackBuffer() const { return FBuffer; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void EnsureBuffer();
    void RenderPending();
    QWidget* Host() const;

    QImage FBuffer;
    std::unique_ptr<TPainterCanvas> FCanvas;
    QPoint FBufferOrigin;   // sheet position the buffer was rendered for
    QRegion FPending;       // device areas to repaint into the buffer
};
