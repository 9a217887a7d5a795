/*
 * Converts between BMP file images and QImage pictures on top of one header parser. ParseBmpLayout
 * fills a TBmpLayout with sizes and offsets; ReadBmpImage uses it to learn how many bytes to take
 * from a stream, DecodeBmp to find the table and the rows, and StoredBmpFromFile to cut a disk
 * file down to the parts it needs. Sizes are worked out in 64 bits and compared with the bytes at
 * hand before pixels are read. EncodeBmp builds a new 24-bit image and is the fallback when a
 * file's rows cannot be kept.
 */
#include "platform/BmpFile.h"

#include "platform/FileLoad.h"

#include <QPainter>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::uint16_t U16(const char* P)
{
    // Each byte passes through unsigned char first: where char is signed, a byte such as 0xF0
    // would otherwise spread its sign over the upper bits.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(P[0]) | (static_cast<unsigned char>(P[1]) << 8));
}

std::uint32_t U32(const char* P)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(P[0])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(P[1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(P[2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(P[3])) << 24);
}

void PutU16(QByteArray& B, qsizetype At, std::uint16_t V)
{
    // Low byte first, so 0x1234 is stored as 34 12; the caller must have sized B already.
    B[At] = static_cast<char>(V & 0xFF);
    B[At + 1] = static_cast<char>(V >> 8);
}

void PutU32(QByteArray& B, qsizetype At, std::uint32_t V)
{
    for (int i = 0; i < 4; ++i) B[At + i] = static_cast<char>((V >> (8 * i)) & 0xFF);
}

bool Fail(QString* Error, const char* Text)
{
    if (Error) *Error = QString::fromLatin1(Text);
    return false;
}

// Largest pixel area a header may announce; the caller still compares it
// with the bytes that are really there.
constexpr std::int64_t MaxPixelBytes = std::int64_t(1) << 40;

// One colour channel described by a bit mask, scaled to 8 bits.
struct TChannel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;
    explicit TChannel(std::uint32_t M) : Mask(M)
    {
        // An empty mask keeps Bits at 0, and Of then gives 0 for the channel. countr_zero of 0 is
        // 32, too far for the shift below.
        if (M == 0) return;
        Shift = std::countr_zero(M);
        Bits = std::popcount(M >> Shift);
    }
    int Of(std::uint32_t Pixel) const
    {
        if (Bits == 0) return 0;
        const std::uint32_t v = (Pixel & Mask) >> Shift;
        // Wide channels drop their low bits. Leaving here from 8 bits up also keeps the shift of
        // 1u in the next line below 32.
        if (Bits >= 8) return static_cast<int>(v >> (Bits - 8));
        const std::uint32_t max = (1u << Bits) - 1;
        // Scales the largest value to 255: with 5 bits max is 31, so 31 gives 255 and 16 gives 16
        // * 255 / 31 = 131.
        return static_cast<int>(std::min<std::uint32_t>(v, max) * 255 / max);
    }
};

TDecodedPicture Failed(TPictureStatus Status, const char* Text, int W = 0, int H = 0)
{
    TDecodedPicture r;
    r.Status = Status;
    r.Error = QString::fromLatin1(Text);
    r.Width = W;
    r.Height = H;
    return r;
}

// Run-length rows (bottom-up) into palette indices; what the data leaves
// out stays index 0. A run that ends early leaves the rest untouched.
void DecodeRle(const unsigned char* Src, std::int64_t Size, bool Four, int W, int H, std::vector<std::uint8_t>& Idx)
{
    std::int64_t p = 0;
    int x = 0, y = 0;
    auto put = [&](int v) {
        // Pixels outside the picture are dropped, but x counts on all the same, so that a later
        // move starts from the position the data has reached.
        if (x < W && y < H) Idx[static_cast<size_t>(y) * W + x] = static_cast<std::uint8_t>(v);
        ++x;
    };
    while (p + 1 < Size && y < H) {
        const int count = Src[p], value = Src[p + 1];
        p += 2;
        if (count > 0) {
            // In the four-bit form a run alternates two indices, high half first: count 5 with
            // value 0x12 gives 1, 2, 1, 2, 1. It stops at the row's end and does not flow into the
            // next row.
            for (int i = 0; i < count && x < W; ++i) put(Four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {   // end of line
            x = 0;
            ++y;
        } else if (value == 1) {   // end of picture
            break;
        } else if (value == 2) {   // move right and up
            if (p + 1 >= Size) break;
            // The pixels passed over are not written and so keep index 0.
            x += Src[p];
            y += Src[p + 1];
            p += 2;
        } else {   // a run of literal indices, padded to a word
            // Two indices share a byte in the four-bit form, so 5 of them take 3 bytes; the odd
            // byte count then adds one byte of padding, and p moves on by 4.
            const std::int64_t bytes = Four ? (value + 1) / 2 : value;
            if (p + bytes > Size) break;
            for (int i = 0; i < value; ++i) {
                const int b = Src[p + (Four ? i / 2 : i)];
                put(Four ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
            }
            p += bytes + (bytes & 1);
        }
    }
}

} // namespace

bool ParseBmpLayout(const char* Data, std::int64_t Size, TBmpLayout& L, QString* Error)
{
    L = TBmpLayout();
    // These 18 bytes hold the signature, the row offset and the info header's own size, which are
    // read before the kind of header is known.
    if (Size < BmpFileHeaderSize + 4) return Fail(Error, "Bitmap header cut short");
    if (Data[0] != 'B' || Data[1] != 'M') return Fail(Error, "Not a bitmap");
    L.OffBits = U32(Data + 10);
    L.HeaderSize = U32(Data + 14);
    const char* h = Data + BmpFileHeaderSize;
    if (L.HeaderSize == BmpCoreHeaderSize) {
        if (Size < BmpFileHeaderSize + BmpCoreHeaderSize) return Fail(Error, "Bitmap header cut short");
        L.Width = U16(h + 4);
        L.Height = U16(h + 6);
        L.BitCount = U16(h + 10);
        L.PaletteEntrySize = 3;
        // The core header has no colour count, so its table is taken as full: 16 entries of 3
        // bytes at 4 bits.
        L.PaletteEntries = L.BitCount <= 8 ? (std::int64_t(1) << L.BitCount) : 0;
    } else if (L.HeaderSize >= 16) {
        if (Size < BmpFileHeaderSize + static_cast<std::int64_t>(L.HeaderSize))
            return Fail(Error, "Bitmap header cut short");
        // Shorter variants of the info header end after any field; what
        // they leave out counts as 0.
        auto field = [&](std::uint32_t At) { return At + 4 <= L.HeaderSize ? U32(h + At) : 0u; };
        L.Width = static_cast<std::int32_t>(field(4));
        L.Height = static_cast<std::int32_t>(field(8));
        L.BitCount = U16(h + 14);
        L.Compression = field(16);
        L.SizeImage = field(20);
        L.XPelsPerMeter = static_cast<std::int32_t>(field(24));
        L.YPelsPerMeter = static_cast<std::int32_t>(field(28));
        L.ClrUsed = field(32);
        if (L.HeaderSize >= 52) {
            L.Masks[0] = field(40);
            L.Masks[1] = field(44);
            L.Masks[2] = field(48);
            L.Masks[3] = field(52);
        } else if (L.HeaderSize == BmpInfoHeaderSize) {
            if (L.Compression == BI_BITFIELDS) L.MaskBytes = 12;
            if (L.Compression == BI_ALPHABITFIELDS) L.MaskBytes = 16;
            const char* m = h + BmpInfoHeaderSize;
            // The masks may lie beyond Size, since ReadBmpImage parses with only the header in
            // hand. Their values then stay 0, but MaskBytes still counts them, so the image's size
            // comes out right.
            for (int i = 0; i < L.MaskBytes / 4; ++i)
                if (BmpFileHeaderSize + BmpInfoHeaderSize + 4 * (i + 1) <= Size) L.Masks[i] = U32(m + 4 * i);
        }
        // A count of 0 stands for the full table at 8 bits or fewer, 256 entries at 8 bits; deeper
        // images have a table only when a count is given.
        if (L.BitCount >= 1 && L.BitCount <= 8)
            L.PaletteEntries = L.ClrUsed != 0 ? L.ClrUsed : (std::int64_t(1) << L.BitCount);
        else
            L.PaletteEntries = L.ClrUsed;
    } else {
        return Fail(Error, "Unknown bitmap header");
    }
    if (L.Width < 0) return Fail(Error, "Negative bitmap width");
    // Rows are padded to whole units of 4 bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 units, 12 bytes.
    L.RowBytes = (static_cast<std::int64_t>(L.Width) * L.BitCount + 31) / 32 * 4;
    if (L.SizeImage != 0 && L.HeaderSize != BmpCoreHeaderSize) {
        L.PixelBytes = L.SizeImage;
    } else {
        const std::int64_t rows = std::abs(static_cast<std::int64_t>(L.Height));
        // Dividing the limit instead of multiplying the two factors keeps the test itself from
        // overflowing; a height of 0 must stay out of the division.
        if (rows != 0 && L.RowBytes > MaxPixelBytes / rows) return Fail(Error, "Bitmap size out of range");
        L.PixelBytes = L.RowBytes * rows;
    }
    return true;
}

QByteArray ReadBmpImage(TStream& Stream)
{
    std::string bytes = Stream.ReadBytes(BmpFileHeaderSize + 4);
    if (bytes[0] != 'B' || bytes[1] != 'M') throw EReadError("Invalid bitmap in element record");
    const std::int64_t headerSize = U32(bytes.data() + BmpFileHeaderSize);
    if (headerSize < BmpCoreHeaderSize || (headerSize > BmpCoreHeaderSize && headerSize < 16))
        throw EReadError("Invalid bitmap header in element record");
    Stream.CheckCount(headerSize - 4, 1, "bitmap header size");
    bytes += Stream.ReadBytes(headerSize - 4);
    TBmpLayout layout;
    QString error;
    if (!ParseBmpLayout(bytes.data(), static_cast<std::int64_t>(bytes.size()), layout, &error))
        throw EReadError("Invalid bitmap header in element record: " + error.toStdString());
    // For a 24-bit image of 3 by 2 pixels without a stated size: 14 + 40 + 24 = 78 bytes in all,
    // 54 already read, 24 still to come.
    const std::int64_t rest = layout.StoredSize() - static_cast<std::int64_t>(bytes.size());
    if (rest < 0 || rest > Stream.Remaining()) throw EReadError("Invalid bitmap size in element record");
    bytes += Stream.ReadBytes(rest);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

TDecodedPicture DecodeBmp(const QByteArray& Data, bool RowsAtOffset)
{
    TBmpLayout L;
    QString error;
    if (!ParseBmpLayout(Data.constData(), Data.size(), L, &error)) {
        TDecodedPicture r;
        r.Error = error;
        return r;
    }
    const int w = L.Width;
    const std::int64_t h64 = std::abs(static_cast<std::int64_t>(L.Height));
    const bool topDown = L.Height < 0;
    // This comes before the picture and the index buffer are allocated, and the height is narrowed
    // to int only once it has passed.
    if (!PictureSizeAllowed(w, h64))
        return Failed(TPictureStatus::TooLarge, "Bitmap too large", w, static_cast<int>(std::min<std::int64_t>(h64, INT32_MAX)));
    const int h = static_cast<int>(h64);
    if (w == 0 || h == 0) return Failed(TPictureStatus::Damaged, "Bitmap without pixels", w, h);
    if (L.TableEnd() > Data.size()) return Failed(TPictureStatus::Damaged, "Bitmap colour table cut short", w, h);

    std::int64_t rowsAt = L.TableEnd();
    // The offset counts only when it lies between the table's start and the end of the data;
    // otherwise the rows are taken from right behind the table.
    if (RowsAtOffset && L.OffBits >= L.TableStart() && L.OffBits <= Data.size()) rowsAt = L.OffBits;
    const auto* src = reinterpret_cast<const unsigned char*>(Data.constData()) + rowsAt;
    const std::int64_t available = std::min<std::int64_t>(Data.size() - rowsAt, L.PixelBytes);

    // All 256 entries exist and start black, so an index beyond the stored table still finds a
    // colour.
    std::vector<QRgb> palette(256, qRgb(0, 0, 0));
    const auto* table = reinterpret_cast<const unsigned char*>(Data.constData()) + L.TableStart();
    for (std::int64_t i = 0; i < std::min<std::int64_t>(L.PaletteEntries, 256); ++i) {
        const unsigned char* e = table + i * L.PaletteEntrySize;
        palette[static_cast<size_t>(i)] = qRgb(e[2], e[1], e[0]);
    }

    const std::uint32_t comp = L.Compression;
    const int bits = L.BitCount;
    const bool rle = comp == BI_RLE8 || comp == BI_RLE4;
    if (rle) {
        if ((comp == BI_RLE8 && bits != 8) || (comp == BI_RLE4 && bits != 4) || topDown)
            return Failed(TPictureStatus::Damaged, "Bitmap compression does not match its depth", w, h);
    } else if (comp == BI_RGB) {
        if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return Failed(TPictureStatus::Damaged, "Invalid bitmap depth", w, h);
    } else if (comp == BI_BITFIELDS || comp == BI_ALPHABITFIELDS) {
        if (bits != 16 && bits != 32) return Failed(TPictureStatus::Damaged, "Invalid bitmap depth", w, h);
    } else {
        return Failed(TPictureStatus::Unsupported, "Unsupported bitmap compression", w, h);
    }
    // Plain rows must all be there. Run-length data may be short, as DecodeRle leaves what is
    // absent at index 0.
    if (!rle && L.RowBytes * h > available) return Failed(TPictureStatus::Damaged, "Bitmap rows cut short", w, h);

    TDecodedPicture r;
    r.Width = w;
    r.Height = h;
    r.Image = QImage(w, h, QImage::Format_RGB32);
    if (r.Image.isNull()) return Failed(TPictureStatus::TooLarge, "Not enough memory for the bitmap", w, h);

    if (rle) {
        std::vector<std::uint8_t> idx(static_cast<size_t>(w) * h, 0);
        DecodeRle(src, available, comp == BI_RLE4, w, h, idx);
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(r.Image.scanLine(h - 1 - y));
            const std::uint8_t* row = idx.data() + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x) line[x] = palette[row[x]];
        }
        r.Status = TPictureStatus::Ok;
        return r;
    }

    std::uint32_t masks[3] = {L.Masks[0], L.Masks[1], L.Masks[2]};
    if (comp == BI_RGB && bits == 16) {
        // 16-bit pixels without masks of their own have five bits a channel, red in bits 10 to 14;
        // the top bit is ignored.
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (comp == BI_RGB && bits == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }
    const TChannel red(masks[0]), green(masks[1]), blue(masks[2]);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = src + L.RowBytes * (topDown ? y : h - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(r.Image.scanLine(y));
        switch (bits) {
        case 1:
        case 2:
        case 4:
        case 8: {
            const int perByte = 8 / bits, mask = (1 << bits) - 1;
            for (int x = 0; x < w; ++x) {
                // The leftmost pixel sits in the highest bits: at 4 bits a pixel x = 0 shifts by 4
                // and x = 1 by 0; at 1 bit x = 0 shifts by 7.
                const int shift = 8 - bits * (x % perByte + 1);
                line[x] = palette[(row[x / perByte] >> shift) & mask];
            }
            break;
        }
        case 16:
            for (int x = 0; x < w; ++x) {
                const std::uint32_t px = row[2 * x] | (row[2 * x + 1] << 8);
                line[x] = qRgb(red.Of(px), green.Of(px), blue.Of(px));
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x) line[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            break;
        case 32:
            for (int x = 0; x < w; ++x) {
                const std::uint32_t px = U32(reinterpret_cast<const char*>(row + 4 * x));
                line[x] = qRgb(red.Of(px), green.Of(px), blue.Of(px));
            }
            break;
        }
    }
    r.Status = TPictureStatus::Ok;
    return r;
}

QByteArray EncodeBmp(const QImage& Image, std::int32_t XPelsPerMeter, std::int32_t YPelsPerMeter)
{
    QImage rgb;
    if (!Image.isNull()) {
        if (Image.hasAlphaChannel()) {
            rgb = QImage(Image.size(), QImage::Format_RGB32);
            rgb.fill(Qt::white);
            QPainter p(&rgb);
            p.drawImage(0, 0, Image);
        } else {
            rgb = Image.convertToFormat(QImage::Format_RGB32);
        }
    }
    // A null Image leaves rgb null, so w and h are 0 and the result is just the 54 header bytes.
    const int w = rgb.width(), h = rgb.height();
    const qsizetype rowBytes = (static_cast<qsizetype>(w) * 24 + 31) / 32 * 4;
    const qsizetype headers = BmpFileHeaderSize + BmpInfoHeaderSize;
    // Filled with zeros from the start, so the padding at each row's end needs no write of its
    // own.
    QByteArray out(headers + rowBytes * h, '\0');
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out, 2, static_cast<std::uint32_t>(out.size()));
    PutU32(out, 10, static_cast<std::uint32_t>(headers));
    PutU32(out, 14, BmpInfoHeaderSize);
    PutU32(out, 18, static_cast<std::uint32_t>(w));
    PutU32(out, 22, static_cast<std::uint32_t>(h));
    PutU16(out, 26, 1);
    PutU16(out, 28, 24);
    PutU32(out, 30, BI_RGB);
    PutU32(out, 34, static_cast<std::uint32_t>(rowBytes * h));
    PutU32(out, 38, static_cast<std::uint32_t>(XPelsPerMeter));
    PutU32(out, 42, static_cast<std::uint32_t>(YPelsPerMeter));
    char* px = out.data() + headers;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(h - 1 - y));
        char* row = px + rowBytes * y;
        for (int x = 0; x < w; ++x) {
            row[3 * x] = static_cast<char>(qBlue(line[x]));
            row[3 * x + 1] = static_cast<char>(qGreen(line[x]));
            row[3 * x + 2] = static_cast<char>(qRed(line[x]));
        }
    }
    return out;
}

QByteArray StoredBmpFromFile(const QByteArray& File, const QImage& Decoded)
{
    TBmpLayout L;
    if (!ParseBmpLayout(File.constData(), File.size(), L)) return EncodeBmp(Decoded);
    // The length of run-length rows does not follow from width and height, so such rows are kept
    // only when the header states their size.
    const bool plainRows = L.Compression == BI_RGB || L.Compression == BI_BITFIELDS ||
                           L.Compression == BI_ALPHABITFIELDS || L.SizeImage != 0;
    const bool rowsThere = L.OffBits >= L.TableEnd() && L.TableEnd() <= File.size() &&
                           static_cast<std::int64_t>(L.OffBits) + L.PixelBytes <= File.size();
    if (!plainRows || !rowsThere) return EncodeBmp(Decoded, L.XPelsPerMeter, L.YPelsPerMeter);
    // Closes the gap before the rows and drops what follows them: with the table ending at 54 and
    // 24 pixel bytes at offset 64, the result is 78 bytes long. The two header fields patched
    // below must then say 78 and 54.
    QByteArray out = File.left(L.TableEnd());
    out += File.mid(L.OffBits, L.PixelBytes);
    PutU32(out, 2, static_cast<std::uint32_t>(out.size()));
    PutU32(out, 10, static_cast<std::uint32_t>(L.TableEnd()));
    return out;
}

TDecodedPicture LoadBmpFile(const QString& FileName)
{
    QByteArray bytes;
    TDecodedPicture failed;
    switch (LoadWholeFile(FileName, MaxPictureFileBytes, bytes)) {
    case TFileLoad::Read: return DecodeBmp(bytes, true);
    case TFileLoad::TooLarge: failed.Status = TPictureStatus::TooLarge; break;
    // Neither case sets a status; the one a new TDecodedPicture starts with stands.
    case TFileLoad::CannotOpen:
    case TFileLoad::Stalled: break;
    }
    return failed;
}
