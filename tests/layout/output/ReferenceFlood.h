#pragma once
// The connectivity flood and the removal of realised rubber bands written
// as plainly as they can be: recursive, every object against every other,
// one whole flood per pad. The product's components must give the same
// marks and the same connection lists; tests and the benchmark compare
// them on the same boards.
#include "layout/board/LayoutDocument.h"

#include <map>

struct TReferenceFlood {
    TLayoutDocument& Doc;
    // Regions are kept once built, being slow to make.
    std::map<const TObjekt*, TRegion> Regions = {};

    const TRegion& Region(const TObjekt& O);
    bool KeepOut(const TObjekt& O) const { return O.Kind == okArea && O.Sperrflaeche; }
    bool Inside(const TObjekt& O);
    // Marks object I and, recursively, everything joined to it that is not
    // selected yet.
    void Mark(int I);
    // For every pad with connections in list order: deselect all, flood
    // from it, drop the entries whose partner is marked. Returns removed
    // and remaining entries (both ends counted).
    std::pair<int, int> ClearConnections();
};
