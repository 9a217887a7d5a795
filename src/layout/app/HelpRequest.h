#pragma once
// Windows ask the main window for help on a topic number (the title bar's
// help button, F1 in the tool windows). The main window installs the
// handler that opens the help file there; without one a request does
// nothing. Tests install their own to see the topic.
#include <functional>

namespace mobrik {

using THelpHandler = std::function<void(int Topic)>;
THelpHandler& HelpHandler();
void RequestHelp(int Topic);

} // namespace mobrik
