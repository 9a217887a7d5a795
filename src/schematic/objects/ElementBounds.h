#pragma once
// The union of the bounds of many elements (the selection frame, the box
// of a whole sheet or layer).
#include "schematic/objects/Element.h"

#include <functional>

// Unites the bounds of the elements of List that Wanted accepts into R and
// counts them in Count; false when there were none. The answer is the one
// uniting each GetBounds in list order gives.
bool UniteElementBounds(TCanvas& Canvas, const TElementList& List, const std::function<bool(const TElement&)>& Wanted,
                        TFloatRect& R, int& Count);

// Called when an element's outer box (GetOuterBounds) does not hold its
// bounds, in builds that check themselves; aborts unless a test replaced it.
extern void (*OuterBoundsMissed)(const char* Message);
