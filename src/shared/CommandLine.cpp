/*
 * Joins the start arguments into one absolute path and resolves "." and ".." in it.
 */
#include "shared/CommandLine.h"

#include <QDir>
#include <QFileInfo>

QString CommandLineFileName(const QStringList& Args)
{
    const QString name = Args.join(QLatin1Char(' '));
    if (name.isEmpty()) return name;
    return QDir::cleanPath(QFileInfo(name).absoluteFilePath());
}
