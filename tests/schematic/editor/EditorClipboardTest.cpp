// Copy, cut and paste through the clipboard, and the floating paste that
// follows a paste.
#include "EditorCommandsFixture.h"

#include "platform/Clipboard.h"
#include "platform/Streams.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/TextRect.h"
#include "DenseSheet.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <tuple>

namespace {

QByteArray Hex(const char* H) { return QByteArray::fromHex(H); }

// The frame of a paste is the union of every pasted element's bounds in
// list order, whichever curves it spares measuring: a dense sheet with its
// curves, and wide curves that bulge beyond everything else, at three zooms.
TEST(EditorClipboard, PastedFrameIsTheUnionOfAllBounds)
{
    for (const float zoom : {0.35f, 1.0f, 3.0f}) {
        TCommandsFixture a;
        TCommandsFixture b;
        a.Editor.Elements = MakeDenseSheet(400, 3, 1500, 1000);
        const std::tuple<float, float, float, float> bulging[] = {{-40, 500, -40, 600}, {700, -30, 800, 1040}};
        for (const auto& [x1, y1, x2, y2] : bulging) {
            auto c = std::make_unique<TBezier>();
            c->Points.Add(TFloatPoint(x1, y1));
            c->Points.Add(TFloatPoint(x1 - 60, y1 - 90));
            c->Points.Add(TFloatPoint(x2 + 70, y2 + 80));
            c->Points.Add(TFloatPoint(x2, y2));
            c->LineWidth = 30;
            a.Editor.Elements.push_back(std::move(c));
        }
        for (auto& e : a.Editor.Elements) a.Editor.InstallHooks(e.get());
        a.Editor.SelectAll();
        a.Editor.CopySelection();
        b.Editor.SetZoom(zoom);
        b.Editor.PasteClipboard();
        ASSERT_EQ(b.Editor.Elements.size(), a.Editor.Elements.size());
        b.Editor.PrepareCanvas();
        TFloatRect plain;
        bool have = false;
        for (const auto& e : b.Editor.Elements) {
            TFloatRect r;
            e->GetBounds(b.Editor.ActiveCanvas(), r);
            UniteFloatRect(plain, have, r);
        }
        const TFloatRect frame = b.Editor.Sizer->Frame;
        EXPECT_EQ(std::memcmp(&frame, &plain, sizeof frame), 0) << "zoom " << zoom;
        TFloatRect all;
        ASSERT_TRUE(b.Editor.GetAllElementsBounds(all));
        EXPECT_EQ(std::memcmp(&all, &plain, sizeof all), 0) << "zoom " << zoom;
    }
}

// One junction dot at (100, 50) as an element list: count - 1, type 8, the
// common fields (no line, filled, width 2, black, pattern 0, padding,
// fill black, style 0, padding, drawing layer), the centre as two floats.
const QByteArray JunctionDotList = Hex("00000000"
                                       "08"
                                       "01" "00" "02000000" "00000000" "00" "000000" "00000000" "00" "000000" "00"
                                       "0000c842" "00004842");

QByteArray ListOf(TSheet& S)
{
    TMemoryStream m;
    S.SaveElements(m, false);
    return m.Data();
}

} // namespace

TEST(EditorClipboard, CopyPutsExactlyTheListUnderTheOwnType)
{
    TCommandsFixture f;
    auto d = std::make_unique<TLPunkt>();
    d->Centre = TFloatPoint(100, 50);
    TLPunkt* dot = f.Add(std::move(d));
    f.Rect(300, 300, 400, 400);   // not selected: not copied
    f.Select({dot});
    f.Editor.CopySelection();
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->formats(), QStringList{QStringLiteral("application/x-tavlo-elements")});
    EXPECT_EQ(ClipboardBytes(TEditor::ElementsMimeType()), JunctionDotList);

    // Nothing selected: the 4-byte empty list does not replace what is there.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    f.Editor.DeselectAll();
    f.Editor.CopySelection();
    EXPECT_EQ(ClipboardText(), QStringLiteral("kept"));
}

// The copy pasted on another sheet: the same elements, selected, floating
// under the mouse until a click puts them down; one undo step.
TEST(EditorClipboard, PasteOnAnotherSheetFloatsUntilTheClick)
{
    TCommandsFixture a;
    TCommandsFixture b;
    TRechteck* r = a.Rect(100, 100, 300, 200);
    TPolyline* l = a.Line({{100, 250}, {300, 250}});
    a.Select({r, l});
    a.Editor.CopySelection();
    ASSERT_TRUE(ClipboardHasFormat(TEditor::ElementsMimeType()));
    b.Editor.PasteClipboard();
    ASSERT_EQ(b.Editor.Elements.size(), 2u);
    EXPECT_EQ(ListOf(b.Editor), ListOf(a.Editor));
    EXPECT_TRUE(b.Editor.Elements[0]->Selected && b.Editor.Elements[1]->Selected);
    EXPECT_EQ(b.Undos(), 1u);
    EXPECT_EQ(b.Editor.ToolMode, 10);
    EXPECT_TRUE(b.Host.Grabbed);
    // The frame's centre is where the first move is measured from; the
    // cursor is brought at least 20 pixels into the view.
    EXPECT_EQ(b.Editor.DownPoint, TPoint(200, 175));
    ASSERT_EQ(b.Host.Posted.size(), 1u);
    EXPECT_GE(b.Host.Posted[0].x(), 20);
    EXPECT_GE(b.Host.Posted[0].y(), 20);

    b.Editor.MouseMove(0, 500, 400);
    b.Editor.MouseMove(0, 600, 500);
    b.Editor.MouseDown(mbLeft, ssLeft, 600, 500);
    b.Editor.MouseUp(mbLeft, 0, 600, 500);
    EXPECT_EQ(b.Editor.ToolMode, 0);
    EXPECT_FALSE(b.Host.Grabbed);
    auto* pasted = static_cast<TRechteck*>(b.Editor.Elements[0].get());
    EXPECT_EQ(pasted->Corners[0], TFloatPoint(500, 425));
    EXPECT_EQ(b.Undos(), 1u);
    b.Editor.Undo();
    EXPECT_TRUE(b.Editor.Elements.empty());
}

// A right press while floating takes the pasted elements away again,
// without a second undo step.
TEST(EditorClipboard, RightPressWhileFloatingRemovesThePaste)
{
    TCommandsFixture f;
    TRechteck* r = f.Rect(100, 100, 300, 200);
    f.Select({r});
    f.Editor.DuplicateSelection();
    ASSERT_EQ(f.Editor.Elements.size(), 2u);
    const size_t undos = f.Undos();
    f.Editor.MouseMove(0, 400, 400);
    f.Editor.MouseDown(mbRight, 0, 400, 400);
    EXPECT_EQ(f.Editor.Elements.size(), 1u);
    EXPECT_EQ(f.Editor.Elements[0].get(), r);
    EXPECT_EQ(f.Undos(), undos);
    EXPECT_EQ(f.Editor.ToolMode, 0);
    EXPECT_FALSE(f.Host.Grabbed);
}

// Nothing pasteable: the undo step and the cleared selection stay, and the
// floating paste has nothing to move; the next click ends it.
TEST(EditorClipboard, EmptyClipboardStillEntersTheFloatingPaste)
{
    TCommandsFixture f;
    TRechteck* r = f.Rect(100, 100, 300, 200);
    f.Select({r});
    f.Editor.PasteClipboard();
    EXPECT_EQ(f.Undos(), 1u);
    EXPECT_FALSE(r->Selected);
    EXPECT_EQ(f.Editor.ToolMode, 10);
    f.Editor.MouseDown(mbLeft, ssLeft, 50, 50);
    f.Editor.MouseUp(mbLeft, 0, 50, 50);
    EXPECT_EQ(f.Editor.ToolMode, 0);
    EXPECT_EQ(f.Editor.Elements.size(), 1u);
    EXPECT_EQ(r->Corners[0], TFloatPoint(100, 100));
}

// An auto-numbered R3 pasted onto R1 to R5 becomes R6 (it counts itself);
// two pasted together take R6 and R7; at the largest number the next one
// does not run over.
TEST(EditorClipboard, PastedComponentsTakeTheNextNumbers)
{
    TCommandsFixture src;
    TBauteil* r3 = src.Component("R", 3, 100);
    TBauteil* r4 = src.Component("R", 4, 200);
    TBauteil* c1 = src.Component("C", 1, 300);

    TCommandsFixture f;
    for (int n = 1; n <= 5; ++n) f.Component("R", n, 100 * n);
    src.Select({r3});
    src.Editor.CopySelection();
    f.Editor.PasteClipboard();
    ASSERT_EQ(f.Editor.Elements.size(), 6u);
    EXPECT_EQ(static_cast<TBauteil*>(f.Editor.Elements[5].get())->DesignatorLabel->Text(), "R6");

    src.Select({r4, c1});
    f.Editor.ToolMode = 0;
    src.Editor.CopySelection();
    f.Editor.PasteClipboard();
    ASSERT_EQ(f.Editor.Elements.size(), 9u);
    EXPECT_EQ(static_cast<TBauteil*>(f.Editor.Elements[6].get())->Number, 7);
    EXPECT_EQ(static_cast<TBauteil*>(f.Editor.Elements[7].get())->Number, 8);
    EXPECT_EQ(static_cast<TBauteil*>(f.Editor.Elements[8].get())->DesignatorLabel->Text(), "C2");

    f.Component("R", INT32_MAX, 900);
    f.Editor.ToolMode = 0;
    f.Editor.PasteClipboard();
    EXPECT_EQ(static_cast<TBauteil*>(f.Editor.Elements[10].get())->Number, INT32_MAX);

    // A fixed designator counts with the number its text ends in.
    TCommandsFixture g;
    TBauteil* fixed = g.Component("C", 0, 100);
    fixed->AutoNumber = 0;
    fixed->DesignatorLabel->SetText("C7");
    src.Editor.DeselectAll();
    src.Select({r4, c1});
    src.Editor.CopySelection();
    g.Editor.PasteClipboard();
    ASSERT_EQ(g.Editor.Elements.size(), 3u);
    EXPECT_EQ(static_cast<TBauteil*>(g.Editor.Elements[1].get())->DesignatorLabel->Text(), "R5");
    EXPECT_EQ(static_cast<TBauteil*>(g.Editor.Elements[2].get())->DesignatorLabel->Text(), "C8");
}

// Text from other programs: one line gives a text at (0, 0), line breaks
// a text block; CR LF, LF and CR each end a line.
TEST(EditorClipboard, PastedTextBecomesTextOrTextBlock)
{
    struct TCase {
        const char* Text;
        std::vector<AnsiString> Lines;   // empty: one text element
    };
    const TCase cases[] = {
        {"abc", {}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TCommandsFixture f;
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.Text));
        f.Editor.PasteClipboard();
        ASSERT_EQ(f.Editor.Elements.size(), 1u);
        EXPECT_EQ(f.Undos(), 1u);
        TElement* e = f.Editor.Elements[0].get();
        EXPECT_TRUE(e->Selected);
        if (c.Lines.empty()) {
            ASSERT_EQ(e->TypeCode, etText);
            EXPECT_EQ(static_cast<TText*>(e)->Text(), c.Text);
            EXPECT_EQ(static_cast<TText*>(e)->Corners[0], TFloatPoint(0, 0));
        } else {
            ASSERT_EQ(e->TypeCode, etTextRect);
            auto* r = static_cast<TTextRect*>(e);
            EXPECT_EQ(r->Lines, c.Lines);
            // Fitted to its last line.
            EXPECT_EQ(r->Corners[2], r->LineElements.back()->Corners[2]);
        }
    }
}

// Bytes from the clipboard are read like a file: a damaged list adds
// nothing and says so once. The clipboard holds the list and nothing else,
// so bytes after it, or a count that runs past the bytes, mean damage.
TEST(EditorClipboard, DamagedPayloadsAddNothing)
{
    TCommandsFixture src;
    TRechteck* r = src.Rect(100, 100, 300, 200);
    TBauteil* k = src.Component("R", 1, 400);
    auto* g = src.Add(std::make_unique<TGruppe>());
    auto t = std::make_unique<TText>();
    t->SetText("x");
    g->Children.push_back(std::move(t));
    src.Select({r, k, g});
    TMemoryStream m;
    src.Editor.SaveElements(m, true);
    const QByteArray good = m.Data();

    std::vector<QByteArray> damaged;
    for (qsizetype n = 6; n < good.size(); ++n) damaged.push_back(good.left(n));
    damaged.push_back(Hex("00000000") + QByteArray(1, '\x0d') + QByteArray(40, '\0'));   // unknown type
    damaged.push_back(Hex("00000000") + QByteArray(1, '\xff') + QByteArray(40, '\0'));
    damaged.push_back(Hex("feffff7f") + good.mid(4));   // a count far beyond the bytes
    damaged.push_back(Hex("00000080") + good.mid(4));   // a negative count below -1
    QByteArray deep;
    for (int i = 0; i < 5000; ++i) deep += Hex("0000000006");
    damaged.push_back(deep + JunctionDotList);
    damaged.push_back(good + QByteArray("trailing bytes"));
    damaged.push_back(good + QByteArray(1, '\0'));
    damaged.push_back(good + good);
    QByteArray zeroed = good;
    zeroed.replace(good.size() / 2, good.size() - good.size() / 2, QByteArray(good.size() - good.size() / 2, '\0'));
    damaged.push_back(zeroed);
    for (std::int32_t past : {3, 4}) {
        QByteArray more = good;
        more.replace(0, 4, QByteArray(reinterpret_cast<const char*>(&past), 4));
        damaged.push_back(more);
    }

    TCommandsFixture f;
    TRechteck* kept = f.Rect(10, 10, 20, 20);
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        SetClipboardBytes(TEditor::ElementsMimeType(), bytes);
        const size_t shown = f.Messages.Shown().size();
        f.Editor.ClearUndo();
        f.Editor.PasteClipboard();
        EXPECT_EQ(f.Editor.ToolMode, 0);
        ASSERT_EQ(f.Editor.Elements.size(), 1u);
        EXPECT_EQ(f.Editor.Elements[0].get(), kept);
        ASSERT_EQ(f.Messages.Shown().size(), shown + 1);
        EXPECT_EQ(f.Messages.Shown().back().Text,
                  QStringLiteral("Die Daten in der Zwischenablage sind besch\u00e4digt; es wurde nichts eingef\u00fcgt."));
        EXPECT_EQ(f.Undos(), 1u);
    }
    f.Editor.Elements.clear();
    const size_t shown = f.Messages.Shown().size();
    SetClipboardBytes(TEditor::ElementsMimeType(), good);
    f.Editor.PasteClipboard();
    EXPECT_EQ(f.Editor.Elements.size(), 3u);
    EXPECT_EQ(f.Messages.Shown().size(), shown);
}

// A cut copies everything selected but leaves the undeletable elements.
TEST(EditorClipboard, CutKeepsUndeletableElements)
{
    TCommandsFixture f;
    TCommandsFixture g;
    TRechteck* a = f.Rect(100, 100, 200, 200);
    TRechteck* b = f.Rect(300, 100, 400, 200);
    b->Undeletable = 1;
    f.Select({a, b});
    f.Editor.CutSelection();
    ASSERT_EQ(f.Editor.Elements.size(), 1u);
    EXPECT_EQ(f.Editor.Elements[0].get(), b);
    EXPECT_EQ(f.Undos(), 1u);
    g.Editor.PasteClipboard();
    EXPECT_EQ(g.Editor.Elements.size(), 2u);
}
