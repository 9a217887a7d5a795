#pragma once
// The four colour schemes: the standard one and three user schemes kept
// beside the program as C_USER1.DAT .. C_USER3.DAT, nine little-endian
// 32-bit colours each.
#include "platform/Types.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace mobrik {

using TFarbTabelle = std::array<TColor, 9>;
using TFarbschemata = std::array<TFarbTabelle, 4>;

constexpr int SchemeFileSize = 36;

// Scheme 0 := the standard colours; schemes 1 to 3 from their files. A
// missing file, or one that is not exactly 36 bytes, leaves its scheme as
// it was (black at start).
void LoadColorSchemes(TFarbschemata& Schemes);
// The nine colours of a scheme file's bytes; false when it is not one. A
// negative value becomes 0.
bool ReadSchemeBytes(const QByteArray& Bytes, TFarbTabelle& Colours);
QByteArray SchemeBytes(const TFarbTabelle& Colours);
// "C_USER" + n + ".DAT"
QString SchemeFileName(int Scheme);

} // namespace mobrik
