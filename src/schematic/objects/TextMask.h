#pragma once
// The screen picture a text keeps of itself, shared by the text's layout
// (its outline lives here) and its rendering.
#include "schematic/objects/Text.h"

#include <QImage>

#include <array>
#include <cstdint>

// Height at which texts are measured and their outlines fetched.
constexpr int kMeasureHeight = 500;

// What a text rendered for the screen last time and what it was rendered
// from. The picture lies in device pixels relative to the drawing origin,
// a whole pixel, so scrolling the sheet keeps it valid. Every picture is in
// one list, most recently drawn first, whose total size is bounded.
struct TTextMaskKey {
    std::array<TFloatPoint, 4> Corners;
    double ScaleX = 0, ScaleY = 0;   // the drawing scale
    double CanvasScale = 0;          // the canvas mapping the glyphs were fetched at
    TTextFont Font;                  // the colour field holds the drawn colour
    AnsiString Text;
    bool LinkTarget = false, LinkFlag = false;   // they widen the box
    unsigned Generation = 0;         // of the font service
    friend bool operator==(const TTextMaskKey&, const TTextMaskKey&) = default;
};

// Everything a text's outline polygons are made of (see
// TText::BuildOutline): a text moved keeps its outline when none of it
// changed.
struct TOutlineSource {
    AnsiString Text;
    AnsiString FontName;
    Byte Style = 0;
    double CanvasScale = 0;   // of the canvas the glyphs were fetched on
    unsigned Generation = 0;  // of the font service
    std::array<std::uint32_t, 4> Matrix{};
    double BaseAngle = 0;
    int AWidth = 0;
    double Step = 0;
    friend bool operator==(const TOutlineSource&, const TOutlineSource&) = default;
};

struct TTextMask {
    // Outline polygons of the display text and the step they were
    // flattened with, and what they were made of.
    TOutlineCache Outline;
    double OutlineStep = 0;
    TOutlineSource Source;
    bool SourceValid = false;

    TTextMaskKey Key;
    bool Valid = false;
    TRect Box;          // device pixels relative to the drawing origin
    QImage Image;       // premultiplied; null when there is nothing to draw
    // The picture of the same key in the colour the text was drawn in
    // before it (selected or not): selecting thousands of texts and
    // taking the selection off again then only swaps pictures.
    QImage OtherImage;
    TColor OtherColor = 0;
    bool OtherValid = false;
    std::int64_t Bytes = 0;   // of both pictures
    TTextMask* Prev = nullptr;
    TTextMask* Next = nullptr;
    ~TTextMask();
};
