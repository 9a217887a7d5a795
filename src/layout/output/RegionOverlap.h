#pragma once
// Whether two regions share a pixel, in time linear in their rectangles.
// Both are walked band by band (a region's rectangles come sorted top to
// bottom and, within a band of equal rows, left to right); testing every
// rectangle of one against every rectangle of the other would take the
// product of their counts, which for the outlines of large copper areas
// runs into the millions.
#include "platform/Region.h"

bool RegionsOverlap(const TRegion& A, const TRegion& B);
