#include "layout/board/NodeEdits.h"

#include "layout/board/BoardEdits.h"
#include "layout/board/ObjektGeometry.h"
#include "platform/Numerics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

int RingAngleAt(const TObjekt& Ring, TPoint P)
{
    const double dx = static_cast<double>(Ring.X) - P.X;
    const double dy = static_cast<double>(Ring.Y) - P.Y;
    // Straight above or below the centre the tangent has no value; the
    // angle there is still the one the counting direction gives.
    if (dx == 0) return dy < 0 ? 90 : dy > 0 ? 270 : 0;
    int a = Round(std::atan(dy / dx) * 180.0 / std::numbers::pi);
    if (a < 0) a += 180;
    if (dy > 0) a += 180;
    if (a == 0 && dx > 0) a = 180;
    else if (a == 180 && dx < 0) a = 0;
    return a;
}

TPoint LimitMoveOffset(TPoint Offset, const TRect& Sel, std::int32_t W, std::int32_t H)
{
    TRect s = Sel;
    NormalizeRect(s);
    const long long left = s.Left, right = s.Right, lower = s.Top, upper = s.Bottom;
    long long dx = Offset.X, dy = Offset.Y;
    if (left + dx < 0) dx = -left;
    if (right + dx > W) dx = W - right;
    if (upper + dy > 0) dy = -upper;
    if (lower + dy < -static_cast<long long>(H)) dy = -static_cast<long long>(H) - lower;
    auto fit = [](long long V) { return static_cast<std::int32_t>(std::clamp<long long>(V, INT32_MIN, INT32_MAX)); };
    return TPoint(fit(dx), fit(dy));
}

TPoint MoveOffsetFor(TPoint Offset, const TRect& Sel, std::int32_t W, std::int32_t H, double Raster, bool Exact)
{
    TPoint d = LimitMoveOffset(Offset, Sel, W, H);
    if (Exact) return d;
    return LimitMoveOffset(SnapToRaster(d, Raster), Sel, W, H);
}

void SelectInRect(TLayoutDocument& Doc, TPoint A, TPoint B, const std::array<Byte, 4>& LayerVisible)
{
    if (!Doc.Objekte) return;
    TRect r(A.X, A.Y, B.X, B.Y);
    NormalizeRect(r);
    std::vector<int> near;
    Doc.ObjekteIn(r, near);
    const TObjektList& list = *Doc.Objekte;
    TLayoutDocument::TRepaintBatch batch(Doc);
    for (int i : near) {
        TObjekt& o = *list[static_cast<size_t>(i)];
        if (o.Selected) continue;   // already there with its group
        if (o.Layer < 1 || o.Layer > 4 || !LayerVisible[static_cast<size_t>(o.Layer - 1)]) continue;
        // Asked from the frame's rows only, so a large region is not built
        // whole. A frame of one line still holds that line's pixels.
        if (!ObjektTouchesRect(o, TRect(r.Left, r.Top, r.Right + 1, r.Bottom + 1))) continue;
        Doc.SelectObjekt(i, true);
    }
}

namespace {

TObjekt* Editable(TLayoutDocument& Doc, int Index, int Node)
{
    if (!Doc.Objekte || Index < 0 || Index >= static_cast<int>(Doc.Objekte->size())) return nullptr;
    TObjekt* o = (*Doc.Objekte)[static_cast<size_t>(Index)].get();
    if (o->Kind != okArea && o->Kind != okTrack) return nullptr;
    if (Node < 0 || Node >= static_cast<int>(o->Points.size())) return nullptr;
    return o;
}

} // namespace

bool CanRemoveNode(const TObjekt& O) { return O.Points.size() >= 3; }

bool CanSplitTrack(const TObjekt& O, int Node)
{
    return O.Kind == okTrack && Node > 0 && Node < static_cast<int>(O.Points.size()) - 1;
}

bool RemoveNode(TLayoutDocument& Doc, int Index, int Node)
{
    TObjekt* o = Editable(Doc, Index, Node);
    // A track or area keeps at least two vertices.
    if (!o || !CanRemoveNode(*o)) return false;
    Doc.SaveUndo();
    Doc.InvalidateObjekt(Index, *Doc.Objekte);
    o->Points.erase(o->Points.begin() + Node);
    Doc.InvalidateObjekt(Index, *Doc.Objekte);
    return true;
}

bool InsertNode(TLayoutDocument& Doc, int Index, int Node)
{
    TObjekt* o = Editable(Doc, Index, Node);
    // The area painters and regions hold at most so many vertices.
    if (!o || (o->Kind == okArea && static_cast<int>(o->Points.size()) >= MaxAreaPoints)) return false;
    Doc.SaveUndo();
    Doc.InvalidateObjekt(Index, *Doc.Objekte);
    TPoint p;
    const TPoint v = o->Points[static_cast<size_t>(Node)];
    if (Node == 0) {
        p = TPoint(SatSub(v.X, 254), SatAdd(v.Y, 254));
    } else {
        const TPoint u = o->Points[static_cast<size_t>(Node - 1)];
        // Halving toward zero, as integer division does.
        p = TPoint(static_cast<std::int32_t>((static_cast<long long>(u.X) + v.X) / 2),
                   static_cast<std::int32_t>((static_cast<long long>(u.Y) + v.Y) / 2));
    }
    o->Points.insert(o->Points.begin() + Node, SnapToRaster(p, Doc.Raster));
    Doc.InvalidateObjekt(Index, *Doc.Objekte);
    return true;
}

bool SnapNode(TLayoutDocument& Doc, int Index, int Node)
{
    TObjekt* o = Editable(Doc, Index, Node);
    if (!o) return false;
    Doc.SaveUndo();
    Doc.InvalidateObjekt(Index, *Doc.Objekte);
    TPoint& v = o->Points[static_cast<size_t>(Node)];
    v = SnapToRaster(v, Doc.Raster);
    Doc.InvalidateObjekt(Index, *Doc.Objekte);
    return true;
}

int SplitTrack(TLayoutDocument& Doc, int Index, int Node)
{
    TObjekt* o = Editable(Doc, Index, Node);
    if (!o || !CanSplitTrack(*o, Node)) return -1;
    Doc.SaveUndo();
    Doc.InvalidateObjekt(Index, *Doc.Objekte);
    // The new track is made here rather than through AddNewTrack: that
    // takes a snapshot of its own, and a split is one step to undo.
    auto t = std::make_unique<TObjekt>();
    InitTrack(*t, o->Width, Doc.ActiveLayer);
    t->Freistanz = Doc.FreistanzOffset;
    for (int k = static_cast<int>(o->Points.size()) - 1; k > Node; --k) t->Points.push_back(o->Points[static_cast<size_t>(k)]);
    t->Points.push_back(o->Points[static_cast<size_t>(Node)]);
    o->Points.resize(static_cast<size_t>(Node) + 1);
    Doc.Objekte->push_back(std::move(t));
    const int added = static_cast<int>(Doc.Objekte->size()) - 1;
    Doc.InvalidateObjekt(Index, *Doc.Objekte);
    Doc.InvalidateObjekt(added, *Doc.Objekte);
    return added;
}
