/*
 * Routes one connection between two selected pads over a square grid laid on the board. Run sets
 * the cell size, gathers the obstacles into one region and calls RunMaze on growing windows until
 * the target cell gets a cost. TraceTrack then walks the falling costs from target back to source
 * and builds the track, and ShiftSegment nudges segments that come too close to obstacles. The
 * methods share the grid, the scale values and the obstacle region O, all of which Run must
 * prepare first.
 */
#include "ReferenceRouter.h"

#include "platform/Numerics.h"

#include <algorithm>
#include <climits>

TReferenceRouter::TReferenceRouter(TLayoutDocument& Doc, TAutoRouteView& View, const TAutoRouteSettings& Settings)
    : Doc(Doc), View(View), Settings(Settings), Canvas(TSize{1, 1})
{
}

QString TReferenceRouter::Text(const char* German, const char* English) const
{
    return QString::fromUtf8(Settings.Language == 0 ? German : English);
}

void TReferenceRouter::SetRouteMapping()
{
    Canvas.SetMapMode(MM_ISOTROPIC);
    // MM_ISOTROPIC needs the window extent set before the viewport extent. The mapping scales by
    // 0.2 and flips y, so board point (400, -400) becomes device point (80, 80).
    Canvas.SetWindowExtEx(100, -100);
    Canvas.SetViewportExtEx(Round(100 * 0.2), Round(100 * 0.2));
    Canvas.SetWindowOrgEx(0, 0);
    Canvas.SetViewportOrgEx(0, 0);
}

TRegion TReferenceRouter::Region(TObjekt& O)
{
    // The form is swapped in the object itself just for the region call and put back before
    // returning, so O is briefly altered.
    const Byte form = O.Form;
    if (O.Kind == 2 && form == 1) O.Form = 2;
    if (O.Kind == 2 && form == 4) O.Form = 5;
    if (O.Kind == 2 && form == 7) O.Form = 8;
    TRegion r = ObjektRegion(O, &Canvas);
    O.Form = form;
    return r;
}

void TReferenceRouter::Run()
{
    TObjektList& list = *Doc.Objekte;
    // 1.
    w = Round(Settings.Width * 100);
    c = Round(Settings.Clearance * 100);
    // One cell holds the track plus clearance on both sides, rounded to a multiple of 10 so that p
    // * 0.2 is whole and cell edges in device units do not drift. With w = 30 and c = 20, p is 70
    // and s is 14.
    p = Round((w + 2 * c) / 10.0) * 10;
    if (p < 40) p = 40;
    SetRouteMapping();
    s = Round(p * 0.2);

    // 2.
    for (auto& o : list) {
        // The first selected pad with a selected partner that is still in the list wins. The inner
        // break leaves only the partner loop, hence the second check on Source below.
        if ((o->Kind == 2 || o->Kind == 8) && o->Selected) {
            for (TObjekt* partner : o->Connections) {
                if (IndexOfObjekt(list, partner) >= 0 && partner->Selected) {
                    Source = o.get();
                    Target = partner;
                    break;
                }
            }
        }
        if (Source) break;
    }
    if (!Source) return;

    // Shared by the early exit and the normal end. The pads are selected again here because the
    // steps between change or clear the selection.
    auto step14 = [&] {
        Doc.SetSelected(*Source, true);
        Doc.SetSelected(*Target, true);
        View.UpdateNow();
        View.SetBusyCursor(false);
    };

    // Picks the cell whose centre is nearest the pad; y is negated because board Y runs negative
    // where rows count up. With p = 40, the point (100, -100) gives cell (2, 2), whose centre is
    // that same point.
    sx = Round((Source->X - p / 2) / static_cast<double>(p));
    sy = -Round((Source->Y + p / 2) / static_cast<double>(p));
    tx = Round((Target->X - p / 2) / static_cast<double>(p));
    ty = -Round((Target->Y + p / 2) / static_cast<double>(p));
    maxX = Round(Doc.BoardWidth / static_cast<double>(p)) - 1;
    maxY = Round(Doc.BoardHeight / static_cast<double>(p)) - 1;
    // RunMaze fills whole blocks of ten cells, so the last column must stay at or below 791: 791 /
    // 10 is block 79, which ends at 799, inside the 801 cells per side.
    if (sx < 0 || sx > 800 || sy < 0 || sy > 800 || tx < 0 || tx > 800 || ty < 0 || ty > 800 || maxX > 791 ||
        maxY > 791) {
        View.SetStatus(Text("Kein Weg gefunden", "Not found"));
        step14();
        return;
    }

    // 3.
    View.SetStatus(Text("Analysiere...", "Analyzing..."));
    Doc.NoRepaint = 1;
    // 4.
    TestConnections(Doc, View, BoardToPaintBox(Doc, TPoint(Source->X, Source->Y)));
    TRegion sourceNet;
    // Whatever TestConnections leaves selected on the active layer is copper the new track may
    // touch. It has to be collected before the next call changes the selection.
    for (auto& o : list)
        if (o->Selected && o->Layer == Doc.ActiveLayer) sourceNet = sourceNet.Combined(Region(*o), RGN_OR);
    // 5.
    TestConnections(Doc, View, BoardToPaintBox(Doc, TPoint(Target->X, Target->Y)));
    TRegion targetNet;
    for (auto& o : list)
        if (o->Selected && o->Layer == Doc.ActiveLayer) targetNet = targetNet.Combined(Region(*o), RGN_OR);
    // 6.
    View.SetBusyCursor(true);
    O = TRegion();
    for (auto& o : list) {
        if (o->Layer == Doc.ActiveLayer && !(o->Kind == 4 && o->Sperrflaeche)) {
            O = O.Combined(Region(*o), RGN_OR);
        } else if (o->Layer != Doc.ActiveLayer && o->Kind == 2 && o.get() != Source && o.get() != Target) {
            // A kind 2 object on another layer still blocks this one, as a square reaching Y2 to
            // each side of its centre. Its corners are converted because O is kept in device
            // units.
            const TPoint a = Canvas.LPtoDP(TPoint(o->X - o->Y2, o->Y + o->Y2));
            const TPoint b = Canvas.LPtoDP(TPoint(o->X + o->Y2, o->Y - o->Y2));
            O = O.Combined(CreateRectRgn(a.X, a.Y, b.X, b.Y), RGN_OR);
        }
    }
    // 7.
    for (int i = 0; i < static_cast<int>(list.size()); ++i) Doc.SelectObjekt(i, false);
    // Without these subtractions the track would start and end inside an obstacle, and joining
    // existing copper of either net would count as a collision.
    O = O.Combined(sourceNet, RGN_DIFF);
    O = O.Combined(targetNet, RGN_DIFF);
    Doc.NoRepaint = 0;

    // 8.
    FGrid.assign(801 * 801, -3);
    // 9.
    TRect all = Doc.AllObjektBounds();
    TRect L(Round(all.Left / static_cast<double>(p)), Round(-static_cast<double>(all.Top) / p),
            Round(all.Right / static_cast<double>(p)), Round(-static_cast<double>(all.Bottom) / p));
    // Negating y can leave top and bottom swapped, so the rectangle is put in order before it is
    // grown by ten cells and clipped to the board.
    NormalizeRect(L);
    L.Left -= 10;
    L.Top -= 10;
    L.Right += 10;
    L.Bottom += 10;
    if (L.Left < 0) L.Left = 0;
    if (L.Top < 0) L.Top = 0;
    if (L.Right > maxX) L.Right = maxX;
    if (L.Bottom > maxY) L.Bottom = maxY;
    // 10.
    TRect W(sx, sy, tx, ty);
    NormalizeRect(W);
    // Snapped to tens to match the largest blocks in RunMaze, with a margin of at least one cell.
    // Columns 23 to 47 give a window from 10 to 50.
    W.Left = (W.Left / 10) * 10 - 10;
    W.Top = (W.Top / 10) * 10 - 10;
    W.Right = (W.Right / 10) * 10 + 10;
    W.Bottom = (W.Bottom / 10) * 10 + 10;
    // 11.
    bool found = false;
    while (true) {
        if (W.Left < L.Left) W.Left = L.Left;
        if (W.Top < L.Top) W.Top = L.Top;
        if (W.Right > L.Right) W.Right = L.Right;
        if (W.Bottom > L.Bottom) W.Bottom = L.Bottom;
        // Taken after clipping and before the window grows, so the full area L is searched once
        // and the loop then ends even without a route.
        const bool last = W == L;
        const TRect shown(W.Left * p, -W.Top * p, (W.Right + 1) * p, -(W.Bottom + 1) * p);
        View.ToggleRouteWindow(shown);
        View.SetStatus(QString::number(Round(W.Left * p / 100.0)) + "/" + QString::number(Round(W.Top * p / 100.0)) +
                       " " + QString::number(Round(W.Right * p / 100.0)) + "/" +
                       QString::number(Round(W.Bottom * p / 100.0)));
        found = RunMaze(W);
        if (OnMazeRun) OnMazeRun(FGrid, W);
        View.ToggleRouteWindow(shown);
        // FGrid is not reset between windows, so the next run keeps the cells already classified
        // and the costs already spread.
        W.Left -= 10;
        W.Top -= 10;
        W.Right += 10;
        W.Bottom += 10;
        if (found || last) break;
    }

    // 12.
    if (found) {
        TraceTrack();
        Track->Autorouted = 1;
        Track->RouteStart = Source;
        Track->RouteEnd = Target;
        // The probe is as wide as the track plus clearance on both sides, so any overlap with O
        // means the track is closer than c to an obstacle.
        InitTrack(Scratch, w + 2 * c, Track->Layer);
        Scratch.Freistanz = Track->Freistanz;
        bool failed = false;
        const int n = static_cast<int>(Track->Points.size());
        // The stub from the target pad to point 1 is not tested. The last segment is tested but
        // cannot be shifted, since D would lie past the end of the points, so an overlap there
        // fails the route.
        for (int i = 1; i <= n - 2; ++i) {
            Scratch.Points = {Track->Points[i], Track->Points[i + 1]};
            if (!ObjektRegion(Scratch, &Canvas).Combined(O, RGN_AND).IsEmpty()) {
                if (i == n - 2) {
                    failed = true;
                    continue;
                }
                int noted = 0;
                A = Track->Points[i - 1];
                B = Track->Points[i];
                C = Track->Points[i + 1];
                D = Track->Points[i + 2];
                // ShiftSegment changes B and C in place, so the steps add up: with c = 20 the
                // probe moves 10 units further each time, up to 100.
                for (int k = 1; k <= 10; ++k) {
                    if (ShiftSegment(c / 2)) {
                        noted = k;
                        break;
                    }
                }
                // The points are reloaded so that the opposite direction starts from the unshifted
                // segment. A hit on this side replaces one found on the positive side, even a
                // nearer one.
                A = Track->Points[i - 1];
                B = Track->Points[i];
                C = Track->Points[i + 1];
                D = Track->Points[i + 2];
                for (int k = 1; k <= 10; ++k) {
                    if (ShiftSegment(-(c / 2))) {
                        noted = -k;
                        break;
                    }
                }
                A = Track->Points[i - 1];
                B = Track->Points[i];
                C = Track->Points[i + 1];
                D = Track->Points[i + 2];
                // Applies the chosen offset in one move: c = 20 and noted = -2 shift by -20. With
                // noted at 0 nothing moves and the route is rejected.
                ShiftSegment((c / 2) * noted);
                Track->Points[i] = B;
                Track->Points[i + 1] = C;
                if (noted == 0) failed = true;
            }
        }
        // 13.
        const int t = IndexOfObjekt(list, Track);
        if (!failed) {
            // The connection is listed at both pads, so both entries have to go.
            auto& sl = Source->Connections;
            sl.erase(std::find(sl.begin(), sl.end(), Target));
            auto& tl = Target->Connections;
            tl.erase(std::find(tl.begin(), tl.end(), Source));
            Doc.SetSelected(*Track, true);
            Doc.InvalidateObjekt(t, list);
            View.SetStatus(Text("Erfolgreich", "Successful"));
        } else {
            // Invalidated before the erase, while index t still refers to the track.
            Doc.InvalidateObjekt(t, list);
            list.erase(list.begin() + t);
            View.SetStatus(Text("Kein Weg gefunden", "Not found"));
        }
    } else {
        View.SetStatus(Text("Kein Weg gefunden", "Not found"));
    }
    // 14.
    step14();
}

// Returns true once the target cell has a cost. Grid values are -3 for untouched, -4 for a block
// that meets an obstacle and must be split, -2 for blocked, -1 for free, and 0 or more for the
// cost from the source.
bool TReferenceRouter::RunMaze(TRect W)
{
    // 1.
    const int sizes[4] = {10, 5, 2, 1};
    // Coarse blocks settle large free areas with one region test. Only blocks still below -2 are
    // tried again at the next smaller size, and at size 1 an obstacle becomes a final -2.
    for (int b : sizes) {
        for (int i = W.Left / b; i <= W.Right / b; ++i) {
            for (int j = W.Top / b; j <= W.Bottom / b; ++j) {
                if (G(b * i, b * j) < -2) {
                    const TRect r(b * i * s, b * j * s, b * (i + 1) * s, b * (j + 1) * s);
                    TRect common;
                    int v = -1;
                    if (IntersectRect(common, r, O.Bounds()) && RectInRegion(O, r)) v = (b == 1) ? -2 : -4;
                    for (int x = b * i; x < b * (i + 1); ++x)
                        for (int y = b * j; y < b * (j + 1); ++y) G(x, y) = v;
                }
            }
        }
    }
    // 2.
    G(tx, ty) = -1;
    // Both ends are set after the classification, so they stay usable even where an obstacle
    // covers their cells.
    G(sx, sy) = 0;
    // 3.
    const int m = std::max(std::max(maxX - sx, sx), std::max(maxY - sy, sy));
    // 4.
    std::vector<TPoint> ring;
    ring.reserve(5001);
    // Within a pass costs move only along a ring or outwards, so a route that turns back towards
    // the source needs a further pass. A pass that changes nothing ends the search.
    for (int pass = 1; pass <= 80; ++pass) {
        MostPasses = std::max(MostPasses, pass);
        bool changed = false;
        for (int r = 1; r <= m; ++r) {
            ring.clear();
            auto take = [&](int x, int y) {
                // Staying one cell inside the board lets CellCost read all eight neighbours
                // without leaving columns 0 to maxX or rows 0 to maxY.
                if (x >= 1 && x < maxX && y >= 1 && y < maxY) ring.push_back(TPoint(x, y));
            };
            // The four sides share no corner: 2r+1, 2r, 2r and 2r-1 cells make 8r, so ring 1 has 8
            // cells.
            for (int x = sx - r; x <= sx + r; ++x) take(x, sy - r);
            for (int y = sy - r + 1; y <= sy + r; ++y) take(sx + r, y);
            for (int x = sx + r - 1; x >= sx - r; --x) take(x, sy + r);
            for (int y = sy + r - 1; y >= sy - r + 1; --y) take(sx - r, y);
            if (ring.size() > 5001) std::abort();
            int rounds = 0;
            while (true) {
                int best = -1;
                std::int32_t bestCost = 0;
                // The cheapest free cell of the ring is fixed first and the ring is scanned again,
                // so costs spread along it in rising order. A cost once given is not lowered
                // later.
                for (size_t k = 0; k < ring.size(); ++k) {
                    if (G(ring[k].X, ring[k].Y) == -1) {
                        const std::int32_t cost = CellCost(ring[k].X, ring[k].Y);
                        if (cost >= 0 && (best < 0 || cost < bestCost)) {
                            best = static_cast<int>(k);
                            bestCost = cost;
                        }
                    }
                }
                if (best >= 0) {
                    G(ring[best].X, ring[best].Y) = bestCost;
                    changed = true;
                }
                ++rounds;
                if (best < 0 || rounds >= static_cast<int>(ring.size()) + 1) break;
            }
            if (G(tx, ty) != -1) return true;
        }
        // 5.
        if (!changed) return false;
    }
    return false;
}

// A straight step costs 1 and a diagonal one 2, so a diagonal neighbour at 4 and a straight one at
// 5 both offer 6. Returns -1 when no neighbour has a cost yet.
std::int32_t TReferenceRouter::CellCost(int X, int Y)
{
    std::int32_t best = -1;
    const int dx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    const int dy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    for (int k = 0; k < 8; ++k) {
        const std::int32_t v = G(X + dx[k], Y + dy[k]);
        if (v >= 0) {
            const std::int32_t cost = v + ((dx[k] != 0 && dy[k] != 0) ? 2 : 1);
            if (best == -1 || cost < best) best = cost;
        }
    }
    return best;
}

// Directions run clockwise from 0 for the row above to 7 for the upper left. Only a strictly lower
// value replaces the best, so the order of the tests decides ties and thereby the track's shape.
// Direction and Next stay unchanged if no neighbour has a cost.
void TReferenceRouter::BestNeighbour(int X, int Y, int& Direction, TPoint& Next)
{
    std::int32_t best = INT32_MAX;
    auto test = [&](int x, int y, int dir) {
        const std::int32_t v = G(x, y);
        if (v >= 0 && v < best) {
            best = v;
            Direction = dir;
            Next = TPoint(x, y);
        }
    };
    if (X > 0) test(X - 1, Y, 6);
    if (X > 0 && Y > 0) test(X - 1, Y - 1, 7);
    if (Y > 0) test(X, Y - 1, 0);
    if (Y > 0) test(X + 1, Y - 1, 1);
    test(X + 1, Y, 2);
    test(X + 1, Y + 1, 3);
    test(X, Y + 1, 4);
    if (X > 0) test(X - 1, Y + 1, 5);
}

void TReferenceRouter::TraceTrack()
{
    TObjektList& list = *Doc.Objekte;
    const int index = Doc.AddNewTrack(list);
    Track = list[index].get();
    Track->Width = Round(Settings.Width * 100);
    const TPoint G(Target->X, Target->Y);
    const TPoint H(Source->X, Source->Y);
    ObjektAddPoint(*Track, G);
    int x = tx, y = ty;
    int previous = -1;
    // Each costed cell has a neighbour with a lower cost, so the walk falls at every step and ends
    // at the source's 0. The local point G hides the grid accessor, hence this->G.
    while (!(x == sx && y == sy) && this->G(x, y) != 0) {
        int dir = 0;
        TPoint next;
        BestNeighbour(x, y, dir, next);
        // A point is added only where the direction changes, so a straight run of cells becomes
        // one segment.
        if (dir != previous) {
            TPoint P(x * p + p / 2, -y * p - p / 2);
            // Keeps the first corner from lying behind the pad centre. Going right with p = 40
            // from a pad at X = 110, the cell centre is 100 and the corner moves to 110, which
            // avoids a short step back.
            if (previous == -1) {
                switch (dir) {
                case 0: P.Y = std::max(P.Y, G.Y); break;
                case 1: P.X = std::max(P.X, G.X); P.Y = std::max(P.Y, G.Y); break;
                case 2: P.X = std::max(P.X, G.X); break;
                case 3: P.X = std::max(P.X, G.X); P.Y = std::min(P.Y, G.Y); break;
                case 4: P.Y = std::min(P.Y, G.Y); break;
                case 5: P.X = std::min(P.X, G.X); P.Y = std::min(P.Y, G.Y); break;
                case 6: P.X = std::min(P.X, G.X); break;
                case 7: P.X = std::min(P.X, G.X); P.Y = std::max(P.Y, G.Y); break;
                }
            }
            ObjektAddPoint(*Track, P);
        }
        previous = dir;
        x = next.X;
        y = next.Y;
    }
    TPoint P(x * p + p / 2, -y * p - p / 2);
    // The mirror of the rule at the target: the last corner must not overshoot the source centre.
    // If both pads share a cell, previous is still -1 and the cell centre is used as it is.
    switch (previous) {
    case 0: P.Y = std::min(P.Y, H.Y); break;
    case 1: P.X = std::min(P.X, H.X); P.Y = std::min(P.Y, H.Y); break;
    case 2: P.X = std::min(P.X, H.X); break;
    case 3: P.X = std::min(P.X, H.X); P.Y = std::max(P.Y, H.Y); break;
    case 4: P.Y = std::max(P.Y, H.Y); break;
    case 5: P.X = std::max(P.X, H.X); P.Y = std::max(P.Y, H.Y); break;
    case 6: P.X = std::max(P.X, H.X); break;
    case 7: P.X = std::max(P.X, H.X); P.Y = std::min(P.Y, H.Y); break;
    }
    ObjektAddPoint(*Track, P);
    ObjektAddPoint(*Track, H);
    Doc.InvalidateObjekt(index, list);
    View.UpdateNow();
}

// Returns 1 for horizontal, 2 for vertical, 3 for a diagonal where X and Y change in the same
// sense, and 4 for the other diagonal. A segment of zero length gives 2, since the X test comes
// last.
int TReferenceRouter::SegmentClass(TPoint P, TPoint Q)
{
    int k = 0;
    if (P.Y == Q.Y) k = 1;
    if (P.X == Q.X) k = 2;
    if (k == 0) k = ((Q.X > P.X && Q.Y > P.Y) || (Q.X < P.X && Q.Y < P.Y)) ? 3 : 4;
    return k;
}

// Moves segment B-C sideways by d and slides its ends along the neighbouring segments so that
// those keep their direction. A and D only supply these directions. Returns true if the moved
// segment, at the width Run gave Scratch, clears O.
bool TReferenceRouter::ShiftSegment(int d)
{
    ++ShiftsTried;
    // All three classes are taken before any point moves, as the changes below would affect them.
    const int k1 = SegmentClass(B, C);
    const int k0 = SegmentClass(A, B);
    const int k2 = SegmentClass(C, D);
    if (k1 == 1) {
        B.Y += d;
        C.Y += d;
        // With A at (0, 0), B at (50, 50) and d = 10, B goes to (60, 60) and stays on the
        // diagonal.
        if (k0 == 3) B.X += d;
        if (k0 == 4) B.X -= d;
        if (k2 == 3) C.X += d;
        if (k2 == 4) C.X -= d;
    } else if (k1 == 2) {
        B.X += d;
        C.X += d;
        if (k0 == 3) B.Y += d;
        if (k0 == 4) B.Y -= d;
        if (k2 == 3) C.Y += d;
        if (k2 == 4) C.Y -= d;
    } else if (k1 == 3) {
        // Taking d from X or adding it to Y shifts a class 3 line by the same amount, so both ends
        // land on one parallel. In class 4 both changes are additions.
        if (k0 == 1) B.X -= d;
        if (k0 == 2) B.Y += d;
        if (k2 == 1) C.X -= d;
        if (k2 == 2) C.Y += d;
    } else {
        if (k0 == 1) B.X += d;
        if (k0 == 2) B.Y += d;
        if (k2 == 1) C.X += d;
        if (k2 == 2) C.Y += d;
    }
    Scratch.Points = {B, C};
    return ObjektRegion(Scratch, &Canvas).Combined(O, RGN_AND).IsEmpty();
}
