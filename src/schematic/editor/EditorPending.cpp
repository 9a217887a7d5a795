// Sheet routines whose work comes with later parts of the program: they
// keep their names and do what they can yet.
#include "schematic/editor/Editor.h"

#include "schematic/objects/Bauteil.h"

// The component dialog edits K; until it exists K stays as made.
void TEditor::EditComponentProperties(TBauteil* K) {}
