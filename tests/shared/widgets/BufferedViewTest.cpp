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
