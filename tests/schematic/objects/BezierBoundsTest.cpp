// The outer box of a curve against the bounds its widened region gives,
// and unions of bounds that measure curves only where they can matter.
#include "LineTestSupport.h"
#include "platform/MeasuringCanvas.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/ElementBounds.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/PointLists.h"
#include "schematic/objects/Polyline.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

bool Holds(const TFloatRect& Outer, const TFloatRect& Inner)
{
    return Outer.X1 <= Inner.X1 && Outer.Y1 <= Inner.Y1 && Inner.X2 <= Outer.X2 && Inner.Y2 <= Outer.Y2;
}

bool SameBits(const TFloatRect& A, const TFloatRect& B) { return std::memcmp(&A, &B, sizeof A) == 0; }

// A canvas mapped as the sheet editor maps it at Zoom, with the drawing
// scale and origin of the elements to match.
void MapAt(TCanvas& C, double Zoom, int OriginX, int OriginY)
{
    C.SetMapMode(MM_ISOTROPIC);
    C.SetWindowExtEx(1000, 1000);
    C.SetViewportExtEx(static_cast<int>(std::lround(1000 * Zoom)), static_cast<int>(std::lround(1000 * Zoom)));
    C.SetWindowOrgEx(0, 0);
    C.SetViewportOrgEx(OriginX, OriginY);
    DrawScaleX = DrawScaleY = std::lround(1000 * Zoom) / 1000.0;
    DrawOriginX = OriginX;
    DrawOriginY = OriginY;
}

std::unique_ptr<TBezier> Curve(const std::vector<TFloatPoint>& Pts, int Width)
{
    auto b = std::make_unique<TBezier>();
    for (const TFloatPoint& p : Pts) b->Points.Add(p);
    b->LineWidth = Width;
    return b;
}

// The plain union: every element's bounds in list order.
bool PlainUnion(TCanvas& C, const TElementList& L, TFloatRect& R)
{
    bool have = false;
    for (const auto& e : L) {
        TFloatRect b;
        e->GetBounds(C, b);
        UniteFloatRect(R, have, b);
    }
    return have;
}

} // namespace

TEST_F(LineElementTest, CurveOuterBoxHoldsTheRegionBoundsOverATable)
{
    // S-bends, loops, cusps, bulges far beyond the ends, coincident points,
    // two pieces and surplus points; at several widths, turns, zooms and
    // pen joins.
    const std::vector<std::vector<TFloatPoint>> shapes = {
        {{0, 0}, {50, -50}, {100, 50}, {150, 0}},
        {{0, 0}, {300, 300}, {-200, 300}, {100, 0}},
        {{0, 0}, {100, 100}, {0, 100}, {100, 0}},
        {{0, 0}, {0, -400}, {10, -400}, {10, 0}},
        {{20, 20}, {20, 20}, {20, 20}, {20, 20}},
        {{0, 0}, {40, 0}, {80, 0}, {120, 0}},
        {{0, 0}, {30, 80}, {60, -80}, {90, 0}, {120, 80}, {150, -80}, {180, 0}},
        {{0, 0}, {30, 80}, {60, -80}, {90, 0}, {500, 500}},
        {{10, 10}, {60, 10}},
    };
    const int widths[] = {0, 1, 2, 7, 40, 250};
    const double turns[] = {0, 30, 45, 90, 137, 211};
    const double zooms[] = {0.35, 1.0, 3.7};
    const TPenJoin joins[] = {pjRound, pjBevel, pjMiter};
    TMeasuringCanvas c(TSize{1600, 1000});
    int checked = 0;
    for (const auto& shape : shapes)
        for (int width : widths)
            for (double turn : turns)
                for (double zoom : zooms)
                    for (TPenJoin join : joins) {
                        MapAt(c, zoom, 37, -11);
                        c.Pen.Join = join;
                        auto b = Curve(shape, width);
                        b->Rotate(TFloatPoint(400, 300), turn);
                        b->MoveBy(TFloatPoint(500, 400));
                        TFloatRect exact, outer;
                        b->GetBounds(c, exact);
                        ASSERT_TRUE(b->GetOuterBounds(c, outer));
                        EXPECT_TRUE(Holds(outer, exact))
                            << "shape " << (&shape - shapes.data()) << " width " << width << " turn " << turn
                            << " zoom " << zoom << " join " << join;
                        // Loose enough to be safe, close enough to spare most
                        // measurements: round joins reach well under a
                        // hundred units beyond the control points here.
                        if (join == pjRound && width <= 7) {
                            const TFloatRect pts = PointListBounds(b->Points);
                            EXPECT_GT(outer.X1, pts.X1 - 100);
                            EXPECT_LT(outer.X2, pts.X2 + 100);
                        }
                        ++checked;
                    }
    EXPECT_EQ(checked, 9 * 6 * 6 * 3 * 3);
}

TEST_F(LineElementTest, CurveOffersNoOuterBoxWhereBoundsAreCheapOrPointsDamaged)
{
    TMeasuringCanvas c(TSize{800, 600});
    MapAt(c, 1, 0, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* What;
        std::vector<TFloatPoint> Points;
        int Start, End, ControlPointBounds;
    };
    const Case cases[] = {
        {"no points", {}, 0, 0, 0},
        {"arrow at the start", {{0, 0}, {10, 10}, {20, 0}, {30, 10}}, 1, 0, 0},
        {"arrow at the end", {{0, 0}, {10, 10}, {20, 0}, {30, 10}}, 0, 2, 0},
        {"control point bounds", {{0, 0}, {10, 10}, {20, 0}, {30, 10}}, 0, 0, 1},
        {"NaN", {{0, 0}, {nan, 10}, {20, 0}, {30, 10}}, 0, 0, 0},
        {"far beyond the device", {{0, 0}, {3e6f, 10}, {20, 0}, {30, 10}}, 0, 0, 0},
        {"beyond float precision", {{0, 0}, {10, 10}, {20, 0}, {1e30f, 10}}, 0, 0, 0},
    };
    for (const Case& k : cases) {
        auto b = Curve(k.Points, 2);
        b->StartStyle = k.Start;
        b->EndStyle = k.End;
        ControlPointBounds = k.ControlPointBounds;
        TFloatRect outer;
        EXPECT_FALSE(b->GetOuterBounds(c, outer)) << k.What;
    }
}

TEST_F(LineElementTest, UnionOfBoundsIsTheListOrderUnion)
{
    // Curves inside the others' box, curves reaching beyond it on each
    // side, a list of curves only, and a damaged element whose NaN makes
    // the plain union depend on the order.
    TMeasuringCanvas c(TSize{1600, 1000});
    MapAt(c, 0.35, 0, 0);
    auto wire = [](float X1, float Y1, float X2, float Y2) {
        auto w = std::make_unique<TPolyline>();
        w->Points.Add(TFloatPoint(X1, Y1));
        w->Points.Add(TFloatPoint(X2, Y2));
        return w;
    };
    auto dot = [](float X, float Y) {
        auto d = std::make_unique<TLPunkt>();
        d->Centre = TFloatPoint(X, Y);
        return d;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<TElementList> lists(4);
    lists[0].push_back(Curve({{100, 100}, {150, 50}, {200, 150}, {250, 100}}, 2));
    lists[0].push_back(wire(0, 0, 1000, 800));
    lists[0].push_back(Curve({{400, 400}, {450, 350}, {500, 450}, {550, 400}}, 5));
    for (const float x : {-3.0f, 1003.0f}) lists[1].push_back(Curve({{x, 300}, {x, 250}, {x, 350}, {x, 300}}, 40));
    lists[1].push_back(wire(0, 0, 1000, 800));
    lists[1].push_back(Curve({{500, -60}, {550, -300}, {600, 900}, {650, 860}}, 3));
    lists[2].push_back(Curve({{0, 0}, {50, -50}, {100, 50}, {150, 0}}, 2));
    lists[2].push_back(Curve({{30, 0}, {50, -10}, {100, 10}, {120, 0}}, 2));
    // A NaN only sticks when it comes first: behind the curve it is passed over.
    lists[3].push_back(Curve({{-100, 0}, {50, -50}, {100, 50}, {1500, 0}}, 2));
    lists[3].push_back(dot(nan, 5));
    lists[3].push_back(dot(700, nan));
    lists[3].push_back(wire(0, 0, 1000, 800));
    for (size_t k = 0; k < lists.size(); ++k) {
        TFloatRect plain(1, 2, 3, 4), got(1, 2, 3, 4);
        ASSERT_TRUE(PlainUnion(c, lists[k], plain));
        int count = 0;
        ASSERT_TRUE(UniteElementBounds(c, lists[k], [](const TElement&) { return true; }, got, count));
        EXPECT_TRUE(SameBits(plain, got)) << "list " << k;
        EXPECT_EQ(count, static_cast<int>(lists[k].size()));
    }
    // None accepted: the rectangle stays as it was.
    TFloatRect untouched(1, 2, 3, 4);
    int count = -1;
    EXPECT_FALSE(UniteElementBounds(c, lists[0], [](const TElement&) { return false; }, untouched, count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(untouched, TFloatRect(1, 2, 3, 4));
}

#ifdef TM_CHECKED
TEST_F(LineElementTest, AnOuterBoxThatMissesItsBoundsIsReported)
{
    // A curve claiming a box that leaves out its far end.
    struct TLyingCurve : TBezier {
        bool GetOuterBounds(TCanvas&, TFloatRect& R) override
        {
            R = TFloatRect(0, 0, 10, 10);
            return true;
        }
    };
    static std::string reported;
    reported.clear();
    void (*const saved)(const char*) = OuterBoundsMissed;
    OuterBoundsMissed = [](const char* M) { reported = M; };
    TMeasuringCanvas c(TSize{800, 600});
    MapAt(c, 1, 0, 0);
    TElementList l;
    auto w = std::make_unique<TPolyline>();
    w->Points.Add(TFloatPoint(-50, -50));
    w->Points.Add(TFloatPoint(500, 500));
    l.push_back(std::move(w));
    auto lying = std::make_unique<TLyingCurve>();
    for (const TFloatPoint& p : {TFloatPoint(0, 0), TFloatPoint(5, 5), TFloatPoint(9, 0), TFloatPoint(300, 300)})
        lying->Points.Add(p);
    l.push_back(std::move(lying));
    TFloatRect r;
    int count = 0;
    UniteElementBounds(c, l, [](const TElement&) { return true; }, r, count);
    OuterBoundsMissed = saved;
    EXPECT_EQ(reported, "GetOuterBounds of element type 12 does not hold its bounds.");
}
#endif
