#pragma once
// A plain maze router written step by step as the routing command is
// described: one region test per block, one cell per round of a ring, the
// regions united one after the other. It is slow (cubic in the board's side)
// and lives only with the tests and benchmarks, as the yardstick the
// product's router must match cell for cell.
#include "layout/output/AutoRoute.h"

#include <functional>
#include <vector>

class TReferenceRouter {
public:
    TReferenceRouter(TLayoutDocument& Doc, TAutoRouteView& View, const TAutoRouteSettings& Settings);
    void Run();

    // After every maze run: the grid (x + y * 801) and the window in cells.
    std::function<void(const std::vector<std::int32_t>& Grid, const TRect& Window)> OnMazeRun;
    // What a run went through, so that a test can tell it exercised a path:
    // the most passes one maze run used, and the shifts tried in repairs.
    int MostPasses = 0;
    int ShiftsTried = 0;

private:
    std::int32_t& G(int X, int Y) { return FGrid[static_cast<size_t>(Y) * RouteGridSize + X]; }
    void SetRouteMapping();
    bool RunMaze(TRect W);
    std::int32_t CellCost(int X, int Y);
    void BestNeighbour(int X, int Y, int& Direction, TPoint& Next);
    void TraceTrack();
    int SegmentClass(TPoint P, TPoint Q);
    bool ShiftSegment(int D);
    TRegion Region(TObjekt& O);
    QString Text(const char* German, const char* English) const;

    TLayoutDocument& Doc;
    TAutoRouteView& View;
    TAutoRouteSettings Settings;
    TRecordingCanvas Canvas;
    int w = 0, c = 0, p = 40, s = 8;
    TObjekt* Source = nullptr;
    TObjekt* Target = nullptr;
    int sx = 0, sy = 0, tx = 0, ty = 0;
    int maxX = 0, maxY = 0;
    TRegion O;
    std::vector<std::int32_t> FGrid;
    TObjekt* Track = nullptr;
    TObjekt Scratch;
    TPoint A, B, C, D;
};
