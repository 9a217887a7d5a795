#pragma once
// Project and macro files built by hand from their byte layouts, so that
// the tests compare the reader and writer with the format itself rather
// than with each other.
#include "common/TestSupport.h"

#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <string>

// Little-endian fields appended one after another.
struct TFileBytes {
    QByteArray D;
    TFileBytes& U8(int V)
    {
        D.append(static_cast<char>(V));
        return *this;
    }
    TFileBytes& I16(int V)
    {
        const auto v = static_cast<std::int16_t>(V);
        D.append(reinterpret_cast<const char*>(&v), 2);
        return *this;
    }
    TFileBytes& I32(long long V)
    {
        const auto v = static_cast<std::uint32_t>(V);
        D.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    TFileBytes& F64(double V)
    {
        D.append(reinterpret_cast<const char*>(&V), 8);
        return *this;
    }
    // A short string field: length byte and Width character bytes.
    TFileBytes& Str(const std::string& S, int Width)
    {
        QByteArray f(Width + 1, '\0');
        f[0] = static_cast<char>(S.size());
        std::memcpy(f.data() + 1, S.data(), S.size());
        D.append(f);
        return *this;
    }
    TFileBytes& Zeros(int N)
    {
        D.append(QByteArray(N, '\0'));
        return *this;
    }
    TFileBytes& Raw(const QByteArray& B)
    {
        D.append(B);
        return *this;
    }
};

// The fields of a stored object that the tests set.
struct TRecordFields {
    int Kind = 0;
    long long X = 0, Y = 0, X2 = 0, Y2 = 0, Width = 0;
    int Selected = 0, Layer = 1, Form = 0;
    int OldGroup = 0;
    long long Angle = 0;
    int Filled = 0;
    long long Freistanz = 0;
    int Autorouted = 0, Sperrflaeche = 0;
    std::string Text;   // the short text of the old records
};

inline void Put32(QByteArray& B, int At, long long V)
{
    const auto v = static_cast<std::uint32_t>(V);
    std::memcpy(B.data() + At, &v, 4);
}
inline void Put16(QByteArray& B, int At, long long V)
{
    const auto v = static_cast<std::uint16_t>(V);
    std::memcpy(B.data() + At, &v, 2);
}
inline void PutText16(QByteArray& B, int At, const std::string& S)
{
    B[At] = static_cast<char>(S.size());
    std::memcpy(B.data() + At + 1, S.data(), S.size());
}

// 75 bytes of a version-4 object (pointer slots zero, reserved bytes zero).
inline QByteArray Record75(const TRecordFields& F)
{
    QByteArray b(75, '\0');
    b[0] = static_cast<char>(F.Kind);
    Put32(b, 1, F.X);
    Put32(b, 5, F.Y);
    Put32(b, 9, F.X2);
    Put32(b, 13, F.Y2);
    Put32(b, 17, F.Width);
    b[21] = static_cast<char>(F.Selected);
    b[22] = static_cast<char>(F.Layer);
    b[23] = static_cast<char>(F.Form);
    Put16(b, 28, F.OldGroup);
    Put32(b, 31, F.Angle);
    b[40] = static_cast<char>(F.Filled);
    Put32(b, 41, F.Freistanz);
    b[53] = static_cast<char>(F.Autorouted);
    b[56] = static_cast<char>(F.Sperrflaeche);
    return b;
}

// 74 bytes of a version-3 object.
inline QByteArray Record74(const TRecordFields& F)
{
    QByteArray b(74, '\0');
    b[0] = static_cast<char>(F.Kind);
    Put32(b, 1, F.X);
    Put32(b, 5, F.Y);
    Put32(b, 9, F.X2);
    Put32(b, 13, F.Y2);
    Put32(b, 17, F.Width);
    b[21] = static_cast<char>(F.Selected);
    b[22] = static_cast<char>(F.Layer);
    b[23] = static_cast<char>(F.Form);
    PutText16(b, 24, F.Text);
    Put16(b, 44, F.OldGroup);
    Put32(b, 47, F.Angle);
    b[56] = static_cast<char>(F.Filled);
    Put32(b, 57, F.Freistanz);
    return b;
}

// 49 bytes of a version 0 to 2 object.
inline QByteArray Record49(const TRecordFields& F)
{
    QByteArray b(49, '\0');
    b[0] = static_cast<char>(F.Kind);
    Put16(b, 1, F.X);
    Put16(b, 3, F.Y);
    Put16(b, 5, F.X2);
    Put16(b, 7, F.Y2);
    Put16(b, 9, F.Width);
    b[11] = static_cast<char>(F.Selected);
    b[12] = static_cast<char>(F.Layer);
    b[13] = static_cast<char>(F.Form);
    PutText16(b, 14, F.Text);
    Put16(b, 34, F.OldGroup);
    Put16(b, 37, F.Angle);
    return b;
}

struct TBoardFields {
    long long Width = 16000, Height = 10000;
    double Raster = 254.0, Zoom = 0.1;
    long long ActiveLayer = 1;
    int Visible = 1;
    long long OriginX = 0, OriginY = 0;
};

// The 482 bytes every board record version has, then the origin for the
// 490-byte record.
inline QByteArray BoardRecord(const TBoardFields& F, bool WithOrigin)
{
    TFileBytes b;
    b.I32(0).I32(F.Width).I32(F.Height).U8(0).U8(0).F64(F.Raster).F64(F.Zoom).I32(0).I32(0).I32(F.ActiveLayer);
    for (int i = 0; i < 4; ++i) b.U8(F.Visible);
    b.U8(0).U8(0).Zeros(201).Zeros(201).I32(600).I32(600).I32(0).I32(0).I32(0).I32(0).I32(0x00FF00).I32(0x00FF00);
    if (WithOrigin) b.I32(F.OriginX).I32(F.OriginY);
    return b.D;
}

constexpr long long IdV0 = 0xFFAA3300, IdV1 = 0xFFAA3301, IdV2 = 0xFFAA3302, IdV3 = 0xFFAA3303, IdV4 = 0xFFAA3304;
