#include "schematic/sheet/SheetCopy.h"

void CopySheetContents(const TSheet& From, TSheet& To)
{
    TMemoryStream bytes;
    From.SaveElements(bytes, false);
    From.SaveMagnetLines(bytes);
    bytes.SetPosition(0);
    // Read into a fresh sheet and take it over whole, as a record is read.
    TSheet fresh;
    fresh.SheetName = From.SheetName;
    fresh.SheetWidth = From.SheetWidth;
    fresh.SheetHeight = From.SheetHeight;
    fresh.PaperFormat = From.PaperFormat;
    fresh.Portrait = From.Portrait;
    fresh.GridSize = From.GridSize;
    fresh.ScrollPosX = From.ScrollPosX;
    fresh.ScrollPosY = From.ScrollPosY;
    fresh.Zoom = From.Zoom;
    fresh.OriginX = From.OriginX;
    fresh.OriginY = From.OriginY;
    fresh.LoadElements(bytes);
    fresh.LoadMagnetLines(bytes);
    To.Swap(fresh);
}
