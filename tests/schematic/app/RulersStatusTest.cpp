// The rulers, their cursor markers, the origin and the status line of the
// main window. Dialogs are answered by script.
#include "platform/Canvas.h"
#include "platform/Numerics.h"
#include "schematic/app/Form1.h"
#include "schematic/app/RulerScale.h"
#include "schematic/editor/LineDlg.h"
#include "schematic/editor/LuFDlg.h"
#include "schematic/editor/WertEingabeDlg.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Overlays.h"
#include "schematic/app/DruckVorschau.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/PaintBox.h"
#include "shared/widgets/ScrollBoxEx.h"
#include "TavloProgramTest.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

struct TTickCase {
    const char* Name;
    double Scale;
    int Scroll;
    double Origin;   // 0.1 mm
    std::vector<int> Values;   // the first ticks
    std::vector<int> Labelled;  // which of those carry a number
    int FirstPos;
};

TEST(RulerTicks, StepsLabelsAndOriginByScale)
{
    const TTickCase cases[] = {
        // 20 mm ticks, numbers every 100 mm.
        {"scale 0.05", 0.05, 0, 0, {20, 40, 60, 80, 100, 120}, {100}, 12},
        // 2 mm ticks, numbers every 10 mm.
        {"scale 0.5", 0.5, 0, 0, {2, 4, 6, 8, 10, 12}, {10}, 12},
        // every millimetre, numbers every 5 mm.
        {"scale 1", 1.0, 0, 0, {1, 2, 3, 4, 5, 6}, {5}, 12},
        // k = 40 exactly: no numbers at all.
        {"scale 4", 4.0, 0, 0, {1, 2, 3}, {}, 42},
        // k > 40: a number at every tick.
        {"scale 5", 5.0, 0, 0, {1, 2, 3}, {1, 2, 3}, 52},
        // Origin at 50 mm: the sheet's edge counts 50 (shown unsigned), the
        // origin 0.
        {"origin 50 mm", 1.0, 0, 500, {-50, -49, -48, -47, -46, -45}, {-50, -45}, 2},
        // The visible area starts at the origin: no tick at 0, the first
        // multiple of the step from 1 mm on.
        {"view at the origin", 0.5, 250, 500, {2, 4, 6}, {}, 12},
        // p / k = 2.5 rounds half to even: the ticks start at 2, not 3.
        {"half to even", 1.0, 25, 0, {2, 3, 4}, {}, -3},
    };
    for (const TTickCase& c : cases) {
        const std::vector<TRulerTick> t = RulerTicks(c.Scale, c.Scroll, c.Origin, 800);
        ASSERT_GE(t.size(), c.Values.size()) << c.Name;
        std::vector<int> values, labelled;
        for (size_t i = 0; i < c.Values.size(); ++i) {
            values.push_back(t[i].Value);
            if (t[i].Label) labelled.push_back(t[i].Value);
        }
        EXPECT_EQ(values, c.Values) << c.Name;
        EXPECT_EQ(labelled, c.Labelled) << c.Name;
        EXPECT_EQ(t[0].Pos, c.FirstPos) << c.Name;
    }
    // The ticks reach one ruler length on: 100 pixels at 10 per mm.
    EXPECT_EQ(RulerTicks(1.0, 0, 0, 100).back().Value, 10);
}

// The main window shown and started, its sheet current.
class RulersStatus : public TavloProgramTest {
protected:
    std::unique_ptr<TForm1> F;
    QLocale SavedLocale;

    void SetUp() override
    {
        TavloProgramTest::SetUp();
        F = std::make_unique<TForm1>();
        F->setWindowState(Qt::WindowNoState);
        F->resize(1000, 700);
        F->show();
        F->SplashTimer->stop();
        QCoreApplication::processEvents();
        F->SplashTimerTimer();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        QLocale::setDefault(SavedLocale);
        F.reset();
        TavloProgramTest::TearDown();
    }
    TEditor& Sheet() const { return *F->CurrentSheet; }
    // A mouse event sent to a control as the window system would.
    static void Send(QWidget* W, QEvent::Type Type, const QPoint& Global, Qt::MouseButton Button = Qt::LeftButton)
    {
        const QPointF local = W->mapFromGlobal(Global);
        QMouseEvent e(Type, local, local, Global, Button,
                      Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Button), Qt::NoModifier);
        QCoreApplication::sendEvent(W, &e);
    }
};

// What the horizontal and vertical rulers draw: ticks from the outer edge,
// numbers centred on their tick, the vertical ones in the turned font.
TEST_F(RulersStatus, RulersDrawTicksAndNumbers)
{
    Sheet().SetZoom(1.0f);
    // The rulers go by the sheet's zoom, not by what was drawn last.
    DrawScaleX = DrawScaleY = 0.3;
    Sheet().OriginX = 500;
    Sheet().OriginY = 0;
    F->ScrollBox_Editor->SetPositions(0, 0);
    TRecordingCanvas h;
    F->PB_HorzPaint(h);
    const int height = F->PB_Horz->height();
    std::vector<std::vector<TPoint>> ticks;
    for (const TDrawCall& c : h.CallsOf(TDrawOp::LineTo))
        if (c.Points[0].Y == height) ticks.push_back(c.Points);
    ASSERT_GE(ticks.size(), 6u);
    // -50 mm at the left edge: a long tick at x 2, then short ones 10 apart.
    EXPECT_EQ(ticks[0], (std::vector<TPoint>{{2, height}, {2, height - 7}}));
    EXPECT_EQ(ticks[1], (std::vector<TPoint>{{12, height}, {12, height - 3}}));
    const std::vector<TDrawCall> texts = h.CallsOf(TDrawOp::TextOut);
    ASSERT_GE(texts.size(), 12u);
    // 50 would start left of the ruler; 45 is the first number, unsigned.
    EXPECT_EQ(texts[0].Text, QStringLiteral("45"));
    EXPECT_EQ(texts[0].Font.Height, 14);
    EXPECT_EQ(texts[0].Points[0].Y, 2);
    // Counting to the origin and on.
    EXPECT_EQ(texts[9].Text, QStringLiteral("0"));
    EXPECT_EQ(texts[10].Text, QStringLiteral("5"));

    TRecordingCanvas v;
    F->PB_VertPaint(v);
    const std::vector<TDrawCall> vt = v.CallsOf(TDrawOp::TextOut);
    ASSERT_FALSE(vt.empty());
    // From the origin at the top: 5 mm is the first number, written from
    // below its tick upwards.
    EXPECT_EQ(vt[0].Text, QStringLiteral("5"));
    EXPECT_EQ(vt[0].Font.Escapement, 900);
    EXPECT_EQ(vt[0].Points[0].X, 3);
    EXPECT_GT(vt[0].Points[0].Y, 52);

    // Nothing while sheet records are read; only the frame without a sheet.
    F->Loading = 1;
    TRecordingCanvas loading;
    F->PB_HorzPaint(loading);
    EXPECT_TRUE(loading.Calls.empty());
    F->Loading = 0;
    TEditor* current = F->CurrentSheet;
    F->CurrentSheet = nullptr;
    TRecordingCanvas none;
    F->PB_VertPaint(none);
    F->CurrentSheet = current;
    EXPECT_TRUE(none.CallsOf(TDrawOp::TextOut).empty());
    EXPECT_EQ(none.CallsOf(TDrawOp::LineTo).size(), 2u);
}

// The numbered ticks a ruler drew the last time it was painted, as
// millimetres of the sheet read off where they sit on the screen.
struct TRulerReading {
    std::vector<double> Millimetres;   // at each numbered tick
    std::vector<int> Gaps;             // pixels between neighbouring ones
    std::vector<QString> Numbers;      // the numbers written, in order
};

// Whatever changed the view, each ruler shows the sheet as it is on the
// screen: its numbered ticks sit on whole multiples of their step measured
// from the sheet's own origin, as far apart as the sheet's zoom says, and
// an A4 landscape sheet ends at 297 and 210 mm.
TEST_F(RulersStatus, RulersFollowTheSheetWhateverChangedTheView)
{
    // What each ruler drew when it was last painted for the screen.
    TRecordingCanvas lastHorz, lastVert;
    const auto horzPaint = F->PB_Horz->OnPaint;
    const auto vertPaint = F->PB_Vert->OnPaint;
    F->PB_Horz->OnPaint = [&](TPaintBox* B, TCanvas& C) {
        horzPaint(B, C);
        lastHorz.Calls.clear();
        F->PB_HorzPaint(lastHorz);
    };
    F->PB_Vert->OnPaint = [&](TPaintBox* B, TCanvas& C) {
        vertPaint(B, C);
        lastVert.Calls.clear();
        F->PB_VertPaint(lastVert);
    };
    // A ruler's numbered ticks, read against the sheet shown.
    auto read = [&](bool Horizontal) {
        TRulerReading r;
        TPaintBox* ruler = Horizontal ? F->PB_Horz : F->PB_Vert;
        const TRecordingCanvas& rec = Horizontal ? lastHorz : lastVert;
        const int across = Horizontal ? ruler->height() : ruler->width();
        const TEditor& s = Sheet();
        const QPoint sheetCorner = F->ScrollBox_Editor->viewport()->mapToGlobal(QPoint(s.SheetLeft(), s.SheetTop()));
        int previous = 0;
        for (const TDrawCall& c : rec.CallsOf(TDrawOp::LineTo)) {
            const TPoint from = c.Points[0], to = c.Points[1];
            // A numbered tick runs 7 pixels in from the ruler's outer edge.
            const bool numbered = Horizontal ? from.Y == across && to.Y == across - 7
                                             : from.X == across && to.X == across - 7;
            if (!numbered) continue;
            const int at = Horizontal ? ruler->mapToGlobal(QPoint(from.X, 0)).x()
                                      : ruler->mapToGlobal(QPoint(0, from.Y)).y();
            const int sheetPixel = at - (Horizontal ? sheetCorner.x() : sheetCorner.y());
            const double origin = Horizontal ? s.OriginX : s.OriginY;
            r.Millimetres.push_back((sheetPixel / s.Zoom - origin) / 10);
            if (r.Millimetres.size() > 1) r.Gaps.push_back(at - previous);
            previous = at;
        }
        for (const TDrawCall& c : rec.CallsOf(TDrawOp::TextOut)) r.Numbers.push_back(c.Text);
        return r;
    };
    auto expectFollows = [&](const char* After) {
        QCoreApplication::processEvents();
        F->PB_Horz->BackBuffer();   // paints what is pending
        F->PB_Vert->BackBuffer();
        const TEditor& s = Sheet();
        const int numbered = 5 * RulerStep(s.Zoom);   // mm between numbered ticks
        const double pixelsPerMm = 10 * s.Zoom;
        for (const bool horizontal : {true, false}) {
            const TRulerReading r = read(horizontal);
            const char* ruler = horizontal ? "horizontal" : "vertical";
            ASSERT_GE(r.Millimetres.size(), 2u) << After << ", " << ruler;
            for (const double mm : r.Millimetres)
                EXPECT_NEAR(mm, numbered * std::round(mm / numbered), 1.5 / pixelsPerMm) << After << ", " << ruler;
            for (const int gap : r.Gaps) EXPECT_NEAR(gap, numbered * pixelsPerMm, 1.0) << After << ", " << ruler;
            // Each number is the sheet's millimetre at its tick (a number
            // that would start before the ruler is left out, so they are
            // paired from the end).
            ASSERT_LE(r.Numbers.size(), r.Millimetres.size()) << After << ", " << ruler;
            ASSERT_FALSE(r.Numbers.empty()) << After << ", " << ruler;
            const size_t skipped = r.Millimetres.size() - r.Numbers.size();
            for (size_t i = 0; i < r.Numbers.size(); ++i)
                EXPECT_EQ(r.Numbers[i], QString::number(std::abs(std::lround(r.Millimetres[skipped + i]))))
                    << After << ", " << ruler;
        }
    };

    const QString file = QDir(Dir.path()).filePath(QStringLiteral("Rulers.SPL"));
    TScriptedDialogs dialogs;
    const struct {
        const char* Name;
        std::function<void()> Change;
    } triggers[] = {
        {"preview closed",
         [&] {
             // Drawing a page leaves the print scale as the drawing scale.
             dialogs.Answer([](QDialog& D) {
                 dynamic_cast<TDruckVorschau&>(D).PaintPage();
                 return static_cast<int>(mrCancel);
             });
             F->TB_PrintClick();
         }},
        {"resize", [&] { F->resize(1200, 800); }},
        {"scrolled", [&] { F->ScrollBox_Editor->SetPositions(150, 90); }},
        {"tab switch",
         [&] {
             F->AddSheet("Zwei");
             F->SetTabIndex(1);
             Sheet().SheetWidth = 297;
             Sheet().SheetHeight = 210;
             Sheet().SetZoom(0.7f);
             F->SetTabIndex(0);
             F->SetTabIndex(1);
         }},
        {"open",
         [&] {
             Sheet().SetZoom(0.45f);
             ASSERT_TRUE(F->SaveDocumentFile(file, false, false, false));
             F->SetTabIndex(0);
             ASSERT_TRUE(F->OpenDocument(file));
             F->SetTabIndex(1);
         }},
    };
    Sheet().SheetWidth = 297;
    Sheet().SheetHeight = 210;
    Sheet().OriginX = 500;
    Sheet().SetZoom(0.3f);
    F->RepaintRulers();
    expectFollows("start");
    for (const auto& t : triggers) {
        t.Change();
        expectFollows(t.Name);
    }
}

// The markers are inverting figures: a ruler repaint keeps them, and taking
// them off leaves both rulers' buffers byte for byte as they were.
TEST_F(RulersStatus, MarkersDrawnTwiceLeaveTheRulersAsTheyWere)
{
    const QImage horz = F->PB_Horz->BackBuffer().copy();
    const QImage vert = F->PB_Vert->BackBuffer().copy();
    ASSERT_FALSE(horz.isNull());
    F->EditorStatusInfo(&Sheet(), QStringLiteral("X: 1"), QStringLiteral("Y: 2"), QString(), QString(), 0.3f,
                        TPoint(100, 60));
    EXPECT_EQ(F->MarkersShown, 1);
    EXPECT_EQ(F->MarkerX, 102);
    EXPECT_EQ(F->MarkerY, 62);
    EXPECT_NE(F->PB_Horz->BackBuffer().pixel(102, 10), horz.pixel(102, 10));
    EXPECT_NE(F->PB_Vert->BackBuffer().pixel(10, 62), vert.pixel(10, 62));
    F->RepaintRulers();
    EXPECT_NE(F->PB_Horz->BackBuffer().pixel(102, 10), horz.pixel(102, 10));
    // The next point moves them; a point off the sheet only erases.
    F->EditorStatusInfo(&Sheet(), {}, {}, {}, {}, 0.3f, TPoint(200, 80));
    EXPECT_EQ(F->PB_Horz->BackBuffer().pixel(102, 10), horz.pixel(102, 10));
    F->EditorStatusInfo(&Sheet(), {}, {}, {}, {}, 0.3f, TPoint(-100, -100));
    EXPECT_EQ(F->MarkersShown, 0);
    EXPECT_EQ(F->PB_Horz->BackBuffer(), horz);
    EXPECT_EQ(F->PB_Vert->BackBuffer(), vert);
    F->DrawRulerMarkers(true, true);
    F->DrawRulerMarkers(true, true);
    EXPECT_EQ(F->PB_Horz->BackBuffer(), horz);
    EXPECT_EQ(F->PB_Vert->BackBuffer(), vert);
    EXPECT_EQ(F->L_KX->text(), QString());

    // Hidden rulers hold no buffer and the markers still keep count.
    F->Lineale1Click();
    EXPECT_FALSE(F->PB_Vert->isVisible());
    EXPECT_FALSE(F->Panel_HLineal->isVisible());
    F->EditorStatusInfo(&Sheet(), {}, {}, {}, {}, 0.3f, TPoint(100, 60));
    EXPECT_EQ(F->MarkersShown, 1);
    EXPECT_FALSE(F->PB_Horz->Buffer().Allocated());
    F->Lineale1Click();
    F->EditorStatusInfo(&Sheet(), {}, {}, {}, {}, 0.3f, TPoint(-100, -100));
    EXPECT_EQ(F->PB_Horz->BackBuffer(), horz);
}

// Numbers follow the system's decimal separator.
TEST_F(RulersStatus, ZoomAndAngleCaptionsUseTheSystemSeparator)
{
    QLocale::setDefault(QLocale(QLocale::English));
    F->EditorStatusInfo(&Sheet(), {}, {}, {}, {}, 0.3f, TPoint(-100, -100));
    EXPECT_EQ(F->L_Zoomfaktor->text(), QStringLiteral("Zoom:   1.00"));
    AngleSnap = 75;
    F->UpdateAngleSnapCaption();
    EXPECT_EQ(F->SB_Winkelfang->text(), QString::fromUtf8("7.5°"));
    QLocale::setDefault(QLocale(QLocale::German));
    F->EditorStatusInfo(&Sheet(), {}, {}, {}, {}, 0.3f, TPoint(-100, -100));
    EXPECT_EQ(F->L_Zoomfaktor->text(), QStringLiteral("Zoom:   1,00"));
    F->UpdateAngleSnapCaption();
    EXPECT_EQ(F->SB_Winkelfang->text(), QString::fromUtf8("7,5°"));
    RotateAngleSnap = 450;
    F->UpdateRotationSnapCaption();
    EXPECT_EQ(F->SB_Drehwinkelfang->text(), QString::fromUtf8("45°"));
}

TEST_F(RulersStatus, AngleMenuTicksAndSetsEitherSnap)
{
    TScriptedDialogs dialogs;
    // Opened from the angle-snap button.
    F->SB_WinkelfangMouseDown();
    AngleSnap = 75;
    F->Popup_WinkelPopup();
    std::vector<QString> ticked;
    for (QAction* a : F->Popup_Winkel->actions())
        if (a->isChecked()) ticked.push_back(a->objectName());
    EXPECT_EQ(ticked, std::vector<QString>{QStringLiteral("NEditWinkelFang")});
    AngleSnap = 0;
    F->Popup_WinkelPopup();
    EXPECT_TRUE(F->Aus1->isChecked());
    EXPECT_FALSE(F->NEditWinkelFang->isChecked());

    // "..." with 7.5 entered stores 75.
    QString shown, caption;
    TWertEingabeDlg& d = WertEingabeDlg();
    dialogs.Answer([&](QDialog&) {
        shown = d.Edit1->text();
        caption = d.windowTitle();
        d.Edit1->setText(QStringLiteral("7.5"));
        return d.OKBtnClick() ? mrOk : mrCancel;
    });
    AngleSnap = 450;
    F->NEditWinkelFang->trigger();
    EXPECT_EQ(shown, QStringLiteral("45"));
    EXPECT_EQ(caption, QString::fromUtf8("Winkelfang ... °"));
    EXPECT_EQ(d.MaxValue, 90);
    EXPECT_EQ(AngleSnap, 75);

    // From the rotation button, "Aus" sets the rotation snap only.
    QLocale::setDefault(QLocale(QLocale::English));
    F->SB_DrehwinkelfangMouseDown();
    F->Aus1->trigger();
    EXPECT_EQ(RotateAngleSnap, 0);
    EXPECT_EQ(AngleSnap, 75);
    EXPECT_EQ(F->SB_Drehwinkelfang->text(), QStringLiteral("Aus"));
    EXPECT_EQ(F->SB_Winkelfang->text(), QString::fromUtf8("7.5°"));
    Language = 1;
    F->UpdateRotationSnapCaption();
    EXPECT_EQ(F->SB_Drehwinkelfang->text(), QStringLiteral("Off"));
    dialogs.Answer([&](QDialog&) {
        caption = d.windowTitle();
        return mrCancel;
    });
    F->NEditWinkelFangClick();
    EXPECT_EQ(caption, QString::fromUtf8("Rotational angle snap ... °"));
    EXPECT_EQ(RotateAngleSnap, 0);
    // A press on the button itself says which value the menu is for (the
    // right button, which drops no menu that would wait for input here).
    Send(F->SB_Winkelfang, QEvent::MouseButtonPress, F->SB_Winkelfang->mapToGlobal(QPoint(5, 5)), Qt::RightButton);
    EXPECT_EQ(F->PopupForAngleSnap, 1);
    AngleSnap = 450;
    RotateAngleSnap = 450;
}

TEST_F(RulersStatus, OriginMenuPlacesTheOriginAndMarksTheDocument)
{
    Sheet().SheetWidth = 297;
    Sheet().SheetHeight = 210;
    F->L_DX->setText(QStringLiteral("dX: 1"));
    const struct {
        QAction* Item;
        float X, Y;
    } cases[] = {{F->Untenrechts1, 2970, 2100}, {F->Obenrechts1, 2970, 0}, {F->Untenlinks1, 0, 2100},
                 {F->Obenlinks1, 0, 0}};
    for (const auto& c : cases) {
        DocumentModified = 0;
        c.Item->trigger();
        EXPECT_EQ(Sheet().OriginX, c.X) << c.Item->objectName().toStdString();
        EXPECT_EQ(Sheet().OriginY, c.Y) << c.Item->objectName().toStdString();
        EXPECT_EQ(DocumentModified, 1);
    }
    EXPECT_EQ(F->L_DX->text(), QString());
    EXPECT_EQ(F->L_DY->text(), QString());
}

// The origin button dragged: over the rulers nothing happens; on the sheet
// the origin follows on the grid; a lost focus ends the drag as a release.
TEST_F(RulersStatus, OriginDrag)
{
    QLocale::setDefault(QLocale(QLocale::English));
    QWidget* b = F->SB_Nullpunkt;
    const QPoint corner = b->mapToGlobal(QPoint(5, 5));
    Send(b, QEvent::MouseButtonPress, corner);
    EXPECT_EQ(F->OriginDragging, 1);
    EXPECT_TRUE(Sheet().Crosshair->Drawn);
    EXPECT_EQ(F->L_DX->text(), QStringLiteral("dX: 0.0"));
    Send(b, QEvent::MouseMove, corner + QPoint(8, 3));
    Send(b, QEvent::MouseButtonRelease, corner + QPoint(8, 3));
    EXPECT_EQ(F->OriginDragging, 0);
    EXPECT_EQ(Sheet().OriginX, 0);
    EXPECT_EQ(Sheet().OriginY, 0);
    EXPECT_EQ(DocumentModified, 0);
    EXPECT_EQ(F->L_DX->text(), QString());
    EXPECT_EQ(F->L_DY->text(), QString());
    EXPECT_FALSE(Sheet().Crosshair->Drawn);

    // Onto the sheet: the content pixel (x, y) is world (x, y) / Zoom,
    // snapped to the grid.
    F->ScrollBox_Editor->SetPositions(0, 0);
    Send(b, QEvent::MouseButtonPress, corner);
    const QPoint at = F->ScrollBox_Editor->viewport()->mapToGlobal(QPoint(100, 60));
    Send(b, QEvent::MouseMove, at);
    TFloatPoint w;
    Sheet().SnapOriginPoint(TPoint(100, 60), w);
    EXPECT_EQ(Sheet().OriginX, Round(w.X));
    EXPECT_EQ(Sheet().OriginY, Round(w.Y));
    EXPECT_GT(Sheet().OriginX, 0);
    EXPECT_EQ(DocumentModified, 1);
    EXPECT_EQ(F->L_DX->text(), QStringLiteral("dX: ") + QString::number(Round(w.X) / 10.0, 'f', 1));
    // Back over the rulers: the sheet's edge.
    Send(b, QEvent::MouseMove, corner);
    EXPECT_EQ(Sheet().OriginX, 0);
    EXPECT_EQ(Sheet().OriginY, 0);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(b, &deactivate);
    EXPECT_EQ(F->OriginDragging, 0);
    EXPECT_EQ(F->L_DX->text(), QString());
    // Moves after it change nothing.
    Send(b, QEvent::MouseMove, at);
    EXPECT_EQ(Sheet().OriginX, 0);
}

TEST_F(RulersStatus, ZoomLabelDialogAndLabelColours)
{
    TScriptedDialogs dialogs;
    Sheet().SetZoom(0.3f);
    QString shown, caption;
    TWertEingabeDlg& d = WertEingabeDlg();
    dialogs.Answer([&](QDialog&) {
        shown = d.Edit1->text();
        caption = d.windowTitle();
        d.Edit1->setText(QStringLiteral("6.66"));
        return d.OKBtnClick() ? mrOk : mrCancel;
    });
    F->L_ZoomfaktorMouseEnter();
    EXPECT_EQ(F->L_Zoomfaktor->palette().color(QPalette::WindowText), QColor(Qt::red));
    F->L_ZoomfaktorClick();
    EXPECT_EQ(shown, QStringLiteral("1"));   // Round(0.3 * 333) / 100 = 1
    EXPECT_EQ(caption, QStringLiteral("Zoomfaktor:"));
    EXPECT_DOUBLE_EQ(d.MinValue, 0.17);
    EXPECT_DOUBLE_EQ(d.MaxValue, 33.3);
    EXPECT_FLOAT_EQ(Sheet().Zoom, static_cast<float>(6.66 / 3.33));
    EXPECT_EQ(F->L_Zoomfaktor->palette().color(QPalette::WindowText), QColor(Qt::black));
    F->L_RasterMouseEnter();
    EXPECT_EQ(F->L_Raster->palette().color(QPalette::WindowText), QColor(Qt::red));
    F->L_RasterMouseExit();
    EXPECT_EQ(F->L_Raster->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(RulersStatus, SnapSwitchesToggleWithTheirGlyphs)
{
    const struct {
        QToolButton* Button;
        QAction* Item;
        Byte* Setting;
        int On, Off;
    } cases[] = {{F->SB_Rasterfang, F->Rasterfang1, &GridSnap, 27, 28},
                 {F->SB_Gummiband, F->Gummiband1, &MoveConnectedEnds, 36, 37},
                 {F->SB_AnschlussFang, F->Anschlussfang1, &ConnectionSnap, 38, 39}};
    for (const auto& c : cases) {
        const Byte was = *c.Setting;
        c.Button->click();
        EXPECT_EQ(*c.Setting, was ? 0 : 1);
        EXPECT_EQ(c.Button->icon().cacheKey(), F->IL_Tools[static_cast<size_t>(was ? c.Off : c.On)].cacheKey());
        c.Item->trigger();
        EXPECT_EQ(*c.Setting, was);
        EXPECT_EQ(c.Button->icon().cacheKey(), F->IL_Tools[static_cast<size_t>(was ? c.On : c.Off)].cacheKey());
    }
}

TEST_F(RulersStatus, DefaultLineAndFillTakeTheDialogsValues)
{
    TScriptedDialogs dialogs;
    const TLineDefaults line = LineDefaults;
    const TShapeDefaults shape = ShapeDefaults;
    Sheet().Crosshair->Enabled = 1;
    Byte enabledMeanwhile = 1;
    dialogs.Answer([&](QDialog& D) {
        enabledMeanwhile = Sheet().Crosshair->Enabled;
        dynamic_cast<TLineDlg&>(D).SE_Breite->setValue(7);
        return static_cast<int>(mrOk);
    });
    const QImage lineBefore = F->LineDefaultGlyph.copy();
    F->SB_LineDefault->click();
    EXPECT_EQ(enabledMeanwhile, 0);
    EXPECT_EQ(Sheet().Crosshair->Enabled, 1);
    EXPECT_EQ(LineDefaults.Breite, 7);
    EXPECT_EQ(LineDefaults.C1, line.C1);
    // The preview draws every line one pixel wide.
    EXPECT_EQ(F->LineDefaultGlyph, lineBefore);

    // The fill preview: outline and fill in the default colours.
    ShapeDefaults.FC = 0x00FF00;
    dialogs.Answer([&](QDialog& D) {
        auto& d = dynamic_cast<TLuFDlg&>(D);
        d.CB_NoFill->setChecked(false);
        d.CB_NoFillClick();
        return static_cast<int>(mrOk);
    });
    F->SB_FillDefault->click();
    EXPECT_EQ(ShapeDefaults.NoFill, 0);
    EXPECT_EQ(ShapeDefaults.FC, 0x00FF00u);
    EXPECT_EQ(QColor(F->FillDefaultGlyph.pixel(10, 8)), QColor(0, 0xFF, 0));
    EXPECT_EQ(QColor(F->FillDefaultGlyph.pixel(1, 8)), QColor(Qt::black));
    // Cancelled: nothing changes.
    F->SB_FillDefaultClick();
    EXPECT_EQ(ShapeDefaults.NoFill, 0);
    LineDefaults = line;
    ShapeDefaults = shape;
}

} // namespace
