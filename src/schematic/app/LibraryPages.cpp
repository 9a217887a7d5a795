/*
 * Finds, lists, copies and moves library page files. Folder paths are first brought to a form
 * ending in '/', so that a file name can simply be appended. A listing reads just the head of each
 * file, enough to recognise the document and get its page name, and leaves out files where that
 * fails. A move is a copy followed by a delete, so it follows the copy's rules for choosing a free
 * name.
 */
#include "schematic/app/LibraryPages.h"

#include "platform/Codec1252.h"
#include "platform/FileLoad.h"
#include "platform/ProgramFiles.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/LibraryFiles.h"
#include "schematic/sheet/DocumentFile.h"
#include "schematic/sheet/Sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tavlo {

namespace {

constexpr int HeaderWidth = 10;   // the header is a string[10]: 11 bytes

} // namespace

std::vector<TBiboEintrag> DefaultLibraryDirs(const QString& LibraryDir)
{
    const QString dir = WithTrailingSlash(LibraryDir);
    return {{"Standard", dir}, {"User", WithTrailingSlash(FindDirNoCase(dir, QStringLiteral("USER")))}};
}

QString StandardLibraryDir() { return WithTrailingSlash(UserCopyOfShippedFolder(QStringLiteral("BIBO"))); }

QString WithTrailingSlash(const QString& Dir)
{
    QString d = Dir;
    if (d.endsWith(QLatin1Char('\\'))) d[d.size() - 1] = QLatin1Char('/');
    // An empty path stays empty, since a lone '/' would name the root folder.
    if (!d.isEmpty() && !d.endsWith(QLatin1Char('/'))) d += QLatin1Char('/');
    return d;
}

bool LibraryFolderExists(const QString& Dir) { return !Dir.isEmpty() && QFileInfo(Dir).isDir(); }

bool ReadLibraryPageName(const QString& File, QString& Name)
{
    // The header, two integers and the name field of the page record.
    QByteArray head;
    // 11 bytes of header, 8 for the integers and 31 for the name with its length byte: 50 in all.
    // A shorter file is no page.
    if (!ReadFileHead(File, HeaderWidth + 1 + 8 + MaxLibraryPageName + 1, head)) return false;
    if (head.size() < HeaderWidth + 1 + 8 + MaxLibraryPageName + 1) return false;
    TMemoryStream s(head);
    if (!HasProductTag(s.ReadShortStringRaw(HeaderWidth))) return false;
    s.Skip(8);
    Name = AnsiToQString(s.ReadShortString(MaxLibraryPageName));
    return true;
}

std::vector<TLibraryPageFile> ListLibraryPages(const QString& Dir)
{
    std::vector<TLibraryPageFile> pages;
    if (!LibraryFolderExists(Dir)) return pages;
    const QDir dir(Dir);
    // QDir matches name filters without regard to letter case, so "*.lib" also finds "A.LIB". The
    // order is left open because the pages are sorted by name below.
    const QStringList files =
        dir.entryList({QStringLiteral("*.lib")}, QDir::Files | QDir::Readable | QDir::Hidden, QDir::NoSort);
    for (const QString& f : files) {
        TLibraryPageFile p;
        p.File = WithTrailingSlash(Dir) + f;
        if (ReadLibraryPageName(p.File, p.Name)) pages.push_back(std::move(p));
    }
    // By page name, letter case ignored; a name that begins another comes
    // first; equal names by file name.
    std::sort(pages.begin(), pages.end(), [](const TLibraryPageFile& A, const TLibraryPageFile& B) {
        const int c = A.Name.compare(B.Name, Qt::CaseInsensitive);
        if (c != 0) return c < 0;
        // Needed for a fixed order: pages named "Gates" and "GATES" compare equal above.
        return A.File.compare(B.File, Qt::CaseInsensitive) < 0;
    });
    return pages;
}

QString CopyLibraryPage(const QString& Source, const QString& TargetDir)
{
    const QString dir = WithTrailingSlash(TargetDir);
    if (!LibraryFolderExists(dir) || !QFileInfo(Source).isFile()) return QString();
    QString target = dir + QFileInfo(Source).fileName();
    // The search ignores letter case, so "a.lib" counts as taken when the folder holds "A.LIB",
    // even on a file system that would keep both.
    if (QFileInfo::exists(FindFileNoCase(dir, QFileInfo(Source).fileName()))) target = NewLibraryFileName(dir);
    // QFile::copy refuses an existing target.
    if (!QFile::copy(Source, target)) return QString();
    return target;
}

QString MoveLibraryPage(const QString& Source, const QString& TargetDir)
{
    const QString target = CopyLibraryPage(Source, TargetDir);
    // The source goes only once its copy exists. A move into the page's own folder finds the name
    // taken, so the page ends up there under a new file name.
    if (!target.isEmpty()) QFile::remove(Source);
    return target;
}

} // namespace tavlo
