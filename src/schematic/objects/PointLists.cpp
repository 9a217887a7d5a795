#include "schematic/objects/PointLists.h"

#include <algorithm>

#include "schematic/objects/RecordIO.h"

void WritePointList(TStream& S, const TPointList& Points)
{
    S.WriteInt32(Points.Count() - 1);
    for (int i = 0; i < Points.Count(); ++i) WriteFloatPoint(S, Points[i]);
}

void ReadPointList(TStream& S, TPointList& Points, bool Rounded)
{
    const std::int64_t count = static_cast<std::int64_t>(S.ReadInt32()) + 1;
    S.CheckCount(count, 8, "point count");
    Points.Clear();
    Points.Reserve(static_cast<int>(count));
    for (std::int64_t i = 0; i < count; ++i) Points.Add(Rounded ? ReadRoundedFloatPoint(S) : ReadFloatPoint(S));
}

TFloatRect PointListBounds(const TPointList& Points)
{
    if (Points.Empty()) return TFloatRect();
    TFloatRect r(Points[0].X, Points[0].Y, Points[0].X, Points[0].Y);
    for (int i = 1; i < Points.Count(); ++i) {
        r.X1 = std::min(r.X1, Points[i].X);
        r.Y1 = std::min(r.Y1, Points[i].Y);
        r.X2 = std::max(r.X2, Points[i].X);
        r.Y2 = std::max(r.Y2, Points[i].Y);
    }
    return r;
}

void AppendPointPtrs(TPointList& Points, std::vector<TFloatPoint*>& List)
{
    for (int i = 0; i < Points.Count(); ++i) List.push_back(Points.Ptr(i));
}
