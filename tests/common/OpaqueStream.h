#pragma once
// A stream that shows none of its bytes: every field goes through the
// virtual calls, as it would for a stream not held in memory. Tests write
// through it and through a memory stream and compare the bytes.
#include "platform/Streams.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstring>

class TOpaqueStream : public TStream {
public:
    QByteArray Bytes;
    std::int64_t Pos = 0;
    std::int64_t Read(void* Buffer, std::int64_t Count) override
    {
        const std::int64_t n = std::clamp<std::int64_t>(Bytes.size() - Pos, 0, Count);
        std::memcpy(Buffer, Bytes.constData() + Pos, static_cast<size_t>(n));
        Pos += n;
        return n;
    }
    std::int64_t Write(const void* Buffer, std::int64_t Count) override
    {
        if (Pos + Count > Bytes.size()) Bytes.resize(Pos + Count);
        std::memcpy(Bytes.data() + Pos, Buffer, static_cast<size_t>(Count));
        Pos += Count;
        return Count;
    }
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override
    {
        Pos = std::max<std::int64_t>(0, Offset + (Origin == TSeekOrigin::Current ? Pos
                                                  : Origin == TSeekOrigin::End   ? Bytes.size()
                                                                                 : 0));
        return Pos;
    }
    std::int64_t Size() const override { return Bytes.size(); }
    std::int64_t Position() const override { return Pos; }
};
