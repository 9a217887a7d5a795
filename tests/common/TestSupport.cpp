#include "common/TestSupport.h"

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
