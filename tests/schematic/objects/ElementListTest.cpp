#include "LineTestSupport.h"
#include "common/OpaqueStream.h"
#include "TextTestSupport.h"
#include "platform/Colors.h"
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

#include <algorithm>
#include <cstring>

#include <tuple>

using namespace lt;

namespace {

class ElementLists : public TextFixture {
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        LineDefaults = TLineDefaults();
        ShapeDefaults = TShapeDefaults();
        SnapLineEndsOnly = 0;
    }
    void TearDown() override
    {
        LineDefaults = TLineDefaults();
        TextFixture::TearDown();
    }
};

QByteArray Written(const TElementList& L)
{
    TMemoryStream s;
    WriteElementList(s, L);
    return s.Data();
}

// Reads a list and checks that it took every byte.
TElementList ReadAll(const QByteArray& Bytes, const TElementNotify& TextChange = {},
                     const TElementNotify& AfterDraw = {})
{
    TMemoryStream s(Bytes);
    TElementList out;
    ReadElementList(s, out, TextChange, AfterDraw);
    EXPECT_EQ(s.Remaining(), 0);
    return out;
}

template <typename T, typename... A>
T& Add(TElementList& L, A&&... Args)
{
    L.push_back(std::make_unique<T>(std::forward<A>(Args)...));
    return static_cast<T&>(*L.back());
}

void SetPoints(TPointList& L, std::initializer_list<TFloatPoint> Pts)
{
    L.Clear();
    for (const TFloatPoint& p : Pts) L.Add(p);
}

// One element of every type, a nested group and a component among them.
TElementList SampleElements()
{
    TElementList l;
    Add<TKreis>(l).SetRect(TFloatRect(0, 0, 40, 20));
    Add<TRechteck>(l).SetRect(TFloatRect(10, 10, 50, 30));
    Add<TText>(l).SetText("Page <PAGENO>");
    SetPoints(Add<TPolyline>(l).Points, {{0, 0}, {10, 0}, {10, 10}});
    SetPoints(Add<TPolygon>(l).Points, {{0, 0}, {10, 0}, {5, 8}});
    auto& g = Add<TGruppe>(l);
    Add<TRechteck>(g.Children).SetRect(TFloatRect(0, 0, 5, 5));
    Add<TLPunkt>(Add<TGruppe>(g.Children).Children).Centre = TFloatPoint(3, 4);
    auto& b = Add<TBauteil>(l);
    SetPoints(Add<TPolyline>(b.Symbol->Children).Points, {{0, 0}, {0, 20}});
    Add<TKontakt>(b.Symbol->Children).PinName = "1";
    b.AutoNumber = 1;
    b.Prefix = "R";
    b.SetNumber(3);
    b.ValueLabel->SetText("10k");
    b.Description = "Resistor";
    Add<TLPunkt>(l);
    auto& pic = Add<TPixelBitmap>(l);
    pic.Bitmap = QImage(2, 2, QImage::Format_RGB32);
    pic.Bitmap.fill(Qt::red);
    pic.SetRect(TFloatRect(0, 0, 20, 20));
    auto& tr = Add<TTextRect>(l);
    tr.SetRect(TFloatRect(0, 0, 300, 200));
    tr.Lines = {"one", "two"};
    Add<TKontakt>(l).PinName = "A";
    SetPoints(Add<TBezier>(l).Points, {{0, 0}, {5, 5}, {10, 5}, {15, 0}});
    auto& line = Add<TLinie>(l);
    line.P1 = TFloatPoint(1, 2);
    line.P2 = TFloatPoint(30, 2);
    return l;
}

QByteArray Common(int NoLine = 0, int NoFill = 1, int Background = 0)
{
    return CommonPart(NoLine, NoFill, 2, 0, 0, 0xFFFFFF, 0, Background);
}

QByteArray Saved(TElement& E)
{
    TMemoryStream s;
    E.SaveToStream(s);
    return s.Data();
}

// A canvas mapped like a sheet editor at zoom 1.
void SheetMapping(TCanvas& C)
{
    C.SetMapMode(MM_ISOTROPIC);
    C.SetWindowExtEx(1000, 1000);
    C.SetViewportExtEx(1000, 1000);
}

} // namespace

// ---------------------------------------------------------------- framing

TEST_F(ElementLists, OneJunctionDotIsThirtySixBytes)
{
    TElementList l;
    Add<TLPunkt>(l);
    const QByteArray want = LE32(0) + Bytes({8}) + CommonPart(1, 0, 2, 0, 0, 0, 0, 0) + PointBytes(0, 0);
    ASSERT_EQ(want.size(), 36);
    EXPECT_EQ(Hex(Written(l)), Hex(want));

    TElementList back = ReadAll(want);
    ASSERT_EQ(back.size(), 1u);
    auto* d = dynamic_cast<TLPunkt*>(back[0].get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::tuple(d->NoLine, d->NoFill, d->LineWidth, d->FillColor, d->Centre, d->Radius),
              std::tuple(Byte(1), Byte(0), 2, 0, TFloatPoint(0, 0), 6));
    EXPECT_EQ(Hex(Written(back)), Hex(want));

    // The empty list is minus one; reading appends behind what is there.
    EXPECT_EQ(Hex(Written(TElementList())), Hex(LE32(-1)));
    TMemoryStream s(LE32(-1) + want);
    ReadElementList(s, back, {}, {});
    ReadElementList(s, back, {}, {});
    EXPECT_EQ(back.size(), 2u);
    EXPECT_EQ(s.Remaining(), 0);
}

TEST_F(ElementLists, RectangleRecordInAListByteForByte)
{
    // Padding bytes that were read are written back as they were.
    const QByteArray rect = Bytes({0, 0}) + LE32(3) + LE32(clBlue) + Bytes({0, 9, 8, 7}) + LE32(clYellow) +
                            Bytes({2, 1, 2, 3, 0}) + PointBytes(10, 20) + PointBytes(110, 20) +
                            PointBytes(110, 70) + PointBytes(10, 70) + PointBytes(10, 25);
    const QByteArray list = LE32(0) + Bytes({2}) + rect;
    TElementList l = ReadAll(list);
    ASSERT_EQ(l.size(), 1u);
    auto& r = dynamic_cast<TRechteck&>(*l[0]);
    EXPECT_EQ(r.Corners[2], TFloatPoint(110, 70));
    EXPECT_NEAR(r.R, 10, 1e-4);
    EXPECT_EQ(r.NoFill, 0);
    EXPECT_EQ(Hex(Written(l)), Hex(list));
}

TEST_F(ElementLists, FactoryCodesAndUnknownCodes)
{
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const std::unique_ptr<TElement> e = ElementFromType(static_cast<Byte>(code));
        if ((code & 127) <= 12) {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->TypeCode, code & 127);
        } else {
            EXPECT_EQ(e, nullptr);
        }
    }
    // Components come with their designator label marked as such.
    auto b = ElementFromType(135);
    EXPECT_EQ(static_cast<TBauteil&>(*b).DesignatorLabel->DesignatorLabel, 1);
}

TEST_F(ElementLists, OldLineReadsAsTwoPointPolylineAndWritesAsTypeFour)
{
    LineDefaults.Zweifarbig = 1;
    LineDefaults.C2 = clBlue;
    LineDefaults.StartStyle = 3;
    LineDefaults.PfeilGroesse = 2;
    LineDefaults.Breite = 9;
    const QByteArray head = CommonPart(0, 1, 4, clRed, 2, clLime, 5, 1);
    const QByteArray list = LE32(0) + Bytes({0}) + head + PointBytes(1.5f, 2) + PointBytes(30, -4.6f);
    int drawn = 0;
    TElementList l = ReadAll(list, {}, [&](TElement*) { ++drawn; });
    ASSERT_EQ(l.size(), 1u);
    auto* p = dynamic_cast<TPolyline*>(l[0].get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->TypeCode, etPolyline);
    EXPECT_EQ(p->Points.Values(), (std::vector<TFloatPoint>{{2, 2}, {30, -5}}));
    EXPECT_EQ(std::tuple(p->LineWidth, p->LineColor, p->LinePattern, p->FillColor, p->FillStyle, p->Background),
              std::tuple(4, clRed, Byte(2), clLime, Byte(5), Byte(1)));
    EXPECT_EQ(std::tuple(p->StartStyle, p->EndStyle, p->PfeilGroesse), std::tuple(Byte(0), Byte(0), 1));
    // The two colours stay as the defaults made them.
    EXPECT_EQ(std::tuple(p->Zweifarbig, p->SecondColor), std::tuple(Byte(1), clBlue));
    ASSERT_TRUE(p->OnAfterDraw);
    p->OnAfterDraw(nullptr);
    EXPECT_EQ(drawn, 1);

    const QByteArray want = LE32(0) + Bytes({4}) + head + LE32(1) + PointBytes(2, 2) + PointBytes(30, -5) +
                            LE32(clBlue) + Bytes({1, 0, 0}) + LE32(1);
    EXPECT_EQ(Hex(Written(l)), Hex(want));
}

TEST_F(ElementLists, OldPolylineTakesExactlyItsBytes)
{
    SchematicFileVersion = 49;
    const QByteArray list = LE32(1) + Bytes({4}) + Common() + LE32(1) + PointBytes(0.4f, 0) + PointBytes(10, 10.5f) +
                            Bytes({8}) + Common(1, 0) + PointBytes(7, 9);
    TElementList l = ReadAll(list);
    ASSERT_EQ(l.size(), 2u);
    auto& p = dynamic_cast<TPolyline&>(*l[0]);
    EXPECT_EQ(p.Points.Values(), (std::vector<TFloatPoint>{{0, 0}, {10, 10}}));
    EXPECT_EQ(std::tuple(p.SecondColor, p.Zweifarbig, p.PfeilGroesse), std::tuple(0xFF, Byte(0), 1));
    EXPECT_EQ(dynamic_cast<TLPunkt&>(*l[1]).Centre, TFloatPoint(7, 9));
}

TEST_F(ElementLists, DamagedElementsAreLeftOut)
{
    // A circle without points, a polyline of one point, an empty group and
    // a component with an empty symbol; the junction dot behind them reads.
    TBauteil emptyComponent;
    const QByteArray list = LE32(4) + Bytes({1}) + Common() + LE32(-1) + PointBytes(0, 0) + LEFloat(0) + LEFloat(0) +
                            Bytes({4}) + Common() + LE32(0) + PointBytes(5, 5) + LE32(0xFF) + Bytes({0, 0, 0}) +
                            LE32(1) + Bytes({6}) + LE32(-1) + Bytes({7}) + Saved(emptyComponent) + Bytes({8}) +
                            Common(1, 0) + PointBytes(1, 2);
    TElementList l = ReadAll(list);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0]->TypeCode, etLPunkt);

    // A group whose children were all damaged is empty and goes too.
    const QByteArray nested = LE32(0) + Bytes({6}) + LE32(0) + Bytes({6}) + LE32(-1);
    EXPECT_TRUE(ReadAll(nested).empty());

    // Polygons and curves without enough points stay: they draw nothing
    // and answer every question without their points.
    const QByteArray kept = LE32(1) + Bytes({5}) + Common() + LE32(-1) + Bytes({12}) + Common() + LE32(0) +
                            PointBytes(4, 4) + LE32(0xFF) + Bytes({0, 1, 1}) + LE32(1);
    TElementList k = ReadAll(kept);
    ASSERT_EQ(k.size(), 2u);
    TRecordingCanvas c;
    for (auto& e : k) {
        e->Draw(c);
        TFloatPoint p;
        e->GetRefPoint(p);
        TFloatRect b;
        e->GetBounds(c, b);
        e->GetRegion(c, true);
        TPointPtrList pts;
        e->GetConnectionPoints(pts);
    }
}

TEST_F(ElementLists, GroupsAndComponentsRoundTripWithTheirHooks)
{
    const TElementList sample = SampleElements();
    const QByteArray bytes = Written(sample);
    int textChanges = 0, drawn = 0;
    TElementList l = ReadAll(
        bytes,
        [&](TElement* Sender) {
            ++textChanges;
            static_cast<TText*>(Sender)->DisplayText = static_cast<TText*>(Sender)->Text();
        },
        [&](TElement*) { ++drawn; });
    ASSERT_EQ(l.size(), sample.size());
    EXPECT_EQ(l.back()->TypeCode, etPolyline);   // the old line
    EXPECT_GE(textChanges, 5);   // text, pins, both labels (the pin of the symbol too)

    // Nested members and the component's parts carry the hooks.
    auto& g = dynamic_cast<TGruppe&>(*l[5]);
    auto& inner = dynamic_cast<TGruppe&>(*g.Children[1]);
    ASSERT_TRUE(inner.Children[0]->OnAfterDraw);
    auto& b = dynamic_cast<TBauteil&>(*l[6]);
    for (TElement* e : {static_cast<TElement*>(b.Symbol.get()), static_cast<TElement*>(b.DesignatorLabel.get()),
                        static_cast<TElement*>(b.ValueLabel.get()), b.Symbol->Children[1].get()}) {
        ASSERT_TRUE(e->OnAfterDraw);
        ASSERT_TRUE(e->OnTextChange);
    }
    const int before = drawn;
    TRecordingCanvas c;
    b.Draw(c);
    EXPECT_GE(drawn - before, 4);   // symbol members and both labels

    EXPECT_EQ(b.DesignatorLabel->Text(), "R3");
    EXPECT_EQ(b.ValueLabel->Text(), "10k");
    EXPECT_EQ(b.Description, "Resistor");
    EXPECT_EQ(dynamic_cast<TKontakt&>(*b.Symbol->Children[1]).PinName, "1");

    // What was read writes back as it reads.
    const QByteArray again = Written(l);
    EXPECT_EQ(Hex(Written(ReadAll(again))), Hex(again));
}

// Texts read from a list take their box from the record: what was read
// writes back byte for byte, and the texts stand where they stood, whether
// they were laid out again after reading (placeholders, designator labels)
// or not at all.
TEST_F(ElementLists, ListsReadWriteBackByteForByte)
{
    TElementList sample = SampleElements();
    sample.pop_back();   // the old line comes back as a polyline
    auto& right = Add<TText>(sample);
    right.SetTextFont("Rechts <DATE>", right.Font, 37, true);
    auto& arc = Add<TKreis>(sample);
    arc.SetRect(TFloatRect(0, 0, 90, 60));
    arc.StartAngle = 0.5f;
    arc.EndAngle = 2.5f;
    const QByteArray bytes = Written(sample);
    const TElementList read = ReadAll(bytes);
    EXPECT_EQ(Hex(Written(read)), Hex(bytes));
    ASSERT_EQ(read.size(), sample.size());
    for (size_t i = 0; i < read.size(); ++i) {
        auto* a = dynamic_cast<TText*>(sample[i].get());
        auto* b = dynamic_cast<TText*>(read[i].get());
        if (!a) continue;
        ASSERT_TRUE(b) << i;
        EXPECT_EQ(b->Corners, a->Corners) << i;
        EXPECT_EQ(b->DisplayText, a->DisplayText) << i;
        double wa, ha, wb, hb;
        a->MeasureText(wa, ha);
        b->MeasureText(wb, hb);
        EXPECT_EQ(wb, wa) << i;
        EXPECT_EQ(b->AWidth, a->AWidth) << i;
    }
    auto& part = dynamic_cast<TBauteil&>(*read[6]);
    EXPECT_EQ(part.DesignatorLabel->Corners, dynamic_cast<TBauteil&>(*sample[6]).DesignatorLabel->Corners);
}

// Records put their fields straight into a memory stream's room and take
// them straight from its bytes; a stream without memory, and a memory
// stream whose room ends inside a record (at every offset), give and take
// the same bytes.
TEST_F(ElementLists, RecordsAreTheSameBytesInMemoryAndOut)
{
    TElementList sample = SampleElements();
    sample.pop_back();   // the old line comes back as a polyline
    const QByteArray bytes = Written(sample);

    TOpaqueStream out;
    WriteElementList(out, sample);
    EXPECT_EQ(Hex(out.Bytes), Hex(bytes));
    out.SetPosition(0);
    TElementList read;
    ReadElementList(out, read, {}, {});
    EXPECT_EQ(out.Remaining(), 0);
    EXPECT_EQ(Hex(Written(read)), Hex(bytes));

    for (int lead = 0; lead <= 300; ++lead) {
        TMemoryStream s;
        for (int i = 0; i < lead; ++i) s.WriteByte(0xA5);
        WriteElementList(s, sample);
        ASSERT_EQ(s.Data().mid(lead), bytes) << lead;
    }

    // Room taken ahead changes neither the size nor a gap still to fill.
    TMemoryStream s;
    s.WriteByte(1);
    s.Expect(1000);
    EXPECT_EQ(s.Size(), 1);
    s.Seek(2, TSeekOrigin::Current);
    s.Expect(4000);
    s.WriteByte(2);
    EXPECT_EQ(s.Data(), QByteArray::fromHex("01000002"));
}

TEST_F(ElementLists, BackgroundGroupsStayOnTheBackgroundLayer)
{
    TElementList l;
    auto& g = Add<TGruppe>(l);
    Add<TRechteck>(g.Children).SetRect(TFloatRect(0, 0, 5, 5));
    Add<TLPunkt>(Add<TGruppe>(g.Children).Children);
    auto& b = Add<TBauteil>(l);
    Add<TRechteck>(b.Symbol->Children).SetRect(TFloatRect(0, 0, 5, 5));
    g.SetBackground(true);
    b.SetBackground(true);

    // Saved, read back (as reloads and undo do) and saved again: still
    // background, all the way down.
    TElementList back = ReadAll(Written(ReadAll(Written(l))));
    auto& rg = dynamic_cast<TGruppe&>(*back[0]);
    auto& ri = dynamic_cast<TGruppe&>(*rg.Children[1]);
    auto& rb = dynamic_cast<TBauteil&>(*back[1]);
    EXPECT_EQ(std::tuple(rg.Background, rg.Children[0]->Background, ri.Background, ri.Children[0]->Background),
              std::tuple(Byte(1), Byte(1), Byte(1), Byte(1)));
    EXPECT_EQ(std::tuple(rb.Background, rb.Symbol->Background, rb.Symbol->Children[0]->Background,
                         rb.ValueLabel->Background),
              std::tuple(Byte(1), Byte(1), Byte(1), Byte(1)));

    // Drawing-layer groups stay there; a mixed group (only a damaged or
    // hand-made stream has one) follows its first member.
    g.SetBackground(false);
    g.Children[1]->SetBackground(true);
    back = ReadAll(Written(l));
    auto& mixed = dynamic_cast<TGruppe&>(*back[0]);
    EXPECT_EQ(mixed.Background, 0);
    EXPECT_EQ(mixed.Children[1]->Background, 0);
}

// ---------------------------------------------------------------- hostile input

TEST_F(ElementLists, EveryTruncationOfAListIsAReadError)
{
    const QByteArray bytes = Written(SampleElements());
    ASSERT_EQ(ReadAll(bytes).size(), 13u);
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        TMemoryStream s(bytes.left(n));
        TElementList out;
        EXPECT_THROW(ReadElementList(s, out, {}, {}), EReadError) << "cut at " << n;
        EXPECT_TRUE(out.empty());
    }
}

TEST_F(ElementLists, ChangedBytesReadOrFailCleanly)
{
    // Every byte of a list of each element changed in turn: the list
    // either reads, and what it holds draws and answers, or ends in a read
    // error; never a crash or anything the sanitizers catch. One element
    // per list keeps the drawing to the element that was changed.
    int failures = 0;
    for (auto& e : SampleElements()) {
        SCOPED_TRACE(int(e->TypeCode));
        TElementList one;
        one.push_back(std::move(e));
        const QByteArray bytes = Written(one);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            for (const int flip : {0xFF, 0x80}) {
                QByteArray b = bytes;
                b[i] = static_cast<char>(b[i] ^ flip);
                TMemoryStream s(b);
                TElementList out;
                try {
                    ReadElementList(s, out, {}, {});
                } catch (const EReadError&) {
                    ++failures;
                    continue;
                }
                TRecordingCanvas c;
                SheetMapping(c);
                for (auto& r : out) {
                    r->Draw(c);
                    TFloatPoint p;
                    r->GetRefPoint(p);
                    TFloatRect box;
                    r->GetBounds(c, box);
                    TRect d;
                    r->GetDeviceRect(c, d);
                }
            }
        }
    }
    EXPECT_GT(failures, 0);
}

TEST_F(ElementLists, DamagedStreamsEndInAReadError)
{
    TLPunkt dot;
    const QByteArray dotRec = Saved(dot);
    TText text;
    const QByteArray textRec = Saved(text);
    const qsizetype textLenAt = 23 + 32;   // the 32-bit length of the text
    auto withTextLength = [&](std::int32_t L) {
        QByteArray r = textRec;
        r.replace(textLenAt, 4, LE32(L));
        return LE32(0) + Bytes({3}) + r;
    };
    TTextRect rect;
    rect.Lines = {std::string(250, 'x')};
    QByteArray rectRec = Saved(rect);
    rectRec.replace(rectRec.size() - 255, 4, LE32(251));   // one more than a line may hold
    TBauteil comp;
    Add<TLPunkt>(comp.Symbol->Children);
    comp.Description = std::string(250, 'd');
    QByteArray compRec = Saved(comp);
    const qsizetype descAt = compRec.indexOf(QByteArray(250, 'd')) - 5;
    compRec.replace(descAt, 4, LE32(251));

    struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"type 13", LE32(0) + Bytes({13}) + dotRec},
        {"type 127", LE32(0) + Bytes({127}) + dotRec},
        {"type 141", LE32(0) + Bytes({141}) + dotRec},
        {"type 255", LE32(0) + Bytes({255}) + dotRec},
        {"count -2", LE32(-2) + Bytes({8}) + dotRec},
        {"count beyond the bytes", LE32(1) + Bytes({8}) + dotRec},
        {"huge count", LE32(0x7FFFFFFF) + Bytes({8}) + dotRec},
        {"lowest count", LE32(static_cast<std::int32_t>(0x80000000u)) + Bytes({8}) + dotRec},
        {"group count beyond the bytes", LE32(0) + Bytes({6}) + LE32(1000000) + Bytes({8}) + dotRec},
        {"string length 256", withTextLength(256)},
        {"string length -1", withTextLength(-1)},
        {"string length huge", withTextLength(0x7FFFFFFF)},
        {"text-rectangle line of 251", LE32(0) + Bytes({10}) + rectRec + Bytes({0})},
        {"component description of 251", LE32(0) + Bytes({7}) + compRec},
        {"picture size beyond the bytes",
         LE32(0) + Bytes({9}) + Common() + QByteArray(32, '\0') + Bytes({1}) + LE32(0x7FFFFFF0) + Bytes({0xFF, 0xD8})},
        {"bitmap size beyond the bytes",
         LE32(0) + Bytes({9}) + Common() + QByteArray(32, '\0') + Bytes({0}) + QByteArray("BM") + LE32(0) + LE32(0) +
             LE32(54) + LE32(40) + LE32(60000) + LE32(60000) + Bytes({1, 0, 24, 0}) + LE32(0) + LE32(0) + LE32(0) +
             LE32(0) + LE32(0) + LE32(0)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        TMemoryStream s(k.Bytes);
        TElementList out;
        EXPECT_THROW(ReadElementList(s, out, {}, {}), EReadError);
        EXPECT_TRUE(out.empty());
    }
}

TEST_F(ElementLists, NestingIsBounded)
{
    // Groups nested Depth deep, the innermost holding a junction dot; the
    // outer list counts as one level.
    auto nested = [&](int Depth) {
        QByteArray b = LE32(0);
        for (int i = 0; i < Depth; ++i) b += Bytes({6}) + LE32(0);
        return b + Bytes({8}) + Saved(*std::make_unique<TLPunkt>());
    };
    TElementList deep = ReadAll(nested(MaxElementNesting - 1));
    ASSERT_EQ(deep.size(), 1u);
    TElement* e = deep[0].get();
    int depth = 0;
    while (auto* g = dynamic_cast<TGruppe*>(e)) {
        e = g->Children[0].get();
        ++depth;
    }
    EXPECT_EQ(depth, MaxElementNesting - 1);

    TMemoryStream s(nested(MaxElementNesting));
    TElementList out;
    EXPECT_THROW(ReadElementList(s, out, {}, {}), EReadError);
    // The depth count recovers after the error.
    EXPECT_EQ(ReadAll(nested(3)).size(), 1u);
    // A hostile stream of nothing but nested groups stops at the bound.
    QByteArray endless = LE32(0);
    for (int i = 0; i < 100000; ++i) endless += Bytes({6}) + LE32(0);
    TMemoryStream es(endless);
    EXPECT_THROW(ReadElementList(es, out, {}, {}), EReadError);
}
