// The component search over a large document: 20 sheets of 5,000 mixed
// elements (750 components each), beside collecting the components of
// every sheet, which any search has to do.
#include "BenchHarness.h"
#include "DenseSheet.h"

#include "schematic/app/SuchenRules.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/sheet/Sheet.h"

#include <memory>

TM_BENCH(ComponentSearch)
{
    const int count = B.Quick() ? 200 : 5000;
    std::vector<std::unique_ptr<TSheet>> sheets;
    std::vector<tavlo::TSearchSheet> searched;
    for (int i = 0; i < 20; ++i) {
        auto s = std::make_unique<TSheet>();
        s->Elements = MakeDenseSheet(count, static_cast<std::uint64_t>(i + 1));
        for (auto& e : s->Elements) s->InstallHooks(e.get());
        searched.push_back({s.get(), QStringLiteral("Blatt %1").arg(i + 1)});
        sheets.push_back(std::move(s));
    }
    size_t components = 0;
    for (const auto& s : sheets) components += TSheet::CollectComponents(s->Elements).size();
    B.Note(std::to_string(sheets.size()) + " sheets of " + std::to_string(count) + " elements, " +
           std::to_string(components) + " components, " +
           std::to_string(tavlo::FindComponents(searched, "R1", "").size()) + " found for R1");
    const auto collect = [&](TBenchTimer&) {
        size_t n = 0;
        for (const auto& s : sheets) n += TSheet::CollectComponents(s->Elements).size();
        KeepResult(n);
    };
    B.Compare("search 20 sheets for R1", 3.0,
              [&](TBenchTimer&) { KeepResult(tavlo::FindComponents(searched, "R1", "")); }, collect);
    // Every component a row, all of them sorted: the search with both
    // filters empty.
    B.Compare("list all components of 20 sheets", 0,
              [&](TBenchTimer&) { KeepResult(tavlo::FindComponents(searched, "", "")); }, collect);
}
