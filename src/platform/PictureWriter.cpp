/*
 * Encodes a QImage as BMP, one-bit BMP, JPEG or GIF onto a QIODevice, or into a file that replaces
 * its target only on success. Every encoder takes its pixels row by row from TRows, which blends
 * transparency onto white, and sends its bytes through a TSink, which gathers them into large
 * writes and remembers a failure. The libjpeg and giflib callbacks feed the same kind of sink, so
 * a device error can be told from an encoder error afterwards. CheckPictureSize comes first in
 * each path, because later casts and buffer sizes rely on its limits. An encoder must end with the
 * sink's Result(), which writes out the buffered tail.
 */
#include "platform/PictureWriter.h"

#include "platform/BmpFile.h"
#include "platform/JpegErrors.h"

#include <QSaveFile>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <jerror.h>

namespace {

TWriteResult Fail(TWriteStatus Status, const QString& Error) { return TWriteResult{Status, Error}; }

// Collects small writes into large ones; remembers the first failure.
class TSink {
public:
    // Holds a reference only, so the device must outlive the sink. Nothing is flushed on
    // destruction: bytes still buffered when the sink goes away without Flush() or Result() are
    // dropped.
    explicit TSink(QIODevice& Out) : FOut(Out) { FBuffer.reserve(Capacity); }
    // Fills the buffer to Capacity, flushes, and goes on with the rest. With 200 KB waiting, a Put
    // of 100 KB copies 56 KB, flushes, then keeps 44 KB. After a failure it does nothing, so
    // callers may write on and check Failed() later.
    void Put(const void* Data, std::int64_t Size)
    {
        if (FFailed) return;
        const char* p = static_cast<const char*>(Data);
        while (Size > 0) {
            const std::int64_t n = std::min<std::int64_t>(Size, Capacity - FBuffer.size());
            FBuffer.append(p, static_cast<qsizetype>(n));
            p += n;
            Size -= n;
            if (FBuffer.size() >= Capacity) Flush();
            if (FFailed) return;
        }
    }
    // Low byte first, whatever the byte order of the machine, as BMP fields require: 0x1234 goes
    // out as 34 12.
    void U16(std::uint16_t V)
    {
        const unsigned char b[2] = {static_cast<unsigned char>(V & 0xFF), static_cast<unsigned char>(V >> 8)};
        Put(b, 2);
    }
    void U32(std::uint32_t V)
    {
        const unsigned char b[4] = {static_cast<unsigned char>(V & 0xFF), static_cast<unsigned char>((V >> 8) & 0xFF),
                                    static_cast<unsigned char>((V >> 16) & 0xFF),
                                    static_cast<unsigned char>((V >> 24) & 0xFF)};
        Put(b, 4);
    }
    bool Flush()
    {
        if (!FFailed && !FBuffer.isEmpty()) {
            // A short write counts as a failure too, not only an error return. The state is final:
            // later calls neither write nor replace the first error text.
            if (FOut.write(FBuffer) != FBuffer.size()) {
                FFailed = true;
                FError = FOut.errorString();
            }
            FWritten += FBuffer.size();
            // Emptied after a failed write as well. Put relies on a flush making room, since a
            // full buffer would leave it copying zero bytes per turn.
            FBuffer.clear();
        }
        return !FFailed;
    }
    bool Failed() const { return FFailed; }
    QString Error() const { return FError.isEmpty() ? QStringLiteral("Write error") : FError; }
    // Ends the output: flushes what is left and turns the sink's state into the caller's result. A
    // picture smaller than the buffer reaches the device only here.
    TWriteResult Result()
    {
        if (!Flush()) return Fail(TWriteStatus::WriteFailed, Error());
        return {};
    }

private:
    static constexpr qsizetype Capacity = 256 * 1024;
    QIODevice& FOut;
    QByteArray FBuffer;
    bool FFailed = false;
    QString FError;
    std::int64_t FWritten = 0;
};

// The picture's rows as opaque colours: transparent parts on white.
// Pictures in other layouts are converted once, up front, so that reading
// a row cannot fail.
class TRows {
public:
    // A null image is accepted and gives zero width and height, not a failure. Failed() means that
    // the conversion or the row buffer ran out of memory, and must be checked before Row() is
    // used.
    explicit TRows(const QImage& Image)
    {
        const QImage::Format f = Image.format();
        if (Image.isNull() || f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied) {
            FImage = Image;
        } else {
            FImage = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            FFailed = FImage.isNull();
        }
        FOpaque = FImage.format() == QImage::Format_RGB32;
        if (!FFailed && !FOpaque && FImage.width() > 0) {
            try {
                FRow.resize(static_cast<size_t>(FImage.width()));
            } catch (const std::bad_alloc&) {
                FFailed = true;
            }
        }
    }
    bool Failed() const { return FFailed; }
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    // Returns either the image's own line or the shared FRow buffer, so the pointer holds only
    // until the next call. Y must lie within the image. For an RGB32 image the top byte comes
    // through as stored, so callers must not take it for part of the colour.
    const QRgb* Row(int Y)
    {
        const auto* line = reinterpret_cast<const QRgb*>(FImage.constScanLine(Y));
        if (FOpaque) return line;
        for (int x = 0; x < FImage.width(); ++x) {
            const QRgb p = line[x];
            // Premultiplied colours are already scaled by alpha, so blending with white only adds
            // the missing part. Half-transparent red is stored as alpha 128, red 128; white is 127
            // and the result is 255, 127, 127. A fully transparent pixel becomes 255, 255, 255. No
            // primary exceeds its alpha, so the sum stays within 255.
            const int white = 255 - qAlpha(p);
            FRow[static_cast<size_t>(x)] = qRgb(qRed(p) + white, qGreen(p) + white, qBlue(p) + white);
        }
        return FRow.data();
    }

private:
    QImage FImage;
    std::vector<QRgb> FRow;
    bool FOpaque = true;
    bool FFailed = false;
};

constexpr int BmpHeaders = 14 + 40;

// The order of the calls is the file layout: the 14-byte file header, then the 40-byte info
// header. Pixels start at byte 54, or at 62 with the two-colour table, which the caller must write
// straight after this.
void PutBmpHeaders(TSink& S, int W, int H, int Bits, std::uint32_t TableBytes, std::uint32_t PixelBytes, int DpiX,
                   int DpiY, std::uint32_t Colors)
{
    const std::uint32_t off = BmpHeaders + TableBytes;
    S.Put("BM", 2);
    S.U32(off + PixelBytes);
    S.U32(0);
    S.U32(off);
    S.U32(40);
    S.U32(static_cast<std::uint32_t>(W));
    // A positive height tells readers that the rows are stored from the bottom up, which is the
    // order WriteBmpRows uses.
    S.U32(static_cast<std::uint32_t>(H));
    S.U16(1);
    S.U16(static_cast<std::uint16_t>(Bits));
    S.U32(0);   // BI_RGB
    S.U32(PixelBytes);
    S.U32(static_cast<std::uint32_t>(DpiToPelsPerMeter(DpiX)));
    S.U32(static_cast<std::uint32_t>(DpiToPelsPerMeter(DpiY)));
    S.U32(Colors);
    S.U32(0);
}

TWriteResult WriteBmpRows(QIODevice& Out, const QImage& Image, int DpiX, int DpiY, bool Monochrome)
{
    const TPictureFormat format = Monochrome ? TPictureFormat::MonochromeBmp : TPictureFormat::Bmp;
    // Only a picture that is too large is refused here. An empty one passes and yields the headers
    // with zero width and height and no rows; SavePicture turns it away before it gets this far.
    if (CheckPictureSize(format, Image.width(), Image.height()) == TWriteStatus::TooLarge)
        return Fail(TWriteStatus::TooLarge, QStringLiteral("Picture too large for a BMP file"));
    TRows rows(Image);
    if (rows.Failed()) return Fail(TWriteStatus::NoMemory, QStringLiteral("Not enough memory to convert the picture"));
    const int w = rows.Width(), h = rows.Height();
    const int bits = Monochrome ? 1 : 24;
    // Rows are padded to a multiple of four bytes. At 24 bits a width of 5 needs 120 bits: (120 +
    // 31) / 32 * 4 = 16 bytes, 15 of colour and one of padding. CheckPictureSize uses the same
    // formula, and the two must stay in step.
    const std::int64_t rowBytes = (static_cast<std::int64_t>(w) * bits + 31) / 32 * 4;
    std::vector<unsigned char> row;
    try {
        row.assign(static_cast<size_t>(rowBytes), 0);
    } catch (const std::bad_alloc&) {
        return Fail(TWriteStatus::NoMemory, QStringLiteral("Not enough memory for a row"));
    }
    TSink s(Out);
    const std::uint32_t table = Monochrome ? 8 : 0;
    // The cast of rowBytes * h loses nothing, because the size check has already bounded headers,
    // table and pixels together to 32 bits.
    PutBmpHeaders(s, w, h, bits, table, static_cast<std::uint32_t>(rowBytes * h), DpiX, DpiY, Monochrome ? 2 : 0);
    if (Monochrome) {
        // Two entries of blue, green, red and a zero byte: index 0 is black, index 1 white. The
        // bit set for light pixels below depends on this order.
        const unsigned char colours[8] = {0, 0, 0, 0, 255, 255, 255, 0};
        s.Put(colours, 8);
    }
    for (int y = h - 1; y >= 0 && !s.Failed(); --y) {
        const QRgb* line = rows.Row(y);
        if (Monochrome) {
            // The loop only sets bits, so the previous row's white pixels would show through
            // without this. The 24-bit branch overwrites its colour bytes and leaves the padding
            // at the zeros from assign.
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < w; ++x) {
                const QRgb p = line[x];
                // White (index 1) from half intensity up.
                if (!DarkerThanHalf(p)) row[static_cast<size_t>(x / 8)] |= 0x80 >> (x % 8);
            }
        } else {
            for (int x = 0; x < w; ++x) {
                row[static_cast<size_t>(3 * x)] = static_cast<unsigned char>(qBlue(line[x]));
                row[static_cast<size_t>(3 * x + 1)] = static_cast<unsigned char>(qGreen(line[x]));
                row[static_cast<size_t>(3 * x + 2)] = static_cast<unsigned char>(qRed(line[x]));
            }
        }
        s.Put(row.data(), rowBytes);
    }
    return s.Result();
}

// ---------------------------------------------------------------- JPEG

using jpeg_errors::JpegErrorExit;
using jpeg_errors::JpegSilent;
using jpeg_errors::TJpegError;

// Compressed bytes go through the sink in pieces of the buffer's size.
struct TJpegDest {
    // Must stay the first member: libjpeg keeps only a pointer to it, and the callbacks cast that
    // pointer back to the whole TJpegDest.
    jpeg_destination_mgr Pub;
    TSink* Sink = nullptr;
    JOCTET Buffer[64 * 1024];
};

// Called by jpeg_start_compress before any output.
void JpegInitDestination(j_compress_ptr Info)
{
    auto* d = reinterpret_cast<TJpegDest*>(Info->dest);
    d->Pub.next_output_byte = d->Buffer;
    d->Pub.free_in_buffer = sizeof d->Buffer;
}

// libjpeg calls this when the buffer is full. The whole buffer has to be written, whatever
// free_in_buffer says at that moment, and both fields must be reset before returning.
boolean JpegEmptyBuffer(j_compress_ptr Info)
{
    auto* d = reinterpret_cast<TJpegDest*>(Info->dest);
    d->Sink->Put(d->Buffer, sizeof d->Buffer);
    // Does not return: it goes through error_exit, back to the setjmp in JpegCompress, so encoding
    // stops at the first failed write.
    if (d->Sink->Failed()) ERREXIT(Info, JERR_FILE_WRITE);
    d->Pub.next_output_byte = d->Buffer;
    d->Pub.free_in_buffer = sizeof d->Buffer;
    return TRUE;
}

// Called by jpeg_finish_compress to pass on the part in use: with 60000 of the 65536 bytes free,
// 5536 are written. They only reach the sink here; WriteJpeg flushes them to the device.
void JpegTermDestination(j_compress_ptr Info)
{
    auto* d = reinterpret_cast<TJpegDest*>(Info->dest);
    d->Sink->Put(d->Buffer, static_cast<std::int64_t>(sizeof d->Buffer - d->Pub.free_in_buffer));
    if (d->Sink->Failed()) ERREXIT(Info, JERR_FILE_WRITE);
}

// The work between setjmp and a possible longjmp, with plain locals only.
bool JpegCompress(TRows* Rows, TJpegDest* Dest, int Quality, int DpiX, int DpiY, char* Message)
{
    jpeg_compress_struct info;
    TJpegError err;
    info.err = jpeg_std_error(&err.Pub);
    err.Pub.error_exit = JpegErrorExit;
    err.Pub.output_message = JpegSilent;
    err.Message[0] = '\0';
    // Set before jpeg_create_compress, which can itself report an error. Any later libjpeg error
    // lands here, and the message is copied out because err ends with this function.
    if (setjmp(err.Jump)) {
        jpeg_destroy_compress(&info);
        std::memcpy(Message, err.Message, JMSG_LENGTH_MAX);
        return false;
    }
    jpeg_create_compress(&info);
    Dest->Pub.init_destination = JpegInitDestination;
    Dest->Pub.empty_output_buffer = JpegEmptyBuffer;
    Dest->Pub.term_destination = JpegTermDestination;
    // Has to follow jpeg_create_compress, which clears the structure apart from its error handler.
    info.dest = &Dest->Pub;
    info.image_width = static_cast<JDIMENSION>(Rows->Width());
    info.image_height = static_cast<JDIMENSION>(Rows->Height());
    info.input_components = 4;
    // A QRgb lies in memory as blue, green, red and a fourth byte on little-endian machines, so
    // rows go in without repacking and the fourth byte is ignored. The colour space must be set
    // before jpeg_set_defaults, which chooses the file's colour space from it.
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    // After the defaults, which would otherwise reset the quality. TRUE keeps the quantization
    // tables within baseline limits at low quality.
    jpeg_set_quality(&info, Quality, TRUE);
    // Both values must be positive, or the defaults stay: no unit, only a 1:1 pixel shape. The
    // density fields have 16 bits, hence the cap at 65535.
    if (DpiX > 0 && DpiY > 0) {
        info.density_unit = 1;   // dots per inch
        info.X_density = static_cast<UINT16>(std::min(DpiX, 65535));
        info.Y_density = static_cast<UINT16>(std::min(DpiY, 65535));
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The cast only satisfies libjpeg's non-const row type; the encoder reads the row. Writing
        // the row advances next_scanline, which drives the loop.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<QRgb*>(Rows->Row(static_cast<int>(info.next_scanline))));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// ---------------------------------------------------------------- GIF

int GifOutput(GifFileType* File, const GifByteType* Data, int Size)
{
    auto* sink = static_cast<TSink*>(File->UserData);
    sink->Put(Data, Size);
    return sink->Failed() ? 0 : Size;
}

// Starts at 2, the smallest colour table GIF allows: 1 gives 2, 5 gives 8, 256 gives 256.
// GifMakeMapObject refuses other counts.
int PowerOfTwoAtLeast(int N)
{
    int p = 2;
    while (p < N) p *= 2;
    return p;
}

} // namespace

// ---------------------------------------------------------------- public

TWriteStatus CheckPictureSize(TPictureFormat Format, std::int64_t Width, std::int64_t Height)
{
    // Also keeps Height from being zero in the division below.
    if (Width <= 0 || Height <= 0) return TWriteStatus::Empty;
    switch (Format) {
    case TPictureFormat::Bmp:
    case TPictureFormat::MonochromeBmp: {
        // The file's size and the pixels' size are 32-bit fields.
        const int bits = Format == TPictureFormat::Bmp ? 24 : 1;
        if (Width > 0x7FFFFFFF || Height > 0x7FFFFFFF) return TWriteStatus::TooLarge;
        const std::int64_t rowBytes = (Width * bits + 31) / 32 * 4;
        const std::int64_t table = bits == 1 ? 8 : 0;
        // Divides instead of multiplying, since rowBytes * Height can exceed even 64 bits at the
        // largest sides. For 40000 x 40000 at 24 bits, rowBytes is 120000 and the quotient 107374,
        // so it is too large; at one bit a row takes 5000 bytes and it fits.
        if (rowBytes > (0xFFFFFFFFll - BmpHeaders - table) / Height) return TWriteStatus::TooLarge;
        return TWriteStatus::Ok;
    }
    case TPictureFormat::Jpeg:
        return Width > MaxJpegSide || Height > MaxJpegSide ? TWriteStatus::TooLarge : TWriteStatus::Ok;
    case TPictureFormat::Gif:
        return Width > MaxGifSide || Height > MaxGifSide ? TWriteStatus::TooLarge : TWriteStatus::Ok;
    }
    return TWriteStatus::Ok;
}

// One inch is 254 tenths of a millimetre: 300 dpi gives 11811, 96 dpi gives 3779.5 and so 3780.
// Zero or less gives 0, which in a BMP header means no stated resolution.
std::int32_t DpiToPelsPerMeter(int Dpi)
{
    if (Dpi <= 0) return 0;
    return static_cast<std::int32_t>(std::nearbyint(Dpi * 10000.0 / 254.0));
}

TWriteResult WriteBmp(QIODevice& Out, const QImage& Image, int DpiX, int DpiY)
{
    return WriteBmpRows(Out, Image, DpiX, DpiY, false);
}

TWriteResult WriteMonochromeBmp(QIODevice& Out, const QImage& Image, int DpiX, int DpiY)
{
    return WriteBmpRows(Out, Image, DpiX, DpiY, true);
}

TWriteResult WriteJpeg(QIODevice& Out, const QImage& Image, int Quality, int DpiX, int DpiY)
{
    const TWriteStatus size = CheckPictureSize(TPictureFormat::Jpeg, Image.width(), Image.height());
    if (size == TWriteStatus::Empty) return Fail(size, QStringLiteral("No picture"));
    if (size == TWriteStatus::TooLarge)
        return Fail(size, QStringLiteral("A JPEG picture has at most %1 pixels a side").arg(MaxJpegSide));
    TRows rows(Image);
    if (rows.Failed()) return Fail(TWriteStatus::NoMemory, QStringLiteral("Not enough memory to convert the picture"));
    TSink sink(Out);
    // On the heap for its 64 KB buffer, and owned here rather than in JpegCompress so that it is
    // freed after a longjmp too.
    std::unique_ptr<TJpegDest> dest(new (std::nothrow) TJpegDest);
    if (!dest) return Fail(TWriteStatus::NoMemory, QStringLiteral("Not enough memory for the JPEG encoder"));
    dest->Sink = &sink;
    char message[JMSG_LENGTH_MAX];
    if (!JpegCompress(&rows, dest.get(), std::clamp(Quality, 1, 100), DpiX, DpiY, message)) {
        // The sink is asked first: when the device failed, its own error text says more than
        // libjpeg's general write error.
        if (sink.Failed()) return Fail(TWriteStatus::WriteFailed, sink.Error());
        const QString m = QString::fromLatin1(message);
        // Only the message text comes back from JpegCompress, so a lack of memory is recognised by
        // the word in it.
        return Fail(m.contains(QLatin1String("memory"), Qt::CaseInsensitive) ? TWriteStatus::NoMemory
                                                                             : TWriteStatus::WriteFailed,
                    m);
    }
    return sink.Result();
}

TWriteResult WriteGif(QIODevice& Out, const QImage& Image)
{
    const TWriteStatus size = CheckPictureSize(TPictureFormat::Gif, Image.width(), Image.height());
    if (size == TWriteStatus::Empty) return Fail(size, QStringLiteral("No picture"));
    if (size == TWriteStatus::TooLarge)
        return Fail(size, QStringLiteral("A GIF picture has at most %1 pixels a side").arg(MaxGifSide));
    TRows rows(Image);
    if (rows.Failed()) return Fail(TWriteStatus::NoMemory, QStringLiteral("Not enough memory to convert the picture"));
    const int w = rows.Width(), h = rows.Height();
    const auto pixels = static_cast<size_t>(w) * static_cast<size_t>(h);

    // The picture's own colours while there are at most 256 of them: the
    // quantizer keeps five bits of each primary and would move even pure
    // white.
    std::unordered_map<QRgb, int> index;
    std::vector<GifColorType> colours;
    bool exact = true;
    for (int y = 0; y < h && exact; ++y) {
        const QRgb* line = rows.Row(y);
        QRgb last = 0;
        // Runs of one colour skip the map lookup. The flag is needed because 0 is also a real
        // colour, black, and a row starting with it must still be entered.
        bool haveLast = false;
        for (int x = 0; x < w; ++x) {
            // Drops the top byte, which is not part of the colour; otherwise one colour could take
            // several entries. The writing loop must mask the same way, or its lookup would miss.
            const QRgb p = line[x] & 0xFFFFFF;
            if (haveLast && p == last) continue;
            last = p;
            haveLast = true;
            if (index.count(p)) continue;
            // The 257th distinct colour ends the search, and the condition of the outer loop stops
            // the remaining rows. The partial table is then replaced by the quantizer's.
            if (colours.size() == 256) {
                exact = false;
                break;
            }
            index.emplace(p, static_cast<int>(colours.size()));
            colours.push_back(GifColorType{static_cast<GifByteType>(qRed(p)), static_cast<GifByteType>(qGreen(p)),
                                           static_cast<GifByteType>(qBlue(p))});
        }
    }

    std::unique_ptr<GifByteType[]> quantized;
    if (!exact) {
        // The quantizer wants each primary as a separate plane, so this path needs four bytes per
        // pixel on top of the image.
        std::unique_ptr<GifByteType[]> r(new (std::nothrow) GifByteType[pixels]);
        std::unique_ptr<GifByteType[]> g(new (std::nothrow) GifByteType[pixels]);
        std::unique_ptr<GifByteType[]> b(new (std::nothrow) GifByteType[pixels]);
        quantized.reset(new (std::nothrow) GifByteType[pixels]);
        if (!r || !g || !b || !quantized)
            return Fail(TWriteStatus::NoMemory, QStringLiteral("Not enough memory to reduce the picture's colours"));
        size_t i = 0;
        for (int y = 0; y < h; ++y) {
            const QRgb* line = rows.Row(y);
            for (int x = 0; x < w; ++x, ++i) {
                r[i] = static_cast<GifByteType>(qRed(line[x]));
                g[i] = static_cast<GifByteType>(qGreen(line[x]));
                b[i] = static_cast<GifByteType>(qBlue(line[x]));
            }
        }
        // Goes in as the most colours wanted and comes back as the number used.
        int count = 256;
        colours.assign(256, GifColorType{0, 0, 0});
        if (GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &count, r.get(), g.get(), b.get(),
                              quantized.get(), colours.data()) == GIF_ERROR)
            return Fail(TWriteStatus::NoMemory, QStringLiteral("Not enough memory to reduce the picture's colours"));
        colours.resize(static_cast<size_t>(std::clamp(count, 1, 256)));
    }
    // A colour table has a power of two entries; the rest stay black.
    const int tableSize = PowerOfTwoAtLeast(static_cast<int>(colours.size()));
    // Growing only appends, so the indices already handed out stay valid.
    colours.resize(static_cast<size_t>(tableSize), GifColorType{0, 0, 0});

    std::vector<GifByteType> line;
    try {
        line.resize(static_cast<size_t>(w));
    } catch (const std::bad_alloc&) {
        return Fail(TWriteStatus::NoMemory, QStringLiteral("Not enough memory for a row"));
    }
    TSink sink(Out);
    int error = 0;
    GifFileType* gif = EGifOpen(&sink, GifOutput, &error);
    if (!gif) return Fail(TWriteStatus::NoMemory, QString::fromLatin1(GifErrorString(error)));
    ColorMapObject* map = GifMakeMapObject(tableSize, colours.data());
    // From here each step runs only if the ones before it succeeded, and giflib needs this order:
    // screen, image, then exactly h lines. The picture has no colour table of its own and uses the
    // screen's.
    bool ok = map != nullptr;
    ok = ok && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
    ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; y < h && ok; ++y) {
        if (exact) {
            const QRgb* src = rows.Row(y);
            QRgb last = 0;
            // Minus one forces a lookup for the first pixel, which would otherwise match the
            // initial 0 when it is black.
            int lastIndex = -1;
            for (int x = 0; x < w; ++x) {
                const QRgb p = src[x] & 0xFFFFFF;
                if (p != last || lastIndex < 0) {
                    last = p;
                    // Cannot miss: with exact still true, the first pass entered every colour of
                    // the picture.
                    lastIndex = index.at(p);
                }
                line[static_cast<size_t>(x)] = static_cast<GifByteType>(lastIndex);
            }
            ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
        } else {
            ok = EGifPutLine(gif, quantized.get() + static_cast<size_t>(y) * static_cast<size_t>(w), w) == GIF_OK;
        }
    }
    // Read before closing, which frees gif.
    const int gifError = gif->Error;
    // giflib works with its own copy of the table, so this one is released here whether or not the
    // writing succeeded.
    if (map) GifFreeMapObject(map);
    int closeError = 0;
    // The close stands left of && so that it runs after a failure as well; it frees giflib's
    // memory and, on success, writes the end of the file.
    ok = EGifCloseFile(gif, &closeError) == GIF_OK && ok;
    if (sink.Failed()) return Fail(TWriteStatus::WriteFailed, sink.Error());
    if (!ok) {
        // The earlier error wins, as a failure on closing may only follow from it.
        const int e = gifError ? gifError : closeError;
        return Fail(e == E_GIF_ERR_NOT_ENOUGH_MEM ? TWriteStatus::NoMemory : TWriteStatus::WriteFailed,
                    QString::fromLatin1(GifErrorString(e)));
    }
    return sink.Result();
}

// QSaveFile writes to a temporary file and puts it in place on commit(), so a failure leaves an
// existing file of that name as it was. Dpi has no effect on GIF, and JpegQuality matters only for
// JPEG.
TWriteResult SavePicture(const QString& FileName, const QImage& Image, TPictureFormat Format, int Dpi, int JpegQuality)
{
    const TWriteStatus size = CheckPictureSize(Format, Image.width(), Image.height());
    if (size == TWriteStatus::Empty) return Fail(size, QStringLiteral("No picture"));
    if (size == TWriteStatus::TooLarge) return Fail(size, QStringLiteral("Picture too large for its file format"));
    QSaveFile f(FileName);
    // Unbuffered: a write cut short shows at once (through Qt's buffer it
    // would surface only in commit(), which does not notice a short write).
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return Fail(TWriteStatus::WriteFailed, f.errorString());
    TWriteResult r;
    switch (Format) {
    case TPictureFormat::Bmp: r = WriteBmp(f, Image, Dpi, Dpi); break;
    case TPictureFormat::MonochromeBmp: r = WriteMonochromeBmp(f, Image, Dpi, Dpi); break;
    case TPictureFormat::Jpeg: r = WriteJpeg(f, Image, JpegQuality, Dpi, Dpi); break;
    case TPictureFormat::Gif: r = WriteGif(f, Image); break;
    }
    if (!r.Ok()) {
        f.cancelWriting();
        return r;
    }
    if (!f.commit()) return Fail(TWriteStatus::WriteFailed, f.errorString());
    return {};
}

// Returns a null image for a side of zero or less, or when memory runs out, so callers must check
// isNull().
QImage WhitePicture(int Width, int Height)
{
    if (Width <= 0 || Height <= 0) return QImage();
    QImage image;
    try {
        image = QImage(Width, Height, QImage::Format_RGB32);
    } catch (const std::bad_alloc&) {
        return QImage();
    }
    // A new QImage holds uninitialised pixels, so the fill is required.
    if (!image.isNull()) image.fill(Qt::white);
    return image;
}
