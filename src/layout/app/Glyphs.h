#pragma once
// The tool bar's and the pad shapes' pictures, drawn in code on a silver
// background (the colour the image lists make transparent).
#include <QPixmap>
#include <QString>

#include <vector>

namespace mobrik {

// The tool bar's pictures in image-list order (indices 0 to 34).
const std::vector<const char*>& ToolGlyphNames();
// The pad shapes 1 to 9, then the same through-plated.
const std::vector<const char*>& PadGlyphNames();
// A picture by its name (silver background); a null picture for other names.
QPixmap GlyphBitmap(const QString& Name);
// The picture with its silver pixels transparent.
QPixmap WithTransparentSilver(const QPixmap& Picture);

} // namespace mobrik
