#pragma once
// Polyline (type 4): an open chain of straight segments with an optional
// dash pattern, one or two colours and line ends at either end. Wires are
// polylines, and so are the straight lines of old files once read.
#include "schematic/objects/Element.h"

// The style fields polylines and Bezier curves share, and their part of
// the record (after the points).
struct TLineStyle {
    Byte Zweifarbig = 0;        // gaps of the pattern painted in SecondColor
    TColor SecondColor = 0xFF;
    Byte StartStyle = 0;        // line end at the first point: 0 none, 1 to 10
    Byte EndStyle = 0;          // line end at the last point
    std::int32_t PfeilGroesse = 1;   // line-end size: 0 small, 1 medium, 2 large

    // Pen width, colour and pattern of E and these fields from LineDefaults.
    void LoadLineDefaults(TElement& E);
    void WriteLineStyle(TStream& Stream) const;
    // Layouts that lack the two-colour fields or the line ends get their
    // defaults (second colour $FF, one colour; no ends, size 1).
    void ReadLineStyle(TStream& Stream, bool HasTwoColour, bool HasEnds);
};

class TPolyline : public TElement, public TLineStyle {
public:
    TPointList Points;          // at least 2 in a finished element

    TPolyline();

    TRegion GetRegion(TCanvas& Canvas, bool Wide) override;
    void Draw(TCanvas& Canvas) override;
    void GetBounds(TCanvas& Canvas, TFloatRect& R) override;
    void GetPoints(TPointPtrList& List) override;
    TRegion GetHandleRegion(TCanvas& Canvas) override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;
    void GetRefPoint(TFloatPoint& P) override;
    // Takes the style of new lines from LineDefaults.
    void LoadDefaults() override;
    bool SnapToPoint(TFloatPoint& P) override;
    void GetConnectionPoints(TPointPtrList& List) override;
    // The segment under P (device pixels); -1 with fewer than 3 points,
    // where picking a segment would mean the whole line.
    int SegmentAt(TCanvas& Canvas, const TPoint& P) override;
    TRegion GetSegmentRegion(TCanvas& Canvas, bool Wide, int Index) override;

protected:
    void ForEachPoint(const std::function<void(TFloatPoint&)>& F) override;
};

// Shared by polylines and Bezier curves: the line ends of a point chain.
// Bounds grows R (normalized) by the outlines of the ends that are set;
// Region unites their outlines, mapped with the drawing scale, into Rgn;
// Draw paints them in device units.
void GrowBoundsByLineEnds(const TPointList& Points, int Count, int StartStyle, int EndStyle, int Size, int Width,
                          TFloatRect& R);
void AddLineEndRegions(TCanvas& Canvas, const TPointList& Points, int Count, int StartStyle, int EndStyle, int Size,
                       int Width, TRegion& Rgn);
void DrawLineEnds(TCanvas& Canvas, const TPointList& Points, int Count, int StartStyle, int EndStyle, int Size,
                  int Width);
