#pragma once
// Library components drawn as a schematic has them: resistor, capacitor,
// diode, inductor, ground and LED symbols with their designator prefix,
// value and description. Deterministic: the same arguments give the same
// components.
#include "schematic/objects/Element.h"

class TBauteil;

// The number of symbol kinds.
constexpr int SymbolKinds = 6;
// Symbol Kind (0 .. SymbolKinds - 1) at the origin.
std::unique_ptr<TBauteil> MakeSymbol(int Kind);
// Count components, the kinds in turn.
TElementList MakeSymbolPage(int Count);
