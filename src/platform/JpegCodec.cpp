/*
 * Converts between JPEG bytes and QImage in memory. DecodeJpeg and EncodeJpeg prepare the input
 * and own the results, while DecodeInto and EncodeInto drive the library. A fatal library error,
 * or too many scans seen by ProgressMonitor, jumps back to the setjmp in the running function,
 * which destroys the codec object and returns false with a message.
 */
#include "platform/JpegCodec.h"
#include "platform/JpegErrors.h"

#include <QPainter>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace {

// A progressive stream may hold any number of scans, each of which makes
// the decoder pass over the whole picture again; real encoders write a few
// dozen.
constexpr int MaxScans = 1000;
// Working memory of the decoder (progressive pictures keep all their
// coefficients): enough for the largest picture allowed, and an error
// instead of an ever larger allocation beyond.
constexpr long MaxDecoderMemory = 512L * 1024 * 1024;

using jpeg_errors::TJpegError;

// The library calls this during its passes. A callback without a result cannot stop the decoder,
// so it leaves by longjmp, as JpegErrorExit does. Scan 1000 still passes; scan 1001 ends the work.
void ProgressMonitor(j_common_ptr Info)
{
    if (!Info->is_decompressor) return;
    auto* d = reinterpret_cast<j_decompress_ptr>(Info);
    if (d->input_scan_number > MaxScans) {
        // The cast holds because Pub is the first member of TJpegError, so a pointer to it is also
        // a pointer to the whole object.
        auto* e = reinterpret_cast<TJpegError*>(Info->err);
        std::snprintf(e->Message, sizeof e->Message, "JPEG stream has more than %d scans", MaxScans);
        std::longjmp(e->Jump, 1);
    }
}

// The work between setjmp and a possible longjmp lives in its own function
// with plain locals only; results go through the pointers, whose targets
// belong to the caller.
bool DecodeInto(const unsigned char* Data, unsigned long Size, TDecodedPicture* Out)
{
    jpeg_decompress_struct info;
    TJpegError err;
    jpeg_progress_mgr progress;
    // jpeg_std_error fills in every handler, so ours must be set after it. All of this, setjmp
    // included, comes before jpeg_create_decompress, because creation can already report an error.
    info.err = jpeg_std_error(&err.Pub);
    err.Pub.error_exit = jpeg_errors::JpegErrorExit;
    err.Pub.output_message = jpeg_errors::JpegSilent;
    err.Message[0] = '\0';
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&info);
        // The jump may come in the middle of the rows, so the partly filled image is dropped.
        Out->Image = QImage();
        Out->Status = TPictureStatus::Damaged;
        Out->Error = QString::fromLatin1(err.Message);
        return false;
    }
    jpeg_create_decompress(&info);
    // Creating the decoder sets up its memory manager and clears its other fields, so the limit
    // and the progress hook can only be set afterwards.
    info.mem->max_memory_to_use = MaxDecoderMemory;
    progress.progress_monitor = ProgressMonitor;
    info.progress = &progress;
    jpeg_mem_src(&info, Data, Size);
    // TRUE makes a stream that holds only tables and no picture an error.
    jpeg_read_header(&info, TRUE);
    Out->Width = static_cast<int>(info.image_width);
    Out->Height = static_cast<int>(info.image_height);
    if (!PictureSizeAllowed(info.image_width, info.image_height) || info.image_width == 0 ||
        info.image_height == 0) {
        jpeg_destroy_decompress(&info);
        Out->Status = info.image_width == 0 || info.image_height == 0 ? TPictureStatus::Damaged
                                                                     : TPictureStatus::TooLarge;
        Out->Error = QStringLiteral("JPEG picture of %1 x %2 pixels").arg(Out->Width).arg(Out->Height);
        return false;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // The library turns YCCK into CMYK but not CMYK into RGB, so four-ink pictures are converted
    // by hand below. The others come out as blue, green, red, filler, which is how Format_RGB32
    // lies in memory on little-endian machines, and are decoded straight into the image.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    Out->Image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                        QImage::Format_RGB32);
    if (Out->Image.isNull()) {
        jpeg_destroy_decompress(&info);
        Out->Status = TPictureStatus::TooLarge;
        Out->Error = QStringLiteral("Not enough memory for the picture");
        return false;
    }
    // The row comes from the decoder's own pool and is released with it, on the error path too, so
    // it needs no free here.
    JSAMPARRAY cmykRow = nullptr;
    if (cmyk)
        cmykRow = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                            info.output_width * 4, 1);
    // Adobe writes CMYK inverted (0 is full ink); that is what nearly every
    // CMYK JPEG in circulation carries.
    const bool inverted = info.saw_Adobe_marker;
    // jpeg_read_scanlines advances output_scanline itself; the line address must therefore be
    // taken before the call.
    while (info.output_scanline < info.output_height) {
        auto* line = reinterpret_cast<unsigned char*>(Out->Image.scanLine(static_cast<int>(info.output_scanline)));
        if (!cmyk) {
            JSAMPROW row = line;
            jpeg_read_scanlines(&info, &row, 1);
            continue;
        }
        jpeg_read_scanlines(&info, cmykRow, 1);
        const unsigned char* s = cmykRow[0];
        for (JDIMENSION x = 0; x < info.output_width; ++x, s += 4) {
            int c = s[0], m = s[1], y = s[2], k = s[3];
            // From here on 255 means no ink, whichever way the file stores it.
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            // Each colour is scaled by black. Without the Adobe marker, stored yellow 55 and black
            // 0 become 200 and 255, and blue is 200 * 255 / 255 = 200. Full black gives k = 0 and
            // so a black pixel.
            line[x * 4 + 0] = static_cast<unsigned char>(y * k / 255);
            line[x * 4 + 1] = static_cast<unsigned char>(m * k / 255);
            line[x * 4 + 2] = static_cast<unsigned char>(c * k / 255);
            // Format_RGB32 expects its unused byte to be 0xFF.
            line[x * 4 + 3] = 0xFF;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    Out->Status = TPictureStatus::Ok;
    return true;
}

// Image must be in Format_RGB32. The library allocates the output and the caller frees it. Message
// needs room for JMSG_LENGTH_MAX characters and is filled only on failure.
bool EncodeInto(const QImage* Image, int Quality, unsigned char** Buffer, unsigned long* Size, char* Message)
{
    jpeg_compress_struct info;
    TJpegError err;
    info.err = jpeg_std_error(&err.Pub);
    err.Pub.error_exit = jpeg_errors::JpegErrorExit;
    err.Pub.output_message = jpeg_errors::JpegSilent;
    err.Message[0] = '\0';
    if (setjmp(err.Jump)) {
        jpeg_destroy_compress(&info);
        std::memcpy(Message, err.Message, JMSG_LENGTH_MAX);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, Buffer, Size);
    info.image_width = static_cast<JDIMENSION>(Image->width());
    info.image_height = static_cast<JDIMENSION>(Image->height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    // The defaults depend on in_color_space, which must be set before, and overwrite the
    // compression settings, so the quality comes after. TRUE there keeps the quantization tables
    // within the baseline range.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, Quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The library's row type is not const, but the compressor only reads from it.
        JSAMPROW row = const_cast<unsigned char*>(Image->constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

TDecodedPicture DecodeJpeg(const QByteArray& Data)
{
    TDecodedPicture r;
    if (Data.isEmpty()) {
        r.Error = QStringLiteral("No JPEG data");
        return r;
    }
    DecodeInto(reinterpret_cast<const unsigned char*>(Data.constData()), static_cast<unsigned long>(Data.size()), &r);
    if (!r.Ok()) r.Image = QImage();
    return r;
}

QByteArray EncodeJpeg(const QImage& Image, int Quality)
{
    if (Image.isNull()) return {};
    // Transparent parts become white, as on paper.
    QImage rgb(Image.size(), QImage::Format_RGB32);
    if (Image.hasAlphaChannel()) {
        rgb.fill(Qt::white);
        // The painter ends with this block, before the encoder reads the rows.
        QPainter p(&rgb);
        p.drawImage(0, 0, Image);
    } else {
        rgb = Image.convertToFormat(QImage::Format_RGB32);
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX];
    // Out-of-range qualities are clamped: 0 becomes 1 and 150 becomes 100.
    const bool ok = EncodeInto(&rgb, qBound(1, Quality, 100), &buffer, &size, message);
    QByteArray out;
    if (ok && buffer) out = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    // The buffer comes from the library's malloc, and QByteArray has made its own copy by now. A
    // null pointer is fine here.
    std::free(buffer);
    return out;
}
