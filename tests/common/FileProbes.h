#pragma once
// What tests of file readers look at beside the files: sparse files, the
// bytes the process read, Qt's translation files.
#include <QByteArray>
#include <QString>

// A file of Size bytes that begins with Head and holds nothing else: the
// rest is a hole, so even a file of gigabytes costs no disk.
bool MakeSparseFile(const QString& Name, const QByteArray& Head, qint64 Size);

// The bytes this process has read from files so far (the kernel's count),
// or -1 where the system does not tell.
qint64 BytesReadSoFar();

// Qt's translations of its own texts are installed (German and French).
bool QtTranslationsFound();
