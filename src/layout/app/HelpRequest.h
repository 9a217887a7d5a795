#pragma once
// The layout editor's help: the shared help service with its map
// "MOBRIK40.MAP" in the help folder beside the program.
#include "shared/widgets/HelpRequest.h"

namespace mobrik {

using ::HelpHandler;
using ::HelpOpener;
using ::RequestHelp;
using ::SendHelpOnF1;
using ::THelpHandler;
using ::THelpOpener;

inline QString HelpMapName() { return QStringLiteral("MOBRIK40.MAP"); }
// The page of a topic in the help folder Folder; empty when the map, the
// topic or the page is missing. Topic 0: the index.
inline QString HelpPage(const QString& Folder, int Topic) { return ::HelpPage(Folder, HelpMapName(), Topic); }

} // namespace mobrik
