// The layout-text builder: turns the text dialog's settings into the child
// tracks of a layout text.
#include "layout/board/LayoutDocument.h"

#include "platform/Numerics.h"

#include <string>

AnsiString TLayoutDocument::LineTextString(const TLineTextParams& P) const
{
    AnsiString text = P.Text;
    if (P.AppendNumber) text += std::to_string(TextCounter);
    return text;
}

void TLayoutDocument::AddGlyphStrokes(TPoint Origin, unsigned char Ch, TObjektList& List, double WidthFactor,
                                      double Scale)
{
    // The new strokes are part of the text being made, not edits of their
    // own; the caller's undo setting is restored afterwards.
    const Byte suppress = SuppressUndo;
    SuppressUndo = 1;
    TObjekt* track = nullptr;
    for (int i = 0;; ++i) {
        const TPoint g = GlyphPoint(Ch, i);
        if (g == GlyphEnd) break;
        if (g == GlyphPenUp) {
            track = List[static_cast<size_t>(AddNewTrack(List))].get();
            continue;
        }
        if (!track) continue;
        // Glyph y comes negated; board y points up, so the glyph is built
        // upward from the baseline.
        ObjektAppendPoint(*track, TPoint(Origin.X + Round(g.X * Scale * WidthFactor), Origin.Y - Round(g.Y * Scale)));
    }
    SuppressUndo = suppress;
}

void TLayoutDocument::BuildLineText(const TLineTextParams& P, TPoint Origin, TObjektList& List)
{
    const double s = LineTextScale(P), f = LineTextWidthFactor(P);
    const long long spacing = Round(LineTextSpacing(P));
    const AnsiString text = LineTextString(P);
    if (P.AppendNumber) ++TextCounter;

    const std::int32_t width = TrackWidth;
    TrackWidth = LineTextStrokeWidth(P);
    long long x = Origin.X;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        AddGlyphStrokes(TPoint(static_cast<int>(x), Origin.Y), c, List, f, s);
        x += Round(GlyphWidth(c) * s * f) + spacing;
    }
    TrackWidth = width;
}

TSize TLayoutDocument::LineTextExtent(const TLineTextParams& P) const
{
    const double s = LineTextScale(P);
    const AnsiString text = LineTextString(P);
    int w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        w += Round(GlyphWidth(static_cast<unsigned char>(text[i])) * s);
        if (i > 0) w += Round(1.7 * s);
    }
    const int h = Round(8 * s);
    switch (P.QuarterTurns) {
    case 1: return TSize{h, -w};
    case 2: return TSize{-w, -h};
    case 3: return TSize{-h, w};
    default: return TSize{w, h};
    }
}
