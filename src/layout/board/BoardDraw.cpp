// Drawing board objects: the view mapping, the colours by layer and
// selection, the normal painters and the ground-plane cut-out painters.
#include "layout/board/LayoutDocument.h"

#include "platform/Numerics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>

namespace {

// The first colour marks selected objects on the side being drawn, the darker second one those on
// the other side.
constexpr TColor kSelectedSameSide = 0xFF00FF;
constexpr TColor kSelectedOtherSide = RGB(160, 0, 160);
constexpr TColor kHandleFill = 0xFF0000;

// A layer that belongs to neither side matches nothing, not even itself.
bool SameSide(int A, int B) { return (IsSide1Layer(A) && IsSide1Layer(B)) || (IsSide2Layer(A) && IsSide2Layer(B)); }

// Stored values may be anything; sums of them saturate instead of overflowing.
int Sat(long long V) { return static_cast<int>(std::clamp<long long>(V, INT_MIN, INT_MAX)); }

TRect Widened(const TRect& R, long long D)
{
    // R must be normalized, since D is taken off Left and Top and added to Right and Bottom. D is
    // 64 bits wide, so the sums cannot overflow before Sat clamps them.
    return TRect(Sat(R.Left - D), Sat(R.Top - D), Sat(R.Right + D), Sat(R.Bottom + D));
}

// In this pen mode drawing the same thing twice restores the pixels, which lets a ghost be removed
// by drawing it again. It also means that overlapping parts of one shape cancel each other, so
// several painters below treat a ghost differently.
bool Ghost(const TCanvas& C) { return C.Pen.Mode == pmNotXor; }

double AbsScale(const TCanvas& C)
{
    // The scale can be negative in a mirrored or upward mapping; only its size matters for pixel
    // widths. A scale near zero becomes 1, so callers can divide by the result.
    const double s = std::abs(GetMappingScale(&C));
    return s > 1e-12 ? s : 1.0;
}

// A handle half size of at least three pixels.
int AtLeast3Pixels(int H, const TCanvas& C)
{
    // At a scale of 0.1 a half size of 10 would be one pixel and becomes 30 board units; 50 is
    // five pixels and stays.
    const double s = AbsScale(C);
    return H * s < 3 ? Round(3 / s) : H;
}

void SolidBrush(TCanvas& C, TColor Colour)
{
    // Drops a hatch pattern that an earlier painter may have left, so that the plain colour is
    // what fills the next shape.
    C.Brush.Bitmap = QImage();
    C.Brush.Style = bsSolid;
    C.Brush.Color = Colour;
}

void Disc(TCanvas& C, TPoint M, long long R)
{
    // The upper edge is the larger Y because the board's Y axis points up. Rect hands over its
    // corners the same way.
    C.Ellipse(Sat(M.X - R), Sat(M.Y + R), Sat(M.X + R), Sat(M.Y - R));
}

void Rect(TCanvas& C, long long CX, long long CY, long long HW, long long HH)
{
    C.Rectangle(Sat(CX - HW), Sat(CY + HH), Sat(CX + HW), Sat(CY - HH));
}

// The points to draw: the object's own when nothing is shifted or cut
// (no copy on every paint), else a shifted copy of at most Max points.
std::span<const TPoint> Shifted(std::span<const TPoint> Pts, int DX, int DY, size_t Max, std::vector<TPoint>& Buffer)
{
    // The result refers either to Pts or to Buffer, so both must stay alive and unchanged while
    // the caller draws from it.
    if (DX == 0 && DY == 0 && Pts.size() <= Max) return Pts;
    Buffer.clear();
    const size_t n = std::min(Pts.size(), Max);
    Buffer.reserve(n);
    for (size_t i = 0; i < n; ++i)
        Buffer.emplace_back(Sat(static_cast<long long>(Pts[i].X) + DX), Sat(static_cast<long long>(Pts[i].Y) + DY));
    return Buffer;
}

} // namespace

QImage MakePatternBitmap(TColor Colour1, TColor Colour2, int Style)
{
    QImage img(8, 8, QImage::Format_RGB32);
    const QRgb c1 = ToQColor(Colour1).rgb(), c2 = ToQColor(Colour2).rgb();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The colour depends only on x - y modulo 8, which gives diagonal stripes that join up
            // when the tile repeats. Where y is larger than x the difference is negative, and
            // ModPos brings it back into 0..7: pixel (0,1) has k = 7. Style 1 makes stripes two
            // pixels wide, so (3,1) with k = 2 takes the second colour and (0,1) the first. An
            // unknown style fills the tile with Colour1.
            const int k = ModPos(x - y, 8);
            bool second = false;
            switch (Style) {
            case 0: second = (k & 1) != 0; break;
            case 1: second = k == 1 || k == 2 || k == 5 || k == 6; break;
            case 2: second = k >= 1 && k <= 4; break;
            default: break;
            }
            img.setPixel(x, y, second ? c2 : c1);
        }
    return img;
}

void TLayoutDocument::MakePatterns()
{
    // The images hold the colours as they are now, so they must be made again whenever one of
    // these Farben entries changes. Farben[2] and Farben[4] are the colours SetObjektColor uses
    // for layers 1 and 3.
    TwinPattern = MakePatternBitmap(Farben[2], Farben[4], 1);
    KeepOutPattern1 = MakePatternBitmap(Farben[2], Farben[0], 1);
    KeepOutPattern2 = MakePatternBitmap(Farben[4], Farben[0], 1);
}

// ---------------------------------------------------------------- mapping

void TLayoutDocument::SetViewMapping(TCanvas& C) const
{
    // The order of calls follows Windows GDI, where an isotropic mapping needs its mode first and
    // its window extent before the viewport extent. One board unit becomes Zoom pixels, with Y
    // pointing up: at Zoom 0.05 the point (200,100) lands 10 pixels right of and 5 above the
    // viewport origin.
    C.SetMapMode(MM_ISOTROPIC);
    if (RealAnsicht && RealSide2) {
        // The photo view of side 2 mirrors the board about its vertical
        // centre line.
        C.SetWindowExtEx(-10000, -10000);
        // With a negative X extent, the board's right edge falls on the viewport origin and X = 0
        // lies BoardWidth * Zoom to its right.
        C.SetWindowOrgEx(BoardWidth, 0);
    } else {
        C.SetWindowExtEx(10000, -10000);
        C.SetWindowOrgEx(0, 0);
    }
    // At least 1, because a tiny zoom would otherwise round to an extent of zero and flatten the
    // mapping.
    const int v = std::max(1, Round(10000 * Zoom));
    C.SetViewportExtEx(v, v);
    const TPoint o = PaintSurface.Origin ? PaintSurface.Origin() : TPoint();
    C.SetViewportOrgEx(o.X, o.Y);
}

void TLayoutDocument::InvalidateObjekt(int Index, const TObjektList& List)
{
    // An index out of range is ignored, so the -1 a failed creator returns does no harm here.
    if (Index < 0 || Index >= static_cast<int>(List.size())) return;
    // What is repainted has changed (or is about to): the index looks at
    // it again before its next answer.
    if (&List == Objekte) ObjektChanged(Index);
    InvalidateBounds(*List[static_cast<size_t>(Index)]);
}

void TLayoutDocument::InvalidateBounds(const TObjekt& O)
{
    // The bounds are those at the time of the call. Code that moves or resizes an object has to
    // invalidate before the change as well as after it, or the old picture stays on screen.
    if (PaintSurface.InvalidateRect) InvalidateBoardRect(ObjektBounds(O));
}

void TLayoutDocument::InvalidateBoardRect(const TRect& R)
{
    if (!PaintSurface.InvalidateRect) return;
    // One canvas does the mapping arithmetic for every invalidation.
    if (!FMappingCanvas) FMappingCanvas = std::make_unique<TRecordingCanvas>(TSize{1, 1});
    // Set again on each call, since zoom, origin and viewed side may have changed since the last
    // one.
    SetViewMapping(*FMappingCanvas);
    TRect r = FMappingCanvas->LPtoDP(R);
    // The upward Y axis, and the mirrored X of side 2, swap the corners in device coordinates.
    // Without this step Widened would shrink the rectangle instead of growing it.
    NormalizeRect(r);
    // The margin of 5 is in device pixels, so it is the same at each zoom. While a batch is open
    // the rectangle is only collected, and the outermost TRepaintBatch sends it on.
    if (FBatchDepth > 0) FBatched.push_back(Widened(r, 5));
    else PaintSurface.InvalidateRect(Widened(r, 5));
}

TLayoutDocument::TRepaintBatch::~TRepaintBatch()
{
    // Batches may nest; an inner one only lowers the depth and leaves the rectangles for the
    // outermost.
    if (--FDoc.FBatchDepth > 0 || FDoc.FBatched.empty()) return;
    std::vector<TRect> rects;
    // The list is emptied before the callbacks run, so an invalidation made from inside one does
    // not change the vector being walked.
    rects.swap(FDoc.FBatched);
    if (FDoc.PaintSurface.InvalidateRects) FDoc.PaintSurface.InvalidateRects(rects);
    else if (FDoc.PaintSurface.InvalidateRect)
        for (const TRect& r : rects) FDoc.PaintSurface.InvalidateRect(r);
}

// ---------------------------------------------------------------- entry points

void TLayoutDocument::SetObjektColor(const TObjekt& O, TCanvas& C) const
{
    // An unselected object on a layer outside 1 to 4 keeps the colour the caller left on the pen.
    // For the others layer N uses Farben[N + 1]. DrawLayer must be set before this call, because
    // the selection colour compares it with the object's own layer.
    TColor colour = C.Pen.Color;
    if (O.Selected) colour = SameSide(O.Layer, O.DrawLayer) ? kSelectedSameSide : kSelectedOtherSide;
    else if (O.Layer >= 1 && O.Layer <= 4) colour = Farben[static_cast<size_t>(O.Layer) + 1];
    C.Pen.Color = colour;
    SolidBrush(C, colour);
}

TColor TLayoutDocument::FreistanzColor(const TObjekt& O) const
{
    // The later tests win: a single colour overrides the photo view's board colour, which
    // overrides the white of a print, which overrides Farben[0].
    TColor c = Farben[0];
    if (O.PrintMode) c = clWhite;
    if (RealAnsicht) c = RealBoardColor;
    if (SingleColorOn) c = SingleColor;
    return c;
}

void TLayoutDocument::ObjektDraw(TObjekt& O, TCanvas& C, int ActiveLayer)
{
    // Has to come before SetObjektColor, which reads it. The painters then take their colour from
    // the pen, so nothing between here and the switch may change it.
    O.DrawLayer = static_cast<Byte>(ActiveLayer);
    SetObjektColor(O, C);
    O.PrintMode = 0;
    switch (O.Kind) {
    case okLine: DrawLine(O, C); break;
    case okPad: DrawPad(O, C, false); break;
    case okFontText: DrawFontText(O, C); break;
    case okArea: DrawArea(O, C, 0, 0); break;
    case okRing: DrawRing(O, C); break;
    case okTrack: DrawTrack(O, C, 0, 0); break;
    case okLineText: DrawLineText(O, C, 0, 0); break;
    case okSmdPad: DrawSmdPad(O, C, false); break;
    default: break;
    }
}

void TLayoutDocument::ObjektDrawFreistanz(TObjekt& O, TCanvas& C, int ActiveLayer)
{
    // PrintMode is left as the caller set it, unlike in ObjektDraw, because FreistanzColor chooses
    // white by it. The colour set on the next line is replaced by FreistanzColor in the painters.
    O.DrawLayer = static_cast<Byte>(ActiveLayer);
    SetObjektColor(O, C);
    switch (O.Kind) {
    case okLine: DrawLineFreistanz(O, C); break;
    case okPad: DrawPadFreistanz(O, C); break;
    case okFontText: DrawFontTextFreistanz(O, C); break;
    case okArea: DrawAreaFreistanz(O, C, 0, 0); break;
    case okRing: DrawRingFreistanz(O, C); break;
    case okTrack: DrawTrackFreistanz(O, C, 0, 0); break;
    case okLineText: DrawLineTextFreistanz(O, C, 0, 0); break;
    case okSmdPad: DrawSmdPadFreistanz(O, C); break;
    default: break;
    }
}

void TLayoutDocument::ObjektDrawColor(TObjekt& O, TCanvas& C, TColor Colour, bool Mask)
{
    C.Pen.Color = Colour;
    SolidBrush(C, Colour);
    // Selection is switched off for the duration so that the object itself gets no handles, and
    // PrintMode keeps the twin hatch and the centre line of routed tracks out of the picture.
    // Afterwards Selected gets its old value back, while PrintMode ends as 0 whatever it was
    // before.
    const Byte selected = O.Selected;
    O.Selected = 0;
    O.PrintMode = 1;
    switch (O.Kind) {
    case okLine: DrawLine(O, C); break;
    case okPad: DrawPad(O, C, Mask); break;
    case okFontText: DrawFontText(O, C); break;
    case okArea: DrawArea(O, C, 0, 0); break;
    case okRing: DrawRing(O, C); break;
    case okTrack: DrawTrack(O, C, 0, 0); break;
    case okLineText: DrawLineText(O, C, 0, 0); break;
    case okSmdPad: DrawSmdPad(O, C, Mask); break;
    default: break;
    }
    O.PrintMode = 0;
    O.Selected = selected;
}

// ---------------------------------------------------------------- normal painters

void TLayoutDocument::DrawLine(TObjekt& O, TCanvas& C)
{
    C.Pen.Width = O.Width;
    C.Pen.Style = psInsideFrame;
    C.MoveTo(O.X, O.Y);
    C.LineTo(O.X2, O.Y2);
}

void TLayoutDocument::DrawFontText(TObjekt& O, TCanvas& C)
{
    C.SetTextAlign(TA_LEFT | TA_TOP);
    C.Font.Name = QStringLiteral("Arial");
    // For text, Width holds the letter height.
    C.Font.Height = O.Width;
    C.Font.Style = fsBold;
    // Escapement counts tenths of a degree: 450 degrees becomes 90 and then 900. Taking the
    // remainder first also keeps the multiplication from overflowing.
    C.Font.Escapement = (O.Angle % 360) * 10;   // a stored angle may be anything; the turn is the same
    C.Font.Charset = 1;
    C.Font.Color = C.Pen.Color;
    C.SetBkMode(TRANSPARENT);
    C.TextOutA(O.X, O.Y, O.Text);
}

void TLayoutDocument::DrawPad(TObjekt& O, TCanvas& C, bool Mask)
{
    int offset = 0;
    TColor hole = clWhite;
    if (Mask) {
        // The mask covers the hole as well.
        offset = PadMaskOffset;
        hole = C.Pen.Color;
    } else {
        // A through-plated pad shows the other side's copper in its hole.
        if (!O.PrintMode && O.Twin && !RealAnsicht) {
            // The opposite layer is two away and colours sit at layer + 1, so layer 1 takes
            // Farben[4], the colour of layer 3.
            switch (O.Layer) {
            case 1: hole = Farben[4]; break;
            case 2: hole = Farben[5]; break;
            case 3: hole = Farben[2]; break;
            case 4: hole = Farben[3]; break;
            default: break;
            }
        }
        if (SingleColorOn) hole = SingleColor;
    }
    // For pads X2 is the outer radius and Y2 the drill radius.
    DrawPadShape(O, C, C.Pen.Color, false, offset, O.Form, O.Y2, O.X2, TPoint(O.X, O.Y), hole);
}

void TLayoutDocument::DrawPadShape(TObjekt& O, TCanvas& C, TColor Colour, bool NoHatch, int Offset, int Form,
                                   int DrillRadius, int OuterRadius, TPoint Centre, TColor HoleColour)
{
    const long long R = OuterRadius, r = DrillRadius;
    // E is the half extent of the short side, L that of the long side. The offset is added once to
    // each, so the pad grows by the same amount all round: R = 100 with Offset 20 gives E = 120
    // and L = 220, an oblong of 440 by 240.
    const long long E = R + Offset, L = 2 * R + Offset;
    const long long cx = Centre.X, cy = Centre.Y;
    const bool ghost = Ghost(C);

    C.Brush.Bitmap = QImage();
    // The hatch marks a through-plated pad on layers 1 and 3 in the normal view. A selected pad
    // stays plain so that its selection colour shows, and cut-outs switch the hatch off through
    // NoHatch.
    if (O.Twin && !RealAnsicht && !O.PrintMode && !O.Selected && !NoHatch && (O.Layer == 1 || O.Layer == 3))
        C.Brush.Bitmap = TwinPattern;
    // An outline overlapping the filled shape would cancel against it in a ghost, so ghosts are
    // drawn without one.
    C.Pen.Style = ghost ? psClear : psSolid;
    C.Pen.Width = 0;
    C.Pen.Color = Colour;
    C.Brush.Color = Colour;

    if (r == R) {
        // A plain hole: a disc with a diagonal cross.
        SolidBrush(C, HoleColour);
        Disc(C, Centre, R);
        // Half the radius on both axes puts the ends of the cross at about 0.71 R, inside the
        // disc.
        const long long h = Round(static_cast<double>(R) * 0.5);
        C.MoveTo(Sat(cx - h), Sat(cy + h));
        C.LineTo(Sat(cx + h), Sat(cy - h));
        C.MoveTo(Sat(cx + h), Sat(cy + h));
        C.LineTo(Sat(cx - h), Sat(cy - h));
        SolidBrush(C, Colour);
        return;
    }

    // The octagon of half width HW and half height HH with corner cut Cut.
    auto octagon = [&](long long HW, long long HH, long long Cut) {
        const std::vector<TPoint> p = {
            TPoint(Sat(cx - HW), Sat(cy + HH - Cut)), TPoint(Sat(cx - HW + Cut), Sat(cy + HH)),
            TPoint(Sat(cx + HW - Cut), Sat(cy + HH)), TPoint(Sat(cx + HW), Sat(cy + HH - Cut)),
            TPoint(Sat(cx + HW), Sat(cy - HH + Cut)), TPoint(Sat(cx + HW - Cut), Sat(cy - HH)),
            TPoint(Sat(cx - HW + Cut), Sat(cy - HH)), TPoint(Sat(cx - HW), Sat(cy - HH + Cut)),
        };
        C.Polygon(p);
    };
    // This factor makes the octagon practically regular: for E = 100 the cut is about 58.5, which
    // leaves a flat edge of 83 and a slanted edge of just under 83. The oblong forms use the same
    // cut, so their ends look like those of the round octagon.
    const long long cut = Round(static_cast<double>(E) * 0.585);
    // RoundRect takes the full width and height of the corner ellipse, not its radius. For E = 100
    // the corners have a radius of 75, so a straight piece of 50 remains on each short side.
    const int corner = Round(static_cast<double>(E) * 1.5);
    auto roundRect = [&](long long HW, long long HH) {
        C.RoundRect(Sat(cx - HW), Sat(cy + HH), Sat(cx + HW), Sat(cy - HH), corner, corner);
    };
    switch (Form) {
    case pfRound: Disc(C, Centre, E); break;
    case pfOctagon: octagon(E, E, cut); break;
    case pfSquare: Rect(C, cx, cy, E, E); break;
    case pfOblongH: roundRect(L, E); break;
    case pfOctOblongH: octagon(L, E, cut); break;
    case pfRectH: Rect(C, cx, cy, L, E); break;
    case pfOblongV: roundRect(E, L); break;
    case pfOctOblongV: octagon(E, L, cut); break;
    case pfRectV: Rect(C, cx, cy, E, L); break;
    default: break;
    }
    // Keeps the colour but drops the twin hatch, so it cannot leak into what is drawn next.
    SolidBrush(C, C.Brush.Color);

    if (ghost) {
        // Drawing the hole again with colour 0 cuts it out of the ghost.
        const TColor pen = C.Pen.Color;
        C.Pen.Style = psClear;
        SolidBrush(C, 0);
        Disc(C, Centre, r);
        C.Pen.Color = pen;
        SolidBrush(C, Colour);
    }
    // A print shows the drill hole in HoleColour. For a mask DrawPad passes the pad's own colour,
    // so the hole disappears into the pad.
    if (O.PrintMode) {
        C.Pen.Style = psSolid;
        C.Pen.Color = HoleColour;
        SolidBrush(C, HoleColour);
        Disc(C, Centre, r);
    }
}

void TLayoutDocument::DrawSmdPad(TObjekt& O, TCanvas& C, bool Mask)
{
    // Here X2 and Y2 are the full width and height, not radii as in a round pad. The mask offset
    // is added to the half sizes and so widens the pad on all four sides.
    long long w = Round(O.X2 / 2.0), h = Round(O.Y2 / 2.0);
    if (Mask) {
        w += SmdMaskOffset;
        h += SmdMaskOffset;
    }
    C.Pen.Width = 0;
    C.Pen.Style = psSolid;
    C.Brush.Style = bsSolid;
    Rect(C, O.X, O.Y, w, h);
}

// The arc (or filled chord) of a ring on the circle of radius Radius, from
// the start angle counter-clockwise to the end angle on the board. The
// canvas turns counter-clockwise on the device; when the mapping mirrors
// the board (the photo view of side 2), counter-clockwise on the board is
// clockwise on the device, so the two ends are handed over the other way.
void TLayoutDocument::RingArc(TCanvas& C, const TObjekt& O, int Radius, bool Chord)
{
    // A ring keeps its start angle in Angle and its end angle in Width.
    TPoint s = RingAnglePoint(O, O.Angle);
    // For a full ring, such as 0 to 360 degrees, both ends are the very same point, which makes
    // the arc run all the way round. Two separately computed points could differ by rounding and
    // leave only a sliver.
    TPoint e = ModPos(O.Angle, 360) == ModPos(O.Width, 360) ? s : RingAnglePoint(O, O.Width);
    // Normally X scales positive and Y negative, so the product is negative; in the mirrored view
    // both are negative and the product is positive.
    if (C.ScaleX() * C.ScaleY() > 0) std::swap(s, e);
    const int x1 = Sat(static_cast<long long>(O.X) - Radius), y1 = Sat(static_cast<long long>(O.Y) + Radius);
    const int x2 = Sat(static_cast<long long>(O.X) + Radius), y2 = Sat(static_cast<long long>(O.Y) - Radius);
    if (Chord) C.Chord(x1, y1, x2, y2, s.X, s.Y, e.X, e.Y);
    else C.Arc(x1, y1, x2, y2, s.X, s.Y, e.X, e.Y);
}

void TLayoutDocument::DrawRing(TObjekt& O, TCanvas& C)
{
    const long long R = O.X2, r = O.Y2;
    // The ring is one arc along its middle circle with a pen as wide as the ring: outer 120 and
    // inner 80 give a pen of 40 on radius 100, covering 80 to 120.
    C.Pen.Width = Sat(R - r);
    C.Pen.Style = psSolid;
    const int m = Sat(R - Round(static_cast<double>(R - r) / 2.0));
    if (O.Filled) C.Brush.Style = bsSolid;
    RingArc(C, O, m, O.Filled != 0);

    // The two discs mark the start and end of the arc. An object that belongs to a group shows no
    // handles of its own.
    if (O.Selected && O.Groups.empty()) {
        const int h = AtLeast3Pixels(Sat((R - r) / 2), C);
        C.Pen.Width = 0;
        C.Pen.Style = psSolid;
        C.Pen.Color = clWhite;
        SolidBrush(C, kHandleFill);
        Disc(C, RingMidPoint(O, O.Angle), h);
        Disc(C, RingMidPoint(O, O.Width), h);
        // Pen and brush are left black, so whatever is drawn next must set its own colours.
        C.Pen.Color = clBlack;
        SolidBrush(C, clBlack);
    }
}

void TLayoutDocument::DrawArea(TObjekt& O, TCanvas& C, int DX, int DY)
{
    if (O.Points.size() < 2) return;
    // The pattern is chosen by the side the area lies on. A ghost is drawn without it.
    if (O.Sperrflaeche && !Ghost(C)) C.Brush.Bitmap = IsSide1Layer(O.Layer) ? KeepOutPattern1 : KeepOutPattern2;
    C.Pen.Width = O.Width;
    C.Pen.Style = psInsideFrame;
    std::vector<TPoint> buffer;
    const std::span<const TPoint> pts = Shifted(O.Points, DX, DY, MaxAreaPoints, buffer);
    if (O.Closed) C.Polygon(pts.data(), static_cast<int>(pts.size()));
    else C.Polyline(pts.data(), static_cast<int>(pts.size()));
    SolidBrush(C, clBlack);
    // A shifted copy gets no handles, since DrawHandles draws at the stored points and not at the
    // shifted ones.
    if (O.Selected && O.Groups.empty() && DX == 0 && DY == 0) DrawHandles(O, C);
}

void TLayoutDocument::DrawTrack(TObjekt& O, TCanvas& C, int DX, int DY)
{
    if (O.Points.size() < 2) return;
    C.Pen.Width = O.Width;
    C.Pen.Style = psInsideFrame;
    std::vector<TPoint> buffer;
    // The limit is the track's own length, so a track is never cut, unlike an area.
    const std::span<const TPoint> pts = Shifted(O.Points, DX, DY, O.Points.size(), buffer);
    C.Polyline(pts.data(), static_cast<int>(pts.size()));

    // A routed track shows a thin centre line in a lighter or darker shade.
    const int pixels = Round(O.Width * AbsScale(C));
    // More than two pixels are needed so that pixels / 3 below is at least 1; the test also rules
    // out a division by zero.
    if (O.Autorouted && !O.PrintMode && !RealAnsicht && !Ghost(C) && pixels > 2) {
        const TColor pen = IsSystemColor(C.Pen.Color) ? clBlack : C.ResolveColor(C.Pen.Color);
        int rgb[3] = {GetRValue(pen), GetGValue(pen), GetBValue(pen)};
        // 383 is about half of the largest sum, 765. Dark colours get lighter and light ones
        // darker: (200,0,0) becomes (255,150,150), and (255,255,0) becomes (105,105,0).
        const int d = rgb[0] + rgb[1] + rgb[2] < 383 ? 150 : -150;
        for (int& v : rgb) v = std::clamp(v + d, 0, 255);
        C.Pen.Color = RGB(rgb[0], rgb[1], rgb[2]);
        // A third of the width in whole pixels, converted back to board units: a track of width 30
        // that shows as 10 pixels gets a line of 9 units, or 3 pixels.
        C.Pen.Width = Round(O.Width * (static_cast<double>(pixels / 3) / pixels));
        C.Polyline(pts.data(), static_cast<int>(pts.size()));
        C.Pen.Style = psSolid;
        C.Pen.Mode = pmCopy;
    }
    if (O.Selected && O.Groups.empty() && DX == 0 && DY == 0) DrawHandles(O, C);
}

void TLayoutDocument::DrawLineText(TObjekt& O, TCanvas& C, int DX, int DY)
{
    // DrawTrack starts with the colour on the pen, so the strokes take the one set for the text as
    // a whole.
    for (auto& child : O.Children) DrawTrack(*child, C, DX, DY);
}

void TLayoutDocument::DrawHandles(TObjekt& O, TCanvas& C)
{
    C.Pen.Width = 0;
    C.Pen.Style = psSolid;
    C.Pen.Color = clWhite;
    SolidBrush(C, kHandleFill);
    // Handles are as wide as the line itself, but stay visible on thin lines or at small zoom.
    const int h = AtLeast3Pixels(O.Width / 2, C);
    for (const TPoint& p : O.Points) Disc(C, p, h);
    C.Pen.Color = clBlack;
    SolidBrush(C, clBlack);
}

// ---------------------------------------------------------------- cut-out painters

void TLayoutDocument::DrawLineFreistanz(TObjekt& O, TCanvas& C)
{
    const TColor c = FreistanzColor(O);
    C.Pen.Color = c;
    SolidBrush(C, c);
    // The clearance counts once for each side of the line: width 30 with Freistanz 20 gives a pen
    // of 70.
    C.Pen.Width = Sat(O.Width + 2LL * O.Freistanz);
    C.Pen.Style = psInsideFrame;
    C.MoveTo(O.X, O.Y);
    C.LineTo(O.X2, O.Y2);
}

void TLayoutDocument::DrawFontTextFreistanz(TObjekt& O, TCanvas& C)
{
    const TColor c = FreistanzColor(O);
    C.Pen.Color = c;
    C.Pen.Width = 0;
    C.Pen.Style = psSolid;
    SolidBrush(C, c);
    TRect r(O.X, O.Y, O.X2, O.Y2);
    // The stored corners may come in either order, and Widened needs them sorted. The cut-out is
    // the whole box around the text, not the outline of its letters.
    NormalizeRect(r);
    r = Widened(r, O.Freistanz);
    C.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}

void TLayoutDocument::DrawPadFreistanz(TObjekt& O, TCanvas& C)
{
    const TColor c = FreistanzColor(O);
    // The hole gets the same colour as the pad, so no drill hole stands out in the cut-out.
    DrawPadShape(O, C, c, true, O.Freistanz, O.Form, O.Y2, O.X2, TPoint(O.X, O.Y), c);
}

void TLayoutDocument::DrawSmdPadFreistanz(TObjekt& O, TCanvas& C)
{
    const TColor c = FreistanzColor(O);
    C.Pen.Color = c;
    C.Pen.Width = 0;
    C.Pen.Style = psSolid;
    SolidBrush(C, c);
    Rect(C, O.X, O.Y, Round(O.X2 / 2.0) + static_cast<long long>(O.Freistanz),
         Round(O.Y2 / 2.0) + static_cast<long long>(O.Freistanz));
}

void TLayoutDocument::DrawRingFreistanz(TObjekt& O, TCanvas& C)
{
    const TColor c = FreistanzColor(O);
    const long long R = O.X2, r = O.Y2;
    C.Pen.Color = c;
    SolidBrush(C, c);
    // The pen grows by the clearance on both edges while the middle circle stays: outer 120, inner
    // 80 and Freistanz 20 give a pen of 80 on radius 100, covering 60 to 140.
    C.Pen.Width = Sat(R - r + 2LL * O.Freistanz);
    C.Pen.Style = psSolid;
    RingArc(C, O, Sat((R + r) / 2), O.Filled != 0);
}

void TLayoutDocument::DrawAreaFreistanz(TObjekt& O, TCanvas& C, int DX, int DY)
{
    if (O.Points.size() < 2) return;
    const TColor c = FreistanzColor(O);
    C.Pen.Color = c;
    SolidBrush(C, c);
    // A keep-out area cuts the ground plane at its own size.
    C.Pen.Width = Sat(O.Width + (O.Sperrflaeche ? 0LL : 2LL * O.Freistanz));
    C.Pen.Style = psInsideFrame;
    std::vector<TPoint> buffer;
    const std::span<const TPoint> pts = Shifted(O.Points, DX, DY, MaxAreaPoints, buffer);
    if (O.Closed) C.Polygon(pts.data(), static_cast<int>(pts.size()));
    else C.Polyline(pts.data(), static_cast<int>(pts.size()));
    // A selected keep-out area gets its outline drawn again in the selection colour. The clear
    // brush leaves the cut-out inside as it is. Shifted copies and grouped areas are left out, as
    // in DrawArea.
    if (O.Sperrflaeche && O.Selected && O.Groups.empty() && DX == 0 && DY == 0) {
        C.Pen.Color = kSelectedSameSide;
        C.Brush.Style = bsClear;
        if (O.Closed) C.Polygon(pts.data(), static_cast<int>(pts.size()));
        else C.Polyline(pts.data(), static_cast<int>(pts.size()));
        SolidBrush(C, c);
        if (!O.PrintMode) DrawHandles(O, C);
    }
}

void TLayoutDocument::DrawTrackFreistanz(TObjekt& O, TCanvas& C, int DX, int DY)
{
    if (O.Points.size() < 2) return;
    const TColor c = FreistanzColor(O);
    C.Pen.Color = c;
    SolidBrush(C, c);
    C.Pen.Width = Sat(O.Width + 2LL * O.Freistanz);
    C.Pen.Style = psInsideFrame;
    std::vector<TPoint> buffer;
    const std::span<const TPoint> pts = Shifted(O.Points, DX, DY, O.Points.size(), buffer);
    C.Polyline(pts.data(), static_cast<int>(pts.size()));
}

void TLayoutDocument::DrawLineTextFreistanz(TObjekt& O, TCanvas& C, int DX, int DY)
{
    for (auto& child : O.Children) {
        // The strokes are painted by their own Freistanz, so the text's value is copied into each
        // one first. Painting therefore writes to the children.
        child->Freistanz = O.Freistanz;
        DrawTrackFreistanz(*child, C, DX, DY);
    }
}
