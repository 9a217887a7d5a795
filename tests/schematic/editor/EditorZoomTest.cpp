// Fitting rectangles and the sheet into the view, scrolling to a point,
// and applying the tool mode, with a host of the test's own.
#include "schematic/editor/Editor.h"
#include "schematic/objects/LPunkt.h"

#include <gtest/gtest.h>

namespace {

// A view of 600 x 400 pixels with scroll bars of 16 pixels that take room
// while shown.
class TZoomHost : public TViewHost {
public:
    bool BarsShown = true;
    QPoint Scroll;
    std::vector<QSize> SizesAtScroll;
    QSize ClientSize() const override { return BarsShown ? QSize(584, 384) : QSize(600, 400); }
    QPoint ScrollPosition() const override { return Scroll; }
    bool Shown() const override { return false; }
    void Invalidate(const QRegion&) override {}
    void Update() override {}
    void SetCursor(const QCursor& C) override { Cursor = C.shape(); }
    void GrabMouse(bool) override {}
    void PostMouseMove(const QPoint&) override {}
    void SetScrollPosition(const QPoint& At) override
    {
        Scroll = At;
        SizesAtScroll.push_back(ClientSize());
    }
    void ShowScrollBars(bool Shown) override { BarsShown = Shown; }
    Qt::CursorShape Cursor = Qt::BlankCursor;
};

struct TZoomFixture {
    TZoomHost Host;
    TEditor Editor;
    int Scrolled = 0;
    TZoomFixture()
    {
        Editor.SetHost(&Host);
        Editor.OnScrolled = [this](TEditor*, bool H, bool V) { Scrolled += H && V; };
    }
    ~TZoomFixture() { Editor.SetHost(nullptr); }
};

} // namespace

TEST(EditorZoom, ZoomToSheetFitsAsIfThereWereNoScrollBars)
{
    TZoomFixture f;
    f.Editor.ZoomToSheet();
    // 297 x 210 mm plus half a percent is 597 x 422 pixels at zoom 0.2;
    // the height decides, on the 400 pixels the view has without bars.
    EXPECT_FLOAT_EQ(f.Editor.Zoom, static_cast<float>(0.2 * 400.0 / 422.0));
    EXPECT_TRUE(f.Host.BarsShown);
    ASSERT_EQ(f.Host.SizesAtScroll.size(), 1u);
    EXPECT_EQ(f.Host.SizesAtScroll[0], QSize(600, 400));
    // The sheet's middle is in the middle of the view.
    TPoint mid;
    f.Editor.WorldToScreen(TFloatPoint(297 * 10 * 1.005f / 2, 210 * 10 * 1.005f / 2), mid);
    EXPECT_EQ(f.Host.Scroll, QPoint(mid.X - 300, mid.Y - 200));
    EXPECT_EQ(f.Scrolled, 1);
}

TEST(EditorZoom, ZoomToRectLimits)
{
    const struct {
        TFloatRect R;
        float Zoom;
    } cases[] = {
        // No width: one pixel is taken, so the height decides (40 pixels
        // at zoom 0.2 into 384).
        {TFloatRect(100, 100, 100, 300), static_cast<float>(0.2 * 384.0 / 40.0)},
        // Neither width nor height: the largest zoom of an A4 sheet.
        {TFloatRect(50, 50, 50, 50), 10.0f},
        // Far larger than the sheet: the smallest zoom.
        {TFloatRect(0, 0, 1e6f, 1e6f), 0.05f},
    };
    for (const auto& c : cases) {
        TZoomFixture f;
        f.Editor.ZoomToRect(c.R);
        EXPECT_FLOAT_EQ(f.Editor.Zoom, c.Zoom) << c.R.X2;
        EXPECT_EQ(f.Scrolled, 1);
    }
}

TEST(EditorZoom, ScrollToPointCentresIt)
{
    TZoomFixture f;
    f.Editor.SetZoom(1.0f);
    f.Editor.ScrollToPoint(TFloatPoint(1000, 700));
    EXPECT_EQ(f.Host.Scroll, QPoint(1000 - 292, 700 - 192));
    EXPECT_EQ(f.Scrolled, 1);
}

TEST(EditorZoom, ApplyToolModeSetsCrosshairAndSelection)
{
    TZoomFixture f;
    auto dot = std::make_unique<TLPunkt>();
    dot->Selected = 1;
    TLPunkt* d = dot.get();
    f.Editor.Elements.push_back(std::move(dot));
    f.Editor.RotateMode = 1;

    f.Editor.ToolMode = 0;
    f.Editor.ApplyToolMode();
    EXPECT_EQ(d->Selected, 1);   // the edit tool keeps the selection
    EXPECT_EQ(f.Editor.Crosshair->Enabled, 0);
    EXPECT_EQ(f.Editor.RotateMode, 0);
    EXPECT_EQ(f.Host.Cursor, Qt::ArrowCursor);

    for (Byte mode : {3, 7, 12}) {
        f.Editor.ToolMode = mode;
        f.Editor.ApplyToolMode();
        EXPECT_EQ(f.Editor.Crosshair->Enabled, 1) << int(mode);
    }
    EXPECT_EQ(d->Selected, 0);   // a drawing tool starts without a selection
    f.Editor.ToolMode = 1;
    f.Editor.ApplyToolMode();
    EXPECT_EQ(f.Editor.Crosshair->Enabled, 0);
}
