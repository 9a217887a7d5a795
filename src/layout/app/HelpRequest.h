#pragma once
// Windows ask the main window for help on a topic number (the title bar's
// help button, F1 in the tool windows). The main window installs the
// handler that opens the help page there; without one a request does
// nothing. Tests install their own to see the topic.
//
// The help is a folder "help" beside the program: "MOBRIK40.MAP" maps
// topic numbers to pages ("4000=boardsize.html", one a line), "index.html"
// is the table of contents. Pages open in the desktop's browser.
#include <QString>

#include <functional>

class QWidget;

namespace mobrik {

using THelpHandler = std::function<void(int Topic)>;
THelpHandler& HelpHandler();
void RequestHelp(int Topic);
// The key F1 in Window (or any control of it that leaves the key alone)
// asks for help on Topic. Our title bars have no help button, so the key
// is the way a dialog offers its page.
void SendHelpOnF1(QWidget* Window, int Topic);

// The page of a topic in the help folder Folder; empty when the map, the
// topic or the page is missing. Topic 0: the index.
QString HelpPage(const QString& Folder, int Topic);
// Opens a local help page (the desktop's browser by default; tests record).
using THelpOpener = std::function<void(const QString& Page)>;
THelpOpener& HelpOpener();

} // namespace mobrik
