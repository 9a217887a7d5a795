// The view of the board: zoom and centring, the grid pitch, the rulers and
// the board overview, and the tool windows' callbacks that move the view.
#include "layout/app/MainForm.h"
#include "layout/app/Numbers.h"
#include "layout/app/RealAnsichtDlg.h"
#include "layout/app/ViewMath.h"
#include "layout/app/VorlageDlg.h"
#include "platform/Numerics.h"
#include "shared/widgets/BufferedView.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QButtonGroup>
#include <QFrame>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace mobrik {

int TForm1::ScrollX() const { return ScrollBoxEx1->HorzPosition(); }
int TForm1::ScrollY() const { return ScrollBoxEx1->VertPosition(); }
void TForm1::SetScroll(int X, int Y) { ScrollBoxEx1->SetPositions(X, Y); }
QSize TForm1::ClientSize() const
{
    const QSize s = ScrollBoxEx1->viewport()->size();
    return QSize(std::max(1, s.width()), std::max(1, s.height()));
}

void TForm1::SetZoom(double Z)
{
    const QSize c = ClientSize();
    const int w = c.width(), h = c.height();
    const double old = Doc.Zoom > 0 ? Doc.Zoom : 0.1;
    // The view centre in view coordinates, at the old zoom.
    const int cx = std::min(Round((w / 2 + ScrollX()) / old), 30000);
    const int cy = std::min(Round((h / 2 + ScrollY()) / old), 30000);
    // From 0.01 to 1 pixel per 1/100 mm, whatever a file or a command asked for.
    Z = ClampZoom(Z);
    Doc.Zoom = Z;
    PaintBox1->setEnabled(false);
    const auto side = [Z](std::int32_t Units) {
        return std::clamp(Round(static_cast<double>(Units) * Z + 1), 1, QWIDGETSIZE_MAX);
    };
    PaintBox1->resize(side(Doc.BoardWidth), side(Doc.BoardHeight));
    CenterViewOn(TPoint(cx, cy));
    PaintBox1->setEnabled(true);
    ScrollBoxEx1->horizontalScrollBar()->setSingleStep(std::max(1, w / 16));
    ScrollBoxEx1->verticalScrollBar()->setSingleStep(std::max(1, h / 16));
    RepaintRuler(true);
    RepaintRuler(false);
    PlaceOriginMarker(Doc.Origin);
    // Every pixel of the board changes with the zoom.
    Redraw();
}

void TForm1::CenterViewOn(TPoint P)
{
    const QSize c = ClientSize();
    const double z = Doc.Zoom;
    const int h = Round((P.X - Round((c.width() / 2) / z)) * z);
    const int v = Round((P.Y - Round((c.height() / 2) / z)) * z);
    SetScroll(h, v);
    RepaintRuler(true);
    RepaintRuler(false);
    UpdateOverviewRect();
}

void TForm1::SetRaster(double Pitch)
{
    // A pitch from a file that is not positive would make every grid
    // computation divide by nothing: the standard pitch instead.
    if (!std::isfinite(Pitch) || Pitch <= 0) Pitch = 254.0;
    Doc.Raster = Pitch;
    SB_Raster->setText(RasterText(Pitch));
    SB_Raster->update();
    Redraw();
}

void TForm1::RepaintRuler(bool Horizontal)
{
    if (Doc.NoRepaint) return;
    (Horizontal ? HScalePaintBox : VScalePaintbox)->update();
}

void TForm1::ShowBoardOverview(bool Shown) { BV_PlatinenZoom->setVisible(Shown); }

void TForm1::SizeBoardOverview()
{
    // The longer side of the board is 80 overview pixels.
    const double q = std::max(Doc.BoardWidth, Doc.BoardHeight) / 80.0;
    if (!(q > 0)) return;
    const int w = std::max(1, Round(Doc.BoardWidth / q)), h = std::max(1, Round(Doc.BoardHeight / q));
    SH_Platine->setGeometry((93 - w) / 2, 4, w, h);
    BV_Platine->setGeometry(SH_Platine->x() - 1, SH_Platine->y() - 1, w + 2, h + 2);
    QPalette p = SH_Platine->palette();
    p.setColor(QPalette::Window, ToQColor(Doc.Farben[0]));
    SH_Platine->setPalette(p);
    UpdateOverviewRect();
}

void TForm1::UpdateOverviewRect()
{
    if (!(Doc.Zoom > 0)) return;
    const double q = std::max(Doc.BoardWidth, Doc.BoardHeight) / 80.0;
    if (!(q > 0)) return;
    const QSize c = ClientSize();
    const double z = Doc.Zoom;
    SH_Zoom->setGeometry(Round(ScrollX() / z / q), Round(ScrollY() / z / q), std::max(1, Round(c.width() / z / q)),
                         std::max(1, Round(c.height() / z / q)));
    SH_Zoom->update();
}

void TForm1::PlaceOriginMarker(TPoint P)
{
    if (Doc.RealAnsicht) return;
    TRecordingCanvas c(TSize{1, 1});
    Doc.SetViewMapping(c);
    // Device pixels of the visible area, plus the scroll position: paint-box pixels.
    const TPoint d = c.LPtoDP(P);
    K0_Shape->move(d.X + ScrollX() - K0_Shape->width() / 2, d.Y + ScrollY() - K0_Shape->height() / 2);
    K0_Shape->update();
}

// ---------------------------------------------------------------- tool windows

void TForm1::RealAnsichtChanged()
{
    if (!RealAnsichtDlg) return;
    const QSize c = ClientSize();
    const auto mirror = [&] {
        QScrollBar* bar = ScrollBoxEx1->horizontalScrollBar();
        const int range = bar->maximum() + c.width();
        SetScroll(range - ScrollX() - c.width(), ScrollY());
    };
    if (RealAnsichtDlg->RB_K1->isChecked() == (Doc.RealSide2 != 0)) {
        Doc.RealSide2 = Doc.RealSide2 ? 0 : 1;
        mirror();
    }
    PaintBox1->InvalidateAll();
    if (RealAnsichtDlg->InShowHide && RealAnsichtDlg->RB_K2->isChecked()) mirror();
    UpdateOverviewRect();
}

void TForm1::RealAnsichtClosed()
{
    // Back to the edit tool the whole way: its cursor, the origin marker
    // and the deselected board.
    SB_Standard->setChecked(true);
    SB_StandardClick();
    EraseFeedback();
    UpdateOverviewRect();
}

void TForm1::AutoRouterClosed()
{
    SB_Standard->setChecked(true);
    LeaveAutoRouteTool();
}

void TForm1::VorlageChanged()
{
    if (!VorlageDlg) return;
    const int page = VorlageDlg->PageControl1->currentIndex();
    if ((page == 0 && IsSide1Layer(Doc.ActiveLayer)) || (page == 1 && IsSide2Layer(Doc.ActiveLayer))) Redraw();
}

} // namespace mobrik
