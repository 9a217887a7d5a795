#include "schematic/objects/LibraryFiles.h"

#include "platform/FileLoad.h"
#include "platform/ProgramFiles.h"
#include "platform/Streams.h"

#include <QFileInfo>

AnsiString ReadLibraryName(const QString& FileName)
{
    QByteArray head;
    if (!ReadFileHead(FileName, 19 + 31, head)) throw EReadError("Cannot open file " + FileName.toStdString());
    TMemoryStream s(head);
    return ReadLibraryName(s);
}

AnsiString ReadLibraryName(TStream& Stream)
{
    // The 11-byte header string and two 32-bit integers come first.
    Stream.Skip(19);
    return Stream.ReadShortString(30);
}

QString NewLibraryFileName(const QString& Dir)
{
    QString dir = Dir;
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("LIB%1.LIB").arg(n);
        // A library copied from elsewhere may be spelt in lower case: it
        // still counts as taken.
        if (!QFileInfo::exists(FindFileNoCase(dir, name))) return dir + name;
    }
}
