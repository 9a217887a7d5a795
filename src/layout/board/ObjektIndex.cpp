/*
 * Files objects by their bounds in a grid with two cell sizes and a list for the rest, and answers
 * point and rectangle queries from it. Build fixes the grid's origin and cell size from the
 * objects it finds; later additions and updates are fitted into that same grid. Remove finds an
 * object's cells again from its stored bounds, so those bounds and the grid must be the ones
 * Insert used. Objects are named by their list index throughout, and query results are sorted by
 * it. ObjekteIn and AllBounds are const but write to shared members, so one index must not serve
 * two threads at once.
 */
#include "layout/board/ObjektIndex.h"

#include "layout/board/ObjektGeometry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Boards are at most a few hundred millimetres; bounds beyond this (damaged
// objects) stay out of the grid so that they cannot stretch it.
constexpr std::int64_t kSaneCoord = 1 << 24;
constexpr int kBaseCell = 254;          // 2.54 mm
constexpr std::int64_t kMaxCellsPerSide = 1024;
constexpr std::int64_t kMaxCellsPerObject = 64;

bool Sane(const TRect& B)
{
    return B.Left >= -kSaneCoord && B.Right <= kSaneCoord && B.Top >= -kSaneCoord && B.Bottom <= kSaneCoord;
}

// Rounds towards minus infinity for a positive B. Plain division would put a point just left of
// the origin into cell 0; here -1 over 254 gives -((1 + 253) / 254) = -1, which callers recognise
// as outside.
std::int64_t FloorDiv(std::int64_t A, std::int64_t B) { return A >= 0 ? A / B : -((-A + B - 1) / B); }

bool Holds(const TRect& B, TPoint P) { return P.X >= B.Left && P.X <= B.Right && P.Y >= B.Top && P.Y <= B.Bottom; }

bool Touch(const TRect& A, const TRect& B)
{
    return A.Left <= B.Right && B.Left <= A.Right && A.Top <= B.Bottom && B.Top <= A.Bottom;
}

// The last value fills the gap, so the order is lost; queries sort their results and do not rely
// on it.
void EraseValue(std::vector<std::int32_t>& V, std::int32_t X)
{
    const auto it = std::find(V.begin(), V.end(), X);
    if (it == V.end()) return;
    *it = V.back();
    V.pop_back();
}

// A cell lists an object once, so the first match is the only one. The return must follow pop_back
// directly, as the loop's end is no longer valid after it.
template <typename TEntryVector>
void EraseIndex(TEntryVector& V, std::int32_t X)
{
    for (auto& e : V)
        if (e.Index == X) {
            e = V.back();
            V.pop_back();
            return;
        }
}

void AbortOnStaleIndex(const char* Message)
{
    std::fprintf(stderr, "%s\n", Message);
    std::abort();
}

} // namespace

void (*ObjektIndexStale)(const char* Message) = &AbortOnStaleIndex;

namespace {

// The smallest rectangle holding both, as AllBounds takes them (empty ones
// count by their corners too).
TRect Union(const TRect& A, const TRect& B)
{
    return TRect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                 std::max(A.Bottom, B.Bottom));
}

} // namespace

// Appends one object to an index already built, leaving the grid as it is; bounds outside both
// grids end up in the big list. The entry must be in FEntries before Insert, which reads the
// bounds there. The new index is the highest so far, so pushing it at the end keeps the group's
// list ascending.
void TObjektIndex::AddEntry(const TObjekt* O)
{
    const int i = static_cast<int>(FEntries.size());
    TEntry e;
    e.Ptr = O;
    e.Bounds = ObjektBounds(*O);
    if (FAllValid) FAll = Union(FAll, e.Bounds);
    e.Group = TopGroup(*O);
    FEntries.push_back(e);
    FIndexOf.Insert(O, i);
    if (e.Group) FGroups[e.Group].push_back(i);
    FSeen.push_back(0);
    Insert(i);
}

bool TObjektIndex::Extend(const TObjektList& List)
{
    // An index built over an empty list has no grid, so growth from zero is refused and left to a
    // full Build.
    if (!FBuilt || FList != &List || List.size() <= FCount || FCount == 0) return false;
    // Two addresses stand for the whole indexed part: the first object and the one that was last.
    // Replacements between them do not show here and have to be reported through Update.
    if (List.front().get() != FFirst || List[FCount - 1].get() != FLast) return false;
    for (size_t i = FCount; i < List.size(); ++i) AddEntry(List[i].get());
    FCount = List.size();
    FLast = List.back().get();
    return true;
}

void TObjektIndex::Clear()
{
    FAllValid = false;
    FBuilt = false;
    FList = nullptr;
    FCount = 0;
    FFirst = FLast = nullptr;
    FEntries.clear();
    // The cells are emptied but keep their storage, which the next Build fills again.
    for (auto& c : FCells) c.clear();
    for (auto& c : FCoarseCells) c.clear();
    FCoarseCols = FCoarseRows = 0;
    FBig.clear();
    FIndexOf = TObjektPtrMap();
    FGroups.clear();
}

bool TObjektIndex::Fits(const TObjektList& List) const
{
    if (!FBuilt || FList != &List || FCount != List.size()) return false;
    return List.empty() || (FFirst == List.front().get() && FLast == List.back().get());
}

void TObjektIndex::Build(const TObjektList& List)
{
    Clear();
    FBuilt = true;
    FList = &List;
    FCount = List.size();
    if (!List.empty()) {
        FFirst = List.front().get();
        FLast = List.back().get();
    }
    FEntries.resize(List.size());
    FIndexOf = TObjektPtrMap(List.size());
    TRect extent;
    bool any = false;
    for (size_t i = 0; i < List.size(); ++i) {
        TEntry& e = FEntries[i];
        e.Ptr = List[i].get();
        e.Bounds = ObjektBounds(*e.Ptr);
        e.Group = TopGroup(*e.Ptr);
        FIndexOf.Insert(e.Ptr, static_cast<std::int32_t>(i));
        if (e.Group) FGroups[e.Group].push_back(static_cast<int>(i));
        // Such an object does not shape the grid but still has its entry, and Insert puts it in
        // the big list.
        if (!Sane(e.Bounds)) continue;
        if (!any) extent = e.Bounds;
        extent.Left = std::min(extent.Left, e.Bounds.Left);
        extent.Top = std::min(extent.Top, e.Bounds.Top);
        extent.Right = std::max(extent.Right, e.Bounds.Right);
        extent.Bottom = std::max(extent.Bottom, e.Bounds.Bottom);
        any = true;
    }
    // A grid over where the objects are, cells no smaller than 2.54 mm and
    // no more than kMaxCellsPerSide a side.
    FCols = FRows = 0;
    if (any) {
        const std::int64_t w = std::int64_t(extent.Right) - extent.Left + 1;
        const std::int64_t h = std::int64_t(extent.Bottom) - extent.Top + 1;
        // The divisions round up, so the side limit holds. An extent 25400 wide asks for 25, stays
        // at 254 and gets 100 columns; one 400000 wide asks for 391 and gets 1024 columns.
        FCell = static_cast<int>(std::max<std::int64_t>({kBaseCell, (w + kMaxCellsPerSide - 1) / kMaxCellsPerSide,
                                                         (h + kMaxCellsPerSide - 1) / kMaxCellsPerSide}));
        FOriginX = extent.Left;
        FOriginY = extent.Top;
        FCols = static_cast<int>((w + FCell - 1) / FCell);
        FRows = static_cast<int>((h + FCell - 1) / FCell);
    }
    // The cell array only grows. After a larger board the surplus cells at its end are empty and
    // unused, since positions are worked out with the current FCols.
    if (FCells.size() < static_cast<size_t>(FCols) * FRows) FCells.resize(static_cast<size_t>(FCols) * FRows);
    // Rounded up, so a last partial block has a coarse cell too: 100 columns give 13.
    FCoarseCols = (FCols + kCoarse - 1) / kCoarse;
    FCoarseRows = (FRows + kCoarse - 1) / kCoarse;
    if (FCoarseCells.size() < static_cast<size_t>(FCoarseCols) * FCoarseRows)
        FCoarseCells.resize(static_cast<size_t>(FCoarseCols) * FCoarseRows);
    FSeen.assign(List.size(), 0);
    // Stamp 0 means not yet seen; ObjekteIn raises FStamp before it compares.
    FStamp = 0;
    // A second pass, because no object can be placed until the extent of all of them has fixed the
    // grid.
    for (size_t i = 0; i < FEntries.size(); ++i) Insert(static_cast<int>(i));
}

bool TObjektIndex::CellRange(const TRect& B, std::int64_t Cell, int Cols, int Rows, int& X0, int& Y0, int& X1,
                             int& Y1) const
{
    if (!Cols || !Sane(B)) return false;
    const std::int64_t x0 = FloorDiv(B.Left - FOriginX, Cell), x1 = FloorDiv(B.Right - FOriginX, Cell);
    const std::int64_t y0 = FloorDiv(B.Top - FOriginY, Cell), y1 = FloorDiv(B.Bottom - FOriginY, Cell);
    // Objects updated or added after Build can reach past the extent the grid was made for.
    if (x0 < 0 || y0 < 0 || x1 >= Cols || y1 >= Rows) return false;
    // A block of 8 by 8 cells just passes. A straight track 65 cells long does not, but on the
    // coarse grid it takes only 9 cells.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerObject) return false;
    X0 = static_cast<int>(x0);
    Y0 = static_cast<int>(y0);
    X1 = static_cast<int>(x1);
    Y1 = static_cast<int>(y1);
    return true;
}

// Tries the fine cells, then the coarse ones, then the big list, and notes the choice in Level, so
// an object is filed on exactly one level.
void TObjektIndex::Insert(int I)
{
    TEntry& e = FEntries[static_cast<size_t>(I)];
    int x0, y0, x1, y1;
    if (CellRange(e.Bounds, FCell, FCols, FRows, x0, y0, x1, y1)) {
        e.Level = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) FCells[static_cast<size_t>(y) * FCols + x].push_back({I, e.Bounds});
    } else if (CellRange(e.Bounds, std::int64_t(FCell) * kCoarse, FCoarseCols, FCoarseRows, x0, y0, x1, y1)) {
        e.Level = 1;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                FCoarseCells[static_cast<size_t>(y) * FCoarseCols + x].push_back({I, e.Bounds});
    } else {
        e.Level = 2;
        FBig.push_back(I);
    }
}

void TObjektIndex::Remove(int I)
{
    const TEntry& e = FEntries[static_cast<size_t>(I)];
    int x0, y0, x1, y1;
    if (e.Level == 0 && CellRange(e.Bounds, FCell, FCols, FRows, x0, y0, x1, y1)) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) EraseIndex(FCells[static_cast<size_t>(y) * FCols + x], I);
    } else if (e.Level == 1 &&
               CellRange(e.Bounds, std::int64_t(FCell) * kCoarse, FCoarseCols, FCoarseRows, x0, y0, x1, y1)) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) EraseIndex(FCoarseCells[static_cast<size_t>(y) * FCoarseCols + x], I);
    } else {
        EraseValue(FBig, I);
    }
}

void TObjektIndex::Update(int I, const TObjekt& O)
{
    if (I < 0 || I >= Size()) return;
    // Has to come before the bounds change: Remove derives the cells to clear from the old ones,
    // and with new bounds it would leave stale entries behind.
    Remove(I);
    TEntry& e = FEntries[static_cast<size_t>(I)];
    e.Ptr = &O;
    const TRect old = e.Bounds;
    e.Bounds = ObjektBounds(O);
    // Most updates (a selection, a move inside the board) leave the union
    // as it is or widen it: working it out anew would make every query
    // after an edit cost a pass over the whole board. Only bounds that
    // were on its edge may have held it out.
    if (FAllValid && !(e.Bounds == old)) {
        if (old.Left > FAll.Left && old.Top > FAll.Top && old.Right < FAll.Right && old.Bottom < FAll.Bottom)
            FAll = Union(FAll, e.Bounds);
        else
            FAllValid = false;
    }
    const std::int32_t group = TopGroup(O);
    if (group != e.Group) {
        if (e.Group) {
            auto& old = FGroups[e.Group];
            old.erase(std::remove(old.begin(), old.end(), I), old.end());
        }
        if (group) {
            auto& now = FGroups[group];
            // Keeps the members in list order: 5 joining 2, 7, 9 goes in before 7.
            now.insert(std::lower_bound(now.begin(), now.end(), I), I);
        }
        e.Group = group;
    }
    Insert(I);
}

void TObjektIndex::ObjekteAt(TPoint P, std::vector<int>& Out) const
{
    // One cell per level is enough, and no object can turn up twice: it is filed on one level and
    // listed once in each of its cells.
    Out.clear();
    if (FCols) {
        const std::int64_t cx = FloorDiv(P.X - FOriginX, FCell), cy = FloorDiv(P.Y - FOriginY, FCell);
        if (cx >= 0 && cy >= 0 && cx < FCols && cy < FRows)
            for (const TCellEntry& e : FCells[static_cast<size_t>(cy) * FCols + static_cast<size_t>(cx)])
                if (Holds(e.Bounds, P)) Out.push_back(e.Index);
        // The coarse cell follows from the fine one, column 13 lying in coarse column 1. It is
        // tested apart from the fine range because the coarse grid may reach further: with 100
        // columns, column 102 is outside the cells but inside coarse column 12.
        const std::int64_t kx = FloorDiv(cx, kCoarse), ky = FloorDiv(cy, kCoarse);
        if (kx >= 0 && ky >= 0 && kx < FCoarseCols && ky < FCoarseRows)
            for (const TCellEntry& e : FCoarseCells[static_cast<size_t>(ky) * FCoarseCols + static_cast<size_t>(kx)])
                if (Holds(e.Bounds, P)) Out.push_back(e.Index);
    }
    for (std::int32_t i : FBig)
        if (Holds(FEntries[static_cast<size_t>(i)].Bounds, P)) Out.push_back(i);
    std::sort(Out.begin(), Out.end());
}

void TObjektIndex::ObjekteIn(const TRect& R, std::vector<int>& Out) const
{
    Out.clear();
    // A rectangle over the whole board (a repaint at fit zoom) takes all.
    const TRect all = AllBounds();
    // The union covers every entry's bounds, so none needs a test of its own. Far-off bounds of
    // damaged objects count in it too and can keep this shortcut from applying.
    if (!FEntries.empty() && R.Left <= all.Left && R.Top <= all.Top && R.Right >= all.Right && R.Bottom >= all.Bottom) {
        Out.resize(FEntries.size());
        for (size_t i = 0; i < Out.size(); ++i) Out[i] = static_cast<int>(i);
        return;
    }
    // A new stamp marks all objects unseen without clearing FSeen. When the counter wraps to 0,
    // old stamps could match again, so the table is cleared and counting restarts at 1.
    if (++FStamp == 0) {
        std::fill(FSeen.begin(), FSeen.end(), 0);
        FStamp = 1;
    }
    // An object is listed in each cell it reaches; the stamp is set before the bounds test, so a
    // rejected object is not tested again either.
    auto take = [&](std::int32_t I) {
        std::uint32_t& seen = FSeen[static_cast<size_t>(I)];
        if (seen == FStamp) return;
        seen = FStamp;
        if (Touch(FEntries[static_cast<size_t>(I)].Bounds, R)) Out.push_back(I);
    };
    if (FCols) {
        const std::int64_t x0 = std::max<std::int64_t>(0, FloorDiv(std::int64_t(R.Left) - FOriginX, FCell));
        const std::int64_t y0 = std::max<std::int64_t>(0, FloorDiv(std::int64_t(R.Top) - FOriginY, FCell));
        const std::int64_t x1 = std::min<std::int64_t>(FCols - 1, FloorDiv(std::int64_t(R.Right) - FOriginX, FCell));
        const std::int64_t y1 = std::min<std::int64_t>(FRows - 1, FloorDiv(std::int64_t(R.Bottom) - FOriginY, FCell));
        // Over most of the grid, one pass over the bounds in list order is
        // cheaper than walking the cells and sorting.
        if (x1 >= x0 && y1 >= y0 && 2 * (x1 - x0 + 1) * (y1 - y0 + 1) > std::int64_t(FCols) * FRows) {
            // On a grid of 100 by 50 cells, a query over 60 by 45 comes here, as 5400 exceeds
            // 5000. The pass covers entries of all three levels, so the big list must not be added
            // afterwards.
            for (size_t i = 0; i < FEntries.size(); ++i)
                if (Touch(FEntries[i].Bounds, R)) Out.push_back(static_cast<int>(i));
            return;
        }
        for (std::int64_t y = y0; y <= y1; ++y)
            for (std::int64_t x = x0; x <= x1; ++x)
                for (const TCellEntry& e : FCells[static_cast<size_t>(y * FCols + x)]) take(e.Index);
        // The coarse cells over the same stretch (a query outside the grid
        // touches none: x1 < x0 or y1 < y0 there).
        for (std::int64_t y = y0 / kCoarse; y <= y1 / kCoarse && y1 >= y0; ++y)
            for (std::int64_t x = x0 / kCoarse; x <= x1 / kCoarse && x1 >= x0; ++x)
                for (const TCellEntry& e : FCoarseCells[static_cast<size_t>(y * FCoarseCols + x)]) take(e.Index);
    }
    for (std::int32_t i : FBig) take(i);
    std::sort(Out.begin(), Out.end());
}

TRect TObjektIndex::AllBounds() const
{
    if (FEntries.empty()) return TRect();
    // Read before the union is worked out, so that the check below looks only at a union carried
    // over from earlier calls.
    const bool kept = FAllValid;
    if (!FAllValid) {
        TRect u = FEntries.front().Bounds;
        for (const TEntry& e : FEntries) u = Union(u, e.Bounds);
        FAll = u;
        FAllValid = true;
    }
#ifdef TM_CHECKED
    // The union kept through updates equals the one worked out afresh.
    if (kept) {
        TRect u = FEntries.front().Bounds;
        for (const TEntry& e : FEntries) u = Union(u, e.Bounds);
        if (!(u == FAll)) ObjektIndexStale("The board index's union of all bounds was not kept true through an update.");
    }
#else
    (void)kept;
#endif
    return FAll;
}

const std::vector<int>& TObjektIndex::GroupMembers(std::int32_t Group) const
{
    // Gives the reference something lasting to refer to when there are no members. Otherwise the
    // result is the index's own list, which an Update that changes an object's group can alter
    // while a caller walks it.
    static const std::vector<int> none;
    if (!Group) return none;
    const auto it = FGroups.find(Group);
    return it == FGroups.end() ? none : it->second;
}
