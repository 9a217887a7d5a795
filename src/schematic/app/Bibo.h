#pragma once
// The library panel: a sheet editor that shows the components of one
// library page as a grid of cells. Its element list holds the page's
// components in display order and its sheet name is the page name. It
// paints, takes the mouse and takes drags its own way: a cell dragged onto
// a sheet places a copy there, a cell dragged onto another cell reorders
// the page.
//
// Coordinates: the panel is a widget as tall as its content inside the
// library scroll box; X, Y of its handlers and the row list are panel
// pixels. Each entry is drawn at a zoom of its own (pixels per world unit)
// and is kept in the page at its cell's place in world units.
#include "schematic/editor/Editor.h"
#include "shared/widgets/DragManager.h"

#include <QStringList>

#include <functional>
#include <vector>

class TBauteil;

namespace tavlo {

// The description of the entry under the mouse, in a small window without
// a frame and with a shadow.
class TDescriptionHint : public QWidget {
public:
    static constexpr int ShadowDepth = 4;
    TDescriptionHint();
    // The entry whose description is shown; -1 none.
    int Tag = -1;
    void ShowAt(const QPoint& Global, const QString& Text);
    void HideHint();
    const QString& Text() const { return FText; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QString FText;
};

class TBibo : public TEditor {
    Q_OBJECT
public:
    using TEndDragEvent = std::function<void(TBibo* Sender, QObject* Target, int X, int Y)>;

    static constexpr int MinColumns = 1;
    static constexpr int MaxColumns = 10;

    explicit TBibo(QWidget* Owner = nullptr);
    ~TBibo() override;

    // ---- State.
    // Per entry in list order: the panel y of the separator under its cell.
    std::vector<int> RowList;
    // The page file shown as item i of the page combo box.
    QStringList PageFiles;
    Byte HoverLock = 0;
    int DragStartIndex = -1;
    int DropIndex = -1;
    Byte DropMarkerShown = 0;
    int DropMarkerX = 0;
    int DropMarkerY = 0;
    // Set while the panel only computes its height: nothing is drawn.
    Byte LayoutBusy = 0;
    TDescriptionHint* HintWindow;

    // A drag that started in the panel ended, anywhere.
    TEndDragEvent OnEntryEndDrag;
    // The page's contents or order changed (the main window saves it).
    TNotifyEvent OnPageChanged;

    int ColumnCount() const { return FColumns; }
    // Kept within MinColumns..MaxColumns, whatever is asked.
    void SetColumnCount(int N);
    bool HintMode() const { return FHintMode; }
    void SetHintMode(bool On) { FHintMode = On; }

    // ---- The editor's slots.
    void Paint() override;
    void ShowSelectionFrame() override {}
    void ShowNodeHandles() override {}
    void HideDropMarker() override;
    // Only the zoom: each entry sets it while it is drawn, and the panel's
    // size follows its content, not a sheet.
    void SetZoom(float Z) override;

    // ---- Layout.
    // Lays the entries out anew and repaints the whole panel: after a
    // change of the entries, columns or hint mode (a plain update would
    // show the back buffer as it was).
    void Relayout();
    int CellWidth() const;
    int CellMargin() const;
    // The zoom that fits Entry into a W by H cell: 0.01 to 2.0 in steps of
    // 0.001.
    float EntryZoom(TElement* Entry, int W, int H);
    // Lays out and draws all entries; rebuilds the row list; the content
    // bottom minus twice the margin.
    int LayoutEntries(TCanvas& Canvas);
    // Places, scales and draws one entry in its cell; the cell bottom.
    int DrawEntry(TCanvas& Canvas, TElement* Entry, int Column, int Top);
    // A cell's caption: the font height and the lines, each at most 94 %
    // of the cell wide. The height is cw / 6 rounded, at most 24; a text
    // too wide for it shrinks one pixel at a time (as a character height,
    // negative), but not below MinCaptionHeight, where glyphs would lose
    // their strokes (a small cell's own height is not raised to it). What
    // does not fit then breaks into two lines at a space or after a
    // hyphen, the largest height first; else it ends in "…" at the
    // smallest height. Leaves Canvas's font set to the caption's.
    struct TCaption {
        int Height = 0;
        QStringList Lines;
    };
    static constexpr int MinCaptionHeight = 11;
    static TCaption FitCaption(TCanvas& Canvas, const QString& Text, int CellWidth);
    // Computes the content height and sets the panel's height (at least
    // the visible height of the scroll box).
    void UpdateHeight();
    int EntryIndexAt(int X, int Y) const;
    void RedrawEntry(int Index);

    // ---- The page.
    // The component of entry Index; nullptr for anything else.
    TBauteil* Entry(int Index) const;
    int EntryCount() const { return static_cast<int>(Elements.size()); }
    // The last highlighted entry, or nullptr.
    TBauteil* SelectedEntry() const;
    // Deletes every element that is not a component and numbers the rest 0.
    void RemoveNonComponents();
    void Clear();

    // ---- Popup commands (they end with the height, a repaint and
    // OnPageChanged unless nothing changed).
    void NewEntry();
    void EditEntry();
    void MoveEntryToTop();
    void MoveEntryToBottom();
    void DeleteEntry();
    void MoveEntryUp();
    void MoveEntryDown();

    // ---- Mouse and drags (panel pixels; Global for the popup and the drag).
    void MouseDown(Qt::MouseButton Button, int X, int Y, const QPoint& Global);
    void MouseMove(Qt::MouseButtons Held, int X, int Y);
    void MouseUp() {}
    void DblClick();
    void CMMouseLeave();
    void DragOver(QObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DoEndDrag(QObject* Target, int X, int Y);
    void ToggleDropMarker();
    // The description leaves the screen.
    void HideDescriptionHint();
    // Scrolls the box the panel lies in (panel pixels at its top).
    void ScrollTo(int Y);
    int ScrollY() const { return HostScrollY(); }
    // The visible height of the box the panel lies in.
    int VisibleHeight() const { return Host().ClientSize().height(); }

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    // The highlight moves to entry I (-1: none); changed entries are drawn
    // again and I becomes the drag start.
    void HighlightEntry(int I);
    void Changed();
    // Panel coordinates in MM_TEXT on the active canvas.
    void PanelMapping(TCanvas& Canvas);
    void SwapEntries(int A, int B);

    int FColumns = 3;
    bool FHintMode = true;
    // The list index of the entry DrawEntry draws (-1: not known).
    int FDrawIndex = -1;
};

} // namespace tavlo
