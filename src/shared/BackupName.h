#pragma once
// The name the autosave of both programs writes its copy under.
#include <QString>

// Name with its extension replaced by ".bak" (added when it has none);
// only a dot after the last folder separator starts an extension. Empty
// when there is nothing to back up: an unnamed document, or one that is a
// backup itself (".bak" in any letter case).
QString BackupFileName(const QString& Name);
