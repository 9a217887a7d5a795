#pragma once
// Generated schematic sheets for the benchmarks: a sheet of mixed elements
// as a drawn circuit has them (wires, components with symbol, pins and
// labels, junction dots, net labels, frames, circles, polygons and curves)
// and a sheet of nothing but texts. Deterministic: the same arguments give
// the same sheet.
#include "schematic/objects/Element.h"

#include <QByteArray>

#include <cstdint>

// Count elements at the top level of the list, spread over a sheet of
// Width x Height world units (0.1 mm; A3 landscape by default).
TElementList MakeDenseSheet(int Count = 5000, std::uint64_t Seed = 1, float Width = 4200, float Height = 2970);
// A large schematic as one is drawn: Count elements at the top level laid
// out in cells, each holding a component (two-lead parts, some with four
// pins) with its designator, value and pin numbers, the wires from its
// pins to the next cell and down to a rail, junction dots where they meet,
// and net labels on the rails. A fifth of the top-level elements are free
// texts (net labels and notes). Width x Height world units (0.1 mm; A2
// landscape by default).
TElementList MakeSchematicSheet(int Count = 5000, std::uint64_t Seed = 1, float Width = 5940, float Height = 4200);
// A sheet of a document as a file holds it: MakeSchematicSheet of Count
// top-level elements whose last two are a group of a dozen shapes and a
// picture, stored as JPEG when Jpeg is set, else as BMP.
TElementList MakeDocumentSheet(int Count, std::uint64_t Seed, bool Jpeg);
// Count text elements of a few fonts, sizes and turns.
TElementList MakeTextSheet(int Count = 2000, std::uint64_t Seed = 1, float Width = 4200, float Height = 2970);
// The list as an element stream holds it.
QByteArray ElementListBytes(const TElementList& List);
