// Element lists, the magnet-line block and the undo history of a sheet,
// without a window: exact bytes, reading back, and the undo rules.
#include "common/TestSupport.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementList.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Linie.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/Text.h"
#include "schematic/sheet/Sheet.h"
#include "schematic/sheet/SheetRecord.h"

#include <gtest/gtest.h>

namespace {

// Builds a dot the way the sheet would hold it, hooks included. The sheet owns the dot; the
// returned pointer is a plain view that dies with the element, so it must not be used after an
// undo, a redo or a clear of Elements.
TLPunkt* AddDot(TSheet& S, float X, float Y)
{
    auto p = std::make_unique<TLPunkt>();
    p->Centre = TFloatPoint(X, Y);
    S.InstallHooks(p.get());
    TLPunkt* raw = p.get();
    S.Elements.push_back(std::move(p));
    return raw;
}

// X and PrevX start equal, so the line looks as if it had not been moved. The line goes straight
// into the list, past the undo history and OnChange.
void AddVLine(TSheet& S, float X, bool Marked = false)
{
    auto l = std::make_unique<THilfsl_V>();
    l->X = l->PrevX = X;
    l->Marked = Marked;
    S.VMagnetLines.push_back(std::move(l));
}

void AddHLine(TSheet& S, float Y, bool Marked = false)
{
    auto l = std::make_unique<THilfsl_H>();
    l->Y = l->PrevY = Y;
    l->Marked = Marked;
    S.HMagnetLines.push_back(std::move(l));
}

// The whole element list as bytes, selected or not, so that two sheets or two moments can be
// compared exactly. The selection does not show in these bytes, so tests check it separately.
QByteArray ElementBytes(const TSheet& S)
{
    TMemoryStream m;
    S.SaveElements(m, false);
    return m.Data();
}

QByteArray LineBytes(const TSheet& S)
{
    TMemoryStream m;
    S.SaveMagnetLines(m);
    return m.Data();
}

// The cast is unchecked: call this only on a sheet that holds nothing but dots.
std::vector<float> DotXs(const TSheet& S)
{
    std::vector<float> xs;
    for (const auto& e : S.Elements) xs.push_back(static_cast<const TLPunkt&>(*e).Centre.X);
    return xs;
}

// A sheet that counts the areas it is asked to repaint.
class TCountingSheet : public TSheet {
public:
    // Counts calls, not areas. The override does not pass the region on, so nothing is repainted.
    int Invalidated = 0;
    void InvalidateDeviceRegion(const TRegion&) override { ++Invalidated; }
};

// ComponentsWithPageNumber is global to the process, not part of a sheet. It is reset on both
// sides of each test, so a test that stops halfway cannot pass its value on to the next.
class SheetListsTest : public ::testing::Test {
protected:
    void SetUp() override { ComponentsWithPageNumber = 0; }
    void TearDown() override { ComponentsWithPageNumber = 0; }
};

} // namespace

// A list starts with its number of entries less one as a 32-bit integer, so an empty list is -1,
// four FF bytes. The magnet-line block holds two such counts, hence eight bytes.
TEST_F(SheetListsTest, EmptySheetWritesMinusOnes)
{
    TSheet s;
    TMemoryStream m;
    s.SaveElements(m, false);
    EXPECT_EQ(m.Data(), Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    TMemoryStream bg;
    AddDot(s, 0, 0);   // not a background element
    s.SaveBackgroundElements(bg);
    EXPECT_EQ(bg.Data(), Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    TMemoryStream lines;
    s.SaveMagnetLines(lines);
    EXPECT_EQ(lines.Data(), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

    // Reading them back adds nothing and takes exactly their bytes.
    TSheet t;
    // After writing, the stream stands at its end; without going back to the start the read would
    // find nothing.
    m.SetPosition(0);
    t.LoadElements(m);
    lines.SetPosition(0);
    t.LoadMagnetLines(lines);
    EXPECT_TRUE(t.Elements.empty());
    EXPECT_TRUE(t.VMagnetLines.empty() && t.HMagnetLines.empty());
    EXPECT_EQ(m.Remaining(), 0);
    EXPECT_EQ(lines.Remaining(), 0);
}

// The horizontal lines come first in the block, then the vertical ones, each group behind its own
// count less one: 0 for the single horizontal line, 1 for the two vertical ones. Each line is just
// its coordinate, so the mark on the line at 50 is not written.
TEST_F(SheetListsTest, MagnetLineBlockBytesAndAppendingRead)
{
    TSheet s;
    AddHLine(s, 100.5f);
    AddVLine(s, 50.0f, true);
    AddVLine(s, -20.25f);
    const QByteArray expected = LE32(0) + LEFloat(100.5f) + LE32(1) + LEFloat(50.0f) + LEFloat(-20.25f);
    EXPECT_EQ(Hex(LineBytes(s)), Hex(expected));

    TSheet t;
    AddVLine(t, 7.0f);
    TMemoryStream m(expected);
    t.LoadMagnetLines(m);
    ASSERT_EQ(t.VMagnetLines.size(), 3u);
    ASSERT_EQ(t.HMagnetLines.size(), 1u);
    EXPECT_EQ(t.VMagnetLines[0]->X, 7.0f);   // the old line stays in front
    EXPECT_EQ(t.VMagnetLines[1]->X, 50.0f);
    EXPECT_EQ(t.VMagnetLines[2]->X, -20.25f);
    EXPECT_EQ(t.VMagnetLines[2]->PrevX, -20.25f);
    EXPECT_EQ(t.HMagnetLines[0]->Y, 100.5f);
    // Lines read are not marked, whatever the sheet they came from did.
    EXPECT_EQ(t.VMagnetLines[1]->Marked, 0);
}

// Reading is all or nothing. In the first and last case a valid horizontal line comes before the
// damage, and even that one must not reach the sheet.
TEST_F(SheetListsTest, DamagedMagnetLineBlockAddsNothing)
{
    const QByteArray cases[] = {
        LE32(0) + LEFloat(1) + LE32(4) + LEFloat(2),   // five vertical lines announced, one there
        LE32(-2),                                      // a count below -1
        LE32(0x7FFFFFFF),                              // more lines than bytes
        LE32(0) + LEFloat(1),                          // the vertical count is missing
    };
    for (const QByteArray& bytes : cases) {
        TSheet s;
        AddHLine(s, 3);
        TMemoryStream m(bytes);
        EXPECT_THROW(s.LoadMagnetLines(m), EReadError) << Hex(bytes);
        // The line that was there before the failed read is still there, and alone.
        EXPECT_EQ(s.HMagnetLines.size(), 1u);
        EXPECT_TRUE(s.VMagnetLines.empty());
    }
}

// Selection decides what is written, but is not carried into the target: what is read arrives
// unselected and reports to the sheet that read it.
TEST_F(SheetListsTest, LoadElementsAppendsUnselectedWithTheSheetsHooks)
{
    TSheet from;
    AddDot(from, 10, 10)->Selected = 1;
    AddDot(from, 20, 20);
    auto text = std::make_unique<TText>();
    text->SetText("R1");
    text->Selected = 1;
    from.Elements.push_back(std::move(text));
    auto b = std::make_unique<TBauteil>();
    auto wire = std::make_unique<TPolyline>();
    wire->Points.Add(TFloatPoint(0, 0));
    wire->Points.Add(TFloatPoint(0, 10));
    b->Symbol->Children.push_back(std::move(wire));
    b->SetSelected(true);
    from.Elements.push_back(std::move(b));

    // Only the selected top-level elements: the first dot, the text and
    // the component.
    TMemoryStream m;
    from.SaveElements(m, true);
    m.SetPosition(0);
    // 2 stands for three elements. The wire inside the component's symbol is not counted, since it
    // belongs to the component's own record.
    EXPECT_EQ(m.ReadInt32(), 2);
    m.SetPosition(0);

    TSheet to;
    int notified = 0;
    to.OnElementNotify = [&](TElement*) { ++notified; };
    AddDot(to, 99, 99);
    to.LoadElements(m);
    notified = 0;   // reading sets the texts
    ASSERT_EQ(to.Elements.size(), 4u);
    EXPECT_EQ(static_cast<TLPunkt&>(*to.Elements[0]).Centre.X, 99);   // old elements stay in front
    EXPECT_EQ(static_cast<TLPunkt&>(*to.Elements[1]).Centre.X, 10);
    for (const auto& e : to.Elements) EXPECT_EQ(e->Selected, 0);
    auto& comp = static_cast<TBauteil&>(*to.Elements[3]);
    EXPECT_EQ(comp.Symbol->Children[0]->Selected, 0);
    // Text changes, also those of a component's labels, reach this sheet.
    static_cast<TText&>(*to.Elements[2]).SetText("R2");
    comp.DesignatorLabel->SetText("C7");
    // One call for the text and one for the designator label, which sits inside the component and
    // not in the sheet's own list.
    EXPECT_EQ(notified, 2);
}

// The list is put together by hand to get an etLinie record into it: the count less one, then a
// type code byte and the element's own data. Reading turns it into a polyline and keeps the line
// width.
TEST_F(SheetListsTest, OldLineComesBackAsPolylineAndDamagedListAddsNothing)
{
    TMemoryStream m;
    m.WriteInt32(0);
    TLinie line;
    line.P1 = TFloatPoint(1, 2);
    line.P2 = TFloatPoint(30, 40);
    line.LineWidth = 7;
    m.WriteByte(etLinie);
    line.SaveToStream(m);
    m.SetPosition(0);
    TSheet s;
    s.LoadElements(m);
    ASSERT_EQ(s.Elements.size(), 1u);
    EXPECT_EQ(s.Elements[0]->TypeCode, etPolyline);
    EXPECT_EQ(s.Elements[0]->LineWidth, 7);

    // An unknown type code, or a list shorter than it says.
    for (const QByteArray& bad : {LE32(0) + Bytes({13}), LE32(1) + Bytes({8})}) {
        // The first list announces one element with the unknown code 13. The second announces two,
        // but ends after the first type code.
        TMemoryStream d(bad);
        EXPECT_THROW(s.LoadElements(d), EReadError);
        // The polyline read earlier is still the only element; nothing of the damaged list was
        // added.
        EXPECT_EQ(s.Elements.size(), 1u);
    }
}

TEST_F(SheetListsTest, BackgroundListMarksEveryElementReadAndDrawsIt)
{
    TSheet from;
    AddDot(from, 10, 10)->SetBackground(true);
    AddDot(from, 20, 20);
    AddDot(from, 30, 30)->SetBackground(true);
    TMemoryStream bg;
    from.SaveBackgroundElements(bg);
    bg.SetPosition(0);
    EXPECT_EQ(bg.ReadInt32(), 1);   // the two background dots

    // A form sheet's list whose records say "not background".
    TMemoryStream all;
    TSheet plain;
    AddDot(plain, 1, 1);
    AddDot(plain, 2, 2);
    plain.SaveElements(all, false);
    all.SetPosition(0);

    // Gives the sheet a canvas that keeps a list of the drawing calls, so that drawing can be
    // checked without a window.
    class TRecorded : public TSheet {
    public:
        TRecordingCanvas Recording{TSize{600, 400}};
        TCanvas& ActiveCanvas() override { return Recording; }
    } to;
    AddDot(to, 5, 5);
    to.LoadBackgroundElements(all);
    ASSERT_EQ(to.Elements.size(), 3u);
    EXPECT_EQ(to.Elements[0]->Background, 0);
    EXPECT_EQ(to.Elements[1]->Background, 1);
    EXPECT_EQ(to.Elements[2]->Background, 1);
    // One ellipse for each of the two dots read. The dot at (5, 5) was there before and is not
    // drawn again; a full repaint would give three.
    EXPECT_EQ(to.Recording.CallsOf(TDrawOp::Ellipse).size(), 2u);
}

TEST_F(SheetListsTest, PushesKeepAtMostThirtyOne)
{
    TSheet s;
    int changes = 0;
    s.OnChange = [&](TSheet*) { ++changes; };
    // Push i records a sheet of i dots.
    for (int i = 0; i < 32; ++i) {
        s.PushUndo();
        AddDot(s, static_cast<float>(i), 0);
        // The count grows to 31 at i = 30 and stays there at i = 31, when the oldest snapshot
        // makes room for the new one.
        EXPECT_EQ(s.UndoSnapshots.size(), static_cast<size_t>(std::min(i + 1, 31)));
    }
    // The dots are put into the list directly, so these 32 calls come from the pushes alone, one
    // each.
    EXPECT_EQ(changes, 32);
    // The first push (the empty sheet) was dropped: the oldest held is the
    // sheet of one dot.
    TMemoryStream& oldest = *s.UndoSnapshots.front();
    oldest.SetPosition(0);
    // A snapshot has one byte in front of its element list; it must be skipped to reach the count.
    // The 0 that follows means one dot.
    oldest.ReadByte();
    EXPECT_EQ(oldest.ReadInt32(), 0);
    // All 31 steps undo, then nothing more.
    for (int i = 0; i < 40; ++i) s.Undo();
    // The sheet ends with 32 dots. The first undo brings back 31, the 31st brings back one, and
    // the nine calls left over find no snapshot and change nothing.
    EXPECT_EQ(s.Elements.size(), 1u);
    EXPECT_EQ(s.RedoSnapshots.size(), 31u);
}

// Undo puts the current state on the redo side before it restores the old one, and redo does the
// reverse. The bytes of both states are therefore taken before the first undo.
TEST_F(SheetListsTest, UndoAndRedoReplaceElementsAndMagnetLines)
{
    TSheet s;
    AddDot(s, 1, 1);
    AddVLine(s, 40);
    const QByteArray elements = ElementBytes(s);
    const QByteArray lines = LineBytes(s);
    s.PushUndo();
    AddDot(s, 2, 2)->Selected = 1;
    AddHLine(s, 60, true);
    s.VMagnetLines.clear();
    const QByteArray changedElements = ElementBytes(s);
    const QByteArray changedLines = LineBytes(s);
    // Undo clears the two display flags but leaves ToolMode alone, so the user's tool survives the
    // step.
    s.FrameShown = 1;
    s.NodeHandlesShown = 1;
    s.ToolMode = 2;

    s.Undo();
    EXPECT_EQ(Hex(ElementBytes(s)), Hex(elements));
    EXPECT_EQ(Hex(LineBytes(s)), Hex(lines));
    EXPECT_EQ(s.FrameShown, 0);
    EXPECT_EQ(s.NodeHandlesShown, 0);
    EXPECT_EQ(s.ToolMode, 2);
    EXPECT_TRUE(s.UndoSnapshots.empty());
    EXPECT_EQ(s.RedoSnapshots.size(), 1u);

    s.Redo();
    EXPECT_EQ(Hex(ElementBytes(s)), Hex(changedElements));
    EXPECT_EQ(Hex(LineBytes(s)), Hex(changedLines));
    // The second dot was selected when undo stored it, yet it comes back unselected.
    for (const auto& e : s.Elements) EXPECT_EQ(e->Selected, 0);
    EXPECT_EQ(s.UndoSnapshots.size(), 1u);
    EXPECT_TRUE(s.RedoSnapshots.empty());
}

TEST_F(SheetListsTest, PushAfterUndoEmptiesRedo)
{
    TSheet s;
    s.PushUndo();
    AddDot(s, 1, 1);
    s.Undo();
    ASSERT_EQ(s.RedoSnapshots.size(), 1u);
    // A new push starts a new branch of the history, so the undone state with the dot at 1 is
    // given up. The redo below finds nothing and leaves the dot at 5.
    s.PushUndo();
    AddDot(s, 5, 5);
    EXPECT_TRUE(s.RedoSnapshots.empty());
    s.Redo();
    EXPECT_EQ(DotXs(s), std::vector<float>{5});
}

// BeginChange sets the state aside and the next push uses it in place of the current one, then
// empties it. Here the first push records {1} although the dot is already at 8, and the second
// records {8, 3}.
TEST_F(SheetListsTest, BeginChangeRecordsTheStateWhenTheChangeBegan)
{
    TSheet s;
    AddDot(s, 1, 1);
    s.BeginChange();
    EXPECT_GE(s.ChangeSnapshot->Size(), 3);
    static_cast<TLPunkt&>(*s.Elements[0]).Centre.X = 8;   // a drag
    s.PushUndo();
    EXPECT_EQ(s.ChangeSnapshot->Size(), 0);
    // A second push records the state of its own moment.
    AddDot(s, 3, 3);
    s.PushUndo();
    s.Elements.clear();

    s.Undo();
    EXPECT_EQ(DotXs(s), (std::vector<float>{8, 3}));
    s.Undo();
    EXPECT_EQ(DotXs(s), std::vector<float>{1});
}

// The option lives outside the sheet, but travels with its snapshots: the push stores 1, and the
// undo stores the current 0 for redo before it brings the 1 back.
TEST_F(SheetListsTest, UndoRestoresThePageNumberOption)
{
    TSheet s;
    ComponentsWithPageNumber = 1;
    s.PushUndo();
    ComponentsWithPageNumber = 0;
    s.Undo();
    EXPECT_EQ(ComponentsWithPageNumber, 1);
    s.Redo();
    EXPECT_EQ(ComponentsWithPageNumber, 0);
}

TEST_F(SheetListsTest, NoUndoWhileAMouseActionRunsOrAnElementIsDrawn)
{
    TSheet s;
    s.PushUndo();
    AddDot(s, 1, 1);
    // Either flag alone must block undo, so they are set one at a time. A blocked undo also keeps
    // its snapshot, which is why the undo after the loop still works.
    for (Byte TSheet::*flag : {&TSheet::Busy, &TSheet::Creating}) {
        s.*flag = 1;
        s.Undo();
        EXPECT_EQ(s.Elements.size(), 1u);
        EXPECT_EQ(s.UndoSnapshots.size(), 1u);
        s.*flag = 0;
    }
    s.Undo();
    // Redo obeys the same block: the dot waiting on the redo side does not come back. ClearUndo
    // below empties both sides even though Creating is still set.
    s.Creating = 1;
    s.Redo();
    EXPECT_TRUE(s.Elements.empty());
    s.ClearUndo();
    EXPECT_TRUE(s.UndoSnapshots.empty() && s.RedoSnapshots.empty());
}

// The marked vertical lines are the first and the last, with an unmarked one between them, so
// removal has to cope with both ends of the list.
TEST_F(SheetListsTest, DeleteMagnetLinesMarkedOrAll)
{
    TSheet s;
    AddVLine(s, 1, true);
    AddVLine(s, 2);
    AddVLine(s, 3, true);
    AddHLine(s, 4);
    AddHLine(s, 5, true);
    s.DeleteMagnetLines(true);
    ASSERT_EQ(s.VMagnetLines.size(), 1u);
    EXPECT_EQ(s.VMagnetLines[0]->X, 2);
    ASSERT_EQ(s.HMagnetLines.size(), 1u);
    EXPECT_EQ(s.HMagnetLines[0]->Y, 4);
    s.DeleteMagnetLines(false);
    EXPECT_TRUE(s.VMagnetLines.empty() && s.HMagnetLines.empty());
}

TEST_F(SheetListsTest, SelectionChangesRepaintOnlyWhenTheStateChanges)
{
    TCountingSheet s;
    TLPunkt* d = AddDot(s, 100, 100);
    // The dot is already unselected, so this call changes nothing and must not cause a repaint.
    s.SetElementSelected(d, false);
    EXPECT_EQ(s.Invalidated, 0);
    s.SetElementSelected(d, true);
    EXPECT_EQ(d->Selected, 1);
    EXPECT_EQ(s.Invalidated, 1);

    // Deselecting all clears groups, components and marked magnet lines.
    auto g = std::make_unique<TGruppe>();
    g->Children.push_back(std::make_unique<TLPunkt>());
    g->SetSelected(true);
    s.Elements.push_back(std::move(g));
    AddVLine(s, 10, true);
    int changes = 0;
    // Installed only now, so the count covers DeselectAll alone: one call, however many elements
    // and lines it cleared.
    s.OnChange = [&](TSheet*) { ++changes; };
    s.DeselectAll();
    for (const auto& e : s.Elements) EXPECT_EQ(e->Selected, 0);
    EXPECT_EQ(static_cast<TGruppe&>(*s.Elements[1]).Children[0]->Selected, 0);
    EXPECT_EQ(s.VMagnetLines[0]->Marked, 0);
    EXPECT_EQ(changes, 1);
}

TEST_F(SheetListsTest, CopyTakesTheStoredContent)
{
    TSheet from;
    from.SheetName = "Verstaerker";
    from.SheetWidth = 420;
    from.SheetHeight = 297;
    from.PaperFormat = 1;
    from.Portrait = 1;
    from.GridSize = 25;
    from.ScrollPosX = 11;
    from.ScrollPosY = 12;
    from.Zoom = 0.5f;
    from.OriginX = 100;
    from.OriginY = 200;
    AddDot(from, 4, 4);
    auto text = std::make_unique<TText>();
    text->Font.Height = 50;
    text->SetText("X");
    from.Elements.push_back(std::move(text));
    AddVLine(from, 30);
    AddHLine(from, 31);

    TSheet to;
    AddDot(to, 77, 77);
    to.PushUndo();
    int notified = 0;
    to.OnElementNotify = [&](TElement*) { ++notified; };
    // A copy is the sheet's record written and read back into a fresh
    // sheet that the target takes over.
    TMemoryStream record;
    WriteSheetRecord(record, from, false);
    record.SetPosition(0);
    {
        // The swap hands the target's old content, the dot at 77, to this temporary sheet, which
        // is destroyed at the end of the block. What the target took over must not depend on it
        // any longer.
        TSheet fresh;
        ReadSheetRecord(record, fresh, false);
        to.Swap(fresh);
    }
    notified = 0;
    EXPECT_EQ(to.SheetName, "Verstaerker");
    EXPECT_EQ(std::tuple(to.SheetWidth, to.SheetHeight, to.PaperFormat, to.Portrait, to.GridSize),
              std::tuple(420, 297, Byte(1), Byte(1), 25));
    EXPECT_EQ(std::tuple(to.ScrollPosX, to.ScrollPosY, to.Zoom, to.OriginX, to.OriginY),
              std::tuple(11, 12, 0.5f, 100.0f, 200.0f));
    EXPECT_EQ(Hex(ElementBytes(to)), Hex(ElementBytes(from)));
    EXPECT_EQ(Hex(LineBytes(to)), Hex(LineBytes(from)));
    EXPECT_EQ(to.UndoSnapshots.size(), 1u);   // its own history stays
    // The copies are the new sheet's own.
    static_cast<TText&>(*to.Elements[1]).SetText("Y");
    // The text reports to the target's own handler, set before the swap, and not to the sheet that
    // read it and is now gone.
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(static_cast<TText&>(*from.Elements[1]).Text(), "X");
}

TEST_F(SheetListsTest, MaxZoomFollowsTheLargerSide)
{
    const struct { int W, H, Max; } cases[] = {
        {297, 210, 10}, {210, 297, 10}, {420, 297, 7}, {999, 50, 3}, {50, 50, 60},
    };
    for (const auto& c : cases) {
        TSheet s;
        s.SheetWidth = c.W;
        s.SheetHeight = c.H;
        EXPECT_EQ(s.MaxZoom(), c.Max) << c.W << " x " << c.H;
    }
}
