#pragma once
// Reading a named file whole, from a disk, a pipe or a device alike, with
// a limit on what is read and held: a document file for its format's
// reader (the identifier first, then the size, and only then the bytes),
// or any other file the programs take from outside.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>

// The largest document file either program opens (projects, macros,
// schematic documents, sheets, forms and library pages). The formats count
// in 32 bits and set no size of their own; what bounds a document is the
// program: a file is read whole and becomes objects that take several
// times its bytes in memory, again in every undo step, and every repaint
// walks them. Real drawings are a few megabytes; a file past this size is
// no document either program can show and work with, only damage or a
// wrong file, and is refused before it is read.
constexpr std::int64_t MaxDocumentFileBytes = std::int64_t{1} << 30;

// The largest settings or list file the programs keep beside them (the
// settings and language files, the user texts): these hold a few
// kilobytes; one past this size is no file either program wrote.
constexpr std::int64_t MaxSettingsFileBytes = std::int64_t{16} << 20;

enum class TFileLoad {
    Read,         // Bytes hold the file, or only its head when that is foreign
    CannotOpen,   // Error says why
    TooLarge,     // more than MaxBytes of the file's own format
    Stalled,      // a pipe or device went silent before its end: what came is no whole file
};

// How long a pipe or a device may send nothing, from the open or from its
// last byte, before its read is given up as Stalled: a writer that never
// comes, or one that keeps the pipe open and sends no more, would
// otherwise hold the window for as long as it likes. A writer that keeps
// sending, however slowly, is read to its end. 5 s in the programs; tests
// shorten it.
int PipeSilenceMs();
void SetPipeSilenceMs(int Ms);

// Reads a document file head first: the first HeadBytes go to IsOwnHead
// before anything else is read. A foreign head leaves Bytes holding only
// those bytes, which the format's reader refuses as it would the whole
// file; a file of the format larger than MaxBytes is refused without
// reading further. A device or pipe is read no further than MaxBytes + 1,
// and no more than that is held at any time; it is read without blocking,
// and given up as Stalled once it has sent nothing for PipeSilenceMs().
TFileLoad LoadFileHeadFirst(const QString& FileName, std::int64_t HeadBytes,
                            const std::function<bool(const QByteArray& Head)>& IsOwnHead, std::int64_t MaxBytes,
                            QByteArray& Bytes, QString* Error = nullptr);

// The same from a device already open for reading: a file, a pipe, a
// device without end. Nothing past MaxBytes + 1 bytes is ever read.
TFileLoad LoadDeviceHeadFirst(QIODevice& Device, std::int64_t HeadBytes,
                              const std::function<bool(const QByteArray& Head)>& IsOwnHead, std::int64_t MaxBytes,
                              QByteArray& Bytes, QString* Error = nullptr);

// A whole file of any kind, at most MaxBytes: a file that says it is
// larger is refused unread, a pipe or device no further than MaxBytes + 1
// bytes.
TFileLoad LoadWholeFile(const QString& FileName, std::int64_t MaxBytes, QByteArray& Bytes, QString* Error = nullptr);

// The first Count bytes of a file of any kind (fewer where it is shorter),
// through the same road: a pipe that stays silent does not hold the caller.
// False when it cannot be opened or went silent before its head came.
bool ReadFileHead(const QString& FileName, std::int64_t Count, QByteArray& Head);
