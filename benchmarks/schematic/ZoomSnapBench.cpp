// Zooming and connection snapping on a full sheet: the repaint after one
// zoom step near the largest zoom of an A3 sheet of 5,000 elements beside
// a bare fill of the visible pixels; and how finding a connection point
// and collecting the ends glued to a moving selection grow from 2,500 to
// 5,000 elements (the 2,500-element sheet is the baseline side).
#include "BenchHarness.h"
#include "DenseSheet.h"

#include "schematic/editor/Editor.h"
#include "schematic/objects/ElementSettings.h"

#include <QImage>

#include <algorithm>

namespace {

// A view of 1600 x 1000 pixels whose scroll position follows the editor,
// kept within the sheet as scroll bars keep it.
class TScrollingHost : public TFixedViewHost {
public:
    QSize Content;
    void SetScrollPosition(const QPoint& At) override
    {
        Scroll = QPoint(std::clamp(At.x(), 0, std::max(0, Content.width() - Client.width())),
                        std::clamp(At.y(), 0, std::max(0, Content.height() - Client.height())));
    }
};

// A sheet of Count elements with every fifth one selected.
void FillSheet(TSheet& S, int Count)
{
    S.SheetWidth = 420;
    S.SheetHeight = 297;
    S.Elements = MakeDenseSheet(Count);
    for (size_t i = 0; i < S.Elements.size(); ++i) {
        S.InstallHooks(S.Elements[i].get());
        if (i % 5 == 0) S.Elements[i]->Selected = 1;
    }
    S.PrepareCanvas();
}

} // namespace

TM_BENCH(ZoomStepRepaint)
{
    const int count = B.Quick() ? 50 : 5000;
    TScrollingHost host;
    TEditor e;
    e.SheetWidth = 420;
    e.SheetHeight = 297;
    e.SetHost(&host);
    e.Elements = MakeDenseSheet(count);
    for (auto& el : e.Elements) e.InstallHooks(el.get());
    // Between the largest zoom and one step below it, about the sheet's
    // middle.
    const int maxZoom = e.MaxZoom();
    e.SetZoom(static_cast<float>(maxZoom) / 1.4f);
    host.Content = QSize(e.SheetPixelWidth(), e.SheetPixelHeight());
    e.ScrollToPoint(TFloatPoint(2100, 1485));
    e.UpdateNow();
    QImage bare(host.Client, QImage::Format_RGB32);
    bool in = true;
    QSize largest;
    B.Compare(
        "zoom step: the repaint of the view, A3 sheet of 5,000 elements", 5.0,
        [&](TBenchTimer&) {
            if (in) e.ZoomIn();
            else e.ZoomOut();
            in = !in;
            host.Content = QSize(e.SheetPixelWidth(), e.SheetPixelHeight());
            const QImage& b = e.BackBuffer();
            largest = largest.expandedTo(b.size());
            KeepResult(b.constBits());
        },
        [&](TBenchTimer&) {
            bare.fill(Qt::white);
            KeepResult(bare.constBits());
        });
    B.Note("largest zoom " + std::to_string(maxZoom) + "; view " + std::to_string(host.Client.width()) + " x " +
           std::to_string(host.Client.height()) + ", largest back buffer " + std::to_string(largest.width()) +
           " x " + std::to_string(largest.height()) + ", sheet at the largest zoom " +
           std::to_string(static_cast<int>(4200.0 * maxZoom)) + " pixels wide");
    e.SetHost(nullptr);
}

TM_BENCH(ConnectionSnapScaling)
{
    const int large = B.Quick() ? 100 : 5000, small = large / 2;
    const Byte savedEnds = MoveConnectedEnds, savedSnap = ConnectionSnap;
    MoveConnectedEnds = 1;
    ConnectionSnap = 1;
    TSheet big, half;
    FillSheet(big, large);
    FillSheet(half, small);
    // Points off the sheet, near nothing: each asks every element.
    std::vector<TFloatPoint> probes;
    for (int i = 0; i < 16; ++i) probes.emplace_back(-1000.0f - 257.0f * i, -500.0f - 181.0f * i);
    // The two sheets take turns sample by sample. The harness's one untimed
    // call per sample does not bring all of a sheet's lines back after the
    // other sheet ran, and the misses left weigh on the larger sheet twice
    // as much (twice the lines, shared by half as many calls) and swing with
    // the machine's load: each sheet is also run once untimed when it takes
    // over, so that both sides are timed alike.
    const TSheet* warm = nullptr;
    auto snap = [&probes, &warm](TSheet& S, TBenchTimer& T) {
        auto once = [&] {
            S.PrepareCanvas();
            int found = 0;
            for (TFloatPoint p : probes) {
                TFloatPoint q = p;
                found += S.SnapToConnectionPoint(q) ? 1 : 0;
            }
            KeepResult(found);
        };
        if (warm != &S) {
            T.Pause();
            once();
            warm = &S;
            T.Resume();
        }
        once();
    };
    B.Compare(
        "SnapToConnectionPoint, 16 points: 5,000 elements (project) vs 2,500 (baseline)", 2.2,
        [&](TBenchTimer& T) { snap(big, T); }, [&](TBenchTimer& T) { snap(half, T); });
    warm = nullptr;
    auto collect = [&warm](TSheet& S, TBenchTimer& T) {
        if (warm != &S) {
            T.Pause();
            S.CollectConnectionPoints();
            S.EndConnectionLists();
            warm = &S;
            T.Resume();
        }
        S.CollectConnectionPoints();
        KeepResult(S.AttachedEnds->size());
        S.EndConnectionLists();
    };
    B.Compare(
        "CollectConnectionPoints, a fifth selected: 5,000 elements (project) vs 2,500 (baseline)", 2.2,
        [&](TBenchTimer& T) { collect(big, T); }, [&](TBenchTimer& T) { collect(half, T); });
    big.CollectConnectionPoints();
    B.Note(std::to_string(big.ConnectionPoints->size()) + " connection points and " +
           std::to_string(big.AttachedEnds->size()) + " glued ends at 5,000 elements");
    big.EndConnectionLists();
    MoveConnectedEnds = savedEnds;
    ConnectionSnap = savedSnap;
}
