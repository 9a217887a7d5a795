#include "platform/Streams.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the file formats are little-endian");

void TStream::ReadBuffer(void* Buffer, std::int64_t Count)
{
    if (Count < 0 || Count > Remaining()) throw EReadError("Stream read error");
    if (Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count)
{
    if (Count < 0 || Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

#define TM_READ(T)                                                                                 \
    T v;                                                                                           \
    ReadBuffer(&v, sizeof v);                                                                      \
    return v

std::uint8_t TStream::ReadByte() { TM_READ(std::uint8_t); }
std::int16_t TStream::ReadInt16() { TM_READ(std::int16_t); }
std::uint16_t TStream::ReadWord() { TM_READ(std::uint16_t); }
std::int32_t TStream::ReadInt32() { TM_READ(std::int32_t); }
std::uint32_t TStream::ReadUInt32() { TM_READ(std::uint32_t); }
float TStream::ReadSingle() { TM_READ(float); }
double TStream::ReadDouble() { TM_READ(double); }
#undef TM_READ

void TStream::WriteByte(std::uint8_t v) { WriteBuffer(&v, sizeof v); }
void TStream::WriteInt16(std::int16_t v) { WriteBuffer(&v, sizeof v); }
void TStream::WriteWord(std::uint16_t v) { WriteBuffer(&v, sizeof v); }
void TStream::WriteInt32(std::int32_t v) { WriteBuffer(&v, sizeof v); }
void TStream::WriteUInt32(std::uint32_t v) { WriteBuffer(&v, sizeof v); }
void TStream::WriteSingle(float v) { WriteBuffer(&v, sizeof v); }
void TStream::WriteDouble(double v) { WriteBuffer(&v, sizeof v); }

std::string TStream::ReadBytes(std::int64_t Count)
{
    if (Count < 0 || Count > Remaining()) throw EReadError("Stream read error");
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
    const std::int64_t n = std::clamp<std::int64_t>(std::min(Count, Size() - FPos), 0, Count);
    if (n > 0) std::memcpy(Buffer, FData.constData() + FPos, static_cast<size_t>(n));
    FPos += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count)
{
    if (Count <= 0) return 0;
    const std::int64_t end = FPos + Count;
    if (end > Size()) FData.resize(end);
    std::memcpy(FData.data() + FPos, Buffer, static_cast<size_t>(Count));
    FPos = end;
    return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    std::int64_t p = Offset;
    if (Origin == TSeekOrigin::Current) p += FPos;
    else if (Origin == TSeekOrigin::End) p += Size();
    FPos = std::max<std::int64_t>(0, p);
    return FPos;
}

void TMemoryStream::SetSize(std::int64_t NewSize)
{
    FData.resize(std::max<std::int64_t>(0, NewSize));
    FPos = std::min(FPos, Size());
}

void TMemoryStream::CopyFrom(TStream& Source, std::int64_t Count)
{
    const std::string bytes = Source.ReadBytes(Count);
    WriteBytes(bytes);
}

bool TMemoryStream::LoadFromFile(const QString& FileName, QString* Error)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (Error) *Error = f.errorString();
        return false;
    }
    FData = f.readAll();
    FPos = 0;
    if (f.error() != QFile::NoError) {
        if (Error) *Error = f.errorString();
        return false;
    }
    return true;
}

bool TMemoryStream::SaveToFile(const QString& FileName, QString* Error) const
{
    return SaveBytesAtomically(FileName, FData, Error);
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
    if (f.write(Data) != Data.size() || !f.flush() || f.size() != Data.size()) {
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
