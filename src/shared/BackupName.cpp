#include "shared/BackupName.h"

#include <algorithm>

QString BackupFileName(const QString& Name)
{
    // Both separators count: a name may come from a settings file written
    // on the other system.
    const qsizetype folderEnd = std::max(Name.lastIndexOf(QLatin1Char('/')), Name.lastIndexOf(QLatin1Char('\\')));
    if (Name.size() == folderEnd + 1) return QString();
    const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > folderEnd ? Name.left(dot) : Name;
    if (dot > folderEnd && Name.mid(dot).compare(QLatin1String(".bak"), Qt::CaseInsensitive) == 0) return QString();
    return stem + QStringLiteral(".bak");
}
