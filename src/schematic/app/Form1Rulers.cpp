// The rulers around the sheet area, their cursor markers, and the origin
// that SB_Nullpunkt drags and its menu places.
#include "schematic/app/Form1.h"

#include "platform/Colors.h"
#include "platform/Numerics.h"
#include "schematic/app/RulerScale.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Overlays.h"
#include "shared/widgets/PaintBox.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include <cmath>
#include <cstdlib>

namespace tavlo {

namespace {

constexpr TColor kRulerGrey = 0x808080;
constexpr TColor kMarkerBlue = 0xFF0000;

// The button face and the two edge lines along the inner side of a ruler.
void RulerFrame(TCanvas& C, int W, int H, bool Vertical)
{
    C.Brush = TBrush{};
    C.Brush.Color = clBtnFace;
    C.FillRect(TRect(0, 0, W, H));
    C.Pen = TPen{};
    C.Pen.Color = kRulerGrey;
    if (Vertical) {
        C.MoveTo(0, 0);
        C.LineTo(0, H);
    } else {
        C.MoveTo(0, 0);
        C.LineTo(W, 0);
    }
    C.Pen.Color = clWhite;
    if (Vertical) {
        C.MoveTo(1, 0);
        C.LineTo(1, H);
    } else {
        C.MoveTo(0, 1);
        C.LineTo(W, 1);
    }
}

QString OriginText(float V) { return QLocale().toString(V / 10.0, 'f', 1); }

// Watches SB_Nullpunkt for the origin drag. The button hears of its
// window losing the focus or hiding as well, which ends a running drag as
// a release would. The filter keeps its own state, so that nothing of the
// window is touched while the window is being destroyed.
class TOriginDragFilter : public QObject {
public:
    TOriginDragFilter(TForm1* Form, QWidget* Button) : QObject(Button), FForm(Form) {}

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::MouseButtonPress: {
            const Qt::MouseButton b = static_cast<QMouseEvent*>(Event)->button();
            if (b == Qt::LeftButton) FPressed = true;
            FForm->SB_NullpunktMouseDown(b);
            break;
        }
        case QEvent::MouseMove:
            if (FPressed) FForm->SB_NullpunktMouseMove(static_cast<QMouseEvent*>(Event)->globalPosition().toPoint());
            break;
        case QEvent::MouseButtonRelease: {
            const Qt::MouseButton b = static_cast<QMouseEvent*>(Event)->button();
            if (b == Qt::LeftButton) FPressed = false;
            FForm->SB_NullpunktMouseUp(b);
            break;
        }
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
        case QEvent::FocusOut:
            if (FPressed) {
                FPressed = false;
                FForm->SB_NullpunktMouseUp(Qt::LeftButton);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    TForm1* FForm;
    bool FPressed = false;
};

} // namespace

void RepaintSheet(TEditor* S)
{
    const TSize size = S->ClientSize();
    S->InvalidateDeviceRect(TRect(0, 0, size.cx, size.cy));
    S->update();
}

void TForm1::EditorScrolled(TEditor* Sender, bool Horz, bool Vert)
{
    if (Horz) PB_Horz->Repaint();
    if (Vert) PB_Vert->Repaint();
}

void TForm1::RepaintRulers()
{
    PB_Horz->Repaint();
    PB_Vert->Repaint();
}

// The rulers measure the sheet as it is shown: its own zoom and the
// scroll position, never the drawing scale that whatever drew last (the
// print preview, the library panel, an export) has left behind.
void TForm1::PB_VertPaint(TCanvas& C)
{
    if (Loading) return;
    const int w = PB_Vert->width(), h = PB_Vert->height();
    RulerFrame(C, w, h, true);
    if (!CurrentSheet) return;
    const TFont saved = C.Font;
    C.Font = RulerFont;
    C.Pen.Color = clBlack;
    C.Brush.Style = bsClear;
    C.SetBkMode(TRANSPARENT);
    const TEditor& s = *CurrentSheet;
    for (const TRulerTick& t : RulerTicks(s.Zoom, ScrollBox_Editor->VertPosition(), s.OriginY, h)) {
        C.MoveTo(w, t.Pos);
        C.LineTo(w - (t.Label ? 7 : 3), t.Pos);
        if (!t.Label) continue;
        const QString text = QString::number(std::abs(t.Value)).left(10);
        const int half = C.TextWidth(text) / 2;
        // Turned, the text runs upwards from its start: centred on the tick.
        if (t.Pos - half > 0) C.TextOut(3, t.Pos + half, text);
    }
    C.Font = saved;
    // A shown marker needs no drawing again: the buffer puts it back over
    // whatever was repainted.
}

void TForm1::PB_HorzPaint(TCanvas& C)
{
    if (Loading) return;
    const int w = PB_Horz->width(), h = PB_Horz->height();
    RulerFrame(C, w, h, false);
    if (!CurrentSheet) return;
    C.Font = TFont{};
    C.Font.Name = QStringLiteral("ARIAL");
    C.Font.Height = 14;
    C.Brush.Style = bsClear;
    C.SetBkMode(TRANSPARENT);
    C.Pen.Color = clBlack;
    const TEditor& s = *CurrentSheet;
    for (const TRulerTick& t : RulerTicks(s.Zoom, ScrollBox_Editor->HorzPosition(), s.OriginX, w)) {
        C.MoveTo(t.Pos, h);
        C.LineTo(t.Pos, h - (t.Label ? 7 : 3));
        if (!t.Label) continue;
        const QString text = QString::number(std::abs(t.Value)).left(10);
        const int half = C.TextWidth(text) / 2;
        if (t.Pos - half + 1 > 0) C.TextOut(t.Pos - half + 1, 2, text);
    }
}

void TForm1::PB_CenterPaint(TCanvas& C)
{
    const int w = PB_Center->width(), h = PB_Center->height();
    C.Brush = TBrush{};
    C.Brush.Color = clBtnFace;
    C.FillRect(TRect(0, 0, w, h));
    C.Pen = TPen{};
    C.Pen.Color = kRulerGrey;
    const TPoint grey[] = {{w, 0}, {0, 0}, {0, h}};
    C.Polyline(grey, 3);
    C.Pen.Color = clWhite;
    const TPoint white[] = {{w, 1}, {1, 1}, {1, h}};
    C.Polyline(white, 3);
}

// The markers are inverting figures of the rulers' buffers: drawn again,
// they are gone and the ruler is as it was. A ruler that was resized or
// hidden meanwhile has lost its marker, so each one is only toggled when
// it is not yet as MarkersShown is about to say.
void TForm1::DrawRulerMarkers(bool Horz, bool Vert)
{
    const bool show = !MarkersShown;
    auto toggle = [show](TPaintBox* Ruler, const void* Key, int X1, int Y1, int X2, int Y2) {
        if (Ruler->FigureShown(Key) == show) return;
        Ruler->ToggleFigure(
            Key,
            [=](TCanvas& C) {
                C.Pen = TPen{};
                C.Pen.Color = kMarkerBlue;
                C.Pen.Mode = pmNotXor;
                C.MoveTo(X1, Y1);
                C.LineTo(X2, Y2);
                C.Pen.Mode = pmCopy;
            },
            nullptr, QRect(QPoint(X1, Y1), QPoint(X2, Y2)).normalized());
    };
    if (Horz) toggle(PB_Horz, &MarkerX, MarkerX, 2, MarkerX, 22);
    if (Vert) toggle(PB_Vert, &MarkerY, 2, MarkerY, 22, MarkerY);
    MarkersShown = show ? 1 : 0;
}

void TForm1::ScrollBox_EditorScroll(bool Horizontal)
{
    if (!CurrentSheet) return;
    const bool crosshair = CurrentSheet->Crosshair->Drawn;
    CurrentSheet->EraseDragFeedback();
    if (crosshair) CurrentSheet->update();
    if (Horizontal) PB_Horz->Repaint();
    else PB_Vert->Repaint();
    CurrentSheet->ScrollPosX = ScrollBox_Editor->HorzPosition();
    CurrentSheet->ScrollPosY = ScrollBox_Editor->VertPosition();
    CurrentSheet->UpdateNow();
}

// ---------------------------------------------------------------- origin

void TForm1::SB_NullpunktMouseDown(Qt::MouseButton Button)
{
    if (Button != Qt::LeftButton || !CurrentSheet || OriginDragging) return;
    QApplication::setOverrideCursor(Qt::SizeAllCursor);
    SB_Nullpunkt->grabMouse();
    OriginDragging = 1;
    OriginMarkerPending = 1;
    TEditor* s = CurrentSheet;
    s->PrepareCanvas();
    if (s->Crosshair->Drawn) s->DrawCrosshair();
    s->Crosshair->Point = TFloatPoint(s->OriginX, s->OriginY);
    s->DrawCrosshair();
    L_DX->setText(QStringLiteral("dX: ") + OriginText(s->OriginX));
    L_DY->setText(QStringLiteral("dY: ") + OriginText(s->OriginY));
}

void TForm1::SB_NullpunktMouseMove(const QPoint& Global)
{
    if (!OriginDragging || !CurrentSheet) return;
    TEditor* s = CurrentSheet;
    const QPoint client = ScrollBox_Editor->viewport()->mapFromGlobal(Global);
    const int left = ScrollBox_Editor->HorzPosition(), top = ScrollBox_Editor->VertPosition();
    TPoint q(client.x() + left, client.y() + top);
    if (OriginMarkerPending) {
        // Still over the rulers: the drag has not reached the sheet yet.
        if (q.X < left || q.Y < top) return;
        OriginMarkerPending = 0;
    }
    if (q.X < left) q.X = 0;
    if (q.Y < top) q.Y = 0;
    TFloatPoint w;
    s->SnapOriginPoint(q, w);
    bool changed = false;
    if (std::fabs(s->OriginX - w.X) > 0.05) {
        s->OriginX = static_cast<float>(Round(w.X));
        changed = true;
    }
    if (std::fabs(s->OriginY - w.Y) > 0.05) {
        s->OriginY = static_cast<float>(Round(w.Y));
        changed = true;
    }
    if (!changed) return;
    DocumentModified = 1;
    s->PrepareCanvas();
    if (s->Crosshair->Drawn) s->DrawCrosshair();
    s->Crosshair->Point = TFloatPoint(s->OriginX, s->OriginY);
    s->DrawCrosshair();
    L_DX->setText(QStringLiteral("dX: ") + OriginText(s->OriginX));
    L_DY->setText(QStringLiteral("dY: ") + OriginText(s->OriginY));
}

void TForm1::SB_NullpunktMouseUp(Qt::MouseButton Button)
{
    if (Button != Qt::LeftButton || !OriginDragging) return;
    OriginDragging = 0;
    SB_Nullpunkt->releaseMouse();
    QApplication::restoreOverrideCursor();
    if (TEditor* s = CurrentSheet) {
        if (s->Crosshair->Drawn) {
            s->PrepareCanvas();
            s->DrawCrosshair();
        }
        RepaintSheet(s);
    }
    RepaintRulers();
    L_DX->clear();
    L_DY->clear();
}

void TForm1::Untenrechts1Click(QObject* Sender)
{
    TEditor* s = CurrentSheet;
    if (!s || !Sender) return;
    const int tag = Sender->property("Tag").toInt();
    const float right = static_cast<float>(s->SheetWidth) * 10, bottom = static_cast<float>(s->SheetHeight) * 10;
    switch (tag) {
    case 1: s->OriginX = 0; s->OriginY = 0; break;
    case 2: s->OriginX = 0; s->OriginY = bottom; break;
    case 3: s->OriginX = right; s->OriginY = 0; break;
    case 4: s->OriginX = right; s->OriginY = bottom; break;
    default: return;
    }
    DocumentModified = 1;
    RepaintSheet(s);
    RepaintRulers();
    L_DX->clear();
    L_DY->clear();
}

void TForm1::ConnectRulerHandlers()
{
    PB_Horz->OnPaint = [this](TPaintBox*, TCanvas& C) { PB_HorzPaint(C); };
    PB_Vert->OnPaint = [this](TPaintBox*, TCanvas& C) { PB_VertPaint(C); };
    PB_Center->OnPaint = [this](TPaintBox*, TCanvas& C) { PB_CenterPaint(C); };
    PB_Horz->OnMouseDown = [this](TPaintBox* S, Qt::MouseButton B, const QPoint& G) { RulerMouseDown(S, B, G); };
    PB_Vert->OnMouseDown = [this](TPaintBox* S, Qt::MouseButton B, const QPoint& G) { RulerMouseDown(S, B, G); };
    SB_Nullpunkt->installEventFilter(new TOriginDragFilter(this, SB_Nullpunkt));
    SB_Nullpunkt->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SB_Nullpunkt, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& P) { Popup_KoordinatenUrsprung->popup(SB_Nullpunkt->mapToGlobal(P)); });
    for (QAction* a : {Obenlinks1, Untenlinks1, Obenrechts1, Untenrechts1})
        connect(a, &QAction::triggered, this, [this, a] { Untenrechts1Click(a); });
}

} // namespace tavlo
