#pragma once
// The device area of elements that change together (selected, moved,
// recoloured), asked to repaint with one request. Asked element by element,
// each request joined a region that grew with every element before it, and
// moving thousands took longer than repainting the whole view: a few
// rectangles are kept as they are, more become the one rectangle round
// them all.
#include "platform/Types.h"

#include <array>

class TCanvas;
class TElement;
class TSheet;

class TSheetDamage {
public:
    // The element's device rectangle as InvalidateElement takes it.
    void Add(TCanvas& Canvas, TElement* E);
    void Add(const TRect& R);
    // One repaint request for all of it (an element changed even where it
    // covers nothing: the paint index is dropped all the same); the damage
    // is empty afterwards.
    void Invalidate(TSheet& Sheet);

    // Up to this many rectangles are repainted as they are.
    static constexpr int kSeparate = 8;

private:
    std::array<TRect, kSeparate> FRects{};
    TRect FUnion;
    int FCount = 0;
    bool FAdded = false;
};
