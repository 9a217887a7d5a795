#include "common/TestSupport.h"
#include "platform/BmpFile.h"
#include "platform/Clipboard.h"
#include "platform/JpegCodec.h"
#include "platform/Streams.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

QByteArray LE16(int V) { return Bytes({V & 0xFF, (V >> 8) & 0xFF}); }

// A BMP file image with a 40-byte info header; Extra goes between the
// header and the colour table (bit masks).
QByteArray Bmp(int W, int H, int Bits, std::uint32_t Comp, const QByteArray& Table, const QByteArray& Pixels,
               std::uint32_t SizeImage = 0, std::uint32_t ClrUsed = 0, const QByteArray& Extra = {},
               std::int32_t Ppm = 0)
{
    QByteArray info = LE32(40) + LE32(W) + LE32(H) + LE16(1) + LE16(Bits) + LE32(static_cast<std::int32_t>(Comp)) +
                      LE32(static_cast<std::int32_t>(SizeImage)) + LE32(Ppm) + LE32(Ppm) +
                      LE32(static_cast<std::int32_t>(ClrUsed)) + LE32(0);
    const int off = 14 + 40 + static_cast<int>(Extra.size() + Table.size());
    return QByteArray("BM") + LE32(off + static_cast<int>(Pixels.size())) + LE32(0) + LE32(off) + info + Extra +
           Table + Pixels;
}

QByteArray Quad(int R, int G, int B) { return Bytes({B, G, R, 0}); }

struct TBmpCase {
    const char* Name;
    QByteArray Data;
    int W, H;
    std::vector<std::tuple<int, int, QRgb>> Pixels;   // x, y (top row 0), colour
};

std::vector<TBmpCase> BmpCases()
{
    const QByteArray bw = Quad(0, 0, 0) + Quad(255, 255, 255);
    std::vector<TBmpCase> c;
    // Rows are stored bottom-up unless the height is negative.
    c.push_back({"1 bit", Bmp(3, 2, 1, BI_RGB, bw, Bytes({0xA0, 0, 0, 0, 0x40, 0, 0, 0})), 3, 2,
                 {{0, 1, qRgb(255, 255, 255)}, {1, 1, qRgb(0, 0, 0)}, {2, 1, qRgb(255, 255, 255)}, {1, 0, qRgb(255, 255, 255)}}});
    c.push_back({"4 bit, two colours used", Bmp(2, 1, 4, BI_RGB, Quad(10, 20, 30) + Quad(40, 50, 60), Bytes({0x10, 0, 0, 0}), 0, 2), 2, 1,
                 {{0, 0, qRgb(40, 50, 60)}, {1, 0, qRgb(10, 20, 30)}}});
    c.push_back({"8 bit run-length", Bmp(3, 2, 8, BI_RLE8, bw + Quad(255, 0, 0), Bytes({3, 1, 0, 0, 2, 2, 0, 1}), 8, 3), 3, 2,
                 {{0, 1, qRgb(255, 255, 255)}, {2, 1, qRgb(255, 255, 255)}, {1, 0, qRgb(255, 0, 0)}, {2, 0, qRgb(0, 0, 0)}}});
    c.push_back({"16 bit 5-5-5", Bmp(1, 1, 16, BI_RGB, {}, Bytes({0x00, 0x7C, 0, 0})), 1, 1, {{0, 0, qRgb(255, 0, 0)}}});
    c.push_back({"24 bit", Bmp(2, 1, 24, BI_RGB, {}, Bytes({1, 2, 3, 4, 5, 6, 0, 0})), 2, 1,
                 {{0, 0, qRgb(3, 2, 1)}, {1, 0, qRgb(6, 5, 4)}}});
    c.push_back({"24 bit top-down", Bmp(1, -2, 24, BI_RGB, {}, Bytes({0, 0, 255, 0, 0, 255, 0, 0})), 1, 2,
                 {{0, 0, qRgb(255, 0, 0)}, {0, 1, qRgb(0, 255, 0)}}});
    c.push_back({"32 bit with masks", Bmp(1, 1, 32, BI_BITFIELDS, {}, Bytes({0x11, 0x22, 0x33, 0x44}), 0, 0,
                                          LE32(0x0000FF00) + LE32(0x00FF0000) + LE32(static_cast<std::int32_t>(0xFF000000u))),
                 1, 1, {{0, 0, qRgb(0x22, 0x33, 0x44)}}});
    // The core header of old files: 16-bit sizes and three-byte colours.
    const QByteArray core = LE32(12) + LE16(2) + LE16(1) + LE16(1) + LE16(8);
    QByteArray table;
    for (int i = 0; i < 256; ++i) table += Bytes({i, 0, 255 - i});
    c.push_back({"core header", QByteArray("BM") + LE32(0) + LE32(0) + LE32(14 + 12 + 768) + core + table + Bytes({0, 255, 0, 0}), 2, 1,
                 {{0, 0, qRgb(255, 0, 0)}, {1, 0, qRgb(0, 0, 255)}}});
    return c;
}

} // namespace

TEST(Bmp, DecodesEveryStoredFormAndReadsExactlyItsBytes)
{
    for (const TBmpCase& c : BmpCases()) {
        SCOPED_TRACE(c.Name);
        const TDecodedPicture r = DecodeBmp(c.Data);
        ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
        ASSERT_EQ(r.Image.size(), QSize(c.W, c.H));
        for (const auto& [x, y, rgb] : c.Pixels) EXPECT_EQ(r.Image.pixel(x, y), rgb) << x << "," << y;

        // In a record the image is followed by other data; the reader takes
        // exactly the bytes its headers describe.
        TMemoryStream s(c.Data + QByteArray("next"));
        EXPECT_EQ(ReadBmpImage(s), c.Data);
        EXPECT_EQ(s.Remaining(), 4);
    }
}

namespace {
std::vector<QRgb> Row(const QImage& Img, int Y)
{
    std::vector<QRgb> r;
    for (int x = 0; x < Img.width(); ++x) r.push_back(Img.pixel(x, Y));
    return r;
}
} // namespace

// Run-length rows: encoded runs, literal runs with their word padding,
// deltas, line and picture ends, in 8 and 4 bits; and literal runs that
// claim more bytes than the image holds stop there (the bytes after the
// image are never read as pixels).
TEST(Bmp, RunLengthRowsDecode)
{
    const QRgb k = qRgb(0, 0, 0), w = qRgb(255, 255, 255), r = qRgb(255, 0, 0), g = qRgb(0, 255, 0);
    const QByteArray table = Quad(0, 0, 0) + Quad(255, 255, 255) + Quad(255, 0, 0) + Quad(0, 255, 0);
    // Bottom row: literal 1 2 3 (padded), a run of one 2, end of line; top
    // row: one step right, two 3s, end of picture.
    const QByteArray rle8 = Bytes({0, 3, 1, 2, 3, 0, 1, 2, 0, 0, 0, 2, 1, 0, 2, 3, 0, 1});
    TDecodedPicture p = DecodeBmp(Bmp(4, 2, 8, BI_RLE8, table, rle8, rle8.size(), 4));
    ASSERT_TRUE(p.Ok()) << p.Error.toStdString();
    EXPECT_EQ(Row(p.Image, 1), (std::vector<QRgb>{w, r, g, r}));
    EXPECT_EQ(Row(p.Image, 0), (std::vector<QRgb>{k, g, g, k}));
    // Four bits: a literal of five nibbles (three bytes and a pad byte),
    // then a run of alternating 2 and 3.
    const QByteArray rle4 = Bytes({0, 5, 0x12, 0x30, 0x10, 0, 0, 0, 4, 0x23, 0, 1});
    p = DecodeBmp(Bmp(5, 2, 4, BI_RLE4, table, rle4, rle4.size(), 4));
    ASSERT_TRUE(p.Ok()) << p.Error.toStdString();
    EXPECT_EQ(Row(p.Image, 1), (std::vector<QRgb>{w, r, g, k, w}));
    EXPECT_EQ(Row(p.Image, 0), (std::vector<QRgb>{r, g, r, g, k}));
    // Literals cut short by the stated image size: what follows the image
    // (white indices here) stays out of the picture.
    const struct { int Bits; std::uint32_t Comp; QByteArray Data; } cut[] = {
        {8, BI_RLE8, Bytes({0, 4, 1, 1, 1, 1})},
        {4, BI_RLE4, Bytes({0, 4, 0x11, 0x11})},
    };
    for (const auto& c : cut) {
        p = DecodeBmp(Bmp(4, 1, c.Bits, c.Comp, table, c.Data, 3, 4));
        ASSERT_TRUE(p.Ok()) << c.Bits;
        EXPECT_EQ(Row(p.Image, 0), (std::vector<QRgb>{k, k, k, k})) << c.Bits;
    }
}

TEST(Bmp, DamagedHeadersEndTheStreamCleanly)
{
    const QByteArray good = Bmp(2, 2, 24, BI_RGB, {}, QByteArray(16, '\0'));
    struct {
        const char* Name;
        QByteArray Data;
    } cases[] = {
        {"not BM", QByteArray("XM") + good.mid(2)},
        {"unknown header size", good.left(14) + LE32(8) + good.mid(18)},
        {"header beyond the end", good.left(14) + LE32(100000) + good.mid(18)},
        {"image size beyond the end", Bmp(2, 2, 24, BI_RGB, {}, QByteArray(16, '\0'), 1000000)},
        {"rows beyond the end", Bmp(2, 3, 24, BI_RGB, {}, QByteArray(16, '\0'))},
        {"palette beyond the end", Bmp(1, 1, 8, BI_RGB, {}, Bytes({0, 0, 0, 0}), 0, 0x7FFFFFFF)},
        {"negative width", Bmp(-2, 2, 24, BI_RGB, {}, QByteArray(16, '\0'))},
        {"cut inside the file header", good.left(10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryStream s(c.Data);
        EXPECT_THROW(ReadBmpImage(s), EReadError);
    }
}

TEST(Bmp, ImagesThatDisagreeWithTheirHeadersDoNotDecode)
{
    // The headers frame the image, but its content cannot be shown.
    const TDecodedPicture cut = DecodeBmp(Bmp(2, 2, 24, BI_RGB, {}, QByteArray(8, '\0'), 8));
    EXPECT_EQ(cut.Status, TPictureStatus::Damaged);
    EXPECT_TRUE(cut.Image.isNull());
    EXPECT_EQ(DecodeBmp(Bmp(2, 2, 7, BI_RGB, {}, QByteArray(8, '\0'), 8)).Status, TPictureStatus::Damaged);
    EXPECT_EQ(DecodeBmp(Bmp(2, 2, 24, BI_JPEG, {}, QByteArray(8, '\0'), 8)).Status, TPictureStatus::Unsupported);
    // A huge picture in a few bytes is refused before any pixel exists.
    const TDecodedPicture big = DecodeBmp(Bmp(40000, 40000, 24, BI_RGB, {}, QByteArray(8, '\0'), 8));
    EXPECT_EQ(big.Status, TPictureStatus::TooLarge);
    EXPECT_EQ(big.Width, 40000);
    EXPECT_EQ(big.Height, 40000);
}

TEST(Bmp, WritesTwentyFourBitImagesByteForByte)
{
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 0, 255));
    const QByteArray expected = QByteArray("BM") + LE32(62) + LE32(0) + LE32(54) + LE32(40) + LE32(2) + LE32(1) +
                                LE16(1) + LE16(24) + LE32(0) + LE32(8) + LE32(3780) + LE32(3780) + LE32(0) + LE32(0) +
                                Bytes({0, 0, 255, 255, 0, 0, 0, 0});
    EXPECT_EQ(Hex(EncodeBmp(img, 3780, 3780)), Hex(expected));
    // Transparent parts become white; a null image is a valid empty one.
    QImage clear(1, 1, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    EXPECT_EQ(DecodeBmp(EncodeBmp(clear)).Image.pixel(0, 0), qRgb(255, 255, 255));
    const QByteArray empty = EncodeBmp(QImage());
    TMemoryStream s(empty);
    EXPECT_EQ(ReadBmpImage(s).size(), 54);
}

TEST(Bmp, FilesAreStoredWithoutGapsOrTrailingBytes)
{
    // A file whose rows start four bytes after its colour table and that
    // ends with two stray bytes.
    const QByteArray table = Quad(0, 0, 0) + Quad(255, 0, 0);
    QByteArray file = Bmp(2, 1, 8, BI_RGB, table, QByteArray("gap!") + Bytes({1, 0, 0, 0}) + QByteArray("zz"), 0, 2);
    file.replace(10, 4, LE32(14 + 40 + 8 + 4));
    const TDecodedPicture r = DecodeBmp(file, true);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.Image.pixel(0, 0), qRgb(255, 0, 0));

    const QByteArray stored = StoredBmpFromFile(file, r.Image);
    const QByteArray expected = QByteArray("BM") + LE32(66) + LE32(0) + LE32(62) + file.mid(14, 40) + table +
                                Bytes({1, 0, 0, 0});
    EXPECT_EQ(Hex(stored), Hex(expected));
    EXPECT_EQ(DecodeBmp(stored).Image, r.Image);
    // Compressed rows of unstated size are written anew as 24 bits.
    const QByteArray rle = Bmp(3, 2, 8, BI_RLE8, table, Bytes({3, 1, 0, 0, 3, 0, 0, 1}), 0, 2);
    const TDecodedPicture rr = DecodeBmp(rle, true);
    ASSERT_TRUE(rr.Ok());
    const QByteArray again = StoredBmpFromFile(rle, rr.Image);
    EXPECT_EQ(again.mid(28, 2), LE16(24));
    EXPECT_EQ(DecodeBmp(again).Image, rr.Image);
}

TEST(Jpeg, EncodesAndDecodesAtFullQuality)
{
    QImage img(300, 150, QImage::Format_RGB32);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x) img.setPixel(x, y, qRgb(x % 256, y, 128));
    const QByteArray data = EncodeJpeg(img, 100);
    ASSERT_GT(data.size(), 100);
    EXPECT_EQ(static_cast<unsigned char>(data[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(data[1]), 0xD8);
    const TDecodedPicture r = DecodeJpeg(data);
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    ASSERT_EQ(r.Image.size(), QSize(300, 150));
    const QRgb p = r.Image.pixel(100, 50);
    EXPECT_NEAR(qRed(p), 100, 4);
    EXPECT_NEAR(qGreen(p), 50, 4);
    EXPECT_NEAR(qBlue(p), 128, 4);
    EXPECT_EQ(qAlpha(p), 255);
}

TEST(Jpeg, GreyscaleDataDecodesToGrey)
{
    QImage grey(8, 8, QImage::Format_Grayscale8);
    grey.fill(200);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!grey.save(&buffer, "JPG", 100)) GTEST_SKIP() << "no JPEG writer to make a greyscale file";
    const TDecodedPicture r = DecodeJpeg(buffer.data());
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    EXPECT_NEAR(qRed(r.Image.pixel(3, 3)), 200, 2);
    EXPECT_EQ(qRed(r.Image.pixel(3, 3)), qBlue(r.Image.pixel(3, 3)));
}

TEST(Jpeg, DamagedDataIsAnErrorNotTheEndOfTheProcess)
{
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QByteArray good = EncodeJpeg(img, 100);
    for (const QByteArray& bad : {QByteArray("not a jpeg at all"), good.left(20), QByteArray()}) {
        const TDecodedPicture r = DecodeJpeg(bad);
        EXPECT_EQ(r.Status, TPictureStatus::Damaged);
        EXPECT_TRUE(r.Image.isNull());
    }
    // Dimensions beyond the limits are refused from the frame header, before
    // any pixel is decoded.
    QByteArray big = good;
    const qsizetype sof = big.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    big.replace(sof + 5, 4, Bytes({0x9C, 0x40, 0x9C, 0x40}));   // 40000 x 40000
    const TDecodedPicture r = DecodeJpeg(big);
    EXPECT_EQ(r.Status, TPictureStatus::TooLarge);
    EXPECT_EQ(r.Width, 40000);
    EXPECT_EQ(r.Height, 40000);
}

TEST(Clipboard, OffersThePictureThatWasCopied)
{
    QImage img(5, 4, QImage::Format_RGB32);
    img.fill(Qt::green);
    QGuiApplication::clipboard()->setImage(img);
    EXPECT_TRUE(ClipboardHasImage());
    EXPECT_EQ(ClipboardImage().size(), QSize(5, 4));
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    EXPECT_FALSE(ClipboardHasImage());
    EXPECT_TRUE(ClipboardImage().isNull());
}
