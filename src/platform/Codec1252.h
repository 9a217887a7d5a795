#pragma once
// Windows-1252 (Western) code page: the byte strings of the files and
// models are converted only at the user interface.
#include <QString>
#include <cstddef>
#include <string>

QString AnsiToQString(const std::string& bytes);
// Characters the code page cannot hold become '?'.
std::string QStringToAnsi(const QString& text);
// One byte to its Unicode character and back ('?' when unmappable).
char16_t AnsiCharToUnicode(unsigned char c);
unsigned char UnicodeToAnsiChar(char16_t u);

// Case folding of code page strings (accented letters included), as the window system's
// AnsiLowerCase/AnsiUpperCase do for the Western code page.
std::string AnsiLowerCase(const std::string& s);
std::string AnsiUpperCase(const std::string& s);

// The one case-insensitive comparison of code-page text: every letter the
// code page holds in both cases (accented ones included) matches its other
// case, byte for byte ("\xC4" and "\xE4" are equal; "\xDF" has no capital
// and stays itself). The order is that of the lower-case bytes. Negative,
// 0 or positive as A sorts before, with or after B.
int AnsiCompareText(const std::string& A, const std::string& B);
bool AnsiSameText(const std::string& A, const std::string& B);
// Where Needle first occurs in Text at or after From, by the same rule;
// std::string::npos when it does not (an empty Needle is never found).
std::size_t AnsiPosText(const std::string& Text, const std::string& Needle, std::size_t From = 0);
