// The hit test all tools share.
#include "layout/board/ObjektHit.h"

#include "BoardTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct THitBoard : TTestBoard {
    int At(TPoint P, bool CopperOnly = false) { return ObjektAtPoint(Doc, P, CopperOnly); }
};

} // namespace

TEST(ObjektHit, PadsWinTopmostWinsKeepOutLoses)
{
    THitBoard b;
    b.Add(MakePad({2000, -2000}));                                      // 0
    b.Add(MakeTrack({{1000, -2000}, {3000, -2000}}));                   // 1: above the pad
    b.Add(MakePad({5000, -2000}));                                      // 2
    b.Add(MakePad({5050, -2000}));                                      // 3: above pad 2
    b.Add(MakeArea({{7000, -1000}, {9000, -1000}, {9000, -3000}, {7000, -3000}}));   // 4
    TObjekt& keepOut = b.Add(MakeArea({{6500, -500}, {9500, -500}, {9500, -3500}, {6500, -3500}}));   // 5
    keepOut.Sperrflaeche = 1;

    EXPECT_EQ(b.At({2000, -2000}), 0);   // the pad beneath beats the track above
    EXPECT_EQ(b.At({1200, -2000}), 1);   // the track alone
    EXPECT_EQ(b.At({5020, -2000}), 3);   // of two pads the topmost
    EXPECT_EQ(b.At({8000, -2000}), 4);   // the keep-out area above loses
    EXPECT_EQ(b.At({6700, -700}), 5);    // ... but is found where it is alone
    EXPECT_EQ(b.At({20000, -20000}), -1);
}

TEST(ObjektHit, LayerOrderFollowsTheActiveSideAndVisibility)
{
    THitBoard b;
    b.Add(MakeTrack({{1000, -1000}, {3000, -1000}}, 80, 1));   // 0 copper 1
    b.Add(MakeTrack({{1000, -1000}, {3000, -1000}}, 80, 2));   // 1 print 1
    b.Add(MakeTrack({{1000, -1000}, {3000, -1000}}, 80, 3));   // 2 copper 2
    b.Add(MakeTrack({{1000, -1000}, {3000, -1000}}, 80, 4));   // 3 print 2
    const TPoint p{2000, -1000};
    struct TCase {
        Byte Active;
        bool CopperOnly;
        std::array<Byte, 4> Visible;
        int Expected;
    };
    const TCase cases[] = {
        {1, false, {1, 1, 1, 1}, 1}, {1, true, {1, 1, 1, 1}, 0}, {3, false, {1, 1, 1, 1}, 3},
        {3, true, {1, 1, 1, 1}, 2},  {1, false, {1, 0, 1, 1}, 3}, {1, true, {0, 1, 1, 1}, 2},
        {4, false, {0, 0, 0, 0}, -1},
    };
    for (const TCase& c : cases) {
        b.Doc.ActiveLayer = c.Active;
        EXPECT_EQ(ObjektAtPoint(b.Doc, p, c.CopperOnly, c.Visible), c.Expected)
            << "active " << int(c.Active) << " copper only " << c.CopperOnly;
    }
}

TEST(ObjektHit, HandleOfSelectedUngroupedObjectBeatsObjectsAbove)
{
    THitBoard b;
    TObjekt& track = b.Add(MakeTrack({{1000, -1000}, {3000, -1000}}));   // 0
    b.Add(MakePad({3000, -1000}));                                       // 1: above the vertex
    // Unselected: the pad wins.
    EXPECT_EQ(b.At({3000, -1000}), 1);
    track.Selected = 1;
    EXPECT_EQ(LiveHandleAt(track, {3000, -1000}, b.Doc.Zoom), 1);
    EXPECT_EQ(b.At({3000, -1000}), 0);
    // In a group the handle is dead: the pad wins again.
    track.Groups = {7};
    b.Doc.ObjektChanged(0);
    EXPECT_EQ(LiveHandleAt(track, {3000, -1000}, b.Doc.Zoom), -1);
    EXPECT_EQ(b.At({3000, -1000}), 1);
}

TEST(ObjektHit, FollowsObjectsThatMoved)
{
    THitBoard b;
    b.Add(MakePad({2000, -2000}));
    EXPECT_EQ(b.At({2000, -2000}), 0);
    ObjektMove(*(*b.Doc.Objekte)[0], 3000, 0);
    b.Doc.ObjektChanged(0);
    EXPECT_EQ(b.At({2000, -2000}), -1);
    EXPECT_EQ(b.At({5000, -2000}), 0);
}
