// A sheet written as a picture without a window: where the elements land,
// that they stay where they were, what the process-wide drawing state is
// afterwards, the refusals, and each file read back by a program other
// than this one.
#include "common/ExternalTools.h"
#include "common/TestSupport.h"
#include "platform/EmfCanvas.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/Text.h"
#include "schematic/sheet/Sheet.h"
#include "schematic/sheet/SheetExport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <stdexcept>

namespace {

template <class T>
T* Add(TSheet& S, std::unique_ptr<T> E)
{
    S.InstallHooks(E.get());
    T* raw = E.get();
    S.Elements.push_back(std::move(E));
    return raw;
}

TPolyline* AddLine(TSheet& S, TFloatPoint A, TFloatPoint B)
{
    auto p = std::make_unique<TPolyline>();
    p->Points.Add(A);
    p->Points.Add(B);
    p->LineWidth = 0;   // one pixel, so that its ends can be counted
    return Add(S, std::move(p));
}

// The elements span 100 x 50 mm, from (100, 100) to (1100, 600): a black
// line along the top edge, a red rectangle below it and a blue text.
void Fixture(TSheet& S)
{
    AddLine(S, TFloatPoint(100, 100), TFloatPoint(1100, 100));
    auto r = std::make_unique<TRechteck>();
    r->SetRect(TFloatRect(100, 200, 600, 600));
    r->NoFill = 0;
    r->FillColor = 0x0000FF;
    r->LineColor = 0x0000FF;
    Add(S, std::move(r));
    auto t = std::make_unique<TText>();
    TTextFont f;
    f.Name = "Liberation Sans";
    f.Color = 0xFF0000;
    t->SetTextFont("Tavlo", f, 80, false);
    t->SetPosition(TFloatPoint(700, 300));
    Add(S, std::move(t));
}

QByteArray Stream(const TSheet& S)
{
    TMemoryStream m;
    S.SaveElements(m, false);
    return m.Data();
}

QByteArray ReadAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int Distance(QRgb A, QRgb B)
{
    return std::abs(qRed(A) - qRed(B)) + std::abs(qGreen(A) - qGreen(B)) + std::abs(qBlue(A) - qBlue(B));
}

// At 150 dpi the 108 x 58 mm picture is 638 x 343 pixels; the picture's
// corner (60, 60) lies 35 pixels before world 0.
TExportOptions Options(TExportFormat Format, bool Monochrome = false)
{
    return TExportOptions{Format, Monochrome, 150, 638, 343};
}
constexpr QPoint RedSpot(170, 200), PaperSpot(5, 5);

class TThrowing : public TPolyline {
public:
    void Draw(TCanvas&) override { throw std::runtime_error("drawing failed"); }
};

} // namespace

TEST(SheetExport, BitmapAreaHasAFourMillimetreMargin)
{
    TSheet s;
    TExportArea a;
    EXPECT_FALSE(BitmapExportArea(s, a));
    Fixture(s);
    ASSERT_TRUE(BitmapExportArea(s, a));
    EXPECT_EQ(a.Origin, TFloatPoint(60, 60));
    EXPECT_DOUBLE_EQ(a.WidthMM, 108);
    EXPECT_DOUBLE_EQ(a.HeightMM, 58);
}

// 150 dpi is 591 pixels per 100 mm: the 100 mm line starts 4 mm (24
// pixels) in and covers 592 pixels, both its points included (it is drawn
// back over itself so that its end point is set).
TEST(SheetExport, RenderedAtTheResolutionWithTheMargin)
{
    TSheet s;
    Fixture(s);
    TExportArea a;
    ASSERT_TRUE(BitmapExportArea(s, a));
    const QImage img = s.RenderBitmap(a.Origin, 638, false, 343, 150);
    ASSERT_EQ(img.size(), QSize(638, 343));
    int first = -1, black = 0;
    for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, 24) == qRgb(0, 0, 0)) {
            if (first < 0) first = x;
            ++black;
        }
    EXPECT_EQ(first, 24);
    EXPECT_EQ(black, 592);
    EXPECT_EQ(img.pixel(RedSpot), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(PaperSpot), qRgb(255, 255, 255));
    int blue = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 380; x < img.width(); ++x) blue += img.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_GT(blue, 100) << "no text";

    // Black and white: darker than half intensity is black, nothing grey.
    const QImage mono = s.RenderBitmap(a.Origin, 638, true, 343, 150);
    EXPECT_EQ(mono.pixel(RedSpot), qRgb(0, 0, 0));
    EXPECT_EQ(mono.pixel(PaperSpot), qRgb(255, 255, 255));
    for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width(); ++x) {
            const QRgb p = mono.pixel(x, y);
            ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255)) << x << "," << y;
        }
}

// Moving the elements by the picture's corner and back would drift their
// Singles; the export leaves the element stream as it was, deselects
// everything and leaves the sheet's own drawing state, not the export's.
TEST(SheetExport, ElementsStayAndTheDrawingStateIsRestored)
{
    TSheet s;
    Fixture(s);
    const TFloatPoint odd(0.1f, 1234.567f);
    AddLine(s, odd, TFloatPoint(1100, 600));
    // The fixture shows the fault: moved by the picture's corner and back,
    // this point would not come back where it was.
    TExportArea a;
    ASSERT_TRUE(BitmapExportArea(s, a));
    volatile float there = odd.X - a.Origin.X;
    volatile float back = there + a.Origin.X;
    ASSERT_NE(back, odd.X) << "pick another point";
    s.Elements[1]->Selected = 1;
    const QByteArray before = Stream(s);
    QTemporaryDir dir;
    for (TExportFormat f : {TExportFormat::Bmp, TExportFormat::Emf}) {
        DrawScaleX = DrawScaleY = 0.25;
        DrawOriginX = 7;
        DrawOriginY = 9;
        AntialiasText = 1;
        const TWriteResult r = WriteSheetPicture(s, Options(f), dir.filePath(QStringLiteral("p")));
        ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
        EXPECT_EQ(Hex(Stream(s)), Hex(before));
        EXPECT_FALSE(s.Elements[1]->Selected);
        EXPECT_EQ(ExportRender, 0);
        EXPECT_EQ(PrintRender, 0);
        EXPECT_EQ(s.MetafileMode, 0);
        EXPECT_EQ(AntialiasText, 1);
        EXPECT_FLOAT_EQ(static_cast<float>(DrawScaleX), s.Zoom);
        EXPECT_FLOAT_EQ(static_cast<float>(DrawScaleY), s.Zoom);
        EXPECT_EQ(DrawOriginX, 0);
        EXPECT_EQ(DrawOriginY, 0);
        s.Elements[1]->Selected = 1;
    }
}

TEST(SheetExport, StateRestoredWhenAnElementThrows)
{
    for (bool metafile : {false, true}) {
        TSheet s;
        Fixture(s);
        Add(s, std::make_unique<TThrowing>());
        AntialiasText = 1;
        if (metafile)
            EXPECT_THROW(s.ExportMetafile(), std::runtime_error);
        else
            EXPECT_THROW(s.RenderBitmap(TFloatPoint(0, 0), 100, false, 100, 150), std::runtime_error);
        EXPECT_EQ(ExportRender, 0) << metafile;
        EXPECT_EQ(s.MetafileMode, 0);
        EXPECT_EQ(AntialiasText, 1);
        EXPECT_FLOAT_EQ(static_cast<float>(DrawScaleX), s.Zoom);
        EXPECT_EQ(DrawOriginX, 0);
    }
}

// One world unit of 0.1 mm becomes 1 mm: elements spanning 100 x 50 mm
// give a frame of 1000 x 500 mm, drawn from the picture's corner.
TEST(SheetExport, MetafileFrameAndPlacement)
{
    TSheet s;
    Fixture(s);
    AntialiasText = 1;
    const QByteArray emf = s.ExportMetafile();
    ASSERT_GT(emf.size(), 108);
    EXPECT_EQ(Hex(emf.mid(24, 16)), Hex(LE32(0) + LE32(0) + LE32(100000) + LE32(50000)));
    // The header's bounds: what was drawn, in reference pixels, starting at
    // the corner (less half the line's width) and ending near 3780 x 1890.
    auto i32 = [&](int At) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(emf[At + i]);
        return static_cast<std::int32_t>(v);
    };
    EXPECT_LE(std::abs(i32(8)), 8);
    EXPECT_LE(std::abs(i32(12)), 8);
    EXPECT_NEAR(i32(16), 3780, 8);
    EXPECT_NEAR(i32(20), 1890, 8);
    EXPECT_EQ(AntialiasText, 1);

    TSheet empty;
    EXPECT_TRUE(empty.ExportMetafile().isEmpty());
}

// A picture too large for its format or for memory, and a write that
// fails, end in their status with no file written and an earlier file of
// that name unchanged.
TEST(SheetExport, RefusalsLeaveNoFile)
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old.pic"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    TSheet s;
    Fixture(s);
    TSheet far;
    AddLine(far, TFloatPoint(0, 0), TFloatPoint(3e7f, 10));   // 3 km: no metafile frame holds it
    const struct {
        TSheet* Sheet;
        TExportOptions Options;
        QString File;
        TWriteStatus Status;
    } cases[] = {
        {&s, {TExportFormat::Gif, false, 150, 65536, 10}, old, TWriteStatus::TooLarge},
        {&s, {TExportFormat::Gif, false, 150, 10, 65536}, old, TWriteStatus::TooLarge},
        {&s, {TExportFormat::Jpeg, false, 150, 65501, 10}, old, TWriteStatus::TooLarge},
        {&s, {TExportFormat::Bmp, false, 150, 20000, 20000}, old, TWriteStatus::NoMemory},
        {&s, {TExportFormat::Bmp, true, 150, 0, 10}, old, TWriteStatus::Empty},
        {&far, {TExportFormat::Emf, false, 150, 0, 0}, old, TWriteStatus::TooLarge},
        {&s, Options(TExportFormat::Bmp), dir.filePath(QStringLiteral("no/such/folder.bmp")),
         TWriteStatus::WriteFailed},
        {&s, Options(TExportFormat::Emf), dir.filePath(QStringLiteral("no/such/folder.emf")),
         TWriteStatus::WriteFailed},
    };
    for (const auto& c : cases) {
        const TWriteResult r = WriteSheetPicture(*c.Sheet, c.Options, c.File);
        EXPECT_EQ(r.Status, c.Status) << c.File.toStdString() << " " << c.Options.PixelWidth;
        EXPECT_EQ(ReadAll(old), QByteArray("earlier"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("old.pic")});
    TSheet empty;
    EXPECT_EQ(WriteSheetPicture(empty, Options(TExportFormat::Gif), old).Status, TWriteStatus::Empty);
}

// Coordinates a damaged file may hold end in a refusal or a picture, never
// in a crash or a hang.
TEST(SheetExport, HostileCoordinatesEndCleanly)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const TFloatPoint points[][2] = {
        {{-1e30f, -1e30f}, {-1e30f, -1e30f}}, {{0, 0}, {nan, 5}}, {{-inf, 0}, {inf, 0}}, {{3e38f, 3e38f}, {-3e38f, 0}}};
    QTemporaryDir dir;
    for (const auto& p : points) {
        TSheet s;
        AddLine(s, p[0], p[1]);
        TExportArea a;
        if (BitmapExportArea(s, a)) {
            const QImage img = s.RenderBitmap(a.Origin, 100, false, 50, 150);
            EXPECT_EQ(img.size(), QSize(100, 50));
        }
        for (TExportFormat f : {TExportFormat::Bmp, TExportFormat::Emf}) {
            const QString file = dir.filePath(QStringLiteral("hostile"));
            const TWriteResult r = WriteSheetPicture(s, Options(f), file);
            EXPECT_EQ(QFile::exists(file), r.Ok());
            QFile::remove(file);
        }
        EXPECT_EQ(ExportRender, 0);
        EXPECT_EQ(s.MetafileMode, 0);
    }
}

// Each bitmap format read back by Pillow (BMP, GIF) and djpeg (JPEG): its
// size, resolution, colour depth and pixels.
TEST(SheetExport, BitmapsReadBackIndependently)
{
    if (PythonWithPillow().isEmpty()) GTEST_SKIP() << "python3-pil is not installed";
    TSheet s;
    Fixture(s);
    QTemporaryDir dir;
    const struct {
        TExportOptions Options;
        const char* Name;
        const char* Format;
        const char* Mode;
        QRgb Red;
        int Tolerance;
    } cases[] = {
        {Options(TExportFormat::Bmp), "colour.bmp", "BMP", "RGB", qRgb(255, 0, 0), 0},
        {Options(TExportFormat::Bmp, true), "bw.bmp", "BMP", "1", qRgb(0, 0, 0), 0},
        // GIF is always in colour, whatever the black-and-white choice.
        {Options(TExportFormat::Gif, true), "picture.gif", "GIF", "P", qRgb(255, 0, 0), 0},
    };
    for (const auto& c : cases) {
        const QString file = dir.filePath(QString::fromLatin1(c.Name));
        ASSERT_TRUE(WriteSheetPicture(s, c.Options, file).Ok());
        const TPillowPicture p = ReadWithPillow(file);
        ASSERT_TRUE(p.Ok) << p.Error.toStdString();
        EXPECT_EQ(p.Format.toStdString(), c.Format);
        EXPECT_EQ(p.Mode.toStdString(), c.Mode) << c.Name;
        EXPECT_EQ(p.Width, 638);
        EXPECT_EQ(p.Height, 343);
        if (c.Options.Format == TExportFormat::Bmp) {
            EXPECT_EQ(p.DpiX, 150) << c.Name;
        }
        EXPECT_LE(Distance(p.Pixels.pixel(RedSpot), c.Red), c.Tolerance) << c.Name;
        EXPECT_EQ(p.Pixels.pixel(PaperSpot), qRgb(255, 255, 255)) << c.Name;
    }

    const QString jpeg = dir.filePath(QStringLiteral("picture.jpg"));
    // JPEG too is colour only.
    ASSERT_TRUE(WriteSheetPicture(s, Options(TExportFormat::Jpeg, true), jpeg).Ok());
    QString error;
    const QImage j = DecodeWithDjpeg(jpeg, &error);
    if (j.isNull() && error.contains(QStringLiteral("djpeg"))) GTEST_SKIP() << error.toStdString();
    ASSERT_FALSE(j.isNull()) << error.toStdString();
    EXPECT_EQ(j.size(), QSize(638, 343));
    EXPECT_LE(Distance(j.pixel(RedSpot), qRgb(255, 0, 0)), 40);
    EXPECT_LE(Distance(j.pixel(PaperSpot), qRgb(255, 255, 255)), 12);
}

// printemf (libEMF) lists every record of the metafile with its frame.
TEST(SheetExport, MetafileReadByPrintemf)
{
    const QString printemf = FindTool(QStringLiteral("printemf"));
    if (printemf.isEmpty()) GTEST_SKIP() << "printemf is not installed (Debian package printemf)";
    TSheet s;
    Fixture(s);
    QTemporaryDir dir;
    const QString emf = dir.filePath(QStringLiteral("sheet.emf"));
    ASSERT_TRUE(WriteSheetPicture(s, Options(TExportFormat::Emf), emf).Ok());
    const TToolRun run = RunTool(printemf, {emf});
    ASSERT_TRUE(run.Ok()) << run.Err.toStdString();
    const QString out = QString::fromLatin1(run.Out);
    // Every record it read, by name; the header's frame in 0.01 mm.
    std::map<QString, int> records;
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1Char('*'))) ++records[line.trimmed()];
    EXPECT_EQ(records[QStringLiteral("*HEADER*")], 1) << out.toStdString();
    EXPECT_EQ(records[QStringLiteral("*EOF*")], 1);
    EXPECT_EQ(records[QStringLiteral("*POLYLINE*")], 2);      // the line, there and back
    EXPECT_EQ(records[QStringLiteral("*POLYGON*")], 1);       // the rectangle
    EXPECT_EQ(records[QStringLiteral("*POLYPOLYGON*")], 1);   // the text's outlines
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("rclFrame\\s*: \\(0, 0\\) - \\(100000, 50000\\)"))))
        << out.toStdString();
}

// emf2svg (libUEMF) draws the metafile as SVG: the red rectangle, the
// blue text's outlines, the black line 3780 reference pixels long.
TEST(SheetExport, MetafileReadByEmf2svg)
{
    TSheet s;
    Fixture(s);
    QTemporaryDir dir;
    const QString emf = dir.filePath(QStringLiteral("sheet.emf"));
    ASSERT_TRUE(WriteSheetPicture(s, Options(TExportFormat::Emf), emf).Ok());
    const QString tool = FindTool(QStringLiteral("emf2svg-conv"));
    if (tool.isEmpty()) GTEST_SKIP() << "emf2svg-conv is not installed (Debian package emf2svg)";
    const QString svgFile = dir.filePath(QStringLiteral("sheet.svg"));
    const TToolRun run = RunTool(tool, {QStringLiteral("-i"), emf, QStringLiteral("-o"), svgFile});
    ASSERT_TRUE(run.Ok()) << run.Err.toStdString();
    const QString svg = QString::fromUtf8(ReadAll(svgFile));
    EXPECT_TRUE(svg.contains(QStringLiteral("fill=\"#FF0000\""), Qt::CaseInsensitive)) << svg.toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral("fill=\"#0000FF\""), Qt::CaseInsensitive));
    EXPECT_TRUE(svg.contains(QStringLiteral("L 3779.0000,0.0000")));
}

// LibreOffice draws the metafile into a PNG and a PDF: the red rectangle
// left of the blue text, below the black line.
TEST(SheetExport, MetafileDrawnByLibreOffice)
{
    const QString office = FindTool(QStringLiteral("soffice"));
    if (office.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed (libreoffice-draw-nogui)";
    TSheet s;
    Fixture(s);
    QTemporaryDir dir;
    const QString emf = dir.filePath(QStringLiteral("sheet.emf"));
    ASSERT_TRUE(WriteSheetPicture(s, Options(TExportFormat::Emf), emf).Ok());
    auto convert = [&](const char* To) {
        return RunTool(office,
                       {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                        QStringLiteral("--headless"), QStringLiteral("--convert-to"), QString::fromLatin1(To),
                        QStringLiteral("--outdir"), dir.path(), emf},
                       120000);
    };
    // Where the colours lie, relative to the bounding box of all ink.
    auto check = [](const QImage& Page, const char* What) {
        QRect ink, red, blue;
        for (int y = 0; y < Page.height(); ++y)
            for (int x = 0; x < Page.width(); ++x) {
                const QRgb p = Page.pixel(x, y);
                if (Distance(p, qRgb(255, 255, 255)) < 60) continue;
                ink |= QRect(x, y, 1, 1);
                if (Distance(p, qRgb(255, 0, 0)) < 60) red |= QRect(x, y, 1, 1);
                if (Distance(p, qRgb(0, 0, 255)) < 90) blue |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(ink.isEmpty()) << What;
        ASSERT_FALSE(red.isEmpty()) << What;
        ASSERT_FALSE(blue.isEmpty()) << What;
        // The rectangle is half the width and four fifths of the height.
        EXPECT_NEAR(static_cast<double>(red.width()) / ink.width(), 0.5, 0.03) << What;
        EXPECT_NEAR(static_cast<double>(red.height()) / ink.height(), 0.8, 0.03) << What;
        EXPECT_NEAR(red.left(), ink.left(), ink.width() * 0.01) << What;
        EXPECT_GT(blue.left(), red.right()) << What;
    };
    const TToolRun png = convert("png");
    ASSERT_TRUE(png.Ok()) << png.Err.toStdString();
    const QImage page = QImage(dir.filePath(QStringLiteral("sheet.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    check(page, "PNG");

    const TToolRun pdf = convert("pdf");
    ASSERT_TRUE(pdf.Ok()) << pdf.Err.toStdString();
    QString error;
    const std::vector<QImage> pages = RenderPdfPages(dir.filePath(QStringLiteral("sheet.pdf")), 20, &error);
    if (pages.empty() && error.contains(QStringLiteral("pdftoppm"))) GTEST_SKIP() << error.toStdString();
    ASSERT_EQ(pages.size(), 1u) << error.toStdString();
    check(pages[0].convertToFormat(QImage::Format_RGB32), "PDF");
}
