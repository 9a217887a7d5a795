// Fitting rectangles and the sheet into the view, scrolling to a point,
// and applying the tool mode, with a host of the test's own.
#include "platform/KeyState.h"
#include "schematic/editor/Editor.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Polyline.h"

#include <QLocale>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A view of 600 x 400 pixels with scroll bars of 16 pixels that take room
// while shown.
class TZoomHost : public TViewHost {
public:
    // Stands for both bars together and decides what ClientSize answers, so hiding them gives the
    // editor 16 more pixels each way.
    bool BarsShown = true;
    QPoint Scroll;
    // The view's size at each scroll call, in order of the calls. It tells a test whether the bars
    // were hidden at that moment, which the final state of BarsShown cannot.
    std::vector<QSize> SizesAtScroll;
    QSize ClientSize() const override { return BarsShown ? QSize(584, 384) : QSize(600, 400); }
    QPoint ScrollPosition() const override { return Scroll; }
    // A view that is not shown gets no back buffer. These tests need none, as they read only zoom,
    // scroll position, cursor and status texts.
    bool Shown() const override { return false; }
    void Invalidate(const QRegion&) override {}
    void Update() override {}
    void SetCursor(const QCursor& C) override
    {
        Cursor = C.shape();
        // Cursors made from a picture all report the shape Qt::BitmapCursor, so the image is kept
        // as well to tell them apart.
        Picture = C.pixmap().toImage();
    }
    QImage Picture;
    void GrabMouse(bool) override {}
    void PostMouseMove(const QPoint&) override {}
    void SetScrollPosition(const QPoint& At) override
    {
        Scroll = At;
        SizesAtScroll.push_back(ClientSize());
    }
    void ShowScrollBars(bool Shown) override { BarsShown = Shown; }
    // Starts as a shape that no test expects, so a check for the arrow passes only after SetCursor
    // was really called.
    Qt::CursorShape Cursor = Qt::BlankCursor;
};

// Host is declared before Editor and is therefore destroyed after it; the destructor body detaches
// the two before either goes away.
struct TZoomFixture {
    TZoomHost Host;
    TEditor Editor;
    int Scrolled = 0;
    TZoomFixture()
    {
        Editor.SetHost(&Host);
        // Counts only reports that name both directions; a report for one axis alone adds nothing.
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
    // The bars are back at the end, while the single scroll below was recorded at 600 x 400: it
    // took place while they were hidden.
    EXPECT_TRUE(f.Host.BarsShown);
    ASSERT_EQ(f.Host.SizesAtScroll.size(), 1u);
    EXPECT_EQ(f.Host.SizesAtScroll[0], QSize(600, 400));
    // The sheet's middle is in the middle of the view.
    TPoint mid;
    // World units are tenths of a millimetre, hence the factor 10. The editor's own conversion
    // supplies the pixel, so its rounding is part of the expected value; half of 600 x 400 is then
    // taken off.
    f.Editor.WorldToScreen(TFloatPoint(297 * 10 * 1.005f / 2, 210 * 10 * 1.005f / 2), mid);
    EXPECT_EQ(f.Host.Scroll, QPoint(mid.X - 300, mid.Y - 200));
    EXPECT_EQ(f.Scrolled, 1);
}

// The limits are reached from both ends. A point counts as one pixel each way, and 0.2 x 384 / 1 =
// 76.8 is cut to 10; a million units are 200000 pixels at zoom 0.2, and 0.2 x 384 / 200000 is
// raised to 0.05. Here the bars stay in the calculation, so the view is 584 x 384.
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
    // At zoom 1 a world unit is a pixel, and 292 and 192 are half of the 584 x 384 view with its
    // bars.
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
    // Set beforehand so that the reset by ApplyToolMode can be seen below.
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
    // Follows the drawing modes on purpose: the crosshair they switched on has to go off again.
    f.Editor.ToolMode = 1;
    f.Editor.ApplyToolMode();
    EXPECT_EQ(f.Editor.Crosshair->Enabled, 0);
}

TEST(EditorZoom, StepsStopAtTheLimitsAndWaitForMouseActions)
{
    TZoomFixture f;
    ASSERT_EQ(f.Editor.MaxZoom(), 10);
    f.Editor.SetZoom(7.2f);
    f.Editor.ZoomIn();   // 7.2 x 1.4 = 10.08 is capped
    EXPECT_FLOAT_EQ(f.Editor.Zoom, 10.0f);
    f.Editor.ZoomIn();
    EXPECT_FLOAT_EQ(f.Editor.Zoom, 10.0f);
    // One report for three calls: neither SetZoom nor the step that was already at the limit
    // counts as scrolling.
    EXPECT_EQ(f.Scrolled, 1);

    f.Editor.SetZoom(0.06f);
    f.Editor.ZoomOut();   // below the floor
    EXPECT_FLOAT_EQ(f.Editor.Zoom, 0.05f);
    f.Editor.ZoomOut();   // 0.05 is not above 0.051
    EXPECT_FLOAT_EQ(f.Editor.Zoom, 0.05f);
    EXPECT_EQ(f.Scrolled, 2);

    f.Editor.SetZoom(1.0f);
    for (Byte* flag : {&f.Editor.Busy, &f.Editor.Creating}) {
        *flag = 1;
        f.Editor.ZoomIn();
        f.Editor.ZoomOut();
        EXPECT_FLOAT_EQ(f.Editor.Zoom, 1.0f);
        *flag = 0;
    }
}

TEST(EditorZoom, StepKeepsTheMiddleOfTheView)
{
    TZoomFixture f;
    f.Editor.SetZoom(1.0f);
    f.Host.Scroll = QPoint(1000, 500);
    // The view is 584 x 384: its middle is world (1292, 692) at zoom 1.
    f.Editor.ZoomIn();
    TPoint d;
    // The same world point is looked up again at zoom 1.4, where it lies near pixel (1809, 969).
    // Less half the view, the scroll position becomes about (1517, 777).
    f.Editor.WorldToScreen(TFloatPoint(1292, 692), d);
    EXPECT_EQ(f.Host.Scroll, QPoint(d.X - 292, d.Y - 192));
}

TEST(EditorZoom, ZoomToElementsWidensOnTheSheetOnly)
{
    const struct {
        bool RefMarker;
        TFloatPoint A, B;
        // The bounds widened on each side and cut at the sheet: by 50 units normally, by 200 with
        // RefMarkerShown set. For the first case 1000 - 50 = 950 and 2000 + 50 = 2050; in the last
        // one -50 becomes 0 and 3020 becomes 2970.
        TFloatRect Fitted;
    } cases[] = {
        {false, {1000, 500}, {2000, 1500}, {950, 450, 2050, 1550}},
        {true, {1000, 500}, {2000, 1500}, {800, 300, 2200, 1700}},
        // At the sheet's corners the margins stop at its edges.
        {false, {0, 0}, {2970, 2100}, {0, 0, 2970, 2100}},
    };
    for (const auto& c : cases) {
        // The second editor is given the expected rectangle directly, so zoom and scroll position
        // are compared without repeating the fitting arithmetic here.
        TZoomFixture f, g;
        auto line = std::make_unique<TPolyline>();
        line->Points.Add(c.A);
        line->Points.Add(c.B);
        f.Editor.Elements.push_back(std::move(line));
        f.Editor.RefMarkerShown = c.RefMarker ? 1 : 0;
        TFloatRect b;
        ASSERT_TRUE(f.Editor.GetLayerElementsBounds(b));
        // The bounds are exactly the line's points, so the whole difference to Fitted comes from
        // ZoomToElements.
        ASSERT_EQ(b, TFloatRect(c.A.X, c.A.Y, c.B.X, c.B.Y));
        f.Editor.ZoomToElements();
        g.Editor.ZoomToRect(c.Fitted);
        EXPECT_FLOAT_EQ(f.Editor.Zoom, g.Editor.Zoom) << c.RefMarker;
        EXPECT_EQ(f.Host.Scroll, g.Host.Scroll) << c.RefMarker;
    }
}

TEST(EditorZoom, ZoomToElementsOfAnEmptyLayerChangesNothing)
{
    TZoomFixture f;
    auto dot = std::make_unique<TLPunkt>();
    dot->Background = 1;   // on the other layer
    f.Editor.Elements.push_back(std::move(dot));
    // Neither the starting zoom nor a limit, and the scroll position is not zero either, so a
    // silent reset would show.
    f.Editor.SetZoom(0.7f);
    f.Host.Scroll = QPoint(33, 44);
    f.Editor.ZoomToElements();
    EXPECT_FLOAT_EQ(f.Editor.Zoom, 0.7f);
    EXPECT_EQ(f.Host.Scroll, QPoint(33, 44));
    EXPECT_EQ(f.Scrolled, 0);
}

namespace {

struct TStatus {
    QString KX, KY, DX, DY;
};

TStatus StatusAt(TZoomFixture& F, int X, int Y)
{
    TStatus s;
    // The texts arrive through this handler while UpdateStatusInfo runs, so s is filled by the
    // time it is returned. Each call puts its own handler in place of the last.
    F.Editor.OnStatusInfo = [&s](TEditor*, const QString& KX, const QString& KY, const QString& DX,
                                 const QString& DY, float, const TPoint&) { s = {KX, KY, DX, DY}; };
    F.Editor.UpdateStatusInfo(TPoint(X, Y));
    return s;
}

// Status texts are shown with the system's decimal separator: the tests
// choose the system.
class TLocaleScope {
public:
    explicit TLocaleScope(const QLocale& L) { QLocale::setDefault(L); }
    ~TLocaleScope() { QLocale::setDefault(FSaved); }

private:
    // A default-constructed QLocale takes the current default, and members are built before the
    // constructor's body runs, so this holds the locale from before the change. Scopes can
    // therefore be nested: the German one below gives way to the C locale again.
    QLocale FSaved;
};

} // namespace

TEST(EditorZoom, StatusShowsMillimetresFromTheOrigin)
{
    const Byte saved = GridSnap;
    GridSnap = 1;
    TLocaleScope c(QLocale::c());
    TZoomFixture f;
    f.Editor.SetZoom(1.0f);
    f.Editor.GridSize = 10;
    f.Editor.OriginX = f.Editor.OriginY = 1003;   // 100.3 mm
    TStatus s = StatusAt(f, 1057, 1014);
    EXPECT_EQ(s.KX, QStringLiteral("X: 5.0"));
    EXPECT_EQ(s.KY, QStringLiteral("Y: 1.0"));
    EXPECT_TRUE(s.DX.isEmpty() && s.DY.isEmpty());
    {
        TLocaleScope de(QLocale(QLocale::German));
        // 957 - 1003 = -46 units snaps to -50; the comma comes from the German locale.
        EXPECT_EQ(StatusAt(f, 957, 1003).KX, QStringLiteral("X: -5,0"));
    }
    GridSnap = saved;
}

TEST(EditorZoom, StatusOfDragsAndTurns)
{
    TLocaleScope c(QLocale::c());
    const Byte savedGrid = GridSnap;
    const int savedLanguage = Language;
    GridSnap = 1;
    TZoomFixture f;
    f.Editor.SetZoom(1.0f);
    // Marks a mouse action as under way; the difference texts, empty in the test above, are filled
    // from here on.
    f.Editor.Busy = 1;

    // Ctrl in the rectangle tool: the square it draws, whose side is the
    // larger component, sign and all.
    f.Editor.ToolMode = 1;
    f.Editor.DownPoint = TPoint(100, 100);
    {
        TScriptedKeys ctrl{VK_CONTROL};
        // The mouse is at (-70, 50) from DownPoint. -70 is the larger in size, so both texts show
        // -7.0, although the mouse went down.
        const TStatus s = StatusAt(f, 30, 150);
        EXPECT_EQ(s.DX, QStringLiteral("dX: -7.0"));
        EXPECT_EQ(s.DY, QStringLiteral("dY: -7.0"));
    }
    // Without Ctrl each direction stands for itself, and the same point gives 50 units.
    EXPECT_EQ(StatusAt(f, 30, 150).DY, QStringLiteral("dY: 5.0"));
    f.Editor.ToolMode = 0;

    // Scaling with a corner handle.
    f.Editor.DragHandle = 4;
    f.Editor.HandleFactors = TFloatPoint(1.2f, 0.5f);
    TStatus s = StatusAt(f, 0, 0);
    EXPECT_EQ(s.DX, QStringLiteral("120.00%"));
    EXPECT_EQ(s.DY, QStringLiteral("50.00%"));
    // Shearing: the horizontal factor is shown negated.
    f.Editor.RotateMode = 1;
    f.Editor.DragHandle = 1;
    // In rotate mode this flag separates shearing from turning, which is tested below with it
    // cleared.
    f.Editor.EdgeHandle = 1;
    f.Editor.HandleFactors = TFloatPoint(0.25f, -0.1f);
    s = StatusAt(f, 0, 0);
    EXPECT_EQ(s.DX, QStringLiteral("-25.00%"));
    EXPECT_EQ(s.DY, QStringLiteral("-10.00%"));
    // Turning: from -180 up to under 180 degrees.
    f.Editor.DragHandle = 0;
    f.Editor.EdgeHandle = 0;
    // DX carries the word in the chosen language and DY the angle. Full turns are taken off or
    // added: 190 - 360 = -170 and -200 + 360 = 160, while -30 is already in range.
    const struct {
        int Language;
        double Degrees;
        const char* DX;
        const char* DY;
    } turns[] = {
        {0, 190, "Drehen:", "-170.00\u00b0"},
        {1, 270, "Rotate:", "-90.00\u00b0"},
        {2, -30, "Rotation:", "-30.00\u00b0"},
        {0, -200, "Drehen:", "160.00\u00b0"},
    };
    for (const auto& t : turns) {
        Language = static_cast<Byte>(t.Language);
        f.Editor.RotationAngle = t.Degrees * 3.14159265358979323846 / 180.0;
        s = StatusAt(f, 0, 0);
        EXPECT_EQ(s.DX, QString::fromUtf8(t.DX));
        EXPECT_EQ(s.DY, QString::fromUtf8(t.DY)) << t.Degrees;
    }
    Language = static_cast<Byte>(savedLanguage);
    GridSnap = savedGrid;
}

TEST(EditorZoom, HoverCursorOverLinesAndHandles)
{
    const Byte savedHidden = MagnetLinesHidden, savedFixed = MagnetLinesFixed;
    TZoomFixture f;
    f.Editor.SetZoom(1.0f);
    // A scroll position other than zero keeps sheet and view pixels apart: UpdateHoverCursor takes
    // sheet pixels, so the line at 400 is met at 400 and not at 380.
    f.Host.Scroll = QPoint(20, 10);
    f.Editor.VMagnetLines.push_back(std::make_unique<THilfsl_V>());
    f.Editor.VMagnetLines.back()->X = 400;
    f.Editor.HMagnetLines.push_back(std::make_unique<THilfsl_H>());
    f.Editor.HMagnetLines.back()->Y = 600;
    f.Editor.UpdateHoverCursor(400, 300);
    EXPECT_EQ(f.Host.Cursor, Qt::SplitHCursor);
    f.Editor.UpdateHoverCursor(700, 600);
    EXPECT_EQ(f.Host.Cursor, Qt::SplitVCursor);
    // At the crossing the horizontal line, tested last, decides.
    f.Editor.UpdateHoverCursor(400, 600);
    EXPECT_EQ(f.Host.Cursor, Qt::SplitVCursor);
    // Either flag alone is enough to make the lines ignored under the mouse.
    for (Byte* flag : {&MagnetLinesHidden, &MagnetLinesFixed}) {
        *flag = 1;
        f.Editor.UpdateHoverCursor(400, 300);
        EXPECT_EQ(f.Host.Cursor, Qt::ArrowCursor);
        *flag = 0;
    }
    MagnetLinesHidden = savedHidden;
    MagnetLinesFixed = savedFixed;

    // The frame's handles, clockwise from the top-left corner.
    f.Editor.Sizer->Frame = TFloatRect(1000, 1000, 1300, 1200);
    f.Editor.FrameShown = 1;
    const Qt::CursorShape resize[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                      Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                      Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    // Corners, the even indices, turn; edges shear, along the horizontal at top and bottom and
    // along the vertical at the sides.
    const TEditorCursor rotate[] = {TEditorCursor::Drehen, TEditorCursor::ScherenH, TEditorCursor::Drehen,
                                    TEditorCursor::ScherenV, TEditorCursor::Drehen, TEditorCursor::ScherenH,
                                    TEditorCursor::Drehen, TEditorCursor::ScherenV};
    for (Byte mode : {0, 1}) {
        f.Editor.RotateMode = mode;
        for (int i = 0; i < 8; ++i) {
            // The handle rectangle is measured on the canvas, whose origin has to match the
            // current scroll position first.
            f.Editor.PrepareCanvas();
            TRect r;
            f.Editor.Sizer->GetHandleRect(f.Editor.ActiveCanvas(), i, r, mode != 0);
            // GetHandleRect answers in view pixels; adding the scroll position (20, 10) makes them
            // the sheet pixels that UpdateHoverCursor expects.
            f.Editor.UpdateHoverCursor((r.Left + r.Right) / 2 + 20, (r.Top + r.Bottom) / 2 + 10);
            if (mode == 0) EXPECT_EQ(f.Host.Cursor, resize[i]) << i;
            else EXPECT_EQ(f.Host.Picture, EditorCursor(rotate[i]).pixmap().toImage()) << i;
        }
    }
}
