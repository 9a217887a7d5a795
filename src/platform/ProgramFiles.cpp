/*
 * Works out where the program's files are read and written, and keeps the user's copies of shipped
 * folders up to date. The folder functions derive their paths anew on each call from the identity,
 * the environment and the executable's place, so SetProgramIdentity has to run before the first
 * lookup. The Find functions search the user's folder before the shipped one, ignoring letter case
 * through FindFileNoCase. UserCopyOfShippedFolder copies what is new and records it in a list file
 * inside the copy.
 */
#include "platform/ProgramFiles.h"

#include "platform/FileLoad.h"
#include "platform/Streams.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#ifndef TM_SHARE_FROM_BIN
// The way from the executable's folder to the shared data; a build may define another.
#define TM_SHARE_FROM_BIN "../share"
#endif

namespace {
QString& identity()
{
    static QString id = QStringLiteral("tavlo60");
    return id;
}

QString withSlash(QString d)
{
    // An empty path stays empty: a slash added to it would name the root folder.
    if (!d.isEmpty() && !d.endsWith(QLatin1Char('/'))) d += QLatin1Char('/');
    return d;
}

QString envOverride()
{
    // The identity "tavlo60" gives the variable TAVLO60_DIR. One that is unset or empty yields an
    // empty string, which the callers take as no override.
    const QByteArray var = identity().toUpper().toLatin1() + "_DIR";
    return QString::fromLocal8Bit(qgetenv(var.constData()));
}

// An XDG base folder: the variable when it names an absolute path (a
// relative one is to be ignored), else the given folder under home.
QString xdgBase(const char* Variable, const char* UnderHome)
{
    const QString v = QString::fromLocal8Bit(qgetenv(Variable));
    if (!v.isEmpty() && QDir::isAbsolutePath(v)) return v;
    return QDir::homePath() + QLatin1Char('/') + QLatin1String(UnderHome);
}

QString executableFolder()
{
    // applicationDirPath() needs the application object. Before it exists the current folder
    // stands in, so a path asked for that early may differ from a later one.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

bool sameFolder(const QString& A, const QString& B)
{
    const QFileInfo a(A), b(B);
    // Canonical paths see through symbolic links but are empty for a missing folder, so two
    // different missing folders would look the same; those are compared by their cleaned absolute
    // paths.
    if (a.exists() && b.exists()) return a.canonicalFilePath() == b.canonicalFilePath();
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

// Copies the files of From that the list does not name into To, keeping
// every file To already has; adds what it copied or found to the list.
bool copyMissing(const QString& From, const QString& To, QSet<QString>& Had)
{
    bool changed = false;
    QDirIterator it(From, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext()) files << QDir(From).relativeFilePath(it.next());
    // In sorted order the outcome does not hang on the order of the directory listing: of two
    // names that differ only in letter case the first is copied and the second counts as there.
    std::sort(files.begin(), files.end());
    for (const QString& rel : files) {
        // A listed file is skipped even when the copy lacks it, which is how a file the user
        // deleted stays deleted.
        if (Had.contains(rel) || rel == QLatin1String(ShippedListName)) continue;
        const QFileInfo target(To + QLatin1Char('/') + rel);
        const QString dir = target.absolutePath();
        bool there = QFileInfo::exists(FindFileNoCase(dir, target.fileName()));
        if (!there && QDir().mkpath(dir) && QFile::copy(From + QLatin1Char('/') + rel, target.absoluteFilePath())) {
            // An installed file may be read-only; the user's copy is theirs
            // to edit.
            QFile::setPermissions(target.absoluteFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                               QFileDevice::ReadGroup | QFileDevice::ReadOther);
            there = true;
        }
        // A file that was there already is listed too, so that deleting it later holds. One whose
        // copying failed stays off the list and is tried again on the next call.
        if (there) {
            Had.insert(rel);
            changed = true;
        }
    }
    return changed;
}
} // namespace

void SetProgramIdentity(const QString& Name) { identity() = Name.toLower(); }
QString ProgramIdentity() { return identity(); }

QString ProgramFolder()
{
    const QString env = envOverride();
    if (!env.isEmpty()) return withSlash(env);
    const QString exe = executableFolder();
    // Installed: bin/<program> finds its data in share/<program>/.
    const QString installed =
        QDir::cleanPath(exe + QStringLiteral("/" TM_SHARE_FROM_BIN "/") + identity());
    if (QFileInfo(installed).isDir()) return withSlash(installed);
    return withSlash(exe);
}

QString UserConfigFolder()
{
    const QString env = envOverride();
    if (!env.isEmpty()) return withSlash(env);
    return withSlash(xdgBase("XDG_CONFIG_HOME", ".config") + QLatin1Char('/') + identity());
}

QString UserDataFolder()
{
    const QString env = envOverride();
    if (!env.isEmpty()) return withSlash(env);
    return withSlash(xdgBase("XDG_DATA_HOME", ".local/share") + QLatin1Char('/') + identity());
}

QString DocumentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    return withSlash(folder);
}

QString FindFileNoCase(const QString& Dir, const QString& Name)
{
    const QString dir = withSlash(Dir);
    // The exact name wins over one in another letter case, and the folder need not be listed.
    if (QFileInfo::exists(dir + Name)) return dir + Name;
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(Name, Qt::CaseInsensitive) == 0) return dir + e;
    // The name as asked for, so that a caller about to write can create it.
    return dir + Name;
}

QString FindDirNoCase(const QString& Dir, const QString& Name)
{
    const QString dir = withSlash(Dir);
    if (QFileInfo(dir + Name).isDir()) return dir + Name;
    for (const QString& e : QDir(dir).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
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
    const QString user = UserDataFolder();
    QDir().mkpath(user);
    // A file there in another letter case is written to, instead of a second one appearing beside
    // it.
    return FindFileNoCase(user, Name);
}

QString SettingsFile(const QString& Name)
{
    const QString folder = UserConfigFolder();
    QDir().mkpath(folder);
    return FindFileNoCase(folder, Name);
}

QString FindSettingsFile(const QString& Name)
{
    for (const QString& dir : {UserConfigFolder(), ProgramFolder()}) {
        const QString f = FindFileNoCase(dir, Name);
        if (QFileInfo::exists(f)) return f;
    }
    return QString();
}

QSet<QString> ParseShippedList(const QByteArray& Bytes)
{
    QSet<QString> files;
    if (Bytes.size() > MaxShippedListBytes) return files;
    for (const QByteArray& line : Bytes.split('\n')) {
        // Trimming also drops the '\r' of a list saved with Windows line ends.
        const QString rel = QString::fromUtf8(line).trimmed();
        if (!rel.isEmpty()) files.insert(rel);
    }
    return files;
}

QByteArray ShippedListBytes(const QSet<QString>& Files)
{
    QStringList sorted(Files.begin(), Files.end());
    // A set has no fixed order; sorted, the same files give the same bytes.
    std::sort(sorted.begin(), sorted.end());
    QByteArray out;
    for (const QString& f : sorted) {
        const QByteArray line = f.trimmed().toUtf8();
        // A name with a line break would read back as two entries, so it is left out.
        if (line.isEmpty() || line.contains('\n')) continue;
        out += line + '\n';
    }
    return out;
}

QString UserCopyOfShippedFolder(const QString& Name)
{
    const QString shipped = FindDirNoCase(ProgramFolder(), Name);
    if (!QFileInfo(shipped).isDir()) return FindDirNoCase(UserDataFolder(), Name);
    // A new copy is named as the shipped folder is.
    const QString copy = FindDirNoCase(UserDataFolder(), QFileInfo(shipped).fileName());
    // With the override variable both folders are one, and there is nothing to copy.
    if (sameFolder(shipped, copy)) return copy;

    const QString listFile = copy + QLatin1Char('/') + QLatin1String(ShippedListName);
    QSet<QString> had;
    QByteArray list;
    if (LoadWholeFile(listFile, MaxShippedListBytes, list) == TFileLoad::Read) had = ParseShippedList(list);
    // Written only when an entry was added. If this fails, the next call finds the files in place
    // and lists them again.
    if (copyMissing(shipped, copy, had)) SaveBytesAtomically(listFile, ShippedListBytes(had));
    return copy;
}
