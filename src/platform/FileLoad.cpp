#include "platform/FileLoad.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// What the buffer first grows to when the size is not known. From there it
// doubles, so a pipe of n bytes costs about log2(n) reads and copies.
constexpr std::int64_t FirstBlock = 64 * 1024;

// How long a named pipe without a writer is waited for.
constexpr int PipeWriterWaitMs = 5000;

// Reads onto the end of Bytes until it holds Total bytes or the device
// ends. The buffer grows by doubling but never past Total, so no more than
// Total bytes are ever held; what fits in the room already there is asked
// for in one read. False when the device fails.
bool ReadUpTo(QIODevice& Device, std::int64_t Total, QByteArray& Bytes)
{
    while (Bytes.size() < Total) {
        if (Bytes.capacity() <= Bytes.size())
            Bytes.reserve(static_cast<qsizetype>(
                std::min(Total, std::max<std::int64_t>(FirstBlock, std::int64_t{2} * Bytes.capacity()))));
        const qsizetype at = Bytes.size();
        const std::int64_t room = std::min<std::int64_t>(Total, Bytes.capacity()) - at;
        // Within the capacity: no reallocation, the bytes go straight to
        // their place.
        Bytes.resize(at + static_cast<qsizetype>(room));
        const qint64 n = Device.read(Bytes.data() + at, room);
        Bytes.resize(at + static_cast<qsizetype>(std::max<qint64>(n, 0)));
        if (n < 0) return false;
        if (n == 0) break;
    }
    return true;
}

} // namespace

TFileLoad LoadDeviceHeadFirst(QIODevice& Device, std::int64_t HeadBytes,
                              const std::function<bool(const QByteArray& Head)>& IsOwnHead, std::int64_t MaxBytes,
                              QByteArray& Bytes, QString* Error)
{
    Bytes.clear();
    const auto cannotRead = [&] {
        if (Error) *Error = Device.errorString();
        Bytes.clear();
        return TFileLoad::CannotOpen;
    };
    const auto tooLarge = [&] {
        Bytes.clear();
        return TFileLoad::TooLarge;
    };
    if (!ReadUpTo(Device, std::min(HeadBytes, MaxBytes + 1), Bytes)) return cannotRead();
    if (!IsOwnHead(Bytes)) return TFileLoad::Read;
    if (!Device.isSequential()) {
        // A file says its size: one larger than the limit is refused
        // unread, and the rest of one within it comes in one read. The
        // byte of room beyond is where a file that grew since shows.
        const std::int64_t size = std::max<std::int64_t>(Device.size(), Bytes.size());
        if (size > MaxBytes) return tooLarge();
        Bytes.reserve(static_cast<qsizetype>(size + 1));
        if (!ReadUpTo(Device, size, Bytes)) return cannotRead();
    }
    // A file may grow while it is read, a pipe or a device may never end:
    // one byte past the limit is enough to know, and nothing beyond it is
    // read.
    if (!ReadUpTo(Device, MaxBytes + 1, Bytes)) return cannotRead();
    if (Bytes.size() > MaxBytes) return tooLarge();
    // A pipe's doubling may have left much room unused; the reader keeps
    // the bytes, so they keep no more than they need.
    if (Bytes.capacity() - Bytes.size() > FirstBlock) Bytes.squeeze();
    return TFileLoad::Read;
}

TFileLoad LoadFileHeadFirst(const QString& FileName, std::int64_t HeadBytes,
                            const std::function<bool(const QByteArray& Head)>& IsOwnHead, std::int64_t MaxBytes,
                            QByteArray& Bytes, QString* Error)
{
    Bytes.clear();
    const auto cannotOpen = [&](int Errno) {
        if (Error) *Error = QString::fromLocal8Bit(std::strerror(Errno));
        return TFileLoad::CannotOpen;
    };
    // A named pipe that nobody writes to holds a plain open until a writer
    // comes, and the window with it. It is opened without waiting; a writer
    // has a few seconds to come and send or close, as one that starts with
    // the program does at once, else the pipe reads as empty.
    const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return cannotOpen(errno);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) {
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, PipeWriterWaitMs) < 0 && errno == EINTR) {
        }
    }
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return cannotOpen(e);
    }
    QFile f(FileName);
    // Unbuffered: what is read is what the reader asks for, no read-ahead
    // past the limit.
    if (!f.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (Error) *Error = f.errorString();
        return TFileLoad::CannotOpen;
    }
    return LoadDeviceHeadFirst(f, HeadBytes, IsOwnHead, MaxBytes, Bytes, Error);
}

TFileLoad LoadWholeFile(const QString& FileName, std::int64_t MaxBytes, QByteArray& Bytes, QString* Error)
{
    return LoadFileHeadFirst(FileName, 0, [](const QByteArray&) { return true; }, MaxBytes, Bytes, Error);
}
