// The sheet rows: reading and writing element lists, and the repaint of a
// whole sheet of mixed elements and of a sheet of texts.
#include "BenchHarness.h"
#include "DenseSheet.h"
#include "SheetPaint.h"

#include "schematic/objects/ElementList.h"
#include "schematic/sheet/Sheet.h"

#include <QImage>

#include <algorithm>
#include <string>

namespace {

constexpr QSize kView(1600, 1000);

// The zoom at which an A3 landscape sheet fits the view with a margin.
float FitZoom() { return static_cast<float>(0.95 * std::min(kView.width() / 4200.0, kView.height() / 2970.0)); }

void RepaintRow(TBench& B, const std::string& Row, TElementList Elements)
{
    TImageSheet sheet(kView);
    sheet.SheetWidth = 420;
    sheet.SheetHeight = 297;
    sheet.SetZoom(FitZoom());
    sheet.Elements = std::move(Elements);
    for (auto& e : sheet.Elements) sheet.InstallHooks(e.get());
    QImage bare(kView, QImage::Format_RGB32);
    B.Compare(
        Row, 5, [&](TBenchTimer&) { sheet.Paint(); },
        [&](TBenchTimer&) { PaintSheetBare(sheet.Elements, sheet.Zoom, bare); });
}

} // namespace

namespace {

struct TListData {
    TElementList List;
    QByteArray Bytes;
};

TListData ListData(TBench& B)
{
    const int count = B.Count(100000, 2000);
    TListData d{MakeDenseSheet(count), {}};
    d.Bytes = ElementListBytes(d.List);
    B.Note(std::to_string(count) + " mixed elements, " + std::to_string(d.Bytes.size()) + " stored bytes");
    return d;
}

} // namespace

TM_BENCH(SheetListRead)
{
    const TListData data = ListData(B);
    TSheet sheet;   // the hooks a sheet installs in what it reads
    QByteArray copy;
    B.Compare(
        "ReadElementList, 100,000 elements", 20,
        [&](TBenchTimer& T) {
            TMemoryStream s(data.Bytes);
            TElementList read;
            ReadElementList(s, read, sheet.TextChangeHook(), sheet.AfterDrawHook());
            T.Pause();
            read.clear();
            T.Resume();
        },
        [&](TBenchTimer&) { copy = QByteArray(data.Bytes.constData(), data.Bytes.size()); });
}

TM_BENCH(SheetListWrite)
{
    const TListData data = ListData(B);
    QByteArray copy;
    B.Compare(
        "WriteElementList, 100,000 elements", 20,
        [&](TBenchTimer&) {
            TMemoryStream s;
            WriteElementList(s, data.List);
            KeepResult(s.Size());
        },
        [&](TBenchTimer&) { copy = QByteArray(data.Bytes.constData(), data.Bytes.size()); });
}

TM_BENCH(SheetRepaint)
{
    RepaintRow(B, "Sheet repaint, 5,000 mixed elements", MakeDenseSheet(5000));
    RepaintRow(B, "Sheet repaint, 2,000 texts", MakeTextSheet(2000));
}
