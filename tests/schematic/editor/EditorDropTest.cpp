// Drags onto a sheet: a library entry floating under the mouse (numbering,
// grid, pin snapping, release over the sheet or elsewhere, the value
// question) and a magnet line dragged from a ruler. The editor shows at
// zoom 1, so a widget pixel is a world unit.
#include "platform/Messages.h"
#include "platform/Numerics.h"
#include "schematic/editor/Editor.h"
#include "schematic/editor/SmallDialogs.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Text.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/PaintBox.h"

#include <QLineEdit>

#include <cstring>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TPolyline> Wire(TFloatPoint A, TFloatPoint B)
{
    auto l = std::make_unique<TPolyline>();
    l->Points.Add(A);
    l->Points.Add(B);
    return l;
}

// A library entry: a component whose drawing is one line from (0, 0) to
// (100, 0) (two pin ends), labels hidden.
std::unique_ptr<TBauteil> Entry(const std::string& Prefix, int Number)
{
    auto k = std::make_unique<TBauteil>();
    k->Symbol->Children.push_back(Wire({0, 0}, {100, 0}));
    k->DesignatorShown = 0;
    k->ValueShown = 0;
    k->Prefix = Prefix;
    k->AutoNumber = 1;
    k->SetNumber(Number);
    return k;
}

struct TDropFixture {
    TFixedViewHost Host;
    TEditor Library;   // the source, as the library panel is
    TEditor Sheet;
    TMemoryStream Transfer;
    Byte SavedGridSnap = GridSnap;
    Byte SavedConnectionSnap = ConnectionSnap;
    Byte SavedHidden = MagnetLinesHidden;
    Byte SavedFixed = MagnetLinesFixed;

    TDropFixture()
    {
        Host.Client = QSize(1600, 1000);
        Sheet.SetHost(&Host);
        Sheet.SetZoom(1);
        Sheet.TransferStream = &Transfer;
        GridSnap = 0;
        ConnectionSnap = 0;
        MagnetLinesHidden = 0;
        MagnetLinesFixed = 0;
    }
    ~TDropFixture()
    {
        Sheet.SetHost(nullptr);
        GridSnap = SavedGridSnap;
        ConnectionSnap = SavedConnectionSnap;
        MagnetLinesHidden = SavedHidden;
        MagnetLinesFixed = SavedFixed;
    }
    // The entry goes into the transfer stream as the panel writes it.
    void Carry(std::unique_ptr<TElement> E)
    {
        Library.Elements.clear();
        E->SetSelected(true);
        Library.Elements.push_back(std::move(E));
        Transfer.Clear();
        Library.SaveElements(Transfer, true);
    }
    bool Over(int X, int Y)
    {
        bool accept = true;
        Sheet.DragOver(&Library, X, Y, dsDragMove, accept);
        return accept;
    }
    TBauteil* Floating() const
    {
        return Sheet.Elements.empty() ? nullptr : dynamic_cast<TBauteil*>(Sheet.Elements.back().get());
    }
    TFloatPoint FirstPin() const
    {
        TPointPtrList pins;
        Floating()->GetConnectionPoints(pins);
        return *pins.at(0);
    }
};

} // namespace

// The entry counts on from the sheet's own top-level components, whatever
// number it carries from the library; one undo step is taken on entering.
TEST(EditorDrop, EntryIsNumberedOnEntering)
{
    struct TCase {
        int UsedUpTo;   // 0: the sheet has no R yet
        int Carried;
        int Arrives;
    };
    const TCase cases[] = {{7, 0, 8}, {7, 12, 8}, {0, 12, 1}, {2147483647, 0, 2147483647}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.UsedUpTo);
        TDropFixture f;
        if (c.UsedUpTo) f.Sheet.Elements.push_back(Entry("R", c.UsedUpTo));
        f.Sheet.Elements.push_back(Entry("C", 40));
        f.Carry(Entry("R", c.Carried));
        EXPECT_TRUE(f.Over(300, 300));
        ASSERT_NE(f.Floating(), nullptr);
        EXPECT_EQ(f.Floating()->Number, c.Arrives);
        EXPECT_EQ(f.Sheet.UndoSnapshots.size(), 1u);
        EXPECT_EQ(f.Sheet.LibraryDropActive, 1);
        // Later notifications neither number nor take steps again.
        f.Over(400, 300);
        EXPECT_EQ(f.Floating()->Number, c.Arrives);
        EXPECT_EQ(f.Sheet.UndoSnapshots.size(), 1u);
    }
}

TEST(EditorDrop, NothingComesWhileALineIsDrawnOrFromAStreamWithoutOneEntry)
{
    TDropFixture f;
    f.Sheet.Elements.push_back(Entry("R", 3));
    f.Carry(Entry("R", 0));
    f.Sheet.Creating = 1;
    EXPECT_FALSE(f.Over(300, 300));
    EXPECT_EQ(f.Sheet.Elements.size(), 1u);
    EXPECT_TRUE(f.Sheet.UndoSnapshots.empty());
    f.Sheet.Creating = 0;

    // An empty stream and a damaged one add nothing and leave the sheet's
    // own last element where it was.
    for (const char* bytes : {"", "\x05\x00\x00\x00\xff"}) {
        TDropFixture g;
        g.Sheet.Elements.push_back(Entry("R", 3));
        TElement* own = g.Sheet.Elements.back().get();
        g.Transfer.Write(bytes, static_cast<std::int64_t>(std::strlen(bytes)));
        EXPECT_FALSE(g.Over(300, 300));
        EXPECT_FALSE(g.Over(500, 500));
        ASSERT_EQ(g.Sheet.Elements.size(), 1u);
        EXPECT_EQ(g.Sheet.Elements.back().get(), own);
        TFloatPoint p;
        own->GetRefPoint(p);
        EXPECT_EQ(p, TFloatPoint(0, 0));
        g.Sheet.DropFromLibrary(&g.Sheet);
        EXPECT_EQ(g.Sheet.LibraryDropActive, 0);
        EXPECT_EQ(g.Sheet.Elements.size(), 1u);
    }
}

// With a 2.5 mm grid the entry's centre stays on the grid and jumps by 25
// units.
TEST(EditorDrop, EntryMovesInWholeGridSteps)
{
    TDropFixture f;
    GridSnap = 1;
    f.Sheet.GridSize = 25;
    f.Carry(Entry("R", 0));
    f.Over(300, 300);
    const TFloatPoint start = f.FirstPin();
    EXPECT_EQ(start, TFloatPoint(250, 300));   // centre (300, 300) on the grid
    f.Over(310, 311);
    EXPECT_EQ(f.FirstPin(), start);
    f.Over(313, 287);
    EXPECT_EQ(f.FirstPin(), TFloatPoint(275, 275));
    EXPECT_EQ(f.Sheet.SecondCorner, TFloatPoint(325, 275));
}

// The first pin end near a line end snaps the entry onto it and is marked;
// the other pin, which then touches a second line end, is marked too.
TEST(EditorDrop, PinEndSnapsOntoALineEnd)
{
    TDropFixture f;
    ConnectionSnap = 1;
    f.Sheet.Elements.push_back(Wire({1000, 600}, {1000, 500}));
    f.Sheet.Elements.push_back(Wire({1100, 600}, {1100, 500}));
    f.Carry(Entry("R", 0));
    f.Over(1053, 502);   // pins at (1003, 502) and (1103, 502)
    EXPECT_EQ(f.FirstPin(), TFloatPoint(1000, 500));
    const TPointList& shown = f.Sheet.ConnectionMarkers->First;
    ASSERT_EQ(shown.Count(), 2);
    EXPECT_EQ(shown[0], TFloatPoint(1000, 500));
    EXPECT_EQ(shown[1], TFloatPoint(1100, 500));
    EXPECT_EQ(f.Sheet.DropSnapping, 0);
    EXPECT_EQ(f.Sheet.ConnectionPoints, nullptr);
    // Released over the sheet: the marks go.
    f.Sheet.DropFromLibrary(&f.Sheet);
    EXPECT_EQ(f.Sheet.ConnectionMarkers->First.Count(), 0);
    EXPECT_FALSE(f.Sheet.FigureShown(f.Sheet.ConnectionMarkers.get()));
}

// Released over the sheet the entry stays, selected only in tool 0;
// released over anything else (the panel, a ruler, outside: no target or
// another widget) it goes, and the undo step of its arrival stays.
TEST(EditorDrop, ReleaseKeepsOrRemovesTheEntry)
{
    QWidget elsewhere;
    struct TCase {
        int Target;   // 0 the sheet, 1 another widget, 2 none
        Byte Tool;
    };
    for (const TCase c : {TCase{0, 0}, TCase{0, 3}, TCase{1, 0}, TCase{2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.Target << " tool " << int(c.Tool));
        TDropFixture f;
        f.Sheet.ToolMode = c.Tool;
        f.Sheet.Elements.push_back(Entry("C", 1));
        f.Carry(Entry("R", 0));
        f.Over(300, 300);
        QObject* target = c.Target == 0 ? static_cast<QObject*>(&f.Sheet) : c.Target == 1 ? &elsewhere : nullptr;
        f.Sheet.DropFromLibrary(target);
        EXPECT_EQ(f.Sheet.LibraryDropActive, 0);
        EXPECT_EQ(f.Sheet.UndoSnapshots.size(), 1u);
        if (c.Target != 0) {
            EXPECT_EQ(f.Sheet.Elements.size(), 1u);
            continue;
        }
        ASSERT_EQ(f.Sheet.Elements.size(), 2u);
        EXPECT_EQ(f.Floating()->Selected, c.Tool == 0 ? 1 : 0);
        EXPECT_EQ(f.Sheet.FrameShown, c.Tool == 0 ? 1 : 0);
    }
}

TEST(EditorDrop, EntryAsksForItsValue)
{
    for (bool ok : {false, true}) {
        TDropFixture f;
        auto k = Entry("R", 0);
        k->AskValue = 1;
        k->ValueLabel->SetTextFont("10k", k->ValueLabel->Font, 30, false);
        f.Carry(std::move(k));
        f.Over(300, 300);
        QString asked;
        TDialogService::SetHandler([&](QDialog& D) {
            auto* w = dynamic_cast<tavlo::TWertDlg*>(&D);
            if (!w) return static_cast<int>(mrCancel);
            asked = w->Wert->text();
            w->Wert->setText(QStringLiteral("4k7"));
            return static_cast<int>(ok ? mrOk : mrCancel);
        });
        f.Sheet.DropFromLibrary(&f.Sheet);
        TDialogService::SetHandler(nullptr);
        EXPECT_EQ(asked, QStringLiteral("10k"));
        const TText& v = *f.Floating()->ValueLabel;
        EXPECT_EQ(v.Text(), ok ? "4k7" : "10k");
        EXPECT_EQ(Round(v.GetHeight()), 30);
    }
}

// A drag from the horizontal ruler adds one line, marked when released
// over the sheet at the snapped mouse height; released elsewhere it goes
// and its undo step stays.
TEST(EditorDrop, RulerDragAddsAMagnetLine)
{
    for (bool over : {true, false}) {
        TDropFixture f;
        GridSnap = 1;
        TPaintBox ruler;
        ruler.setObjectName(QStringLiteral("PB_Horz"));
        bool accept = true;
        f.Sheet.DragOver(&ruler, 40, 200, dsDragEnter, accept);
        f.Sheet.DragOver(&ruler, 40, 236, dsDragMove, accept);
        EXPECT_TRUE(accept);
        ASSERT_EQ(f.Sheet.HMagnetLines.size(), 1u);
        EXPECT_EQ(f.Sheet.HMagnetLines[0]->Y, 240);
        f.Sheet.FinishRulerDrag(&ruler, over ? static_cast<QObject*>(&f.Sheet) : nullptr, 40, 236);
        EXPECT_EQ(f.Sheet.RulerDropActive, 0);
        EXPECT_EQ(f.Sheet.UndoSnapshots.size(), 1u);
        ASSERT_EQ(f.Sheet.HMagnetLines.size(), over ? 1u : 0u);
        if (over) {
            EXPECT_EQ(f.Sheet.HMagnetLines[0]->Marked, 1);
        }
        EXPECT_TRUE(f.Sheet.VMagnetLines.empty());
    }
}

TEST(EditorDrop, FixedOrHiddenLinesRefuseTheRulerDrag)
{
    const Byte saved = Language;
    const char* texts[] = {
        "Es können zur Zeit keine Magnetlinien hinzugefügt werden.\n"
        "Die Magnetlinien sind momentan fixiert oder ausgeblendet.",
        "You cannot add magnetic lines at the moment.\nThe magnetic lines are either fixed or hidden.",
        "Vous ne pouvez pas ajouter de lignes magnétiques pour le moment.\n"
        "Les lignes magnétiques sont soit fixées ou soit cachées.",
    };
    for (Byte language : {0, 1, 2}) {
        Language = language;
        TDropFixture f;
        (language == 1 ? MagnetLinesHidden : MagnetLinesFixed) = 1;
        TPaintBox ruler;
        ruler.setObjectName(QStringLiteral("PB_Vert"));
        bool accept = true;
        f.Sheet.DragOver(&ruler, 100, 40, dsDragMove, accept);
        EXPECT_TRUE(f.Sheet.VMagnetLines.empty());
        TScriptedMessages messages;
        f.Sheet.FinishRulerDrag(&ruler, nullptr, 100, 40);   // elsewhere: silent
        EXPECT_TRUE(messages.Shown().empty());
        f.Sheet.FinishRulerDrag(&ruler, &f.Sheet, 100, 40);
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text, QString::fromUtf8(texts[language]));
        EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Tavlo"));
        EXPECT_EQ(messages.Shown()[0].Type, mtInformation);
        EXPECT_TRUE(f.Sheet.VMagnetLines.empty());
        EXPECT_TRUE(f.Sheet.UndoSnapshots.empty());
    }
    Language = saved;
}
