/*
 * Turns a topic number into a page of the help folder, hands the page to an opener, and says so in
 * a message box when nothing opens. F1 goes through RequestHelp to whatever handler is installed;
 * the path to a page starts at ShowHelpTopic, passes OpenHelpTopic and ends in HelpOpener. Failure
 * comes back in two ways: at once as a THelpResult, or later through the Failed callback. Handler
 * and opener are static objects handed out by reference, so assigning through their accessors
 * replaces them for the whole program.
 */
#include "shared/widgets/HelpRequest.h"

#include "platform/FileLoad.h"
#include "platform/Messages.h"
#include "platform/ProgramFiles.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

THelpHandler& HelpHandler()
{
    static THelpHandler handler;
    return handler;
}

void RequestHelp(int Topic)
{
    // Calling an empty std::function throws, so the handler is tested first.
    if (const THelpHandler& h = HelpHandler()) h(Topic);
}

namespace {

// The window is both the parent, which deletes the filter with it, and the one object whose keys
// are taken. A key pressed in a child control gets here only after the child ignored it and Qt
// passed it up.
class THelpKeyFilter : public QObject {
public:
    THelpKeyFilter(QObject* Parent, int Topic) : QObject(Parent), FTopic(Topic) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // Shift+F1 and other combinations fail the modifier test and go on to the window.
        if (Watched == parent() && Event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_F1
            && static_cast<QKeyEvent*>(Event)->modifiers() == Qt::NoModifier) {
            RequestHelp(FTopic);
            Event->accept();
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    int FTopic;
};

// The map is a few hundred bytes; a file far larger is no map.
constexpr qint64 MaxHelpMapBytes = 65536;

} // namespace

void SendHelpOnF1(QWidget* Window, int Topic)
{
    // Qt runs the filter installed last first, and that one consumes the key: after two calls for
    // one window, the second topic is requested.
    Window->installEventFilter(new THelpKeyFilter(Window, Topic));
}

QString HelpMapPage(const QByteArray& Map, int Topic)
{
    // The equals sign is part of the key, so topic 400 looks for "400=" and does not match
    // "4000=boardsize.html".
    const QString key = QString::number(Topic) + QLatin1Char('=');
    QString page;
    for (const QByteArray& raw : Map.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(key)) {
            // For topic 4000 the key has five characters, which leaves "boardsize.html". The
            // search ends here even if nothing follows the sign, so an empty first entry hides
            // later ones.
            page = line.mid(key.size()).trimmed();
            break;
        }
    }
    // Only a page inside the help folder opens: the map must not lead elsewhere.
    if (page.contains(QLatin1Char('/')) || page.contains(QLatin1Char('\\')) || page.startsWith(QLatin1Char('.')))
        return QString();
    return page;
}

QString HelpPage(const QString& Folder, const QString& MapName, int Topic)
{
    QString page;
    if (Topic == 0) {
        page = QStringLiteral("index.html");
    } else {
        QByteArray map;
        // A map that cannot be loaded gives the same empty answer as an unknown topic.
        if (LoadWholeFile(FindFileNoCase(Folder, MapName), MaxHelpMapBytes, map) != TFileLoad::Read) return QString();
        page = HelpMapPage(map, Topic);
    }
    if (page.isEmpty()) return QString();
    const QString path = FindFileNoCase(Folder, page);
    return QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath() : QString();
}

THelpOpener DesktopHelpOpener()
{
    return [](const QString& Page, const THelpFailure& Failed) {
        const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        // On this route the return value is the only report; Failed is not called.
        if (launcher.isEmpty()) return QDesktopServices::openUrl(QUrl::fromLocalFile(Page));
        // The desktop service would only start the opener, which then says
        // on standard error that it found no browser. Run here, its exit
        // code tells. It gets the page's full path, never through a shell;
        // what it writes goes nowhere (the user sees the message instead).
        auto* p = new QProcess(QCoreApplication::instance());
        p->setProgram(launcher);
        p->setArguments({QFileInfo(Page).absoluteFilePath()});
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(p, &QProcess::finished, p, [p, Failed](int Code, QProcess::ExitStatus Status) {
            // Ended by the program's own end: nobody is left to tell.
            if ((Status != QProcess::NormalExit || Code != 0) && Failed && !QCoreApplication::closingDown())
                Failed();
            // Deletion waits for the event loop because the process is still emitting its signal.
            p->deleteLater();
        });
        p->start();
        // A process that fails to start never emits finished, so it is deleted here and the
        // failure is returned instead of going through Failed.
        if (p->waitForStarted()) return true;
        delete p;
        return false;
    };
}

THelpOpener& HelpOpener()
{
    static THelpOpener opener = DesktopHelpOpener();
    return opener;
}

namespace {

// The name is appended without a separator, so ProgramFolder has to end in one.
QString HelpFolder() { return ProgramFolder() + QStringLiteral("help"); }

// The page a request would open: empty without one.
QString TopicPage(const QString& MapName, int Topic)
{
    const QString folder = HelpFolder();
    return QFileInfo(folder).isDir() ? HelpPage(folder, MapName, Topic) : QString();
}

} // namespace

THelpResult OpenHelpTopic(const QString& MapName, int Topic, const THelpFailure& Failed)
{
    const QString page = TopicPage(MapName, Topic);
    if (page.isEmpty() || !HelpOpener()) return THelpResult::NoPage;
    return HelpOpener()(page, Failed) ? THelpResult::Opened : THelpResult::NoBrowser;
}

QString HelpFailureText(THelpResult Result, int Language, const QString& Folder, const QString& Page)
{
    // Any language number other than 1 and 2 gets the German text.
    const auto pick = [Language](const char* De, const char* En, const char* Fr) {
        return QString::fromUtf8(Language == 1 ? En : Language == 2 ? Fr : De);
    };
    if (Result == THelpResult::NoBrowser)
        return pick("Die Hilfeseite \"%1\" konnte nicht geöffnet werden: Es ist kein Browser eingerichtet.",
                    "The help page \"%1\" could not be opened: no web browser is set up.",
                    "La page d´aide \"%1\" n´a pas pu être ouverte : aucun navigateur n´est configuré.")
            .arg(QDir::toNativeSeparators(Page));
    return pick("Zu diesem Thema gibt es keine Hilfeseite.\rDie Hilfe wird im Ordner \"%1\" erwartet.",
                "There is no help page for this topic.\rThe help is expected in the folder \"%1\".",
                "Il n´y a pas de page d´aide pour ce sujet.\rL´aide est attendue dans le dossier \"%1\".")
        .arg(QDir::toNativeSeparators(Folder));
}

void ShowHelpTopic(const QString& MapName, int Topic, int Language, const QString& Title)
{
    const QString page = TopicPage(MapName, Topic);
    // Captures copies, since the opener may call it after ShowHelpTopic has returned.
    const auto say = [Language, Title, page](THelpResult R) {
        TMessageService::Show(HelpFailureText(R, Language, HelpFolder(), page), Title, mtInformation, mbOK, mrOk);
    };
    const THelpResult r = OpenHelpTopic(MapName, Topic, [say] { say(THelpResult::NoBrowser); });
    if (r != THelpResult::Opened) say(r);
}
