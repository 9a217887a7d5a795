#pragma once
// The sheet record of the container file: what a document, a single sheet
// or a library page stores of one sheet. The sheet copy command copies a
// sheet through the same record.
//
//   name     31   length byte and 30 characters
//   height   int32 mm (height before width)
//   width    int32 mm
//   format   u8    paper format index
//   portrait u8
//   grid     int32 0.1 mm
//   scroll   int32 x, int32 y
//   zoom     single
//   elements element list
//   magnet lines        (not in a library page record)
//   origin   2 singles  (not in a library page record; read from version 60)
#include "platform/Streams.h"
#include "schematic/sheet/Sheet.h"

// Writes the record of Sheet with the given scroll position (the view's
// live position for the current sheet, the stored one for any other).
void WriteSheetRecord(TStream& Stream, const TSheet& Sheet, bool IsLibrary, int ScrollX, int ScrollY);
// The same with the sheet's stored scroll position.
void WriteSheetRecord(TStream& Stream, const TSheet& Sheet, bool IsLibrary);

// Reads one record into Target, which should be a fresh sheet: its stored
// settings are replaced, the elements are appended with Target's hooks,
// and the magnet lines appended. SchematicFileVersion tells the layout
// (the origin is read from version 60 on). The zoom is only stored: the
// view applies it when the sheet is taken over.
//
// Stored values are repaired where a sensible sheet results: a zoom that is
// not a finite number becomes 0.2, any zoom is brought into the range the
// zoom commands keep (0.05 up to the largest zoom of the sheet's size), a
// grid below 1 becomes 1, an origin that is not finite becomes 0. A side
// outside 1..9999 mm, a grid beyond TSheet::MaxGridSize or a damaged
// element list or magnet-line block raise EReadError; Target is then half
// read and should be dropped.
void ReadSheetRecord(TStream& Stream, TSheet& Target, bool IsLibrary);

// The least bytes a sheet record of that layout takes.
std::int64_t MinSheetRecordSize(bool IsLibrary, int Version);
