/*
 * Lays out, transforms, draws and stores a line of text held in a box of four free corners.
 * SetText keeps the typed text and the text shown apart, MeasureText gives the natural size in the
 * current font, and the corners carry position, direction, slant and mirroring. BuildOutline turns
 * these into glyph polygons: the matrix comes from comparing the box with the natural size, then
 * each glyph is flattened and placed along the baseline. Changes to shape or shown text set
 * OutlineDirty, and Font.Height has to follow the box after scaling or shearing.
 */
#include "schematic/objects/Text.h"
#include "schematic/objects/TextMask.h"

#include "platform/Codec1252.h"
#include "platform/KeyState.h"
#include "platform/MeasuringCanvas.h"
#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/RecordIO.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>

namespace {

// Texts are not made taller than this by scaling.
constexpr int kMaxScaledHeight = 5000;

// F may exceed 1, which goes beyond B: from 0 to 100 with F = 1.1 gives 110. Extend and the width
// change in SetTextFont rely on that.
TFloatPoint Lerp(const TFloatPoint& A, const TFloatPoint& B, double F)
{
    return TFloatPoint(static_cast<float>(A.X + (static_cast<double>(B.X) - A.X) * F),
                       static_cast<float>(A.Y + (static_cast<double>(B.Y) - A.Y) * F));
}

// Pushes a point beyond B along the line from A to B by the factor F.
TFloatPoint Extend(const TFloatPoint& A, const TFloatPoint& B, double F) { return Lerp(A, B, F); }

TPoint RoundPoint(const TFloatPoint& P)
{
    TPoint q;
    FloatPointToPoint(P, q);
    return q;
}

// Adds the points of a quadratic piece from A through control B to C, at
// t = Step, 2 Step, ... up to 1.
void AddQuadratic(TOutlinePolygon& Out, double AX, double AY, double BX, double BY, double CX, double CY,
                  double Step, double OX, double OY)
{
    // The start point is left out because the polygon already holds it. Computing t from k avoids
    // summing up rounding errors, and the small margin lets the last point through: Step 0.2 gives
    // five points up to t = 1. Step has to divide 1 evenly for C to be reached.
    for (int k = 1;; ++k) {
        const double t = k * Step;
        if (t > 1.0 + 1e-9) break;
        const double u = 1.0 - t;
        const double x = u * u * AX + 2 * u * t * BX + t * t * CX;
        const double y = u * u * AY + 2 * u * t * BY + t * t * CY;
        Out.emplace_back(static_cast<float>(x + OX), static_cast<float>(y + OY));
    }
}

void AddCubic(TOutlinePolygon& Out, const double P[8], double Step, double OX, double OY)
{
    for (int k = 1;; ++k) {
        const double t = k * Step;
        if (t > 1.0 + 1e-9) break;
        const double u = 1.0 - t;
        // The four weights add up to 1 for each t. P holds start, two controls and end as X, Y
        // pairs, and as with the quadratic piece the start itself is not added.
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        Out.emplace_back(static_cast<float>(a * P[0] + b * P[2] + c * P[4] + d * P[6] + OX),
                         static_cast<float>(a * P[1] + b * P[3] + c * P[5] + d * P[7] + OY));
    }
}

} // namespace

// ------------------------------------------------------------ fixed point

FIXED DoubleToFixed(double V)
{
    // Infinite and NaN values would make the conversion to an integer undefined, so they become 0;
    // the clamp then keeps the whole part within 16 bits.
    if (!std::isfinite(V)) V = 0;
    V = std::clamp(V, -32768.0, 32767.0);
    // Rounding down keeps the fraction positive for negative values too: -1.25 becomes -2 plus
    // 0.75. Scaling by 65535 lets a fraction just below 1 still fit its 16 bits.
    const double ip = std::floor(V);
    FIXED f;
    f.value = static_cast<std::int16_t>(ip);
    f.fract = static_cast<std::uint16_t>(Round(std::abs(V - ip) * 65535.0));
    return f;
}

double FixedToDouble(const FIXED& F) { return F.value + F.fract / 65536.0; }

void PointFXToDouble(const POINTFX& P, double& X, double& Y)
{
    X = FixedToDouble(P.x);
    Y = FixedToDouble(P.y);
}

void MultiplyMat2(const MAT2& A, const MAT2& B, MAT2& R)
{
    const double a11 = FixedToDouble(A.eM11), a12 = FixedToDouble(A.eM12);
    const double a21 = FixedToDouble(A.eM21), a22 = FixedToDouble(A.eM22);
    const double b11 = FixedToDouble(B.eM11), b12 = FixedToDouble(B.eM12);
    const double b21 = FixedToDouble(B.eM21), b22 = FixedToDouble(B.eM22);
    // The result is built apart from R, so that R may be the same matrix as A or B.
    MAT2 r;
    r.eM11 = DoubleToFixed(a11 * b11 + a12 * b21);
    r.eM12 = DoubleToFixed(a11 * b12 + a12 * b22);
    r.eM21 = DoubleToFixed(a21 * b11 + a22 * b21);
    r.eM22 = DoubleToFixed(a21 * b12 + a22 * b22);
    R = r;
}

TCanvas& MeasureBox()
{
    // One for each thread: texts are laid out on several at once (see
    // RenderAhead).
    thread_local TMeasuringCanvas canvas;
    // The canvas keeps whatever font and mapping its last user set, so each use has to set its
    // own, as MeasureText does.
    return canvas;
}

TFont ToCanvasFont(const TTextFont& F, int Height)
{
    // The height comes from the argument and not from F, which lets MeasureText ask for the same
    // font at its fixed measuring height.
    TFont f;
    f.Name = AnsiToQString(F.Name);
    f.Height = Height;
    f.Style = F.Style & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
    f.Color = F.Color;
    return f;
}

TTextFont FromDefaultFont(const TDefaultFont& D)
{
    TTextFont f;
    f.Name = D.Name;
    f.Height = D.Height;
    f.Color = D.Color;
    // Underline and strike-out have no default and start switched off.
    f.Style = static_cast<Byte>((D.Bold ? 1u : 0u) | (D.Italic ? 2u : 0u));
    return f;
}

AnsiString DefaultTextCaption()
{
    switch (Language) {
    case 1: return "Label";
    case 2: return "Texte";
    default: return "Text";
    }
}

// ------------------------------------------------------------------ TText

TText::TText() { Init(true); }

// For a text about to be read from a record: no default font, caption or measuring, so the box and
// font are not usable until they are set.
TText::TText(TForReading) { Init(false); }

TTextMask& TText::Mask()
{
    // Created on first use; a text that is never given a mask carries just the empty pointer,
    // which Outline and ClearOutline allow for.
    if (!FMask) FMask = std::make_unique<TTextMask>();
    return *FMask;
}

TText::~TText() { SharePictures(); }

void TText::Init(bool Layout)
{
    TypeCode = etText;
    // A text whose box comes next has its font set with it.
    if (Layout) Font = FromDefaultFont(TextDefaultFont);
    RightAligned = 0;
    DesignatorLabel = 0;
    OutlineDirty = 1;
    LinkFlag = 0;
    LinkTarget.clear();
    DisplayText.clear();
    // A text whose box comes next has its text set next too (as the
    // caption would have been replaced, the display text is then the text
    // as set, empty or not).
    if (!Layout) return;
    // The text has to be there before the box, because SetPosition measures the text shown.
    SetText(DefaultTextCaption());
    SetPosition(TFloatPoint(0, 0));
}

void TText::SetText(const AnsiString& S)
{
    // S may be FText itself, as when Draw lays the text out again. The view then compares equal
    // and FText is not assigned from its own characters.
    const std::string_view text(S.data(), std::min<size_t>(S.size(), 255));
    // A text set anew shows as typed until the hook expands its
    // placeholders: a hook that does nothing must not leave a stale display
    // text. The same text set again (a record read with its stored display
    // text, a text laid out anew for another font or height) keeps the
    // display text it has.
    const bool renewed = text != std::string_view(FText);
    if (!OnTextChange) {
        if (renewed) {
            if (text != std::string_view(DisplayText)) {
                DisplayText.assign(text);
                OutlineDirty = 1;
            }
            FText.assign(text);
        }
        if (DisplayText.size() > 255) {
            DisplayText.resize(255);
            OutlineDirty = 1;
        }
        return;
    }
    // The hook may rewrite DisplayText in any way, so the old value is kept for comparison. The
    // outline counts as stale only if the shown text really differs in the end, not on each call.
    const AnsiString before = DisplayText;
    if (renewed) {
        DisplayText.assign(text);
        FText.assign(text);
    }
    OnTextChange(this);
    if (DisplayText.size() > 255) DisplayText.resize(255);
    if (DisplayText != before) OutlineDirty = 1;
}

bool TText::HasPlaceholders() const
{
    // Looks just for both characters, in any order and place, so "a > b < c" counts as well. Such
    // a text is merely laid out more often and stores its shown text.
    return FText.find('<') != AnsiString::npos && FText.find('>') != AnsiString::npos;
}

bool TText::IsHyperlink() const
{
    if (DisplayText.size() < 4) return false;
    const AnsiString head = AnsiLowerCase(DisplayText.substr(0, 4));
    return head == "www." || head == "http";
}

void TText::MeasureText(double& W, double& H)
{
    TCanvas& c = MeasureBox();
    c.SetMapMode(MM_TEXT);
    // Measured at one fixed height and scaled to Font.Height, so the width grows evenly with the
    // height: twice the height gives twice the width, with no jumps from rounding at small sizes.
    c.Font = ToCanvasFont(Font, kMeasureHeight);
    // An empty text is measured as a space. That gives it a box that can be seen and picked, and
    // s[0] below has a character to read.
    const AnsiString s = DisplayText.empty() ? AnsiString(" ") : DisplayText;
    const TSize ext = GetTextExtentPoint(c, s);
    ABC abc;
    GetCharABCWidths(c, static_cast<unsigned char>(s[0]), abc);
    // A side effect BuildOutline depends on: whoever measures last decides the A width, so the
    // current text must be measured last.
    AWidth = abc.abcA;
    const double k = static_cast<double>(Font.Height) / kMeasureHeight;
    // The minimum of 1 keeps W and H usable as divisors in GetGlyphMatrix and SetTextFont.
    W = std::max(1.0, (ext.cx + std::abs(abc.abcA) + std::abs(abc.abcC)) * k);
    H = std::max(1.0, ext.cy * k);
}

// Makes an upright box and drops any earlier turn or slant. P is the top-left corner, or the
// top-right one for right-aligned text: with P = (100, 50), width 30 and height 10 the latter
// spans X 70 to 100 and Y 50 to 60.
void TText::SetPosition(const TFloatPoint& P)
{
    double w, h;
    MeasureText(w, h);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    if (RightAligned)
        Corners = {TFloatPoint(P.X - W, P.Y), P, TFloatPoint(P.X, P.Y + H), TFloatPoint(P.X - W, P.Y + H)};
    else
        Corners = {P, TFloatPoint(P.X + W, P.Y), TFloatPoint(P.X + W, P.Y + H), TFloatPoint(P.X, P.Y + H)};
    OutlineDirty = 1;
}

void TText::SetPositionQuadrant(const TFloatPoint& P, int Q)
{
    // Brings any count of quarter turns, negative ones included, into 0 to 3, the values the
    // switch below handles.
    Q = ModPos(Q, 4);
    double w, h;
    MeasureText(w, h);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    TFloatPoint p = P;
    // Moves the start so that the end of the line falls on P once turned. For Q = 2, P.X = 100 and
    // width 30 the start goes to 130, corner 2 lies at 160 and the half turn brings it to 100.
    if (RightAligned) {
        switch (Q) {
        case 0: p.X -= W; break;
        case 1: p.Y += W; break;
        case 2: p.X += W; break;
        default: p.Y -= W; break;
        }
    }
    Corners = {p, TFloatPoint(p.X + W, p.Y), TFloatPoint(p.X + W, p.Y + H), TFloatPoint(p.X, p.Y + H)};
    // Corner 1 is the centre of the turn and stays, so the loop begins with the second corner.
    for (int i = 1; i < 4; ++i) RotatePoint(Corners[i], Corners[0], Corners[i], 360.0 - 90.0 * Q);
    OutlineDirty = 1;
}

bool TText::IsMirrored() const
{
    // In an upright box the left side points up (90 degrees) and the top side right (0), a
    // difference of 90. Mirrored, the top side points left (180), and 90 - 180 becomes 270 after
    // the loop, which is above Pi.
    double d = VectorAngle(Corners[3], Corners[0]) - VectorAngle(Corners[0], Corners[1]);
    while (d < 0) d += 2 * Pi;
    while (d >= 2 * Pi) d -= 2 * Pi;
    return d > Pi;
}

double TText::GetHeight() const
{
    // The height is measured square to the baseline, not along the slanted side, so that a sheared
    // text keeps a font height that fits its box.
    const TFloatPoint& c1 = Corners[0];
    const TFloatPoint& c2 = Corners[1];
    const TFloatPoint& c3 = Corners[2];
    const TFloatPoint& c4 = Corners[3];
    // An upright box, as most are: its angles are exact quarter turns, the
    // slant is 0 and the result the length of side 1-4, as below.
    if (c1.X == c4.X && c1.Y < c4.Y && c3.Y == c4.Y && c3.X > c4.X && c2.Y == c1.Y && c2.X > c1.X)
        return FloatDistance(c1, c4);
    // s is how far the corner departs from a right angle. With 60 degrees between the sides s is
    // -30, and a side of 20 gives a height of about 17.3. Mirrored boxes are half a turn off,
    // which the next line takes out so that the cosine stays positive.
    double s = VectorAngle(Corners[3], Corners[0]) - VectorAngle(Corners[3], Corners[2]) - Pi / 2;
    if (IsMirrored()) s += Pi;
    return std::cos(s) * FloatDistance(Corners[0], Corners[3]);
}

void TText::ScaleToHeight(double H)
{
    // Scales in both directions around corner 1, so the width changes in proportion and slant and
    // direction stay as they are.
    const double cur = GetHeight();
    // A box without height cannot be scaled to one.
    if (!(std::abs(cur) > 1e-9)) return;
    const double f = H / cur;
    if (f == 1.0) return;
    for (TFloatPoint& p : Corners) ScalePoint(p, Corners[0], p, f, f);
}

// Changes text, font, height and alignment while the box keeps its direction, slant and any
// stretching. The box is first scaled to the new height as a whole, then just its width is
// adjusted by the ratio of the measured widths, new to old.
void TText::SetTextFont(const AnsiString& S, const TTextFont& F, int Height, bool ARightAligned)
{
    const TTextFont font = F;   // F may be this text's own font
    ScaleToHeight(Height);
    Font.Height = Height;
    // Taken after the new height is set, so that both widths below are measured at the same height
    // and their ratio shows the change of text and font alone.
    const TTextFont before = Font;
    const AnsiString shown = DisplayText;
    SetText(S);
    // Colour is left out: it alters neither the width nor the outline.
    const bool changed = Font.Name != font.Name || Font.Style != font.Style;
    Font.Name = font.Name;
    Font.Style = font.Style;
    Font.Color = font.Color;
    Font.Height = Height;
    RightAligned = ARightAligned ? 1 : 0;
    // Laid out again as it was (a text with placeholders at every paint,
    // a designator label read from a file): the same text in the same font
    // has the same width, and the box stays without measuring anything.
    if (!changed && DisplayText == shown) return;
    double w0, h0, w1, h1;
    {
        // The width before: the text shown before in the font before, at
        // the new height.
        const TTextFont now = Font;
        const AnsiString text = DisplayText;
        // MeasureText works on the members, so the old font and text are put back for one call and
        // then exchanged again.
        Font = before;
        DisplayText = shown;
        MeasureText(w0, h0);
        Font = now;
        DisplayText = text;
    }
    // Must stay the second measurement, so that AWidth ends up belonging to the new text.
    MeasureText(w1, h1);
    // Widths of 40 before and 60 now give 1.5, and the free side moves to one and a half times its
    // distance. The aligned side stays put: the right one for right-aligned text, the left one
    // otherwise.
    const double r = w1 / w0;
    if (RightAligned) {
        Corners[0] = Lerp(Corners[1], Corners[0], r);
        Corners[3] = Lerp(Corners[2], Corners[3], r);
    } else {
        Corners[1] = Lerp(Corners[0], Corners[1], r);
        Corners[2] = Lerp(Corners[3], Corners[2], r);
    }
    // A changed text has already marked the outline in SetText; a changed font is known just here.
    if (changed) OutlineDirty = 1;
}

// Finds the matrix that takes the font's natural glyphs into the box. Box side divided by measured
// size gives the scale, the angle at corner 4 the slant, and the bottom side the direction.
void TText::GetGlyphMatrix(MAT2& M)
{
    double W, H;
    MeasureText(W, H);
    const TFloatPoint& c1 = Corners[0];
    const TFloatPoint& c2 = Corners[1];
    const TFloatPoint& c3 = Corners[2];
    const TFloatPoint& c4 = Corners[3];
    const double sx = FloatDistance(c1, c2) / W;
    double sy = FloatDistance(c1, c4) / H;
    // 90 degrees for an upright box, which leaves sy alone and makes the shear 0. At 60 degrees sy
    // shrinks to about 0.87 of itself and k becomes about 0.58. In a mirrored box the sine is
    // negative, so sy turns the glyphs over.
    const double a = VectorAngle(c4, c1) - VectorAngle(c4, c3);
    sy = std::sin(a) * sy;
    const double k = -std::tan(a - Pi / 2);
    const double r = VectorAngle(c4, c3);
    const FIXED zero = DoubleToFixed(0), one = DoubleToFixed(1);
    const MAT2 S{DoubleToFixed(sx), zero, zero, DoubleToFixed(sy)};
    const MAT2 K{one, zero, DoubleToFixed(k), one};
    const MAT2 R{DoubleToFixed(std::cos(r)), DoubleToFixed(std::sin(r)), DoubleToFixed(-std::sin(r)),
                 DoubleToFixed(std::cos(r))};
    MAT2 SK;
    MultiplyMat2(S, K, SK);
    // The order is scale, shear, rotation. Turning first would apply scale and slant along the
    // sheet's axes instead of the text's own.
    MultiplyMat2(SK, R, M);
}

TOutlineCache TText::BuildOutline(TCanvas& Canvas, const AnsiString& S, double Step)
{
    if (S.empty()) return TOutlineCache();
    // The matrix first: it measures S's layout and so refreshes the A width
    // that shifts a glyph reaching left of its origin.
    MAT2 M;
    GetGlyphMatrix(M);
    return BuildOutline(Canvas, S, Step, M);
}

TOutlineCache TText::BuildOutline(TCanvas& Canvas, const AnsiString& S, double Step, const MAT2& M)
{
    TOutlineCache result;
    if (S.empty()) return result;
    // A step of zero, below zero or NaN would never bring t past 1, and the loops in AddQuadratic
    // and AddCubic would not end.
    if (!(Step > 0)) Step = 0.2;
    const double b = VectorAngle(Corners[3], Corners[2]);
    double penX = 0, penY = 0;
    // A first glyph reaching left of its origin would stick out of the box, so the pen starts that
    // much further along the baseline.
    if (AWidth < 0) {
        penX = std::cos(b) * std::abs(AWidth);
        penY = std::sin(b) * std::abs(AWidth);
    }
    for (size_t i = 0; i < S.size(); ++i) {
        // The face keeps the outlines it gave: a text is laid out afresh
        // whenever it is read, moved or shown at another size.
        const TKeptGlyphRef kept = GetKeptGlyphOutline(Canvas, static_cast<unsigned char>(S[i]), M);
        // A glyph without an outline entry gets zero metrics: it adds no contour and does not move
        // the pen.
        const GLYPHMETRICS gm = kept ? kept->GM : GLYPHMETRICS{};
        if (kept && kept->Ok) {
            for (const TTPOLYGON& contour : kept->Outline) {
                TOutlinePolygon poly;
                double lx, ly;
                // lx and ly follow the current point within the glyph, without the pen offset,
                // since the curve functions add that offset themselves.
                PointFXToDouble(contour.pfxStart, lx, ly);
                poly.emplace_back(static_cast<float>(lx + penX), static_cast<float>(ly + penY));
                bool ended = false;
                for (const TTPOLYCURVE& rec : contour.Curves) {
                    const size_t n = rec.apfx.size();
                    if (rec.wType == TT_PRIM_LINE) {
                        for (const POINTFX& p : rec.apfx) {
                            PointFXToDouble(p, lx, ly);
                            poly.emplace_back(static_cast<float>(lx + penX), static_cast<float>(ly + penY));
                        }
                    } else if (rec.wType == TT_PRIM_QSPLINE) {
                        // In a quadratic record all points but the last are controls, and the
                        // curve passes through the middle between two neighbouring controls. Three
                        // points P0, P1, P2 thus make two pieces: one with control P0 ending
                        // midway between P0 and P1, one with control P1 ending at P2.
                        for (size_t k = 0; k + 1 < n; ++k) {
                            double bx, by, nx, ny;
                            PointFXToDouble(rec.apfx[k], bx, by);
                            PointFXToDouble(rec.apfx[k + 1], nx, ny);
                            const double cx = k + 2 == n ? nx : (bx + nx) / 2;
                            const double cy = k + 2 == n ? ny : (by + ny) / 2;
                            AddQuadratic(poly, lx, ly, bx, by, cx, cy, Step, penX, penY);
                            lx = cx;
                            ly = cy;
                        }
                    } else if (rec.wType == TT_PRIM_CSPLINE) {
                        // Fonts with cubic outlines: their pieces are walked
                        // the same way instead of cutting the contour short.
                        for (size_t k = 0; k + 2 < n; k += 3) {
                            // The piece starts at the current point; the loop below fills in the
                            // two controls and the end. Points left over at the end of a record,
                            // fewer than three, are not used.
                            double p[8] = {lx, ly};
                            for (int j = 0; j < 3; ++j) PointFXToDouble(rec.apfx[k + j], p[2 + 2 * j], p[3 + 2 * j]);
                            AddCubic(poly, p, Step, penX, penY);
                            lx = p[6];
                            ly = p[7];
                        }
                    } else {
                        // An unknown kind of record ends the contour, but the points gathered so
                        // far are kept.
                        ended = true;
                    }
                    if (ended) break;
                }
                result.push_back(std::move(poly));
            }
        }
        if (i + 1 < S.size()) {
            // The metrics were fetched with the matrix, so the step already includes scale and
            // direction. For Y the size comes from the metrics and the sign from the baseline's
            // angle. After the last glyph no step is needed.
            penX += gm.gmCellIncX;
            penY += (std::sin(b) >= 0 ? 1 : -1) * std::abs(gm.gmCellIncY);
        }
    }
    return result;
}

void TText::ClearOutline()
{
    if (!FMask) return;
    // Both go together: an emptied outline must not be taken as built from a valid source.
    FMask->Outline.clear();
    FMask->SourceValid = false;
}

const TOutlineCache& TText::Outline() const
{
    // A shared empty outline, so that a text without a mask can still return a reference that
    // stays valid.
    static const TOutlineCache none;
    return FMask ? FMask->Outline : none;
}

std::vector<TPoint> TText::LogicalBox() const
{
    // The first corner is repeated because Polyline does not close the figure by itself.
    return {RoundPoint(Corners[0]), RoundPoint(Corners[1]), RoundPoint(Corners[2]), RoundPoint(Corners[3]),
            RoundPoint(Corners[0])};
}

void TText::Draw(TCanvas& Canvas)
{
    if (!Visible) return;
    Canvas.Font = ToCanvasFont(Font, Font.Height);
    if (Selected) Canvas.Font.Color = SelectionColor;
    // Read back after the selection colour was applied, so that box, link frame and underline
    // match the text.
    const TColor color = Canvas.Font.Color;
    if (Canvas.Pen.Mode == pmNotXor) {
        // Rubber-band image: only the box.
        Canvas.Pen.Style = psDot;
        Canvas.Pen.Width = 0;
        Canvas.Pen.Color = color;
        Canvas.Brush.Style = bsClear;
        Canvas.Polyline(LogicalBox());
        Canvas.Pen.Style = psSolid;
        Canvas.Brush.Style = bsSolid;
    } else {
        // The display text may have changed since the last layout (time,
        // date, page numbers): the box follows it.
        if (HasPlaceholders() || DesignatorLabel) SetTextFont(FText, Font, Round(GetHeight()), RightAligned);
        // Render runs with one unit per pixel and both origins at zero. The new layout above comes
        // first, because it changes the corners that are drawn.
        Canvas.SetMapMode(MM_TEXT);
        Canvas.SetViewportOrgEx(0, 0);
        Canvas.SetWindowOrgEx(0, 0);
        Render(Canvas);
        EndDraw();
    }
    DrawLinkFrame(Canvas, color);
    if (IsHyperlink()) {
        Canvas.Pen.Style = psSolid;
        Canvas.Pen.Color = color;
        // One twentieth of the font height, so 5 for a height of 100, but at least 2 to stay
        // visible under small texts.
        Canvas.Pen.Width = std::max(2, Font.Height / 20);
        const TPoint p4 = RoundPoint(Corners[3]), p3 = RoundPoint(Corners[2]);
        Canvas.MoveTo(p4.X, p4.Y);
        Canvas.LineTo(p3.X, p3.Y);
    }
}

void TText::DrawLinkFrame(TCanvas& Canvas, TColor Color)
{
    if (LinkTarget.empty() && !LinkFlag) return;
    const TFloatPoint& c1 = Corners[0];
    const TFloatPoint& c2 = Corners[1];
    const TFloatPoint& c3 = Corners[2];
    const TFloatPoint& c4 = Corners[3];
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Width = 1;
    Canvas.Pen.Color = Color;
    Canvas.Polyline(std::vector<TPoint>{RoundPoint(c1), RoundPoint(c2)});
    Canvas.Polyline(std::vector<TPoint>{RoundPoint(c4), RoundPoint(c3)});
    const double top = FloatDistance(c1, c2);
    const double h = FloatDistance(c2, c3) / 2;
    // Extends the top and bottom sides by half the box height. A top of 100 and a side of 20 give
    // (100 + 10) / 100 = 1.1. A box without width gets 1, which adds nothing and avoids a division
    // by zero.
    const double f = top > 0 ? (top + h) / top : 1.0;
    if (!LinkTarget.empty()) {
        // Points to a target: a pointed right end.
        const TFloatPoint t2 = Extend(c1, c2, f), t3 = Extend(c4, c3, f);
        TFloatPoint m;
        // The tip lies midway between the two extended corners, half the box height beyond the
        // right side.
        MidFloatPoint(t2, t3, m);
        Canvas.Polyline(std::vector<TPoint>{RoundPoint(c2), RoundPoint(m), RoundPoint(c3)});
    }
    if (LinkFlag) {
        // Is a target: a swallow-tailed left end.
        const TFloatPoint t1 = Extend(c2, c1, f), t4 = Extend(c3, c4, f);
        TFloatPoint m;
        // The notch stays at the middle of the left side while the two tails reach out past it.
        MidFloatPoint(c1, c4, m);
        Canvas.Polyline(
            std::vector<TPoint>{RoundPoint(c1), RoundPoint(t1), RoundPoint(m), RoundPoint(t4), RoundPoint(c4)});
    }
}

std::array<TFloatPoint, 4> TText::LinkFrameCorners() const
{
    // The same extension as in DrawLinkFrame, so a change to one has to be made in both. The new
    // corners are computed from Corners and not from c, so that a text with both ends does not
    // extend one end from the other's result.
    std::array<TFloatPoint, 4> c = Corners;
    const double top = FloatDistance(Corners[0], Corners[1]);
    const double h = FloatDistance(Corners[1], Corners[2]) / 2;
    const double f = top > 0 ? (top + h) / top : 1.0;
    if (!LinkTarget.empty()) {
        c[1] = Extend(Corners[0], Corners[1], f);
        c[2] = Extend(Corners[3], Corners[2], f);
    }
    if (LinkFlag) {
        c[0] = Extend(Corners[1], Corners[0], f);
        c[3] = Extend(Corners[2], Corners[3], f);
    }
    return c;
}

TRegion TText::GetHandleRegion(TCanvas& Canvas) { return DeviceSquareAround(Canvas, Corners[0], 2); }

TRegion TText::GetRegion(TCanvas& Canvas, bool Wide)
{
    TRegion rgn = GetHandleRegion(Canvas);
    std::vector<TPoint> pts;
    // Picks the plain box, without the ends of the link frame, which count in GetBounds.
    for (const TFloatPoint& c : Corners) pts.push_back(Canvas.LPtoDP(RoundPoint(c)));
    return rgn.Combined(SurfacePolygonRgn(Canvas, pts), RGN_OR);
}

void TText::GetBounds(TCanvas& Canvas, TFloatRect& R)
{
    const std::array<TFloatPoint, 4> c = LinkFrameCorners();
    R = BoundsOfPoints(c.data(), 4);
}

void TText::GetDeviceRect(TCanvas& Canvas, TRect& R) { DeviceRectOfBounds(Canvas, R, true); }

void TText::ForEachPoint(const std::function<void(TFloatPoint&)>& F)
{
    for (TFloatPoint& p : Corners) F(p);
}

void TText::MoveBy(const TFloatPoint& D)
{
    TElement::MoveBy(D);
    OutlineDirty = 1;
}

void TText::Scale(const TFloatPoint& C, double FX, double FY)
{
    TElement::Scale(C, FX, FY);
    const float w = std::max({Corners[0].X, Corners[1].X, Corners[2].X, Corners[3].X}) -
                    std::min({Corners[0].X, Corners[1].X, Corners[2].X, Corners[3].X});
    const float h = std::max({Corners[0].Y, Corners[1].Y, Corners[2].Y, Corners[3].Y}) -
                    std::min({Corners[0].Y, Corners[1].Y, Corners[2].Y, Corners[3].Y});
    // A box squeezed below one unit in width or height has no dependable angles left. It becomes
    // an upright square of one unit at corner 1, from which it can be scaled up again.
    if (w < 1.0f || h < 1.0f) {
        const TFloatPoint p = Corners[0];
        Corners = {p, TFloatPoint(p.X + 1, p.Y), TFloatPoint(p.X + 1, p.Y + 1), TFloatPoint(p.X, p.Y + 1)};
    }
    Font.Height = Round(GetHeight());
    if (Font.Height > kMaxScaledHeight) {
        // Width and height shrink together, so a text that hits the limit keeps its proportions.
        ScaleToHeight(kMaxScaledHeight);
        Font.Height = kMaxScaledHeight;
    }
    OutlineDirty = 1;
}

void TText::Shear(const TFloatPoint& C, double KX, double KY)
{
    TElement::Shear(C, KX, KY);
    // A shear changes the height square to the baseline, so the font height is taken from the box
    // again.
    Font.Height = Round(GetHeight());
    OutlineDirty = 1;
}

void TText::Rotate(const TFloatPoint& C, double Angle)
{
    // Shift held: texts keep their place and direction while the drawing
    // around them turns.
    if (!TKeyState::IsDown(VK_SHIFT)) TElement::Rotate(C, Angle);
    // Set even if Shift kept the text in place; that costs at most a needless rebuild.
    OutlineDirty = 1;
}

void TText::MirrorH(const TFloatPoint& C)
{
    TElement::MirrorH(C);
    if (!TKeyState::IsDown(VK_SHIFT)) {
        // Still reads from left to right.
        std::swap(Corners[0], Corners[1]);
        std::swap(Corners[2], Corners[3]);
    }
    // The anchor moves to the other side with the mirror image. A left-aligned text from X = 10 to
    // 40, mirrored at 50, lies from 60 to 90 and is now right-aligned, so GetRefPoint gives 90,
    // the image of 10.
    RightAligned = RightAligned ? 0 : 1;
    OutlineDirty = 1;
}

void TText::MirrorV(const TFloatPoint& C)
{
    TElement::MirrorV(C);
    if (!TKeyState::IsDown(VK_SHIFT)) {
        // Stays upright.
        std::swap(Corners[0], Corners[3]);
        std::swap(Corners[1], Corners[2]);
    }
    OutlineDirty = 1;
}

// The corner that stays fixed when the text gets longer or shorter, see SetTextFont.
void TText::GetRefPoint(TFloatPoint& P) { P = RightAligned ? Corners[1] : Corners[0]; }

void TText::SetColor(TColor Color)
{
    TElement::SetColor(Color);
    Font.Color = Color;
}

void TText::SaveToStream(TStream& Stream)
{
    // Laying the text out anew leaves the text itself as it is.
    const bool placeholders = HasPlaceholders();
    // Brings the shown text and the box up to date before the corners are written, so that both in
    // the record belong together.
    if (placeholders) SetTextFont(FText, Font, Round(GetHeight()), RightAligned);
    WriteCommon(Stream);
    WriteFields(Stream, Corners[0].X, Corners[0].Y, Corners[1].X, Corners[1].Y, Corners[2].X, Corners[2].Y,
                Corners[3].X, Corners[3].Y);
    WriteCountedString(Stream, FText);
    WriteCountedString(Stream, Font.Name);
    // 1 + 4 + 4 + 1 + 1 bytes, read back by the 11-byte reader in LoadFromStream.
    WriteFields(Stream, Font.Style, static_cast<std::int32_t>(Font.Color), static_cast<std::int32_t>(Font.Height),
                RightAligned, LinkFlag);
    WriteCountedString(Stream, LinkTarget);
    // No flag in front tells whether this string follows. The reader has to reach the same
    // condition from the text and DesignatorLabel, or everything after it is read from the wrong
    // place.
    if (placeholders || DesignatorLabel) WriteCountedString(Stream, DisplayText);
}

void TText::LoadFromStream(TStream& Stream)
{
    const int version = SchematicFileVersion;
    ReadCommon(Stream);
    if (version >= 60) {
        {
            TFieldReader<32> r(Stream);
            for (TFloatPoint& p : Corners) {
                p.X = r.Get<float>();
                p.Y = r.Get<float>();
            }
        }
        SetText(ReadCountedString(Stream));
        ReadCountedStringTo(Stream, Font.Name);
        TFieldReader<11> r(Stream);
        Font.Style = r.Get<Byte>();
        Font.Color = r.Get<std::int32_t>();
        const std::int32_t h = r.Get<std::int32_t>();
        // Height 0 would scale each measured size to nothing, so it becomes 1.
        Font.Height = h == 0 ? 1 : h;
        RightAligned = r.Get<Byte>();
        LinkFlag = r.Get<Byte>();
        ReadCountedStringTo(Stream, LinkTarget);
        if (version >= 62 && (HasPlaceholders() || DesignatorLabel)) {
            // Comes after SetText, which has set the shown text from the typed one; the stored one
            // replaces it. The SetTextFont call that follows passes the unchanged FText, so
            // without a hook the stored text stays and the box is not measured again.
            ReadCountedStringTo(Stream, DisplayText);
            SetTextFont(FText, Font, Round(GetHeight()), RightAligned);
        }
    } else {
        const TFloatPoint pos = ReadRoundedFloatPoint(Stream);
        const AnsiString text = ReadCountedString(Stream);
        const std::int32_t quarters = Stream.ReadInt32();
        Font.Name = ReadNameField(Stream);
        Font.Style = Stream.ReadByte();
        Font.Color = Stream.ReadInt32();
        const std::int32_t h = Stream.ReadInt32();
        Font.Height = h == 0 ? 1 : h;
        // The alignment byte exists from version 50 on. Reading it from an older file would take a
        // byte of whatever comes next.
        RightAligned = version >= 50 ? Stream.ReadByte() : 0;
        SetText(text);
        LinkFlag = 0;
        LinkTarget.clear();
        // Old layouts hold a point and a number of quarter turns in place of four corners. The box
        // is measured here, so font, alignment and text have to be set before.
        SetPositionQuadrant(pos, quarters);
    }
    OutlineDirty = 1;
}
