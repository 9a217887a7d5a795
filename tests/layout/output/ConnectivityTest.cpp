/*
 * Checks which board objects count as joined: marking from a click or an index, removing rubber
 * bands that copper already realises, covering by keep-out areas, hit testing, and collecting one
 * net. Results are compared as indices into Doc.Objekte, so the order of the Add calls in a test
 * fixes the expected numbers. Small hand-made boards pin single rules, while RandomBoard gives the
 * same seeded boards to the production code and to TReferenceFlood, which must agree. The marks
 * live in the objects' Selected field, so two runs on one document need a deselect between them.
 */
#include "ReferenceFlood.h"
#include "RouterTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace {

// Reads a flood's result back from the Selected flags as list indices, so it can be compared
// between two floods or with a literal set.
std::set<int> Marked(const TLayoutDocument& Doc)
{
    std::set<int> out;
    for (size_t i = 0; i < Doc.Objekte->size(); ++i)
        if ((*Doc.Objekte)[i]->Selected) out.insert(static_cast<int>(i));
    return out;
}

// Converts the board point to paint box coordinates first, because that is what TestConnections is
// given; the view is new for each click, so it carries nothing over from an earlier one.
void Click(TLayoutDocument& Doc, TPoint BoardPoint)
{
    TConnectivityView view;
    TestConnections(Doc, view, BoardToPaintBox(Doc, BoardPoint));
}

// Sets the link in both directions, so a flood can cross from either pad to the other.
TObjekt* Twin(TObjekt* A, TObjekt* B)
{
    A->Twin = B;
    B->Twin = A;
    return A;
}

} // namespace

TEST(Connectivity, FloodMarksWhatIsJoinedInCopper)
{
    struct TCase {
        const char* Name;
        std::function<void(TLayoutDocument&)> Build;
        TPoint Click;
        std::set<int> Expected;
    };
    // The keep-out cases capture this outline by reference, so it has to live as long as the cases
    // array.
    const std::vector<TPoint> square = {{4000, -4000}, {6000, -4000}, {6000, -6000}, {4000, -6000}};
    const TCase cases[] = {
        {"tracks joined by their end caps",
         [](TLayoutDocument& d) {
             AddTrack(d, {{1000, -1000}, {2000, -1000}});
             AddTrack(d, {{2050, -1050}, {2500, -1500}});   // caps 71 apart, radius 40 each
             // It has to miss the second track too: its start lies about 424 from that diagonal,
             // well beyond the 80 at which two caps of radius 40 meet.
             AddTrack(d, {{2600, -1000}, {3000, -1000}});   // 600 away from the first
         },
         {1500, -1000},
         {0, 1}},
        {"tracks crossing on different layers",
         [](TLayoutDocument& d) {
             // The two cross at (2000, -2000); the click at x = 1200 is away from the crossing, so
             // it can only hit this track.
             AddTrack(d, {{1000, -2000}, {3000, -2000}}, 80, 1);
             AddTrack(d, {{2000, -1000}, {2000, -3000}}, 80, 3);
         },
         {1200, -2000},
         {0}},
        {"a through-plated pair joins its sides",
         [](TLayoutDocument& d) {
             // The expected chain runs from the clicked track (2) to pad 0 on its layer, over the
             // twin link to pad 1, and on to track 3. Track 4 starts 1000 to the right of track 3
             // and stays out.
             TObjekt* p1 = AddPad(d, {2000, -2000}, 80, 40, 1);
             TObjekt* p3 = AddPad(d, {2000, -2000}, 80, 40, 3);
             Twin(p1, p3);
             AddTrack(d, {{500, -2000}, {2000, -2000}}, 80, 1);
             AddTrack(d, {{2000, -2000}, {2000, -4000}}, 80, 3);
             AddTrack(d, {{3000, -3000}, {4000, -3000}}, 80, 3);
         },
         {800, -2000},
         {0, 1, 2, 3}},
        {"the ground plane joins pads of clearance 0 unless a keep-out area covers them",
         [&square](TLayoutDocument& d) {
             d.AutoMasse1 = 1;
             AddPad(d, {1000, -1000})->Freistanz = 0;
             AddPad(d, {9000, -9000})->Freistanz = 0;
             AddPad(d, {5000, -5000})->Freistanz = 0;    // inside the keep-out area
             AddPad(d, {9000, -1000})->Freistanz = 40;   // keeps its clearance
             AddArea(d, square, 1, true)->Freistanz = 0;
             AddPad(d, {1000, -9000}, 60, 30, 3)->Freistanz = 0;   // side 2 has no plane
             // The track has a clearance of 40, so the plane does not take it in directly; it is
             // reached through pad 1, which the plane joins to the clicked pad 0.
             AddTrack(d, {{9000, -9000}, {9000, -7000}}, 80, 1, 40);   // joined in copper
         },
         {1000, -1000},
         {0, 1, 6}},
        {"a pad under a keep-out area is not joined to the plane",
         [&square](TLayoutDocument& d) {
             // The covered pad is the start this time, so the flood must not get out to the plane
             // either; the case before checks that it does not get in.
             d.AutoMasse1 = 1;
             AddPad(d, {1000, -1000})->Freistanz = 0;
             AddPad(d, {5000, -5000})->Freistanz = 0;
             AddArea(d, square, 1, true);
         },
         {5000, -5000},
         {1}},
        {"a keep-out area under copper is never marked",
         [&square](TLayoutDocument& d) {
             // The area starts at x = 4000, so the click at 3500 meets only the track, which then
             // runs on through the area.
             AddArea(d, square, 1, true);
             AddTrack(d, {{3000, -5000}, {7000, -5000}});
         },
         {3500, -5000},
         {1}},
        {"clicking a keep-out area marks nothing",
         [&square](TLayoutDocument& d) {
             // The click is 500 from the track's centre line, so the area is the only object under
             // it.
             AddArea(d, square, 1, true);
             AddTrack(d, {{3000, -5000}, {7000, -5000}});
         },
         {5000, -4500},
         {}},
        {"print layers mark nothing",
         [](TLayoutDocument& d) {
             AddTrack(d, {{1000, -1000}, {3000, -1000}}, 80, 2);
             // Marked beforehand, so the empty expected set also shows that such a click drops an
             // earlier selection.
             AddTrack(d, {{1000, -2000}, {3000, -2000}}, 80, 1)->Selected = 1;
         },
         {2000, -1000},
         {}},
        {"empty board",
         [](TLayoutDocument& d) { AddTrack(d, {{1000, -2000}, {3000, -2000}}, 80, 1)->Selected = 1; },
         {2000, -6000},
         {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto doc = MakeBoardDoc();
        c.Build(*doc);
        Click(*doc, c.Click);
        EXPECT_EQ(Marked(*doc), c.Expected);
    }
}

TEST(Connectivity, MarksAreSetDirectlyAndLongChainsNeedNoDeepStack)
{
    // The width has to hold the whole chain: the last track ends at 190 + 90 x 2999 = 270100.
    auto doc = MakeBoardDoc(300000, 10000);
    // Each track overlaps the next; the first is grouped with a far pad,
    // which stays unmarked.
    const int n = 3000;
    // Track i ends at x = 190 + 90i, exactly where track i + 1 starts, so reaching the last one
    // from track 0 takes 2999 steps.
    for (int i = 0; i < n; ++i) AddTrack(*doc, {{100 + 90 * i, -1000}, {190 + 90 * i, -1000}}, 40);
    TObjekt* far = AddPad(*doc, {5000, -8000});
    // If marking went through the normal group selection, the shared group 3 would carry the mark
    // from track 0 to the pad.
    ObjektAddGroup(*(*doc->Objekte)[0], 3);
    ObjektAddGroup(*far, 3);
    MarkConnected(*doc, 0);
    EXPECT_EQ(Marked(*doc).size(), static_cast<size_t>(n));
    EXPECT_FALSE(far->Selected);
}

TEST(Connectivity, InsideCutoutNeedsOneAreaCoveringTheWholeObject)
{
    auto doc = MakeBoardDoc();
    AddArea(*doc, {{1000, -1000}, {3000, -1000}, {3000, -3000}, {1000, -3000}}, 1, true);
    // Shares the edge x = 3000 with the first area. Together they cover the pad centred there, but
    // neither does alone, and coverage is not added up.
    AddArea(*doc, {{3000, -1000}, {5000, -1000}, {5000, -3000}, {3000, -3000}}, 1, true);
    // Covers the place of the pad otherLayer, but on layer 3, so it must not count for that pad.
    AddArea(*doc, {{6000, -1000}, {8000, -1000}, {8000, -3000}, {6000, -3000}}, 3, true);
    TObjekt* inside = AddPad(*doc, {2000, -2000});
    TObjekt* straddling = AddPad(*doc, {3000, -2000});   // half in each area
    TObjekt* otherLayer = AddPad(*doc, {7000, -2000});
    TObjekt* outside = AddPad(*doc, {2000, -6000});
    EXPECT_TRUE(InsideCutout(*doc, *inside));
    EXPECT_FALSE(InsideCutout(*doc, *straddling));
    EXPECT_FALSE(InsideCutout(*doc, *otherLayer));
    EXPECT_FALSE(InsideCutout(*doc, *outside));
}

TEST(Connectivity, HitTestPrefersPadsAndLosesKeepOutAreas)
{
    auto doc = MakeBoardDoc();
    AddPad(*doc, {2000, -2000});
    AddTrack(*doc, {{1000, -2000}, {3000, -2000}});          // above the pad in the list
    AddTrack(*doc, {{3000, -2500}, {7000, -2500}}, 80, 1);   // below the keep-out area
    AddArea(*doc, {{4000, -1000}, {6000, -1000}, {6000, -3000}, {4000, -3000}}, 1, true);
    AddTrack(*doc, {{1000, -4000}, {3000, -4000}}, 80, 2);   // print over copper
    AddTrack(*doc, {{1000, -4000}, {3000, -4000}}, 80, 1);
    EXPECT_EQ(FindObjektAt(*doc, {2000, -2000}, true), 0);
    // At y = -2500 the track wins over the area that lies above it; at y = -1500 the area is alone
    // and is still found.
    EXPECT_EQ(FindObjektAt(*doc, {5000, -2500}, true), 2);
    EXPECT_EQ(FindObjektAt(*doc, {5000, -1500}, true), 3);
    // Both tracks lie on the same line: with false the print on layer 2 is found, with true the
    // copper at index 5.
    EXPECT_EQ(FindObjektAt(*doc, {2000, -4000}, false), 4);
    EXPECT_EQ(FindObjektAt(*doc, {2000, -4000}, true), 5);
    // The zero in second place takes layer 2 out of the search, so the copper is found even with
    // false.
    EXPECT_EQ(FindObjektAt(*doc, {2000, -4000}, false, {1, 0, 1, 1}), 5);
    EXPECT_EQ(FindObjektAt(*doc, {2000, -6000}, false), -1);
}

namespace {

// A random board of tracks, pads with twins and rubber bands, areas,
// keep-out areas and ground planes; the same seed gives the same board.
std::unique_ptr<TLayoutDocument> RandomBoard(unsigned Seed)
{
    std::mt19937 rng(Seed);
    // Every draw advances the one generator, so adding or reordering draws changes the rest of the
    // board for a given seed. Another standard library may also draw other numbers; the tests only
    // need two boards of one run to be equal.
    auto v = [&rng](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(rng); };
    auto doc = MakeBoardDoc(3000, 3000);
    // The seeds run through all combinations of planes: 1 gives side 1 only, 2 none, 3 both and 6
    // side 2 only.
    doc->AutoMasse1 = Seed % 2;
    doc->AutoMasse2 = Seed % 3 == 0;
    // One object in six goes to print layer 2, which must not conduct; the rest are split evenly
    // between copper layers 1 and 3.
    auto layer = [&] { return v(0, 5) == 0 ? 2 : v(0, 1) ? 1 : 3; };
    auto point = [&] { return TPoint(v(0, 3000), -v(0, 3000)); };
    for (int k = 0; k < 25; ++k) {
        const TPoint a = point();
        AddTrack(*doc, {a, TPoint(a.X + v(-700, 700), a.Y + v(-700, 700))}, v(20, 80), layer(), v(0, 2) ? 40 : 0);
    }
    std::vector<TObjekt*> pads;
    for (int k = 0; k < 10; ++k) {
        TObjekt* p = k < 8 ? AddPad(*doc, point(), v(30, 100), 20, layer(), v(1, 9))
                           : AddSmd(*doc, point(), v(60, 300), v(60, 300), layer());
        p->Freistanz = v(0, 1) ? 0 : 40;
        pads.push_back(p);
        if (p->Kind == okPad && v(0, 1)) {
            // The twin sits at the same centre with the same size and form on the opposite copper
            // side; a pad on layer 2 gets its twin on layer 3.
            TObjekt* twin = AddPad(*doc, TPoint(p->X, p->Y), p->X2, 20, p->Layer == 3 ? 1 : 3, p->Form);
            twin->Freistanz = p->Freistanz;
            p->Twin = twin;
            twin->Twin = p;
            pads.push_back(twin);
        }
    }
    for (int k = 0; k < 6; ++k) {
        // Two of them span most of the board.
        const TPoint a = k < 2 ? TPoint(v(0, 500), -v(0, 500)) : point();
        const int w = k < 2 ? 2200 : v(150, 1000), h = k < 2 ? 2200 : v(150, 1000);
        // Even k makes a keep-out area, so of the two large ones the first is a keep-out and the
        // second is copper.
        AddArea(*doc, {a, TPoint(a.X + w, a.Y), TPoint(a.X + w, a.Y - h), TPoint(a.X, a.Y - h)}, v(0, 1) ? 1 : 3,
                k % 2 == 0)
            ->Freistanz = v(0, 1) ? 0 : 40;
    }
    for (int k = 0; k < 12; ++k) {
        TObjekt* a = pads[static_cast<size_t>(v(0, static_cast<int>(pads.size()) - 1))];
        TObjekt* b = pads[static_cast<size_t>(v(0, static_cast<int>(pads.size()) - 1))];
        // A pad gets no band to itself, but the same pair may be drawn more than once.
        if (a != b) Connect(a, b);
    }
    return doc;
}

// Pointers differ between two separately built boards, so the bands are compared as indices; the
// order within each list counts too.
std::vector<std::vector<int>> ConnectionLists(const TLayoutDocument& Doc)
{
    std::vector<std::vector<int>> out;
    for (const auto& o : *Doc.Objekte) {
        out.emplace_back();
        for (const TObjekt* c : o->Connections) out.back().push_back(IndexOf(Doc, c));
    }
    return out;
}

} // namespace

TEST(Connectivity, ComponentsMarkAndClearWhatThePlainFloodDoes)
{
    // Every start object marks the same set either way, and the removal of
    // realised rubber bands leaves the same lists and counts.
    int anyRemoved = 0, anyRemaining = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        auto doc = RandomBoard(seed);
        const int n = static_cast<int>(doc->Objekte->size());
        TReferenceFlood plain{*doc};
        for (int start = 0; start < n; ++start) {
            DeselectAllObjekte(*doc);
            MarkConnected(*doc, start);
            const std::set<int> fast = Marked(*doc);
            DeselectAllObjekte(*doc);
            plain.Mark(start);
            ASSERT_EQ(fast, Marked(*doc)) << "start " << start;
        }
        // Clearing changes the connection lists, so the reference needs its own board from the
        // same seed with the bands still in place.
        auto twin = RandomBoard(seed);
        const TConnectionCounts counts = ClearRealisedConnections(*doc);
        TReferenceFlood other{*twin};
        const auto [removed, remaining] = other.ClearConnections();
        EXPECT_EQ(counts.Removed, removed);
        EXPECT_EQ(counts.Remaining, remaining);
        EXPECT_EQ(ConnectionLists(*doc), ConnectionLists(*twin));
        // The loop above leaves the marks of its last start on doc, so clearing the bands must
        // also clear the selection.
        EXPECT_TRUE(Marked(*doc).empty());
        anyRemoved += counts.Removed;
        anyRemaining += counts.Remaining;
    }
    // The boards hold both kinds of band.
    EXPECT_GT(anyRemoved, 0);
    EXPECT_GT(anyRemaining, 0);
}

TEST(Connectivity, RealisedBandsGoAndOthersStay)
{
    auto doc = MakeBoardDoc();
    TObjekt* a = AddPad(*doc, {1000, -1000});
    TObjekt* b = AddPad(*doc, {3000, -1000});
    TObjekt* c = AddSmd(*doc, {6000, -1000}, 100, 200, 3);   // the other side, not joined
    AddTrack(*doc, {{1000, -1000}, {3000, -1000}});
    Connect(a, b);
    Connect(b, c);
    // Set beforehand to show at the end that the call leaves no marks, not even earlier ones.
    a->Selected = 1;
    const TConnectionCounts counts = ClearRealisedConnections(*doc);
    EXPECT_EQ(counts.Removed, 2);     // one band, an entry at each end
    EXPECT_EQ(counts.Remaining, 2);
    EXPECT_TRUE(a->Connections.empty());
    EXPECT_EQ(b->Connections, std::vector<TObjekt*>{c});
    EXPECT_EQ(c->Connections, std::vector<TObjekt*>{b});
    EXPECT_TRUE(Marked(*doc).empty());
}

// The walk of one net from a clicked object takes exactly what the whole
// board's components put with that object: on random boards with and
// without ground planes, from every object.
TEST(Connectivity, NetWalkTakesWhatTheComponentsJoin)
{
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        auto doc = RandomBoard(seed);
        const int n = static_cast<int>(doc->Objekte->size());
        TConnectionFlood components(*doc);
        std::map<int, std::set<int>> nets;
        for (int i = 0; i < n; ++i) nets[components.ComponentOf(i)].insert(i);
        // One walker and one vector serve all starts, so a leftover from an earlier CollectNet
        // would show up as a wrong net.
        TConnectionFlood walk(*doc);
        std::vector<int> net;
        for (int i = 0; i < n; ++i) {
            walk.CollectNet(i, net);
            const TObjekt& o = *(*doc->Objekte)[static_cast<size_t>(i)];
            // A keep-out area conducts nothing: its net is empty, although ComponentOf is asked
            // about it above like any other object.
            if (o.Kind == okArea && o.Sperrflaeche) {
                EXPECT_TRUE(net.empty());
                continue;
            }
            ASSERT_FALSE(net.empty());
            EXPECT_EQ(net.front(), i);
            // The set drops repeats, so comparing its size with the vector's finds an object
            // collected twice.
            const std::set<int> got(net.begin(), net.end());
            EXPECT_EQ(got.size(), net.size()) << "an object twice";
            EXPECT_EQ(got, nets[components.ComponentOf(i)]) << "start " << i;
        }
    }
}
