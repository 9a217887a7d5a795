#pragma once
// Shared by the tests of lines, curves and pictures: a fixture that draws at
// one device pixel per world unit and puts the process-wide settings back
// afterwards, and record and drawing helpers.
#include "common/TestSupport.h"
#include "platform/Canvas.h"
#include "schematic/objects/ElementSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class LineElementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DrawScaleX = DrawScaleY = 1.0;
        DrawOriginX = DrawOriginY = 0;
        SchematicFileVersion = 62;
        SnapLineEndsOnly = 0;
        ControlPointBounds = 0;
        Language = 0;
        LineDefaults = TLineDefaults();
    }
    void TearDown() override
    {
        DrawScaleX = DrawScaleY = 0;
        DrawOriginX = DrawOriginY = 0;
        SchematicFileVersion = 62;
        SnapLineEndsOnly = 0;
        ControlPointBounds = 0;
        Language = 0;
        LineDefaults = TLineDefaults();
    }
};

namespace lt {

// The 23-byte common part of an element record.
inline QByteArray CommonPart(int NoLine = 0, int NoFill = 1, int Width = 2, int Color = 0, int Pattern = 0,
                             int Fill = 0xFFFFFF, int FillStyle = 0, int Background = 0)
{
    return Bytes({NoLine, NoFill}) + LE32(Width) + LE32(Color) + Bytes({Pattern, 0, 0, 0}) + LE32(Fill) +
           Bytes({FillStyle, 0, 0, 0, Background});
}

inline QByteArray PointBytes(float X, float Y) { return LEFloat(X) + LEFloat(Y); }

inline std::string PointText(const TPoint& P) { return std::to_string(P.X) + "," + std::to_string(P.Y); }

// Pen moves and lines of a recording, as "M x,y" and "L x,y-x,y".
inline std::vector<std::string> Strokes(const TRecordingCanvas& C)
{
    std::vector<std::string> out;
    for (const TDrawCall& call : C.Calls) {
        if (call.Op == TDrawOp::MoveTo) out.push_back("M " + PointText(call.Points[0]));
        if (call.Op == TDrawOp::LineTo) out.push_back("L " + PointText(call.Points[0]) + "-" + PointText(call.Points[1]));
    }
    return out;
}

} // namespace lt
