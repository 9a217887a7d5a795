/*
 * Edits a board's objects while keeping what depends on them in step: links to pads, group ids,
 * and settings held both in the document and in a board record. Deletion and text creation compare
 * the given list with Doc.Objekte, since only the document's own list needs invalidating. Group
 * compaction collects the ids in use, passes them through a TGroupIdWalk in ascending order, and
 * writes back only if one changed. Text creation takes its pivot from SnapToRaster.
 */
#include "layout/board/BoardEdits.h"

#include "platform/Numerics.h"

#include <algorithm>
#include <climits>
#include <cmath>

TPoint SnapToRaster(TPoint P, double Raster)
{
    // Written as a negation so that a NaN pitch is caught along with zero and negative ones.
    if (!(Raster > 0) || !std::isfinite(Raster)) return P;
    auto snap = [Raster](int C) {
        const double v = static_cast<double>(Round64(C / Raster)) * Raster;
        return static_cast<int>(std::clamp<std::int64_t>(Round64(std::clamp(v, -2e9, 2e9)), INT_MIN, INT_MAX));
    };
    return TPoint(snap(P.X), snap(P.Y));
}

void RemoveFromConnections(TObjekt& Pad)
{
    for (TObjekt* partner : Pad.Connections) {
        // Erasing from Pad's own list would invalidate the iterators of this loop, so a link to
        // itself is skipped.
        if (!partner || partner == &Pad) continue;
        auto& c = partner->Connections;
        c.erase(std::remove(c.begin(), c.end(), &Pad), c.end());
    }
}

void DeleteObjekt(TLayoutDocument& Doc, int Index, TObjektList& List)
{
    if (Index < 0 || Index >= static_cast<int>(List.size())) return;
    TObjekt& o = *List[static_cast<size_t>(Index)];
    if (o.Kind == okPad || o.Kind == okSmdPad) {
        RemoveFromConnections(o);
        // No twin and no routed track may keep pointing at the released record.
        for (const auto& other : List) {
            if (other->Twin == &o) other->Twin = nullptr;
            if (other->RouteStart == &o) other->RouteStart = nullptr;
            if (other->RouteEnd == &o) other->RouteEnd = nullptr;
        }
    }
    // Must come before the lists are freed and the entry erased, while Index still names this
    // object.
    if (&List == Doc.Objekte) Doc.InvalidateObjekt(Index, List);
    ObjektFreeLists(o);
    // Later objects move down by one, so indices a caller holds beyond this one are stale.
    List.erase(List.begin() + Index);
}

bool GroupIdUsed(const TLayoutDocument& Doc, std::int32_t Id)
{
    if (!Doc.Objekte) return false;
    for (const auto& o : *Doc.Objekte)
        if (std::find(o->Groups.begin(), o->Groups.end(), Id) != o->Groups.end()) return true;
    return false;
}

std::int32_t TGroupIdWalk::Map(std::int32_t Id)
{
    // The scan starts at 1: lower ids are never shifted.
    if (Id < 1) return Id;
    // Where the id stands after the shifts so far. For ids 2, 3, 7 with end 8: 2 closes a run of
    // one and becomes 1; 3 now stands at 2, behind the scan, and just becomes 2; 7 stands at 6,
    // closes three more and becomes 3.
    const std::int64_t now = Id - FShift;
    if (now >= FNext && now <= FEnd) {
        // The scan reaches the id here; the unused ids since its last stop
        // are a run that closes now.
        FShift += now - FNext;
        FNext = now + 1;
    }
    return static_cast<std::int32_t>(Id - FShift);
}

bool CompactGroupIds(TObjektList& List)
{
    long long lo = LLONG_MAX, hi = LLONG_MIN, top = 0;
    size_t entries = 0;
    for (const auto& o : List) {
        for (std::int32_t id : o->Groups) {
            lo = std::min<long long>(lo, id);
            hi = std::max<long long>(hi, id);
            ++entries;
        }
        top = std::max<long long>(top, TopGroup(*o));
    }
    // Without entries lo and hi still hold their start values, and the span below would overflow.
    if (entries == 0) return false;
    // The scan ends at the next free group id.
    TGroupIdWalk walk(std::clamp<long long>(top + 1, 1, INT_MAX));
    // Ids of a board lie close together: a table over their range holds
    // what each becomes. Scattered ids (a damaged file) are sorted.
    const long long span = hi - lo + 1;
    // The limit ties the table's size to the number of entries: 10 entries allow a span of 4136.
    if (span <= static_cast<long long>(4 * entries + 4096)) {
        std::vector<std::uint8_t> used(static_cast<size_t>(span), 0);
        for (const auto& o : List)
            for (std::int32_t id : o->Groups) used[static_cast<size_t>(id - lo)] = 1;
        std::vector<std::int32_t> to(static_cast<size_t>(span), 0);
        bool changed = false;
        // Walking the table upwards gives Map each used id once and in ascending order, as it
        // requires.
        for (size_t k = 0; k < used.size(); ++k) {
            if (!used[k]) continue;
            const auto id = static_cast<std::int32_t>(lo + static_cast<long long>(k));
            to[k] = walk.Map(id);
            changed = changed || to[k] != id;
        }
        if (!changed) return false;
        // Each entry is looked up by its old id and written once, so no id is mapped twice.
        for (const auto& o : List)
            for (std::int32_t& id : o->Groups) id = to[static_cast<size_t>(id - lo)];
        return true;
    }
    std::vector<std::int32_t> used;
    used.reserve(entries);
    for (const auto& o : List) used.insert(used.end(), o->Groups.begin(), o->Groups.end());
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    std::vector<std::int32_t> to(used.size());
    bool changed = false;
    for (size_t k = 0; k < used.size(); ++k) {
        to[k] = walk.Map(used[k]);
        changed = changed || to[k] != used[k];
    }
    if (!changed) return false;
    // Every id was collected above, so lower_bound always lands on an exact match.
    for (const auto& o : List)
        for (std::int32_t& id : o->Groups)
            id = to[static_cast<size_t>(std::lower_bound(used.begin(), used.end(), id) - used.begin())];
    return true;
}

void CompactGroupIds(TLayoutDocument& Doc)
{
    // Groups are part of what the board's index holds.
    if (Doc.Objekte && CompactGroupIds(*Doc.Objekte)) Doc.ObjekteChanged();
}

int CreateLineText(TLayoutDocument& Doc, TObjektList& List, TPoint Point, const TLineTextParams& Params)
{
    const bool current = &List == Doc.Objekte;
    if (current) Doc.SaveUndo();
    auto text = std::make_unique<TObjekt>();
    // The record holds the text as it is built, its running number
    // included: the properties dialog shows it and builds it again.
    InitLineText(*text, Point, Doc.LineTextString(Params), Round(Params.Height * 100), Params.Strength, Params.Style,
                 Params.QuarterTurns, Doc.ActiveLayer, Params.MirrorH, Params.MirrorV);
    Doc.BuildLineText(Params, Point, text->Children);

    // Turn and mirror the strokes about the grid point nearest the centre;
    // the record keeps the orientation the dialog gave.
    const TRect b = ObjektBounds(*text);
    // The difference is taken in 64 bits because it may not fit an int. Top is the larger
    // coordinate: 500 and 100 give 300.
    const long long cx = b.Left + (static_cast<long long>(b.Right) - b.Left) / 2;
    const long long cy = b.Top - (static_cast<long long>(b.Top) - b.Bottom) / 2;
    const TPoint c = SnapToRaster(TPoint(static_cast<int>(cx), static_cast<int>(cy)), Doc.Raster);
    for (int i = 0; i < Params.QuarterTurns; ++i) {
        ObjektRotate90(*text, c);
        // Takes the turn back out of the record's angle; only the strokes stay turned. A result of
        // -1 becomes 3 below.
        text->Angle -= 1;
    }
    if (text->Angle < 0) text->Angle += 4;
    if (Params.MirrorV) {
        ObjektMirrorY(*text, c);
        text->MirrorV = text->MirrorV ? 0 : 1;
    }
    if (Params.MirrorH) {
        ObjektMirrorX(*text, c);
        text->MirrorH = text->MirrorH ? 0 : 1;
    }
    text->Freistanz = Doc.FreistanzOffset;
    List.push_back(std::move(text));
    const int index = static_cast<int>(List.size()) - 1;
    // Only now does the index name an entry of the list.
    if (current) Doc.InvalidateObjekt(index, List);
    return index;
}

// ---------------------------------------------------------------- board settings

void StoreBoardSettings(TLayoutDocument& Doc)
{
    if (Doc.CurrentBoard < 0 || Doc.CurrentBoard >= static_cast<int>(Doc.Platinen.size())) return;
    TPlatine& p = *Doc.Platinen[static_cast<size_t>(Doc.CurrentBoard)];
    p.Width = Doc.BoardWidth;
    p.Height = Doc.BoardHeight;
    p.AutoMasse1 = Doc.AutoMasse1;
    p.AutoMasse2 = Doc.AutoMasse2;
    p.Raster = Doc.Raster;
    p.Zoom = Doc.Zoom;
    p.ActiveLayer = Doc.ActiveLayer;
    p.Origin = Doc.Origin;
}

// Mirrors StoreBoardSettings field by field; a setting added to just one of them would be lost or
// go stale on a switch.
void RestoreBoardSettings(TLayoutDocument& Doc)
{
    if (Doc.CurrentBoard < 0 || Doc.CurrentBoard >= static_cast<int>(Doc.Platinen.size())) return;
    const TPlatine& p = *Doc.Platinen[static_cast<size_t>(Doc.CurrentBoard)];
    Doc.BoardWidth = p.Width;
    Doc.BoardHeight = p.Height;
    Doc.AutoMasse1 = p.AutoMasse1;
    Doc.AutoMasse2 = p.AutoMasse2;
    Doc.Raster = p.Raster;
    Doc.Zoom = p.Zoom;
    Doc.ActiveLayer = static_cast<Byte>(p.ActiveLayer);
    Doc.Origin = p.Origin;
}

void SwitchBoardSettings(TLayoutDocument& Doc, int Index)
{
    // Has to precede MakeBoardCurrent, as the record written is the one CurrentBoard names;
    // restoring then reads the new board's record.
    StoreBoardSettings(Doc);
    Doc.MakeBoardCurrent(Index);
    RestoreBoardSettings(Doc);
}
