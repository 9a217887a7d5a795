#pragma once
// What the picture readers (BMP, JPEG) hand back, and the size up to which
// they decode a picture at all: a stored picture names its width and height
// itself, and a few bytes of a damaged or hostile file must not make the
// program try to hold gigabytes of pixels.
#include <QImage>
#include <QString>

#include <cstdint>

// Longest side, and most pixels, of a decoded picture. 64 megapixels are a
// page scanned at 600 dots per inch with room to spare and take 256 MB as
// 32-bit pixels.
constexpr int MaxPictureSide = 32767;
constexpr std::int64_t MaxPicturePixels = 64ll * 1024 * 1024;
// Picture files larger than this are not read into memory.
constexpr std::int64_t MaxPictureFileBytes = 320ll * 1024 * 1024;

inline bool PictureSizeAllowed(std::int64_t Width, std::int64_t Height)
{
    return Width >= 0 && Height >= 0 && Width <= MaxPictureSide && Height <= MaxPictureSide &&
           Width * Height <= MaxPicturePixels;
}

enum class TPictureStatus {
    Ok,
    Damaged,       // the data is not a picture of its kind or is cut short
    Unsupported,   // a valid kind of data this reader does not decode
    TooLarge,      // the picture's dimensions exceed the limits above
};

struct TDecodedPicture {
    QImage Image;                 // Format_RGB32; null unless Status is Ok
    TPictureStatus Status = TPictureStatus::Damaged;
    int Width = 0;                // as the data states it, also when too large
    int Height = 0;
    QString Error;                // for logs and messages, English
    bool Ok() const { return Status == TPictureStatus::Ok; }
};
