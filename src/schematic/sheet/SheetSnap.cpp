// Pulling points onto the grid, onto angle steps and onto the snap points
// of other elements.
#include "schematic/sheet/Sheet.h"

#include "platform/KeyState.h"
#include "platform/Numerics.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Bezier.h"
#include "schematic/objects/Geometry.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/Linie.h"
#include "schematic/objects/Polyline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <utility>

void TSheet::SnapToGrid(const TFloatPoint& P, TFloatPoint& R) const
{
    const int g = GridSize;
    if (!GridSnap || g <= 0 || TKeyState::IsDown(VK_SHIFT)) {
        R = P;
        return;
    }
    // The origin's remainder on the grid keeps the origin's sign, as the
    // grid lines do.
    const float ox = OriginX - Trunc(OriginX / g) * g;
    const float oy = OriginY - Trunc(OriginY / g) * g;
    R.X = static_cast<float>(Round((P.X - ox) / g)) * g + ox;
    R.Y = static_cast<float>(Round((P.Y - oy) / g)) * g + oy;
}

void TSheet::SnapAngle(const TFloatPoint& M, const TFloatPoint& V, TFloatPoint& R) const
{
    if (AngleSnap <= 0 || TKeyState::IsDown(VK_CONTROL)) {
        R = M;
        return;
    }
    const double dx = static_cast<double>(M.X) - V.X;
    const double dy = static_cast<double>(M.Y) - V.Y;
    const double step = AngleSnap / 10.0;
    const double a = Round(VectorAngle(V, M) * 180.0 / Pi / step) * step;
    const double t = std::tan(a * Pi / 180.0);
    if (a == 90 || a == 270) R = TFloatPoint(V.X, M.Y);
    else if ((a > 45 && a < 135) || (a > 225 && a < 315))
        // Steep: the mouse's y stays.
        R = TFloatPoint(static_cast<float>(V.X - dy / t), M.Y);
    else
        // Flat: the mouse's x stays.
        R = TFloatPoint(M.X, static_cast<float>(V.Y - t * dx));
}

// The elements whose snap points a point may reach, by cells of the
// sheet. An element snaps only onto its own points (within 10 device
// pixels), so the bounds of its points, widened by that distance, hold
// every place it can take a point from.
struct TSheet::TSnapGrid {
    double Cell = 256;
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> Cells;
    // Elements with points too far out to list by cell.
    std::vector<std::uint32_t> Always;
    std::vector<std::uint32_t> Scratch;

    static std::int64_t Key(std::int64_t X, std::int64_t Y) { return (X << 32) ^ (Y & 0xFFFFFFFF); }
    std::int64_t CellOf(double V) const { return static_cast<std::int64_t>(std::floor(V / Cell)); }

    const std::vector<std::uint32_t>& Candidates(const TFloatPoint& P)
    {
        const auto it = Cells.find(Key(CellOf(P.X), CellOf(P.Y)));
        if (it == Cells.end()) return Always;
        Scratch.clear();
        std::merge(Always.begin(), Always.end(), it->second.begin(), it->second.end(), std::back_inserter(Scratch));
        return Scratch;
    }
};

namespace {

// Visits the points an element snaps onto: a group's children's, a
// component's symbol's, else its own.
template <typename F>
void VisitSnapPoints(TElement& E, const F& Visit)
{
    if (auto* g = dynamic_cast<TGruppe*>(&E)) {
        for (auto& c : g->Children) VisitSnapPoints(*c, Visit);
        return;
    }
    if (auto* b = dynamic_cast<TBauteil*>(&E)) {
        if (b->Symbol) VisitSnapPoints(*b->Symbol, Visit);
        return;
    }
    E.VisitPoints(Visit);
}

} // namespace

bool TSheet::SnapToConnectionPoint(TFloatPoint& P)
{
    // The elements snap within a distance in device pixels of this sheet.
    PrepareCanvas();
    size_t last = Elements.size();
    if ((Creating || DropSnapping) && last > 0) --last;
    const bool skipSelected = DragVertex >= 0 || MovingSelection || ToolMode == 10;
    // The grid answers as the scan does; it exists only while the selection moves.
    if (!MovingSelection || !FSnapGrid) return ScanConnectionPoints(P, 0, last, skipSelected);
    // The elements are asked in list order, as the one-by-one scan asks
    // them. When one moves P without taking it (an attached end), the
    // rest are asked from the grid at P's new place: whatever can take a
    // point has a point near it, so the cell there lists it.
    size_t from = 0;
    for (;;) {
        bool again = false;
        for (const std::uint32_t i : FSnapGrid->Candidates(P)) {
            if (i < from) continue;
            if (i >= last) break;
            TElement* e = Elements[i].get();
            if (skipSelected && e->Selected) continue;
            if (e->Background != EditBackground) continue;
            const TFloatPoint before = P;
            if (!e->SnapToPoint(P)) {
                if (P == before) continue;
            } else if (!AttachedEnds || FindPointIndex(P, *AttachedEnds) < 0) {
                return true;
            }
            from = i + 1;
            again = true;
            break;
        }
        if (!again) return false;
    }
}

bool TSheet::ScanConnectionPoints(TFloatPoint& P, size_t First, size_t Last, bool SkipSelected)
{
    for (size_t i = First; i < Last; ++i) {
        TElement* e = Elements[i].get();
        if (SkipSelected && e->Selected) continue;
        if (DragSegment >= 0 && e == SegmentElement) continue;
        if (e->Background != EditBackground) continue;
        if (!e->SnapToPoint(P)) continue;
        if (!AttachedEnds || FindPointIndex(P, *AttachedEnds) < 0) return true;
    }
    return false;
}

int TSheet::FindPointIndex(const TFloatPoint& P, const TPointPtrList& List)
{
    for (size_t i = 0; i < List.size(); ++i)
        if (SameFloatPoint(P, *List[i])) return static_cast<int>(i);
    return -1;
}

void TSheet::SnapDeltaToGrid(const TFloatPoint& D, TFloatPoint& R) const
{
    const int g = GridSize;
    if (!GridSnap || g <= 0 || TKeyState::IsDown(VK_SHIFT)) {
        R = D;
        return;
    }
    R.X = static_cast<float>(Round(D.X / g)) * g;
    R.Y = static_cast<float>(Round(D.Y / g)) * g;
}

void TSheet::SnapToMagnetLines(const TFloatPoint& D, TFloatPoint& R) const
{
    R = D;
    if (MagnetLinesHidden || TKeyState::IsDown(VK_SHIFT)) return;
    const double t = MagnetThreshold();
    std::vector<TFloatPoint> candidates;
    if (DragVertex >= 0 && DragVertex < static_cast<int>(Changer->Points.size()))
        candidates.push_back(*Changer->Points[static_cast<size_t>(DragVertex)]);
    else {
        candidates.emplace_back(Sizer->Frame.X1, Sizer->Frame.Y1);
        candidates.emplace_back(Sizer->Frame.X2, Sizer->Frame.Y2);
    }
    for (const auto& l : VMagnetLines)
        for (const TFloatPoint& c : candidates) {
            const double e = (static_cast<double>(c.X) + D.X) - l->X;
            if (std::fabs(e * Zoom) < t) R.X = static_cast<float>(D.X - e);
        }
    for (const auto& l : HMagnetLines)
        for (const TFloatPoint& c : candidates) {
            const double e = (static_cast<double>(c.Y) + D.Y) - l->Y;
            if (std::fabs(e * Zoom) < t) R.Y = static_cast<float>(D.Y - e);
        }
}

double TSheet::MagnetThreshold() const
{
    // 20 pixels, or one grid step when that is larger, so that a line
    // between two grid lines still attracts.
    const double step = GridSize * static_cast<double>(Zoom);
    return GridSnap && step > 20 ? Round(step) : 20;
}

void TSheet::SnapOriginPoint(const TPoint& P, TFloatPoint& R) const
{
    TFloatPoint w;
    ScreenToWorld(P, w);
    SnapToGrid(w, w);
    if (!MagnetLinesHidden && !TKeyState::IsDown(VK_SHIFT)) {
        const double t = MagnetThreshold();
        for (const auto& l : VMagnetLines)
            if (std::fabs((static_cast<double>(w.X) - l->X) * Zoom) < t) w.X = l->X;
        for (const auto& l : HMagnetLines)
            if (std::fabs((static_cast<double>(w.Y) - l->Y) * Zoom) < t) w.Y = l->Y;
    }
    // The origin stays on the sheet's side of its top-left corner.
    if (w.X < 0) w.X = 0;
    if (w.Y < 0) w.Y = 0;
    R = w;
}

namespace {

// What a component's or group's reference point lies off the grid by.
TFloatPoint ReferenceOffset(TElement* E, bool GroupsToo)
{
    TFloatPoint o;
    if (auto* b = dynamic_cast<TBauteil*>(E)) o = b->RefOffset;
    else if (auto* g = dynamic_cast<TGruppe*>(E); g && GroupsToo) g->GetComponentOffset(o);
    return o;
}

} // namespace

TFloatPoint TSheet::SnapElementToGrid(TElement* Element)
{
    if (!Element) return TFloatPoint();
    TFloatPoint ref, s;
    Element->GetRefPoint(ref);
    const TFloatPoint off = ReferenceOffset(Element, false);
    SnapToGrid(ref, s);
    double dx = static_cast<double>(s.X) - ref.X - off.X, dy = static_cast<double>(s.Y) - ref.Y - off.Y;
    // The element moves by less than one grid step either way. A grid
    // below 1 (a damaged file) leaves the displacement as it is.
    if (const int g = GridSize; g >= 1) {
        // Whole steps come off until at most one is left (a displacement
        // of exactly one step stays).
        auto within = [g](double& V) {
            if (!std::isfinite(V)) V = 0;
            if (V > g) V -= (std::ceil(V / g) - 1) * g;
            else if (V < -g) V += (std::ceil(-V / g) - 1) * g;
        };
        within(dx);
        within(dy);
    }
    const TFloatPoint d(static_cast<float>(dx), static_cast<float>(dy));
    Element->MoveBy(d);
    ComputeSelectionFrame();
    return d;
}

TFloatPoint TSheet::SnapSelectionToGrid()
{
    TFloatPoint ref, off;
    bool have = false;
    for (const auto& e : Elements) {
        if (!e->Selected) continue;
        TFloatPoint r;
        e->GetRefPoint(r);
        if (!have || (r.X <= ref.X && r.Y < ref.Y)) {
            ref = r;
            off = ReferenceOffset(e.get(), true);
            have = true;
        }
    }
    if (!have) return TFloatPoint();
    TFloatPoint s;
    SnapToGrid(ref, s);
    const TFloatPoint d(s.X - ref.X - off.X, s.Y - ref.Y - off.Y);
    for (const auto& e : Elements)
        if (e->Selected) e->MoveBy(d);
    if (AttachedEnds)
        for (TFloatPoint* p : *AttachedEnds) *p = TFloatPoint(p->X + d.X, p->Y + d.Y);
    PrepareCanvas();
    ComputeSelectionFrame();
    return d;
}

namespace {

// The connection points of a moving selection in a table by cells of two
// units, so that finding an end that lies on one (closer than 1.0 either
// way, SameFloatPoint) looks at the few points of the at most four cells
// around it instead of at all. The table holds the coordinates themselves,
// open addressed: it is small enough to stay in cache as the sheet grows,
// where a sorted list needed a binary search per column whose cost grew
// with the sheet.
class TPointCells {
public:
    explicit TPointCells(const TPointPtrList& Points)
    {
        // Half full at most: runs stay short, and the table stays small.
        size_t count = 16;
        while (count < Points.size() * 2) count *= 2;
        FMask = count - 1;
        FShift = 64;
        for (size_t s = count; s > 1; s >>= 1) --FShift;
        FSlots.assign(count, Empty());
        // Sixteen bits per slot: few enough ends meet a set bit by chance
        // that most never read a slot.
        FHomeShift = FShift - 4;
        FHomes.assign(count * 16 / 64, 0);
        for (const TFloatPoint* p : Points) {
            if (!Listed(*p)) {
                FFar.push_back(p);
                continue;
            }
            // Wires meeting at a pin give the same point many times; one
            // copy answers for all, and a dense sheet's runs stay short.
            size_t i = Slot(Key(Cell(p->X), Cell(p->Y)));
            const size_t h = Home(Key(Cell(p->X), Cell(p->Y)));
            FHomes[h >> 6] |= std::uint64_t(1) << (h & 63);
            bool known = false;
            for (; Used(FSlots[i]) && !known; i = (i + 1) & FMask) known = FSlots[i].X == p->X && FSlots[i].Y == p->Y;
            if (!known) FSlots[i] = *p;
        }
    }
    bool Holds(const TFloatPoint& P) const
    {
        for (const TFloatPoint* q : FFar)
            if (SameFloatPoint(P, *q)) return true;
        if (!Listed(P)) return false;
        // A point closer than 1.0 lies strictly within P +- 1; taken in
        // double, where these sums are exact.
        const std::int64_t x1 = Cell(P.X - 1.0), x2 = Cell(P.X + 1.0);
        const std::int64_t y1 = Cell(P.Y - 1.0), y2 = Cell(P.Y + 1.0);
        for (std::int64_t x = x1; x <= x2; ++x)
            for (std::int64_t y = y1; y <= y2; ++y) {
                // Most ends lie on no point: a clear bit for the cell says
                // so from a table small enough to stay in the nearest
                // cache, where on a large sheet the slots no longer do.
                const std::int64_t key = Key(x, y);
                const size_t h = Home(key);
                if (!((FHomes[h >> 6] >> (h & 63)) & 1)) continue;
                // Points of other cells that share the run are compared
                // too: the comparison itself decides.
                for (size_t i = Slot(key); Used(FSlots[i]); i = (i + 1) & FMask)
                    // SameFloatPoint's test, written here so that it inlines.
                    if (std::abs(P.X - FSlots[i].X) < 1.0f && std::abs(P.Y - FSlots[i].Y) < 1.0f) return true;
            }
        return false;
    }

private:
    // An empty slot holds no number; a listed point always does.
    static TFloatPoint Empty() { return TFloatPoint(std::numeric_limits<float>::quiet_NaN(), 0); }
    static bool Used(const TFloatPoint& S) { return S.X == S.X; }
    // Points far out (a damaged file) stay out of the cell keys.
    static bool Listed(const TFloatPoint& P) { return std::fabs(P.X) < 1e9f && std::fabs(P.Y) < 1e9f; }
    static std::int64_t Cell(double V)
    {
        const double h = V / 2;
        const auto c = static_cast<std::int64_t>(h);
        return c - (h < static_cast<double>(c) ? 1 : 0);
    }
    static std::int64_t Key(std::int64_t X, std::int64_t Y) { return X * (std::int64_t(1) << 32) + Y; }
    size_t Slot(std::int64_t Key) const
    {
        return static_cast<size_t>((static_cast<std::uint64_t>(Key) * 0x9E3779B97F4A7C15ull) >> FShift);
    }
    std::vector<TFloatPoint> FSlots;
    // A bit per cell hash, set for each cell that holds a listed point.
    size_t Home(std::int64_t Key) const
    {
        return static_cast<size_t>((static_cast<std::uint64_t>(Key) * 0x9E3779B97F4A7C15ull) >> FHomeShift);
    }
    std::vector<std::uint64_t> FHomes;
    int FHomeShift = 56;
    size_t FMask = 0;
    int FShift = 60;
    std::vector<const TFloatPoint*> FFar;
};

} // namespace

void TSheet::CollectConnectionPoints()
{
    FSnapGrid.reset();
    ConnectionPoints = std::make_unique<TPointPtrList>();
    AttachedEnds = std::make_unique<TPointPtrList>();
    AttachedOwners = std::make_unique<std::vector<TElement*>>();
    const bool points = MoveConnectedEnds || ConnectionSnap;
    const bool glue = MoveConnectedEnds && ToolMode != 10 && !DropSnapping;
    // The elements lie far apart in the pools, and a call after other work
    // finds few of them in the cache: each pass asks for what it reads well
    // ahead, so that the lines come in together rather than one after the
    // other. The first pass reads each element's first fields only and notes
    // the selected ones and the wires that may follow; the second takes the
    // selected ones' points; the last reads the noted wires' points and
    // looks each up at once.
    struct TWire {
        TElement* Element;
        int Type;
    };
    std::vector<TElement*> selected;
    std::vector<TWire> wires;
    if (glue) wires.reserve(Elements.size() / 2);
    constexpr size_t ahead = 16;
    const size_t count = Elements.size();
    for (size_t k = 0; k < count; ++k) {
        if (k + ahead < count) {
            // Only the line (rarely two) of the fields read here: most
            // elements are neither selected nor wires, and fetching more of
            // them crowds the cache on a large sheet.
            const TElement* next = Elements[k + ahead].get();
            __builtin_prefetch(&next->TypeCode);
            __builtin_prefetch(&next->Background);
        }
        TElement* e = Elements[k].get();
        if (e->Selected) {
            if (points) selected.push_back(e);
            continue;
        }
        // Only lines, polylines and curves follow. The type code is set by
        // each type's constructor alone, so it names the class: no cast
        // need ask the type information (slow for classes with two bases).
        const int type = e->TypeCode;
        if (glue && e->Background == EditBackground && (type == etPolyline || type == etLinie || type == etBezier))
            wires.push_back(TWire{e, type});
    }
    // A component's points lie three steps away (component, symbol, the
    // symbol's list, its parts): each step is asked for a little later
    // than the one before, when what names it has arrived.
    const size_t selectedCount = selected.size();
    auto lines = [](const void* P, int N) {
        for (int i = 0; i < N; ++i) __builtin_prefetch(static_cast<const char*>(P) + 64 * i);
    };
    for (size_t k = 0; k < selectedCount; ++k) {
        if (k + 12 < selectedCount) lines(selected[k + 12], 4);
        if (k + 8 < selectedCount && selected[k + 8]->TypeCode == etBauteil)
            if (const TGruppe* g = static_cast<const TBauteil*>(selected[k + 8])->Symbol.get()) lines(g, 3);
        if (k + 4 < selectedCount && selected[k + 4]->TypeCode == etBauteil)
            if (const TGruppe* g = static_cast<const TBauteil*>(selected[k + 4])->Symbol.get())
                __builtin_prefetch(g->Children.data());
        if (k + 2 < selectedCount && selected[k + 2]->TypeCode == etBauteil)
            if (const TGruppe* g = static_cast<const TBauteil*>(selected[k + 2])->Symbol.get())
                for (const auto& c : g->Children) lines(c.get(), 3);
        selected[k]->GetConnectionPoints(*ConnectionPoints);
    }
    if (!glue) return;
    const TPointCells cells(*ConnectionPoints);
    const size_t wireCount = wires.size();
    for (size_t k = 0; k < wireCount; ++k) {
        if (k + ahead < wireCount) {
            // A wire's points lie after the common fields, on its second
            // and third line (a polyline's first points are held inside it).
            const char* next = reinterpret_cast<const char*>(wires[k + ahead].Element);
            lines(next + 64, 2);
        }
        TElement* e = wires[k].Element;
        bool owned = false;
        auto check = [&](TFloatPoint* P) {
            if (!cells.Holds(*P)) return;
            AttachedEnds->push_back(P);
            if (!owned) AttachedOwners->push_back(e);
            owned = true;
        };
        if (wires[k].Type == etPolyline) {
            auto* p = static_cast<TPolyline*>(e);
            for (int i = 0; i < p->Points.Count(); ++i) check(p->Points.Ptr(i));
        } else if (wires[k].Type == etLinie) {
            auto* l = static_cast<TLinie*>(e);
            check(&l->P1);
            check(&l->P2);
        } else {
            auto* b = static_cast<TBezier*>(e);
            if (b->Points.Count() > 0) {
                check(b->Points.Ptr(0));
                if (b->Points.Count() > 1) check(b->Points.Ptr(b->Points.Count() - 1));
            }
        }
    }
}

void TSheet::BuildSnapGrid()
{
    PrepareCanvas();
    auto grid = std::make_shared<TSnapGrid>();
    const double reach = 10.0 / (DrawScaleX > 0 ? DrawScaleX : Zoom) + 2;
    grid->Cell = 4 * reach;
    for (size_t i = 0; i < Elements.size(); ++i) {
        TElement* e = Elements[i].get();
        // What the move skips anyway: its own elements and the other layer.
        if (e->Selected || e->Background != EditBackground) continue;
        const auto index = static_cast<std::uint32_t>(i);
        // Each point reaches the cells within the snapping distance around
        // it; the cell is at least twice that distance, so at most four.
        // Listing cells by points rather than by the element's bounds keeps
        // a large component out of the cells between its pins.
        bool have = false, always = false;
        VisitSnapPoints(*e, [&](const TFloatPoint& P) {
            have = true;
            if (always) return;
            // Points far out (a damaged file) stay out of the cell keys.
            if (!(std::fabs(P.X) < 1e9f) || !(std::fabs(P.Y) < 1e9f)) {
                always = true;
                return;
            }
            const std::int64_t x1 = grid->CellOf(P.X - reach), x2 = grid->CellOf(P.X + reach);
            const std::int64_t y1 = grid->CellOf(P.Y - reach), y2 = grid->CellOf(P.Y + reach);
            for (std::int64_t y = y1; y <= y2; ++y)
                for (std::int64_t x = x1; x <= x2; ++x) {
                    auto& cell = grid->Cells[TSnapGrid::Key(x, y)];
                    if (cell.empty() || cell.back() != index) cell.push_back(index);
                }
        });
        // An element without points has nothing to snap onto (pins and
        // junction dots among them): no cell need list it.
        if (always) grid->Always.push_back(index);
    }
    FSnapGrid = std::move(grid);
}

void TSheet::EndConnectionLists()
{
    FSnapGrid.reset();
    ConnectionPoints.reset();
    AttachedEnds.reset();
    AttachedOwners.reset();
}

bool TSheet::SnapSelectionConnections(TFloatPoint& D)
{
    TAnschluss_Marker::ClearPoints(ConnectionMarkers->Second);
    if (!ConnectionPoints) return false;
    // A moving selection asks for every one of its connection points on
    // every move: on a full sheet the grid answers which elements can take
    // each. The selection, the layer and the zoom stay while it moves.
    if (MovingSelection && !FSnapGrid && Elements.size() >= 256) BuildSnapGrid();
    bool found = false;
    const TFloatPoint d0 = D;
    for (TFloatPoint* c : *ConnectionPoints) {
        TFloatPoint t(c->X + d0.X, c->Y + d0.Y);
        if (found) t = TFloatPoint(c->X + D.X, c->Y + D.Y);
        const TFloatPoint t0 = t;
        if (!SnapToConnectionPoint(t)) continue;
        if (!found) {
            D = TFloatPoint(t.X - c->X, t.Y - c->Y);
            TAnschluss_Marker::AddPoint(ConnectionMarkers->Second, t);
            found = true;
        } else if (SameFloatPoint(t, t0)) {
            // This point meets a connection under the same displacement.
            TAnschluss_Marker::AddPoint(ConnectionMarkers->Second, t);
        }
    }
    return found;
}
