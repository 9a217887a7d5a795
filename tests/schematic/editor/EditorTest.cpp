#include "platform/Numerics.h"
#include "schematic/editor/Editor.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Rechteck.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {
// An element that only counts how often it is drawn.
class TProbe : public TLPunkt {
public:
    int Draws = 0;
    void Draw(TCanvas& Canvas) override
    {
        ++Draws;
        TLPunkt::Draw(Canvas);
    }
};

TProbe* AddProbe(TEditor& E, float X, float Y, bool Background = false)
{
    auto p = std::make_unique<TProbe>();
    p->Centre = TFloatPoint(X, Y);
    p->Background = Background ? 1 : 0;
    E.InstallHooks(p.get());
    TProbe* raw = p.get();
    E.Elements.push_back(std::move(p));
    return raw;
}

int GridLines(TEditor& E, bool Vertical)
{
    TRecordingCanvas c;
    E.DrawGrid(c);
    int n = 0;
    for (const TDrawCall& call : c.CallsOf(TDrawOp::LineTo))
        if ((call.Points[0].X == call.Points[1].X) == Vertical) ++n;
    return n;
}

std::vector<int> VerticalGridX(TEditor& E)
{
    TRecordingCanvas c;
    E.DrawGrid(c);
    std::vector<int> xs;
    for (const TDrawCall& call : c.CallsOf(TDrawOp::LineTo))
        if (call.Points[0].X == call.Points[1].X) xs.push_back(call.Points[0].X);
    return xs;
}
} // namespace

TEST(Editor, NewSheetIsA4LandscapeAtZoomPointTwo)
{
    TEditor e;
    EXPECT_EQ(e.width(), 594);
    EXPECT_EQ(e.height(), 420);
    EXPECT_EQ(e.PaperFormat, 2);
    EXPECT_EQ(e.GridSize, 10);
    float reported = 0;
    TPoint pt;
    e.OnStatusInfo = [&](TEditor*, const QString& kx, const QString&, const QString&, const QString&, float z,
                         const TPoint& p) {
        EXPECT_TRUE(kx.isEmpty());
        reported = z;
        pt = p;
    };
    e.SetZoom(0.25f);
    EXPECT_EQ(e.width(), 742);
    EXPECT_EQ(e.height(), 525);
    EXPECT_EQ(reported, 0.25f);
    EXPECT_EQ(pt, TPoint(-100, -100));
    EXPECT_EQ(DrawScaleX, 0.25);
}

TEST(Editor, ScreenAndWorldConversions)
{
    TEditor e;
    e.SetZoom(1);
    TPoint p;
    e.WorldToScreen(TFloatPoint(12.5f, 13.5f), p);
    EXPECT_EQ(p, TPoint(12, 14));
    TFloatPoint w;
    e.SetZoom(0.2f);
    e.ScreenToWorld(TPoint(10, 20), w);
    EXPECT_NEAR(w.X, 50, 1e-4);
    EXPECT_NEAR(w.Y, 100, 1e-4);
}

TEST(Editor, GridNeedsFivePixelsPerStep)
{
    TEditor e;
    e.SetZoom(0.4f);
    EXPECT_EQ(GridLines(e, true), 0);
    e.SetZoom(0.5f);
    // 297 mm in 1 mm steps, one line may lie a step beyond the edge.
    EXPECT_EQ(GridLines(e, true), 299);
    EXPECT_GT(GridLines(e, false), 0);
}

TEST(Editor, GridFollowsTheOriginRemainder)
{
    TEditor e;
    e.SetZoom(1);
    e.OriginX = 23;
    auto xs = VerticalGridX(e);
    ASSERT_GE(xs.size(), 3u);
    EXPECT_EQ(xs[0], 3);
    EXPECT_EQ(xs[1], 13);
    EXPECT_EQ(xs[2], 23);
    e.OriginX = -23;
    xs = VerticalGridX(e);
    EXPECT_EQ(xs[0], -3);
    EXPECT_EQ(xs[1], 7);
    EXPECT_EQ(xs[2], 17);
}

TEST(Editor, ElementAtFindsTheTopmostOfTheCurrentLayer)
{
    TEditor e;
    e.SetZoom(1);
    TProbe* lower = AddProbe(e, 50, 50);
    TProbe* upper = AddProbe(e, 52, 50);
    TProbe* form = AddProbe(e, 51, 50, true);
    EXPECT_EQ(e.ElementAt(TPoint(51, 50)), upper);
    EXPECT_EQ(e.ElementAt(TPoint(41, 50)), lower);
    EXPECT_EQ(e.ElementAt(TPoint(200, 200)), nullptr);
    e.EditBackground = 1;
    EXPECT_EQ(e.ElementAt(TPoint(51, 50)), form);
}

TEST(Editor, PaintLeavesOutOtherLayerAndTheElementBeingCreated)
{
    TEditor e;
    e.SetZoom(1);
    TProbe* a = AddProbe(e, 50, 50);
    TProbe* form = AddProbe(e, 100, 50, true);
    TProbe* last = AddProbe(e, 150, 50);
    e.Creating = 1;
    e.UpdateNow();
    EXPECT_EQ(a->Draws, 1);
    EXPECT_EQ(form->Draws, 1);
    EXPECT_EQ(last->Draws, 0);
    e.Creating = 0;
    e.EditBackground = 1;
    e.InvalidateDeviceRect(TRect(0, 0, 594, 420));
    e.UpdateNow();
    EXPECT_EQ(a->Draws, 1);
    EXPECT_EQ(form->Draws, 2);
    EXPECT_EQ(last->Draws, 0);
    // Elements outside the repainted area are not drawn.
    e.EditBackground = 0;
    e.InvalidateElement(a);
    e.UpdateNow();
    EXPECT_EQ(a->Draws, 2);
    EXPECT_EQ(last->Draws, 0);
}

TEST(Editor, NodeHandlesOnlyForOneSelectedElement)
{
    TEditor e;
    e.SetZoom(1);
    auto r = std::make_unique<TRechteck>();
    r->SetRect(TFloatRect(10, 10, 100, 60));
    r->Selected = 1;
    e.Elements.push_back(std::move(r));
    e.ShowNodeHandles();
    EXPECT_EQ(e.NodeHandlesShown, 1);
    EXPECT_EQ(e.Changer->Points.size(), 1u);
    e.HideNodeHandles();
    EXPECT_EQ(e.NodeHandlesShown, 0);
    AddProbe(e, 5, 5)->Selected = 1;
    e.ShowNodeHandles();
    EXPECT_EQ(e.NodeHandlesShown, 0);
    EXPECT_TRUE(e.Changer->Points.empty());
}

TEST(Editor, SelectionFrame)
{
    TEditor e;
    e.SetZoom(1);
    e.RotationCentreFixed = 1;
    e.ShowSelectionFrame();
    EXPECT_EQ(e.FrameShown, 0);
    EXPECT_EQ(e.RotationCentreFixed, 0);
    AddProbe(e, 50, 50)->Selected = 1;
    AddProbe(e, 100, 80)->Selected = 1;
    EXPECT_EQ(e.ComputeSelectionFrame(), 2);
    EXPECT_EQ(e.Sizer->Frame, TFloatRect(44, 44, 106, 86));
    e.ShowSelectionFrame();
    EXPECT_EQ(e.FrameShown, 1);
    // Size-mode handles are black squares with a white outline.
    EXPECT_EQ(e.BackBuffer().pixelColor(44 - 8, 44 - 8), QColor(Qt::black));
    e.HideSelectionFrame();
    EXPECT_EQ(e.FrameShown, 0);
    EXPECT_NE(e.BackBuffer().pixelColor(44 - 8, 44 - 8), QColor(Qt::black));
}

TEST(Editor, InvertingFigureTwiceLeavesTheBufferAsItWas)
{
    TEditor e;
    e.SetZoom(0.5f);
    AddProbe(e, 100, 100);
    TCanvas& c = e.Canvas();
    const QImage before = e.BackBuffer().copy();
    e.PrepareCanvas();
    e.Selector->Frame = TFloatRect(20, 30, 400, 300);
    e.Selector->Ellipse = 1;
    e.Crosshair->Point = TFloatPoint(150, 120);
    e.Crosshair->Box = 1;
    for (int i = 0; i < 2; ++i) {
        e.Selector->Draw(c);
        e.Crosshair->Draw(c);
        if (i == 0) {
            EXPECT_NE(e.BackBuffer(), before);
        }
    }
    EXPECT_EQ(e.BackBuffer(), before);
}

TEST(Editor, ScrolledSheetUsesHostPixels)
{
    TScrollBoxEx box;
    box.resize(300, 200);
    auto* e = new TEditor();
    box.setWidget(e);
    box.show();
    QApplication::processEvents();
    box.SetPositions(100, 50);
    QApplication::processEvents();
    EXPECT_EQ(e->SheetLeft(), -100);
    EXPECT_EQ(e->SheetTop(), -50);
    e->PrepareCanvas();
    EXPECT_EQ(e->Canvas().LPtoDP(TPoint(500, 250)), TPoint(0, 0));
    EXPECT_EQ(DrawOriginX, -100);
    EXPECT_LE(e->BackBuffer().width(), 300);
}
