#include "schematic/sheet/SheetRecord.h"

#include "platform/Numerics.h"
#include "schematic/objects/ElementList.h"
#include "schematic/objects/ElementSettings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SheetNameWidth = 30;
constexpr float LowestZoom = 0.05f;
constexpr float NewSheetZoom = 0.2f;

// The magnet-line block: the horizontal lines' count minus one and their
// y positions, then the same for the vertical lines' x positions.
void WriteMagnetLines(TStream& Stream, const TSheet& Sheet)
{
    Stream.WriteInt32(static_cast<std::int32_t>(Sheet.HMagnetLines.size()) - 1);
    for (const auto& h : Sheet.HMagnetLines) Stream.WriteSingle(h->Y);
    Stream.WriteInt32(static_cast<std::int32_t>(Sheet.VMagnetLines.size()) - 1);
    for (const auto& v : Sheet.VMagnetLines) Stream.WriteSingle(v->X);
}

template <typename TLine, typename TSet>
void ReadMagnetList(TStream& Stream, std::vector<std::unique_ptr<TLine>>& Lines, TSet Set)
{
    const std::int64_t count = static_cast<std::int64_t>(Stream.ReadInt32()) + 1;
    Stream.CheckCount(count, 4, "magnet line count");
    std::vector<std::unique_ptr<TLine>> read;
    read.reserve(static_cast<size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        auto line = std::make_unique<TLine>();
        Set(*line, Stream.ReadSingle());
        read.push_back(std::move(line));
    }
    for (auto& l : read) Lines.push_back(std::move(l));
}

void ReadMagnetLines(TStream& Stream, TSheet& Sheet)
{
    ReadMagnetList(Stream, Sheet.HMagnetLines, [](THilfsl_H& h, float Y) { h.Y = h.PrevY = Y; });
    ReadMagnetList(Stream, Sheet.VMagnetLines, [](THilfsl_V& v, float X) { v.X = v.PrevX = X; });
}

float FiniteOrZero(float V) { return std::isfinite(V) ? V : 0.0f; }

} // namespace

int SheetMaxZoom(int WidthMM, int HeightMM)
{
    const int side = std::max({WidthMM, HeightMM, 1});
    return Round(30000.0 / (10.0 * side));
}

std::int64_t MinSheetRecordSize(bool IsLibrary, int Version)
{
    // Name, sizes, format, orientation, grid, scroll position, zoom and an
    // empty element list.
    std::int64_t size = 31 + 4 + 4 + 1 + 1 + 4 + 4 + 4 + 4 + 4;
    if (!IsLibrary) {
        size += 8;
        if (Version >= 60) size += 8;
    }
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
    WriteElementList(Stream, Sheet.Elements);
    if (IsLibrary) return;
    WriteMagnetLines(Stream, Sheet);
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
    if (grid < 1) grid = 1;
    if (!std::isfinite(zoom)) zoom = NewSheetZoom;
    zoom = std::max(LowestZoom, std::min(zoom, static_cast<float>(SheetMaxZoom(width, height))));
    if (!TSheet::SheetSettingsValid(width, height, grid, zoom)) throw EReadError("Invalid sheet settings in stream");

    Target.SheetName = name;
    Target.SheetHeight = height;
    Target.SheetWidth = width;
    Target.PaperFormat = format;
    Target.Portrait = portrait;
    Target.GridSize = grid;
    Target.ScrollPosX = scrollX;
    Target.ScrollPosY = scrollY;
    Target.Zoom = zoom;
    ReadElementList(Stream, Target.Elements, Target.TextChangeHook(), Target.AfterDrawHook());
    if (IsLibrary) return;
    ReadMagnetLines(Stream, Target);
    if (SchematicFileVersion >= 60) {
        Target.OriginX = FiniteOrZero(Stream.ReadSingle());
        Target.OriginY = FiniteOrZero(Stream.ReadSingle());
    }
}
