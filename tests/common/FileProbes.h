#pragma once
// What tests of file readers look at beside the files: sparse files, the
// bytes the process read, named pipes, Qt's translation files.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

// A file of Size bytes that begins with Head and holds nothing else: the
// rest is a hole, so even a file of gigabytes costs no disk.
bool MakeSparseFile(const QString& Name, const QByteArray& Head, qint64 Size);

// The bytes this process has read from files so far (the kernel's count),
// or -1 where the system does not tell.
qint64 BytesReadSoFar();

// Qt's translations of its own texts are installed (German and French).
bool QtTranslationsFound();

// While it lives, a pipe or device is given up after Ms without a byte
// instead of the programs' 5 s, so that tests of silent writers are quick.
class TShortPipeSilence {
public:
    explicit TShortPipeSilence(int Ms);
    ~TShortPipeSilence();
    TShortPipeSilence(const TShortPipeSilence&) = delete;
    TShortPipeSilence& operator=(const TShortPipeSilence&) = delete;

private:
    int FOld;
};

// How a pipe's writer sends: Chunk bytes at a time (0: as many as the
// pipe takes), PauseMs between them; after the last byte it keeps the pipe
// open for HoldMs before it closes it, as a writer that stalls does.
struct TPipePace {
    qint64 Chunk = 0;
    int PauseMs = 0;
    int HoldMs = 0;
};

// A named pipe with a writer thread behind it, as a user may name one in a
// file chooser: Head, then zeros, Total bytes in all, then the end. The
// writer stops as soon as the reader closes its end, so a reader that
// stops early leaves most of it unwritten; one that never comes does not
// keep the test waiting (Finish stands in for it, and cuts pauses and the
// hold short).
class TPipeFeed {
public:
    TPipeFeed(const QString& Name, const QByteArray& Head, qint64 Total, TPipePace Pace = {});
    ~TPipeFeed();
    TPipeFeed(const TPipeFeed&) = delete;
    TPipeFeed& operator=(const TPipeFeed&) = delete;

    bool Made() const { return FMade; }
    // Waits for the writer; the bytes that went into the pipe.
    qint64 Finish();

private:
    QString FName;
    bool FMade = false;
    std::atomic<qint64> FWritten{0};
    std::atomic<bool> FStop{false};
    std::thread FWriter;
    void (*FOldHandler)(int) = nullptr;
};
