#pragma once
// The drawing surface of one schematic sheet: the sheet model (TSheet:
// elements, magnet lines, undo, overlays, settings, painting and hit
// tests) shown by a widget. The widget is as large as the sheet at the
// current zoom and lies inside a scroll box; it paints through a back
// buffer the size of the scroll box's visible area, so its device
// coordinates are pixels of that visible area.
//
// Only a shown editor holds a back buffer. An editor that is not shown (the
// other sheets of a document) answers hit tests, bounds and measuring on
// the sheet's measuring canvas, and its drawing goes nowhere.
//
// Inverting feedback figures (rubber bands, drag images, crosshair,
// markers) are drawn with DrawFigure: the first draw shows a figure, the
// next draw with the same key erases it, also when areas were repainted in
// between. EraseFigures removes them all (before a dialog, a zoom, a tool
// change); scrolling and hiding the view do it too, and clear the figures'
// shown flags.
#include "schematic/sheet/Sheet.h"
#include "shared/widgets/BackBuffer.h"
#include "shared/widgets/ViewHost.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;

class TEditor : public QWidget, public TSheet {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TEditor* Sender)>;
    using TScrolledEvent = std::function<void(TEditor* Sender, bool Horz, bool Vert)>;
    using TStatusInfoEvent = std::function<void(TEditor* Sender, const QString& KX, const QString& KY,
                                                const QString& DX, const QString& DY, float Zoom, const TPoint& Pt)>;
    using THintTextEvent = std::function<void(TEditor* Sender, const QString& Ident, const QString& Value, TColor Color)>;

    // The sheet's context menu and the vertex menu (the main window's).
    QMenu* PopupMenu = nullptr;
    QMenu* NodePopup = nullptr;

    // Events of the view (the main window sets them); OnChange and
    // OnElementNotify are the sheet's.
    TScrolledEvent OnScrolled;
    TNotifyEvent OnToolDone;
    TStatusInfoEvent OnStatusInfo;
    TNotifyEvent OnCreatingChange;
    THintTextEvent OnHintText;
    TNotifyEvent OnComponentEdited;

    explicit TEditor(QWidget* Owner = nullptr);
    ~TEditor() override;

    // The window that shows the editor: by default its own widget in the
    // scroll box; tests put a host of their own (not owned; nullptr
    // returns to the widget's).
    void SetHost(TViewHost* Host);
    TViewHost& Host() const { return *FHost; }

    // The sheet's hooks into the view.
    TCanvas& ActiveCanvas() override;
    TCanvas& Canvas() override;
    TPoint SheetOrigin() const override;
    TSize ClientSize() const override;
    void InvalidateDeviceRegion(const TRegion& R) override;
    void UpdateNow() override;
    void FlushDeviceRect(const TRect& R) override;
    void SheetContentReplaced() override;
    // Sets the zoom and the size of the paint box, and reports the zoom.
    void SetZoom(float Z) override;

    // Feedback figures (see above). Draw gets the view's canvas with the
    // sheet's mapping applied; Shown, when given, follows the figure.
    void DrawFigure(const void* Key, const std::function<void(TCanvas&)>& Draw, Byte* Shown = nullptr);
    bool FigureShown(const void* Key) const { return FView.FigureShown(Key); }
    void EraseFigures() { FView.EraseFigures(); }
    // The crosshair as a figure: drawn (or erased) at its point.
    void DrawCrosshair();

    // ---- Zoom, scrolling and the tool mode (EditorZoom.cpp).
    // Applies ToolMode to the cursor and the crosshair.
    void ApplyToolMode();
    // Scrolls so that the world point P is in the middle of the view.
    void ScrollToPoint(const TFloatPoint& P);
    // Zooms so that the world rectangle fits the view, and centres it.
    void ZoomToRect(const TFloatRect& R);
    // Fits the whole sheet, as if the view had no scroll bars.
    void ZoomToSheet();
    void EraseDragFeedback() override { EraseFigures(); }

    // The buffer as shown (pending repaints done); null when not shown.
    const QImage& BackBuffer();
    bool HasBackBuffer() const { return FView.Allocated(); }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    // The buffer placed for the visible area, when the view is shown.
    bool PlaceBuffer();

    TBackBuffer FView;
    TWidgetViewHost FOwnHost;
    TViewHost* FHost;
};
