// The photoplot row: the copper layer of a dense board with its ground plane
// (a clear pass and a dark pass over every object), against writing the
// same bytes through the same atomic save. Both sides wait for the disk to
// take the file before it replaces the old one; that wait is most of a
// save and no processor time, so the row goes by the wall clock, as a user
// waits for an export.
#include "BenchHarness.h"
#include "DenseBoard.h"

#include "layout/output/GerberExport.h"
#include "platform/Streams.h"

#include <QFile>
#include <QTemporaryDir>

TM_BENCH(GerberExport)
{
    TLayoutDocument doc;
    const TDenseBoard board = MakeDenseDocument(doc, TDenseBoardPlan::WithObjects(B.Quick() ? 500 : 11000));
    doc.AutoMasse1 = 1;
    TGerberOptions opt;
    SelectGerberLayer(opt, TGerberLayer::K1);
    QTemporaryDir dir;
    const QString exported = dir.filePath("copper.gbr"), plain = dir.filePath("plain.gbr");
    if (!PlotteGerberfile(doc, opt, exported, 0)) return;
    QFile f(exported);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = f.readAll();
    f.close();
    B.Note(std::to_string(board.Objects) + " objects; " + std::to_string(bytes.size()) + " bytes of Gerber");
    B.Compare(
        "Gerber export of copper side 1 with ground plane", 3,
        [&](TBenchTimer&) { KeepResult(PlotteGerberfile(doc, opt, exported, 0)); },
        [&](TBenchTimer&) { KeepResult(SaveBytesAtomically(plain, bytes)); }, TBenchClock::Wall);
}
