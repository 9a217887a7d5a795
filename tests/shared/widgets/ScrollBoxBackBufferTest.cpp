#include "platform/KeyState.h"
#include "shared/widgets/BackBuffer.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <vector>

// The owner is asked about special keys with the window system's
// virtual-key codes: Tab 9, Left 37, Up 38, Right 39, Down 40.
TEST(ScrollBoxEx, SpecialKeysArriveAsVirtualKeyCodes)
{
    TScrollBoxEx box;
    box.resize(200, 100);
    std::vector<int> asked;
    box.OnWantSpecialKey = [&](QObject*, unsigned short Code, bool& Wanted) {
        asked.push_back(Code);
        Wanted = true;
    };
    for (const int key : {Qt::Key_Tab, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&box, &press);
    }
    EXPECT_EQ(asked, (std::vector<int>{VK_TAB, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}));
    EXPECT_EQ(asked, (std::vector<int>{9, 37, 38, 39, 40}));
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_F1), 0x70);
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_A), 'A');
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Delete), VK_DELETE);
}

// Smooth scrolling is read when a thumb is taken: switched off after the
// box was made, the content waits for the thumb's release.
TEST(ScrollBoxEx, SmoothScrollingIsReadAtEveryDrag)
{
    TScrollBoxEx box;
    box.resize(100, 100);
    auto* content = new QWidget;
    content->resize(1000, 1000);
    box.setWidget(content);
    QScrollBar* bar = box.horizontalScrollBar();
    auto drag = [&](int To) {
        bar->setSliderDown(true);
        bar->setSliderPosition(To);
        const int during = box.HorzPosition();
        bar->setSliderDown(false);
        return during;
    };
    EXPECT_EQ(drag(200), 200);
    box.SmoothScrolling = false;
    ASSERT_GT(bar->maximum(), 300);
    EXPECT_EQ(drag(300), 200);
    EXPECT_EQ(box.HorzPosition(), 300);
    box.SmoothScrolling = true;
    EXPECT_EQ(drag(100), 100);
}

namespace {
int Changed(const QImage& A, const QImage& B)
{
    int n = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) n += A.pixel(x, y) != B.pixel(x, y);
    return n;
}
} // namespace

// A view's buffer on its own: content under the figures, repaints that put
// them back, erasing that clears the owners' flags, release on hiding.
TEST(BackBuffer, FiguresStayOnTopOfRepaintsAndContent)
{
    const int alive = TBackBuffer::Alive();
    TBackBuffer b;
    int paints = 0;
    b.OnPaint = [&](TCanvas& C) {
        ++paints;
        C.Brush.Color = RGB(250, 240, 200);
        C.FillRect(TRect(0, 0, 300, 200));
        C.Pen.Width = 0;
        C.Pen.Color = RGB(10, 20, 30);
        C.MoveTo(0, 90);
        C.LineTo(300, 90);
    };
    b.Place(QSize(300, 200), QPoint(0, 0));
    EXPECT_EQ(TBackBuffer::Alive(), alive + 1);
    b.RenderPending();
    const QImage clean = b.Image().copy();
    std::uint8_t shown = 0;
    int key = 0;
    auto band = [](TCanvas& C) {
        C.Pen = TPen{RGB(0, 0, 128), 0, psDot, pmNotXor};
        C.Brush.Style = bsClear;
        C.Rectangle(50, 40, 250, 140);
    };
    b.ToggleFigure(&key, band, &shown);
    EXPECT_EQ(shown, 1);
    const QImage withBand = b.Image().copy();
    EXPECT_GT(Changed(clean, withBand), 250);
    // Half of it repainted: back on top at once.
    b.Invalidate(QRegion(150, 0, 150, 200));
    b.RenderPending();
    EXPECT_EQ(b.Image(), withBand);
    // Content drawn straight into the buffer goes under the band.
    TCanvas& c = b.Canvas();
    c.Brush.Color = RGB(0, 160, 0);
    c.FillRect(TRect(40, 30, 60, 60));
    b.ToggleFigure(&key, band, &shown);
    EXPECT_EQ(shown, 0);
    QImage expected = clean;
    for (int y = 30; y < 60; ++y)
        for (int x = 40; x < 60; ++x) expected.setPixel(x, y, qRgb(0, 160, 0));
    EXPECT_EQ(Changed(expected, b.Image()), 0);
    // Erased all at once, as before a dialog.
    b.ToggleFigure(&key, band, &shown);
    b.EraseFigures();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Changed(expected, b.Image()), 0);
    // Hidden: the pixels go, the flags are cleared.
    b.ToggleFigure(&key, band, &shown);
    b.Release();
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(b.Allocated());
    EXPECT_EQ(TBackBuffer::Alive(), alive);
}

// A figure is taken off exactly as it was drawn, without drawing it again:
// with a second figure over it, its owner's geometry changed meanwhile and
// a repaint in between, the buffer comes back byte for byte. A figure
// reaching beyond its bounds shows only within them.
TEST(BackBuffer, FiguresLeaveExactlyAsTheyCame)
{
    TBackBuffer b;
    b.OnPaint = [](TCanvas& C) {
        C.Brush.Color = RGB(250, 240, 200);
        C.FillRect(TRect(0, 0, 300, 200));
        C.Pen.Width = 0;
        C.Pen.Color = RGB(10, 20, 30);
        C.MoveTo(0, 90);
        C.LineTo(300, 90);
    };
    b.Place(QSize(300, 200), QPoint(0, 0));
    b.RenderPending();
    const QImage clean = b.Image().copy();
    int left = 40, draws = 0, band = 0, marks = 0;
    std::uint8_t bandShown = 0;
    auto frame = [&](TCanvas& C) {
        ++draws;
        C.Pen = TPen{RGB(0, 0, 128), 0, psDot, pmNotXor};
        C.Brush.Style = bsClear;
        C.Rectangle(left, 30, left + 100, 130);
    };
    auto square = [](TCanvas& C) {
        C.Pen = TPen{RGB(200, 0, 0), 0, psSolid, pmNotXor};
        C.Brush.Style = bsSolid;
        C.Brush.Color = RGB(0, 200, 0);
        C.Rectangle(60, 60, 200, 100);
    };
    const QRect bounds(QPoint(50, 50), QPoint(149, 149));
    b.ToggleFigure(&band, frame, &bandShown);
    b.ToggleFigure(&marks, square, nullptr, bounds);
    const QImage both = b.Image().copy();
    EXPECT_GT(Changed(clean, both), 300);
    // Right of x 150 only the square would draw.
    for (int y = 0; y < 200; ++y)
        for (int x = 150; x < 300; ++x)
            if (both.pixel(x, y) != clean.pixel(x, y)) {
                ADD_FAILURE() << "the square shows outside its bounds at " << x << "," << y;
                return;
            }
    left = 120;   // the owner has moved on
    b.Invalidate(QRegion(0, 0, 300, 200));
    b.RenderPending();
    EXPECT_EQ(b.Image(), both);
    b.ToggleFigure(&band, frame, &bandShown);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(bandShown, 0);
    EXPECT_TRUE(b.FigureShown(&marks));
    EXPECT_GT(Changed(clean, b.Image()), 0);
    b.ToggleFigure(&marks, square);
    EXPECT_EQ(Changed(clean, b.Image()), 0);
    EXPECT_TRUE(b.Figures().Empty());
}

// A pending region of many rectangles that fills most of its box (a large
// selection's damage) is repainted as that box; a sparse one, or one of a
// single rectangle, as it is. Figures come back on top either way.
TEST(BackBuffer, RepaintsAMostlyFullRegionAsItsBox)
{
    TBackBuffer b;
    b.OnPaint = [](TCanvas& C) {
        C.Brush.Color = RGB(250, 240, 200);
        C.FillRect(TRect(0, 0, 300, 200));
    };
    b.Place(QSize(300, 200), QPoint(0, 0));
    b.RenderPending();
    std::uint8_t shown = 0;
    int key = 0;
    b.ToggleFigure(&key, [](TCanvas& C) {
        C.Pen = TPen{RGB(0, 0, 128), 0, psSolid, pmNotXor};
        C.Brush.Style = bsClear;
        C.Rectangle(20, 20, 280, 180);
    }, &shown);
    const QImage withFigure = b.Image().copy();
    QRegion mostly;
    for (int y = 0; y < 160; y += 16) mostly += QRect(10, 10 + y, 200 + (y % 32 ? 0 : 8), 15);
    const QRegion sparse = QRegion(0, 0, 20, 20) + QRegion(250, 150, 40, 40);
    const struct {
        QRegion Pending;
        QRegion Painted;
    } cases[] = {
        {mostly, QRegion(mostly.boundingRect())},
        {sparse, sparse},
        {QRegion(30, 40, 50, 60), QRegion(30, 40, 50, 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pending.rectCount());
        b.Invalidate(c.Pending);
        EXPECT_EQ(b.RenderPending(), c.Painted);
        EXPECT_EQ(b.Image(), withFigure);
    }
}
