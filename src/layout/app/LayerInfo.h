#pragma once
// A fixed illustration of the four layers: per row a sketch of the board's
// cross-section with its pads and a view of the lettering "R1" as that
// layer shows it (mirrored on the layers seen from side 2).
#include "platform/Colors.h"

#include <QDialog>
#include <QImage>

#include <array>

class QFrame;

namespace mobrik {

class TLayerInfo : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 5500;
    // Farben: the colour table the layers are shown in.
    explicit TLayerInfo(const std::array<TColor, 9>& Farben, QWidget* Parent = nullptr);

    std::array<QFrame*, 4> P_BK{};
    std::array<QWidget*, 4> PaintBox{};
    // The lettering, 21 x 15 pixels, one bit per pixel.
    QImage Image1;
    // The colour the lettering of a row (Tag 0..3) is drawn in, and whether
    // it is mirrored left to right.
    TColor LetteringColour(int Tag) const;
    static bool Mirrored(int Tag) { return Tag == 1 || Tag == 3; }
    // What a row's paint box shows: the lettering in its colour on the
    // background colour, mirrored for Tags 1 and 3.
    QImage Lettering(int Tag) const;

private:
    std::array<TColor, 9> FFarben;
};

} // namespace mobrik
