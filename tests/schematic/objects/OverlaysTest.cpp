/*
 * Checks what is laid over a drawing during editing: frame and point handles, guide lines, a
 * crosshair and connection markers. Apart from the marker test, each asks a recording canvas for
 * hits or draw calls, so results are in device pixels while positions are set in world units.
 * Zoomed serves the tests where the two differ.
 */
#include "platform/Numerics.h"
#include "schematic/objects/Overlays.h"

#include <gtest/gtest.h>

namespace {
// A Zoom of 0.2 maps 1000 units to 200 pixels, so x = 500 lands on pixel 100.
void Zoomed(TCanvas& C, double Zoom)
{
    C.SetMapMode(MM_ISOTROPIC);
    C.SetWindowExtEx(1000, 1000);
    C.SetViewportExtEx(Round(1000 * Zoom), Round(1000 * Zoom));
}
} // namespace

TEST(Sizer, HandlesAnchorsAndOverlaps)
{
    TRecordingCanvas c;
    TSizer s;
    s.Frame = TFloatRect(100, 100, 104, 104);   // a tiny frame: handles overlap
    TRect r0, r1;
    s.GetHandleRect(c, 0, r0, false);
    EXPECT_EQ(r0, TRect(88, 88, 96, 96));
    s.GetHandleRect(c, 1, r1, false);
    EXPECT_EQ(r1, TRect(98, 88, 106, 96));
    // Handle 1 starts at 98 when measured with false; x = 95 is inside it only because true widens
    // the handles.
    EXPECT_EQ(s.HandleAt(c, 95, 90, true), 1);   // in 0 and 1: the higher wins
    EXPECT_EQ(s.HandleAt(c, 50, 50, false), -1);

    s.Frame = TFloatRect(0, 0, 100, 50);
    TFloatPoint p;
    // The anchor lies opposite the handle: top middle gives (50, 50), top left gives (100, 50).
    s.GetAnchorPoint(1, p);
    EXPECT_EQ(p, TFloatPoint(50, 50));
    s.GetAnchorPoint(0, p);
    EXPECT_EQ(p, TFloatPoint(100, 50));
    s.GetCenter(p);
    EXPECT_EQ(p, TFloatPoint(50, 25));
    // The region grows every handle but the first by one pixel.
    const TRegion rgn = s.GetRegion(c, false);
    EXPECT_TRUE(PtInRegion(rgn, 103, 22));   // handle 3 starts at 104
    EXPECT_FALSE(PtInRegion(rgn, 87, 87));
}

TEST(Changer, LastHandleWins)
{
    TRecordingCanvas c;
    TFloatPoint a(10, 10), b(12, 10);
    TChanger ch;
    ch.Points = {&a, &b};
    EXPECT_EQ(ch.HandleAt(c, 11, 10), 1);
    EXPECT_EQ(ch.HandleAt(c, 7, 10), 0);
    EXPECT_EQ(ch.HandleAt(c, 30, 10), -1);
    ch.Clear();
    EXPECT_TRUE(ch.GetRegion(c).IsEmpty());
}

TEST(MagnetLine, HitWithinFivePixels)
{
    TRecordingCanvas c;
    Zoomed(c, 0.2);
    THilfsl_V v;   // at x = 500.0, device x = 100
    EXPECT_TRUE(v.HitTest(c, 95, 50));
    EXPECT_FALSE(v.HitTest(c, 94, 50));
    EXPECT_TRUE(v.HitTest(c, 104, 50));
    THilfsl_H h;
    EXPECT_TRUE(h.HitTest(c, 50, 95));
    EXPECT_FALSE(h.HitTest(c, 50, 94));
}

TEST(Crosshair, BoxIsAtLeastThreeUnits)
{
    TRecordingCanvas c;
    Zoomed(c, 5);   // 5 pixels are one world unit
    // Five pixels would be one unit; the minimum of 3 to each side makes the box 6 units, 30
    // pixels.
    EXPECT_EQ(MarkerHalfSize(c), 3);
    TFadenkreuz f;
    f.Point = TFloatPoint(10, 10);
    f.Box = 1;
    f.Draw(c);
    const auto rects = c.CallsOf(TDrawOp::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].Points[1].X - rects[0].Points[0].X, 6 * 5);
    EXPECT_EQ(rects[0].Mode, pmNotXor);
    EXPECT_EQ(c.Pen.Mode, pmCopy);
}

TEST(ConnectionMarkers, NoDuplicatePoints)
{
    TPointList l;
    // Off by 0.5 and 0.4, yet taken as the same point as (10, 10): duplicates are not compared
    // exactly.
    l.Add(TFloatPoint(10.5f, 9.6f));
    TAnschluss_Marker::AddPoint(l, TFloatPoint(10, 10));
    EXPECT_EQ(l.Count(), 1);
    TAnschluss_Marker::AddPoint(l, TFloatPoint(20, 10));
    TPointList copy;
    TAnschluss_Marker::CopyPoints(l, copy);
    EXPECT_EQ(copy.Count(), 2);
}
