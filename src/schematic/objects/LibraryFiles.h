#pragma once
// Small helpers around symbol library files.
#include "platform/Types.h"

#include <QString>

// The name of the first sheet record of a library file (the page name the
// library panel shows). Throws EReadError when the file cannot be read.
AnsiString ReadLibraryName(const QString& FileName);
// The first Dir + "LIB" + n + ".LIB" (n = 1, 2, ...) that does not exist.
QString NewLibraryFileName(const QString& Dir);
