#pragma once
// Reordering the boards of a project: a board's record moves together with
// its undo, redo and zoom-history lists, and the current board stays the
// same board wherever it ends up.
#include "layout/board/LayoutDocument.h"

// Moves board From to position To (the boards in between shift by one).
// Nothing happens when either index is outside the project.
void MoveBoardEntry(TLayoutDocument& Doc, int From, int To);
