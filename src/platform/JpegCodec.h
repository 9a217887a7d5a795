#pragma once
// JPEG (JFIF) decoding and encoding through libjpeg. A damaged stream ends
// in an error result, never in the library's own exit, and pictures beyond
// the size limits of Picture.h are refused before any pixel is allocated.
#include "platform/Picture.h"

#include <QByteArray>
#include <QImage>

// Decodes JPEG data (greyscale, colour or CMYK) into an RGB32 image.
TDecodedPicture DecodeJpeg(const QByteArray& Data);

// Compresses Image as baseline JFIF with the given quality (1 to 100).
// Empty for a null image or when the encoder fails.
QByteArray EncodeJpeg(const QImage& Image, int Quality);
