/*
 * Writes and reads the stored form of one sheet as a flat run of fields with no tags or total
 * length, so the writer and the reader must keep the same order and widths. Reading takes the
 * fixed fields into locals, checks or repairs them, and only then fills the target and lets it
 * load its elements. Library pages end after the element list.
 */
#include "schematic/sheet/SheetRecord.h"

#include "platform/Numerics.h"
#include "schematic/objects/ElementSettings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SheetNameWidth = 30;
constexpr float NewSheetZoom = 0.2f;

float FiniteOrZero(float V) { return std::isfinite(V) ? V : 0.0f; }

} // namespace

std::int64_t MinSheetRecordSize(bool IsLibrary, int Version)
{
    // Name, sizes, format, orientation, grid, scroll position, zoom and an
    // empty element list.
    std::int64_t size = 31 + 4 + 4 + 1 + 1 + 4 + 4 + 4 + 4 + 4;
    if (!IsLibrary) {
        size += 8;
        if (Version >= 60) size += 8;
    }
    // 61 bytes for a library page, 69 for another sheet before version 60, 77 from 60 on.
    return size;
}

void WriteSheetRecord(TStream& Stream, const TSheet& Sheet, bool IsLibrary, int ScrollX, int ScrollY)
{
    Stream.WriteShortString(Sheet.SheetName, SheetNameWidth);
    Stream.WriteInt32(Sheet.SheetHeight);
    Stream.WriteInt32(Sheet.SheetWidth);
    Stream.WriteByte(Sheet.PaperFormat);
    Stream.WriteByte(Sheet.Portrait);
    Stream.WriteInt32(Sheet.GridSize);
    Stream.WriteInt32(ScrollX);
    Stream.WriteInt32(ScrollY);
    Stream.WriteSingle(Sheet.Zoom);
    Sheet.SaveElements(Stream, false);
    if (IsLibrary) return;
    Sheet.SaveMagnetLines(Stream);
    // Written without a version test: read back with SchematicFileVersion below 60, these 8 bytes
    // stay unread in the stream.
    Stream.WriteSingle(Sheet.OriginX);
    Stream.WriteSingle(Sheet.OriginY);
}

void WriteSheetRecord(TStream& Stream, const TSheet& Sheet, bool IsLibrary)
{
    WriteSheetRecord(Stream, Sheet, IsLibrary, Sheet.ScrollPosX, Sheet.ScrollPosY);
}

void ReadSheetRecord(TStream& Stream, TSheet& Target, bool IsLibrary)
{
    const AnsiString name = Stream.ReadShortString(SheetNameWidth);
    const std::int32_t height = Stream.ReadInt32();
    const std::int32_t width = Stream.ReadInt32();
    const Byte format = Stream.ReadByte();
    const Byte portrait = Stream.ReadByte();
    std::int32_t grid = Stream.ReadInt32();
    const std::int32_t scrollX = Stream.ReadInt32();
    const std::int32_t scrollY = Stream.ReadInt32();
    float zoom = Stream.ReadSingle();

    if (width < TSheet::MinSheetSizeMM || width > TSheet::MaxSheetSizeMM || height < TSheet::MinSheetSizeMM ||
        height > TSheet::MaxSheetSizeMM)
        throw EReadError("Invalid sheet size in stream");
    // The size goes in first because MaxZoom below depends on it, so a throw at the settings check
    // leaves Target with a new size and its other settings unchanged.
    Target.SheetHeight = height;
    Target.SheetWidth = width;
    if (grid < 1) grid = 1;
    // Must come before the clamp, which would turn NaN into MinZoom and positive infinity into the
    // largest zoom.
    if (!std::isfinite(zoom)) zoom = NewSheetZoom;
    // The bounds of the zoom commands: the largest zoom of the sheet's
    // size, but never below the smallest.
    zoom = std::max(TSheet::MinZoom, std::min(zoom, static_cast<float>(Target.MaxZoom())));
    if (!TSheet::SheetSettingsValid(width, height, grid, zoom)) throw EReadError("Invalid sheet settings in stream");

    Target.SheetName = name;
    Target.PaperFormat = format;
    Target.Portrait = portrait;
    Target.GridSize = grid;
    Target.ScrollPosX = scrollX;
    Target.ScrollPosY = scrollY;
    Target.Zoom = zoom;
    Target.LoadElements(Stream);
    if (IsLibrary) return;
    Target.LoadMagnetLines(Stream);
    if (SchematicFileVersion >= 60) {
        Target.OriginX = FiniteOrZero(Stream.ReadSingle());
        Target.OriginY = FiniteOrZero(Stream.ReadSingle());
    }
}
