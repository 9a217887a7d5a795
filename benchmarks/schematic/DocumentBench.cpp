// Opening a document: a 20-sheet file of 100,000 elements read from disk
// into fresh sheets, against reading the same twenty element lists from
// memory; and the file's bytes alone through the limited load against one
// plain read of the whole file.
#include "BenchHarness.h"
#include "DenseSheet.h"

#include "schematic/objects/ElementList.h"
#include "schematic/sheet/DocumentFile.h"

#include <QFile>
#include <QTemporaryDir>

// Builds the sheets in memory, keeps each one's element list as separate bytes, and writes all of
// them as one document into a temporary file. Both comparisons load that file on their first side.
// The second side of the first parses the kept lists and touches no disk, while that of the second
// reads the same file through QFile.
TM_BENCH(DocumentOpen)
{
    const int sheets = 20;
    // A full run makes 20 * 5000 = 100,000 elements, a quick one 20 * 50 = 1,000.
    const int perSheet = B.Quick() ? 50 : 5000;
    std::vector<std::unique_ptr<TSheet>> doc;
    std::vector<QByteArray> lists;
    for (int i = 0; i < sheets; ++i) {
        auto s = std::make_unique<TSheet>();
        s->SheetName = "Blatt " + std::to_string(i + 1);
        s->SheetWidth = 420;
        s->SheetHeight = 297;
        s->Elements = MakeDenseSheet(perSheet, static_cast<std::uint64_t>(i + 1));
        lists.push_back(ElementListBytes(s->Elements));
        doc.push_back(std::move(s));
    }
    TUserVariables vars;
    vars.Rows = {{"Projekt", "Netzteil"}};
    TDocumentSource src;
    // The source takes bare pointers while doc keeps ownership, so doc and vars must outlive the
    // WriteDocument call.
    for (auto& s : doc) src.Sheets.push_back(s.get());
    src.Variables = &vars;
    TMemoryStream bytes;
    WriteDocument(bytes, src);
    // The directory is deleted with this object, so it has to live until the last comparison has
    // read the file.
    QTemporaryDir dir;
    const QString file = dir.filePath("dense.tvl");
    // If the file can't be saved, the benchmark ends here without a note or a comparison.
    if (!SaveContainerBytes(file, bytes.Data())) return;
    B.Note(std::to_string(sheets * perSheet) + " elements on " + std::to_string(sheets) + " sheets; " +
           std::to_string(bytes.Size()) + " bytes");
    B.Compare(
        "open a 20-sheet document", 3,
        [&](TBenchTimer&) {
            QByteArray data;
            if (!LoadContainerBytes(file, data)) return;
            TMemoryStream s(data);
            TDocumentData d = ReadContainer(s, TContainerRead::Document, TUserVariables());
            KeepResult(d.Sheets.size());
        },
        [&](TBenchTimer&) {
            for (const QByteArray& l : lists) {
                TMemoryStream s(l);
                TElementList read;
                // Empty hooks are passed, so no sheet's callbacks take part in this side.
                ReadElementList(s, read, {}, {});
                KeepResult(read.size());
            }
        });
    B.Compare(
        "read the document file's bytes vs one plain read", 1.5,
        [&](TBenchTimer&) {
            QByteArray data;
            if (LoadContainerBytes(file, data)) KeepResult(data.size());
        },
        [&](TBenchTimer&) {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly)) KeepResult(f.readAll().size());
        });
}
