/*
 * Turns a list of short texts into the bytes of a line-based file and back. Loading takes the
 * whole file through ParseUserTextLines and then SortUserTexts; saving takes the rows through
 * SortUserTexts and UserTextFileBytes to an atomic write. Both ways therefore drop blank rows and
 * order the rest alike. The list LoadUserTexts returns has at least one row, even when nothing
 * could be read.
 */
#include "schematic/app/UserTexts.h"

#include "platform/Codec1252.h"
#include "platform/FileLoad.h"
#include "platform/ProgramFiles.h"
#include "platform/Streams.h"
#include "schematic/sheet/UserVariables.h"


#include <algorithm>

namespace tavlo {

namespace {
const QString kFile = QStringLiteral("USERTEXT.DAT");
}

std::vector<AnsiString> ParseUserTextLines(const QByteArray& Bytes)
{
    std::vector<AnsiString> lines;
    qsizetype start = 0;
    const qsizetype n = Bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = Bytes[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(Bytes.constData() + start, static_cast<size_t>(i - start));
        // CR LF is one line end: in "A\r\nB" the LF at 2 is skipped and start becomes 3, so no
        // empty line comes between A and B.
        if (c == '\r' && i + 1 < n && Bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.emplace_back(Bytes.constData() + start, static_cast<size_t>(n - start));
    return lines;
}

std::vector<AnsiString> SortUserTexts(const std::vector<AnsiString>& Rows)
{
    std::vector<AnsiString> kept;
    for (const AnsiString& r : Rows)
        if (!TrimAnsi(r).empty()) kept.push_back(r);
    // A stable sort keeps texts that compare equal in the order they had.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const AnsiString& A, const AnsiString& B) { return AnsiCompareText(A, B) < 0; });
    if (kept.empty()) kept.emplace_back();
    return kept;
}

QByteArray UserTextFileBytes(const std::vector<AnsiString>& Rows)
{
    QByteArray out;
    for (const AnsiString& r : SortUserTexts(Rows)) {
        // For an empty list the sort returns one empty row, which must not become a blank line in
        // the file.
        if (r.empty()) continue;
        out.append(r.data(), static_cast<qsizetype>(r.size()));
        out.append("\r\n");
    }
    return out;
}

QString UserTextFileToRead() { return FindDataFile(kFile); }

QString UserTextFileToWrite() { return WritableDataFile(kFile); }

std::vector<AnsiString> LoadUserTexts(const QString& FileName)
{
    QByteArray bytes;
    if (FileName.isEmpty() || LoadWholeFile(FileName, MaxSettingsFileBytes, bytes) != TFileLoad::Read)
        return {AnsiString()};
    return SortUserTexts(ParseUserTextLines(bytes));
}

bool SaveUserTexts(const QString& FileName, const std::vector<AnsiString>& Rows, QString* Error)
{
    return SaveBytesAtomically(FileName, UserTextFileBytes(Rows), Error);
}

} // namespace tavlo
