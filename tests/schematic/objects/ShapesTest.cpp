/*
 * Checks geometry, drawing and stored records of the ellipse or arc TKreis, the rectangle
 * TRechteck and the dot TLPunkt. A typical test gives a shape its rectangle, alters a handle or
 * angle, calls RecalcGeometry so that dependent values follow, and compares points, recorded
 * drawing calls or pixels. Record tests go through a memory stream and build older layouts by hand
 * after switching the global SchematicFileVersion. Y grows downwards, so the top of a shape has
 * the smaller Y.
 */
#include "common/TestSupport.h"
#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/Kreis.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Rechteck.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {
// The member initializer reads the global before the constructor body overwrites it. The
// destructor puts the value back even when an ASSERT or an exception leaves the test early.
struct VersionGuard {
    int v = SchematicFileVersion;
    explicit VersionGuard(int n) { SchematicFileVersion = n; }
    ~VersionGuard() { SchematicFileVersion = v; }
};

// A canvas mapped like a sheet editor at the given zoom (one logical unit
// per world unit).
void SheetMapping(TCanvas& C, double Zoom)
{
    C.SetMapMode(MM_ISOTROPIC);
    C.SetWindowExtEx(1000, 1000);
    C.SetViewportExtEx(Round(1000 * Zoom), Round(1000 * Zoom));
    DrawScaleX = DrawScaleY = Zoom;
    DrawOriginX = DrawOriginY = 0;
}

void ExpectNear(const TFloatPoint& P, float X, float Y, float Eps = 1e-3f)
{
    EXPECT_NEAR(P.X, X, Eps);
    EXPECT_NEAR(P.Y, Y, Eps);
}
} // namespace

TEST(Kreis, SetRectBuildsTheInscribedEllipse)
{
    TKreis k;
    k.SetRect(TFloatRect(0, 0, 100, 50));
    // The points start at the right and run counter-clockwise on the screen, a 32nd of a turn
    // apart, so index 8 is a quarter turn. ASSERT stops the test before the indexing below could
    // go out of range.
    ASSERT_EQ(k.Points.Count(), 32);
    ExpectNear(k.Points[0], 100, 25);
    ExpectNear(k.Points[8], 50, 0);     // top
    ExpectNear(k.Points[16], 0, 25);    // left
    ExpectNear(k.Points[24], 50, 50);   // bottom
    ExpectNear(k.Centre, 50, 25);
    // Equal angles stand for the whole ellipse, not for an empty arc.
    EXPECT_EQ(k.StartAngle, 0);
    EXPECT_EQ(k.EndAngle, 0);
    EXPECT_TRUE(k.IsClosed());
    TPointPtrList conn;
    k.GetConnectionPoints(conn);
    ASSERT_EQ(conn.size(), 2u);
    ExpectNear(*conn[0], 100, 25);
    EXPECT_EQ(*conn[0], *conn[1]);

    TKreis empty;
    empty.SetRect(TFloatRect(0, 0, 0, 100));
    EXPECT_EQ(empty.Points.Count(), 0);
}

TEST(Kreis, MovingTheEndHandleMakesAnArc)
{
    TKreis k;
    k.SetRect(TFloatRect(0, 0, 100, 100));
    TPointPtrList handles;
    k.GetPoints(handles);
    // The list holds pointers into the shape, so writing through the second one moves the arc's
    // end itself. RecalcGeometry then derives the angle: (50, 0) lies straight above the centre
    // (50, 50), which gives Pi / 2.
    ASSERT_EQ(handles.size(), 2u);
    *handles[1] = TFloatPoint(50, 0);   // a quarter turn counter-clockwise on the screen
    k.RecalcGeometry();
    EXPECT_NEAR(k.EndAngle, Pi / 2, 1e-6);
    EXPECT_FALSE(k.IsClosed());
    const auto pts = k.ArcControlPoints();
    ExpectNear(pts.front(), 100, 50, 0.15f);
    ExpectNear(pts.back(), 50, 0, 0.15f);
    TRecordingCanvas c;
    TFloatRect b;
    k.GetBounds(c, b);
    // The bounds follow the drawn quarter, X 50 to 100 and Y 0 to 50, not the full ellipse.
    EXPECT_NEAR(b.X1, 50, 0.2);
    EXPECT_NEAR(b.Y2, 50, 0.2);
    // A span below 0.05 radians is still the whole ellipse.
    k.EndAngle = 0.04f;
    EXPECT_TRUE(k.IsClosed());
}

TEST(Kreis, MirroringKeepsTheDrawnPartMirrored)
{
    TKreis k;
    k.SetRect(TFloatRect(0, 0, 100, 100));
    k.ArcEnd = TFloatPoint(50, 0);
    k.RecalcGeometry();   // quarter arc from the right to the top
    // Mirroring turns an angle a into Pi - a, so 0 becomes Pi and Pi / 2 stays. Start and end must
    // also swap, or the counter-clockwise sweep would cover the other three quarters.
    k.MirrorH(TFloatPoint(50, 50));
    // Now from the top to the left.
    EXPECT_NEAR(k.StartAngle, Pi / 2, 1e-5);
    EXPECT_NEAR(k.EndAngle, Pi, 1e-5);
    const auto pts = k.ArcControlPoints();
    ExpectNear(pts.front(), 50, 0, 0.15f);
    ExpectNear(pts.back(), 0, 50, 0.15f);
}

TEST(Kreis, CurveIsSevenPointsPerPiece)
{
    std::vector<TFloatPoint> tri = {{0, 0}, {10, 0}, {0, 10}};
    // Closed, three points make three pieces, 3 * 7 = 21. Open, the piece back to the start is
    // missing, and the curve begins and ends exactly on the outer given points.
    EXPECT_EQ(TKreis::BuildCurve(tri, true).size(), 21u);
    EXPECT_EQ(TKreis::BuildCurve(tri, false).size(), 9u);
    const auto open = TKreis::BuildCurve(tri, false);
    EXPECT_EQ(open.front(), TPoint(0, 0));
    EXPECT_EQ(open.back(), TPoint(0, 10));
}

TEST(Kreis, RecordRoundTripAndOldLayout)
{
    TKreis k;
    k.SetRect(TFloatRect(10, 20, 110, 70));
    k.ArcEnd = k.Points[8];
    k.RecalcGeometry();
    TMemoryStream s;
    k.SaveToStream(s);
    EXPECT_EQ(s.Size(), 23 + 4 + 32 * 8 + 8 + 4 + 4);
    s.SetPosition(23);
    // The count field holds the highest index, 31 for 32 points, so a reader has to add one.
    EXPECT_EQ(s.ReadInt32(), 31);
    s.SetPosition(0);
    TKreis back;
    back.LoadFromStream(s);
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_EQ(back.Points.Values(), k.Points.Values());
    EXPECT_EQ(back.EndAngle, k.EndAngle);
    ExpectNear(back.ArcEnd, k.Points[8].X, k.Points[8].Y, 0.2f);

    VersionGuard v(59);
    TMemoryStream old;
    TKreis tmp;
    tmp.WriteCommon(old);
    for (float f : {10.4f, 20.6f, 110.0f, 70.0f}) old.WriteSingle(f);
    old.WriteSingle(0);
    old.WriteSingle(0);
    old.WriteInt32(12345);   // the next record starts here
    old.SetPosition(0);
    TKreis o;
    o.LoadFromStream(old);
    // Finding the marker intact proves that the old layout consumed exactly its own fields.
    EXPECT_EQ(old.ReadInt32(), 12345);
    ASSERT_EQ(o.Points.Count(), 32);
    ExpectNear(o.Centre, 60, 45.5f);   // rectangle rounded to (10, 21, 110, 70)
}

TEST(Kreis, HostilePointCountIsADamagedRecord)
{
    TMemoryStream s;
    TKreis k;
    k.WriteCommon(s);
    // This many points would need 800 MB at 8 bytes apiece, while the stream ends right after the
    // count.
    s.WriteInt32(100000000);
    s.SetPosition(0);
    EXPECT_THROW(k.LoadFromStream(s), EReadError);
}

TEST(Kreis, RegionFollowsTheCurve)
{
    TRecordingCanvas c;
    SheetMapping(c, 1.0);
    TKreis k;
    k.SetRect(TFloatRect(0, 0, 200, 200));
    EXPECT_TRUE(k.HitTest(c, 200, 100));
    EXPECT_FALSE(k.HitTest(c, 100, 100));   // not filled
    k.NoFill = 0;
    EXPECT_TRUE(k.HitTest(c, 100, 100));
    EXPECT_FALSE(k.HitTest(c, 215, 100));
}

TEST(Rechteck, RoundingStartsAtThreeUnits)
{
    TRechteck r;
    r.SetRect(TFloatRect(0, 0, 100, 50));
    // The limit is inclusive: 2.9 still gives one polygon and square caps, 3.0 a round pen and one
    // Bezier call per corner.
    r.R = 2.9f;
    EXPECT_EQ(r.CreateOutlinePen(0, 1, psSolid).EndCap, pecSquare);
    TRecordingCanvas c;
    r.BuildPath(c, 0, 0, 1, 1, false);
    EXPECT_EQ(c.CallsOf(TDrawOp::Polygon).size(), 1u);
    EXPECT_TRUE(c.CallsOf(TDrawOp::PolyBezierTo).empty());
    r.R = 3.0f;
    const TPen pen = r.CreateOutlinePen(0, 1, psSolid);
    EXPECT_EQ(pen.EndCap, pecRound);
    EXPECT_EQ(pen.Join, pjRound);
    c.Clear();
    r.BuildPath(c, 0, 0, 1, 1, false);
    EXPECT_EQ(c.CallsOf(TDrawOp::PolyBezierTo).size(), 4u);
    EXPECT_EQ(r.CreateOutlinePen(0, 1, psClear).Style, psClear);
}

TEST(Rechteck, RoundingHandleIsClampedToTheShorterSide)
{
    TRechteck r;
    r.SetRect(TFloatRect(0, 0, 100, 50));
    r.RoundingPoint = TFloatPoint(0, 10);
    r.RecalcGeometry();
    // R is twice the handle's distance from corner 0, so 10 gives 20. A distance of 500 is cut to
    // the shorter side, 50, and the handle is pulled back to half of that.
    EXPECT_NEAR(r.R, 20, 1e-4);
    r.RoundingPoint = TFloatPoint(0, 500);   // beyond the shorter side
    r.RecalcGeometry();
    EXPECT_NEAR(r.R, 50, 1e-4);
    ExpectNear(r.RoundingPoint, 0, 25);
    r.RoundingPoint = TFloatPoint(0, -30);   // outside the corner
    r.RecalcGeometry();
    EXPECT_EQ(r.R, 0);
}

TEST(Rechteck, RecordByteForByteAndOldLayout)
{
    TRechteck r;
    r.SetRect(TFloatRect(1, 2, 3, 4));
    r.RecalcGeometry();
    TMemoryStream s;
    r.SaveToStream(s);
    // The 23 common bytes come from the output itself, so the comparison covers what follows them:
    // four corners, then the rounding point, which coincides with corner 0 while R is 0.
    QByteArray expected = s.Data().left(23);
    for (float f : {1.f, 2.f, 3.f, 2.f, 3.f, 4.f, 1.f, 4.f, 1.f, 2.f}) expected += LEFloat(f);
    EXPECT_EQ(Hex(s.Data()), Hex(expected));

    VersionGuard v(55);
    TMemoryStream old;
    r.WriteCommon(old);
    for (float f : {100.4f, 60.0f, 0.0f, 0.0f, 10.0f}) old.WriteSingle(f);
    old.SetPosition(0);
    TRechteck o;
    o.LoadFromStream(old);
    EXPECT_EQ(old.Remaining(), 0);
    EXPECT_EQ(o.Corners[0], TFloatPoint(0, 0));
    EXPECT_EQ(o.Corners[2], TFloatPoint(100, 60));
    EXPECT_EQ(o.R, 10);
    ExpectNear(o.RoundingPoint, 0, 5);
}

TEST(Rechteck, TransformsMoveCornersAndRoundingPoint)
{
    TRechteck r;
    r.SetRect(TFloatRect(0, 0, 100, 50));
    r.Rotate(TFloatPoint(0, 0), Pi / 2);
    // A positive angle turns clockwise on the screen, unlike the arc angles of TKreis: (100, 0)
    // goes to (0, 100).
    ExpectNear(r.Corners[1], 0, 100);
    r.MoveBy(TFloatPoint(5, 5));
    ExpectNear(r.Corners[0], 5, 5);
    TFloatPoint ref;
    r.GetRefPoint(ref);
    EXPECT_EQ(ref, r.Corners[0]);
}

TEST(LPunkt, KeepsItsRadiusWhenScaled)
{
    TLPunkt d;
    d.Centre = TFloatPoint(10, 10);
    d.Scale(TFloatPoint(0, 0), 3, 3);
    EXPECT_EQ(d.Radius, 6);
    EXPECT_EQ(d.Centre, TFloatPoint(30, 30));
    TRecordingCanvas c;
    TFloatRect b;
    d.GetBounds(c, b);
    EXPECT_EQ(b, TFloatRect(24, 24, 36, 36));
}

TEST(LPunkt, DrawsAFilledDotInDeviceUnits)
{
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TPainterCanvas c(&img);
        SheetMapping(c, 1.0);
        // The mapping stays at zoom 1 while the globals say 2, which shows that the dot scales by
        // the globals: centre 10 becomes pixel 20, radius 6 becomes 12.
        DrawScaleX = DrawScaleY = 2;
        TLPunkt d;
        d.Centre = TFloatPoint(10, 10);
        int drawn = 0;
        d.OnAfterDraw = [&](TElement* s) {
            EXPECT_EQ(s, nullptr);
            ++drawn;
        };
        d.Draw(c);
        EXPECT_EQ(drawn, 1);
        // Draw leaves the canvas in device units, so drawing in logical units afterwards needs the
        // mapping set again.
        EXPECT_EQ(c.GetMapMode(), MM_TEXT);
    }
    EXPECT_EQ(img.pixelColor(20, 20), QColor(Qt::black));
    // Radius 12 pixels: rows 8 to 31.
    EXPECT_EQ(img.pixelColor(20, 8), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(20, 31), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(20, 33), QColor(Qt::white));
}
