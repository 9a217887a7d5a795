#include "DenseBoard.h"
#include "DenseSheet.h"

#include "common/TestSupport.h"
#include "layout/output/Connectivity.h"
#include "schematic/objects/ElementList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

struct TKindCounts {
    int Objects = 0, FootprintPads = 0, Vias = 0, Tracks = 0, Rings = 0, Texts = 0, Areas = 0, Routed = 0;
    std::set<std::int32_t> Groups;
};

TKindCounts CountKinds(const TObjektList& L)
{
    TKindCounts c;
    for (const auto& o : L) {
        ++c.Objects;
        if (TopGroup(*o)) c.Groups.insert(TopGroup(*o));
        switch (o->Kind) {
        case okPad:
        case okSmdPad: ++(TopGroup(*o) ? c.FootprintPads : c.Vias); break;
        case okTrack:
            ++c.Tracks;
            c.Routed += o->Autorouted;
            break;
        case okRing: ++c.Rings; break;
        case okLineText: ++c.Texts; break;
        case okArea: ++c.Areas; break;
        default: break;
        }
    }
    return c;
}

// Every link points into the list and is kept on both ends.
void ExpectConsistentLinks(const TObjektList& L)
{
    std::set<const TObjekt*> in;
    for (const auto& o : L) in.insert(o.get());
    for (const auto& o : L) {
        if (o->Twin) {
            ASSERT_TRUE(in.count(o->Twin));
            EXPECT_EQ(o->Twin->Twin, o.get());
            EXPECT_NE(IsSide1Layer(o->Layer), IsSide1Layer(o->Twin->Layer));
        }
        for (const TObjekt* c : o->Connections) {
            ASSERT_TRUE(in.count(c));
            EXPECT_NE(std::find(c->Connections.begin(), c->Connections.end(), o.get()), c->Connections.end());
        }
        if (o->Autorouted) {
            EXPECT_TRUE(in.count(o->RouteStart));
            EXPECT_TRUE(in.count(o->RouteEnd));
        }
    }
}

} // namespace

TEST(DenseBoard, HasTheCountsOfTheRealBoardAndConsistentLinks)
{
    TLayoutDocument doc;
    const TDenseBoard b = MakeDenseDocument(doc);
    const TKindCounts c = CountKinds(*doc.Objekte);
    EXPECT_EQ(c.Objects, 13010);
    EXPECT_EQ(c.FootprintPads, 2238);
    EXPECT_EQ(c.Vias, 808);
    EXPECT_EQ(c.Tracks, 7972);
    EXPECT_EQ(c.Routed, 30);
    EXPECT_EQ(c.Rings, 289);
    EXPECT_EQ(c.Texts, 438);
    EXPECT_EQ(c.Areas, 13010 - 2238 - 808 - 7972 - 289 - 438);
    EXPECT_EQ(c.Groups.size(), 189u);
    EXPECT_EQ(b.Objects, 13010);
    EXPECT_EQ(doc.BoardWidth, b.Width);
    ExpectConsistentLinks(*doc.Objekte);
    // The layout texts carry their strokes.
    for (const auto& o : *doc.Objekte) {
        if (o->Kind == okLineText) {
            EXPECT_FALSE(o->Children.empty()) << o->Text;
        }
    }
}

TEST(DenseBoard, TilesAndScalesAndRepeatsItself)
{
    TLayoutDocument doc;
    TObjektList tiled, again, scaled;
    const TDenseBoard t = MakeDenseBoard(doc, tiled, TDenseBoardPlan::Tiled(2, 2));
    const TKindCounts c = CountKinds(tiled);
    EXPECT_EQ(c.Objects, 4 * 13010);
    EXPECT_EQ(c.Groups.size(), 4u * 189u);   // each tile its own footprints
    ExpectConsistentLinks(tiled);
    const TDenseBoard one = MakeDenseBoard(doc, again);
    EXPECT_EQ(t.Width, 2 * one.Width);
    EXPECT_EQ(t.Height, 2 * one.Height);
    // The last tile is the first one moved by a board width and height.
    EXPECT_EQ(tiled[3 * 13010]->Points[0].X, again[0]->Points[0].X + one.Width);

    TObjektList repeat;
    MakeDenseBoard(doc, repeat);
    EXPECT_EQ(StoredObjektBlock(repeat), StoredObjektBlock(again));

    MakeDenseBoard(doc, scaled, TDenseBoardPlan::WithObjects(11000));
    EXPECT_EQ(scaled.size(), 11000u);
    ExpectConsistentLinks(scaled);
}

TEST(DenseBoard, StoredBlockIsTheProjectFileLayout)
{
    TObjektList l;
    auto pad = std::make_unique<TObjekt>();
    InitPad(*pad, TPoint(1, 2), 80, 40, 1, pfRound);
    auto smd = std::make_unique<TObjekt>();
    InitSmdPad(*smd, TPoint(3, 4), 50, 60, 1);
    pad->Connections.push_back(smd.get());
    smd->Connections.push_back(pad.get());
    ObjektAddGroup(*smd, 7);
    auto track = std::make_unique<TObjekt>();
    InitTrack(*track, 30, 3);
    ObjektAddPoint(*track, TPoint(5, 6));
    track->Autorouted = 1;
    track->RouteStart = smd.get();
    l.push_back(std::move(pad));
    l.push_back(std::move(smd));
    l.push_back(std::move(track));

    auto record = [](const TObjekt& O) {
        TMemoryStream s;
        ObjektWriteFileRecord(s, O);
        return s.Data();
    };
    const QByteArray expected = LE32(3) +
                                // the pad: no text, no groups, no twin
                                record(*l[0]) + LE32(0) + LE32(0) + LE32(-1) +
                                // the SMD pad: one group
                                record(*l[1]) + LE32(0) + LE32(1) + LE32(7) +
                                // the track: its points
                                record(*l[2]) + LE32(0) + LE32(0) + LE32(1) + LE32(5) + LE32(6) +
                                // connections of both pads, then the route ends
                                LE32(1) + LE32(1) + LE32(1) + LE32(0) + LE32(1) + LE32(-1);
    EXPECT_EQ(Hex(StoredObjektBlock(l)), Hex(expected));
}

namespace {

// Pins per net of the board, as the connectivity flood finds them, largest
// first: a pin is a footprint pad, a through-plated pair counted once.
std::vector<int> PinsPerNet(TLayoutDocument& Doc)
{
    TConnectionFlood flood(Doc);
    std::map<int, int> pins;
    const TObjektList& list = *Doc.Objekte;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const TObjekt& o = *list[static_cast<size_t>(i)];
        if (IsPadKind(o) && TopGroup(o) && (!o.Twin || o.Twin > &o)) ++pins[flood.ComponentOf(i)];
    }
    std::vector<int> out;
    for (const auto& [net, n] : pins) out.push_back(n);
    std::sort(out.rbegin(), out.rend());
    return out;
}

} // namespace

TEST(DenseBoard, RealNetsAreOneGroundNetAndManySmallOnes)
{
    TDenseBoardPlan plan;
    plan.RealNets = true;
    TLayoutDocument doc;
    const TDenseBoard made = MakeDenseDocument(doc, plan);
    // The counts stay what the plan asks.
    EXPECT_EQ(made.Objects, plan.Objects);
    EXPECT_EQ(static_cast<int>(doc.Objekte->size()), plan.Objects);
    const std::vector<int> nets = PinsPerNet(doc);
    ASSERT_GE(nets.size(), 2u);
    int smallNets = 0;
    for (size_t k = 1; k < nets.size(); ++k) {
        EXPECT_LE(nets[k], 30);
        smallNets += nets[k] >= 2;
    }
    // Ground holds far more pins than any other net, and there are many
    // nets of 2 to 30 pins.
    EXPECT_GE(nets[0], 5 * nets[1]);
    EXPECT_GE(smallNets, 150);
}

// The walk of one net from any object takes what the whole board's
// components join, on the generated board as it comes and with its nets
// separated and ground planes (every eighth pad on the plane, as the
// connectivity rows have it).

TEST(DenseBoard, NetWalkTakesWhatTheComponentsJoin)
{
    for (const bool planes : {false, true}) {
        SCOPED_TRACE(planes);
        TLayoutDocument doc;
        TDenseBoardPlan plan = TDenseBoardPlan::WithObjects(2000);
        plan.RealNets = planes;
        MakeDenseDocument(doc, plan);
        TObjektList& list = *doc.Objekte;
        if (planes) {
            doc.AutoMasse1 = doc.AutoMasse2 = 1;
            int k = 0;
            for (auto& o : list)
                if (IsPadKind(*o) && ++k % 8 == 0) o->Freistanz = 0;
            doc.ObjekteChanged();
        }
        TConnectionFlood components(doc);
        std::map<int, std::set<int>> nets;
        for (int i = 0; i < static_cast<int>(list.size()); ++i) nets[components.ComponentOf(i)].insert(i);
        // One walk from an object of each net, and from a few more.
        TConnectionFlood walk(doc);
        std::set<int> walked;
        std::vector<int> net;
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            const int c = components.ComponentOf(i);
            if (walked.count(c) && i % 97 != 0) continue;
            walked.insert(c);
            walk.CollectNet(i, net);
            if (list[static_cast<size_t>(i)]->Kind == okArea && list[static_cast<size_t>(i)]->Sperrflaeche) {
                EXPECT_TRUE(net.empty());
                continue;
            }
            ASSERT_EQ(std::set<int>(net.begin(), net.end()), nets[c]) << "from " << i;
        }
    }
}

TEST(DenseSheet, MixedAndTextSheetsWriteAndReadBack)
{
    const TElementList mixed = MakeDenseSheet(200);
    ASSERT_EQ(mixed.size(), 200u);
    std::set<int> types;
    for (const auto& e : mixed) types.insert(e->TypeCode);
    EXPECT_EQ(types, (std::set<int>{etKreis, etRechteck, etText, etPolyline, etPolygon, etBauteil, etLPunkt, etBezier}));
    const TElementList texts = MakeTextSheet(50);
    ASSERT_EQ(texts.size(), 50u);
    for (const auto& e : texts) EXPECT_EQ(e->TypeCode, etText);
    // The large schematic: a fifth of its top level are free texts, the
    // rest components, wires and junction dots, as a drawn circuit has them.
    const TElementList drawn = MakeSchematicSheet(600);
    ASSERT_EQ(drawn.size(), 600u);
    std::map<int, int> kinds;
    for (const auto& e : drawn) ++kinds[e->TypeCode];
    EXPECT_EQ(kinds, (std::map<int, int>{{etBauteil, 100}, {etPolyline, 300}, {etLPunkt, 80}, {etText, 120}}));

    for (const TElementList* l : {&mixed, &texts, &drawn}) {
        const QByteArray bytes = ElementListBytes(*l);
        TMemoryStream s(bytes);
        TElementList back;
        ReadElementList(s, back, {}, {});
        EXPECT_EQ(back.size(), l->size());
        EXPECT_TRUE(ElementListBytes(back) == bytes);
    }
}
