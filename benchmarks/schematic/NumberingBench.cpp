// Renumbering a full sheet by columns of a 5 mm band: 5,000 components on
// a 999 mm square sheet (about 40,000 cells), beside measuring the bounds
// of those components once, which any numbering by place has to do.
#include "BenchHarness.h"
#include "DenseSheet.h"

#include "schematic/objects/Bauteil.h"
#include "schematic/sheet/Sheet.h"

TM_BENCH(NumberingByColumns)
{
    const int wanted = B.Quick() ? 50 : 5000;
    TSheet s;
    s.SheetWidth = s.SheetHeight = 999;
    s.NumberingOrder = 1;
    s.NumberingBand = 50;
    // The generated sheet has three components in every twenty elements;
    // only they are kept.
    TElementList mixed = MakeDenseSheet(wanted * 7, 1, 9990, 9990);
    for (auto& e : mixed)
        if (e->TypeCode == etBauteil && static_cast<int>(s.Elements.size()) < wanted) s.Elements.push_back(std::move(e));
    for (auto& e : s.Elements) s.InstallHooks(e.get());
    B.Note(std::to_string(s.Elements.size()) + " components, " + std::to_string(s.SheetWidth) + " mm sheet, band " +
           std::to_string(s.NumberingBand / 10) + " mm");
    const std::vector<TBauteil*> components = TSheet::CollectComponents(s.Elements);
    // The plain side: every component's bounds, measured once.
    const auto boundsOnce = [&](TBenchTimer&) {
        s.PrepareCanvas();
        TCanvas& c = s.ActiveCanvas();
        float sum = 0;
        for (TBauteil* k : components) {
            TFloatRect b;
            k->GetBounds(c, b);
            sum += b.X1 + b.Y2;
        }
        volatile float keep = sum;
        (void)keep;
    };
    B.Compare("renumber 5,000 components by columns", 3.0,
              [&](TBenchTimer& T) {
                  TAutoNumList next;
                  s.AutoNumberComponents(next);
                  // The undo history would only grow from call to call.
                  T.Pause();
                  s.ClearUndo();
                  T.Resume();
              },
              boundsOnce);
    // Where the time goes: the undo step the renumbering records first
    // writes every element of the sheet.
    B.Compare("of which the undo snapshot", 0,
              [&](TBenchTimer& T) {
                  s.PushUndo();
                  T.Pause();
                  s.ClearUndo();
                  T.Resume();
              },
              boundsOnce);
}
