#include "layout/app/Numbers.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace mobrik {

double LeadingNumber(const QString& Text, bool* Ok)
{
    const QByteArray bytes = Text.toLatin1();
    const char* s = bytes.constData();
    size_t i = 0;
    while (s[i] == ' ' || s[i] == '\t') ++i;
    const size_t start = i;
    if (s[i] == '+' || s[i] == '-') ++i;
    size_t digits = 0;
    while (s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (s[i] == '.') {
        ++i;
        while (s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) {
        if (Ok) *Ok = false;
        return 0;
    }
    // An exponent counts only when digits follow it ("1e" is the number 1).
    if (s[i] == 'e' || s[i] == 'E') {
        size_t j = i + 1;
        if (s[j] == '+' || s[j] == '-') ++j;
        if (s[j] >= '0' && s[j] <= '9') {
            while (s[j] >= '0' && s[j] <= '9') ++j;
            i = j;
        }
    }
    // strtod in the C locale reads exactly this prefix; the program never
    // changes the C locale, so "." is its separator.
    const std::string number(s + start, i - start);
    double v = std::strtod(number.c_str(), nullptr);
    if (!std::isfinite(v)) v = 0;
    size_t end = i;
    while (s[end] == ' ' || s[end] == '\t') ++end;
    if (Ok) *Ok = s[end] == '\0' && static_cast<qsizetype>(end) == bytes.size();
    return v;
}

QString FixedText(double Value, int Decimals)
{
    if (!std::isfinite(Value)) Value = 0;
    QString t = QString::number(Value, 'f', Decimals < 0 ? 0 : Decimals);
    // "-0.0" reads oddly in an entry field.
    if (t.startsWith(QLatin1Char('-')) && LeadingNumber(t) == 0) t.remove(0, 1);
    return t;
}

QString GeneralText(double Value, int Digits)
{
    if (!std::isfinite(Value)) Value = 0;
    return QString::number(Value, 'g', Digits);
}

} // namespace mobrik
