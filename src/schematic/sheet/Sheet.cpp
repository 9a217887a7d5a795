#include "schematic/sheet/Sheet.h"

#include "platform/Numerics.h"
#include "schematic/objects/ElementBounds.h"
#include "schematic/objects/ElementList.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/Text.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

// The fields start with their documented defaults (see the header); the
// constructor makes the owned objects.
TSheet::TSheet() : FHooks(std::make_shared<THookTarget>())
{
    FHooks->Sheet = this;
    Sizer = std::make_unique<TSizer>();
    Changer = std::make_unique<TChanger>();
    Selector = std::make_unique<TSelector>();
    Crosshair = std::make_unique<TFadenkreuz>();
    ConnectionMarkers = std::make_unique<TAnschluss_Marker>();
    ChangeSnapshot = std::make_unique<TMemoryStream>();
    TSheet::SetZoom(0.2f);
    PrintRender = 0;
}

TSheet::~TSheet()
{
    // Elements that outlive the sheet (none should) find no sheet behind
    // their hooks; the overlays may point into elements: drop those first.
    FHooks->Sheet = nullptr;
    Changer->Clear();
    Elements.clear();
    VMagnetLines.clear();
    HMagnetLines.clear();
    UndoSnapshots.clear();
    RedoSnapshots.clear();
}

void TSheet::Swap(TSheet& Other)
{
    if (&Other == this) return;
    using std::swap;
    swap(SheetName, Other.SheetName);
    swap(SheetWidth, Other.SheetWidth);
    swap(SheetHeight, Other.SheetHeight);
    swap(PaperFormat, Other.PaperFormat);
    swap(Portrait, Other.Portrait);
    swap(GridSize, Other.GridSize);
    swap(ScrollPosX, Other.ScrollPosX);
    swap(ScrollPosY, Other.ScrollPosY);
    swap(Zoom, Other.Zoom);
    swap(Elements, Other.Elements);
    swap(VMagnetLines, Other.VMagnetLines);
    swap(HMagnetLines, Other.HMagnetLines);
    swap(OriginX, Other.OriginX);
    swap(OriginY, Other.OriginY);
    // The elements keep their hooks; the hooks' target changes sheets.
    swap(FHooks, Other.FHooks);
    FHooks->Sheet = this;
    Other.FHooks->Sheet = &Other;
    for (TSheet* s : {this, &Other}) {
        s->Changer->Clear();
        s->NodeHandlesShown = 0;
        s->FrameShown = 0;
        s->SegmentElement = nullptr;
        s->DragSegment = -1;
        s->DragVertex = -1;
    }
    DropPaintIndex();
    Other.DropPaintIndex();
    SheetContentReplaced();
    Other.SheetContentReplaced();
    if (OnChange) OnChange(this);
    if (Other.OnChange) Other.OnChange(&Other);
}

bool TSheet::SheetSettingsValid(int WidthMM, int HeightMM, int Grid, float AZoom)
{
    auto inside = [](int V, int Lo, int Hi) { return V >= Lo && V <= Hi; };
    return inside(WidthMM, MinSheetSizeMM, MaxSheetSizeMM) && inside(HeightMM, MinSheetSizeMM, MaxSheetSizeMM) &&
           inside(Grid, 1, MaxGridSize) && std::isfinite(AZoom) && AZoom > 0 && AZoom <= 1000;
}

// ---------------------------------------------------------------- mapping

TMeasuringCanvas& TSheet::MeasuringCanvas()
{
    FMeasure.SetDeviceSize(ClientSize());
    return FMeasure;
}

TCanvas& TSheet::ActiveCanvas()
{
    if (PrintRender && PrintCanvas) return *PrintCanvas;
    return MeasuringCanvas();
}

TSize TSheet::ClientSize() const
{
    return TSize{std::max(1, SheetPixelWidth()), std::max(1, SheetPixelHeight())};
}

int TSheet::SheetPixelWidth() const { return Round(SheetWidth * static_cast<double>(Zoom) * 10); }
int TSheet::SheetPixelHeight() const { return Round(SheetHeight * static_cast<double>(Zoom) * 10); }

void TSheet::PrepareCanvas()
{
    if (MetafileMode) {
        SetMetafileExportMapping();
        return;
    }
    if (ExportRender) {
        SetBitmapExportMapping();
        return;
    }
    if (!PrintRender) {
        TCanvas& c = ActiveCanvas();
        c.SetMapMode(MM_ISOTROPIC);
        c.SetWindowExtEx(1000, 1000);
        c.SetViewportExtEx(Round(1000.0 * Zoom), Round(1000.0 * Zoom));
        c.SetWindowOrgEx(0, 0);
        c.SetViewportOrgEx(SheetLeft(), SheetTop());
        DrawOriginX = SheetLeft();
        DrawOriginY = SheetTop();
        // The scale is this sheet's, not the one the last sheet left behind:
        // snapping and drag images use it.
        DrawScaleX = DrawScaleY = Zoom;
        return;
    }
    if (!PrintCanvas) return;
    TCanvas& c = *PrintCanvas;
    c.SetMapMode(MM_ISOTROPIC);
    c.SetWindowExtEx(1000, 1000);
    c.SetViewportExtEx(Round(1000.0 * PrintScaleX), Round(1000.0 * PrintScaleY));
    c.SetWindowOrgEx(0, 0);
    const TPoint at(SatSub(PrintAt.X, PrintShift.X), SatSub(PrintAt.Y, PrintShift.Y));
    c.SetViewportOrgEx(at.X, at.Y);
    DrawOriginX = at.X;
    DrawOriginY = at.Y;
    DrawScaleX = PrintScaleX;
    DrawScaleY = PrintScaleY;
}

void TSheet::SetZoom(float Z)
{
    Zoom = Z;
    DrawScaleX = DrawScaleY = Z;
}

void TSheet::ScreenToWorld(const TPoint& P, TFloatPoint& W) const
{
    W = TFloatPoint(P.X / Zoom, P.Y / Zoom);
}

void TSheet::WorldToScreen(const TFloatPoint& W, TPoint& P) const
{
    P = TPoint(Round(static_cast<double>(W.X) * Zoom), Round(static_cast<double>(W.Y) * Zoom));
}

void TSheet::InvalidateDeviceRect(const TRect& R)
{
    DropPaintIndex();
    TRect n;
    NormalizeRect(R, n);
    InvalidateDeviceRegion(CreateRectRgn(n.Left, n.Top, n.Right, n.Bottom));
}

// ---------------------------------------------------------------- painting

// The crosshair and the other inverting figures are not painted here: the
// view keeps them on top of whatever it repaints (TBackBuffer), and an
// export or a printout shows none.
void TSheet::Paint()
{
    if (PaintSuppressed) return;
    DrawScaleX = DrawScaleY = Zoom;
    TCanvas& c = ActiveCanvas();
    c.SelectPalette(&ScreenPalette);
    c.SetMapMode(MM_TEXT);
    c.SetWindowOrgEx(0, 0);
    c.SetViewportOrgEx(0, 0);
    c.Brush.Style = bsSolid;
    c.Brush.Bitmap = QImage();
    c.Brush.Color = PaletteIndex(PaperColorIndex);
    const TRect paper(SheetLeft(), SheetTop(), SatAdd(SheetLeft(), SheetPixelWidth()),
                      SatAdd(SheetTop(), SheetPixelHeight()));
    if (!PaintPaperAndGrid(c, paper)) {
        c.FillRect(paper);
        PrepareCanvas();
        if (GridVisible) DrawGrid(c);
    }
    TRect clip;
    NormalizeRect(c.LPtoDP(c.GetClipBox()), clip);
    PrepareCanvas();
    PaintElements(c, clip);
    PrepareCanvas();
    if (FrameShown) {
        Sizer->Draw(c, RotateMode);
        PrepareCanvas();
    }
    if (NodeHandlesShown) {
        Changer->Draw(c);
        PrepareCanvas();
    }
    if (!MagnetLinesHidden) {
        for (const auto& v : VMagnetLines) v->Draw(c);
        for (const auto& h : HMagnetLines) h->Draw(c);
    }
    if (RefMarkerShown && RefMarker) RefMarker->Draw(c);
    PrepareCanvas();
}

void TSheet::PaintElements(TCanvas& Canvas, const TRect& Clip)
{
    const int count = static_cast<int>(Elements.size());
    // Drawing leaves the canvas in device units; asking for a rectangle
    // does not, so the mapping is set again only after a draw: most
    // elements of a zoomed-in sheet lie outside the clip.
    auto paint = [&](int I) {
        // The element being drawn point by point shows only as its
        // inverting image.
        if (Creating && I == count - 1) return false;
        TElement* e = Elements[static_cast<size_t>(I)].get();
        if (EditBackground && !e->Background) return false;
        TRect r, cut;
        e->GetDeviceRect(Canvas, r);
        if (!IntersectRect(cut, r, Clip)) return false;
        e->Draw(Canvas);
        PrepareCanvas();
        return true;
    };
    // The view's repaints ask the index which elements can meet the clip;
    // printing and picture export map the sheet their own way and draw
    // everything.
    const double scale = Round(1000.0 * Zoom) / 1000.0;
    if (PrintRender || MetafileMode || ExportRender || !(scale > 0)) {
        for (int i = 0; i < count; ++i) paint(i);
        return;
    }
    const TPoint origin(SheetLeft(), SheetTop());
    if (!FPaintIndexValid || !FPaintIndex.Matches(Elements)) {
        FPaintIndex.Build(Elements, Canvas, origin, scale);
        FPaintIndexValid = true;
    }
    FPaintIndex.Candidates(Clip, Canvas, origin, scale, FPaintCandidates);
#ifdef TM_CHECKED
    // Every element that meets the clip must be a candidate: one that is
    // not changed without a repaint request.
    for (int i = 0; i < count; ++i) {
        TRect r, cut;
        Elements[static_cast<size_t>(i)]->GetDeviceRect(Canvas, r);
        if (IntersectRect(cut, r, Clip) &&
            !std::binary_search(FPaintCandidates.begin(), FPaintCandidates.end(), static_cast<std::uint32_t>(i))) {
            const std::string message = "The sheet's paint index left out element " + std::to_string(i) +
                                        ": it was changed without InvalidateElement or another repaint request "
                                        "(see HACKING.md).";
            SheetPaintIndexStale(message.c_str());
            break;
        }
    }
#endif
    // The elements that meet the clip, then the pictures their texts want
    // rendered at once on the worker threads, then the drawing in order.
    FPaintDrawn.clear();
    for (std::uint32_t i : FPaintCandidates) {
        if (Creating && static_cast<int>(i) == count - 1) continue;
        TElement* e = Elements[i].get();
        if (EditBackground && !e->Background) continue;
        TRect r, cut;
        e->GetDeviceRect(Canvas, r);
        if (IntersectRect(cut, r, Clip)) FPaintDrawn.push_back(e);
    }
    TText::RenderAhead(FPaintDrawn, Canvas);
    PrepareCanvas();
    for (TElement* e : FPaintDrawn) {
        e->Draw(Canvas);
        PrepareCanvas();
    }
}

bool TSheet::GridShown() const
{
    const int g = GridSize;
    return g > 0 && Round(g * static_cast<double>(Zoom)) >= 5;
}

TColor TSheet::GridLineColor() const { return ContrastGrid ? 0xC0C0C0 : PaletteIndex(GridColorIndex); }

void TSheet::VisitGridLines(TCanvas& Canvas, const std::function<void(int, int, int, int)>& Line)
{
    const int g = GridSize;
    const TSize client = ClientSize();
    const int x0 = Round(HostScrollX() / static_cast<double>(Zoom));
    const int x1 = SatAdd(x0, Round(client.cx / static_cast<double>(Zoom)));
    const int y0 = Round(HostScrollY() / static_cast<double>(Zoom));
    const int y1 = SatAdd(y0, Round(client.cy / static_cast<double>(Zoom)));
    // Only the lines of the area being painted are drawn (the clip box,
    // widened by a device pixel's worth of world units for the rounding).
    const TRect box = Canvas.GetClipBox();
    const double margin = 1.0 + 1.0 / Zoom;
    const double left = box.Left - margin, right = box.Right + margin;
    const double top = box.Top - margin, bottom = box.Bottom + margin;
    // The origin's remainder on the grid keeps the origin's sign. Taken in
    // floating point: an origin far off the sheet (a damaged file) must
    // neither overflow nor start the walk where a grid step no longer
    // moves it.
    auto remainder = [g](float O) { return std::isfinite(O) ? std::fmod(static_cast<double>(O), g) : 0.0; };
    const double ox = remainder(OriginX);
    const double oy = remainder(OriginY);
    // A size beyond any sheet (an unchecked value) cannot make the walk
    // run away.
    const double width = std::min(SheetWidth, MaxSheetSizeMM) * 10.0;
    const double height = std::min(SheetHeight, MaxSheetSizeMM) * 10.0;
    for (double mm = ox / 10.0;; mm += g / 10.0) {
        const int x = Round(mm * 10);
        if (static_cast<double>(x) - g > width || x > right) break;
        if (x < left) continue;
        Line(x, y0, x, y1);
    }
    for (double mm = oy / 10.0;; mm += g / 10.0) {
        const int y = Round(mm * 10);
        if (static_cast<double>(y) - g > height || y > bottom) break;
        if (y < top) continue;
        Line(x0, y, x1, y);
    }
}

namespace {

// On the view's painter a grid line, one pixel wide along an axis, is the
// run of pixels the line covers (its last one left out, as for every
// one-pixel line): filled as such it costs a fraction of a stroke, and a
// zoomed-in view has dozens of them.
bool GridRun(TCanvas& Canvas, int XA, int YA, int XB, int YB, TRect& Run)
{
    const TPoint a = Canvas.LPtoDP(TPoint(XA, YA)), b = Canvas.LPtoDP(TPoint(XB, YB));
    if (a.X == b.X && a.Y < b.Y) Run = TRect(a.X, a.Y, a.X + 1, b.Y);
    else if (a.Y == b.Y && a.X < b.X) Run = TRect(a.X, a.Y, b.X, a.Y + 1);
    else return false;
    return true;
}

} // namespace

void TSheet::DrawGrid(TCanvas& Canvas)
{
    if (!GridShown()) return;
    Canvas.SelectPalette(&ScreenPalette);
    const TPen saved = Canvas.Pen;
    Canvas.Pen = TPen();
    Canvas.Pen.Width = 0;
    Canvas.Pen.Color = GridLineColor();
    // A recording canvas (tests, pictures) keeps the lines.
    const bool runs = dynamic_cast<TPainterCanvas*>(&Canvas) != nullptr && Canvas.Pen.Mode == pmCopy;
    std::vector<TRect> fills;
    VisitGridLines(Canvas, [&](int XA, int YA, int XB, int YB) {
        TRect r;
        if (runs && GridRun(Canvas, XA, YA, XB, YB, r)) {
            fills.push_back(r);
            return;
        }
        Canvas.MoveTo(XA, YA);
        Canvas.LineTo(XB, YB);
    });
    if (!fills.empty()) {
        const int state = Canvas.SaveDC();
        Canvas.SetMapMode(MM_TEXT);
        Canvas.SetWindowOrgEx(0, 0);
        Canvas.SetViewportOrgEx(0, 0);
        Canvas.Brush.Style = bsSolid;
        Canvas.Brush.Bitmap = QImage();
        Canvas.Brush.Color = Canvas.Pen.Color;
        for (const TRect& r : fills) Canvas.FillRect(r);
        Canvas.RestoreDC(state);
    }
    Canvas.Pen = saved;
}

bool TSheet::PaintPaperAndGrid(TCanvas& Canvas, const TRect& Paper)
{
    auto* painter = dynamic_cast<TPainterCanvas*>(&Canvas);
    if (!painter) return false;
    // The paper, then the grid's runs over it, in one pass over the rows:
    // each vertical grid line filled on its own touches every row of the
    // view once more.
    std::vector<TPainterCanvas::TSolidFill> fills{{Paper, Canvas.Brush.Color}};
    if (GridVisible && GridShown()) {
        PrepareCanvas();
        const TColor color = GridLineColor();
        bool all = true;
        VisitGridLines(Canvas, [&](int XA, int YA, int XB, int YB) {
            TRect r;
            if (GridRun(Canvas, XA, YA, XB, YB, r)) fills.push_back({r, color});
            else all = false;
        });
        // The paper is given in device units.
        Canvas.SetMapMode(MM_TEXT);
        Canvas.SetWindowOrgEx(0, 0);
        Canvas.SetViewportOrgEx(0, 0);
        // A line that is no run is drawn as a line, after the paper.
        if (!all) return false;
    }
    painter->FillSolidRects(fills);
    PrepareCanvas();
    return true;
}

// ---------------------------------------------------------------- elements

void TSheet::InvalidateElement(TElement* E)
{
    DropPaintIndex();
    PrepareCanvas();
    TRect r;
    E->GetDeviceRect(ActiveCanvas(), r);
    InvalidateDeviceRect(r);
}

TElement* TSheet::ElementAt(const TPoint& P)
{
    PrepareCanvas();
    TCanvas& c = ActiveCanvas();
    for (int i = static_cast<int>(Elements.size()) - 1; i >= 0; --i) {
        TElement* e = Elements[static_cast<size_t>(i)].get();
        if (e->Background != EditBackground) continue;
        TRect r;
        e->GetDeviceRect(c, r);
        if (PtInRect(r, P) && e->HitTest(c, P.X, P.Y)) return e;
    }
    return nullptr;
}

int TSheet::ComputeSelectionFrame()
{
    PrepareCanvas();
    int count = 0;
    const auto selected = [](const TElement& E) { return E.Selected != 0; };
    UniteElementBounds(ActiveCanvas(), Elements, selected, Sizer->Frame, count);
    return count;
}

void TSheet::ShowSelectionFrame()
{
    TCanvas& c = Canvas();
    PrepareCanvas();
    if (ComputeSelectionFrame() > 0) {
        Sizer->Draw(c, RotateMode);
        FrameShown = 1;
        PrepareCanvas();
        FlushDeviceRect(Sizer->GetRegion(c, RotateMode).Bounds());
    }
    RotationCentreFixed = 0;
    PrepareCanvas();
}

void TSheet::HideSelectionFrame()
{
    TCanvas& c = ActiveCanvas();
    PrepareCanvas();
    const TRegion r = Sizer->GetRegion(c, RotateMode);
    InvalidateDeviceRegion(r);
    FrameShown = 0;
    PrepareCanvas();
    UpdateNow();
}

void TSheet::ShowNodeHandles()
{
    TCanvas& c = Canvas();
    PrepareCanvas();
    Changer->Clear();
    TElement* only = nullptr;
    int selected = 0;
    for (const auto& e : Elements)
        if (e->Selected) {
            ++selected;
            only = e.get();
        }
    if (selected == 1) {
        only->GetPoints(Changer->Points);
        if (!Changer->Points.empty()) {
            Changer->Draw(c);
            NodeHandlesShown = 1;
            PrepareCanvas();
            FlushDeviceRect(Changer->GetRegion(c).Bounds());
        }
    }
    PrepareCanvas();
    if (RefMarkerShown && RefMarker) {
        RefMarker->Draw(c);
        PrepareCanvas();
        TRect r;
        RefMarker->GetDeviceRect(c, r);
        InflateRect(r, 1, 1);
        FlushDeviceRect(r);
    }
    PrepareCanvas();
}

void TSheet::HideNodeHandles()
{
    TCanvas& c = ActiveCanvas();
    PrepareCanvas();
    const TRegion r = Changer->GetRegion(c);
    InvalidateDeviceRegion(r);
    NodeHandlesShown = 0;
    UpdateNow();
}

// ---------------------------------------------------------------- element hooks

void TSheet::ElementDrawn(TElement* Sender) { PrepareCanvas(); }

void TSheet::ElementTextChanged(TElement* Sender)
{
    if (OnElementNotify) OnElementNotify(Sender);
}

TElementNotify TSheet::TextChangeHook() const
{
    return [t = FHooks](TElement* S) {
        if (t->Sheet) t->Sheet->ElementTextChanged(S);
    };
}

TElementNotify TSheet::AfterDrawHook() const
{
    return [t = FHooks](TElement* S) {
        if (t->Sheet) t->Sheet->ElementDrawn(S);
    };
}

void TSheet::InstallHooks(TElement* E) { InstallElementHooks(*E, TextChangeHook(), AfterDrawHook()); }
