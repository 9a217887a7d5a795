#pragma once
// Windows-1252 (Western) code page: the byte strings of the files and
// models are converted only at the user interface.
#include <QString>
#include <string>

QString AnsiToQString(const std::string& bytes);
// Characters the code page cannot hold become '?'.
std::string QStringToAnsi(const QString& text);
// One byte to its Unicode character and back ('?' when unmappable).
char16_t AnsiCharToUnicode(unsigned char c);
unsigned char UnicodeToAnsiChar(char16_t u);

// ASCII-only case folding of code page strings, as the window system's
// AnsiLowerCase/AnsiUpperCase do for the Western code page.
std::string AnsiLowerCase(const std::string& s);
std::string AnsiUpperCase(const std::string& s);
