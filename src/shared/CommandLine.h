#pragma once
// The document a program is started with.
#include <QString>
#include <QStringList>

// The file named by the program's arguments (without the program's own
// name): a name with blanks arrives as several arguments, so they are
// joined by blanks. A relative name is made absolute against the folder the
// program started in: the title and the recent files then name a file that
// is found from any folder. Empty when no name was given.
QString CommandLineFileName(const QStringList& Args);
