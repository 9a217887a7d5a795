/*
 * Two kinds of functions work together here: geometry helpers that only compute points and radii,
 * and creators that change the document. A creator returns -1 without a current list; otherwise it
 * has the undo snapshot taken first, fills a new TObjekt from the document's current settings,
 * appends it and returns its index. CreateRegularPolygon goes through CreateArea or AddNewTrack
 * and then adds the computed outline. Coordinates are summed in 64 bits and clamped on the way
 * back to int.
 */
#include "layout/board/BoardCreators.h"

#include "platform/Numerics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace {

int Sat(long long V) { return static_cast<int>(std::clamp<long long>(V, INT_MIN, INT_MAX)); }

// The list takes ownership. Doc.Objekte is used unchecked, so callers test it first.
int Append(TLayoutDocument& Doc, std::unique_ptr<TObjekt> O)
{
    Doc.Objekte->push_back(std::move(O));
    return static_cast<int>(Doc.Objekte->size()) - 1;
}

} // namespace

TPoint BendPoint(int BendMode, TPoint L, TPoint C)
{
    const long long dx = static_cast<long long>(C.X) - L.X, dy = static_cast<long long>(C.Y) - L.Y;
    // m is the length of the 45 degree part along each axis. From L (0,0) to C (100,30) m is 30:
    // mode 0 bends at (70,0), mode 1 at (30,30).
    const long long m = std::min(std::llabs(dx), std::llabs(dy));
    switch (BendMode) {
    case 0: return TPoint(Sat(dx < 0 ? C.X + m : C.X - m), Sat(dy >= 0 ? C.Y - m : C.Y + m));
    case 1: return TPoint(Sat(dx < 0 ? L.X - m : L.X + m), Sat(dy >= 0 ? L.Y + m : L.Y - m));
    case 2: return TPoint(L.X, C.Y);
    case 3: return TPoint(C.X, L.Y);
    default: return C;
    }
}

TRingRadii DraggedRingRadii(std::int32_t Radius, std::int32_t Width)
{
    TRingRadii r;
    // Radius 100 and Width 25 give outer 112 and inner 87; taking the whole Width off the outer
    // radius keeps the ring exactly Width wide although the halving drops a remainder.
    const long long outer = static_cast<long long>(Radius) + Width / 2;
    r.Outer = Sat(outer);
    // A negative inner radius draws as a disc; stored as 0 the ring's region
    // is that disc too.
    r.Inner = Sat(std::max<long long>(0, outer - Width));
    return r;
}

std::int32_t RingDragRadius(TPoint Centre, TPoint P)
{
    const long long r = std::max(std::llabs(static_cast<long long>(P.X) - Centre.X),
                                 std::llabs(static_cast<long long>(P.Y) - Centre.Y));
    return Sat(r);
}

bool AreaWorthKeeping(const TObjekt& Area)
{
    const auto& p = Area.Points;
    // Also guards p[0] below. A triangle with its closing point just passes.
    if (p.size() < 4) return false;
    const bool vertical = std::all_of(p.begin(), p.end(), [&](const TPoint& Q) { return Q.X == p[0].X; });
    const bool horizontal = std::all_of(p.begin(), p.end(), [&](const TPoint& Q) { return Q.Y == p[0].Y; });
    return !vertical && !horizontal;
}

TPoint PolygonVertex(const TRegularPolygon& P, int I)
{
    const double a = (360.0 / P.Corners * I + P.AngleOffset) * std::numbers::pi / 180.0;
    // Millimetres to board units: radius 10 with 6 corners puts vertex 1, at 60 degrees, on (500,
    // 866).
    const double r = P.Radius * 100;
    return TPoint(Round(std::cos(a) * r), Round(std::sin(a) * r));
}

std::vector<TPoint> PolygonOutline(const TRegularPolygon& P, TPoint Centre)
{
    // One less than the limit, because the loop adds n + 1 points.
    const int n = std::clamp(Round(P.Corners), 0, MaxAreaPoints - 1);
    std::vector<TPoint> pts;
    pts.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const TPoint v = PolygonVertex(P, i);
        pts.emplace_back(Sat(static_cast<long long>(Centre.X) + v.X), Sat(static_cast<long long>(Centre.Y) + v.Y));
    }
    return pts;
}

int CreateArea(TLayoutDocument& Doc, bool KeepOut)
{
    if (!Doc.Objekte) return -1;
    Doc.SaveUndo();
    auto o = std::make_unique<TObjekt>();
    int layer = Doc.ActiveLayer;
    if (KeepOut && (layer == lyPrint1 || layer == lyPrint2)) layer -= 1;
    InitArea(*o, Doc.TrackWidth, layer);
    o->Freistanz = Doc.FreistanzOffset;
    o->Sperrflaeche = KeepOut ? 1 : 0;
    return Append(Doc, std::move(o));
}

int CreatePad(TLayoutDocument& Doc, TPoint Centre, int OuterRadius, int DrillRadius, bool Plated)
{
    if (!Doc.Objekte) return -1;
    Doc.SaveUndo();
    auto o = std::make_unique<TObjekt>();
    InitPad(*o, Centre, OuterRadius, DrillRadius, Doc.ActiveLayer, Doc.PadForm);
    o->Freistanz = Doc.FreistanzOffset;
    const int index = Append(Doc, std::move(o));
    if (Plated) MakeTwinPad(Doc, index, *Doc.Objekte);
    return index;
}

int CreateSmdPad(TLayoutDocument& Doc, TPoint Centre, int Width, int Height)
{
    if (!Doc.Objekte) return -1;
    Doc.SaveUndo();
    auto o = std::make_unique<TObjekt>();
    InitSmdPad(*o, Centre, Width, Height, Doc.ActiveLayer);
    o->Freistanz = Doc.FreistanzOffset;
    return Append(Doc, std::move(o));
}

int CreateRing(TLayoutDocument& Doc, TPoint Centre, int OuterRadius, int InnerRadius)
{
    if (!Doc.Objekte) return -1;
    Doc.SaveUndo();
    auto o = std::make_unique<TObjekt>();
    InitRing(*o, Centre, OuterRadius, InnerRadius, Doc.ActiveLayer, Doc.PadForm);
    o->Freistanz = Doc.FreistanzOffset;
    return Append(Doc, std::move(o));
}

int CreateRegularPolygon(TLayoutDocument& Doc, TPoint Centre, const TRegularPolygon& P, bool KeepOut)
{
    if (!Doc.Objekte) return -1;
    // CreateArea has already saved the undo state, so a second SaveUndo for a filled polygon would
    // cost the user an extra undo step. Objekte was checked above, so CreateArea cannot return -1
    // here.
    const int index = P.Filled ? CreateArea(Doc, KeepOut) : Doc.AddNewTrack(*Doc.Objekte);
    TObjekt& o = *(*Doc.Objekte)[static_cast<size_t>(index)];
    o.Width = Round(P.LineWidth * 100);
    for (const TPoint& q : PolygonOutline(P, Centre)) ObjektAppendPoint(o, q);
    // The points came after the object was listed, so it has to be reported as changed.
    Doc.ObjektChanged(index);
    return index;
}

void MakeTwinPad(TLayoutDocument& Doc, int Index, TObjektList& List)
{
    if (Index < 0 || Index >= static_cast<int>(List.size())) return;
    TObjekt& p = *List[static_cast<size_t>(Index)];
    if (p.Kind != okPad || p.Twin) return;
    const Byte copied = p.Copied;   // a scratch mark of the copy commands, not ours to set
    std::unique_ptr<TObjekt> q = CopyObjekt(p);
    p.Copied = copied;
    // A step of two changes the side and keeps the kind of layer.
    q->Layer = static_cast<Byte>(p.Layer <= lyPrint1 ? p.Layer + 2 : p.Layer - 2);
    q->Connections.clear();
    // The twins point at each other without owning. Both stay valid when the list grows, since it
    // moves its unique_ptrs and not the objects.
    p.Twin = q.get();
    q->Twin = &p;
    List.push_back(std::move(q));
    if (&List == Doc.Objekte) Doc.InvalidateObjekt(static_cast<int>(List.size()) - 1, List);
}

void DropLastUndo(TLayoutDocument& Doc)
{
    if (Doc.UndoList && !Doc.UndoList->empty()) Doc.UndoList->pop_back();
}
