// Zoom limits of a sheet.
#include "schematic/sheet/Sheet.h"

#include "platform/Numerics.h"

#include <algorithm>

int TSheet::MaxZoom() const
{
    const int side = std::max({SheetWidth, SheetHeight, 1});
    return Round(30000.0 / (10.0 * side));
}
