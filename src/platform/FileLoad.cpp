#include "platform/FileLoad.h"

#include <QFile>

TFileLoad LoadFileHeadFirst(const QString& FileName, std::int64_t HeadBytes,
                            const std::function<bool(const QByteArray& Head)>& IsOwnHead, std::int64_t MaxBytes,
                            QByteArray& Bytes, QString* Error)
{
    Bytes.clear();
    QFile f(FileName);
    const auto cannotOpen = [&] {
        if (Error) *Error = f.errorString();
        Bytes.clear();
        return TFileLoad::CannotOpen;
    };
    if (!f.open(QIODevice::ReadOnly)) return cannotOpen();
    Bytes = f.read(HeadBytes);
    if (f.error() != QFileDevice::NoError) return cannotOpen();
    if (!IsOwnHead(Bytes)) return TFileLoad::Read;
    const auto tooLarge = [&] {
        Bytes.clear();
        return TFileLoad::TooLarge;
    };
    if (!f.isSequential()) {
        if (f.size() > MaxBytes) return tooLarge();
        if (!f.seek(0)) return cannotOpen();
        Bytes = f.readAll();
    } else {
        // No size to ask: read in blocks until the end or past the limit.
        char block[64 * 1024];
        for (;;) {
            const qint64 n = f.read(block, sizeof block);
            if (n < 0) return cannotOpen();
            if (n == 0) break;
            Bytes.append(block, static_cast<qsizetype>(n));
            if (Bytes.size() > MaxBytes) return tooLarge();
        }
    }
    if (f.error() != QFileDevice::NoError) return cannotOpen();
    // A file that grew while it was read.
    if (Bytes.size() > MaxBytes) return tooLarge();
    return TFileLoad::Read;
}
