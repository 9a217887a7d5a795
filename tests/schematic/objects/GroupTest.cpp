/*
 * Checks how groups and components pass operations on to the elements they hold, and how
 * designators are split, compared and sorted. The helpers build small element trees in place and
 * hand back references into them, so a test can act on the container and then look at a single
 * leaf. Record tests go the other way: they put the expected bytes together by hand, compare them
 * with what saving writes, then load them into a new component. The fixture sets shared drawing
 * defaults back before each of its tests, while the designator test works on plain strings and
 * needs no fixture.
 */
#include "LineTestSupport.h"
#include "TextTestSupport.h"
#include "platform/Colors.h"
#include "platform/Numerics.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Designators.h"
#include "schematic/objects/ElementList.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Kontakt.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"

#include <tuple>

using namespace lt;

namespace {

// These values outlive a single test, so one that changes them would otherwise alter the elements
// made by the next. The base class sets itself up first, and the resets here have the last word.
class Groups : public TextFixture {
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        SnapLineEndsOnly = 0;
        LineDefaults = TLineDefaults();
        ShapeDefaults = TShapeDefaults();
    }
};

// A canvas mapped like a sheet editor at zoom 1.
void SheetMapping(TCanvas& C)
{
    // The mode comes first because in GDI the extents only take effect in a scalable mode, and for
    // the isotropic one the window extent has to precede the viewport extent. Equal extents make
    // one sheet unit one device unit, so tests can use the same numbers for both.
    C.SetMapMode(MM_ISOTROPIC);
    C.SetWindowExtEx(1000, 1000);
    C.SetViewportExtEx(1000, 1000);
}

// The list owns the new element, and the reference stays good while the list grows, since only the
// owning pointers move and not the elements. It ends when the element is removed. The cast holds
// because the last entry is the T just made.
template <typename T, typename... A>
T& Add(TElementList& L, A&&... Args)
{
    L.push_back(std::make_unique<T>(std::forward<A>(Args)...));
    return static_cast<T&>(*L.back());
}

TLPunkt& AddDot(TElementList& L, float X, float Y)
{
    auto& d = Add<TLPunkt>(L);
    d.Centre = TFloatPoint(X, Y);
    return d;
}

// NoFill is cleared because tests probe the middle of such rectangles, for example (25, 25) in one
// from 0 to 50, not their outline.
TRechteck& AddRect(TElementList& L, float X1, float Y1, float X2, float Y2)
{
    auto& r = Add<TRechteck>(L);
    r.SetRect(TFloatRect(X1, Y1, X2, Y2));
    r.NoFill = 0;
    return r;
}

TPolyline& AddLine(TElementList& L, std::initializer_list<TFloatPoint> Pts)
{
    auto& p = Add<TPolyline>(L);
    // Emptied first, so the line has exactly the given points whatever a new element starts with.
    p.Points.Clear();
    for (const TFloatPoint& q : Pts) p.Points.Add(q);
    return p;
}

void ExpectNear(const TFloatPoint& P, float X, float Y, float Eps = 1e-3f)
{
    EXPECT_NEAR(P.X, X, Eps);
    EXPECT_NEAR(P.Y, Y, Eps);
}

// Gives the element's own record only. The type byte that precedes an element inside a list is not
// part of it, so expected list bytes have to add it.
QByteArray Saved(TElement& E)
{
    TMemoryStream s;
    E.SaveToStream(s);
    return s.Data();
}

// The length is written twice, as four bytes and again as one, before the characters: "R" gives 1,
// 0, 0, 0, 1, 'R'. Both agree only for texts shorter than 256 bytes.
QByteArray Counted(const std::string& S)
{
    return LE32(static_cast<std::int32_t>(S.size())) + Bytes({static_cast<int>(S.size())}) +
           QByteArray(S.data(), static_cast<qsizetype>(S.size()));
}

} // namespace

// ---------------------------------------------------------------- groups

TEST_F(Groups, OperationsReachEveryChild)
{
    TGruppe g;
    auto& dot = AddDot(g.Children, 10, 10);
    auto& inner = Add<TGruppe>(g.Children);
    auto& rect = AddRect(inner.Children, 20, 20, 40, 30);
    // Set before SetColor(clRed) below, so that an unchanged blue shows the call went to the
    // children alone.
    g.LineColor = clBlue;

    g.MoveBy(TFloatPoint(5, -5));
    EXPECT_EQ(dot.Centre, TFloatPoint(15, 5));
    EXPECT_EQ(rect.Corners[0], TFloatPoint(25, 15));
    g.MirrorH(TFloatPoint(0, 0));
    EXPECT_EQ(rect.Corners[0], TFloatPoint(-25, 15));
    // A half turn about the origin negates both coordinates: the mirrored dot at (-15, 5) lands on
    // (15, -5). Compared with a tolerance, as Pi is not exact in floating point.
    g.Rotate(TFloatPoint(0, 0), Pi);
    ExpectNear(dot.Centre, 15, -5);

    g.SetSelected(true);
    g.SetBackground(true);
    EXPECT_EQ(std::tuple(g.Selected, inner.Selected, rect.Selected, dot.Background, rect.Background),
              std::tuple(Byte(1), Byte(1), Byte(1), Byte(1), Byte(1)));
    g.SetColor(clRed);
    EXPECT_EQ(rect.LineColor, clRed);
    EXPECT_EQ(g.LineColor, clBlue);   // a group has no colour of its own

    TRecordingCanvas c;
    SheetMapping(c);
    TFloatRect b;
    // The dot now spans 9 to 21 by -11 to 1 and the rectangle 25 to 45 by -25 to -15; their union
    // is the box expected here.
    g.GetBounds(c, b);
    EXPECT_EQ(b, TFloatRect(9, -25, 45, 1));   // the dot (radius 6) and the turned rectangle
    // Only the group's own flag is cleared; its children stay visible, so an empty call list shows
    // that the group stops the drawing for them.
    g.Visible = 0;
    g.Draw(c);
    EXPECT_TRUE(c.Calls.empty());
    g.Visible = 1;
    g.Draw(c);
    EXPECT_FALSE(c.Calls.empty());
}

// A later child replaces the point found so far only if it is strictly higher and not further
// right. From (10, 10), (5, 20) fails on y, (10, 5) is taken, (12, 1) fails on x, and (9, 5) fails
// because its y is equal. The result therefore depends on the order of the children and need not
// be the topmost or leftmost point.
TEST_F(Groups, ReferencePointMovesOnlyUpAndLeft)
{
    TGruppe g;
    TFloatPoint p(77, 77);
    g.GetRefPoint(p);
    EXPECT_EQ(p, TFloatPoint(77, 77));   // nothing of its own
    AddDot(g.Children, 10, 10);
    AddDot(g.Children, 5, 20);    // further left but lower
    AddDot(g.Children, 10, 5);    // straight above: taken
    AddDot(g.Children, 12, 1);    // higher but to the right
    AddDot(g.Children, 9, 5);     // left but not higher
    g.GetRefPoint(p);
    EXPECT_EQ(p, TFloatPoint(10, 5));
}

TEST_F(Groups, ElementAtFindsTheMemberOfNestedGroups)
{
    TRecordingCanvas c;
    SheetMapping(c);
    TGruppe g;
    auto& a = AddRect(g.Children, 0, 0, 50, 50);
    auto& inner = Add<TGruppe>(g.Children);
    auto& b = AddRect(inner.Children, 100, 100, 150, 150);
    EXPECT_EQ(g.ElementAt(c, 25, 25), &a);
    // The answer is the rectangle itself, not the inner group that holds it.
    EXPECT_EQ(g.ElementAt(c, 125, 125), &b);
    EXPECT_EQ(g.ElementAt(c, 300, 300), nullptr);
    EXPECT_TRUE(g.HitTest(c, 125, 125));
    EXPECT_FALSE(g.HitTest(c, 300, 300));

    TGruppe empty;
    EXPECT_TRUE(empty.GetRegion(c, false).IsEmpty());
    EXPECT_EQ(empty.ElementAt(c, 0, 0), nullptr);
}

TEST_F(Groups, ComponentOffsetOfADirectComponentOnly)
{
    TGruppe g;
    AddDot(g.Children, 40, 10);
    auto& k = Add<TBauteil>(g.Children);
    AddDot(k.Symbol->Children, 20, 30);
    k.RefOffset = TFloatPoint(5, 5);
    TFloatPoint p(1, 1);
    g.GetComponentOffset(p);
    EXPECT_EQ(p, TFloatPoint(15, -25));   // (40, 10) - ((20, 30) + (5, 5))

    TGruppe outer;
    outer.Children.push_back(std::make_unique<TGruppe>());
    // Moves the same elements one level down, so the component is no longer a direct child of the
    // group asked. p still holds (15, -25) from the first call, so the zero shows that it is
    // written even when no component is found.
    static_cast<TGruppe&>(*outer.Children[0]).Children = std::move(g.Children);
    outer.GetComponentOffset(p);
    EXPECT_EQ(p, TFloatPoint(0, 0));
}

// Results come in list order, going down into a group where it stands, hence p1, p2, p3. The one
// inside the component's symbol is left out.
TEST_F(Groups, CollectKontakteSearchesGroupsButNotSymbols)
{
    TElementList l;
    auto& p1 = Add<TKontakt>(l);
    auto& g = Add<TGruppe>(l);
    auto& p2 = Add<TKontakt>(g.Children);
    auto& p3 = Add<TKontakt>(Add<TGruppe>(g.Children).Children);
    Add<TKontakt>(Add<TBauteil>(l).Symbol->Children);
    Add<TText>(l);
    EXPECT_EQ(CollectKontakte(l), (std::vector<TKontakt*>{&p1, &p2, &p3}));
}

// ---------------------------------------------------------------- components

TEST_F(Groups, NewComponentDefaults)
{
    TBauteil b;
    EXPECT_EQ(b.TypeCode, etBauteil);
    // This flag tells the two labels of a component apart.
    EXPECT_EQ(b.DesignatorLabel->DesignatorLabel, 1);
    EXPECT_EQ(b.ValueLabel->DesignatorLabel, 0);
    EXPECT_EQ(b.DesignatorLabel->Text(), "");
    EXPECT_EQ(b.ValueLabel->Text(), "");
    EXPECT_EQ(std::tuple(b.ValueShown, b.DesignatorShown, b.AutoNumber, b.AskValue, b.InPartsList, b.EditorGrid,
                         b.Number, b.RefOffset),
              std::tuple(Byte(1), Byte(1), Byte(0), Byte(0), Byte(1), 10, 0, TFloatPoint(0, 0)));
}

// The insertion point is the symbol's reference point plus RefOffset. A transform can make another
// point of the symbol the reference, so the offset has to be worked out again for the sum to land
// where the transform takes the old insertion point. The tests compare that sum, not the offset.
TEST_F(Groups, InsertionPointFollowsEveryTransform)
{
    auto make = [] {
        auto b = std::make_unique<TBauteil>();
        AddLine(b->Symbol->Children, {{0, 0}, {0, 20}});
        AddRect(b->Symbol->Children, 10, 10, 30, 40);
        b->DesignatorLabel->SetPosition(TFloatPoint(40, 0));
        b->RefOffset = TFloatPoint(5, 7);
        return b;
    };
    const TFloatPoint c(100, 50);
    const TFloatPoint q0(5, 7);   // symbol reference (0, 0) plus the offset

    auto b = make();
    b->Rotate(c, Pi / 2);
    TFloatPoint want;
    // RotatePoint takes degrees, while Rotate takes radians.
    RotatePoint(q0, c, want, 90);
    ExpectNear(b->InsertionPoint(), want.X, want.Y);
    b->Rotate(c, -Pi / 2);
    ExpectNear(b->RefOffset, 5, 7);

    // Each case pairs an operation on the element with the same one on a bare point. Mirror h
    // about (100, 50), for instance, takes (5, 7) to (195, 7). P is both source and target of the
    // point helpers.
    struct {
        const char* Name;
        std::function<void(TElement&)> Op;
        std::function<void(TFloatPoint&)> Point;
    } cases[] = {
        {"scale", [&](TElement& E) { E.Scale(c, 2, 0.5); }, [&](TFloatPoint& P) { ScalePoint(P, c, P, 2, 0.5); }},
        {"shear", [&](TElement& E) { E.Shear(c, 0.5, 0); }, [&](TFloatPoint& P) { ShearPoint(P, c, P, 0.5, 0); }},
        {"mirror h", [&](TElement& E) { E.MirrorH(c); }, [&](TFloatPoint& P) { MirrorPointH(P, c, P); }},
        {"mirror v", [&](TElement& E) { E.MirrorV(c); }, [&](TFloatPoint& P) { MirrorPointV(P, c, P); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        auto e = make();
        k.Op(*e);
        TFloatPoint q = q0;
        k.Point(q);
        ExpectNear(e->InsertionPoint(), q.X, q.Y);
    }

    // Moving keeps the offset.
    b->MoveBy(TFloatPoint(10, 10));
    ExpectNear(b->RefOffset, 5, 7);
}

TEST_F(Groups, ComponentConnectsAtLineEndsOnly)
{
    DrawScaleX = DrawScaleY = 1;
    TBauteil b;
    AddLine(b.Symbol->Children, {{0, 0}, {0, 10}, {0, 20}});
    AddRect(b.Symbol->Children, 10, 10, 30, 40);
    // The null entry stands for earlier content: the call has to append, not clear. Of the line's
    // three vertices only the two ends are added, and the rectangle adds none.
    TPointPtrList pts{nullptr};   // points already in the list stay
    b.GetConnectionPoints(pts);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[0], nullptr);
    EXPECT_EQ(*pts[1], TFloatPoint(0, 0));
    EXPECT_EQ(*pts[2], TFloatPoint(0, 20));

    TFloatPoint p(1, 10);
    EXPECT_FALSE(b.SnapToPoint(p));   // a middle vertex is no pin end
    p = TFloatPoint(2, 18);
    EXPECT_TRUE(b.SnapToPoint(p));
    EXPECT_EQ(p, TFloatPoint(0, 20));
    // Snapping to a component must leave this global as it found it, 0 from SetUp.
    EXPECT_EQ(SnapLineEndsOnly, 0);

    TBauteil onlyRect;
    AddRect(onlyRect.Symbol->Children, 10, 10, 30, 40);
    TPointPtrList none;
    onlyRect.GetConnectionPoints(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(Groups, HiddenLabelsAreHitButNotDrawnOrBounded)
{
    TRecordingCanvas c;
    SheetMapping(c);
    TBauteil b;
    AddRect(b.Symbol->Children, 0, 0, 100, 100);
    b.DesignatorLabel->SetText("R1");
    b.DesignatorLabel->SetPosition(TFloatPoint(300, 300));
    b.ValueLabel->SetText("1k");
    b.ValueLabel->SetPosition(TFloatPoint(300, 600));
    // Hides the label while its text and position stay. The hit test still finds it, but the
    // drawing region leaves it out; the value label, probed at the same distance from its own
    // position, is in the region.
    b.DesignatorShown = 0;
    const int x = 310, y = 340;   // inside the designator label
    EXPECT_TRUE(b.HitTest(c, x, y));
    EXPECT_FALSE(b.GetRegion(c, false).Contains(x, y));
    EXPECT_TRUE(b.GetRegion(c, false).Contains(310, 640));
    TFloatRect r;
    b.GetBounds(c, r);
    EXPECT_LT(r.Y1, 1);
    EXPECT_GT(r.Y2, 600);       // reaches the value label
    EXPECT_GE(r.X1, 0);
    // Inside the overall bounds but on neither the symbol nor a label, so a hit test on the
    // bounding box alone would fail here.
    EXPECT_FALSE(b.HitTest(c, 200, 200));
}

TEST_F(Groups, SetNumberRenewsTheDesignatorWithAutomaticNumbering)
{
    TBauteil b;
    b.Prefix = "C";
    b.SetNumber(12);
    // Without AutoNumber the label is left alone, even though prefix and number are set.
    EXPECT_EQ(b.DesignatorLabel->Text(), "");
    b.AutoNumber = 1;
    b.DesignatorLabel->Font.Height = 40;
    b.DesignatorLabel->SetPosition(TFloatPoint(0, 0));
    b.SetNumber(12);
    EXPECT_EQ(b.Number, 12);
    EXPECT_EQ(b.DesignatorLabel->Text(), "C12");
    // Renewing the text must not reset the font size chosen before.
    EXPECT_EQ(b.DesignatorLabel->Font.Height, 40);
    EXPECT_NEAR(b.DesignatorLabel->GetHeight(), 40, 0.01);
}

TEST_F(Groups, ComponentRecordByteForByte)
{
    TBauteil b;
    AddDot(b.Symbol->Children, 3, 4);
    b.AutoNumber = 1;
    b.AskValue = 1;
    b.ValueShown = 0;
    b.Description = "D";
    b.Prefix = "R";
    b.RefOffset = TFloatPoint(1.5f, -2.5f);
    b.EditorGrid = 25;
    b.InPartsList = 0;
    b.PartsListText = "P";
    b.ValueLabel->SetText("4k7");
    // Comes after AutoNumber and Prefix, so that the label already reads "R7" when its bytes are
    // taken for the expected record.
    b.SetNumber(7);
    // The nested parts come from their own SaveToStream, so this pins the component's layout and
    // not that of the labels. Third of the four flag bytes is ValueShown, the only one at 0.
    const QByteArray want = Saved(*b.Symbol) + Saved(*b.DesignatorLabel) + Saved(*b.ValueLabel) +
                            Bytes({1, 1, 0, 1}) + Counted("D") + Counted("R") + LE32(7) + PointBytes(1.5f, -2.5f) +
                            LE32(25) + Bytes({0}) + Counted("P");
    EXPECT_EQ(Hex(Saved(*b.Symbol)), Hex(LE32(0) + Bytes({8}) + Saved(*b.Symbol->Children[0])));
    EXPECT_EQ(Hex(Saved(b)), Hex(want));

    TBauteil r;
    TMemoryStream s(want);
    r.LoadFromStream(s);
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_EQ(std::tuple(r.AutoNumber, r.AskValue, r.ValueShown, r.DesignatorShown, r.Description, r.Prefix, r.Number,
                         r.RefOffset, r.EditorGrid, r.InPartsList, r.PartsListText),
              std::tuple(Byte(1), Byte(1), Byte(0), Byte(1), AnsiString("D"), AnsiString("R"), 7,
                         TFloatPoint(1.5f, -2.5f), 25, Byte(0), AnsiString("P")));
    EXPECT_EQ(r.DesignatorLabel->Text(), "R7");
    EXPECT_EQ(r.DesignatorLabel->DisplayText, "R7");
    EXPECT_EQ(r.ValueLabel->Text(), "4k7");
    // Saving what was loaded gives the same bytes, so no field is lost or changed on the way.
    EXPECT_EQ(Hex(Saved(r)), Hex(want));

    // Longer texts are cut when written.
    b.PartsListText = std::string(300, 'p');
    TMemoryStream cut(Saved(b));
    TBauteil c;
    c.LoadFromStream(cut);
    EXPECT_EQ(c.PartsListText, std::string(250, 'p'));
}

TEST_F(Groups, OlderComponentRecords)
{
    // Texts of old layouts: position, text, quarter turns, a name field,
    // style, colour, height and (from version 50) the alignment.
    auto oldText = [](int Version, const std::string& S, int Background) {
        // A fixed field of 21 bytes: the length 5, the five letters, then zeros to the end.
        QByteArray name(21, '\0');
        name[0] = 5;
        name.replace(1, 5, "Arial");
        QByteArray t = CommonPart(0, 1, 2, 0, 0, 0xFFFFFF, 0, Background) + PointBytes(10, 20) + Counted(S) + LE32(0) +
                       name + Bytes({0}) + LE32(0) + LE32(40);
        if (Version >= 50) t += Bytes({0});
        return t;
    };
    const QByteArray symbol = LE32(0) + Bytes({8}) + CommonPart(1, 0, 2, 0, 0, 0, 0, 1) + PointBytes(3, 4);
    for (const int version : {49, 55}) {
        SCOPED_TRACE(version);
        // The loader picks the record layout by this global, so it has to be set before
        // LoadFromStream. Versions 49 and 55 lie on either side of 50, where the alignment and the
        // parts list text were added.
        SchematicFileVersion = version;
        QByteArray rec = symbol + oldText(version, "R?", 1) + oldText(version, "10k", 0) + Bytes({1, 0, 1, 1}) +
                         Counted("") + Counted("R") + LE32(4) + PointBytes(1.5f, -2.4f) + LE32(10) + Bytes({1});
        if (version >= 50) rec += Counted("text");
        // The four bytes after the record show that loading stops exactly at its end; reading one
        // optional field too many or too few would change what remains.
        TMemoryStream s(rec + QByteArray("next"));
        TBauteil b;
        b.LoadFromStream(s);
        EXPECT_EQ(s.Remaining(), 4);
        // The stored offset (1.5, -2.4) comes back in whole units for these versions, unlike in
        // the current record, which keeps its fractions.
        EXPECT_EQ(b.RefOffset, TFloatPoint(2, -2));
        EXPECT_EQ(b.PartsListText, version >= 50 ? "text" : "");
        EXPECT_EQ(b.DesignatorLabel->Text(), "R4");   // the number is applied
        // The whole component takes the designator label's layer.
        EXPECT_EQ(std::tuple(b.Background, b.ValueLabel->Background, b.Symbol->Background),
                  std::tuple(Byte(1), Byte(1), Byte(1)));
    }
}

// ---------------------------------------------------------------- designators

TEST(Designators, SplitAndCompare)
{
    AnsiString text, lead, trail;
    // Splitting stops after the first number behind the letters, so "x9" is dropped. Leading zeros
    // go too: "R012" gives "12".
    SplitDesignator("12A3x9", text, lead, trail);
    EXPECT_EQ(std::tuple(text, lead, trail), std::tuple(AnsiString("A"), AnsiString("12"), AnsiString("3")));
    SplitDesignator("R012", text, lead, trail);
    EXPECT_EQ(std::tuple(text, lead, trail), std::tuple(AnsiString("R"), AnsiString(""), AnsiString("12")));

    struct {
        const char* A;
        const char* B;
        int Result;
    } cases[] = {
        {"X", "X0", 0},
        {"R7", "r007", 0},
        {"R2", "R12", -1},
        {"R100", "R12", 1},
        {"C1", "R1", -1},
        {"R99999999999", "R100", 1},   // beyond any integer
        {"R99999999999", "R100000000000", -1},
        {"R1", "R1\t= 10k", 0},           // the rest of a line is ignored
        {"2R1", "1R1", 1},                // leading numbers decide last
        {"", "R", -1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.A) + " / " + k.B);
        EXPECT_EQ(CompareDesignators(k.A, k.B), k.Result);
        // Swapping the arguments must flip the sign, which sorting relies on for a consistent
        // order.
        EXPECT_EQ(CompareDesignators(k.B, k.A), -k.Result);
    }

    std::vector<AnsiString> l = {"R10", "R2", "r1", "C5"};
    SortDesignators(l);
    EXPECT_EQ(l, (std::vector<AnsiString>{"C5", "r1", "R2", "R10"}));
    // Equal designators keep their order.
    l = {"R1 b", "r1 a", "C1", "R01 c"};
    // The three forms of R1 compare equal, as case, the leading zero and the text after the number
    // do not count, so they must stay in their given order behind C1.
    SortDesignators(l);
    EXPECT_EQ(l, (std::vector<AnsiString>{"C1", "R1 b", "r1 a", "R01 c"}));
}
