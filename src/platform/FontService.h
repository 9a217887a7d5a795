#pragma once
// Outline fonts for the drawing code: fonts are found by family name
// through fontconfig (so that Arial, Times New Roman and Courier New find
// their metric twins), metrics and glyph outlines come from FreeType. The
// calls at the end of this file read like the window system's font
// functions: they take the canvas, use its font and mapping, and take the
// characters as code page bytes.
//
// Font heights follow the window system: a positive height is the cell
// height (ascent plus descent), a negative one the em height.
#include "platform/Region.h"
#include "platform/Types.h"

#include <QPainterPath>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TCanvas;

// 16.16 fixed point as the glyph functions take and give it: the value is
// value + fract / 65536.
struct FIXED {
    std::uint16_t fract = 0;
    std::int16_t value = 0;
};
// Transformation of glyph outlines: a row vector (x, y) becomes
// (x eM11 + y eM21, x eM12 + y eM22).
struct MAT2 {
    FIXED eM11, eM12, eM21, eM22;
};
struct POINTFX {
    FIXED x, y;
};

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmAveCharWidth = 0;
};

// Left side bearing, black-box width and right side bearing of one
// character.
struct ABC {
    int abcA = 0;
    int abcB = 0;
    int abcC = 0;
};

struct GLYPHMETRICS {
    int gmBlackBoxX = 0;
    int gmBlackBoxY = 0;
    TPoint gmptGlyphOrigin;
    int gmCellIncX = 0;   // the advance after the matrix, rounded
    int gmCellIncY = 0;
};

// Glyph outlines in the native form: each contour a start point and curve
// records. A line record holds the points its segments run to; a q-spline
// record holds control points where two consecutive ones have their
// midpoint as an implied point on the curve, and ends on the curve; a
// c-spline record holds cubic pieces of three points (outline fonts with
// cubic curves). Coordinates are device pixels, y up, relative to the
// glyph origin on the base line.
enum TTPrimType : int { TT_PRIM_LINE = 1, TT_PRIM_QSPLINE = 2, TT_PRIM_CSPLINE = 3 };
struct TTPOLYCURVE {
    int wType = TT_PRIM_LINE;
    std::vector<POINTFX> apfx;
};
struct TTPOLYGON {
    POINTFX pfxStart;
    std::vector<TTPOLYCURVE> Curves;
};
using TGlyphOutline = std::vector<TTPOLYGON>;

// A character's outline as TFontFace::CharOutline gives it, kept by the
// face (see KeptCharOutline).
struct TKeptGlyph {
    bool Ok = false;
    GLYPHMETRICS GM;
    TGlyphOutline Outline;
};
using TKeptGlyphRef = std::shared_ptr<const TKeptGlyph>;

// A character as the font's own rasterizer draws it without smoothing:
// the hinted monochrome image, as runs of pixels relative to the pen
// position on the base line (x to the right, y down). Ok is false where
// the glyph gives no such image (text is then drawn from its outline).
struct TKeptGlyphImage {
    bool Ok = false;
    std::vector<TPixelSpan> Runs;
};
using TKeptGlyphImageRef = std::shared_ptr<const TKeptGlyphImage>;

// Called when the sanitizer build finds a kept outline that differs from
// the one FreeType gives now; aborts unless a test puts its own handler
// here.
extern void (*GlyphOutlineStale)(const char* Message);

// One opened font face in one style. Faces are shared and cached; every
// call locks the face, so they may be used from any thread.
class TFontFace {
public:
    ~TFontFace();
    TFontFace(const TFontFace&) = delete;
    TFontFace& operator=(const TFontFace&) = delete;

    QString FamilyName() const { return FFamily; }
    QString FileName() const { return FFile; }
    // A symbol font: its characters are looked up by the symbol code page
    // (the face's own symbol table, or the Greek letters and signs of the
    // classic symbol font mapped to Unicode).
    bool IsSymbolFont() const { return FSymbol; }
    bool SyntheticBold() const { return FSynthBold; }
    bool SyntheticItalic() const { return FSynthItalic; }

    // Font units and the font's cell.
    int UnitsPerEm() const { return FUnitsPerEm; }
    int CellAscent() const { return FAscent; }
    int CellDescent() const { return FDescent; }
    // Underline offset below the base line and line thickness, font units.
    int UnderlineOffset() const { return FUnderlineOffset; }
    int LineThickness() const { return FLineThickness; }
    // Glyph of a code page byte (0 is the missing-glyph box).
    unsigned GlyphOfChar(unsigned char C) const { return FCharGlyphs[C]; }
    // Glyph of a Unicode character in the face's Unicode table.
    unsigned GlyphOfUnicode(char32_t U) const;
    // The glyph's name in the font (empty when the font names none).
    QString GlyphName(unsigned Glyph) const;

    // Em size in pixels that gives the window-system height H (cell when
    // positive, em when negative).
    double EmForHeight(double H) const;
    TEXTMETRIC Metrics(double Height) const;
    ABC CharABC(unsigned char C, double Height) const;
    // Advance of a character in whole pixels.
    int CharAdvance(unsigned char C, double Height) const;
    // The outline of a character, transformed by M; false when the glyph
    // cannot be loaded as an outline (Outline is then empty).
    bool CharOutline(unsigned char C, double Height, const MAT2& M, GLYPHMETRICS& GM, TGlyphOutline& Outline) const;
    // CharOutline's answer, kept: texts lay out the same few characters in
    // the same few shapes over and over (every text read, moved or turned
    // is laid out anew), and loading and decomposing a glyph costs more
    // than the rest of its layout. Keyed by everything CharOutline takes; a
    // face keeps a bounded number and forgets them all when that is
    // reached. The same outline, point for point, as CharOutline gives.
    TKeptGlyphRef KeptCharOutline(unsigned char C, double Height, const MAT2& M) const;
    // The hinted monochrome image of a character at a height, as FreeType
    // rasterizes it, fitted to the advance: a glyph with both side bearings
    // positive keeps the last column of its advance free (moved by whole
    // pixels, or rasterized narrower where that keeps its marks apart).
    // False (Runs empty) where there is none: an em beyond
    // kLargestGlyphImage pixels, or a glyph that does not load.
    bool CharImage(unsigned char C, double Height, std::vector<TPixelSpan>& Runs) const;
    // CharImage's answer, kept as the outlines are (text output draws the
    // same few characters at the same few heights over and over).
    TKeptGlyphImageRef KeptCharImage(unsigned char C, double Height) const;
    // Glyph images are made for ems up to this many pixels; the outlines of
    // larger text fill their pixels as well, and their images would be
    // large to keep.
    static constexpr double kLargestGlyphImage = 256;

    // The opened file behind a face (shared by its styles).
    struct TFaceHandle;

private:
    friend class TFontService;
    struct TCharInfo {
        int Advance = 0;   // font units, synthetic bold included
        int XMin = 0, XMax = 0;
        bool Empty = true;
    };
    TFontFace();
    void Prepare();

    std::shared_ptr<TFaceHandle> FHandle;
    QString FFamily;
    QString FFile;
    bool FSymbol = false;
    bool FSymbolByName = false;
    bool FSynthBold = false;
    bool FSynthItalic = false;
    int FUnitsPerEm = 2048;
    int FAscent = 0;
    int FDescent = 0;
    int FUnderlineOffset = 0;
    int FLineThickness = 0;
    std::array<unsigned, 256> FCharGlyphs{};
    std::array<TCharInfo, 256> FCharInfo{};
    struct TKeptOutlines;
    std::unique_ptr<TKeptOutlines> FKept;
};

using TFontFaceRef = std::shared_ptr<const TFontFace>;

class TFontService {
public:
    // The face for a family in a style: fonts added from files come first,
    // then the system's fonts through fontconfig (nearest family, styles the
    // face lacks are synthesised). Null only when no font can be found.
    static TFontFaceRef Find(const QString& Family, bool Bold, bool Italic);
    // Adds a font file (TrueType or OpenType); it then answers to its own
    // family name and, when Alias is given, to that name too. Returns the
    // family name, empty when the file holds no usable font.
    static QString AddFontFile(const QString& Path, const QString& Alias = QString());
    // Forgets the fonts added from files (and the cached faces).
    static void ClearFontFiles();
    // Changes whenever a family may find another face than before (fonts
    // added or forgotten): whoever keeps measurements or outlines of a
    // font compares it.
    static unsigned Generation();
    // Whether faces keep the outlines KeptCharOutline gives (on by
    // default); off, every call asks FreeType (tests compare both).
    static void SetKeepOutlines(bool Keep);

private:
    // Find's answer from the faces all threads share (under their lock).
    static TFontFaceRef FindShared(const QString& Family, bool Bold, bool Italic);
};

// The window system's font calls on a canvas: the canvas's font, its
// height converted to device pixels through the canvas's mapping.
bool GetTextMetrics(const TCanvas& Canvas, TEXTMETRIC& TM);
// Sum of the advances of the characters (cx) and the cell height (cy), in
// logical units.
TSize GetTextExtentPoint(const TCanvas& Canvas, const AnsiString& Text);
bool GetCharABCWidths(const TCanvas& Canvas, unsigned char C, ABC& Widths);
// Native outline of one character, transformed by M, in device pixels.
bool GetGlyphOutline(const TCanvas& Canvas, unsigned char C, const MAT2& M, GLYPHMETRICS& GM,
                     TGlyphOutline& Outline);
// The same from the outlines the canvas font's face keeps; null when the
// canvas has no font.
TKeptGlyphRef GetKeptGlyphOutline(const TCanvas& Canvas, unsigned char C, const MAT2& M);

// A line of text at the canvas's font as the font's hinted monochrome
// glyph images draw it, in device pixels: each character's image at its
// pen position (the advances as GetTextExtentPoint adds them), the first
// at Origin on the base line, the whole turned by Quarter quarter turns
// counter-clockwise about Origin; underline and strike-out as in
// GetTextOutline. False where a character has no image (see
// TFontFace::CharImage) or the canvas has no font.
bool GetTextImage(const TCanvas& Canvas, const AnsiString& Text, int Quarter, TPoint Origin, TRegion& Out);

// A line of text at the canvas's font as filled outlines in device pixels
// (y down), the pen starting at (0, 0) on the base line; underline and
// strike-out by the font's style bits are part of the path. Advance is the
// sum of the characters' whole-pixel advances, as GetTextExtentPoint adds
// them, so what is drawn and what is measured agree.
struct TTextOutline {
    QPainterPath Path;
    int Advance = 0;
    int Ascent = 0;
    int Descent = 0;
};
// Without WithPath only the advance and the cell are given (Path empty).
bool GetTextOutline(const TCanvas& Canvas, const AnsiString& Text, TTextOutline& Out, bool WithPath = true);
// The glyph outline as a path (device pixels, y down, glyph origin at 0).
QPainterPath GlyphOutlineToPath(const TGlyphOutline& Outline);
