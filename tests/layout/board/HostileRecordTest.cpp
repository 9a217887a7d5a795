// A damaged or hostile file can hold any number in any field. Every object
// read from such a record draws, hit-tests, gives its region and bounds,
// turns, copies and goes into the index without a sanitizer report and
// without any one call taking a second.
#include "BoardTestSupport.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>

namespace {

struct TKindBase {
    const char* Name;
    std::function<std::unique_ptr<TObjekt>()> Make;
};

std::vector<TKindBase> KindBases()
{
    return {
        {"line", [] {
             auto o = std::make_unique<TObjekt>();
             o->Kind = okLine;
             o->X2 = 500;
             o->Width = 30;
             o->Layer = 1;
             return o;
         }},
        {"pad", [] { return MakePad(TPoint(100, -100), 80, 40, 1, pfOblongH); }},
        {"font text", [] {
             auto o = std::make_unique<TObjekt>();
             o->Kind = okFontText;
             o->X2 = 300;
             o->Y2 = -100;
             o->Width = -40;
             o->Layer = 2;
             o->Text = "Abc";
             return o;
         }},
        {"area", [] { return MakeArea({{0, 0}, {400, 0}, {200, -300}}, 20); }},
        {"ring", [] { return MakeRing(TPoint(0, 0), 200, 100, 30, 300, true); }},
        {"track", [] { return MakeTrack({{0, 0}, {300, -200}, {600, -200}}, 40); }},
        {"layout text", [] {
             auto o = std::make_unique<TObjekt>();
             InitLineText(*o, TPoint(0, 0), "A", 200, 1, 1, 0, 2, false, false);
             o->Children.push_back(MakeTrack({{0, 0}, {100, 200}, {200, 0}}, 20, 2));
             return o;
         }},
        {"smd pad", [] { return MakeSmd(TPoint(50, 50), 120, 60); }},
    };
}

QByteArray StoredRecord(const TObjekt& O)
{
    TMemoryStream s;
    ObjektWriteFileRecord(s, O);
    return s.Data();
}

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs F, failing when it takes three seconds or more of this thread's
// time (the processor time, so that a busy machine does not fail the test).
// What this catches is a hang or a scan over the whole coordinate range;
// the slowest bounded case (a ring region of the largest radius under the
// sanitizers, on a machine whose caches other work shares) comes near one
// second.
void Timed(const std::string& What, const std::function<void()>& F)
{
    const double start = ThreadSeconds();
    F();
    EXPECT_LT(ThreadSeconds() - start, 3.0) << What;
}

// Everything the editor does with an object of a board.
void Exercise(TLayoutDocument& Doc, TObjekt& O, const std::string& What, bool TinyScale = false)
{
    QImage img(48, 48, QImage::Format_RGB32);
    img.fill(0);
    Timed(What + ", drawing", [&] {
        TPainterCanvas c(&img);
        Doc.SetViewMapping(c);
        Doc.ObjektDraw(O, c, 1);
        Doc.ObjektDrawFreistanz(O, c, 3);
        Doc.ObjektDrawColor(O, c, clBlack, true);
        c.Pen.Mode = pmNotXor;
        Doc.ObjektDraw(O, c, 1);
    });
    TRecordingCanvas screen(TSize{48, 48});
    Doc.SetViewMapping(screen);
    for (const TPoint p : {TPoint(O.X, O.Y), TPoint(0, 0), TPoint(INT_MAX, INT_MIN)}) {
        Timed(What + ", hit tests", [&] {
            ObjektHitTest(O, p, nullptr, 0.1);
            ObjektHitTest(O, p, &screen, 0.1);
            if (TinyScale) ObjektHitTest(O, p, nullptr, 1e-9);   // a tolerance over the whole plane
            ObjektHitNode(O, p, 0.1);
        });
    }
    Timed(What + ", regions and bounds", [&] {
        ObjektRegion(O, nullptr).Bounds();
        ObjektRegion(O, &screen).Bounds();
        ObjektBounds(O);
        if (O.Kind == okRing) RingBounds(O);
        TLineData l;
        ObjektGetLineData(O, l);
    });
    Timed(What + ", transforms", [&] {
        auto copy = CopyObjekt(O);
        ObjektMove(*copy, INT_MAX, INT_MIN);
        ObjektRotate90(*copy, TPoint(INT_MIN, INT_MAX));
        ObjektMirrorX(*copy, TPoint(INT_MAX, 0));
        ObjektMirrorY(*copy, TPoint(0, INT_MIN));
        RingAnglePoint(*copy, copy->Angle);
        RingMidPoint(*copy, copy->Width);
    });
}

} // namespace

TEST(HostileRecords, AnyNumberInAnySlotOfEveryKind)
{
    const std::int32_t values[] = {INT_MAX, INT_MIN};
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    int invalidated = 0;
    doc.PaintSurface.InvalidateRect = [&invalidated](const TRect&) { ++invalidated; };
    // Where each field starts (the numbers, the bytes, the ignored pointer
    // slots, the reserved bytes): four bytes written there reach it and
    // whatever follows.
    const int fieldStarts[] = {0, 1, 5, 9, 13, 17, 21, 22, 23, 24, 28, 30, 31, 35, 39, 40, 41, 45, 49, 53, 54, 55, 56, 57, 71};
    for (const TKindBase& base : KindBases()) {
        const QByteArray stored = StoredRecord(*base.Make());
        for (const int at : fieldStarts)
            for (const std::int32_t v : values) {
                QByteArray bytes = stored;
                std::memcpy(bytes.data() + at, &v, 4);
                auto o = base.Make();
                TMemoryStream s(bytes);
                ObjektReadFileRecord(s, *o);
                const std::string what = std::string(base.Name) + ", " + std::to_string(v) + " at byte " + std::to_string(at);
                Exercise(doc, *o, what, at == 9);
                doc.Objekte->push_back(std::move(o));
                doc.InvalidateObjekt(static_cast<int>(doc.Objekte->size()) - 1, *doc.Objekte);
            }
    }
    // The whole board of them: found, selected, snapshot and restored.
    std::vector<int> found;
    Timed("index", [&] {
        doc.ObjekteAt(TPoint(0, 0), found);
        doc.ObjekteIn(TRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), found);
    });
    EXPECT_EQ(found.size(), doc.Objekte->size());
    Timed("undo", [&] {
        doc.SaveUndo();
        doc.SelectObjekt(3, true);
        ASSERT_TRUE(doc.Undo());
        ASSERT_TRUE(doc.Redo());
    });
    EXPECT_GT(invalidated, 0);
}

TEST(HostileRecords, OldRecordsAndBoardNumbers)
{
    // The old records carry the same fields in other places.
    TLayoutDocument doc;
    AddCurrentBoard(doc);
    for (const int kind : {okLine, okPad, okFontText, okArea, okRing, okTrack, okSmdPad})
        for (const int at : {1, 5, 9, 13, 17, 21, 44, 47, 56, 57})
            for (const std::int32_t v : {INT_MAX, INT_MIN}) {
                QByteArray v3(ObjektV3Size, '\0');
                v3[0] = static_cast<char>(kind);
                v3[22] = 1;
                std::memcpy(v3.data() + at, &v, 4);
                TMemoryStream s(v3);
                TObjekt o;
                ObjektReadV3(s, o);
                if (o.Kind == okArea || o.Kind == okTrack) o.Points = {{0, 0}, {o.X, o.Y}};
                Exercise(doc, o, "old record of kind " + std::to_string(kind) + " at byte " + std::to_string(at));
            }
    // A board record's zoom from a file may be anything the double holds.
    const double zooms[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max(),
                            std::numeric_limits<float>::max(), 0.0, -0.1, 1e-300};
    auto pad = MakePad(TPoint(100, -100));
    for (const double z : zooms) {
        doc.Zoom = z;
        Exercise(doc, *pad, "zoom " + std::to_string(z));
    }
}
