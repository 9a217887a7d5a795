// The view's arithmetic and the viewport commands of the window.
#include "MainFormTestSupport.h"

#include "layout/app/MouseTools.h"
#include "layout/app/ViewMath.h"
#include "layout/board/BoardTestSupport.h"
#include "layout/output/Connectivity.h"
#include "shared/widgets/BufferedView.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <cmath>
#include <set>

using namespace mobrik;

TEST(ViewMath, ZoomClampAndFits)
{
    EXPECT_EQ(ClampZoom(2.0), 1.0);
    EXPECT_EQ(ClampZoom(0.001), 0.01);
    EXPECT_EQ(ClampZoom(std::nan("")), 0.01);
    EXPECT_EQ(ClampZoom(0.5), 0.5);
    // Under 0.5 mm either way the fit does nothing.
    EXPECT_EQ(FitZoom(49, 1000, 820, 620, 20), 0);
    EXPECT_EQ(FitZoom(1000, -49, 820, 620, 20), 0);
    EXPECT_DOUBLE_EQ(FitZoom(8000, -3000, 820, 620, 20), 0.1);
    // The zoom tool's frame: more than 8 pixels both ways, else a click.
    EXPECT_EQ(ZoomFrameZoom({0, 0}, {80, -800}, 0.1, 800, 600), 0);   // exactly 8 pixels wide
    EXPECT_DOUBLE_EQ(ZoomFrameZoom({0, 0}, {4000, -2000}, 0.1, 800, 600), 0.2);
}

TEST(ViewMath, RasterTextsAndTags)
{
    EXPECT_EQ(RasterText(254), QStringLiteral("  2.54 mm"));
    EXPECT_EQ(RasterText(63.5), QStringLiteral(" 0.635 mm"));
    EXPECT_EQ(RasterText(7.9375), QStringLiteral("0.079375 mm"));
    EXPECT_EQ(RasterFromTag(79375), 7.9375);
    EXPECT_EQ(RasterFromTag(2540000), 254);
    EXPECT_EQ(RasterFromTag(500), 500);
}

TEST(ViewMath, RulerTicks)
{
    // The origin at (5000, -3000): label 0 at board x 5000 and board y -3000.
    const TPoint origin(5000, -3000);
    auto find = [](const std::vector<TRulerTick>& T, const QString& L) {
        for (const TRulerTick& t : T)
            if (t.Labelled && t.Label == L) return t.Pos;
        return -1;
    };
    const auto h = RulerTicks(true, 0.1, false, origin, 0, 0, 10000, 2000);
    EXPECT_EQ(find(h, QStringLiteral("0")), 500);
    EXPECT_EQ(find(h, QStringLiteral("10")), 600);
    const auto v = RulerTicks(false, 0.1, false, origin, 0, 2, 10000, 2000);
    EXPECT_EQ(find(v, QStringLiteral("0")), 302);
    EXPECT_EQ(find(v, QStringLiteral("10")), 402);
    // s = 4 pixels (zoom 0.04): middle ticks on the vertical ruler only, no short ones.
    auto lengths = [](const std::vector<TRulerTick>& T) {
        std::set<int> l;
        for (const TRulerTick& t : T) l.insert(t.Length);
        return l;
    };
    EXPECT_EQ(lengths(RulerTicks(true, 0.04, false, {}, 0, 0, 10000, 3000)), (std::set<int>{14}));
    EXPECT_EQ(lengths(RulerTicks(false, 0.04, false, {}, 0, 0, 10000, 3000)), (std::set<int>{8, 14}));
    EXPECT_EQ(lengths(RulerTicks(true, 0.1, false, {}, 0, 0, 10000, 3000)), (std::set<int>{4, 8, 14}));
    // The horizontal ruler spans +-30000 units whatever the board; the
    // vertical one only +-the board height.
    const auto wide = RulerTicks(true, 0.01, false, {}, -400, 0, 1000, 100000);
    EXPECT_EQ(wide.front().Pos, 100);    // i = -300: x = -30000
    EXPECT_EQ(wide.back().Pos, 700);     // i = 300
    const auto tall = RulerTicks(false, 0.1, false, {}, -400, 0, 1000, 100000);
    EXPECT_EQ(tall.front().Pos, 300);    // i = -10: y = 1000 below the origin
    EXPECT_EQ(tall.back().Pos, 500);
    // Inch: a tick per tenth, labels in inch.
    const auto inch = RulerTicks(true, 0.1, true, {}, 0, 0, 10000, 300);
    EXPECT_EQ(find(inch, QStringLiteral("1")), 254);
}

namespace {

class Viewport : public MobrikWindow {
protected:
    TForm1* F = nullptr;
    void SetUp() override
    {
        MobrikWindow::SetUp();
        F = &Start();
        F->SetZoom(0.1);
        F->PaintBox1->UpdateNow();
    }
    size_t History() const { return F->Doc.ZoomHistory->size(); }
    void ZoomToolClick(TPoint A, TPoint B)
    {
        F->SB_Zoom->click();
        const TPoint a = BoardToPaintBox(F->Doc, A), b = BoardToPaintBox(F->Doc, B);
        F->PaintBox1MouseDown(Qt::LeftButton, {}, a.X, a.Y);
        TShiftState left;
        left.Left = true;
        F->PaintBox1MouseMove(left, b.X, b.Y);
        F->PaintBox1MouseUp(Qt::LeftButton, {}, b.X, b.Y);
    }
};

} // namespace

TEST_F(Viewport, ZoomToolClampsAndClicksZoomBy14)
{
    const size_t h = History();
    // A frame of exactly 8 pixels in one direction is a click: zoom x 1.4.
    ZoomToolClick({2000, -2000}, {2080, -3000});
    EXPECT_DOUBLE_EQ(F->Doc.Zoom, 0.14);
    EXPECT_EQ(History(), h + 1);
    F->SetZoom(1.0);
    ZoomToolClick({2000, -2000}, {2000, -2000});
    EXPECT_EQ(F->Doc.Zoom, 1.0);   // clamped, still a history entry
    EXPECT_EQ(History(), h + 2);
    F->Item(QStringLiteral("Zoomvorher2"))->trigger();
    EXPECT_EQ(F->Doc.Zoom, 1.0);
    F->Item(QStringLiteral("Zoomvorher2"))->trigger();   // back to before the first click
    EXPECT_DOUBLE_EQ(F->Doc.Zoom, 0.1);
    EXPECT_EQ(History(), h);
    F->SetZoom(0.001);
    EXPECT_EQ(F->Doc.Zoom, 0.01);
}

TEST_F(Viewport, FitsPushTheHistoryEvenWhenNothingChanges)
{
    F->Doc.Objekte->push_back(MakePad({3000, -3000}, 20, 10));   // 0.4 mm wide
    F->Doc.ObjekteChanged();
    F->UpdateSelectionState();
    const size_t h = History();
    F->Item(QStringLiteral("ZoomObjekte1"))->trigger();
    EXPECT_DOUBLE_EQ(F->Doc.Zoom, 0.1);
    EXPECT_EQ(History(), h + 1);
    F->Item(QStringLiteral("ZoomPlatine1"))->trigger();
    EXPECT_EQ(History(), h + 2);
    EXPECT_NE(F->Doc.Zoom, 0.1);
}

TEST_F(Viewport, OverviewDragStopsAtTheEdgesAndAClickZoomsIn)
{
    F->ShowBoardOverview(true);
    F->SizeBoardOverview();
    F->SetZoom(0.5);
    const size_t h = History();
    F->DragOverviewTo(-50, -50);
    EXPECT_EQ(F->SH_Zoom->pos(), QPoint(0, 0));
    F->DragOverviewTo(1000, 1000);
    EXPECT_EQ(F->SH_Zoom->x(), F->SH_Platine->width() - F->SH_Zoom->width());
    EXPECT_EQ(F->SH_Zoom->y(), F->SH_Platine->height() - F->SH_Zoom->height());
    F->OverviewRelease(Qt::LeftButton);   // after a drag: no zoom
    EXPECT_EQ(F->Doc.Zoom, 0.5);
    F->OverviewRelease(Qt::LeftButton);   // a click
    EXPECT_DOUBLE_EQ(F->Doc.Zoom, 0.7);
    EXPECT_EQ(History(), h + 1);
}

TEST_F(Viewport, OriginAndUnitButton)
{
    F->SetOrigin({5000, -3000});
    EXPECT_EQ(F->L_XPos->text(), QStringLiteral("X: 0 mm"));
    EXPECT_EQ(F->L_YPos->text(), QStringLiteral("Y: 0 mm"));
    F->SB_Einheit->click();
    EXPECT_TRUE(F->InchUnits);
    EXPECT_EQ(F->SB_Einheit->text(), QStringLiteral("Z"));
    F->SB_Einheit->click();
    EXPECT_EQ(F->SB_Einheit->text(), QStringLiteral("M"));
    F->Item(QStringLiteral("R254"))->trigger();
    EXPECT_EQ(F->SB_Raster->text(), QStringLiteral("  2.54 mm"));
}
