// Repaints that ask the sheet's paint index which elements can be in view:
// after zoom steps and scrolls they show what a view measuring every
// element shows, and a change the index was not told of is caught.
#include "DenseSheet.h"
#include "schematic/editor/Editor.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Text.h"
#include "schematic/sheet/SheetPaintIndex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A view of 400 x 300 pixels that keeps its scroll position where it is
// put.
class TRepaintHost : public TFixedViewHost {
public:
    TRepaintHost() { Client = QSize(400, 300); }
    void SetScrollPosition(const QPoint& At) override { Scroll = At; }
};

// An editor over a dense sheet of 600 mixed elements on 150 x 100 mm.
struct TRepaintView {
    TRepaintHost Host;
    TEditor Editor;
    TRepaintView()
    {
        Editor.SheetWidth = 150;
        Editor.SheetHeight = 100;
        Editor.SetHost(&Host);
        Editor.Elements = MakeDenseSheet(600, 7, 1500, 1000);
        for (size_t i = 0; i < Editor.Elements.size(); ++i) {
            Editor.InstallHooks(Editor.Elements[i].get());
            if (i % 5 == 0) Editor.Elements[i]->Selected = 1;
        }
    }
    ~TRepaintView() { Editor.SetHost(nullptr); }
    QImage Show(float Zoom, QPoint Scroll)
    {
        Editor.SetZoom(Zoom);
        Host.Scroll = Scroll;
        return Editor.BackBuffer().copy();
    }
};

// Where two pictures differ, for the failure message.
std::string Difference(const QImage& A, const QImage& B)
{
    if (A.size() != B.size()) return "sizes differ";
    QRect box;
    int count = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
                ++count;
            }
    if (!count) return "same";
    return std::to_string(count) + " pixels within " + std::to_string(box.left()) + ", " +
           std::to_string(box.top()) + " - " + std::to_string(box.right()) + ", " + std::to_string(box.bottom());
}

} // namespace

TEST(EditorRepaint, ZoomStepsAndScrollsShowWhatAFreshViewShows)
{
    // The index is made at the first zoom and kept through the others;
    // each picture is compared with a view that paints that state first.
    // Every state fills the view with the sheet.
    TRepaintView kept;
    const struct {
        float Zoom;
        QPoint Scroll;
    } states[] = {
        {0.3f, {0, 0}},        {2.0f, {900, 500}},   {2.8f, {1500, 1100}}, {2.0f, {904, 517}},
        {5.0f, {3000, 2000}},  {0.4f, {150, 80}},    {7.0f, {6000, 4000}}, {1.4f, {1700, 1000}},
        {3.92f, {5400, 3600}}, {10.0f, {14600, 9700}},
    };
    for (const auto& s : states) {
        TRepaintView fresh;
        const QImage want = fresh.Show(s.Zoom, s.Scroll);
        const QImage got = kept.Show(s.Zoom, s.Scroll);
        EXPECT_EQ(got, want) << s.Zoom << " at " << s.Scroll.x() << ", " << s.Scroll.y() << ": "
                             << Difference(got, want);
    }
}

namespace {

// Wire 1 moved from elsewhere into the view at zoom 2 scrolled to
// (900, 500), which shows world 450 .. 650 x 250 .. 400.
TPolyline& MoveWireIntoView(TRepaintView& V)
{
    auto& w = static_cast<TPolyline&>(*V.Editor.Elements[1]);
    w.Points[0] = TFloatPoint(500, 300);
    w.Points[1] = TFloatPoint(560, 340);
    return w;
}

void AddWire(TRepaintView& V)
{
    auto& w = static_cast<TPolyline&>(*V.Editor.Elements.emplace_back(std::make_unique<TPolyline>()));
    w.Points.Add(TFloatPoint(470, 280));
    w.Points.Add(TFloatPoint(600, 360));
}

} // namespace

TEST(EditorRepaint, ChangesShowOnceTheViewIsTold)
{
    TRepaintView kept;
    kept.Show(2.0f, QPoint(900, 500));
    // Each step is compared with a fresh view of the same elements.
    kept.Editor.InvalidateElement(&MoveWireIntoView(kept));
    {
        TRepaintView fresh;
        MoveWireIntoView(fresh);
        const QImage got = kept.Show(2.8f, QPoint(1300, 750)), want = fresh.Show(2.8f, QPoint(1300, 750));
        EXPECT_EQ(got, want) << Difference(got, want);
    }
    // An element added or taken away is noticed without a word.
    AddWire(kept);
    {
        TRepaintView fresh;
        MoveWireIntoView(fresh);
        AddWire(fresh);
        const QImage got = kept.Show(2.0f, QPoint(900, 500)), want = fresh.Show(2.0f, QPoint(900, 500));
        EXPECT_EQ(got, want) << Difference(got, want);
    }
    kept.Editor.Elements.erase(kept.Editor.Elements.begin() + 3);
    {
        TRepaintView fresh;
        MoveWireIntoView(fresh);
        AddWire(fresh);
        fresh.Editor.Elements.erase(fresh.Editor.Elements.begin() + 3);
        const QImage got = kept.Show(2.8f, QPoint(1300, 750)), want = fresh.Show(2.8f, QPoint(1300, 750));
        EXPECT_EQ(got, want) << Difference(got, want);
    }
}

#ifdef TM_CHECKED
TEST(EditorRepaint, AnUnannouncedChangeIsReported)
{
    static std::string reported;
    reported.clear();
    void (*const saved)(const char*) = SheetPaintIndexStale;
    SheetPaintIndexStale = [](const char* M) { reported = M; };
    TRepaintView v;
    // Far off the view first, as the view is told.
    auto& w = static_cast<TPolyline&>(*v.Editor.Elements[1]);
    w.Points[0] = TFloatPoint(1400, 900);
    w.Points[1] = TFloatPoint(1450, 950);
    v.Editor.InvalidateElement(&w);
    v.Show(2.0f, QPoint(900, 500));
    MoveWireIntoView(v);
    v.Show(2.8f, QPoint(1300, 750));
    SheetPaintIndexStale = saved;
    EXPECT_EQ(reported, "The sheet's paint index left out element 1: it was changed without InvalidateElement or "
                        "another repaint request (see HACKING.md).");
}
#endif

namespace {

// A sheet painting onto a canvas of the test's choosing, as the visible
// area of a view scrolled to Scroll.
class TCanvasSheet : public TSheet {
public:
    TCanvas* Target = nullptr;
    TPoint Scroll;
    TCanvas& ActiveCanvas() override { return *Target; }
    TPoint SheetOrigin() const override { return TPoint(-Scroll.X, -Scroll.Y); }
    TSize ClientSize() const override { return Target->DeviceSize(); }
};

} // namespace

TEST(EditorRepaint, TheViewsShortcutsPaintWhatThePlainPainterPaints)
{
    // On its image the view's canvas strokes only the near parts of wide
    // lines (large circles at a high zoom) and writes the paper and the
    // grid in one pass; the same canvas on the image taken as a paint
    // device does neither. Whole views and the strips a scroll repaints.
    TCanvasSheet sheet;
    sheet.SheetWidth = 150;
    sheet.SheetHeight = 100;
    sheet.Elements = MakeDenseSheet(600, 7, 1500, 1000);
    for (size_t i = 0; i < sheet.Elements.size(); ++i) {
        sheet.InstallHooks(sheet.Elements[i].get());
        if (i % 5 == 0) sheet.Elements[i]->Selected = 1;
    }
    const TRegion whole = CreateRectRgn(0, 0, 400, 300);
    const TRegion strips = CreateRectRgn(0, 260, 400, 300).Combined(CreateRectRgn(370, 0, 400, 300), RGN_OR);
    const struct {
        float Zoom;
        TPoint Scroll;
        const TRegion* Clip;
    } states[] = {
        {0.3f, {0, 0}, &whole},          {2.0f, {900, 500}, &strips},   {5.0f, {3000, 2000}, &whole},
        {7.0f, {6000, 4000}, &whole},    {7.0f, {4100, 2300}, &strips}, {10.0f, {14600, 9700}, &whole},
        {10.0f, {8000, 5000}, &strips},
    };
    for (const auto& s : states) {
        QImage fast(400, 300, QImage::Format_RGB32), plain(400, 300, QImage::Format_RGB32);
        fast.fill(Qt::magenta);
        plain.fill(Qt::magenta);
        for (QImage* image : {&fast, &plain}) {
            const auto c = image == &fast ? std::make_unique<TPainterCanvas>(image)
                                          : std::make_unique<TPainterCanvas>(static_cast<QPaintDevice*>(image));
            c->SetSystemClip(s.Clip);
            sheet.Target = c.get();
            sheet.Scroll = s.Scroll;
            sheet.SetZoom(s.Zoom);
            sheet.Paint();
        }
        EXPECT_EQ(fast, plain) << s.Zoom << " at " << s.Scroll.X << ", " << s.Scroll.Y << ": "
                               << Difference(fast, plain);
    }
    sheet.Target = nullptr;
}

namespace {

// Where an element lies: the top-left of its bounds.
TFloatPoint Corner(TEditor& E, size_t I)
{
    TFloatRect b;
    E.PrepareCanvas();
    E.Elements[I]->GetBounds(E.ActiveCanvas(), b);
    return TFloatPoint(b.X1, b.Y1);
}

// The first wire that is what lies under the middle of its first segment,
// and that point, well inside the view (a drag near its edge scrolls).
size_t WireOnTop(TEditor& E, QPoint& At)
{
    for (size_t i = 0; i < E.Elements.size(); ++i) {
        auto* w = dynamic_cast<TPolyline*>(E.Elements[i].get());
        if (!w) continue;
        TPoint p;
        E.WorldToScreen(TFloatPoint((w->Points[0].X + w->Points[1].X) / 2, (w->Points[0].Y + w->Points[1].Y) / 2), p);
        if (p.X > 80 && p.X < 300 && p.Y > 80 && p.Y < 200 && E.ElementAt(p) == w) {
            At = QPoint(p.X, p.Y);
            return i;
        }
    }
    return E.Elements.size();
}

} // namespace

// Moving a selection, by a drag or by a key, repaints where the elements
// were and where they are: a few as they are, many as one area. Each view
// is compared with a fresh one of the same elements moved.
TEST(EditorRepaint, AMovedSelectionShowsWhereItWentAndWhatItUncovered)
{
    // Nothing snaps and no end follows: every element moves alike.
    const Byte ends = MoveConnectedEnds, snap = ConnectionSnap, grid = GridSnap;
    MoveConnectedEnds = ConnectionSnap = GridSnap = 0;
    for (bool many : {true, false})
        for (bool drag : {true, false}) {
            SCOPED_TRACE(testing::Message() << (many ? "many" : "three") << (drag ? " dragged" : " nudged"));
            TRepaintView kept, fresh;
            // Every second element, or a wire and the two elements after it.
            std::vector<size_t> chosen;
            QPoint at;
            kept.Editor.SheetWidth = fresh.Editor.SheetWidth = 200;
            kept.Editor.SheetHeight = fresh.Editor.SheetHeight = 150;
            for (auto* v : {&kept, &fresh}) {
                for (auto& e : v->Editor.Elements) e->Selected = 0;
                v->Show(0.3f, QPoint(0, 0));
            }
            const size_t wire = WireOnTop(kept.Editor, at);
            ASSERT_LT(wire + 2, kept.Editor.Elements.size());
            for (size_t i = 0; i < kept.Editor.Elements.size(); ++i)
                if (many ? i % 2 == wire % 2 : i >= wire && i < wire + 3) chosen.push_back(i);
            for (auto* v : {&kept, &fresh})
                for (size_t i : chosen) v->Editor.Elements[i]->Selected = 1;
            kept.Editor.SheetContentReplaced();
            kept.Show(0.3f, QPoint(0, 0));
            const TFloatPoint before = Corner(kept.Editor, wire);
            if (drag) {
                kept.Editor.MouseDown(mbLeft, ssLeft, at.x(), at.y());
                kept.Editor.MouseMove(ssLeft, at.x() + 6, at.y() + 4);
                kept.Editor.MouseMove(ssLeft, at.x() + 21, at.y() + 13);
                kept.Editor.MouseUp(mbLeft, 0, at.x() + 21, at.y() + 13);
            } else {
                kept.Editor.NudgeSelection(1);
            }
            const TFloatPoint after = Corner(kept.Editor, wire);
            const TFloatPoint d(after.X - before.X, after.Y - before.Y);
            ASSERT_TRUE(d.X != 0 || d.Y != 0);
            ASSERT_EQ(kept.Host.Scroll, QPoint(0, 0));
            for (size_t i : chosen) fresh.Editor.Elements[i]->MoveBy(d);
            fresh.Editor.SheetContentReplaced();
            fresh.Editor.RotateMode = kept.Editor.RotateMode;
            if (kept.Editor.NodeHandlesShown) fresh.Editor.ShowNodeHandles();
            if (kept.Editor.FrameShown) fresh.Editor.ShowSelectionFrame();
            const QImage got = kept.Editor.BackBuffer().copy(), want = fresh.Editor.BackBuffer().copy();
            EXPECT_EQ(got, want) << Difference(got, want);
        }
    MoveConnectedEnds = ends;
    ConnectionSnap = snap;
    GridSnap = grid;
}

// A view of a drawn schematic (components with designators, values and
// pins, net labels, notes) whose texts are rendered ahead on the worker
// threads shows what a view rendering each text as it draws it shows: at
// a zoom, at the next, and with everything moved.
TEST(EditorRepaint, TextsRenderedAheadShowWhatTextsRenderedInTurnShow)
{
    TRepaintView ahead, inTurn;
    for (TRepaintView* v : {&ahead, &inTurn}) {
        v->Editor.Elements = MakeSchematicSheet(600, 3, 1500, 1000);
        for (auto& e : v->Editor.Elements) v->Editor.InstallHooks(e.get());
        v->Editor.SheetContentReplaced();
    }
    auto show = [&](float Zoom, QPoint Scroll) {
        const QImage a = ahead.Show(Zoom, Scroll);
        TText::SetRenderAhead(false);
        const QImage b = inTurn.Show(Zoom, Scroll);
        TText::SetRenderAhead(true);
        EXPECT_EQ(a, b) << Zoom << ": " << Difference(a, b);
    };
    show(0.3f, QPoint(0, 0));
    show(0.42f, QPoint(40, 20));
    for (TRepaintView* v : {&ahead, &inTurn}) {
        for (auto& e : v->Editor.Elements) e->MoveBy(TFloatPoint(12.5f, 7));
        v->Editor.SheetContentReplaced();
    }
    show(0.42f, QPoint(40, 20));
}

// Texts made anew by an undo draw the pictures the texts they replaced
// shared, and show what texts rendering every picture of their own show,
// on a drawn schematic at odd scroll offsets: after a move by whole pixels
// and by part of a pixel, undone back to where they were at the zoom
// before, at the zoom of the move, and after a zoom step.
TEST(EditorRepaint, TextsMadeAnewShowWhatTextsRenderingTheirOwnShow)
{
    struct TShots {
        std::vector<QImage> Images;
        std::vector<std::uint64_t> Renders;
    };
    auto run = [](bool Shared) {
        TText::SetSharedPictureBudget(Shared ? kSharedPictureBudget : 0);
        TShots shots;
        TRepaintView v;
        auto fill = [&] {
            v.Editor.Elements = MakeSchematicSheet(600, 3, 1500, 1000);
            for (auto& e : v.Editor.Elements) v.Editor.InstallHooks(e.get());
            v.Editor.SheetContentReplaced();
        };
        auto moveAll = [&](float D) {
            for (auto& e : v.Editor.Elements) e->MoveBy(TFloatPoint(D, D));
            v.Editor.SheetContentReplaced();
        };
        auto shoot = [&](float Zoom, QPoint Scroll) {
            const std::uint64_t n = TText::MaskRenders();
            shots.Images.push_back(v.Show(Zoom, Scroll));
            shots.Renders.push_back(TText::MaskRenders() - n);
        };
        fill();
        shoot(0.35f, QPoint(37, 13));
        shoot(0.25f, QPoint(-5, 91));
        for (float d : {8.0f, 1.5f}) {   // 8 units are 2 pixels at a quarter
            moveAll(d);
            shoot(0.25f, QPoint(-5, 91));
            fill();   // undone
            shoot(0.25f, QPoint(-5, 91));
            moveAll(d);   // redone: the moved texts' pictures were shared too
            shoot(0.25f, QPoint(-5, 91));
            fill();
        }
        shoot(0.35f, QPoint(37, 13));   // the zoom before
        shoot(0.49f, QPoint(37, 13));
        TText::SetSharedPictureBudget(kSharedPictureBudget);
        return shots;
    };
    const TShots shared = run(true), own = run(false);
    ASSERT_EQ(shared.Images.size(), own.Images.size());
    for (size_t i = 0; i < own.Images.size(); ++i)
        EXPECT_EQ(shared.Images[i], own.Images[i]) << i << ": " << Difference(shared.Images[i], own.Images[i]);
    // Made anew or redone, the texts render nothing when sharing.
    for (size_t i : {3, 4, 6, 7}) {
        EXPECT_EQ(shared.Renders[i], 0u) << i;
        EXPECT_GT(own.Renders[i], 100u) << i;
    }
}
