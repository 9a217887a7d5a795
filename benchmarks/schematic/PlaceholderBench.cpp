// The repaint of a sheet whose designators carry the page number: every
// designator drawn asks which sheet it is on. In a document of twenty
// sheets and 100,000 elements that question must not cost more than on
// the same sheet alone.
#include "BenchHarness.h"
#include "DenseSheet.h"
#include "SheetPaint.h"

#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Text.h"
#include "schematic/sheet/SheetPlaceholders.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {
constexpr QSize kPlaceholderView(1600, 1000);
} // namespace

TM_BENCH(PlaceholderRepaint)
{
    const int designators = B.Count(2000, 50);
    const int others = B.Count(98000, 950);
    constexpr int sheets = 20;

    // The painted sheet: nothing but components, the first of the document
    // so that both sides show the same page number (a changed display text
    // would be laid out anew on every repaint).
    TImageSheet painted(kPlaceholderView);
    painted.SheetWidth = 420;
    painted.SheetHeight = 297;
    painted.SetZoom(static_cast<float>(0.95 * std::min(kPlaceholderView.width() / 4200.0,
                                                       kPlaceholderView.height() / 2970.0)));
    TElementList mixed = MakeDenseSheet(designators * 7, 1);
    for (auto& e : mixed)
        if (e->TypeCode == etBauteil && static_cast<int>(painted.Elements.size()) < designators)
            painted.Elements.push_back(std::move(e));
    for (auto& e : painted.Elements) painted.InstallHooks(e.get());

    std::array<std::unique_ptr<TSheet>, sheets - 1> rest;
    for (size_t i = 0; i < rest.size(); ++i) {
        rest[i] = std::make_unique<TSheet>();
        rest[i]->Elements = MakeDenseSheet(others / (sheets - 1), 2 + i);
        for (auto& e : rest[i]->Elements) rest[i]->InstallHooks(e.get());
    }

    TPlaceholderContext document, alone;
    document.Sheets.push_back(&painted);
    for (auto& s : rest) document.Sheets.push_back(s.get());
    document.PageCount = sheets;
    alone.Sheets.push_back(&painted);
    alone.PageCount = 1;
    int asked = 0;
    const auto wire = [&](TPlaceholderContext& C) {
        painted.OnElementNotify = [&C, &painted, &asked](TElement* E) {
            ++asked;
            UpdateDisplayText(static_cast<TText&>(*E), C, &painted);
        };
    };

    ComponentsWithPageNumber = 1;
    wire(document);
    painted.Paint();
    asked = 0;
    painted.Paint();
    B.Note(std::to_string(painted.Elements.size()) + " components on the painted sheet, " +
           std::to_string(asked) + " designators laid out per repaint; " + std::to_string(sheets) + " sheets, " +
           std::to_string(designators + others) + " elements in the document");
    B.Compare(
        "Repaint 2,000 designators with page numbers, 20 sheets vs alone", 1.3,
        [&](TBenchTimer& T) {
            T.Pause();
            wire(document);
            T.Resume();
            painted.Paint();
        },
        [&](TBenchTimer& T) {
            T.Pause();
            wire(alone);
            T.Resume();
            painted.Paint();
        });
    ComponentsWithPageNumber = 0;
}
