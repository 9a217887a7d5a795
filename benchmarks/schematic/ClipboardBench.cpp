// The clipboard and the order commands on a full sheet: copying and
// pasting 5,000 elements beside writing and reading their list in memory;
// delete, to front, to back, group and ungroup of 5,000 selected among
// 10,000 beside one full repaint of the view; pasting 2,000 auto-numbered
// components beside reading them. Reading means as a sheet reads: with
// its hooks, which lay out every text read.
#include "BenchHarness.h"
#include "DenseSheet.h"

#include "platform/Streams.h"
#include "schematic/editor/Editor.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementList.h"
#include "schematic/objects/Polyline.h"

namespace {

using TBenchHost = TFixedViewHost;

void Setup(TEditor& E, TBenchHost& Host, TElementList List)
{
    E.SheetWidth = 600;
    E.SheetHeight = 420;
    E.SetHost(&Host);
    E.SetZoom(0.35f);
    E.Elements = std::move(List);
    for (auto& el : E.Elements) E.InstallHooks(el.get());
    E.UpdateNow();
}

void SelectEverySecond(TEditor& E)
{
    for (size_t i = 0; i < E.Elements.size(); i += 2) E.Elements[i]->SetSelected(true);
    E.ShowSelectionFrame();
}

// The paste leaves the sheet floating; the next paste starts afresh.
void ResetPaste(TEditor& E)
{
    E.ToolMode = 0;
    E.Host().GrabMouse(false);
    E.Elements.clear();
    E.ClearUndo();
}

// One paste onto a sheet reset outside the timing.
void PasteAfresh(TEditor& E, TBenchTimer& T)
{
    T.Pause();
    ResetPaste(E);
    T.Resume();
    E.PasteClipboard();
}

// The plain side of a paste: reading the list with the sheet's hooks.
void ReadAsASheetDoes(TEditor& E, const QByteArray& Bytes)
{
    TMemoryStream m(Bytes);
    TElementList read;
    ReadElementList(m, read, E.TextChangeHook(), E.AfterDrawHook());
    KeepResult(read.data());
}

} // namespace

TM_BENCH(ClipboardCopyPaste)
{
    const int count = B.Quick() ? 50 : 5000;
    TBenchHost host;
    TEditor e;
    Setup(e, host, MakeDenseSheet(count));
    e.SelectAll();
    TBenchHost pasteHost;
    TEditor target;
    Setup(target, pasteHost, TElementList());
    const QByteArray bytes = ElementListBytes(e.Elements);
    B.Note(std::to_string(count) + " elements, " + std::to_string(bytes.size()) + " bytes");
    B.Compare(
        "copy to the clipboard", 3.0, [&](TBenchTimer&) { e.CopySelection(); },
        [&](TBenchTimer&) {
            TMemoryStream m;
            WriteElementList(m, e.Elements);
            KeepResult(m.Memory());
        });
    e.CopySelection();
    B.Compare(
        "paste from the clipboard", 3.0,
        [&](TBenchTimer& T) { PasteAfresh(target, T); }, [&](TBenchTimer&) { ReadAsASheetDoes(target, bytes); });
    ResetPaste(target);
    e.SetHost(nullptr);
    target.SetHost(nullptr);
}

TM_BENCH(OrderCommands)
{
    const int count = B.Quick() ? 100 : 10000;
    TBenchHost host;
    TEditor e;
    Setup(e, host, MakeDenseSheet(count));
    const QByteArray bytes = ElementListBytes(e.Elements);
    // A fresh sheet with every second element selected, painted once so
    // that its texts have laid out their outlines as on a sheet in use.
    auto restore = [&] {
        e.Elements.clear();
        e.ClearUndo();
        TMemoryStream m(bytes);
        e.LoadElements(m);
        SelectEverySecond(e);
        e.InvalidateDeviceRect(TRect(0, 0, 1600, 1000));
        e.UpdateNow();
    };
    restore();
    auto repaint = [&](TBenchTimer&) {
        e.InvalidateDeviceRect(TRect(0, 0, 1600, 1000));
        e.UpdateNow();
    };
    auto paused = [](TBenchTimer& T, const std::function<void()>& F) {
        T.Pause();
        F();
        T.Resume();
    };
    B.Note(std::to_string(count / 2) + " of " + std::to_string(count) + " elements selected; a 1600 x 1000 view");
    B.Compare(
        "delete", 3.0,
        [&](TBenchTimer& T) {
            paused(T, restore);
            e.DeleteSelection();
        },
        repaint);
    restore();
    B.Compare("to front", 3.0, [&](TBenchTimer&) { e.BringSelectionToFront(); }, repaint);
    B.Compare("to back", 3.0, [&](TBenchTimer&) { e.SendSelectionToBack(); }, repaint);
    restore();
    B.Compare(
        "group", 3.0,
        [&](TBenchTimer& T) {
            paused(T, restore);
            e.GroupSelection();
        },
        repaint);
    B.Compare(
        "ungroup", 3.0,
        [&](TBenchTimer& T) {
            paused(T, [&] {
                restore();
                e.GroupSelection();
            });
            e.UngroupSelection();
        },
        repaint);
    e.SetHost(nullptr);
}

TM_BENCH(PasteNumberedComponents)
{
    const int count = B.Quick() ? 20 : 2000;
    TElementList parts;
    for (int i = 0; i < count; ++i) {
        auto k = std::make_unique<TBauteil>();
        auto line = std::make_unique<TPolyline>();
        const float x = static_cast<float>(100 + (i % 50) * 80), y = static_cast<float>(100 + (i / 50) * 60);
        line->Points.Add(TFloatPoint(x, y));
        line->Points.Add(TFloatPoint(x, y + 40));
        k->Symbol->Children.push_back(std::move(line));
        k->Prefix = i % 2 ? "R" : "C";
        k->AutoNumber = 1;
        k->SetNumber(i + 1);
        k->ValueLabel->SetText("10k");
        parts.push_back(std::move(k));
    }
    const QByteArray bytes = ElementListBytes(parts);
    TBenchHost host;
    TEditor e;
    Setup(e, host, std::move(parts));
    e.SelectAll();
    e.CopySelection();
    TBenchHost pasteHost;
    TEditor target;
    Setup(target, pasteHost, TElementList());
    B.Note(std::to_string(count) + " auto-numbered components of two prefixes");
    B.Compare(
        "paste numbered components", 3.0,
        [&](TBenchTimer& T) { PasteAfresh(target, T); }, [&](TBenchTimer&) { ReadAsASheetDoes(target, bytes); });
    ResetPaste(target);
    e.SetHost(nullptr);
    target.SetHost(nullptr);
}
