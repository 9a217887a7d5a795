#include "common/TestSupport.h"
#include "common/FileProbes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLibraryInfo>

#include <csignal>
#include <cstring>

#include <sys/resource.h>

QByteArray Bytes(std::initializer_list<int> Values)
{
    QByteArray b;
    for (int v : Values) b.append(static_cast<char>(v));
    return b;
}

QByteArray LE32(std::int32_t V)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &V, 4);
    return b;
}

QByteArray LEFloat(float V)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &V, 4);
    return b;
}

std::string Hex(const QByteArray& B)
{
    return B.toHex(' ').toStdString();
}

QString TestDataPath(const QString& Name)
{
    return QStringLiteral(TM_TEST_DATA "/") + Name;
}

bool ReadRuleTable(const QString& File, std::vector<TRuleValue>& Values)
{
    QFile table(File);
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    Values.clear();
    while (!table.atEnd()) {
        QByteArray line = table.readLine();
        if (line.endsWith('\n')) line.chop(1);
        if (line.isEmpty() || line.startsWith('#')) continue;
        const bool accept = line.startsWith("accept \""), refuse = line.startsWith("refuse \"");
        if ((!accept && !refuse) || line.size() < 9 || !line.endsWith('"')) return false;
        Values.push_back({accept, line.mid(8, line.size() - 9)});
    }
    return true;
}

TFileSizeLimit::TFileSizeLimit(long Bytes)
{
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    FOldSoft = static_cast<long>(old.rlim_cur);
    FOldHard = static_cast<long>(old.rlim_max);
    // Past the limit the kernel sends SIGXFSZ; ignored, the write fails.
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit now = old;
    now.rlim_cur = static_cast<rlim_t>(Bytes);
    setrlimit(RLIMIT_FSIZE, &now);
}

TFileSizeLimit::~TFileSizeLimit()
{
    rlimit old{};
    old.rlim_cur = static_cast<rlim_t>(FOldSoft);
    old.rlim_max = static_cast<rlim_t>(FOldHard);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, FOldHandler);
}

bool MakeSparseFile(const QString& Name, const QByteArray& Head, qint64 Size)
{
    QFile f(Name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Head) == Head.size() && f.resize(Size);
}

qint64 BytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    // "rchar: <n>" counts every byte handed out by read calls; reading
    // this file is counted too, but only after its text was made.
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

bool QtTranslationsFound()
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    return QFile::exists(dir + QStringLiteral("/qtbase_de.qm")) && QFile::exists(dir + QStringLiteral("/qtbase_fr.qm"));
}

TQuitWatch::TQuitWatch() { QCoreApplication::instance()->installEventFilter(this); }

TQuitWatch::~TQuitWatch() { QCoreApplication::instance()->removeEventFilter(this); }

bool TQuitWatch::eventFilter(QObject*, QEvent* E)
{
    if (E->type() == QEvent::Quit) ++Requests;
    return false;
}
