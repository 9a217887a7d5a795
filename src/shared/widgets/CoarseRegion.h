#pragma once
// The area that many small invalidations cover, built once: a command on
// thousands of objects (select all, a move of the whole selection) would
// otherwise add each object's rectangle to a region one at a time, and a
// region grows with every rectangle added, so that the whole costs the
// square of their number. Here the rectangles mark the cells of a coarse
// grid over the view, and the region is made of the marked cells in one
// pass: a little more area than asked for, at a cost of one step per
// rectangle and per cell.
#include <QRect>
#include <QRegion>

#include <vector>

// The cells of Cell x Cell device pixels of View that any of Rects
// touches, as one region; rectangles outside View are left out.
QRegion CoarseRegion(const std::vector<QRect>& Rects, const QRect& View, int Cell = 16);
