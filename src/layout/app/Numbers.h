#pragma once
// Numbers as the layout editor's controls read and write them: "." is the
// decimal separator whatever the user's locale, and a text is read as far
// as it is a number.
#include <QString>

namespace mobrik {

// The number at the start of Text (blanks before it skipped): an optional
// sign, digits with an optional "." fraction and an optional exponent. A
// text that does not start with a number gives 0; what follows the number
// is ignored. Ok, when given, tells whether the whole text was the number.
double LeadingNumber(const QString& Text, bool* Ok = nullptr);

// Fixed-point text with Decimals places and "." as separator, no padding.
QString FixedText(double Value, int Decimals);

// The general format: at most Digits significant digits, no trailing
// zeros, "." as separator ("2.54", "0.079375", "300").
QString GeneralText(double Value, int Digits);

} // namespace mobrik
