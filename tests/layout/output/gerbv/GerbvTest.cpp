// Every photoplot read back by an independent reader: no complaints, the
// geometry it finds is the board's, and its rendering of ground planes and
// solder masks is what the board painter shows.
#include "GerbvReader.h"

#include "layout/board/BoardTestSupport.h"
#include "layout/output/GerberExport.h"
#include "platform/Canvas.h"
#include "platform/Numerics.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// In 1/100 mm, so the board is 40 by 30 mm. Objects lie at x from 0 to BoardW and y from -BoardH
// to 0.
constexpr int BoardW = 4000;
constexpr int BoardH = 3000;

// A board with every object kind and pad shape on all four layers. The
// render comparison leaves out what the board painter shows differently on
// purpose: plain holes, filled rings and rings shorter than a unit.
void BuildBoard(TLayoutDocument& Doc, bool ForRender)
{
    AddCurrentBoard(Doc);
    Doc.BoardWidth = BoardW;
    Doc.BoardHeight = BoardH;
    TObjektList& l = *Doc.Objekte;
    // The list owns the objects through pointers, so the returned reference stays valid while the
    // list grows; the twins below rely on that. The clearance is overwritten here, whatever the
    // object brought along.
    const auto add = [&](std::unique_ptr<TObjekt> O, int Clearance = 40) -> TObjekt& {
        O->Freistanz = Clearance;
        l.push_back(std::move(O));
        return *l.back();
    };

    auto line = std::make_unique<TObjekt>();
    line->Kind = okLine;
    line->Layer = 1;
    line->X = 200;
    line->Y = -200;
    line->X2 = 900;
    line->Y2 = -450;
    line->Width = 30;
    add(std::move(line));
    // One pad of every form on each copper side, 380 units apart from x 300 to 3340. The
    // clearances on layer 1 run from 31 to 39, so a clearance taken from the wrong pad shows.
    for (int form = 1; form <= 9; ++form) {
        add(MakePad({300 + 380 * (form - 1), -900}, 60, 25, 1, form), 30 + form);
        add(MakePad({300 + 380 * (form - 1), -550}, 50, 20, 3, form));
    }
    // Hole as large as the pad: no copper is left, yet the ground plane must still keep clear of
    // it.
    if (!ForRender) add(MakePad({3800, -900}, 40, 40, 1));
    add(MakeArea({{300, -1300}, {900, -1300}, {900, -1700}, {300, -1600}}, 20, 1));
    auto keepOut = MakeArea({{1200, -1300}, {1700, -1300}, {1700, -1700}}, 10, 1);
    // A keep-out area appears only as a cut-out in the ground plane. Its clearance of 60 is there
    // to show that it is not added to the pen.
    keepOut->Sperrflaeche = 1;
    add(std::move(keepOut), 60);
    add(MakeRing({2200, -1500}, 200, 150, 0, 0));
    add(MakeRing({2800, -1500}, 200, 140, 30, 200), 25);
    if (!ForRender) {
        add(MakeRing({3400, -1500}, 150, 0, 0, 90, true));
        // The centre line has radius 20, where one degree is about 0.35 units long, so both ends
        // fall on the same point. This reaches the zero-length draw in Pass.
        add(MakeRing({1000, -2700}, 25, 15, 0, 1));
    }
    add(MakeTrack({{200, -2100}, {900, -2100}, {1200, -2400}, {1800, -2400}}, 50, 1));
    auto text = std::make_unique<TObjekt>();
    InitLineText(*text, {2000, -2200}, "A", 500, 1, 1, 0, 1, false, false);
    text->Children.push_back(MakeTrack({{2000, -2200}, {2100, -1950}, {2200, -2200}}, 56, 1));
    text->Children.push_back(MakeTrack({{2040, -2100}, {2160, -2100}}, 56, 1));
    // The strokes are cut out with their own clearance, not the parent's, and add below sets only
    // the parent's.
    for (auto& c : text->Children) c->Freistanz = 30;
    add(std::move(text));
    // Odd sizes make the half sizes fractional: 151 / 2 is 75.5, rounded to 76, so the flash is
    // 152 wide.
    add(MakeSmd({2600, -2300}, 151, 61, 1));
    // Pass has no case for this kind and expects nothing in the file for it.
    auto font = std::make_unique<TObjekt>();
    font->Kind = okFontText;
    font->Layer = 1;
    font->X = 3000;
    font->Y = -2000;
    font->X2 = 3500;
    font->Y2 = -2200;
    font->Width = -100;
    font->Text = "X";
    add(std::move(font));
    TObjekt& twin1 = add(MakePad({3500, -2700}, 70, 30, 1));
    TObjekt& twin2 = add(MakePad({3500, -2700}, 70, 30, 3));
    twin1.Twin = &twin2;
    twin2.Twin = &twin1;

    add(MakeTrack({{100, -100}, {3900, -100}}, 25, 2));
    add(MakeRing({500, -2700}, 100, 80, 0, 0, false, 2));
    add(MakeSmd({1500, -2700}, 200, 100, 3));
    add(MakeTrack({{2500, -2800}, {3000, -2800}, {3000, -2500}}, 40, 3));
    add(MakeArea({{3200, -1900}, {3800, -1900}, {3800, -2300}}, 15, 3));
    add(MakeTrack({{100, -2950}, {3900, -2950}}, 25, 4));
}

// ---------------------------------------------------------------- the expected geometry

// What the file must hold, worked out from the board's objects in the
// reader's terms.
class TExpectation {
public:
    // Keeps references only, so document and options must outlive the object; the test builds and
    // uses it within one expression.
    TExpectation(const TLayoutDocument& Doc, const TGerberOptions& Opt) : D(Doc), O(Opt) {}

    // Lists the primitives in the order the file must draw them, since the comparison goes index
    // by index and later primitives paint over earlier ones. A ground plane is a dark board, then
    // every object widened by its clearance in clear polarity, then the copper in dark.
    std::vector<TGerbvPrim> Build()
    {
        const bool mask = !GerberDrillOptions(O.Layer);
        // Mask draws the outline once more unless it is inverted, so a plain mask with Umriss set
        // is expected to hold it twice.
        if (O.Umriss) Outline();
        if (mask) {
            Mask();
            return P;
        }
        const bool ground = (O.Layer == TGerberLayer::K1 && D.AutoMasse1) || (O.Layer == TGerberLayer::K2 && D.AutoMasse2);
        if (ground) {
            BoardRegion();
            Clear = true;
            Pass(true);
            Clear = false;
        }
        Pass(false);
        // The holes come last so that they cut through all copper drawn before. A pad with hole
        // radius 25 gets a clear circle of 50, or of 30 when holes are only marked.
        if (O.BohrungenFrei) {
            Clear = true;
            for (const auto& o : *D.Objekte)
                if (o->Kind == okPad && GerberSichtbar(*o, O.Layer))
                    Flash('C', O.Koernen ? 30 : 2LL * o->Y2, 0, Out(o->X, o->Y));
        }
        return P;
    }

private:
    const TLayoutDocument& D;
    const TGerberOptions& O;
    std::vector<TGerbvPrim> P;
    // Stamped on every primitive by Add. The passes switch it instead of handing a polarity down
    // through each shape.
    bool Clear = false;

    TGerbvPoint Out(long long X, long long Y) const
    {
        // Moves the origin to the lower left corner: (300, -900) becomes (300, 2100), and (3700,
        // 2100) when mirrored.
        return {O.Spiegeln ? D.BoardWidth - X : X, D.BoardHeight + Y};
    }
    TGerbvPrim& Add(TGerbvPrim::TKind K, char Ap, long long W, long long H, std::vector<TGerbvPoint> Pts)
    {
        TGerbvPrim p;
        p.Kind = K;
        p.Clear = Clear;
        p.Aperture = Ap;
        p.Width = W;
        p.Height = H;
        p.Points = std::move(Pts);
        P.push_back(std::move(p));
        return P.back();
    }
    void Draws(long long Pen, const std::vector<TGerbvPoint>& Pts)
    {
        // n points give n - 1 strokes, so a closed contour must repeat its first point.
        for (std::size_t i = 1; i < Pts.size(); ++i) Add(TGerbvPrim::Draw, 'C', Pen, 0, {Pts[i - 1], Pts[i]});
    }
    void Flash(char Ap, long long W, long long H, TGerbvPoint At) { Add(TGerbvPrim::Flash, Ap, W, H, {At}); }
    void Region(std::vector<TGerbvPoint> Pts) { Add(TGerbvPrim::Region, '-', 0, 0, std::move(Pts)); }

    std::vector<TGerbvPoint> Corners() const
    {
        const int w = D.BoardWidth, h = D.BoardHeight;
        // Begins at board x 0 on the lower edge, which is (0, 0), or (4000, 0) when mirrored.
        // Start and direction matter because vertices are compared in sequence.
        return {Out(0, -h), Out(w, -h), Out(w, 0), Out(0, 0)};
    }
    void Outline()
    {
        std::vector<TGerbvPoint> c = Corners();
        c.push_back(c[0]);
        Draws(20, c);
    }
    void BoardRegion() { Region(Corners()); }

    // Pad shapes: r the half size of the short side, l of the long side.
    void PadShape(const TObjekt& Pad, long long r, long long l)
    {
        const long long x = Pad.X, y = Pad.Y;
        const auto octagon = [&](long long hw, long long hh) {
            // The cut-off corner for a half size of 60 is 35.1, rounded to 35. That leaves a flat
            // side of 50 against a slanted one of 49.5, nearly a regular octagon. Oblong shapes
            // take the cut from the shorter half.
            const long long c = Round64(static_cast<double>(std::min(hw, hh)) * 0.585);
            Region({Out(x - hw, y + hh - c), Out(x - hw + c, y + hh), Out(x + hw - c, y + hh), Out(x + hw, y + hh - c),
                    Out(x + hw, y - hh + c), Out(x + hw - c, y - hh), Out(x - hw + c, y - hh), Out(x - hw, y - hh + c)});
        };
        const auto rounded = [&](long long hw, long long hh) {
            // A rounded rectangle is an inset rectangle, filled and then stroked. For half sizes
            // 120 by 60 the pen is 90 and the inset 45, so the core is 75 by 15 and half the pen
            // brings it back to full size with corner radius 45. An odd pen loses half a unit: for
            // a half size of 50 it is 75 and the inset 37.
            const long long d = Round64(static_cast<double>(std::min(hw, hh)) * 1.5), i = d / 2;
            const std::vector<TGerbvPoint> rect = {Out(x - hw + i, y - hh + i), Out(x + hw - i, y - hh + i),
                                                   Out(x + hw - i, y + hh - i), Out(x - hw + i, y + hh - i)};
            Region(rect);
            std::vector<TGerbvPoint> stroke = rect;
            stroke.push_back(rect[0]);
            Draws(d, stroke);
        };
        // The H forms put the long half size l on x, the V forms on y; the others use r alone.
        switch (Pad.Form) {
        case pfRound: Flash('C', 2 * r, 0, Out(x, y)); break;
        case pfOctagon: octagon(r, r); break;
        case pfSquare: Flash('R', 2 * r, 2 * r, Out(x, y)); break;
        case pfOblongH: rounded(l, r); break;
        case pfOctOblongH: octagon(l, r); break;
        case pfRectH: Flash('R', 2 * l, 2 * r, Out(x, y)); break;
        case pfOblongV: rounded(r, l); break;
        case pfOctOblongV: octagon(r, l); break;
        case pfRectV: Flash('R', 2 * r, 2 * l, Out(x, y)); break;
        default: break;
        }
    }

    void Track(const TObjekt& T, bool Inv)
    {
        std::vector<TGerbvPoint> pts;
        for (const TPoint& p : T.Points) pts.push_back(Out(p.X, p.Y));
        // The clearance applies on both sides: a track 50 wide with clearance 40 is cut out with a
        // pen of 130.
        Draws(T.Width + (Inv ? 2LL * T.Freistanz : 0), pts);
    }

    void Pass(bool Inv)
    {
        for (const auto& op : *D.Objekte) {
            const TObjekt& o = *op;
            if (!GerberSichtbar(o, O.Layer)) continue;
            // Zero in the copper pass, so one switch serves both the cut-outs and the copper.
            const long long c = Inv ? o.Freistanz : 0;
            switch (o.Kind) {
            case okLine: Draws(o.Width + 2 * c, {Out(o.X, o.Y), Out(o.X2, o.Y2)}); break;
            case okPad:
                // The clearance is added after the long side is doubled, so it is the same all
                // round: half size 60 with clearance 40 gives 100 by 160. A pad that is all hole
                // is drawn only as a cut-out.
                if (Inv || o.X2 != o.Y2) PadShape(o, o.X2 + c, 2LL * o.X2 + c);
                break;
            case okArea: {
                if (o.Sperrflaeche && !Inv) break;
                std::vector<TGerbvPoint> pts;
                for (const TPoint& p : o.Points) pts.push_back(Out(p.X, p.Y));
                // Region takes its own copy, so the closing point added next goes to the contour
                // stroke only. The clearance comes from widening that stroke, 20 to 100 at
                // clearance 40, while the filled polygon stays as it is.
                Region(pts);
                pts.push_back(pts[0]);
                Draws(o.Width + (o.Sperrflaeche ? 0 : 2 * c), pts);
                break;
            }
            case okRing: {
                // A ring is one arc along its middle, as wide as the band. Radii 200 and 150 give
                // a pen of 50, or 130 with clearance 40, at radius 175.
                const long long pen = o.X2 - o.Y2 + 2 * c;
                TObjekt mid;
                mid.X = o.X;
                mid.Y = o.Y;
                mid.X2 = o.X2 - Round(static_cast<double>(o.X2 - o.Y2) / 2);
                const TPoint s = RingAnglePoint(mid, o.Angle), e = RingAnglePoint(mid, o.Width);
                TGerbvPoint from = Out(s.X, s.Y), to = Out(e.X, e.Y);
                const TGerbvPoint centre = Out(o.X, o.Y);
                // Angles that are equal or differ by full turns mean a closed ring, whose arc
                // starts and ends at one point. This must be tested before from == to, which would
                // take it for a tiny ring.
                if ((o.Width - o.Angle) % 360 == 0) {
                    Add(TGerbvPrim::Arc, 'C', pen, 0, {from, from, centre});
                } else if (from == to) {
                    Draws(pen, {from, from});
                } else {
                    // Mirrored, the arc runs from the image of its end to the image of its start.
                    if (O.Spiegeln) std::swap(from, to);
                    // Clockwise stays false for every expected arc, so a mirrored file has to swap
                    // the ends instead of turning the direction round.
                    Add(TGerbvPrim::Arc, 'C', pen, 0, {from, to, centre});
                }
                break;
            }
            case okTrack: Track(o, Inv); break;
            case okLineText:
                for (const auto& child : o.Children) Track(*child, Inv);
                break;
            case okSmdPad:
                // The half size is rounded before the clearance is added: 151 with clearance 40
                // gives 2 * (76 + 40) = 232. The mask below adds its offset first and rounds the
                // sum.
                Flash('R', 2 * (Round64(o.X2 / 2.0) + c), 2 * (Round64(o.Y2 / 2.0) + c), Out(o.X, o.Y));
                break;
            default: break;
            }
        }
    }

    void Mask()
    {
        if (O.Umriss && !O.Invertieren) Outline();
        // Inverted, the whole board is dark and the openings are cut out of it. Clear stays set
        // afterwards, which is harmless because Build returns straight away.
        if (O.Invertieren) {
            BoardRegion();
            Clear = true;
        }
        const int layer = O.Layer == TGerberLayer::LStop1 ? 1 : 3;
        // The offsets are in mm: 0.25 becomes 25 units on every side.
        const long long pad = Round64(O.LAOffset * 100), smd = Round64(O.SMDOffset * 100);
        for (const auto& op : *D.Objekte) {
            const TObjekt& o = *op;
            if (o.Layer != layer) continue;
            // No test for X2 against Y2 here, unlike in Pass: a pad that is all hole still gets
            // its mask opening.
            if (o.Kind == okPad && O.Loetaugen) PadShape(o, o.X2 + pad, 2LL * o.X2 + pad);
            if (o.Kind == okSmdPad && O.SMDPads)
                Flash('R', 2 * Round64(smd + o.X2 / 2.0), 2 * Round64(smd + o.Y2 / 2.0), Out(o.X, o.Y));
        }
    }
};

std::string Text(const TGerbvPrim& P)
{
    std::ostringstream s;
    // The letters follow the order of TKind, so a change to that enum must be made here too. A
    // round pad of half size 60 at (300, -900) reads "F dark C120 (300,2100)".
    s << "DFRA"[P.Kind] << (P.Clear ? " clear" : " dark") << " " << P.Aperture;
    if (P.Aperture != '-') s << P.Width;
    if (P.Aperture == 'R') s << "x" << P.Height;
    if (P.Clockwise) s << " cw";
    for (const TGerbvPoint& p : P.Points) s << " (" << p.X << "," << p.Y << ")";
    return s.str();
}

std::vector<std::string> Texts(const std::vector<TGerbvPrim>& Prims)
{
    std::vector<std::string> out;
    for (const TGerbvPrim& p : Prims) out.push_back(Text(p));
    return out;
}

// Indexed by the numeric value of TGerberLayer; the tests cast in both directions, so the order
// must match that enum.
const char* const LayerNames[] = {"K1", "B1", "LStop1", "K2", "B2", "LStop2"};

} // namespace

// Writes 6 * 2 * 3 * 2 = 72 files from one board, setting every option afresh for each.
TEST(GerberReadBack, EveryLayerAndOptionMatchesTheBoard)
{
    QTemporaryDir dir;
    TLayoutDocument doc;
    BuildBoard(doc, false);
    doc.AutoMasse1 = 1;
    int files = 0;
    for (int layer = 0; layer < 6; ++layer)
        for (bool extra : {false, true})        // ground plane, or an inverted mask
            for (int holes = 0; holes < 3; ++holes)   // none, punched, marked
                for (bool mirror : {false, true}) {
                    TGerberOptions opt;
                    SelectGerberLayer(opt, static_cast<TGerberLayer>(layer));
                    opt.Spiegeln = mirror;
                    opt.Umriss = true;
                    SetBohrungenFrei(opt, holes > 0);
                    opt.Koernen = holes == 2;
                    // Set for copper layers too, where the expectation ignores it; there the
                    // ground plane flags below make the difference.
                    opt.Invertieren = extra;
                    doc.AutoMasse2 = extra ? 1 : 0;
                    doc.AutoMasse1 = extra ? 1 : 0;
                    const std::string what = std::string(LayerNames[layer]) + (extra ? " extra" : "") +
                                             " holes " + std::to_string(holes) + (mirror ? " mirrored" : "");
                    const QString path = dir.filePath(QString("f%1.gbr").arg(files++));
                    ASSERT_TRUE(PlotteGerberfile(doc, opt, path, 0)) << what;

                    const TGerbvResult r = GerbvRead(path.toStdString());
                    ASSERT_TRUE(r.Loaded) << what;
                    // The text after << is evaluated only on failure, so front() is never called
                    // on an empty list.
                    EXPECT_TRUE(r.Errors.empty()) << what << ": " << r.Errors.front();
                    EXPECT_TRUE(r.Warnings.empty()) << what << ": " << r.Warnings.front();
                    EXPECT_TRUE(r.Millimetres) << what;
                    const std::vector<std::string> got = Texts(r.Prims);
                    const std::vector<std::string> want = Texts(TExpectation(doc, opt).Build());
                    // Keeps an empty expectation from agreeing with an empty file.
                    ASSERT_GT(want.size(), 3u) << what;
                    if (got != want) {
                        // The first difference with what comes before it.
                        std::size_t i = 0;
                        while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
                        std::string context;
                        // Shows up to three matching primitives before the difference: 2, 3 and 4
                        // when i is 5, or 0 and 1 when i is 2.
                        for (std::size_t k = i > 3 ? i - 3 : 0; k < i; ++k) context += "  " + got[k] + "\n";
                        ADD_FAILURE() << what << ": " << got.size() << " primitives, " << want.size()
                                      << " expected; first difference at " << i << " after\n" << context
                                      << "got  " << (i < got.size() ? got[i] : "(end)") << "\nwant "
                                      << (i < want.size() ? want[i] : "(end)");
                        return;   // one listing is enough
                    }
                }
}

// ---------------------------------------------------------------- rendering

namespace {

constexpr double Zoom = 0.1;      // pixels per board unit: a pixel is 0.1 mm
constexpr int Margin = 10;        // pixels around the board
// 400 pixels of board and 10 on either side make 420; the height is 320 likewise.
constexpr int ImgW = static_cast<int>(BoardW * Zoom) + 2 * Margin;
constexpr int ImgH = static_cast<int>(BoardH * Zoom) + 2 * Margin;

// The layer as the board painter shows it, black on white: the ground plane
// with its cut-outs, the copper over it, the outline, the punched holes; or
// the mask openings.
QImage PainterPicture(TLayoutDocument& Doc, const TGerberOptions& Opt)
{
    QImage img(ImgW, ImgH, QImage::Format_RGB32);
    img.fill(Qt::white);
    // The document's view settings, colours and mask offsets are changed and not put back, so each
    // case needs a board of its own.
    Doc.Zoom = Zoom;
    Doc.PaintSurface.Origin = [] { return TPoint(Margin, Margin); };
    Doc.Farben.fill(clBlack);
    Doc.Farben[0] = clWhite;
    Doc.MakePatterns();
    TPainterCanvas c(&img);
    Doc.SetViewMapping(c);
    const int w = Doc.BoardWidth, h = Doc.BoardHeight;
    const auto solid = [&](TColor Colour, int PenWidth) {
        c.Pen = TPen{Colour, PenWidth};
        c.Brush = TBrush{Colour, bsSolid, {}};
    };
    const auto board = [&](TColor Colour) {
        solid(Colour, 0);
        c.Rectangle(0, -h, w, 0);
    };
    if (Opt.Umriss) {
        solid(clBlack, 20);
        // solid has just set a filling brush; the outline must be a stroke only.
        c.Brush.Style = bsClear;
        c.Polyline(std::vector<TPoint>{{0, 0}, {w, 0}, {w, -h}, {0, -h}, {0, 0}});
    }
    const int layer = Opt.Layer == TGerberLayer::K1 || Opt.Layer == TGerberLayer::LStop1 ? 1 : 3;
    if (!GerberDrillOptions(Opt.Layer)) {
        Doc.PadMaskOffset = Round(Opt.LAOffset * 100);
        Doc.SmdMaskOffset = Round(Opt.SMDOffset * 100);
        if (Opt.Invertieren) board(clBlack);
        // Masks show pads and SMD pads only, white on the black board when inverted.
        for (auto& o : *Doc.Objekte)
            if (o->Layer == layer && (o->Kind == okPad || o->Kind == okSmdPad))
                Doc.ObjektDrawColor(*o, c, Opt.Invertieren ? clWhite : clBlack, true);
    } else {
        // Paints in the order the file uses: black board, white clearances, black copper. Keep-out
        // areas take part in the clearances but are left out of the copper.
        Doc.SingleColorOn = 1;
        if ((layer == 1 && Doc.AutoMasse1) || (layer == 3 && Doc.AutoMasse2)) {
            board(clBlack);
            Doc.SingleColor = clWhite;
            for (auto& o : *Doc.Objekte)
                if (o->Layer == layer && o->Kind != okFontText) Doc.ObjektDrawFreistanz(*o, c, layer);
        }
        Doc.SingleColor = clBlack;
        for (auto& o : *Doc.Objekte)
            if (o->Layer == layer && o->Kind != okFontText && !(o->Kind == okArea && o->Sperrflaeche))
                Doc.ObjektDraw(*o, c, layer);
        Doc.SingleColorOn = 0;
        if (Opt.BohrungenFrei)
            for (auto& o : *Doc.Objekte)
                if (o->Layer == layer && o->Kind == okPad) {
                    // A radius, so 15 matches the 30 wide mark in the expected geometry.
                    const int r = Opt.Koernen ? 15 : o->Y2;
                    solid(clWhite, 0);
                    c.Ellipse(o->X - r, o->Y - r, o->X + r, o->Y + r);
                }
    }
    c.End();
    return img;
}

// The margin of 10 pixels is 100 board units, so the picture starts at (-100, -100). With the same
// margin on both sides, flipping a mirrored file lays the board exactly over the painter's. A
// failed rendering gives a null image.
QImage ReaderPicture(const QString& Path, bool Mirrored)
{
    const std::vector<std::uint8_t> grey =
        GerbvRender(Path.toStdString(), Zoom, -Margin / Zoom, -Margin / Zoom, ImgW, ImgH);
    QImage img(ImgW, ImgH, QImage::Format_RGB32);
    if (grey.empty()) return {};
    for (int y = 0; y < ImgH; ++y)
        for (int x = 0; x < ImgW; ++x) {
            const int g = grey[static_cast<std::size_t>(y) * ImgW + x];
            img.setPixel(x, y, qRgb(g, g, g));
        }
    // The mirrored file shows the board from the other side.
    return Mirrored ? img.mirrored(true, false) : img;
}

// Splits smoothed edge pixels at half coverage.
bool Dark(const QImage& Img, int X, int Y) { return qGray(Img.pixel(X, Y)) < 128; }

// Pixels that differ and find no pixel of their own kind in the other
// picture within two pixels: edges may fall a pixel apart (rounding,
// smoothing), shapes may not.
struct TPictureDiff {
    int Far = 0;
    int DarkA = 0, DarkB = 0;
};

TPictureDiff Compare(const QImage& A, const QImage& B)
{
    TPictureDiff d;
    const auto near = [](const QImage& Img, int X, int Y, bool Want) {
        // Searches a window of 5 by 5 pixels; places outside the picture never count as a match.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = X + dx, y = Y + dy;
                if (x >= 0 && y >= 0 && x < Img.width() && y < Img.height() && Dark(Img, x, y) == Want) return true;
            }
        return false;
    };
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const bool a = Dark(A, x, y), b = Dark(B, x, y);
            d.DarkA += a;
            d.DarkB += b;
            // The pixel must find its counterpart in both directions. An edge shifted by two
            // pixels passes; shifted by three, the first and last pixel of the strip have no match
            // within two and count. A thin line missing from one picture is caught as well.
            if (a != b && (!near(B, x, y, a) || !near(A, x, y, b))) ++d.Far;
        }
    return d;
}

} // namespace

TEST(GerberReadBack, GroundPlanesAndMasksLookAsThePainterDrawsThem)
{
    QTemporaryDir dir;
    struct Case {
        TGerberLayer Layer;
        bool Mirror, Holes, Marks, Invert;
    };
    const Case cases[] = {
        {TGerberLayer::K1, false, false, false, false}, {TGerberLayer::K1, true, true, false, false},
        {TGerberLayer::K2, true, true, true, false},    {TGerberLayer::K2, false, false, false, false},
        {TGerberLayer::LStop1, false, false, false, false}, {TGerberLayer::LStop1, true, false, false, true},
        {TGerberLayer::LStop2, true, false, false, false},  {TGerberLayer::LStop2, false, false, false, true},
    };
    // When this variable names a directory, both pictures of each case are saved there for
    // viewing.
    const QString shots = qEnvironmentVariable("TM_GERBER_SHOTS");
    int n = 0;
    for (const Case& k : cases) {
        TLayoutDocument doc;
        BuildBoard(doc, true);
        doc.AutoMasse1 = doc.AutoMasse2 = 1;
        TGerberOptions opt;
        SelectGerberLayer(opt, k.Layer);
        opt.Spiegeln = k.Mirror;
        opt.Umriss = true;
        SetBohrungenFrei(opt, k.Holes);
        opt.Koernen = k.Marks;
        opt.Invertieren = k.Invert;
        // 25 units are 2.5 pixels, more than the two pixels Compare lets pass.
        opt.LAOffset = 0.25;
        const QString path = dir.filePath(QString("r%1.gbr").arg(n));
        ASSERT_TRUE(PlotteGerberfile(doc, opt, path, 1));
        const QImage reader = ReaderPicture(path, k.Mirror);
        ASSERT_FALSE(reader.isNull());
        const QImage painter = PainterPicture(doc, opt);
        if (!shots.isEmpty()) {
            reader.save(QDir(shots).filePath(QString("gerber%1-reader.png").arg(n)));
            painter.save(QDir(shots).filePath(QString("gerber%1-painter.png").arg(n)));
        }
        const TPictureDiff d = Compare(reader, painter);
        const std::string what = std::string(LayerNames[static_cast<int>(k.Layer)]) + " case " + std::to_string(n);
        EXPECT_EQ(d.Far, 0) << what;
        // Both pictures hold a real image: a good part dark, a good part light.
        EXPECT_GT(d.DarkA, ImgW * ImgH / 100) << what;
        // Of 134400 pixels, more than 1344 and fewer than 133056 must be dark; two blank pictures
        // would otherwise compare as equal.
        EXPECT_LT(d.DarkA, ImgW * ImgH * 99 / 100) << what;
        ++n;
    }
}
