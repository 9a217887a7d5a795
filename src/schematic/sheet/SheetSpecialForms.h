#pragma once
// The special forms of the sheet's special-form tool: regular polygons,
// stars, tables and sine curves, laid into the rectangle the mouse spans.
// The settings are what the special-form dialog shows; the main window
// keeps one set for the whole run, the dialog edits it and the sheets read
// it.
#include "schematic/objects/Element.h"

#include <memory>

struct TSpecialFormSettings {
    // The dialog page: 0 polygon, 1 star, 2 table, 3 sine curve.
    int Page = 0;
    int Ecken = 5;                 // at least 3
    int WinkelOffset = 0;          // degrees, at most 360
    bool VieleckPolygon = true;    // false: an open line closed on its first point
    int SternZacken = 5;           // at least 3
    int SternWinkelOffset = 0;     // degrees, at most 360
    int SternZackenTiefe = 50;     // % of the radius
    bool SternPolygon = true;
    int TabSpalten = 3;            // 1 .. 50
    int TabZeilen = 3;             // 1 .. 50
    bool TabRahmen = true;
    bool TabText = false;
    int TabTextHoehe = 80;         // % of the cell height, at least 5
    int SinusSchwingungen = 1;     // 1 .. 20
};

// The element of the settings' page with all its points allocated (and,
// for a table, its lines and cell texts) but not yet placed. No hooks are
// installed.
std::unique_ptr<TElement> MakeSpecialForm(const TSpecialFormSettings& S);

// Places every point of E, made by MakeSpecialForm from the same settings,
// from the rectangle R (x1, y1 the press, x2, y2 the mouse; not
// normalized). An element that does not fit the settings is left alone.
void PlaceSpecialForm(const TSpecialFormSettings& S, TElement& E, const TFloatRect& R);

// The column letters of a table's cell texts, Column counted from 1:
// "A" .. "Z", then two letters ("AA", "AB", ..., a multiple of 26 ends in
// "Z").
AnsiString TableColumnLetters(int Column);
