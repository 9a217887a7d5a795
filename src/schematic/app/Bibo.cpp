/*
 * Shows a library page as cells in one or more columns, each entry scaled to its cell, and handles
 * hovering, dragging, reordering and editing. LayoutEntries takes the entries through DrawEntry
 * and records in RowList where each cell ends; hit testing, single redraws, hints and the drop
 * marker read that list, so changes to Elements are followed by Relayout. With LayoutBusy set the
 * same walk measures without painting. Highlighted marks the entry under the mouse, on which the
 * edit, move and delete commands act, while the element selection is set just for the moment an
 * inherited operation needs it. Commands that change the page report it through OnPageChanged.
 */
#include "schematic/app/Bibo.h"

#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "platform/Numerics.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementList.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/sheet/DocumentFile.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavlo {

namespace {

QString DeleteEntryQuestion()
{
    switch (Language) {
    case 1: return QStringLiteral("Delete component from the library?");
    case 2: return QStringLiteral("Effacer composant de la librairie ?");
    default: return QStringLiteral("Soll das Bauteil aus der Bibliothek gelöscht werden?");
    }
}

// Empty for a null pointer and for an element that is not a component, as dynamic_cast gives null
// for both.
QString Description(const TElement* E)
{
    const auto* k = dynamic_cast<const TBauteil*>(E);
    return k ? AnsiToQString(k->Description) : QString();
}

} // namespace

// ---------------------------------------------------------------- hint window

TDescriptionHint::TDescriptionHint() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("BiboHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TDescriptionHint::ShowAt(const QPoint& Global, const QString& Text)
{
    FText = Text;
    const QFontMetrics m(font());
    const QSize box(m.horizontalAdvance(Text) + 8, m.height() + 4);
    resize(box.width() + ShadowDepth, box.height() + ShadowDepth);
    // The box and its shadow, nothing of the corners between them.
    setMask(QRegion(0, 0, box.width(), box.height()) +
            QRegion(ShadowDepth, ShadowDepth, box.width(), box.height()));
    move(Global);
    show();
    update();
}

void TDescriptionHint::HideHint()
{
    hide();
    // -1 stands for no entry. MouseMove compares the entry under the mouse with this tag to decide
    // whether the hint has to change.
    Tag = -1;
}

void TDescriptionHint::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect box(0, 0, width() - ShadowDepth, height() - ShadowDepth);
    p.fillRect(box.translated(ShadowDepth, ShadowDepth), QColor(0x80, 0x80, 0x80));
    p.fillRect(box, QColor(0xFF, 0xFF, 0xE1));
    p.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle given,
    // hence one less in each direction.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.drawText(box, Qt::AlignCenter, FText);
}

// ---------------------------------------------------------------- panel

TBibo::TBibo(QWidget* Owner) : TEditor(Owner)
{
    setObjectName(QStringLiteral("LibraryPanel"));
    IsLibrary = 1;
    SetZoom(1.0f);
    FColumns = 3;
    FHintMode = true;
    HintWindow = new TDescriptionHint;
    setMouseTracking(true);
    resize(Owner ? Owner->width() : 100, Owner ? Owner->height() : 100);
}

TBibo::~TBibo()
{
    // The drag's callback holds this panel's pointer, so a drag still running is cancelled before
    // the panel goes. The hint window has no parent and must be deleted by hand.
    if (TDragManager::Instance().Source() == this) TDragManager::Instance().Cancel();
    delete HintWindow;
}

void TBibo::SetZoom(float Z) { TSheet::SetZoom(Z); }

void TBibo::SetColumnCount(int N) { FColumns = std::clamp(N, MinColumns, MaxColumns); }

int TBibo::CellWidth() const { return width() / FColumns; }

int TBibo::CellMargin() const { return (width() / FColumns) / 10; }

// Null for an index out of range and also for an element that is not a component, so callers check
// the result even inside a loop over all indices.
TBauteil* TBibo::Entry(int Index) const
{
    if (Index < 0 || Index >= EntryCount()) return nullptr;
    return dynamic_cast<TBauteil*>(Elements[static_cast<size_t>(Index)].get());
}

TBauteil* TBibo::SelectedEntry() const
{
    for (int i = EntryCount() - 1; i >= 0; --i)
        if (TBauteil* k = Entry(i); k && k->Highlighted) return k;
    return nullptr;
}

// Switches to panel pixels with the origin at the sheet's corner, for frames, captions and lines.
// PrepareCanvas sets up the mapping for the elements, so this has to be called again after it
// before anything is drawn in pixels.
void TBibo::PanelMapping(TCanvas& Canvas)
{
    Canvas.SetMapMode(MM_TEXT);
    Canvas.SetWindowOrgEx(0, 0);
    Canvas.SetViewportOrgEx(SheetLeft(), SheetTop());
}

float TBibo::EntryZoom(TElement* Entry, int W, int H)
{
    PrepareCanvas();
    TFloatRect b;
    Entry->GetBounds(ActiveCanvas(), b);
    // Entries narrower or flatter than one unit are scaled as one unit.
    double w = static_cast<double>(b.X2) - b.X1;
    double h = static_cast<double>(b.Y2) - b.Y1;
    // Written as a negated comparison so that a NaN from odd bounds also becomes 1.
    if (!(w >= 1)) w = 1;
    if (!(h >= 1)) h = 1;
    const int g = CellMargin();
    const double zx = (W - 2 * g) / w;
    const double zy = (H - 2 * g) / h;
    // The smaller factor makes both directions fit. A 100-pixel cell with margins of 10 leaves 80:
    // an entry of 400 x 200 gives 0.2 and 0.4, so 0.2 is taken. The result is limited to 0.01 up
    // to 2 and rounded to thousandths.
    double z = zx < zy ? zx : zy;
    if (!(z <= 2.0)) z = 2.0;
    z = std::nearbyint(z * 1000) / 1000;
    if (z < 0.01) z = 0.01;
    return static_cast<float>(z);
}

// Tries one line at falling heights, then two lines at the same heights, and at last cuts the
// text. The height returned may be negative, so callers take its absolute value for sizes.
TBibo::TCaption TBibo::FitCaption(TCanvas& Canvas, const QString& Text, int CellWidth)
{
    Canvas.Font.Name = QStringLiteral("ARIAL");
    Canvas.Font.Style = 0;
    Canvas.Font.Color = 0xFF0000;
    const double room = 0.94 * CellWidth;
    const auto fits = [&](const QString& Line) { return Canvas.TextWidth(Line) <= room; };
    // A sixth of the cell width, at most 24: a cell of 100 gives 17, and the heights tried are
    // then 17, -16, -15 and so on. If the cell's own height is not above the least one, it is the
    // only one tried.
    const int full = std::min(24, Round(CellWidth / 6.0));
    const int least = std::min(std::abs(full), MinCaptionHeight);
    // The heights to try, largest first: the cell's own, then one pixel
    // smaller each (character heights) down to the readable least.
    std::vector<int> heights{full};
    for (int h = std::abs(full) - 1; h >= least; --h) heights.push_back(-h);

    for (int h : heights) {
        Canvas.Font.Height = h;
        if (fits(Text)) return {h, {Text}};
    }

    // Two lines: the break whose wider line is narrowest.
    std::vector<std::pair<QString, QString>> breaks;
    // A space at the break is dropped, a hyphen stays on the first line: "Op-Amp dual" can break
    // into "Op-" and "Amp dual" or into "Op-Amp" and "dual".
    for (int i = 1; i + 1 < Text.size(); ++i) {
        if (Text[i] == QLatin1Char(' ')) breaks.emplace_back(Text.left(i).trimmed(), Text.mid(i + 1).trimmed());
        else if (Text[i] == QLatin1Char('-')) breaks.emplace_back(Text.left(i + 1), Text.mid(i + 1).trimmed());
    }
    for (int h : heights) {
        Canvas.Font.Height = h;
        int best = -1, bestWidth = 0;
        for (size_t b = 0; b < breaks.size(); ++b) {
            const auto& [first, second] = breaks[b];
            if (first.isEmpty() || second.isEmpty() || !fits(first) || !fits(second)) continue;
            const int w = std::max(Canvas.TextWidth(first), Canvas.TextWidth(second));
            if (best < 0 || w < bestWidth) {
                best = static_cast<int>(b);
                bestWidth = w;
            }
        }
        // The first height with a fitting break ends the search, so larger letters win over a
        // better balanced break at a smaller height.
        if (best >= 0) return {h, {breaks[static_cast<size_t>(best)].first, breaks[static_cast<size_t>(best)].second}};
    }

    // One line cut short at the least height.
    const QString ellipsis(QChar(0x2026));
    QString cut = Text;
    while (!cut.isEmpty() && !fits(cut.trimmed() + ellipsis)) cut.chop(1);
    // The font still has the last height tried, the least one, and that is what is returned. If
    // not even one letter fits, the ellipsis stands alone.
    return {Canvas.Font.Height, {cut.trimmed() + ellipsis}};
}

// Places one entry in its cell, draws it if it is in view and returns the cell's bottom in panel
// pixels, also when nothing was drawn. It changes the zoom and may move the entry itself, so it is
// more than a paint routine even in a measuring run.
int TBibo::DrawEntry(TCanvas& Canvas, TElement* Entry, int Column, int Top)
{
    // Needed for the bounds taken from here on; both ways out of the method set it back to 0.
    ControlPointBounds = 1;
    const int n = FColumns;
    const int cw = CellWidth();
    const int g = CellMargin();
    const float zoom = EntryZoom(Entry, cw, cw);
    SetZoom(zoom);
    PrepareCanvas();
    TFloatRect b;
    Entry->GetBounds(Canvas, b);

    // The entry is kept at its cell's place in world units; a shift of up
    // to one millimetre is let be.
    const double span = (cw - 2.0 * g) / zoom;
    const double ox = (span - (static_cast<double>(b.X2) - b.X1)) / 2;
    double oy = n >= 2 ? (span - (static_cast<double>(b.Y2) - b.Y1)) / 2 : 0;
    if (FHintMode) oy += g / static_cast<double>(zoom);
    const double dx = g / static_cast<double>(zoom) - b.X1 + ox + (static_cast<double>(cw) * Column) / zoom;
    const double dy = Top / static_cast<double>(zoom) - b.Y1 + oy;
    if (std::abs(dx) > 10 || std::abs(dy) > 10) {
        // This changes the stored coordinates. The bounds must be read again after it, since the
        // bottom and the visibility test are computed from them.
        Entry->MoveBy(TFloatPoint(static_cast<float>(dx), static_cast<float>(dy)));
        PrepareCanvas();
        Entry->GetBounds(Canvas, b);
    }

    PanelMapping(Canvas);
    // In columns the cell's height does not depend on the caption: it is
    // taken and fitted only for a cell that is drawn.
    QString text;
    bool caption = false;
    TCaption fitted;
    if (n < 2) {
        text = Description(Entry);
        caption = !text.isEmpty() && !FHintMode;
        if (caption) fitted = FitCaption(Canvas, text, cw);
    }
    int fontHeight = fitted.Height;
    int lines = static_cast<int>(fitted.Lines.size());

    int bottom;
    if (n >= 2) {
        bottom = Top + cw;
    } else {
        bottom = Round(static_cast<double>(b.Y2) * zoom);
        if (caption) bottom = SatAdd(bottom, SatAdd(SatMul(std::abs(fontHeight), lines), g));
    }

    const TRect clip = Canvas.GetClipBox();
    const int t = Round(static_cast<double>(b.Y1) * zoom);
    const int u = Round(static_cast<double>(b.Y2) * zoom);
    const int lo = SatSub(clip.Top, cw);
    const int hi = SatAdd(clip.Bottom, cw);
    // The painted area is widened by one cell width above and below. An entry counts as visible if
    // its top or bottom lies in that range or if it spans the whole of it; with an area of 0 to
    // 600 and cells of 100 the range is -100 to 700.
    const bool visible = (lo <= u && u <= hi) || (lo <= t && t <= hi) || (t <= lo && hi <= u);
    if (!visible || LayoutBusy) {
        ControlPointBounds = 0;
        return bottom;
    }
    if (n >= 2) {
        text = Description(Entry);
        caption = !text.isEmpty() && !FHintMode;
        if (caption) fitted = FitCaption(Canvas, text, cw);
        fontHeight = fitted.Height;
        lines = static_cast<int>(fitted.Lines.size());
    }

    // The cell.
    const auto* k = dynamic_cast<const TBauteil*>(Entry);
    Canvas.Pen.Style = psClear;
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Bitmap = QImage();
    Canvas.Brush.Color = PaletteIndex(k && k->Highlighted ? 3 : 2);
    // Together with the line for y1 this starts the fill 2 pixels below the dividing line above,
    // or 1 pixel below the panel's top in the first row. In hint mode Top contains no margin, so g
    // is taken out again here.
    int f = FDrawIndex >= 0 && FDrawIndex < n ? 1 : 0;
    if (FHintMode) f -= g;
    const int x1 = Column * cw + 1 + (Column > 0 ? 1 : 0);
    const int x2 = (Column + 1) * cw;
    const int y1 = Top - g + 2 - f;
    // The same margin rule as for the dividing line in LayoutEntries; the two have to change
    // together or the fill and the line no longer meet.
    const int y2 = bottom + (!FHintMode || n == 1 ? g : 0);
    Canvas.Rectangle(x1, y1, x2, y2);
    Canvas.Pen.Style = psSolid;

    if (caption && std::abs(fontHeight) > 3) {
        Canvas.Brush.Style = bsClear;
        Canvas.SetBkMode(TRANSPARENT);
        // The last line where a one-line caption sits, the first above it.
        for (int i = 0; i < lines; ++i) {
            const QString& line = fitted.Lines[i];
            const TSize ext = Canvas.TextExtent(line);
            Canvas.TextOut(Column * cw + cw / 2 - ext.cx / 2, bottom - (lines - i) * ext.cy + g / 2, line);
        }
        Canvas.Brush.Style = bsSolid;
    }

    PrepareCanvas();
    const double sx = DrawScaleX;
    const double sy = DrawScaleY;
    // The entry is drawn at its own zoom, and the former scales are put back because the next
    // entry has another one.
    DrawScaleX = DrawScaleY = zoom;
    Entry->Draw(Canvas);
    DrawScaleX = sx;
    DrawScaleY = sy;
    PanelMapping(Canvas);
    ControlPointBounds = 0;
    return bottom;
}

// Goes through the entries row by row and rebuilds RowList, in which item i is the height of the
// line below entry i. Without LayoutBusy it also draws entries and lines.
int TBibo::LayoutEntries(TCanvas& Canvas)
{
    RowList.clear();
    const int n = FColumns;
    const int cw = CellWidth();
    const int g = CellMargin();
    int column = 0;
    int v = 0;
    const int count = EntryCount();
    RowList.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A cell begins at the line below the entry one row up: with three columns entry 4 starts
        // at item 1 of the list. Entries of the first row start at 0.
        int top = i < n ? 0 : RowList[static_cast<size_t>(i - n)];
        if (!FHintMode) top = SatAdd(top, g);
        FDrawIndex = i;
        const int bottom = DrawEntry(Canvas, Elements[static_cast<size_t>(i)].get(), column, top);
        FDrawIndex = -1;
        v = SatAdd(bottom, !FHintMode || n == 1 ? g : 0);
        if (!LayoutBusy) {
            PanelMapping(Canvas);
            // A line outside the area being painted sets no pixel: a long
            // page is not walked through the pen for every entry.
            Canvas.Pen = TPen();
            const TRect clip = Canvas.GetClipBox();
            if (clip.Top - 1 <= v && v <= clip.Bottom + 1) {
                Canvas.MoveTo(column * cw, v);
                Canvas.LineTo((column + 1) * cw, v);
            }
        }
        // Stored before the margin is added, because the list holds the line itself and the next
        // row adds its own margin.
        RowList.push_back(v);
        if (!FHintMode) v = SatAdd(v, g);
        if (++column == n) column = 0;
    }
    if (!LayoutBusy) {
        PanelMapping(Canvas);
        Canvas.Pen = TPen();
        for (int k = 1; k < n; ++k) {
            Canvas.MoveTo(k * cw, 0);
            Canvas.LineTo(k * cw, height());
        }
    }
    // UpdateHeight adds the margins back. Outside hint mode v is the last bottom plus two margins,
    // so the height becomes that bottom plus one; in hint mode with several columns it becomes
    // exactly the bottom. An empty page gives a negative value, and the visible height is used
    // instead.
    return v - 2 * g;
}

void TBibo::Paint()
{
    HideDescriptionHint();
    TCanvas& c = ActiveCanvas();
    c.SelectPalette(&ScreenPalette);
    PanelMapping(c);
    c.Brush.Style = bsSolid;
    c.Brush.Bitmap = QImage();
    c.Brush.Color = PaletteIndex(2);
    c.FillRect(TRect(0, 0, width(), height()));
    LayoutEntries(c);
    DrawScaleX = DrawScaleY = Zoom;
}

void TBibo::UpdateHeight()
{
    const int g = CellMargin();
    LayoutBusy = 1;
    int h = LayoutEntries(ActiveCanvas()) + g;
    if (FHintMode) h += g;
    LayoutBusy = 0;
    const int visible = VisibleHeight();
    const int target = h >= visible ? h : visible;
    // The panel is at least as high as the visible area, and it is resized only on a real
    // difference, which spares needless resize events.
    if (target != height()) resize(width(), target);
}

int TBibo::EntryIndexAt(int X, int Y) const
{
    const int cw = CellWidth();
    if (cw <= 0 || X < 0) return -1;
    const int n = FColumns;
    const int count = std::min(EntryCount(), static_cast<int>(RowList.size()));
    int p = 0;
    // Walks down one column. The clamp catches the pixels left over by the integer cell width: at
    // a width of 100 with three columns cells are 33 wide, and X = 99 would otherwise give column
    // 3.
    for (int i = std::min(n - 1, X / cw); i < count; i += n) {
        const int row = RowList[static_cast<size_t>(i)];
        // A point on the dividing line belongs to the entry above it. Below the last line of the
        // column the result is -1.
        if (p <= Y && Y <= row) return i;
        p = row;
    }
    return -1;
}

void TBibo::RedrawEntry(int Index)
{
    // RowList may be shorter than the page before the first layout; without its row an entry has
    // no known place and is left for the next full paint.
    if (Index < 0 || Index >= EntryCount() || Index >= static_cast<int>(RowList.size())) return;
    const int n = FColumns;
    int top = Index >= n ? RowList[static_cast<size_t>(Index - n)] : 0;
    if (!FHintMode) top += CellMargin();
    TCanvas& c = Canvas();
    c.SelectPalette(&ScreenPalette);
    FDrawIndex = Index;
    DrawEntry(c, Elements[static_cast<size_t>(Index)].get(), Index % n, top);
    FDrawIndex = -1;
    DrawScaleX = DrawScaleY = Zoom;
    const TSize s = ClientSize();
    FlushDeviceRect(TRect(0, 0, s.cx, s.cy));
}

void TBibo::RemoveNonComponents()
{
    ::RemoveNonComponents(*this);
}

void TBibo::Clear()
{
    Elements.clear();
    RowList.clear();
    DragStartIndex = -1;
    DropIndex = -1;
}

// ---------------------------------------------------------------- commands

void TBibo::Relayout()
{
    UpdateHeight();
    const TSize s = ClientSize();
    InvalidateDeviceRect(TRect(0, 0, s.cx, s.cy));
    UpdateNow();
}

void TBibo::Changed()
{
    if (OnPageChanged) OnPageChanged(this);
}

void TBibo::NewEntry()
{
    // Highlights and selection are cleared first, so that the new square alone is selected when
    // the component is made from the selection.
    for (int i = 0; i < EntryCount(); ++i)
        if (TBauteil* k = Entry(i)) k->Highlighted = 0;
    DeselectRecursive(Elements);
    auto r = std::make_unique<TRechteck>();
    r->SetRect(TFloatRect(200, 200, 400, 400));
    r->OnAfterDraw = AfterDrawHook();
    r->SetSelected(true);
    Elements.push_back(std::move(r));
    MakeComponentFromSelection();
    // The new component leaves the dialog (and the component editor)
    // selected; the panel shows and stores no selection: drawn in it, the
    // entry would keep the selection colour until the page is read again.
    DeselectRecursive(Elements);
    Relayout();
    ScrollTo(30000);
    Changed();
}

void TBibo::EditEntry()
{
    if (TBauteil* k = SelectedEntry()) EditComponentProperties(k);
    Relayout();
    Changed();
}

void TBibo::MoveEntryToTop()
{
    // The inherited command works on the selection, so the highlighted entry is selected for a
    // moment. The back of the drawing order is the start of Elements and thus the top of the page.
    if (TBauteil* k = SelectedEntry()) k->SetSelected(true);
    SendSelectionToBack();
    DeselectRecursive(Elements);
    for (int i = 0; i < EntryCount(); ++i)
        if (TBauteil* k = Entry(i)) k->Highlighted = 0;
    Relayout();
    Changed();
}

void TBibo::MoveEntryToBottom()
{
    if (TBauteil* k = SelectedEntry()) k->SetSelected(true);
    BringSelectionToFront();
    DeselectRecursive(Elements);
    for (int i = 0; i < EntryCount(); ++i)
        if (TBauteil* k = Entry(i)) k->Highlighted = 0;
    Relayout();
    Changed();
}

void TBibo::DeleteEntry()
{
    if (TMessageService::Show(DeleteEntryQuestion(), QStringLiteral("Tavlo"), mtConfirmation, mbOKCancel, mrOk) ==
        mrOk) {
        // Any leftover selection is dropped before the highlighted entry is selected, as
        // DeleteSelection would remove it too.
        DeselectRecursive(Elements);
        if (TBauteil* k = SelectedEntry()) {
            k->SetSelected(true);
            DeleteSelection();
        }
        DeselectRecursive(Elements);
    }
    Relayout();
    Changed();
}

// Both indices must be valid. The pointers are exchanged, so the highlight travels with its entry
// and repeated moves keep shifting the same one.
void TBibo::SwapEntries(int A, int B)
{
    std::swap(Elements[static_cast<size_t>(A)], Elements[static_cast<size_t>(B)]);
    Relayout();
    Changed();
}

void TBibo::MoveEntryUp()
{
    int i = EntryCount() - 1;
    while (i >= 0 && !(Entry(i) && Entry(i)->Highlighted)) --i;
    // Covers both cases: -1 when nothing is highlighted and 0 when the entry is already the first.
    if (i <= 0) return;
    SwapEntries(i, i - 1);
}

void TBibo::MoveEntryDown()
{
    int i = EntryCount() - 1;
    while (i >= 0 && !(Entry(i) && Entry(i)->Highlighted)) --i;
    if (i < 0 || i >= EntryCount() - 1) return;
    SwapEntries(i, i + 1);
}

// ---------------------------------------------------------------- mouse

void TBibo::HighlightEntry(int I)
{
    // Leaves at most one entry highlighted and redraws just the cells that change. An index of -1
    // clears the highlight but keeps DragStartIndex at its last entry.
    for (int j = 0; j < EntryCount(); ++j) {
        TBauteil* k = Entry(j);
        if (j != I && k && k->Highlighted) {
            k->Highlighted = 0;
            RedrawEntry(j);
        }
    }
    if (TBauteil* k = Entry(I)) {
        if (!k->Highlighted) {
            k->Highlighted = 1;
            RedrawEntry(I);
        }
        DragStartIndex = I;
    }
}

void TBibo::HideDescriptionHint()
{
    if (HintWindow->isVisible()) HintWindow->HideHint();
    // Also reset when no hint is showing, since MouseMove sets the tag for entries without a
    // description too.
    HintWindow->Tag = -1;
}

void TBibo::MouseMove(Qt::MouseButtons Held, int X, int Y)
{
    const int i = EntryIndexAt(X, Y);
    if (FHintMode && i != HintWindow->Tag) {
        HideDescriptionHint();
        update();
    }
    if (Held & Qt::LeftButton) return;
    if (!HoverLock) HighlightEntry(i);
    if (FHintMode && i != HintWindow->Tag) {
        HideDescriptionHint();
        HintWindow->Tag = i;
        const QString text = i > -1 ? Description(Elements[static_cast<size_t>(i)].get()) : QString();
        if (!text.isEmpty() && i < static_cast<int>(RowList.size())) {
            // The hint hangs below the cell but not below the visible part: scrolled by 200 with
            // 300 visible, a cell ending at 550 gets its hint at 500.
            const int y = std::min(RowList[static_cast<size_t>(i)], VisibleHeight() + ScrollY());
            const QPoint at = mapToGlobal(QPoint(CellWidth() * (i % FColumns), y)) + QPoint(-4, 1);
            HintWindow->ShowAt(at, text);
        }
    }
}

void TBibo::MouseDown(Qt::MouseButton Button, int X, int Y, const QPoint& Global)
{
    if (DoubleClicked) {
        DoubleClicked = 0;
        return;
    }
    const int i = EntryIndexAt(X, Y);
    // Keeps the highlight on the pressed entry while a menu or drag is under way. Leaving the
    // panel, a drag over it or a double click releases it.
    HoverLock = 1;
    HighlightEntry(i);
    if (Button == Qt::LeftButton && i > -1 && TransferStream) {
        // The stream is emptied and the highlighted entry selected so that it holds this entry
        // when the drag starts; the selection is removed again at once.
        if (auto* m = dynamic_cast<TMemoryStream*>(TransferStream)) m->Clear();
        for (int j = 0; j < EntryCount(); ++j)
            if (TBauteil* k = Entry(j)) k->SetSelected(k->Highlighted != 0);
        SaveElements(*TransferStream, true);
        DeselectRecursive(Elements);
        TDragManager::Instance().BeginDrag(this, Global, QCursor(Qt::DragMoveCursor),
                                           [this](QObject* Target, int TX, int TY) { DoEndDrag(Target, TX, TY); });
    } else if (Button == Qt::RightButton && PopupMenu) {
        PopupMenu->popup(Global);
    }
}

void TBibo::DblClick()
{
    EditEntry();
    DoubleClicked = 1;
    HoverLock = 0;
}

void TBibo::CMMouseLeave() { HoverLock = 0; }

// ---------------------------------------------------------------- drags

void TBibo::ScrollTo(int Y)
{
    Host().SetScrollPosition(QPoint(HostScrollX(), std::max(0, Y)));
}

// Draws in an inverting pen mode, so a second call at the same place removes the marker.
// DropMarkerX and DropMarkerY must therefore not change while it is shown; DragOver hides it
// before moving it.
void TBibo::ToggleDropMarker()
{
    DrawFigure(&DropMarkerShown, [this](TCanvas& C) {
        PanelMapping(C);
        C.Pen.Mode = pmNotXor;
        C.Pen.Style = psClear;
        C.Brush.Style = bsSolid;
        C.Brush.Bitmap = QImage();
        C.Brush.Color = 255;
        C.Rectangle(DropMarkerX, DropMarkerY, DropMarkerX + 10, DropMarkerY + 10);
        C.Pen.Style = psSolid;
        C.Pen.Mode = pmCopy;
    }, &DropMarkerShown);
}

void TBibo::HideDropMarker()
{
    if (DropMarkerShown) ToggleDropMarker();
}

void TBibo::DragOver(QObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    TDragManager::Instance().SetDragCursor(QCursor(Qt::DragMoveCursor));
    // Resting near the top or bottom edge scrolls, again and again.
    const int y = Y - ScrollY();
    if (y < 20 || y > VisibleHeight() - 20) {
        // The marker goes before the scrolling, which would otherwise carry its pixels away from
        // the place where it can be undone.
        HideDropMarker();
        ScrollTo(ScrollY() + (y < 20 ? -16 : 16));
        UpdateNow();
        TDragManager::Instance().RepeatDragOver();
    }
    const int i = EntryIndexAt(X, Y);
    if (i > -1) {
        DropIndex = i;
        if (i != DragStartIndex) {
            HideDropMarker();
            const int column = i % FColumns;
            DropMarkerX = CellWidth() * column + (column > 0 ? 1 : 0);
            DropMarkerY = i >= FColumns ? RowList[static_cast<size_t>(i - FColumns)] + 1 : ScrollY();
            ToggleDropMarker();
        }
    }
    // An entry cannot be dropped on itself, nor can anything be dropped outside the cells.
    Accept = i > -1 && DropIndex != DragStartIndex;
    if (!Accept) HideDropMarker();
    HoverLock = 0;
}

void TBibo::DoEndDrag(QObject* Target, int X, int Y)
{
    // Told of the end of the drag whatever the target is; the reordering below applies just to
    // drops on this panel.
    if (OnEntryEndDrag) OnEntryEndDrag(this, Target, X, Y);
    HideDropMarker();
    if (Target != this) return;
    const int count = EntryCount();
    if (DragStartIndex < 0 || DragStartIndex >= count || DropIndex < 0 || DropIndex >= count ||
        DragStartIndex == DropIndex)
        return;
    auto e = std::move(Elements[static_cast<size_t>(DragStartIndex)]);
    Elements.erase(Elements.begin() + DragStartIndex);
    // The index is used as it stands after the removal, so the entry ends up exactly at DropIndex:
    // in A B C D, moving 0 to 2 gives B C A D and moving 3 to 1 gives A D B C.
    Elements.insert(Elements.begin() + DropIndex, std::move(e));
    Relayout();
    Changed();
    DragStartIndex = DropIndex;
}

// ---------------------------------------------------------------- Qt events

void TBibo::mousePressEvent(QMouseEvent* Event)
{
    const QPoint p = Event->position().toPoint();
    MouseDown(Event->button(), p.x(), p.y(), Event->globalPosition().toPoint());
}

void TBibo::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint p = Event->position().toPoint();
    MouseMove(Event->buttons(), p.x(), p.y());
}

void TBibo::mouseReleaseEvent(QMouseEvent*) { MouseUp(); }

void TBibo::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // The press that comes with the double click is ignored.
    DblClick();
    // MouseDown uses up the DoubleClicked flag here; without this call the next real click would
    // be swallowed.
    mousePressEvent(Event);
}

void TBibo::leaveEvent(QEvent* Event)
{
    QWidget::leaveEvent(Event);
    CMMouseLeave();
}

} // namespace tavlo
