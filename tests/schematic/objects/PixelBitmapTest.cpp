/*
 * Checks how picture elements get their image, store it and show it. Helpers build small BMP and
 * JPEG files in memory; the tests pass them in through a file, a pipe, the clipboard or a record
 * stream and then compare corners, stored bytes, pixels and recorded draw calls. World units are
 * tenths of a millimetre, so an inch is 254 of them. Records are read under the global file
 * version, which the base fixture sets to 62 before each test and one test here lowers to 59.
 */
#include "LineTestSupport.h"
#include "common/FileProbes.h"
#include "platform/BmpFile.h"
#include "platform/Colors.h"
#include "platform/JpegCodec.h"
#include "platform/Messages.h"
#include "platform/Numerics.h"
#include "platform/Picture.h"
#include "schematic/objects/PixelBitmap.h"
#include "schematic/objects/Polyline.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace lt;

namespace {

QByteArray LE16(int V) { return Bytes({V & 0xFF, (V >> 8) & 0xFF}); }

// A 24-bit BMP file of W x H grey pixels at the given pixels per metre
// (vertically PpmY when given).
QByteArray BmpFile(int W, int H, std::int32_t Ppm, std::uint32_t SizeImage = 0, int Rows = -1, std::int32_t PpmY = -1)
{
    // BMP rows are padded to a multiple of four bytes: W = 3 needs 72 bits, and (72 + 31) / 32 * 4
    // gives 12 bytes for its 9 bytes of colour.
    const int rowBytes = (W * 24 + 31) / 32 * 4;
    // Rows sets how many rows are really written while the header goes on naming H, so a caller
    // can make a file whose rows are cut short or absent.
    const QByteArray pixels(rowBytes * (Rows < 0 ? H : Rows), '\x80');
    // The pixels start at 54: 14 bytes of file header and 40 of picture header. The bit count sits
    // at offset 28, which the damaged-depth case further down overwrites, so the order and widths
    // here must stay.
    return QByteArray("BM") + LE32(54 + static_cast<int>(pixels.size())) + LE32(0) + LE32(54) + LE32(40) + LE32(W) +
           LE32(H) + LE16(1) + LE16(24) + LE32(0) + LE32(static_cast<std::int32_t>(SizeImage)) + LE32(Ppm) +
           LE32(PpmY < 0 ? Ppm : PpmY) + LE32(0) + LE32(0) + pixels;
}

QByteArray JpegFile(int W, int H)
{
    QImage img(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) img.setPixel(x, y, qRgb(x % 256, y % 256, 60));
    return EncodeJpeg(img, 90);
}

// EXPECT is used because ASSERT cannot leave a function that returns a value; after a failed open
// the path is still returned. The file closes on return, so its bytes are written out before the
// caller reads them.
QString WriteFile(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Data)
{
    const QString path = Dir.filePath(Name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Data);
    return path;
}

// Gives the 32 bytes that four corners take in a record. They come from the element itself, so
// comparisons built on this check the layout and not the position.
QByteArray CornerBytes(const TPixelBitmap& B)
{
    QByteArray out;
    for (const TFloatPoint& c : B.Corners) out += PointBytes(c.X, c.Y);
    return out;
}

// Corners run top left, top right, bottom right, bottom left. The tests compare them one by one,
// so the same rectangle begun at another corner would not match.
std::array<TFloatPoint, 4> Rect(float X1, float Y1, float X2, float Y2)
{
    return {TFloatPoint(X1, Y1), TFloatPoint(X2, Y1), TFloatPoint(X2, Y2), TFloatPoint(X1, Y2)};
}

} // namespace

// The test framework builds a new fixture object for each test, so the folder starts empty and the
// list of shown messages starts at zero.
class PictureTest : public LineElementTest {
protected:
    QTemporaryDir Dir;
    TScriptedMessages Messages;
};

TEST_F(PictureTest, JpegFilesArePlacedAtOneHundredDotsPerInch)
{
    // 300 / 100 * 254 = 762 and 150 / 100 * 254 = 381 world units; any
    // extension but .BMP is read as JPEG.
    const QByteArray jpeg = JpegFile(300, 150);
    for (const char* name : {"photo.jpg", "photo.JPEG", "photo.bmp.xyz"}) {
        SCOPED_TRACE(name);
        TPixelBitmap b;
        ASSERT_TRUE(b.LoadFromFile(WriteFile(Dir, name, jpeg), TFloatPoint(100, 100)));
        EXPECT_EQ(b.Corners, Rect(100, 100, 862, 481));
        EXPECT_EQ(b.IsJpeg, 1);
        // The file's own bytes are kept beside the decoded image; saving relies on them.
        EXPECT_EQ(b.JpegData, jpeg);
        EXPECT_EQ(b.Bitmap.size(), QSize(300, 150));
    }
    EXPECT_TRUE(Messages.Shown().empty());
}

TEST_F(PictureTest, BmpFilesAreSizedByTheirResolution)
{
    // Dots per inch are pixels per metre times 0.0254, rounded: 3780 gives 96.01 and so 96, 11811
    // gives 299.9994 and so 300. The width in world units is then 96 / Dpi * 254, which for 300 is
    // 81.28.
    struct {
        const char* Name;
        std::int32_t Ppm;
        int Dpi;
        float Width;
    } cases[] = {
        {"a.bmp", 3780, 96, 254},             // 96 dots per inch: 96 pixels are 25.4 mm
        {"b.Bmp", 0, 72, 96.0f / 72 * 254},   // no resolution: 72 dots per inch
        {"c.BMP", 39, 72, 96.0f / 72 * 254},  // 0.99 rounds to 1, below 2
        {"d.bMp", 11811, 300, 81.28f},        // 300 dots per inch
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        const QString path = WriteFile(Dir, k.Name, BmpFile(96, 10, k.Ppm));
        TPoint dpi;
        TPixelBitmap::ReadBmpResolution(path, dpi);
        EXPECT_EQ(dpi, TPoint(k.Dpi, k.Dpi));
        TPixelBitmap b;
        ASSERT_TRUE(b.LoadFromFile(path, TFloatPoint(0, 0)));
        EXPECT_EQ(b.IsJpeg, 0);
        EXPECT_NEAR(b.Corners[1].X - b.Corners[0].X, k.Width, 1e-3);
        EXPECT_EQ(b.Bitmap.size(), QSize(96, 10));
    }
    // Each axis by its own resolution: 96 dots per inch across, 192 down.
    const QString path = WriteFile(Dir, "e.bmp", BmpFile(96, 96, 3780, 0, -1, 7559));
    TPoint dpi;
    TPixelBitmap::ReadBmpResolution(path, dpi);
    // 7559 * 0.0254 is 191.9986, rounded to 192, so 96 rows come out 96 / 192 * 254 = 127 units
    // high.
    EXPECT_EQ(dpi, TPoint(96, 192));
    TPixelBitmap b;
    ASSERT_TRUE(b.LoadFromFile(path, TFloatPoint(10, 20)));
    EXPECT_NEAR(b.Corners[2].X - b.Corners[0].X, 254, 1e-3);
    EXPECT_NEAR(b.Corners[2].Y - b.Corners[0].Y, 127, 1e-3);
}

TEST_F(PictureTest, JpegBytesSurviveSaveLoadSaveUnchanged)
{
    const QByteArray jpeg = JpegFile(40, 30);
    TPixelBitmap b;
    ASSERT_TRUE(b.LoadFromFile(WriteFile(Dir, "p.jpg", jpeg), TFloatPoint(10, 20)));
    b.LineColor = clRed;
    TMemoryStream first;
    b.SaveToStream(first);
    // The record is the 23-byte common part, the corners, a byte of 1 for JPEG, the length and the
    // data.
    EXPECT_EQ(Hex(first.Data()), Hex(CommonPart(0, 1, 2, clRed) + CornerBytes(b) + Bytes({1}) +
                                     LE32(static_cast<std::int32_t>(jpeg.size())) + jpeg));

    first.SetPosition(0);
    TPixelBitmap r;
    r.LoadFromStream(first);
    EXPECT_EQ(first.Remaining(), 0);
    EXPECT_EQ(r.JpegData, jpeg);
    EXPECT_EQ(r.Bitmap.size(), QSize(40, 30));
    TMemoryStream second;
    r.SaveToStream(second);
    // JPEG loses detail on each encoding, so equal bytes show that the second save wrote the
    // stored data instead of encoding the image again.
    EXPECT_EQ(second.Data(), first.Data());
}

TEST_F(PictureTest, BmpRecordsHoldTheFileImageWithoutGaps)
{
    // A file with two stray bytes after its rows is stored without them.
    const QByteArray file = BmpFile(3, 2, 3780) + QByteArray("zz");
    TPixelBitmap b;
    ASSERT_TRUE(b.LoadFromFile(WriteFile(Dir, "p.bmp", file), TFloatPoint(0, 0)));
    const QByteArray image = BmpFile(3, 2, 3780);
    TMemoryStream s;
    b.SaveToStream(s);
    EXPECT_EQ(Hex(s.Data()), Hex(CommonPart() + CornerBytes(b) + Bytes({0}) + image));

    // A BMP in a record has no length in front of it, so the reader must find its end from the BMP
    // headers. The four extra bytes show that it stops there.
    s.Write("next", 4);
    s.SetPosition(0);
    TPixelBitmap r;
    r.LoadFromStream(s);
    EXPECT_EQ(s.Remaining(), 4);
    EXPECT_EQ(r.Bitmap, b.Bitmap);
    EXPECT_EQ(r.Corners, b.Corners);

    // Before version 60: a rectangle (rounded) and a BMP, never JPEG.
    SchematicFileVersion = 59;
    // Two points stand for the rectangle, and no kind byte precedes the image. Halves go to the
    // even neighbour: 1.5 and 2.5 both become 2, while 30.4 becomes 30 and 20.6 becomes 21.
    TMemoryStream old(CommonPart() + PointBytes(1.5f, 2.5f) + PointBytes(30.4f, 20.6f) + image);
    TPixelBitmap o;
    o.LoadFromStream(old);
    EXPECT_EQ(old.Remaining(), 0);
    EXPECT_EQ(o.Corners, Rect(2, 2, 30, 21));
    EXPECT_EQ(o.IsJpeg, 0);
    EXPECT_EQ(o.Bitmap.size(), QSize(3, 2));
}

TEST_F(PictureTest, DamagedPicturesInRecordsKeepTheirBytesAndReadingGoesOn)
{
    // A sound polyline follows each damaged picture; it reads back correctly only if the picture's
    // reader consumed exactly its own bytes.
    TPolyline next;
    next.Points.Add(TFloatPoint(1, 2));
    next.Points.Add(TFloatPoint(3, 4));
    TMemoryStream tail;
    next.SaveToStream(tail);
    const QByteArray corners = PointBytes(0, 0) + PointBytes(10, 0) + PointBytes(10, 5) + PointBytes(0, 5);
    // In these cases the size of the data can still be told although the image cannot be shown.
    // The cut BMP names 4 rows but states an image size of 12, one row of 4 * 24 bits, and that
    // stated size decides how far to read.
    struct {
        const char* Name;
        QByteArray Picture;
    } cases[] = {
        {"JPEG that does not decode", Bytes({1}) + LE32(10) + QByteArray("garbage!!!")},
        {"empty JPEG", Bytes({1}) + LE32(0)},
        {"BMP whose rows are cut short", Bytes({0}) + BmpFile(4, 4, 0, 12, 1)},
        // 20 bits per pixel: rows of 12 bytes as at 24, but no such format.
        {"BMP of unknown depth", Bytes({0}) + BmpFile(4, 1, 0).replace(28, 2, LE16(20))},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        const QByteArray record = CommonPart() + corners + k.Picture;
        TMemoryStream s(record + tail.Data());
        TPixelBitmap b;
        b.LoadFromStream(s);
        EXPECT_TRUE(b.Bitmap.isNull());
        TPolyline after;
        after.LoadFromStream(s);
        EXPECT_EQ(s.Remaining(), 0);
        EXPECT_EQ(after.Points.Values(), next.Points.Values());
        // Nothing of the picture is lost by saving the document again.
        TMemoryStream w;
        b.SaveToStream(w);
        EXPECT_EQ(Hex(w.Data()), Hex(record));
        // It shows as a hatched placeholder.
        TRecordingCanvas c;
        b.Draw(c);
        const auto fills = c.CallsOf(TDrawOp::Polygon);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].Brush.Style, bsBDiagonal);
    }
}

TEST_F(PictureTest, DamagedPictureSizesEndTheStream)
{
    const QByteArray head = CommonPart() + QByteArray(32, '\0');
    // Here the size itself cannot be met, so the start of the next element is unknown and reading
    // must stop: a negative length, 9 bytes announced where 8 follow, a huge length with nothing
    // behind it, a wrong BMP signature, and a BMP of 30054 bytes cut to 200.
    for (const QByteArray& picture : {Bytes({1}) + LE32(-1) + QByteArray(8, 'x'), Bytes({1}) + LE32(9) + QByteArray(8, 'x'),
                                      Bytes({1}) + LE32(0x7FFFFFFF), Bytes({0}) + QByteArray("BX") + QByteArray(60, '\0'),
                                      Bytes({0}) + BmpFile(100, 100, 0).left(200)}) {
        TMemoryStream s(head + picture);
        TPixelBitmap b;
        EXPECT_THROW(b.LoadFromStream(s), EReadError);
    }
}

TEST_F(PictureTest, LoadFailuresAreReportedInTheUsersLanguage)
{
    const QString bad = WriteFile(Dir, "bad.jpg", QByteArray("this is no picture"));
    TPixelBitmap b;
    ASSERT_TRUE(b.LoadFromFile(WriteFile(Dir, "good.jpg", JpegFile(20, 10)), TFloatPoint(5, 5)));
    const auto corners = b.Corners;
    // The big picture is written with no rows, only 54 bytes of headers, so its refusal has to
    // come from the stated dimensions. The last case reads the file that the case before it wrote;
    // keep their order. Language 2 gets the English text.
    struct {
        int Language;
        QString Name;
        const char* Text;
    } cases[] = {
        {0, bad, "Die Bitmap kann nicht eingelesen werden."},
        {1, bad, "Error while loading the bitmap."},
        {2, bad, "Error while loading the bitmap."},
        {1, Dir.filePath("missing.bmp"), "Error while loading the bitmap."},
        {0, WriteFile(Dir, "big.bmp", BmpFile(40000, 40000, 0, 16, 0)),
         "Die Bitmap kann nicht eingelesen werden.\nDas Bild ist mit 40000 x 40000 Punkten zu groß."},
        {1, Dir.filePath("big.bmp"), "Error while loading the bitmap.\nThe picture is too large (40000 x 40000 pixels)."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Text);
        Language = static_cast<Byte>(k.Language);
        // Messages pile up over the loop, so each round checks for exactly one more than before.
        const size_t before = Messages.Shown().size();
        EXPECT_FALSE(b.LoadFromFile(k.Name, TFloatPoint(500, 500)));
        ASSERT_EQ(Messages.Shown().size(), before + 1);
        const TMessageRequest& m = Messages.Shown().back();
        EXPECT_EQ(m.Text.toStdString(), k.Text);
        EXPECT_EQ(m.Title, QStringLiteral("Tavlo"));
        EXPECT_EQ(m.Type, mtInformation);
        EXPECT_EQ(m.Buttons, mbOK);
        // The element keeps its picture and place.
        EXPECT_EQ(b.Corners, corners);
        EXPECT_EQ(b.Bitmap.size(), QSize(20, 10));
    }
}

// A device without end or a pipe named as a picture is read no further
// than the picture limit and refused with the reason; the program goes on
// and the element keeps its picture.
TEST_F(PictureTest, EndlessAndPipedFilesAreReadNoFurtherThanTheLimit)
{
    Language = 1;
    TPixelBitmap b;
    ASSERT_TRUE(b.LoadFromFile(WriteFile(Dir, "good.jpg", JpegFile(20, 10)), TFloatPoint(5, 5)));
    const auto corners = b.Corners;
    const QString pipe = Dir.filePath("pipe.bmp");
    // The writer gives up well past the limit, so a reader without one
    // still ends.
    TPipeFeed feed(pipe, BmpFile(4, 4, 3780), MaxPictureFileBytes + (8 << 20));
    ASSERT_TRUE(feed.Made());
    // The two names take different ways in: the pipe ends in .bmp, the device does not and is read
    // as JPEG. The limit must hold on both.
    for (const QString& name : {QStringLiteral("/dev/zero"), pipe}) {
        SCOPED_TRACE(name.toStdString());
        const size_t shown = Messages.Shown().size();
        const qint64 before = BytesReadSoFar();
        EXPECT_FALSE(b.LoadFromFile(name, TFloatPoint(500, 500)));
        // One byte past the limit is enough to tell a file of just that size from a larger one;
        // the 4096 is slack. The count is cumulative, hence the difference.
        EXPECT_LE(BytesReadSoFar() - before, MaxPictureFileBytes + 1 + 4096);
        ASSERT_EQ(Messages.Shown().size(), shown + 1);
        EXPECT_EQ(Messages.Shown().back().Text, QStringLiteral("Error while loading the bitmap.\nThe file is too large."));
        EXPECT_EQ(b.Corners, corners);
        EXPECT_EQ(b.Bitmap.size(), QSize(20, 10));
    }
    feed.Finish();

    // A picture that comes through a pipe is read once: its resolution
    // comes from the same bytes (the pipe has no more to give).
    const QString small = Dir.filePath("small.bmp");
    TPipeFeed bmp(small, BmpFile(96, 10, 3780), BmpFile(96, 10, 3780).size());
    ASSERT_TRUE(bmp.Made());
    ASSERT_TRUE(b.LoadFromFile(small, TFloatPoint(0, 0)));
    // 254 proves the resolution was found: without one, 72 dots per inch would give 338.67.
    EXPECT_NEAR(b.Corners[1].X - b.Corners[0].X, 254, 1e-3);
    EXPECT_EQ(b.Bitmap.size(), QSize(96, 10));
}

TEST_F(PictureTest, PastedPicturesTakeOneWorldUnitPerPixel)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(qRgb(10, 200, 30));
    QGuiApplication::clipboard()->setImage(img);
    TPixelBitmap b;
    ASSERT_TRUE(b.PasteFromClipboard());
    EXPECT_EQ(b.Corners, Rect(0, 0, 40, 30));
    EXPECT_EQ(b.IsJpeg, 0);
    EXPECT_EQ(b.Bitmap.pixel(5, 5), qRgb(10, 200, 30));
    // A pasted picture has no file behind it, so BMP data is made from the image; it must decode
    // to the same pixels.
    EXPECT_EQ(DecodeBmp(b.BmpData).Image, b.Bitmap);

    QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
    Language = 1;
    EXPECT_FALSE(b.PasteFromClipboard());
    // One message in all: the successful paste before showed none.
    ASSERT_EQ(Messages.Shown().size(), 1u);
    EXPECT_EQ(Messages.Shown()[0].Text, QStringLiteral("Error while loading the bitmap."));
    EXPECT_EQ(b.Corners, Rect(0, 0, 40, 30));
}

TEST_F(PictureTest, UprightPicturesAreStretchedOthersMappedOntoTheirParallelogram)
{
    TPixelBitmap b;
    b.Bitmap = QImage(4, 2, QImage::Format_RGB32);
    b.Bitmap.fill(Qt::red);
    b.SetRect(TFloatRect(10, 20, 50, 40));
    int notified = 0;
    b.OnAfterDraw = [&](TElement* Sender) {
        EXPECT_EQ(Sender, nullptr);
        ++notified;
    };
    // Returns the points of the single image call: two mean a stretch between opposite corners,
    // three a parallelogram given by the images of top left, top right and bottom left.
    auto draw = [&]() {
        TRecordingCanvas c;
        b.Draw(c);
        const auto img = c.CallsOf(TDrawOp::DrawImage);
        EXPECT_EQ(img.size(), 1u);
        return img.empty() ? std::vector<TPoint>{} : img[0].Points;
    };
    EXPECT_EQ(draw(), (std::vector<TPoint>{{10, 20}, {50, 40}}));
    EXPECT_EQ(notified, 1);
    // Each change is undone before the next, so every expectation starts from the upright
    // rectangle. The half turn about (30, 30) takes (10, 20) to (50, 40).
    b.Rotate(TFloatPoint(30, 30), Pi);   // 180 degrees: still a stretch
    EXPECT_EQ(draw(), (std::vector<TPoint>{{50, 40}, {10, 20}}));
    b.Rotate(TFloatPoint(30, 30), Pi);
    b.MirrorH(TFloatPoint(30, 30));       // mirrored: stretched right to left
    EXPECT_EQ(draw(), (std::vector<TPoint>{{50, 20}, {10, 40}}));
    b.MirrorH(TFloatPoint(30, 30));
    // The quarter turn takes (10, 20) to (40, 10), (50, 20) to (40, 50) and (10, 40) to (20, 10).
    b.Rotate(TFloatPoint(30, 30), Pi / 2);   // a quarter turn: parallelogram
    EXPECT_EQ(draw(), (std::vector<TPoint>{{40, 10}, {40, 50}, {20, 10}}));
    b.Rotate(TFloatPoint(30, 30), -Pi / 2);
    b.Shear(TFloatPoint(30, 30), 0.5, 0);    // sheared: parallelogram
    EXPECT_EQ(draw().size(), 3u);
}

TEST_F(PictureTest, SelectionAndRubberBandOutlines)
{
    TPixelBitmap b;
    b.Bitmap = QImage(4, 2, QImage::Format_RGB32);
    b.SetRect(TFloatRect(10, 20, 50, 40));
    const std::vector<TPoint> outline = {{10, 20}, {50, 20}, {50, 40}, {10, 40}, {10, 20}};
    b.Selected = 1;
    TRecordingCanvas c;
    b.Draw(c);
    auto lines = c.CallsOf(TDrawOp::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Points, outline);
    EXPECT_EQ(lines[0].Pen.Width, 2);
    EXPECT_EQ(lines[0].Pen.Color, SelectionColor);

    c.Clear();
    // In this pen mode, in which drawing twice restores the background, the element draws its
    // outline alone and leaves the image out, selected or not.
    c.Pen.Mode = pmNotXor;
    b.Draw(c);
    EXPECT_TRUE(c.CallsOf(TDrawOp::DrawImage).empty());
    lines = c.CallsOf(TDrawOp::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Points, outline);
    EXPECT_EQ(lines[0].Pen.Style, psDot);
}

TEST_F(PictureTest, RegionIsThePictureArea)
{
    TPixelBitmap b;
    // No image is set: hits and bounds come from the corners alone. The right and bottom edges are
    // outside, so 49 hits and 50 misses.
    b.SetRect(TFloatRect(10, 20, 50, 40));
    TRecordingCanvas c;
    EXPECT_TRUE(b.HitTest(c, 10, 20));
    EXPECT_TRUE(b.HitTest(c, 49, 39));
    EXPECT_FALSE(b.HitTest(c, 50, 30));   // no tolerance
    TFloatRect r;
    b.GetBounds(c, r);
    EXPECT_EQ(r, TFloatRect(10, 20, 50, 40));
    TRect d;
    b.GetDeviceRect(c, d);
    EXPECT_EQ(d, TRect(-11, -1, 71, 61));   // grown by the wide tolerance, 21
}
