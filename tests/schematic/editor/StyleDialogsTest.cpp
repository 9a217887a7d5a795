// The outline-and-fill and line dialogs, their samples and the custom
// colours they keep in TAVLO_COLORS.DAT.
#include "platform/Messages.h"
#include "schematic/editor/LineDlg.h"
#include "schematic/editor/LuFDlg.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "shared/widgets/DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace tavlo;

namespace {

// The program folder in a fresh temporary folder, put back afterwards.
struct TProgramDirScope {
    QTemporaryDir Dir;
    QString Saved = ProgramDir;
    TProgramDirScope() { ProgramDir = Dir.path() + QLatin1Char('/'); }
    ~TProgramDirScope() { ProgramDir = Saved; }
};

QImage WhiteImage(int W, int H)
{
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

} // namespace

// Items 0 to 6 and the element's brush styles both ways; a clear brush
// (and any style after a new dialog) leaves the item where it was.
TEST(LuFDlg, FillStyleTableBothWaysAndClearKeepsTheItem)
{
    TProgramDirScope dir;
    const Byte styles[7] = {bsSolid, bsBDiagonal, bsFDiagonal, bsDiagCross, bsHorizontal, bsVertical, bsCross};
    TLuFDlg d;
    TRechteck r;
    for (int item = 0; item < 7; ++item) {
        d.CB_Style->setCurrentIndex(item);
        d.SaveToElement(r);
        EXPECT_EQ(r.FillStyle, styles[item]) << item;
        d.CB_Style->setCurrentIndex((item + 3) % 7);
        d.LoadFromElement(r);
        EXPECT_EQ(d.CB_Style->currentIndex(), item) << item;
    }
    TLuFDlg fresh;
    r.FillStyle = bsClear;
    fresh.LoadFromElement(r);
    EXPECT_EQ(fresh.CB_Style->currentIndex(), 0);
    d.CB_Style->setCurrentIndex(4);
    d.LoadFromElement(r);
    EXPECT_EQ(d.CB_Style->currentIndex(), 4);
}

TEST(LuFDlg, CreationColoursAndDefaultsSavedIntoAnElement)
{
    TProgramDirScope dir;
    TLuFDlg d;
    EXPECT_EQ(d.PenColor(), 0xFF0000);
    EXPECT_EQ(d.FillColor(), 0xFF0000);
    TRechteck r;
    r.LineWidth = 17;
    r.LineColor = 0x123456;
    r.NoLine = 1;
    r.FillColor = 0x00FF00;
    r.FillStyle = bsCross;
    r.NoFill = 0;
    d.LoadFromElement(r);
    d.B_DefaultClick();
    d.SaveToElement(r);
    EXPECT_EQ(r.LineWidth, 2);
    EXPECT_EQ(r.LineColor, 0);
    EXPECT_EQ(r.NoLine, 0);
    EXPECT_EQ(r.FillColor, 0xFFFFFF);
    EXPECT_EQ(r.FillStyle, bsSolid);
    EXPECT_EQ(r.NoFill, 1);
}

// Ticking no-outline greys width and colour and clears the preview's pen;
// no-fill does the same for the fill controls and the brush.
TEST(LuFDlg, NoOutlineAndNoFillEnabling)
{
    TProgramDirScope dir;
    TLuFDlg d;
    TRechteck r;
    r.NoLine = 1;
    r.NoFill = 1;
    r.FillStyle = bsHorizontal;
    d.LoadFromElement(r);
    for (QWidget* w : std::initializer_list<QWidget*>{d.L_Breite, d.SE_Breite, d.Label1, d.L_Farbe, d.P_Farbe})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{d.L_FFarbe, d.P_FFarbe, d.CB_Style, d.L_Stil})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(d.SH_Vorschau->Pen.Style, psClear);
    EXPECT_EQ(d.SH_Vorschau->Brush.Style, bsClear);

    d.CB_NoLine->click();
    d.CB_NoFill->click();
    for (QWidget* w : std::initializer_list<QWidget*>{d.SE_Breite, d.P_Farbe, d.CB_Style, d.P_FFarbe})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(d.SH_Vorschau->Pen.Style, psSolid);
    EXPECT_EQ(d.SH_Vorschau->Brush.Style, bsHorizontal);
}

// An item is a rectangle inset by 4 with a black hatch, silver when the
// list is disabled.
TEST(LuFDlg, StyleItemsAreDrawnInsetAndSilverWhenDisabled)
{
    for (const bool enabled : {true, false}) {
        QImage img = WhiteImage(60, 24);
        {
            TPainterCanvas c(&img);
            TLuFDlg::CB_StyleDrawItem(c, 0, TRect{0, 0, 60, 24}, enabled);
        }
        const QRgb ink = enabled ? qRgb(0, 0, 0) : qRgb(0xC0, 0xC0, 0xC0);
        EXPECT_EQ(img.pixel(3, 12), qRgb(255, 255, 255));
        EXPECT_EQ(img.pixel(4, 12), ink);
        EXPECT_EQ(img.pixel(30, 12), ink);
        EXPECT_EQ(img.pixel(55, 12), ink);
        EXPECT_EQ(img.pixel(56, 12), qRgb(255, 255, 255));
    }
}

TEST(LineDlg, DefaultsSavedIntoAPolyline)
{
    TProgramDirScope dir;
    TLineDlg d;
    TPolyline p;
    p.LineWidth = 9;
    p.LineColor = 0x00FF00;
    p.LinePattern = 4;
    p.Zweifarbig = 1;
    p.SecondColor = 0x00FFFF;
    p.StartStyle = 3;
    p.EndStyle = 7;
    p.PfeilGroesse = 2;
    d.LoadFromElement(p);
    d.B_DefaultClick();
    d.SaveToElement(p);
    EXPECT_EQ(p.LineWidth, 2);
    EXPECT_EQ(p.LineColor, 0);
    EXPECT_EQ(p.LinePattern, 0);
    EXPECT_EQ(p.Zweifarbig, 0);
    EXPECT_EQ(p.SecondColor, 0xFF);
    EXPECT_EQ(p.StartStyle, 0);
    EXPECT_EQ(p.EndStyle, 0);
    EXPECT_EQ(p.PfeilGroesse, 1);
}

// A Bezier curve has no pattern menu and no two-colour controls, and is
// saved with pattern 0; a polyline gets them back in the same dialog.
TEST(LineDlg, BezierCurveOpensWithoutPatternMenuAndSavesPatternZero)
{
    TProgramDirScope dir;
    TLineDlg d;
    TBezier b;
    b.LinePattern = 3;
    b.StartStyle = 2;
    b.EndStyle = 5;
    b.PfeilGroesse = 0;
    d.LoadFromElement(b);
    EXPECT_EQ(d.SB_Style->DropDownMenu, nullptr);
    EXPECT_TRUE(d.CB_Zweifarbig->isHidden());
    EXPECT_TRUE(d.P_ExFarbe->isHidden());
    EXPECT_EQ(d.StartStyle(), 2);
    EXPECT_EQ(d.EndStyle(), 5);
    d.SaveToElement(b);
    EXPECT_EQ(b.LinePattern, 0);
    EXPECT_EQ(b.StartStyle, 2);
    EXPECT_EQ(b.EndStyle, 5);

    TPolyline p;
    p.LinePattern = 3;
    d.LoadFromElement(p);
    EXPECT_EQ(d.SB_Style->DropDownMenu, d.POP_Style);
    EXPECT_FALSE(d.CB_Zweifarbig->isHidden());
    EXPECT_FALSE(d.P_ExFarbe->isHidden());
    EXPECT_EQ(d.Pattern(), 3);
}

// Stored values beyond the controls' ranges: a line-end size of a damaged
// file shows as the nearest size; a width of any size shows unchanged.
TEST(LineDlg, StoredValuesOutsideTheControlsRanges)
{
    TProgramDirScope dir;
    const struct {
        std::int32_t Stored;
        int Item;
    } sizes[] = {{-1, 0}, {0, 0}, {2, 2}, {7, 2}, {std::numeric_limits<std::int32_t>::min(), 0}};
    for (const auto& c : sizes) {
        TLineDlg d;
        TPolyline p;
        p.PfeilGroesse = c.Stored;
        p.LineWidth = std::numeric_limits<std::int32_t>::max();
        d.LoadFromElement(p);
        EXPECT_EQ(d.CB_PfeilGroesse->currentIndex(), c.Item) << c.Stored;
        d.SaveToElement(p);
        EXPECT_EQ(p.PfeilGroesse, c.Item) << c.Stored;
        EXPECT_EQ(p.LineWidth, std::numeric_limits<std::int32_t>::max());
    }
}

// The menus: M1 to M11 with Tags 0 to 10 serve both ends by the flag the
// button sets; the pattern items carry Tags 0 to 6.
TEST(LineDlg, ChoosingLineEndsAndPatterns)
{
    TProgramDirScope dir;
    TLineDlg d;
    ASSERT_EQ(d.POP_StartStyle->actions().size(), 11);
    ASSERT_EQ(d.POP_Style->actions().size(), 7);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(d.POP_StartStyle->actions()[i]->objectName(), QStringLiteral("M%1").arg(i + 1));
        EXPECT_EQ(d.POP_StartStyle->actions()[i]->data().toInt(), i);
    }
    for (int i = 0; i < 7; ++i) EXPECT_EQ(d.POP_Style->actions()[i]->data().toInt(), i);

    const QImage before = d.StartGlyph;
    d.SB_StartStyleDropDown();
    d.POP_StartStyle->actions()[4]->trigger();
    d.SB_EndStyleDropDown();
    d.POP_StartStyle->actions()[9]->trigger();
    d.POP_Style->actions()[6]->trigger();
    EXPECT_EQ(d.StartStyle(), 4);
    EXPECT_EQ(d.EndStyle(), 9);
    EXPECT_EQ(d.Pattern(), 6);
    EXPECT_NE(d.StartGlyph, before);
    TPolyline p;
    d.SaveToElement(p);
    EXPECT_EQ(p.StartStyle, 4);
    EXPECT_EQ(p.EndStyle, 9);
    EXPECT_EQ(p.LinePattern, 6);
}

// A glyph and a menu item are the polyline drawn directly at scale 1 from
// the same points, pixel for pixel; the sheet's drawing scale and origin
// are as they were afterwards.
TEST(LineDlg, SamplesMatchThePolylineDrawnDirectly)
{
    TProgramDirScope dir;
    TLineDlg d;
    TPolyline line;
    line.LineColor = 0x008000;
    d.LoadFromElement(line);
    d.SB_StartStyleDropDown();
    d.M1Click(3);
    const double sx = DrawScaleX, sy = DrawScaleY;
    const int ox = DrawOriginX, oy = DrawOriginY;
    DrawScaleX = 0.37;
    DrawScaleY = 2.5;
    DrawOriginX = 11;
    DrawOriginY = -7;

    auto direct = [](int W, int H, TPoint A, TPoint B, auto Style) {
        QImage img = WhiteImage(W, H);
        TPainterCanvas c(&img);
        TPolyline p;
        p.Points.Add({0, 0});
        p.Points.Add({0, 0});
        p.LineColor = 0x008000;
        p.LinePattern = 0;
        p.Zweifarbig = 0;
        p.StartStyle = 0;
        p.EndStyle = 0;
        Style(p);
        const double kx = DrawScaleX, ky = DrawScaleY;
        const int kox = DrawOriginX, koy = DrawOriginY;
        DrawScaleX = DrawScaleY = 1.0;
        DrawOriginX = DrawOriginY = 0;
        p.Points[0] = {static_cast<float>(A.X), static_cast<float>(A.Y)};
        p.Points[1] = {static_cast<float>(B.X), static_cast<float>(B.Y)};
        p.Draw(c);
        DrawScaleX = kx;
        DrawScaleY = ky;
        DrawOriginX = kox;
        DrawOriginY = koy;
        return img;
    };

    d.DrawGlyphs();
    const int w = d.StartGlyph.width(), h = d.StartGlyph.height();
    const QImage glyph = direct(w, h, {4, h / 2}, {w - 4, h / 2}, [](TPolyline& p) {
        p.LineWidth = 2;
        p.StartStyle = 3;
        p.PfeilGroesse = 1;
    });
    EXPECT_EQ(d.StartGlyph, glyph);

    QImage item = WhiteImage(60, 25);
    {
        TPainterCanvas c(&item);
        d.M10DrawItem(c, TRect{0, 0, 60, 25}, true, 7);
    }
    QImage expected = direct(60, 25, {6, 12}, {54, 12}, [&](TPolyline& p) {
        p.LineWidth = 1;
        p.StartStyle = 7;
        p.PfeilGroesse = d.Preview()->PfeilGroesse;
    });
    for (int x = 0; x < 60; ++x) {
        expected.setPixel(x, 0, qRgb(0, 0, 0x80));
        expected.setPixel(x, 24, qRgb(0, 0, 0x80));
    }
    for (int y = 0; y < 25; ++y) {
        expected.setPixel(0, y, qRgb(0, 0, 0x80));
        expected.setPixel(59, y, qRgb(0, 0, 0x80));
    }
    EXPECT_EQ(item, expected);

    EXPECT_EQ(DrawScaleX, 0.37);
    EXPECT_EQ(DrawScaleY, 2.5);
    EXPECT_EQ(DrawOriginX, 11);
    EXPECT_EQ(DrawOriginY, -7);
    DrawScaleX = sx;
    DrawScaleY = sy;
    DrawOriginX = ox;
    DrawOriginY = oy;
}

// The chooser's custom colours outlive the dialog: Cancel writes them too,
// and the next dialog of either kind starts with them. A system colour
// comes back as black.
TEST(StyleDialogColours, CustomColoursSurviveCloseAndReopen)
{
    TProgramDirScope dir;
    TScriptedDialogs dialogs;
    dialogs.AnswerColor([](TColor& C, TCustomColors& Custom) {
        Custom[3] = 0x123456;
        C = -16;   // a system colour
        return true;
    });
    {
        TLineDlg d;
        EXPECT_EQ(d.CustomColors, DefaultCustomColors());
        d.P_FarbeMouseDown();
        EXPECT_EQ(d.PenColor(), 0);
        d.CancelBtn->click();
        EXPECT_EQ(d.result(), mrCancel);
    }
    ASSERT_TRUE(QFile::exists(ProgramDir + QStringLiteral("TAVLO_COLORS.DAT")));
    TLuFDlg f;
    EXPECT_EQ(f.CustomColors[3], 0x123456);
    dialogs.AnswerColor([](TColor& C, TCustomColors& Custom) {
        EXPECT_EQ(Custom[3], 0x123456);
        Custom[15] = 0x00ABCD;
        C = 0x0000FF;
        return false;   // cancelled: the colour stays, the custom colours are kept
    });
    f.P_FFarbeMouseDown();
    EXPECT_EQ(f.FillColor(), 0xFF0000);
    f.OKBtn->click();
    TLineDlg again;
    EXPECT_EQ(again.CustomColors[15], 0x00ABCD);
    EXPECT_EQ(dialogs.ColorRequests(), (std::vector<TColor>{0, 0xFF0000}));
}

// A folder that cannot be written closes the dialog without a word.
TEST(StyleDialogColours, UnwritableFolderClosesSilently)
{
    TProgramDirScope dir;
    ProgramDir = dir.Dir.path() + QStringLiteral("/missing/folder/");
    TScriptedMessages messages;
    TLuFDlg d;
    d.OKBtn->click();
    EXPECT_EQ(d.result(), mrOk);
    TLineDlg l;
    l.CancelBtn->click();
    EXPECT_EQ(l.result(), mrCancel);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_FALSE(QFile::exists(ProgramDir + QStringLiteral("TAVLO_COLORS.DAT")));
}

TEST(StyleDialogs, CaptionsInThreeLanguages)
{
    TProgramDirScope dir;
    const Byte saved = Language;
    const struct {
        Byte Lang;
        const char *LuF, *Preview, *Line, *Sizes, *Arrow;
    } rows[] = {
        {0, "Umriss und F\u00fcllung", "Vorschau", "Linieneigenschaften", "Klein|Mittel|Gross", "Pfeilgr\u00f6sse:"},
        {1, "Pen and brush", "Preview", "Line properties", "Small|Medium|Large", "Arrow size:"},
        {2, "Stylo et pinceau", "Pr\u00e9-visu.", "Propri\u00e9t\u00e9s ligne", "Petite|Moyenne|Grande",
         "Taille fl\u00e8che:"},
    };
    for (const auto& r : rows) {
        Language = r.Lang;
        TLuFDlg f;
        TLineDlg l;
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(r.LuF));
        EXPECT_EQ(f.GB_Vorschau->title(), QString::fromUtf8(r.Preview));
        EXPECT_EQ(l.windowTitle(), QString::fromUtf8(r.Line));
        QStringList items;
        for (int i = 0; i < l.CB_PfeilGroesse->count(); ++i) items << l.CB_PfeilGroesse->itemText(i);
        EXPECT_EQ(items.join(QLatin1Char('|')), QString::fromUtf8(r.Sizes));
        EXPECT_EQ(l.L_Pfeilgroesse->text(), QString::fromUtf8(r.Arrow));
        EXPECT_EQ(f.Label1->text(), QStringLiteral("[1/10 mm]"));
    }
    Language = saved;
}
