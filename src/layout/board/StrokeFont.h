#pragma once
// The built-in stroke font of layout texts. Each character is a string of
// six-character cells: "XXXXXX" lifts the pen (the next point starts a new
// stroke), "ZZZZZZ" ends the glyph, any other cell is a point, x then y,
// each a sign and two digits. Glyph x runs right from 0, y up from the
// baseline (80 is the top of capitals).
#include "layout/board/Objekt.h"

#include <string_view>

// The glyph string of a character (Western code page); "ZZZZZZ" for a
// character the font does not cover.
std::string_view GlyphString(unsigned char Ch);
// Cell I of the glyph: (-100, -100) for a pen-up cell, (-200, -200) for the
// end (also past the end), otherwise (x, -y).
constexpr TPoint GlyphPenUp{-100, -100};
constexpr TPoint GlyphEnd{-200, -200};
TPoint GlyphPoint(unsigned char Ch, int I);
// 1 for the blank, else the largest x of the glyph's points (0 without any).
int GlyphWidth(unsigned char Ch);

// What the layout-text dialog holds for a new text.
struct TLineTextParams {
    AnsiString Text;            // E_Text
    double Height = 2.0;        // SE_Hoehe, mm
    int Strength = 1;           // 0 RB_Duenn, 1 RB_Normal, 2 RB_Dick
    int Style = 1;              // 0 RB_Stil_Eng, 1 RB_Stil_Normal, 2 RB_Stil_Weit
    int QuarterTurns = 0;       // 0 RB_0, 1 RB_90, 2 RB_180, 3 RB_270
    bool MirrorH = false;       // CB_Horz
    bool MirrorV = false;       // CB_Vert
    bool AppendNumber = false;  // CB_WillsteZahl
};

// Board units per glyph unit: a capital of 80 glyph units is 80/90 of the
// chosen height.
double LineTextScale(const TLineTextParams& P);
// Width factor of the letter style.
double LineTextWidthFactor(const TLineTextParams& P);
// Stroke width in board units and letter spacing in board units.
int LineTextStrokeWidth(const TLineTextParams& P);
double LineTextSpacing(const TLineTextParams& P);
