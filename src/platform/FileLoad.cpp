#include "platform/FileLoad.h"

#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// What the buffer first grows to when the size is not known. From there it
// doubles, so a pipe of n bytes costs about log2(n) reads and copies.
constexpr std::int64_t FirstBlock = 64 * 1024;

// How long a pipe or a device may be silent (PipeSilenceMs).
std::atomic<int> SilenceMs{5000};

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

// A pipe or a device, read without blocking: each read waits for bytes no
// longer than the silence allowed since the last byte came (or since the
// open). A wait that runs out ends the input as its end would, and Stalled
// says that it did. Owns the descriptor.
class TSilenceLimitedInput : public QIODevice {
public:
    TSilenceLimitedInput(int Fd, int AllowedMs) : FFd(Fd), FSilenceMs(AllowedMs)
    {
        FSinceByte.start();
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~TSilenceLimitedInput() override { ::close(FFd); }
    bool isSequential() const override { return true; }
    bool Stalled() const { return FStalled; }

protected:
    qint64 readData(char* Data, qint64 Max) override
    {
        while (!FStalled) {
            // Waiting first: a named pipe that has had no writer yet reads
            // as ended at once, but polls as readable only once one came.
            const qint64 left = FSilenceMs - FSinceByte.elapsed();
            pollfd p{FFd, POLLIN, 0};
            const int ready = left > 0 ? ::poll(&p, 1, static_cast<int>(left)) : 0;
            if (ready < 0) {
                if (errno == EINTR) continue;
                return Fail(errno);
            }
            if (ready == 0) {
                FStalled = true;
                break;
            }
            const ssize_t n = ::read(FFd, Data, static_cast<size_t>(Max));
            if (n > 0) {
                FSinceByte.restart();
                return n;
            }
            if (n == 0) return 0;
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return Fail(errno);
        }
        return 0;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 Fail(int Errno)
    {
        setErrorString(QString::fromLocal8Bit(std::strerror(Errno)));
        return -1;
    }

    int FFd;
    int FSilenceMs;
    QElapsedTimer FSinceByte;
    bool FStalled = false;
};

} // namespace

int PipeSilenceMs() { return SilenceMs; }

void SetPipeSilenceMs(int Ms) { SilenceMs = Ms; }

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
    // comes, and the window with it: it is opened without waiting.
    const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return cannotOpen(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return cannotOpen(e);
    }
    if (!S_ISREG(st.st_mode)) {
        // A pipe or a device sends when it likes, or never: it is read
        // without blocking, and given up once it has been silent too long.
        TSilenceLimitedInput input(fd, SilenceMs);
        const TFileLoad r = LoadDeviceHeadFirst(input, HeadBytes, IsOwnHead, MaxBytes, Bytes, Error);
        if (!input.Stalled()) return r;
        Bytes.clear();
        return TFileLoad::Stalled;
    }
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int e = errno;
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

bool ReadFileHead(const QString& FileName, std::int64_t Count, QByteArray& Head)
{
    // A head that is never "its own" ends the read after Count bytes.
    return LoadFileHeadFirst(FileName, Count, [](const QByteArray&) { return false; }, Count, Head) ==
           TFileLoad::Read;
}
