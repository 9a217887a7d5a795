#include "BoardTestSupport.h"

#include "layout/board/BoardEdits.h"

#include <gtest/gtest.h>

TEST(BoardEdits, CompactGroupIdsClosesEveryGapAndKeepsOrderAndNesting)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    TObjektList& l = *doc.Objekte;
    const std::vector<std::vector<std::int32_t>> before = {{1}, {4, 7}, {7}, {}, {12, 30}};
    for (const auto& g : before) {
        l.push_back(MakePad(TPoint(0, 0)));
        l.back()->Groups.assign(g.begin(), g.end());
    }
    EXPECT_TRUE(GroupIdUsed(doc, 12));
    EXPECT_FALSE(GroupIdUsed(doc, 2));
    CompactGroupIds(doc);
    std::vector<std::vector<std::int32_t>> after;
    for (const auto& o : l) after.emplace_back(o->Groups.begin(), o->Groups.end());
    EXPECT_EQ(after, (std::vector<std::vector<std::int32_t>>{{1}, {2, 3}, {3}, {}, {4, 5}}));
    CompactGroupIds(doc);   // nothing left to close
    for (size_t i = 0; i < l.size(); ++i) EXPECT_EQ(l[i]->Groups, after[i]);
}

TEST(BoardEdits, CompactGroupIdsRanksScatteredAndDamagedIds)
{
    // Ids far apart, zero and negative (a damaged file) still become their
    // ranks: ids close together take another way there than these.
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    TObjektList& l = *doc.Objekte;
    const std::vector<std::vector<std::int32_t>> before = {{-5}, {2000000000, 3}, {3}, {0}, {}};
    for (const auto& g : before) {
        l.push_back(MakePad(TPoint(0, 0)));
        l.back()->Groups.assign(g.begin(), g.end());
    }
    CompactGroupIds(doc);
    std::vector<std::vector<std::int32_t>> after;
    for (const auto& o : l) after.emplace_back(o->Groups.begin(), o->Groups.end());
    EXPECT_EQ(after, (std::vector<std::vector<std::int32_t>>{{1}, {4, 3}, {3}, {2}, {}}));
}

TEST(BoardEdits, DeletingAPadLeavesNoLinkToIt)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    TObjektList& l = *doc.Objekte;
    l.push_back(MakePad(TPoint(0, 0)));
    l.push_back(MakePad(TPoint(0, 0), 100, 40, lyCopper2));
    l.push_back(MakeSmd(TPoint(500, 0), 100, 50));
    l.push_back(MakeTrack({{0, 0}, {500, 0}}));
    TObjekt *pad = l[0].get(), *twin = l[1].get(), *smd = l[2].get(), *track = l[3].get();
    pad->Twin = twin;
    twin->Twin = pad;
    pad->Connections = {smd, smd};
    smd->Connections = {pad, twin, pad};
    twin->Connections = {smd};
    track->Autorouted = 1;
    track->RouteStart = pad;
    track->RouteEnd = smd;

    DeleteObjekt(doc, 0, l);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(twin->Twin, nullptr);
    EXPECT_EQ(smd->Connections, std::vector<TObjekt*>{twin});
    EXPECT_EQ(track->RouteStart, nullptr);
    EXPECT_EQ(track->RouteEnd, smd);

    DeleteObjekt(doc, 5, l);   // outside the list: nothing
    EXPECT_EQ(l.size(), 3u);
}

TEST(BoardEdits, CreateLineTextTurnsTheStrokesButKeepsTheDialogsOrientation)
{
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    doc.FreistanzOffset = 33;
    doc.ActiveLayer = lyPrint2;
    TLineTextParams p;
    p.Text = "L";
    p.Height = 5.0;

    // Upright first, as the reference.
    TObjektList plain;
    CreateLineText(doc, plain, TPoint(1000, -1000), p);
    EXPECT_TRUE(doc.UndoList->empty());   // not the board's list: no snapshot
    const TObjekt& u = *plain.front();
    EXPECT_EQ(u.X2, 500);
    EXPECT_EQ(u.Freistanz, 33);
    EXPECT_EQ(u.Layer, lyPrint2);
    ASSERT_EQ(u.Children.size(), 1u);
    const TObjektPoints& strokes = u.Children.front()->Points;
    const std::vector<TPoint> upright(strokes.begin(), strokes.end());   // the L: down, then right

    for (int turns = 0; turns < 4; ++turns)
        for (const bool mirrorH : {false, true}) {
            SCOPED_TRACE(turns * 10 + mirrorH);
            p.QuarterTurns = turns;
            p.MirrorH = mirrorH;
            p.MirrorV = turns == 3;
            const int index = CreateLineText(doc, *doc.Objekte, TPoint(1000, -1000), p);
            const TObjekt& t = *(*doc.Objekte)[static_cast<size_t>(index)];
            EXPECT_EQ(t.Angle, turns);
            EXPECT_EQ(t.MirrorH, mirrorH ? 1 : 0);
            EXPECT_EQ(t.MirrorV, turns == 3 ? 1 : 0);
            EXPECT_EQ(t.X, 1000);   // the origin stays where it was built
            // The strokes keep their shape: the corner of the L is a right angle
            // with legs of the upright lengths.
            const auto& pts = t.Children.front()->Points;
            ASSERT_EQ(pts.size(), upright.size());
            const long long leg1 = std::abs(pts[1].X - pts[0].X) + std::abs(pts[1].Y - pts[0].Y);
            const long long leg2 = std::abs(pts[2].X - pts[1].X) + std::abs(pts[2].Y - pts[1].Y);
            EXPECT_EQ(leg1, std::abs(upright[1].Y - upright[0].Y));
            EXPECT_EQ(leg2, std::abs(upright[2].X - upright[1].X));
            if (turns == 0 && !mirrorH) {
                EXPECT_EQ(pts, upright);
            }
        }
    EXPECT_EQ(doc.UndoList->size(), 8u);   // one snapshot per text on the board
    EXPECT_EQ(doc.TextCounter, 0);
}

TEST(BoardEdits, SnapToRasterRoundsHalfToEven)
{
    EXPECT_EQ(SnapToRaster(TPoint(127, -381), 254.0), TPoint(0, -508));
    EXPECT_EQ(SnapToRaster(TPoint(381, 130), 254.0), TPoint(508, 254));
    EXPECT_EQ(SnapToRaster(TPoint(12, 13), 7.9375), TPoint(16, 16));
    EXPECT_EQ(SnapToRaster(TPoint(12, 13), 0.0), TPoint(12, 13));
}
