#pragma once
// The drill data of a board as an Excellon file: a header with the number
// format and the tool table, then every tool's holes, then the end of the
// program.
//
// Holes are the through-hole pads with a drill radius above 0, in the frame
// of the Gerber export (board y + BoardHeight, so that the board's bottom
// edge is y 0), mirrored about the board's width when drilling from side 2.
// A pad and its twin on the other side are one hole.
#include "layout/board/LayoutDocument.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

struct TDrillOptions {
    bool Side2 = false;              // drill from side 2, x mirrored
    bool Inch = false;               // inch coordinates (else mm)
    bool Decimals3 = false;          // 3.3 digits (else 3.2)
    bool RemoveLeadingZeros = true;
};

struct TDrillHole {
    std::int64_t X = 0, Y = 0;       // 1/100 mm, output frame
    std::int64_t Diameter = 0;       // 1/100 mm
    friend bool operator==(const TDrillHole&, const TDrillHole&) = default;
};

// The holes in list order, each centre and diameter once.
std::vector<TDrillHole> DrillHoles(const TLayoutDocument& Doc, bool Side2);

// One coordinate in the options' unit and digits, without a decimal point.
QByteArray ExcellonNumber(std::int64_t Units, const TDrillOptions& O);

// The whole file.
QByteArray ExcellonText(const std::vector<TDrillHole>& Holes, const TDrillOptions& O);

// Writes the drill file of the document's current board through an atomic
// save; a failure is reported (title "Mobrik") and leaves any earlier file
// as it was. True when the file was written.
bool WriteDrillFile(const TLayoutDocument& Doc, const TDrillOptions& O, const QString& FileName, int Language);

// The message for a failed drill file (German for language 0, else English).
QString DrillFailureText(const QString& FileName, const QString& Detail, int Language);
