#pragma once
// The sixteen custom colours of the colour chooser, kept between runs in a
// small text file beside the program (the schematic editor's
// TAVLO_COLORS.DAT, the layout editor's COLORS.DAT). One line per colour,
// "ColorA=FFFFFF" to "ColorP=FFFFFF": the letter is the slot, the value
// the colour in hex as 0x00BBGGRR.
#include "platform/Types.h"

#include <QByteArray>
#include <QString>

#include <array>

using TCustomColors = std::array<TColor, 16>;

// Every slot white, as the chooser starts without a file.
TCustomColors DefaultCustomColors();

// The file's text for these colours.
QByteArray CustomColorsText(const TCustomColors& Colors);

// Takes the colour lines of Text into Colors. The file may be damaged or
// hostile: only the first 16 lines that are colours count (a known slot
// letter and a value of at most 0xFFFFFF); any other line is skipped and
// slots without a line keep their colour. Returns how many lines counted.
int ParseCustomColors(const QByteArray& Text, TCustomColors& Colors);

// Reads FileName into Colors; a missing or unreadable file leaves them as
// they were. Files larger than any colour list are read only in part.
void LoadCustomColors(const QString& FileName, TCustomColors& Colors);

// Writes the file in one step (a failed write keeps the old file); false
// when it could not be written.
bool SaveCustomColors(const QString& FileName, const TCustomColors& Colors);
