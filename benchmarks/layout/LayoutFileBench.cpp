// The project file rows: loading a dense board against reading its bytes
// and copying the loaded list once, saving it against writing the same
// bytes through the same atomic save. The save goes by the wall clock: both
// sides wait for the disk to take the file before it replaces the old one,
// a wait that is most of a save and no processor time.
#include "BenchHarness.h"
#include "DenseBoard.h"

#include "layout/board/LayoutFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

QByteArray ReadAll(const QString& Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

} // namespace

TM_BENCH(LayoutFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dense.lay"));
    const QString plainPath = dir.filePath(QStringLiteral("plain.lay"));
    const TLayoutFileHooks hooks;

    TLayoutDocument source;
    const TDenseBoard board = MakeDenseDocument(source, B.Quick() ? TDenseBoardPlan::WithObjects(500) : TDenseBoardPlan());
    const QByteArray bytes = LayoutProjectBytes(source, hooks);
    SaveBytesAtomically(path, bytes);
    B.Note(std::to_string(board.Objects) + " objects, " + std::to_string(bytes.size()) + " bytes");

    // The loaded list, which the plain side copies once.
    TLayoutDocument loaded;
    LoadLayoutFile(loaded, path, hooks);
    TObjektList copy;
    B.Compare(
        "Load a project", 3,
        [&](TBenchTimer& T) {
            T.Pause();
            auto doc = std::make_unique<TLayoutDocument>();
            T.Resume();
            LoadLayoutFile(*doc, path, hooks);
            KeepResult(doc->Objekte->size());
            T.Pause();
            doc.reset();
            T.Resume();
        },
        [&](TBenchTimer& T) {
            T.Pause();
            FreeObjektList(copy);
            T.Resume();
            const QByteArray read = ReadAll(path);
            KeepResult(read.size());
            CopyObjektList(copy, *loaded.Objekte);
        });

    B.Compare(
        "Save a project", 3, [&](TBenchTimer&) { SaveLayoutFile(source, path, hooks); },
        [&](TBenchTimer&) { SaveBytesAtomically(plainPath, bytes); }, TBenchClock::Wall);
}
