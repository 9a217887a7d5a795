// The print dialog's geometry and renderer: the page in the preview, the
// mappings of preview, printer and clipboard picture, and the board drawn
// as tiles with the checked layers.
#include "layout/app/AppCommon.h"
#include "layout/app/BoardPainter.h"
#include "layout/app/KorrekturDlg.h"
#include "layout/app/Print_Dlg.h"
#include "layout/board/ObjektList.h"
#include "platform/Messages.h"
#include "platform/Numerics.h"

#include <QCheckBox>
#include <QFrame>
#include <QLocale>
#include <QRadioButton>

#include <cmath>
#include <utility>
#include <vector>

namespace mobrik {

namespace {

// Whole millimetres: 4961 pixels at 600 dpi give 210. Without a resolution the result is 0, which
// LayoutPreview takes as no page.
int Mm(int Pixels, int Dpi) { return Dpi > 0 ? Round(Pixels / static_cast<double>(Dpi) * 25.4) : 0; }

void ThinPen(TCanvas& C, TColor Colour)
{
    C.Pen.Color = Colour;
    // Width 0 is a hairline that the mapping does not widen, so the lines stay thin at any scale.
    C.Pen.Width = 0;
    C.Pen.Style = psSolid;
    C.Pen.Mode = pmCopy;
}

} // namespace

// Fits the page into the panel. The early returns leave before Valid is set, and PaintBox1Paint
// draws nothing without it; the millimetre sizes are filled in either way.
TPreviewLayout LayoutPreview(const TPrinterMetrics& M, QSize Panel)
{
    TPreviewLayout l;
    l.PageWidthMM = Mm(M.PhysicalWidth, M.DpiX);
    l.PageHeightMM = Mm(M.PhysicalHeight, M.DpiY);
    l.PrintableWidthMM = Mm(M.PrintableWidth, M.DpiX);
    l.PrintableHeightMM = Mm(M.PrintableHeight, M.DpiY);
    // Leaves 20 pixels free on each side; the same 20 is added back when the page is placed.
    const int availW = Panel.width() - 40, availH = Panel.height() - 40;
    // A panel too small for a page, or a printer that names no size, shows
    // nothing rather than dividing by zero.
    if (availW <= 0 || availH <= 0 || l.PageWidthMM <= 0 || l.PageHeightMM <= 0) return l;
    // f is millimetres per preview pixel. The height is fitted first, and the width takes over if
    // it does not fit. A page of 297 x 210 mm in 300 x 300 pixels starts with 0.7, would be 424
    // wide, and so gets 0.99 and a height of 212.
    double f = static_cast<double>(l.PageHeightMM) / availH;
    if (l.PageWidthMM / f > availW) f = static_cast<double>(l.PageWidthMM) / availW;
    const int pw = Trunc(l.PageWidthMM / f), ph = Trunc(l.PageHeightMM / f);
    const int bw = Trunc(l.PrintableWidthMM / f), bh = Trunc(l.PrintableHeightMM / f);
    // An extremely long or narrow page can shrink to 0 pixels on one side, which leaves nothing to
    // draw on.
    if (pw <= 0 || ph <= 0 || bw <= 0 || bh <= 0) return l;
    l.F = f;
    l.Page = QRect((availW - pw) / 2 + 20, (availH - ph) / 2 + 20, pw, ph);
    // The printer's unprintable margin, from device pixels to millimetres and then to preview
    // pixels.
    const int ox = M.DpiX > 0 ? Round(M.OffsetX / static_cast<double>(M.DpiX) * 25.4 / f) : 0;
    const int oy = M.DpiY > 0 ? Round(M.OffsetY / static_cast<double>(M.DpiY) * 25.4 / f) : 0;
    l.PaintBox = QRect(l.Page.left() + ox, l.Page.top() + oy, bw, bh);
    l.Valid = true;
    return l;
}

// Maps 1/100 mm board units to device pixels. The viewport holds the pixels of 10 mm, 236 at 600
// dpi, and the window the units shown on them: 1000 at Scale 1, 2000 at Scale 2, which prints at
// half size. A correction of 1.01 gives 990 units and so stretches the print by about one percent.
// PrintedTiles repeats this arithmetic and must be changed together with it.
void SetPrintMapping(TCanvas& C, int DpiX, int DpiY, double Scale, double H, double V, bool Mirror)
{
    C.SetMapMode(MM_ANISOTROPIC);
    // The negative height makes board Y grow upwards, while the device counts downwards.
    C.SetViewportExtEx(Round(DpiX * 10 / 25.4), -Round(DpiY * 10 / 25.4));
    C.SetViewportOrgEx(0, 0);
    // At least 1, as a window extent of 0 would leave the mapping without a usable ratio.
    const int wx = std::max(1, Round(1000 * Scale / H)), wy = std::max(1, Round(1000 * Scale / V));
    C.SetWindowExtEx(Mirror ? -wx : wx, wy);
}

QRectF PrintedTiles(int DpiX, int DpiY, double Scale, double H, double V, TPoint Position, QSizeF Group)
{
    // The extents of SetPrintMapping: device pixels per board unit.
    const double vx = Round(DpiX * 10 / 25.4), vy = Round(DpiY * 10 / 25.4);
    const double wx = std::max(1, Round(1000 * Scale / H)), wy = std::max(1, Round(1000 * Scale / V));
    // Position is used as the window origin, so a positive X moves the tiles to the left and a
    // positive Y moves them down. Mirroring needs no case here, because TileOriginAt keeps the
    // group in the same place.
    const double x = -static_cast<double>(Position.X) * vx / wx, y = static_cast<double>(Position.Y) * vy / wy;
    return QRectF(x, y, Group.width() * vx / wx, Group.height() * vy / wy);
}

bool TPrint_Dlg::Mirrored() const { return Spiegeln->isChecked(); }

// Without the calibration dialog both factors are 1, so the print is left unstretched.
double TPrint_Dlg::FactorH() const { return KorrekturDlg ? KorrekturDlg->H : 1.0; }

double TPrint_Dlg::FactorV() const { return KorrekturDlg ? KorrekturDlg->V : 1.0; }

// For X 0 and two boards of 10000 with a distance of 500, the mirrored origin is 20500. The first
// tile then covers 10500 to 20500 and the second 0 to 10000, the same strip as without mirroring.
TPoint TPrint_Dlg::TileOriginAt(int X, int Y) const
{
    // Mirrored, the tile group is drawn from its other end so that it
    // covers the same place on the page.
    return Mirrored() ? TPoint(SatAdd(SatAdd(SatSub(0, X), SatMul(BoardWidth, TilesX)), SatMul(TilesX - 1, TileDistance)),
                               Y)
                      : TPoint(X, Y);
}

// TileOrigin depends on position, mirroring and tiling, so painting and printing refresh it just
// before RenderBoard reads it.
void TPrint_Dlg::UpdateTileOrigin() { TileOrigin = TileOriginAt(PosX, PosY); }

// ---------------------------------------------------------------- preview

void TPrint_Dlg::PaintBox1Paint(TCanvas& C)
{
    // Written as a negated comparison so that a Scale that is not a number is refused as well as 0
    // or less.
    if (!Layout.Valid || !(Scale > 0) || !Objects) return;
    C.SetMapMode(MM_ANISOTROPIC);
    // The calibration stretches the preview as it stretches the print.
    C.SetViewportExtEx(std::max(1, Round(Layout.PaintBox.width() * FactorH() / Scale / 2)),
                       std::max(1, Round(Layout.PaintBox.height() * FactorV() / Scale / 2)));
    // Both extents are halved, which leaves their ratio alone: a PrintableWidth of 200 gives 10000
    // units for half the box, hence 20000 for all of it.
    const int wx = std::max(1, PrintableWidth * 50), wy = std::max(1, PrintableHeight * 50);
    // Here the window height carries the minus sign that SetPrintMapping gives to the viewport;
    // the effect on the Y direction is the same.
    C.SetWindowExtEx(Mirrored() ? -wx : wx, -wy);
    PreviewWindowExt = TSize{Mirrored() ? -wx : wx, -wy};
    UpdateTileOrigin();
    C.SetWindowOrgEx(TileOrigin.X, TileOrigin.Y);
    C.SetViewportOrgEx(0, 0);
    RenderBoard(C, *Objects);
}

// ---------------------------------------------------------------- the renderer

void TPrint_Dlg::RenderBoard(TCanvas& C, TObjektList& List)
{
    if (!Doc) return;
    const bool negativ = CB_Negativ->isChecked();
    // This is state of the shared document and is cleared at the end. A return added in between
    // would leave the single colour on for later drawing.
    Doc->SingleColorOn = negativ ? 1 : 0;
    const std::pair<QCheckBox*, QFrame*> singles[] = {{CB_K1, P_K1},
                                                      {CB_K2, P_K2},
                                                      {CB_Loetstop1, P_Loetstop1},
                                                      {CB_Loetstop2, P_Loetstop2},
                                                      {CB_Bohrplan1, P_Bohrplan1},
                                                      {CB_Bohrplan2, P_Bohrplan2}};
    // The first checked box in this order decides the single colour; if none is checked, the
    // former one stays.
    for (const auto& [box, panel] : singles)
        if (box->isChecked()) {
            Doc->SingleColor = PanelColor(panel);
            break;
        }
    const bool planeLayer = (CB_K1->isChecked() && GroundPlane1) || (CB_K2->isChecked() && GroundPlane2);
    for (int ty = 1; ty <= TilesY; ++ty)
        for (int tx = 1; tx <= TilesX; ++tx) {
            // Each tile shifts the origin by one board plus the distance. With 10000 and 500 the
            // third tile in a row is moved by 21000 units.
            C.SetWindowOrgEx(SatSub(TileOrigin.X, SatMul(SatAdd(BoardWidth, TileDistance), tx - 1)),
                             SatAdd(TileOrigin.Y, SatMul(SatAdd(BoardHeight, TileDistance), ty - 1)));
            // The board is filled when exactly one of the two holds: a ground plane printed
            // positive, or a negative without a ground plane. In a negative with a ground plane
            // the two inversions cancel out and the paper stays blank.
            if (planeLayer != negativ) {
                ThinPen(C, Doc->SingleColor);
                C.Brush.Bitmap = QImage();
                C.Brush.Style = bsSolid;
                C.Brush.Color = Doc->SingleColor;
                C.Rectangle(0, 0, BoardWidth, -BoardHeight);
            }
            // Later steps cover earlier ones, so templates lie at the bottom and drill plans on
            // top. The layer numbers run K1, B1, K2, B2 from 1 to 4, which is why the B layers are
            // drawn after both K layers and not in number order.
            if (CB_Vorlage->isChecked()) DrawTemplates(C);
            if (Passkreuze->isChecked()) DrawTargets(C);
            if (Rahmen->isChecked()) DrawOutline(C);
            if (CB_K1->isChecked()) DrawLayer(C, List, 1);
            if (CB_Loetstop1->isChecked()) DrawSolderMask(C, List, 1);
            if (CB_K2->isChecked()) DrawLayer(C, List, 3);
            if (CB_Loetstop2->isChecked()) DrawSolderMask(C, List, 3);
            if (CB_B1->isChecked()) DrawLayer(C, List, 2);
            if (CB_B2->isChecked()) DrawLayer(C, List, 4);
            if (CB_Bohrplan1->isChecked()) DrawDrillPlan(C, List, 1);
            if (CB_Bohrplan2->isChecked()) DrawDrillPlan(C, List, 3);
        }
    Doc->SingleColorOn = 0;
}

void TPrint_Dlg::DrawTarget(TCanvas& C, int X, int Y)
{
    // Each arm is 1000 units long, 10 mm, and reaches beyond the board's corner.
    C.MoveTo(SatSub(X, 1000), Y);
    C.LineTo(SatAdd(X, 1000), Y);
    C.MoveTo(X, SatSub(Y, 1000));
    C.LineTo(X, SatAdd(Y, 1000));
}

void TPrint_Dlg::DrawTargets(TCanvas& C)
{
    ThinPen(C, clBlack);
    // The board lies below its origin, so its lower corners are at -BoardHeight.
    DrawTarget(C, 0, 0);
    DrawTarget(C, BoardWidth, 0);
    DrawTarget(C, 0, -BoardHeight);
    DrawTarget(C, BoardWidth, -BoardHeight);
}

void TPrint_Dlg::DrawOutline(TCanvas& C)
{
    ThinPen(C, clBlack);
    // The outline must not fill the board, as templates may already be drawn there. The solid
    // style is put back for the steps that follow.
    C.Brush.Style = bsClear;
    C.Rectangle(0, 0, BoardWidth, -BoardHeight);
    C.Brush.Style = bsSolid;
}

void TPrint_Dlg::DrawTemplates(TCanvas& C)
{
    const bool negativ = CB_Negativ->isChecked();
    for (int side = 0; side < 2; ++side) {
        const QImage* image = side == 0 ? Template1 : Template2;
        // A template prints only together with the K layer of its own side.
        if (!(side == 0 ? CB_K1 : CB_K2)->isChecked() || !image || image->isNull()) continue;
        const TColor colour = PanelColor(side == 0 ? P_K1 : P_K2);
        // A negative swaps the two colours handed to the conversion.
        const QImage two =
            negativ ? TwoColourImage(*image, colour, clWhite) : TwoColourImage(*image, clWhite, colour);
        // At least 1, so that a missing resolution can't divide by zero.
        const double dpi = std::max(1, TemplateDpi[side]);
        // One inch is 2540 units: 300 pixels at 300 dpi come out 2540 wide.
        const int w = Round(image->width() / dpi * 2540), h = Round(image->height() / dpi * 2540);
        // Template offsets are in tenths of a millimetre; an offset of 5 becomes 50 units. A
        // positive Y offset moves the picture down.
        const int dx = SatMul(TemplateOffsetX[side], 10), dy = SatMul(TemplateOffsetY[side], 10);
        C.StretchDraw(TRect(dx, -dy, SatAdd(w, dx), SatSub(-h, dy)), two);
    }
}

void TPrint_Dlg::DrawLayer(TCanvas& C, TObjektList& List, int Layer)
{
    // On a ground plane the clearances are cut out first, so that the copper drawn below lies on
    // top of them.
    if ((Layer == 1 && GroundPlane1) || (Layer == 3 && GroundPlane2)) {
        std::vector<Byte> modes;
        for (auto& o : List) {
            if (o->Layer != Layer) continue;
            // Clearances print white (or in the single colour of a negative).
            // A layout text is cut out stroke by stroke, each stroke in the
            // colour of its own mode: the strokes print as the text does.
            modes.clear();
            // The modes are saved with the object first and its children after it, and are put
            // back by the same order. Without that, printing would change the board.
            modes.push_back(std::exchange(o->PrintMode, Byte(1)));
            for (auto& child : o->Children) modes.push_back(std::exchange(child->PrintMode, Byte(1)));
            Doc->ObjektDrawFreistanz(*o, C, Layer);
            o->PrintMode = modes[0];
            for (size_t i = 0; i < o->Children.size(); ++i) o->Children[i]->PrintMode = modes[i + 1];
        }
    }
    // Indexed by Layer - 1, so the order must follow the layer numbers.
    static QFrame* TPrint_Dlg::*const panels[4] = {&TPrint_Dlg::P_K1, &TPrint_Dlg::P_B1, &TPrint_Dlg::P_K2,
                                                   &TPrint_Dlg::P_B2};
    TColor colour = PanelColor(this->*panels[Layer - 1]);
    if ((Layer == 1 || Layer == 3) && CB_Negativ->isChecked()) colour = clWhite;
    const bool mirrored = Mirrored();
    auto draw = [&](TObjekt& O) {
        // Rings need nothing here: their painter exchanges the ends in a
        // mirrored mapping itself. A font text is anchored at its other
        // corner, drawn from a copy so that the board stays as it is.
        if (mirrored && O.Kind == okFontText) {
            // The copy lives until the return below. At 0 or 180 degrees the text runs along X, so
            // X moves to X2; otherwise Y moves to Y2.
            const std::unique_ptr<TObjekt> copy = CopyObjekt(O);
            if (O.Angle == 0 || O.Angle == 180) copy->X = O.X2;
            else copy->Y = O.Y2;
            Doc->ObjektDrawColor(*copy, C, colour, false);
            return;
        }
        Doc->ObjektDrawColor(O, C, colour, false);
    };
    // Pads are left to a second pass so that no track or area covers them. Areas marked as
    // Sperrflaeche are not printed.
    for (auto& o : List)
        if (o->Layer == Layer && o->Kind != okPad && !(o->Kind == okArea && o->Sperrflaeche)) draw(*o);
    for (auto& o : List)
        if (o->Layer == Layer && o->Kind == okPad) draw(*o);
}

void TPrint_Dlg::DrawSolderMask(TCanvas& C, TObjektList& List, int Layer)
{
    TColor colour = PanelColor(Layer == 1 ? P_Loetstop1 : P_Loetstop2);
    if (CB_Negativ->isChecked()) colour = clWhite;
    // Only pads and SMD pads open the mask, each kind if its flag is set. The last argument is
    // true here and false in DrawLayer.
    for (auto& o : List) {
        if (o->Layer != Layer) continue;
        if ((o->Kind == okPad && MaskPads) || (o->Kind == okSmdPad && MaskSmdPads))
            Doc->ObjektDrawColor(*o, C, colour, true);
    }
}

void TPrint_Dlg::DrawDrillPlan(TCanvas& C, TObjektList& List, int Layer)
{
    const TColor colour = PanelColor(Layer == 1 ? P_Bohrplan1 : P_Bohrplan2);
    C.Font.Name = QStringLiteral("ARIAL");
    C.Font.Height = DrillTextHeight;
    C.Font.Style = 0;
    C.Font.Escapement = 0;
    C.Font.Color = colour;
    C.SetBkMode(TRANSPARENT);
    C.SetTextAlign(TA_LEFT | TA_TOP);
    // The diameters use the system's decimal separator, without a thousands separator.
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const bool mirrored = Mirrored();
    for (auto& o : List) {
        // Y2 is the drill radius here; a pad without a drilled hole gets no mark.
        if (o->Layer != Layer || o->Kind != okPad || o->Y2 <= 0) continue;
        const int x = o->X, y = o->Y;
        ThinPen(C, colour);
        C.MoveTo(SatSub(x, 30), SatAdd(y, 30));
        C.LineTo(SatAdd(x, 30), SatSub(y, 30));
        C.MoveTo(SatAdd(x, 30), SatAdd(y, 30));
        C.LineTo(SatSub(x, 30), SatSub(y, 30));
        // The diameter in mm: a Y2 of 40 gives 0.8. Ten characters at most are written.
        const QString text = locale.toString(2.0 * o->Y2 / 100.0, 'g', 10).left(10);
        // Half the width centres the text on the cross; the sign is dropped because a mirrored
        // mapping has a negative extent.
        const int half = std::abs(C.TextWidth(text)) / 2;
        // The mapping mirrors where the text starts but not its glyphs, so a
        // mirrored text starts at the other side of the cross.
        C.TextOut(mirrored ? SatAdd(x, half) : SatSub(x, half), SatAdd(y, DrillTextHeight + 20), text);
    }
}

// ---------------------------------------------------------------- outputs

QImage TPrint_Dlg::ClipboardPicture()
{
    // The picture has 300 dpi: a board 10000 units wide, 100 mm, becomes 1181 pixels.
    const int w = Round(BoardWidth / 100.0 / 25.4 * 300), h = Round(BoardHeight / 100.0 / 25.4 * 300);
    if (w <= 0 || h <= 0 || !Objects) return QImage();
    QImage image(w, h, QImage::Format_RGB32);
    // QImage is null when its memory can't be had; the caller gets that null image.
    if (image.isNull()) return image;
    image.fill(Qt::white);
    TPainterCanvas c(&image);
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetViewportExtEx(w, h);
    // One board spans the whole picture, so neither print scale nor calibration applies.
    c.SetWindowExtEx(Mirrored() ? -BoardWidth : BoardWidth, -BoardHeight);
    c.SetWindowOrgEx(0, 0);
    c.SetViewportOrgEx(0, 0);
    // RenderBoard takes its origin from this member, so it is replaced for the picture and put
    // back. With TileDistance 0 or more, one tile of the first row fills the picture, the first
    // one or, mirrored, the last, and the others fall outside.
    const TPoint saved = TileOrigin;
    TileOrigin = TileOriginAt(0, 0);
    RenderBoard(c, *Objects);
    TileOrigin = saved;
    // Painting must end before the image is handed on.
    c.End();
    return image;
}

bool TPrint_Dlg::PrintBoard()
{
    if (!Printer || !Objects) return false;
    Printer->Title = MobrikTitle();
    // Both failures below return false through this; a message appears only if the printer says
    // there is something to report.
    const auto report = [&] {
        if (!Printer->FailureToReport()) return false;
        TMessageService::Show(PrintFailureMessage(Printer->LastResult(), Printer->PrinterName(), Printer->LastError(),
                                                  Language),
                              MobrikTitle(), mtError, mbOK);
        return false;
    };
    if (!Printer->BeginDoc()) return report();
    // Needed again here, as the position may have changed since the preview was last painted.
    UpdateTileOrigin();
    TCanvas* c = Printer->Canvas();
    // The 1:1 choice overrides Scale without changing it. PrintFitsPage must use the same rule, or
    // it would check another size than the one printed.
    const double s = S_1zu1->isChecked() ? 1.0 : Scale;
    SetPrintMapping(*c, c->LogPixelsX(), c->LogPixelsY(), s, FactorH(), FactorV(), Mirrored());
    RenderBoard(*c, *Objects);
    // Ending the job can fail too, so success is known only after it.
    if (!Printer->EndDoc()) return report();
    return true;
}

bool TPrint_Dlg::PrintFitsPage()
{
    // With no printer or no usable metrics nothing can be checked, and the answer is true.
    if (!Printer) return true;
    const TPrinterMetrics m = Printer->Metrics();
    if (m.DpiX <= 0 || m.DpiY <= 0 || m.PrintableWidth <= 0 || m.PrintableHeight <= 0) return true;
    const double s = S_1zu1->isChecked() ? 1.0 : Scale;
    // n boards have n - 1 gaps: two of 10000 with a distance of 500 make 20500. Computed as double
    // so that large tilings can't overflow an int.
    const double groupW = static_cast<double>(BoardWidth) * TilesX + static_cast<double>(TilesX - 1) * TileDistance;
    const double groupH = static_cast<double>(BoardHeight) * TilesY + static_cast<double>(TilesY - 1) * TileDistance;
    const QRectF tiles = PrintedTiles(m.DpiX, m.DpiY, s, FactorH(), FactorV(), TPoint(PosX, PosY), QSizeF(groupW, groupH));
    // Half a pixel is the mapping's rounding, not a cut edge.
    return tiles.left() > -0.5 && tiles.top() > -0.5 && tiles.right() < m.PrintableWidth + 0.5 &&
           tiles.bottom() < m.PrintableHeight + 0.5;
}

} // namespace mobrik
