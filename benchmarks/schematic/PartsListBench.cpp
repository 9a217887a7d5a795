// Building the parts list of 10,000 components (one line each, and one
// line per value) beside sorting their designators once, which any list
// ordered by designator has to do.
#include "BenchHarness.h"
#include "DenseSheet.h"

#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Designators.h"
#include "schematic/sheet/PartsList.h"
#include "schematic/sheet/Sheet.h"

#include <random>

TM_BENCH(PartsList)
{
    const int wanted = B.Quick() ? 100 : 10000;
    TSheet s;
    // The generated sheet has three components in every twenty elements;
    // only they are kept, given designators of eight prefixes and one of
    // forty values.
    TElementList mixed = MakeDenseSheet(wanted * 7, 1, 9990, 9990);
    for (auto& e : mixed)
        if (e->TypeCode == etBauteil && static_cast<int>(s.Elements.size()) < wanted) s.Elements.push_back(std::move(e));
    for (auto& e : s.Elements) s.InstallHooks(e.get());
    const std::vector<TBauteil*> components = TSheet::CollectComponents(s.Elements);
    static const char* const Prefixes[] = {"R", "C", "IC", "D", "L", "Q", "X", "TP"};
    std::mt19937 random(7);
    std::vector<int> next(8, 1);
    for (TBauteil* c : components) {
        const size_t p = random() % 8;
        c->Prefix = Prefixes[p];
        c->AutoNumber = 1;
        c->InPartsList = 1;
        c->SetNumber(next[p]++);
        c->ValueLabel->SetText("V" + std::to_string(random() % 40));
    }
    B.Note(std::to_string(components.size()) + " components, 8 prefixes, 40 values");
    std::vector<AnsiString> designators;
    for (TBauteil* c : components) designators.push_back(c->DesignatorLabel->DisplayText);
    std::shuffle(designators.begin(), designators.end(), random);
    const auto sortOnce = [&](TBenchTimer& T) {
        T.Pause();
        std::vector<AnsiString> d = designators;
        T.Resume();
        SortDesignators(d);
        KeepResult(d.front());
    };
    TPartsListOptions o;
    B.Compare("parts list lines of 10,000 components", 3.0,
              [&](TBenchTimer&) { KeepResult(PartsListDocument(components, {}, o).Paragraphs.size()); }, sortOnce);
    o.Combine = true;
    B.Compare("the same, equal values combined", 3.0,
              [&](TBenchTimer&) { KeepResult(PartsListDocument(components, {}, o).Paragraphs.size()); }, sortOnce);
}
