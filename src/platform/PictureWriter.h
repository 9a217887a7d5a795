#pragma once
// Picture files of a rendered drawing: BMP in colour (24 bits) or black
// and white (1 bit), JPEG, GIF. The writers stream the rows to their
// output, so a large picture is not held twice; they take any QImage and
// put transparent parts on white, as on paper.
//
// A picture a format cannot hold, a memory shortage or a failed write is
// reported, never half done: SavePicture writes through an atomic save,
// and the file that was there before stays as it was.
#include <QImage>
#include <QIODevice>
#include <QString>

#include <cstdint>

enum class TPictureFormat { Bmp, MonochromeBmp, Jpeg, Gif };

// The longest side each format can store.
constexpr int MaxJpegSide = 65500;
constexpr int MaxGifSide = 65535;

enum class TWriteStatus {
    Ok,
    Empty,         // a picture of no pixels
    TooLarge,      // more pixels than the format can store
    NoMemory,      // a working buffer could not be had
    WriteFailed,   // the file could not be written (full disk, no right, no folder)
};

struct TWriteResult {
    TWriteStatus Status = TWriteStatus::Ok;
    QString Error;   // English, for logs and details
    bool Ok() const { return Status == TWriteStatus::Ok; }
};

// The one-bit rule: a pixel is black where it is darker than half
// intensity (the mean of red, green and blue below 127.5).
inline bool DarkerThanHalf(QRgb P) { return qRed(P) + qGreen(P) + qBlue(P) < 383; }

// Whether a picture of Width x Height pixels fits the format: ask before
// rendering it.
TWriteStatus CheckPictureSize(TPictureFormat Format, std::int64_t Width, std::int64_t Height);

// Pixels per metre as BMP headers store a resolution (150 dots per inch
// are 5906), rounded half to even.
std::int32_t DpiToPelsPerMeter(int Dpi);

// BMP with a 40-byte info header and bottom-up rows, the resolution in the
// header. 24 bits: blue, green, red. 1 bit: a colour table of black and
// white; a pixel is black where it is darker than half intensity (the
// mean of red, green and blue below 127.5, which is also the nearer of
// black and white), without dithering. A null picture gives a valid
// picture of 0 by 0 pixels.
TWriteResult WriteBmp(QIODevice& Out, const QImage& Image, int DpiX, int DpiY);
TWriteResult WriteMonochromeBmp(QIODevice& Out, const QImage& Image, int DpiX, int DpiY);
// Baseline JFIF at Quality (1 to 100); with a resolution it goes into the
// JFIF header in dots per inch.
TWriteResult WriteJpeg(QIODevice& Out, const QImage& Image, int Quality, int DpiX = 0, int DpiY = 0);
// One image, no transparency. A picture of at most 256 colours gets
// exactly those colours as its table; one with more is reduced to 256 by
// the GIF library's quantizer.
TWriteResult WriteGif(QIODevice& Out, const QImage& Image);

// A white picture of Width x Height pixels to draw an export onto; null
// when the pixels cannot be had (a size of none, or not memory enough).
QImage WhitePicture(int Width, int Height);

// The whole file in one format at Dpi dots per inch (BMP and JPEG store
// it), through an atomic save.
TWriteResult SavePicture(const QString& FileName, const QImage& Image, TPictureFormat Format, int Dpi,
                         int JpegQuality = 90);
