#include "schematic/editor/Editor.h"

#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"

#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>
#include <cstring>

// The fields start with their documented defaults (see the header); the
// constructor makes the owned objects and sizes the sheet.
TEditor::TEditor(QWidget* Owner) : QWidget(Owner)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    Sizer = std::make_unique<TSizer>();
    Changer = std::make_unique<TChanger>();
    Selector = std::make_unique<TSelector>();
    Crosshair = std::make_unique<TFadenkreuz>();
    ConnectionMarkers = std::make_unique<TAnschluss_Marker>();
    ChangeSnapshot = std::make_unique<TMemoryStream>();
    SetZoom(0.2f);
    PrintRender = 0;
}

TEditor::~TEditor()
{
    // The overlays may point into elements: drop those pointers first.
    Changer->Clear();
    Elements.clear();
    VMagnetLines.clear();
    HMagnetLines.clear();
    UndoSnapshots.clear();
    RedoSnapshots.clear();
    FCanvas.reset();
}

// ---------------------------------------------------------------- host and buffer

QWidget* TEditor::Host() const
{
    QWidget* p = parentWidget();
    return p ? p : const_cast<TEditor*>(this);
}

int TEditor::SheetLeft() const { return Host() == this ? 0 : x(); }
int TEditor::SheetTop() const { return Host() == this ? 0 : y(); }

QSize TEditor::HostClientSize() const
{
    const QSize s = Host()->size();
    return QSize(std::max(1, s.width()), std::max(1, s.height()));
}

void TEditor::EnsureBuffer()
{
    const QSize size = HostClientSize();
    const QPoint origin(SheetLeft(), SheetTop());
    if (!FCanvas || FBuffer.size() != size) {
        FCanvas.reset();
        FBuffer = QImage(size, QImage::Format_RGB32);
        FBuffer.fill(Qt::white);
        FCanvas = std::make_unique<TPainterCanvas>(&FBuffer);
        FPending = QRegion(FBuffer.rect());
        FBufferOrigin = origin;
        return;
    }
    if (origin == FBufferOrigin) return;
    // The sheet was scrolled: move what the buffer holds along with it and
    // repaint only the strips that came into view.
    const QPoint delta = origin - FBufferOrigin;
    const QImage old = FBuffer.copy();
    QPainter* p = FCanvas->Painter();
    p->save();
    p->setClipping(false);
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(delta, old);
    p->restore();
    const QRegion all(FBuffer.rect());
    FPending = FPending.translated(delta).intersected(all) + (all - all.translated(delta));
    FBufferOrigin = origin;
}

TCanvas& TEditor::Canvas()
{
    EnsureBuffer();
    // Figures drawn straight into the buffer must not land on areas that a
    // pending repaint would cover later.
    RenderPending();
    return *FCanvas;
}

TCanvas& TEditor::ActiveCanvas()
{
    if (PrintRender && PrintCanvas) return *PrintCanvas;
    EnsureBuffer();
    return *FCanvas;
}

void TEditor::RenderPending()
{
    if (FPending.isEmpty() || PaintSuppressed) return;
    const QRegion area = FPending;
    FPending = QRegion();
    const TRegion clip(area);
    FCanvas->SetSystemClip(&clip);
    Paint();
    FCanvas->SetSystemClip(nullptr);
    update(area.translated(-SheetLeft(), -SheetTop()));
}

void TEditor::InvalidateDeviceRegion(const TRegion& R)
{
    EnsureBuffer();
    const QRegion r = R.Q().intersected(QRegion(FBuffer.rect()));
    if (r.isEmpty()) return;
    FPending += r;
    update(r.translated(-SheetLeft(), -SheetTop()));
}

void TEditor::InvalidateDeviceRect(const TRect& R)
{
    TRect n;
    NormalizeRect(R, n);
    InvalidateDeviceRegion(CreateRectRgn(n.Left, n.Top, n.Right, n.Bottom));
}

void TEditor::UpdateNow()
{
    EnsureBuffer();
    RenderPending();
}

void TEditor::FlushDeviceRect(const TRect& R)
{
    TRect n;
    NormalizeRect(R, n);
    update(QRect(n.Left - SheetLeft(), n.Top - SheetTop(), n.Width(), n.Height()));
}

void TEditor::paintEvent(QPaintEvent* Event)
{
    EnsureBuffer();
    RenderPending();
    QPainter p(this);
    const QPoint offset(SheetLeft(), SheetTop());
    for (const QRect& r : Event->region()) p.drawImage(r.topLeft(), FBuffer, r.translated(offset));
}

void TEditor::moveEvent(QMoveEvent* Event)
{
    QWidget::moveEvent(Event);
    update();
}

void TEditor::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    if (FCanvas) FPending = QRegion(FBuffer.rect());
    update();
}

// ---------------------------------------------------------------- mapping

void TEditor::PrepareCanvas()
{
    if (MetafileMode || ExportRender) {
        if (OnExportMapping) OnExportMapping(this, ActiveCanvas());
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
        return;
    }
    if (!PrintCanvas) return;
    TCanvas& c = *PrintCanvas;
    c.SetMapMode(MM_ISOTROPIC);
    c.SetWindowExtEx(1000, 1000);
    c.SetViewportExtEx(Round(1000.0 * PrintScaleX), Round(1000.0 * PrintScaleY));
    c.SetWindowOrgEx(0, 0);
    const TPoint at(PrintAt.X - PrintShift.X, PrintAt.Y - PrintShift.Y);
    c.SetViewportOrgEx(at.X, at.Y);
    DrawOriginX = at.X;
    DrawOriginY = at.Y;
}

void TEditor::SetZoom(float Z)
{
    Zoom = Z;
    resize(Round(SheetWidth * static_cast<double>(Z) * 10), Round(SheetHeight * static_cast<double>(Z) * 10));
    if (OnStatusInfo) OnStatusInfo(this, QString(), QString(), QString(), QString(), Z, TPoint(-100, -100));
    DrawScaleX = DrawScaleY = Z;
}

void TEditor::ScreenToWorld(const TPoint& P, TFloatPoint& W) const
{
    W = TFloatPoint(P.X / Zoom, P.Y / Zoom);
}

void TEditor::WorldToScreen(const TFloatPoint& W, TPoint& P) const
{
    P = TPoint(Round(static_cast<double>(W.X) * Zoom), Round(static_cast<double>(W.Y) * Zoom));
}

// ---------------------------------------------------------------- painting

void TEditor::Paint()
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
    c.FillRect(TRect(SheetLeft(), SheetTop(), SheetLeft() + width(), SheetTop() + height()));
    PrepareCanvas();
    if (GridVisible) DrawGrid(c);
    TRect clip;
    NormalizeRect(c.LPtoDP(c.GetClipBox()), clip);
    const int count = static_cast<int>(Elements.size());
    for (int i = 0; i < count; ++i) {
        // The element being drawn point by point shows only as its
        // inverting image.
        if (Creating && i == count - 1) continue;
        TElement* e = Elements[static_cast<size_t>(i)].get();
        if (EditBackground && !e->Background) continue;
        PrepareCanvas();
        TRect r, cut;
        e->GetDeviceRect(c, r);
        if (IntersectRect(cut, r, clip)) e->Draw(c);
    }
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
    // The crosshair is an inverting figure that the repaint has covered.
    if (Crosshair->Drawn) Crosshair->Draw(c);
}

void TEditor::DrawGrid(TCanvas& Canvas)
{
    const int g = GridSize;
    if (g <= 0 || Round(g * static_cast<double>(Zoom)) < 5) return;
    Canvas.SelectPalette(&ScreenPalette);
    const TPen saved = Canvas.Pen;
    Canvas.Pen = TPen();
    Canvas.Pen.Width = 0;
    Canvas.Pen.Color = ContrastGrid ? 0xC0C0C0 : PaletteIndex(GridColorIndex);
    const QSize client = HostClientSize();
    const int x0 = Round(HostScrollX() / static_cast<double>(Zoom));
    const int x1 = x0 + Round(client.width() / static_cast<double>(Zoom));
    const int y0 = Round(HostScrollY() / static_cast<double>(Zoom));
    const int y1 = y0 + Round(client.height() / static_cast<double>(Zoom));
    // The origin's remainder on the grid keeps the origin's sign.
    const float ox = OriginX - Trunc(OriginX / g) * g;
    const float oy = OriginY - Trunc(OriginY / g) * g;
    for (double mm = ox / 10.0;; mm += g / 10.0) {
        const int x = Round(mm * 10);
        if (x - g > SheetWidth * 10) break;
        Canvas.MoveTo(x, y0);
        Canvas.LineTo(x, y1);
    }
    for (double mm = oy / 10.0;; mm += g / 10.0) {
        const int y = Round(mm * 10);
        if (y - g > SheetHeight * 10) break;
        Canvas.MoveTo(x0, y);
        Canvas.LineTo(x1, y);
    }
    Canvas.Pen = saved;
}

void TEditor::InvalidateElement(TElement* E)
{
    PrepareCanvas();
    TRect r;
    E->GetDeviceRect(ActiveCanvas(), r);
    InvalidateDeviceRect(r);
}

TElement* TEditor::ElementAt(const TPoint& P)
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

// ---------------------------------------------------------------- frame and handles

int TEditor::ComputeSelectionFrame()
{
    PrepareCanvas();
    TCanvas& c = ActiveCanvas();
    int count = 0;
    bool have = false;
    for (const auto& e : Elements) {
        if (!e->Selected) continue;
        TFloatRect b;
        e->GetBounds(c, b);
        UniteFloatRect(Sizer->Frame, have, b);
        ++count;
    }
    return count;
}

void TEditor::ShowSelectionFrame()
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

void TEditor::HideSelectionFrame()
{
    TCanvas& c = Canvas();
    PrepareCanvas();
    const TRegion r = Sizer->GetRegion(c, RotateMode);
    InvalidateDeviceRegion(r);
    FrameShown = 0;
    PrepareCanvas();
    UpdateNow();
}

void TEditor::ShowNodeHandles()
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

void TEditor::HideNodeHandles()
{
    TCanvas& c = Canvas();
    PrepareCanvas();
    const TRegion r = Changer->GetRegion(c);
    InvalidateDeviceRegion(r);
    NodeHandlesShown = 0;
    UpdateNow();
}

// ---------------------------------------------------------------- element hooks

void TEditor::ElementDrawn(TElement* Sender) { PrepareCanvas(); }

void TEditor::ElementTextChanged(TElement* Sender)
{
    if (OnElementNotify) OnElementNotify(Sender);
}

void TEditor::InstallHooks(TElement* E)
{
    E->OnAfterDraw = [this](TElement* S) { ElementDrawn(S); };
    E->OnTextChange = [this](TElement* S) { ElementTextChanged(S); };
}
