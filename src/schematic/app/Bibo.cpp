#include "schematic/app/Bibo.h"

#include "schematic/objects/ElementSettings.h"

namespace tavlo {

TBibo::TBibo(QWidget* Owner) : TEditor(Owner)
{
    setObjectName(QStringLiteral("LibraryPanel"));
    IsLibrary = 1;
    SetZoom(1.0f);
}

void TBibo::Paint()
{
    TCanvas& c = ActiveCanvas();
    c.SetMapMode(MM_TEXT);
    c.SetWindowOrgEx(0, 0);
    c.SetViewportOrgEx(0, 0);
    c.SelectPalette(&ScreenPalette);
    c.Brush.Style = bsSolid;
    c.Brush.Bitmap = QImage();
    c.Brush.Color = PaletteIndex(2);
    const TSize s = ClientSize();
    c.FillRect(TRect(0, 0, s.cx, s.cy));
}

} // namespace tavlo
