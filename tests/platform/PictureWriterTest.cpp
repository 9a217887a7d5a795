/*
 * Checks picture writing on three levels. Headers and small images are compared byte for byte by
 * running a writer into memory through Written. Saved files are then read back by independent
 * decoders, Pillow and djpeg, and compared with the source exactly or within a tolerance. Finally,
 * size limits and failed writes are checked for their status and for what they leave on disk.
 * Checks that need an external tool are skipped when it is not installed.
 */
#include "common/ExternalTools.h"
#include "common/TestSupport.h"
#include "platform/PictureWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Low byte first: 300 gives 0x2C, 0x01.
QByteArray LE16(int V) { return Bytes({V & 0xFF, (V >> 8) & 0xFF}); }

// Runs a writer against a memory buffer and returns what it wrote. A failed write is recorded
// without ending the test, so the caller still gets the bytes written so far. Result is optional.
template <typename F>
QByteArray Written(F&& Write, TWriteResult* Result = nullptr)
{
    // Declared before the buffer that points at it, so it outlives the buffer.
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    const TWriteResult r = Write(b);
    if (Result) *Result = r;
    EXPECT_TRUE(r.Ok()) << r.Error.toStdString();
    return out;
}

// Table and Pixels are sizes in bytes, not counts of entries or pixels; Colours is the count of
// entries. For the 9 x 2 monochrome image, 8 bytes of table and 8 of rows give an offset of 62 and
// a file size of 70.
QByteArray BmpHeaders(int W, int H, int Bits, int Table, int Pixels, int Ppm, int Colours)
{
    const int off = 54 + Table;
    return QByteArray("BM") + LE32(off + Pixels) + LE32(0) + LE32(off) + LE32(40) + LE32(W) + LE32(H) + LE16(1) +
           LE16(Bits) + LE32(0) + LE32(Pixels) + LE32(Ppm) + LE32(Ppm) + LE32(Colours) + LE32(0);
}

// A file that cannot be opened reads as empty, so comparing with non-empty contents also proves
// that the file exists.
QByteArray ReadAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A picture with a few exact colours: pure white and black, primaries,
// and odd values that a five-bit quantizer would move.
QImage FewColours()
{
    // The odd width exercises row padding: 37 colour pixels take 111 bytes padded to 112, and 37
    // one-bit pixels take 5 bytes padded to 8.
    QImage img(37, 21, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 255, 255), qRgb(0, 0, 0),   qRgb(255, 0, 0),    qRgb(0, 255, 0),
                            qRgb(0, 0, 255),     qRgb(1, 2, 3),   qRgb(254, 253, 252), qRgb(127, 128, 129)};
    // Blocks of 5 x 3 pixels; x / 5 runs from 0 to 7, so the first row already holds all eight
    // colours.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, colours[(x / 5 + y / 3) % 8]);
    return img;
}

// More than 256 colours: a smooth two-way gradient.
QImage Gradient()
{
    QImage img(64, 48, QImage::Format_RGB32);
    // The largest x and y give 252, 235 and 129, so no channel leaves 0 to 255. Red and green
    // together differ for each pixel, which makes 3072 colours.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 4, y * 5, 255 - x * 2));
    return img;
}

// Average error per colour channel, alpha ignored. A must not be empty, and B must be at least as
// large as A.
double MeanDifference(const QImage& A, const QImage& B)
{
    double sum = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    return sum / (3.0 * A.width() * A.height());
}

// Largest error in a single channel, which shows a local fault that the mean would spread thin. B
// must cover A here too.
int MaxDifference(const QImage& A, const QImage& B)
{
    int worst = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    return worst;
}

} // namespace

TEST(PictureWriter, ResolutionAsPixelsPerMetre)
{
    // Dots per inch divided by 0.0254, rounded to nearest: 150 gives 5905.51, so 5906, while 20
    // gives 787.40, so 787.
    const struct { int Dpi, Ppm; } cases[] = {{150, 5906}, {300, 11811}, {600, 23622}, {96, 3780}, {20, 787}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(DpiToPelsPerMeter(c.Dpi), c.Ppm) << c.Dpi;
}

TEST(PictureWriter, ColourBmpBytes)
{
    QImage img(2, 2, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgb(10, 20, 30));
    // The colour under the zero alpha is black, so a writer that ignored alpha would store zeros
    // here instead of 255s.
    img.setPixel(1, 0, qRgba(0, 0, 0, 0));   // transparent: white
    img.setPixel(0, 1, qRgb(255, 0, 0));
    img.setPixel(1, 1, qRgb(0, 0, 255));
    // Different resolutions for the two axes reveal a swap in the header.
    const QByteArray bmp = Written([&](QIODevice& d) { return WriteBmp(d, img, 150, 300); });
    // Rows bottom-up, blue green red, each padded to four bytes.
    const QByteArray expected = QByteArray("BM") + LE32(54 + 16) + LE32(0) + LE32(54) + LE32(40) + LE32(2) + LE32(2) +
                                LE16(1) + LE16(24) + LE32(0) + LE32(16) + LE32(5906) + LE32(11811) + LE32(0) +
                                LE32(0) + Bytes({0, 0, 255, 255, 0, 0, 0, 0}) +
                                Bytes({30, 20, 10, 255, 255, 255, 0, 0});
    EXPECT_EQ(Hex(bmp), Hex(expected));
}

// Black where darker than half intensity: the mean of red, green and blue
// below 127.5 (382 is black, 383 white), no dithering.
TEST(PictureWriter, MonochromeBmpBytesAndThreshold)
{
    // Pure green tells the plain mean from a weighted one: its sum of 255 is black, while the
    // usual luminance weight of 0.587 would make it about 150, which is white.
    const QRgb row0[] = {qRgb(127, 127, 128), qRgb(127, 128, 128), qRgb(255, 0, 0), qRgb(255, 255, 0),
                         qRgb(0, 255, 0),     qRgb(128, 128, 128), qRgb(0, 0, 0),   qRgb(255, 255, 255),
                         qRgb(200, 200, 200)};
    // Nine pixels spill one bit into a second byte. The leftmost pixel is the high bit, so a white
    // ninth pixel is stored as 0x80.
    QImage img(9, 2, QImage::Format_ARGB32);
    for (int x = 0; x < 9; ++x) {
        img.setPixel(x, 0, row0[x]);
        img.setPixel(x, 1, x % 2 ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0));   // transparent is white
    }
    const QByteArray bmp = Written([&](QIODevice& d) { return WriteMonochromeBmp(d, img, 150, 150); });
    // Bits 1 are white. Row 0: black white black white black white black
    // white | white; row 1: alternating from black.
    const QByteArray expected = BmpHeaders(9, 2, 1, 8, 8, 5906, 2) + Bytes({0, 0, 0, 0, 255, 255, 255, 0}) +
                                Bytes({0x55, 0x00, 0, 0}) + Bytes({0x55, 0x80, 0, 0});
    EXPECT_EQ(Hex(bmp), Hex(expected));
}

TEST(PictureWriter, BmpAndGifReadBackByPillow)
{
    if (PythonWithPillow().isEmpty()) GTEST_SKIP() << "no Python with Pillow (python3-pil)";
    QTemporaryDir dir;
    const QImage few = FewColours();

    const QString colour = dir.filePath(QStringLiteral("colour.bmp"));
    ASSERT_TRUE(SavePicture(colour, few, TPictureFormat::Bmp, 150).Ok());
    TPillowPicture p = ReadWithPillow(colour);
    ASSERT_TRUE(p.Ok) << p.Error.toStdString();
    EXPECT_EQ(p.Format, "BMP");
    EXPECT_EQ(p.Mode, "RGB");
    EXPECT_EQ(QSize(p.Width, p.Height), few.size());
    // The header holds 5906 pixels per metre, about 150.01 dots per inch, so this expects the
    // value rounded back.
    EXPECT_EQ(p.DpiX, 150);
    EXPECT_EQ(p.DpiY, 150);
    // QImage equality also compares the pixel format, so both images have to be RGB32.
    EXPECT_EQ(p.Pixels, few);

    const QString mono = dir.filePath(QStringLiteral("mono.bmp"));
    ASSERT_TRUE(SavePicture(mono, few, TPictureFormat::MonochromeBmp, 300).Ok());
    p = ReadWithPillow(mono);
    ASSERT_TRUE(p.Ok) << p.Error.toStdString();
    EXPECT_EQ(p.Mode, "1");
    EXPECT_EQ(p.DpiX, 300);
    // Applies the threshold rule separately from the writer. Copying few supplies the right size
    // and format; the loop then overwrites each pixel.
    QImage threshold = few;
    for (int y = 0; y < few.height(); ++y)
        for (int x = 0; x < few.width(); ++x) {
            const QRgb c = few.pixel(x, y);
            threshold.setPixel(x, y, qRed(c) + qGreen(c) + qBlue(c) >= 383 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    EXPECT_EQ(p.Pixels, threshold);

    // Eight colours keep their exact values in an eight-entry table.
    const QString gif = dir.filePath(QStringLiteral("few.gif"));
    ASSERT_TRUE(SavePicture(gif, few, TPictureFormat::Gif, 150).Ok());
    p = ReadWithPillow(gif);
    ASSERT_TRUE(p.Ok) << p.Error.toStdString();
    EXPECT_EQ(p.Format, "GIF");
    EXPECT_EQ(p.Mode, "P");
    // No resolution is checked here, because GIF has no field for dots per inch.
    EXPECT_EQ(p.Pixels, few);

    // A gradient is reduced to 256 colours, close to the original.
    const QImage gradient = Gradient();
    const QString reduced = dir.filePath(QStringLiteral("gradient.gif"));
    ASSERT_TRUE(SavePicture(reduced, gradient, TPictureFormat::Gif, 150).Ok());
    p = ReadWithPillow(reduced);
    ASSERT_TRUE(p.Ok) << p.Error.toStdString();
    EXPECT_EQ(QSize(p.Width, p.Height), gradient.size());
    EXPECT_LE(p.PaletteColours, 256);
    EXPECT_LE(MeanDifference(p.Pixels, gradient), 10);
    EXPECT_LE(MaxDifference(p.Pixels, gradient), 40);
}

// Exactly 256 colours still take the exact table.
TEST(PictureWriter, GifTableExactUpTo256Colours)
{
    // 272 pixels but 256 colours: the last row repeats the first sixteen.
    QImage img(16, 17, QImage::Format_RGB32);
    for (int i = 0; i < 16 * 17; ++i) img.setPixel(i % 16, i / 16, qRgb(i % 256, 255 - i % 256, (i * 7) % 256));
    const QByteArray exact = Written([&](QIODevice& d) { return WriteGif(d, img); });
    // Logical screen: 16 x 17, a global table of 2^(7 + 1) entries.
    EXPECT_EQ(exact.left(6), "GIF87a");
    EXPECT_EQ(exact.mid(6, 4), LE16(16) + LE16(17));
    // The mask keeps the global table flag and the three size bits; the other bits of this byte
    // are left free.
    EXPECT_EQ(static_cast<unsigned char>(exact[10]) & 0x87, 0x87);
    // The table starts at 13, after the 6-byte signature and the 7-byte screen descriptor.
    EXPECT_EQ(exact.mid(13, 3), Bytes({0, 255, 0}));   // the first colour as it was
    if (PythonWithPillow().isEmpty()) GTEST_SKIP() << "no Python with Pillow (python3-pil)";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("exact.gif"));
    ASSERT_TRUE(SavePicture(file, img, TPictureFormat::Gif, 0).Ok());
    const TPillowPicture p = ReadWithPillow(file);
    ASSERT_TRUE(p.Ok) << p.Error.toStdString();
    EXPECT_EQ(p.Pixels, img);
}

TEST(PictureWriter, JpegReadBackByDjpeg)
{
    QImage img(120, 80, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 20; y < 60; ++y)
        for (int x = 10; x < 70; ++x) img.setPixel(x, y, qRgb(200, 30, 30));
    TWriteResult r;
    const QByteArray jpeg = Written([&](QIODevice& d) { return WriteJpeg(d, img, 90, 150, 150); }, &r);
    // JFIF header with 150 by 150 dots per inch.
    ASSERT_GE(jpeg.size(), 20);
    // The explicit length keeps the closing zero byte in the comparison.
    EXPECT_EQ(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
    // Unit 1 means dots per inch; the two densities follow, high byte first.
    EXPECT_EQ(jpeg.mid(13, 5), Bytes({1, 0, 150, 0, 150}));
    // Quality 90 scales the standard luminance table by 0.2: its first
    // entries 16 and 11 become 3 and 2 (quality 75 would give 8 and 6).
    const qsizetype dqt = jpeg.indexOf(QByteArray("\xFF\xDB", 2));
    ASSERT_GT(dqt, 0);
    // The entries start five bytes in, after the marker, the length and the table number. With
    // rounding, (16 * 20 + 50) / 100 is 3 and (11 * 20 + 50) / 100 is 2.
    EXPECT_EQ(jpeg.mid(dqt + 5, 2), Bytes({3, 2}));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.jpg"));
    ASSERT_TRUE(SavePicture(file, img, TPictureFormat::Jpeg, 150).Ok());
    // Identical bytes show that SavePicture encodes at quality 90.
    EXPECT_EQ(ReadAll(file), jpeg);
    QString error;
    const QImage decoded = DecodeWithDjpeg(file, &error);
    if (FindTool(QStringLiteral("djpeg")).isEmpty()) GTEST_SKIP() << "djpeg is not installed (libjpeg-turbo-progs)";
    ASSERT_FALSE(decoded.isNull()) << error.toStdString();
    EXPECT_EQ(decoded.size(), img.size());
    EXPECT_LE(MeanDifference(decoded, img), 3);
    // Flat areas clear of the rectangle's edges, one inside it and one in the white to its right,
    // so ringing at the edges does not count against the tighter limit.
    EXPECT_LE(MaxDifference(decoded.copy(24, 32, 32, 16), img.copy(24, 32, 32, 16)), 8);
    EXPECT_LE(MaxDifference(decoded.copy(88, 0, 32, 80), img.copy(88, 0, 32, 80)), 8);
}

TEST(PictureWriter, SizeLimitsOfEachFormat)
{
    // At 37837 a row is 113511 bytes padded to 113512, and the rows total 4294953544, just under
    // 2^32; at 37838 they total 4295218408. At one bit per pixel, 180000 square needs 4050000000
    // bytes.
    const struct { TPictureFormat Format; std::int64_t W, H; TWriteStatus Expected; } cases[] = {
        {TPictureFormat::Jpeg, 65500, 1, TWriteStatus::Ok},
        {TPictureFormat::Jpeg, 65501, 1, TWriteStatus::TooLarge},
        {TPictureFormat::Jpeg, 1, 65501, TWriteStatus::TooLarge},
        {TPictureFormat::Gif, 65535, 1, TWriteStatus::Ok},
        {TPictureFormat::Gif, 1, 65536, TWriteStatus::TooLarge},
        // A BMP's sizes are 32-bit: 37837 x 37837 colour pixels pass,
        // 37838 x 37838 do not; in black and white far more.
        {TPictureFormat::Bmp, 37837, 37837, TWriteStatus::Ok},
        {TPictureFormat::Bmp, 37838, 37838, TWriteStatus::TooLarge},
        {TPictureFormat::MonochromeBmp, 180000, 180000, TWriteStatus::Ok},
        {TPictureFormat::MonochromeBmp, 190000, 190000, TWriteStatus::TooLarge},
        {TPictureFormat::Bmp, 0, 10, TWriteStatus::Empty},
        {TPictureFormat::Gif, 10, 0, TWriteStatus::Empty},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPictureSize(c.Format, c.W, c.H), c.Expected) << static_cast<int>(c.Format) << " " << c.W << "x" << c.H;

    // The writers refuse what does not fit, and SavePicture leaves no file.
    QTemporaryDir dir;
    const QImage wide(65536, 1, QImage::Format_RGB32);
    const QString gif = dir.filePath(QStringLiteral("wide.gif"));
    EXPECT_EQ(SavePicture(gif, wide, TPictureFormat::Gif, 150).Status, TWriteStatus::TooLarge);
    EXPECT_FALSE(QFile::exists(gif));
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    EXPECT_EQ(WriteJpeg(sink, QImage(65501, 1, QImage::Format_RGB32), 90).Status, TWriteStatus::TooLarge);
    EXPECT_EQ(WriteGif(sink, wide).Status, TWriteStatus::TooLarge);
    EXPECT_EQ(WriteJpeg(sink, QImage(), 90).Status, TWriteStatus::Empty);
    EXPECT_EQ(SavePicture(gif, QImage(), TPictureFormat::Bmp, 150).Status, TWriteStatus::Empty);
    // The refused writes share this sink, so its zero size proves that none wrote even a header.
    // This must come before the successful write below.
    EXPECT_EQ(sink.size(), 0);
    // The largest sides still encode.
    QImage longest(65535, 1, QImage::Format_RGB32);
    longest.fill(Qt::white);
    EXPECT_TRUE(WriteGif(sink, longest).Ok());
}

// A write that fails (a full disk, a missing folder) is reported and
// leaves the file that was there as it was.
TEST(PictureWriter, FailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.bmp"));
    {
        // The inner scope closes the file, so the old contents are on disk before SavePicture
        // runs.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old picture");
    }
    // Noise: no format compresses it below the limit.
    QImage big(400, 300, QImage::Format_RGB32);
    // A fixed seed gives the same noise on each run; the unsigned arithmetic wraps by design.
    std::uint32_t seed = 1;
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            big.setPixel(x, y, seed >> 8);
        }
    // Even the smallest uncompressed form exceeds 4096 bytes: one bit per pixel takes 52 * 300 =
    // 15600.
    for (TPictureFormat format : {TPictureFormat::Bmp, TPictureFormat::MonochromeBmp, TPictureFormat::Jpeg,
                                  TPictureFormat::Gif}) {
        // Lives for one pass of the loop, so the checks after the loop run without it.
        TFileSizeLimit limit(4096);
        const TWriteResult r = SavePicture(file, big, format, 150);
        EXPECT_EQ(r.Status, TWriteStatus::WriteFailed) << static_cast<int>(format);
        EXPECT_FALSE(r.Error.isEmpty());
    }
    EXPECT_EQ(ReadAll(file), "old picture");
    // Hidden files are counted too, so a leftover temporary file would raise the count above the
    // one old picture.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(SavePicture(dir.filePath(QStringLiteral("no/such/folder.gif")), big, TPictureFormat::Gif, 150).Status,
              TWriteStatus::WriteFailed);
}
