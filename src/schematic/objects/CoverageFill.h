#pragma once
// Smooth filling of a text's outline polygons into a picture of its own.
// A text on a large sheet is a few pixels high and made of a few hundred
// edges: the painter's path fill spent most of its time setting itself up
// for each of the thousands of texts a zoom shows anew. Each pixel here
// takes the share of its area the polygons cover (non-zero winding), summed
// edge by edge into one row of cells at a time.
#include <QImage>
#include <QPointF>
#include <QRgb>

#include <cstdint>
#include <vector>

// Polygons on the device, all points in one list; every polygon is closed
// from its last point back to its first.
struct TDeviceOutline {
    std::vector<QPointF> Points;
    std::vector<std::uint32_t> Ends;   // one past each polygon's last point

    void Clear()
    {
        Points.clear();
        Ends.clear();
    }
    bool Empty() const { return Points.empty(); }
    void EndPolygon() { Ends.push_back(static_cast<std::uint32_t>(Points.size())); }
};

// A W x H picture (premultiplied ARGB32) whose top-left pixel lies at
// (ShiftX, ShiftY) on the device, each pixel Color at the share of its area
// the outline covers, transparent where it covers none. Parts of the
// outline outside the picture are cut off as its edges would; points that
// are not finite drop the edges they end. A null picture when W or H is
// not positive or the memory is not there.
QImage FillCoverage(const TDeviceOutline& Outline, double ShiftX, double ShiftY, int W, int H, QRgb Color);
