#pragma once
// Where the files beside the program live. The folder of the executable is
// used, unless the environment names another (TAVLO60_DIR, MOBRIK40_DIR:
// tests point a program at a temporary folder this way). When that folder
// is not writable (an installed program), files the program writes go to
// the user's data folder ($XDG_DATA_HOME/tavlo60 or .../mobrik40), which is
// also searched first when reading.
#include <QString>

// "tavlo60" or "mobrik40"; decides the environment variable and data folder.
void SetProgramIdentity(const QString& Name);
QString ProgramIdentity();
// With a trailing '/'.
QString ProgramFolder();
QString UserDataFolder();
// The existing file of that name (letter case ignored), user data folder
// first; empty when there is none.
QString FindDataFile(const QString& Name);
// Where a data file is to be written: the program folder when writable.
QString WritableDataFile(const QString& Name);
// A file in Dir whose name matches Name without regard to letter case;
// Dir + Name when none exists.
QString FindFileNoCase(const QString& Dir, const QString& Name);
