#pragma once
// The help of both programs. Windows ask the main window for help on a
// topic number (the title bar's help button, F1 in a dialog); the main
// window installs the handler that opens the topic's page. Without a
// handler a request does nothing. Tests install their own to see the topic.
//
// The help is a folder "help" beside the program: a map file (the
// program's, e.g. "TAVLO60.MAP") gives topic numbers their pages
// ("4000=boardsize.html", one a line), "index.html" is the table of
// contents. Pages open in the desktop's browser; nothing opens without the
// folder, and nothing but a page of that folder named by the map. When no
// page opens, the user is told so in a message box (ShowHelpTopic).
#include <QString>

#include <functional>

class QWidget;

using THelpHandler = std::function<void(int Topic)>;
THelpHandler& HelpHandler();
void RequestHelp(int Topic);
// The key F1 in Window (or any control of it that leaves the key alone)
// asks for help on Topic. Our title bars have no help button, so the key
// is the way a dialog offers its page.
void SendHelpOnF1(QWidget* Window, int Topic);

// The page a help map names for Topic ("4000=boardsize.html", one entry a
// line, the first for a topic wins); empty when the map has none. A page
// that would leave the help folder (a path, or a name starting with a
// dot) counts as none.
QString HelpMapPage(const QByteArray& Map, int Topic);

// The page of a topic in the help folder Folder, by the map file MapName
// there; empty when the map, the topic or the page is missing, or the map
// names anything outside the folder. Topic 0: the index.
QString HelpPage(const QString& Folder, const QString& MapName, int Topic);
// Opens a local help page (the desktop's browser by default; tests record).
// Returns false when the page cannot be shown; a failure known only later
// (the desktop's opener ran and found no browser) is reported by calling
// Failed from the event loop.
using THelpFailure = std::function<void()>;
using THelpOpener = std::function<bool(const QString& Page, const THelpFailure& Failed)>;
THelpOpener& HelpOpener();
// The desktop's opener, HelpOpener's default: where the desktop has
// "xdg-open", it runs that on the page and reports its failure; elsewhere
// it asks Qt's desktop service.
THelpOpener DesktopHelpOpener();

// How asking for a topic ended.
enum class THelpResult {
    Opened,
    NoPage,      // no help folder, map, topic or page
    NoBrowser,   // the page is there, but nothing would show it
};
// The page of Topic in the help folder beside the program, opened through
// HelpOpener; nothing is shown when there is none. Failed: as HelpOpener's.
THelpResult OpenHelpTopic(const QString& MapName, int Topic, const THelpFailure& Failed = {});
// The message for a help request that opened nothing, in the language
// given (0 German, 1 English, 2 French); Folder is the help folder, Page
// the page that would not open.
QString HelpFailureText(THelpResult Result, int Language, const QString& Folder, const QString& Page);
// OpenHelpTopic, and when no page opened (also when the desktop's opener
// fails later), a message box (title Title) in the user's language saying
// why.
void ShowHelpTopic(const QString& MapName, int Topic, int Language, const QString& Title);
