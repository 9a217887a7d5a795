#pragma once
// The hit band of one straight segment, shared by polylines, polygons and
// the old straight line: a quadrilateral along the segment united with a
// square around each end, reaching HitTolerance plus half the line width
// beyond the centre line. Built in the canvas's current mapping (logical
// units = world units), the result in device pixels.
#include "platform/Canvas.h"
#include "platform/Region.h"
#include "schematic/objects/FloatTypes.h"

TRegion SegmentBand(TCanvas& Canvas, bool Wide, int LineWidth, const TFloatPoint& A, const TFloatPoint& B);
