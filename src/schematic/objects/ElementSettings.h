#pragma once
// Process-wide settings that elements, the sheet editors and the main
// window share. The main window sets them at start-up, from its settings
// file and from its dialogs; whoever asks elements to draw sets the drawing
// scale and origin first.
#include "platform/Canvas.h"
#include "platform/Types.h"

#include <QString>

#include <cstdint>

using Byte = std::uint8_t;

// Style of new polylines and Bezier curves.
struct TLineDefaults {
    TColor C1 = 0;
    TColor C2 = 0xFF;
    int Breite = 2;
    int Stil = 0;
    Byte Zweifarbig = 0;
    Byte StartStyle = 0;
    Byte EndStyle = 0;
    int PfeilGroesse = 0;
};

// Style of new circles, rectangles and polygons.
struct TShapeDefaults {
    TColor LC = 0;
    TColor FC = 0xFFFFFF;
    int Breite = 2;
    Byte Stil = 0;
    Byte NoLine = 0;
    Byte NoFill = 1;
};

// Default font of one kind of text; Height in world units (0.1 mm).
struct TDefaultFont {
    AnsiString Name;   // string[255]
    int Height = 0;
    Byte Bold = 0;
    Byte Italic = 0;
    TColor Color = 0;
};

extern TLineDefaults LineDefaults;
extern TShapeDefaults ShapeDefaults;
extern TDefaultFont TextDefaultFont;
extern TDefaultFont TextRectDefaultFont;
extern TDefaultFont ContactDefaultFont;
extern TDefaultFont ValueDefaultFont;
extern TDefaultFont DesignatorDefaultFont;
extern AnsiString SchematicFileMagic;   // string[7]
extern int SchematicFileVersion;
extern double DrawScaleX;
extern double DrawScaleY;
extern int DrawOriginX;
extern int DrawOriginY;
extern Byte PrintRender;
extern Byte ExportRender;
extern Byte AntialiasText;
extern Byte ControlPointBounds;
extern Byte SnapLineEndsOnly;
extern Byte GridSnap;
extern Byte MoveConnectedEnds;
extern Byte ConnectionSnap;
extern int AngleSnap;
extern int RotateAngleSnap;
extern Byte ContrastGrid;
extern Byte MagnetLinesHidden;
extern Byte MagnetLinesFixed;
extern TColor SelectionColor;
extern TColor HighlightColor;
extern Byte ComponentsWithPageNumber;
extern Byte LibraryCopyMode;
extern TPalette ScreenPalette;
extern double LastRotateAngle;
extern double LastScalePercent;
extern QString DocumentFileName;
extern Byte DocumentModified;
extern AnsiString ComponentPageName;
extern Byte BauteilDlgContactsShown;
extern Byte PreviewFirstShow;
extern QString ProgramDir;   // the program's own files (the user's data folder), ends in '/'
extern QString DocumentDir;
extern QString ExportDir;
extern QString FormSheetDir;
extern QString BitmapDir;
extern Byte OldStyleText;
extern Byte Language;

// The four-entry palette of the sheets: paper, grid, panel background and
// highlighted panel cell. Below 8 bits of colour depth a plainer set.
TPalette CreateSheetPalette(int BitsPerPixel = 24);

// Sets LibraryCopyMode for the reading of one element list and puts it back
// to 0 however the reading ends.
class TLibraryCopyModeScope {
public:
    explicit TLibraryCopyModeScope(Byte Mode) { LibraryCopyMode = Mode; }
    ~TLibraryCopyModeScope() { LibraryCopyMode = 0; }
    TLibraryCopyModeScope(const TLibraryCopyModeScope&) = delete;
    TLibraryCopyModeScope& operator=(const TLibraryCopyModeScope&) = delete;
};
