// The library panel on its own: cell width and margin, entry zoom, row list
// and hit test in one to three columns with and without captions, the
// caption height, the height of the panel, the drop marker, reordering by
// a drag and the popup commands.
#include "platform/Messages.h"
#include "schematic/app/Bibo.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Rechteck.h"

#include "platform/FontService.h"

#include <QApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// The panel scrolls vertically only.
class TFakeHost : public TFixedViewHost {
public:
    TFakeHost() { Client = QSize(180, 300); }
    void SetScrollPosition(const QPoint& At) override { Scroll = QPoint(0, std::max(0, At.y())); }
};

// A component whose bounds are its drawing: a W by H rectangle at (X, Y),
// labels hidden.
std::unique_ptr<TBauteil> MakeEntry(float W, float H, const char* Description = "", float X = 0, float Y = 0)
{
    auto k = std::make_unique<TBauteil>();
    auto r = std::make_unique<TRechteck>();
    r->SetRect(TFloatRect(X, Y, X + W, Y + H));
    k->Symbol->Children.push_back(std::move(r));
    k->DesignatorShown = 0;
    k->ValueShown = 0;
    k->Description = Description;
    return k;
}

class BiboTest : public ::testing::Test {
protected:
    TFakeHost Host;
    TBibo Panel;
    void SetUp() override
    {
        ScreenPalette = CreateSheetPalette(24);
        Panel.SetHost(&Host);
        Panel.resize(180, 300);
    }
    // The four kinds of entry: ordinary, tiny, huge, narrower than a unit.
    void AddFour()
    {
        Panel.Elements.push_back(MakeEntry(200, 100));
        Panel.Elements.push_back(MakeEntry(0.5f, 0.5f));
        Panel.Elements.push_back(MakeEntry(100000, 50000));
        Panel.Elements.push_back(MakeEntry(0.3f, 30));
        for (auto& e : Panel.Elements) Panel.InstallHooks(e.get());
    }
    void Layout(int Columns, bool Hint)
    {
        Panel.SetColumnCount(Columns);
        Panel.SetHintMode(Hint);
        Panel.UpdateHeight();
    }
};

TEST_F(BiboTest, CellWidthMarginAndZoomByColumns)
{
    AddFour();
    struct TCase {
        int Columns, Cw, G;
        float Zooms[4];
    } cases[] = {
        // (cw - 2g) / 200 against / 100; tiny entries stop at 2.0, huge ones
        // at 0.01; a width below one unit counts as one.
        {1, 180, 18, {0.72f, 2.0f, 0.01f, 2.0f}},
        {2, 90, 9, {0.36f, 2.0f, 0.01f, 2.0f}},
        {3, 60, 6, {0.24f, 2.0f, 0.01f, 1.6f}},
    };
    for (const TCase& c : cases) {
        Panel.SetColumnCount(c.Columns);
        EXPECT_EQ(Panel.CellWidth(), c.Cw);
        EXPECT_EQ(Panel.CellMargin(), c.G);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(Panel.EntryZoom(Panel.Elements[static_cast<size_t>(i)].get(), c.Cw, c.Cw), c.Zooms[i])
                << c.Columns << " columns, entry " << i;
    }
    // Steps of 0.001: 48 / 7 = 6.857 is above 2, 48 / 70 = 0.6857 -> 0.686.
    Panel.SetColumnCount(3);
    auto odd = MakeEntry(70, 1);
    EXPECT_FLOAT_EQ(Panel.EntryZoom(odd.get(), 60, 60), 0.686f);
}

TEST_F(BiboTest, RowListAndHitTestInOneToThreeColumns)
{
    struct TCase {
        int Columns;
        bool Hint;
        std::vector<int> Rows;
        int Height;
    } cases[] = {
        // Square cells of cw; without hints a margin above and below.
        {3, true, {60, 60, 60, 120}, 300},
        {3, false, {72, 72, 72, 144}, 300},
        {2, true, {90, 90, 180, 180}, 300},
        {2, false, {108, 108, 216, 216}, 300},
        // One column: the scaled entry, its margins.
        {1, true, {108, 145, 681, 777}, 777},
    };
    for (const TCase& c : cases) {
        // Fresh entries: a shift of up to 10 units from an earlier layout
        // would stay.
        Panel.Clear();
        AddFour();
        Layout(c.Columns, c.Hint);
        EXPECT_EQ(Panel.RowList, c.Rows) << c.Columns << " columns, hints " << c.Hint;
        EXPECT_EQ(Panel.height(), c.Height) << c.Columns << " columns, hints " << c.Hint;
    }
    // Hit test in three columns: the cell whose rows hold Y, -1 past the
    // last entry of a column and left of the panel.
    Panel.Clear();
    AddFour();
    Layout(3, true);
    struct THit {
        int X, Y, Index;
    } hits[] = {{10, 30, 0}, {10, 0, 0}, {70, 60, 1}, {10, 61, 3}, {10, 120, 3}, {10, 121, -1},
                {130, 61, -1}, {179, 10, 2}, {500, 10, 2}, {-1, 10, -1}};
    for (const THit& h : hits) EXPECT_EQ(Panel.EntryIndexAt(h.X, h.Y), h.Index) << h.X << "," << h.Y;
}

TEST_F(BiboTest, EntriesAreKeptInTheirCellsInWorldUnits)
{
    Panel.Elements.push_back(MakeEntry(200, 100, "", 5000, 5000));
    Panel.InstallHooks(Panel.Elements[0].get());
    Layout(3, true);
    TFloatRect b;
    Panel.Elements[0]->GetBounds(Panel.ActiveCanvas(), b);
    // Zoom 0.24: margin 25 units, centred vertically, one margin lower in
    // hint mode.
    EXPECT_NEAR(b.X1, 25, 1e-3);
    EXPECT_NEAR(b.Y1, (48 / 0.24 - 100) / 2 + 6 / 0.24, 1e-3);
    // A shift of up to 10 units is let be.
    Panel.Elements[0]->MoveBy(TFloatPoint(9, -9));
    Layout(3, true);
    Panel.Elements[0]->GetBounds(Panel.ActiveCanvas(), b);
    EXPECT_NEAR(b.X1, 34, 1e-3);
    Panel.Elements[0]->MoveBy(TFloatPoint(11, 0));
    Layout(3, true);
    Panel.Elements[0]->GetBounds(Panel.ActiveCanvas(), b);
    EXPECT_NEAR(b.X1, 25, 1e-3);
}

TEST_F(BiboTest, CaptionHeightRoundsHalfToEvenAndShrinksToAReadableLeast)
{
    TCanvas& c = Panel.ActiveCanvas();
    // cw / 6 exactly half-way goes to the even neighbour.
    EXPECT_EQ(TBibo::FitCaption(c, QStringLiteral("i"), 15).Height, 2);
    EXPECT_EQ(TBibo::FitCaption(c, QStringLiteral("i"), 21).Height, 4);
    EXPECT_EQ(TBibo::FitCaption(c, QStringLiteral("i"), 27).Height, 4);
    EXPECT_EQ(TBibo::FitCaption(c, QStringLiteral("i"), 33).Height, 6);
    EXPECT_EQ(TBibo::FitCaption(c, QStringLiteral("i"), 600).Height, 24);
    // A little too wide: a character height one pixel smaller at a time,
    // just as small as it fits.
    const QString text = QStringLiteral("Elektrolytkondensator");
    const TBibo::TCaption f = TBibo::FitCaption(c, text, 180);
    ASSERT_EQ(f.Lines, QStringList{text});
    ASSERT_LT(f.Height, 0);
    EXPECT_GE(-f.Height, TBibo::MinCaptionHeight);
    c.Font.Height = f.Height;
    EXPECT_LE(c.TextWidth(text), 0.94 * 180);
    c.Font.Height = f.Height - 1;
    EXPECT_GT(c.TextWidth(text), 0.94 * 180);
    // Far too wide, with nowhere to break: cut short at the least height,
    // or at the cell's own when that is smaller.
    const QString wide(60, QLatin1Char('W'));
    for (int cw : {60, 120}) {
        const TBibo::TCaption w = TBibo::FitCaption(c, wide, cw);
        EXPECT_EQ(std::abs(w.Height), std::min(TBibo::MinCaptionHeight, int(std::nearbyint(cw / 6.0)))) << cw;
        ASSERT_EQ(w.Lines.size(), 1);
        EXPECT_TRUE(w.Lines[0].endsWith(QChar(0x2026)));
        EXPECT_TRUE(wide.startsWith(w.Lines[0].chopped(1)));
        c.Font.Height = w.Height;
        EXPECT_LE(c.TextWidth(w.Lines[0]), 0.94 * cw);
    }
}

// The captions of the shipped pages that the wide fallback font of a
// system without "Arial" made unreadable, in the cells of the default
// panel (two and three columns): none smaller than the least readable
// height, none wider than its cell, broken at a space or a hyphen, or cut
// short with "…".
TEST_F(BiboTest, LongCaptionsInAWideFontBreakOrEndShortInsteadOfShrinking)
{
    const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFileInfo::exists(dejavu)) GTEST_SKIP() << "no DejaVu Sans on this machine";
    ASSERT_FALSE(TFontService::AddFontFile(dejavu, QStringLiteral("Arial")).isEmpty());
    struct TCase {
        const char* Text;
        QStringList Lines;   // at cw 87
    };
    const TCase cases[] = {
        {"Schottky-Diode", {"Schottky-", "Diode"}},
        {"Taster (Öffner)", {"Taster", "(Öffner)"}},
        {"NPN-Transistor", {"NPN-", "Transistor"}},
        {"PNP-Transistor", {"PNP-", "Transistor"}},
        {"Transformator", {}},
        {"Gehäusemasse", {}},
    };
    TCanvas& c = Panel.ActiveCanvas();
    for (int cw : {87, 58}) {
        for (const TCase& k : cases) {
            const QString text = QString::fromUtf8(k.Text);
            SCOPED_TRACE(text.toStdString() + " in a cell " + std::to_string(cw) + " wide");
            const TBibo::TCaption f = TBibo::FitCaption(c, text, cw);
            EXPECT_GE(std::abs(f.Height), std::min(TBibo::MinCaptionHeight, int(std::nearbyint(cw / 6.0))));
            ASSERT_GE(f.Lines.size(), 1);
            ASSERT_LE(f.Lines.size(), 2);
            c.Font.Height = f.Height;
            for (const QString& line : f.Lines) EXPECT_LE(c.TextWidth(line), 0.94 * cw) << line.toStdString();
            if (f.Lines.size() == 2) {
                const QString joined = f.Lines[0].endsWith(QLatin1Char('-')) ? f.Lines.join(QString())
                                                                             : f.Lines.join(QLatin1Char(' '));
                EXPECT_EQ(joined, text);
            } else if (f.Lines[0] != text) {
                EXPECT_TRUE(f.Lines[0].endsWith(QChar(0x2026)));
                EXPECT_TRUE(text.startsWith(f.Lines[0].chopped(1)));
            }
            if (cw == 87 && !k.Lines.isEmpty()) {
                EXPECT_EQ(f.Lines, k.Lines);
            }
        }
    }
    TFontService::ClearFontFiles();
}

TEST_F(BiboTest, OneColumnCellGrowsByItsCaption)
{
    Panel.Elements.push_back(MakeEntry(200, 100, "Widerstand"));
    Panel.InstallHooks(Panel.Elements[0].get());
    Layout(1, false);
    TCanvas& c = Panel.ActiveCanvas();
    const TBibo::TCaption one = TBibo::FitCaption(c, QStringLiteral("Widerstand"), 180);
    ASSERT_EQ(one.Lines.size(), 1);
    // The entry from the top margin down 72 pixels (zoom 0.72), then the
    // caption and a margin, then the margin under the cell.
    EXPECT_EQ(Panel.RowList, std::vector<int>{18 + 72 + std::abs(one.Height) + 18 + 18});
    // A caption of two lines makes room for both.
    const char* longer = "Widerstand Widerstand Widerstand";
    const TBibo::TCaption two = TBibo::FitCaption(c, QString::fromLatin1(longer), 180);
    ASSERT_EQ(two.Lines.size(), 2);
    Panel.Entry(0)->Description = longer;
    Panel.UpdateHeight();
    EXPECT_EQ(Panel.RowList, std::vector<int>{18 + 72 + 2 * std::abs(two.Height) + 18 + 18});
}

TEST_F(BiboTest, EmptyPageIsAsTallAsTheScrollBoxAndColumnsStayInRange)
{
    Panel.resize(180, 1000);
    Layout(3, true);
    EXPECT_EQ(Panel.height(), 300);
    Layout(2, false);
    EXPECT_EQ(Panel.height(), 300);
    Panel.SetColumnCount(0);
    EXPECT_EQ(Panel.ColumnCount(), 1);
    Panel.SetColumnCount(-5);
    EXPECT_EQ(Panel.ColumnCount(), 1);
    Panel.SetColumnCount(11);
    EXPECT_EQ(Panel.ColumnCount(), 10);
}

TEST_F(BiboTest, DropMarkerIsAnInvertingSquareDrawnTwiceToErase)
{
    AddFour();
    Layout(3, true);
    const QImage before = Panel.BackBuffer().copy();
    Panel.DropMarkerX = 61;
    Panel.DropMarkerY = 61;
    Panel.ToggleDropMarker();
    EXPECT_TRUE(Panel.DropMarkerShown);
    const QImage shown = Panel.BackBuffer().copy();
    int changed = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != before.pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(x >= 61 && x < 71 && y >= 61 && y < 71) << x << "," << y;
            }
    EXPECT_GT(changed, 50);
    Panel.HideDropMarker();
    EXPECT_FALSE(Panel.DropMarkerShown);
    EXPECT_EQ(Panel.BackBuffer(), before);
}

TEST_F(BiboTest, DropOnAnotherCellReordersAndOnItsOwnCellIsRefused)
{
    AddFour();
    Layout(3, true);
    std::vector<TElement*> order;
    for (auto& e : Panel.Elements) order.push_back(e.get());
    int saved = 0;
    Panel.OnPageChanged = [&](TEditor*) { ++saved; };
    Panel.DragStartIndex = 1;
    bool accept = true;
    Panel.DragOver(&Panel, 70, 30, dsDragMove, accept);
    EXPECT_FALSE(accept);
    EXPECT_FALSE(Panel.DropMarkerShown);
    Panel.DoEndDrag(nullptr, 70, 30);
    EXPECT_EQ(saved, 0);
    accept = true;
    Panel.DragOver(&Panel, 10, 90, dsDragMove, accept);
    EXPECT_TRUE(accept);
    EXPECT_TRUE(Panel.DropMarkerShown);
    EXPECT_EQ(Panel.DropMarkerX, 0);
    EXPECT_EQ(Panel.DropMarkerY, 61);
    Panel.DoEndDrag(&Panel, 10, 90);
    EXPECT_FALSE(Panel.DropMarkerShown);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Panel.Elements[3].get(), order[1]);
    EXPECT_EQ(Panel.Elements[1].get(), order[2]);
    EXPECT_EQ(Panel.DragStartIndex, 3);
}

TEST_F(BiboTest, MovingUpOrDownAtTheEndsSavesNothing)
{
    AddFour();
    Layout(3, true);
    int saved = 0;
    Panel.OnPageChanged = [&](TEditor*) { ++saved; };
    Panel.MoveEntryUp();   // nothing highlighted
    Panel.Entry(0)->Highlighted = 1;
    Panel.MoveEntryUp();
    EXPECT_EQ(saved, 0);
    Panel.Entry(0)->Highlighted = 0;
    TBauteil* last = Panel.Entry(3);
    last->Highlighted = 1;
    Panel.MoveEntryDown();
    EXPECT_EQ(saved, 0);
    Panel.MoveEntryUp();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Panel.Entry(2), last);
    Panel.MoveEntryToTop();
    EXPECT_EQ(Panel.Entry(0), last);
    EXPECT_EQ(Panel.SelectedEntry(), nullptr);
    EXPECT_EQ(saved, 2);
}

TEST_F(BiboTest, DeleteAsksAndRemovesOnlyTheHighlightedEntry)
{
    AddFour();
    Layout(3, true);
    TBauteil* second = Panel.Entry(1);
    second->Highlighted = 1;
    for (int language : {0, 1, 2}) {
        Language = static_cast<Byte>(language);
        TScriptedMessages m;
        m.Answer(mrCancel);
        Panel.DeleteEntry();
        ASSERT_EQ(m.Shown().size(), 1u);
        EXPECT_EQ(m.Shown()[0].Title, "Tavlo");
        EXPECT_EQ(m.Shown()[0].Text, (QStringList{QStringLiteral("Soll das Bauteil aus der Bibliothek gelöscht werden?"),
                                                  QStringLiteral("Delete component from the library?"),
                                                  QStringLiteral("Effacer composant de la librairie ?")}[language]));
    }
    Language = 0;
    EXPECT_EQ(Panel.EntryCount(), 4);
    TScriptedMessages m;
    m.Answer(mrOk);
    Panel.DeleteEntry();
    EXPECT_EQ(Panel.EntryCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(Panel.Entry(i), second);
    // The panel keeps no undo history of its own deletions.
    EXPECT_TRUE(Panel.UndoSnapshots.empty());
}

TEST_F(BiboTest, RemoveNonComponentsKeepsComponentsNumberedZero)
{
    AddFour();
    Panel.Entry(0)->Number = 7;
    auto r = std::make_unique<TRechteck>();
    Panel.Elements.insert(Panel.Elements.begin() + 1, std::move(r));
    Panel.RemoveNonComponents();
    ASSERT_EQ(Panel.EntryCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Panel.Entry(i)->Number, 0);
}

} // namespace
