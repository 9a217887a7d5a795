/*
 * Gathers matching components in one pass over the sheets, then sorts them by way of an index
 * array, so the sort shifts numbers and not whole rows. The walk also refreshes the designator
 * labels it passes, so a search changes label state on the sheets. Rows, keys and indices share
 * one numbering, which must hold until the rows are moved out at the end.
 */
#include "schematic/app/SuchenRules.h"

#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Designators.h"
#include "schematic/sheet/Sheet.h"

#include <algorithm>
#include <numeric>

namespace tavlo {

namespace {

constexpr size_t kMaxFilter = 255;

bool Contains(const AnsiString& Text, const AnsiString& Filter)
{
    return Filter.empty() || Text.find(Filter) != AnsiString::npos;
}

} // namespace

std::vector<TFoundRow> FindComponents(const std::vector<TSearchSheet>& Sheets, const AnsiString& DesignatorFilter,
                                      const AnsiString& ValueFilter)
{
    const AnsiString bez = DesignatorFilter.substr(0, kMaxFilter);
    const AnsiString wert = ValueFilter.substr(0, kMaxFilter);
    std::vector<TFoundRow> found;
    for (const TSearchSheet& s : Sheets) {
        if (!s.Sheet) continue;
        for (TBauteil* c : TSheet::CollectComponents(s.Sheet->Elements)) {
            // The display text may carry the page number or placeholders
            // whose values changed since it was last set.
            TText& d = *c->DesignatorLabel;
            // Runs ahead of the parts list test, so labels of components that give no row are
            // refreshed too.
            d.SetText(d.Text());
            if (!c->InPartsList) continue;
            if (!Contains(d.DisplayText, bez) || !Contains(c->ValueLabel->DisplayText, wert)) continue;
            found.push_back({d.DisplayText, c->ValueLabel->DisplayText, s.Caption, c->Serial, s.Sheet->Serial});
        }
    }
    // Each designator is split once rather than at every comparison.
    std::vector<TDesignatorKey> keys;
    keys.reserve(found.size());
    for (const TFoundRow& r : found) keys.push_back(DesignatorKey(r.Designator));
    std::vector<size_t> order(found.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t A, size_t B) { return CompareDesignatorKeys(keys[A], keys[B]) < 0; });
    std::vector<TFoundRow> sorted;
    sorted.reserve(found.size());
    // Each index occurs once in order, so no row is moved from twice.
    for (size_t i : order) sorted.push_back(std::move(found[i]));
    return sorted;
}

} // namespace tavlo
