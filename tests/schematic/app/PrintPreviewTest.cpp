// The print preview and its arithmetic: metrics and page layout, scales,
// fitting and dragging, the page selection, printing current, all and
// chosen sheets, the orientation question and a refusing printer; a real
// print into a PDF read back by pdftoppm.
#include "common/ExternalTools.h"
#include "common/FakePrinter.h"
#include "platform/print/QtPrinter.h"
#include "schematic/app/AutoNumDlg.h"
#include "schematic/app/DruckVorschau.h"
#include "schematic/app/PreviewRules.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Polyline.h"
#include "schematic/sheet/Sheet.h"
#include "shared/widgets/DialogService.h"
#include "shared/widgets/TabSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// A4-like paper at 600 dots per inch: 5000 x 7000 pixels with a 100-pixel
// border all round.
TPrinterMetrics A4()
{
    // The right and bottom margins are not stored but follow from the rest: 5000 - 4800 - 100 and
    // 7000 - 6800 - 100 leave 100 pixels each. Tests that change the offset or the printable size
    // therefore move those two margins as well.
    TPrinterMetrics m;
    m.DpiX = m.DpiY = 600;
    m.PhysicalWidth = 5000;
    m.PhysicalHeight = 7000;
    m.PrintableWidth = 4800;
    m.PrintableHeight = 6800;
    m.OffsetX = m.OffsetY = 100;
    return m;
}

// Stands in for the main window. The preview reaches its printer through Printer(), so a test
// steers what the preview sees by setting fields of Fake, or swaps the whole service through
// Other.
struct TFakeOwner : TPreviewOwner {
    explicit TFakeOwner(const TPrinterMetrics& M = A4(), TFakePrinter::TPageKind Kind = TFakePrinter::RecordedPages)
        : Fake(M, Kind)
    {
    }
    TFakePrinter Fake;
    // Not owned. When set it takes the place of Fake at every call of Printer(), so it must be set
    // before the preview is shown and has to outlive the preview's use of it.
    TPrinterService* Other = nullptr;
    TPrinterService& Printer() override { return Other ? *Other : Fake; }
    // The path turns up again in the title of the print job, between the square brackets.
    QString DocumentFileName() const override { return QStringLiteral("c:\\plan.tvl"); }
};

// One call of OnPrint as the preview made it.
struct TPrintCall {
    // Index of the tab whose handler drew, counted from 0, while the captions and the selection
    // field count from 1.
    int Sheet;
    TPoint At;
    float ScaleX, ScaleY;
    TPoint Shift;
    bool ShowPaper, Preview;
};

// The owner's side of the tabs: each tab a sheet of its own, OnPrint
// switched on every change as the main window does.
struct TPreviewFixture {
    // Owner is declared before Preview because Preview is built with a reference to it. Changes
    // and Calls already exist when the body runs, so the handlers may write to them from the first
    // SelectTab on.
    explicit TPreviewFixture(int SheetCount = 3, const TPrinterMetrics& M = A4()) : Owner(M), Preview(Owner)
    {
        // Both are globals shared by all tests in the process, so each fixture puts them into a
        // known state. Language 0 gives the German texts.
        PreviewFirstShow = 0;
        Language = 0;
        QStringList names;
        for (int i = 0; i < SheetCount; ++i) names << QStringLiteral("Blatt %1").arg(i + 1);
        Preview.SetTabCaptions(names);
        // The handler runs while TabIndex() still names the old tab, which is why the pair holds
        // old and new index. It leaves the Allow argument alone and so never refuses. The new
        // OnPrint captures NewTab by value, so each recorded call keeps the sheet it was made for.
        // Both lambdas hold the fixture's address, so the fixture must not be copied or moved.
        Preview.OnTabsChange = [this](TDruckVorschau* P, int NewTab, bool&) {
            Changes.push_back({P->TabIndex(), NewTab});
            P->OnPrint = [this, NewTab](TCanvas&, const TPoint& At, float SX, float SY, const TPoint& Shift, bool Paper,
                                        bool Preview, TPrintPaper*) {
                Calls.push_back({NewTab, At, SX, SY, Shift, Paper, Preview});
            };
        };
        Preview.SelectTab(0);
        Preview.resize(1000, 800);
    }
    // Puts back the global that the constructor cleared, so that a later test does not inherit it.
    ~TPreviewFixture() { PreviewFirstShow = 1; }
    // Showing the window is what makes the preview read the printer and lay out the page. The
    // event loop has to run once so that the show and paint events are delivered before a test
    // looks at the results.
    void Show()
    {
        Preview.setWindowState(Qt::WindowNoState);
        Preview.show();
        QApplication::processEvents();
    }
    // Page view paints and printer output arrive through the same OnPrint and differ by the
    // Preview flag. This keeps the printer's calls in the order they were made, so the sheet
    // numbers show the print order.
    std::vector<TPrintCall> PrinterCalls() const
    {
        std::vector<TPrintCall> out;
        for (const TPrintCall& c : Calls)
            if (!c.Preview) out.push_back(c);
        return out;
    }
    TFakeOwner Owner;
    TDruckVorschau Preview;
    std::vector<std::pair<int, int>> Changes;
    std::vector<TPrintCall> Calls;
};

// Puts a straight black line on the sheet, with coordinates in 0.1 mm: from 0 to 1000 is 100 mm.
// The sheet owns the line. The returned pointer stays valid after the move, because moving a
// unique_ptr does not move the object it points to.
TPolyline* AddLine(TSheet& S, TFloatPoint A, TFloatPoint B)
{
    auto p = std::make_unique<TPolyline>();
    p->Points.Add(A);
    p->Points.Add(B);
    p->NoLine = 0;
    p->LineWidth = 0;
    p->LineColor = clBlack;
    S.InstallHooks(p.get());
    TPolyline* raw = p.get();
    S.Elements.push_back(std::move(p));
    return raw;
}

// Returns the longest unbroken run of dark pixels in row Y, dark meaning a grey value below 128. A
// light pixel sets the count back to 0: dark, dark, light, dark gives 2. Y must lie inside the
// image.
int BlackRun(const QImage& Page, int Y)
{
    int best = 0, run = 0;
    for (int x = 0; x < Page.width(); ++x) {
        run = qGray(Page.pixel(x, Y)) < 128 ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

} // namespace

// ---------------------------------------------------------------- arithmetic

TEST(PreviewRules, MetricsDivisorsAndPageLayout)
{
    // Each divisor is the paper size over the margin in pixels, with a margin of at least 1. For
    // offset 200 the left one is 5000 / 200 = 25, and the right margin 5000 - 4800 - 200 = 0
    // counts as 1, giving 5000. For offset 0 the left margin counts as 1, which leaves 199 on the
    // right.
    const struct {
        const char* Name;
        int PrintW, PrintH, OffX, OffY;
        double Left, Right, Top, Bottom;
        TRect Page;
    } cases[] = {
        // A margin of 100 pixels all round: 1/50 across, 1/70 down.
        {"margins", 4800, 6800, 100, 100, 50, 50, 70, 70, TRect(76, 29, 754, 1001)},
        // No right or bottom margin: the divisor is the paper size, and the
        // page reaches the paper's right and bottom edge.
        {"no right or bottom margin", 4800, 6800, 200, 200, 25, 5000, 35, 7000, TRect(90, 44, 768, 1015)},
        // Zero offsets count as one printer pixel.
        {"zero offsets", 4800, 6800, 0, 0, 5000, 5000.0 / 199, 7000, 7000.0 / 199, TRect(62, 15, 740, 987)},
    };
    for (const auto& c : cases) {
        TPrinterMetrics m = A4();
        m.PrintableWidth = c.PrintW;
        m.PrintableHeight = c.PrintH;
        m.OffsetX = c.OffX;
        m.OffsetY = c.OffY;
        const TPreviewMetrics p = ReadPreviewMetrics(m);
        EXPECT_DOUBLE_EQ(p.LeftMarginDivisor, c.Left) << c.Name;
        EXPECT_DOUBLE_EQ(p.RightMarginDivisor, c.Right) << c.Name;
        EXPECT_DOUBLE_EQ(p.TopMarginDivisor, c.Top) << c.Name;
        EXPECT_DOUBLE_EQ(p.BottomMarginDivisor, c.Bottom) << c.Name;
        // A page view of 830 x 1030 leaves 800 x 1000 for the paper.
        const TPreviewLayout l = LayoutPreviewPage(830, 1030, p);
        // The paper box takes its shape from the printable area: 4800 / 6800 x 1000 rounds to 706
        // pixels, not the 714 of the physical paper. Centred in 830 pixels it starts at (830 -
        // 706) / 2 = 62. The shadow is the same box moved by 4 pixels.
        EXPECT_EQ(l.Paper, TRect(62, 15, 768, 1015)) << c.Name;
        EXPECT_EQ(l.Shadow, TRect(66, 19, 772, 1019)) << c.Name;
        // The margins come from dividing the paper box by the divisors. For the first case 706 /
        // 50 rounds to 14 and 1000 / 70 to 14, so the page runs from 62 + 14 = 76 to 768 - 14 =
        // 754 across and from 29 to 1001 down.
        EXPECT_EQ(l.Page, c.Page) << c.Name;
        EXPECT_EQ(l.Frame, TRect(c.Page.Left - 1, c.Page.Top - 1, c.Page.Right + 1, c.Page.Bottom + 1)) << c.Name;
    }
    // Landscape: the width limits.
    TPrinterMetrics land{600, 600, 7000, 5000, 6800, 4800, 100, 100};
    // The width of 800 is used up first, because 800 / 1.41667 gives a height of 565, well below
    // the 1000 available. The spare height is shared: (1030 - 565) / 2 gives 232 above the paper.
    const TPreviewLayout l = LayoutPreviewPage(830, 1030, ReadPreviewMetrics(land));
    EXPECT_EQ(l.Paper, TRect(15, 232, 815, 797));   // 800 x round(800 / 1.41667)

    // No printer, or a page view smaller than its margin: no division by
    // zero, no box below zero.
    const TPreviewMetrics none = ReadPreviewMetrics(TPrinterMetrics{});
    // Without a printable height there is no ratio to form, so the aspect falls back to a square.
    EXPECT_DOUBLE_EQ(none.PageAspect, 1);
    for (const TPreviewMetrics& m : {none, ReadPreviewMetrics(A4())}) {
        // A view of 20 x 10 is smaller than the 30 pixels taken off for the margin, so the space
        // for the paper would be negative and is held at 0.
        const TPreviewLayout tiny = LayoutPreviewPage(20, 10, m);
        EXPECT_GE(tiny.Page.Right - tiny.Page.Left, 0);
        EXPECT_GE(tiny.Page.Bottom - tiny.Page.Top, 0);
        EXPECT_EQ(tiny.Paper.Right - tiny.Paper.Left, 0);
    }
    // A scale of 0 is the answer for a missing printable width or resolution, where the formula
    // would divide by zero.
    EXPECT_EQ(PageViewScale(678, 0, 600), 0);
    EXPECT_EQ(PageViewScale(678, 4800, 0), 0);
    EXPECT_EQ(FitPercent(none, 100, 100), 0);
}

TEST(PreviewRules, ScalesFitAndSelections)
{
    // 600 dots per inch: 2.362 printer pixels per 0.1 mm.
    EXPECT_NEAR(PrinterScale(600), 2.3622, 1e-4);
    // The printable width (4800 pixels = 203.2 mm) filling 678 pixels.
    EXPECT_NEAR(PageViewScale(678, 4800, 600), 678 / 2032.0, 1e-12);

    // The printable size in 0.1 mm is pixels / 600 x 254: 4800 gives 2032 and 6800 gives 2878.7.
    const TPreviewMetrics m = ReadPreviewMetrics(A4());   // printable 2032 x 2878.7 (0.1 mm)
    EXPECT_EQ(FitPercent(m, 4 * 2032, 100), 24);          // 0.25 x 98 = 24.5, half to even
    // Width and height each give a ratio and the smaller one decides. Here the width ratio is 1
    // and the height ratio about 28.8, so 98 % of 1 remains, the missing 2 % being the rim left
    // round the picture.
    EXPECT_EQ(FitPercent(m, 2032, 100), 98);
    EXPECT_EQ(FitPercent(m, 10, 10), 400);                // held to 400
    // The width ratio is 0.01, which would be 0.98 % before the lower limit applies.
    EXPECT_EQ(FitPercent(m, 100 * 2032, 10), 10);         // and to 10
    // 0 lies outside the range of 10 to 400 and so can serve as the sign that no percentage was
    // found.
    EXPECT_EQ(FitPercent(m, 0, 100), 0);                  // nothing to fit
    EXPECT_EQ(FitPercent(m, 100, 0), 0);

    // The text counts sheets from 1 and the index from 0, so "2,3" names the indices 1 and 2.
    EXPECT_TRUE(SelectionNames(QStringLiteral("2,3"), 1));
    EXPECT_TRUE(SelectionNames(QStringLiteral("2,3"), 2));
    EXPECT_FALSE(SelectionNames(QStringLiteral("2,3"), 0));
    // Numbers are compared whole. A search for single digits would find sheets 1 and 2 in "12",
    // yet it names just index 11.
    EXPECT_FALSE(SelectionNames(QStringLiteral("12"), 0));
    EXPECT_FALSE(SelectionNames(QStringLiteral("12"), 1));
    EXPECT_TRUE(SelectionNames(QStringLiteral("12"), 11));
    EXPECT_EQ(SelectionText({true, false, true, true}), QStringLiteral("1,3,4"));
    EXPECT_EQ(SelectionText({false, false}), QString());
}

// ---------------------------------------------------------------- the window

TEST(PrintPreview, ActivationReadsThePrinterAndLaysOutThePage)
{
    TPreviewFixture f;
    // The title must follow Index, so the second of two names is chosen; the first one would also
    // pass if the index were ignored.
    f.Owner.Fake.Names = {QStringLiteral("Laser 1"), QStringLiteral("Laser 2")};
    f.Owner.Fake.Index = 1;
    f.Preview.DocPortrait = true;
    EXPECT_FALSE(f.Preview.MetricsValid);
    f.Show();
    EXPECT_TRUE(f.Preview.MetricsValid);
    EXPECT_EQ(f.Preview.windowTitle(), QStringLiteral("Laser 2"));
    EXPECT_EQ(f.Preview.DpiX, 600);
    EXPECT_DOUBLE_EQ(f.Preview.LeftMarginDivisor, 50);
    const TPreviewLayout l =
        LayoutPreviewPage(f.Preview.P_Seite->width(), f.Preview.P_Seite->height(), ReadPreviewMetrics(A4()));
    // The page view's size depends on the window's layout, so the expected box is worked out from
    // the real size of P_Seite and not from fixed numbers. QRect::right() is one less than left +
    // width, hence the sums in the comparison with a TRect.
    const QRect page = f.Preview.PB_Seite->geometry();
    EXPECT_EQ(TRect(page.left(), page.top(), page.left() + page.width(), page.top() + page.height()), l.Page);
    EXPECT_EQ(f.Preview.PB_Rahmen->geometry(), page.adjusted(-1, -1, 1, 1));
    // The page view was painted through OnPrint at the page's position.
    ASSERT_FALSE(f.Calls.empty());
    EXPECT_EQ(f.Calls.back().At, TPoint(page.left(), page.top()));
    EXPECT_TRUE(f.Calls.back().Preview);
    EXPECT_FALSE(f.Calls.back().ShowPaper);
}

TEST(PrintPreview, PercentageOneToOneAndPrinterScale)
{
    TPreviewFixture f;
    f.Preview.DocPortrait = true;
    f.Show();
    // Screen pixels per 0.1 mm at 100 %. It depends on the window size, so the later checks are
    // all made relative to it.
    const double base = f.Preview.PreviewScaleX;
    ASSERT_GT(base, 0);
    EXPECT_NEAR(base, f.Preview.PB_Seite->width() / 2032.0, 1e-9);

    // The spin box is set and the slider read, which shows that the two follow each other.
    f.Preview.SE_Prozent->setValue(200);
    EXPECT_EQ(f.Preview.TB_Prozent->value(), 200);
    EXPECT_NEAR(f.Preview.PreviewScaleX, base * 2, 1e-12);
    // A new preview has the current sheet chosen, so one click gives one printer call.
    f.Preview.B_PrintClick();
    std::vector<TPrintCall> printed = f.PrinterCalls();
    ASSERT_EQ(printed.size(), 1u);
    // On paper the scale comes from the printer's resolution and not from the page view: 600 /
    // 25.4 / 10 = 2.362 pixels per 0.1 mm, doubled by 200 % to 4.724. The cast is needed because
    // OnPrint passes the scale as a float.
    EXPECT_FLOAT_EQ(printed[0].ScaleX, static_cast<float>(600 / 25.4 / 10 / 100 * 200));
    // The printer is drawn to from its own origin, while the page view passes the position of the
    // page inside P_Seite.
    EXPECT_EQ(printed[0].At, TPoint(0, 0));
    EXPECT_FALSE(printed[0].ShowPaper);
    EXPECT_EQ(f.Owner.Fake.Pages.at(0).Title, QStringLiteral("Tavlo 6.0 - [c:\\plan.tvl]"));
    // Afterwards the page view's scale again.
    EXPECT_NEAR(f.Preview.PreviewScaleX, base * 2, 1e-12);

    // 1:1 greys the percentage and keeps its value.
    f.Preview.RB_1zu1->setChecked(true);
    EXPECT_FALSE(f.Preview.TB_Prozent->isEnabled());
    EXPECT_FALSE(f.Preview.SE_Prozent->isEnabled());
    EXPECT_EQ(f.Preview.TB_Prozent->value(), 200);
    EXPECT_NEAR(f.Preview.PreviewScaleX, base, 1e-12);
    f.Preview.B_PrintClick();
    EXPECT_FLOAT_EQ(f.PrinterCalls().at(1).ScaleX, static_cast<float>(600 / 25.4 / 10));
    f.Preview.RB_Frei->setChecked(true);
    EXPECT_TRUE(f.Preview.SE_Prozent->isEnabled());
    EXPECT_NEAR(f.Preview.PreviewScaleX, base * 2, 1e-12);
}

TEST(PrintPreview, FitCentreAndDrag)
{
    TPreviewFixture f;
    f.Preview.DocPortrait = true;
    f.Show();
    // Four times the printable width: 24 %.
    f.Preview.PictureBounds = TFloatRect(100, 200, 100 + 4 * 2032, 300);
    f.Preview.B_AnpassenClick();
    EXPECT_EQ(f.Preview.TB_Prozent->value(), 24);
    EXPECT_EQ(f.Preview.SE_Prozent->value(), 24);
    EXPECT_TRUE(f.Preview.RB_Frei->isChecked());
    // Centred in the printable area.
    const double s = f.Preview.PreviewScaleX;
    // A point X is drawn (X - offset) x scale pixels from the page's left edge. Half the blank
    // width, divided by the scale, is therefore taken off the picture's left edge. At 24 % the
    // picture fills 0.96 of the page, leaving 2 % on each side, about 169 units, so the offset is
    // near 100 - 169 = -69.
    EXPECT_NEAR(f.Preview.PreviewOffsetX, 100 - (f.Preview.PB_Seite->width() - std::nearbyint(4 * 2032 * s)) / 2 / s,
                1e-9);
    // A tiny picture asks for more than 400 % and gets 400.
    f.Preview.RB_1zu1->setChecked(true);
    f.Preview.PictureBounds = TFloatRect(0, 0, 10, 10);
    f.Preview.B_AnpassenClick();
    EXPECT_EQ(f.Preview.TB_Prozent->value(), 400);
    EXPECT_TRUE(f.Preview.RB_Frei->isChecked());
    // No height: nothing changes.
    f.Preview.PictureBounds = TFloatRect(0, 5, 100, 5);
    // FitPercent answers 0 for a picture without height, and the percentage found before stays in
    // place.
    f.Preview.B_AnpassenClick();
    EXPECT_EQ(f.Preview.TB_Prozent->value(), 400);

    // Centring on the paper shape.
    f.Preview.PictureBounds = TFloatRect(50, 60, 550, 460);
    f.Preview.B_ZentrierenClick();
    const double sx = f.Preview.PreviewScaleX;
    const int paperW = f.Preview.SH_Papier->width();
    const int inset = f.Preview.PB_Seite->x() - f.Preview.SH_Papier->x();
    // The blank space is measured from the paper's edge, but the offset counts from the printable
    // page, which begins inset pixels further in. Adding inset / sx makes up for that difference.
    EXPECT_NEAR(f.Preview.PreviewOffsetX, 50 - (paperW - std::nearbyint(500 * sx)) / 2 / sx + inset / sx, 1e-9);

    // Dragging 10 pixels to the right lowers the offset by 10 / scale.
    const double before = f.Preview.PreviewOffsetX, beforeY = f.Preview.PreviewOffsetY;
    // The three handlers are called directly in the order of a real drag: the press sets the
    // starting point, the move shifts the offset and the release ends the drag. The vertical
    // position stays at 100, so the Y offset must not change.
    f.Preview.PB_SeiteMouseDown(100, 100);
    f.Preview.PB_SeiteMouseMove(110, 100);
    // No events are processed between the release and the checks below, so the page view has to
    // have drawn the new shift by then.
    f.Preview.PB_SeiteMouseUp(110, 100);
    EXPECT_NEAR(f.Preview.PreviewOffsetX, before - 10 / sx, 1e-9);
    EXPECT_DOUBLE_EQ(f.Preview.PreviewOffsetY, beforeY);
    EXPECT_FALSE(f.Preview.PreviewDragging);
    // The page view drew with the new shift.
    EXPECT_EQ(f.Calls.back().Shift.X, static_cast<int>(std::nearbyint(f.Preview.PreviewOffsetX * sx)));
    f.Preview.PB_SeiteMouseMove(200, 200);   // no button down: no drag
    EXPECT_NEAR(f.Preview.PreviewOffsetX, before - 10 / sx, 1e-9);
}

TEST(PrintPreview, PagePickerAndWhichSheetsPrint)
{
    TPreviewFixture f(4);
    f.Preview.DocPortrait = true;
    f.Show();
    TAutoNumDlg picker;
    // The picker's rows stand for the tabs by position, so it needs one row for each of the four
    // sheets.
    for (int i = 0; i < 4; ++i) picker.LB_Seiten->addItem(QStringLiteral("Blatt %1").arg(i + 1));
    // A leftover selection that does not match the field's "2,3". Opening the picker must replace
    // it, otherwise row 0 would show up in what is offered.
    picker.LB_Seiten->item(0)->setSelected(true);

    f.Preview.RB_Auswahl->setChecked(true);
    EXPECT_TRUE(f.Preview.E_Auswahl->isEnabled());
    EXPECT_TRUE(f.Preview.B_Auswahl->isEnabled());
    // No picker: a selection prints nothing.
    f.Preview.B_PrintClick();
    EXPECT_TRUE(f.PrinterCalls().empty());
    EXPECT_EQ(f.Owner.Fake.JobsStarted, 0);

    f.Preview.PagePicker = &picker;
    f.Preview.E_Auswahl->setText(QStringLiteral("2,3"));
    std::vector<bool> offered;
    {
        TScriptedDialogs dialogs;
        // The answer runs while the picker is open. It first records the rows the preview has
        // selected from the field, then adds row 0 as a user would, and accepts, so the field is
        // rewritten from the picker as "1,2,3".
        dialogs.Answer([&](QDialog&) {
            offered = picker.Selection();
            picker.LB_Seiten->item(0)->setSelected(true);
            return int(mrOk);
        });
        f.Preview.B_AuswahlClick();
    }
    EXPECT_EQ(offered, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(f.Preview.E_Auswahl->text(), QStringLiteral("1,2,3"));
    {
        TScriptedDialogs dialogs;   // cancelled: the field stays
        // Opening the picker already copies "4" into its rows, and cancelling leaves them like
        // that. The print below relies on this selection.
        f.Preview.E_Auswahl->setText(QStringLiteral("4"));
        f.Preview.B_AuswahlClick();
        EXPECT_EQ(f.Preview.E_Auswahl->text(), QStringLiteral("4"));
    }
    // The selection print takes the picker's selection (sheet 4 from the
    // last opening), and stays on the last sheet printed.
    f.Calls.clear();
    f.Preview.B_PrintClick();
    std::vector<int> sheets;
    for (const TPrintCall& c : f.PrinterCalls()) sheets.push_back(c.Sheet);
    EXPECT_EQ(sheets, (std::vector<int>{3}));
    // Sheet index 3 is the one printed, and unlike a print of all sheets this one does not return
    // to the tab shown before.
    EXPECT_EQ(f.Preview.TabIndex(), 3);
    EXPECT_EQ(f.Owner.Fake.JobsEnded, 1);

    // All sheets, one job each, back on the sheet shown before.
    f.Preview.SelectTab(1);
    // Drops the call from the selection print, so that the list below holds the sheets of this
    // print alone.
    f.Calls.clear();
    f.Preview.RB_All->setChecked(true);
    EXPECT_FALSE(f.Preview.E_Auswahl->isEnabled());
    f.Preview.B_PrintClick();
    sheets.clear();
    for (const TPrintCall& c : f.PrinterCalls()) sheets.push_back(c.Sheet);
    EXPECT_EQ(sheets, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(f.Preview.TabIndex(), 1);
    // The counter runs on from before: one job for the selection plus four for all sheets.
    EXPECT_EQ(f.Owner.Fake.JobsEnded, 5);
    EXPECT_EQ(f.Preview.Tabs->currentIndex(), 1);
}

TEST(PrintPreview, TabClickAsksTheOwnerFirst)
{
    TPreviewFixture f;
    // The constructor has already chosen a tab and recorded it, and that entry would spoil the
    // count below.
    f.Changes.clear();
    f.Preview.Tabs->setCurrentIndex(2);   // a click on the strip
    ASSERT_EQ(f.Changes.size(), 1u);
    // The owner is told 0 to 2 while sheet 0 is still the current one, which gives it the chance
    // to refuse.
    EXPECT_EQ(f.Changes[0], std::make_pair(0, 2));
    EXPECT_EQ(f.Preview.TabIndex(), 2);
    // An owner that refuses keeps the shown sheet.
    f.Preview.OnTabsChange = [](TDruckVorschau*, int, bool& Allow) { Allow = false; };
    f.Preview.Tabs->setCurrentIndex(0);
    EXPECT_EQ(f.Preview.TabIndex(), 2);
    // The strip has already moved to tab 0 when the owner is asked, so after a refusal the preview
    // must also set the strip back to 2.
    EXPECT_EQ(f.Preview.Tabs->currentIndex(), 2);
}

TEST(PrintPreview, OrientationQuestion)
{
    // Each answer gets a fixture of its own, since answering Yes changes the printer's
    // orientation.
    for (const TModalResult answer : {mrNo, mrYes}) {
        TPreviewFixture f;
        f.Owner.Fake.CurrentOrientation = poLandscape;
        f.Preview.DocPortrait = true;
        // Must exist before Show(), because the question is asked while the window comes up.
        TScriptedMessages messages;
        messages.Answer(answer);
        f.Show();
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text,
                  QStringLiteral("Die Papierausrichtung des Druckers stimmt nicht mit der des Dokumentes überein.\nSoll "
                                 "der Drucker automatisch angepasst werden?"));
        EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Tavlo"));
        EXPECT_EQ(messages.Shown()[0].Buttons, mbYesNo);
        if (answer == mrNo) {
            // No leaves the printer as it is, and the page is laid out to the printer's shape and
            // not to the document's.
            EXPECT_EQ(f.Owner.Fake.Orientation(), poLandscape);
            EXPECT_GT(f.Preview.PageAspect, 1);   // laid out in landscape
            EXPECT_GT(f.Preview.PB_Seite->width(), f.Preview.PB_Seite->height());
        } else {
            // Yes turns the printer, and the metrics are those of the turned paper: the aspect is
            // below 1 again.
            EXPECT_EQ(f.Owner.Fake.Orientation(), poPortrait);
            EXPECT_TRUE(f.Preview.RB_Hoch->isChecked());
            EXPECT_LT(f.Preview.PageAspect, 1);
        }
    }
    // The texts in English and French.
    for (const int lang : {1, 2}) {
        TPreviewFixture f;
        // Has to follow the fixture, whose constructor sets Language back to 0.
        Language = static_cast<Byte>(lang);
        f.Owner.Fake.CurrentOrientation = poPortrait;
        f.Preview.DocPortrait = false;
        TScriptedMessages messages;
        f.Show();
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text,
                  lang == 1 ? QStringLiteral("The paper format is different from the documents format.\nChange "
                                             "printer setup automatically?")
                            : QStringLiteral("Le format du papier est différent de celui du document.\nChanger "
                                             "automatiquement les paramètres d´impression ?"));
        Language = 0;
    }
}

TEST(PrintPreview, RefusingPrinterIsReportedAndChangesNothing)
{
    TPreviewFixture f;
    f.Preview.DocPortrait = true;
    f.Show();
    // Set after the window is up, so that reading the metrics works and just the start of the job
    // fails.
    f.Owner.Fake.FailBegin = true;
    // Printing uses an offset of its own, so a value other than 0 is needed to see that the old
    // one comes back after the failure.
    f.Preview.PreviewOffsetX = 12.5;
    TScriptedMessages messages;
    // With three sheets to print, a loop that went on after the first refusal would show three
    // messages.
    f.Preview.RB_All->setChecked(true);
    f.Preview.B_PrintClick();
    ASSERT_EQ(messages.Shown().size(), 1u);   // one message, not one a sheet
    EXPECT_EQ(messages.Shown()[0].Text,
              PrintFailureMessage(TPrintResult::CannotStart, QStringLiteral("Fake Printer"), QStringLiteral("refused"), 0)
                  .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    EXPECT_EQ(messages.Shown()[0].Type, mtError);
    // The printing flag and the global PrintRender must be back at rest, and the shown tab as
    // well, even though the job never began.
    EXPECT_FALSE(f.Preview.PreviewPrinting);
    EXPECT_EQ(PrintRender, 0);
    EXPECT_TRUE(f.PrinterCalls().empty());
    EXPECT_DOUBLE_EQ(f.Preview.PreviewOffsetX, 12.5);
    EXPECT_EQ(f.Preview.TabIndex(), 0);
    EXPECT_TRUE(f.Owner.Fake.Pages.empty());
}

TEST(PrintPreview, CaptionsAndHelp)
{
    // The window is not shown in these blocks, so the captions must already be set by the
    // constructor, which reads Language at that moment. It therefore has to be set before each
    // preview is built.
    Language = 1;
    {
        TFakeOwner owner;
        TDruckVorschau p(owner);
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Preview"));
        EXPECT_EQ(p.B_Anpassen->text(), QStringLiteral("&Fit to page"));
        EXPECT_EQ(p.cb_Blattanzeigen->text(), QStringLiteral("Pagesize"));
        EXPECT_EQ(p.B_Setup->text(), QStringLiteral("&Setup..."));
        EXPECT_EQ(p.RB_1zu1->text(), QStringLiteral("1:1"));
    }
    Language = 2;
    {
        TFakeOwner owner;
        TDruckVorschau p(owner);
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Pré-visualisation"));
        EXPECT_EQ(p.B_Setup->text(), QStringLiteral("Réglages..."));
        EXPECT_EQ(p.RB_Auswahl->text(), QStringLiteral("Sélection"));
    }
    Language = 0;
    TFakeOwner owner;
    QWidget main;
    // Watches the parent widget and notes the topic of a help request. Returning false lets every
    // event go on to its normal handling.
    struct TCatcher : QObject {
        int Topic = 0;
        bool eventFilter(QObject*, QEvent* E) override
        {
            if (E->type() == THelpRequestEvent::EventType()) Topic = static_cast<THelpRequestEvent*>(E)->Topic;
            return false;
        }
    } catcher;
    main.installEventFilter(&catcher);
    // The parent owns the preview and deletes it. The owner is declared before the parent, so it
    // is destroyed after the preview that refers to it.
    auto* p = new TDruckVorschau(owner, &main);
    EXPECT_EQ(p->B_Anpassen->text(), QStringLiteral("&Anpassen"));
    EXPECT_TRUE(p->RB_Frei->isChecked());
    EXPECT_TRUE(p->RB_Aktuell->isChecked());
    EXPECT_FALSE(p->B_Auswahl->isEnabled());
    p->SpeedButton1Click();
    // The help request is posted and not sent, so without this call it would not have arrived when
    // the topic is checked.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(catcher.Topic, 5800);
    QObject* applied = nullptr;
    p->OnApplyToAll = [&](QObject* Sender) { applied = Sender; };
    p->B_AllPages->click();
    // The sender passed on is the preview itself and not the button that was clicked.
    EXPECT_EQ(applied, p);
}

// The page view paints the sheet itself: paper, frame and a line where
// PrintTo puts them on P_Seite's pixels.
TEST(PrintPreview, PageViewShowsTheSheet)
{
    TPreviewFixture f(1);
    TSheet sheet;
    sheet.SheetWidth = 100;
    sheet.SheetHeight = 100;
    AddLine(sheet, TFloatPoint(0, 500), TFloatPoint(1000, 500));
    // The fixture's handler would put its recording OnPrint back at the next tab change, so it is
    // removed before the drawing one is set.
    f.Preview.OnTabsChange = nullptr;
    f.Preview.OnPrint = [&](TCanvas& C, const TPoint& At, float SX, float SY, const TPoint& Shift, bool Paper,
                            bool Preview, TPrintPaper* P) { sheet.PrintTo(C, At, SX, SY, Shift, Paper, Preview, P); };
    f.Preview.DocPortrait = true;
    f.Preview.cb_Blattanzeigen->setChecked(true);
    f.Show();
    const QImage& img = f.Preview.P_Seite->Image();
    ASSERT_FALSE(img.isNull());
    const QRect page = f.Preview.PB_Seite->geometry();
    const double s = f.Preview.PreviewScaleX;
    // The line lies at 500 units, which becomes 500 x scale pixels below the page's top edge.
    const int y = page.top() + static_cast<int>(std::nearbyint(500 * s));
    // The 100 mm line starts at the page's left edge.
    int run = 0;
    // Rounding can put the line one row higher or lower, so three rows are tried and the longest
    // run counts. The copy cuts the row to the page, which keeps the frame marker and the paper's
    // surroundings out of the run.
    for (int dy = -1; dy <= 1; ++dy) run = std::max(run, BlackRun(img.copy(page.left(), y + dy, page.width(), 1), 0));
    EXPECT_NEAR(run, std::nearbyint(1000 * s), 1);
    // The line is drawn back over itself, so that its end point (1000, 500)
    // is set, and nothing beyond it.
    int row = y - 1;
    while (row < y + 1 && QColor(img.pixel(page.left(), row)) != QColor(Qt::black)) ++row;
    const int end = page.left() + static_cast<int>(std::nearbyint(1000 * s));
    EXPECT_EQ(QColor(img.pixel(end, row)), QColor(Qt::black));
    EXPECT_EQ(QColor(img.pixel(end + 1, row)), QColor(Qt::white));
    EXPECT_EQ(PrintRender, 0);
    // The dotted red frame marker round the page.
    int red = 0;
    // Column left - 1 belongs to the frame, which lies one pixel outside the page. The marker is
    // dotted, so a good share of red pixels is asked for and not a full column.
    for (int y = page.top(); y <= page.bottom(); ++y) red += QColor(img.pixel(page.left() - 1, y)) == QColor(Qt::red);
    EXPECT_GT(red, page.height() / 3);
    // White paper outside the sheet, beside the printable area too.
    const QRect paper = f.Preview.SH_Papier->geometry();
    EXPECT_EQ(QColor(img.pixel(paper.right() - 2, paper.bottom() - 2)), QColor(Qt::white));
}

// Printing into a PDF at 600 dots per inch: a 100 mm line is 2362 printer
// pixels, and the page is the sheet as drawn on a bitmap at that
// resolution. Printing all sheets gives one file with a page per sheet.
TEST(PrintPreview, PdfPrintIsTrueToScale)
{
    // Declared first so that the directory is removed last, after the printer service that writes
    // into it is gone.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan.pdf"));
    TQtPrinterService pdf(file);
    pdf.SetOutputFileName(file);
    // Portrait keeps the two sizes as given, so the page is 150 mm wide. Margins of 5 mm leave 140
    // mm across, and the test line, from 5 to 105 mm, fits in without being cut.
    pdf.Printer().setPageSize(QPageSize(QSizeF(150, 100), QPageSize::Millimeter));
    pdf.Printer().setPageOrientation(QPageLayout::Portrait);
    pdf.Printer().setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);

    TPreviewFixture f(2);
    // Must come before Show(), where the preview reads the printer's metrics.
    f.Owner.Other = &pdf;
    TSheet sheets[2];
    for (TSheet& s : sheets) AddLine(s, TFloatPoint(50, 100), TFloatPoint(1050, 100));
    // The second line is on sheet 2 alone, so the two pages of the PDF differ.
    AddLine(sheets[1], TFloatPoint(50, 300), TFloatPoint(550, 300));
    // Takes the place of the recording handler, so Calls gets no entries from here on and the
    // result is judged by the PDF. It must be in place before the tabs are chosen again, as it is
    // what points OnPrint at a sheet.
    f.Preview.OnTabsChange = [&](TDruckVorschau* P, int NewTab, bool&) {
        TSheet* s = &sheets[NewTab];
        P->OnPrint = [s](TCanvas& C, const TPoint& At, float SX, float SY, const TPoint& Shift, bool Paper,
                         bool Preview, TPrintPaper* Pp) { s->PrintTo(C, At, SX, SY, Shift, Paper, Preview, Pp); };
    };
    f.Preview.SetTabCaptions({QStringLiteral("1"), QStringLiteral("2")});
    f.Preview.SelectTab(0);
    f.Preview.DocPortrait = true;
    f.Show();
    f.Preview.RB_All->setChecked(true);
    f.Preview.B_PrintClick();
    ASSERT_TRUE(QFile::exists(file));
    // Stands after the check for the file, so that printing itself is tested even where the PDF
    // cannot be turned into images.
    if (FindTool(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "pdftoppm is not installed (poppler-utils)";
    QString error;
    const std::vector<QImage> pages = RenderPdfPages(file, 600, &error);
    ASSERT_EQ(pages.size(), 2u) << error.toStdString();
    const TPrinterMetrics m = pdf.Metrics();
    // The rendered page covers the whole paper, so the top margin is added. The line at 100 units
    // lies 100 x 600 / 254 = 236 pixels below it.
    const int lineY = m.OffsetY + static_cast<int>(std::nearbyint(100 * 600 / 254.0));
    EXPECT_NEAR(BlackRun(pages[0], lineY), 2362, 1);

    // The same sheet on a bitmap of the paper, the printable area at its
    // offset.
    QImage reference(pages[1].size(), QImage::Format_RGB32);
    reference.fill(Qt::white);
    {
        // The block ends the canvas before the image's pixels are read. The start point is the
        // margin offset here, because the bitmap stands for the whole paper, while a print begins
        // at 0, 0 of the printable area.
        TPainterCanvas r(&reference, 600, 600);
        sheets[1].PrintTo(r, TPoint(m.OffsetX, m.OffsetY), static_cast<float>(600 / 25.4 / 10),
                          static_cast<float>(600 / 25.4 / 10), TPoint(0, 0), false, false);
    }
    int differing = 0;
    // The outermost pixels are left out so that the 3 x 3 search around each pixel stays inside
    // the reference image.
    for (int y = 1; y + 1 < reference.height(); ++y)
        for (int x = 1; x + 1 < reference.width(); ++x) {
            const bool black = qGray(pages[1].pixel(x, y)) < 128;
            if (black == (qGray(reference.pixel(x, y)) < 128)) continue;
            bool edge = false;
            // A pixel that differs is accepted if one of its neighbours in the reference has the
            // colour found in the PDF. An edge drawn one pixel further over passes in this way,
            // while a black pixel two or more away from the reference's black is counted.
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx) edge = (qGray(reference.pixel(x + dx, y + dy)) < 128) == black;
            if (!edge) ++differing;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(f.Preview.TabIndex(), 0);
}

// ---------------------------------------------------------------- pickers

TEST(PagePicker, ClicksToggleOneItemAndTheButtonsAll)
{
    TAutoNumDlg d;
    for (int i = 0; i < 4; ++i) d.LB_Seiten->addItem(QStringLiteral("Blatt %1").arg(i + 1));
    d.resize(300, 300);
    d.show();
    // The rows have a place on screen once the list has been laid out, and the clicks below are
    // aimed at those places.
    QApplication::processEvents();
    d.LB_Seiten->item(1)->setSelected(true);
    // Gives row 1 the focus without touching the selection, which is what the second click needs.
    d.LB_Seiten->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    // Hands the middle of the row straight to the mouse handler, so the handler has to find the
    // row from the coordinates. The row must be visible in the list.
    auto click = [&](int Row) {
        const QPoint at = d.LB_Seiten->visualItemRect(d.LB_Seiten->item(Row)).center();
        d.LB_SeitenMouseDown(Qt::LeftButton, at.x(), at.y());
    };
    click(2);
    // Row 1 stays selected: a click changes its own row and no other, without a modifier key.
    EXPECT_EQ(d.Selection(), (std::vector<bool>{false, true, true, false}));
    click(1);   // the focused item too
    EXPECT_EQ(d.Selection(), (std::vector<bool>{false, false, true, false}));
    click(2);
    EXPECT_EQ(d.Selection(), (std::vector<bool>{false, false, false, false}));
    d.B_AlleClick();
    EXPECT_EQ(d.Selection(), (std::vector<bool>{true, true, true, true}));
    d.B_KeineClick();
    EXPECT_EQ(d.Selection(), (std::vector<bool>{false, false, false, false}));
    d.SetPicture(QImage(32, 32, QImage::Format_RGB32));
    // A picture of 32 x 32 is brought to 20 x 20 for display.
    EXPECT_EQ(d.Image1->pixmap().size(), QSize(20, 20));
}

TEST(NumberingOptions, BandWidthGreyingAndLimits)
{
    TAutoNum2Dlg d;
    EXPECT_TRUE(d.RB_Keine->isChecked());
    EXPECT_FALSE(d.SE_Raster->isEnabled());
    EXPECT_FALSE(d.GB_Raster->isEnabled());
    EXPECT_FALSE(d.L_Raster->isEnabled());
    // Either of the two sortings enables the band width, and going back to none disables it again
    // each time.
    for (QRadioButton* b : {d.RB_Hoch, d.RB_Links}) {
        b->setChecked(true);
        EXPECT_TRUE(d.SE_Raster->isEnabled());
        EXPECT_TRUE(d.GB_Raster->isEnabled());
        d.RB_Keine->setChecked(true);
        EXPECT_FALSE(d.SE_Raster->isEnabled());
    }
    EXPECT_EQ(d.SE_Raster->value(), 5);
    // The spin box holds values to its range of 5 to 50: 2 becomes 5 and 80 becomes 50.
    d.SE_Raster->setValue(2);
    EXPECT_EQ(d.SE_Raster->value(), 5);
    d.SE_Raster->setValue(80);
    EXPECT_EQ(d.SE_Raster->value(), 50);
    EXPECT_EQ(d.HelpContext, 5600);
    EXPECT_EQ(d.L_Raster->text(), QStringLiteral("[mm]"));
}

TEST(Pickers, CaptionsInThreeLanguages)
{
    // The texts are plain char strings holding UTF-8, so they go through fromUtf8 below; otherwise
    // the umlauts and accents would not be sure to match.
    const struct {
        int Lang;
        const char *Picker, *All, *None, *Options, *Keine, *Cancel;
    } rows[] = {
        {0, "Automatische Bauteilnumerierung", "&Alle auswählen", "Auswahl &entfernen", "Bauteilnumerierung",
         "keine Sortierung", "&Abbrechen"},
        {1, "Select pages", "&Select all", "&Deselect all", "Renumber", "&None", "&Cancel"},
        {2, "Sélectionner pages", "&Sélectionner tout", "&Dé-sélectionner tout", "Numérotation automatique", "&Aucun",
         "&Annuler"},
    };
    for (const auto& r : rows) {
        // Set before the two dialogs are built, because they are not shown here and must have
        // their captions from construction.
        Language = static_cast<Byte>(r.Lang);
        TAutoNumDlg p;
        TAutoNum2Dlg o;
        EXPECT_EQ(p.windowTitle(), QString::fromUtf8(r.Picker));
        EXPECT_EQ(p.B_Alle->text(), QString::fromUtf8(r.All));
        EXPECT_EQ(p.B_Keine->text(), QString::fromUtf8(r.None));
        EXPECT_EQ(o.windowTitle(), QString::fromUtf8(r.Options));
        EXPECT_EQ(o.RB_Keine->text(), QString::fromUtf8(r.Keine));
        EXPECT_EQ(o.CancelBtn->text(), QString::fromUtf8(r.Cancel));
        EXPECT_EQ(p.CancelBtn->text(), QString::fromUtf8(r.Cancel));
    }
    // Puts the global back to German for the tests that follow.
    Language = 0;
}
