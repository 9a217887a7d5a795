#include "common/ExternalTools.h"
#include "common/TestSupport.h"
#include "platform/Clipboard.h"
#include "platform/EmfCanvas.h"
#include "platform/FontService.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

namespace {

std::uint32_t U32At(const QByteArray& B, qsizetype At)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(B[At + i]);
    return v;
}
std::int32_t I32At(const QByteArray& B, qsizetype At) { return static_cast<std::int32_t>(U32At(B, At)); }

struct TRec {
    std::uint32_t Type;
    QByteArray Data;   // the whole record
    std::int32_t I(int Field) const { return I32At(Data, 8 + 4 * Field); }   // 32-bit field after type and size
};

// Walks the records as a player would, checking that each has a sane size
// and that the header's counts agree with what follows.
std::vector<TRec> Walk(const QByteArray& Emf)
{
    std::vector<TRec> out;
    qsizetype at = 0;
    while (at + 8 <= Emf.size()) {
        const std::uint32_t type = U32At(Emf, at), size = U32At(Emf, at + 4);
        EXPECT_TRUE(size >= 8 && size % 4 == 0 && at + size <= Emf.size()) << "record " << type << " at " << at;
        if (size < 8 || size % 4 || at + size > Emf.size()) break;
        out.push_back({type, Emf.mid(at, size)});
        at += size;
    }
    EXPECT_EQ(at, Emf.size());
    EXPECT_FALSE(out.empty());
    if (out.empty()) return out;
    EXPECT_EQ(out.front().Type, EMR_HEADER);
    EXPECT_EQ(out.back().Type, EMR_EOF);
    EXPECT_EQ(U32At(Emf, 48), static_cast<std::uint32_t>(Emf.size()));   // nBytes
    EXPECT_EQ(U32At(Emf, 52), out.size());                                // nRecords
    // Objects are selected only while they exist, and the header counts
    // every handle.
    const int handles = static_cast<unsigned char>(Emf[56]) | (static_cast<unsigned char>(Emf[57]) << 8);
    std::set<std::int32_t> live;
    for (const TRec& r : out) {
        if (r.Type == EMR_CREATEPEN || r.Type == EMR_EXTCREATEPEN || r.Type == EMR_CREATEBRUSHINDIRECT ||
            r.Type == EMR_EXTCREATEFONTINDIRECTW || r.Type == EMR_CREATEDIBPATTERNBRUSHPT) {
            EXPECT_TRUE(live.insert(r.I(0)).second) << "handle " << r.I(0) << " created twice";
            EXPECT_GT(r.I(0), 0);
            EXPECT_LT(r.I(0), handles);
        } else if (r.Type == EMR_SELECTOBJECT) {
            const bool stock = r.I(0) < 0;   // the high bit marks stock objects
            EXPECT_TRUE(stock || live.count(r.I(0))) << "handle " << r.I(0) << " selected but not alive";
        } else if (r.Type == EMR_DELETEOBJECT) {
            EXPECT_EQ(live.erase(r.I(0)), 1u);
        }
    }
    return out;
}

std::vector<TRec> OfType(const std::vector<TRec>& Records, std::uint32_t Type)
{
    std::vector<TRec> out;
    for (const TRec& r : Records)
        if (r.Type == Type) out.push_back(r);
    return out;
}

QByteArray Rec(std::uint32_t Type, const QByteArray& Fields)
{
    return LE32(static_cast<std::int32_t>(Type)) + LE32(static_cast<std::int32_t>(8 + Fields.size())) + Fields;
}
QByteArray Rect(int L, int T, int R, int B) { return LE32(L) + LE32(T) + LE32(R) + LE32(B); }

// A drawing with every kind of record, for the structural and read-back
// tests: frame 100 x 60 mm at 96 dots per inch (378 x 227 pixels).
QByteArray KitchenSink()
{
    TEmfCanvas c(TSize{10000, 6000});
    // A filled and outlined rectangle: one record for both.
    c.Pen.Color = clBlack;
    c.Pen.Width = 3;
    c.Brush.Color = 0x0000FF;   // red
    c.Rectangle(20, 20, 120, 80);
    // A hatched ellipse, a dashed hairline, a wide polyline with flat
    // caps and mitred joins, a Bezier curve.
    c.Brush.Color = 0xFF0000;
    c.Brush.Style = bsDiagCross;
    c.Pen.Width = 1;
    c.Ellipse(150, 20, 250, 100);
    c.Brush.Style = bsSolid;
    c.Pen.Style = psDash;
    c.MoveTo(20, 120);
    c.LineTo(300, 120);
    c.Pen.Style = psSolid;
    c.Pen.Width = 8;
    c.Pen.EndCap = pecFlat;
    c.Pen.Join = pjMiter;
    c.Pen.Color = 0x00FF00;
    c.Polyline({TPoint(20, 200), TPoint(80, 140), TPoint(140, 200)});
    c.Pen.Width = 2;
    c.Pen.EndCap = pecRound;
    c.Pen.Join = pjRound;
    c.PolyBezier({TPoint(160, 200), TPoint(200, 140), TPoint(260, 220), TPoint(300, 150)});
    // A star filled with the winding rule.
    c.SetPolyFillMode(WINDING);
    c.Brush.Color = 0x00FFFF;
    c.Pen.Style = psClear;
    c.Polygon({TPoint(330, 60), TPoint(350, 120), TPoint(300, 80), TPoint(360, 80), TPoint(310, 120)});
    // Two squares in one call, a pie (lines and curves: a path), two lines
    // in one path.
    c.SetPolyFillMode(ALTERNATE);
    c.Pen.Style = psSolid;
    c.Pen.Width = 1;
    c.PolyPolygon({{TPoint(320, 160), TPoint(340, 160), TPoint(340, 180), TPoint(320, 180)},
                   {TPoint(345, 160), TPoint(365, 160), TPoint(365, 180), TPoint(345, 180)}});
    c.Pie(300, 5, 340, 45, 340, 25, 320, 5);
    c.BeginPath();
    c.MoveTo(320, 200);
    c.LineTo(370, 200);
    c.MoveTo(320, 210);
    c.LineTo(370, 210);
    c.EndPath();
    c.StrokePath();
    // Text.
    c.SetBkMode(TRANSPARENT);
    c.Font.Name = QStringLiteral("Arial");
    c.Font.Height = -20;
    c.Font.Color = 0x800000;
    c.TextOut(20, 150, QStringLiteral("Tavlo"));
    // Pictures: upright, then turned a quarter.
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 255));
    img.setPixel(0, 0, qRgb(255, 255, 0));
    c.StretchDraw(TRect(200, 150, 240, 170), img);
    const TPoint corners[3] = {TPoint(280, 160), TPoint(280, 200), TPoint(260, 160)};
    c.PlgDraw(corners, img);
    // Clipped drawing, then the clip removed.
    c.IntersectClipRect(0, 0, 50, 50);
    c.Brush.Color = 0x000000;
    c.FillRect(TRect(0, 0, 378, 227));
    c.SelectClipRgn(nullptr);
    c.SetPixel(377, 226, 0x123456);
    return c.Finish();
}

} // namespace

// A line on a small picture, byte for byte: the header (bounds, frame,
// counts, the 96 dpi reference device), the background mode, the pen, the
// polyline and the end record.
TEST(EmfCanvas, SmallDrawingBytes)
{
    TEmfCanvas c(TSize{1000, 500});   // 10 x 5 mm
    EXPECT_EQ(c.DeviceSize(), (TSize{38, 19}));
    c.MoveTo(1, 1);
    c.LineTo(20, 10);
    const QByteArray emf = c.Finish();
    const QByteArray body = Rec(EMR_SETBKMODE, LE32(1)) +
                            Rec(EMR_CREATEPEN, LE32(1) + LE32(0) + LE32(0) + LE32(0) + LE32(0)) +
                            Rec(EMR_SELECTOBJECT, LE32(1)) +
                            Rec(EMR_POLYLINE, Rect(1, 1, 20, 10) + LE32(2) + LE32(1) + LE32(1) + LE32(20) + LE32(10)) +
                            Rec(EMR_EOF, LE32(0) + LE32(16) + LE32(20));
    const QByteArray header =
        Rec(EMR_HEADER, Rect(1, 1, 20, 10) + Rect(0, 0, 1000, 500) + LE32(0x464D4520) + LE32(0x10000) +
                            LE32(108 + static_cast<int>(body.size())) + LE32(6) + Bytes({2, 0, 0, 0}) + LE32(0) +
                            LE32(0) + LE32(0) + LE32(1920) + LE32(1440) + LE32(508) + LE32(381) + LE32(0) + LE32(0) +
                            LE32(0) + LE32(508000) + LE32(381000));
    EXPECT_EQ(Hex(emf), Hex(header + body));
    // Later drawing goes nowhere; the bytes stay.
    c.LineTo(30, 30);
    EXPECT_EQ(c.Finish(), emf);
}

// The frame is the caller's, exact in 0.01 mm; a drawing of 1000 x 500 mm
// is 3780 x 1890 pixels of the reference device.
TEST(EmfCanvas, FrameOfALargeDrawing)
{
    TEmfCanvas c(TSize{100000, 50000});
    EXPECT_EQ(c.DeviceSize(), (TSize{3780, 1890}));
    EXPECT_EQ(c.LogPixelsX(), 96);
    c.Rectangle(0, 0, 3780, 1890);
    const QByteArray emf = c.Finish();
    Walk(emf);
    EXPECT_EQ(Hex(emf.mid(24, 16)), Hex(Rect(0, 0, 100000, 50000)));
    EXPECT_EQ(Hex(emf.mid(8, 16)), Hex(Rect(0, 0, 3779, 1889)));
}

TEST(EmfCanvas, RecordsOfEveryKind)
{
    const std::vector<TRec> recs = Walk(KitchenSink());
    // The rectangle (filled and outlined), the star and the clipped fill
    // are polygons, the two squares one record; the dashed line and the
    // wide polyline polylines, the two lines of the path one record; the
    // curve a Bezier record; the hatched ellipse and the pie paths filled
    // and stroked in one record.
    EXPECT_EQ(OfType(recs, EMR_POLYGON).size(), 3u);
    EXPECT_EQ(OfType(recs, EMR_POLYPOLYGON).size(), 1u);
    EXPECT_EQ(OfType(recs, EMR_POLYLINE).size(), 2u);
    EXPECT_EQ(OfType(recs, EMR_POLYPOLYLINE).size(), 1u);
    EXPECT_EQ(OfType(recs, EMR_POLYBEZIER).size(), 1u);
    EXPECT_EQ(OfType(recs, EMR_BEGINPATH).size(), 2u);
    EXPECT_EQ(OfType(recs, EMR_POLYBEZIERTO).size(), 2u);
    EXPECT_EQ(OfType(recs, EMR_POLYLINETO).size(), 1u);   // the pie's first radius
    EXPECT_EQ(OfType(recs, EMR_CLOSEFIGURE).size(), 2u);
    EXPECT_EQ(OfType(recs, EMR_STROKEANDFILLPATH).size(), 2u);
    EXPECT_EQ(OfType(recs, EMR_STROKEPATH).size() + OfType(recs, EMR_FILLPATH).size(), 0u);
    const TRec squares = OfType(recs, EMR_POLYPOLYGON)[0];
    EXPECT_EQ(squares.I(4), 2);    // polygons
    EXPECT_EQ(squares.I(5), 8);    // points
    EXPECT_EQ(squares.I(6), 4);
    EXPECT_EQ(squares.I(7), 4);
    // The star has no outline: the null pen is selected for it.
    bool nullPen = false;
    for (const TRec& r : OfType(recs, EMR_SELECTOBJECT)) nullPen |= static_cast<std::uint32_t>(r.I(0)) == 0x80000008u;
    EXPECT_TRUE(nullPen);
    const TRec rect = OfType(recs, EMR_POLYGON)[0];
    EXPECT_EQ(rect.I(4), 4);   // four corners, the last pixel row and column outside
    EXPECT_EQ(Hex(rect.Data.mid(28, 32)), Hex(LE32(20) + LE32(20) + LE32(119) + LE32(20) + LE32(119) + LE32(79) +
                                               LE32(20) + LE32(79)));
    // Pens: cosmetic dashed, geometric flat-capped and mitred in green.
    bool dashed = false, wide = false;
    for (const TRec& r : OfType(recs, EMR_CREATEPEN)) dashed |= r.I(1) == 1;
    for (const TRec& r : OfType(recs, EMR_EXTCREATEPEN))
        wide |= r.I(5) == (0x10000 | 0x200 | 0x2000) && r.I(6) == 8 && r.I(8) == 0x00FF00;
    EXPECT_TRUE(dashed);
    EXPECT_TRUE(wide);
    bool hatched = false;
    for (const TRec& r : OfType(recs, EMR_CREATEBRUSHINDIRECT)) hatched |= r.I(1) == 2 && r.I(3) == 5;
    EXPECT_TRUE(hatched);
    ASSERT_EQ(OfType(recs, EMR_SETPOLYFILLMODE).size(), 2u);
    EXPECT_EQ(OfType(recs, EMR_SETPOLYFILLMODE)[0].I(0), WINDING);
    EXPECT_EQ(OfType(recs, EMR_SETPOLYFILLMODE)[1].I(0), ALTERNATE);

    // The text with its font, colour and the advances the program measures.
    const auto fonts = OfType(recs, EMR_EXTCREATEFONTINDIRECTW);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].Data.size(), 332);
    EXPECT_EQ(fonts[0].I(1), -20);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(fonts[0].Data.constData() + 40), 5), "Arial");
    EXPECT_EQ(OfType(recs, EMR_SETTEXTCOLOR).at(0).I(0), 0x800000);
    EXPECT_EQ(OfType(recs, EMR_SETTEXTALIGN).at(0).I(0), 24);   // base line, left
    const auto texts = OfType(recs, EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 1u);
    const TRec& t = texts[0];
    const int chars = t.I(9), offString = t.I(10), offDx = t.I(16);
    ASSERT_EQ(chars, 5);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(t.Data.constData() + offString), chars), "Tavlo");
    TEmfCanvas measure(TSize{10000, 6000});
    measure.Font.Height = -20;
    int advance = 0;
    for (int i = 0; i < chars; ++i) advance += I32At(t.Data, offDx + 4 * i);
    EXPECT_EQ(advance, measure.TextWidth(QStringLiteral("Tavlo")));
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(measure, tm));
    EXPECT_EQ(t.I(7), 20);
    EXPECT_EQ(t.I(8), 150 + tm.tmAscent);   // the base line under the top

    // Pictures: the upright one into its rectangle, the turned one under a
    // world transform.
    const auto pictures = OfType(recs, EMR_STRETCHDIBITS);
    ASSERT_EQ(pictures.size(), 2u);
    const TRec& p = pictures[0];
    EXPECT_EQ(p.I(4), 200);
    EXPECT_EQ(p.I(5), 150);
    EXPECT_EQ(p.I(8), 4);
    EXPECT_EQ(p.I(9), 2);
    EXPECT_EQ(p.I(15), static_cast<std::int32_t>(0x00CC0020));
    EXPECT_EQ(p.I(16), 40);
    EXPECT_EQ(p.I(17), 20);
    // Bottom row first: blue pixels, blue green red.
    EXPECT_EQ(Hex(p.Data.mid(p.I(12), 3)), Hex(Bytes({255, 0, 0})));
    // The top-left pixel (yellow) begins the second row.
    EXPECT_EQ(Hex(p.Data.mid(p.I(12) + 12, 3)), Hex(Bytes({0, 255, 255})));
    const auto transforms = OfType(recs, EMR_SETWORLDTRANSFORM);
    ASSERT_EQ(transforms.size(), 1u);
    // x along the picture's rows goes down the page, y to the left.
    const float expected[6] = {0, 10, -10, 0, 280, 160};
    for (int i = 0; i < 6; ++i) {
        float f;
        std::memcpy(&f, transforms[0].Data.constData() + 8 + 4 * i, 4);
        EXPECT_EQ(f, expected[i]) << i;
    }
    EXPECT_EQ(OfType(recs, EMR_MODIFYWORLDTRANSFORM).size(), 1u);   // back to the identity
    EXPECT_EQ(OfType(recs, EMR_SETGRAPHICSMODE).size(), 2u);

    // The clip rectangle (after the clip is reset), then no clip.
    const auto clips = OfType(recs, EMR_EXTSELECTCLIPRGN);
    ASSERT_EQ(clips.size(), 2u);
    for (const TRec& c : clips) {
        EXPECT_EQ(c.Data.size(), 16);
        EXPECT_EQ(c.I(1), 5);   // copy
    }
    const auto rects = OfType(recs, EMR_INTERSECTCLIPRECT);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(Hex(rects[0].Data.mid(8)), Hex(Rect(0, 0, 50, 50)));
    EXPECT_EQ(OfType(recs, EMR_SETPIXELV).at(0).I(2), 0x123456);
    // Everything drawn lies within the header's bounds.
    const TRec& h = recs.front();
    EXPECT_EQ(h.I(0), 0);
    EXPECT_EQ(h.I(1), 0);
    EXPECT_EQ(h.I(2), 377);
    EXPECT_EQ(h.I(3), 226);
}

// At a finer resolution the picture opens with a mapping to the reference
// device; the header still counts in its pixels.
TEST(EmfCanvas, FineResolutionMapsToTheReferenceDevice)
{
    // 1/100 mm per unit: a board of 100 x 50 mm.
    TEmfCanvas c(TSize{10000, 5000}, 2540);
    EXPECT_EQ(c.DeviceSize(), (TSize{10000, 5000}));
    c.Pen.Width = 40;
    c.MoveTo(1000, 1000);
    c.LineTo(9000, 1000);
    c.IntersectClipRect(0, 0, 5000, 2500);
    c.LineTo(1000, 2000);
    // A clip of two rectangles goes as region data.
    const TRegion two = CreateRectRgn(0, 0, 5000, 2500).Combined(CreateRectRgn(0, 2500, 2540, 5000), RGN_OR);
    c.SelectClipRgn(&two);
    c.LineTo(5000, 4000);
    const std::vector<TRec> recs = Walk(c.Finish());
    ASSERT_GE(recs.size(), 5u);
    EXPECT_EQ(recs[2].Type, EMR_SETMAPMODE);
    EXPECT_EQ(recs[2].I(0), MM_ANISOTROPIC);
    EXPECT_EQ(recs[3].Type, EMR_SETWINDOWEXTEX);
    EXPECT_EQ(recs[3].I(0), 2540);
    EXPECT_EQ(recs[4].Type, EMR_SETVIEWPORTEXTEX);
    EXPECT_EQ(recs[4].I(0), 96);
    EXPECT_EQ(OfType(recs, EMR_EXTCREATEPEN).at(0).I(6), 40);
    EXPECT_EQ(I32At(OfType(recs, EMR_POLYLINE).at(0).Data, 28), 1000);   // the first point
    // The clip rectangle in the canvas's units; the region in reference
    // pixels: 50 mm are 189 of them, 25.4 mm 96.
    EXPECT_EQ(Hex(OfType(recs, EMR_INTERSECTCLIPRECT).at(0).Data.mid(8)), Hex(Rect(0, 0, 5000, 2500)));
    const TRec region = OfType(recs, EMR_EXTSELECTCLIPRGN).back();
    ASSERT_EQ(region.I(4), 2);
    EXPECT_EQ(Hex(region.Data.mid(48, 32)), Hex(Rect(0, 0, 189, 94) + Rect(0, 94, 96, 189)));
    // Bounds: the lines with half the pen either side, in reference pixels.
    const TRec& h = recs.front();
    EXPECT_EQ(h.I(0), 37);    // (1000 - 20) * 96 / 2540 = 37.04
    EXPECT_EQ(h.I(1), 37);
    EXPECT_EQ(h.I(2), 341);   // 9020 * 96 / 2540 = 340.9
    EXPECT_EQ(h.I(3), 152);   // 4020 * 96 / 2540 = 151.9
}

TEST(EmfCanvas, SavedThroughAnAtomicSave)
{
    QTemporaryDir dir;
    TEmfCanvas c(TSize{1000, 1000});
    c.Rectangle(1, 1, 10, 10);
    QString error;
    EXPECT_FALSE(c.SaveToFile(dir.filePath(QStringLiteral("no/folder.emf")), &error));
    EXPECT_FALSE(error.isEmpty());
    const QString file = dir.filePath(QStringLiteral("picture.emf"));
    ASSERT_TRUE(c.SaveToFile(file, &error)) << error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.Finish());
}

// A drawing goes on the clipboard as a metafile with a PNG beside it.
TEST(EmfCanvas, OnTheClipboardWithAPng)
{
    TEmfCanvas c(TSize{2000, 1000});
    c.Rectangle(2, 2, 40, 20);
    const QByteArray emf = c.Finish();
    QImage picture(76, 38, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(3, 3, qRgb(0, 0, 0));
    ASSERT_TRUE(SetClipboardMetafile(emf, picture));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(QStringLiteral("image/x-emf")), emf);
    EXPECT_EQ(QImage::fromData(data->data(QStringLiteral("image/png")), "PNG").convertToFormat(QImage::Format_RGB32),
              picture);
    EXPECT_TRUE(ClipboardHasImage());
    EXPECT_EQ(ClipboardImage().convertToFormat(QImage::Format_RGB32), picture);
}

// emf2svg (libUEMF) reads every record and draws the shapes.
TEST(EmfCanvas, ReadBackByEmf2svg)
{
    const QString tool = FindTool(QStringLiteral("emf2svg-conv"));
    if (tool.isEmpty()) GTEST_SKIP() << "emf2svg-conv is not installed (Debian package emf2svg)";
    QTemporaryDir dir;
    const QString emf = dir.filePath(QStringLiteral("sink.emf")), svgFile = dir.filePath(QStringLiteral("sink.svg"));
    {
        QFile f(emf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(KitchenSink());
    }
    const TToolRun run = RunTool(tool, {QStringLiteral("-i"), emf, QStringLiteral("-o"), svgFile});
    ASSERT_TRUE(run.Ok()) << run.Err.toStdString();
    QFile f(svgFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(svg.contains(QStringLiteral("Tavlo"))) << svg.toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral("#FF0000"), Qt::CaseInsensitive));   // the red rectangle
    EXPECT_TRUE(svg.contains(QStringLiteral("#00FF00"), Qt::CaseInsensitive));   // the green polyline
    EXPECT_TRUE(svg.contains(QStringLiteral("<image"))) << "no picture";
}

// LibreOffice draws the metafile: each shape in its colour at its place.
// It puts the picture, at its frame's size at 96 dots per inch, on a page;
// the black square of the clipped fill marks the picture's top-left corner.
TEST(EmfCanvas, DrawnByLibreOffice)
{
    const QString office = FindTool(QStringLiteral("soffice"));
    if (office.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed (libreoffice-draw-nogui)";
    QTemporaryDir dir;
    const QString emf = dir.filePath(QStringLiteral("sink.emf"));
    {
        QFile f(emf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(KitchenSink());
    }
    // A profile of its own, so that no other office instance interferes.
    const TToolRun run =
        RunTool(office, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("png"),
                         QStringLiteral("--outdir"), dir.path(), emf},
                120000);
    ASSERT_TRUE(run.Ok()) << run.Err.toStdString();
    const QImage page = QImage(dir.filePath(QStringLiteral("sink.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    QPoint origin(-1, -1);
    for (int y = 0; y < page.height() && origin.x() < 0; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) == qRgb(0, 0, 0)) {
                origin = QPoint(x, y);
                break;
            }
    ASSERT_GE(origin.x(), 0) << "nothing black drawn";
    const struct { int X, Y; QRgb Colour; const char* What; } spots[] = {
        {25, 25, qRgb(0, 0, 0), "clipped fill"},      {48, 48, qRgb(0, 0, 0), "clipped fill"},
        {60, 60, qRgb(255, 0, 0), "rectangle"},        {100, 40, qRgb(255, 0, 0), "rectangle"},
        {20, 50, qRgb(0, 0, 0), "rectangle's edge"},   {200, 60, qRgb(0, 0, 255), "ellipse"},
        {55, 40, qRgb(255, 0, 0), "outside the clip"}, {150, 150, qRgb(255, 255, 255), "paper"},
        {330, 72, qRgb(255, 255, 0), "star"},           {80, 145, qRgb(0, 255, 0), "polyline"},
    };
    for (const auto& s : spots) {
        const QRgb c = page.pixel(origin + QPoint(s.X, s.Y));
        EXPECT_LE(std::abs(qRed(c) - qRed(s.Colour)) + std::abs(qGreen(c) - qGreen(s.Colour)) +
                      std::abs(qBlue(c) - qBlue(s.Colour)),
                  60)
            << s.What << " at " << s.X << "," << s.Y << ": " << std::hex << c;
    }
    // The red rectangle is 100 pixels wide less the right edge, its
    // outline 3 pixels wide.
    int red = 0;
    for (int x = 0; x < 200; ++x) red += page.pixel(origin + QPoint(x, 60)) == qRgb(255, 0, 0);
    EXPECT_NEAR(red, 96, 3);
}
