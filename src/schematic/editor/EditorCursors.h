#pragma once
// The sheet editor's own cursors, in the order the program numbers them
// (1 "LUPE" to 15 "SCHEREN_V"), and the cursor each tool mode shows.
#include <QCursor>

enum class TEditorCursor {
    // Not pictures of our own.
    Unchanged, Arrow, None,
    // The pictures, numbered 1 to 15.
    Lupe, Linie, Rechteck, Kreis, Polyline, Polygon, Text, Changer, Loetpunkt, PixelBitmap, TextRect, Vieleck,
    Drehen, ScherenH, ScherenV,
};

// The cursor: one of the pictures, the arrow, or a blank cursor for None.
// Unchanged gives the arrow.
QCursor EditorCursor(TEditorCursor Which);
