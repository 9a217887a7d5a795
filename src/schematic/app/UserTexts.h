#pragma once
// The text constants of USERTEXT.DAT beside the program: one text a line,
// in code-page bytes. Lines are read whether they end in CR LF, LF or CR;
// the file is written sorted, every line ended by CR LF, without empty
// lines.
#include "platform/Types.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace tavlo {

// The lines of the file's bytes; a last line without its end counts, an
// end at the very end adds no empty line.
std::vector<AnsiString> ParseUserTextLines(const QByteArray& Bytes);
// The rows that are not empty after trimming (kept untrimmed), sorted
// without regard to letter case; one empty row when none is left.
std::vector<AnsiString> SortUserTexts(const std::vector<AnsiString>& Rows);
// The file's bytes for the rows: sorted, CR LF after each, no empty lines.
QByteArray UserTextFileBytes(const std::vector<AnsiString>& Rows);

// Where the file is read: the existing USERTEXT.DAT (user data folder
// first, then the shipped one); empty when there is none.
QString UserTextFileToRead();
// Where it is written: always the user data folder.
QString UserTextFileToWrite();
// The rows of the file, sorted; one empty row when the file is missing or
// cannot be read.
std::vector<AnsiString> LoadUserTexts(const QString& FileName);
// Writes the rows (sorted) through an atomic save; false when it failed,
// and the file there stays as it was.
bool SaveUserTexts(const QString& FileName, const std::vector<AnsiString>& Rows, QString* Error = nullptr);

} // namespace tavlo
