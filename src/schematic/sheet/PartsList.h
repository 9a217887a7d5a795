#pragma once
// The lines of the parts list ("Stückliste") and of its export, without a
// window: the components of the chosen sheets grouped by designator
// prefix, each group sorted by designator, optionally one line per value,
// as the rich text the list window shows; and the rows and bytes of the
// export file read back from the window's lines.
#include "platform/Rtf.h"
#include "platform/Types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class TBauteil;

// The list window's options and what the header shows.
struct TPartsListOptions {
    bool FileData = false;      // the file-data header (RB_Dateidaten)
    bool Combine = false;       // one line per value (RB_Werte)
    bool ByFrequency = false;   // groups by size (RB_Anzahl), else by prefix (RB_Alphabet)
    int Language = 0;
    QString Date, Time;         // in the system's short formats
    QString FileName;           // the document's file name
};

struct TPrefixCount {
    AnsiString Prefix;
    int Count = 0;
    friend bool operator==(const TPrefixCount&, const TPrefixCount&) = default;
};

// The prefixes of the components that are in the parts list, in the order
// they first occur, each with its number of components (prefixes compared
// with letter case). Sets every designator label's text again first, so
// that the display texts are current.
std::vector<TPrefixCount> CountDesignatorPrefixes(const std::vector<TBauteil*>& Components);

// Appends the lines of the group of Prefix: with Combine one line per
// value, "R1,R2,R10\t= 3 x 10k", cut after a comma while the "=" would
// stand beyond the 16th character; without, "R1\t= 10k (text)" per
// component. Each sorted by designator.
void PartsListGroupLines(const AnsiString& Prefix, bool Combine, std::vector<AnsiString>& Lines,
                         const std::vector<TBauteil*>& Components);

// The whole list: the title (Arial 14, bold, italic, underlined), the
// file-data header when asked for, and per group a line " " and the
// group's lines in Arial 8 with one tab stop (40 points, 70 with Combine)
// and continued lines indented (50 points, 80 with Combine).
TRtfDocument PartsListDocument(const std::vector<TBauteil*>& Components, const std::vector<AnsiString>& SheetNames,
                               const TPartsListOptions& Options);

// The title line by language.
QString PartsListTitle(int Language);
// The status bar's line count (" Zeilen: 12").
QString PartsListLineCountText(int Count, int Language);

// ---- The export.
using TExportRow = std::array<QString, 3>;

struct TPartsListExportOptions {
    bool FileData = false;     // the list has the file-data header
    bool Combine = false;      // the list has one line per value
    bool FieldNames = false;   // CB_Feldnamen: the titles as the first row written
    bool EmptyLines = false;   // CB_Leerzeilen: an empty row for each empty line
    int Language = 0;
};

// The grid of the export dialog from the list's lines: row 0 the column
// titles, then the rows that are written. The header (title, and with
// FileData everything down to the first empty line) is skipped.
std::vector<TExportRow> PartsListExportRows(const QStringList& Lines, const TPartsListExportOptions& Options);

// The file: every row from row 1 on as three fields separated by ";" (or
// a tab), CR LF after each, in code page 1252.
QByteArray PartsListExportBytes(const std::vector<TExportRow>& Rows, bool Tab);
