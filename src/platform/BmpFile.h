#pragma once
// BMP file images: the 14-byte file header "BM", an info header (the 12-byte
// core header or a 40-byte or longer info header), the bit masks or colour
// table, and the pixel rows. Records that embed a BMP store no length of
// their own, so the reader must know from the headers alone how many bytes
// an image takes: the headers, the masks and colour table, and the pixel
// size from the info header's image size, or row size times height when
// that is 0.
#include "platform/Picture.h"
#include "platform/Streams.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>

constexpr int BmpFileHeaderSize = 14;
constexpr int BmpInfoHeaderSize = 40;
constexpr int BmpCoreHeaderSize = 12;

enum TBmpCompression : std::uint32_t {
    BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_JPEG = 4, BI_PNG = 5, BI_ALPHABITFIELDS = 6,
};

// What the headers of a BMP file image say.
struct TBmpLayout {
    std::uint32_t OffBits = 0;        // the file header's offset of the rows
    std::uint32_t HeaderSize = 0;     // the info header's own size field
    std::int32_t Width = 0;
    std::int32_t Height = 0;          // negative: rows run top-down
    std::uint16_t BitCount = 0;
    std::uint32_t Compression = BI_RGB;
    std::uint32_t SizeImage = 0;
    std::int32_t XPelsPerMeter = 0;
    std::int32_t YPelsPerMeter = 0;
    std::uint32_t ClrUsed = 0;
    std::uint32_t Masks[4] = {};      // red, green, blue, alpha
    std::int64_t MaskBytes = 0;       // masks stored after a 40-byte header
    std::int64_t PaletteEntries = 0;
    int PaletteEntrySize = 4;         // 3 with the core header
    std::int64_t RowBytes = 0;
    std::int64_t PixelBytes = 0;

    // Where the colour table starts and ends, counted from the "BM".
    std::int64_t TableStart() const { return BmpFileHeaderSize + static_cast<std::int64_t>(HeaderSize) + MaskBytes; }
    std::int64_t TableEnd() const { return TableStart() + PaletteEntries * PaletteEntrySize; }
    // The bytes the image takes when its rows follow the colour table.
    std::int64_t StoredSize() const { return TableEnd() + PixelBytes; }
};

// Reads the headers at the start of Data (Size bytes there). False, with
// Error set, when they are not a BMP's or leave the image's size open.
bool ParseBmpLayout(const char* Data, std::int64_t Size, TBmpLayout& Layout, QString* Error = nullptr);

// Reads one stored BMP file image from the stream: exactly the bytes its
// headers describe. EReadError when the headers are not a bitmap's or
// describe more bytes than remain; nothing is allocated before that check.
QByteArray ReadBmpImage(TStream& Stream);

// Decodes a BMP file image into an RGB32 picture. A stored image has its
// rows right after the colour table; a file from disk has them where the
// file header's offset says (RowsAtOffset).
TDecodedPicture DecodeBmp(const QByteArray& Data, bool RowsAtOffset = false);

// A BMP file on disk (or a pipe or device) read through the limited load
// and decoded; TooLarge past MaxPictureFileBytes, Damaged when it cannot
// be opened.
TDecodedPicture LoadBmpFile(const QString& FileName);

// A BMP file image of Image: 40-byte info header, 24 bits per pixel,
// bottom-up rows; transparent parts become white. A null image gives a
// valid image of 0 by 0 pixels.
QByteArray EncodeBmp(const QImage& Image, std::int32_t XPelsPerMeter = 0, std::int32_t YPelsPerMeter = 0);

// The form in which a BMP file read from disk is stored in a record: the
// file's own headers, colour table and rows without gaps or trailing bytes,
// so that the headers describe it exactly. When the rows cannot be taken as
// they are (compressed rows of unstated size, an offset that disagrees), a
// new 24-bit image of the decoded picture.
QByteArray StoredBmpFromFile(const QByteArray& File, const QImage& Decoded);
