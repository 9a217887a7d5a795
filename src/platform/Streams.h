#pragma once
// Byte streams as the file formats use them: little-endian integers and
// Singles, Byte fields, counted strings and fixed-width short strings in the
// Western code page. Every read is checked against the bytes that remain;
// a short or damaged stream raises EReadError and never reads past the end.
#include "platform/FileLoad.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <cstring>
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
    void ReadBuffer(void* Buffer, std::int64_t Count)
    {
        if (FMemRead && Count >= 0 && Count <= FMemSize - FMemPos) {
            if (Count) std::memcpy(Buffer, FMemRead + FMemPos, static_cast<size_t>(Count));
            FMemPos += Count;
            return;
        }
        ReadBufferSlow(Buffer, Count);
    }
    void WriteBuffer(const void* Buffer, std::int64_t Count)
    {
        if (FMemWrite && Count >= 0 && Count <= FMemCap - FMemPos) {
            if (Count) std::memcpy(FMemWrite + FMemPos, Buffer, static_cast<size_t>(Count));
            FMemPos += Count;
            if (FMemPos > FMemSize) FMemSize = FMemPos;
            return;
        }
        WriteBufferSlow(Buffer, Count);
    }

    // The next Count bytes, for a reader that takes a record's fixed fields
    // apart: where the stream holds its bytes in memory, the bytes
    // themselves (valid until the stream changes), else Spare filled by
    // ReadBuffer. Copying them aside first made every field wait for the
    // copy: loads that straddle the copy's stores cannot be forwarded.
    const void* ReadSpan(void* Spare, std::int64_t Count)
    {
        if (FMemRead && Count >= 0 && Count <= FMemSize - FMemPos) {
            const char* p = FMemRead + FMemPos;
            FMemPos += Count;
            return p;
        }
        ReadBufferSlow(Spare, Count);
        return Spare;
    }
    // Room for up to Count bytes at the position, in the stream's own
    // memory, for a writer that puts a record's fixed fields straight
    // there; null when the stream has none (then WriteBuffer). The bytes
    // count once CommitSpan says how many were put.
    char* WriteSpan(std::int64_t Count) const
    {
        return FMemWrite && Count >= 0 && Count <= FMemCap - FMemPos ? FMemWrite + FMemPos : nullptr;
    }
    void CommitSpan(std::int64_t Count)
    {
        FMemPos += Count;
        if (FMemPos > FMemSize) FMemSize = FMemPos;
    }

    std::uint8_t ReadByte() { return ReadValue<std::uint8_t>(); }
    std::int16_t ReadInt16() { return ReadValue<std::int16_t>(); }
    std::uint16_t ReadWord() { return ReadValue<std::uint16_t>(); }
    std::int32_t ReadInt32() { return ReadValue<std::int32_t>(); }
    std::uint32_t ReadUInt32() { return ReadValue<std::uint32_t>(); }
    float ReadSingle() { return ReadValue<float>(); }
    double ReadDouble() { return ReadValue<double>(); }
    void WriteByte(std::uint8_t v) { WriteValue(v); }
    void WriteInt16(std::int16_t v) { WriteValue(v); }
    void WriteWord(std::uint16_t v) { WriteValue(v); }
    void WriteInt32(std::int32_t v) { WriteValue(v); }
    void WriteUInt32(std::uint32_t v) { WriteValue(v); }
    void WriteSingle(float v) { WriteValue(v); }
    void WriteDouble(double v) { WriteValue(v); }

    // Count bytes into a byte string, after checking that they are there.
    std::string ReadBytes(std::int64_t Count);
    void WriteBytes(const std::string& Bytes);
    void Skip(std::int64_t Count);

    // Throws EReadError unless 0 <= Count and Count * ElementSize bytes remain.
    // Readers call it before allocating anything from a stored count.
    void CheckCount(std::int64_t Count, std::int64_t ElementSize, const char* What = "count");
    // Throws EReadError unless every byte has been read. A reader of a whole
    // file or buffer calls it last: bytes its records leave over mean that
    // a count or a record was damaged (a zeroed tail reads as records too).
    void CheckAtEnd(const char* What = "stream");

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

protected:
    // A stream that holds its bytes in memory shows them here, and the
    // fields of a record then copy straight from and to them instead of
    // going through the virtual calls for every byte or number: FMemSize
    // bytes can be read from FMemRead (null: no bytes in memory), and while
    // FMemWrite is set (the same bytes, not shared with anyone) writes may
    // fill them up to FMemCap. FMemPos is the stream's position; the stream
    // keeps all four current. Anything else takes the virtual calls.
    mutable const char* FMemRead = nullptr;
    mutable char* FMemWrite = nullptr;
    std::int64_t FMemPos = 0;
    std::int64_t FMemSize = 0;
    mutable std::int64_t FMemCap = 0;

private:
    template <typename T>
    T ReadValue()
    {
        T v;
        if (FMemRead && FMemSize - FMemPos >= static_cast<std::int64_t>(sizeof v)) {
            std::memcpy(&v, FMemRead + FMemPos, sizeof v);
            FMemPos += static_cast<std::int64_t>(sizeof v);
        } else {
            ReadBufferSlow(&v, sizeof v);
        }
        return v;
    }
    template <typename T>
    void WriteValue(T v)
    {
        if (FMemWrite && FMemCap - FMemPos >= static_cast<std::int64_t>(sizeof v)) {
            std::memcpy(FMemWrite + FMemPos, &v, sizeof v);
            FMemPos += static_cast<std::int64_t>(sizeof v);
            if (FMemPos > FMemSize) FMemSize = FMemPos;
        } else {
            WriteBufferSlow(&v, sizeof v);
        }
    }
    void ReadBufferSlow(void* Buffer, std::int64_t Count);
    void WriteBufferSlow(const void* Buffer, std::int64_t Count);
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(QByteArray Data) : FData(std::move(Data)) { ShowBytes(); }

    std::int64_t Read(void* Buffer, std::int64_t Count) override;
    std::int64_t Write(const void* Buffer, std::int64_t Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    std::int64_t Size() const override { return FMemSize; }
    std::int64_t Position() const override { return FMemPos; }

    void Clear();
    void SetSize(std::int64_t NewSize);
    // Room for Bytes in all, taken now, for a writer that knows about how
    // much is coming; the size stays.
    void Expect(std::int64_t Bytes)
    {
        // Not while a gap left by seeking beyond the end waits to be filled.
        if (Bytes > FData.size() && FMemPos <= FMemSize) Reserve(Bytes);
    }
    // The stream's bytes. Valid until the stream is next changed.
    const QByteArray& Data() const;
    const char* Memory() const { return FData.constData(); }
    // Copies Count bytes from Source's position into this stream.
    void CopyFrom(TStream& Source, std::int64_t Count);

    // Reads a whole file of at most MaxBytes; false (and Error set) when it
    // cannot be read or is larger.
    bool LoadFromFile(const QString& FileName, QString* Error = nullptr,
                      std::int64_t MaxBytes = MaxDocumentFileBytes);
    // Atomic save: a temporary file renamed over the target only when every
    // byte was written. False (and Error set) leaves the old file untouched.
    bool SaveToFile(const QString& FileName, QString* Error = nullptr) const;

private:
    // FData holds the stream's FMemSize bytes and, while the stream is
    // being written, room beyond them: it grows geometrically, so a record
    // written field by field costs no reallocation per field. Data() cuts
    // it to the stream's size.
    void ShowBytes();
    void Reserve(std::int64_t Needed);
    mutable QByteArray FData;
};

// Writes all Size bytes of Data. A file may take only part of a write (the
// disk fills up on the way) and then reports no error; the rest is offered
// again, so that the write that fails names the system's reason. False
// when a write fails or takes nothing; the device's error string says why.
bool WriteWhole(QIODevice& D, const char* Data, qint64 Size);

// Writes a file through a temporary and commits it atomically.
bool SaveBytesAtomically(const QString& FileName, const QByteArray& Data, QString* Error = nullptr);
