// Records from a damaged file or a pasted stream may hold any value in any
// field. One record of each element kind gets INT_MAX, INT_MIN, FLT_MAX,
// -FLT_MAX, NaN and both infinities written into every 4-byte slot in
// turn; what reads is drawn, hit-tested and asked for its regions and
// bounds. Nothing may trip the sanitizers, and no call may take a second
// of processor time.
#include "TextTestSupport.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/ElementList.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/Kreis.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Linie.h"
#include "schematic/objects/PixelBitmap.h"
#include "schematic/objects/Polygon.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/TextRect.h"

#include <QImage>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <tuple>

namespace {

void SetPoints(TPointList& L, std::initializer_list<TFloatPoint> Pts)
{
    L.Clear();
    for (const TFloatPoint& p : Pts) L.Add(p);
}

// A representative element of type Code, with the optional parts of its
// record present (arcs, rounding, line ends, patterns, children, labels,
// lines of text, a picture).
std::unique_ptr<TElement> Sample(Byte Code)
{
    switch (Code) {
    case etLinie: {
        auto l = std::make_unique<TLinie>();
        l->P1 = TFloatPoint(10, 20);
        l->P2 = TFloatPoint(150, 60);
        return l;
    }
    case etKreis: {
        auto k = std::make_unique<TKreis>();
        k->SetRect(TFloatRect(20, 20, 120, 80));
        k->NoFill = 0;
        return k;
    }
    case etRechteck: {
        auto r = std::make_unique<TRechteck>();
        r->SetRect(TFloatRect(10, 10, 150, 90));
        r->R = 20;
        r->NoFill = 0;
        r->FillStyle = 4;
        return r;
    }
    case etText: {
        auto t = std::make_unique<TText>();
        t->SetText("Page <PAGENO>");
        t->DisplayText = "Page 7";
        t->LinkTarget = "A";
        t->SetPosition(TFloatPoint(20, 40));
        return t;
    }
    case etPolyline: {
        auto p = std::make_unique<TPolyline>();
        SetPoints(p->Points, {{10, 10}, {100, 10}, {100, 80}});
        p->StartStyle = 1;
        p->EndStyle = 3;
        p->PfeilGroesse = 2;
        p->LinePattern = 3;
        p->Zweifarbig = 1;
        return p;
    }
    case etPolygon: {
        auto p = std::make_unique<TPolygon>();
        SetPoints(p->Points, {{10, 10}, {120, 20}, {60, 90}});
        p->NoFill = 0;
        return p;
    }
    case etGruppe: {
        auto g = std::make_unique<TGruppe>();
        auto r = std::make_unique<TRechteck>();
        r->SetRect(TFloatRect(10, 10, 60, 40));
        g->Children.push_back(std::move(r));
        auto d = std::make_unique<TLPunkt>();
        d->Centre = TFloatPoint(80, 50);
        g->Children.push_back(std::move(d));
        return g;
    }
    case etBauteil: {
        auto b = std::make_unique<TBauteil>();
        auto p = std::make_unique<TPolyline>();
        SetPoints(p->Points, {{30, 20}, {30, 90}});
        b->Symbol->Children.push_back(std::move(p));
        auto pin = std::make_unique<TKontakt>();
        pin->PinName = "1";
        b->Symbol->Children.push_back(std::move(pin));
        b->AutoNumber = 1;
        b->Prefix = "R";
        b->SetNumber(3);
        b->ValueLabel->SetText("10k");
        return b;
    }
    case etLPunkt: {
        auto d = std::make_unique<TLPunkt>();
        d->Centre = TFloatPoint(50, 50);
        return d;
    }
    case etPixelBitmap: {
        auto pic = std::make_unique<TPixelBitmap>();
        pic->Bitmap = QImage(2, 2, QImage::Format_RGB32);
        pic->Bitmap.fill(Qt::red);
        pic->SetRect(TFloatRect(20, 20, 100, 80));
        return pic;
    }
    case etTextRect: {
        auto tr = std::make_unique<TTextRect>();
        tr->SetRect(TFloatRect(10, 10, 200, 120));
        tr->Lines = {"one", "two"};
        return tr;
    }
    case etKontakt: {
        auto k = std::make_unique<TKontakt>();
        k->PinName = "A";
        return k;
    }
    case etBezier: {
        auto b = std::make_unique<TBezier>();
        SetPoints(b->Points, {{10, 10}, {50, 80}, {90, 80}, {130, 10}, {150, 0}, {160, 40}, {170, 60}});
        b->EndStyle = 2;
        return b;
    }
    }
    return nullptr;
}

std::uint32_t Bits(float F)
{
    std::uint32_t u;
    std::memcpy(&u, &F, 4);
    return u;
}

// Each kind's record is covered in four interleaved parts (slots at
// offsets 4k, 4k + 1, ...), so that no single test runs long.
constexpr int kParts = 4;

class HostileValues : public TextFixture, public ::testing::WithParamInterface<std::tuple<int, int>> {};

} // namespace

TEST_P(HostileValues, EverySlotOfARecord)
{
    const Byte code = static_cast<Byte>(std::get<0>(GetParam()));
    const int part = std::get<1>(GetParam());
    TElementList one;
    one.push_back(Sample(code));
    TMemoryStream out;
    WriteElementList(out, one);
    const QByteArray bytes = out.Data();

    const std::uint32_t values[] = {
        static_cast<std::uint32_t>(INT32_MAX),
        static_cast<std::uint32_t>(INT32_MIN),
        Bits(FLT_MAX),
        Bits(-FLT_MAX),
        Bits(std::numeric_limits<float>::quiet_NaN()),
        Bits(std::numeric_limits<float>::infinity()),
        Bits(-std::numeric_limits<float>::infinity()),
    };

    // A small view at zoom 1, as a sheet editor prepares it.
    QImage img(240, 160, QImage::Format_RGB32);
    TPainterCanvas c(&img);
    auto prepare = [&c] {
        c.SetMapMode(MM_ISOTROPIC);
        c.SetWindowExtEx(1000, 1000);
        c.SetViewportExtEx(1000, 1000);
        c.SetWindowOrgEx(0, 0);
        c.SetViewportOrgEx(0, 0);
    };
    const TElementNotify afterDraw = [&](TElement*) { prepare(); };

    qint64 slowest = 0;
    std::string slowestAt;
    // The processor time of this thread: what a call costs, whatever else
    // the machine is busy with.
    auto cpuMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<qint64>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    };
    auto timed = [&](const char* What, qsizetype At, const std::function<void()>& F) {
        const qint64 start = cpuMs();
        F();
        const qint64 ms = cpuMs() - start;
        if (ms > slowest) {
            slowest = ms;
            slowestAt = std::string(What) + " at " + std::to_string(At);
        }
    };

    int read = 0;
    // The list count (bytes 0 to 3) and the type byte stay as written.
    for (qsizetype at = 5 + part; at + 4 <= bytes.size(); at += kParts) {
        for (const std::uint32_t v : values) {
            QByteArray b = bytes;
            std::memcpy(b.data() + at, &v, 4);
            TMemoryStream s(b);
            TElementList got;
            try {
                ReadElementList(s, got, {}, afterDraw);
            } catch (const EReadError&) {
                continue;
            }
            ++read;
            for (auto& e : got) {
                img.fill(Qt::white);
                prepare();
                timed("Draw", at, [&] { e->Draw(c); });
                prepare();
                // The hit test takes the narrow region.
                timed("HitTest", at, [&] { e->HitTest(c, 50, 50); });
                timed("GetRegion wide", at, [&] { e->GetRegion(c, true); });
                TFloatRect box;
                timed("GetBounds", at, [&] { e->GetBounds(c, box); });
                // Where an element offers an outer box, it holds the bounds.
                TFloatRect outer;
                if (e->GetOuterBounds(c, outer)) {
                    EXPECT_TRUE(outer.X1 <= box.X1 && outer.Y1 <= box.Y1 && box.X2 <= outer.X2 && box.Y2 <= outer.Y2)
                        << "outer box at " << at;
                }
                TRect d;
                timed("GetDeviceRect", at, [&] { e->GetDeviceRect(c, d); });
                timed("GetHandleRegion", at, [&] { e->GetHandleRegion(c); });
            }
        }
    }
    EXPECT_GT(read, 0);
    EXPECT_LT(slowest, 1000) << "slowest: " << slowestAt;
}

INSTANTIATE_TEST_SUITE_P(EachKind, HostileValues, ::testing::Combine(::testing::Range(0, 13), ::testing::Range(0, kParts)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& I) {
                             return "Type" + std::to_string(std::get<0>(I.param)) + "Part" +
                                    std::to_string(std::get<1>(I.param));
                         });
