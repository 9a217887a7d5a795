#pragma once
// The pin of a component symbol: a text that carries a pin name.
#include "schematic/objects/Text.h"

class TKontakt : public TText {
public:
    TKontakt();
    explicit TKontakt(TForReading);

    // The box is outlined (the component editor sets it on the pins it
    // shows).
    Byte Frame = 0;
    AnsiString PinName;   // stored
    // Run-time only: the pin's text while the component editor shows the
    // pin's name in its place.
    AnsiString PinText;

    void Draw(TCanvas& Canvas) override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;
};
