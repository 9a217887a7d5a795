#pragma once
// Copying one sheet's stored content into another.
#include "schematic/sheet/Sheet.h"

// To takes From's name, size, format, orientation, grid, scroll position,
// zoom, elements (through their element list), magnet lines and origin;
// what To held before is gone. To's undo history and editing state stay.
// This is what writing From's sheet record and reading it back gives; the
// copy command moves to the sheet record once the container file reads
// and writes it.
void CopySheetContents(const TSheet& From, TSheet& To);
