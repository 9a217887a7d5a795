#pragma once
// Small helpers around symbol library files.
#include "platform/Types.h"

#include <QString>

class TStream;

// The name of the first sheet record of a library file (the page name the
// library panel shows). Throws EReadError when the file cannot be read.
AnsiString ReadLibraryName(const QString& FileName);
// The same from the start of a file's bytes: the name field follows the
// 11-byte header and two 32-bit integers.
AnsiString ReadLibraryName(TStream& Stream);
// The first Dir + "LIB" + n + ".LIB" (n = 1, 2, ...) that does not exist.
QString NewLibraryFileName(const QString& Dir);
