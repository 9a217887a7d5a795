#pragma once
// The maze autorouter: turns one rubber band between two pads of the
// current board into a track on the active layer, found on a square grid
// whose pitch is the track width plus twice the clearance, and turns such a
// track back into its rubber band.
//
// The autoroute tool forwards to the four entry points below: the hover
// test on every move, AutoRoute on a click on a band, ResolveAutoRoute on a
// click on a routed track. The tool window's width and clearance come in as
// settings, its status line and the board view's feedback through the view.
#include "layout/output/Connectivity.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The tool window's two values (millimetres) and the language of the texts
// (0 German, anything else English).
struct TAutoRouteSettings {
    double Width = 0.4;
    double Clearance = 0.2;
    int Language = 0;
};

// What the router needs of the board's view beyond the flood's hit test.
class TAutoRouteView : public TConnectivityView {
public:
    // The tool window's status line (the window adds its leading blank).
    virtual void SetStatus(const QString& Text) {}
    // Shows the routing window over the board, or hides it when called
    // again with the same rectangle: BoardRect (board units, left/right,
    // top/bottom in any order) filled blue by exclusive or, drawn into the
    // view's back buffer as a feedback figure (DrawRouteWindow does it).
    virtual void ToggleRouteWindow(const TRect& BoardRect) {}
    // Draws every rubber band again (with the router's magenta for the band
    // between two selected pads).
    virtual void PaintConnections() {}
    // The device rectangle of the rubber bands of the selected pads. The
    // default computes it from the document with the view mapping.
    virtual TRect ConnectionRect(TLayoutDocument& Doc);
    // Paints what was invalidated, at once.
    virtual void UpdateNow() {}
    // Draws one object at once (a routed track picked by the hover test).
    virtual void DrawObjektNow(TLayoutDocument& Doc, int Index) {}
};

// The device rectangle, in the document's view mapping, of the selected
// pads and the pads their rubber bands lead to; empty when there are none.
TRect PadConnectionRect(TLayoutDocument& Doc);

// Draws the routing window figure on a view canvas: the view mapping, no
// outline, blue brush, exclusive or. Drawn twice, it leaves the canvas as it
// was; the canvas is left with pen mode copy and a solid pen.
void DrawRouteWindow(TCanvas& C, const TLayoutDocument& Doc, const TRect& BoardRect);

// The status texts by language, and the message that refuses a print layer.
enum class TAutoRouteText { Analyzing, Successful, NotFound, Resolved, CopperOnly };
QString AutoRouteText(TAutoRouteText Text, int Language);

// The union of many regions, merged in pairs so that every rectangle takes
// part in about log n merges (uniting them one after the other costs time
// in proportion to the square of their number). Empties Regions.
TRegion UniteRegions(std::vector<TRegion>& Regions);

// Grid pitch in board units for a width and clearance in board units: the
// width plus twice the clearance, rounded to tens, at least 40.
int AutoRoutePitch(int Width, int Clearance);

// The hover test at a paint-box point: 1 over a rubber band (its two pads
// are then the selection), 2 over a routed track, else 0.
int AutoRouteHitTest(TLayoutDocument& Doc, TAutoRouteView& View, TPoint PaintBoxPoint);
// Whether a routed track lies under the point; it becomes the selection.
bool AutoRouteTrackAt(TLayoutDocument& Doc, TAutoRouteView& View, TPoint PaintBoxPoint);
// Routes the selected rubber band on the active layer. A track joins pads
// only on copper: with a component print active the band stays and a
// message says why.
void AutoRoute(TLayoutDocument& Doc, TAutoRouteView& View, const TAutoRouteSettings& Settings);
// Turns the selected routed track back into its rubber band.
void ResolveAutoRoute(TLayoutDocument& Doc, TAutoRouteView& View, int Language);

// The grid: 801 x 801 cells, indexed (x, y) with y growing down the board.
constexpr int RouteGridSize = 801;
// Usable cells beyond this index would let block classification write past
// the grid, so such boards are not routed.
constexpr int RouteMaxUsable = 791;
// Cell values below 0.
enum : std::int32_t {
    rcFree = -1,        // free, not reached yet
    rcBlocked = -2,
    rcUnclassified = -3,
    rcExamine = -4,     // its block touches an obstacle; examined finer
};

// The state of one routing run. Run does the whole command; the steps are
// its members.
//
// Two things are done faster than one step at a time, with the same grid
// after every maze run. A ring's rounds (each giving the cheapest waiting
// cell its cost) are a shortest-path search along the ring, done in two
// laps each way. Blocks are classified from tables of the cells and blocks
// that meet an obstacle, built once per run from the obstacle region,
// instead of a region test per block.
class TMazeRouter {
public:
    TMazeRouter(TLayoutDocument& Doc, TAutoRouteView& View, const TAutoRouteSettings& Settings);
    ~TMazeRouter();

    void Run();

    // Called after every maze run, for diagnostics and the tests.
    std::function<void(const TMazeRouter&)> OnMazeRun;
    // The whole grid, x + y * RouteGridSize (cells the run never touched
    // hold rcUnclassified), and one cell of it.
    std::vector<std::int32_t> Grid() const;
    std::int32_t Cell(int X, int Y) const;
    // The window of the latest maze run, in cells (left, top, right, bottom
    // inclusive).
    const TRect& Window() const { return FWindow; }
    int Pitch() const { return FPitch; }

private:
    friend class TMazeRouterProbe;

    // Only the cells a run can reach are held: the usable ones, the nine
    // beyond them that block classification may write, and both pads' cells.
    void AllocateGrid(int Columns, int Rows);
    size_t Idx(int X, int Y) const { return static_cast<size_t>(Y) * static_cast<size_t>(FColumns) + static_cast<size_t>(X); }
    bool Held(int X, int Y) const { return X >= 0 && Y >= 0 && X < FColumns && Y < FRows; }
    std::int32_t& At(int X, int Y) { return FGrid[Idx(X, Y)]; }

    // The routing mapping: one device unit per 5 board units, y down.
    void SetRouteMapping();
    bool RunMaze(const TRect& W);
    // The cheapest way into the cell from a reached neighbour, or -1.
    std::int32_t CellCost(int X, int Y) const;
    // The first cheapest reached neighbour in the order left, up-left, up,
    // up-right, right, down-right, down, down-left; false when none.
    bool BestNeighbour(int X, int Y, int& Direction, TPoint& Next) const;
    void TraceTrack();
    static int SegmentClass(TPoint P, TPoint Q);
    bool ShiftSegment(int D);

    bool FindEnds();
    TPoint CellOf(TPoint BoardPoint) const;
    TPoint CellCentre(TPoint Cell) const;
    bool OnGrid(TPoint Cell) const;
    const TRegion& RoutingRegion(int Index);
    TRegion NetRegion(const TObjekt& Pad, TConnectionFlood& Flood);
    void BuildObstacles();
    void BuildObstacleTable();
    bool BlockTouchesObstacle(int X0, int Y0, int B) const;
    void Classify(const TRect& W);
    int ExpandRing(int R);
    bool ClearOfObstacles(TPoint B, TPoint C);
    bool RepairClearance();
    void Status(TAutoRouteText Text);
    void Finish();

    TLayoutDocument& FDoc;
    TAutoRouteView& FView;
    TAutoRouteSettings FSettings;
    TRecordingCanvas FRouteCanvas;

    int FWidth = 0;
    int FClearance = 0;
    int FPitch = 40;
    int FScale = 8;   // device units per cell
    TObjekt* FSource = nullptr;
    TObjekt* FTarget = nullptr;
    TPoint FSourceCell, FTargetCell;
    int FMaxX = 0, FMaxY = 0;
    TRect FBounds;
    TRect FWindow;
    std::vector<TRegion> FRegions;   // each object's under the routing mapping
    std::vector<char> FHasRegion;
    TRegion FObstacles;
    TRect FObstacleBox;
    int FColumns = 0, FRows = 0;
    std::vector<std::int32_t> FGrid;
    // The cells whose device rectangle meets an obstacle, and the same for
    // the blocks of 2, 5 and 10 cells (entry i + j * columns of block size b
    // covers cells b*i .. b*i + b - 1 across and down).
    std::vector<std::uint8_t> FObstacleCells;
    std::vector<std::uint8_t> FObstacleBlocks[3];
    int FBlockColumns[3] = {};

    // Maze expansion of one ring: its usable cells in ring order, whether
    // each waits for a cost, and the cheapest cost found for it.
    struct TRingCell {
        int Position;
        int X, Y;
        bool Free;
        std::int32_t Cost;
    };
    std::vector<TRingCell> FRing;

    // The new track and the clearance repair's working points.
    TObjekt* FTrack = nullptr;
    std::unique_ptr<TObjekt> FScratch;
    TPoint FA, FB, FC, FD;
};
