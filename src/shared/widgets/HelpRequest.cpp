#include "shared/widgets/HelpRequest.h"

#include "platform/ProgramFiles.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUrl>
#include <QWidget>

THelpHandler& HelpHandler()
{
    static THelpHandler handler;
    return handler;
}

void RequestHelp(int Topic)
{
    if (const THelpHandler& h = HelpHandler()) h(Topic);
}

namespace {

class THelpKeyFilter : public QObject {
public:
    THelpKeyFilter(QObject* Parent, int Topic) : QObject(Parent), FTopic(Topic) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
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
    Window->installEventFilter(new THelpKeyFilter(Window, Topic));
}

QString HelpMapPage(const QByteArray& Map, int Topic)
{
    const QString key = QString::number(Topic) + QLatin1Char('=');
    QString page;
    for (const QByteArray& raw : Map.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(key)) {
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
        QFile map(FindFileNoCase(Folder, MapName));
        if (!map.open(QIODevice::ReadOnly) || map.size() > MaxHelpMapBytes) return QString();
        page = HelpMapPage(map.read(MaxHelpMapBytes), Topic);
    }
    if (page.isEmpty()) return QString();
    const QString path = FindFileNoCase(Folder, page);
    return QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath() : QString();
}

THelpOpener& HelpOpener()
{
    static THelpOpener opener = [](const QString& Page) { QDesktopServices::openUrl(QUrl::fromLocalFile(Page)); };
    return opener;
}


bool OpenHelpTopic(const QString& MapName, int Topic)
{
    const QString folder = ProgramFolder() + QStringLiteral("help");
    if (!QFileInfo(folder).isDir()) return false;
    const QString page = HelpPage(folder, MapName, Topic);
    if (page.isEmpty() || !HelpOpener()) return false;
    HelpOpener()(page);
    return true;
}
