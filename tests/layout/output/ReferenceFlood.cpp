/*
 * Works out which objects are joined on the board by intersecting their regions, and drops pad
 * connections already realised that way. ClearConnections floods once from each pad that has
 * connections. Mark recurses through overlaps, twins and planes with Selected as its visited mark,
 * and Region caches the shapes that Mark and Inside compare.
 */
#include "ReferenceFlood.h"

const TRegion& TReferenceFlood::Region(const TObjekt& O)
{
    auto it = Regions.find(&O);
    // Keyed by address and never refreshed, so an object must stay alive and keep its shape while
    // this cache exists.
    if (it == Regions.end()) it = Regions.emplace(&O, ObjektRegion(O, nullptr)).first;
    return it->second;
}

bool TReferenceFlood::Inside(const TObjekt& O)
{
    for (const auto& k : *Doc.Objekte) {
        TRect common;
        if (!KeepOut(*k) || k->Layer != O.Layer || !IntersectRect(common, ObjektBounds(*k), ObjektBounds(O))) continue;
        // An empty difference means O lies wholly within one keep-out; partial overlap does not
        // count.
        if (Region(O).Combined(Region(*k), RGN_DIFF).IsEmpty()) return true;
    }
    return false;
}

void TReferenceFlood::Mark(int I)
{
    TObjektList& list = *Doc.Objekte;
    TObjekt& a = *list[static_cast<size_t>(I)];
    Doc.SetSelected(a, true);
    for (size_t j = 0; j < list.size(); ++j) {
        TObjekt& b = *list[j];
        TRect common;
        if (b.Selected || b.Layer != a.Layer || KeepOut(b) || !IntersectRect(common, ObjektBounds(a), ObjektBounds(b)))
            continue;
        if (!Region(a).Combined(Region(b), RGN_AND).IsEmpty()) Mark(static_cast<int>(j));
    }
    if (a.Kind == okPad && a.Twin && !a.Twin->Selected) Mark(IndexOfObjekt(list, a.Twin));
    // With the flag for layer 1 or 3 set, objects of Freistanz 0 outside keep-outs count as joined
    // without touching.
    const bool plane = (a.Layer == 1 && Doc.AutoMasse1) || (a.Layer == 3 && Doc.AutoMasse2);
    if (plane && a.Freistanz == 0 && !KeepOut(a) && !Inside(a))
        for (size_t j = 0; j < list.size(); ++j) {
            TObjekt& b = *list[j];
            if (!b.Selected && b.Layer == a.Layer && b.Freistanz == 0 && !KeepOut(b) && !Inside(b))
                Mark(static_cast<int>(j));
        }
}

std::pair<int, int> TReferenceFlood::ClearConnections()
{
    TObjektList& list = *Doc.Objekte;
    int removed = 0, remaining = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        TObjekt& p = *list[i];
        if ((p.Kind != okPad && p.Kind != okSmdPad) || p.Connections.empty()) continue;
        for (auto& o : list) o->Selected = 0;
        Mark(static_cast<int>(i));
        // k stays put after an erase, as the next entry slides into its slot.
        for (size_t k = 0; k < p.Connections.size();) {
            if (p.Connections[k]->Selected) {
                p.Connections.erase(p.Connections.begin() + static_cast<long>(k));
                ++removed;
            } else {
                ++remaining;
                ++k;
            }
        }
    }
    for (auto& o : list) o->Selected = 0;
    return {removed, remaining};
}
