// The board print: scale and calibration on the page, negative prints,
// mirroring, tiles and centring, the drill plan, the calibration dialog,
// the preview's geometry and a real print into a PDF file.
#include "common/ExternalTools.h"
#include "common/FakePrinter.h"
#include "layout/app/AppCommon.h"
#include "layout/app/KorrekturDlg.h"
#include "layout/app/Print_Dlg.h"
#include "layout/board/BoardEdits.h"
#include "layout/board/BoardTestSupport.h"
#include "layout/board/LayoutFile.h"
#include "layout/board/ObjektList.h"
#include "platform/Messages.h"
#include "platform/print/QtPrinter.h"
#include "shared/CustomColors.h"
#include "shared/widgets/DialogService.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mobrik;

namespace {

// 300 dpi, a page of 230 x 127 mm with a printable area 4 mm in.
const TPrinterMetrics Metrics300{300, 300, 2717, 1500, 2600, 1400, 47, 47};

struct TPrintRig {
    TLayoutDocument Doc;
    TFakePrinter Printer{Metrics300, TFakePrinter::PicturePages};
    TKorrekturDlg Korrektur;
    TPrint_Dlg Dlg;

    TPrintRig(int W = 10000, int H = 4000)
    {
        AddCurrentBoard(Doc);
        Doc.BoardWidth = W;
        Doc.BoardHeight = H;
        Dlg.Doc = &Doc;
        Dlg.Printer = &Printer;
        Dlg.KorrekturDlg = &Korrektur;
        Dlg.Objects = Doc.Objekte;
        Dlg.BoardWidth = W;
        Dlg.BoardHeight = H;
        Dlg.P_Preview->resize(600, 400);
        // Only what a test checks is printed.
        for (QCheckBox* b : {Dlg.CB_K1, Dlg.CB_B1, Dlg.CB_K2, Dlg.CB_B2, Dlg.Rahmen}) b->setChecked(false);
        Dlg.UpdatePreview();
    }
    QImage Print()
    {
        Printer.Pages.clear();
        EXPECT_TRUE(Dlg.PrintBoard());
        EXPECT_EQ(Printer.Pages.size(), 1u);
        return Printer.Pages.empty() ? QImage() : Printer.Pages.back().Picture;
    }
};

bool Dark(const QImage& I, int X, int Y) { return qGray(I.pixel(X, Y)) < 128; }

// The columns of dark pixels in row Y, runs merged to their first column.
std::vector<int> DarkColumns(const QImage& I, int Y)
{
    std::vector<int> out;
    for (int x = 0; x < I.width(); ++x)
        if (Dark(I, x, Y) && (x == 0 || !Dark(I, x - 1, Y))) out.push_back(x);
    return out;
}

QRect DarkBounds(const QImage& I, QRect Within)
{
    QRect r;
    for (int y = Within.top(); y <= Within.bottom(); ++y)
        for (int x = Within.left(); x <= Within.right(); ++x)
            if (Dark(I, x, y)) r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

TEST(PrintDlg, ScaleAndCalibrationSetThePrintedSize)
{
    struct TCase {
        double H;
        int Wert;          // 0: 1:1
        const char* Label;
        int Pixels;        // the 100 mm edge
    };
    const TCase cases[] = {{1.0, 0, "100%", 1180}, {1.02, 0, "100%", 1204}, {1.0, 20, "200%", 2360}, {1.0, 5, "50%", 590}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Pixels);
        TPrintRig rig(10000, 3000);
        rig.Dlg.Rahmen->setChecked(true);
        rig.Korrektur.H = c.H;
        if (c.Wert) {
            rig.Dlg.S_Frei->click();
            rig.Dlg.S_Wert->setValue(c.Wert);
            EXPECT_EQ(rig.Dlg.L_Scale->text(), QString::fromLatin1(c.Label));
            EXPECT_DOUBLE_EQ(rig.Dlg.Scale, 10.0 / c.Wert);
        }
        const QImage page = rig.Print();
        const int row = static_cast<int>(std::lround(118 * 2 / rig.Dlg.Scale));   // 2 mm below the top edge
        const std::vector<int> cols = DarkColumns(page, row);
        ASSERT_EQ(cols.size(), 2u);
        // The outline covers the edge's pixels, its right side on the last one.
        EXPECT_EQ(cols[1] - cols[0] + 1, c.Pixels);
    }
}

TEST(PrintDlg, NegativePrintsWithAndWithoutGroundPlane)
{
    struct TCase {
        bool Negativ, Plane;
        bool BoardDark, ClearanceDark, CopperDark;
    };
    const TCase cases[] = {
        {false, false, false, false, true},
        {true, false, true, true, false},
        {false, true, true, false, true},
        {true, true, false, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Negativ * 10 + c.Plane);
        TPrintRig rig(4000, 3000);
        rig.Doc.Objekte->push_back(MakeTrack({{500, -1500}, {3500, -1500}}, 100, 1));
        rig.Doc.Objekte->back()->Freistanz = 100;
        rig.Dlg.GroundPlane1 = c.Plane;
        rig.Dlg.CB_K1->setChecked(true);
        rig.Dlg.CB_Negativ->setChecked(c.Negativ);
        const QImage page = rig.Print();
        // Board unit (x, y) lands at ((x + 100) * 0.118, (100 - y) * 0.118).
        const auto at = [&](int X, int Y) { return Dark(page, (X + 100) * 118 / 1000, (100 - Y) * 118 / 1000); };
        EXPECT_EQ(at(2000, -700), c.BoardDark);
        EXPECT_EQ(at(2000, -1500 + 120), c.ClearanceDark);
        EXPECT_EQ(at(2000, -1500), c.CopperDark);
        EXPECT_EQ(rig.Doc.SingleColorOn, 0);
    }
}

// A layout text in the ground plane prints cut free by its clearance, as
// the screen and the Gerber file show it: its strokes are tracks with the
// text's clearance, in the print's colours.
TEST(PrintDlg, LayoutTextInTheGroundPlanePrintsWithItsClearance)
{
    struct TCase {
        bool Negativ;
        bool BoardDark, ClearanceDark, CopperDark;
    };
    for (const TCase& c : {TCase{false, true, false, true}, TCase{true, false, true, false}}) {
        SCOPED_TRACE(c.Negativ);
        TPrintRig rig(4000, 3000);
        // The screen's background colour is what a missing print mode
        // would paint the clearance in.
        rig.Doc.Farben[0] = clBlack;
        rig.Doc.FreistanzOffset = 150;
        TLineTextParams p;
        p.Text = "L";
        p.Height = 10.0;
        const int n = ::CreateLineText(rig.Doc, *rig.Doc.Objekte, TPoint(1500, -2000), p);
        const TObjekt& text = *(*rig.Doc.Objekte)[static_cast<size_t>(n)];
        ASSERT_EQ(text.Freistanz, 150);
        // The stroke point furthest left: left of it lies only its clearance.
        TPoint left(1 << 30, 0);
        int width = 0;
        for (const auto& child : text.Children)
            for (const TPoint& q : child->Points)
                if (q.X < left.X) {
                    left = q;
                    width = child->Width;
                }
        ASSERT_GT(width, 0);
        rig.Dlg.GroundPlane1 = 1;
        rig.Dlg.CB_K1->setChecked(true);
        rig.Dlg.CB_Negativ->setChecked(c.Negativ);
        const QImage page = rig.Print();
        // Board unit (x, y) lands at ((x + 100) * 0.118, (100 - y) * 0.118).
        const auto at = [&](int X, int Y) { return Dark(page, (X + 100) * 118 / 1000, (100 - Y) * 118 / 1000); };
        EXPECT_EQ(at(500, -500), c.BoardDark);
        EXPECT_EQ(at(left.X - width / 2 - 75, left.Y), c.ClearanceDark);
        EXPECT_EQ(at(left.X, left.Y), c.CopperDark);
    }
}

TEST(PrintDlg, MirroredPrintKeepsRingsTrueAndDrillTextsReadable)
{
    QImage pages[2];
    for (int m = 0; m < 2; ++m) {
        TPrintRig rig(4000, 3000);
        rig.Doc.Objekte->push_back(MakeRing({1000, -1500}, 500, 400, 0, 90, false, 1));
        rig.Doc.Objekte->push_back(MakePad({3000, -2000}, 100, 40, 1));
        rig.Dlg.CB_K1->setChecked(true);
        rig.Dlg.CB_Bohrplan1->setChecked(true);
        rig.Dlg.Spiegeln->setChecked(m == 1);
        pages[m] = rig.Print();
        EXPECT_EQ(rig.Doc.Objekte->front()->Angle, 0);   // the board is as it was
        EXPECT_EQ(rig.Doc.Objekte->front()->Width, 90);
    }
    // The board occupies the same place; mirrored, its picture is flipped.
    const QRect board(12, 12, 472, 354);
    const QImage plain = pages[0].copy(board), mirrored = pages[1].copy(board);
    // The ring: its quarter arc lies right-above its centre, mirrored left-above.
    const QRect ringArea(0, 0, 236, 354);
    const QRect r0 = DarkBounds(plain, ringArea), r1 = DarkBounds(mirrored, QRect(236, 0, 236, 354));
    EXPECT_NEAR(r0.width(), r1.width(), 1);
    EXPECT_NEAR(r0.height(), r1.height(), 1);
    EXPECT_NEAR(r0.left() + r1.right(), board.width() - 1, 2);
    EXPECT_EQ(r0.top(), r1.top());
    // The drill text: the same glyphs, centred above the cross both ways.
    const QRect textArea0 = DarkBounds(plain, QRect(300, 150, 172, 85));
    const QRect textArea1 = DarkBounds(mirrored, QRect(0, 150, 172, 85));
    ASSERT_FALSE(textArea0.isEmpty());
    EXPECT_EQ(plain.copy(textArea0), mirrored.copy(textArea1));
    const int cross0 = (3000 + 0) * 118 / 1000;   // x of the pad in the plain crop
    EXPECT_NEAR(textArea0.center().x(), cross0, 3);
    EXPECT_NEAR(textArea1.center().x(), board.width() - 1 - cross0, 3);
}

TEST(PrintDlg, TilesAndCentring)
{
    TPrintRig rig(4000, 2000);
    rig.Dlg.Rahmen->setChecked(true);
    rig.Dlg.TilesX = 2;
    rig.Dlg.TileDistance = 500;
    rig.Doc.Objekte->push_back(MakeTrack({{300, -1000}, {600, -1000}}, 100, 1));
    rig.Dlg.CB_K1->setChecked(true);
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        rig.Dlg.Spiegeln->setChecked(mirrored);
        const QImage page = rig.Print();
        const int row = 1500 * 118 / 1000;
        // Outline, copper, outline | outline, copper, outline: the second copy
        // starts 5 mm (59 pixels) after the first one's far edge.
        std::vector<int> cols = DarkColumns(page, row);
        ASSERT_EQ(cols.size(), 4u);
        EXPECT_EQ(cols[0], 12);
        EXPECT_EQ(cols[1] - cols[0] + 1, 472);
        EXPECT_EQ(cols[2] - (cols[1] + 1), 59);
        EXPECT_EQ(cols[3] - cols[2] + 1, 472);
        // The copper lies near each copy's left edge, or near its right edge mirrored.
        const int probe = mirrored ? cols[1] - 50 : cols[0] + 50;
        EXPECT_TRUE(Dark(page, probe, (100 + 1000) * 118 / 1000));
    }
    // Centring puts the middle of the tile group in the middle of the page's
    // printable area (2600 pixels wide, 1400 high).
    rig.Dlg.Spiegeln->setChecked(false);
    rig.Dlg.B_ZentrierenClick();
    const QImage page = rig.Print();
    const std::vector<int> cols = DarkColumns(page, 750);
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_NEAR((cols[0] + cols[3] + 1) / 2.0, 1300, 2);
}

TEST(PrintDlg, DrillRadiusZeroDrawsNothing)
{
    TPrintRig rig(4000, 3000);
    rig.Doc.Objekte->push_back(MakePad({2000, -1500}, 100, 0, 1));
    rig.Dlg.CB_Bohrplan1->setChecked(true);
    const QImage page = rig.Print();
    EXPECT_TRUE(DarkBounds(page, page.rect()).isEmpty());
}

TEST(PrintDlg, CalibrationLimitsAndMessages)
{
    struct TCase {
        int Language;
        const char *HText, *VText;
        bool Taken;
        const char* Message;
    };
    const TCase cases[] = {
        {0, "0.8", "1.2", true, nullptr},
        {0, "1,05", "0.95", true, nullptr},
        {0, "1.21", "1", false, "Die Korrekturfaktoren müssen\nzwischen 0.8...1.2 liegen.\n"},
        {1, "0.79", "1", false, "Please enter values from 0.8 to 1.2"},
        {2, "x", "1", false, "Please enter values from 0.8 to 1.2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.HText);
        Language = static_cast<std::uint8_t>(c.Language);
        TKorrekturDlg d;
        d.H = d.V = 1.0;
        d.FormShow();
        EXPECT_EQ(d.HKorrektur->text(), QStringLiteral("1.00000"));
        d.HKorrektur->setText(QString::fromUtf8(c.HText));
        d.VKorrektur->setText(QString::fromUtf8(c.VText));
        TScriptedMessages messages;
        d.Button1->click();
        EXPECT_EQ(d.result() == QDialog::Accepted, c.Taken);
        if (c.Taken) {
            EXPECT_TRUE(messages.Shown().empty());
            EXPECT_NE(d.H, 1.0);
        } else {
            ASSERT_EQ(messages.Shown().size(), 1u);
            EXPECT_EQ(messages.Shown()[0].Text, QString::fromUtf8(c.Message));
            EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Mobrik"));
            EXPECT_EQ(d.H, 1.0);
            // Cancel keeps the old factors.
            d.Button2->click();
            EXPECT_EQ(d.H, 1.0);
        }
    }
    Language = 0;
}

TEST(PrintDlg, PreviewGeometryAndDrag)
{
    // A 230 x 127 mm page in a 600 x 400 panel: f = 127 / 360.
    const TPreviewLayout l = LayoutPreview(Metrics300, QSize(600, 400));
    ASSERT_TRUE(l.Valid);
    EXPECT_EQ(l.PageWidthMM, 230);
    EXPECT_EQ(l.PageHeightMM, 127);
    EXPECT_EQ(l.PrintableWidthMM, 220);
    EXPECT_EQ(l.PrintableHeightMM, 119);
    // Too wide for the height's fit: f = 230 / 560.
    EXPECT_EQ(l.Page, QRect(20, (360 - 309) / 2 + 20, 560, 309));
    EXPECT_EQ(l.PaintBox.topLeft(), l.Page.topLeft() + QPoint(10, 10));
    EXPECT_EQ(l.PaintBox.size(), QSize(535, 289));
    // A panel too small for a page, or a printer without a size, lays out nothing.
    EXPECT_FALSE(LayoutPreview(Metrics300, QSize(40, 300)).Valid);
    EXPECT_FALSE(LayoutPreview(TPrinterMetrics{}, QSize(600, 400)).Valid);

    TPrintRig rig;
    rig.Dlg.PaintBox1MouseDown(QPoint(100, 100));
    rig.Dlg.PaintBox1MouseMove(QPoint(110, 95), true);
    // 10 pixels at 220 mm per 535 pixels: 411 units; the board follows the mouse.
    EXPECT_EQ(rig.Dlg.PosX, -100 - 411);
    EXPECT_EQ(rig.Dlg.PosY, 100 - 206);
    rig.Dlg.PaintBox1MouseUp();
    rig.Dlg.PaintBox1MouseMove(QPoint(300, 300), false);
    EXPECT_EQ(rig.Dlg.PosX, -511);
}

// The preview shows the print as the calibration stretches it; dragging
// keeps the board under the mouse, and centring centres the stretched tiles.
TEST(PrintDlg, CalibrationShowsInThePreview)
{
    const auto previewWidth = [](TPrintRig& Rig) {
        QImage img(Rig.Dlg.Layout.PaintBox.size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            TPainterCanvas c(&img);
            Rig.Dlg.PaintBox1Paint(c);
        }
        const std::vector<int> cols = DarkColumns(img, 20);
        return cols.size() == 2 ? cols[1] - cols[0] : -1;
    };
    // 220 mm across 535 pixels: the 100 mm edge takes 243 pixels, or 267
    // stretched by 1.1.
    for (const auto& [h, pixels] : {std::pair{1.0, 243}, std::pair{1.1, 267}}) {
        SCOPED_TRACE(h);
        TPrintRig rig(10000, 3000);
        rig.Dlg.Rahmen->setChecked(true);
        rig.Korrektur.H = h;
        rig.Korrektur.V = 1.2;
        EXPECT_NEAR(previewWidth(rig), pixels, 1);
        // 11 pixels at 220 mm per 535 pixels are 452 units, 411 stretched.
        rig.Dlg.PaintBox1MouseDown(QPoint(100, 100));
        rig.Dlg.PaintBox1MouseMove(QPoint(111, 100), true);
        EXPECT_EQ(rig.Dlg.PosX, -100 - (h == 1.0 ? 452 : 411));
    }
    // Centred, the stretched tiles have the middle of the printable area
    // (2600 x 1400 pixels) in their middle.
    TPrintRig rig(4000, 2000);
    rig.Dlg.Rahmen->setChecked(true);
    rig.Dlg.TilesX = 2;
    rig.Dlg.TileDistance = 500;
    rig.Korrektur.H = 1.1;
    rig.Korrektur.V = 0.9;
    rig.Dlg.B_ZentrierenClick();
    const QImage page = rig.Print();
    const std::vector<int> cols = DarkColumns(page, 700);
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_NEAR((cols[0] + cols[3] + 1) / 2.0, 1300, 2);
    // The printable height is taken in whole millimetres (119 for 118.5).
    const QRect r = DarkBounds(page, QRect(cols[0], 0, 1, 1400));
    EXPECT_NEAR((r.top() + r.bottom() + 1) / 2.0, 700, 3);
}

// A print whose tiles leave the printable area is said before printing; the
// user may print anyway or go back to the dialog.
TEST(PrintDlg, APrintThatDoesNotFitItsPageIsSaidFirst)
{
    struct TCase {
        const char* Name;
        double H;
        int PosX;
        int Wert;   // 0: 1:1
        bool Fits;
    };
    // Three tiles of 65 mm across with 5 mm between them: 206 mm from 1 mm
    // in, on 220 mm; 1.1 times that is 227 mm.
    const TCase cases[] = {
        {"fits", 1.0, -100, 0, true},
        {"stretched beyond the right edge", 1.1, -100, 0, false},
        {"dragged beyond the left edge", 1.0, 500, 0, false},
        {"scaled up", 1.0, -100, 20, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const TModalResult answer : {mrNo, mrYes}) {
            TPrintRig rig(6500, 3000);
            rig.Dlg.TilesX = 3;
            rig.Dlg.TilesY = 2;
            rig.Dlg.TileDistance = 500;
            rig.Korrektur.H = c.H;
            rig.Dlg.PosX = c.PosX;
            if (c.Wert) {
                rig.Dlg.S_Frei->click();
                rig.Dlg.S_Wert->setValue(c.Wert);
                rig.Dlg.PosX = c.PosX;
                rig.Dlg.PosY = 100;
            }
            EXPECT_EQ(rig.Dlg.PrintFitsPage(), c.Fits);
            TScriptedMessages messages;
            messages.Answer(answer);
            rig.Dlg.setResult(QDialog::Rejected);
            rig.Dlg.OKBtn->click();
            if (c.Fits) {
                EXPECT_TRUE(messages.Shown().empty());
                EXPECT_EQ(rig.Dlg.result(), QDialog::Accepted);
                break;
            }
            ASSERT_EQ(messages.Shown().size(), 1u);
            EXPECT_EQ(messages.Shown()[0].Text,
                      QString::fromUtf8("Der Ausdruck passt nicht in den druckbaren Bereich der Seite; was darüber "
                                        "hinausgeht, wird nicht gedruckt.\nTrotzdem drucken?"));
            EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Mobrik"));
            EXPECT_EQ(messages.Shown()[0].Type, mtConfirmation);
            EXPECT_EQ(messages.Shown()[0].Buttons, mbYesNo);
            EXPECT_EQ(rig.Dlg.result(), answer == mrYes ? QDialog::Accepted : QDialog::Rejected);
        }
    }
    // In English.
    Language = 1;
    {
        TPrintRig rig(6500, 3000);
        rig.Dlg.TilesX = 4;
        TScriptedMessages messages;
        rig.Dlg.OKBtn->click();
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("The printout does not fit into the printable area of the "
                                                           "page; what lies beyond it is not printed.\nPrint anyway?"));
    }
    Language = 0;
}

TEST(PrintDlg, AJobThatCannotStartIsReported)
{
    TPrintRig rig;
    rig.Printer.FailBegin = true;
    TScriptedMessages messages;
    EXPECT_FALSE(rig.Dlg.PrintBoard());
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Title, QStringLiteral("Mobrik"));
}

// A real print through Qt into a PDF, rendered by pdftoppm, shows what our
// painter draws on the page, apart from anti-aliased edges.
TEST(PrintDlg, PdfPrintMatchesThePaintersPage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("board.pdf"));
    TQtPrinterService qt(pdf);
    qt.SetOutputFileName(pdf);
    qt.Printer().setPageLayout(
        QPageLayout(QPageSize(QSizeF(80, 60), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5)));
    TPrintRig rig(5000, 3000);
    rig.Dlg.Printer = &qt;
    rig.Dlg.Rahmen->setChecked(true);
    rig.Dlg.CB_K1->setChecked(true);
    rig.Doc.Objekte->push_back(MakeTrack({{500, -500}, {4500, -2500}}, 150, 1));
    rig.Doc.Objekte->push_back(MakePad({2500, -1500}, 200, 80, 1));
    ASSERT_TRUE(rig.Dlg.PrintBoard());

    QString error;
    const std::vector<QImage> rendered = RenderPdfPages(pdf, TQtPrinterService::PdfDpi, &error);
    if (rendered.empty() && error.contains(QStringLiteral("not installed"))) GTEST_SKIP() << error.toStdString();
    ASSERT_EQ(rendered.size(), 1u) << error.toStdString();

    TFakePrinter fake(qt.Metrics(), TFakePrinter::PicturePages);
    rig.Dlg.Printer = &fake;
    ASSERT_TRUE(rig.Dlg.PrintBoard());
    ASSERT_EQ(fake.Pages.size(), 1u);
    const QImage ours = fake.Pages[0].Picture;
    const TPrinterMetrics m = qt.Metrics();
    const QImage page = rendered[0].convertToFormat(QImage::Format_RGB32);
    int differ = 0, compared = 0;
    for (int y = 1; y + 1 < ours.height(); ++y)
        for (int x = 1; x + 1 < ours.width(); ++x) {
            const int px = x + m.OffsetX, py = y + m.OffsetY;
            if (px + 1 >= page.width() || py + 1 >= page.height()) continue;
            // Edges: a pixel whose neighbourhood in our picture is not uniform.
            const bool d = Dark(ours, x, y);
            if (Dark(ours, x - 1, y) != d || Dark(ours, x + 1, y) != d || Dark(ours, x, y - 1) != d ||
                Dark(ours, x, y + 1) != d)
                continue;
            ++compared;
            differ += Dark(page, px, py) != d;
        }
    EXPECT_GT(compared, ours.width() * ours.height() / 2);
    EXPECT_LT(differ, compared / 200) << differ << " of " << compared;
}

// ---------------------------------------------------------------- the print command

#include "MainFormTestSupport.h"
#include "layout/app/HelpRequest.h"

#include <QToolButton>

TEST_F(MobrikWindow, PrintCommandHandsInTheBoardAndPrintsOnAnyPrinter)
{
    TForm1& f = Start();
    auto fake = std::make_unique<TFakePrinter>(Metrics300, TFakePrinter::PicturePages);
    fake->Names = {QStringLiteral("lp")};   // a short queue name prints like any other
    TFakePrinter& printer = *fake;
    f.PrinterService = std::move(fake);
    f.Doc.BoardWidth = 3000;
    f.Doc.BoardHeight = 2000;
    f.Doc.AutoMasse1 = 1;
    auto font = std::make_unique<TObjekt>();
    font->Kind = okFontText;
    font->Layer = 1;
    font->X = 500;
    font->Y = -500;
    font->X2 = 1500;
    font->Y2 = -800;
    font->Width = 200;
    font->Text = "AB";
    f.Doc.Objekte->push_back(std::move(font));
    int help = 0;
    HelpHandler() = [&](int Topic) { help = Topic; };
    Dialogs().Exec = [&](QDialog& D) {
        auto* d = qobject_cast<TPrint_Dlg*>(&D);
        if (!d) return static_cast<int>(QDialog::Rejected);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("lp"));
        EXPECT_EQ(d->BoardWidth, 3000);
        EXPECT_EQ(d->Objects, f.Doc.Objekte);
        EXPECT_EQ(d->GroundPlane1, 1);
        d->Spiegeln->setChecked(true);
        d->CB_Negativ->setChecked(true);
        d->SB_Help->click();
        d->OKBtn->click();
        return d->result();
    };
    f.TB_Print->click();
    EXPECT_EQ(help, 30000);
    ASSERT_EQ(printer.Pages.size(), 1u);
    EXPECT_FALSE(DarkBounds(printer.Pages[0].Picture, printer.Pages[0].Picture.rect()).isEmpty());
    // Printing left the document as it was.
    EXPECT_EQ(f.Doc.Objekte->back()->X, 500);
    EXPECT_EQ(f.Doc.SingleColorOn, 0);
    HelpHandler() = nullptr;
}

// Without a printer the print asks where the PDF goes, starting in the
// documents folder, and says where it went; cancelled, it prints nothing
// and says nothing.
TEST_F(MobrikWindow, WithoutAPrinterThePrintAsksForThePdfFile)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed here";
    TForm1& f = Start();
    f.Doc.BoardWidth = 3000;
    f.Doc.BoardHeight = 2000;
    const QString file = Path(QStringLiteral("Platine.pdf"));
    std::vector<TFileRequest> asked;
    QString answer;
    Dialogs().ChooseFile = [&](QWidget*, const TFileRequest& R) {
        asked.push_back(R);
        return answer;
    };
    Dialogs().Exec = [](QDialog& D) {
        auto* d = qobject_cast<TPrint_Dlg*>(&D);
        if (!d) return static_cast<int>(QDialog::Rejected);
        d->OKBtn->click();
        return d->result();
    };
    TScriptedMessages messages;
    f.TB_Print->click();
    EXPECT_TRUE(messages.Shown().empty());
    answer = file;
    f.TB_Print->click();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[0].Save);
    EXPECT_EQ(asked[0].Title, QStringLiteral("Druck als PDF-Datei speichern"));
    EXPECT_EQ(asked[0].Filter, QStringLiteral("PDF-Dateien (*.pdf)|*.pdf"));
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(documents).exists()) documents = QDir::homePath();
    EXPECT_EQ(asked[0].Folder, documents);
    EXPECT_EQ(asked[0].FileName, documents + QStringLiteral("/Mobrik.pdf"));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Text,
              QStringLiteral("Es ist kein Drucker eingerichtet. Der Druck steht in der PDF-Datei\n") + file);
    EXPECT_EQ(messages.Shown()[0].Type, mtInformation);
    EXPECT_TRUE(QFile::exists(file));
}

TEST(PrintDlg, ColourPanelsUseTheCustomColoursFile)
{
    QTemporaryDir dir;
    TPrintRig rig;
    rig.Dlg.ColorsFile = dir.filePath(QStringLiteral("COLORS.DAT"));
    TCustomColors seen{};
    ::TDialogService::SetColorHandler([&](TColor& C, TCustomColors& Custom) {
        EXPECT_EQ(C, clRed);   // the panel's colour
        seen = Custom;
        C = 0x123456;
        Custom[0] = 0x654321;
        return true;
    });
    rig.Dlg.OnFarbeClick(rig.Dlg.P_B1);
    EXPECT_EQ(TPrint_Dlg::PanelColor(rig.Dlg.P_B1), 0x123456);
    // Written back, and offered the next time.
    TCustomColors again = DefaultCustomColors();
    LoadCustomColors(rig.Dlg.ColorsFile, again);
    EXPECT_EQ(again[0], 0x654321);
    ::TDialogService::SetColorHandler(nullptr);
}

TEST(PrintDlg, ClipboardPictureIsTheFirstTileAt300Dpi)
{
    TPrintRig rig(10000, 5000);
    rig.Dlg.Rahmen->setChecked(true);
    rig.Dlg.TilesX = 3;
    const QImage p = rig.Dlg.ClipboardPicture();
    EXPECT_EQ(p.size(), QSize(1181, 591));
    EXPECT_TRUE(Dark(p, 0, 300));   // the outline's left edge
    TScriptedMessages messages;
    rig.Dlg.B_ClipboardClick();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].Text, QStringLiteral("Die Bitmap der Druckvorschau wurde in die Zwischenablage kopiert."));
}

TEST_F(MobrikWindow, LoadingAProjectPutsThePrintBackAtTheTopLeft)
{
    {
        TLayoutDocument d;
        d.AddBoardEntry(NewPlatine());
        d.MakeBoardCurrent(0);
        ASSERT_TRUE(SaveLayoutFile(d, Path(QStringLiteral("p.lay")), {}));
    }
    TForm1& f = Start();
    f.Print_Dlg->PosX = 1234;
    f.Print_Dlg->PosY = -55;
    TScriptedMessages messages;
    messages.Answer(mrNo);   // no question about the empty document
    ASSERT_TRUE(f.LoadProject(Path(QStringLiteral("p.lay"))));
    EXPECT_EQ(f.Print_Dlg->PosX, -100);
    EXPECT_EQ(f.Print_Dlg->PosY, 100);
}
