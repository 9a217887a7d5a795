#pragma once
// Hand-made container bytes: headers, user-variable blocks, sheet records,
// element lists of junction dots, magnet-line blocks. Used by the tests and
// by the fuzz seed maker, so it stands on its own.
#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ct {

inline QByteArray U8s(std::initializer_list<int> Values)
{
    QByteArray b;
    for (int v : Values) b.append(static_cast<char>(v));
    return b;
}

inline QByteArray I32(std::int32_t V)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &V, 4);
    return b;
}

inline QByteArray F32(float V)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &V, 4);
    return b;
}

inline QByteArray Chars(const std::string& S) { return QByteArray(S.data(), static_cast<qsizetype>(S.size())); }

// The 11-byte header with the given version digits.
inline QByteArray Header(const std::string& Digits = "62")
{
    return U8s({7}) + Chars("TAVLO" + Digits) + U8s({0, 0, 0});
}

// The user-variable block of the given entries (name|value).
inline QByteArray VarBlock(const std::vector<std::string>& Entries)
{
    QByteArray b = I32(static_cast<std::int32_t>(Entries.size()));
    for (const std::string& e : Entries) b += I32(static_cast<std::int32_t>(e.size())) + U8s({int(e.size())}) + Chars(e);
    return b;
}

// A junction dot in a list: type 8, the common part, the centre.
inline QByteArray Dot(float X, float Y, int Background = 0)
{
    return U8s({8}) + U8s({1, 0}) + I32(2) + I32(0) + U8s({0, 0, 0, 0}) + I32(0) + U8s({0, 0, 0, 0}) +
           U8s({Background}) + F32(X) + F32(Y);
}

inline QByteArray List(const std::vector<QByteArray>& Elements)
{
    QByteArray b = I32(static_cast<std::int32_t>(Elements.size()) - 1);
    for (const QByteArray& e : Elements) b += e;
    return b;
}

inline QByteArray Magnets(const std::vector<float>& H, const std::vector<float>& V)
{
    QByteArray b = I32(static_cast<std::int32_t>(H.size()) - 1);
    for (float y : H) b += F32(y);
    b += I32(static_cast<std::int32_t>(V.size()) - 1);
    for (float x : V) b += F32(x);
    return b;
}

struct TRec {
    std::string Name = "Blatt 1";
    int Height = 210, Width = 297;
    int Format = 2, Portrait = 0;
    int Grid = 10;
    int ScrollX = 0, ScrollY = 0;
    float Zoom = 0.2f;
    QByteArray Elements = I32(-1);
    QByteArray MagnetLines = I32(-1) + I32(-1);
    std::optional<std::pair<float, float>> Origin = std::pair(0.0f, 0.0f);
};

// A sheet record; a library record leaves out the magnet lines and the
// origin, and so does a record without Origin (a file before version 60).
inline QByteArray Record(const TRec& R, bool Library = false)
{
    QByteArray name(31, '\0');
    name[0] = static_cast<char>(R.Name.size());
    for (size_t i = 0; i < R.Name.size(); ++i) name[static_cast<qsizetype>(i + 1)] = R.Name[i];
    QByteArray b = name + I32(R.Height) + I32(R.Width) + U8s({R.Format, R.Portrait}) + I32(R.Grid) +
                   I32(R.ScrollX) + I32(R.ScrollY) + F32(R.Zoom) + R.Elements;
    if (Library) return b;
    b += R.MagnetLines;
    if (R.Origin) b += F32(R.Origin->first) + F32(R.Origin->second);
    return b;
}

} // namespace ct
