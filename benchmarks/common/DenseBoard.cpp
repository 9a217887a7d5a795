#include "DenseBoard.h"

#include "layout/board/ObjektGeometry.h"
#include "layout/board/ObjektIndex.h"
#include "layout/output/RegionOverlap.h"
#include "platform/Streams.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <cmath>
#include <optional>
#include <set>
#include <string>

namespace {

// splitmix64: small, fast and the same on every platform.
class TRng {
public:
    explicit TRng(std::uint64_t Seed) : FState(Seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Lo..Hi inclusive.
    int Int(int Lo, int Hi) { return Lo + static_cast<int>(Next() % static_cast<std::uint64_t>(Hi - Lo + 1)); }
    bool Chance(int Percent) { return Int(0, 99) < Percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& V) { return V[static_cast<size_t>(Int(0, static_cast<int>(V.size()) - 1))]; }

private:
    std::uint64_t FState;
};

// Footprint kinds by pad count and arrangement; the cycle gives the mix of a
// typical board (passives, small outlines, DIPs, a QFP, headers).
struct TFootprintKind {
    const char* Prefix;
    int PadObjects;
    bool Smd;
    bool Quad;
    int Pitch;
};
constexpr TFootprintKind kKinds[] = {
    {"R", 2, true, false, 200},  {"U", 8, true, false, 127}, {"Q", 3, true, false, 95},
    {"U", 14, true, false, 127}, {"D", 2, false, false, 762}, {"U", 16, false, false, 254},
    {"U", 44, true, true, 65},   {"J", 20, false, false, 254}, {"C", 2, true, false, 200},
    {"U", 6, true, false, 95},
};

constexpr int kCellW = 1400;   // footprint grid cell, 1/100 mm
constexpr int kCellH = 1100;

class TBuilder {
public:
    TBuilder(TLayoutDocument& Doc, TObjektList& List, const TDenseBoardPlan& Plan)
        : FDoc(Doc), FList(List), FPlan(Plan), FRng(Plan.Seed)
    {
        FCols = std::max(1, static_cast<int>(std::ceil(std::sqrt(Plan.Footprints * 1.6))));
        FRows = std::max(1, (Plan.Footprints + FCols - 1) / FCols);
        Info.Width = FCols * kCellW + 400;
        Info.Height = FRows * kCellH + 400;
    }

    void Build()
    {
        const int areas =
            FPlan.Objects - FPlan.Pads - FPlan.TrackSegments - FPlan.Vias - FPlan.Rings - FPlan.Texts;
        AddAreas(std::max(0, areas));
        AddFootprints();
        AddTracksAndVias();
        AddFreeTexts();
        AddRings(std::max(0, FPlan.Rings - FPlan.Footprints));
        AddRubberBands();
        Info.Objects = static_cast<int>(FList.size());
    }

    TDenseBoard Info;

private:
    TPoint Cell(int F) const { return TPoint(200 + (F % FCols) * kCellW + kCellW / 2, -(200 + (F / FCols) * kCellH + kCellH / 2)); }
    TPoint RandomPoint() { return TPoint(FRng.Int(100, Info.Width - 100), -FRng.Int(100, Info.Height - 100)); }

    TObjekt& Append(std::unique_ptr<TObjekt> O)
    {
        FList.push_back(std::move(O));
        return *FList.back();
    }

    TObjekt& AddTrack(std::vector<TPoint> Pts, int Width, int Layer, int Clearance)
    {
        auto o = std::make_unique<TObjekt>();
        InitTrack(*o, Width, Layer);
        o->Freistanz = Clearance;
        for (const TPoint& p : Pts) ObjektAddPoint(*o, p);
        ++Info.Tracks;
        return Append(std::move(o));
    }

    TObjekt& AddLineText(const AnsiString& Text, TPoint At, double HeightMm, int Layer, int Turns)
    {
        auto o = std::make_unique<TObjekt>();
        TLineTextParams p;
        p.Text = Text;
        p.Height = HeightMm;
        p.QuarterTurns = Turns;
        InitLineText(*o, At, Text, static_cast<int>(std::lround(HeightMm * 100)), p.Strength, p.Style, Turns, Layer,
                     false, false);
        const Byte suppress = FDoc.SuppressUndo;
        FDoc.SuppressUndo = 1;
        FDoc.BuildLineText(p, At, o->Children);
        FDoc.SuppressUndo = suppress;
        for (auto& child : o->Children) child->Layer = static_cast<Byte>(Layer);
        for (int q = 0; q < Turns; ++q) {
            ObjektRotate90(*o, At);
            o->Angle -= 1;
        }
        if (o->Angle < 0) o->Angle += 4;
        o->Freistanz = 40;
        ++Info.Texts;
        return Append(std::move(o));
    }

    void AddAreas(int Count)
    {
        for (int i = 0; i < Count; ++i) {
            auto o = std::make_unique<TObjekt>();
            const int layer = i % 2 ? lyCopper2 : lyCopper1;
            InitArea(*o, 20, layer);
            o->Freistanz = 40;
            o->Sperrflaeche = i % 5 == 4 ? 1 : 0;
            const TPoint c = RandomPoint();
            // Mostly small pours and islands, now and then a large one.
            const bool large = i % 16 == 0;
            const int w = large ? FRng.Int(1500, 4000) : FRng.Int(200, 700);
            const int h = large ? FRng.Int(1000, 3000) : FRng.Int(200, 600);
            // A rectangle with a chamfered corner and a notch: 8 points.
            const std::vector<TPoint> pts = {
                {c.X - w / 2, c.Y - h / 2},     {c.X + w / 2 - 150, c.Y - h / 2}, {c.X + w / 2, c.Y - h / 2 + 150},
                {c.X + w / 2, c.Y + h / 2},     {c.X + w / 6, c.Y + h / 2},       {c.X + w / 6, c.Y + h / 4},
                {c.X - w / 6, c.Y + h / 4},     {c.X - w / 2, c.Y + h / 2},
            };
            for (const TPoint& p : pts) ObjektAddPoint(*o, p);
            ++Info.Areas;
            Append(std::move(o));
        }
    }

    // Pad objects per footprint: the kind cycle, then the difference to the
    // wanted total given to (or taken from) the largest footprints.
    std::vector<int> PadCounts() const
    {
        std::vector<int> n;
        int sum = 0;
        for (int f = 0; f < FPlan.Footprints; ++f) {
            n.push_back(kKinds[static_cast<size_t>(f) % std::size(kKinds)].PadObjects);
            sum += n.back();
        }
        int diff = FPlan.Pads - sum;
        while (diff != 0) {
            auto largest = std::max_element(n.begin(), n.end());
            if (diff > 0) {
                // Spread over every footprint of the largest kind.
                for (int& v : n)
                    if (diff > 0 && v >= *largest - 4) ++v, --diff;
            } else {
                if (*largest <= 2) break;   // no footprint may lose its last pads
                for (int& v : n)
                    if (diff < 0 && v == *largest) --v, ++diff;
            }
        }
        return n;
    }

    void AddPad(TObjekt& Pad, int Group, std::vector<TObjekt*>& Into)
    {
        ObjektAddGroup(Pad, Group);
        Pad.Freistanz = 40;
        ++Info.Pads;
        Into.push_back(&Pad);
    }

    void AddFootprints()
    {
        const std::vector<int> counts = PadCounts();
        for (int f = 0; f < FPlan.Footprints; ++f) {
            const TFootprintKind& kind = kKinds[static_cast<size_t>(f) % std::size(kKinds)];
            const int group = ++Info.Groups;
            const bool side2 = f % 5 == 3;
            const int copper = side2 ? lyCopper2 : lyCopper1, print = side2 ? lyPrint2 : lyPrint1;
            const TPoint c = Cell(f);
            std::vector<TObjekt*> pads;

            // Through-hole footprints are through-plated: a pad and its twin
            // on the other copper side.
            const bool twins = !kind.Smd && counts[f] % 2 == 0;
            const int positions = twins ? counts[f] / 2 : counts[f];
            std::vector<TPoint> at;
            int halfW = 0, halfH = 0;
            if (kind.Quad) {
                const int perSide = (positions + 3) / 4;
                const int span = (perSide - 1) * kind.Pitch;
                for (int i = 0; i < positions; ++i) {
                    const int side = i / perSide, k = i % perSide;
                    const int off = -span / 2 + k * kind.Pitch, edge = span / 2 + 120;
                    const TPoint p[] = {{c.X - edge, c.Y + off}, {c.X + off, c.Y - edge},
                                        {c.X + edge, c.Y - off}, {c.X - off, c.Y + edge}};
                    at.push_back(p[side]);
                }
                halfW = halfH = span / 2 + 60;
            } else {
                const int perRow = (positions + 1) / 2;
                const int span = (perRow - 1) * kind.Pitch;
                const int rowGap = kind.Smd ? std::max(160, kind.Pitch * 3) : 762;
                for (int i = 0; i < positions; ++i) {
                    const int row = i / perRow, k = i % perRow;
                    // Numbered down one row and back up the other.
                    const int x = row == 0 ? -span / 2 + k * kind.Pitch : span / 2 - k * kind.Pitch;
                    at.push_back(TPoint(c.X + x, c.Y + (row == 0 ? rowGap / 2 : -rowGap / 2)));
                }
                halfW = span / 2 + 120;
                halfH = rowGap / 2 + 60;
            }
            for (int i = 0; i < positions; ++i) {
                auto o = std::make_unique<TObjekt>();
                if (kind.Smd) {
                    const bool vertical = kind.Quad && (i / ((positions + 3) / 4)) % 2 == 1;
                    const int w = kind.Quad ? 40 : kind.Pitch >= 200 ? 130 : 60;
                    const int h = kind.Quad ? 150 : kind.Pitch >= 200 ? 150 : 200;
                    InitSmdPad(*o, at[static_cast<size_t>(i)], vertical ? h : w, vertical ? w : h, copper);
                    AddPad(Append(std::move(o)), group, pads);
                } else {
                    const int form = i == 0 ? pfSquare : kind.Pitch == 254 && kind.PadObjects == 16 ? pfOblongV
                                                                                                    : pfRound;
                    InitPad(*o, at[static_cast<size_t>(i)], 80, 40, copper, form);
                    TObjekt& pad = Append(std::move(o));
                    AddPad(pad, group, pads);
                    if (twins) {
                        auto t = std::make_unique<TObjekt>();
                        InitPad(*t, at[static_cast<size_t>(i)], 80, 40, side2 ? lyCopper1 : lyCopper2, form);
                        TObjekt& twin = Append(std::move(t));
                        AddPad(twin, group, pads);
                        pad.Twin = &twin;
                        twin.Twin = &pad;
                    }
                }
            }
            // Silkscreen outline, pin-1 mark and designator.
            const TPoint a(c.X - halfW - 60, c.Y - halfH - 60), b(c.X + halfW + 60, c.Y + halfH + 60);
            const TPoint corners[] = {a, TPoint(b.X, a.Y), b, TPoint(a.X, b.Y)};
            for (int k = 0; k < 4; ++k) {
                TObjekt& t = AddTrack({corners[k], corners[(k + 1) % 4]}, 20, print, 0);
                ObjektAddGroup(t, group);
            }
            auto mark = std::make_unique<TObjekt>();
            InitRing(*mark, TPoint(a.X + 60, b.Y - 60), 40, 20, print, 1);
            mark->Filled = 1;
            ObjektAddGroup(*mark, group);
            ++Info.Rings;
            Append(std::move(mark));
            const AnsiString name = kind.Prefix + std::to_string(f + 1);
            ObjektAddGroup(AddLineText(name, TPoint(a.X, b.Y + 40), 1.2, print, 0), group);
            static const char* const values[] = {"10K", "100N", "BC547", "74HC14", "1N4148", "NE555", "22P", "4K7"};
            ObjektAddGroup(AddLineText(values[f % 8], TPoint(a.X, a.Y - 160), 1.0, print, 0), group);

            for (TObjekt* p : pads) (p->Layer == copper ? FPads : FOtherSidePads).push_back(p);
            FAllPads.insert(FAllPads.end(), pads.begin(), pads.end());
        }
    }

    void AddVia(TPoint At)
    {
        auto a = std::make_unique<TObjekt>();
        InitPad(*a, At, 45, 20, lyCopper1, pfRound);
        auto b = std::make_unique<TObjekt>();
        InitPad(*b, At, 45, 20, lyCopper2, pfRound);
        a->Twin = b.get();
        b->Twin = a.get();
        a->Freistanz = b->Freistanz = 30;
        Info.Vias += 2;
        Append(std::move(a));
        Append(std::move(b));
    }

    // Copper routes between pads of neighbouring footprints: horizontal,
    // then 45 degrees, then vertical, each leg a two-point track; vias where
    // a route changes side.
    void AddTracksAndVias()
    {
        if (FPads.empty()) return;
        const int routedObjects = std::min(FPlan.RoutedTracks, FPlan.TrackSegments);
        const int plain = std::max(0, FPlan.TrackSegments - routedObjects - 4 * FPlan.Footprints);
        int made = 0, vias = 0;
        for (long long tries = 0; made < plain && tries < 1000LL * plain + 1000; ++tries) {
            TObjekt* from = FRng.Pick(FPads);
            TObjekt* to = FRng.Pick(FPads);
            if (from == to) continue;
            const TPoint a(from->X, from->Y), b(to->X, to->Y);
            if (std::abs(a.X - b.X) > 3 * kCellW || std::abs(a.Y - b.Y) > 3 * kCellH) continue;
            const int width = FRng.Pick(std::vector<int>{25, 30, 40, 60});
            int layer = from->Layer;
            // The route's bend points.
            const int dx = b.X - a.X, dy = b.Y - a.Y;
            const int diag = std::min(std::abs(dx), std::abs(dy));
            const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
            const int run = (std::abs(dx) - diag) / 2;
            std::vector<TPoint> pts = {a, TPoint(a.X + sx * run, a.Y), TPoint(a.X + sx * (run + diag), a.Y + sy * diag),
                                       b};
            pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
            for (size_t i = 0; i + 1 < pts.size() && made < plain; ++i) {
                if (i > 0 && vias + 2 <= FPlan.Vias && FRng.Chance(12)) {
                    AddVia(pts[i]);
                    vias += 2;
                    layer = layer == lyCopper1 ? lyCopper2 : lyCopper1;
                }
                AddTrack({pts[i], pts[i + 1]}, width, layer, 40);
                ++made;
            }
        }
        while (vias + 2 <= FPlan.Vias) {
            AddVia(RandomPoint());
            vias += 2;
        }
        // Routed tracks with their route ends.
        for (int i = 0; i < routedObjects; ++i) {
            TObjekt* from = FRng.Pick(FPads);
            TObjekt* to = FRng.Pick(FPads);
            const TPoint a(from->X, from->Y), b(to->X, to->Y);
            std::vector<TPoint> pts = {a};
            const int legs = FRng.Int(3, 6);
            for (int k = 1; k < legs; ++k)
                pts.push_back(TPoint(a.X + (b.X - a.X) * k / legs + (k % 2 ? 50 : -50), a.Y + (b.Y - a.Y) * k / legs));
            pts.push_back(b);
            TObjekt& t = AddTrack(pts, 30, from->Layer, 40);
            t.Autorouted = 1;
            t.RouteStart = from;
            t.RouteEnd = to;
        }
    }

    void AddFreeTexts()
    {
        static const char* const words[] = {"GND", "VCC", "+5V", "REV 3", "MOBRIK", "TP1", "IN", "OUT", "1998", "X1"};
        const int free = FPlan.Texts - 2 * FPlan.Footprints;
        for (int i = 0; i < free; ++i) {
            const int layer = std::array<int, 4>{lyPrint1, lyCopper1, lyPrint2, lyCopper2}[static_cast<size_t>(i % 4)];
            AddLineText(words[i % std::size(words)], RandomPoint(), FRng.Chance(50) ? 1.5 : 2.5, layer, i % 4);
        }
    }

    void AddRings(int Count)
    {
        for (int i = 0; i < Count; ++i) {
            auto o = std::make_unique<TObjekt>();
            const int kind = i % 4;
            const int layer = kind == 0 ? lyCopper1 : kind == 1 ? lyCopper2 : kind == 2 ? lyPrint1 : lyPrint2;
            const int R = FRng.Int(60, 400), r = std::max(0, R - FRng.Int(15, 80));
            InitRing(*o, RandomPoint(), R, r, layer, 1);
            if (i % 3 != 0) {
                // Arcs of every span and turn.
                o->Angle = FRng.Int(0, 359);
                o->Width = (o->Angle + FRng.Int(10, 350)) % 360;
            }
            o->Filled = i % 11 == 5 ? 1 : 0;
            o->Freistanz = 40;
            ++Info.Rings;
            Append(std::move(o));
        }
    }

    void AddRubberBands()
    {
        if (FAllPads.size() < 2) return;
        for (int i = 0, tries = 0; i < FPlan.RubberBands && tries < 100 * FPlan.RubberBands; ++tries) {
            TObjekt* a = FRng.Pick(FAllPads);
            TObjekt* b = FRng.Pick(FAllPads);
            if (a == b || std::find(a->Connections.begin(), a->Connections.end(), b) != a->Connections.end()) continue;
            a->Connections.push_back(b);
            b->Connections.push_back(a);
            ++i;
        }
    }

    TLayoutDocument& FDoc;
    TObjektList& FList;
    TDenseBoardPlan FPlan;
    TRng FRng;
    int FCols = 1, FRows = 1;
    std::vector<TObjekt*> FPads;           // footprint pads on the footprint's own side
    std::vector<TObjekt*> FOtherSidePads;  // their twins
    std::vector<TObjekt*> FAllPads;
};

void AddInfo(TDenseBoard& Sum, const TDenseBoard& T)
{
    Sum.Objects += T.Objects;
    Sum.Pads += T.Pads;
    Sum.Tracks += T.Tracks;
    Sum.Vias += T.Vias;
    Sum.Areas += T.Areas;
    Sum.Texts += T.Texts;
    Sum.Rings += T.Rings;
    Sum.Groups += T.Groups;
}

} // namespace

TDenseBoardPlan TDenseBoardPlan::WithObjects(int N)
{
    TDenseBoardPlan s;
    const double f = static_cast<double>(N) / s.Objects;
    auto scale = [f](int V, int Min) { return std::max(Min, static_cast<int>(std::lround(V * f))); };
    s.Footprints = scale(s.Footprints, 1);
    s.Pads = scale(s.Pads, 2);
    s.TrackSegments = std::max(scale(s.TrackSegments, 1), 4 * s.Footprints + 1);
    s.Vias = scale(s.Vias / 2, 0) * 2;
    s.Rings = std::max(s.Footprints, scale(s.Rings, 0));
    s.Texts = std::max(2 * s.Footprints, scale(s.Texts, 0));
    s.RubberBands = scale(s.RubberBands, 0);
    s.RoutedTracks = std::min(scale(s.RoutedTracks, 0), s.TrackSegments - 4 * s.Footprints);
    s.Objects = std::max(N, s.Pads + s.TrackSegments + s.Vias + s.Rings + s.Texts);
    return s;
}

TDenseBoardPlan TDenseBoardPlan::Tiled(int X, int Y)
{
    TDenseBoardPlan s;
    s.TilesX = X;
    s.TilesY = Y;
    return s;
}

void SeparateNets(TObjektList& List)
{
    // Each pad brings the size its net may grow to, as a board's nets come:
    // mostly two or three pins, now and then a bus or supply net of up to
    // thirty. A net keeps the size of its largest part.
    TRng rng(0x6E657473);
    auto netSize = [&rng] {
        const int r = rng.Int(0, 99);
        return r < 45 ? 2 : r < 65 ? 3 : r < 80 ? rng.Int(4, 5) : r < 92 ? rng.Int(6, 10) : r < 98 ? rng.Int(11, 20) : rng.Int(21, 30);
    };
    constexpr int kGroundTakes = 3;   // pins of a net that ground may take whole
    const int n = static_cast<int>(List.size());
    TObjektIndex index;
    index.Build(List);
    auto joins = [&](int I) {
        const TObjekt& o = *List[static_cast<size_t>(I)];
        return (o.Layer == lyCopper1 || o.Layer == lyCopper2) && !(o.Kind == okArea && o.Sperrflaeche);
    };
    auto pin = [&](int I) {
        const TObjekt& o = *List[static_cast<size_t>(I)];
        return IsPadKind(o) && TopGroup(o) && (!o.Twin || o.Twin > &o) ? 1 : 0;
    };
    std::vector<int> parent(static_cast<size_t>(n)), pins(static_cast<size_t>(n), 0), cap(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) parent[static_cast<size_t>(i)] = i;
    auto find = [&](int I) {
        while (parent[static_cast<size_t>(I)] != I) I = parent[static_cast<size_t>(I)] = parent[static_cast<size_t>(parent[static_cast<size_t>(I)])];
        return I;
    };
    std::vector<std::optional<TRegion>> regions(static_cast<size_t>(n));
    auto region = [&](int I) -> const TRegion& {
        auto& r = regions[static_cast<size_t>(I)];
        if (!r) r = ObjektRegion(*List[static_cast<size_t>(I)], nullptr);
        return *r;
    };
    std::vector<char> laid(static_cast<size_t>(n), 0);
    int ground = -1;
    std::vector<int> near;
    // The nets object I (and its twin) would join, each by its root.
    auto netsMet = [&](int I, std::set<int>& Roots) {
        const TObjekt& o = *List[static_cast<size_t>(I)];
        index.ObjekteIn(index.Bounds(I), near);
        TRect common;
        for (int j : near)
            if (laid[static_cast<size_t>(j)] && List[static_cast<size_t>(j)]->Layer == o.Layer && joins(j) &&
                IntersectRect(common, index.Bounds(I), index.Bounds(j)) && RegionsOverlap(region(I), region(j)))
                Roots.insert(find(j));
    };
    auto lay = [&](int I, const std::set<int>& Roots) {
        laid[static_cast<size_t>(I)] = 1;
        pins[static_cast<size_t>(I)] = pin(I);
        cap[static_cast<size_t>(I)] = pin(I) ? netSize() : 0;
        for (int r : Roots) {
            const int a = find(I), b = find(r);
            if (a == b) continue;
            const bool g = a == ground || b == ground;
            parent[static_cast<size_t>(b)] = a;
            int& c = cap[static_cast<size_t>(a)];
            if (pins[static_cast<size_t>(b)] > pins[static_cast<size_t>(a)] || (!pins[static_cast<size_t>(a)] && cap[static_cast<size_t>(b)]))
                c = cap[static_cast<size_t>(b)];
            pins[static_cast<size_t>(a)] += pins[static_cast<size_t>(b)];
            if (g) ground = a;
        }
    };
    // The pads first, as they are; then the rest of the copper in list order.
    std::vector<int> order;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i)
            if (joins(i) && IsPadKind(*List[static_cast<size_t>(i)]) == (pass == 0)) order.push_back(i);
    for (int i : order) {
        if (laid[static_cast<size_t>(i)] || !joins(i)) continue;
        TObjekt& o = *List[static_cast<size_t>(i)];
        const int twin = o.Kind == okPad && o.Twin ? index.IndexOf(o.Twin) : -1;
        const bool pair = twin >= 0 && twin != i && joins(twin) && !laid[static_cast<size_t>(twin)];
        std::set<int> roots;
        netsMet(i, roots);
        if (pair) netsMet(twin, roots);
        bool keep = IsPadKind(o) && TopGroup(o);
        if (!keep) {
            int total = 0, others = 0, largest = -1;
            bool withGround = false;
            for (int r : roots) {
                total += pins[static_cast<size_t>(r)];
                if (r == ground) withGround = true;
                else others = std::max(others, pins[static_cast<size_t>(r)]);
                if (largest < 0 || pins[static_cast<size_t>(r)] > pins[static_cast<size_t>(largest)]) largest = r;
            }
            // The first net to outgrow its size is ground; ground takes
            // copper and nets of a few pins, the other nets stay within
            // their sizes.
            if (roots.size() <= 1) keep = true;
            else if (withGround) keep = others <= kGroundTakes;
            else if (total <= std::max(2, cap[static_cast<size_t>(largest)])) keep = true;
            else if (ground < 0) keep = true, ground = *roots.begin();
        }
        if (keep) {
            lay(i, roots);
            if (pair) lay(twin, {find(i)});
            continue;
        }
        auto cut = [&List](int K) {
            TObjekt& c = *List[static_cast<size_t>(K)];
            c.Layer = c.Layer == lyCopper1 ? lyPrint1 : lyPrint2;
            for (auto& child : c.Children) child->Layer = c.Layer;
        };
        cut(i);
        if (pair) cut(twin);
    }
}

TDenseBoard MakeDenseBoard(TLayoutDocument& Doc, TObjektList& List, const TDenseBoardPlan& Plan)
{
    TObjektList tile;
    TBuilder b(Doc, tile, Plan);
    b.Build();
    if (Plan.RealNets) SeparateNets(tile);
    const TDenseBoard one = b.Info;
    TDenseBoard all;
    all.Width = one.Width * std::max(1, Plan.TilesX);
    all.Height = one.Height * std::max(1, Plan.TilesY);
    const int tiles = std::max(1, Plan.TilesX) * std::max(1, Plan.TilesY);
    for (int t = 0; t < tiles; ++t) {
        TObjektList copy;
        if (t == tiles - 1) copy = std::move(tile);
        else CopyObjektList(copy, tile);
        const int dx = (t % std::max(1, Plan.TilesX)) * one.Width, dy = -(t / std::max(1, Plan.TilesX)) * one.Height;
        for (auto& o : copy) {
            if (dx || dy) ObjektMove(*o, dx, dy);
            for (auto& g : o->Groups) g += t * one.Groups;
            List.push_back(std::move(o));
        }
        AddInfo(all, one);
    }
    return all;
}

TDenseBoard MakeDenseDocument(TLayoutDocument& Doc, const TDenseBoardPlan& Plan)
{
    auto board = NewPlatine();
    const int index = Doc.AddBoardEntry(std::move(board));
    Doc.MakeBoardCurrent(index);
    const TDenseBoard info = MakeDenseBoard(Doc, *Doc.Objekte, Plan);
    Doc.Platinen[static_cast<size_t>(index)]->Width = info.Width;
    Doc.Platinen[static_cast<size_t>(index)]->Height = info.Height;
    Doc.BoardWidth = info.Width;
    Doc.BoardHeight = info.Height;
    return info;
}

namespace {

using TIndexMap = std::unordered_map<const TObjekt*, std::int32_t>;

std::int32_t IndexIn(const TIndexMap& M, const TObjekt* O)
{
    const auto it = M.find(O);
    return it == M.end() ? -1 : it->second;
}

void WriteEntry(TStream& S, const TObjekt& O, bool Child, const TIndexMap& Index)
{
    ObjektWriteFileRecord(S, O);
    if (!Child) {
        S.WriteInt32(static_cast<std::int32_t>(O.Text.size()));
        S.WriteBytes(O.Text);
        S.WriteInt32(static_cast<std::int32_t>(O.Groups.size()));
        for (std::int32_t g : O.Groups) S.WriteInt32(g);
    }
    if (O.Kind == okArea || O.Kind == okTrack || Child) {
        S.WriteInt32(static_cast<std::int32_t>(O.Points.size()));
        for (const TPoint& p : O.Points) {
            S.WriteInt32(p.X);
            S.WriteInt32(p.Y);
        }
    }
    if (Child) return;
    if (O.Kind == okLineText) {
        S.WriteInt32(static_cast<std::int32_t>(O.Children.size()));
        for (const auto& c : O.Children) WriteEntry(S, *c, true, Index);
    }
    if (O.Kind == okPad) S.WriteInt32(IndexIn(Index, O.Twin));
}

} // namespace

QByteArray StoredObjektBlock(const TObjektList& List)
{
    TIndexMap index;
    for (size_t i = 0; i < List.size(); ++i) index.emplace(List[i].get(), static_cast<std::int32_t>(i));
    TMemoryStream s;
    s.WriteInt32(static_cast<std::int32_t>(List.size()));
    for (const auto& o : List) WriteEntry(s, *o, false, index);
    for (const auto& o : List) {
        if (o->Kind != okPad && o->Kind != okSmdPad) continue;
        s.WriteInt32(static_cast<std::int32_t>(o->Connections.size()));
        for (const TObjekt* c : o->Connections) s.WriteInt32(IndexIn(index, c));
    }
    for (const auto& o : List) {
        if (o->Kind != okTrack || !o->Autorouted) continue;
        s.WriteInt32(IndexIn(index, o->RouteStart));
        s.WriteInt32(IndexIn(index, o->RouteEnd));
    }
    return s.Data();
}
