// Component numbering on a sheet.
#include "schematic/sheet/SheetNumbering.h"

#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/sheet/Sheet.h"

#include "platform/Numerics.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <limits>
#include <unordered_map>
#include <unordered_set>

void SplitNumberedDesignator(const AnsiString& Designator, AnsiString& Prefix, std::int32_t& Number)
{
    size_t start = Designator.size();
    while (start > 0 && Designator[start - 1] >= '0' && Designator[start - 1] <= '9') --start;
    Prefix = Designator.substr(0, start);
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    std::int64_t n = 0;
    for (size_t i = start; i < Designator.size(); ++i) {
        n = n * 10 + (Designator[i] - '0');
        if (n >= limit) {
            n = limit;
            break;
        }
    }
    Number = static_cast<std::int32_t>(n);
}

std::int32_t TSheet::MaxDesignatorNumber(const AnsiString& Prefix, const TElement* Except) const
{
    // Only the top level: components inside groups keep the numbers they
    // were given and are not looked at.
    std::int32_t max = 0;
    for (const auto& e : Elements) {
        if (e->TypeCode != etBauteil || e.get() == Except) continue;
        const auto& c = static_cast<const TBauteil&>(*e);
        AnsiString prefix;
        std::int32_t number = 0;
        SplitDesignator(c, prefix, number);
        if (prefix == Prefix && number >= 1 && number > max) max = number;
    }
    return max;
}

void TSheet::SplitDesignator(const TBauteil& Component, AnsiString& Prefix, std::int32_t& Number)
{
    if (Component.AutoNumber) {
        Prefix = Component.Prefix;
        Number = Component.Number;
        return;
    }
    SplitNumberedDesignator(Component.DesignatorLabel->Text(), Prefix, Number);
}

namespace {

// Whether the component already carries number N with its designator label
// reading prefix and N at a whole height, shown as it reads: setting the
// number again would change nothing. A label whose display text is made
// from more than its text (a page number in front, placeholders) is laid
// out anew: the page it is on, or the option, may have changed since, and
// a sheet not in view is not repainted before it is saved. Renumbering a
// drawn sheet leaves most components as they were.
bool ShowsNumber(TBauteil& C, std::int32_t N)
{
    if (C.Number != N || !C.AutoNumber) return false;
    TText& d = *C.DesignatorLabel;
    const AnsiString& text = d.Text();
    if (ComponentsWithPageNumber || d.DisplayText != text || d.HasPlaceholders()) return false;
    const double h = d.GetHeight();
    if (static_cast<double>(Round(h)) != h || d.Font.Height != Round(h)) return false;
    const size_t p = C.Prefix.size();
    if (text.size() <= p || text.compare(0, p, C.Prefix) != 0) return false;
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, N);
    const auto n = static_cast<size_t>(end - digits);
    return error == std::errc() && text.size() == p + n && text.compare(p, AnsiString::npos, digits, n) == 0;
}

// What one numbering pass knows: the designators taken by components with
// a fixed designator, and the next numbers per prefix.
class TNumberingPass {
public:
    // An auto-numbered component as the measuring pass saw it, while it was
    // in the cache: its cell's rank, its prefix's slot, and whether its
    // label already shows Number so that giving it that number again
    // changes nothing. Renumbering a drawn sheet mostly gives each
    // component the number it has, and the walk in cell order then reads
    // only these records instead of every component again, scattered over
    // the heap.
    struct TPlaced {
        std::int64_t Rank;
        TBauteil* C;
        std::uint32_t Slot;
        std::int32_t Number;
        bool Kept;
    };

    explicit TNumberingPass(TAutoNumList& Next) : FNext(Next) {}
    TNumberingPass(const std::vector<TBauteil*>& Components, TAutoNumList& Next) : FNext(Next)
    {
        for (const TBauteil* c : Components)
            if (!c->AutoNumber) AddFixed(*c);
    }

    void AddFixed(const TBauteil& C) { FFixed.insert(C.DesignatorLabel->Text()); }

    void Number(TBauteil& C)
    {
        std::ptrdiff_t entry = EntryOf(C.Prefix);
        Give(C, entry);
    }

    TPlaced Place(std::int64_t Rank, TBauteil& C)
    {
        return TPlaced{Rank, &C, SlotOf(C.Prefix), C.Number, ShowsNumber(C, C.Number)};
    }

    // The fixed designators are known once all components were placed.
    void Number(const TPlaced& P)
    {
        TSlot& slot = FSlots[P.Slot];
        if (P.Kept && (slot.Entry >= 0 ? FNext[static_cast<size_t>(slot.Entry)].Next : 1) == P.Number &&
            (FFixed.empty() || FFixed.count(P.C->DesignatorLabel->Text()) == 0)) {
            // Marked when it was placed.
            Store(slot.Entry, slot.Prefix, SatAdd(P.Number, 1));
            return;
        }
        Give(*P.C, slot.Entry);
    }

private:
    struct TSlot {
        AnsiString Prefix;
        std::ptrdiff_t Entry;   // in the next-number list; -1 until numbered
    };

    std::ptrdiff_t EntryOf(const AnsiString& Prefix) const
    {
        const auto entry = std::find_if(FNext.begin(), FNext.end(),
                                        [&Prefix](const TAutoNumRecord& R) { return R.Prefix == Prefix; });
        return entry != FNext.end() ? entry - FNext.begin() : -1;
    }

    std::uint32_t SlotOf(const AnsiString& Prefix)
    {
        // Neighbours mostly share a prefix.
        if (!FSlots.empty() && FSlots[FLastSlot].Prefix == Prefix) return FLastSlot;
        const auto [at, added] = FSlotOf.try_emplace(Prefix, static_cast<std::uint32_t>(FSlots.size()));
        if (added) FSlots.push_back(TSlot{Prefix, EntryOf(Prefix)});
        FLastSlot = at->second;
        return FLastSlot;
    }

    void Store(std::ptrdiff_t& Entry, const AnsiString& Prefix, std::int32_t Next)
    {
        if (Entry >= 0) {
            FNext[static_cast<size_t>(Entry)].Next = Next;
            return;
        }
        FNext.push_back(TAutoNumRecord{Prefix, Next});
        Entry = static_cast<std::ptrdiff_t>(FNext.size()) - 1;
    }

    void Give(TBauteil& C, std::ptrdiff_t& Entry)
    {
        std::int32_t n = Entry >= 0 ? FNext[static_cast<size_t>(Entry)].Next : 1;
        for (;;) {
            if (!ShowsNumber(C, n)) C.SetNumber(n);
            const bool taken = !FFixed.empty() && FFixed.count(C.DesignatorLabel->Text()) > 0;
            // The last number stays the last: a taken one there clashes
            // rather than wrapping round to negative numbers.
            const std::int32_t after = SatAdd(n, 1);
            const bool stuck = after == n;
            n = after;
            if (!taken || stuck) break;
        }
        C.Mark = 1;
        Store(Entry, C.Prefix, n);
    }

    TAutoNumList& FNext;
    std::unordered_set<AnsiString> FFixed;
    std::vector<TSlot> FSlots;
    std::unordered_map<AnsiString, std::uint32_t> FSlotOf;
    std::uint32_t FLastSlot = 0;
};

TFloatPoint Centre(TCanvas& Canvas, TBauteil& C)
{
    TFloatRect b;
    C.GetBounds(Canvas, b);
    return TFloatPoint(b.X1 + (b.X2 - b.X1) / 2, b.Y1 + (b.Y2 - b.Y1) / 2);
}

// The first cell, of 0 .. Last, whose closed range [i b, (i + 1) b] holds
// V; -1 when none does. A value on an edge between two cells belongs to
// the earlier one, which is visited first in either order.
std::int64_t CellOf(float V, int Band, std::int64_t Last)
{
    if (!(V >= 0)) return -1;
    std::int64_t i = static_cast<std::int64_t>(std::floor(static_cast<double>(V) / Band));
    if (i > 0 && static_cast<float>(i * Band) >= V) --i;
    while (static_cast<float>((i + 1) * Band) < V) ++i;
    return i <= Last ? i : -1;
}

} // namespace

namespace {

void NumberInRect(TCanvas& Canvas, const TFloatRect& R, const std::vector<TBauteil*>& Components,
                  TNumberingPass& Pass)
{
    for (TBauteil* c : Components) {
        if (c->Mark || !c->AutoNumber) continue;
        const TFloatPoint m = Centre(Canvas, *c);
        if (R.X1 <= m.X && m.X <= R.X2 && R.Y1 <= m.Y && m.Y <= R.Y2) Pass.Number(*c);
    }
}

// Components centred off the sheet are numbered too, after the cells, so
// that none keeps a number that may clash with the new ones.
void NumberOffSheet(const std::vector<TBauteil*>& Components, TNumberingPass& Pass)
{
    for (TBauteil* c : Components)
        if (!c->Mark && c->AutoNumber) Pass.Number(*c);
}

} // namespace

void TSheet::NumberComponentsInRect(const TFloatRect& R, const std::vector<TBauteil*>& Components,
                                    TAutoNumList& NextNumbers)
{
    PrepareCanvas();
    TNumberingPass pass(Components, NextNumbers);
    NumberInRect(ActiveCanvas(), R, Components, pass);
}

namespace {

// The components in E, a top-level element, in the order CollectComponents
// gives them.
template <typename TLook>
void ForEachComponent(TElement& E, TLook& Look)
{
    if (auto* b = dynamic_cast<TBauteil*>(&E)) Look(*b);
    else if (auto* g = dynamic_cast<TGruppe*>(&E))
        for (auto& c : g->Children) ForEachComponent(*c, Look);
}

} // namespace

void TSheet::AutoNumberComponents(TAutoNumList& NextNumbers, const std::function<void(int Percent)>& Progress)
{
    const float width = static_cast<float>(SheetWidth) * 10, height = static_cast<float>(SheetHeight) * 10;
    PrepareCanvas();
    if (NumberingOrder != 1 && NumberingOrder != 2) {
        const std::vector<TBauteil*> all = CollectComponents(Elements);
        for (TBauteil* c : all) c->Mark = 0;
        PushUndo();
        TNumberingPass pass(all, NextNumbers);
        PrepareCanvas();
        NumberInRect(ActiveCanvas(), TFloatRect(0, 0, width, height), all, pass);
        NumberOffSheet(all, pass);
        return;
    }
    // Each component's cell is found from its centre, measured once,
    // instead of asking every cell for every component: the order is the
    // same (cells in visiting order, the list's order within a cell) at the
    // cost of one pass. The centres are measured as the undo snapshot is
    // written, each component just before its record, so that the sheet
    // is read once.
    const int band = std::max(1, NumberingBand);
    const std::int64_t nx = std::max(0, Round(static_cast<double>(width) / band));
    const std::int64_t ny = std::max(0, Round(static_cast<double>(height) / band));
    const bool columns = NumberingOrder == 1;
    const std::int64_t inner = columns ? ny + 1 : nx + 1;
    const double cells = static_cast<double>(nx + 1) * static_cast<double>(ny + 1);
    TNumberingPass pass(NextNumbers);
    std::vector<TBauteil*> all;
    std::vector<TNumberingPass::TPlaced> placed;
    TCanvas& canvas = ActiveCanvas();
    auto look = [&](TBauteil& C) {
        all.push_back(&C);
        // Nothing reads the marks before the numbers are given, and a
        // component in a cell is numbered there: marked now, while it is
        // at hand.
        C.Mark = 0;
        if (!C.AutoNumber) {
            pass.AddFixed(C);
            return;
        }
        const TFloatPoint m = Centre(canvas, C);
        const std::int64_t i = CellOf(m.X, band, nx), j = CellOf(m.Y, band, ny);
        if (i < 0 || j < 0) return;
        C.Mark = 1;
        placed.push_back(pass.Place(columns ? i * inner + j : j * inner + i, C));
    };
    PushUndo([&look](TElement& E) { ForEachComponent(E, look); });
    std::stable_sort(placed.begin(), placed.end(), [](const auto& A, const auto& B) { return A.Rank < B.Rank; });
    // The bar follows every cell, empty or not: after cell r it stands at
    // round(r / cells x 100). Only its changes are reported; with 100 cells
    // or more each step moves it by at most one, so the values between two
    // cells that hold components are counted up rather than visited cell
    // by cell (a small band on a large sheet has millions of cells).
    int shown = -1;
    std::int64_t reported = -1;
    const auto percentAfter = [cells](std::int64_t R) { return Round(static_cast<double>(R) / cells * 100); };
    const auto show = [&](int Percent) {
        if (Percent == shown) return;
        shown = Percent;
        if (Progress) Progress(Percent);
    };
    const auto cellsDone = [&](std::int64_t Last) {
        if (Last <= reported) return;
        if (cells < 100) {
            for (std::int64_t r = reported + 1; r <= Last; ++r) show(percentAfter(r));
        } else {
            for (int v = std::max(shown + 1, percentAfter(reported + 1)); v <= percentAfter(Last); ++v) show(v);
        }
        reported = Last;
    };
    for (const TNumberingPass::TPlaced& p : placed) {
        cellsDone(p.Rank - 1);
        pass.Number(p);
    }
    cellsDone(static_cast<std::int64_t>(cells) - 1);
    NumberOffSheet(all, pass);
}
