#pragma once
// Writing a sheet as a picture file: a bitmap (BMP in colour or black and
// white, GIF, JPEG) of the elements with a margin round them, or an
// enhanced metafile of the elements at ten times their size. Rendering and
// encoding need no window; the options dialog and the file chooser are the
// main window's (schematic/app/ExportDlg.h).
#include "platform/PictureWriter.h"
#include "schematic/objects/FloatTypes.h"

#include <QString>

#include <cstdint>

class TSheet;

enum class TExportFormat { Bmp, Gif, Jpeg, Emf };

struct TExportOptions {
    TExportFormat Format = TExportFormat::Gif;
    bool Monochrome = false;   // BMP only: one bit per pixel
    int Dpi = 150;
    int PixelWidth = 0;        // the bitmap's size as the dialog shows it
    int PixelHeight = 0;
};

// Where a bitmap export's picture lies: the bounds of all elements with
// 4 mm (40 world units) on every side.
struct TExportArea {
    TFloatPoint Origin;   // world point at the picture's top-left corner
    double WidthMM = 0;
    double HeightMM = 0;
};

// False, and Area untouched, when the sheet has no elements.
bool BitmapExportArea(TSheet& Sheet, TExportArea& Area);

// The most pixels a bitmap export renders (1 GB at four bytes a pixel):
// a larger picture is refused for want of memory before any is taken,
// as a 1 m square sheet at 300 dots per inch (139 million pixels) is not.
constexpr std::int64_t MaxExportPixels = std::int64_t{1} << 28;

// Renders the sheet as Options say and writes FileName through an atomic
// save: a picture too large for its format or for memory, or a write that
// fails, leaves no file and an earlier file of that name as it was. The
// sheet's elements are not changed; afterwards nothing is selected.
// Empty when the sheet has no elements.
TWriteResult WriteSheetPicture(TSheet& Sheet, const TExportOptions& Options, const QString& FileName);

// The picture format a bitmap export writes.
TPictureFormat BitmapFormatOf(const TExportOptions& Options);
