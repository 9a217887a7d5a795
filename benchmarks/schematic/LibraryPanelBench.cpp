// Repainting the library panel: a page of 1,000 components scrolled to its
// middle against a page of only the entries that are visible there.
#include "BenchHarness.h"
#include "SymbolPage.h"

#include "schematic/app/Bibo.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"

#include <QImage>

namespace {

// The panel scrolls vertically only.
class TBenchHost : public TFixedViewHost {
public:
    TBenchHost() { Client = QSize(240, 700); }
    void SetScrollPosition(const QPoint& At) override { Scroll = QPoint(0, std::max(0, At.y())); }
};

struct TPanel {
    TBenchHost Host;
    tavlo::TBibo Bibo;
    explicit TPanel(TElementList Page)
    {
        Bibo.SetHost(&Host);
        Bibo.resize(Host.Client.width(), Host.Client.height());
        Bibo.SetColumnCount(3);
        Bibo.SetHintMode(false);
        for (auto& e : Page) {
            Bibo.InstallHooks(e.get());
            Bibo.Elements.push_back(std::move(e));
        }
        Bibo.UpdateHeight();
    }
    void Repaint()
    {
        Bibo.SheetContentReplaced();
        Bibo.BackBuffer();
    }
};

} // namespace

TM_BENCH(LibraryPanelRepaint)
{
    ScreenPalette = CreateSheetPalette(24);
    const int count = B.Count(1000, 60);
    TPanel full(MakeSymbolPage(count));
    full.Bibo.ScrollTo(full.Bibo.height() / 2 - full.Host.Client.height() / 2);
    // The entries whose cells meet the visible area, in a page of their own.
    const int top = full.Bibo.ScrollY();
    const int bottom = top + full.Host.Client.height();
    int first = -1, last = -1;
    for (int i = 0; i < full.Bibo.EntryCount(); ++i) {
        const int rowBottom = full.Bibo.RowList[static_cast<size_t>(i)];
        const int rowTop = i >= 3 ? full.Bibo.RowList[static_cast<size_t>(i - 3)] : 0;
        if (rowBottom < top || rowTop > bottom) continue;
        if (first < 0) first = i - i % 3;
        last = i;
    }
    TElementList visible;
    for (int i = first; i <= last; ++i) visible.push_back(MakeSymbol(i));
    TPanel few(std::move(visible));
    B.Note("page of " + std::to_string(count) + " components scrolled to y " + std::to_string(top) + "; " +
           std::to_string(last - first + 1) + " entries visible");
    B.Compare("library panel repaint, 1,000 entries scrolled to the middle", 3.0,
              [&](TBenchTimer&) { full.Repaint(); }, [&](TBenchTimer&) { few.Repaint(); });
}
