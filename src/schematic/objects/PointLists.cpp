#include "schematic/objects/PointLists.h"

#include <algorithm>

#include "schematic/objects/Geometry.h"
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
    const std::vector<TFloatPoint> v = Points.Values();
    return BoundsOfPoints(v.data(), static_cast<int>(v.size()));
}

void AppendPointPtrs(TPointList& Points, std::vector<TFloatPoint*>& List)
{
    for (int i = 0; i < Points.Count(); ++i) List.push_back(Points.Ptr(i));
}

