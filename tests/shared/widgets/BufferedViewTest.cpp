#include "shared/widgets/BufferedView.h"

#include <gtest/gtest.h>

namespace {

class TFakeHost : public TViewHost {
public:
    QSize Client{300, 200};
    QPoint Scroll;
    bool Visible = true;
    QRegion Invalid;
    QSize ClientSize() const override { return Client; }
    QPoint ScrollPosition() const override { return Scroll; }
    bool Shown() const override { return Visible; }
    void Invalidate(const QRegion& Area) override { Invalid += Area; }
    void Update() override {}
    void SetCursor(const QCursor&) override {}
    void GrabMouse(bool) override {}
    void PostMouseMove(const QPoint&) override {}
};

} // namespace

// A view as large as a board, shown through a buffer of the visible area:
// the content's origin follows the scroll position, a figure drawn twice
// leaves the pixels as they were, and a hidden view holds no buffer.
TEST(BufferedView, BufferOfTheVisibleAreaWithFigures)
{
    TBufferedView view;
    view.resize(30001, 20001);
    TFakeHost host;
    host.Scroll = QPoint(1000, 500);
    view.SetHost(&host);
    QPoint origin;
    int paints = 0;
    view.OnPaint = [&](TCanvas& C) {
        ++paints;
        origin = view.ContentOrigin();
        C.Brush.Color = RGB(20, 40, 60);
        C.FillRect(TRect(0, 0, 300, 200));
    };
    const QImage before = view.BackBuffer();
    ASSERT_EQ(before.size(), QSize(300, 200));
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(origin, QPoint(-1000, -500));

    std::uint8_t shown = 0;
    const auto figure = [](TCanvas& C) {
        C.Pen.Mode = pmNotXor;
        C.Pen.Color = clBlack;
        C.MoveTo(10, 10);
        C.LineTo(200, 150);
    };
    view.ToggleFigure(&shown, figure, &shown);
    EXPECT_EQ(shown, 1);
    EXPECT_NE(view.BackBuffer(), before);
    // A repaint in between puts the figure back on top.
    view.InvalidateDevice(QRegion(0, 0, 300, 200));
    view.UpdateNow();
    EXPECT_EQ(paints, 2);
    view.ToggleFigure(&shown, figure, &shown);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(view.BackBuffer(), before);

    view.ToggleFigure(&shown, figure, &shown);
    view.EraseFigures();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(view.BackBuffer(), before);

    // Only the area is invalidated that lies in the buffer.
    host.Invalid = QRegion();
    view.InvalidateDevice(QRegion(250, 150, 200, 200));
    EXPECT_EQ(host.Invalid, QRegion(250, 150, 50, 50));

    const int alive = TBackBuffer::Alive();
    host.Visible = false;
    EXPECT_TRUE(view.BackBuffer().isNull());
    EXPECT_EQ(TBackBuffer::Alive(), alive - 1);
    view.SetHost(nullptr);
}

// A figure given as the bits it flips: its colour bits are exclusive-ored
// where it lies on the buffer (and nowhere else), a repaint keeps it on
// top, the host is told the rectangle it changed, and the second toggle
// takes it off to the byte, as a drawn figure comes off.
TEST(BufferedView, AFigureGivenAsItsBitsFlipsThemAndComesOffAgain)
{
    TBufferedView view;
    view.resize(400, 300);
    TFakeHost host;
    view.SetHost(&host);
    view.OnPaint = [](TCanvas& C) {
        C.Brush.Color = RGB(20, 40, 60);
        C.FillRect(TRect(0, 0, 300, 200));
    };
    const QImage before = view.BackBuffer().copy();
    // Reaching over the left edge; a row of nothing, one black pixel (its
    // alpha bits are no colour) and one inverting pixel per row.
    QImage bits(40, 30, QImage::Format_RGB32);
    bits.fill(0u);
    for (int y = 0; y < 28; ++y)
        if (y != 5) {
            bits.setPixel(3 + y, y, 0xFF000000u);
            bits.setPixel(12 + y, y, 0xFFFFFFFFu);
        }
    const QPoint at(-10, 100);
    std::uint8_t shown = 0;
    host.Invalid = QRegion();
    view.ToggleFigureBits(&shown, bits, at, &shown);
    EXPECT_EQ(shown, 1);
    const QImage with = view.BackBuffer().copy();
    // Bits pixel (12 + r, r) lies at (2 + r, 100 + r); the black ones
    // flip nothing.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const int r = y - 100;
            const bool flipped = r >= 0 && r < 28 && r != 5 && x == 2 + r;
            ASSERT_EQ(with.pixel(x, y), flipped ? before.pixel(x, y) ^ 0x00FFFFFFu : before.pixel(x, y)) << x << ", " << y;
        }
    EXPECT_EQ(host.Invalid.boundingRect(), QRect(2, 100, 28, 28));
    view.InvalidateDevice(QRegion(0, 0, 300, 200));
    view.UpdateNow();
    EXPECT_EQ(view.BackBuffer(), with);
    view.ToggleFigureBits(&shown, QImage(), QPoint(), &shown);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(view.BackBuffer(), before);
    view.SetHost(nullptr);
}
