/*
 * Pins down the smallest drawing element, the point list and the geometry and library-file helpers
 * with exact expected values. A TLPunkt goes through a TMemoryStream in both directions, so a
 * changed field order, width or padding shows up as a byte difference. The point-list tests
 * compare addresses as well as values, since callers hold on to pointers into the list. The
 * geometry tests use small cases that can be worked out by hand. Tests that depend on the global
 * drawing scale set it through a guard, so the value doesn't leak into the next test.
 */
#include "common/TestSupport.h"
#include "platform/Numerics.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/LibraryFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {
// Drawing scale for one test, restored afterwards.
struct ScaleGuard {
    // These initializers run before the constructor body, so they capture the old scale before it
    // is overwritten.
    double sx = DrawScaleX, sy = DrawScaleY;
    ScaleGuard(double s) { DrawScaleX = DrawScaleY = s; }
    ~ScaleGuard() { DrawScaleX = sx; DrawScaleY = sy; }
};
} // namespace

TEST(CommonRecord, JunctionDotByteForByte)
{
    TLPunkt dot;
    dot.Centre = TFloatPoint(10, 20);
    TMemoryStream s;
    dot.SaveToStream(s);
    // The common part is 2 + 4 + 4 + 4 + 4 + 4 + 1 = 23 bytes. Each one-byte style is followed by
    // three padding bytes, and the centre adds two 4-byte floats.
    const QByteArray expected = Bytes({1, 0}) + LE32(2) + LE32(0) + Bytes({0, 0, 0, 0}) + LE32(0) +
                                Bytes({0, 0, 0, 0}) + Bytes({0}) + LEFloat(10) + LEFloat(20);
    EXPECT_EQ(Hex(s.Data()), Hex(expected));
    EXPECT_EQ(s.Size(), 23 + 8);
}

TEST(CommonRecord, PaddingIsKeptAndSystemColoursReadAsBlack)
{
    // Both colours have the top bit set, which marks a system colour. The padding holds distinct
    // non-zero bytes so that losing or zeroing it would show.
    const QByteArray rec = Bytes({0, 1}) + LE32(5) + LE32(static_cast<std::int32_t>(0x80000008)) + Bytes({3}) +
                           Bytes({0xAA, 0xBB, 0xCC}) + LE32(static_cast<std::int32_t>(0x8000000F)) + Bytes({2}) +
                           Bytes({1, 2, 3}) + Bytes({1}) + LEFloat(1) + LEFloat(2);
    TMemoryStream in(rec);
    TLPunkt dot;
    dot.LoadFromStream(in);
    EXPECT_EQ(dot.LineColor, 0);
    EXPECT_EQ(dot.FillColor, 0);
    EXPECT_EQ(dot.LinePattern, 3);
    EXPECT_EQ(dot.FillStyle, 2);
    EXPECT_EQ(dot.Background, 1);
    TMemoryStream out;
    dot.SaveToStream(out);
    // Differs from the input in the two colours alone: they were turned into 0 on reading, so the
    // system values are not written back.
    const QByteArray back = Bytes({0, 1}) + LE32(5) + LE32(0) + Bytes({3}) + Bytes({0xAA, 0xBB, 0xCC}) + LE32(0) +
                            Bytes({2}) + Bytes({1, 2, 3}) + Bytes({1}) + LEFloat(1) + LEFloat(2);
    EXPECT_EQ(Hex(out.Data()), Hex(back));
}

TEST(CommonRecord, TruncatedRecordRaisesReadError)
{
    // Six bytes cover the two flags and the line width; the stream ends where the line colour
    // should start.
    TMemoryStream in(Bytes({0, 1}) + LE32(5));
    TLPunkt dot;
    EXPECT_THROW(dot.LoadFromStream(in), EReadError);
}

TEST(ElementBase, SetColorKeepsWhiteParts)
{
    TLPunkt e;
    e.LineColor = 0;
    e.FillColor = 0xFFFFFF;
    e.SetColor(0x0000FF);
    EXPECT_EQ(e.LineColor, 0x0000FF);
    EXPECT_EQ(e.FillColor, 0xFFFFFF);
}

// The editor keeps pointers to points while it drags them: a point stays
// where it is while others are added, inserted and deleted around it.
TEST(PointList, PointsStayInPlace)
{
    // Room for 3 is reserved but 40 points are added, so the list has to grow while the kept
    // pointers stay valid.
    TPointList l;
    l.Reserve(3);
    std::vector<TFloatPoint*> kept;
    for (int i = 0; i < 40; ++i) kept.push_back(l.Add(TFloatPoint(static_cast<float>(i), 0)));
    TFloatPoint* inserted = l.Insert(5, TFloatPoint(-1, -1));
    // The insertion at 5 moved later points up by one, so index 10 holds the point with X = 9.
    // That is why the loop below skips 9.
    l.Delete(10);   // the point added ninth
    l.Delete(0);
    TFloatPoint* reused = l.Add(TFloatPoint(99, 99));
    // 40 added + 1 inserted - 2 deleted + 1 added = 40. Deleting index 0 also moved the inserted
    // point from 5 to 4.
    ASSERT_EQ(l.Count(), 40);
    EXPECT_EQ(l.Ptr(4), inserted);
    EXPECT_EQ(*inserted, TFloatPoint(-1, -1));
    EXPECT_EQ(l.Last(), TFloatPoint(99, 99));
    EXPECT_EQ(l.Ptr(l.Count() - 1), reused);
    for (int i = 1; i < 40; ++i) {
        if (i == 9) continue;
        EXPECT_EQ(*kept[static_cast<size_t>(i)], TFloatPoint(static_cast<float>(i), 0)) << i;
        EXPECT_GE(l.IndexOf(kept[static_cast<size_t>(i)]), 0) << i;
    }
    EXPECT_EQ(reused, kept[0]);   // the place of the point deleted last

    l.Reverse();
    // Reversing changes the order but not the addresses: index 4 of 40 becomes 35 and still yields
    // the same pointer.
    EXPECT_EQ(l.Ptr(l.Count() - 1 - 4), inserted);
    l.Assign({TFloatPoint(3, 4), TFloatPoint(5, 6)});
    EXPECT_EQ(l.Values(), std::vector<TFloatPoint>({TFloatPoint(3, 4), TFloatPoint(5, 6)}));
    l.Clear();
    EXPECT_TRUE(l.Empty());
}

// A record's points are appended from its bytes at any alignment, into the
// places adding them one by one would take first: those of deleted points,
// then the list's own, then one block; the points already there stay put.
TEST(PointList, AppendFromRecordBytes)
{
    std::vector<TFloatPoint> pts;
    for (int i = 0; i < 40; ++i) pts.emplace_back(static_cast<float>(i) + 0.5f, static_cast<float>(-i));
    // The extra leading byte puts the floats at an odd offset, so Append can't rely on aligned
    // input. Each point takes 8 bytes, two floats.
    std::vector<char> bytes(1 + 8 * pts.size());
    std::memcpy(bytes.data() + 1, pts.data(), 8 * pts.size());
    // Tells whether a point lies inside the list object itself rather than in separately allocated
    // memory.
    auto inList = [](const TPointList& L, const TFloatPoint* P) {
        return reinterpret_cast<const char*>(P) >= reinterpret_cast<const char*>(&L) &&
               reinterpret_cast<const char*>(P) < reinterpret_cast<const char*>(&L + 1);
    };

    TPointList deleted;
    for (int i = 0; i < 6; ++i) deleted.Add(TFloatPoint(-1, static_cast<float>(i)));
    TFloatPoint* first = deleted.Ptr(0);
    TFloatPoint* gone1 = deleted.Ptr(1);
    TFloatPoint* gone4 = deleted.Ptr(4);
    // The higher index goes first, so that index 1 still means the same point afterwards. Four
    // points remain, and the appended ones start at index 4.
    deleted.Delete(4);
    deleted.Delete(1);
    deleted.Append(bytes.data() + 1, 40);
    ASSERT_EQ(deleted.Count(), 44);
    EXPECT_EQ(deleted.Ptr(0), first);
    EXPECT_EQ(deleted.Ptr(4), gone1);   // the place deleted last is taken first
    EXPECT_EQ(deleted.Ptr(5), gone4);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(deleted[4 + i], pts[static_cast<size_t>(i)]) << i;

    TPointList room;
    room.Add(TFloatPoint(7, 7));
    room.Append(bytes.data() + 1, 3);   // fits in the list itself
    // One point plus three fill the places inside the object, indexes 0 to 3. The other 37 start
    // at byte 1 + 24 and must lie next to each other at indexes 4 to 40.
    room.Append(bytes.data() + 1 + 8 * 3, 37);
    ASSERT_EQ(room.Count(), 41);
    EXPECT_TRUE(inList(room, room.Ptr(0)));
    EXPECT_TRUE(inList(room, room.Ptr(3)));
    EXPECT_FALSE(inList(room, room.Ptr(4)));
    for (int i = 0; i < 40; ++i) EXPECT_EQ(room[1 + i], pts[static_cast<size_t>(i)]) << i;
    for (int i = 5; i < 41; ++i) EXPECT_EQ(room.Ptr(i), room.Ptr(4) + (i - 4)) << i;   // one block
}

TEST(ElementBase, HooksAreSharedByTheirCopies)
{
    int calls = 0;
    TElementNotify hook = [&calls](TElement*) { ++calls; };
    std::vector<TElementNotify> copies(3, hook);
    for (const TElementNotify& h : copies) h(nullptr);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(copies[0]);

    const TElementNotify none;
    // A hook made from an empty std::function must itself count as empty, not as a set hook that
    // wraps nothing.
    const TElementNotify fromEmpty = std::function<void(TElement*)>();
    TElementNotify cleared = hook;
    cleared = nullptr;
    for (const TElementNotify* h : std::initializer_list<const TElementNotify*>{&none, &fromEmpty, &cleared}) {
        EXPECT_FALSE(*h);
        EXPECT_TRUE(*h == nullptr);
        EXPECT_THROW((*h)(nullptr), std::bad_function_call);
    }
}

TEST(Geometry, HitToleranceFollowsTheMapping)
{
    TRecordingCanvas c;
    EXPECT_EQ(HitTolerance(c, false), 3);
    EXPECT_EQ(HitTolerance(c, true), 21);
    c.SetMapMode(MM_ISOTROPIC);
    // 1000 world units on 200 pixels make 5 units per pixel. A length of 5 pixels becomes 25,
    // while the tolerance goes from 3 to 11, not to 15.
    c.SetWindowExtEx(1000, 1000);
    c.SetViewportExtEx(200, 200);
    EXPECT_EQ(HitTolerance(c, false), 11);
    EXPECT_EQ(DeviceToWorldLength(c, 5), 25);
}

TEST(Geometry, VectorAngleAndRotatePoint)
{
    // Angles are in radians from the positive X axis, with negative Y at Pi/2. Coinciding points
    // give 0.
    const TFloatPoint o(0, 0);
    const struct { TFloatPoint P; double A; } cases[] = {
        {{0, -10}, Pi / 2}, {{-10, 0}, Pi}, {{0, 10}, 3 * Pi / 2}, {{10, 0}, 0}, {{0, 0}, 0},
        {{10, -10}, Pi / 4}, {{-10, 10}, 5 * Pi / 4},
    };
    for (const auto& c : cases) EXPECT_NEAR(VectorAngle(o, c.P), c.A, 1e-12) << c.P.X << "," << c.P.Y;
    TFloatPoint r;
    // RotatePoint takes degrees and turns the other way from VectorAngle: +90 leads to positive Y,
    // which VectorAngle calls 3 * Pi / 2.
    RotatePoint(TFloatPoint(10, 0), o, r, 90);
    EXPECT_NEAR(r.X, 0, 1e-5);
    EXPECT_NEAR(r.Y, 10, 1e-5);
    RotatePoint(TFloatPoint(10, 0), o, r, -90);
    EXPECT_NEAR(r.Y, -10, 1e-5);
}

TEST(Geometry, TransformsOfPoints)
{
    TFloatPoint r;
    // Scaling works on the distance from the centre: 5 + 5 * 2 = 15 and 5 + 15 * 3 = 50.
    ScalePoint(TFloatPoint(10, 20), TFloatPoint(5, 5), r, 2, 3);
    EXPECT_EQ(r, TFloatPoint(15, 50));
    // Both shears use the original coordinates: X = 10 + 20 * 0.5 = 20 and Y = 20 + 10 * 0.25 =
    // 22.5. Using the new X for Y would give 25.
    ShearPoint(TFloatPoint(10, 20), TFloatPoint(0, 0), r, 0.5, 0.25);
    EXPECT_EQ(r, TFloatPoint(20, 22.5f));
    // Mirroring gives twice the axis minus the coordinate: 2 * 4 - 10 = -2, and below 2 * 15 - 20
    // = 10.
    MirrorPointH(TFloatPoint(10, 20), TFloatPoint(4, 0), r);
    EXPECT_EQ(r, TFloatPoint(-2, 20));
    MirrorPointV(TFloatPoint(10, 20), TFloatPoint(0, 15), r);
    EXPECT_EQ(r, TFloatPoint(10, 10));
    EXPECT_TRUE(SameFloatPoint(TFloatPoint(10, 10), TFloatPoint(10.5f, 9.6f)));
    EXPECT_FALSE(SameFloatPoint(TFloatPoint(10, 10), TFloatPoint(11, 10)));
}

TEST(Geometry, ScaleWidthRoundsHalfToEven)
{
    {
        // 2 * 0.25 = 0.5 goes to 0, where rounding half up would give 1. Below, 1.5 goes to the
        // even 2.
        ScaleGuard g(0.25);
        EXPECT_EQ(ScaleWidth(2), 0);
    }
    ScaleGuard g(0.75);
    EXPECT_EQ(ScaleWidth(2), 2);
    EXPECT_EQ(ScaleWidth(1), 1);
}

TEST(Geometry, NearFloatPointNeedsADrawingScale)
{
    {
        ScaleGuard g(0);
        // At scale 0 even identical points don't count as near.
        EXPECT_FALSE(NearFloatPoint(TFloatPoint(0, 0), TFloatPoint(0, 0)));
    }
    ScaleGuard g(0.2);   // 10 pixels are 50 world units
    // The axes are tested separately: (49, 49) is about 69 units away and still near. The limit of
    // 50 itself is outside.
    EXPECT_TRUE(NearFloatPoint(TFloatPoint(0, 0), TFloatPoint(49, 49)));
    EXPECT_FALSE(NearFloatPoint(TFloatPoint(0, 0), TFloatPoint(50, 0)));
}

TEST(Geometry, IntersectSegmentsIncludingLargeCoordinates)
{
    TPoint p;
    EXPECT_TRUE(IntersectSegments(TPoint(0, 0), TPoint(10, 10), TPoint(0, 10), TPoint(10, 0), p));
    EXPECT_EQ(p, TPoint(5, 5));
    EXPECT_FALSE(IntersectSegments(TPoint(0, 0), TPoint(10, 0), TPoint(0, 5), TPoint(10, 5), p));   // parallel
    // A failed call resets the result to (0, 0) instead of leaving the (5, 5) from before.
    EXPECT_EQ(p, TPoint(0, 0));
    EXPECT_FALSE(IntersectSegments(TPoint(0, 0), TPoint(10, 10), TPoint(20, 0), TPoint(30, 10), p));
    // Ten times the world scale of a circle of 200 mm radius: products
    // beyond 32 bits.
    EXPECT_TRUE(IntersectSegments(TPoint(20000, 20000), TPoint(1020000, 20000), TPoint(40000, -100000),
                                  TPoint(40000, 120000), p));
    EXPECT_EQ(p, TPoint(40000, 20000));
    // Points of damaged elements anywhere in the integer range: no
    // crossing, and no overflow on the way.
    EXPECT_FALSE(IntersectSegments(TPoint(INT32_MIN, 0), TPoint(INT32_MAX, 0), TPoint(0, INT32_MIN),
                                   TPoint(0, INT32_MAX), p));
    // Up to 2^30 the crossing is exact.
    EXPECT_TRUE(IntersectSegments(TPoint(-(1 << 30), 0), TPoint(1 << 30, 2), TPoint(1 << 30, 0),
                                  TPoint(-(1 << 30), 2), p));
    // The point is the middle of both segments, each rising by 2 over a width of 2^31.
    EXPECT_EQ(p, TPoint(0, 1));
}

TEST(LibraryFiles, NewNameSkipsExistingFilesInAnyCase)
{
    QTemporaryDir dir;
    for (const char* n : {"LIB1.LIB", "lib3.lib"}) {
        QFile f(dir.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(NewLibraryFileName(dir.path()), dir.path() + "/LIB2.LIB");
    QFile f(dir.filePath("LIB2.LIB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // LIB2 now exists and lib3.lib blocks LIB3 despite its lower case, so 4 is the first free
    // number. A trailing slash in the directory is not doubled.
    EXPECT_EQ(NewLibraryFileName(dir.path() + "/"), dir.path() + "/LIB4.LIB");
}

TEST(LibraryFiles, ReadLibraryNameTakesTheFirstSheetName)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("LIB1.LIB");
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray header = Bytes({10}) + QByteArray("TAVLO62   ") + LE32(0) + LE32(0);
    // The name is a length byte and a fixed field of 30 bytes, zero-filled after the 7 in use. The
    // last character is a single byte above 127, which must come back unchanged.
    QByteArray sheet = Bytes({7}) + QByteArray("Dioden\xE4") + QByteArray(30 - 7, '\0');
    f.write(header + sheet + QByteArray("rest"));
    // Closing flushes the buffered bytes before the file is opened again by name.
    f.close();
    EXPECT_EQ(ReadLibraryName(name), "Dioden\xE4");
    EXPECT_THROW(ReadLibraryName(dir.filePath("missing.lib")), EReadError);
}
