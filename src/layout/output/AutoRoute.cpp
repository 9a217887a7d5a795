#include "layout/output/AutoRoute.h"

#include "layout/output/RegionOverlap.h"

#include "platform/Messages.h"
#include "platform/Numerics.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace {

constexpr double kRouteScale = 0.2;
// Growth of the routing window per round, and its margin around the pads
// and the objects, in cells.
constexpr int kWindowStep = 10;
constexpr int kMaxPasses = 80;
// Block sizes of the classification, coarse to fine.
constexpr int kBlockSizes[] = {10, 5, 2, 1};


std::unordered_map<const TObjekt*, int> IndexMap(const TObjektList& List)
{
    std::unordered_map<const TObjekt*, int> m;
    m.reserve(List.size());
    for (size_t i = 0; i < List.size(); ++i) m.emplace(List[i].get(), static_cast<int>(i));
    return m;
}

int IndexIn(const std::unordered_map<const TObjekt*, int>& Map, const TObjekt* O)
{
    const auto it = Map.find(O);
    return it == Map.end() ? -1 : it->second;
}

int FloorDiv(int A, int B)
{
    const int q = A / B;
    return (A % B != 0 && (A < 0) != (B < 0)) ? q - 1 : q;
}

void RemoveFirst(decltype(TObjekt::Connections)& List, const TObjekt* O)
{
    const auto it = std::find(List.begin(), List.end(), O);
    if (it != List.end()) List.erase(it);
}

// Within t of the band from A to B: inside the band's box grown by t, and
// for a slanted band within t of its line vertically or horizontally.
bool BandHit(TPoint A, TPoint B, TPoint P, int T)
{
    const long long t = T;
    if (P.X < std::min(A.X, B.X) - t || P.X > std::max(A.X, B.X) + t) return false;
    if (P.Y < std::min(A.Y, B.Y) - t || P.Y > std::max(A.Y, B.Y) + t) return false;
    if (A.X == B.X || A.Y == B.Y) return true;
    const double dx = static_cast<double>(B.X) - A.X, dy = static_cast<double>(B.Y) - A.Y;
    const long long yLine = Round64(A.Y + (P.X - static_cast<double>(A.X)) * dy / dx);
    const long long xLine = Round64(A.X + (P.Y - static_cast<double>(A.Y)) * dx / dy);
    return std::llabs(P.Y - yLine) <= t || std::llabs(P.X - xLine) <= t;
}

} // namespace

// ---------------------------------------------------------------- regions

TRegion UniteRegions(std::vector<TRegion>& Regions)
{
    if (Regions.empty()) return TRegion();
    while (Regions.size() > 1) {
        size_t out = 0;
        for (size_t i = 0; i < Regions.size(); i += 2) {
            if (i + 1 < Regions.size()) Regions[out++] = Regions[i].Combined(Regions[i + 1], RGN_OR);
            else Regions[out++] = std::move(Regions[i]);
        }
        Regions.resize(out);
    }
    TRegion all = std::move(Regions.front());
    Regions.clear();
    return all;
}

// ---------------------------------------------------------------- texts and view

QString AutoRouteText(TAutoRouteText Text, int Language)
{
    // The layout editor speaks German and English; every other language
    // value reads English.
    const bool de = Language == 0;
    switch (Text) {
    case TAutoRouteText::Analyzing: return de ? QStringLiteral("Analysiere...") : QStringLiteral("Analyzing...");
    case TAutoRouteText::Successful: return de ? QStringLiteral("Erfolgreich") : QStringLiteral("Successful");
    case TAutoRouteText::NotFound: return de ? QStringLiteral("Kein Weg gefunden") : QStringLiteral("Not found");
    case TAutoRouteText::Resolved:
        return de ? QStringLiteral("Autoroute aufgel\u00f6st") : QStringLiteral("Autoroute resolved");
    case TAutoRouteText::CopperOnly:
        return de ? QString::fromUtf8("Der Autorouter verlegt Leiterbahnen nur auf den Kupferlayern K1 und K2.\r"
                                      "Bitte aktivieren Sie einen Kupferlayer.")
                  : QStringLiteral("The autorouter lays tracks on the copper layers C1 and C2 only.\r"
                                   "Please activate a copper layer.");
    }
    return QString();
}

int AutoRoutePitch(int Width, int Clearance)
{
    const int p = Round((static_cast<double>(Width) + 2.0 * Clearance) / 10.0) * 10;
    return std::max(p, 40);
}

TRect PadConnectionRect(TLayoutDocument& Doc)
{
    if (!Doc.Objekte) return TRect();
    const TObjektIndex& index = Doc.SpatialIndex();
    TBoundsUnion u;
    for (const auto& o : *Doc.Objekte) {
        if (!o->Selected || !IsPadKind(*o)) continue;
        u.Add(ObjektBounds(*o));
        for (const TObjekt* partner : o->Connections)
            if (index.IndexOf(partner) >= 0) u.Add(ObjektBounds(*partner));
    }
    if (!u.Has) return TRect();
    TRecordingCanvas c(TSize{1, 1});
    Doc.SetViewMapping(c);
    TRect r = c.LPtoDP(u.R);
    NormalizeRect(r);
    return r;
}

TRect TAutoRouteView::ConnectionRect(TLayoutDocument& Doc) { return PadConnectionRect(Doc); }

void DrawRouteWindow(TCanvas& C, const TLayoutDocument& Doc, const TRect& BoardRect)
{
    Doc.SetViewMapping(C);
    C.Pen.Style = psClear;
    C.Pen.Mode = pmXor;
    C.Brush.Color = 0xFF0000;
    C.Brush.Style = bsSolid;
    C.Brush.Bitmap = QImage();
    C.Rectangle(BoardRect.Left, BoardRect.Top, BoardRect.Right, BoardRect.Bottom);
    C.Pen.Mode = pmCopy;
    C.Pen.Style = psSolid;
}

// ---------------------------------------------------------------- hover and resolve

int AutoRouteHitTest(TLayoutDocument& Doc, TAutoRouteView& View, TPoint PaintBoxPoint)
{
    if (!Doc.Objekte) return 0;
    TObjektList& list = *Doc.Objekte;
    const int t = std::clamp(Round(60 * Doc.Zoom), 3, 10);
    TRecordingCanvas c(TSize{1, 1});
    Doc.SetViewMapping(c);
    const TPoint origin = c.GetViewportOrg();
    const TPoint cursor(PaintBoxPoint.X + origin.X, PaintBoxPoint.Y + origin.Y);
    const auto index = IndexMap(list);

    int result = 0;
    for (size_t i = 0; i < list.size() && result == 0; ++i) {
        TObjekt& o = *list[i];
        if (!IsPadKind(o)) continue;
        for (TObjekt* partner : o.Connections) {
            const int j = IndexIn(index, partner);
            if (j < 0) continue;
            const TPoint a = c.LPtoDP(TPoint(o.X, o.Y));
            const TPoint b = c.LPtoDP(TPoint(partner->X, partner->Y));
            if (!BandHit(a, b, cursor, t)) continue;
            result = 1;
            // The two pads alone stand for the band: their groups stay
            // unselected, so the router finds this pair and no other.
            if (!(o.Selected && partner->Selected)) {
                DeselectAllObjekte(Doc);
                Doc.SetSelected(o, true);
                Doc.InvalidateObjekt(static_cast<int>(i), list);
                Doc.SetSelected(*partner, true);
                Doc.InvalidateObjekt(j, list);
            }
            break;
        }
    }
    if (result == 0 && AutoRouteTrackAt(Doc, View, PaintBoxPoint)) result = 2;
    View.PaintConnections();
    return result;
}

bool AutoRouteTrackAt(TLayoutDocument& Doc, TAutoRouteView& View, TPoint PaintBoxPoint)
{
    if (!Doc.Objekte) return false;
    TObjektList& list = *Doc.Objekte;
    const int h = View.ObjektAtPoint(Doc, PaintBoxPoint, false);
    if (h >= 0 && h < static_cast<int>(list.size())) {
        TObjekt& o = *list[static_cast<size_t>(h)];
        if (o.Kind == okTrack && o.Autorouted) {
            if (!o.Selected) {
                DeselectAllObjekte(Doc);
                Doc.SetSelected(o, true);
                View.DrawObjektNow(Doc, h);
            }
            return true;
        }
    }
    DeselectAllObjekte(Doc);
    return false;
}

void ResolveAutoRoute(TLayoutDocument& Doc, TAutoRouteView& View, int Language)
{
    if (!Doc.Objekte) return;
    TObjektList& list = *Doc.Objekte;
    int k = -1;
    for (size_t i = 0; i < list.size() && k < 0; ++i)
        if (list[i]->Kind == okTrack && list[i]->Autorouted && list[i]->Selected) k = static_cast<int>(i);
    if (k < 0) return;
    Doc.SaveUndo();
    TObjekt& track = *list[static_cast<size_t>(k)];
    // The band comes back only between two pads that are still on this
    // board; the ends are found by identity, never followed blindly.
    const auto index = IndexMap(list);
    const int s = IndexIn(index, track.RouteStart);
    const int e = IndexIn(index, track.RouteEnd);
    if (s >= 0 && e >= 0 && IsPadKind(*list[static_cast<size_t>(s)]) && IsPadKind(*list[static_cast<size_t>(e)])) {
        TObjekt* start = track.RouteStart;
        TObjekt* end = track.RouteEnd;
        start->Connections.push_back(end);
        end->Connections.push_back(start);
        Doc.InvalidateObjekt(k, list);
        list.erase(list.begin() + k);
        View.UpdateNow();
    } else {
        track.Autorouted = 0;
        Doc.InvalidateObjekt(k, list);
    }
    View.SetStatus(AutoRouteText(TAutoRouteText::Resolved, Language));
}

void AutoRoute(TLayoutDocument& Doc, TAutoRouteView& View, const TAutoRouteSettings& Settings)
{
    TMazeRouter(Doc, View, Settings).Run();
}

// ---------------------------------------------------------------- the router

TMazeRouter::TMazeRouter(TLayoutDocument& Doc, TAutoRouteView& View, const TAutoRouteSettings& Settings)
    : FDoc(Doc), FView(View), FSettings(Settings), FRouteCanvas(TSize{1, 1})
{
}

TMazeRouter::~TMazeRouter() = default;

void TMazeRouter::SetRouteMapping()
{
    FRouteCanvas.SetMapMode(MM_ISOTROPIC);
    FRouteCanvas.SetWindowExtEx(100, -100);
    const int v = Round(100 * kRouteScale);
    FRouteCanvas.SetViewportExtEx(v, v);
    FRouteCanvas.SetWindowOrgEx(0, 0);
    FRouteCanvas.SetViewportOrgEx(0, 0);
}

void TMazeRouter::Status(TAutoRouteText Text) { FView.SetStatus(AutoRouteText(Text, FSettings.Language)); }

TPoint TMazeRouter::CellOf(TPoint B) const
{
    const double half = FPitch / 2;
    return TPoint(Round((B.X - half) / FPitch), -Round((B.Y + half) / FPitch));
}

TPoint TMazeRouter::CellCentre(TPoint Cell) const
{
    return TPoint(Cell.X * FPitch + FPitch / 2, -Cell.Y * FPitch - FPitch / 2);
}

bool TMazeRouter::OnGrid(TPoint Cell) const
{
    return Cell.X >= 0 && Cell.X < RouteGridSize && Cell.Y >= 0 && Cell.Y < RouteGridSize;
}

bool TMazeRouter::FindEnds()
{
    TObjektList& list = *FDoc.Objekte;
    const auto index = IndexMap(list);
    for (const auto& o : list) {
        if (!IsPadKind(*o) || !o->Selected) continue;
        for (TObjekt* partner : o->Connections) {
            if (IndexIn(index, partner) < 0 || !partner->Selected) continue;
            FSource = o.get();
            FTarget = partner;
            return true;
        }
    }
    return false;
}

const TRegion& TMazeRouter::RoutingRegion(int Index)
{
    // Each object's region is built once per run: the nets and the
    // obstacles share them.
    const auto i = static_cast<size_t>(Index);
    if (FRegions.empty()) {
        FRegions.resize(FDoc.Objekte->size());
        FHasRegion.assign(FDoc.Objekte->size(), 0);
    }
    if (!FHasRegion[i]) {
        // Round pads count as octagonal ones here (their regions agree, so
        // this only keeps the rule in one place should that ever change).
        TObjekt& o = *(*FDoc.Objekte)[i];
        const Byte form = o.Form;
        if (o.Kind == okPad && (form == pfRound || form == pfOblongH || form == pfOblongV))
            o.Form = static_cast<Byte>(form + 1);
        FRegions[i] = ObjektRegion(o, &FRouteCanvas);
        o.Form = form;
        FHasRegion[i] = 1;
    }
    return FRegions[i];
}

TRegion TMazeRouter::NetRegion(const TObjekt& Pad, TConnectionFlood& Flood)
{
    TestConnections(FDoc, FView, BoardToPaintBox(FDoc, TPoint(Pad.X, Pad.Y)), Flood);
    std::vector<TRegion> parts;
    const TObjektList& list = *FDoc.Objekte;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->Selected && list[i]->Layer == FDoc.ActiveLayer) parts.push_back(RoutingRegion(static_cast<int>(i)));
    return UniteRegions(parts);
}

void TMazeRouter::BuildObstacles()
{
    std::vector<TRegion> parts;
    const TObjektList& list = *FDoc.Objekte;
    for (size_t i = 0; i < list.size(); ++i) {
        const TObjekt* o = list[i].get();
        if (o->Layer == FDoc.ActiveLayer) {
            if (!(o->Kind == okArea && o->Sperrflaeche)) parts.push_back(RoutingRegion(static_cast<int>(i)));
        } else if (o->Kind == okPad && o != FSource && o != FTarget) {
            // A through-hole pad of the other side blocks its drill hole.
            const long long r = o->Y2;
            const auto clampI = [](long long V) { return static_cast<int>(std::clamp<long long>(V, INT_MIN, INT_MAX)); };
            const TPoint a = FRouteCanvas.LPtoDP(TPoint(clampI(o->X - r), clampI(o->Y + r)));
            const TPoint b = FRouteCanvas.LPtoDP(TPoint(clampI(o->X + r), clampI(o->Y - r)));
            parts.push_back(CreateRectRgn(a.X, a.Y, b.X, b.Y));
        }
    }
    FObstacles = UniteRegions(parts);
}

void TMazeRouter::AllocateGrid(int Columns, int Rows)
{
    FColumns = Columns;
    FRows = Rows;
    FGrid.assign(static_cast<size_t>(Columns) * static_cast<size_t>(Rows), rcUnclassified);
}

std::vector<std::int32_t> TMazeRouter::Grid() const
{
    std::vector<std::int32_t> all(static_cast<size_t>(RouteGridSize) * RouteGridSize, rcUnclassified);
    for (int y = 0; y < FRows; ++y)
        std::copy_n(&FGrid[Idx(0, y)], FColumns, &all[static_cast<size_t>(y) * RouteGridSize]);
    return all;
}

std::int32_t TMazeRouter::Cell(int X, int Y) const { return Held(X, Y) ? FGrid[Idx(X, Y)] : rcUnclassified; }

void TMazeRouter::BuildObstacleTable()
{
    const int s = FScale;
    FObstacleCells.assign(static_cast<size_t>(FColumns) * static_cast<size_t>(FRows), 0);
    for (const TRect& r : FObstacles.Rects()) {
        if (r.IsEmpty()) continue;
        const int x0 = std::max(FloorDiv(r.Left, s), 0), x1 = std::min(FloorDiv(r.Right - 1, s), FColumns - 1);
        const int y0 = std::max(FloorDiv(r.Top, s), 0), y1 = std::min(FloorDiv(r.Bottom - 1, s), FRows - 1);
        for (int y = y0; y <= y1 && x0 <= x1; ++y) std::fill_n(&FObstacleCells[Idx(x0, y)], x1 - x0 + 1, 1);
    }
    // A block meets an obstacle when one of its cells does.
    const bool none = FObstacles.IsEmpty();
    for (int k = 0; k < 3; ++k) {
        const int b = kBlockSizes[k];
        const int cols = (FColumns + b - 1) / b, rows = (FRows + b - 1) / b;
        FBlockColumns[k] = cols;
        std::vector<std::uint8_t>& blocks = FObstacleBlocks[k];
        blocks.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
        if (none) continue;
        for (int y = 0; y < FRows; ++y) {
            const std::uint8_t* cell = &FObstacleCells[Idx(0, y)];
            std::uint8_t* row = &blocks[static_cast<size_t>(y / b) * static_cast<size_t>(cols)];
            for (int i = 0, x = 0; i < cols; ++i)
                for (const int end = std::min(x + b, FColumns); x < end; ++x) row[i] |= cell[x];
        }
    }
}

bool TMazeRouter::BlockTouchesObstacle(int X0, int Y0, int B) const
{
    if (B == 1) return FObstacleCells[Idx(X0, Y0)] != 0;
    const int k = B == 10 ? 0 : B == 5 ? 1 : 2;
    return FObstacleBlocks[k][static_cast<size_t>(Y0 / B) * static_cast<size_t>(FBlockColumns[k]) +
                              static_cast<size_t>(X0 / B)] != 0;
}

void TMazeRouter::Classify(const TRect& W)
{
    for (int b : kBlockSizes) {
        const std::int32_t hit = b == 1 ? rcBlocked : rcExamine;
        for (int i = W.Left / b; i <= W.Right / b; ++i)
            for (int j = W.Top / b; j <= W.Bottom / b; ++j) {
                if (At(b * i, b * j) >= rcBlocked) continue;
                const std::int32_t v = BlockTouchesObstacle(b * i, b * j, b) ? hit : rcFree;
                for (int y = b * j; y < b * (j + 1); ++y)
                    std::fill_n(&FGrid[Idx(b * i, y)], b, v);
            }
    }
}

std::int32_t TMazeRouter::CellCost(int X, int Y) const
{
    std::int32_t best = -1;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const int x = X + dx, y = Y + dy;
            if (!Held(x, y)) continue;
            const std::int32_t v = FGrid[Idx(x, y)];
            if (v < 0) continue;
            const std::int32_t c = v + ((dx != 0 && dy != 0) ? 2 : 1);
            if (best < 0 || c < best) best = c;
        }
    return best;
}

int TMazeRouter::ExpandRing(int R)
{
    // Each round of a ring gives the cheapest waiting cell its cost, which
    // can only lower the costs of its neighbours in the ring, by one step
    // or by two across a corner. With every cell off the ring fixed, that is
    // a search for shortest paths along the ring, and the rounds give every
    // cell the length of its shortest path. Cells of equal cost cannot
    // lower one another, so the order of the rounds among them changes
    // nothing. A shortest path runs one way round the ring, so two laps
    // each way relax every path.
    //
    // The ring in order: the top row left to right, the right column
    // downwards, the bottom row right to left, the left column upwards. Only
    // its usable cells are listed, with their positions in that order; the
    // corners are at positions 0, 2R, 4R and 6R.
    const int sx = FSourceCell.X, sy = FSourceCell.Y;
    const int n = 8 * R;
    FRing.clear();
    auto take = [&](int Position, int X, int Y) {
        const std::int32_t v = FGrid[Idx(X, Y)];
        const std::int32_t cost = v == rcFree ? CellCost(X, Y) : -1;
        FRing.push_back({Position, X, Y, v == rcFree, cost >= 0 ? cost : INT32_MAX});
    };
    const int xLo = std::max(sx - R, 1), xHi = std::min(sx + R, FMaxX - 1);
    const int yLo = std::max(sy - R + 1, 1), yHi = std::min(sy + R - 1, FMaxY - 1);
    if (sy - R >= 1 && sy - R < FMaxY)
        for (int x = xLo; x <= xHi; ++x) take(x - (sx - R), x, sy - R);
    if (sx + R >= 1 && sx + R < FMaxX)
        for (int y = yLo; y <= std::min(sy + R, FMaxY - 1); ++y) take(2 * R + (y - (sy - R)), sx + R, y);
    if (sy + R >= 1 && sy + R < FMaxY)
        for (int x = std::min(sx + R - 1, FMaxX - 1); x >= xLo; --x) take(5 * R - (x - sx), x, sy + R);
    if (sx - R >= 1 && sx - R < FMaxX)
        for (int y = yHi; y >= yLo; --y) take(7 * R - (y - sy), sx - R, y);
    bool any = false;
    for (const TRingCell& c : FRing) any = any || c.Cost != INT32_MAX;
    if (!any) return 0;

    const int m = static_cast<int>(FRing.size());
    TRingCell* ring = FRing.data();
    auto isCorner = [R, n](int P) { return P == 0 || P == n || P == 2 * R || P == 4 * R || P == 6 * R; };
    // Steps from the cell at list index I to the ones after it (Dir 1) or
    // before it (Dir -1): one to the neighbouring position, two across a
    // corner to the position beyond it.
    auto wrap = [m](int I) { return I < 0 ? I + m : I >= m ? I - m : I; };
    auto lap = [&](int Dir) {
        for (int k = 0, i = Dir > 0 ? 0 : m - 1; k < 2 * m; ++k, i = wrap(i + Dir)) {
            const TRingCell& from = ring[i];
            if (!from.Free || from.Cost == INT32_MAX) continue;
            for (int s = 1; s <= 2 && s < m; ++s) {
                TRingCell& to = ring[wrap(i + Dir * s)];
                int gap = Dir * (to.Position - from.Position);
                if (gap < 0) gap += n;
                if (gap != 1 && !(gap == 2 && isCorner(Dir > 0 ? to.Position - 1 : to.Position + 1))) break;
                const std::int32_t cost = from.Cost + gap;
                if (to.Free && cost < to.Cost) to.Cost = cost;
            }
        }
    };
    lap(1);
    lap(-1);

    int assigned = 0;
    for (const TRingCell& c : FRing) {
        if (!c.Free || c.Cost == INT32_MAX) continue;
        FGrid[Idx(c.X, c.Y)] = c.Cost;
        ++assigned;
    }
    return assigned;
}

bool TMazeRouter::RunMaze(const TRect& W)
{
    Classify(W);
    At(FTargetCell.X, FTargetCell.Y) = rcFree;
    At(FSourceCell.X, FSourceCell.Y) = 0;
    const int sx = FSourceCell.X, sy = FSourceCell.Y;
    const int m = std::max({FMaxX - sx, sx, FMaxY - sy, sy});
    // A ring can only gain costs when a neighbouring ring gained some since
    // it was last filled: the ring inside it earlier in this pass, or the
    // ring outside it late in the previous pass. Other rings are skipped;
    // filling them would find nothing.
    std::vector<int> before(static_cast<size_t>(m) + 2, 0), now(static_cast<size_t>(m) + 2, 0);
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        int total = 0;
        for (int r = 1; r <= m; ++r) {
            const auto k = static_cast<size_t>(r);
            const bool due = pass == 1 || now[k - 1] > 0 || before[k + 1] > 0;
            now[k] = due ? ExpandRing(r) : 0;
            total += now[k];
            if (At(FTargetCell.X, FTargetCell.Y) != rcFree) return true;
        }
        if (total == 0) return false;
        std::swap(before, now);
        std::fill(now.begin(), now.end(), 0);
    }
    return false;
}

bool TMazeRouter::BestNeighbour(int X, int Y, int& Direction, TPoint& Next) const
{
    struct Step {
        int DX, DY, Dir;
    };
    static constexpr Step kOrder[] = {{-1, 0, 6}, {-1, -1, 7}, {0, -1, 0}, {1, -1, 1},
                                      {1, 0, 2},  {1, 1, 3},   {0, 1, 4},  {-1, 1, 5}};
    // Any reached cell is cheaper than this, however long the route.
    std::int32_t best = INT32_MAX;
    bool found = false;
    for (const Step& s : kOrder) {
        const int x = X + s.DX, y = Y + s.DY;
        if ((s.DX < 0 && X <= 0) || (s.DY < 0 && Y <= 0)) continue;
        if (!Held(x, y)) continue;
        const std::int32_t v = FGrid[Idx(x, y)];
        if (v >= 0 && v < best) {
            best = v;
            Direction = s.Dir;
            Next = TPoint(x, y);
            found = true;
        }
    }
    return found;
}

void TMazeRouter::TraceTrack()
{
    TObjektList& list = *FDoc.Objekte;
    const int index = FDoc.AddNewTrack(list);
    FTrack = list[static_cast<size_t>(index)].get();
    FTrack->Width = FWidth;
    const TPoint g(FTarget->X, FTarget->Y);
    const TPoint h(FSource->X, FSource->Y);
    ObjektAddPoint(*FTrack, g);

    TPoint cur = FTargetCell;
    int previous = -1;
    while (cur != FSourceCell && At(cur.X, cur.Y) != 0) {
        int dir = -1;
        TPoint next;
        if (!BestNeighbour(cur.X, cur.Y, dir, next)) break;
        if (dir != previous) {
            TPoint p = CellCentre(cur);
            // The first corner must not lie behind the target seen in the
            // direction of travel.
            if (previous < 0) {
                const bool up = dir == 7 || dir == 0 || dir == 1, down = dir >= 3 && dir <= 5;
                const bool right = dir >= 1 && dir <= 3, left = dir >= 5 && dir <= 7;
                if (up) p.Y = std::max(p.Y, g.Y);
                if (down) p.Y = std::min(p.Y, g.Y);
                if (right) p.X = std::max(p.X, g.X);
                if (left) p.X = std::min(p.X, g.X);
            }
            ObjektAddPoint(*FTrack, p);
        }
        previous = dir;
        cur = next;
    }
    // The last cell's centre must not pass the source.
    TPoint p = CellCentre(cur);
    if (previous >= 0) {
        const int dir = previous;
        const bool up = dir == 7 || dir == 0 || dir == 1, down = dir >= 3 && dir <= 5;
        const bool right = dir >= 1 && dir <= 3, left = dir >= 5 && dir <= 7;
        if (up) p.Y = std::min(p.Y, h.Y);
        if (down) p.Y = std::max(p.Y, h.Y);
        if (right) p.X = std::min(p.X, h.X);
        if (left) p.X = std::max(p.X, h.X);
    }
    ObjektAddPoint(*FTrack, p);
    ObjektAddPoint(*FTrack, h);
    FDoc.InvalidateObjekt(index, list);
    FView.UpdateNow();
}

int TMazeRouter::SegmentClass(TPoint P, TPoint Q)
{
    if (P.X == Q.X) return 2;
    if (P.Y == Q.Y) return 1;
    return ((Q.X > P.X) == (Q.Y > P.Y)) ? 3 : 4;
}

bool TMazeRouter::ClearOfObstacles(TPoint B, TPoint C)
{
    // Far from every obstacle the region need not be built: it lies within
    // its outline's box (give or take the pixel on its edge).
    FScratch->Points = {B, C};
    TBoundsUnion box;
    for (const TPoint& q : SegmentOutline(*FScratch, B, C, &FRouteCanvas)) box.Add(TRect(q.X, q.Y, q.X, q.Y));
    const TRect near(box.R.Left - 1, box.R.Top - 1, box.R.Right + 2, box.R.Bottom + 2);
    TRect common;
    if (!IntersectRect(common, near, FObstacleBox)) return true;
    return !RegionsOverlap(ObjektRegion(*FScratch, &FRouteCanvas), FObstacles);
}

bool TMazeRouter::ShiftSegment(int D)
{
    const int k1 = SegmentClass(FB, FC), k0 = SegmentClass(FA, FB), k2 = SegmentClass(FC, FD);
    switch (k1) {
    case 1:
        FB.Y += D;
        FC.Y += D;
        if (k0 == 3) FB.X += D;
        if (k0 == 4) FB.X -= D;
        if (k2 == 3) FC.X += D;
        if (k2 == 4) FC.X -= D;
        break;
    case 2:
        FB.X += D;
        FC.X += D;
        if (k0 == 3) FB.Y += D;
        if (k0 == 4) FB.Y -= D;
        if (k2 == 3) FC.Y += D;
        if (k2 == 4) FC.Y -= D;
        break;
    case 3:
        if (k0 == 1) FB.X -= D;
        if (k0 == 2) FB.Y += D;
        if (k2 == 1) FC.X -= D;
        if (k2 == 2) FC.Y += D;
        break;
    default:
        if (k0 == 1) FB.X += D;
        if (k0 == 2) FB.Y += D;
        if (k2 == 1) FC.X += D;
        if (k2 == 2) FC.Y += D;
        break;
    }
    return ClearOfObstacles(FB, FC);
}

bool TMazeRouter::RepairClearance()
{
    FScratch = std::make_unique<TObjekt>();
    InitTrack(*FScratch, FWidth + 2 * FClearance, FTrack->Layer);
    FScratch->Freistanz = FTrack->Freistanz;
    TObjektPoints& pts = FTrack->Points;
    const int n = static_cast<int>(pts.size());
    const int step = FClearance / 2;
    bool ok = true;
    for (int i = 1; i <= n - 2; ++i) {
        const auto u = static_cast<size_t>(i);
        if (ClearOfObstacles(pts[u], pts[u + 1])) continue;
        if (i == n - 2) {
            ok = false;
            continue;
        }
        auto reset = [&] {
            FA = pts[u - 1];
            FB = pts[u];
            FC = pts[u + 1];
            FD = pts[u + 2];
        };
        int chosen = 0;
        reset();
        for (int k = 1; k <= 10; ++k)
            if (ShiftSegment(step)) {
                chosen = k;
                break;
            }
        // The negative side wins whenever it fits at all.
        reset();
        for (int k = 1; k <= 10; ++k)
            if (ShiftSegment(-step)) {
                chosen = -k;
                break;
            }
        reset();
        ShiftSegment(step * chosen);
        pts[u] = FB;
        pts[u + 1] = FC;
        if (chosen == 0) ok = false;
    }
    FScratch.reset();
    return ok;
}

void TMazeRouter::Finish()
{
    TObjektList& list = *FDoc.Objekte;
    const auto index = IndexMap(list);
    FDoc.SetSelected(*FSource, true);
    FDoc.SetSelected(*FTarget, true);
    const TRect bands = FView.ConnectionRect(FDoc);
    if (!bands.IsEmpty() && FDoc.PaintSurface.InvalidateRect) FDoc.PaintSurface.InvalidateRect(bands);
    FDoc.InvalidateObjekt(IndexIn(index, FSource), list);
    FDoc.InvalidateObjekt(IndexIn(index, FTarget), list);
    FView.UpdateNow();
    FView.SetBusyCursor(false);
}

void TMazeRouter::Run()
{
    if (!FDoc.Objekte) return;
    TObjektList& list = *FDoc.Objekte;
    // 1. Width, clearance and pitch.
    FWidth = Round(FSettings.Width * 100);
    FClearance = Round(FSettings.Clearance * 100);
    FPitch = AutoRoutePitch(FWidth, FClearance);
    FScale = Round(FPitch * kRouteScale);
    SetRouteMapping();
    // 2. The band: the first selected pad with a selected partner.
    if (!FindEnds()) return;

    // A track on a component print would join nothing: the band stays.
    if (FDoc.ActiveLayer != lyCopper1 && FDoc.ActiveLayer != lyCopper2) {
        TMessageService::Show(AutoRouteText(TAutoRouteText::CopperOnly, FSettings.Language),
                              QStringLiteral("Autorouter"), mtWarning, mbOK);
        Finish();
        return;
    }

    // Pads off the grid, and boards too large for it (only from files), are
    // refused before anything is written.
    FSourceCell = CellOf(TPoint(FSource->X, FSource->Y));
    FTargetCell = CellOf(TPoint(FTarget->X, FTarget->Y));
    FMaxX = Round(static_cast<double>(FDoc.BoardWidth) / FPitch) - 1;
    FMaxY = Round(static_cast<double>(FDoc.BoardHeight) / FPitch) - 1;
    if (!OnGrid(FSourceCell) || !OnGrid(FTargetCell) || FMaxX > RouteMaxUsable || FMaxY > RouteMaxUsable) {
        Status(TAutoRouteText::NotFound);
        Finish();
        return;
    }

    // 3.-7. The nets of both ends and the obstacles between them.
    Status(TAutoRouteText::Analyzing);
    FDoc.NoRepaint = 1;
    TRegion sourceNet, targetNet;
    {
        // Both nets in one flood, so that each region is built once.
        TConnectionFlood flood(FDoc);
        sourceNet = NetRegion(*FSource, flood);
        targetNet = NetRegion(*FTarget, flood);
    }
    FView.SetBusyCursor(true);
    BuildObstacles();
    DeselectAllObjekte(FDoc);
    FObstacles = FObstacles.Combined(sourceNet, RGN_DIFF).Combined(targetNet, RGN_DIFF);
    FDoc.NoRepaint = 0;
    FObstacleBox = FObstacles.Bounds();

    // 8. The grid, and which of its cells meet an obstacle.
    const int columns = std::max({std::max(FMaxX, 0) + kWindowStep, FSourceCell.X, FTargetCell.X}) + 1;
    const int rows = std::max({std::max(FMaxY, 0) + kWindowStep, FSourceCell.Y, FTargetCell.Y}) + 1;
    AllocateGrid(std::min(columns, RouteGridSize), std::min(rows, RouteGridSize));
    BuildObstacleTable();

    // 9. The bounds of all objects in cells, with a margin.
    const TRect all = FDoc.AllObjektBounds();
    auto cell = [this](double V) { return Round(V / FPitch); };
    TRect l(cell(all.Left), cell(-static_cast<double>(all.Top)), cell(all.Right), cell(-static_cast<double>(all.Bottom)));
    NormalizeRect(l);
    FBounds = TRect(std::max(l.Left - kWindowStep, 0), std::max(l.Top - kWindowStep, 0),
                    std::min(l.Right + kWindowStep, FMaxX), std::min(l.Bottom + kWindowStep, FMaxY));

    // 10. The first window around both pads.
    TRect w(FSourceCell.X, FSourceCell.Y, FTargetCell.X, FTargetCell.Y);
    NormalizeRect(w);
    w = TRect(w.Left / 10 * 10 - kWindowStep, w.Top / 10 * 10 - kWindowStep, w.Right / 10 * 10 + kWindowStep,
              w.Bottom / 10 * 10 + kWindowStep);

    // 11. Grow the window until the target is reached or the window covers
    // the bounds.
    bool found = false;
    for (;;) {
        w = TRect(std::max(w.Left, FBounds.Left), std::max(w.Top, FBounds.Top), std::min(w.Right, FBounds.Right),
                  std::min(w.Bottom, FBounds.Bottom));
        const bool last = w == FBounds;
        FWindow = w;
        const TRect shown(w.Left * FPitch, -w.Top * FPitch, (w.Right + 1) * FPitch, -(w.Bottom + 1) * FPitch);
        FView.ToggleRouteWindow(shown);
        auto mm = [this](int V) { return QString::number(Round(static_cast<double>(V) * FPitch / 100.0)); };
        FView.SetStatus(mm(w.Left) + "/" + mm(w.Top) + " " + mm(w.Right) + "/" + mm(w.Bottom));
        found = RunMaze(w);
        if (OnMazeRun) OnMazeRun(*this);
        FView.ToggleRouteWindow(shown);
        w = TRect(w.Left - kWindowStep, w.Top - kWindowStep, w.Right + kWindowStep, w.Bottom + kWindowStep);
        if (found || last) break;
    }

    // 12.-13. Trace, repair, and settle the band.
    if (found) {
        TraceTrack();
        FTrack->Autorouted = 1;
        FTrack->RouteStart = FSource;
        FTrack->RouteEnd = FTarget;
        const int t = static_cast<int>(list.size()) - 1;
        if (RepairClearance()) {
            RemoveFirst(FSource->Connections, FTarget);
            RemoveFirst(FTarget->Connections, FSource);
            FDoc.SetSelected(*FTrack, true);
            FDoc.InvalidateObjekt(t, list);
            Status(TAutoRouteText::Successful);
        } else {
            FDoc.InvalidateObjekt(t, list);
            list.erase(list.begin() + t);
            FTrack = nullptr;
            Status(TAutoRouteText::NotFound);
        }
    } else {
        Status(TAutoRouteText::NotFound);
    }
    // 14.
    Finish();
}
