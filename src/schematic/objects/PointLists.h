#pragma once
// Helpers of the elements defined by a list of points (polylines,
// polygons, Bezier curves). In records a list is the number of points minus
// one (signed 32-bit), then the points.
#include "platform/Streams.h"
#include "schematic/objects/FloatTypes.h"

#include <vector>

void WritePointList(TStream& S, const TPointList& Points);
// Replaces the list's points. Rounded: every coordinate to a whole world
// unit (layouts before version 60). A count below zero or beyond the bytes
// that remain is a damaged record.
void ReadPointList(TStream& S, TPointList& Points, bool Rounded);

// The normalized box of the points; all zero for an empty list.
TFloatRect PointListBounds(const TPointList& Points);
// Appends a pointer to every point of the list.
void AppendPointPtrs(TPointList& Points, std::vector<TFloatPoint*>& List);
