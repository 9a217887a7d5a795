#include "layout/output/GerberExport.h"

#include "platform/Messages.h"
#include "platform/Numerics.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr TGerberInt OutlinePen = 20;   // 0.2 mm
constexpr TGerberInt MarkPen = 30;      // a drill mark of 0.3 mm

void BoardRegion(TGerberFile& G, TGerberInt W, TGerberInt H)
{
    G.BeginRegion();
    G.MoveTo(0, 0);
    G.LineTo(W, 0);
    G.LineTo(W, H);
    G.LineTo(0, H);
    G.EndRegion();
}

void BoardOutline(TGerberFile& G, TGerberInt W, TGerberInt H)
{
    G.SetPenwidth(OutlinePen);
    G.MoveTo(0, 0);
    G.LineTo(W, 0);
    G.LineTo(W, H);
    G.LineTo(0, H);
    G.LineTo(0, 0);
}

// One pad shape about the centre the plotter has just moved to. r is the
// half size of the short side, L the half size of the long side of oblong
// pads; R1 takes part only in matching round flashes.
void PadShape(TGerberFile& G, TGerberPoint C, int Form, TGerberInt R1, TGerberInt r, TGerberInt L)
{
    switch (Form) {
    case pfRound: G.FlashRound(R1, r); break;
    case pfOctagon: G.Octagon(C, r, r); break;
    case pfSquare: G.FlashRect(r, r); break;
    case pfOblongH: G.RoundRect(C, L, r); break;
    case pfOctOblongH: G.Octagon(C, L, r); break;
    case pfRectH: G.FlashRect(L, r); break;
    case pfOblongV: G.RoundRect(C, r, L); break;
    case pfOctOblongV: G.Octagon(C, r, L); break;
    case pfRectV: G.FlashRect(r, L); break;
    default: break;   // an unknown shape leaves only the move
    }
}

// Offsets are entered in mm with two decimals; taken as whole hundredths
// first so that 0.29 mm is 29 units, not 28.999...
TGerberInt Hundredths(double Mm) { return Round64(Mm * 100.0); }

} // namespace

void SelectGerberLayer(TGerberOptions& O, TGerberLayer Layer)
{
    O.Layer = Layer;
    // Side 2 is seen from the other side of the board, so it comes mirrored;
    // only the copper layers carry the outline.
    O.Spiegeln = Layer == TGerberLayer::K2 || Layer == TGerberLayer::B2 || Layer == TGerberLayer::LStop2;
    O.Umriss = Layer == TGerberLayer::K1 || Layer == TGerberLayer::K2;
}

void SetBohrungenFrei(TGerberOptions& O, bool On)
{
    O.BohrungenFrei = On;
    if (!On) O.Koernen = false;
}

bool KoernenEnabled(const TGerberOptions& O) { return GerberDrillOptions(O.Layer) && O.BohrungenFrei; }

std::string_view GerberLayerTitle(TGerberLayer Layer, int Language)
{
    if (Language != 0 && Language != 1) return {};
    const bool en = Language == 1;
    switch (Layer) {
    case TGerberLayer::K1: return en ? "COPPERSOLDERSIDE" : "LAYOUTLOETSEITE";
    case TGerberLayer::K2: return en ? "COPPERCOMPONENTSIDE" : "LAYOUTBESTUECKUNGSSEITE";
    case TGerberLayer::B1: return en ? "SILKSCREENCOMPONENTSIDE" : "BESTUECKUNGSPLANBESTUECKUNGSSEITE";
    case TGerberLayer::B2: return en ? "SILKSCREENSOLDERSIDE" : "BESTUECKUNGSPLANLOETSEITE";
    case TGerberLayer::LStop1: return en ? "SOLDERMASKSOLDERSIDE" : "LOETSTOPLOETSEITE";
    case TGerberLayer::LStop2: return en ? "SOLDERMASKCOMPONENTSIDE" : "LOETSTOPBESTUECKUNGSSEITE";
    }
    return {};
}

// ---------------------------------------------------------------- plotters

bool TLayoutPlotter::Repeat()
{
    if (!Lines || !Lines->Replay) return false;
    const TPassLines::TRange* r = nullptr;
    if (Stroke) {
        if (Lines->NextStroke < Lines->Strokes.size()) r = &Lines->Strokes[Lines->NextStroke++];
    } else if (At < Lines->Objekte.size()) {
        r = &Lines->Objekte[At];
    }
    return r && r->second > r->first && G.RepeatBody(r->first, r->second);
}

void TLayoutPlotter::Note(std::uint64_t From)
{
    if (!Lines || Lines->Replay) return;
    const TPassLines::TRange r{From, G.BodyPosition()};
    if (Stroke) Lines->Strokes.push_back(r);
    else if (At < Lines->Objekte.size()) Lines->Objekte[At] = r;
}

void TLayoutPlotter::PlotteLinie(const TObjekt& O)
{
    TLineData d;
    ObjektGetLineData(O, d);
    G.SetPenwidth(Enlarged(d.Width, 2 * static_cast<TGerberInt>(d.Clearance)));
    if (Repeat()) return;
    const std::uint64_t from = G.BodyPosition();
    G.MoveTo(d.X1, OutY(d.Y1));
    G.LineTo(d.X2, OutY(d.Y2));
    Note(from);
}

void TLayoutPlotter::PlottePad(const TObjekt& O)
{
    TPadData d;
    ObjektGetPadData(O, d);
    // A plain hole has no copper; it only keeps its clearance in a ground plane.
    if (!Inverted && d.OuterRadius == d.DrillRadius) return;
    const TGerberInt r = Enlarged(d.OuterRadius, d.Clearance);
    const TGerberInt l = Enlarged(2 * static_cast<TGerberInt>(d.OuterRadius), d.Clearance);
    const TGerberPoint c{d.X, OutY(d.Y)};
    if (!Repeat()) {
        const std::uint64_t from = G.BodyPosition();
        G.MoveTo(c.X, c.Y);
        Note(from);
    }
    PadShape(G, c, d.Form, d.DrillRadius, r, l);
}

void TLayoutPlotter::PlotteFlaeche(const TObjekt& O)
{
    // A keep-out area is no copper: it only cuts the ground plane, at its own size.
    const bool keepOut = O.Sperrflaeche != 0;
    if (keepOut && !Inverted) return;
    TAreaData d;
    ObjektGetAreaData(O, d);
    if (!d.Points || d.Points->empty()) return;
    const TObjektPoints& p = *d.Points;
    G.SetPenwidth(keepOut ? d.Width : Enlarged(d.Width, 2 * static_cast<TGerberInt>(d.Clearance)));
    if (Repeat()) return;
    const std::uint64_t from = G.BodyPosition();
    G.BeginRegion();
    G.MoveTo(p[0].X, OutY(p[0].Y));
    for (std::size_t i = 1; i < p.size(); ++i) G.LineTo(p[i].X, OutY(p[i].Y));
    G.EndRegion();
    G.MoveTo(p[0].X, OutY(p[0].Y));
    for (std::size_t i = 1; i < p.size(); ++i) G.LineTo(p[i].X, OutY(p[i].Y));
    G.LineTo(p[0].X, OutY(p[0].Y));
    Note(from);
}

void TLayoutPlotter::PlotteRing(const TObjekt& O)
{
    const TGerberInt outer = O.X2, inner = O.Y2, c = O.Freistanz;
    const TGerberInt pen = Enlarged(outer - inner, 2 * c);
    // The middle radius is the same in both passes: the clearance widens the
    // pen to both sides.
    const TGerberInt m = outer - Round64(static_cast<double>(outer - inner) / 2.0);

    Mid.X = O.X;
    Mid.Y = O.Y;
    Mid.X2 = static_cast<std::int32_t>(
        std::clamp<TGerberInt>(m, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    const TPoint s = RingAnglePoint(Mid, O.Angle);
    const TPoint e = RingAnglePoint(Mid, O.Width);
    const TGerberPoint centre{O.X, OutY(O.Y)}, start{s.X, OutY(s.Y)}, end{e.X, OutY(e.Y)};

    G.SetPenwidth(pen);
    if (Repeat()) return;
    const std::uint64_t from = G.BodyPosition();
    const bool fullRing = ((static_cast<TGerberInt>(O.Width) - O.Angle) % 360) == 0;
    if (fullRing) {
        G.Arc(centre, start, start, m);
    } else if (start == end) {
        // A tiny arc whose ends round to one point: a dot, not a full circle.
        G.MoveTo(start.X, start.Y);
        G.LineTo(start.X, start.Y);
    } else {
        G.Arc(centre, start, end, m);
    }
    Note(from);
}

void TLayoutPlotter::PlotteLeiterbahn(const TObjekt& O)
{
    TTrackData d;
    ObjektGetTrackData(O, d);
    if (!d.Points || d.Points->empty()) return;
    const TObjektPoints& p = *d.Points;
    G.SetPenwidth(Enlarged(d.Width, 2 * static_cast<TGerberInt>(d.Clearance)));
    if (Repeat()) return;
    const std::uint64_t from = G.BodyPosition();
    G.MoveTo(p[0].X, OutY(p[0].Y));
    for (std::size_t i = 1; i < p.size(); ++i) G.LineTo(p[i].X, OutY(p[i].Y));
    Note(from);
}

void TLayoutPlotter::PlotteSMD(const TObjekt& O)
{
    if (!Repeat()) {
        const std::uint64_t from = G.BodyPosition();
        G.MoveTo(O.X, OutY(O.Y));
        Note(from);
    }
    G.FlashRect(Enlarged(Round64(O.X2 / 2.0), O.Freistanz), Enlarged(Round64(O.Y2 / 2.0), O.Freistanz));
}

namespace {

// A pass over a board waits on memory more than on formatting: the
// objects and their point lists lie all over the heap. So the objects a
// few steps ahead are fetched early, and the point lists of those half as
// far ahead, whose objects have arrived by then.
constexpr std::size_t Ahead = 16;

using TShown = std::vector<const TObjekt*>;

inline const TObjekt* Ptr(const std::unique_ptr<TObjekt>& O) { return O.get(); }
inline const TObjekt* Ptr(const TObjekt* O) { return O; }

// Always inlined: a function that does nothing but prefetch looks to the
// compiler like one without effect, and it drops the calls.
template <typename TList>
[[gnu::always_inline]] inline void PrefetchAhead(const TList& List, std::size_t I)
{
    if (I + Ahead < List.size()) {
        // Only the lines the plotters read: the fields and the point list.
        const TObjekt* o = Ptr(List[I + Ahead]);
        const char* fields = reinterpret_cast<const char*>(o);
        const char* points = reinterpret_cast<const char*>(&o->Points);
        __builtin_prefetch(fields);
        __builtin_prefetch(fields + sizeof(TObjektFields) - 1);
        __builtin_prefetch(points);
        __builtin_prefetch(points + sizeof(o->Points) - 1);
    }
    if (I + Ahead / 2 < List.size()) {
        const TObjekt& o = *Ptr(List[I + Ahead / 2]);
        if (!o.Points.empty()) __builtin_prefetch(o.Points.data());
    }
}

void PlotteEines(TLayoutPlotter& P, const TObjekt& O)
{
    switch (O.Kind) {
    case okLine: P.PlotteLinie(O); break;
    case okPad: P.PlottePad(O); break;
    case okArea: P.PlotteFlaeche(O); break;
    case okRing: P.PlotteRing(O); break;
    case okTrack: P.PlotteLeiterbahn(O); break;
    case okLineText:
        // The glyph strokes are tracks with their own width and clearance.
        P.Stroke = true;
        for (const auto& child : O.Children) P.PlotteLeiterbahn(*child);
        P.Stroke = false;
        break;
    case okSmdPad: P.PlotteSMD(O); break;
    default: break;   // font texts are never plotted
    }
}

// One pass over the whole list. For the clear pass of a ground plane it
// also keeps the objects of the layer, so that the dark pass visits only
// those.
void PlotteListe(TGerberFile& G, const TLayoutDocument& Doc, TGerberLayer Layer, bool Inverted,
                 TPassLines* Lines = nullptr, TShown* Shown = nullptr)
{
    if (!Doc.Objekte) return;
    TLayoutPlotter p{G, Doc, Inverted};
    p.Lines = Lines;
    const TObjektList& list = *Doc.Objekte;
    if (Shown) Shown->reserve(list.size());
    if (Lines) Lines->Objekte.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        PrefetchAhead(list, i);
        const TObjekt& o = *list[i];
        if (!GerberSichtbar(o, Layer)) continue;
        if (Shown) {
            p.At = Shown->size();
            Shown->push_back(&o);
            if (Lines) Lines->Objekte.emplace_back();
        }
        PlotteEines(p, o);
    }
}

// The dark pass over the objects the clear pass kept.
void PlotteObjekte(TGerberFile& G, const TLayoutDocument& Doc, const TShown& Shown, bool Inverted,
                   TPassLines* Lines)
{
    TLayoutPlotter p{G, Doc, Inverted};
    p.Lines = Lines;
    for (std::size_t i = 0; i < Shown.size(); ++i) {
        PrefetchAhead(Shown, i);
        p.At = i;
        PlotteEines(p, *Shown[i]);
    }
}

} // namespace

void PlotteLayout(TGerberFile& G, const TLayoutDocument& Doc, const TGerberOptions& Opt, bool Inverted)
{
    PlotteListe(G, Doc, Opt.Layer, Inverted);
}

void GerberFreistanzen(TGerberFile& G, const TLayoutDocument& Doc, const TGerberOptions& Opt)
{
    G.BeginFreistanzen();
    if (!Doc.Objekte) return;
    const TLayoutPlotter p{G, Doc};
    for (const auto& o : *Doc.Objekte) {
        if (o->Kind != okPad || !GerberSichtbar(*o, Opt.Layer)) continue;
        TPadData d;
        ObjektGetPadData(*o, d);
        G.MoveTo(d.X, p.OutY(d.Y));
        G.SetPenwidth(Opt.Koernen ? MarkPen : 2 * static_cast<TGerberInt>(d.DrillRadius));
        G.Flash();
    }
}

void GerberLoetstopMaske(TGerberFile& G, const TLayoutDocument& Doc, const TGerberOptions& Opt)
{
    const TGerberInt w = Doc.BoardWidth, h = Doc.BoardHeight;
    if (Opt.Umriss && !Opt.Invertieren) BoardOutline(G, w, h);
    if (Opt.Invertieren) {
        BoardRegion(G, w, h);
        G.ClearPolarity();
    }
    if (!Doc.Objekte) return;
    const int layer = GerberBoardLayer(Opt.Layer);
    const TLayoutPlotter p{G, Doc};
    const TGerberInt padOffset = Hundredths(Opt.LAOffset);
    const TGerberInt smdOffset = Hundredths(Opt.SMDOffset);
    for (const auto& o : *Doc.Objekte) {
        if (o->Layer != layer) continue;
        if (o->Kind == okPad && Opt.Loetaugen) {
            TPadData d;
            ObjektGetPadData(*o, d);
            const TGerberPoint c{d.X, p.OutY(d.Y)};
            G.MoveTo(c.X, c.Y);
            PadShape(G, c, d.Form, 0, d.OuterRadius + padOffset, 2 * static_cast<TGerberInt>(d.OuterRadius) + padOffset);
        } else if (o->Kind == okSmdPad && Opt.SMDPads) {
            G.MoveTo(o->X, p.OutY(o->Y));
            G.FlashRect(Round64(static_cast<double>(smdOffset) + o->X2 / 2.0),
                        Round64(static_cast<double>(smdOffset) + o->Y2 / 2.0));
        }
    }
}

// ---------------------------------------------------------------- the file

QString GerberFailureText(const QString& FileName, TGerberFile::TFailure Failure, const QString& Detail,
                          int Language)
{
    const bool de = Language == 0;
    QString reason;
    switch (Failure) {
    case TGerberFile::gfCreateOutput:
        reason = de ? QStringLiteral("Die Datei lässt sich nicht anlegen") : QStringLiteral("The file cannot be created");
        break;
    case TGerberFile::gfCreateBody:
        reason = de ? QStringLiteral("Es lässt sich keine temporäre Datei anlegen")
                    : QStringLiteral("No temporary file can be created");
        break;
    case TGerberFile::gfCommit:
        reason = de ? QStringLiteral("Die fertige Datei lässt sich nicht an ihren Platz bringen")
                    : QStringLiteral("The finished file cannot be put in its place");
        break;
    default:
        reason = de ? QStringLiteral("Schreibfehler") : QStringLiteral("Write error");
        break;
    }
    if (!Detail.isEmpty()) reason += QStringLiteral(" (") + Detail + QLatin1Char(')');
    return de ? QStringLiteral("Die Gerber-Datei\r%1\rwurde nicht geschrieben.\r%2.\rEine ältere Datei dieses Namens "
                               "bleibt unverändert.")
                    .arg(FileName, reason)
              : QStringLiteral("The Gerber file\r%1\rwas not written.\r%2.\rAn earlier file of that name is left "
                               "unchanged.")
                    .arg(FileName, reason);
}

bool PlotteGerberfile(const TLayoutDocument& Doc, const TGerberOptions& Opt, const QString& FileName, int Language)
{
    TGerberFile g;
    g.Path = FileName;
    g.Mirror = Opt.Spiegeln;
    g.MirrorAxis = Doc.BoardWidth;
    const auto report = [&] {
        TMessageService::Show(GerberFailureText(FileName, g.Failure(), g.FailureDetail(), Language),
                              QStringLiteral("Mobrik"), mtError, mbOK);
        return false;
    };
    if (!g.Open(GerberLayerTitle(Opt.Layer, Language))) return report();

    const TGerberInt w = Doc.BoardWidth, h = Doc.BoardHeight;
    if (Opt.Umriss) BoardOutline(g, w, h);
    if (!GerberDrillOptions(Opt.Layer)) {
        GerberLoetstopMaske(g, Doc, Opt);
    } else {
        const bool groundPlane = (Opt.Layer == TGerberLayer::K1 && Doc.AutoMasse1) ||
                                 (Opt.Layer == TGerberLayer::K2 && Doc.AutoMasse2);
        if (groundPlane) {
            TShown shown;
            TPassLines lines;
            BoardRegion(g, w, h);
            g.ClearPolarity();
            PlotteListe(g, Doc, Opt.Layer, true, &lines, &shown);
            g.DarkPolarity();
            lines.Replay = true;
            PlotteObjekte(g, Doc, shown, false, &lines);
        } else {
            PlotteListe(g, Doc, Opt.Layer, false);
        }
        if (Opt.BohrungenFrei) GerberFreistanzen(g, Doc, Opt);
    }
    if (!g.Close()) return report();
    return true;
}
