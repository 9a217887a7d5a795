#pragma once
// Hand-made container bytes and a fixture that puts the process-wide
// settings the container touches back in order.
#include "common/TestSupport.h"
#include "platform/FontService.h"
#include "schematic/objects/ElementSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ct {

inline QByteArray Chars(const std::string& S) { return QByteArray(S.data(), static_cast<qsizetype>(S.size())); }

// The 11-byte header with the given version digits.
inline QByteArray Header(const std::string& Digits = "62")
{
    return Bytes({7}) + Chars("TAVLO" + Digits) + Bytes({0, 0, 0});
}

// The user-variable block of the given entries (name|value).
inline QByteArray VarBlock(const std::vector<std::string>& Entries)
{
    QByteArray b = LE32(static_cast<std::int32_t>(Entries.size()));
    for (const std::string& e : Entries) b += LE32(static_cast<std::int32_t>(e.size())) + Bytes({int(e.size())}) + Chars(e);
    return b;
}

// A junction dot in a list: type 8, the common part, the centre.
inline QByteArray Dot(float X, float Y, int Background = 0)
{
    return Bytes({8}) + Bytes({1, 0}) + LE32(2) + LE32(0) + Bytes({0, 0, 0, 0}) + LE32(0) + Bytes({0, 0, 0, 0}) +
           Bytes({Background}) + LEFloat(X) + LEFloat(Y);
}

inline QByteArray List(const std::vector<QByteArray>& Elements)
{
    QByteArray b = LE32(static_cast<std::int32_t>(Elements.size()) - 1);
    for (const QByteArray& e : Elements) b += e;
    return b;
}

inline QByteArray Magnets(const std::vector<float>& H, const std::vector<float>& V)
{
    QByteArray b = LE32(static_cast<std::int32_t>(H.size()) - 1);
    for (float y : H) b += LEFloat(y);
    b += LE32(static_cast<std::int32_t>(V.size()) - 1);
    for (float x : V) b += LEFloat(x);
    return b;
}

struct TRec {
    std::string Name = "Blatt 1";
    int Height = 210, Width = 297;
    int Format = 2, Portrait = 0;
    int Grid = 10;
    int ScrollX = 0, ScrollY = 0;
    float Zoom = 0.2f;
    QByteArray Elements = LE32(-1);
    QByteArray MagnetLines = LE32(-1) + LE32(-1);
    std::optional<std::pair<float, float>> Origin = std::pair(0.0f, 0.0f);
};

// A sheet record; a library record leaves out the magnet lines and the
// origin, and so does a record without Origin (a file before version 60).
inline QByteArray Record(const TRec& R, bool Library = false)
{
    QByteArray name(31, '\0');
    name[0] = static_cast<char>(R.Name.size());
    for (size_t i = 0; i < R.Name.size(); ++i) name[static_cast<qsizetype>(i + 1)] = R.Name[i];
    QByteArray b = name + LE32(R.Height) + LE32(R.Width) + Bytes({R.Format, R.Portrait}) + LE32(R.Grid) +
                   LE32(R.ScrollX) + LE32(R.ScrollY) + LEFloat(R.Zoom) + R.Elements;
    if (Library) return b;
    b += R.MagnetLines;
    if (R.Origin) b += LEFloat(R.Origin->first) + LEFloat(R.Origin->second);
    return b;
}

class ContainerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString file = TestDataPath(QStringLiteral("LiberationSans-Regular.ttf"));
        ASSERT_EQ(TFontService::AddFontFile(file, QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
        FSavedText = TextDefaultFont;
        TextDefaultFont.Name = "Arial";
        TextDefaultFont.Height = 100;
        ValueDefaultFont = DesignatorDefaultFont = TextDefaultFont;
        Language = 0;
        SchematicFileVersion = 62;
        ComponentsWithPageNumber = 0;
        DrawScaleX = DrawScaleY = 0.2;
    }
    void TearDown() override
    {
        TFontService::ClearFontFiles();
        TextDefaultFont = ValueDefaultFont = DesignatorDefaultFont = FSavedText;
        Language = 0;
        SchematicFileVersion = 62;
        ComponentsWithPageNumber = 0;
        DrawScaleX = DrawScaleY = 0;
    }

private:
    TDefaultFont FSavedText;
};

} // namespace ct
