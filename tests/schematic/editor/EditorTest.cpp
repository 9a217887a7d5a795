// The sheet editor as a view: its widget size, the back buffer held only
// while shown, feedback figures that survive repaints, scrolling in a real
// scroll box. Most tests drive the editor through a host of their own.
#include "platform/Numerics.h"
#include "schematic/editor/Editor.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Rechteck.h"
#include "shared/widgets/ScrollBoxEx.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// A window that shows the editor: a visible area of a given size scrolled
// to a given position; it keeps what the editor asks of it.
class TFakeHost : public TViewHost {
public:
    QSize Client{600, 400};
    QPoint Scroll;
    bool Visible = true;
    QRegion Invalid;
    int Updates = 0;
    QSize ClientSize() const override { return Client; }
    QPoint ScrollPosition() const override { return Scroll; }
    bool Shown() const override { return Visible; }
    void Invalidate(const QRegion& Area) override { Invalid += Area; }
    void Update() override { ++Updates; }
    void SetCursor(const QCursor&) override {}
    void GrabMouse(bool) override {}
    void PostMouseMove(const QPoint&) override {}
};

class TProbe : public TLPunkt {
public:
    int Draws = 0;
    void Draw(TCanvas& Canvas) override
    {
        ++Draws;
        TLPunkt::Draw(Canvas);
    }
};

TProbe* AddProbe(TSheet& E, float X, float Y, bool Background = false)
{
    auto p = std::make_unique<TProbe>();
    p->Centre = TFloatPoint(X, Y);
    p->Background = Background ? 1 : 0;
    E.InstallHooks(p.get());
    TProbe* raw = p.get();
    E.Elements.push_back(std::move(p));
    return raw;
}

void AddRect(TSheet& E, const TFloatRect& R, bool Selected = false)
{
    auto r = std::make_unique<TRechteck>();
    r->SetRect(R);
    r->Selected = Selected ? 1 : 0;
    r->NoFill = 0;
    r->FillColor = 0x80C0FF;
    E.InstallHooks(r.get());
    E.Elements.push_back(std::move(r));
}

int ChangedPixels(const QImage& A, const QImage& B)
{
    int n = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) n += A.pixel(x, y) != B.pixel(x, y);
    return n;
}

} // namespace

TEST(Editor, WidgetIsTheSheetAtItsZoom)
{
    TEditor e;
    EXPECT_EQ(e.width(), 594);
    EXPECT_EQ(e.height(), 420);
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

// An inverting figure drawn, part of the view repainted, the figure drawn
// again: the buffer is as it was, byte for byte.
TEST(Editor, InvertingFigureSurvivesARepaintInBetween)
{
    TFakeHost host;
    TEditor e;
    e.SetHost(&host);
    e.SetZoom(1);
    AddRect(e, TFloatRect(120, 40, 260, 160));
    AddProbe(e, 150, 100);
    const QImage before = e.BackBuffer().copy();
    // A 200 x 100 rubber band; its right half repainted while it shows.
    e.Selector->Frame = TFloatRect(100, 50, 300, 150);
    auto band = [&](TCanvas& C) { e.Selector->Draw(C); };
    e.DrawFigure(e.Selector.get(), band, &e.Selector->Drawn);
    EXPECT_EQ(e.Selector->Drawn, 1);
    const QImage shown = e.BackBuffer().copy();
    EXPECT_GT(ChangedPixels(before, shown), 200);
    e.InvalidateDeviceRect(TRect(200, 0, 400, 300));
    e.UpdateNow();
    EXPECT_EQ(e.BackBuffer(), shown);   // the repaint put the band back
    // Content drawn straight into the buffer meanwhile goes under it.
    e.ShowSelectionFrame();
    e.HideSelectionFrame();
    e.DrawFigure(e.Selector.get(), band, &e.Selector->Drawn);
    EXPECT_EQ(e.Selector->Drawn, 0);
    EXPECT_EQ(ChangedPixels(before, e.BackBuffer()), 0);
    EXPECT_FALSE(host.Invalid.isEmpty());
}

// The crosshair is one of the figures: a repaint keeps it, scrolling and
// EraseFigures take it (and every other figure) away and say so.
TEST(Editor, FiguresGoWithScrollingAndEraseFigures)
{
    TFakeHost host;
    TEditor e;
    e.SetHost(&host);
    e.SetZoom(1);
    AddRect(e, TFloatRect(20, 20, 200, 200));
    const QImage before = e.BackBuffer().copy();
    e.Crosshair->Point = TFloatPoint(100, 80);
    e.DrawCrosshair();
    EXPECT_EQ(e.Crosshair->Drawn, 1);
    EXPECT_NE(e.BackBuffer().pixel(300, 80), before.pixel(300, 80));
    e.InvalidateDeviceRect(TRect(0, 0, 600, 400));
    e.UpdateNow();
    EXPECT_NE(e.BackBuffer().pixel(300, 80), before.pixel(300, 80));
    e.EraseFigures();
    EXPECT_EQ(e.Crosshair->Drawn, 0);
    EXPECT_EQ(ChangedPixels(before, e.BackBuffer()), 0);

    e.DrawCrosshair();
    ASSERT_EQ(e.Crosshair->Drawn, 1);
    host.Scroll = QPoint(30, 10);
    const QImage& scrolled = e.BackBuffer();
    EXPECT_EQ(e.Crosshair->Drawn, 0);
    EXPECT_FALSE(e.FigureShown(e.Crosshair.get()));
    // The content moved along, 30 and 10 pixels up and left.
    EXPECT_EQ(ChangedPixels(scrolled.copy(0, 0, 570, 390), before.copy(30, 10, 570, 390)), 0);
}

// Only the shown sheet holds a buffer: a 30-sheet document whose every
// sheet was asked where its elements are holds one.
TEST(Editor, OnlyTheShownSheetHoldsABuffer)
{
    const int base = TBackBuffer::Alive();
    std::vector<std::unique_ptr<TFakeHost>> hosts;
    std::vector<std::unique_ptr<TEditor>> sheets;
    for (int i = 0; i < 30; ++i) {
        hosts.push_back(std::make_unique<TFakeHost>());
        hosts.back()->Client = QSize(2560, 1440);
        hosts.back()->Visible = i == 7;
        sheets.push_back(std::make_unique<TEditor>());
        sheets.back()->SetHost(hosts.back().get());
        sheets.back()->SetZoom(1);
        AddProbe(*sheets.back(), 50, 50)->Selected = 1;
        AddRect(*sheets.back(), TFloatRect(100, 100, 300, 200), true);
    }
    for (auto& s : sheets) {
        EXPECT_NE(s->ElementAt(TPoint(50, 50)), nullptr);
        EXPECT_EQ(s->ComputeSelectionFrame(), 2);
        s->InvalidateElement(s->Elements.back().get());
        s->ShowSelectionFrame();
        s->ShowNodeHandles();
        s->UpdateNow();
    }
    EXPECT_EQ(TBackBuffer::Alive(), base + 1);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(sheets[i]->HasBackBuffer(), i == 7) << i;
    // Switching sheets moves the one buffer.
    hosts[7]->Visible = false;
    hosts[8]->Visible = true;
    sheets[7]->UpdateNow();
    sheets[8]->UpdateNow();
    EXPECT_EQ(TBackBuffer::Alive(), base + 1);
    EXPECT_TRUE(sheets[8]->HasBackBuffer());
    // A hidden sheet's hit tests use the view's size: as when it is shown.
    hosts[8]->Visible = false;
    EXPECT_EQ(sheets[8]->ElementAt(TPoint(200, 150)), sheets[8]->Elements.back().get());
    EXPECT_EQ(sheets[8]->ActiveCanvas().DeviceSize(), (TSize{2560, 1440}));
    sheets.clear();
    EXPECT_EQ(TBackBuffer::Alive(), base);
}

TEST(Editor, SelectionFrameIsDrawnIntoTheBuffer)
{
    TFakeHost host;
    TEditor e;
    e.SetHost(&host);
    e.SetZoom(1);
    AddProbe(e, 50, 50)->Selected = 1;
    AddProbe(e, 100, 80)->Selected = 1;
    e.ShowSelectionFrame();
    EXPECT_EQ(e.FrameShown, 1);
    // Size-mode handles are black squares with a white outline.
    EXPECT_EQ(e.BackBuffer().pixelColor(44 - 8, 44 - 8), QColor(Qt::black));
    e.HideSelectionFrame();
    EXPECT_EQ(e.FrameShown, 0);
    EXPECT_NE(e.BackBuffer().pixelColor(44 - 8, 44 - 8), QColor(Qt::black));
}

// Paint is virtual: what a derived view paints is what its buffer shows.
TEST(Editor, DerivedPaintFillsTheBuffer)
{
    class TPlainView : public TEditor {
    public:
        int Paints = 0;
        void Paint() override
        {
            ++Paints;
            TCanvas& c = ActiveCanvas();
            c.SetMapMode(MM_TEXT);
            c.SetViewportOrgEx(0, 0);
            c.SetWindowOrgEx(0, 0);
            c.Brush.Style = bsSolid;
            c.Brush.Color = RGB(10, 20, 30);
            c.FillRect(TRect(0, 0, 600, 400));
        }
    };
    TFakeHost host;
    TPlainView v;
    v.SetHost(&host);
    EXPECT_EQ(v.BackBuffer().pixelColor(10, 10), QColor(10, 20, 30));
    EXPECT_EQ(v.Paints, 1);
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
    EXPECT_TRUE(e->HasBackBuffer());
    EXPECT_LE(e->BackBuffer().width(), 300);
    // Hidden, it gives its buffer up.
    e->hide();
    EXPECT_FALSE(e->HasBackBuffer());
    EXPECT_EQ(e->ElementAt(TPoint(5, 5)), nullptr);
}
