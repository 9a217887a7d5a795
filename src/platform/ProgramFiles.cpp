#include "platform/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString& identity()
{
    static QString id = QStringLiteral("tavlo60");
    return id;
}

QString withSlash(QString d)
{
    if (!d.isEmpty() && !d.endsWith(QLatin1Char('/'))) d += QLatin1Char('/');
    return d;
}

QString envOverride()
{
    const QByteArray var = identity().toUpper().toLatin1() + "_DIR";
    return QString::fromLocal8Bit(qgetenv(var.constData()));
}
} // namespace

void SetProgramIdentity(const QString& Name) { identity() = Name.toLower(); }
QString ProgramIdentity() { return identity(); }

QString ProgramFolder()
{
    const QString env = envOverride();
    if (!env.isEmpty()) return withSlash(env);
    if (QCoreApplication::instance()) return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QDir::currentPath());
}

QString UserDataFolder()
{
    const QString env = envOverride();
    if (!env.isEmpty()) return withSlash(env);
    QString base = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return withSlash(base + QLatin1Char('/') + identity());
}

QString FindFileNoCase(const QString& Dir, const QString& Name)
{
    const QString dir = withSlash(Dir);
    if (QFileInfo::exists(dir + Name)) return dir + Name;
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(Name, Qt::CaseInsensitive) == 0) return dir + e;
    return dir + Name;
}

QString FindDataFile(const QString& Name)
{
    for (const QString& dir : {UserDataFolder(), ProgramFolder()}) {
        const QString f = FindFileNoCase(dir, Name);
        if (QFileInfo::exists(f)) return f;
    }
    return QString();
}

QString WritableDataFile(const QString& Name)
{
    const QString prog = ProgramFolder();
    const QFileInfo info(prog);
    if (info.isDir() && info.isWritable()) return FindFileNoCase(prog, Name);
    const QString user = UserDataFolder();
    QDir().mkpath(user);
    return FindFileNoCase(user, Name);
}
