#pragma once
// Where each program's files live, one rule for both programs:
// - What the program ships (library pages, macros, help, the title picture)
//   is read-only: beside the executable when it runs from the build tree,
//   in ../share/<program>/ when it is installed.
// - What the program writes goes to the user's folders, never beside the
//   executable, even when that folder could be written: the settings INI to
//   $XDG_CONFIG_HOME/<program>/ (~/.config/<program>/), everything else to
//   $XDG_DATA_HOME/<program>/ (~/.local/share/<program>/), which is read
//   before the shipped files. Shipped folders that the user edits (library
//   pages, macros) are copied there on first use.
// - Documents start in the user's documents folder.
// The environment variable TAVLO60_DIR or MOBRIK40_DIR names one folder that
// stands for all of these but the documents folder: the tests run a program
// in a temporary folder this way.
#include <QByteArray>
#include <QSet>
#include <QString>

// "tavlo60" or "mobrik40"; decides the environment variable and the folders.
void SetProgramIdentity(const QString& Name);
QString ProgramIdentity();

// The folders, each with a trailing '/'. ProgramFolder is the shipped,
// read-only data.
QString ProgramFolder();
QString UserConfigFolder();
QString UserDataFolder();
QString DocumentsFolder();

// The existing file of that name (letter case ignored), user data folder
// first, then the shipped one; empty when there is none.
QString FindDataFile(const QString& Name);
// Where a data file is written: the user data folder (made when missing).
QString WritableDataFile(const QString& Name);
// The settings file of that name in the user's config folder (made when
// missing), in the letter case it has there.
QString SettingsFile(const QString& Name);
// A settings file only read (the language file): the config folder first,
// then the shipped folder; empty when there is none.
QString FindSettingsFile(const QString& Name);

// The user's copy of the shipped folder Name (no trailing '/'), in the user
// data folder. Every shipped file it has not had yet is copied into it; a
// file that is there (edited by the user) is never overwritten, and one the
// user deleted or moved away is not brought back: the copy keeps the list
// of shipped files it has had. The path is given even when nothing exists.
QString UserCopyOfShippedFolder(const QString& Name);

// The list of shipped files a copy has had: one relative path a line.
// Reading takes any bytes; a file too large to be such a list reads empty.
QSet<QString> ParseShippedList(const QByteArray& Bytes);
QByteArray ShippedListBytes(const QSet<QString>& Files);
inline constexpr qsizetype MaxShippedListBytes = 4 * 1024 * 1024;
// The name of that list inside the copy.
inline constexpr char ShippedListName[] = ".shipped-files";

// A file in Dir whose name matches Name without regard to letter case;
// Dir + Name when none exists.
QString FindFileNoCase(const QString& Dir, const QString& Name);
// The same for a sub-folder.
QString FindDirNoCase(const QString& Dir, const QString& Name);
