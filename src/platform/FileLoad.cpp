#include "platform/FileLoad.h"

#include <QFile>

#include <algorithm>

namespace {

// Appends up to Count bytes from Device to Bytes, fewer only at its end.
// False when the device fails.
bool ReadUpTo(QIODevice& Device, std::int64_t Count, QByteArray& Bytes)
{
    char block[64 * 1024];
    while (Count > 0) {
        const qint64 n = Device.read(block, std::min<std::int64_t>(Count, sizeof block));
        if (n < 0) return false;
        if (n == 0) break;
        Bytes.append(block, static_cast<qsizetype>(n));
        Count -= n;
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
    if (!ReadUpTo(Device, HeadBytes, Bytes)) return cannotRead();
    if (!IsOwnHead(Bytes)) return TFileLoad::Read;
    if (!Device.isSequential()) {
        if (Device.size() > MaxBytes) return tooLarge();
        Bytes.reserve(static_cast<qsizetype>(Device.size()));
    }
    // A file may grow while it is read, a pipe or a device may never end:
    // one byte past the limit is enough to know, and nothing beyond it is
    // read.
    if (!ReadUpTo(Device, MaxBytes + 1 - Bytes.size(), Bytes)) return cannotRead();
    if (Bytes.size() > MaxBytes) return tooLarge();
    return TFileLoad::Read;
}

TFileLoad LoadFileHeadFirst(const QString& FileName, std::int64_t HeadBytes,
                            const std::function<bool(const QByteArray& Head)>& IsOwnHead, std::int64_t MaxBytes,
                            QByteArray& Bytes, QString* Error)
{
    Bytes.clear();
    QFile f(FileName);
    // Unbuffered: what is read is what the reader asks for, no read-ahead
    // past the limit.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (Error) *Error = f.errorString();
        return TFileLoad::CannotOpen;
    }
    return LoadDeviceHeadFirst(f, HeadBytes, IsOwnHead, MaxBytes, Bytes, Error);
}
