/*
 * Converts between Windows-1252 bytes and UTF-16, and compares, searches and changes the case of
 * such byte strings. Conversion is the identity except for 0x80 to 0x9F, which goes through kHigh
 * in both directions. The text functions work byte by byte, with no locale, and the comparing ones
 * share FoldCase, so equality, order and search agree on what counts as the same letter.
 */
#include "platform/Codec1252.h"

#include <algorithm>
#include <array>

namespace {
// 0x80..0x9F of Windows-1252; the five unassigned bytes map to the C1
// controls of the same value, as the window system converts them.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

char16_t AnsiCharToUnicode(unsigned char c)
{
    if (c >= 0x80 && c <= 0x9F) return kHigh[c - 0x80];
    return c;
}

unsigned char UnicodeToAnsiChar(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<unsigned char>(u);
    // The inverse of kHigh by linear search: U+20AC stands at index 0 and gives 0x80. U+0080 is
    // not in the table, so it becomes a question mark.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return static_cast<unsigned char>(0x80 + i);
    return '?';
}

QString AnsiToQString(const std::string& bytes)
{
    QString s;
    s.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char c : bytes) s.append(QChar(AnsiCharToUnicode(c)));
    return s;
}

std::string QStringToAnsi(const QString& text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A surrogate pair is one character and gives one question mark, so the result can be
        // shorter than the text; a lone surrogate also gives one.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(static_cast<char>(UnicodeToAnsiChar(ch.unicode())));
    }
    return out;
}

std::string AnsiLowerCase(const std::string& s)
{
    std::string r = s;
    for (char& c : r) {
        unsigned char u = static_cast<unsigned char>(c);
        // Capitals lie 32 below their small letters, except 0xD7, the multiplication sign, which
        // has no case. The letters from the kHigh range follow with their own distances: 0x8A
        // becomes 0x9A, and 0x9F becomes 0xFF.
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) c = static_cast<char>(u + 32);
        else if (u == 0x8A || u == 0x8C || u == 0x8E) c = static_cast<char>(u + 16);
        else if (u == 0x9F) c = static_cast<char>(0xFF);
    }
    return r;
}

std::string AnsiUpperCase(const std::string& s)
{
    std::string r = s;
    for (char& c : r) {
        unsigned char u = static_cast<unsigned char>(c);
        // 0xF7 is the division sign, and 0xDF (sharp s) lies outside the range because the code
        // page has no capital for it; both stay unchanged.
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) c = static_cast<char>(u - 32);
        else if (u == 0x9A || u == 0x9C || u == 0x9E) c = static_cast<char>(u - 16);
        else if (u == 0xFF) c = static_cast<char>(0x9F);
    }
    return r;
}

namespace {

// The same mapping as AnsiLowerCase for a single byte, sparing the comparisons a copy; a change to
// one must be made in the other.
unsigned char FoldCase(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return static_cast<unsigned char>(u + 32);
    if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<unsigned char>(u + 16);
    if (u == 0x9F) return 0xFF;
    return u;
}

} // namespace

int AnsiCompareText(const std::string& A, const std::string& B)
{
    const std::size_t n = std::min(A.size(), B.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Folded bytes are 0 to 255, so accented letters sort after z: "a" against "B" gives 97 -
        // 98 = -1.
        const int d = FoldCase(A[i]) - FoldCase(B[i]);
        if (d != 0) return d;
    }
    return A.size() < B.size() ? -1 : A.size() > B.size() ? 1 : 0;
}

bool AnsiSameText(const std::string& A, const std::string& B)
{
    return A.size() == B.size() && AnsiCompareText(A, B) == 0;
}

std::size_t AnsiPosText(const std::string& Text, const std::string& Needle, std::size_t From)
{
    if (Needle.empty() || Needle.size() > Text.size()) return std::string::npos;
    // Positions count from zero: "bC" in "ABcd" fails at 0 and returns 1.
    for (std::size_t i = From; i + Needle.size() <= Text.size(); ++i) {
        std::size_t k = 0;
        while (k < Needle.size() && FoldCase(Text[i + k]) == FoldCase(Needle[k])) ++k;
        if (k == Needle.size()) return i;
    }
    return std::string::npos;
}
