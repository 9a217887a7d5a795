// The fast paths give exactly what the plain ones give: the hit test that
// builds only the rows of its tolerance square against the whole region,
// and ring bounds computed from the geometry against the region's box.
#include "ObjektTable.h"

#include "platform/Numerics.h"

#include <gtest/gtest.h>

namespace {

// The hit test as the region defines it: the whole region, then the square.
bool WholeRegionHit(const TRegion& Region, TPoint P, const TCanvas* C, double Scale)
{
    const long long t = Round64(2 / std::abs(Scale));
    auto conv = [C](long long X, long long Y) { return C ? C->LPtoDP(TPoint(int(X), int(Y))) : TPoint(int(X), int(Y)); };
    const TPoint a = conv(P.X - t, P.Y - t), b = conv(P.X + t, P.Y + t);
    TRect r(a.X, a.Y, b.X, b.Y);
    NormalizeRect(r);
    if (r.Right <= r.Left) r.Right = r.Left + 1;
    if (r.Bottom <= r.Top) r.Bottom = r.Top + 1;
    return RectInRegion(Region, r);
}

// Points over the object's bounds and a little beyond, and points just
// inside and outside the corners of the region's rectangles (in board
// units), where the answers turn.
std::vector<TPoint> ProbePoints(const TObjekt& O, const TRegion& BoardRegion, int Tolerance)
{
    TRect b = ObjektBounds(O);
    InflateRect(b, 40, 40);
    std::vector<TPoint> pts;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            pts.push_back(TPoint(b.Left + (b.Right - b.Left) * i / 7 + j % 3, b.Top + (b.Bottom - b.Top) * j / 7 + i % 3));
    const std::vector<TRect> rects = BoardRegion.Rects();
    for (size_t k = 0; k < rects.size(); k += std::max<size_t>(1, rects.size() / 8))
        for (const int d : {Tolerance - 1, Tolerance + 1})
            for (const TPoint& p : {TPoint(rects[k].Left - d, rects[k].Top - d), TPoint(rects[k].Right + d - 1, rects[k].Bottom + d - 1),
                                    TPoint(rects[k].Left - d, rects[k].Bottom + d - 1)})
                pts.push_back(p);
    return pts;
}

} // namespace

TEST(FastHitTest, SameAnswersAsTheWholeRegionForEveryKindTurnAndSide)
{
    TLayoutDocument doc;
    doc.Zoom = 0.1;
    TRecordingCanvas screen;
    doc.SetViewMapping(screen);
    TLayoutDocument mirroredDoc;
    mirroredDoc.Zoom = 0.37;
    mirroredDoc.RealAnsicht = mirroredDoc.RealSide2 = 1;
    TRecordingCanvas photo;
    mirroredDoc.SetViewMapping(photo);

    struct TView {
        const char* Name;
        const TCanvas* C;
        double Scale;
    };
    const TView views[] = {
        {"board units, zoom 0.5", nullptr, 0.5},
        {"screen canvas", &screen, 0.1},
        {"mirrored photo view", &photo, 0.37},
    };
    int hits = 0, misses = 0;
    for (const TTableObjekt& t : ObjektTable()) {
        const TRegion board = ObjektRegion(*t.O, nullptr);
        for (const TView& v : views) {
            const TRegion whole = v.C ? ObjektRegion(*t.O, v.C) : board;
            for (const TPoint& p : ProbePoints(*t.O, board, Round(2 / v.Scale))) {
                const bool expected = WholeRegionHit(whole, p, v.C, v.Scale);
                ASSERT_EQ(ObjektHitTest(*t.O, p, v.C, v.Scale), expected)
                    << t.Name << ", " << v.Name << ", at " << p.X << "," << p.Y;
                ++(expected ? hits : misses);
            }
        }
    }
    // The probes cross every object: both answers occur often.
    EXPECT_GT(hits, 12000);
    EXPECT_GT(misses, 12000);
}

TEST(RingBounds, FullRingsExactArcsHoldTheRegionWithinTwoUnits)
{
    int arcs = 0;
    for (int R : {1, 3, 7, 40, 150})
        for (int r : {0, R / 3, R - 1})
            for (const bool filled : {false, true})
                for (int start = 0; start < 360; start += 37)
                    for (int span : {0, 1, 45, 90, 179, 180, 181, 270, 359}) {
                        const auto ring = MakeRing(TPoint(17, -3), R, r, start, start + span, filled);
                        const TRect region = ObjektRegion(*ring, nullptr).Bounds();
                        const TRect direct = RingBounds(*ring);
                        const std::string what = "R " + std::to_string(R) + " r " + std::to_string(r) + " from " +
                                                 std::to_string(start) + " over " + std::to_string(span) +
                                                 (filled ? " filled" : "");
                        if (span == 0) {
                            EXPECT_EQ(direct, region) << what;
                            continue;
                        }
                        // An arc too small to hold a pixel centre keeps a box
                        // at its place.
                        if (ObjektRegion(*ring, nullptr).IsEmpty()) continue;
                        ++arcs;
                        EXPECT_LE(direct.Left, region.Left) << what;
                        EXPECT_LE(direct.Top, region.Top) << what;
                        EXPECT_GE(direct.Right, region.Right) << what;
                        EXPECT_GE(direct.Bottom, region.Bottom) << what;
                        EXPECT_LE(region.Left - direct.Left, 2) << what;
                        EXPECT_LE(region.Top - direct.Top, 2) << what;
                        EXPECT_LE(direct.Right - region.Right, 2) << what;
                        EXPECT_LE(direct.Bottom - region.Bottom, 2) << what;
                    }
    EXPECT_GT(arcs, 1500);
}
