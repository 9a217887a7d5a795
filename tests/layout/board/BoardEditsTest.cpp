#include "BoardTestSupport.h"

#include "layout/board/BoardEdits.h"

#include <gtest/gtest.h>

namespace {

TGroupLists Groups(const TObjektList& L)
{
    TGroupLists out;
    for (const auto& o : L) out.emplace_back(o->Groups.begin(), o->Groups.end());
    return out;
}

void SetGroups(TLayoutDocument& Doc, const TGroupLists& G)
{
    Doc.Objekte->clear();
    for (const auto& g : G) {
        Doc.Objekte->push_back(MakePad(TPoint(0, 0)));
        Doc.Objekte->back()->Groups.assign(g.begin(), g.end());
    }
}

} // namespace

// The scan over the ids is not set back after a shift, so an id that a
// shift moved below it keeps its new number: gaps may stay.
TEST(BoardEdits, CompactGroupIdsFollowsTheScan)
{
    struct TCase {
        const char* Name;
        TGroupLists Before, After;
    };
    const TCase cases[] = {
        {"every other id", {{1}, {3}, {5}}, {{1}, {2}, {4}}},
        {"nested, runs of several", {{1}, {4, 7}, {7}, {}, {12, 30}}, {{1}, {2, 5}, {5}, {}, {6, 11}}},
        {"nothing to close", {{1}, {2}, {1, 3}}, {{1}, {2}, {1, 3}}},
        // The scan ends at the highest outermost id plus 1.
        {"an inner id above every top", {{5, 2}, {2}, {}}, {{4, 1}, {1}, {}}},
        // Zero and negative ids (a damaged file) stay; ids far apart take
        // the sorted way there. The scan ends at 4, so the inner id far
        // above it only moves with the shift before.
        {"damaged ids", {{-5}, {2000000000, 3}, {3}, {0}, {}}, {{-5}, {1999999998, 1}, {1}, {0}, {}}},
        {"ids meeting the top", {{INT32_MAX - 1}, {INT32_MAX, 7}}, {{8}, {9, 1}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLayoutDocument doc;
        AddCurrentBoard(doc);
        SetGroups(doc, c.Before);
        CompactGroupIds(doc);
        EXPECT_EQ(Groups(*doc.Objekte), c.After);
        TGroupLists reference = c.Before;
        WalkGroupIds(reference);
        EXPECT_EQ(reference, c.After);
    }
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    SetGroups(doc, {{1}, {4, 7}, {7}, {}, {12}});
    EXPECT_TRUE(GroupIdUsed(doc, 12));
    EXPECT_FALSE(GroupIdUsed(doc, 2));
}

// Boards of random nested groups: the table and the sorted way give what
// the scan gives, step by step.
TEST(BoardEdits, CompactGroupIdsMatchesTheScanOnManyBoards)
{
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t N) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % N;
    };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        TGroupLists board(1 + next(12));
        for (auto& g : board) {
            const std::uint32_t levels = next(4);
            for (std::uint32_t k = 0; k < levels; ++k) g.push_back(static_cast<std::int32_t>(1 + next(30)));
        }
        // Now and then one id far away, which turns the table off.
        if (round % 5 == 0 && !board[0].empty()) board[0].back() = 1000000 + static_cast<std::int32_t>(next(1000));
        TLayoutDocument doc;
        AddCurrentBoard(doc);
        SetGroups(doc, board);
        CompactGroupIds(doc);
        WalkGroupIds(board);
        EXPECT_EQ(Groups(*doc.Objekte), board);
    }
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
