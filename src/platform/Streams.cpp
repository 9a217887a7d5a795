#include "platform/Streams.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the file formats are little-endian");

void TStream::ReadBufferSlow(void* Buffer, std::int64_t Count)
{
    if (Count < 0 || Count > Remaining()) throw EReadError("Stream read error");
    if (Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBufferSlow(const void* Buffer, std::int64_t Count)
{
    if (Count < 0 || Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

std::string TStream::ReadBytes(std::int64_t Count)
{
    if (Count < 0 || Count > Remaining()) throw EReadError("Stream read error");
    if (FMemRead) {
        std::string s(FMemRead + FMemPos, static_cast<size_t>(Count));
        FMemPos += Count;
        return s;
    }
    std::string s(static_cast<size_t>(Count), '\0');
    if (Count > 0) ReadBuffer(s.data(), Count);
    return s;
}

void TStream::WriteBytes(const std::string& Bytes)
{
    if (!Bytes.empty()) WriteBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
}

void TStream::Skip(std::int64_t Count)
{
    if (Count < 0 || Count > Remaining()) throw EReadError("Stream read error");
    Seek(Count, TSeekOrigin::Current);
}

void TStream::CheckCount(std::int64_t Count, std::int64_t ElementSize, const char* What)
{
    if (Count < 0) throw EReadError(std::string("Invalid ") + What + " in stream");
    if (ElementSize > 0 && Count > Remaining() / ElementSize)
        throw EReadError(std::string("Invalid ") + What + " in stream");
}

void TStream::CheckAtEnd(const char* What)
{
    if (Remaining() != 0) throw EReadError(std::string("Bytes after the end of the ") + What);
}

std::string TStream::ShortStringValue(const std::string& Raw)
{
    if (Raw.empty()) return {};
    const size_t width = Raw.size() - 1;
    const size_t len = std::min<size_t>(static_cast<unsigned char>(Raw[0]), width);
    return Raw.substr(1, len);
}

std::string TStream::ReadShortString(int Width)
{
    return ShortStringValue(ReadBytes(Width + 1));
}

void TStream::WriteShortString(const std::string& S, int Width)
{
    std::string field(static_cast<size_t>(Width) + 1, '\0');
    const size_t len = std::min<size_t>(S.size(), static_cast<size_t>(std::min(Width, 255)));
    field[0] = static_cast<char>(len);
    std::memcpy(field.data() + 1, S.data(), len);
    WriteBytes(field);
}

std::string TStream::ReadLongString(int MaxLen)
{
    const std::int32_t n = ReadInt32();
    if (n < 0 || n > MaxLen) throw EReadError("Invalid string length in stream");
    return ReadBytes(n);
}

void TStream::WriteLongString(const std::string& S)
{
    WriteInt32(static_cast<std::int32_t>(S.size()));
    WriteBytes(S);
}

std::int64_t TMemoryStream::Read(void* Buffer, std::int64_t Count)
{
    const std::int64_t n = std::clamp<std::int64_t>(std::min(Count, FMemSize - FMemPos), 0, Count);
    if (n > 0) std::memcpy(Buffer, FMemRead + FMemPos, static_cast<size_t>(n));
    FMemPos += n;
    return n;
}

void TMemoryStream::ShowBytes()
{
    FMemRead = FData.constData();
    FMemSize = FData.size();
    FMemWrite = nullptr;
    FMemCap = 0;
}

void TMemoryStream::Reserve(std::int64_t Needed)
{
    const std::int64_t have = FData.size();
    if (Needed > have) {
        // Doubled, so that n small writes cost O(n) in all and the bytes
        // are copied about once more while they grow.
        const std::int64_t grown = std::max<std::int64_t>({Needed, 2 * have, 256});
        FData.resize(static_cast<qsizetype>(grown));
    }
    // data() makes the bytes this stream's own when a copy of Data() still
    // shares them.
    FMemWrite = FData.data();
    FMemRead = FMemWrite;
    FMemCap = FData.size();
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count)
{
    if (Count <= 0) return 0;
    const std::int64_t end = FMemPos + Count;
    Reserve(end);
    // A gap left by seeking beyond the end reads as zeros.
    if (FMemPos > FMemSize) std::memset(FMemWrite + FMemSize, 0, static_cast<size_t>(FMemPos - FMemSize));
    std::memcpy(FMemWrite + FMemPos, Buffer, static_cast<size_t>(Count));
    FMemPos = end;
    FMemSize = std::max(FMemSize, end);
    return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    std::int64_t p = Offset;
    if (Origin == TSeekOrigin::Current) p += FMemPos;
    else if (Origin == TSeekOrigin::End) p += FMemSize;
    FMemPos = std::max<std::int64_t>(0, p);
    // Beyond the end the next write has a gap to fill first.
    if (FMemPos > FMemSize) FMemCap = 0;
    return FMemPos;
}

void TMemoryStream::Clear()
{
    FData.clear();
    FMemPos = 0;
    ShowBytes();
}

void TMemoryStream::SetSize(std::int64_t NewSize)
{
    NewSize = std::max<std::int64_t>(0, NewSize);
    if (NewSize > FMemSize) {
        Reserve(NewSize);
        std::memset(FMemWrite + FMemSize, 0, static_cast<size_t>(NewSize - FMemSize));
    }
    FMemSize = NewSize;
    FMemPos = std::min(FMemPos, FMemSize);
}

const QByteArray& TMemoryStream::Data() const
{
    // Cutting to size keeps the allocation; whoever takes a copy of the
    // bytes shares them from now on, so writing in place stops until the
    // next write has made them this stream's own again.
    if (FData.size() != FMemSize) FData.truncate(static_cast<qsizetype>(FMemSize));
    FMemRead = FData.constData();
    FMemWrite = nullptr;
    FMemCap = 0;
    return FData;
}

void TMemoryStream::CopyFrom(TStream& Source, std::int64_t Count)
{
    const std::string bytes = Source.ReadBytes(Count);
    WriteBytes(bytes);
}

bool TMemoryStream::LoadFromFile(const QString& FileName, QString* Error, std::int64_t MaxBytes)
{
    QByteArray bytes;
    switch (LoadWholeFile(FileName, MaxBytes, bytes, Error)) {
    case TFileLoad::Read: break;
    case TFileLoad::CannotOpen: return false;
    case TFileLoad::TooLarge:
        if (Error) *Error = QStringLiteral("File too large");
        return false;
    case TFileLoad::Stalled:
        if (Error) *Error = QStringLiteral("File incomplete");
        return false;
    }
    FData = std::move(bytes);
    FMemPos = 0;
    ShowBytes();
    return true;
}

bool TMemoryStream::SaveToFile(const QString& FileName, QString* Error) const
{
    return SaveBytesAtomically(FileName, Data(), Error);
}

bool WriteWhole(QIODevice& D, const char* Data, qint64 Size)
{
    while (Size > 0) {
        const qint64 n = D.write(Data, Size);
        if (n <= 0) return false;
        Data += n;
        Size -= n;
    }
    return true;
}

bool SaveBytesAtomically(const QString& FileName, const QByteArray& Data, QString* Error)
{
    QSaveFile f(FileName);
    // Unbuffered: a write cut short (a full disk, a file size limit) must
    // show here. Through the buffer it would surface only in the flush of
    // commit(), which does not notice a short write and would replace the
    // old file with a truncated one.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (Error) *Error = f.errorString();
        return false;
    }
    if (!WriteWhole(f, Data.constData(), Data.size()) || !f.flush() || f.size() != Data.size()) {
        if (Error) *Error = f.error() != QFileDevice::NoError ? f.errorString() : QStringLiteral("Disk full");
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (Error) *Error = f.errorString();
        return false;
    }
    return true;
}
