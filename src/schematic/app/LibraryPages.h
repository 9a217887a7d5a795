#pragma once
// Library folders and page files, without a window: listing the pages of a
// folder, the folder entries and panel settings the settings file keeps,
// file copies that never overwrite, and reading and writing one page.
#include "platform/Streams.h"
#include "platform/Types.h"

#include <QString>

#include <vector>

class TSheet;

namespace tavlo {

// One library folder entry.
struct TBiboEintrag {
    AnsiString Name;   // at most 30 characters
    QString Path;
    friend bool operator==(const TBiboEintrag&, const TBiboEintrag&) = default;
};

// What the settings file keeps of the library panel.
struct TLibrarySettings {
    std::vector<TBiboEintrag> Dirs;   // empty: the two standard folders
    int ActiveDir = 0;                // BIBOEINTRAGAKTIV
    int ActivePage = 0;               // BIBOAKTIV
    int Columns = 2;                  // BiboSpalten
    bool Hint = false;                // BiboHint
    int Width = 190;                  // BiboW
    friend bool operator==(const TLibrarySettings&, const TLibrarySettings&) = default;
};

// Name entries hold at most this many characters.
constexpr int MaxLibraryDirName = 30;
// Page names (the sheet name of the page record).
constexpr int MaxLibraryPageName = 30;

// "Standard" (the standard library folder, the user's copy) and "User" (its USER
// folder); LibraryDir ends in '/'.
std::vector<TBiboEintrag> DefaultLibraryDirs(const QString& LibraryDir);
// The standard library folder: the user's copy of the shipped BIBO folder
// in the user's data folder (shipped pages it lacks are copied first), in
// the letter case found there. Ends in '/'.
QString StandardLibraryDir();
// Dir with '/' appended unless it is empty or ends in one (a '\' of older
// settings becomes '/').
QString WithTrailingSlash(const QString& Dir);
// An empty path is no folder (it would be the working directory).
bool LibraryFolderExists(const QString& Dir);

struct TLibraryPageFile {
    QString Name;   // the page name
    QString File;   // the full file name
};

// The page name stored in a page file; false when the file cannot be read,
// is too short or is not a document of this program.
bool ReadLibraryPageName(const QString& File, QString& Name);
// Every readable "*.LIB" file of Dir (letter case ignored), sorted by page
// name ignoring case, ties by file name. Empty for a missing or empty Dir.
std::vector<TLibraryPageFile> ListLibraryPages(const QString& Dir);

// Copies Source into the folder TargetDir under its own name, or under the
// first free "LIB" + n + ".LIB" name when that exists; never overwrites.
// The new file's name, or empty when the copy failed.
QString CopyLibraryPage(const QString& Source, const QString& TargetDir);
// Copies, then deletes the source only when the copy succeeded.
QString MoveLibraryPage(const QString& Source, const QString& TargetDir);

} // namespace tavlo
