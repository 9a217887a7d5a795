/*
 * Draws the board in layers from back to front, each step covering what came before it. Paint sets
 * the document's mapping, then runs background, cut-outs, template, grid, object layers with drill
 * holes, and rubber bands. The steps that cull refresh FClip from the canvas themselves, so they
 * can also be called singly once a mapping is set. Board coordinates run from 0 to BoardWidth in x
 * and from 0 down to -BoardHeight in y, which is why many y values are negated.
 */
#include "layout/app/BoardPainter.h"

#include "platform/Numerics.h"

#include <cmath>

namespace mobrik {

namespace {

constexpr TColor kMagenta = 0xFF00FF;
constexpr TColor kRed = 0x0000FF;

// Edges count as inside: an object touching the clip box may show a pixel there.
bool Meets(const TRect& A, const TRect& B)
{
    // Both rectangles must be ordered, with Top numerically not above Bottom; a reversed one would
    // fail the test.
    return A.Left <= B.Right && B.Left <= A.Right && A.Top <= B.Bottom && B.Top <= A.Bottom;
}

void PlainPen(TCanvas& C, TColor Colour, int Width)
{
    // Pen.Mode is not touched here. Callers choose it themselves, and the rubber bands depend on
    // an inverting mode staying in force.
    C.Pen.Color = Colour;
    C.Pen.Width = Width;
    C.Pen.Style = psSolid;
    C.Pen.EndCap = pecRound;
    C.Pen.Join = pjRound;
}

void SolidBrush(TCanvas& C, TColor Colour)
{
    // Drops a pattern image left in the brush by an earlier fill.
    C.Brush.Bitmap = QImage();
    C.Brush.Style = bsSolid;
    C.Brush.Color = Colour;
}

// Narrows a 64-bit result by clamping instead of wrapping: a sum of 2147483657 becomes 2147483647.
int Sat(long long V) { return static_cast<int>(std::clamp<long long>(V, INT_MIN, INT_MAX)); }

} // namespace

// ---------------------------------------------------------------- templates

QImage TwoColourImage(const QImage& Source, TColor White, TColor Black)
{
    if (Source.isNull()) return QImage();
    // Thresholding without dithering keeps scanned lines solid instead of breaking grey areas into
    // dots.
    QImage mono = Source.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
    QList<QRgb> table = mono.colorTable();
    // Only the two colour table entries are rewritten, not the pixels. Each entry is judged by its
    // own grey value, so it does not matter which index stands for the dark one.
    for (QRgb& c : table) c = (qGray(c) < 128 ? ToQColor(Black) : ToQColor(White)).rgb();
    mono.setColorTable(table);
    return mono;
}

const QImage& TTwoColourCache::Get(const QImage& Source, TColor White, TColor Black)
{
    // cacheKey changes when the source picture's contents are modified, so an edited template is
    // converted again. A null source leaves FImage null and takes this branch on each call. The
    // returned reference shows the new picture after the next conversion, so it should not be kept
    // across calls with other arguments.
    if (Source.cacheKey() != FKey || White != FWhite || Black != FBlack || FImage.isNull()) {
        FImage = TwoColourImage(Source, White, Black);
        FKey = Source.cacheKey();
        FWhite = White;
        FBlack = Black;
    }
    return FImage;
}

// ---------------------------------------------------------------- helpers

bool TBoardPainter::IsLayerVisible(int Layer) const
{
    // Layers 1 to 4 use switches 0 to 3. Layers 5 and 6 have no switch and count as visible; other
    // numbers, 0 included, do not.
    if (Layer >= 1 && Layer <= 4) return View.LayerVisible[static_cast<size_t>(Layer - 1)];
    // Layers of old macros.
    return Layer == 5 || Layer == 6;
}

bool TBoardPainter::GroundPlaneOn(int Layer) const { return IsSide1Layer(Layer) ? Doc.AutoMasse1 : Doc.AutoMasse2; }

bool TBoardPainter::ObjektInRect(int Index, const TRect& R, const TObjektList& List)
{
    if (Index < 0 || Index >= static_cast<int>(List.size())) return false;
    return Meets(ObjektBounds(*List[static_cast<size_t>(Index)]), R);
}

bool TBoardPainter::Inside(const TObjekt& O) const { return Meets(ObjektBounds(O), FClip); }

// The box comes back in the canvas's current mapping, so the mapping has to be in place before any
// step that culls.
void TBoardPainter::UpdateClip(TCanvas& C) { FClip = C.GetClipBox(); }

// ---------------------------------------------------------------- the paint

void TBoardPainter::Paint(TCanvas& C)
{
    if (Doc.NoRepaint || !Doc.Objekte) return;
    Doc.SetViewMapping(C);
    PaintBoardBackground(C);
    PaintFreistanz(C);
    PaintVorlage(C);
    if (!Doc.RealAnsicht) PaintGrid(C);
    const bool viewedPlane = View.Photo.Side2 ? Doc.AutoMasse2 : Doc.AutoMasse1;
    // PaintLayers gives this colour to the side that is not viewed, so it has to be set before
    // that call. It is lighter when the viewed side has a ground plane.
    Doc.RealBaseColor = viewedPlane ? RGB(20, 170, 20) : RGB(30, 126, 30);
    PaintLayers(C, *Doc.Objekte, false);
    for (auto& o : *Doc.Objekte) PaintConnections(C, *o, 0, 0);
}

void TBoardPainter::PaintBoardBackground(TCanvas& C)
{
    // With a ground plane on, the whole board is filled in the copper colour, and PaintFreistanz
    // then cuts the clearances out of that fill. The background therefore has to be painted first.
    TColor fill = Doc.Farben[0];
    if (Doc.RealAnsicht) {
        const bool plane = View.Photo.Side2 ? Doc.AutoMasse2 : Doc.AutoMasse1;
        fill = plane ? Doc.RealCopperColor : Doc.RealBoardColor;
    } else if (GroundPlaneOn(Doc.ActiveLayer)) {
        fill = IsSide1Layer(Doc.ActiveLayer) ? Doc.Farben[2] : Doc.Farben[4];
    }
    // Two pixels beyond the board's edge on the screen, so that no seam of
    // the window's background shows at the right and bottom.
    const int e = View.OnPaintBox && Doc.Zoom > 0 ? Round(2 / Doc.Zoom) : 1;
    SolidBrush(C, fill);
    // The bottom edge is the lower y, so the margin is subtracted there. At a zoom of 0.05 two
    // pixels are 40 units: a board 10000 high is filled down to -10040.
    C.FillRect(TRect(0, 0, SatAdd(Doc.BoardWidth, e), SatSub(-Doc.BoardHeight, e)));
}

void TBoardPainter::PaintFreistanz(TCanvas& C)
{
    if (!Doc.Objekte) return;
    UpdateClip(C);
    TObjektList& list = *Doc.Objekte;
    const int active = Doc.ActiveLayer;
    if (Doc.RealAnsicht) {
        const bool side2 = View.Photo.Side2;
        const int copper = side2 ? lyCopper2 : lyCopper1;
        // Without a plane on the viewed side there is no copper fill to cut clearances from.
        if (!(side2 ? Doc.AutoMasse2 : Doc.AutoMasse1)) return;
        for (auto& o : list)
            if (o->Layer == copper && Inside(*o)) Doc.ObjektDrawFreistanz(*o, C, active);
        return;
    }
    const bool plane = GroundPlaneOn(active) != 0;
    const int copper = IsSide1Layer(active) ? lyCopper1 : lyCopper2;
    // Keep-out areas show their stripes, except where the ground plane of
    // the active side cuts them out of the fill below.
    for (auto& o : list) {
        if (o->Kind != okArea || !o->Sperrflaeche || !IsLayerVisible(o->Layer)) continue;
        if (plane && o->Layer == copper) continue;
        if (Inside(*o)) Doc.ObjektDraw(*o, C, active);
    }
    if (!plane || !IsLayerVisible(copper)) return;
    for (auto& o : list)
        if (o->Layer == copper && Inside(*o)) Doc.ObjektDrawFreistanz(*o, C, active);
}

void TBoardPainter::PaintVorlage(TCanvas& C)
{
    if (Doc.RealAnsicht) return;
    const TTemplateView& t = View.Vorlage[IsSide1Layer(Doc.ActiveLayer) ? 0 : 1];
    if (!t.Show || !t.Bitmap || t.Bitmap->isNull()) return;
    const size_t side = IsSide1Layer(Doc.ActiveLayer) ? 0 : 1;
    QImage converted;
    const QImage* image = nullptr;
    if (View.TemplateCache) {
        // The template's light pixels take the board's background colour and merge with it,
        // leaving just the dark ones in the template's colour. Each side has its own cache entry,
        // so switching sides does not force a new conversion.
        image = &(*View.TemplateCache)[side].Get(*t.Bitmap, Doc.Farben[0], t.Color);
    } else {
        converted = TwoColourImage(*t.Bitmap, Doc.Farben[0], t.Color);
        image = &converted;
    }
    // A resolution of zero or less is treated as 1, which keeps the divisions below valid.
    const double dpi = std::max(1, t.Dpi);
    // Pixels become inches, then hundredths of a millimetre, the board's unit: 600 pixels at 600
    // dots per inch are 2540 units.
    const int w = Round(t.Bitmap->width() / dpi * 25.4 * 100);
    const int h = Round(t.Bitmap->height() / dpi * 25.4 * 100);
    // Offsets are stored in tenths of a millimetre and scaled by 10 to board units. A positive
    // OffsetY moves the picture down: 5 puts its top at -50.
    const int dx = SatMul(t.OffsetX, 10), dy = SatMul(t.OffsetY, 10);
    C.StretchDraw(TRect(dx, -dy, SatAdd(w, dx), SatSub(-h, dy)), *image);
}

void TBoardPainter::PaintGrid(TCanvas& C)
{
    // Written as a negated comparison, the zoom test also rejects NaN.
    if (!View.GridVisible || !(Doc.Zoom > 0) || !std::isfinite(Doc.Raster) || Doc.Raster <= 0) return;
    const double z = Doc.Zoom;
    const double p = 1 / z;       // board units per pixel
    // The width of one screen pixel in board units. At zoom 0.05 this is 20, so a raster of 127
    // passes the test below (80 < 127); at 0.02 it is 50 and the grid disappears (200 is not below
    // 127).
    const int w = Round(p);
    // Lines are more than four pixels apart, or there is no grid to see.
    if (!(4.0 * w < Doc.Raster)) return;
    UpdateClip(C);
    TRect clip = FClip;
    // The box is widened by about a pen width so that a line centred just outside it still paints
    // the part that reaches in.
    clip.Left = SatSub(clip.Left, 2 * w + 1);
    clip.Right = SatAdd(clip.Right, w);
    clip.Top = SatSub(clip.Top, w);
    clip.Bottom = SatAdd(clip.Bottom, w);

    // The visible span: lines run across the drawing area only.
    const int xs = Round(View.Scroll.x() / z) - w;
    const int xe = SatAdd(SatAdd(xs, Round(View.Client.width() / z)), Round(p));
    const int ys = Round(View.Scroll.y() / z);
    const int ye = SatAdd(ys, Round(View.Client.height() / z));

    const double r = Doc.Raster;
    const int marks = View.GridMarks;
    const int bold = Round(2 * p);
    auto penFor = [&](long long I) { PlainPen(C, Doc.Farben[1], marks > 0 && I % marks == 0 ? bold : w); };
    C.Pen.Mode = pmCopy;

    // Only the lines whose index can fall into the clip box are visited.
    const long long rows = static_cast<long long>(std::trunc((Doc.BoardHeight - 1) / r));
    // Row i lies at y = -i * r, so the clip's numerically larger Bottom gives the first index.
    // With r 100 and a clip from -950 to -320 the indices are 3 to 10; the check in the loop then
    // drops -300 and -1000, which rounding outwards let in.
    const long long rowFirst = std::max(1LL, static_cast<long long>(std::floor(-static_cast<double>(clip.Bottom) / r)));
    const long long rowLast = std::min(rows, static_cast<long long>(std::ceil(-static_cast<double>(clip.Top) / r)));
    for (long long i = rowFirst; i <= rowLast; ++i) {
        const int y = -Round(static_cast<double>(i) * r);
        if (y < clip.Top || y > clip.Bottom) continue;
        penFor(i);
        C.MoveTo(xs, y);
        C.LineTo(xe, y);
    }
    const long long cols = static_cast<long long>(std::trunc((Doc.BoardWidth - 1) / r));
    const long long colFirst = std::max(1LL, static_cast<long long>(std::floor(clip.Left / r)));
    const long long colLast = std::min(cols, static_cast<long long>(std::ceil(clip.Right / r)));
    for (long long i = colFirst; i <= colLast; ++i) {
        const int x = Round(static_cast<double>(i) * r);
        if (x < clip.Left || x > clip.Right) continue;
        penFor(i);
        C.MoveTo(x, -ys);
        C.LineTo(x, -ye);
    }
}

// ---------------------------------------------------------------- layers

void TBoardPainter::PaintLayers(TCanvas& C, TObjektList& List, bool OnlyMarked)
{
    UpdateClip(C);
    if (!Doc.RealAnsicht) {
        // Later layers cover earlier ones, so layer 2 ends on top when side 1 is active and layer
        // 4 when side 2 is. The tables differ by exchanging 1 with 3 and 2 with 4.
        static constexpr int side1[4] = {3, 1, 4, 2};
        static constexpr int side2[4] = {1, 3, 2, 4};
        for (int layer : IsSide1Layer(Doc.ActiveLayer) ? side1 : side2) PaintLayerObjects(C, List, layer, OnlyMarked);
        PaintDrillHoles(C, List, OnlyMarked);
        return;
    }
    // The photo colours are lent to the document's table until the end of this method. A return
    // added in between would leave the edit view with them.
    const std::array<TColor, 9> saved = Doc.Farben;
    Doc.Farben[0] = Doc.RealBoardColor;
    const TPhotoOptions& o = View.Photo;
    if (!o.Side2) {
        Doc.Farben[2] = Doc.RealCopperColor;
        Doc.Farben[3] = Doc.RealPrintColor;
        Doc.Farben[4] = Doc.Farben[5] = Doc.RealBaseColor;
        // The far side is painted before the near side, so it shows only where nothing on the near
        // side covers it.
        if (o.XRay) {
            PaintLayerObjects(C, List, lyCopper2, OnlyMarked);
            if (o.Bestueckung) PaintLayerObjects(C, List, lyPrint2, OnlyMarked);
        }
        PaintLayerObjects(C, List, lyCopper1, OnlyMarked);
        if (o.Bestueckung) PaintLayerObjects(C, List, lyPrint1, OnlyMarked);
    } else {
        Doc.Farben[2] = Doc.Farben[3] = Doc.RealBaseColor;
        Doc.Farben[4] = Doc.RealCopperColor;
        Doc.Farben[5] = Doc.RealPrintColor;
        if (o.XRay) {
            PaintLayerObjects(C, List, lyCopper1, OnlyMarked);
            if (o.Bestueckung) PaintLayerObjects(C, List, lyPrint1, OnlyMarked);
        }
        PaintLayerObjects(C, List, lyCopper2, OnlyMarked);
        if (o.Bestueckung) PaintLayerObjects(C, List, lyPrint2, OnlyMarked);
    }
    PaintDrillHoles(C, List, OnlyMarked);
    Doc.Farben = saved;
}

void TBoardPainter::PaintLayerObjects(TCanvas& C, TObjektList& List, int Layer, bool OnlyMarked)
{
    // The layer switches belong to the edit view; in the photo view PaintLayers picks the layers
    // from the photo options.
    if (!Doc.RealAnsicht && !IsLayerVisible(Layer)) return;
    UpdateClip(C);
    // The mirrored photo view of side 2: a font text starts at its other
    // corner (its glyphs are not mirrored), restored after drawing. Rings
    // need nothing here: their painter exchanges the ends in a mirrored
    // mapping itself.
    const bool mirrored = Doc.RealAnsicht && Doc.RealSide2;
    auto draw = [&](TObjekt& O) {
        if (OnlyMarked && !O.Marked) return;
        // Culling uses the object's true bounds, before a mirrored text has its start corner
        // exchanged.
        if (!Inside(O)) return;
        if (mirrored && O.Kind == okFontText) {
            const int x = O.X, y = O.Y;
            if (O.Angle == 0 || O.Angle == 180) O.X = O.X2;
            else O.Y = O.Y2;
            Doc.ObjektDraw(O, C, Doc.ActiveLayer);
            O.X = x;
            O.Y = y;
            return;
        }
        Doc.ObjektDraw(O, C, Doc.ActiveLayer);
    };
    // Pads wait for a second pass so that they lie over the tracks and areas of their layer.
    // Keep-out areas are skipped because PaintFreistanz draws them.
    for (auto& o : List)
        if (o->Layer == Layer && o->Kind != okPad && !(o->Kind == okArea && o->Sperrflaeche)) draw(*o);
    for (auto& o : List)
        if (o->Layer == Layer && o->Kind == okPad) draw(*o);
}

void TBoardPainter::PaintDrillHoles(TCanvas& C, TObjektList& List, bool OnlyMarked)
{
    UpdateClip(C);
    C.Pen.Mode = pmCopy;
    for (auto& p : List) {
        TObjekt& o = *p;
        if (o.Kind != okPad || !IsLayerVisible(o.Layer)) continue;
        if (OnlyMarked && !o.Marked) continue;
        if (!Inside(o)) continue;
        // For a pad Y2 is the hole's radius. Holding it in 64 bits lets the sums below exceed the
        // int range before Sat clamps them.
        const long long r = o.Y2;
        PlainPen(C, Doc.RealAnsicht ? clBlack : o.Twin ? kRed : clWhite, 0);
        SolidBrush(C, clWhite);
        C.Ellipse(Sat(o.X - r), Sat(o.Y + r), Sat(o.X + r), Sat(o.Y - r));
        // A hole without copper around it is marked with a cross.
        if (!Doc.RealAnsicht && o.Y2 == o.X2) {
            const long long h = Round(static_cast<double>(r) * 0.5);
            PlainPen(C, o.Selected ? kMagenta : clBlack, 0);
            C.MoveTo(Sat(o.X - h), Sat(o.Y + h));
            C.LineTo(Sat(o.X + h), Sat(o.Y - h));
            C.MoveTo(Sat(o.X - h), Sat(o.Y - h));
            C.LineTo(Sat(o.X + h), Sat(o.Y + h));
        }
    }
}

// ---------------------------------------------------------------- rubber bands

void TBoardPainter::PaintConnections(TCanvas& C, TObjekt& O, int DX, int DY, TBands Which)
{
    // O's own selection is not tested against Which, so Moving and Stretching make sense for a
    // selected pad.
    if (Doc.RealAnsicht || (O.Kind != okPad && O.Kind != okSmdPad) || O.Connections.empty()) return;
    const bool ghost = C.Pen.Mode == pmNotXor;
    UpdateClip(C);
    const TPoint a(SatAdd(O.X, DX), SatAdd(O.Y, DY));
    for (TObjekt* partner : O.Connections) {
        if (!partner) continue;
        if (Which != TBands::All && (partner->Selected != 0) != (Which == TBands::Moving)) continue;
        const bool bothSelected = O.Selected && partner->Selected;
        if (ghost && bothSelected && Doc.Objekte) {
            // Drawn from the later of the two pads only (their places in
            // the list from the board index, not by searching it).
            const TObjektIndex& index = Doc.SpatialIndex();
            // For pads at places 3 and 7 the call for 3 skips the band and the call for 7 draws
            // it. The caller therefore has to pass both pads.
            const int self = index.IndexOf(&O), other = index.IndexOf(partner);
            if (self < other) continue;
        }
        // The far end follows the move just when its pad is selected; otherwise the band stretches
        // to the pad's resting place.
        const TPoint b = partner->Selected ? TPoint(SatAdd(partner->X, DX), SatAdd(partner->Y, DY))
                                           : TPoint(partner->X, partner->Y);
        // The ends may lie in any order, so the box is sorted first. A level band gives a box of
        // no height, which still passes because Meets counts edges as inside.
        const TRect box(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
        if (!Meets(box, FClip)) continue;
        const TColor colour = Doc.ToolMode == 11 && bothSelected ? kMagenta : Doc.Farben[7];
        const TPenMode mode = C.Pen.Mode;
        PlainPen(C, colour, 0);
        C.Pen.Mode = mode;
        C.MoveTo(a.X, a.Y);
        C.LineTo(b.X, b.Y);
    }
}

} // namespace mobrik
