/*
 * Defines the shared settings with their start values, which hold until other code assigns new
 * ones, and builds the sheet palette that one of them starts from.
 */
#include "schematic/objects/ElementSettings.h"

#include "platform/Colors.h"

TLineDefaults LineDefaults;
TShapeDefaults ShapeDefaults;
// The five fonts start with no name and height 0, so they need filling before text is made from
// them.
TDefaultFont TextDefaultFont;
TDefaultFont TextRectDefaultFont;
TDefaultFont ContactDefaultFont;
TDefaultFont ValueDefaultFont;
TDefaultFont DesignatorDefaultFont;
AnsiString SchematicFileMagic = "TAVLO62";
int SchematicFileVersion = 62;
double DrawScaleX = 0;
double DrawScaleY = 0;
int DrawOriginX = 0;
int DrawOriginY = 0;
Byte PrintRender = 0;
Byte ExportRender = 0;
Byte AntialiasText = 1;
Byte ControlPointBounds = 0;
Byte SnapLineEndsOnly = 0;
Byte GridSnap = 1;
Byte MoveConnectedEnds = 1;
Byte ConnectionSnap = 1;
int AngleSnap = 450;
int RotateAngleSnap = 450;
Byte ContrastGrid = 0;
Byte MagnetLinesHidden = 0;
Byte MagnetLinesFixed = 0;
TColor SelectionColor = RGB(240, 40, 240);
TColor HighlightColor = RGB(200, 40, 200);
Byte ComponentsWithPageNumber = 0;
Byte LibraryCopyMode = 0;
// Runs during static initialisation with the default depth of 24, so it starts with the tinted set
// whatever the display's depth.
TPalette ScreenPalette = CreateSheetPalette();
double LastRotateAngle = 90.0;
double LastScalePercent = 100.0;
QString DocumentFileName;
Byte DocumentModified = 0;
AnsiString ComponentPageName;
Byte BauteilDlgContactsShown = 0;
Byte PreviewFirstShow = 1;
QString ProgramDir;
QString DocumentDir;
QString ExportDir;
QString FormSheetDir;
QString BitmapDir;
Byte OldStyleText = 0;
Byte Language = 0;

TPalette CreateSheetPalette(int BitsPerPixel)
{
    // A depth of 7 gets this set, 8 the tinted one; here paper, panel and highlighted cell are all
    // white, so only the grid stands out.
    if (BitsPerPixel < 8)
        return TPalette{{RGB(255, 255, 255), RGB(178, 178, 178), RGB(255, 255, 255), RGB(255, 255, 255)}};
    return TPalette{{RGB(255, 254, 242), RGB(240, 240, 240), RGB(232, 238, 248), RGB(190, 200, 255)}};
}
