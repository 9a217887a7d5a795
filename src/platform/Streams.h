#pragma once
// Byte streams as the file formats use them: little-endian integers and
// Singles, Byte fields, counted strings and fixed-width short strings in the
// Western code page. Every read is checked against the bytes that remain;
// a short or damaged stream raises EReadError and never reads past the end.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

// A stream that ends early or holds impossible values.
class EReadError : public std::runtime_error {
public:
    explicit EReadError(const std::string& what) : std::runtime_error(what) {}
};
// A write that could not be completed (disk full, no access).
class EWriteError : public std::runtime_error {
public:
    explicit EWriteError(const std::string& what) : std::runtime_error(what) {}
};

enum class TSeekOrigin { Beginning, Current, End };

class TStream {
public:
    virtual ~TStream() = default;

    // Raw access: the number of bytes actually moved.
    virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
    virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
    virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;
    virtual std::int64_t Size() const = 0;
    virtual std::int64_t Position() const = 0;

    void SetPosition(std::int64_t P) { Seek(P, TSeekOrigin::Beginning); }
    std::int64_t Remaining() const { return Size() - Position(); }

    // Exactly Count bytes or EReadError / EWriteError.
    void ReadBuffer(void* Buffer, std::int64_t Count);
    void WriteBuffer(const void* Buffer, std::int64_t Count);

    std::uint8_t ReadByte();
    std::int16_t ReadInt16();
    std::uint16_t ReadWord();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    float ReadSingle();
    double ReadDouble();
    void WriteByte(std::uint8_t v);
    void WriteInt16(std::int16_t v);
    void WriteWord(std::uint16_t v);
    void WriteInt32(std::int32_t v);
    void WriteUInt32(std::uint32_t v);
    void WriteSingle(float v);
    void WriteDouble(double v);

    // Count bytes into a byte string, after checking that they are there.
    std::string ReadBytes(std::int64_t Count);
    void WriteBytes(const std::string& Bytes);
    void Skip(std::int64_t Count);

    // Throws EReadError unless 0 <= Count and Count * ElementSize bytes remain.
    // Readers call it before allocating anything from a stored count.
    void CheckCount(std::int64_t Count, std::int64_t ElementSize, const char* What = "count");

    // string[Width]: a length byte and Width character bytes. A stored length
    // above Width is clamped to Width.
    std::string ReadShortString(int Width);
    // Writes the length byte (clipped to Width), the characters and zero
    // padding up to Width.
    void WriteShortString(const std::string& S, int Width);
    // The raw Width + 1 bytes of such a field, to be written back unchanged.
    std::string ReadShortStringRaw(int Width) { return ReadBytes(Width + 1); }
    static std::string ShortStringValue(const std::string& Raw);

    // A 32-bit length followed by that many characters; lengths outside
    // 0..MaxLen raise EReadError.
    std::string ReadLongString(int MaxLen);
    void WriteLongString(const std::string& S);
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(QByteArray Data) : FData(std::move(Data)) {}

    std::int64_t Read(void* Buffer, std::int64_t Count) override;
    std::int64_t Write(const void* Buffer, std::int64_t Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    std::int64_t Size() const override { return FData.size(); }
    std::int64_t Position() const override { return FPos; }

    void Clear() { FData.clear(); FPos = 0; }
    void SetSize(std::int64_t NewSize);
    const QByteArray& Data() const { return FData; }
    const char* Memory() const { return FData.constData(); }
    // Copies Count bytes from Source's position into this stream.
    void CopyFrom(TStream& Source, std::int64_t Count);

    // Reads a whole file; false (and Error set) when it cannot be opened.
    bool LoadFromFile(const QString& FileName, QString* Error = nullptr);
    // Atomic save: a temporary file renamed over the target only when every
    // byte was written. False (and Error set) leaves the old file untouched.
    bool SaveToFile(const QString& FileName, QString* Error = nullptr) const;

private:
    QByteArray FData;
    std::int64_t FPos = 0;
};

// Writes a file through a temporary and commits it atomically.
bool SaveBytesAtomically(const QString& FileName, const QByteArray& Data, QString* Error = nullptr);
