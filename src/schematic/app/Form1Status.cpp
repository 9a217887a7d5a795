// The status line and the rulers of the main window, as far as the sheets
// report to them.
#include "schematic/app/Form1.h"

#include "schematic/objects/ElementSettings.h"
#include "shared/widgets/PaintBox.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QToolButton>

namespace tavlo {

namespace {

void RulerFrame(QPainter& P, const QWidget& Box, bool Vertical)
{
    P.fillRect(Box.rect(), Box.palette().color(QPalette::Button));
    P.setPen(QColor(0x80, 0x80, 0x80));
    if (Vertical) P.drawLine(0, 0, 0, Box.height());
    else P.drawLine(0, 0, Box.width(), 0);
    P.setPen(Qt::white);
    if (Vertical) P.drawLine(1, 0, 1, Box.height());
    else P.drawLine(0, 1, Box.width(), 1);
}

QString AngleCaption(int Value)
{
    if (Value < 1) return Language == 0 ? QStringLiteral("Aus") : QStringLiteral("Off");
    return QLocale().toString(Value / 10.0, 'g', 6) + QChar(0x00B0);
}

} // namespace

void TForm1::EditorScrolled(TEditor* Sender, bool Horz, bool Vert)
{
    if (Horz) PB_Horz->update();
    if (Vert) PB_Vert->update();
}

void TForm1::EditorStatusInfo(TEditor* Sender, const QString& KX, const QString& KY, const QString& DX,
                              const QString& DY, float Zoom, const TPoint& Pt)
{
    L_KX->setText(KX);
    L_KY->setText(KY);
    L_DX->setText(DX);
    L_DY->setText(DY);
    L_Zoomfaktor->setText(QStringLiteral("Zoom:   ") + QLocale().toString(3.33 * Zoom, 'f', 2));
    if (MarkersShown) DrawRulerMarkers(true, true);
    MarkerX = Pt.X + 2;
    MarkerY = Pt.Y + 2;
    if (MarkerX > 0) DrawRulerMarkers(true, true);
}

// The markers are painted with the rulers; drawing them again takes them
// away, as an inverted line would.
void TForm1::DrawRulerMarkers(bool Horz, bool Vert)
{
    if (Horz) PB_Horz->update();
    if (Vert) PB_Vert->update();
    MarkersShown = MarkersShown ? 0 : 1;
}

void TForm1::ScrollBox_EditorScroll(bool Horizontal)
{
    if (!CurrentSheet) return;
    CurrentSheet->EraseDragFeedback();
    if (Horizontal) PB_Horz->update();
    else PB_Vert->update();
    CurrentSheet->ScrollPosX = ScrollBox_Editor->HorzPosition();
    CurrentSheet->ScrollPosY = ScrollBox_Editor->VertPosition();
    CurrentSheet->UpdateNow();
}

void TForm1::PB_HorzPaint(QPainter& Painter)
{
    RulerFrame(Painter, *PB_Horz, false);
    if (MarkersShown && CurrentSheet) {
        Painter.setPen(QColor(0, 0, 0xFF));
        Painter.drawLine(MarkerX, 2, MarkerX, 22);
    }
}

void TForm1::PB_VertPaint(QPainter& Painter)
{
    RulerFrame(Painter, *PB_Vert, true);
    if (MarkersShown && CurrentSheet) {
        Painter.setPen(QColor(0, 0, 0xFF));
        Painter.drawLine(2, MarkerY, 22, MarkerY);
    }
}

void TForm1::PB_CenterPaint(QPainter& Painter)
{
    const QRect r = PB_Center->rect();
    Painter.fillRect(r, PB_Center->palette().color(QPalette::Button));
    Painter.setPen(QColor(0x80, 0x80, 0x80));
    Painter.drawLine(r.width(), 0, 0, 0);
    Painter.drawLine(0, 0, 0, r.height());
    Painter.setPen(Qt::white);
    Painter.drawLine(r.width(), 1, 1, 1);
    Painter.drawLine(1, 1, 1, r.height());
}

void TForm1::UpdateGridSnapGlyph() { SB_Rasterfang->setIcon(IL_Tools.at(GridSnap ? 27 : 28)); }

void TForm1::UpdateRubberBandGlyph() { SB_Gummiband->setIcon(IL_Tools.at(MoveConnectedEnds ? 36 : 37)); }

void TForm1::UpdateConnectionSnapGlyph() { SB_AnschlussFang->setIcon(IL_Tools.at(ConnectionSnap ? 38 : 39)); }

void TForm1::UpdateAngleSnapCaption() { SB_Winkelfang->setText(AngleCaption(AngleSnap)); }

void TForm1::UpdateRotationSnapCaption() { SB_Drehwinkelfang->setText(AngleCaption(RotateAngleSnap)); }

} // namespace tavlo
